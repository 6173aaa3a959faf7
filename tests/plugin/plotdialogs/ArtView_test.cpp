// The plot dialog's art view in the stand-in host with the real plug-in: the
// example artwork with three copies across, drawn through the host's
// draw-art service, for two origin corners (pictures in build/screenshots/),
// with the copies found in the view's pixels where the origin puts them;
// the zoom controls and their limits; the ruler steps; edge, corner, Shift
// and division-line drags with the arrow tool and picking and moving pieces
// with the direct-selection tool, all through the toolkit's mouse handling;
// the dark appearance; mark mode's aids, tile setup and the tile list drawn
// from results filled in directly; the picture buttons.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Globals.h"
#include "entry/PluginMain.h"
#include "plot/TileLines.h"
#include "plot/ArtControl.h"
#include "plot/Matrix.h"
#include "plot/TomboRecognition.h"
#include "core/HostSuites.h"
#include "plotdialogs/ArtView.h"
#include "plotdialogs/DrawProcs.h"
#include "plot/PlotDialogState.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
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
    v.rgb = toolkittest::DrawnPixels(v.w, v.h, [](ADMDrawerRef d) { ArtDrawProc(nullptr, d); });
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
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences()));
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
    for (const OriginCase& c :
         {OriginCase{1, "left-bottom", false}, OriginCase{0, "right-bottom", true}, OriginCase{2, "left-top", false}}) {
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
        EXPECT_NEAR(g->PreviewZoom,
                    std::min(g->PreviewWidth / g->CanNotReadSheetWidth, g->PreviewHeight / g->CanNotReadSheetHeight),
                    1e-6);
    });
}

TEST(DialogScale, RectanglesAndPointsScaleTruncated) {
    const ADMRect r = ScaleRect(ADMRect{17, 200, 29, 330}, 1.5);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right, 43);
    EXPECT_EQ(r.bottom, 495);
    const ADMPoint p = ScalePoint(ADMPoint{-3, 7}, 1.25);
    EXPECT_EQ(p.h, -3);  // toward zero
    EXPECT_EQ(p.v, 8);
}

TEST(ArtViewRuler, LabelStepPerUnitAtOnePixelPerPoint) {
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitMm>")), 50);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitCm>")), 5);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitInch>")), 1);
    EXPECT_EQ(RulerLabelStep(1, RulerUnitLength("<kUnitPt>")), 100);
    // Far zoomed out the step keeps doubling past 10000.
    EXPECT_GT(RulerLabelStep(0.002, 1), 10000);
}

// What a drawer is asked to write, character by character for a stacked label.
struct DrawnText {
    std::string text;
    int32_t x, y;
    bool operator<(const DrawnText& o) const { return std::tie(y, x, text) < std::tie(o.y, o.x, o.text); }
    bool operator==(const DrawnText& o) const { return text == o.text && x == o.x && y == o.y; }
};
std::vector<DrawnText> gDrawnTexts;
void RecordText(ADMDrawerRef, const char* text, const ADMPoint* p) { gDrawnTexts.push_back({text, p->h, p->v}); }

struct VerticalRulerCase {
    const char* name;
    int16_t corner;
    int32_t x;
    bool upwards;  // the label stands above its tick, else below it
};

// A vertical ruler's labels read downwards, one character under the other,
// whichever way the values grow: above the tick, its last character 2 px
// over it, 9 px apart, for a bottom origin; below it, the first character
// 14 px under it, 10 px apart, for a top origin.
TEST_F(ArtViewHost, VerticalRulerLabelsReadDownwardsBesideTheirTicks) {
    static const VerticalRulerCase kCases[] = {
        {"right bottom", 0, 6, true},
        {"left bottom", 1, 4, true},
        {"left top", 2, 4, false},
    };
    Run([&](ADMDialogRef) {
        const int16_t corner = g->Model.OriginCorner;
        char unit[sizeof g->Unit];
        std::memcpy(unit, g->Unit, sizeof unit);
        double matrix[6];
        std::memcpy(matrix, g->PreviewSheet2Screen, sizeof matrix);
        const double originY = gPlotDlg.ViewOriginY;
        std::snprintf(g->Unit, sizeof g->Unit, "%s", "<kUnitPt>");
        const double onePixelPerPoint[6] = {1, 0, 0, 1, 0, 0};
        std::memcpy(g->PreviewSheet2Screen, onePixelPerPoint, sizeof matrix);
        gPlotDlg.ViewOriginY = -100;  // labels every 100 pt: -100, 0, 100, 200
        const int32_t w = 20, h = 350;
        ADMDrawerSuite7 recording = *sADMDrawer;
        recording.DrawText = RecordText;
        ADMDrawerSuite7* const drawer = sADMDrawer;
        for (const VerticalRulerCase& c : kCases) {
            SCOPED_TRACE(c.name);
            g->Model.OriginCorner = c.corner;
            gDrawnTexts.clear();
            sADMDrawer = &recording;
            toolkittest::DrawnPixels(w, h, [](ADMDrawerRef d) { RulerDrawProc(nullptr, d); });
            sADMDrawer = drawer;
            std::vector<DrawnText> expected;
            for (int32_t value = -100; value <= 200; value += 100) {
                const std::string label = std::to_string(value);
                const int32_t off = value + 100, n = static_cast<int32_t>(label.size());
                const int32_t tick = c.upwards ? h - off : off;
                const int32_t step = c.upwards ? 9 : 10;
                const int32_t top = c.upwards ? tick - 2 - (n - 1) * step : tick + 14;
                for (int32_t i = 0; i < n; ++i) expected.push_back({label.substr(i, 1), c.x, top + i * step});
            }
            std::sort(expected.begin(), expected.end());
            std::sort(gDrawnTexts.begin(), gDrawnTexts.end());
            EXPECT_EQ(gDrawnTexts, expected);
        }
        g->Model.OriginCorner = corner;
        std::memcpy(g->Unit, unit, sizeof unit);
        std::memcpy(g->PreviewSheet2Screen, matrix, sizeof matrix);
        gPlotDlg.ViewOriginY = originY;
    });
}

