// The plot parameter dialog in the stand-in host with the real plug-in,
// reached as a user reaches it: the Plot menu command, the plot dialog's Plot
// button, then this dialog. Opening state per model, the endings, what Cancel
// writes, a job to a fake plotter on the loopback, and the menu command's
// plot file against trevani-plotrun's. The status indicator has its own
// program (status/), small enough for ThreadSanitizer.
#include "../toolkit/ToolkitTestSupport.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "entry/PluginMain.h"
#include "core/SettingPredicates.h"
#include "ports/NetworkTransport.h"
#include "plotdialogs/PlotParamDialog.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::function<void(ADMDialogRef)> gParam;
int gParamOpened = 0;
int gPlotOpened = 0;
int gOthers = 0;
int gResult = -1;

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }

bool IsPlotDialog(ADMDialogRef d) { return sADMDialog->GetItem(d, 224) != nullptr; }
bool IsParamDialog(ADMDialogRef d) { return !IsPlotDialog(d) && sADMDialog->GetItem(d, 221) != nullptr; }

// The plot dialog: Plot once, then End. This dialog: the test's driver.
// Anything else (cautions, alerts) is counted and closed as by OK.
void Drive(ADMDialogRef d) {
    if (IsPlotDialog(d)) {
        ++gPlotOpened;
        Click(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
        return;
    }
    if (IsParamDialog(d)) {
        ++gParamOpened;
        if (gParam) gParam(d);
        return;
    }
    ++gOthers;
    sADMDialog->EndModal(d, 1, false);
}

// Shown, enabled and value of an item: "S", "E" and "1" or "-" each; "none" without the item.
std::string State(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    if (!item) return "none";
    std::string s;
    s += sADMItem->IsVisible(item) ? 'S' : '-';
    s += sADMItem->IsEnabled(item) ? 'E' : '-';
    s += sADMItem->GetBooleanValue(item) ? '1' : '-';
    return s;
}

// The environment of a program run with a home of its own.
std::string HomeEnv(const fs::path& home) {
    const std::string h = home.string();
    return "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" + h + "/.local/share' ";
}

class PlotParamDialogHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        gParam = nullptr;
        gParamOpened = gPlotOpened = gOthers = 0;
        gResult = -1;
    }
    void Start(const std::vector<std::pair<std::string, std::string>>& prefs = {}) {
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences(prefs)));
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gParam = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void RunPlot() { EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr); }
    std::vector<std::string> WrittenKeys(size_t from = 0) const {
        std::vector<std::string> keys;
        const auto& writes = host_->preferenceWrites();
        for (size_t i = from; i < writes.size(); ++i)
            if (writes[i].section == "Trevani51" && writes[i].op == "put") keys.push_back(writes[i].key);
        return keys;
    }
    std::string Alerts() const {
        std::string text;
        for (const arthost::AlertRecord& a : host_->alerts()) text += a.kind + ": " + a.text + "\n";
        return text;
    }
    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

const std::vector<std::string> kParamKeys = {"CutConditionType",
                                             "CutConditionName",
                                             "PlotTool",
                                             "PlotSpeed",
                                             "PlotKTJSpeed",
                                             "PlotPress",
                                             "PlotOffset",
                                             "LaserSpeed",
                                             "LaserPower",
                                             "LaserFreq",
                                             "LaserDpi",
                                             "PlotSpeedEnable",
                                             "PlotPressEnable",
                                             "PlotOffsetEnable",
                                             "SortFlg",
                                             "SortType",
                                             "SheetFeed",
                                             "AutoCut",
                                             "HeadMove",
                                             "OptimizeStart",
                                             "OptimizeCutDirect",
                                             "ReverseInOutSide",
                                             "BeforeVacuumOn",
                                             "AfterVacuumOff",
                                             "ReverseOffset",
                                             "MicroJoint",
                                             "MicroJointNumber",
                                             "MicroJointLength",
                                             "MicroJointHeight",
                                             "MicroJointSuspend",
                                             "OffsetJointLength",
                                             "PreviewMisalignmentCorrect",
                                             "LongXDivisionCut",
                                             "RepeatCreasingTool",
                                             "EdgeDetFlag",
                                             "CutRangeCheckFlag",
                                             "CutRangeCheckType",
                                             "FluteDirectionSetting",
                                             "FluteDirectionType",
                                             "ChangeCutStart"};

struct ModelCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> prefs;
    std::map<int32_t, std::string> items;       // id -> State()
    int16_t source = 0;                         // the condition source as opened
    std::map<int32_t, float> values = {};       // spin edits
    std::map<int32_t, std::string> texts = {};  // item texts, as message tags or literals
};

