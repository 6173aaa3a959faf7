// Matrices, centre angles, orientation, point helpers and the start-point choice.
#include "GeoTestSupport.h"

#include <cmath>

namespace {
using geotest::Code;
using geotest::Corner;

void ExpectMatrix(const ZRKIFMATRIX& m, const ZRKIFMATRIX& e, double tol = 0) {
    EXPECT_NEAR(m.a, e.a, tol);
    EXPECT_NEAR(m.b, e.b, tol);
    EXPECT_NEAR(m.c, e.c, tol);
    EXPECT_NEAR(m.d, e.d, tol);
    EXPECT_NEAR(m.tx, e.tx, tol);
    EXPECT_NEAR(m.ty, e.ty, tol);
}

TEST(Matrix, ConcatAndMap) {
    ZRKIFMATRIX m;
    ZrMiSetMatrixTranslate(&m, 3, 4);
    ZrMiConcatMatrixTranslate(&m, 1, 2);
    ZRPOINT origin{0, 0}, out;
    ZrMiMatrixCalcPoint(&m, &origin, &out);
    EXPECT_EQ(out, (ZRPOINT{4, 6}));

    ZrMiSetMatrixIdentity(&m);
    ZrMiConcatMatrixScale(&m, 2, 3);
    ExpectMatrix(m, {2, 0, 0, 3, 0, 0});

    ZrMiSetMatrix(&m, 1, 0, 0, 1, 5, 0);
    ZrMiConcatMatrixRotate(&m, M_PI / 2);
    ExpectMatrix(m, {0, 1, -1, 0, 0, 5}, 1e-12);

    ZrMiSetMatrixRotate(&m, M_PI / 2);
    ZRPOINT x{1, 0};
    ZrMiMatrixCalcPoint(&m, &x, &x);  // in and out may be the same
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, 1, 1e-12);
}

TEST(Matrix, InverseAndIdentity) {
    ZRKIFMATRIX m{2, 0, 0, 4, 10, 20}, inv{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ZrMiSetInvertMatrix(&m, &inv), 0u);
    ExpectMatrix(inv, {0.5, 0, 0, 0.25, -5, -5});
    ZRKIFMATRIX singular{1, 2, 2, 4, 0, 0}, untouched{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ZrMiSetInvertMatrix(&singular, &untouched), Code(8, 25));
    ExpectMatrix(untouched, {9, 9, 9, 9, 9, 9});

    struct Case {
        ZRKIFMATRIX m;
        int32_t identity;
    } cases[] = {{{1, 0, 0, 1, 0, 0}, 1}, {{1, 0, 0, 1, 0, 1e-12}, 0}, {{1, 0, -0.0, 1, 0, 0}, 1}};
    for (const Case& c : cases) {
        int32_t flag = -1;
        ZrMiIsMatrixIdentity(&c.m, &flag);
        EXPECT_EQ(flag, c.identity);
    }
    ZRRECT r{10, 1, 2, 5};
    ZRPOINT lt, lb, rt, rb;
    ZRKIFMATRIX id;
    ZrMiSetMatrixIdentity(&id);
    ZrMiMatrixCalcRect(&id, &r, &lt, &lb, &rt, &rb);
    EXPECT_EQ(lt, (ZRPOINT{1, 10}));
    EXPECT_EQ(lb, (ZRPOINT{1, 5}));
    EXPECT_EQ(rt, (ZRPOINT{2, 10}));
    EXPECT_EQ(rb, (ZRPOINT{2, 5}));
}

