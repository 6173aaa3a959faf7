// Document -> sheet -> plotter matrices, the preview matrices and the rounding
// helpers, checked against their closed forms.
#include "plot/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTol = 1e-4;  // the single-precision angles leave ~1e-8 per point

AIRealPoint Apply(const AIRealMatrix& m, double h, double v) { return MatrixXformPoint(m, AIRealPoint{h, v}); }

testing::AssertionResult PointNear(const AIRealPoint& p, double h, double v) {
    if (std::fabs(p.h - h) <= kTol && std::fabs(p.v - v) <= kTol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << p.h << ", " << p.v << "), expected (" << h << ", " << v << ")";
}

#define EXPECT_POINT_NEAR(p, eh, ev) EXPECT_TRUE(PointNear((p), (eh), (ev)))

// Artwork bounds: left 10, top 110, right 210, bottom 10 -> W 200, H 100.
const AIRealRect kBounds{10, 110, 210, 10};
constexpr double W = 200, H = 100;

TEST(PlotMatrix, DocumentToSheetForEveryRotationAndMirror) {
    struct Case {
        int rotation;
        bool mirror;
        // expected sheet point of the document point (x, y), before magnification
        double (*h)(double x, double y);
        double (*v)(double x, double y);
    };
    const Case cases[] = {
        {0, false, [](double x, double) { return x - 10; }, [](double, double y) { return y - 10; }},
        {90, false, [](double, double y) { return y - 10; }, [](double x, double) { return W - (x - 10); }},
        {180, false, [](double x, double) { return W - (x - 10); }, [](double, double y) { return H - (y - 10); }},
        {270, false, [](double, double y) { return H - (y - 10); }, [](double x, double) { return x - 10; }},
        // Mirroring flips across the width on the sheet: W unrotated, H when turned.
        {0, true, [](double x, double) { return W - (x - 10); }, [](double, double y) { return y - 10; }},
        {90, true, [](double, double y) { return H - (y - 10); }, [](double x, double) { return W - (x - 10); }},
        {180, true, [](double x, double) { return x - 10; }, [](double, double y) { return H - (y - 10); }},
        {270, true, [](double, double y) { return y - 10; }, [](double x, double) { return x - 10; }},
    };
    const AIRealPoint samples[] = {{10, 10}, {210, 110}, {60, 35}, {200.5, 12.25}};
    for (const Case& c : cases) {
        PlotMatrixSettings s;
        s.rotation = c.rotation;
        s.mirror = c.mirror;
        AIRealMatrix m;
        MakeMatrixFor(s, kBounds, m);
        for (const AIRealPoint& p : samples) {
            SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " mirror " << c.mirror << " at (" << p.h
                                            << ", " << p.v << ")");
            EXPECT_POINT_NEAR(Apply(m, p.h, p.v), c.h(p.h, p.v), c.v(p.h, p.v));
        }
    }
}

TEST(PlotMatrix, MagnificationPlacementAndFrameFollowTheTurn) {
    PlotMatrixSettings s;
    s.rotation = 90;
    s.hMagnification = 50;
    s.vMagnification = 200;
    s.hOrigin = 7;
    s.vOrigin = 11;
    s.frame = true;
    s.frameMarginWidth = 3;
    s.frameMarginHeight = 4;
    AIRealMatrix m;
    MakeMatrixFor(s, kBounds, m);
    // (x, y) -> ((y - bottom) * 0.5 + 7 + 3, (W - (x - left)) * 2 + 11 + 4)
    EXPECT_POINT_NEAR(Apply(m, 60, 35), 25 * 0.5 + 10, 150 * 2 + 15);
    // Without the frame flag its margins do not count.
    s.frame = false;
    MakeMatrixFor(s, kBounds, m);
    EXPECT_POINT_NEAR(Apply(m, 60, 35), 25 * 0.5 + 7, 150 * 2 + 11);
}