// Press on a point, drag to another, release: as the user's mouse does it.
void MouseDrag(ADMDialogRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ADMItemRef view = Item(d, 197);
    ToolkitSendMouse(view, ToolkitMouseStep::Press, x1, y1);
    ToolkitSendMouse(view, ToolkitMouseStep::Drag, (x1 + x2) / 2, (y1 + y2) / 2);
    ToolkitSendMouse(view, ToolkitMouseStep::Drag, x2, y2);
    ToolkitSendMouse(view, ToolkitMouseStep::Release, x2, y2);
}

// The arrow tool over a fresh layout at 100 % with the chain unlocked.
void ArrowAtFullSize(ADMDialogRef d, int16_t corner) {
    g->Model.OriginCorner = corner;
    g->ObjectHOrigin = 100;
    g->ObjectVOrigin = 100;
    g->PreviewTool = 0;
    g->ChainLock = 1;
    sADMItem->SetText(Item(d, 203), "100%");
    UserChanged(d, 203);
    ASSERT_DOUBLE_EQ(g->PreviewZoom, 1.0);
    RenderView();  // places the layout's rectangle in the view
}

struct EdgeDrag {
    int16_t corner;
    const char* name;
    bool rightEdge;      // the screen edge pressed on
    int32_t dx;          // pixels, at 100 % one point each
    float widthGrowth;   // points
    float originChange;  // points
};

TEST_F(ArtViewHost, EdgeDragAtFullSizeChangesTheSizeByTheDistance) {
    for (const EdgeDrag& c : {EdgeDrag{1, "left-bottom right edge", true, 50, 50, 0},
                              EdgeDrag{0, "right-bottom right edge", true, 50, 50, -50},
                              EdgeDrag{1, "left-bottom left edge", false, -50, 50, -50},
                              EdgeDrag{0, "right-bottom left edge", false, -50, 50, 0}}) {
        SCOPED_TRACE(c.name);
        Run([&](ADMDialogRef d) {
            ArrowAtFullSize(d, c.corner);
            const ArtViewRect o = gArtView.ObjectScreenRect;
            ASSERT_GT(o.bottom - o.top, 20);
            const float w = gPlotDlg.ObjectWidth, h = gPlotDlg.ObjectHeight;
            const float h0 = g->ObjectHOrigin, v0 = g->ObjectVOrigin;
            const int32_t x = c.rightEdge ? o.right : o.left, y = (o.top + o.bottom) / 2;
            MouseDrag(d, x, y, x + c.dx, y + 7);  // the vertical part moves nothing on a side edge
            EXPECT_NEAR(gPlotDlg.ObjectWidth - w, c.widthGrowth, 0.01);
            EXPECT_NEAR(g->ObjectHOrigin - h0, c.originChange, 0.01);
            EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, h);
            EXPECT_FLOAT_EQ(g->ObjectVOrigin, v0);
            // The field shows the size to its own precision (0.01 mm).
            EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 58)), gPlotDlg.ObjectWidth, 0.03);
            // The view follows: the dragged edge is where the pointer let go.
            RenderView();
            const ArtViewRect n = gArtView.ObjectScreenRect;
            EXPECT_NEAR(c.rightEdge ? n.right : n.left, x + c.dx, 1);
            EXPECT_NEAR(c.rightEdge ? n.left : n.right, c.rightEdge ? o.left : o.right, 1);
        });
    }
}

TEST_F(ArtViewHost, FarEdgeDraggedPastTheSheetStopsInsideTheLargestCoordinate) {
    for (const OriginCase& c : {OriginCase{1, "left-bottom", false}, OriginCase{0, "right-bottom", true}}) {
        SCOPED_TRACE(c.name);
        Run([&](ADMDialogRef d) {
            ArrowAtFullSize(d, c.corner);
            const ArtViewRect o = gArtView.ObjectScreenRect;
            const float h0 = g->ObjectHOrigin, h = gPlotDlg.ObjectHeight;
            const int32_t y = (o.top + o.bottom) / 2;
            // The far edge in x is on the screen's right with a left origin, on its left otherwise.
            const int32_t x = c.copiesLeftwards ? o.left : o.right;
            MouseDrag(d, x, y, c.copiesLeftwards ? x - 200000 : x + 200000, y);
            EXPECT_FLOAT_EQ(g->ObjectHOrigin, h0);
            EXPECT_NEAR(gPlotDlg.ObjectWidth, static_cast<float>(kLargestCoordinate - h0 - 0.02f), 0.02);
            EXPECT_LE(static_cast<double>(g->ObjectHOrigin) + gPlotDlg.ObjectWidth, kLargestCoordinate);
            EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, h);
        });
    }
}

