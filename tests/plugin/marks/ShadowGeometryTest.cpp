// The shadow kinds' arithmetic: where each kind puts the shadow and its frame,
// the side patches of straight and curved segments, and the preview placement.
#include "marks/ShadowGeometry.h"
#include "plot/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const AIRealRect kBox{10, 60, 110, 20};  // left, top, right, bottom: 100 x 40

AIRealPoint Apply(const AIRealMatrix& m, double x, double y) { return MatrixXformPoint(m, AIRealPoint{x, y}); }

TEST(ShadowGeometry, EachKindPlacesTheCornersOfTheObject) {
    struct Case {
        const char* name;
        ShadowSettings s;
        AIRealPoint leftTop, rightBottom;  // where the object's corners go
    };
    const Case cases[] = {
        {"drop moves by the offset", {kDropShadow, 7, -3, 100, 0}, {17, 57}, {117, 17}},
        {"box moves by the offset", {kBoxShadow, -5, 4, 100, 0}, {5, 64}, {105, 24}},
        // Centre (60, 40); half size at 50 %: 25 x 10; then moved by (2, 3).
        {"perspective scales about the centre, then moves", {kPerspectiveShadow, 2, 3, 50, 0}, {37, 53}, {87, 33}},
        {"perspective at 100 % and no offset stays", {kPerspectiveShadow, 0, 0, 100, 0}, {10, 60}, {110, 20}},
        // Bottom edge fixed; top edge moved by (dx, dy).
        {"cast keeps the bottom edge and moves the top", {kCastShadow, 30, 20, 100, 0}, {40, 80}, {110, 20}},
        {"cast without offsets stays", {kCastShadow, 0, 0, 100, 0}, {10, 60}, {110, 20}},
        {"edge offset leaves the outline in place", {kEdgeOffsetShadow, 30, 20, 50, 8}, {10, 60}, {110, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIRealMatrix m{};
        ASSERT_TRUE(ShadowMatrixFor(c.s, kBox, m));
        const AIRealPoint lt = Apply(m, kBox.left, kBox.top), rb = Apply(m, kBox.right, kBox.bottom);
        EXPECT_NEAR(lt.h, c.leftTop.h, 1e-9);
        EXPECT_NEAR(lt.v, c.leftTop.v, 1e-9);
        EXPECT_NEAR(rb.h, c.rightBottom.h, 1e-9);
        EXPECT_NEAR(rb.v, c.rightBottom.v, 1e-9);
    }
}

TEST(ShadowGeometry, ACastShadowOfAFlatObjectIsRefused) {
    AIRealMatrix m{};
    EXPECT_FALSE(ShadowMatrixFor({kCastShadow, 5, 5, 100, 0}, AIRealRect{0, 10, 50, 10}, m));
    // The other kinds do not divide by the height.
    EXPECT_TRUE(ShadowMatrixFor({kDropShadow, 5, 5, 100, 0}, AIRealRect{0, 10, 50, 10}, m));
}

TEST(ShadowGeometry, TheFrameFollowsTheShadowAndGrowsForTheEdgeOffset) {
    AIRealMatrix m{};
    const ShadowSettings drop{kDropShadow, 5, 5, 100, 0};
    ASSERT_TRUE(ShadowMatrixFor(drop, kBox, m));
    auto f = ShadowFrameFor(drop, kBox, m);
    EXPECT_DOUBLE_EQ(f[0].h, 15);
    EXPECT_DOUBLE_EQ(f[0].v, 65);
    EXPECT_DOUBLE_EQ(f[2].h, 115);
    EXPECT_DOUBLE_EQ(f[2].v, 25);
    const ShadowSettings edge{kEdgeOffsetShadow, 99, 99, 100, 4};
    ASSERT_TRUE(ShadowMatrixFor(edge, kBox, m));
    f = ShadowFrameFor(edge, kBox, m);
    const AIRealPoint want[4] = {{6, 64}, {114, 64}, {114, 16}, {6, 16}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(f[i].h, want[i].h) << i;
        EXPECT_DOUBLE_EQ(f[i].v, want[i].v) << i;
    }
}

TEST(ShadowGeometry, HandlesOfEachKind) {
    struct Case {
        int32_t kind;
        bool corners[4];
    };
    const Case cases[] = {{kDropShadow, {false, false, false, false}},
                          {kBoxShadow, {false, false, false, false}},
                          {kPerspectiveShadow, {true, true, true, true}},
                          {kCastShadow, {true, true, false, false}},
                          {kEdgeOffsetShadow, {true, true, true, true}}};
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(IsShadowHandle(c.kind, i), c.corners[i]) << c.kind << " " << i;
}

TEST(ShadowGeometry, AStraightSegmentGivesOnePatchThatSpansTheFaceOnceMoved) {
    const AIRealBezier line{{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    auto patches = SidePatchesOf(line);
    ASSERT_EQ(patches.size(), 1u);
    SidePatch p = patches[0];
    AIRealMatrix m{};
    MatrixSetTranslate(m, 0, 5);
    MoveSidePatch(p, m);
    // Forward along the segment, back along its moved copy.
    const AIRealPoint want[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(p[i].p.h, want[i].h) << i;
        EXPECT_DOUBLE_EQ(p[i].p.v, want[i].v) << i;
    }
    // The ends are straight: the handles of segments 1 and 2 sit on their anchors.
    EXPECT_DOUBLE_EQ(p[1].out.v, p[1].p.v);
    EXPECT_DOUBLE_EQ(p[2].in.v, p[2].p.v);
}

TEST(ShadowGeometry, ACurvedSegmentGivesFivePiecesThatFollowTheCurve) {
    const AIRealBezier curve{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const auto patches = SidePatchesOf(curve);
    ASSERT_EQ(patches.size(), 5u);
    // Pieces join end to end, from the start to the end of the curve, at
    // parameters 0.2, 0.4, ...: every joint lies on the curve.
    EXPECT_DOUBLE_EQ(patches.front()[0].p.h, 0);
    EXPECT_DOUBLE_EQ(patches.back()[1].p.h, 10);
    for (size_t k = 0; k + 1 < patches.size(); ++k) {
        const AIRealPoint end = patches[k][1].p, start = patches[k + 1][0].p;
        EXPECT_NEAR(end.h, start.h, 1e-12);
        EXPECT_NEAR(end.v, start.v, 1e-12);
        const double t = 0.2 * (k + 1), u = 1 - t;
        EXPECT_NEAR(end.h, 3 * u * t * t * 10 + t * t * t * 10, 1e-9) << k;
        EXPECT_NEAR(end.v, 3 * u * u * t * 10 + 3 * u * t * t * 10, 1e-9) << k;
    }
    // An unmoved patch runs back along its own piece.
    for (const SidePatch& p : patches) {
        EXPECT_DOUBLE_EQ(p[2].p.h, p[1].p.h);
        EXPECT_DOUBLE_EQ(p[3].p.h, p[0].p.h);
        EXPECT_DOUBLE_EQ(p[2].out.h, p[1].in.h);
    }
}

TEST(ShadowGeometry, ThePreviewPlacesTheObjectInItsMiddle) {
    struct Case {
        const char* name;
        float fill;
        double s;
    };
    for (const Case c : {Case{"shadow: two fifths", 0.4f, 0.4 * 399.0 / 100}, Case{"weeding: all", 1, 399.0 / 100}}) {
        SCOPED_TRACE(c.name);
        const PreviewPlacement p = PreviewPlacementFor(kBox, 399, 299, c.fill);
        EXPECT_NEAR(p.s, c.s, 1e-5);
        const AIRealMatrix screen = PreviewScreenMatrix(p, kBox);
        const AIRealPoint lt = Apply(screen, kBox.left, kBox.top), rb = Apply(screen, kBox.right, kBox.bottom);
        // Centred both ways, y pointing down.
        EXPECT_NEAR((lt.h + rb.h) / 2, 399 / 2.0 + 0.5, 1e-3);
        EXPECT_NEAR((lt.v + rb.v) / 2, 299 / 2.0 + 0.5, 1e-3);
        EXPECT_LT(lt.v, rb.v);
        // The draw matrix takes y pointing down: the same pixels for (x, -y).
        const AIRealPoint drawn = Apply(PreviewDrawMatrix(p, kBox), kBox.left, -kBox.top);
        EXPECT_NEAR(drawn.h, lt.h, 1e-4);
        EXPECT_NEAR(drawn.v, lt.v, 1e-4);
    }
    EXPECT_EQ(PreviewPlacementFor(AIRealRect{0, 5, 10, 5}, 399, 299, 1).s, 0) << "no height, no scale";
}

}  // namespace