TEST(PlotMatrix, SheetToPlotterForEveryOriginCorner) {
    struct Case {
        int corner;
        int rotation;
        bool frame;
    };
    const Case cases[] = {{0, 0, false}, {0, 90, true}, {1, 0, false}, {1, 270, true}, {2, 0, false}, {2, 90, true}};
    const AIRealPoint origin{5, 7};
    for (const Case& c : cases) {
        PlotMatrixSettings s;
        s.originCorner = c.corner;
        s.rotation = c.rotation;
        s.hMagnification = 150;
        s.vMagnification = 50;
        s.hOrigin = 20;
        s.vOrigin = 30;
        s.frame = c.frame;
        s.frameMarginWidth = 2;
        s.frameMarginHeight = 3;
        const bool turned = c.rotation == 90 || c.rotation == 270;
        const double fW = c.frame ? 2 : 0, fH = c.frame ? 3 : 0;
        AIRealMatrix m;
        MatrixSetIdentity(m);
        MakePlotMatrixFor(s, m, kBounds, origin);
        const double x = 40, y = 25;
        const AIRealPoint got = Apply(m, x, y);
        SCOPED_TRACE(testing::Message() << "corner " << c.corner << " rotation " << c.rotation);
        switch (c.corner) {
            case 0: {  // axes exchanged, and the origin point's two values too
                const double t = static_cast<float>(1.5 * (turned ? H : W));
                EXPECT_POINT_NEAR(got, y + origin.v, 2 * 20 + 2 * fW + t - x + origin.h);
                break;
            }
            case 1: EXPECT_POINT_NEAR(got, x + origin.h, y + origin.v); break;
            case 2: {  // origin point unused
                const double t = static_cast<float>(0.5 * (turned ? W : H));
                EXPECT_POINT_NEAR(got, x, 2 * 30 + 2 * fH + t - y);
                break;
            }
        }
    }
}

TEST(PlotMatrix, PlacedArtworkLandsAtTheRightBottomPlotterOrigin) {
    // The artwork's left-bottom corner on a right-bottom plotter at 1:1 with no
    // placement goes to (origin.v, W + origin.h); its right-bottom corner to (origin.v, origin.h).
    PlotMatrixSettings s;
    AIRealMatrix m;
    MakeMatrixFor(s, kBounds, m);
    MakePlotMatrixFor(s, m, kBounds, AIRealPoint{5, 7});
    EXPECT_POINT_NEAR(Apply(m, 10, 10), 7, W + 5);
    EXPECT_POINT_NEAR(Apply(m, 210, 10), 7, 5);
}