TEST_F(ArtViewHost, DarkAppearanceKeepsTheSheetWhiteAndFramesBlack) {
    Run([&](ADMDialogRef d) {
        g->Model.OriginCorner = 1;
        g->ObjectHOrigin = 20;
        g->ObjectVOrigin = 20;
        g->Frame = true;
        g->FrameMarginWidth = g->FrameMarginHeight = 10;
        UserChanged(d, 200);  // the whole sheet in the view
        ToolkitSetDarkOverride(false);
        g->Frame = false;
        const ViewPixels noFrames = RenderView();
        g->Frame = true;
        const ViewPixels light = RenderView();
        ToolkitSetDarkOverride(true);
        const ViewPixels dark = RenderView();
        ToolkitSetDarkOverride(std::nullopt);
        toolkittest::SaveScreenshot(ToImage(dark), "art-view-dark");

        // The sheet's corner far from the layout is plain sheet.
        const double* m = g->PreviewSheet2Screen;
        const double ax = m[4], ay = m[5];
        const double bx = m[0] * g->CanNotReadSheetWidth + m[2] * g->CanNotReadSheetHeight + m[4];
        const double by = m[1] * g->CanNotReadSheetWidth + m[3] * g->CanNotReadSheetHeight + m[5];
        const ArtViewRect& o = gArtView.ObjectScreenRect;
        const double cx = (o.left + o.right) / 2.0, cy = (o.top + o.bottom) / 2.0;
        const double fx = std::abs(ax - cx) > std::abs(bx - cx) ? ax : bx;
        const double fy = std::abs(ay - cy) > std::abs(by - cy) ? ay : by;
        const int32_t sx = static_cast<int32_t>(fx + (fx < cx ? 3 : -3));
        const int32_t sy = static_cast<int32_t>(fy + (fy < cy ? 3 : -3));
        ASSERT_TRUE(sx >= 0 && sx < light.w && sy >= 0 && sy < light.h) << sx << "," << sy;
        for (const ViewPixels* v : {&light, &dark}) {
            const unsigned char* p = v->at(sx, sy);
            EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << (v == &dark ? "dark" : "light");
        }
        // The frames are drawn in black in both.
        auto blackPixels = [&](const ViewPixels& v) {
            int64_t n = 0;
            for (int32_t y = 0; y < v.h; ++y)
                for (int32_t x = 0; x < v.w; ++x) n += v.at(x, y)[0] + v.at(x, y)[1] + v.at(x, y)[2] == 0;
            return n;
        };
        EXPECT_GT(blackPixels(light), blackPixels(noFrames) + 20);
        // Nothing of the view depends on the appearance.
        EXPECT_EQ(std::memcmp(light.rgb.data(), dark.rgb.data(), light.rgb.size()), 0);
        EXPECT_EQ(blackPixels(dark), blackPixels(light));
    });
}

// A corner dragged outwards by 30 x 20 pixels at 100 % grows the layout by
// 30 x 20 points; the position moves by the growth on the sides near the
// origin corner, so the opposite corner stays where it was.
struct CornerDrag {
    int16_t corner;
    const char* name;
    bool right, bottom;      // the screen corner pressed on
    float originH, originV;  // expected change of the position
};

TEST_F(ArtViewHost, CornerDragAtFullSizeGrowsBothSizesByTheDistance) {
    for (const CornerDrag& c : {CornerDrag{1, "left-bottom top-right", true, false, 0, 0},
                                CornerDrag{1, "left-bottom top-left", false, false, -30, 0},
                                CornerDrag{1, "left-bottom bottom-right", true, true, 0, -20},
                                CornerDrag{1, "left-bottom bottom-left", false, true, -30, -20},
                                CornerDrag{0, "right-bottom top-left", false, false, 0, 0},
                                CornerDrag{0, "right-bottom bottom-right", true, true, -30, -20},
                                CornerDrag{2, "left-top bottom-right", true, true, 0, 0},
                                CornerDrag{2, "left-top top-left", false, false, -30, -20}}) {
        SCOPED_TRACE(c.name);
        Run([&](ADMDialogRef d) {
            ArrowAtFullSize(d, c.corner);
            const ArtViewRect o = gArtView.ObjectScreenRect;
            const float w = gPlotDlg.ObjectWidth, h = gPlotDlg.ObjectHeight;
            const float h0 = g->ObjectHOrigin, v0 = g->ObjectVOrigin;
            const int32_t x = c.right ? o.right : o.left, y = c.bottom ? o.bottom : o.top;
            MouseDrag(d, x, y, x + (c.right ? 30 : -30), y + (c.bottom ? 20 : -20));
            EXPECT_NEAR(gPlotDlg.ObjectWidth - w, 30, 0.01);
            EXPECT_NEAR(gPlotDlg.ObjectHeight - h, 20, 0.01);
            EXPECT_NEAR(g->ObjectHOrigin - h0, c.originH, 0.01);
            EXPECT_NEAR(g->ObjectVOrigin - v0, c.originV, 0.01);
            EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 60)), gPlotDlg.ObjectHeight, 0.03);
            // The corner follows the pointer; the opposite one stays.
            RenderView();
            const ArtViewRect n = gArtView.ObjectScreenRect;
            EXPECT_NEAR(c.right ? n.right : n.left, x + (c.right ? 30 : -30), 1);
            EXPECT_NEAR(c.bottom ? n.bottom : n.top, y + (c.bottom ? 20 : -20), 1);
            EXPECT_NEAR(c.right ? n.left : n.right, c.right ? o.left : o.right, 1);
            EXPECT_NEAR(c.bottom ? n.top : n.bottom, c.bottom ? o.top : o.bottom, 1);
        });
    }
}

