// The plot command in the stand-in host with the real plug-in: the dialog
// opens on the example artwork with every item, is looked at (screenshot in
// build/screenshots/), takes typed values within its limits, goes on to the
// plot job from Plot and ends by End with the settings stored in order and
// the document as it was.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostMemory.h"
#include "entry/PluginMain.h"
#include "core/SettingPredicates.h"
#include "plot/ArtControl.h"
#include "plot/PlotDialogState.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::function<void(ADMDialogRef)> gDrive;
int gOpened = 0;
int gOthers = 0;
// Other dialogs (cautions, error messages) are counted and closed as by OK.
void Drive(ADMDialogRef dialog) {
    if (!sADMDialog->GetItem(dialog, 224)) {
        ++gOthers;
        sADMDialog->EndModal(dialog, 1, false);
        return;
    }
    ++gOpened;
    if (gDrive) gDrive(dialog);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void UserChanged(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
void Type(ADMDialogRef d, int32_t id, float v) {
    sADMItem->SetFloatValue(Item(d, id), v);
    UserChanged(d, id);
}

class PlotDialogHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences()));
        WxSetModalDriver(Drive);
        gOpened = 0;
        gOthers = 0;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void Open(const std::string& file) {
        std::string error;
        ASSERT_TRUE(host_->openDocument(file, error)) << error;
    }
    std::string Saved(const char* name) {
        const std::filesystem::path file = dir_ / name;
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (const arthost::PreferenceWrite& w : host_->preferenceWrites())
            if (w.section == "Trevani51" && w.op == "put") keys.push_back(w.key);
        return keys;
    }
    std::string Alerts() const {
        std::string text;
        for (const arthost::AlertRecord& a : host_->alerts()) text += a.text + "\n";
        return text;
    }
    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

const std::string kSign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";

TEST_F(PlotDialogHost, EndStoresTheSettingsInOrderAndLeavesTheDocumentAsItWas) {
    Open(kSign);
    const std::string before = Saved("before.svg");
    std::vector<std::string> expected;
    gDrive = [&](ADMDialogRef d) {
        for (int32_t id = 1; id <= kPlotDialogItemCount; ++id) EXPECT_NE(Item(d, id), nullptr) << "item " << id;
        toolkittest::WaitUntilPainted(ToWxDialog(d));
        const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
        EXPECT_TRUE(shot.IsOk());
        EXPECT_FALSE(toolkittest::SaveScreenshot(shot, "plot-dialog").empty());
        // The product version beside its picture, not its minor part alone.
        EXPECT_EQ(toolkittest::ItemText(d, 3), "5.10");
        // Values from the settings and the collected art.
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(d, 18)), g->CanNotReadSheetWidth);
        EXPECT_GT(gPlotDlg.ObjectWidth, 0);
        EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 58)), gPlotDlg.ObjectWidth, 0.01);
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(d, 34)), 100);
        EXPECT_TRUE(sADMItem->IsEnabled(Item(d, 12)));
        EXPECT_EQ(sADMItem->IsEnabled(Item(d, 10)), IsModelReadSheetSize());
        // The layout page shows, the tiling and mark pages do not.
        EXPECT_TRUE(sADMItem->IsVisible(Item(d, 65)));
        EXPECT_FALSE(sADMItem->IsVisible(Item(d, 90)));
        EXPECT_FALSE(sADMItem->IsVisible(Item(d, 108)));
        char title[600] = {};
        wxString caption = ToWxDialog(d)->GetTitle();
        EXPECT_NE(caption.ToStdString().find("[before]"), std::string::npos)
            << caption << " / " << g->JobIDOption.JobIDText;
        (void)title;
        expected = {"Unit",       "Frame",  "CenterMark",
                    "CornerMark", "Mirror", IsModelIDCut() ? "OriginLockIDCut" : "OriginLock"};
        if (!IsModelReadSheetSize()) expected.insert(expected.end(), {"CanNotReadSheetWidth", "CanNotReadSheetHeight"});
        expected.insert(expected.end(), {"Separation",
                                         "TomboIDAuthenticateMode",
                                         "TomboRepeatType",
                                         "TomboReverseMode",
                                         "TomboReverseType",
                                         "TomboSizeAdjust",
                                         "FrameMarginWidth",
                                         "FrameMarginHeight",
                                         "MarkSize",
                                         "HorizontalSpace",
                                         "VerticalSpace",
                                         "TilShowSize",
                                         "TilOverlap",
                                         "TilMarkSize",
                                         "TilCutMargin",
                                         "TilMark",
                                         "TilBuildOrder",
                                         "TomboWidthRepeat",
                                         "TomboHeightRepeat",
                                         "TomboHazaiRepeat",
                                         "TomboFirstSearchType",
                                         "TomboSecondSearchType",
                                         "TomboKTSearchType",
                                         "TomboReverseCutRepeatMode",
                                         "TomboDKTSearchType",
                                         "TomboWidthMargin",
                                         "TomboHeightMargin",
                                         "MediaRotateType",
                                         "TeachingOffset",
                                         "TomboKTWSearchType",
                                         "TomboTchSearchType",
                                         "DialogBounds"});
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    const size_t writesBefore = WrittenKeys().size();
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(gOpened, 1);
    std::vector<std::string> keys = WrittenKeys();
    keys.erase(keys.begin(), keys.begin() + static_cast<long>(writesBefore));
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(Alerts(), "");
    EXPECT_EQ(Saved("after.svg"), before);
}