// What a user sees on opening, for the roll cutter (ZRL-IIc), the flatbed
// cutter (ZRL-IIIc), the laser, the roll cutter on ZRL-Ic, the milling
// model, the coating model and the engraver, with the shipped settings.
std::vector<ModelCase> ModelCases() {
    return {
        {"roll-cutter",
         {{"Command", "\"<ZRL-IIc>\""}},
         {{1, "SE-"},  {2, "SE-"},  {3, "SE-"},  {4, "SE-"},  {5, "SE-"},  {6, "---"},   {10, "SE1"},
          {11, "SE-"}, {12, "SE-"}, {13, "S--"}, {14, "S--"}, {16, "S--"}, {17, "S-1"},  {19, "S--"},
          {20, "-E-"}, {32, "S--"}, {37, "SE-"}, {38, "SE1"}, {39, "SE1"}, {40, "SE-"},  {41, "SE-"},
          {42, "-E-"}, {44, "SE1"}, {45, "SE-"}, {46, "SE1"}, {47, "SE-"}, {48, "S--"},  {49, "SE-"},
          {50, "-E-"}, {51, "SE1"}, {52, "SE-"}, {53, "-E-"}, {54, "-E-"}, {56, "-E1"},  {69, "--1"},
          {70, "---"}, {74, "-E-"}, {75, "SE-"}, {76, "S--"}, {77, "-E-"}, {79, "-E-"},  {85, "S--"},
          {87, "S--"}, {90, "S--"}, {91, "SE1"}, {92, "SE-"}, {93, "-E-"}, {220, "---"}, {221, "-E-"}}},
        {"flatbed",
         {{"Plotter", "\"<kKTWCutSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}},
         {{1, "SE-"},  {2, "SE-"},  {4, "SE-"},   {6, "SE-"},  {7, "SE-"},  {8, "SE-"},  {9, "SE-"},  {10, "SE1"},
          {13, "S--"}, {17, "S-1"}, {19, "S--"},  {38, "SE1"}, {39, "SE1"}, {44, "--1"}, {45, "---"}, {46, "--1"},
          {47, "---"}, {49, "SE-"}, {51, "SE1"},  {52, "SE-"}, {53, "SE-"}, {54, "SE-"}, {55, "SE-"}, {69, "SE1"},
          {70, "SE-"}, {75, "---"}, {77, "SE-"},  {79, "-E-"}, {85, "S--"}, {91, "SE1"}, {92, "SE-"}, {93, "SE-"},
          {94, "S-1"}, {95, "S--"}, {220, "S--"}, {221, "SE-"}}},
        // The laser: its own condition items, no preview on its dialect; a
        // stored source 0 opens as by name.
        {"laser",
         {{"Plotter", "\"<kBOSWSeries>\""}, {"Command", "\"<Trotec_HP-GL>\""}, {"CutConditionType", "0"}},
         {{3, "-E-"},  {6, "---"},  {7, "-E-"},  {10, "SE-"}, {11, "SE1"}, {12, "SE-"}, {13, "SE-"},
          {14, "SE-"}, {15, "-E-"}, {16, "-E-"}, {17, "-E1"}, {18, "SE-"}, {19, "-E-"}, {20, "SE-"},
          {22, "SE-"}, {24, "SE-"}, {26, "SE-"}, {28, "SE-"}, {30, "SE-"}, {31, "-E-"}, {33, "SE-"},
          {34, "-E-"}, {36, "SE-"}, {37, "SE-"}, {69, "--1"}, {79, "-E-"}},
         1},
        // The first dialect: the condition section is there but disabled.
        {"roll-cutter-zrl1",
         {{"Plotter", "\"<kVR4Series>\""}, {"Command", "\"<ZRL-Ic>\""}, {"CutConditionType", "1"}},
         {{3, "SE-"},
          {10, "S--"},
          {11, "S--"},
          {12, "S--"},
          {13, "S--"},
          {16, "S--"},
          {17, "S--"},
          {18, "---"},
          {19, "S--"},
          {25, "S--"},
          {32, "S--"},
          {37, "S--"},
          {38, "SE1"},
          {44, "SE1"},
          {46, "S-1"},
          {79, "-E-"},
          {85, "---"}},
         0},
        // Milling on ZRL-IIIc: the joint items, no reverse option (the model
        // has none), sorting of all paths together with the per-group radio
        // off, since conditions are not given per colour or layer.
        {"milling",
         {{"Plotter", "\"<kKTWPSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}},
         {{1, "SE-"},  {2, "SE-"},  {3, "SE-"},   {4, "SE-"},  {5, "SE-"},  {6, "---"},  {7, "-E-"},  {8, "-E-"},
          {9, "-E-"},  {10, "SE1"}, {11, "SE-"},  {12, "SE-"}, {13, "S--"}, {14, "S--"}, {15, "S--"}, {16, "S--"},
          {17, "S-1"}, {18, "-E-"}, {19, "S--"},  {20, "-E-"}, {21, "S--"}, {22, "-E-"}, {23, "S-1"}, {24, "-E-"},
          {25, "S--"}, {26, "-E-"}, {27, "S--"},  {28, "-E-"}, {29, "S-1"}, {30, "-E-"}, {31, "-E-"}, {32, "S--"},
          {33, "-E-"}, {34, "-E-"}, {35, "S--"},  {36, "-E-"}, {37, "SE-"}, {38, "SE1"}, {39, "SE1"}, {40, "S--"},
          {41, "SE-"}, {42, "-E-"}, {44, "--1"},  {45, "---"}, {46, "--1"}, {47, "---"}, {48, "---"}, {49, "SE-"},
          {50, "-E-"}, {51, "SE1"}, {52, "SE-"},  {53, "-E-"}, {54, "SE-"}, {55, "SE-"}, {56, "SE1"}, {57, "SE-"},
          {58, "SE-"}, {59, "SE-"}, {60, "SE-"},  {61, "SE-"}, {62, "SE-"}, {63, "SE-"}, {64, "SE-"}, {65, "SE-"},
          {66, "SE-"}, {67, "-E-"}, {68, "SE1"},  {71, "-E-"}, {72, "-E-"}, {73, "-E1"}, {69, "--1"}, {70, "---"},
          {74, "-E-"}, {75, "---"}, {76, "---"},  {77, "-E-"}, {79, "-E-"}, {91, "SE1"}, {92, "SE-"}, {93, "-E-"},
          {94, "--1"}, {95, "---"}, {220, "S--"}, {221, "SE-"}},
         0,
         {{19, 10}, {25, 0}, {32, 0.3f}, {58, 1}, {61, 3}, {64, 1}},
         {{16, "Router3"}, {40, "<kPPEachColorSortRadio>"}}},
        // Coating on ZRL-IIIc: the ink level and misalignment correction in
        // the place of the sort items, which a coating unit does not have.
        {"coating",
         {{"Plotter", "\"<kDKTSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}},
         {{1, "SE-"},  {2, "SE-"},  {3, "SE-"},  {4, "SE-"},  {5, "SE-"},  {6, "---"},   {7, "-E-"},  {8, "-E-"},
          {9, "-E-"},  {10, "SE1"}, {11, "SE-"}, {12, "SE-"}, {13, "S--"}, {14, "S--"},  {15, "S--"}, {16, "S--"},
          {17, "S-1"}, {18, "-E-"}, {19, "S--"}, {20, "-E-"}, {21, "S--"}, {22, "-E-"},  {23, "S-1"}, {24, "-E-"},
          {25, "S--"}, {26, "-E-"}, {27, "S--"}, {28, "-E-"}, {29, "S-1"}, {30, "-E-"},  {31, "-E-"}, {32, "S--"},
          {33, "-E-"}, {34, "-E-"}, {35, "S--"}, {36, "-E-"}, {37, "SE-"}, {38, "-E1"},  {39, "-E1"}, {40, "-E-"},
          {41, "-E-"}, {42, "-E-"}, {44, "--1"}, {45, "---"}, {46, "--1"}, {47, "---"},  {48, "---"}, {49, "SE-"},
          {50, "-E-"}, {51, "SE1"}, {52, "SE-"}, {53, "-E-"}, {54, "SE-"}, {55, "SE-"},  {56, "-E1"}, {57, "-E-"},
          {58, "-E-"}, {61, "-E-"}, {64, "-E-"}, {66, "-E-"}, {67, "-E-"}, {68, "-E1"},  {71, "SE-"}, {72, "SE-"},
          {73, "SE1"}, {69, "--1"}, {70, "---"}, {74, "-E-"}, {75, "---"}, {76, "---"},  {77, "-E-"}, {79, "-E-"},
          {91, "SE1"}, {92, "SE-"}, {93, "-E-"}, {94, "--1"}, {95, "---"}, {220, "S--"}, {221, "SE-"}},
         0,
         {{19, 30}, {25, 100}, {32, 0.3f}},
         {{72, "<kCanNotGetMsg>"}}},
        // The engraver: its resolution items, but the condition section is
        // disabled on its dialect; no vacuum or edge detection.
        {"engraver",
         {{"Plotter", "\"<kPZNSeries>\""}, {"Command", "\"<Gravo_HP-GL>\""}},
         {{1, "SE-"},  {2, "SE-"},   {3, "SE-"},  {4, "SE-"},  {5, "SE-"},  {6, "---"},  {7, "-E-"},  {8, "-E-"},
          {9, "-E-"},  {10, "S--"},  {11, "S--"}, {12, "S--"}, {13, "S--"}, {14, "S--"}, {15, "S--"}, {16, "S--"},
          {17, "S--"}, {18, "---"},  {19, "S--"}, {20, "---"}, {21, "S--"}, {22, "---"}, {23, "S--"}, {24, "---"},
          {25, "S--"}, {26, "---"},  {27, "S--"}, {28, "---"}, {29, "S--"}, {30, "---"}, {31, "S--"}, {32, "S--"},
          {33, "---"}, {34, "S--"},  {35, "S--"}, {36, "---"}, {37, "S--"}, {38, "SE1"}, {39, "SE1"}, {40, "SE-"},
          {41, "SE-"}, {42, "-E-"},  {44, "--1"}, {45, "---"}, {46, "--1"}, {47, "---"}, {48, "---"}, {49, "SE-"},
          {50, "-E-"}, {51, "SE1"},  {52, "SE-"}, {53, "-E-"}, {54, "-E-"}, {55, "-E-"}, {56, "-E1"}, {57, "-E-"},
          {67, "-E-"}, {68, "-E1"},  {71, "-E-"}, {72, "-E-"}, {73, "-E1"}, {69, "--1"}, {70, "---"}, {74, "-E-"},
          {75, "---"}, {76, "---"},  {77, "-E-"}, {79, "-E-"}, {91, "SE1"}, {92, "SE-"}, {93, "-E-"}, {94, "--1"},
          {95, "---"}, {220, "---"}, {221, "-E-"}},
         0},
    };
}

TEST_F(PlotParamDialogHost, OpensPerModelWithTheItemsShownEnabledAndSet) {
    for (const ModelCase& c : ModelCases()) {
        SCOPED_TRACE(c.name);
        gParamOpened = 0;
        // A home of its own: the previous model's Cancel wrote its settings.
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        Start(c.prefs);
        std::map<int32_t, std::string> seen;
        std::map<int32_t, float> values;
        std::map<int32_t, std::string> texts;
        int16_t source = -1;
        gParam = [&](ADMDialogRef d) {
            source = g->CutConditionType;
            for (int32_t id = 1; id <= 95; ++id)
                if (Item(d, id)) seen[id] = State(d, id);
            for (int32_t id : {220, 221}) seen[id] = State(d, id);
            for (const auto& [id, expected] : c.values)
                if (ADMItemRef item = Item(d, id)) values[id] = sADMItem->GetFloatValue(item);
            for (const auto& [id, expected] : c.texts)
                if (ADMItemRef item = Item(d, id)) {
                    char text[256] = {};
                    sADMItem->GetText(item, text, sizeof text);
                    texts[id] = text;
                }
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_TRUE(shot.IsOk());
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, std::string("plot-param-dialog-") + c.name).empty());
            Click(d, 2);
        };
        RunPlot();
        EXPECT_EQ(gParamOpened, 1) << "other dialogs: " << gOthers << "\n" << Alerts();
        if (std::getenv("TRV_DUMP_PLOTPARAM")) {
            std::string line;
            for (const auto& [id, s] : seen) line += "{" + std::to_string(id) + ", \"" + s + "\"}, ";
            std::printf("%s: %s\n", c.name, line.c_str());
        }
        for (const auto& [id, expected] : c.items) EXPECT_EQ(seen[id], expected) << "item " << id;
        EXPECT_EQ(source, c.source);
        for (const auto& [id, expected] : c.values) {
            ASSERT_TRUE(values.count(id)) << "item " << id;
            EXPECT_NEAR(values[id], expected, 1e-4) << "item " << id;
        }
        for (const auto& [id, expected] : c.texts) EXPECT_EQ(texts[id], Tag2Msg(expected.c_str())) << "item " << id;
        TearDown();
    }
}

TEST_F(PlotParamDialogHost, CancelWritesOnlyTheDialogsSettingsKeepsChangesAndPlotsNothing) {
    Start({{"Command", "\"<ZRL-IIc>\""}});
    const size_t from = host_->preferenceWrites().size();
    bool sortBefore = false;
    gParam = [&](ADMDialogRef d) {
        sortBefore = g->SortFlg;
        sADMItem->SetBooleanValue(Item(d, 38), !sortBefore);
        Click(d, 38);
        Click(d, 2);
    };
    RunPlot();
    ASSERT_EQ(gParamOpened, 1);
    EXPECT_EQ(gPlotParam.replotSaves, 0);
    // The dialog's 40 keys, then the plot dialog's End; nothing of a job.
    std::vector<std::string> keys = WrittenKeys(from);
    ASSERT_GE(keys.size(), kParamKeys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + kParamKeys.size()), kParamKeys);
    EXPECT_EQ(g->SortFlg, !sortBefore);
    for (const std::string& p : host_->progressLog()) EXPECT_EQ(p.find("save-dialog"), std::string::npos) << p;
    EXPECT_EQ(Alerts(), "");
}

TEST_F(PlotParamDialogHost, CancelWithoutChangesLeavesTheSettingsFileByteIdentical) {
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path home = dir_.path() / "home";
    fs::create_directories(home);
    const fs::path answers = dir_.path() / "cancel.json";
    std::ofstream(answers) << R"({"dialogs": [{"dialog": "Trevani Plot Dialog", "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "end": 2}, {"dialog": "Trevani Plot Dialog", "end": 14}]})";
    const std::string run = HomeEnv(home) + "'" + (bin / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --pref 'Command=<ZRL-IIc>' --open '" +
                            std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' >/dev/null 2>&1";
    const std::string cancel = run.substr(0, run.size() - std::string(" >/dev/null 2>&1").size()) + " --answers '" +
                               answers.string() + "' --menu 'Trevani Plot' >/dev/null 2>&1";
    // Cancel stores the dialog's settings as they stand; a first cancel
    // stores the defaults, and a second one finds nothing to change.
    ASSERT_EQ(std::system(cancel.c_str()), 0);
    fs::path settings;
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (e.is_regular_file() && e.path().filename() == "Preferences.ini") settings = e.path();
    ASSERT_FALSE(settings.empty());
    const std::string before = trvtest::ReadFile(settings);
    ASSERT_EQ(std::system(cancel.c_str()), 0);
    EXPECT_EQ(trvtest::ReadFile(settings), before);
}