// Shift keeps the stored ratio for the event it is held in, with the chain
// unlocked; the larger of the two pulls decides, the other size follows.
TEST_F(ArtViewHost, ShiftCornerDragKeepsTheRatioAndLettingGoFreesIt) {
    Run([&](ADMDialogRef d) {
        ArrowAtFullSize(d, 1);
        gPlotDlg.ChainRatio = g->ObjectHScale / g->ObjectVScale;
        const ArtViewRect o = gArtView.ObjectScreenRect;
        const float w = gPlotDlg.ObjectWidth, h = gPlotDlg.ObjectHeight;
        const float hs = g->ObjectHScale, vs = g->ObjectVScale;
        ADMItemRef view = Item(d, 197);
        // Top-right corner: far from the left-bottom origin in x and y.
        ToolkitSendMouse(view, ToolkitMouseStep::Press, o.right, o.top, true);
        ToolkitSendMouse(view, ToolkitMouseStep::Drag, o.right + 40, o.top - 10, true);
        EXPECT_NEAR(gPlotDlg.ObjectWidth - w, 40, 0.01);
        EXPECT_NEAR(gPlotDlg.ObjectHeight / h, gPlotDlg.ObjectWidth / w, 1e-4);
        EXPECT_NEAR(g->ObjectHScale / g->ObjectVScale, hs / vs, 1e-4);
        EXPECT_EQ(g->ChainLock, 1) << "the chain is unlocked again after the event";
        // The height pulls harder: the height decides.
        ToolkitSendMouse(view, ToolkitMouseStep::Drag, o.right + 10, o.top - 40, true);
        EXPECT_NEAR(gPlotDlg.ObjectHeight - h, 40, 0.01);
        EXPECT_NEAR(gPlotDlg.ObjectWidth / w, gPlotDlg.ObjectHeight / h, 1e-4);
        // Shift let go mid-drag: both sizes follow the pointer on their own.
        ToolkitSendMouse(view, ToolkitMouseStep::Drag, o.right + 40, o.top - 10, false);
        ToolkitSendMouse(view, ToolkitMouseStep::Release, o.right + 40, o.top - 10, false);
        EXPECT_NEAR(gPlotDlg.ObjectWidth - w, 40, 0.01);
        EXPECT_NEAR(gPlotDlg.ObjectHeight - h, 10, 0.01);
        EXPECT_FLOAT_EQ(g->ObjectHOrigin, 100);
        EXPECT_FLOAT_EQ(g->ObjectVOrigin, 100);
    });
}

// The direct-selection tool.
AIRealMatrix PathToScreen() {
    const double* f = g->PreviewPath2Screen;
    return AIRealMatrix{f[0], f[1], f[2], f[3], f[4], f[5]};
}
AIRealRect DocBounds(AIArtHandle art) {
    AIRealRect b{};
    EXPECT_EQ(sAIArt->GetArtBounds(art, &b), kNoErr);
    return b;
}
AIRealRect ScreenBounds(AIArtHandle art) {
    AIRealRect s{};
    MatrixXformRect(PathToScreen(), DocBounds(art), s);
    SwapRealRect(s);
    return s;
}
// Every work path of both tables, with its table's entry switched on or not.
std::vector<PathTableFormat*> AllRecords() {
    std::vector<PathTableFormat*> all;
    for (int i = 0; i < g->LayerTableCount; ++i)
        for (int k = 0; k < g->LayerTable[i].pathCount; ++k) all.push_back(&g->LayerTable[i].paths[k]);
    for (int i = 0; i < g->ColorTableCount; ++i)
        for (int k = 0; k < g->ColorTable[i].pathCount; ++k) all.push_back(&g->ColorTable[i].paths[k]);
    return all;
}
PathTableFormat* FirstShownRecord() {
    if (g->Separation == 1) {
        for (int i = 0; i < g->LayerTableCount; ++i)
            if (g->LayerTable[i].on && g->LayerTable[i].pathCount > 0) return &g->LayerTable[i].paths[0];
    } else {
        for (int i = 0; i < g->ColorTableCount; ++i)
            if (g->ColorTable[i].on && g->ColorTable[i].pathCount > 0) return &g->ColorTable[i].paths[0];
    }
    return nullptr;
}

struct DirectMove {
    int16_t corner;
    const char* zoom;
    double scale;  // view pixels per document point
    int16_t separation;
};

TEST_F(ArtViewHost, DirectToolDragMovesThePickedPieceByTheDistanceInDocumentUnits) {
    for (const DirectMove& c : {DirectMove{1, "100%", 1, 0}, DirectMove{1, "200%", 2, 1}, DirectMove{0, "50%", 0.5, 0},
                                DirectMove{2, "200%", 2, 0}}) {
        SCOPED_TRACE(std::string(c.zoom) + " origin " + std::to_string(c.corner));
        Run([&](ADMDialogRef d) {
            g->Model.OriginCorner = c.corner;
            g->Separation = c.separation;
            g->ObjectHOrigin = 100;
            g->ObjectVOrigin = 100;
            UserChanged(d, 192);  // the direct-selection tool button
            ASSERT_EQ(g->PreviewTool, 1);
            sADMItem->SetText(Item(d, 203), c.zoom);
            UserChanged(d, 203);
            RenderView();
            PathTableFormat* picked = FirstShownRecord();
            ASSERT_NE(picked, nullptr);
            const std::vector<PathTableFormat*> all = AllRecords();
            std::vector<AIRealRect> before, screenBefore;
            for (PathTableFormat* p : all) {
                before.push_back(DocBounds(p->art));
                screenBefore.push_back(ScreenBounds(p->art));
            }
            const AIRealRect s = ScreenBounds(picked->art);
            const int32_t x = static_cast<int32_t>((s.left + s.right) / 2),
                          y = static_cast<int32_t>((s.top + s.bottom) / 2);
            const int32_t dx = 40, dy = -30;  // right and up on the screen
            MouseDrag(d, x, y, x + dx, y + dy);
            EXPECT_FALSE(gArtView.DragRectShown);
            ASSERT_TRUE(picked->highlight);
            RenderView();
            // The view's right and up are the document's for these origins, at the view's scale.
            const double mx = dx / c.scale, my = -dy / c.scale;
            int moved = 0, stayed = 0;
            for (size_t i = 0; i < all.size(); ++i) {
                const AIRealRect a = DocBounds(all[i]->art), n = ScreenBounds(all[i]->art);
                if (all[i]->highlight) {
                    ++moved;
                    EXPECT_NEAR(a.left - before[i].left, mx, 0.01) << i;
                    EXPECT_NEAR(a.top - before[i].top, my, 0.01) << i;
                    // On the screen the piece lies where the pointer let go.
                    EXPECT_NEAR(n.left - screenBefore[i].left, dx, 1) << i;
                    EXPECT_NEAR(n.top - screenBefore[i].top, dy, 1) << i;
                } else {
                    ++stayed;
                    EXPECT_DOUBLE_EQ(a.left, before[i].left) << i;
                    EXPECT_DOUBLE_EQ(a.top, before[i].top) << i;
                    // The rest of the artwork stays put on the sheet.
                    EXPECT_NEAR(n.left, screenBefore[i].left, 1) << i;
                    EXPECT_NEAR(n.top, screenBefore[i].top, 1) << i;
                }
            }
            EXPECT_GE(moved, 2) << "the piece and its twin in the other table";
            EXPECT_GT(stayed, 0);
            // The fields show the new layout.
            EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 24)), g->ObjectHOrigin, 0.03);
            EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 58)), gPlotDlg.ObjectWidth, 0.03);
        });
    }
}