TEST(PlotMatrix, RegistrationMarkCorrections) {
    AIRealMatrix m;
    // Separated area: shifted onto the whole mark area.
    MatrixSetIdentity(m);
    MakeSepTomboMatrixFor(m, AIRealRect{10, 20, 110, 120}, AIRealRect{300, 400, 350, 450});
    EXPECT_POINT_NEAR(Apply(m, 300, 400), 10, 20);

    // Trotec: the longer of the two legs gives the angle.
    MatrixSetIdentity(m);
    MakeTrotecTomboCorrectMatrix(m, AIRealPoint{10, 10}, AIRealPoint{10, 20}, AIRealPoint{10, 40});
    EXPECT_POINT_NEAR(Apply(m, 1, 0), 10, 11);  // rotated a quarter turn, then moved to P0
    MatrixSetIdentity(m);
    MakeTrotecTomboCorrectMatrix(m, AIRealPoint{10, 10}, AIRealPoint{10, 40}, AIRealPoint{20, 10});
    EXPECT_POINT_NEAR(Apply(m, 1, 0), 11, 10);  // d1 straight up minus a quarter turn: no turn

    // Coating unit: any type but 2 and 4 only moves to B.
    const AIRealPoint a{0, 0}, b{100, 50}, c{300, 0};
    const AIRealRect mark{0, 100, 200, 0};
    for (int type : {0, 1, 3, 5}) {
        MatrixSetIdentity(m);
        MakeDktTomboCorrectMatrixFor(m, a, b, c, type, 0, mark);
        EXPECT_POINT_NEAR(Apply(m, 1, 2), 101, 52) << "type " << type;
    }
    // Type 2: turned by the angle of B - A plus a quarter turn.
    MatrixSetIdentity(m);
    MakeDktTomboCorrectMatrixFor(m, AIRealPoint{0, 0}, AIRealPoint{10, 0}, c, 2, 0, mark);
    EXPECT_POINT_NEAR(Apply(m, 1, 0), 10, 1);
    // Type 4: scaled by the found distances over the mark rectangle (300/200, 10/100),
    // then turned by C - A (C is further), then moved to B.
    MatrixSetIdentity(m);
    MakeDktTomboCorrectMatrixFor(m, AIRealPoint{0, 0}, AIRealPoint{0, 10}, AIRealPoint{300, 0}, 4, 0, mark);
    EXPECT_POINT_NEAR(Apply(m, 2, 10), 3, 11);
    // Turned a quarter, the rectangle's sides swap roles: (300/100, 10/200).
    MatrixSetIdentity(m);
    MakeDktTomboCorrectMatrixFor(m, AIRealPoint{0, 0}, AIRealPoint{0, 10}, AIRealPoint{300, 0}, 4, 90, mark);
    EXPECT_POINT_NEAR(Apply(m, 2, 20), 6, 11);
}

TEST(PlotMatrix, SheetToScreenForEveryOriginCorner) {
    PreviewMatrixSettings p;
    p.viewH = 10;
    p.viewV = 20;
    p.zoom = 2;
    p.width = 300;
    p.height = 200;
    const double x = 50, y = 70;
    struct Case {
        int corner;
        double h, v;
    } cases[] = {
        {0, 300 - (x - 10) * 2, 200 - (y - 20) * 2},
        {1, (x - 10) * 2, 200 - (y - 20) * 2},
        {2, (x - 10) * 2, (y - 20) * 2},
    };
    for (const Case& c : cases) {
        PlotMatrixSettings s;
        s.originCorner = c.corner;
        AIRealMatrix m;
        MakeSheet2ScreenMatrixFor(s, p, m);
        EXPECT_POINT_NEAR(Apply(m, x, y), c.h, c.v) << "corner " << c.corner;
        EXPECT_FLOAT_EQ(Sheet2ScreenSizeFor(m, 5), 10);
        EXPECT_FLOAT_EQ(Sheet2ScreenSizeFor(m, -5), -10);
    }
}

TEST(PlotMatrix, PreviewMatricesAgreeOnTheArtwork) {
    // The path-to-screen matrix and the sheet-to-screen matrix after the
    // document-to-sheet matrix put a document point on the same pixel.
    PreviewMatrixSettings p;
    p.viewH = 4;
    p.viewV = 6;
    p.zoom = 1.5;
    p.width = 400;
    p.height = 300;
    for (int corner : {1, 2}) {
        PlotMatrixSettings s;
        s.originCorner = corner;
        s.hOrigin = 12;
        s.vOrigin = 8;
        AIRealMatrix path2Screen, sheet2Screen, doc2Sheet;
        MakePath2ScreenMatrixFor(s, p, kBounds, path2Screen);
        MakeSheet2ScreenMatrixFor(s, p, sheet2Screen);
        MakeMatrixFor(s, kBounds, doc2Sheet);
        if (corner == 2) {
            // The left-top preview shows the sheet turned like the plotter's axes.
            MakePlotMatrixFor(s, doc2Sheet, kBounds, AIRealPoint{0, 0});
        }
        const AIRealPoint viaSheet = MatrixXformPoint(sheet2Screen, Apply(doc2Sheet, 60, 35));
        EXPECT_POINT_NEAR(Apply(path2Screen, 60, 35), viaSheet.h, viaSheet.v) << "corner " << corner;
    }
}