// A setting changed in the dialog through arthost is in the store after the
// run, and the next run, which changes nothing, reads it and stores it back
// as it stands. The store is replaced once for the seeded values and at most
// once a call into the plug-in (start-up, two notifications, the menu
// command, shut-down), not once a key the dialogs store.
TEST_F(PlotParamDialogHost, ASettingChangedInTheDialogIsStoredOnceACallAndTheNextRunKeepsIt) {
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path home = dir_.path() / "home", folder = home / ".config/arthost/AI29";
    fs::create_directories(folder);
    const auto answers = [&](const char* name, const std::string& items) {
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << R"({"dialogs": [{"dialog": "Trevani Plot Dialog", "end": 12},
            {"dialog": "Trevani Plot Param Dialog", "items": [)"
                         << items << R"(], "end": 2}, {"dialog": "Trevani Plot Dialog", "end": 14}]})";
        return p.string();
    };
    const auto run = [&](const std::string& answersFile) {
        const std::string command = HomeEnv(home) + "'" + (bin / "arthost").string() +
                                    "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                                    " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                                    " --pref 'Command=<ZRL-IIc>' --open '" +
                                    std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" + answersFile +
                                    "' --menu 'Trevani Plot' >/dev/null 2>&1";
        return std::system(command.c_str());
    };
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The temporaries' moves keep apart the replacements, which inotify
    // would fold into one while unread.
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
    ASSERT_EQ(run(answers("off.json", R"({"item": 38, "checked": false})")), 0);
    int replaced = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            if ((e->mask & IN_MOVED_TO) && e->len && std::strcmp(e->name, "Preferences.ini") == 0) ++replaced;
            at += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_GE(replaced, 1);
    EXPECT_LE(replaced, 6);
    const fs::path settings = folder / "Preferences.ini";
    const std::string stored = trvtest::ReadFile(settings);
    EXPECT_NE(stored.find("\nSortFlg=boolean:false\n"), std::string::npos) << stored;
    // The setting is on by default: a run that did not read it would store it on.
    ASSERT_EQ(run(answers("none.json", "")), 0);
    EXPECT_EQ(trvtest::ReadFile(settings), stored);
}

TEST_F(PlotParamDialogHost, MenuCommandPlotFileEqualsPlotrunForTheSameSettings) {
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path out = dir_.path() / "menu.dat", reference = dir_.path() / "plotrun.dat";
    const std::string common = " --pref 'Command=<ZRL-IIc>' ";
    const std::string menu = HomeEnv(dir_.path() / "h1") + "'" + (bin / "arthost").string() +
                             "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                             " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false" +
                             common + "--open '" + std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" +
                             std::string(TRV_SOURCE_DIR) + "/examples/sign-plot.json' --file-dialog '" + out.string() +
                             "' --menu 'Trevani Plot' >/dev/null 2>&1";
    const std::string plotrun = HomeEnv(dir_.path() / "h2") + "'" + (bin / "trevani-plotrun").string() + "' --open '" +
                                std::string(TRV_SOURCE_DIR) + "/examples/sign.svg'" + common + "--out '" +
                                reference.string() + "' >/dev/null 2>&1";
    fs::create_directories(dir_.path() / "h1");
    fs::create_directories(dir_.path() / "h2");
    ASSERT_EQ(std::system(menu.c_str()), 0);
    ASSERT_EQ(std::system(plotrun.c_str()), 0);
    const std::string bytes = trvtest::ReadFile(out);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, trvtest::ReadFile(reference));
}

