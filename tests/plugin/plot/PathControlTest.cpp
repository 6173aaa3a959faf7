// Path geometry and the three curve approximations, on a small in-memory path
// suite and the host's Bézier and flattening suites.
#include "plot/PathControl.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/Matrix.h"
#include "support/SameSegment.h"

#include <ArtworkSuites.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// An inch is 72 points or 25.4 mm, so a point is 25.4 / 72 = 0.35277... mm. Steps and the plotter
// range test both convert with it.
constexpr double kMmPerPoint = 0.35277777777777775;

// A path handle of the fake suite points at one of these.
struct FakePath {
    // The anchors in drawing order. The suite callbacks read and edit this vector directly, so a
    // test can look at it after a call without going back through the suite.
    std::vector<AIPathSegment> segments;
    bool closed = true;
};

// Undoes the cast made by H. A handle is just the address of a FakePath, so the path must stay
// alive and must not move while its handle is in use.
FakePath* Of(AIArtHandle h) { return reinterpret_cast<FakePath*>(h); }

// Checks the half-open range from first to first + count. A count of 0 is accepted even at the
// end: with 4 segments, (4, 0) passes and (4, 1) fails.
bool InRange(AIArtHandle h, int32_t first, int32_t count) {
    return first >= 0 && count >= 0 && first + count <= static_cast<int32_t>(Of(h)->segments.size());
}

// The table is filled by position, so the lambdas have to stand in the order in which AIPathSuite
// declares its members. Two callbacks with the same signature could be swapped without the
// compiler noticing.
const AIPathSuite kFakePathSuite = {
    [](AIArtHandle h, int32_t* n) -> SPErr {
        *n = static_cast<int32_t>(Of(h)->segments.size());
        return kNoErr;
    },
    [](AIArtHandle h, int32_t first, int32_t count, AIPathSegment* out) -> SPErr {
        if (!InRange(h, first, count)) return kBadParameterErr;
        for (int32_t i = 0; i < count; ++i) out[i] = Of(h)->segments[first + i];
        return kNoErr;
    },
    [](AIArtHandle h, int32_t first, int32_t count, const AIPathSegment* in) -> SPErr {
        if (!InRange(h, first, count)) return kBadParameterErr;
        for (int32_t i = 0; i < count; ++i) Of(h)->segments[first + i] = in[i];
        return kNoErr;
    },
    [](AIArtHandle h, int32_t before, int32_t count, const AIPathSegment* in) -> SPErr {
        // The count passed is 0 because the new segments need not fit into the present ones; just
        // the insertion point is checked. A position equal to the size passes and appends.
        if (!InRange(h, before, 0)) return kBadParameterErr;
        auto& s = Of(h)->segments;
        s.insert(s.begin() + before, in, in + count);
        return kNoErr;
    },
    [](AIArtHandle h, int32_t first, int32_t count) -> SPErr {
        if (!InRange(h, first, count)) return kBadParameterErr;
        auto& s = Of(h)->segments;
        s.erase(s.begin() + first, s.begin() + first + count);
        return kNoErr;
    },
    [](AIArtHandle h, AIBoolean* closed) -> SPErr {
        *closed = Of(h)->closed;
        return kNoErr;
    },
    [](AIArtHandle h, AIBoolean closed) -> SPErr {
        Of(h)->closed = closed;
        return kNoErr;
    },
    [](AIArtHandle, AIBoolean* guide) -> SPErr {
        *guide = false;
        return kNoErr;
    },
    [](AIArtHandle, AIBoolean) -> SPErr { return kNoErr; },
    [](AIArtHandle h) -> SPErr {
        auto& s = Of(h)->segments;
        std::reverse(s.begin(), s.end());
        // Turning the order round is not enough: the handle that led out of an anchor now leads
        // into it, so the two change places or the curves would change shape.
        for (auto& seg : s) std::swap(seg.in, seg.out);
        return kNoErr;
    },
};

// The values are anchor, incoming handle, outgoing handle and mark byte. With both handles on the
// anchor, the sides between two corners are straight.
AIPathSegment Corner(double h, double v) { return AIPathSegment{{h, v}, {h, v}, {h, v}, 1}; }

// Rectangle in y-up coordinates, clockwise: left-bottom, left-top, right-top, right-bottom.
FakePath Rectangle(double l, double b, double r, double t) {
    // Tests rely on these indexes: segment 2 is the right-top corner, and the closing side runs
    // from segment 3 back to segment 0.
    return FakePath{{Corner(l, b), Corner(l, t), Corner(r, t), Corner(r, b)}, true};
}

// The handle borrows the path and owns nothing, so it takes an lvalue; a temporary path would not
// bind to it.
AIArtHandle H(FakePath& p) { return reinterpret_cast<AIArtHandle>(&p); }

// Host memory blocks from the C heap.
SPBasicSuite MakeHeapBasicSuite() {
    // Value-initialised, so the callbacks not set below stay null. Code under test that needs
    // another one of them has to have it added here.
    SPBasicSuite s{};
    s.AllocateBlock = [](size_t size, void** block) -> SPErr {
        *block = std::malloc(size);
        return *block ? kNoErr : kSPOutOfMemoryError;
    };
    s.FreeBlock = [](void* block) -> SPErr {
        std::free(block);
        return kNoErr;
    };
    // When std::realloc fails it leaves the old block allocated, so on an error the caller still
    // owns what it passed in.
    s.ReallocateBlock = [](void* block, size_t size, void** grown) -> SPErr {
        *grown = std::realloc(block, size);
        return *grown ? kNoErr : kSPOutOfMemoryError;
    };
    return s;
}
// The global suite pointer is aimed at this object, so it has static storage and outlives the
// fixtures that use it.
const SPBasicSuite kHeapBasicSuite = MakeHeapBasicSuite();

// Swaps the global suite pointers and the global state for test doubles around each test. Tests
// declared with TEST instead of TEST_F run without this and see the globals as they find them.
class PathControlTest : public testing::Test {
  protected:
    void SetUp() override {
        // The values follow the member order of saved_: path, bezier, construction, basic. They
        // have to be read before the assignments below overwrite the globals.
        saved_ = {sAIPath, sAIRealBezier, sAIPathConstruction, sSPBasic};
        sSPBasic = &kHeapBasicSuite;
        sAIPath = &kFakePathSuite;
        sAIRealBezier = ArtworkRealBezierSuite();
        sAIPathConstruction = ArtworkPathConstructionSuite();
        savedGlobals_ = g;
        // A fresh Globals for each test, so a flag such as Mirror set in one test cannot reach the
        // next.
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
    }
    // Restores the pointers whatever the test did to them, so a test may replace a suite, or set
    // it to null, without cleaning up after itself.
    void TearDown() override {
        sAIPath = saved_.path;
        sAIRealBezier = saved_.bezier;
        sAIPathConstruction = saved_.construction;
        sSPBasic = saved_.basic;
        // g is put back while globals_ still exists; the object is destroyed later, together with
        // the fixture, so g does not point at freed memory in between.
        g = savedGlobals_;
    }

    struct {
        const AIPathSuite* path;
        const void* bezier;
        const void* construction;
        const SPBasicSuite* basic;
    } saved_{};
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
    // The values are a, b, c, d, tx, ty. Under this matrix document points and plotter-space
    // points have the same coordinates.
    const AIRealMatrix identity_{1, 0, 0, 1, 0, 0};
};

// Converts points to plotter steps, where step is the size of one step in millimetres. 100 points
// at 0.025 give 35.278 / 0.025, about 1411.1. The result is not rounded, and the elements are
// compared with the fraction in place.
double Steps(double points, float step) { return points * kMmPerPoint / step; }

