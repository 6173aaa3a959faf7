// The tool setup dialog in a stand-in host: a private plug-in folder with the
// shipped model files and condition defaults, a private work folder, the
// host's preferences and alerts, the English language file, and a modal
// driver that runs the test's steps inside the tool setup dialog and answers
// the media make dialog and the small dialogs from queues.
#pragma once

#include "ToolkitTestSupport.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "conditions/PerfCondition.h"
#include "toolsetup/ToolSetupDialog.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <AIPreference.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tstest {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& p) { return trvtest::ReadFile(p); }

// What the driver does with the media make dialog: type a name, then press an item.
struct MediaMakeAnswer {
    std::string name;                 // typed into the field; "\x01" keeps the proposed name
    int32_t press = 3;                // 3 OK, 2 Cancel
    std::string* proposed = nullptr;  // receives the proposed name
    std::string* shown = nullptr;     // receives the field's text after the press
    bool* stayedOpen = nullptr;       // whether the press left the dialog open
    std::string screenshot = {};      // saved under this name before the press
    const char* key = nullptr;        // pressed on the keyboard in place of the item ("Return", "Escape")
    bool* nameFocused = nullptr;      // receives whether the name field had the keyboard focus
};

struct Driver {
    std::function<void(ADMDialogRef)> body;
    std::function<void(ADMDialogRef)> dbManagement;  // run inside the coating database dialog, then OK
    std::deque<MediaMakeAnswer> mediaMake;
    std::function<void(ADMDialogRef)> makeCondition;  // drives the Make Condition dialog
    std::function<void(ADMDialogRef)> testPlot;       // run inside the test plot dialog, then Cancel
    std::vector<std::string> shown;                   // texts of the small dialogs, in order
    bool answerYes = true;
};

inline Driver& TheDriver() {
    static Driver driver;
    return driver;
}

using toolkittest::ItemText;

inline void Drive(ADMDialogRef dialog) {
    Driver& driver = TheDriver();
    const std::string name = ToWxDialog(dialog)->DialogName();
    if (name == "Trevani Tool Setup Dialog") {
        if (driver.body) {
            auto body = driver.body;
            toolkittest::RunPendingEvents(30);
            body(dialog);
        }
        return;
    }
    if (name == "Trevani Make Condition Dialog") {
        if (!driver.makeCondition) {
            ADD_FAILURE() << "the make condition dialog opened unexpectedly";
            sADMItem->SendNotify(sADMDialog->GetItem(dialog, 2), nullptr);
            return;
        }
        driver.makeCondition(dialog);
        return;
    }
    if (name == "Trevani DB Management Dialog") {
        if (driver.dbManagement) {
            auto body = driver.dbManagement;
            toolkittest::RunPendingEvents(30);
            body(dialog);
        }
        if (!ToWxDialog(dialog)->ModalEnded()) sADMItem->SendNotify(sADMDialog->GetItem(dialog, 3), nullptr);
        return;
    }
    if (name == "Trevani Test Plot Dialog") {
        if (!driver.testPlot) ADD_FAILURE() << "the test plot dialog opened unexpectedly";
        else {
            auto body = driver.testPlot;
            toolkittest::RunPendingEvents(30);
            body(dialog);
        }
        if (!ToWxDialog(dialog)->ModalEnded()) sADMItem->SendNotify(sADMDialog->GetItem(dialog, 2), nullptr);
        return;
    }
    if (name == "Trevani Media Make Dialog") {
        if (driver.mediaMake.empty()) {
            ADD_FAILURE() << "the media make dialog opened unexpectedly";
            sADMItem->SendNotify(sADMDialog->GetItem(dialog, 2), nullptr);
            return;
        }
        MediaMakeAnswer a = driver.mediaMake.front();
        driver.mediaMake.pop_front();
        if (a.proposed) *a.proposed = ItemText(dialog, 5);
        if (a.name != "\x01") sADMItem->SetText(sADMDialog->GetItem(dialog, 5), a.name.c_str());
        if (!a.screenshot.empty()) {
            toolkittest::RunPendingEvents(250);
            EXPECT_FALSE(
                toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(dialog)), a.screenshot).empty());
        }
        if (a.key || a.nameFocused) toolkittest::WaitUntilPainted(ToWxDialog(dialog));
        if (a.nameFocused) {
            EXPECT_TRUE(toolkittest::GiveKeyboard(ToWxDialog(dialog)));
            toolkittest::RunPendingEvents(100);
            ADMItemRef field = sADMDialog->GetItem(dialog, 5);
            *a.nameFocused = field && toolkittest::HasKeyboardFocus(ToWxItem(field)->Control());
        }
        if (a.key) {
            EXPECT_TRUE(toolkittest::SendKeyPress(ToWxDialog(dialog), a.key));
            toolkittest::RunEventsUntil([dialog] { return ToWxDialog(dialog)->ModalEnded(); }, 3000);
        } else {
            sADMItem->SendNotify(sADMDialog->GetItem(dialog, a.press), nullptr);
        }
        if (a.shown) *a.shown = ItemText(dialog, 5);
        const bool open = !ToWxDialog(dialog)->ModalEnded();
        if (a.stayedOpen) *a.stayedOpen = open;
        if (open) sADMItem->SendNotify(sADMDialog->GetItem(dialog, 2), nullptr);
        return;
    }
    // A caution or message: note its text, press OK (or Cancel when told no).
    driver.shown.push_back(ItemText(dialog, 2) + ItemText(dialog, 3));
    ADMItemRef cancel = sADMDialog->GetItem(dialog, 2);
    if (!driver.answerYes && cancel && std::strcmp(sADMItem->GetItemType(cancel), kADMTextPushButtonType) == 0)
        sADMItem->SendNotify(cancel, nullptr);
    else sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

