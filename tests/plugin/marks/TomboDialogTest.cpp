// The registration-mark dialog as a user meets it: each variant the shipped
// models reach, opened on its model and looked at (screenshots in
// build/screenshots/), with every shown item inside the dialog, its labels
// whole, its pictures found and the items where the layout puts them.
#include "ToolkitTestSupport.h"

#include "conditions/ModelInformation.h"
#include "entry/Globals.h"
#include "entry/Language.h"
#include "entry/Suites.h"
#include "marks/TomboCommand.h"
#include "marks/TomboDialog.h"
#include "support/TempDir.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/ToolkitEnv.h"

#include <AIPreference.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }

std::function<void(ADMDialogRef)>& Body() {
    static std::function<void(ADMDialogRef)> body;
    return body;
}

void Drive(ADMDialogRef dialog) {
    if (ToWxDialog(dialog)->DialogName() == "Trevani Tombo Dialog" && Body()) {
        auto body = Body();
        body(dialog);
        return;
    }
    sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

class TomboDialogLook : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        plugins_ = std::make_unique<trvtest::TempDir>();
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/QVInfo", plugins_->path() / "QVInfo", fs::copy_options::recursive);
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
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries), 0);
        SetLanguageTable(entries);
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        ToolkitSetDarkOverride(false);
        Body() = nullptr;
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        Body() = nullptr;
        FreeLanguageTable();
        g = saved_;
        sAIPreference = savedPref_;
        sAIUser = savedUser_;
        host_.reset();
    }
    // The model as start-up loads it, with a 320 x 120 pt rectangle chosen.
    void UseModel(const std::string& tag) {
        std::snprintf(g->Plotter, sizeof g->Plotter, "%s", tag.c_str());
        static QVMachineInformation info;
        std::memset(&info, 0, sizeof info);
        char name[64], path[1024];
        ASSERT_EQ(GetMachineInfoFileName(name, sizeof name), 0);
        ASSERT_EQ(GetInfoPath(name, path, sizeof path), 0);
        ASSERT_EQ(ReadMachineInformation(path, &info), kInfoReadOK) << path;
        SetGlobalMachineInfo(&info);
        g->Tombo.TomboTargetWidth = 320;
        g->Tombo.TomboTargetHeight = 120;
    }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<trvtest::TempDir> plugins_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    const AIPreferenceSuite* savedPref_ = nullptr;
    const AIUserSuite* savedUser_ = nullptr;
};

// Every shown item lies inside the client area, where the layout puts it,
// and shows its text whole and translated; every picture item finds its picture.
void ExpectLaidOut(ADMDialogRef dialog, int16_t layout, const std::string& what) {
    const double s = ToolkitScaleFactor();
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    EXPECT_EQ(local.right, static_cast<int32_t>(sDialogWidth[layout] * s)) << what;
    EXPECT_EQ(local.bottom, static_cast<int32_t>(sDialogHeight[layout] * s)) << what;
    for (const DialogItemRecord* rec = sDialogItemList[layout]; rec && rec->itemID != -1; ++rec) {
        const std::string at = what + ": item " + std::to_string(rec->itemID);
        ADMItemRef item = sADMDialog->GetItem(dialog, rec->itemID);
        ASSERT_NE(item, nullptr) << at;
        WxADMItem* wx = ToWxItem(item);
        if (!sADMItem->IsVisible(item) || !wx->Control()) continue;
        const wxRect r = wx->Control()->GetRect();
        EXPECT_EQ(r.x, static_cast<int32_t>(rec->x * s)) << at;
        EXPECT_EQ(r.y, static_cast<int32_t>(rec->y * s)) << at;
        EXPECT_LE(r.GetRight(), local.right) << at;
        EXPECT_LE(r.GetBottom(), local.bottom) << at;
        const WxItemKind kind = wx->Kind();
        if (kind == WxItemKind::TextPushButton || kind == WxItemKind::TextCheckBox ||
            kind == WxItemKind::TextRadioButton || kind == WxItemKind::TextStatic) {
            char text[512] = {};
            sADMItem->GetText(item, text, sizeof text);
            // Check boxes and radios need room for their box beside the text.
            const int box = kind == WxItemKind::TextCheckBox || kind == WxItemKind::TextRadioButton ? 20 : 0;
            EXPECT_LE(wx->Control()->GetTextExtent(wxString::FromUTF8(text)).x + box, r.width)
                << at << " \"" << text << "\" is cut off";
            EXPECT_EQ(std::string(text).find("<k"), std::string::npos) << at << ": untranslated " << text;
        }
        if (kind == WxItemKind::PictureStatic || kind == WxItemKind::PictureRadioButton) {
            const int32_t id = sADMItem->GetPictureID(item);
            EXPECT_TRUE(ToolkitLoadPicture(g->PluginRef, id).IsOk()) << at << ": no picture " << id;
        }
    }
}

TEST_F(TomboDialogLook, EveryVariantTheModelsReachIsLaidOutAndLookedAt) {
    const char* models[] = {"<kVRSeries>", "<kVR4Series>", "<kKTWCutSeries>", "<kKTWPSeries>",
                            "<kDKTSeries>", "<kPZNSeries>", "<kBOSWSeries>"};
    std::map<int16_t, std::string> shots = {{15, "marks-dialog-inout"},       {16, "marks-dialog-kt-inout"},
                                            {17, "marks-dialog-square"},      {18, "marks-dialog-square-inout"},
                                            {38, "marks-dialog-engraver"},    {39, "marks-dialog-engraver-camera"},
                                            {40, "marks-dialog-ktw-square-inout"}};
    std::set<int16_t> seen;
    for (const char* model : models) {
        SCOPED_TRACE(model);
        UseModel(model);
        const TomboDialogVariant variant = ChooseTomboDialog();
        if (!seen.insert(variant.layout).second) continue;
        Body() = [&](ADMDialogRef d) {
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_TRUE(shot.IsOk());
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, shots[variant.layout]).empty());
            ExpectLaidOut(d, variant.layout, shots[variant.layout]);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
        };
        EXPECT_EQ(RunTomboDialog(variant), 2);
        EXPECT_TRUE(toolkittest::Alerts().empty());
    }
    // The shipped models reach these variants.
    EXPECT_EQ(seen, (std::set<int16_t>{15, 18, 38, 39})) << "another set of variants";
}

}  // namespace