TEST(PlotMatrix, InverseTransformsAndSingularMatrices) {
    AIRealMatrix m{2, 0, 0, 4, 10, 20};
    AIRealRect out;
    ASSERT_EQ(MatrixInvertXformRect(m, AIRealRect{12, 24, 14, 28}, out), 0);
    EXPECT_NEAR(out.left, 1, 1e-12);
    EXPECT_NEAR(out.top, 1, 1e-12);
    EXPECT_NEAR(out.right, 2, 1e-12);
    EXPECT_NEAR(out.bottom, 2, 1e-12);

    const AIRealMatrix singular{1, 2, 2, 4, 0, 0};
    AIRealPoint pt{};
    EXPECT_EQ(MatrixInvertXformRect(singular, AIRealRect{0, 0, 1, 1}, out), kMatrixNotInvertibleErr);
    EXPECT_EQ(MatrixInvertXformPoint(singular, AIRealPoint{1, 1}, pt), kMatrixNotInvertibleErr);
    EXPECT_EQ(Sheet2PathPointFor(singular, m, AIRealPoint{1, 1}, pt), kMatrixNotInvertibleErr);

    // Sheet -> screen -> document undoes document -> screen when both are the same.
    float w = 0, h = 0;
    Sheet2PathSizeFor(m, m, 3, w, h);
    EXPECT_FLOAT_EQ(w, 3);
    EXPECT_FLOAT_EQ(h, 3);
}

TEST(PlotMatrix, RectangleCornersAreNotReordered) {
    AIRealMatrix flip{-1, 0, 0, -1, 0, 0};
    AIRealRect out;
    MatrixXformRect(flip, AIRealRect{1, 2, 3, 4}, out);
    EXPECT_EQ(out.left, -1);
    EXPECT_EQ(out.right, -3);
    SwapRealRect(out);
    EXPECT_EQ(out.left, -3);
    EXPECT_EQ(out.right, -1);
    EXPECT_EQ(out.top, -4);
    EXPECT_EQ(out.bottom, -2);
    AIRect r{5, 9, 1, 2};
    SwapRect(r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.bottom, 9);
}

TEST(PlotMatrix, RealRectToIntegerRect) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{-40000, -32767}, {40000, 32767},     {2.5, 3},
                 {-2.5, -2},       {0.49, 0},          {-0.7, 0},
                 {32766.6, 32767}, {-32767.4, -32766}, {std::numeric_limits<double>::infinity(), 32767}};
    for (const auto& c : cases) {
        AIRect r;
        RealRect2Rect(AIRealRect{c.in, c.in, c.in, c.in}, r);
        EXPECT_EQ(r.left, c.out) << c.in;
        EXPECT_EQ(r.top, c.out) << c.in;
        EXPECT_EQ(r.right, c.out) << c.in;
        EXPECT_EQ(r.bottom, c.out) << c.in;
    }
}

TEST(PlotMatrix, RealPointToIntegerPointKeepsSixteenBits) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.5, 3}, {-2.5, -2}, {100.2, 100}, {32767.4, 32767}, {32768, -32768}, {65541, 5}, {1e300, -1}};
    for (const auto& c : cases) {
        AIIntPoint p;
        RealPoint2Point(AIRealPoint{c.in, -c.in}, p);
        EXPECT_EQ(p.h, c.out) << c.in;
    }
}

TEST(PlotMatrix, PointsToDisplayUnit) {
    const struct {
        const char* unit;
        float points, expected;
    } cases[] = {{"<kUnitInch>", 72, 1.0f},
                 {"<kUnitMm>", 72, 25.4f},
                 {"<kUnitCm>", 72, 2.54f},
                 {"<kUnitPt>", 72, 72},
                 {"", 72, 72},
                 {nullptr, 72, 72}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Point2UnitFor(c.points, c.unit), c.expected) << (c.unit ? c.unit : "(null)");
}

}  // namespace
