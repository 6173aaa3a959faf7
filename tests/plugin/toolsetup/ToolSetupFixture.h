// The tool setup dialog in a stand-in host: a private plug-in folder with the
// shipped model files and condition defaults, a private work folder, the
// host's preferences and alerts, the English language file, and a modal
// driver that runs the test's steps inside the tool setup dialog and answers
// the media make dialog and the small dialogs from queues.
#pragma once

#include "ToolkitTestSupport.h"

#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "conditions/PerfCondition.h"
#include "conditions/ToolSetupDialog.h"
#include "entry/Globals.h"
#include "entry/Language.h"
#include "entry/Suites.h"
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

inline SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }

inline std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the driver does with the media make dialog: type a name, then press an item.
struct MediaMakeAnswer {
    std::string name;      // typed into the field; "\x01" keeps the proposed name
    int32_t press = 3;     // 3 OK, 2 Cancel
    std::string* proposed = nullptr;  // receives the proposed name
    std::string* shown = nullptr;     // receives the field's text after the press
    bool* stayedOpen = nullptr;       // whether the press left the dialog open
    std::string screenshot;           // saved under this name before the press
};

struct Driver {
    std::function<void(ADMDialogRef)> body;
    std::deque<MediaMakeAnswer> mediaMake;
    std::vector<std::string> shown;   // texts of the small dialogs, in order
    bool answerYes = true;
};

inline Driver& TheDriver() {
    static Driver driver;
    return driver;
}

inline std::string ItemText(ADMDialogRef dialog, int32_t id) {
    char buffer[600] = {};
    if (ADMItemRef item = sADMDialog->GetItem(dialog, id)) sADMItem->GetText(item, buffer, sizeof buffer);
    return buffer;
}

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
            EXPECT_FALSE(toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(dialog)), a.screenshot).empty());
        }
        sADMItem->SendNotify(sADMDialog->GetItem(dialog, a.press), nullptr);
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
    else
        sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

class ToolSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        plugins_ = std::make_unique<trvtest::TempDir>();
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/QVInfo", plugins_->path() / "QVInfo", fs::copy_options::recursive);
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        arthost::Host::Options options;
        options.prefsFile = plugins_->path() / "Preferences.ini";
        host_ = std::make_unique<arthost::Host>(options);
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnoreMessages);
        savedPref_ = sAIPreference;
        savedUser_ = sAIUser;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        InitGlobal(*g);
        g->HostMajorVersion = 29;
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        g->OSCode = 2;
        std::strcpy(g->UILanguage, "ENGLISH");
        std::strcpy(g->QVMinorVer, "10");
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries), 0);
        SetLanguageTable(entries);
        static QVVerInformation ver;
        ver = QVVerInformation{};
        ASSERT_EQ(kInfoReadOK, ReadVerInformation((fs::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
        SetGlobalVerInfo(&ver);
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        ToolkitSetDarkOverride(false);
        TheDriver() = Driver{};
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        TheDriver() = Driver{};
        DeleteAllConditionDocuments();
        DeletePerfDOMTree();
        FreeLanguageTable();
        g = saved_;
        sAIPreference = savedPref_;
        sAIUser = savedUser_;
        host_.reset();
    }

    // The model as start-up loads it, with its condition file and the perforation list.
    void UseModel(const char* tag) {
        std::snprintf(g->Plotter, sizeof g->Plotter, "%s", tag);
        static QVMachineInformation info;
        std::memset(&info, 0, sizeof info);
        char name[64], path[1024];
        ASSERT_EQ(GetMachineInfoFileName(name, sizeof name), 0);
        ASSERT_EQ(GetInfoPath(name, path, sizeof path), 0);
        ASSERT_EQ(ReadMachineInformation(path, &info), kInfoReadOK) << path;
        SetGlobalMachineInfo(&info);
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
    static void Pick(ADMDialogRef d, int32_t id, const std::string& text) {
        ADMListRef list = List(d, id);
        for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
            ADMEntryRef entry = sADMList->IndexEntry(list, i);
            char buffer[256] = {};
            sADMEntry->GetText(entry, buffer, sizeof buffer);
            if (text == buffer) {
                sADMEntry->Select(entry, true);
                sADMItem->SendNotify(Item(d, id), nullptr);
                return;
            }
        }
        ADD_FAILURE() << "item " << id << " has no entry " << text;
    }
    static std::vector<std::string> Entries(ADMDialogRef d, int32_t id) {
        std::vector<std::string> out;
        ADMListRef list = List(d, id);
        for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
            char text[256] = {};
            sADMEntry->GetText(sADMList->IndexEntry(list, i), text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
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

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<trvtest::TempDir> plugins_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    const AIPreferenceSuite* savedPref_ = nullptr;
    const AIUserSuite* savedUser_ = nullptr;
};

inline std::string English(const char* tag) { return LayoutText(tag); }

}  // namespace tstest