TEST_F(ArtViewHost, DirectToolBandPicksWhatItTouchesAndAClickOnNothingClearsIt) {
    Run([&](ADMDialogRef d) {
        g->Model.OriginCorner = 1;
        g->ObjectHOrigin = 100;
        g->ObjectVOrigin = 100;
        UserChanged(d, 192);
        sADMItem->SetText(Item(d, 203), "100%");
        UserChanged(d, 203);
        RenderView();
        // A band from empty space below-left of the layout that just reaches
        // over its corner: it touches the panel, not the pieces inside it.
        const ArtViewRect o = gArtView.ObjectScreenRect;
        ASSERT_GT(o.left, 10);
        ASSERT_LT(o.bottom, g->PreviewHeight - 10);
        AIRealPoint reach{};
        ASSERT_EQ(Screen2PathPoint(ADMPoint{o.left + 3, o.bottom - 3}, reach), 0);
        MouseDrag(d, o.left - 8, o.bottom + 8, o.left + 3, o.bottom - 3);
        int picks = 0, inside = 0;
        for (PathTableFormat* p : AllRecords()) {
            const AIRealRect b = DocBounds(p->art);
            picks += p->highlight;
            if (b.left > reach.h + 1 || b.bottom > reach.v + 1) {
                ++inside;
                EXPECT_FALSE(p->highlight) << b.left << "," << b.bottom;
            } else {
                EXPECT_TRUE(p->highlight) << b.left << "," << b.bottom;
            }
        }
        EXPECT_GE(picks, 2);
        EXPECT_GT(inside, 2);
        // Selected pieces show blue and wide on the view; the band is gone.
        EXPECT_FALSE(gArtView.DragRectShown);
        const ViewPixels v = RenderView();
        int64_t blue = 0;
        for (int32_t y = 0; y < v.h; ++y)
            for (int32_t x = 0; x < v.w; ++x) {
                const unsigned char* p = v.at(x, y);
                blue += p[2] > 200 && p[0] < 110 && p[1] > 100 && p[1] < 160;
            }
        EXPECT_GT(blue, 20);
        toolkittest::SaveScreenshot(ToImage(v), "art-view-direct-selection");
        // A click on empty space meets nothing.
        MouseDrag(d, o.left - 8, o.bottom + 8, o.left - 8, o.bottom + 8);
        for (PathTableFormat* p : AllRecords()) EXPECT_FALSE(p->highlight);
    });
}

// The bounds of every live layer of the document, as the host keeps them.
std::vector<AIRealRect> LayerBounds(arthost::Host& host) {
    std::vector<AIRealRect> all;
    const auto* art = host.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    for (const arthost::LayerRecord* layer : host.document()->layers()) {
        if (!layer->d.alive || !layer->d.root) continue;
        AIRealRect r{};
        EXPECT_EQ(art->GetArtBounds(reinterpret_cast<AIArtHandle>(layer->d.root), &r), kNoErr);
        all.push_back(r);
    }
    return all;
}

TEST_F(ArtViewHost, DirectToolMovesAreUndoneWhenTheDialogCloses) {
    const std::vector<AIRealRect> before = LayerBounds(*host_);
    ASSERT_FALSE(before.empty());
    bool changed = false;
    Run([&](ADMDialogRef d) {
        g->Model.OriginCorner = 1;
        UserChanged(d, 192);
        sADMItem->SetText(Item(d, 203), "100%");
        UserChanged(d, 203);
        RenderView();
        PathTableFormat* picked = FirstShownRecord();
        ASSERT_NE(picked, nullptr);
        const AIRealRect was = DocBounds(picked->art);
        const AIRealRect s = ScreenBounds(picked->art);
        const int32_t x = static_cast<int32_t>((s.left + s.right) / 2),
                      y = static_cast<int32_t>((s.top + s.bottom) / 2);
        const std::vector<AIRealRect> open = LayerBounds(*host_);
        MouseDrag(d, x, y, x + 600, y);
        EXPECT_NEAR(DocBounds(picked->art).left - was.left, 600, 0.01);
        // The work layers of the document hold the move while the dialog is open.
        const std::vector<AIRealRect> moved = LayerBounds(*host_);
        ASSERT_EQ(moved.size(), open.size());
        for (size_t i = 0; i < moved.size(); ++i) changed = changed || moved[i].right != open[i].right;
    });
    EXPECT_TRUE(changed);
    // Once the command has ended the document is as it was.
    const std::vector<AIRealRect> after = LayerBounds(*host_);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_DOUBLE_EQ(after[i].left, before[i].left) << i;
        EXPECT_DOUBLE_EQ(after[i].right, before[i].right) << i;
        EXPECT_DOUBLE_EQ(after[i].top, before[i].top) << i;
    }
}

// Mark mode's aids and the tiling's lines, drawn from the results the mark
// recognition and the tiling leave in the settings.
bool IsRed(const unsigned char* p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }
int64_t CountIn(const ViewPixels& v, int32_t l, int32_t t, int32_t r, int32_t b,
                const std::function<bool(const unsigned char*)>& is) {
    int64_t n = 0;
    for (int32_t y = std::max(t, 0); y < std::min(b, v.h); ++y)
        for (int32_t x = std::max(l, 0); x < std::min(r, v.w); ++x) n += is(v.at(x, y));
    return n;
}
bool IsLayoutBlue(const unsigned char* p) { return p[0] == 0x50 && p[1] == 0x80 && p[2] == 0xFF; }

