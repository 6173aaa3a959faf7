// Version and model information: every shipped model reads, every key is
// required with its kind, the version check, and the copies into Globals.
#include "conditions/ModelInformation.h"

#include "conditions/JsonFile.h"
#include "core/Globals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder of the data files, found through TRV_DATA_DIR, which the build must define.
const fs::path kInfo = fs::path(TRV_DATA_DIR) / "plugin/QVInfo";

// Each id is both the start of a file name and the name of a test instance, so it may hold
// letters, digits and underscores alone. A new model gets the per-model tests once it is listed
// here.
const char* const kModels[] = {"VRSeries",   "KTWCutSeries", "KTWPSeries", "DKTSeries",
                               "BOSWSeries", "PZNSeries",    "VR4Series"};

// Parses with picojson directly, not through the plug-in's reader, so the expected contents do not
// depend on the code under test. On a parse error the test is marked as failed but goes on.
picojson::value Parse(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picojson::value v;
    EXPECT_TRUE(picojson::parse(v, text).empty()) << p;
    return v;
}

// The temporary stream is closed when its statement ends, so the file is complete before the path
// is returned. Callers may use c_str() on the result within the same call, as the string lives
// until that full expression ends.
std::string Write(const fs::path& p, const picojson::value& v) {
    std::ofstream(p, std::ios::binary) << v.serialize(true);
    return p.string();
}

// "VRSeries" gives "VRSeriesMachineInfo.json" in the data folder.
fs::path ModelFile(const std::string& id) { return kInfo / (id + "MachineInfo.json"); }

// A value of another JSON kind than `v`.
picojson::value OtherKind(const picojson::value& v) {
    // A string becomes a number and everything else a string, so the result differs in kind from
    // null, booleans, numbers, arrays and objects alike.
    if (v.is<std::string>()) return picojson::value(1.0);
    return picojson::value(std::string("x"));
}

// Gives each test a Globals block of its own by pointing g at it, and puts the old pointer back
// afterwards. Settings left by one test therefore cannot reach the next, and g no longer points at
// the block when it is freed.
class GlobalsBlock : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        // Must be set before ReadVersion, because the list of models is chosen by the language at
        // that moment.
        std::strcpy(g->UILanguage, "ENGLISH");
    }
    void TearDown() override { g = saved_; }
    // Returns the record by value, so the check is an EXPECT: after a failed read the test goes on
    // with whatever the record holds.
    QVMachineInformation Read(const std::string& id) {
        QVMachineInformation m{};
        EXPECT_EQ(kInfoReadOK, ReadMachineInformation(ModelFile(id).c_str(), &m)) << id;
        return m;
    }
    // A failed ASSERT leaves this helper, not the test that called it. The version data is then
    // not passed on to Globals, and later checks in the test may fail as a result.
    void ReadVersion() {
        QVVerInformation v{};
        ASSERT_EQ(kInfoReadOK, ReadVerInformation((kInfo / "QVVerInfo.json").c_str(), &v));
        SetGlobalVerInfo(&v);
    }
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    trvtest::TempDir dir_;
};

class ShippedModel : public GlobalsBlock, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedModel, ReadsAndMatchesTheVersionFile) {
    // The version data has to be in Globals first: CheckMachineInfoVer gets just the model record,
    // and the type table searched below is filled from the version file.
    ReadVersion();
    const QVMachineInformation m = Read(GetParam());
    EXPECT_EQ(0, CheckMachineInfoVer(&m));
    // The type must be known twice, to the plug-in's own mapping from names to numbers and to the
    // pairs of the version file. A type missing from either fails here.
    EXPECT_GE(ConditionTypeFromKey(m.Machine.Type), 0) << m.Machine.Type;
    bool inPairs = false;
    for (const auto& t : g->ModelTypeTable) inPairs |= std::strcmp(t.TypeName, m.Machine.Type) == 0;
    EXPECT_TRUE(inPairs) << m.Machine.Type;
}