TEST_F(PlotDialogHost, TypedValuesStayWithinTheLimitsAndTheMultiValuedSettingsKeepTheirValue) {
    Open(kSign);
    float width = 0;
    gDrive = [&](ADMDialogRef d) {
        // Copies of 0 or below and a negative scale never reach the layout.
        sADMItem->SetIntValue(Item(d, 42), 0);
        UserChanged(d, 42);
        EXPECT_GE(gPlotDlg.WidthCopyCount, 1);
        Type(d, 34, -5);
        EXPECT_GT(g->ObjectHScale, 0);
        // A sheet of 0 is held at the smallest sheet, 10 mm.
        Type(d, 18, 0);
        EXPECT_NEAR(g->CanNotReadSheetWidth, 28.346457, 0.01);
        // Three copies across with a space: the layout follows.
        const float one = gPlotDlg.ObjectWidth;
        sADMItem->SetIntValue(Item(d, 42), 3);
        UserChanged(d, 42);
        Type(d, 47, 10);
        // The field holds what it shows: 10 pt read back in the unit's precision.
        EXPECT_NEAR(g->HorizontalSpace, 10, 0.05);
        EXPECT_NEAR(gPlotDlg.ObjectWidth, (one + g->HorizontalSpace) * 3 - g->HorizontalSpace, 0.01);
        width = gPlotDlg.ObjectWidth;
        // A layout wider than the 10 mm sheet is off the sheet: the icon says so.
        EXPECT_TRUE(sADMItem->IsVisible(Item(d, 6)));
        g->Separation = 2;
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_GT(width, 0);
    bool separationAsInteger = false;
    for (const arthost::PreferenceWrite& w : host_->preferenceWrites())
        if (w.key == "Separation") separationAsInteger = w.kind == "integer" && w.value == "2";
    EXPECT_TRUE(separationAsInteger);
}

TEST_F(PlotDialogHost, PlotGoesOnToThePlotJobAndTheDialogStaysOpen) {
    // The cut-range check needs the range the parameter dialog records; without it nothing is plotted.
    g->CutRangeCheckFlag = false;
    Open(kSign);
    int plots = 0;
    gDrive = [&](ADMDialogRef d) {
        host_->clearAlerts();
        UserChanged(d, 12);
        ++plots;
        // The job went to the plotter's port, which this machine does not have.
        EXPECT_NE(Alerts().find("The port was not found."), std::string::npos) << Alerts();
        EXPECT_TRUE(sADMDialog->IsVisible(d));
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(plots, 1);
}

TEST_F(PlotDialogHost, NothingToPlotAlertsAndLeavesTheDocumentUnchanged) {
    host_->newDocument();
    const std::string before = Saved("empty-before.svg");
    gDrive = [](ADMDialogRef) { ADD_FAILURE() << "the plot dialog opened on an empty document"; };
    host_->runMenu("Trevani Plot");
    EXPECT_EQ(gOpened, 0);
    EXPECT_NE(Alerts().find("There is no data to plot."), std::string::npos) << Alerts();
    EXPECT_EQ(Saved("empty-after.svg"), before);
}

TEST_F(PlotDialogHost, ResetPutsTheEntriesBackAndKeepsTheirListsWhereTheyMovedSinceTheOpening) {
    Open(kSign);
    int opened = 0;
    gDrive = [&](ADMDialogRef d) {
        ++opened;
        ASSERT_GT(g->ColorTableCount, 0);
        ColorTableFormat& e = g->ColorTable[0];
        ASSERT_GT(e.pathCount, 0);
        ASSERT_EQ(e.on, 1);
        // What an output that adds a record does: the lists move to new blocks.
        void* paths = nullptr;
        ASSERT_EQ(SetMemory(&e.paths[e.pathCount - 1], &paths, sizeof(PathTableFormat), e.pathCount - 1), 0);
        std::memcpy(paths, e.paths, static_cast<size_t>(e.pathCount) * sizeof(PathTableFormat));
        MyDisposePtr(e.paths);
        e.paths = static_cast<PathTableFormat*>(paths);
        AIPathStyle other{};
        other.stroke.width = 7;
        ASSERT_EQ(QVGuard([&] { KeepPathStyle(e.styles, e.styleCount, other); }), 0);
        const AIPathStyle* styles = e.styles;
        const int32_t styleCount = e.styleCount;
        e.on = 0;
        UserChanged(d, 8);
        EXPECT_EQ(g->ColorTable[0].on, 1) << "the entry as the dialog opened";
        EXPECT_EQ(g->ColorTable[0].paths, paths);
        EXPECT_EQ(g->ColorTable[0].styles, styles);
        EXPECT_EQ(g->ColorTable[0].styleCount, styleCount);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(opened, 1);
}

// Through arthost with an answers file that answers no dialog: a document
// with nothing to plot alerts "no data" and the command ends before any
// dialog opens (an opened one would find no answer and fail the run).
TEST(PlotDialogArtHost, NothingToPlotAlertsBeforeAnyDialogOpens) {
    const struct {
        const char* name;
        const char* svg;  // written into the run's folder
    } cases[] = {{"an empty layer", nullptr},
                 {"a guide and an unpainted path only",
                  R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1" width="200pt" height="100pt"
     viewBox="0 0 200 100" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Cut">
    <path d="M 10 10 L 20 10 L 20 20 Z" fill="#000000" ah:fill="gray 1" ah:stroke="none" ah:guide="1"/>
    <path d="M 70 10 L 80 10 L 80 20 Z" fill="none" stroke="none" ah:fill="none" ah:stroke="none"/>
  </g>
</svg>
)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trvtest::TempDir dir;
        const std::filesystem::path home = dir.path() / "home", answers = dir.path() / "answers.json",
                                    alerts = dir.path() / "alerts.txt", log = dir.path() / "run.log";
        std::filesystem::create_directories(home);
        std::filesystem::path document = std::string(TRV_FIXTURES_DIR) + "/plot/empty-layer.svg";
        if (c.svg) {
            document = dir.path() / "nothing.svg";
            std::ofstream(document) << c.svg;
        }
        std::ofstream(answers) << R"({"dialogs": []})";
        const std::string run =
            "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + home.string() + "/.config' XDG_DATA_HOME='" +
            home.string() + "/.local/share' timeout 120 '" + std::string(TRV_BINARY_DIR) +
            "/bin/arthost' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false --open '" +
            document.string() + "' --answers '" + answers.string() + "' --menu 'Trevani Plot' --alerts '" +
            alerts.string() + "' </dev/null >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(run.c_str()), 0) << trvtest::ReadFile(log);
        EXPECT_EQ(trvtest::ReadFile(alerts), "error: There is no data to plot.\n") << trvtest::ReadFile(log);
    }
}

// What the host logs for timing a dialog's opening (ARTHOST_LOG_DIALOGS), in
// a whole plot through arthost: the Plot menu choice once, then the first
// event of each dialog as it opens (the plot dialog, then the parameter
// dialog over it; the plot dialog stays open through the plot, so it has
// one), each on clocks that only go forward; without the variable nothing
// of it, and the plot file is the same either way.
TEST(PlotDialogArtHost, TheOpeningLogHasTheMenuChoiceThenEachDialogsFirstEventInOrder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    struct Run {
        std::string log, plot;
    };
    trvtest::TempDir dir;
    const auto plot = [&](bool logged) {
        const std::string name = logged ? "logged" : "plain";
        const std::filesystem::path home = dir.path() / (name + "-home"), out = dir.path() / (name + ".dat"),
                                    log = dir.path() / (name + ".log");
        std::filesystem::create_directories(home);
        const std::string command =
            std::string(logged ? "ARTHOST_LOG_DIALOGS=1 " : "") + "HOME='" + home.string() + "' XDG_CONFIG_HOME='" +
            home.string() + "/.config' XDG_DATA_HOME='" + home.string() + "/.local/share' timeout 120 '" +
            std::string(TRV_BINARY_DIR) +
            "/bin/arthost' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false --pref 'Command=<ZRL-IIc>'"
            " --open '" +
            std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" + std::string(TRV_SOURCE_DIR) +
            "/examples/sign-plot.json' --file-dialog '" + out.string() + "' --menu 'Trevani Plot' --alerts '" +
            (dir.path() / (name + "-alerts.txt")).string() + "' </dev/null >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << trvtest::ReadFile(log);
        return Run{trvtest::ReadFile(log), trvtest::ReadFile(out)};
    };
    const Run logged = plot(true), plain = plot(false);

    static const std::regex kLine(R"re(^arthost: (menu|dialog) "([^"]*)" (chosen|handles its first event) at )re"
                                  R"re(([0-9]+\.[0-9]+) s, cpu ([0-9]+\.[0-9]+) s$)re");
    std::vector<std::string> seen;
    double wall = 0, cpu = 0;
    std::istringstream lines(logged.log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine)) {
            EXPECT_EQ(line.find("first event"), std::string::npos) << "an entry out of form: " << line;
            continue;
        }
        EXPECT_EQ(m[1] == "menu", m[3] == "chosen") << line;
        seen.push_back(m[1].str() + " " + m[2].str());
        const double w = std::stod(m[4]), c = std::stod(m[5]);
        EXPECT_GE(w, wall) << line;
        EXPECT_GE(c, cpu) << line;
        wall = w;
        cpu = c;
    }
    const std::vector<std::string> expected = {"menu Trevani Plot", "dialog Trevani Plot Dialog",
                                               "dialog Trevani Plot Param Dialog"};
    EXPECT_EQ(seen, expected) << logged.log;
    EXPECT_EQ(plain.log.find("arthost: menu"), std::string::npos) << plain.log;
    EXPECT_EQ(plain.log.find("first event"), std::string::npos) << plain.log;
    EXPECT_FALSE(logged.plot.empty());
    EXPECT_EQ(logged.plot, plain.plot);
}

}  // namespace
