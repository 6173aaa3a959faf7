// The registration-mark dialog as a user meets it: each variant the shipped
// models reach, opened on its model and looked at (screenshots in
// build/screenshots/), with every shown item inside the dialog, its labels
// whole, its pictures found and the items where the layout puts them.
#include "ToolkitTestSupport.h"

#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "marks/TomboCommand.h"
#include "marks/TomboDialog.h"
#include "support/PluginHost.h"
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

class TomboDialogLook : public trvtest::PluginFolderTest {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        ASSERT_NO_FATAL_FAILURE(StartPluginFolder({}));
        Body() = nullptr;
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        Body() = nullptr;
        StopPluginFolder();
    }
    // The model as start-up loads it, with a 320 x 120 pt rectangle chosen.
    void UseModel(const std::string& tag) {
        ASSERT_NO_FATAL_FAILURE(trvtest::UseMachineInfo(tag.c_str()));
        g->Tombo.TomboTargetWidth = 320;
        g->Tombo.TomboTargetHeight = 120;
    }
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
    const char* models[] = {"<kVRSeries>",  "<kVR4Series>", "<kKTWCutSeries>", "<kKTWPSeries>",
                            "<kDKTSeries>", "<kPZNSeries>", "<kBOSWSeries>"};
    std::map<int16_t, std::string> shots = {{15, "marks-dialog-inout"},           {16, "marks-dialog-kt-inout"},
                                            {17, "marks-dialog-square"},          {18, "marks-dialog-square-inout"},
                                            {38, "marks-dialog-engraver"},        {39, "marks-dialog-engraver-camera"},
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

// The recommended size follows the rectangle on a model that recommends
// one, and is not shown as "0 mm" on a model that recommends none.
TEST_F(TomboDialogLook, TheRecommendedSizeFollowsTheRectangleOrIsNotShown) {
    const struct {
        int16_t type;      // the model's table of recommended sizes
        double width;      // the rectangle, in points
        const char* text;  // item 16, or null when it is hidden
    } cases[] = {
        {0, 320, nullptr},
        {2, 320, "  10 mm"},
        {2, 1700, "  20 mm"},
        {2, 6000, "  30 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.width));
        UseModel("<kVRSeries>");
        g->Tombo.RecommendSizeType = c.type;
        g->Tombo.TomboTargetWidth = c.width;
        const TomboDialogVariant variant = ChooseTomboDialog();
        Body() = [&](ADMDialogRef d) {
            ADMItemRef recommended = sADMDialog->GetItem(d, 16);
            ASSERT_NE(recommended, nullptr);
            char text[300] = {};
            sADMItem->GetText(recommended, text, sizeof text);
            EXPECT_EQ(sADMItem->IsVisible(recommended), c.text != nullptr) << text;
            if (c.text) {
                EXPECT_NE(std::string(text).find(c.text), std::string::npos) << text;
            }
            sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
        };
        EXPECT_EQ(RunTomboDialog(variant), 2);
    }
}

}  // namespace