TEST_F(ArtViewHost, MarkModeShowsTeachingPointsTheDesignatedMarkAndTheAreaToCut) {
    Run([&](ADMDialogRef d) {
        g->Model.OriginCorner = 1;
        sADMItem->SetText(Item(d, 203), "100%");
        UserChanged(d, 203);
        g->PlotMode = 1;
        AIRealRect art{};
        GetPlotArtBounds(&art);
        gPlotDlg.TomboRect = AIRealRect{art.left - 60, art.top + 60, art.right + 60, art.bottom - 60};
        // The marks' rectangle is the sheet in mark mode: scroll so that all of it shows.
        gPlotDlg.ViewOriginX = gPlotDlg.ViewOriginY = -100;
        g->TeachingMode = false;
        const ViewPixels plain = RenderView();
        EXPECT_GT(CountIn(plain, 0, 0, plain.w, plain.h, IsLayoutBlue), 50) << "the layout's dashed rectangle";
        EXPECT_EQ(CountIn(plain, 0, 0, plain.w, plain.h, IsRed), 0);

        g->TeachingMode = true;
        g->TeachingOffset = 0;
        const ViewPixels teaching = RenderView();
        toolkittest::SaveScreenshot(ToImage(teaching), "art-view-teaching");
        EXPECT_EQ(CountIn(teaching, 0, 0, teaching.w, teaching.h, IsLayoutBlue), 0)
            << "no layout rectangle while teaching";
        const AIRealMatrix m = PathToScreen();
        const double k = 56.69291338582678;
        const AIRealRect& t = gPlotDlg.TomboRect;
        for (const AIRealPoint& c : {AIRealPoint{t.left + k, t.top - k}, AIRealPoint{t.right - k, t.top - k},
                                     AIRealPoint{t.right - k, t.bottom + k}, AIRealPoint{t.left + k, t.bottom + k}}) {
            const AIRealPoint s = MatrixXformPoint(m, c);
            const int32_t x = static_cast<int32_t>(s.h), y = static_cast<int32_t>(s.v);
            // The cross through the point and the square's edge 7 px out.
            EXPECT_GT(CountIn(teaching, x - 1, y - 20, x + 2, y + 20, IsRed), 30) << x << "," << y;
            EXPECT_GT(CountIn(teaching, x - 9, y - 9, x - 5, y + 9, IsRed), 10) << x << "," << y;
        }
        g->TeachingMode = false;

        // The designated-layer mark: a red disc over the piece named as the mark.
        g->DesignatedLayerMode = true;
        PathTableFormat* mark = FirstShownRecord();
        ASSERT_NE(mark, nullptr);
        gTomboRecog.DesignatedLayerOriginTombo = mark->art;
        const ViewPixels designated = RenderView();
        toolkittest::SaveScreenshot(ToImage(designated), "art-view-designated-mark");
        const AIRealRect ms = ScreenBounds(mark->art);
        const int32_t cx = static_cast<int32_t>((ms.left + ms.right) / 2),
                      cy = static_cast<int32_t>((ms.top + ms.bottom) / 2);
        EXPECT_TRUE(IsRed(designated.at(cx, cy)));
        g->DesignatedLayerMode = false;
        gTomboRecog.DesignatedLayerOriginTombo = nullptr;

        // The separated area to be cut: its number and a red outline.
        g->Model.TomboFunction.DivideTombo = true;
        g->Model.DvideTomboKinds = 2;
        g->Tombo.TomboSepSquare = false;
        g->Tombo.TomboSepAreaCount = 2;
        gTomboRecog.TomboSepAreaRect[0] = AIRealRect{art.left, art.top, (art.left + art.right) / 2, art.bottom};
        gTomboRecog.TomboSepAreaRect[1] = AIRealRect{(art.left + art.right) / 2, art.top, art.right, art.bottom};
        gPlotDlg.CutAreaNumber = 2;
        const ViewPixels area = RenderView();
        toolkittest::SaveScreenshot(ToImage(area), "art-view-mark-area-2");
        AIRealRect a2{};
        MatrixXformRect(m, gTomboRecog.TomboSepAreaRect[1], a2);
        SwapRealRect(a2);
        const int32_t l = static_cast<int32_t>(std::floor(a2.left + 0.5)),
                      r = static_cast<int32_t>(std::floor(a2.right + 0.5));
        const int32_t top = static_cast<int32_t>(std::floor(a2.top + 0.5)),
                      mid = (top + static_cast<int32_t>(a2.bottom)) / 2;
        EXPECT_GT(CountIn(area, l + 5, top - 1, r - 5, top + 2, IsRed), (r - l) / 2) << "the top edge";
        EXPECT_GT(CountIn(area, l - 1, mid - 20, l + 2, mid + 20, IsRed), 30) << "the left edge";
        auto reddish = [](const unsigned char* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; };
        EXPECT_GT(CountIn(area, (l + r) / 2 - 16, mid - 16, (l + r) / 2 + 16, mid + 16, reddish), 40) << "the number";
        // The other area has no outline.
        AIRealRect a1{};
        MatrixXformRect(m, gTomboRecog.TomboSepAreaRect[0], a1);
        SwapRealRect(a1);
        EXPECT_EQ(CountIn(area, static_cast<int32_t>(a1.left) - 1, mid - 20, static_cast<int32_t>(a1.left) + 2,
                          mid + 20, IsRed),
                  0);
        g->PlotMode = 0;
    });
}

// Tile setup at 100 % with the left-bottom origin: one division line across the layout.
void TileSetup(ADMDialogRef d) {
    ArrowAtFullSize(d, 1);
    g->PlotMode = 2;
    g->TileAllSelected = false;
    g->TilOverlap = 20;
    g->TilBuildOrder = 0;
    g->TilShowSize = true;
    for (int i = 0; i < 20; ++i) g->TileWidthTable[i] = g->TileHeightTable[i] = 100000 + 1000 * i;
    g->TileWidthTable[0] = g->ObjectHOrigin + 150;
    RenderView();
}
int32_t SheetXOnScreen(double x) {
    const double* m = g->PreviewSheet2Screen;
    return static_cast<int32_t>(std::floor(m[0] * x + m[4] + 0.5));
}

