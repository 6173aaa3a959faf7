// The model information file: mapped keys, the skipped rest of the plug-in's
// keys, the tool list's order and the strict kinds of every group.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JsonAccess/MachineInfoJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::MachineInfoJson;

namespace {

// Checks how a machine information file becomes a MachineInfoJson, first with whole model files
// and then with short texts that vary a few keys. readText puts such a text into a temporary file
// and passes its path to ReadFromJson, which returns an empty pointer when the text is refused.
// Three outcomes run through the tests: a missing group gets its defaults, a null group stays
// empty, and a value of the wrong kind fails the whole read. The last test goes the other way and
// checks the order of the written keys.
std::shared_ptr<MachineInfoJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "XMachineInfo.json").string();
    // The unnamed stream closes the file at the end of this statement, so the read below sees the
    // full text.
    std::ofstream(path, std::ios::binary) << text;
    return MachineInfoJson::ReadFromJson(path);
}

TEST(MachineInfoJson, ReadsAShippedModelFile) {
    // The object is named so that the temporary home lasts until the test ends; an unnamed one
    // would be gone after this line.
    trvtest::TempHome home;
    auto info =
        MachineInfoJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/machineinfo/TestRollMachineInfo.json");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Machine->Name, "<kTestRoll-60>");
    EXPECT_EQ(info->Machine->Version, "1.02");
    EXPECT_TRUE(info->Attribute->PrintCut);
    EXPECT_FALSE(info->Attribute->Milling);
    // This version is a number, read from the key Ver, while the machine's version above is text.
    EXPECT_EQ(info->OutputCondition->Version, 3.0);
    EXPECT_TRUE(info->OutputCondition->ConditonName);
    EXPECT_TRUE(info->OutputOption->HeadWithdrawal);
    EXPECT_FALSE(info->OutputOption->BeforeVacuumOn);
    // ModelType is filled from the key ConditionType, so the member and key names differ.
    EXPECT_EQ(Common::ToInt(info->OutputParameter->ModelType), 4);
    EXPECT_TRUE(info->TomboType->DesignatedLayerTombo);
    EXPECT_TRUE(info->TomboFunction->PatternTombo);
    EXPECT_FALSE(info->TomboDetectType->FullArrangeTombo);
    EXPECT_EQ(info->TomboDetectInfo->FirstSearchType, Common::TomboSearchPos::Type2B);
    EXPECT_EQ(info->TomboDetectInfo->SecondSearchType, Common::TomboSearchPos::Type2A);
    EXPECT_EQ(info->TomboDetectInfo->MultiCopyTomboVMax, 9999.0);
    EXPECT_TRUE(info->FunctionInfo->Favorite);
    EXPECT_FALSE(info->FunctionInfo->EdgeMode);  // the plug-in's files lack it
    ASSERT_TRUE(info->ToolList);
    // The tool list is an array of maps. Flattening it checks the key order within each map and
    // across maps at once; the numbers are not compared here.
    std::vector<std::string> keys;
    for (const auto& map : *info->ToolList)
        for (const auto& [key, number] : map->Entries) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"<kTool-Cutter>", "<kTool-Pen>", "Creaser"}));
}

TEST(MachineInfoJson, ModelVariants) {
    trvtest::TempHome home;
    // Each row gives the values that set one model file apart. anyNormalMark stands for six flags
    // joined by or, so true means that at least one of them is set.
    struct Case {
        const char* file;
        bool milling, edgeMode, anyNormalMark, layerMark, conditionNames;
        int searchPlaceType, secondSearch;
    };
    const Case cases[] = {
        {"TestRollMachineInfo.json", false, false, true, true, true, 0, 2},
        {"TestMillMachineInfo.json", true, true, false, true, true, 0, 2},
        {"TestNoMarkMachineInfo.json", false, false, false, false, false, 0, 2},
        {"TestSearch6MachineInfo.json", false, false, true, true, true, 6, 0},
    };
    for (const auto& t : cases) {
        auto info = MachineInfoJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/machineinfo/" + t.file);
        ASSERT_TRUE(info) << t.file;
        EXPECT_EQ(info->Attribute->Milling, t.milling) << t.file;
        EXPECT_EQ(info->FunctionInfo->EdgeMode, t.edgeMode) << t.file;
        // CreateFrame has no column of its own because in these files it has the same value as
        // Milling.
        EXPECT_EQ(info->FunctionInfo->CreateFrame, t.milling) << t.file;
        const auto& marks = *info->TomboType;
        EXPECT_EQ(marks.SquareTombo || marks.OutTombo || marks.InTombo || marks.GravoTombo || marks.GravoCameraTombo ||
                      marks.FreeTombo,
                  t.anyNormalMark)
            << t.file;
        EXPECT_EQ(marks.DesignatedLayerTombo, t.layerMark) << t.file;
        EXPECT_EQ(info->OutputCondition->ConditionNameSpecification, t.conditionNames) << t.file;
        EXPECT_EQ(Common::ToInt(info->TomboDetectInfo->SearchPlaceType), t.searchPlaceType) << t.file;
        EXPECT_EQ(Common::ToInt(info->TomboDetectInfo->SecondSearchType), t.secondSearch) << t.file;
    }
}