// The milling model through the Plot menu: the same bytes as the runner's,
// but for the cut range the plot parameter dialog asks for, which spans the
// tool-centre paths (half the bit outside the art) and the lead-in points.
TEST_F(PlotParamDialogHost, MilledSignThroughThePlotMenuEqualsPlotrun) {
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path out = dir_.path() / "menu.dat", reference = dir_.path() / "plotrun.dat";
    const std::string common =
        " --pref 'Command=<ZRL-IIIc>' --pref 'Plotter=<kKTWPSeries>' --pref CutConditionType=1"
        " --pref 'CutConditionName=string:Acrylic 3mm' --pref MicroJoint=true --pref MicroJointNumber=4"
        " --pref MicroJointLength=2 --pref MicroJointHeight=5 --pref OffsetJointLength=true ";
    const std::string menu = HomeEnv(dir_.path() / "h1") + "'" + (bin / "arthost").string() +
                             "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                             " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false" +
                             common + "--open '" + std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" +
                             std::string(TRV_SOURCE_DIR) + "/examples/sign-plot.json' --file-dialog '" + out.string() +
                             "' --menu 'Trevani Plot' >/dev/null 2>&1";
    const std::string plotrun = HomeEnv(dir_.path() / "h2") + "'" + (bin / "trevani-plotrun").string() + "' --open '" +
                                std::string(TRV_SOURCE_DIR) + "/examples/sign.svg'" + common + "--out '" +
                                reference.string() + "' >/dev/null 2>&1";
    fs::create_directories(dir_.path() / "h1");
    fs::create_directories(dir_.path() / "h2");
    ASSERT_EQ(std::system(menu.c_str()), 0);
    ASSERT_EQ(std::system(plotrun.c_str()), 0);
    std::string bytes = trvtest::ReadFile(out);
    const std::string head = "IN;IP0,0,1,1;";
    ASSERT_EQ(bytes.rfind(head, 0), 0u) << bytes.substr(0, 80);
    // The sign's cutter bounds are 4..5422.67 by 4..2600.44 steps; 1.5 mm is
    // 60 steps, and the lead-in of the contour's corner 80 more below it.
    const std::string range = "JN-56.00,-136.00,5482.67,2660.44,2;";
    ASSERT_EQ(bytes.compare(head.size(), range.size(), range), 0) << bytes.substr(0, 80);
    bytes.erase(head.size(), range.size());
    const std::string runner = trvtest::ReadFile(reference);
    ASSERT_FALSE(runner.empty());
    EXPECT_EQ(bytes, runner);
    EXPECT_NE(runner.find("JG1;JZ50;"), std::string::npos);
}