TEST(PathSegmentNumbers, WrapAroundTheClosedPath) {
    // Segment 3 of 4 is followed by 0, and segment 0 is preceded by 3. In a path of one segment,
    // that segment is its own neighbour on both sides.
    const struct {
        int16_t n, count, next, previous;
    } cases[] = {{0, 4, 1, 3}, {3, 4, 0, 2}, {1, 4, 2, 0}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextSegmentNumber(c.n, c.count), c.next) << c.n << "/" << c.count;
        EXPECT_EQ(PreSegmentNumber(c.n, c.count), c.previous) << c.n << "/" << c.count;
    }
}

// The angle is the turn at b from the direction of a to the direction of c, positive when
// anticlockwise with y up. It lies above -pi and at most at pi, which the sums and bounds in the
// tests below depend on.
TEST(PathAngles, SignedAngleAtTheMiddlePoint) {
    const struct {
        AIRealPoint a, b, c;
        double angle;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, M_PI / 2},                                // anticlockwise quarter
        {{0, 1}, {0, 0}, {1, 0}, -M_PI / 2},                               // clockwise quarter
        {{-1, 0}, {0, 0}, {1, 0}, M_PI},                                   // straight on: +pi, never -pi
        {{1, 0}, {0, 0}, {-1, 0}, M_PI},     {{0, 0}, {0, 0}, {1, 0}, 0},  // two equal points give 0
        {{1, 0}, {0, 0}, {1, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcAngleOfThreePoints(c.a, c.b, c.c), c.angle, 1e-12)
            << "(" << c.a.h << "," << c.a.v << ") (" << c.c.h << "," << c.c.v << ")";
}

// The inside test as the sum of the angles the edges make at the point.
uint8_t InsideByAngleSum(const std::vector<AIRealPoint>& outline, const AIRealPoint& point) {
    // Around an inside point the edges of a simple closed outline turn through a full circle, plus
    // or minus 2 pi; around an outside point the turns cancel to 0. The centre of a square
    // collects four quarter turns.
    double sum = 0;
    // Writing k + 1 < size keeps the unsigned index right for an empty outline, where size - 1
    // would wrap. One point has no edges and sums to 0. An outline that does not end on its first
    // anchor gets no closing edge.
    for (size_t k = 0; k + 1 < outline.size(); ++k) sum += CalcAngleOfThreePoints(outline[k], point, outline[k + 1]);
    // The bound is the float nearest to pi, about 8.7e-8 above pi itself, so a sum of just pi
    // counts as outside. A sum that is not a number fails the comparison and also gives 0.
    return std::fabs(sum) > static_cast<double>(3.1415927410125732f) ? 1 : 0;
}

// Outlines closed and open, both ways round, with repeated anchors, a loop
// round twice and a self-crossing one, at points spread over and around them,
// on their anchors, on their edges and on the lines through their edges.
TEST(PathInside, SameAsTheSumOfAngles) {
    // The seed is fixed, so the same points come up in each run. Adding or moving a call of next()
    // changes the points that follow it.
    uint64_t seed = 11;
    auto next = [&] {
        // A linear congruential step; the unsigned product wraps modulo 2^64, which the language
        // defines.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and dividing by 2^53
        // gives a value from 0 up to but not including 1.
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    using Outline = std::vector<AIRealPoint>;
    // Direction matters for points on an edge. That edge adds +pi either way round, while the rest
    // of a square adds +pi or -pi, so the sum is 2 pi for one direction and 0 for the other.
    auto reversed = [](Outline o) { return Outline(o.rbegin(), o.rend()); };
    const Outline square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const Outline ell{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}};
    const Outline bow{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    Outline twice = square;
    // The second lap leaves out its first anchor, since the first lap already ends there: 5 + 4 =
    // 9 points. The angles about an inside point then add up to 4 pi.
    twice.insert(twice.end(), square.begin() + 1, square.end());
    Outline wobbly;
    // k runs to 40 inclusive, giving 41 points, the last at the same angle as the first but with
    // its own random radius between 5 and 7.
    for (int k = 0; k <= 40; ++k) {
        const double t = k * 2 * M_PI / 40, r = 5 + 2 * next();
        wobbly.push_back({10 + r * std::cos(t), 10 + r * std::sin(t)});
    }
    // Closes the outline exactly. The last radius differs from the first, and even with equal
    // radii the sine of 2 pi is not quite 0 in floating point.
    wobbly.back() = wobbly.front();
    // There is no edge from the last anchor back to the first, so the sum lacks that edge's angle.
    const Outline open{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Outline repeats{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}};
    const Outline fractions{{0.1, 0.3}, {7.7, 0.3}, {7.7, 9.1}, {0.1, 0.3}};
    const struct {
        const char* name;
        Outline outline;
    } cases[] = {
        {"square", square},
        {"square the other way", reversed(square)},
        {"concave", ell},
        {"concave reversed", reversed(ell)},
        {"self-crossing", bow},
        {"round twice", twice},
        {"curve-like", wobbly},
        {"curve-like reversed", reversed(wobbly)},
        {"open", open},
        {"open reversed", reversed(open)},
        {"repeated anchors", repeats},
        {"thin triangle", fractions},
        {"one point", {{1, 1}}},
        {"one edge", {{0, 0}, {10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AIRealPoint> points;
        // The points spread over -5 to 25 in both directions, which covers the outlines, at most
        // 20 wide, and a margin around them.
        for (int k = 0; k < 400; ++k) points.push_back({-5 + 30 * next(), -5 + 30 * next()});
        for (size_t k = 0; k < c.outline.size(); ++k) {
            const AIRealPoint& a = c.outline[k];
            // The index wraps, so an open outline also gets points along its missing closing edge.
            // For a closed one this last pair has no length and just repeats the same anchor.
            const AIRealPoint& b = c.outline[(k + 1) % c.outline.size()];
            points.push_back(a);
            // t places the point along the line from a to b; -0.5 and 1.5 lie beyond its ends. For
            // the edge (0,0) to (10,0), t = 0.25 gives (2.5, 0), and an offset of 1e-7 moves that
            // to (2.5, 1e-6), since the offset scales with the edge's length.
            for (const double t : {0.5, 0.25, 1.0 / 3, -0.5, 1.5, 0.5 + 1e-12}) {
                points.push_back({a.h + t * (b.h - a.h), a.v + t * (b.v - a.v)});
                // Just off the edge, either side.
                for (const double off : {1e-13, -1e-13, 1e-7, -1e-7})
                    points.push_back(
                        {a.h + t * (b.h - a.h) - off * (b.v - a.v), a.v + t * (b.v - a.v) + off * (b.h - a.h)});
            }
            // On the lines through the anchors, along and across the sheet.
            points.push_back({a.h + 3, a.v});
            points.push_back({a.h - 3, a.v});
            points.push_back({a.h, a.v + 3});
        }
        points.push_back({std::nan(""), 1});
        // The first disagreement ends the whole test, with the outline's name from the trace and
        // the point's coordinates in the message.
        for (const AIRealPoint& p : points)
            ASSERT_EQ(IsPointInsideOutline(c.outline, p), InsideByAngleSum(c.outline, p)) << p.h << "," << p.v;
    }
    // A point with an anchor not a number.
    const Outline odd{{0, 0}, {10, 0}, {std::nan(""), 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(IsPointInsideOutline(odd, AIRealPoint{5, 5}), InsideByAngleSum(odd, AIRealPoint{5, 5}));
}

TEST_F(PathControlTest, StraightnessWithinATenthOfADegree) {
    // The tangent times 30 is the height, about 0.105, that puts a handle 30 along the chord at
    // exactly 0.2 degree, twice the tolerance.
    const double off = std::tan(0.2 * M_PI / 180) * 30;  // a handle 0.2 degree off the chord
    const struct {
        AIRealBezier b;
        uint8_t straight;
    } cases[] = {
        {{{0, 0}, {30, 0}, {70, 0}, {100, 0}}, 1},  // handles on the chord
        {{{0, 0}, {0, 0}, {100, 0}, {100, 0}}, 1},  // handles retracted
        {{{0, 0}, {30, off}, {70, 0}, {100, 0}}, 0}, {{{0, 0}, {0, 55}, {45, 100}, {100, 100}}, 0},
        {{{0, 0}, {-30, 0}, {70, 0}, {100, 0}}, 0},  // handle pointing backwards
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(IsStraightLine(cases[i].b), cases[i].straight) << i;
}

// The test written out with its three angles measured every time: the
// straight-line test gives the same answer for every curve, however near its
// bounds (0.1 degree at the handles, pi within 0.1 degree at the middle).
TEST_F(PathControlTest, StraightnessEqualsMeasuringEveryAngle) {
    // The reference answer. The curve counts as straight when its middle point sees the two ends
    // in opposite directions and both handles leave along the chord.
    auto measured = [](const AIRealBezier& b) -> uint8_t {
        AIRealPoint mid{};
        ArtworkRealBezierSuite()->BezierEvaluate(&b, 0.5, &mid);
        double atMid = CalcAngleOfThreePoints(b.p0, mid, b.p3);
        // Moves the angle into the range from 0 to 2 pi, so both sides of straight lie next to
        // each other: -3.1410 becomes 3.1422, inside the bounds, instead of landing far below
        // them.
        if (atMid < 0) atMid += static_cast<double>(6.2831854820251465f);
        // The condition is written as a negated range, so a middle angle that is not a number is
        // rejected here. The two comparisons below would let one through.
        if (!(atMid >= 3.1398474117120108 && atMid <= 3.1433380703131357)) return 0;
        const double tenth = static_cast<double>(0.0017453293005625407f);
        // A handle retracted onto its anchor passes, because the angle is 0 when two of the points
        // are equal.
        if (std::fabs(CalcAngleOfThreePoints(b.p1, b.p0, b.p3)) > tenth) return 0;
        if (std::fabs(CalcAngleOfThreePoints(b.p2, b.p3, b.p0)) > tenth) return 0;
        return 1;
    };
    std::vector<AIRealBezier> curves;
    uint64_t seed = 99;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;  // [-0.5, 0.5)
    };
    // At the outer scales the product of two coordinates is of the order of 1e-300 or 1e300, close
    // to the ends of what a double can hold. An answer that depends on such products must survive
    // both.
    for (double scale : {1e-150, 1e-3, 1.0, 250.0, 1e6, 1e150}) {
        for (int i = 0; i < 400; ++i) {
            const AIRealPoint p0{next() * scale, next() * scale}, p3{next() * scale, next() * scale};
            const double dh = p3.h - p0.h, dv = p3.v - p0.v;
            // Handles along the chord turned by angles around the bounds (in
            // radians: 0.001, 0.0017453, 0.01 and between), either way, or backwards.
            const double angles[] = {0,     0.0005, 0.001, 0.0015, 0.0017453293, 0.00174533, 0.002,
                                     0.005, 0.01,   0.05,  1,      3.14};
            // The two indexes run through all 144 pairs of angles within the 400 rounds. Round 14
            // has a1 = -0.001 and a2 = +0.0005.
            const double a1 = angles[i % 12] * (i % 2 ? 1 : -1), a2 = angles[(i / 12) % 12] * (i % 3 ? 1 : -1);
            // The handle lengths as fractions of the chord, from 0.1 up to 0.6.
            const double k1 = 0.1 + (next() + 0.5) * 0.5, k2 = 0.1 + (next() + 0.5) * 0.5;
            // The chord vector turned by a1, scaled by k1 and laid off from p0, so the handle
            // makes the angle a1 with the chord.
            const AIRealPoint p1{p0.h + k1 * (dh * std::cos(a1) - dv * std::sin(a1)),
                                 p0.v + k1 * (dh * std::sin(a1) + dv * std::cos(a1))};
            // Subtracted from p3, so this handle points back towards p0. An angle of 0 puts it on
            // the chord.
            const AIRealPoint p2{p3.h - k2 * (dh * std::cos(a2) - dv * std::sin(a2)),
                                 p3.v - k2 * (dh * std::sin(a2) + dv * std::cos(a2))};
            curves.push_back({p0, p1, p2, p3});
            curves.push_back({p0, p0, p2, p3});  // a retracted handle
            curves.push_back({p0, p1, p2, p0});  // a loop
            curves.push_back({p0, {next() * scale, next() * scale}, {next() * scale, next() * scale}, p3});
        }
    }
    const double nan = std::nan("");
    // The last three curves hold a coordinate that is not a number, coordinates below the smallest
    // normal double, and coordinates whose squares overflow to infinity.
    curves.push_back({{0, 0}, {nan, 0}, {2, 0}, {3, 0}});
    curves.push_back({{0, 0}, {1e-320, 0}, {2e-320, 0}, {3e-320, 0}});
    curves.push_back({{0, 0}, {1e200, 1e200}, {2e200, 0}, {3e200, 0}});
    for (size_t i = 0; i < curves.size(); ++i) ASSERT_EQ(IsStraightLine(curves[i]), measured(curves[i])) << i;
}

// The angle goes from the first curve's incoming handle round to the second curve's outgoing one
// and is reported between 0 and 2 pi. A turn of -pi/2, as CalcAngleOfThreePoints would give it,
// therefore reads 3 pi/2 here.
TEST_F(PathControlTest, AngleAtTheJointOfTwoCurves) {
    const AIRealBezier first{{0, 0}, {30, 0}, {70, 0}, {100, 0}};
    const AIRealBezier straightOn{{100, 0}, {130, 0}, {170, 0}, {200, 0}};
    const AIRealBezier turnLeft{{100, 0}, {100, 30}, {100, 70}, {100, 100}};
    EXPECT_NEAR(CalcAngleOfBezier(first, straightOn), M_PI, 1e-6);
    // From the incoming handle (behind the joint) to the outgoing one (up): clockwise quarter.
    EXPECT_NEAR(CalcAngleOfBezier(first, turnLeft), 3 * M_PI / 2, 1e-6);
    // Retracted handles: the curve points near the joint stand in for them.
    const AIRealBezier retracted{{0, 0}, {0, 0}, {100, 0}, {100, 0}};
    const AIRealBezier retractedUp{{100, 0}, {100, 0}, {100, 100}, {100, 100}};
    EXPECT_NEAR(CalcAngleOfBezier(retracted, retractedUp), 3 * M_PI / 2, 1e-6);
}

// The first spline takes points 0, 1, 2; each later one starts at the middle point of the spline
// before it and takes the next two new points. With 7 points that is 0-1-2, 1-3-4, 3-5-6. A point
// left over at the end becomes a point element, and two points make no spline.
TEST(PathSpline, ElementsFromFlattenedPoints) {
    const float step = 0.025f;
    auto pts = [](int n) {
        std::vector<AIRealPoint> p;
        // The points lie on a parabola, (0,0), (10,1), (20,4) and so on, so no two share a
        // coordinate and a wrong index shows up in the comparison.
        for (int i = 0; i < n; ++i) p.push_back(AIRealPoint{i * 10.0, i * i * 1.0});
        return p;
    };
    struct Expected {
        int32_t type;
        int a, b, c;  // indexes of the points (b, c unused for a point element)
    };
    const struct {
        int n;
        std::vector<Expected> elements;
    } cases[] = {
        {2, {{kDrawPoint, 0, 0, 0}, {kDrawPoint, 1, 0, 0}}},
        {3, {{kDrawSpline, 0, 1, 2}}},
        {4, {{kDrawSpline, 0, 1, 2}, {kDrawPoint, 3, 0, 0}}},
        {5, {{kDrawSpline, 0, 1, 2}, {kDrawSpline, 1, 3, 4}}},
        {7, {{kDrawSpline, 0, 1, 2}, {kDrawSpline, 1, 3, 4}, {kDrawSpline, 3, 5, 6}}},
    };
    for (const auto& c : cases) {
        const auto p = pts(c.n);
        DrawDataBlock block;
        // Starts at a value no result can have, so a count that was not written is noticed.
        int64_t count = -1;
        SplineElementsFromPoints(p, step, block, count);
        // Stops the test before the loop would read elements that are not there.
        ASSERT_EQ(count, static_cast<int64_t>(c.elements.size())) << c.n << " points";
        for (size_t i = 0; i < c.elements.size(); ++i) {
            const DrawData& d = block[i];
            const Expected& e = c.elements[i];
            SCOPED_TRACE(testing::Message() << c.n << " points, element " << i);
            EXPECT_EQ(d.type, e.type);
            EXPECT_DOUBLE_EQ(d.x1, Steps(p[e.a].h, step));
            EXPECT_DOUBLE_EQ(d.y1, Steps(p[e.a].v, step));
            if (e.type == kDrawSpline) {
                EXPECT_DOUBLE_EQ(d.x2, Steps(p[e.b].h, step));
                EXPECT_DOUBLE_EQ(d.x3, Steps(p[e.c].h, step));
                EXPECT_DOUBLE_EQ(d.y3, Steps(p[e.c].v, step));
            }
        }
    }
}

// A flattener that returns the curve at fixed quarters, to hand the spline
// approximation exactly five points.
const AIPathConstructionSuite kQuarterFlattener = {[](int32_t n, const AIPathSegment* s, AIReal, AIReal, int32_t* count,
                                                      AIRealPoint** points, AIPathConstructionMemoryAlloc alloc,
                                                      AIPathConstructionMemoryDispose) -> SPErr {
    if (n != 2) return kBadParameterErr;
    // The curve between two segments runs from the first anchor over its outgoing handle and the
    // second one's incoming handle to the second anchor. The outer two handles play no part.
    const AIRealBezier b{s[0].p, s[0].out, s[1].in, s[1].p};
    *points = static_cast<AIRealPoint*>(alloc(5 * sizeof(AIRealPoint)));
    // The parameters are 0, 0.25, 0.5, 0.75 and 1. The array comes from the caller's own allocator
    // and is handed over, so the caller has to release it.
    for (int i = 0; i < 5; ++i) ArtworkRealBezierSuite()->BezierEvaluate(&b, i / 4.0, &(*points)[i]);
    // Off by a little at the ends: the approximation must put the exact anchors back.
    (*points)[0].h += 0.001;
    (*points)[4].v -= 0.001;
    *count = 5;
    return kNoErr;
}};

TEST_F(PathControlTest, SplineFromFiveFlattenedPoints) {
    sAIPathConstruction = &kQuarterFlattener;
    AIPathSegment s0{{0, 0}, {0, 0}, {0, 55}, 1}, s1{{100, 100}, {45, 100}, {100, 100}, 1};
    // Doubles both directions, so the test can tell whether the matrix is applied before the curve
    // is flattened and converted to steps.
    const AIRealMatrix scale{2, 0, 0, 2, 0, 0};  // into plotter space first
    DrawDataBlock block;
    int64_t count = 0;
    ASSERT_EQ(BezierToSpline(s0, s1, scale, 0.025f, block, count), 0);
    ASSERT_EQ(count, 2);
    // The control points after doubling: the handle (0, 55) becomes (0, 110) and (45, 100) becomes
    // (90, 200).
    const AIRealBezier b{{0, 0}, {0, 110}, {90, 200}, {200, 200}};
    AIRealPoint p[5];
    for (int i = 0; i < 5; ++i) ArtworkRealBezierSuite()->BezierEvaluate(&b, i / 4.0, &p[i]);
    // The exact anchors are expected, not the flattener's ends. Its shift of 0.001 point is about
    // 0.014 steps, far more than the tolerance of 1e-9.
    p[0] = {0, 0};
    p[4] = {200, 200};
    const int expected[2][3] = {{0, 1, 2}, {1, 3, 4}};
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(block[e].type, kDrawSpline);
        EXPECT_NEAR(block[e].x1, Steps(p[expected[e][0]].h, 0.025f), 1e-9) << e;
        EXPECT_NEAR(block[e].y1, Steps(p[expected[e][0]].v, 0.025f), 1e-9) << e;
        EXPECT_NEAR(block[e].x2, Steps(p[expected[e][1]].h, 0.025f), 1e-9) << e;
        EXPECT_NEAR(block[e].y2, Steps(p[expected[e][1]].v, 0.025f), 1e-9) << e;
        EXPECT_NEAR(block[e].x3, Steps(p[expected[e][2]].h, 0.025f), 1e-9) << e;
        EXPECT_NEAR(block[e].y3, Steps(p[expected[e][2]].v, 0.025f), 1e-9) << e;
    }
    // The segments are left in plotter space.
    EXPECT_EQ(s1.p.h, 200);
    // The segments are passed by reference and changed, so a caller that still needs the document
    // coordinates has to keep a copy.
    EXPECT_EQ(s0.out.v, 110);
}

TEST_F(PathControlTest, StraightCurveIsOneStraightPieceInEveryApproximation) {
    using Approximation =
        int32_t (*)(AIPathSegment&, AIPathSegment&, const AIRealMatrix&, float, DrawDataBlock&, int64_t&);
    // The three approximations share one signature, so a single table drives them. The chord in
    // the test runs along (90, 120) and the handles stand 30, 40 in from its ends, which is the
    // same direction.
    const struct {
        const char* name;
        Approximation f;
    } cases[] = {{"lines", BezierToLine}, {"arcs", BezierToArc}, {"splines", BezierToSpline}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles on the chord, not at the anchors.
        AIPathSegment s0{{10, 20}, {10, 20}, {40, 60}, 1}, s1{{100, 140}, {70, 100}, {100, 140}, 1};
        DrawDataBlock block;
        int64_t count = 0;
        ASSERT_EQ(c.f(s0, s1, identity_, 0.025f, block, count), 0);
        ASSERT_EQ(count, 2);
        // A straight piece is two point elements, the start anchor and the end anchor, in the
        // spline and arc versions too.
        EXPECT_EQ(block[0].type, kDrawPoint);
        EXPECT_EQ(block[1].type, kDrawPoint);
        EXPECT_NEAR(block[0].x1, Steps(10, 0.025f), 1e-9);
        EXPECT_NEAR(block[0].y1, Steps(20, 0.025f), 1e-9);
        EXPECT_NEAR(block[1].x1, Steps(100, 0.025f), 1e-9);
        EXPECT_NEAR(block[1].y1, Steps(140, 0.025f), 1e-9);
        // Handles retracted onto the anchors.
        EXPECT_EQ(s0.out.h, s0.p.h);
        EXPECT_EQ(s0.out.v, s0.p.v);
        EXPECT_EQ(s1.in.h, s1.p.h);
        EXPECT_EQ(s1.in.v, s1.p.v);
    }
}

TEST_F(PathControlTest, LineApproximationFollowsTheCurve) {
    // The handles are 0.55228 times the radius long, so this is nearly a quarter circle of radius
    // 100 about (100, 0), rising steeply from the origin.
    AIPathSegment s0{{0, 0}, {0, 0}, {0, 55.228}, 1}, s1{{100, 100}, {44.772, 100}, {100, 100}, 1};
    DrawDataBlock block;
    int64_t count = 0;
    ASSERT_EQ(BezierToLine(s0, s1, identity_, 0.025f, block, count), 0);
    // Also guards the look at block[count - 1] below.
    ASSERT_GT(count, 10);
    EXPECT_EQ(block[0].x1, 0);
    EXPECT_NEAR(block[count - 1].x1, Steps(100, 0.025f), 1e-9);
    const AIRealBezier b{{0, 0}, {0, 55.228}, {44.772, 100}, {100, 100}};
    for (int64_t i = 0; i < count; ++i) {
        // Every point is on the curve's side of the chord, never beyond the control polygon.
        EXPECT_EQ(block[i].type, kDrawPoint);
        // The chord is the diagonal where x equals y and the curve bulges above it, so no point
        // may have an x greater than its y beyond rounding.
        EXPECT_LE(block[i].x1, block[i].y1 + 1e-9) << i;
    }
    (void)b;
}

// The line points of two segments brought into the plotter space one at a
// time are BezierToLine's elements, bit for bit: straight curves, real
// curves, a curve longer than the flattening's longest piece and a point,
// as they stand and under a matrix that turns and moves; a segment beyond the
// plotter's range is refused as BezierToLine refuses it.
TEST_F(PathControlTest, LinePointsOfPlotterSegmentsAreTheLineElements) {
    // The generator has a fixed seed, but the standard leaves the distribution's method open, so
    // another standard library may produce other coordinates.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> d(-300, 300);
    auto point = [&] { return AIRealPoint{d(random), d(random)}; };
    std::vector<std::pair<AIPathSegment, AIPathSegment>> curves = {
        {{{10, 20}, {10, 20}, {40, 60}, 1}, {{100, 140}, {70, 100}, {100, 140}, 1}},
        {{{0, 0}, {0, 0}, {0, 55.228}, 1}, {{100, 100}, {44.772, 100}, {100, 100}, 1}},
        {{{0, 0}, {0, 0}, {0, 0}, 1}, {{250000, 0}, {250000, 0}, {250000, 0}, 1}},
        {{{5, 5}, {5, 5}, {5, 5}, 1}, {{5, 5}, {5, 5}, {5, 5}, 1}},
        // Handles equal to their anchors but for the sign of a zero.
        {{{0, 5}, {0, 5}, {-0.0, 5}, 1}, {{100, 0}, {100, -0.0}, {100, 0}, 1}},
        // Handles at their anchors, the curve folded back on itself.
        {{{0, 0}, {0, 0}, {0, 0}, 1}, {{0, 0}, {30, 40}, {0, 0}, 1}},
    };
    for (int i = 0; i < 200; ++i) {
        const AIRealPoint a = point(), b = point();
        // Every other curve straight, its handles at the anchors.
        if (i % 2 == 0) curves.push_back({{a, a, a, 1}, {b, b, b, 1}});
        else curves.push_back({{a, point(), point(), 0}, {b, point(), point(), 0}});
    }
    // A rotation without scaling, since 0.8 squared plus 0.6 squared is 1, followed by a shift.
    const AIRealMatrix turned{0.8, 0.6, -0.6, 0.8, 35.5, -12.25};
    for (const float step : {0.025f, 0.01f}) {
        // Runs through the list twice: the first half of the indexes uses the identity, the second
        // half the turned matrix.
        for (size_t j = 0; j < 2 * curves.size(); ++j) {
            const size_t i = j % curves.size();
            // Each curve as it stands, and turned.
            const AIRealMatrix& m = j < curves.size() ? identity_ : turned;
            SCOPED_TRACE(j);
            // BezierToLine changes the segments it is given, so it works on copies and the second
            // route below starts again from the untouched originals.
            AIPathSegment s0 = curves[i].first, s1 = curves[i].second;
            DrawDataBlock block;
            int64_t count = 0;
            ASSERT_EQ(BezierToLine(s0, s1, m, step, block, count), 0);
            AIPathSegment t0 = curves[i].first, t1 = curves[i].second;
            // Each segment is converted in place on its own, without knowing its neighbour. The
            // two meet again in PlotterCurveLinePoints.
            ASSERT_EQ(PlotterSpaceSegment(t0, m, step), 0);
            ASSERT_EQ(PlotterSpaceSegment(t1, m, step), 0);
            // The test receives a pointer to a vector it does not own or free, and reads it before
            // the next call.
            const std::vector<AIRealPoint>* points = nullptr;
            ASSERT_EQ(PlotterCurveLinePoints(t0, t1, &points), 0);
            ASSERT_EQ(static_cast<int64_t>(points->size()), count);
            for (int64_t k = 0; k < count; ++k) {
                const AIRealPoint& p = (*points)[static_cast<size_t>(k)];
                ASSERT_EQ(PlotterSteps(p.h, step), block[static_cast<size_t>(k)].x1) << k;
                ASSERT_EQ(PlotterSteps(p.v, step), block[static_cast<size_t>(k)].y1) << k;
            }
        }
    }
    // 1e9 points at 0.025 mm are about 1.4e10 steps, well above the 32-bit limit of 2147483647.
    AIPathSegment far{{1e9, 0}, {1e9, 0}, {1e9, 0}, 1}, near{{0, 0}, {0, 0}, {0, 0}, 1};
    DrawDataBlock block;
    int64_t count = 0;
    AIPathSegment farCopy = far;
    EXPECT_EQ(BezierToLine(near, farCopy, identity_, 0.025f, block, count), kQVFixedOverflowErr);
    EXPECT_EQ(PlotterSpaceSegment(far, identity_, 0.025f), kQVFixedOverflowErr);
}

// A segment is within the plotter's range when every one of its six
// coordinates is at most 2^31 - 1 steps from the origin: checked at the
// doubles around the limit, in each place, and for coordinates that are not
// numbers.
TEST_F(PathControlTest, PlotterRangeEndsAtTheLastStepOfThirtyTwoBits) {
    constexpr double kLimit = 2147483647.0;
    for (const float step : {0.025f, 0.01f, 0.1f}) {
        SCOPED_TRACE(step);
        // Steps solved for the coordinate: at 0.025 the limit lies near 152 million points.
        // Rounding can put this value a few doubles to either side of the true limit.
        const double edge = kLimit * step / kMmPerPoint;
        for (int place = 0; place < 6; ++place) {
            // The other five coordinates stay small, so the one at this place alone decides the
            // outcome.
            auto segmentWith = [&](double v) {
                AIPathSegment s{{1, 2}, {3, 4}, {5, 6}, 1};
                double* coordinates[] = {&s.p.h, &s.p.v, &s.in.h, &s.in.v, &s.out.h, &s.out.v};
                *coordinates[place] = v;
                return s;
            };
            double v = edge;
            // Goes back 30 neighbouring doubles, after which the loop below goes forward 60, so
            // the limit is crossed within the run.
            for (int k = 0; k < 30; ++k) v = std::nextafter(v, 0.0);
            for (int k = 0; k < 60; ++k, v = std::nextafter(v, 1e300))
                for (const double signed_ : {v, -v}) {
                    AIPathSegment s = segmentWith(signed_);
                    // The expected answer comes from the rounded quotient itself, not from edge,
                    // so the limit is exact to the last double. Being on the limit is still
                    // inside.
                    const bool inside = std::fabs(Steps(signed_, step)) <= kLimit;
                    ASSERT_EQ(PlotterSpaceSegment(s, identity_, step), inside ? 0 : kQVFixedOverflowErr)
                        << place << " " << signed_;
                }
            // Comparing not-a-number with the limit is false, so a check that just asks whether
            // the value is too large would let it pass; it has to be refused like infinity.
            for (const double odd : {std::nan(""), std::numeric_limits<double>::infinity()}) {
                AIPathSegment s = segmentWith(odd);
                EXPECT_EQ(PlotterSpaceSegment(s, identity_, step), kQVFixedOverflowErr) << place;
            }
        }
    }
}

TEST_F(PathControlTest, QuarterCircleIsOneArc) {
    // 0.5522847498 is 4/3 times (sqrt(2) - 1), the usual handle length for a quarter of a unit
    // circle.
    const double r = 100, k = 0.5522847498 * r;
    AIPathSegment s0{{r, 0}, {r, 0}, {r, k}, 0}, s1{{0, r}, {k, r}, {0, r}, 0};
    DrawDataBlock block;
    int64_t count = 0;
    ASSERT_EQ(BezierToArc(s0, s1, identity_, 0.025f, block, count), 0);
    ASSERT_EQ(count, 1);
    const DrawData& a = block[0];
    EXPECT_EQ(a.type, kDrawArc);
    EXPECT_EQ(a.direction, -1);  // anticlockwise in y-up
    EXPECT_NEAR(a.x1, Steps(r, 0.025f), 1e-6);
    EXPECT_NEAR(a.y3, Steps(r, 0.025f), 1e-6);
    // Point 1 of an arc element is its start, 2 its middle, 3 its end and 4 its centre. The middle
    // lies at 45 degrees, about 70.7 points along each axis.
    EXPECT_NEAR(a.x2, Steps(r * M_SQRT1_2, 0.025f), 0.01);
    // The centre is looser than the other points, half a point or about 7 steps, because a Bézier
    // curve only comes close to a circle.
    EXPECT_NEAR(a.x4, 0, Steps(0.5, 0.025f));
    EXPECT_NEAR(a.y4, 0, Steps(0.5, 0.025f));

    // The mirror image runs clockwise.
    AIPathSegment m0{{-r, 0}, {-r, 0}, {-r, k}, 0}, m1{{0, r}, {-k, r}, {0, r}, 0};
    // The same block and count are passed again. The result must start over at element 0 and not
    // be added to the first arc.
    ASSERT_EQ(BezierToArc(m0, m1, identity_, 0.025f, block, count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(block[0].direction, 1);
}

TEST_F(PathControlTest, SCurveIsSplitAtItsMiddleFirst) {
    // The control points are symmetric about (100, 0), so the middle of the curve is there: (0 +
    // 180 + 420 + 200) / 8 = 100. The curve bends one way before it and the other way after it.
    AIPathSegment s0{{0, 0}, {0, 0}, {60, 60}, 0}, s1{{200, 0}, {140, -60}, {200, 0}, 0};
    DrawDataBlock block;
    int64_t count = 0;
    ASSERT_EQ(BezierToArc(s0, s1, identity_, 0.025f, block, count), 0);
    ASSERT_GE(count, 2);
    // The first element lies within the curve's first half, which ends at (100, 0).
    const DrawData& first = block[0];
    // A point element has just its first coordinates, so the furthest x is x3 for an arc and x1
    // for a point. The same choice is made for the last element below.
    EXPECT_LE(first.type == kDrawArc ? first.x3 : first.x1, Steps(100, 0.025f) + 1e-6);
    EXPECT_EQ(first.x1, 0);
    // Consecutive arcs join up.
    for (int64_t i = 1; i < count; ++i)
        if (block[i - 1].type == kDrawArc && block[i].type == kDrawArc) {
            EXPECT_NEAR(block[i].x1, block[i - 1].x3, 1e-6) << i;
            EXPECT_NEAR(block[i].y1, block[i - 1].y3, 1e-6) << i;
        }
    const DrawData& last = block[count - 1];
    EXPECT_NEAR(last.type == kDrawArc ? last.x3 : last.x1, Steps(200, 0.025f), 1e-6);
}

TEST_F(PathControlTest, TinyCurvesAreWrittenAsPoints) {
    const struct {
        AIPathSegment s0, s1;
    } cases[] = {
        {{{0, 0}, {0, 0}, {0, 0.5}, 0}, {{30, 30}, {29.5, 30}, {30, 30}, 0}},   // both handles under 1 pt
        {{{0, 0}, {0, 0}, {0, 2}, 0}, {{1.5, 1.5}, {-1, 1.5}, {1.5, 1.5}, 0}},  // midpoint within 2 pt of the start
    };
    // In the second case the handles are 2 and 2.5 points long, so it is the middle that counts:
    // it lies at (-0.1875, 1.5), about 1.5 points from the start. The first case is over 42 points
    // long and is still written as points.
    for (size_t i = 0; i < std::size(cases); ++i) {
        AIPathSegment s0 = cases[i].s0, s1 = cases[i].s1;
        DrawDataBlock block;
        int64_t count = 0;
        ASSERT_EQ(BezierToArc(s0, s1, identity_, 0.025f, block, count), 0);
        ASSERT_GE(count, 2) << i;
        for (int64_t e = 0; e < count; ++e) EXPECT_EQ(block[e].type, kDrawPoint) << i;
    }
}

TEST_F(PathControlTest, MissingFlatteningSuiteIsAnError) {
    // TearDown puts the real pointer back. The failure has to come back as an error code, with the
    // count left at 0.
    sAIPathConstruction = nullptr;
    AIPathSegment s0{{0, 0}, {0, 0}, {0, 50}, 0}, s1{{100, 100}, {50, 100}, {100, 100}, 0};
    DrawDataBlock block;
    int64_t count = 0;
    EXPECT_NE(BezierToLine(s0, s1, identity_, 0.025f, block, count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(PathControlTest, AreaAndDirection) {
    FakePath clockwise = Rectangle(0, 0, 10, 20);
    float area = 0;
    ASSERT_EQ(GetPathArea(H(clockwise), &area), 0);
    // Clockwise area is positive. The top side gives (20 + 20) * 10 / 2 = 200; the upright sides
    // have no width and the bottom side lies at height 0.
    EXPECT_FLOAT_EQ(area, 200);
    EXPECT_EQ(IsClockwisePath(H(clockwise)), 1);
    EXPECT_EQ(IsClockwisePathMirrorCare(H(clockwise)), 1);
    // Mirroring swaps the apparent direction, so the same path must now be reported as
    // anticlockwise by the function that looks at the flag.
    g->Mirror = true;
    EXPECT_EQ(IsClockwisePathMirrorCare(H(clockwise)), 0);
    g->Mirror = false;

    ASSERT_EQ(ReverseClosedPath(H(clockwise)), 0);
    ASSERT_EQ(GetPathArea(H(clockwise), &area), 0);
    EXPECT_FLOAT_EQ(area, -200);
    EXPECT_EQ(IsClockwisePath(H(clockwise)), 0);

    FakePath empty{{}, true};
    ASSERT_EQ(GetPathArea(H(empty), &area), 0);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(IsClockwisePath(H(empty)), 1);  // zero area counts as clockwise
}

// The area as the sum over one host flattening per segment pair (the last pair
// closing the run, open or not): what one flattening of the closed run must
// give bit for bit.
float AreaPairByPair(const std::vector<AIPathSegment>& s) {
    float area = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The last segment pairs with the first. A single segment pairs with itself, which gives a
        // curve from its anchor back to the same anchor.
        const AIPathSegment pair[2] = {s[i], s[(i + 1) % s.size()]};
        int32_t n = 0;
        AIRealPoint* p = nullptr;
        // Uses EXPECT because googletest's ASSERT macros return without a value and cannot stand
        // in a function that returns one. The points come from std::malloc, so they are freed
        // below with std::free.
        EXPECT_EQ(ArtworkPathConstructionSuite()->CurvesToPoints(2, pair, 10000, 1.0, &n, &p, std::malloc, std::free),
                  kNoErr);
        // Each trapezoid is computed in double, narrowed to float and then added to a float. The
        // sum is rounded at each step, so the order of the additions and the place of the cast are
        // part of the result.
        for (int32_t j = 0; j + 1 < n; ++j)
            area += static_cast<float>((p[j].v + p[j + 1].v) * (p[j + 1].h - p[j].h) / 2);
        std::free(p);
    }
    return area;
}

TEST_F(PathControlTest, AreaIsTheSumOfEachPairsFlattening) {
    const AIPathSegment curl{{3.3, -7.1}, {-40.2, 55.7}, {90.1, 12.9}, 0};
    std::vector<std::vector<AIPathSegment>> cases = {
        {Corner(5, 5)},                             // one corner: a point
        {curl},                                     // one curve onto itself
        {Corner(0, 0), Corner(100, 0.3)},           // a line there and back
        {Corner(0, 0), curl, Corner(-20.7, 40.1)},  // open run, closed by the last pair
        {{{0, 50}, {-27.6, 50}, {27.6, 50}, 0},     // an ellipse
         {{50, 0}, {50, 27.6}, {50, -27.6}, 0},
         {{0, -50}, {27.6, -50}, {-27.6, -50}, 0},
         {{-50, 0}, {-50, -27.6}, {-50, 27.6}, 0}},
        {{{0, 0}, {0, 0}, {1e4, 3e4}, 0}, {{0.1, 0.1}, {-3e4, 1e4}, {0.1, 0.1}, 0}},  // a long loop
    };
    // Random curves of every length up to 40 segments, small and far out.
    std::srand(31);
    // Gives values from -0.5 to 0.5 times the scale, both ends included. The h coordinates are
    // moved out by 1e5, where small differences between large numbers make float rounding visible.
    auto coordinate = [](double scale) { return (std::rand() / static_cast<double>(RAND_MAX) - 0.5) * scale; };
    for (int length = 1; length <= 40; ++length) {
        const double scale = length % 2 ? 300.0 : 0.7;
        std::vector<AIPathSegment> c;
        for (int i = 0; i < length; ++i)
            c.push_back(AIPathSegment{{coordinate(scale) + 1e5, coordinate(scale)},
                                      {coordinate(scale) + 1e5, coordinate(scale)},
                                      {coordinate(scale) + 1e5, coordinate(scale)},
                                      0});
        cases.push_back(c);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const float expected = AreaPairByPair(cases[i]);
        // The expected area is the same for both: the run is closed for the area even when the
        // path is marked open.
        for (bool closed : {true, false}) {
            FakePath path{cases[i], closed};
            float area = -1;
            ASSERT_EQ(GetPathArea(H(path), &area), 0) << i;
            // Compares the bits and not the values, so 0 and -0 count as different.
            EXPECT_EQ(std::memcmp(&area, &expected, sizeof area), 0) << i << ": " << area << " vs " << expected;
        }
    }
}

TEST_F(PathControlTest, StartSegmentAndReversal) {
    FakePath p = Rectangle(0, 0, 10, 20);
    // Reads the path anew at each call, so it shows the order after the latest change.
    const auto anchors = [&] {
        std::vector<std::pair<double, double>> a;
        for (const auto& s : p.segments) a.emplace_back(s.p.h, s.p.v);
        return a;
    };
    using A = std::vector<std::pair<double, double>>;
    ASSERT_EQ(RotateStartSegment(H(p), 2), 0);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(anchors(), (A{{10, 20}, {10, 0}, {0, 0}, {0, 20}}));
    ASSERT_EQ(RotateStartSegment(H(p), 0), 0);
    EXPECT_EQ(anchors(), (A{{10, 20}, {10, 0}, {0, 0}, {0, 20}}));
    ASSERT_EQ(ReverseClosedPath(H(p)), 0);
    // The start (10, 20) stays in front and the other three follow in the opposite order.
    EXPECT_EQ(anchors(), (A{{10, 20}, {0, 20}, {0, 0}, {10, 0}}));

    FakePath open = Rectangle(0, 0, 10, 20);
    open.closed = false;
    // On an open path both calls report success but leave the order alone. Had the start moved,
    // the first anchor would be at height 20, not 0.
    ASSERT_EQ(RotateStartSegment(H(open), 2), 0);
    ASSERT_EQ(ReverseClosedPath(H(open)), 0);
    EXPECT_EQ(open.segments[0].p.v, 0);
    EXPECT_EQ(open.segments[1].p.v, 20);
    EXPECT_EQ(open.segments[2].p.h, 10);
}

// Every anchor keeps its handles and its mark byte, the handles exchanged so
// that each curve runs backwards; the start anchor stays first. Twice is the
// path as it was.
TEST_F(PathControlTest, ReversalRunsEveryCurveBackwardsFromTheSameStart) {
    auto segment = [](double k) {
        // The three points differ from each other and from those of the other segments, and the
        // mark byte is k, so a mixed-up handle or mark is seen. For k = 10 they are (10, 20), (9,
        // 23) and (11, 17).
        return AIPathSegment{{k, 2 * k}, {k - 1, 2 * k + 3}, {k + 1, 2 * k - 3}, static_cast<uint8_t>(k)};
    };
    for (int n : {1, 2, 3, 6}) {
        SCOPED_TRACE(n);
        FakePath p{{}, true};
        for (int k = 0; k < n; ++k) p.segments.push_back(segment(10 + k));
        const std::vector<AIPathSegment> original = p.segments;
        ASSERT_EQ(ReverseClosedPath(H(p)), 0);
        ASSERT_EQ(p.segments.size(), original.size());
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            // Place 0 keeps its anchor and the rest count down from the end: with 3 segments,
            // places 0, 1, 2 hold the former 0, 2, 1. The remainder turns n - 0 back into 0.
            const AIPathSegment& was = original[static_cast<size_t>((n - k) % n)];
            const AIPathSegment& is = p.segments[static_cast<size_t>(k)];
            EXPECT_EQ(is.p.h, was.p.h);
            EXPECT_EQ(is.p.v, was.p.v);
            EXPECT_EQ(is.in.h, was.out.h);
            EXPECT_EQ(is.in.v, was.out.v);
            EXPECT_EQ(is.out.h, was.in.h);
            EXPECT_EQ(is.out.v, was.in.v);
            EXPECT_EQ(is.corner, was.corner);
        }
        ASSERT_EQ(ReverseClosedPath(H(p)), 0);
        for (int k = 0; k < n; ++k) {
            const AIPathSegment &was = original[static_cast<size_t>(k)], &is = p.segments[static_cast<size_t>(k)];
            EXPECT_TRUE(trvtest::SameSegment(is, was)) << k;
        }
    }
}

TEST_F(PathControlTest, SegmentMarksShareTheCornerByte) {
    FakePath p = Rectangle(0, 0, 10, 20);
    ASSERT_EQ(SetMarkToSegment(H(p), 1, 0x20), 0);
    // Setting a mark adds its bits to those already there: 0x01 from the corner, then 0x20, then
    // 0x80 make 0xA1.
    ASSERT_EQ(SetMarkToSegment(H(p), 1, 0x80), 0);
    uint8_t mark = 0;
    ASSERT_EQ(GetMarkFromSegment(H(p), 1, &mark), 0);
    EXPECT_EQ(mark, 0x01 | 0x20 | 0x80);
    ASSERT_EQ(GetMarkFromSegment(H(p), 0, &mark), 0);
    EXPECT_EQ(mark, 0x01);
    // The valid indexes are 0 to 3. The fake suite refuses both 4 and -1 with an error, which has
    // to reach the caller.
    EXPECT_NE(GetMarkFromSegment(H(p), 4, &mark), 0);
    EXPECT_NE(SetMarkToSegment(H(p), -1, 0x04), 0);
}

TEST_F(PathControlTest, InsideTests) {
    FakePath outer = Rectangle(0, 0, 100, 100), inner = Rectangle(20, 20, 40, 40),
             crossing = Rectangle(90, 90, 120, 95);
    const struct {
        AIRealPoint p;
        uint8_t inside;
    } points[] = {{{50, 50}, 1}, {{1, 99}, 1}, {{150, 50}, 0}, {{-0.5, 50}, 0}, {{50, 100.5}, 0}};
    for (const auto& c : points) {
        // 9 is neither of the two answers, so a result that was not written is noticed.
        uint8_t inside = 9;
        ASSERT_EQ(JudgeInsidePoint(H(outer), c.p, &inside), 0);
        EXPECT_EQ(inside, c.inside) << c.p.h << "," << c.p.v;
    }
    uint8_t inside = 9;
    // The first path is tested for lying inside the second, so swapping them changes the answer.
    ASSERT_EQ(JudgeInsidePath(H(inner), H(outer), &inside), 0);
    EXPECT_EQ(inside, 1);
    ASSERT_EQ(JudgeInsidePath(H(outer), H(inner), &inside), 0);
    EXPECT_EQ(inside, 0);
    // This path begins inside the outer one at 90 and ends outside at 120; lying partly inside
    // does not count.
    ASSERT_EQ(JudgeInsidePath(H(crossing), H(outer), &inside), 0);
    EXPECT_EQ(inside, 0);
}

TEST_F(PathControlTest, NearestAnchorAndSegmentMeasures) {
    FakePath p = Rectangle(0, 0, 10, 20);
    int16_t segment = -1;
    float distance = 0;
    ASSERT_EQ(GetNearestSegmentNumber(H(p), AIRealPoint{9, 19}, &segment, &distance), 0);
    // The nearest anchor is (10, 20), one point away in each direction. Distances go to anchors,
    // not to the sides between them.
    EXPECT_EQ(segment, 2);
    EXPECT_FLOAT_EQ(distance, static_cast<float>(std::sqrt(2.0)));
    // Equally near anchors: the first wins.
    ASSERT_EQ(GetNearestSegmentNumber(H(p), AIRealPoint{0, 10}, &segment, &distance), 0);
    // The anchors (0, 0) and (0, 20) are both 10 away from (0, 10).
    EXPECT_EQ(segment, 0);
    // Nothing nearer than 10000: segment 0.
    ASSERT_EQ(GetNearestSegmentNumber(H(p), AIRealPoint{1e6, 0}, &segment, &distance), 0);
    EXPECT_EQ(segment, 0);
    // The search begins at a distance of 10000, so this value means that no anchor was closer, not
    // that one was measured.
    EXPECT_EQ(distance, 10000);

    double gradient = 0;
    EXPECT_EQ(CalculateSegmentGradient(Corner(0, 0), Corner(4, 2), &gradient), 0);
    EXPECT_DOUBLE_EQ(gradient, 0.5);
    // A vertical side is a valid case, not an error: the call returns 0 and the gradient is
    // infinite.
    EXPECT_EQ(CalculateSegmentGradient(Corner(3, 0), Corner(3, 2), &gradient), 0);
    EXPECT_TRUE(std::isinf(gradient));
    // The length comes in millimetres though the anchors are in points: 72 points are one inch.
    EXPECT_NEAR(CalculateSegmentLength(Corner(0, 0), Corner(72, 0)), 25.4, 1e-12);
}

TEST_F(PathControlTest, DivideByLength) {
    const AIRealBezier line{{0, 0}, {0, 0}, {100, 0}, {100, 0}};
    const AIRealBezier curve{{0, 0}, {0, 80}, {120, 80}, {120, 0}};
    // With evenly spaced control points the position is proportional to the parameter, so a length
    // of 150 on a line of 100 falls at 1.5 on the line's continuation. A negative length, as in
    // the third case, gives a first part of no length.
    const AIRealBezier evenLine{{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {100, 0}};
    const double curveLength = ArtworkRealBezierSuite()->BezierLength(&curve, 0.01);
    const struct {
        const AIRealBezier* b;
        float length;
        double expected;
    } cases[] = {
        {&line, 30, 30},
        {&line, 99.5f, 99.5},
        {&line, -5, 0},
        {&curve, 100, 100},
        {&curve, static_cast<float>(curveLength * 0.9), curveLength * 0.9},
        {&evenLine, 150, 150},  // beyond the end: on the continuation
        {&evenLine, 50, 50},
    };
    for (const auto& c : cases) {
        AIRealBezier first, second;
        DivideBezierByLength(*c.b, c.length, first, second);
        // The first part is measured again with the host's length function, and may differ from
        // the request by up to one point.
        const double measured = ArtworkRealBezierSuite()->BezierLength(&first, 0.01);
        EXPECT_NEAR(measured, c.expected, 1.0) << c.length;
        // The two parts share the dividing point exactly, so that joining them leaves no gap.
        EXPECT_EQ(first.p3.h, second.p0.h);
        EXPECT_EQ(first.p3.v, second.p0.v);
    }
}

TEST_F(PathControlTest, JointAnchorInsertedAtTheLength) {
    // Triangle; the joint goes on segment 0 (0,0)->(100,0) and on the closing segment 2.
    FakePath p{{Corner(0, 0), Corner(100, 0), Corner(50, 80)}, true};
    const AIRealMatrix toPlotter{2, 0, 0, 2, 10, 0};  // lengths are measured in this space
    // Segment 0 after the matrix, h becoming 2h + 10. A length of 80 ends at 90, and taken back
    // that is (90 - 10) / 2 = 40.
    AIRealBezier b{{10, 0}, {10, 0}, {210, 0}, {210, 0}};
    ASSERT_EQ(CreateJointSegment(H(p), toPlotter, 0, b, 80), 0);
    ASSERT_EQ(p.segments.size(), 4u);
    EXPECT_NEAR(p.segments[1].p.h, 40, 0.5);  // 80 plotter-space points = 40 document points
    EXPECT_NEAR(p.segments[1].p.v, 0, 1e-9);
    EXPECT_TRUE(p.segments[1].corner);
    EXPECT_EQ(p.segments[2].p.h, 100);

    b = AIRealBezier{{110, 160}, {110, 160}, {10, 0}, {10, 0}};  // last segment back to the start
    // After the first insertion the closing segment has index 3. Its joint goes in behind the last
    // anchor, at place 4, and so does not push the start anchor out of place 0.
    ASSERT_EQ(CreateJointSegment(H(p), toPlotter, 3, b, 20), 0);
    ASSERT_EQ(p.segments.size(), 5u);
    EXPECT_EQ(p.segments[0].p.h, 0);  // inserted at the end, the start stays
    EXPECT_LT(p.segments[4].p.h, 50);
    EXPECT_GT(p.segments[4].p.v, 0);

    const AIRealMatrix singular{0, 0, 0, 0, 0, 0};
    // The joint is found in plotter space and needs the inverse matrix to get back into the
    // document. Without one the call fails and the path keeps its 5 segments.
    EXPECT_EQ(CreateJointSegment(H(p), singular, 0, b, 20), kMatrixNotInvertibleErr);
    EXPECT_EQ(p.segments.size(), 5u);
}

TEST(PathDrawData, BlockGrowsAndKeepsEarlierElements) {
    DrawDataBlock block;
    for (int64_t i = 0; i < 25; ++i) {
        DrawData d;
        d.x1 = static_cast<double>(i);
        // An index equal to the present size appends, so the block is filled in order from 0.
        ASSERT_EQ(SetDrawData(d, block, i), 0);
    }
    ASSERT_EQ(block.size(), 25u);
    // The storage grows in tens, so 25 elements leave a capacity that is a multiple of 10.
    EXPECT_EQ(block.capacity() % 10, 0u);
    for (int64_t i = 0; i < 25; ++i) EXPECT_EQ(block[static_cast<size_t>(i)].x1, i);
    // A negative index is refused with an error.
    EXPECT_NE(SetDrawData(DrawData{}, block, -1), 0);
}

}  // namespace
