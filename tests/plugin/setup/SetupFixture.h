// The setup dialog in a stand-in host: a private plug-in folder with the
// shipped model files, the host's preference store and alerts, the English
// language file, the port layer aimed at the loopback (no broadcast leaves
// the machine) with empty serial and USB scans, and a modal driver that
// runs the test's steps inside the dialog and answers the small dialogs.
#pragma once

#include "ToolkitTestSupport.h"

#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/DeviceQueries.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "ports/SerialTransport.h"
#include "setup/SetupDialog.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <AIPreference.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace setuptest {

namespace fs = std::filesystem;

inline std::function<void(ADMDialogRef)>& Body() {
    static std::function<void(ADMDialogRef)> body;
    return body;
}
// Texts of the small dialogs the setup dialog opened, in order.
inline std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

using toolkittest::ItemText;

inline void Drive(ADMDialogRef dialog) {
    const std::string name = ToWxDialog(dialog)->DialogName();
    if (name == "Trevani Setting Dialog") {
        if (Body()) {
            auto body = Body();
            body(dialog);
        }
        return;
    }
    // A caution or message: note its text and press OK.
    Shown().push_back(ItemText(dialog, 2) + ItemText(dialog, 3));
    sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

class SetupTest : public trvtest::PluginFolderTest {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        ASSERT_NO_FATAL_FAILURE(StartPluginFolder({.minorVersion = "10", .verInfo = true}));

        // Ports: loopback discovery on a port nobody serves, empty scans.
        SetTickSpeedup(100);
        NetworkPorts ports;
        ports.plot = ports.plotFlatbed = ports.status = ports.hqs = 1;
        ports.udp = 1;
        SetNetworkPorts(ports);
        SetDiscoveryAddress("127.0.0.1");
        dev_ = home_->path() / "dev";
        sys_ = home_->path() / "sys";
        fs::create_directories(dev_);
        fs::create_directories(sys_);
        SetSerialScanRoots(dev_.c_str(), sys_.c_str());
        usb_ = std::make_unique<fakeplotter::FakeUsbBackend>();

        Shown().clear();
        Body() = nullptr;
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
        UseModel("<kVRSeries>");
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        Body() = nullptr;
        PortClose();
        usb_.reset();
        SetSerialScanRoots(nullptr, nullptr);
        SetNetworkPorts(NetworkPorts{});
        SetDiscoveryAddress(nullptr);
        SetTickSpeedup(1);
        StopPluginFolder();
    }

    // The model as start-up loads it.
    void UseModel(const char* tag) {
        ASSERT_NO_FATAL_FAILURE(trvtest::UseMachineInfo(tag));
        std::snprintf(g->Command, sizeof g->Command, "%s", g->CommandList[0].Tag);
        std::snprintf(g->StepSize, sizeof g->StepSize, "%.*s", 20, g->CommandList[0].Options[0]);
        std::snprintf(g->Approximation, sizeof g->Approximation, "%s", g->ApproximationList[0]);
    }

    // Opens the dialog on tab with mask, runs body inside it; the modal result.
    int32_t Run(int16_t tab, intptr_t mask, std::function<void(ADMDialogRef)> body) {
        g->SetupTab = tab;
        Body() = [body](ADMDialogRef d) {
            toolkittest::RunPendingEvents(50);
            body(d);
        };
        return sADMDialog->Modal(g->PluginRef, "Trevani Setting Dialog", kSetupDialogID, 0, SettingDlgInitProc,
                                 reinterpret_cast<ADMUserData>(mask), 0);
    }

    static ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
    static void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), nullptr); }
    static bool Visible(ADMDialogRef d, int32_t id) { return sADMItem->IsVisible(Item(d, id)); }
    static bool Enabled(ADMDialogRef d, int32_t id) { return sADMItem->IsEnabled(Item(d, id)); }
    static std::string Active(ADMDialogRef d, int32_t id) { return setupdlg::ActiveText(d, id); }
    static std::vector<std::string> Entries(ADMDialogRef d, int32_t id) { return toolkittest::EntryTexts(d, id); }
    // Picks an entry as a user does: selected, then the item notified.
    static void Pick(ADMDialogRef d, int32_t id, const std::string& text) { toolkittest::PickEntry(d, id, text); }
    static void ShowTab(ADMDialogRef d, int16_t tab) {
        g->SetupTab = tab;
        Click(d, 65);
        toolkittest::RunPendingEvents(30);
    }

    // A serial device of the scan named name, behind the fake's line.
    void Attach(const std::string& name, const fakeplotter::PtyPlotter& fake) {
        fs::create_directories(sys_ / name / "device");
        fs::create_symlink(fake.SlavePath(), dev_ / name);
    }

    std::unique_ptr<fakeplotter::FakeUsbBackend> usb_;
    fs::path dev_, sys_;
};

inline std::string English(const char* tag) { return LayoutText(tag); }

}  // namespace setuptest