// What a roll cutter answers before a job.
std::vector<fakeplotter::Rule> PlotterScript() {
    return {{"OI;", "5100T\r"}, {"ZI;", "VR-QM\r"}, {"OH;", "0,0,40000,20000\r"}};
}

TEST_F(PlotParamDialogHost, PlotToAFakePlotterOnTheLoopbackSendsTheFileBytes) {
    Start({{"Command", "\"<ZRL-IIc>\""}});
    // The same job to a file first.
    const fs::path out = dir_.path() / "job.dat";
    host_->queueFileDialog(out.string());
    gParam = [](ADMDialogRef d) { Click(d, 4); };
    RunPlot();
    const std::string fileBytes = trvtest::ReadFile(out);
    ASSERT_FALSE(fileBytes.empty());

    fakeplotter::TcpPlotter fake(fakeplotter::ScriptResponder(PlotterScript()));
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "127.0.0.1");
    NetworkPorts ports;
    ports.plot = ports.plotFlatbed = fake.Port();
    ports.status = fake.Port();
    ports.udp = 1;
    SetNetworkPorts(ports);
    gParam = [](ADMDialogRef d) { Click(d, 1); };
    RunPlot();
    const auto connections = fake.Connections();
    ASSERT_TRUE(fake.Record().WaitEnded(connections.size(), 3000));
    ASSERT_FALSE(fake.Connections().empty());
    EXPECT_EQ(fake.Connections().back(), fileBytes);
    EXPECT_EQ(gPlotParam.replotSaves, 2);
    EXPECT_EQ(Alerts(), "");
}

