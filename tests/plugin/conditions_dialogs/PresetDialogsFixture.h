// The preset dialogs on a stand-in host with a document, the condition
// fixture's work and plug-in folders, the English texts and the real dialog
// toolkit (under Xvfb), alerts read from the host.
#pragma once

#include "plugin/conditions/ConditionsFixture.h"
#include "plugin/toolkit/ToolkitTestSupport.h"

#include "conditions/PresetDialogs.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/PresetSettings.h"
#include "core/Language.h"
#include "plot/ArtControl.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxAnswers.h"

#include <AIDocument.h>
#include <AIUser.h>

#include <functional>
#include <vector>

namespace presetdlg {

namespace fs = std::filesystem;

// The modal driver is the plain function Drive, and this holds what it runs, so a test can use a
// lambda with captures. Such a lambda often refers to the test's locals: replace or clear it
// before another dialog opens once they are gone.
inline std::function<void(ADMDialogRef)> gDrive;
inline void Drive(ADMDialogRef dialog) {
    if (gDrive) gDrive(dialog);
}

// Sends the item's notification directly, so no mouse event or pointer position is involved.
inline void Click(ADMDialogRef dialog, int32_t id) { sADMItem->SendNotify(sADMDialog->GetItem(dialog, id), nullptr); }

class PresetDialogsTest : public condtest::ConditionsTest {
  protected:
    // A skip or a fatal failure in here only leaves this function. A derived SetUp has to check
    // HasFatalFailure() and IsSkipped() before it goes on.
    void SetUp() override {
        REQUIRE_WX();
        condtest::ConditionsTest::SetUp();
        host_->newDocument();
        // The suite pointers are globals, so the old values are kept for TearDown to put back.
        savedUser_ = sAIUser;
        savedDocument_ = sAIDocument;
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries),
                  0);
        SetLanguageTable(entries);
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        ToolkitSetDarkOverride(false);
        WxSetModalDriver(Drive);
        g->OSCode = 2;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        WxSetAnswersFile("");
        gDrive = nullptr;
        ToolkitSetDarkOverride(std::nullopt);
        ToolkitSetBundlePathOverride("");
        FreeLanguageTable();
        sAIUser = savedUser_;
        sAIDocument = savedDocument_;
        // Both tables point at arrays owned by the test or its fixture, so they are detached
        // before the base class tears down.
        g->ColorTable = nullptr;
        g->LayerTable = nullptr;
        condtest::ConditionsTest::TearDown();
    }

    // A new settings block, as after a fresh start of the host.
    void FreshStart() {
        // Only what describes the host, the machine model and the language is carried over.
        // Everything else, the plot settings and the loaded preset list included, starts from the
        // defaults of Globals, so a later read has to come from the files.
        Globals* old = block_.get();
        auto next = std::make_unique<Globals>();
        next->HostMajorVersion = old->HostMajorVersion;
        std::strcpy(next->UILanguage, old->UILanguage);
        next->BasicSuite = old->BasicSuite;
        next->PluginRef = old->PluginRef;
        next->OSCode = old->OSCode;
        std::memcpy(next->ModelTypeTable, old->ModelTypeTable, sizeof next->ModelTypeTable);
        next->Model.CurrentConditionType = old->Model.CurrentConditionType;
        next->Model.ConditionDialogType = old->Model.ConditionDialogType;
        next->Model.CutConditionFileVer = old->Model.CutConditionFileVer;
        std::memcpy(next->QVMajorVer, old->QVMajorVer, sizeof next->QVMajorVer);
        std::memcpy(next->QVMinorVer, old->QVMinorVer, sizeof next->QVMinorVer);
        std::memcpy(next->QVOnlineVer, old->QVOnlineVer, sizeof next->QVOnlineVer);
        next->LanguageTable = old->LanguageTable;
        next->LanguageCount = old->LanguageCount;
        // The language table changes hands: the old block must no longer refer to it when it is
        // destroyed below.
        old->LanguageTable = nullptr;
        old->LanguageCount = 0;
        // This destroys the old block, so g has to be pointed at the new one at once. References
        // into the old block are invalid from here on.
        block_ = std::move(next);
        g = block_.get();
    }

    // Answers for the dialogs that open next (see the toolkit's answers).
    void Answer(const std::string& json) {
        const fs::path file = home_->path() / "answers.json";
        condtest::WriteBytes(file, json);
        // A test's own driver would take the dialog before the answers do.
        WxSetModalDriver(nullptr);
        WxSetAnswersFile(file.string());
    }
    // Back to the test's own driver (gDrive).
    void EndAnswers() {
        // The reverse of Answer(): the answers are dropped before the driver takes over again.
        WxSetAnswersFile("");
        WxSetModalDriver(Drive);
    }

    fs::path ModelFolder() const { return WorkFolder() / "Preset/VR"; }

    // One line per alert, each with its line end, so an empty string means that no alert was
    // raised and a single alert compares as its text plus "\n".
    std::string AlertTexts() const {
        std::string all;
        for (const auto& a : host_->alerts()) all += a.text + "\n";
        return all;
    }

    const AIUserSuite* savedUser_ = nullptr;
    const AIDocumentSuite* savedDocument_ = nullptr;
};

}  // namespace presetdlg