TEST_F(ArtViewHost, TileSetupDrawsTheDivisionLineItsOverlapAndTheTileNumbers) {
    Run([&](ADMDialogRef d) {
        TileSetup(d);
        const ViewPixels v = RenderView();
        toolkittest::SaveScreenshot(ToImage(v), "art-view-tile-setup");
        const ArtViewRect& o = gArtView.ObjectScreenRect;
        const int32_t x = SheetXOnScreen(g->TileWidthTable[0]);
        // Above the layout, on the sheet: the overlap band in the dialog's colour, the line black.
        const int32_t y = o.top - 30;
        ASSERT_GT(y, 10);
        auto isBlack = [](const unsigned char* p) { return p[0] + p[1] + p[2] == 0; };
        auto isWhite = [](const unsigned char* p) { return p[0] + p[1] + p[2] == 3 * 255; };
        EXPECT_TRUE(isBlack(v.at(x, y)));
        EXPECT_FALSE(isWhite(v.at(x + 10, y)));
        EXPECT_TRUE(isWhite(v.at(x + 25, y))) << "the band is the overlap wide";
        EXPECT_TRUE(isWhite(v.at(x - 5, y)));
        // Tile numbers at the tiles' lower left corners, 12 px in and 10 up.
        const int32_t bottom = static_cast<int32_t>(g->PreviewSheet2Screen[5]);
        EXPECT_GT(CountIn(v, x + 10, bottom - 24, x + 40, bottom - 6, isBlack), 5) << "the second tile's number";
        // No lines outside tile setup.
        g->PlotMode = 0;
        const ViewPixels normal = RenderView();
        EXPECT_TRUE(isWhite(normal.at(x + 10, y)));
    });
}

TEST_F(ArtViewHost, ArrowToolDragsADivisionLineAndKeepsItFromItsNeighbours) {
    Run([&](ADMDialogRef d) {
        TileSetup(d);
        const float L = g->TileWidthTable[0];
        const ArtViewRect o = gArtView.ObjectScreenRect;
        const int32_t x = SheetXOnScreen(L), y = (o.top + o.bottom) / 2;
        const float w = gPlotDlg.ObjectWidth, h0 = g->ObjectHOrigin;
        MouseDrag(d, x + 1, y, x + 31, y);
        EXPECT_NEAR(g->TileWidthTable[0], L + 30, 0.01);
        EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, w) << "the layout stays";
        EXPECT_FLOAT_EQ(g->ObjectHOrigin, h0);
        // A neighbour 40 pt on: the line stops 10 mm short of it.
        g->TileWidthTable[1] = g->TileWidthTable[0] + 40;
        RenderView();
        const int32_t x2 = SheetXOnScreen(g->TileWidthTable[0]);
        MouseDrag(d, x2, y, x2 + 100, y);
        EXPECT_NEAR(g->TileWidthTable[0], g->TileWidthTable[1] - 28.346457f, 0.01);
        // The first line stops 10 mm from the sheet origin.
        RenderView();
        const int32_t x3 = SheetXOnScreen(g->TileWidthTable[0]);
        MouseDrag(d, x3, y, x3 - 5000, y);
        EXPECT_NEAR(g->TileWidthTable[0], 28.346457f, 0.01);
        // With one size for all tiles the second line sets the size: its position / 2.
        g->TileAllSelected = true;
        g->TileWidthTable[0] = h0 + 100;
        g->TileWidthTable[1] = h0 + 200;
        RenderView();
        const int32_t x4 = SheetXOnScreen(g->TileWidthTable[1]);
        MouseDrag(d, x4, y, x4 + 30, y);
        // The size is the one computed, not the field's rounded text read back; the field shows it rounded.
        EXPECT_FLOAT_EQ(g->TileAllWidth, (h0 + 230) / 2);
        EXPECT_FLOAT_EQ(g->TileWidthTable[1], h0 + 230);
        EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 94)), g->TileAllWidth, 0.03);
        g->PlotMode = 0;
    });
}