// The model files the plug-in ships are read by the application too.
TEST(MachineInfoJson, EveryShippedModelFileReads) {
    trvtest::TempHome home;
    const std::filesystem::path folder = std::filesystem::path(TRV_DATA_DIR) / "plugin/QVInfo";
    // GTEST_SKIP leaves the test at once, so a tree without this folder reports a skip and not a
    // failure.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no shipped model files";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The ending has 16 characters. The length is tested first because the subtraction is
        // unsigned: for a name of 10 characters it would wrap to a huge position and compare would
        // throw.
        if (name.size() < 16 || name.compare(name.size() - 16, 16, "MachineInfo.json") != 0) continue;
        auto info = MachineInfoJson::ReadFromJson(entry.path().string());
        ASSERT_TRUE(info) << name;
        // The group and the name can each be absent, so both are tested before the text is looked
        // at.
        EXPECT_TRUE(info->Machine && info->Machine->Name && !info->Machine->Name->empty()) << name;
        EXPECT_TRUE(info->ToolList && !info->ToolList->empty()) << name;
        ++read;
    }
    // Without this check a folder holding no matching file would pass with nothing read.
    EXPECT_GT(read, 0);
}

TEST(MachineInfoJson, ToolKeysKeepTheirFileOrder) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // The keys are neither in sorted order nor distinct without regard to case, so a sorting map
    // would reorder them and a case-blind one would merge two. The empty object must stay as a
    // second, empty map.
    auto info = readText(dir, R"({"ToolList": [{"zeta": 1, "Alpha": 2, "alpha": 3}, {}]})");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->ToolList->size(), 2u);
    const auto& entries = (*info->ToolList)[0]->Entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::int32_t>{"zeta", 1}));
    EXPECT_EQ(entries[1].first, "Alpha");
    EXPECT_EQ(entries[2].first, "alpha");
    EXPECT_TRUE((*info->ToolList)[1]->Entries.empty());
}

TEST(MachineInfoJson, EmptyObjectGivesEveryGroupAtItsDefaults) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    auto info = readText(dir, "{}");
    ASSERT_TRUE(info);
    // The groups are pointers, so this also shows that they can be followed after reading an empty
    // object.
    EXPECT_TRUE(info->Machine && info->Attribute && info->OutputCondition && info->OutputOption &&
                info->OutputParameter && info->TomboType && info->TomboFunction && info->TomboDetectType &&
                info->TomboDetectInfo && info->FunctionInfo && info->ToolList);
    // The name is present but empty, which differs from an absent one.
    EXPECT_EQ(info->Machine->Name, "");
    EXPECT_TRUE(info->ToolList->empty());
}

// One JSON text and whether ReadFromJson should return an object for it.
struct StrictCase {
    const char* text;
    bool readable;
};

