// The plot dialog's art view in the stand-in host with the real plug-in: the
// example artwork with three copies across, drawn through the host's
// draw-art service, for two origin corners (pictures in build/screenshots/),
// with the copies found in the view's pixels where the origin puts them;
// the zoom controls and their limits; the ruler steps.
#include "../toolkit/ToolkitTestSupport.h"

#include "entry/Globals.h"
#include "entry/PluginMain.h"
#include "plot/ArtControl.h"
#include "plotdialogs/ArtView.h"
#include "plotdialogs/PlotDialogState.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::function<void(ADMDialogRef)> gDrive;
void Drive(ADMDialogRef dialog) {
    if (!sADMDialog->GetItem(dialog, 224)) {
        sADMDialog->EndModal(dialog, 1, false);
        return;
    }
    if (gDrive) gDrive(dialog);
    sADMItem->SendNotify(sADMDialog->GetItem(dialog, 14), nullptr);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void UserChanged(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
void Type(ADMDialogRef d, int32_t id, float v) {
    sADMItem->SetFloatValue(Item(d, id), v);
    UserChanged(d, id);
}

// The view as the draw procedure renders it, 3 bytes a pixel.
struct ViewPixels {
    int32_t w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int32_t x, int32_t y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};
ViewPixels RenderView() {
    ViewPixels v;
    v.w = g->PreviewWidth;
    v.h = g->PreviewHeight;
    ADMImageRef image = sADMImage->Create(v.w, v.h, 0);
    ADMDrawerRef d = sADMImage->BeginADMDrawer(image);
    ArtDrawProc(nullptr, d);
    sADMImage->EndADMDrawer(image);
    const unsigned char* base = sADMImage->BeginBaseAddressAccess(image);
    v.rgb.assign(base, base + static_cast<size_t>(v.w) * v.h * 3);
    sADMImage->EndBaseAddressAccess(image);
    sADMImage->Destroy(image);
    return v;
}
wxImage ToImage(const ViewPixels& v) {
    wxImage img(v.w, v.h);
    std::memcpy(img.GetData(), v.rgb.data(), v.rgb.size());
    return img;
}

void SetAllOn(bool on) {
    for (int i = 0; i < g->ColorTableCount; ++i) g->ColorTable[i].on = on;
    for (int i = 0; i < g->LayerTableCount; ++i) g->LayerTable[i].on = on;
}

// Columns where the drawing with art differs from the drawing without.
std::vector<int32_t> ArtColumns(const ViewPixels& with, const ViewPixels& without) {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < with.w; ++x) {
        int32_t n = 0;
        for (int32_t y = 0; y < with.h; ++y)
            if (std::memcmp(with.at(x, y), without.at(x, y), 3) != 0) ++n;
        columns.push_back(n);
    }
    return columns;
}

class ArtViewHost : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        for (const char* p : {"Setup=true", "VersionNumber=\"5.10\"", "OpenPath=false", "LineWidth=false",
                              "OtherCheck=false"}) {
            const std::string s = p;
            const size_t eq = s.find('=');
            ASSERT_EQ(host_->putPreferenceFromText("Trevani51", s.substr(0, eq), s.substr(eq + 1)), kNoErr);
        }
        plugin_ = host_->addPlugin(arthost::Host::bundleForVersion(29, TRV_PLUGIN_ROOT), PluginMain);
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void Run(const std::function<void(ADMDialogRef)>& drive) {
        int ran = 0;
        gDrive = [&](ADMDialogRef d) {
            ++ran;
            drive(d);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_EQ(ran, 1);
    }
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

struct OriginCase {
    int16_t corner;  // 0 right-bottom, 1 left-bottom, 2 left-top
    const char* name;
    bool copiesLeftwards;
};

TEST_F(ArtViewHost, ThreeCopiesAcrossLieOnTheSideTheOriginSays) {
    for (const OriginCase& c : {OriginCase{1, "left-bottom", false}, OriginCase{0, "right-bottom", true},
                                OriginCase{2, "left-top", false}}) {
        SCOPED_TRACE(c.name);
        Run([&](ADMDialogRef d) {
            g->Model.OriginCorner = c.corner;
            g->ObjectHOrigin = 20;
            g->ObjectVOrigin = 20;
            g->HorizontalSpace = 10;
            Type(d, 42, 3);
            ASSERT_EQ(gPlotDlg.WidthCopyCount, 3);
            UserChanged(d, 202);  // fit the layout: every copy in the view
            const ViewPixels with = RenderView();
            SetAllOn(false);
            const ViewPixels without = RenderView();
            SetAllOn(true);
            toolkittest::SaveScreenshot(ToImage(with), std::string("art-view-3-copies-") + c.name);
            toolkittest::RunPendingEvents(300);
            toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)),
                                        std::string("plot-dialog-3-copies-") + c.name);

            // The first copy is the art rectangle of the path matrix.
            const AIRealMatrix p2s{g->PreviewPath2Screen[0], g->PreviewPath2Screen[1], g->PreviewPath2Screen[2],
                                   g->PreviewPath2Screen[3], g->PreviewPath2Screen[4], g->PreviewPath2Screen[5]};
            AIRealRect A{};
            GetPlotArtBounds(&A);
            const double x1 = p2s.a * A.left + p2s.tx, x2 = p2s.a * A.right + p2s.tx;
            const int32_t left = static_cast<int32_t>(std::min(x1, x2)), right = static_cast<int32_t>(std::max(x1, x2));
            const int32_t width = right - left;
            ASSERT_GT(width, 20);
            const std::vector<int32_t> cols = ArtColumns(with, without);
            auto sum = [&](int32_t from, int32_t to) {
                int64_t n = 0;
                for (int32_t x = std::max(from, 0); x < std::min<int32_t>(to, with.w); ++x) n += cols[x];
                return n;
            };
            EXPECT_GT(sum(left + 2, right - 2), 50) << "first copy";
            const int64_t leftSide = sum(left - 3 * width, left - 2), rightSide = sum(right + 2, right + 3 * width);
            if (c.copiesLeftwards) {
                EXPECT_GT(leftSide, 100);
                EXPECT_EQ(rightSide, 0);
            } else {
                EXPECT_GT(rightSide, 100);
                EXPECT_EQ(leftSide, 0);
            }
            // The dashed layout rectangle holds all three copies.
            const ArtViewRect& o = gArtView.ObjectScreenRect;
            EXPECT_GE(o.right - o.left, 3 * width);
            EXPECT_LE(o.left, left + 1);
        });
    }
}

