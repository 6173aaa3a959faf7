// The plot parameter dialog's status indicator for a flatbed cutter on the
// LAN, in the stand-in host with the real plug-in, against fake plotters on
// 127.0.0.1: the pictures per status, a status channel that never answers,
// pause and resume while a read runs, and the dialog ending during a read.
// Small on purpose: scripts/tsan-status runs it under ThreadSanitizer.
#include "ToolkitTestSupport.h"

#include "core/Globals.h"
#include "entry/PluginMain.h"
#include "plot/JobState.h"
#include "ports/NetworkTransport.h"
#include "plotdialogs/PlotParamDialog.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::function<void(ADMDialogRef)> gParam;
int gParamOpened = 0;
int gOthers = 0;

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
bool IsPlotDialog(ADMDialogRef d) { return sADMDialog->GetItem(d, 224) != nullptr; }
bool IsParamDialog(ADMDialogRef d) { return !IsPlotDialog(d) && sADMDialog->GetItem(d, 221) != nullptr; }

// The plot dialog: Plot once, then End. This dialog: the test's driver.
void Drive(ADMDialogRef d) {
    if (IsPlotDialog(d)) {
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

// Which of the five status pictures (items 79 to 83) are shown, as "10000".
std::string Pictures(ADMDialogRef d) {
    std::string s;
    for (int32_t id = 79; id <= 83; ++id) s += sADMItem->IsVisible(Item(d, id)) ? '1' : '0';
    return s;
}

// A status block with the given bytes set.
std::string StatusBlock(std::initializer_list<std::pair<int, unsigned char>> bytes) {
    std::string block(1024, '\0');
    for (const auto& [at, value] : bytes) block[static_cast<size_t>(at)] = static_cast<char>(value);
    return block;
}

bool ReadRunning() { return !IsToggleStatusProcessingDone(); }

class StatusIndicatorHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        gParam = nullptr;
        gParamOpened = gOthers = 0;
    }
    // A flatbed cutter (ZRL-IIIc) on the LAN at 127.0.0.1, its status channel on statusPort.
    void Start(uint16_t statusPort) {
        const trvtest::Preferences prefs = trvtest::PlotPreferences({{"Plotter", "\"<kKTWCutSeries>\""},
                                                                     {"Command", "\"<ZRL-IIIc>\""},
                                                                     {"PortType", "2"},
                                                                     {"IPAddressCheck", "true"},
                                                                     {"IPAddress", "\"127.0.0.1\""}});
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, prefs));
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        NetworkPorts ports;
        ports.plot = ports.plotFlatbed = ports.status = statusPort;
        ports.udp = 1;
        SetNetworkPorts(ports);
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gParam = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void RunPlot() { EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr); }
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

TEST_F(StatusIndicatorHost, EachStatusShowsItsPictureAndSetsTheVacuumItem) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, unsigned char>> bytes;
        int16_t status;
        const char* pictures;
        bool vacuumEnabled;
    };
    const Case cases[] = {
        {"not ready", {{79, 1}, {60, 1}}, 2, "01000", true},
        {"no sheet", {{79, 1}, {60, 2}, {64, 0}}, 3, "00100", false},
        {"ready", {{79, 1}, {60, 2}, {64, 1}, {61, 0}}, 4, "00010", false},
        {"vacuum on", {{79, 1}, {60, 2}, {64, 1}, {61, 1}}, 6, "00001", false},
        {"no status block", {{79, 0}}, 1, "00000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeplotter::TcpPlotter fake;
        fake.SetGreeting(StatusBlock(c.bytes));
        Start(fake.Port());
        std::string pictures;
        bool vacuum = !c.vacuumEnabled;
        gParam = [&](ADMDialogRef d) {
            // The value is shown at the tick after its read.
            EXPECT_TRUE(toolkittest::RunEventsUntil([&] {
                return LatestToggleStatus() == c.status && Pictures(d) == c.pictures;
            })) << "status "
                << LatestToggleStatus() << ", pictures " << Pictures(d);
            pictures = Pictures(d);
            vacuum = sADMItem->IsEnabled(Item(d, 54));
            Click(d, 2);
        };
        RunPlot();
        EXPECT_EQ(gParamOpened, 1) << Alerts();
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(vacuum, c.vacuumEnabled);
        EXPECT_TRUE(IsToggleStatusProcessingDone());
        TearDown();
        gParamOpened = 0;
    }
}

TEST_F(StatusIndicatorHost, UnreachablePlotterShowsTheNoStatusPicture) {
    Start(1);  // nothing listens there
    std::string pictures;
    gParam = [&](ADMDialogRef d) {
        EXPECT_FALSE(sADMItem->IsVisible(Item(d, 79)));
        EXPECT_TRUE(toolkittest::RunEventsUntil([&] { return Pictures(d) == "10000"; }));
        pictures = Pictures(d);
        EXPECT_TRUE(sADMItem->IsEnabled(Item(d, 54)));
        Click(d, 2);
    };
    RunPlot();
    EXPECT_EQ(LatestToggleStatus(), 0);
    EXPECT_EQ(pictures, "10000");
}

