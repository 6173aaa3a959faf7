// The export preview's arithmetic: where sheet and job land in the view, the
// image of one copy against the view's own placement, zoom steps, scroll
// ranges, the resize box's sizes and the tabs' hit test.
#include "export/ExportPreview.h"

#include "plot/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ExportPreviewState View(double viewH, double viewV, double zoom, int64_t w = 329, int64_t h = 421) {
    ExportPreviewState s;
    s.viewH = viewH;
    s.viewV = viewV;
    s.zoom = zoom;
    s.width = w;
    s.height = h;
    return s;
}

// A 100 x 50 point job whose lower left corner is at (10, 20).
PreviewJob Job(int32_t rotation = 0, bool mirror = false, double hOrigin = 0, double vOrigin = 0) {
    PreviewJob j;
    j.bounds = AIRealRect{10, 70, 110, 20};
    j.rotation = rotation;
    j.mirror = mirror;
    j.hOrigin = hOrigin;
    j.vOrigin = vOrigin;
    j.sheetWidth = 1000;
    j.sheetHeight = 2000;
    return j;
}

TEST(ExportPreview, TheSheetOriginSitsAtTheViewsLowerRightAndItsXGrowsLeft) {
    const struct {
        const char* name;
        double viewH, viewV, zoom;
        AIRealPoint sheet, screen;
    } cases[] = {
        {"origin at zoom 1", 0, 0, 1, {0, 0}, {329, 421}},
        {"a point up and left", 0, 0, 1, {100, 50}, {229, 371}},
        {"zoom 2", 0, 0, 2, {100, 50}, {129, 321}},
        {"scrolled", 10, 20, 2, {10, 20}, {329, 421}},
        {"scrolled and zoomed", 10, 20, 0.5, {110, 120}, {279, 371}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AIRealPoint p = MatrixXformPoint(PreviewSheet2Screen(View(c.viewH, c.viewV, c.zoom)), c.sheet);
        EXPECT_NEAR(p.h, c.screen.h, 1e-4);
        EXPECT_NEAR(p.v, c.screen.v, 1e-4);
    }
}

TEST(ExportPreview, TheJobStandsAtItsOriginTurnedAndMirroredAsSeenInTheView) {
    // Document corners of the job and where the view shows them.
    const struct {
        const char* name;
        PreviewJob job;
        AIRealPoint doc, screen;
    } cases[] = {
        {"lower right at the origin", Job(), {110, 20}, {329, 421}},
        {"upper left", Job(), {10, 70}, {229, 371}},
        {"mirrored: the left side goes right", Job(0, true), {10, 20}, {329, 421}},
        {"quarter turn anticlockwise: lower left to lower right", Job(90), {10, 20}, {329, 421}},
        {"quarter turn anticlockwise: lower right to upper right", Job(90), {110, 20}, {329, 321}},
        {"half turn: upper left to lower right", Job(180), {10, 70}, {329, 421}},
        {"quarter turn clockwise: upper right to lower right", Job(270), {110, 70}, {329, 421}},
        {"origin moves the corner", Job(0, false, 100, 50), {110, 20}, {229, 371}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AIRealPoint p = MatrixXformPoint(PreviewPath2Screen(View(0, 0, 1), c.job), c.doc);
        EXPECT_NEAR(p.h, c.screen.h, 1e-3);
        EXPECT_NEAR(p.v, c.screen.v, 1e-3);
    }
}

// The copy's image is stamped at the top left of the job's place in the
// view: every point of the job must come out at the same pixel both ways.
TEST(ExportPreview, TheImageOfOneCopyMatchesTheJobsPlaceInTheView) {
    for (int32_t rotation : {0, 90, 180, 270})
        for (bool mirror : {false, true})
            for (double zoom : {0.5, 1.0, 3.0}) {
                SCOPED_TRACE(testing::Message() << "rotation " << rotation << " mirror " << mirror << " zoom " << zoom);
                const ExportPreviewState s = View(30, 40, zoom);
                const PreviewJob j = Job(rotation, mirror, 5, 7);
                const AIRealMatrix toView = PreviewPath2Screen(s, j);
                AIRealRect r{};
                MatrixXformRect(toView, j.bounds, r);
                const double left = std::min(r.left, r.right), top = std::min(r.top, r.bottom);
                const double k = std::fabs(r.bottom - r.top) + 1;
                const AIRealMatrix toImage = PreviewDrawArtMatrix(s, j, k);
                for (const AIRealPoint doc : {AIRealPoint{10, 20}, AIRealPoint{110, 20}, AIRealPoint{10, 70},
                                              AIRealPoint{110, 70}, AIRealPoint{35, 60}}) {
                    const AIRealPoint v = MatrixXformPoint(toView, doc);
                    // The host draws art with its vertical axis turned downwards.
                    const AIRealPoint i = MatrixXformPoint(toImage, AIRealPoint{doc.h, -doc.v});
                    EXPECT_NEAR(i.h, v.h - left, 1e-3) << doc.h << "," << doc.v;
                    EXPECT_NEAR(i.v, v.v - top + 1, 1e-3) << doc.h << "," << doc.v;
                }
            }
}

TEST(ExportPreview, ZoomButtons) {
    ExportPreviewState s = View(0, 0, 1);
    PreviewJob j = Job();
    const struct {
        const char* name;
        int32_t button;
        float allW, allH;
        double zoom;
    } cases[] = {
        {"whole sheet", 0, 0, 0, 421.0f / 2000},
        {"sheet width", 1, 0, 0, 329.0f / 1000},
        {"object", 2, 100, 50, 3.29f},
        {"a 1 x 1 job stops at 64", 2, 1, 1, 64},
        {"a huge job stops at 0.2 %", 2, 1e7f, 1e7f, static_cast<double>(0.002f)},
        {"no job at all", 2, 0, 0, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.allWidth = c.allW;
        s.allHeight = c.allH;
        EXPECT_NEAR(PreviewZoomFor(c.button, s, j), c.zoom, 1e-6);
    }
}

TEST(ExportPreview, ScrollRangesFollowTheViewInPointsAfterAZoomAndInPixelsAfterAResize) {
    const PreviewBarRange one = PreviewBarForZoom(329, 1);
    EXPECT_TRUE(one.enabled);
    EXPECT_NEAR(one.max, kPreviewLargest - 329, 0.01);
    EXPECT_NEAR(one.large, 164.5, 1e-4);
    EXPECT_NEAR(one.small, 329.0 / 30, 1e-4);
    const PreviewBarRange two = PreviewBarForZoom(329, 2);
    EXPECT_NEAR(two.max, kPreviewLargest - 164.5, 0.01);
    EXPECT_NEAR(two.small, 164.5 / 30, 1e-4);
    // At zoom 2 a resize sets them from the pixels, not divided by the zoom.
    const PreviewBarRange pixels = PreviewBarForPixels(329);
    EXPECT_NEAR(pixels.max, one.max, 0.01);
    EXPECT_NEAR(pixels.large, one.large, 1e-4);
    // A view wider than the largest sheet has nothing to scroll.
    EXPECT_FALSE(PreviewBarForZoom(329, 0.002).enabled);
}

TEST(ExportPreview, TheResizeBoxGrowsDialogAndViewTogetherNeverBelowTheDesignSize) {
    const struct {
        const char* name;
        double scale;
        ADMRect start;
        ADMPoint from, to;
        ADMPoint growth;
        int32_t dialogW, dialogH;
        int64_t viewW, viewH;
    } cases[] = {
        {"outwards", 1, {0, 0, 794, 534}, {1000, 800}, {1100, 850}, {100, 50}, 894, 584, 429, 471},
        {"inwards past the minimum", 1, {0, 0, 894, 584}, {1000, 800}, {700, 600}, {0, 0}, 794, 534, 329, 421},
        {"only wider", 1, {0, 0, 794, 534}, {10, 10}, {40, 0}, {30, 0}, 824, 534, 359, 421},
        {"at scale 2", 2, {0, 0, 1588, 1068}, {0, 0}, {10, 5}, {10, 5}, 1598, 1073, 668, 847},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewResize r = PreviewResizeFor(c.start, c.from, c.to, c.scale);
        EXPECT_EQ(r.growth.h, c.growth.h);
        EXPECT_EQ(r.growth.v, c.growth.v);
        EXPECT_EQ(r.dialogWidth, c.dialogW);
        EXPECT_EQ(r.dialogHeight, c.dialogH);
        EXPECT_EQ(r.previewWidth, c.viewW);
        EXPECT_EQ(r.previewHeight, c.viewH);
    }
    // A dialog opened on a 1600 x 900 workspace.
    const PreviewResize opened = PreviewResizeForDialog(1600, 900, 1);
    EXPECT_EQ(opened.previewWidth, 329 + 806);
    EXPECT_EQ(opened.previewHeight, 421 + 366);
}

TEST(ExportPreview, TabsAreChosenWithinTheirEdgesOnTheStripsTopLine) {
    const int32_t edges[4] = {5, 60, 140, 200};
    const struct {
        int32_t x, y;
        double scale;
        int16_t tab;
    } cases[] = {
        {4, 5, 1, -1},  {5, 5, 1, 0},   {59, 15, 1, 0},  {60, 5, 1, 1},   {139, 0, 1, 1},
        {140, 5, 1, 2}, {199, 5, 1, 2}, {200, 5, 1, -1}, {30, 16, 1, -1}, {30, 30, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewTabAt(edges, c.x, c.y, c.scale), c.tab) << c.x << "," << c.y << " scale " << c.scale;
}

TEST(ExportPreview, TheLaserCutTabPutsTheJobInTheBedsCorner) {
    double h = 0, v = 0;
    LaserCutTabOrigins(1000, 600, AIRealRect{10, 70, 110, 20}, h, v);
    EXPECT_DOUBLE_EQ(h, 900);
    EXPECT_DOUBLE_EQ(v, 550);
}

}  // namespace