// Every key of the file, removed or given another kind, makes the read return 2.
TEST_P(ShippedModel, EveryKeyIsRequiredWithItsKind) {
    // Each change below starts from a fresh copy of this value, so exactly one key is wrong at a
    // time and an invalid result can be put down to it.
    const picojson::value original = Parse(ModelFile(GetParam()));
    const auto& root = original.get<picojson::object>();
    // Writes every variant to the same file name, replacing the one before. The path says nothing
    // about the change, which is why the key is passed along for the message.
    auto expectInvalid = [&](const picojson::value& changed, const std::string& what) {
        QVMachineInformation m{};
        const std::string path = Write(dir_ / "changed.json", changed);
        EXPECT_EQ(kInfoInvalid, ReadMachineInformation(path.c_str(), &m)) << what;
    };
    for (const auto& [key, value] : root) {
        picojson::value removed = original;
        removed.get<picojson::object>().erase(key);
        expectInvalid(removed, "without " + key);
        picojson::value mistyped = original;
        mistyped.get<picojson::object>()[key] = OtherKind(value);
        expectInvalid(mistyped, key + " of another kind");
        // Descends one level, into objects. An array is removed or mistyped as a whole, but its
        // elements are not changed one by one.
        if (!value.is<picojson::object>()) continue;
        for (const auto& [member, memberValue] : value.get<picojson::object>()) {
            picojson::value without = original;
            without.get<picojson::object>()[key].get<picojson::object>().erase(member);
            expectInvalid(without, "without " + key + "." + member);
            picojson::value other = original;
            other.get<picojson::object>()[key].get<picojson::object>()[member] = OtherKind(memberValue);
            expectInvalid(other, key + "." + member + " of another kind");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(GlobalsBlock, EveryListedModelHasAFile) {
    const picojson::value ver = Parse(kInfo / "QVVerInfo.json");
    for (const char* list : {"MachineJPList", "MachineNJPList"}) {
        for (const auto& tag : GetArray(ver, list)) {
            char name[64];
            // Turns a tag such as "<kVRSeries>" into "VRSeriesMachineInfo.json". ASSERT stops here
            // on failure, as name would hold no usable text for the next check.
            ASSERT_EQ(0, MachineInfoFileNameForTag(tag.get<std::string>().c_str(), name));
            EXPECT_TRUE(fs::exists(kInfo / name)) << name;
        }
    }
}

TEST_F(GlobalsBlock, UnreadableFilesGiveOneOrTwo) {
    QVMachineInformation m{};
    QVVerInformation v{};
    EXPECT_EQ(kInfoCannotOpen, ReadMachineInformation((dir_ / "none.json").c_str(), &m));
    EXPECT_EQ(kInfoCannotOpen, ReadVerInformation((dir_ / "none.json").c_str(), &v));
    // Breaks off after the first key, so it opens but does not parse. That is the invalid result,
    // distinct from the one for a file that cannot be opened.
    std::ofstream(dir_ / "bad.json") << "{\"Plugin\": ";
    EXPECT_EQ(kInfoInvalid, ReadMachineInformation((dir_ / "bad.json").c_str(), &m));
    EXPECT_EQ(kInfoInvalid, ReadVerInformation((dir_ / "bad.json").c_str(), &v));
    // Valid JSON, but its root is an array. The readers need an object and treat it like a broken
    // file.
    std::ofstream(dir_ / "array.json") << "[]";
    EXPECT_EQ(kInfoInvalid, ReadMachineInformation((dir_ / "array.json").c_str(), &m));
}

TEST_F(GlobalsBlock, VersionFileStoresPairsInKeyOrderAndNeedsEveryKey) {
    picojson::value ver = Parse(kInfo / "QVVerInfo.json");
    auto& o = ver.get<picojson::object>();
    // Left empty to give a marker that can be replaced in the text. Adding "b" and "a" here would
    // not do, since picojson keeps members in a sorted map and would write "a" first whatever the
    // order of insertion.
    o["OutputConditionDef"] = picojson::value(picojson::object{});
    std::string text = ver.serialize(true);
    // Written "b" before "a": stored a, b.
    const std::string marker = "\"OutputConditionDef\": {}";
    // The marker must match the serializer's spacing exactly. Were it not found, replace would
    // throw for the position npos and fail the test.
    text.replace(text.find(marker), marker.size(), "\"OutputConditionDef\": {\"b\": \"B\", \"a\": \"A\"}");
    std::ofstream(dir_ / "ver.json") << text;
    QVVerInformation v{};
    ASSERT_EQ(kInfoReadOK, ReadVerInformation((dir_ / "ver.json").c_str(), &v));
    EXPECT_STREQ("a", v.OutputConditionDef[0].Key);
    EXPECT_STREQ("b", v.OutputConditionDef[1].Key);
    // The slot after the last pair has an empty key, so the unused part of the table can be told
    // from the stored pairs.
    EXPECT_STREQ("", v.OutputConditionDef[2].Key);

    const picojson::value original = Parse(kInfo / "QVVerInfo.json");
    for (const auto& [key, value] : original.get<picojson::object>()) {
        picojson::value without = original;
        without.get<picojson::object>().erase(key);
        QVVerInformation w{};
        EXPECT_EQ(kInfoInvalid, ReadVerInformation(Write(dir_ / "w.json", without).c_str(), &w)) << key;
        // The key was erased above, so operator[] inserts it again, now with a value of another
        // kind. One copy thus serves both checks.
        without.get<picojson::object>()[key] = OtherKind(value);
        EXPECT_EQ(kInfoInvalid, ReadVerInformation(Write(dir_ / "w.json", without).c_str(), &w)) << key;
    }
}

TEST_F(GlobalsBlock, VersionCheckComparesTexts) {
    ReadVersion();
    QVMachineInformation m = Read("VRSeries");
    EXPECT_EQ(0, CheckMachineInfoVer(&m));
    // As numbers 1.0 and 1.00 would be equal. The check compares characters, so a version has to
    // be written the same way in both files.
    std::strcpy(m.Machine.Ver, "1.0");  // the version file says "1.00"
    EXPECT_EQ(1, CheckMachineInfoVer(&m));
    // A model that is not listed gives the same 1 as a differing version, so the caller cannot
    // tell the two cases apart.
    std::strcpy(m.Machine.Name, "Unlisted Model");
    EXPECT_EQ(1, CheckMachineInfoVer(&m));
}

TEST_F(GlobalsBlock, ModelListFollowsTheUILanguage) {
    ReadVersion();
    // The default model goes into two fields, DefaultMachine and the Plotter in use, and both hold
    // the tag and not a translated name.
    EXPECT_STREQ("<kVRSeries>", g->DefaultMachine);
    EXPECT_STREQ("<kVRSeries>", g->Plotter);
    EXPECT_STREQ("5.10", g->VersionText);
    bool hasJapaneseOnly = false;
    for (const auto& name : g->ModelNameTable) hasJapaneseOnly |= std::strcmp(name, "<kVR4Series>") == 0;
    EXPECT_FALSE(hasJapaneseOnly);
    std::strcpy(g->UILanguage, "JAPANESE");
    // Changing the language alone does not alter the table. The version file has to be read again
    // for the additional model to appear.
    ReadVersion();
    for (const auto& name : g->ModelNameTable) hasJapaneseOnly |= std::strcmp(name, "<kVR4Series>") == 0;
    EXPECT_TRUE(hasJapaneseOnly);
}

TEST_F(GlobalsBlock, DefaultModelGivesItsCapabilitiesAndDefaults) {
    ReadVersion();
    const QVMachineInformation m = Read("VRSeries");
    // Preset to 0 so that the 1 at the end of the test can only have been set by
    // SetGlobalMachineInfo.
    g->MediaRotateType = 0;
    SetGlobalMachineInfo(&m);
    const ModelCapabilities& cap = g->Model;
    EXPECT_STREQ("Trevani", g->ProductName);
    EXPECT_EQ(0, cap.CurrentConditionType);
    EXPECT_EQ(1, cap.OriginCorner);
    EXPECT_STREQ("<ZRL-IIc>", g->CommandList[0].Tag);
    EXPECT_STREQ("0.025mm", g->CommandList[0].Options[0]);
    EXPECT_FALSE(cap.Attribute.AutoRemote);
    EXPECT_FALSE(cap.Attribute.PrintCut);
    EXPECT_FALSE(cap.Function.JobID);
    EXPECT_TRUE(cap.CommunicationType.Serial && cap.CommunicationType.USB20 && cap.CommunicationType.LAN);
    EXPECT_EQ(1, g->PortType);  // USB
    EXPECT_STREQ("9600bps", g->Baudrate);
    EXPECT_STREQ("<kHardHandshake>", g->Handshake);
    // The product is formed in double and then narrowed to float. EXPECT_EQ allows no tolerance,
    // so the conversion in the plug-in has to arrive at the very same float.
    EXPECT_EQ(static_cast<float>(1300 * 2.834645669291339), cap.CutAreaWidth);
    // The sheet width for when none can be read starts out equal to the width of the cut area.
    EXPECT_EQ(cap.CutAreaWidth, g->CanNotReadSheetWidth);
    EXPECT_EQ(static_cast<float>(30.001 * 2.834645669291339), g->Tombo.SizeMax);
    EXPECT_EQ(static_cast<float>(19.999 * 2.834645669291339), g->Tombo.BoundboxSizeMin);
    EXPECT_EQ(0, g->Tombo.TomboShape);  // "InTombo"
    EXPECT_TRUE(cap.AnyTombo);
    EXPECT_TRUE(cap.SecondSearch);
    EXPECT_EQ(0, cap.DvideTomboKinds);
    EXPECT_EQ(7, cap.ReverseTomboKinds);
    EXPECT_EQ(30, g->PlotSpeed);
    EXPECT_EQ(100, g->DefaultToolPress[0]);
    EXPECT_STREQ("CT1", g->DefaultToolName[0]);
    EXPECT_EQ(1, g->MediaRotateType);
}

TEST_F(GlobalsBlock, EveryShippedModelCoversItsBranch) {
    ReadVersion();
    // The lambdas capture nothing and look at g when they are called. They therefore see the
    // Globals of the current turn of the loop, not the block that was in place when the table was
    // built.
    struct Check {
        const char* id;
        std::function<bool()> holds;
    } checks[] = {
        {"KTWCutSeries",
         [] {
             return g->Model.Attribute.FlatBed && g->Model.Function.CutMode &&
                    g->Model.TomboDetectInfo.BasePtNoSizeAdjust && g->Model.CurrentConditionType == 16 &&
                    g->Model.DvideTomboKinds == 1 && !g->Model.SecondSearch && g->PortType == 2 &&
                    g->Tombo.TomboShape == 2 && g->TomboRepeatType == 1 &&
                    std::strcmp(g->CommandList[0].Tag, "<ZRL-IIIc>") == 0;
         }},
        {"KTWPSeries",
         [] {
             return g->Model.Attribute.Milling && g->Model.CurrentConditionType == 15 &&
                    std::strcmp(g->CommandList[1].Tag, "<G_Code>") == 0;
         }},
        {"DKTSeries",
         [] {
             return g->Model.Attribute.Coating && std::strcmp(g->ProductName, "Glazvik") == 0 &&
                    g->Model.CurrentConditionType == 13 && g->Model.OriginCorner == 0;
         }},
        {"BOSWSeries",
         [] {
             return g->Model.Attribute.Laser && g->Model.Function.TrotecLaserOutput && g->LaserFreq == 5000 &&
                    g->Model.LaserFreqMax == 60000 && g->JobIDOption.JobIDFileOutput &&
                    std::strcmp(g->CommandList[0].Tag, "<Trotec_HP-GL>") == 0;
         }},
        {"PZNSeries",
         [] {
             return g->Model.TomboType.GravoTombo && g->PortType == 0 &&
                    std::strcmp(g->Handshake, "<kXonXoffHandshake>") == 0 &&
                    std::strcmp(g->CommandList[0].Tag, "<Gravo_HP-GL>") == 0;
         }},
    };
    for (const auto& c : checks) {
        // A new block for each model, so that no check can be met by a value the model before it
        // left behind. The language and version data have to be set again each time.
        auto fresh = std::make_unique<Globals>();
        std::strcpy(fresh->UILanguage, "ENGLISH");
        g = fresh.get();
        ReadVersion();
        const QVMachineInformation m = Read(c.id);
        SetGlobalMachineInfo(&m);
        // The conditions of a model are joined into one result, so a failure names the model but
        // not the member that differs.
        EXPECT_TRUE(c.holds()) << c.id;
        // Has to come before the end of the turn, where fresh is destroyed and g would be left
        // pointing at freed memory.
        g = block_.get();
    }
}

TEST_F(GlobalsBlock, OldestLanguageIsOfferedOnlyWithAJapaneseUI) {
    const QVMachineInformation m = Read("VR4Series");  // "<ZRL-Ic>" first, then "<ZRL-IIc>"
    // Marks slot 0 to show what happens to a language that is not offered: its slot is left
    // untouched, and the next language keeps index 1 instead of moving up.
    std::strcpy(g->CommandList[0].Tag, "<kept>");
    SetGlobalMachineInfo(&m);
    EXPECT_STREQ("<kept>", g->CommandList[0].Tag);
    EXPECT_STREQ("<ZRL-IIc>", g->CommandList[1].Tag);
    std::strcpy(g->UILanguage, "JAPANESE");
    // The same record is applied a second time. The choice depends on the UI language at the time
    // of this call, not on when the file was read.
    SetGlobalMachineInfo(&m);
    EXPECT_STREQ("<ZRL-Ic>", g->CommandList[0].Tag);
    EXPECT_STREQ("0.1mm", g->CommandList[0].Options[0]);
}

TEST_F(GlobalsBlock, FewerEntriesClearThePreviousModelsSurplus) {
    const QVMachineInformation five = Read("KTWCutSeries");
    const QVMachineInformation three = Read("VRSeries");
    // The model with the longer tool list goes first. Its fifth tool sits in slot 4, which the
    // second model, with three tools, has to empty again.
    SetGlobalMachineInfo(&five);
    EXPECT_STREQ("<kMediaKTWToolRecipro35Text>", g->Model.ToolList[4].Name);
    EXPECT_STREQ("0.005mm", g->CommandList[0].Options[1]);
    SetGlobalMachineInfo(&three);
    EXPECT_STREQ("Pen", g->Model.ToolList[2].Name);
    // Slots beyond the new model's last tool must be cleared, or the previous model's tools would
    // still appear in the list.
    EXPECT_STREQ("", g->Model.ToolList[3].Name);
    EXPECT_STREQ("", g->Model.ToolList[4].Name);
    EXPECT_STREQ("0.01mm", g->CommandList[0].Options[1]);
    EXPECT_STREQ("<kSplineApproximation>", g->ApproximationList[2]);
}

TEST_F(GlobalsBlock, UnknownNamesLeaveTheirSettingsAlone) {
    QVMachineInformation m = Read("VRSeries");
    // Each text below is one the plug-in has no entry for. An unknown name is no error; it just
    // changes nothing.
    std::strcpy(m.Machine.Type, "NoSuchType");
    std::strcpy(m.Machine.Origin, "Middle");
    std::strcpy(m.DefaultCommType, "Carrier pigeon");
    std::strcpy(m.DefaultTomboType, "Star");
    std::strcpy(m.DefaultTomboDetectType, "Guess");
    // The presets differ from what the unaltered VRSeries file gives, such as type 0, corner 1,
    // port 1 and shape 0. A setting that fell back to a default would therefore be noticed.
    g->Model.CurrentConditionType = 7;
    g->Model.OriginCorner = 2;
    g->PortType = 2;
    g->Tombo.TomboShape = 4;
    g->Tombo.DefaultTomboType = 4;
    g->TomboRepeatType = 1;
    SetGlobalMachineInfo(&m);
    EXPECT_EQ(7, g->Model.CurrentConditionType);
    EXPECT_EQ(2, g->Model.OriginCorner);
    EXPECT_EQ(2, g->PortType);
    EXPECT_EQ(4, g->Tombo.TomboShape);
    EXPECT_EQ(4, g->Tombo.DefaultTomboType);
    EXPECT_EQ(1, g->TomboRepeatType);
}

TEST_F(GlobalsBlock, LongListsAndTextsNeverOverrunTheRecord) {
    picojson::value v = Parse(ModelFile("VRSeries"));
    auto& o = v.get<picojson::object>();
    picojson::array tools;
    // More tools than the record has room for, each with the number 1e9. The surplus is dropped,
    // and the number is cut to 32767, the largest value of a signed 16-bit integer.
    for (int i = 0; i < 30; ++i)
        tools.push_back(picojson::value(picojson::object{{"T" + std::to_string(i), picojson::value(1e9)}}));
    o["ToolList"] = picojson::value(tools);
    // 200 characters are stored as the first 63 and a terminating zero. Each of the options below
    // keeps 19 of its 40 in the same way.
    o["Plugin"].get<picojson::object>()["Name"] = picojson::value(std::string(200, 'n'));
    picojson::array options;
    for (int i = 0; i < 9; ++i) options.push_back(picojson::value(std::string(40, 'o')));
    o["CommandList"] =
        picojson::value(picojson::array(8, picojson::value(picojson::object{{"<ZRL-IIc>", picojson::value(options)}})));
    QVMachineInformation m{};
    // Lists and texts that are too long are shortened and still count as a good read, unlike a
    // missing key or a value of another kind.
    ASSERT_EQ(kInfoReadOK, ReadMachineInformation(Write(dir_ / "long.json", v).c_str(), &m));
    EXPECT_STREQ("T24", m.ToolList[24].Name);
    EXPECT_EQ(32767, m.ToolList[24].Number);
    EXPECT_EQ(63u, std::strlen(m.PluginName));
    EXPECT_EQ(19u, std::strlen(m.CommandList[4].Options[4]));
    EXPECT_STREQ("USB20", m.DefaultCommType);  // the field after the lists is intact
}

TEST(ModelFileName, IsTheIdInsideTheTag) {
    char name[64];
    // The id is what stands between "<k" and ">", and the fixed file ending is added to it.
    ASSERT_EQ(0, MachineInfoFileNameForTag("<kAB-12>", name));
    EXPECT_STREQ("AB-12MachineInfo.json", name);
    // Refused are tags without their opening or closing part, an empty id, and ids with a slash or
    // "..", so a tag taken from the version file cannot name a path in another folder.
    for (const char* bad : {"AB-12", "<kAB-12", "<k>", "<k../x>", "<k..>", "<ka/b>", ""})
        EXPECT_NE(0, MachineInfoFileNameForTag(bad, name)) << bad;
}

TEST(ConditionTypes, NamesMapToTheirIndex) {
    EXPECT_EQ(0, ConditionTypeFromKey("VRType"));
    EXPECT_EQ(13, ConditionTypeFromKey("DKTType"));
    EXPECT_EQ(16, ConditionTypeFromKey("KTWCutType"));
    // Names are compared with their case, and one that is not found gives -1, which is never a
    // valid index. Callers have to test for it before using the result.
    EXPECT_EQ(-1, ConditionTypeFromKey("vrtype"));
}

}  // namespace