TEST(MachineInfoJson, StrictKinds) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // A flag does not accept 1. Ver takes 2.5 but neither null nor text. ConditionType takes the
    // unknown number 77 but not null. Tool numbers must be whole and fit 32 signed bits, so
    // 4294967296, which is 2 to the power 32, is refused. Unknown keys are skipped with their
    // content, so the wrong kind under the lower-case function does no harm. A comment after the
    // closing brace makes the text unreadable.
    const StrictCase cases[] = {
        {R"({"Attribute": {"PrintCut": 1}})", false},
        {R"({"Attribute": {"printcut": 1}})", true},  // unknown key, skipped
        {R"({"OutputCondition": {"Ver": "3"}})", false},
        {R"({"OutputCondition": {"Ver": 2.5}})", true},
        {R"({"OutputCondition": {"Ver": null}})", false},
        {R"({"OutputParameter": {"ConditionType": null}})", false},
        {R"({"OutputParameter": {"ConditionType": 77, "SpeedMax": 60}})", true},
        {R"({"ToolList": [{"<kTool>": 1.5}]})", false},
        {R"({"ToolList": [{"<kTool>": 4294967296}]})", false},
        {R"({"ToolList": [[1]]})", false},
        {R"({"TomboDetectInfo": {"FirstSearchType": null}})", false},
        {R"({"TomboDetectInfo": {"FirstSearchType": 2.5}})", false},
        {R"({"TomboDetectInfo": {"MultiCopyTomboHMax": null}})", false},
        {R"({"Machine": {"Name": 5}})", false},
        {R"({"Function": {"ReadSheetSize": true, "Tilling": false, "EdgeMode": true}})", true},
        {R"({"function": {"EdgeMode": "x"}})", true},
        {R"({"Plugin": {"Name": "T"}, "CommandList": [{"<ZRL>": ["a"]}]} // note)", false},
    };
    // The pointer converts to bool only explicitly, hence the cast.
    for (const auto& t : cases) EXPECT_EQ(static_cast<bool>(readText(dir, t.text)), t.readable) << t.text;
}

TEST(MachineInfoJson, EnumerationFallbacks) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // Unknown numbers do not share one fallback: 12 becomes 0 as SearchPlaceType but 5 as
    // FirstSearchType, and 77 becomes 0 as ConditionType. The 8 is a known value and is kept.
    auto info = readText(dir, R"({"TomboDetectInfo": {"SearchPlaceType": 12, "FirstSearchType": 12,
                                  "SecondSearchType": 8}, "OutputParameter": {"ConditionType": 77}})");
    ASSERT_TRUE(info);
    EXPECT_EQ(Common::ToInt(info->TomboDetectInfo->SearchPlaceType), 0);
    EXPECT_EQ(Common::ToInt(info->TomboDetectInfo->FirstSearchType), 5);
    EXPECT_EQ(Common::ToInt(info->TomboDetectInfo->SecondSearchType), 8);
    EXPECT_EQ(Common::ToInt(info->OutputParameter->ModelType), 0);
}

TEST(MachineInfoJson, NullGroupsStayAbsent) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // An explicit null removes the default object that a missing key would leave, as Attribute
    // shows below. Code using a group therefore has to test its pointer first.
    auto info = readText(dir, R"({"Machine": null, "ToolList": null, "Function": null})");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->Machine);
    EXPECT_FALSE(info->ToolList);
    EXPECT_FALSE(info->FunctionInfo);
    EXPECT_TRUE(info->Attribute);
}

TEST(MachineInfoJson, WrittenFormKeepsTableOrderAndKeys) {
    MachineInfoJson info;
    auto map = std::make_shared<JsonAccess::Data::DictionaryStringInt32>();
    // The keys are stored in reverse alphabetical order so that sorting on output would be
    // noticed.
    map->Entries = {{"b", 2}, {"a", 1}};
    info.ToolList->push_back(map);
    const std::string text = info.GetJsonString();
    const char* keys[] = {"\"Machine\"",         "\"Attribute\"", "\"OutputCondition\"", "\"OutputOption\"",
                          "\"OutputParameter\"", "\"TomboType\"", "\"TomboFunction\"",   "\"TomboDetectType\"",
                          "\"TomboDetectInfo\"", "\"Function\"",  "\"ToolList\""};
    // Zero works as the start because the text opens with a brace, which puts the first key at
    // position 1 or later.
    std::size_t last = 0;
    for (const char* key : keys) {
        // The search text includes the quotes, so looking for Function cannot stop at
        // TomboFunction. Each key must be found after the one before it, which fixes the order of
        // the groups.
        const auto pos = text.find(key);
        ASSERT_NE(pos, std::string::npos) << key;
        EXPECT_GT(pos, last) << key;
        last = pos;
    }
    EXPECT_NE(text.find("\"ConditionType\": 0"), std::string::npos);
    // A zero double is written without a decimal point, and the comma shows that another key
    // follows in the group.
    EXPECT_NE(text.find("\"Ver\": 0,"), std::string::npos);
    EXPECT_LT(text.find("\"b\": 2"), text.find("\"a\": 1"));
    EXPECT_LT(text.find("\"FreeTombo\""), text.find("\"TeachingTombo\""));
}

}  // namespace