TEST(PointMath, CentreAngleEqualityAndBothSides) {
    ZRARCPOINT arc;
    arc.start = {10, 0};
    arc.center = {0, 0};
    arc.direction = 1;
    EXPECT_DOUBLE_EQ(ZrMiGetCenterAngle(0, 10, 0, arc), 2 * M_PI);
    EXPECT_NEAR(ZrMiGetCenterAngle(0, 0, 10, arc), M_PI / 2, 1e-12);
    EXPECT_NEAR(ZrMiGetCenterAngle(1, 0, 10, arc), 3 * M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(ZrMiGetCenterAngle(0, -10, 0, arc), M_PI);
    arc.direction = 0;
    EXPECT_EQ(ZrMiGetCenterAngle(0, 0, 10, arc), 0);

    ZRPOINT a{1, 1}, b{1, 1.5};
    EXPECT_EQ(ZrMiPointEqual(&a, &a, 0), 1);
    EXPECT_EQ(ZrMiPointEqual(&a, &b, 0), 0);
    EXPECT_EQ(ZrMiPointEqual(&a, &b, 0.5), 1);
    EXPECT_DOUBLE_EQ(ZrMiPointLength(&a, &b), 0.5);

    struct Case {
        double value, limit;
        int32_t sideA, sideB, expected;
    } cases[] = {{0.5, 0.3, 1, 0, 1}, {-0.5, 0.3, 1, 1, 1}, {0.5, 0.3, 1, 1, 0}, {0.2, 0.3, 1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZrMiIsBothSidesCutLine(c.sideA, c.sideB, c.value, c.limit), c.expected) << c.value;
}

TEST(PointMath, SplineThroughPoints) {
    ZRPOINT pts[4] = {{99, 99}, {0, 0}, {10, 0}, {0, 0}};
    ZRPOINT out[64];
    int64_t count = -1;
    ASSERT_EQ(ZrMiSplineToPoints(pts, 2, out, 64, &count), 0u);
    ASSERT_EQ(count, 21);
    for (int64_t i = 0; i < count; ++i) EXPECT_NEAR(out[i].y, 0, 1e-12) << i;
    EXPECT_NEAR(out[20].x, 10, 1e-12);
    EXPECT_NEAR(out[0].x, 10.0 / 21, 1e-12);

    ZRPOINT near[3] = {{0, 0}, {0, 0}, {1, 0}};
    ASSERT_EQ(ZrMiSplineToPoints(near, 2, out, 64, &count), 0u);
    EXPECT_EQ(count, 3);

    // A repeated point is merged instead of dividing by a zero chord.
    ZRPOINT repeated[4] = {{0, 0}, {0, 0}, {0, 0}, {1, 0}};
    ASSERT_EQ(ZrMiSplineToPoints(repeated, 3, out, 64, &count), 0u);
    EXPECT_EQ(count, 3);
    for (int64_t i = 0; i < count; ++i) EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y));

    // A result that does not fit the caller's buffer is refused, nothing written.
    ZRPOINT small[5] = {};
    EXPECT_EQ(ZrMiSplineToPoints(pts, 2, small, 5, &count), kZrErrTooManyPoints);
    EXPECT_EQ(small[0], (ZRPOINT{0, 0}));
    std::vector<ZRPOINT> many(201, ZRPOINT{0, 0});
    for (size_t i = 0; i < many.size(); ++i) many[i] = {static_cast<double>(i), 0};
    std::vector<ZRPOINT> big(21 * 200);
    EXPECT_EQ(ZrMiSplineToPoints(many.data(), 200, big.data(), static_cast<int64_t>(big.size()), &count),
              kZrErrTooManyPoints);
}

class PathMath : public geotest::GeoDocTest {};

TEST_F(PathMath, OrientationOfRectangles) {
    void* ccwBezier = nullptr;
    void* cwBezier = nullptr;
    MakePath({Corner(0, 0), Corner(20, 0), Corner(20, 10), Corner(0, 10)}, 1, &ccwBezier);
    MakePath({Corner(0, 0), Corner(0, 10), Corner(20, 10), Corner(20, 0)}, 1, &cwBezier);
    EXPECT_EQ(ZrMiJudgePathClockwise(ccwBezier), 2);
    EXPECT_EQ(ZrMiJudgePathClockwise(cwBezier), 1);
    void* empty = nullptr;
    MakePath({}, 1, &empty);
    EXPECT_EQ(ZrMiJudgePathClockwise(empty), 0);
    EXPECT_EQ(ZrMiJudgePathClockwise(nullptr), 0);
}

TEST_F(PathMath, StartOfAClosedRectangle) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t closed;
        double expectedFirstX, expectedFirstY;
        int16_t expectedStart;
    } cases[] = {
        {"first long side begins", 0, 1, 20, 10, 0},
        {"mode 5 starts where it ends", 5, 1, 0, 10, 2},
        {"open path unchanged", 0, 0, 20, 0, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* bezier = nullptr;
        // B C D A B' : the long sides are C->D and A->B.
        void* path =
            MakePath({Corner(20, 0), Corner(20, 10), Corner(0, 10), Corner(0, 0), Corner(20, 0)}, c.closed, &bezier);
        ZRKIFMATRIX id;
        ZrMiSetMatrixIdentity(&id);
        int16_t start = -7;
        ASSERT_EQ(ZrMiOptimizeStartSegment(path, &id, c.mode, &start), 0u);
        EXPECT_EQ(start, c.expectedStart);
        ZRBEZIERPOINT first;
        ASSERT_EQ(ZrGiGetBezierPoint(bezier, 0, &first), 0u);
        EXPECT_EQ(first.anchor, (ZRPOINT{c.expectedFirstX, c.expectedFirstY}));
    }
}

}  // namespace