TEST(ArtViewZoom, ZoomListStepsAndLimits) {
    EXPECT_DOUBLE_EQ(ZoomListStep(1.0, true), 2.0);
    EXPECT_DOUBLE_EQ(ZoomListStep(1.5, true), 2.0);
    EXPECT_DOUBLE_EQ(ZoomListStep(1.0, false), 0.5);
    EXPECT_DOUBLE_EQ(ZoomListStep(64.0, true), 64.0);
    EXPECT_DOUBLE_EQ(ZoomListStep(0.01, false), 0.01);
    // In and out comes back to the same factor.
    for (double z : {0.01, 0.25, 1.0, 16.0}) EXPECT_DOUBLE_EQ(ZoomListStep(ZoomListStep(z, true), false), z);
}

TEST_F(ArtViewHost, ZoomFieldAndButtonsStayWithinTheLimits) {
    Run([&](ADMDialogRef d) {
        char text[64] = {};
        auto typed = [&](const char* t) {
            sADMItem->SetText(Item(d, 203), t);
            UserChanged(d, 203);
            sADMItem->GetText(Item(d, 203), text, sizeof text);
        };
        typed("100%");
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 1.0);
        typed("150");  // no percent sign: unchanged, the field shows the factor again
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 1.0);
        EXPECT_STREQ(text, "100.00%");
        typed("99999%");
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 64.0);
        UserChanged(d, 211);
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 64.0);
        typed("0.0001%");
        EXPECT_DOUBLE_EQ(g->PreviewZoom, static_cast<double>(0.002f));
        typed("1%");
        UserChanged(d, 212);
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 0.01);
        typed("100%");
        UserChanged(d, 211);
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 2.0);
        UserChanged(d, 212);
        EXPECT_DOUBLE_EQ(g->PreviewZoom, 1.0);
        // At 100 % a 484-pixel view shows 484 points: the bar's range and steps.
        ADMItemRef bar = Item(d, 198);
        EXPECT_NEAR(sADMItem->GetMaxFloatValue(bar), kLargestCoordinate - g->PreviewWidth, 0.05);
        EXPECT_NEAR(sADMItem->GetLargeIncrement(bar), g->PreviewWidth * 0.5, 0.01);
        EXPECT_NEAR(sADMItem->GetSmallIncrement(bar), g->PreviewWidth / 30.0, 0.01);
        UserChanged(d, 200);  // fit the sheet
        EXPECT_NEAR(g->PreviewZoom, std::min(g->PreviewWidth / g->CanNotReadSheetWidth,
                                             g->PreviewHeight / g->CanNotReadSheetHeight), 1e-6);
    });
}

TEST(ArtViewRuler, LabelStepPerUnitAtOnePixelPerPoint) {
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitMm>")), 50);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitCm>")), 5);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitInch>")), 1);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitPt>")), 100);
    // Far zoomed out the step keeps doubling past 10000.
    EXPECT_GT(RulerLabelStep(0.002, 1), 10000);
}

}  // namespace