TEST_F(PlotParamDialogHost, ConditionOutOfTheModelsRangeStopsTheJobWithTheConditionMessage) {
    // A condition whose speed or pressure the roll cutter cannot take, chosen by name.
    const struct {
        const char* what;
        int16_t item;
        const char* value;
    } cases[] = {{"speed above the range", 1, "500"}, {"pressure above the range", 2, "4000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start({{"Command", "\"<ZRL-IIc>\""}, {"CutConditionType", "1"}, {"CutConditionName", "\"Vinyl\""}});
        const int16_t type = GetCutConditionType();
        const int32_t vinyl = GetIndexFromCutConditionName(type, "Vinyl");
        ASSERT_GE(vinyl, 0);
        ASSERT_EQ(SetConditionItemValue(type, vinyl, 0, c.item, c.value), 0);
        const fs::path out = dir_.path() / "job.dat";
        host_->queueFileDialog(out.string());
        gParam = [](ADMDialogRef d) { Click(d, 4); };
        RunPlot();
        ASSERT_EQ(gParamOpened, 1);
        EXPECT_NE(Alerts().find(Tag2Msg("<kCutConditionFileFormatErrMsg>")), std::string::npos) << Alerts();
        EXPECT_FALSE(fs::exists(out));
        TearDown();
        gParamOpened = 0;
    }
}