class ToolSetupTest : public trvtest::PluginFolderTest {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        ASSERT_NO_FATAL_FAILURE(StartPluginFolder({.media = true, .minorVersion = "10", .verInfo = true}));
        TheDriver() = Driver{};
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        TheDriver() = Driver{};
        DeleteAllConditionDocuments();
        DeletePerfDOMTree();
        StopPluginFolder();
    }

    // The model as start-up loads it, with its condition file and the perforation list.
    void UseModel(const char* tag) {
        ASSERT_NO_FATAL_FAILURE(trvtest::UseMachineInfo(tag));
        std::snprintf(g->Command, sizeof g->Command, "%s", g->CommandList[0].Tag);
        ASSERT_EQ(ReadMediaFile(GetCutConditionType()), 0);
        ReadPerfFile();
    }

    // Opens the dialog with index, runs body inside it; the dialog's result.
    int32_t Run(int16_t* index, std::function<void(ADMDialogRef)> body) {
        TheDriver().body = std::move(body);
        return ToolSetupDialog(index);
    }

    fs::path UserFile() const {
        char path[kPathSize] = {};
        GetConditionFilePath(GetCutConditionType(), kConditionUserFile, path, sizeof path);
        return path;
    }
    fs::path DefaultFile() const {
        char path[kPathSize] = {};
        GetConditionFilePath(GetCutConditionType(), kConditionDefaultFile, path, sizeof path);
        return path;
    }

    static void LookAt(ADMDialogRef d, const std::string& name) {
        toolkittest::RunPendingEvents(250);
        const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
        EXPECT_TRUE(shot.IsOk()) << name;
        EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty()) << name;
    }
    static ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
    static void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), nullptr); }
    static bool Visible(ADMDialogRef d, int32_t id) { return Item(d, id) && sADMItem->IsVisible(Item(d, id)); }
    static bool Enabled(ADMDialogRef d, int32_t id) { return Item(d, id) && sADMItem->IsEnabled(Item(d, id)); }
    static ADMListRef List(ADMDialogRef d, int32_t id = 3) { return sADMItem->GetList(Item(d, id)); }
    // The selected list entry, -1 for none.
    static int32_t Selected(ADMDialogRef d) {
        ADMEntryRef e = sADMList->GetActiveEntry(List(d));
        return e ? sADMEntry->GetIndex(e) : -1;
    }
    // Picks a media list entry as a user's click does.
    static void PickCondition(ADMDialogRef d, int32_t index) {
        ADMListRef list = List(d);
        if (ADMEntryRef e = sADMList->GetActiveEntry(list)) sADMEntry->Select(e, false);
        sADMEntry->Select(sADMList->IndexEntry(list, index), true);
        Click(d, 3);
        toolkittest::RunPendingEvents(10);
    }
    // Picks a popup entry by its text, as a user does.
    static void Pick(ADMDialogRef d, int32_t id, const std::string& text) { toolkittest::PickEntry(d, id, text); }
    static std::vector<std::string> Entries(ADMDialogRef d, int32_t id) { return toolkittest::EntryTexts(d, id); }
    // Grid items: row r (0..), column c (1..3).
    static int32_t Box(int r, int c) { return 999 + 2 * c + 7 * r; }
    static int32_t Value(int r, int c) { return 1000 + 2 * c + 7 * r; }
    // The row of an item number in the current dialog type.
    static int RowOf(int16_t item) {
        const ConditionItemRecord* rows = ConditionItemRow(GetCutConditionDialogType());
        for (int r = 0; rows && rows[r].item != kConditionItemEnd; ++r)
            if (rows[r].item == item) return r;
        return -1;
    }
    // Types a number into a grid spin edit as a user does.
    static void Type(ADMDialogRef d, int32_t id, float value) {
        sADMItem->SetFloatValue(Item(d, id), value);
        Click(d, id);
    }
    static void Tick(ADMDialogRef d, int32_t id, bool on) {
        sADMItem->SetBooleanValue(Item(d, id), on);
        Click(d, id);
    }
    std::string Name(int32_t n) const {
        char text[257] = {};
        return GetCutConditionName(GetCutConditionType(), n, text, sizeof text);
    }
    std::string Stored(int32_t n, int32_t m, int16_t item) const {
        char text[520] = {};
        GetConditionItemValue(GetCutConditionType(), n, m, item, text, sizeof text);
        return text;
    }
    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> out;
        for (const arthost::AlertRecord& a : host_->alerts()) out.push_back(a.text);
        return out;
    }
};

inline std::string English(const char* tag) { return LayoutText(tag); }

}  // namespace tstest