TEST_F(StatusIndicatorHost, StatusReaderThatNeverAnswersDoesNotBlockTheDialog) {
    // The status channel accepts and never answers; the read would wait a minute for it.
    fakeplotter::TcpPlotter silent;
    Start(silent.Port());
    NetworkPorts ports = GetNetworkPorts();
    ports.statusWaitTicks = 3600;
    SetNetworkPorts(ports);
    bool polled = false, readRunning = false, painted = false;
    double cancelSeconds = 0;
    gParam = [&](ADMDialogRef d) {
        polled = IsToggleStatusPolling();
        readRunning = toolkittest::RunEventsUntil(ReadRunning);
        // The dialog keeps handling events while the read hangs: a value set
        // now reaches the window.
        sADMItem->SetBooleanValue(Item(d, 38), !sADMItem->GetBooleanValue(Item(d, 38)));
        toolkittest::RunPendingEvents(200);
        painted = ReadRunning() && IsToggleStatusPolling();
        const auto t0 = std::chrono::steady_clock::now();
        Click(d, 2);
        cancelSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_FALSE(IsToggleStatusPolling());
        EXPECT_TRUE(IsToggleStatusProcessingDone());
    };
    RunPlot();
    SetNetworkPorts(NetworkPorts{});
    ASSERT_EQ(gParamOpened, 1);
    EXPECT_TRUE(polled);
    EXPECT_TRUE(readRunning);
    EXPECT_TRUE(painted);
    // Cancel gives the hanging read up instead of waiting out its minute.
    EXPECT_LT(cancelSeconds, 30.0);
}

TEST_F(StatusIndicatorHost, PauseAndResumeWhileAReadRuns) {
    fakeplotter::TcpPlotter silent;
    Start(silent.Port());
    gParam = [&](ADMDialogRef d) {
        ADMItemRef anyItem = Item(d, 38);
        ASSERT_TRUE(toolkittest::RunEventsUntil(ReadRunning));
        PauseToggleStatusTimerProc(anyItem);
        // Pause returns once the running read has stored its result.
        EXPECT_TRUE(IsToggleStatusProcessingDone());
        EXPECT_TRUE(IsToggleStatusPaused());
        EXPECT_FALSE(IsToggleStatusPolling());
        EXPECT_EQ(LatestToggleStatus(), 0);
        // Paused: no tick starts another read.
        EXPECT_FALSE(toolkittest::RunEventsUntil(ReadRunning, 1200));
        PauseToggleStatusTimerProc(anyItem);  // a second pause changes nothing
        ResumeToggleStatusTimerProc(anyItem);
        EXPECT_TRUE(IsToggleStatusPolling());
        EXPECT_FALSE(IsToggleStatusPaused());
        EXPECT_TRUE(toolkittest::RunEventsUntil(ReadRunning));
        // Paused and ended: no timer comes back.
        PauseToggleStatusTimerProc(anyItem);
        Click(d, 2);
        EXPECT_FALSE(IsToggleStatusPaused());
        EXPECT_FALSE(IsToggleStatusPolling());
    };
    RunPlot();
    ASSERT_EQ(gParamOpened, 1);
    EXPECT_TRUE(IsToggleStatusProcessingDone());
}

TEST_F(StatusIndicatorHost, DialogEndingDuringAReadLeavesNoReadBehind) {
    fakeplotter::TcpPlotter silent;
    Start(silent.Port());
    const fs::path out = dir_.path() / "job.dat";
    struct Ending {
        const char* name;
        std::function<void(ADMDialogRef)> end;
    };
    const Ending endings[] = {
        {"file",
         [&](ADMDialogRef d) {
             host_->queueFileDialog(out.string());
             Click(d, 4);
         }},
        {"cancel", [](ADMDialogRef d) { Click(d, 2); }},
        // The close box, as the window manager sends it.
        {"close box", [](ADMDialogRef d) { ASSERT_TRUE(toolkittest::SendCloseRequest(ToWxDialog(d))); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        gParam = [&](ADMDialogRef d) {
            ASSERT_TRUE(toolkittest::RunEventsUntil(ReadRunning));
            e.end(d);
        };
        gParamOpened = 0;
        RunPlot();
        ASSERT_EQ(gParamOpened, 1);
        EXPECT_TRUE(IsToggleStatusProcessingDone());
        EXPECT_FALSE(IsToggleStatusPolling());
    }
    std::ifstream job(out, std::ios::binary);
    EXPECT_FALSE(std::string(std::istreambuf_iterator<char>(job), {}).empty());
    EXPECT_FALSE(gPlotJob.FileOutput);
}

}  // namespace