// Each value field of the condition section (speed 19, pressure 25, offset
// 32) follows its own switch (17, 23, 29) when the source radio changes: the
// custom values as the switches stand, a condition by name as its values are
// given (-1: not given), the plotter's own conditions none.
TEST_F(PlotParamDialogHost, TheSourceRadiosEnableEachValueByItsOwnSwitch) {
    const struct {
        const char* name;
        int32_t radio;
        bool speed, press, offset;
    } cases[] = {
        {"custom, speed only", 12, true, false, false},
        {"custom, pressure only", 12, false, true, false},
        {"custom, offset only", 12, false, false, true},
        {"custom, pressure and offset", 12, false, true, true},
        {"custom, speed and offset", 12, true, false, true},
        {"by name, no pressure given", 11, true, false, true},
        {"by name, no speed given", 11, false, true, true},
        {"by name, no offset given", 11, true, true, false},
        {"the plotter's", 10, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A home of its own: the previous case's Cancel wrote its settings.
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        Start({{"Command", "\"<ZRL-IIc>\""}, {"CutConditionType", "1"}, {"CutConditionName", "\"Vinyl\""}});
        const int16_t type = GetCutConditionType();
        const int32_t vinyl = GetIndexFromCutConditionName(type, "Vinyl");
        ASSERT_GE(vinyl, 0);
        if (c.radio == 11) {
            const std::pair<int16_t, bool> given[] = {{1, c.speed}, {2, c.press}, {3, c.offset}};
            for (const auto& [item, on] : given) {
                if (!on) {
                    ASSERT_EQ(SetConditionItemValue(type, vinyl, 0, item, "-1"), 0);
                }
            }
        }
        std::map<int32_t, bool> enabled;
        gParam = [&](ADMDialogRef d) {
            // The switches as a user sets them (each turns the source to custom).
            const std::pair<int32_t, bool> switches[] = {{17, c.speed}, {23, c.press}, {29, c.offset}};
            for (const auto& [id, on] : switches) {
                sADMItem->SetBooleanValue(Item(d, id), on);
                Click(d, id);
            }
            // Away to the plotter's conditions (every value off), then the case's radio.
            for (const int32_t radio : {10, c.radio}) {
                for (const int32_t id : {10, 11, 12}) sADMItem->SetBooleanValue(Item(d, id), id == radio);
                Click(d, radio);
            }
            for (const int32_t id : {19, 25, 32}) enabled[id] = sADMItem->IsEnabled(Item(d, id));
            Click(d, 2);
        };
        RunPlot();
        ASSERT_EQ(gParamOpened, 1);
        const bool values = c.radio != 10;
        EXPECT_EQ(enabled[19], values && c.speed) << "speed";
        EXPECT_EQ(enabled[25], values && c.press) << "pressure";
        EXPECT_EQ(enabled[32], values && c.offset) << "offset";
        EXPECT_EQ(Alerts(), "");
        TearDown();
        gParamOpened = 0;
    }
}

// The unit beside the custom speed is the unit of the speed that the model's
// condition editor shows, and the figure typed in reaches the plotter as the
// same figure in a condition does: a cutter's speed in cm/s, the milling
// model's in mm/s. What is stored and sent stays the figure typed.
TEST_F(PlotParamDialogHost, CustomSpeedShowsTheConditionEditorsUnitAndSendsTheSameFigure) {
    const struct {
        const char* name;
        const char* plotter;
        const char* command;
        float speed;
        const char* unit;  // beside the speed, and in the editor's speed label
        const char* sent;  // the speed command's start
    } cases[] = {
        {"roll cutter", "<kVRSeries>", "<ZRL-IIc>", 12, "cm/s", "VS12,"},
        {"flatbed cutter", "<kKTWCutSeries>", "<ZRL-IIIc>", 12.5f, "cm/s", "VS12.5,"},
        {"milling", "<kKTWPSeries>", "<ZRL-IIIc>", 12.5f, "mm/s", "VS12.5,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::pair<std::string, std::string>> model = {
            {"Plotter", std::string("\"") + c.plotter + "\""}, {"Command", std::string("\"") + c.command + "\""}};
        // Custom: the speed typed into its field.
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        auto prefs = model;
        prefs.push_back({"CutConditionType", "2"});
        prefs.push_back({"PlotSpeedEnable", "true"});
        Start(prefs);
        const ConditionItemRecord* row = ConditionItemRow(GetCutConditionDialogType());
        ASSERT_NE(row, nullptr);
        std::string editorLabel;
        for (; row->item != kConditionItemEnd; ++row)
            if (row->item == 1) editorLabel = Tag2Msg(row->label);
        EXPECT_NE(editorLabel.find(std::string("(") + c.unit + ")"), std::string::npos) << editorLabel;
        const fs::path custom = dir_.path() / "custom.dat";
        host_->queueFileDialog(custom.string());
        std::string shownUnit;
        float stored = 0;
        gParam = [&](ADMDialogRef d) {
            shownUnit = toolkittest::ItemText(d, 21);
            EXPECT_TRUE(sADMItem->IsVisible(Item(d, 21)));
            sADMItem->SetFloatValue(Item(d, 19), c.speed);
            Click(d, 19);
            stored = IsModelDecimalSpeed() ? g->PlotKTJSpeed : static_cast<float>(g->PlotSpeed);
            Click(d, 4);
        };
        RunPlot();
        ASSERT_EQ(gParamOpened, 1) << Alerts();
        EXPECT_EQ(shownUnit, c.unit);
        EXPECT_FLOAT_EQ(stored, c.speed);
        const std::string customBytes = trvtest::ReadFile(custom);
        EXPECT_NE(customBytes.find(c.sent), std::string::npos) << customBytes.substr(0, 200);
        char name[130] = {};
        ASSERT_NE(GetCutConditionName(GetCutConditionType(), 0, name, sizeof name), nullptr);
        const std::string first = name;
        TearDown();
        gParamOpened = 0;
        // By name: the model's first condition, its speed the same figure.
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        prefs = model;
        prefs.push_back({"CutConditionType", "1"});
        prefs.push_back({"CutConditionName", "\"" + first + "\""});
        Start(prefs);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%g", c.speed);
        ASSERT_EQ(SetConditionItemValue(GetCutConditionType(), 0, 0, 1, figure), 0);
        const fs::path named = dir_.path() / "named.dat";
        host_->queueFileDialog(named.string());
        gParam = [](ADMDialogRef d) { Click(d, 4); };
        RunPlot();
        ASSERT_EQ(gParamOpened, 1) << Alerts();
        const std::string namedBytes = trvtest::ReadFile(named);
        EXPECT_NE(namedBytes.find(c.sent), std::string::npos) << namedBytes.substr(0, 200);
        TearDown();
        gParamOpened = 0;
    }
}

}  // namespace