// The tile list: two tiles (the sign's two layers stand in for what the
// tiling's split leaves), stacked along the sheet with the tiles' spacing.
TEST_F(ArtViewHost, TileListStacksTheTilesAlongTheSheetWithTheirSpacing) {
    Run([&](ADMDialogRef d) {
        ArrowAtFullSize(d, 1);
        ASSERT_GE(g->LayerTableCount, 2);
        std::vector<TileTableFormat> tiles(2);
        for (int i = 0; i < 2; ++i) {
            tiles[i].on = 1;
            tiles[i].number = i + 1;
            tiles[i].group = g->LayerTable[i].group;
            tiles[i].paths = g->LayerTable[i].paths;
            tiles[i].pathCount = g->LayerTable[i].pathCount;
            tiles[i].styles = g->LayerTable[i].styles;
            tiles[i].styleCount = g->LayerTable[i].styleCount;
        }
        g->TileTable = tiles.data();
        g->TileCount = 2;
        g->Separation = 2;
        g->PlotMode = 3;
        g->TilMark = false;
        g->TilCutMargin = 28.346457f;
        gPlotDlg.CurrentTile = -1;
        const ViewPixels v = RenderView();
        toolkittest::SaveScreenshot(ToImage(v), "art-view-tile-list");
        EXPECT_EQ(gPlotDlg.CurrentTile, -1) << "drawing leaves the current tile alone";
        double h[2];
        for (int i = 0; i < 2; ++i) {
            AIRealRect b{};
            ASSERT_EQ(GetTileBounds(i, b), 0);
            h[i] = (b.top - b.bottom) * g->ObjectVScale / 100 * g->PreviewZoom;
        }
        const ArtViewRect o = gArtView.ObjectScreenRect;
        EXPECT_NEAR(o.bottom - o.top, h[0] + h[1] + 28.346457, 2);
        // With the left-bottom origin the last tile comes first, at the bottom.
        auto artInRow = [&](int32_t y) {
            int32_t n = 0;
            for (int32_t x = o.left + 4; x < o.right - 4; ++x) {
                const unsigned char* p = v.at(x, y);
                n += p[0] + p[1] + p[2] != 3 * 255;
            }
            return n;
        };
        const int32_t firstMid = o.bottom - static_cast<int32_t>(h[1] / 2);
        const int32_t gap = o.bottom - static_cast<int32_t>(h[1] + 14);
        const int32_t secondMid = o.top + static_cast<int32_t>(h[0] / 2);
        EXPECT_GT(artInRow(firstMid), 2);
        EXPECT_EQ(artInRow(gap), 0) << "the spacing between the tiles";
        // The second tile is the contour alone: lines along the tile's edges.
        auto art = [](const unsigned char* p) { return p[0] + p[1] + p[2] != 3 * 255 && !IsLayoutBlue(p); };
        EXPECT_GT(CountIn(v, o.left - 2, secondMid - 20, o.left + 8, secondMid + 20, art), 30);
        EXPECT_GT(CountIn(v, o.left + 20, o.top - 1, o.right - 20, o.top + 4, art), 200);
        // The numbers, 12 px in from the tile's left and 10 up from its bottom.
        auto isBlack = [](const unsigned char* p) { return p[0] + p[1] + p[2] == 0; };
        EXPECT_GT(CountIn(v, o.left + 10, o.bottom - 24, o.left + 30, o.bottom - 6, isBlack), 3);
        // Tile marks: a black square at the tile's corner, pointing out of the frame.
        g->TilMark = true;
        g->TilMarkSize = 20;
        for (int i = 0; i < 2; ++i) {
            AIRealRect b{};
            ASSERT_EQ(sAIArt->GetArtBounds(tiles[i].group, &b), kNoErr);
            tiles[i].frameBounds = AIDoubleRect{b.left, b.top, b.right, b.bottom};
            tiles[i].marks.mark[0] = AIDoubleRect{b.left, b.top, b.left - 1, b.top + 1};
        }
        g->PlotDlgListTab = 0;
        const ViewPixels marked = RenderView();
        toolkittest::SaveScreenshot(ToImage(marked), "art-view-tile-list-marks");
        const ArtViewRect m = gArtView.ObjectScreenRect;
        // Each tile grew by its mark; the top tile's square is the layout's top-left corner.
        EXPECT_NEAR(m.bottom - m.top, h[0] + h[1] + 28.346457 + 2 * 20, 3);
        EXPECT_GT(CountIn(marked, m.left + 2, m.top + 2, m.left + 18, m.top + 18, isBlack), 200);
        g->TilMark = false;
        // A tile switched off leaves the stack.
        tiles[0].on = 0;
        RenderView();
        EXPECT_NEAR(gArtView.ObjectScreenRect.bottom - gArtView.ObjectScreenRect.top, h[1], 2);
        g->Separation = 0;
        g->PlotMode = 0;
        g->TileTable = nullptr;
        g->TileCount = 0;
    });
}

// The picture buttons draw their own state: the tool button of the arrow
// (pictures 161 normal, 160 selected, 226 disabled; the arrow in the middle
// of each is in its state's colour) on the dialog's background or on the item's own colour.
TEST_F(ArtViewHost, PictureButtonsShowTheirStateOnTheirBackground) {
    Run([&](ADMDialogRef d) {
        ADMItemRef arrow = Item(d, 191);
        auto draw = [&](ADMItemDrawProc proc) {
            ViewPixels v;
            v.w = 40, v.h = 36;  // the picture is 30 x 26, centred
            v.rgb = toolkittest::DrawnPixels(v.w, v.h, [&](ADMDrawerRef drawer) {
                const ADMRGBColor green{0, 0xFFFF, 0};
                sADMDrawer->SetRGBColor(drawer, &green);
                const ADMRect all{0, 0, v.w, v.h};
                sADMDrawer->FillRect(drawer, &all);
                proc(arrow, drawer);
            });
            return v;
        };
        auto middle = [](const ViewPixels& v) {
            const unsigned char* p = v.at(20, 18);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        UserChanged(d, 191);  // the arrow tool: the button is on
        EXPECT_EQ(middle(draw(IconDrawProc)), (std::vector<int>{0, 122, 204})) << "selected";
        UserChanged(d, 193);  // the hand tool: the arrow's button is off
        const ViewPixels off = draw(IconDrawProc);
        EXPECT_EQ(middle(off), (std::vector<int>{70, 70, 70})) << "normal";
        const unsigned char* corner = off.at(0, 0);
        EXPECT_FALSE(corner[0] == 0 && corner[1] == 255 && corner[2] == 0) << "the background is filled";
        sADMItem->Enable(arrow, false);
        EXPECT_EQ(middle(draw(IconDrawProc)), (std::vector<int>{175, 175, 175})) << "disabled";
        sADMItem->Enable(arrow, true);
        // An item's own colour in its user data fills behind the picture.
        ADMRGBColor red{0xFFFF, 0, 0};
        sADMItem->SetUserData(arrow, &red);
        const ViewPixels own = draw(IconDrawProc);
        EXPECT_TRUE(IsRed(own.at(0, 0)));
        sADMItem->SetUserData(arrow, nullptr);
        // The dummy draws nothing at all.
        const ViewPixels none = draw(DummyDrawProc);
        EXPECT_EQ(none.at(20, 18)[1], 255);
        EXPECT_EQ(none.at(0, 0)[0], 0);
    });
}

}  // namespace
