// The device tools' dialogs in a stand-in host: a private plug-in folder, the
// language of the test, the fake plotter on loopback or a pty, and a modal
// driver that runs each dialog's queued steps as they open. A caution that
// opens is noted and closed with OK.
#pragma once

#include "ToolkitTestSupport.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/PerfCondition.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "plot/DeviceQueries.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "ports/SerialTransport.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dttest {

namespace fs = std::filesystem;
using Step = std::function<void(ADMDialogRef)>;

struct Driver {
    std::map<std::string, std::deque<Step>> steps;  // by dialog name, in the order they open
    std::vector<std::string> cautions;              // texts of the cautions shown
    std::vector<std::string> opened;                // names of the dialogs, in order
};

inline Driver& TheDriver() {
    static Driver driver;
    return driver;
}

inline std::string Text(ADMDialogRef d, int32_t id) { return toolkittest::ItemText(d, id); }
inline ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
inline void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), nullptr); }
inline bool Visible(ADMDialogRef d, int32_t id) { return Item(d, id) && sADMItem->IsVisible(Item(d, id)); }
inline bool Enabled(ADMDialogRef d, int32_t id) { return Item(d, id) && sADMItem->IsEnabled(Item(d, id)); }
inline bool Ended(ADMDialogRef d) { return ToWxDialog(d)->ModalEnded(); }

inline void Drive(ADMDialogRef dialog) {
    Driver& driver = TheDriver();
    const std::string name = ToWxDialog(dialog)->DialogName();
    driver.opened.push_back(name);
    std::deque<Step>& queue = driver.steps[name];
    if (!queue.empty()) {
        Step step = queue.front();
        queue.pop_front();
        toolkittest::RunPendingEvents(30);
        step(dialog);
        if (!Ended(dialog)) {
            ADD_FAILURE() << name << " was left open";
            sADMDialog->EndModal(dialog, -1, true);
        }
        return;
    }
    if (name == "Trevani Caution Dialog") {
        driver.cautions.push_back(Text(dialog, 3));
        Click(dialog, 1);
        return;
    }
    ADD_FAILURE() << "unexpected dialog " << name;
    sADMDialog->EndModal(dialog, -1, true);
}

// Saves what the dialog shows now as build/screenshots/<name>.png.
inline void LookAt(ADMDialogRef d, const std::string& name) {
    toolkittest::WaitUntilPainted(ToWxDialog(d));
    toolkittest::RunPendingEvents(250);
    const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
    EXPECT_TRUE(shot.IsOk()) << name;
    EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty()) << name;
}

class DeviceToolsTest : public trvtest::PluginFolderTest {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        ASSERT_NO_FATAL_FAILURE(StartPluginFolder({.media = true, .minorVersion = "10", .verInfo = true}));
        TheDriver() = Driver{};
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
        SetTickSpeedup(10);
        ClearStatusCache();
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        TheDriver() = Driver{};
        PortClose();
        PortCloseForStatus();
        SetNetworkPorts(NetworkPorts{});
        SetSerialScanRoots(nullptr, nullptr);
        SetTickSpeedup(1);
        ClearStatusCache();
        DeleteAllConditionDocuments();
        DeletePerfDOMTree();
        StopPluginFolder();
    }

    // The language the dialogs speak: "ENGLISH" or "JAPANESE".
    void UseLanguage(const char* language) {
        std::snprintf(g->UILanguage, sizeof g->UILanguage, "%s", language);
        const bool japanese = std::string(language) == "JAPANESE";
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile(
                      (fs::path(TRV_DATA_DIR) / "plugin/Language" / (japanese ? "MacJapanese.tfd" : "MacEnglish.tfd"))
                          .c_str(),
                      false, entries, SystemEncodingForLanguage(language)),
                  0);
        SetLanguageTable(entries);
    }

    // The plot and status channels aimed at fakes on 127.0.0.1.
    void UseNetwork(uint16_t plot, uint16_t status = 1) {
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        NetworkPorts ports;
        ports.plot = ports.plotFlatbed = plot;
        ports.status = status;
        ports.hqs = 1;
        ports.udp = 1;
        SetNetworkPorts(ports);
    }

    // The serial port "ttyUSB0" is the pty of the fake.
    void UseSerial(const fakeplotter::PtyPlotter& fake) {
        const fs::path dev = roots_.path() / "dev", sys = roots_.path() / "sys";
        fs::create_directories(sys / "ttyUSB0" / "device");
        fs::create_directories(dev);
        fs::remove(dev / "ttyUSB0");
        fs::create_symlink(fake.SlavePath(), dev / "ttyUSB0");
        SetSerialScanRoots(dev.c_str(), sys.c_str());
        g->PortType = 0;
        std::strcpy(g->Port, "ttyUSB0");
        std::strcpy(g->Baudrate, "38400bps");
    }

    // The translation of a tag in the language in use.
    static std::string Tr(const char* tag) { return Tag2Msg(tag); }

    trvtest::TempDir roots_;
};

}  // namespace dttest
