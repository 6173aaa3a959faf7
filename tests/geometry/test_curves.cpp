// Curve conversion: flattening, arcs both ways, spline pieces, angles, lengths,
// splits, the inside tests and the nesting classification.
#include "GeoTestSupport.h"
#include "ZrInternal.h"

#include <cmath>
#include <random>

namespace {
using geotest::Corner;
using geotest::Smooth;

// Owns the array that a conversion call hands out and frees it on leaving the scope. The tests use
// a fresh one for each conversion.
struct Records {
    ZRAPPROXIMATION* data = nullptr;
    int64_t count = 0;
    ~Records() { ZrMiFreePoints(data); }
};

// The run is taken by value, since the library receives a pointer it may write through. The
// caller's points stay as they were.
Records Flatten(std::vector<ZRBEZIERPOINT> run, double maxDistance, double flatness) {
    Records r;
    EXPECT_EQ(
        ZrMiCurvesToPoints(run.data(), static_cast<int64_t>(run.size()), &r.data, &r.count, 1, maxDistance, flatness),
        0u);
    return r;
}

// The cubic from p to q at t. Only p.out and q.in shape it, while p.in and q.out belong to the
// neighbouring segments. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
ZRPOINT Eval(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q, double t) {
    const double u = 1 - t;
    return u * u * u * p.anchor + 3 * u * u * t * p.out + 3 * u * t * t * q.in + t * t * t * q.anchor;
}

double DistanceToSegment(ZRPOINT p, ZRPOINT a, ZRPOINT b) {
    ZRPOINT ab = b - a, ap = p - a;
    double len2 = ab.x * ab.x + ab.y * ab.y;
    // The clamp keeps the foot of the perpendicular between a and b. A segment of no length uses t
    // = 0, so the distance is measured to a and nothing is divided by zero.
    double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0.0;
    ZRPOINT c = a + t * ab;
    return std::hypot(p.x - c.x, p.y - c.y);
}

// Distance from p to a dense polyline of the segment.
double DistanceToCurve(ZRPOINT p, const std::vector<ZRPOINT>& dense) {
    // With fewer than two points the loop does not run and the huge start value comes back, which
    // fails any tolerance check.
    double best = 1e300;
    for (size_t i = 0; i + 1 < dense.size(); ++i) best = std::min(best, DistanceToSegment(p, dense[i], dense[i + 1]));
    return best;
}

TEST(Flattening, RunStructure) {
    // One point makes no segment. The call still succeeds and hands out an array that is not null,
    // with a count of 0.
    Records none = Flatten({Corner(1, 1)}, 2, 0.1);
    EXPECT_EQ(none.count, 0);
    EXPECT_NE(none.data, nullptr);

    Records three = Flatten({Corner(0, 0), Corner(5, 0), Corner(5, 5)}, 2, 0.1);
    // Each of the two segments brings its own first and last point, so the shared point (5, 0) has
    // to appear twice.
    ASSERT_GE(three.count, 6);
    EXPECT_EQ(three.data[0].pt1, (ZRPOINT{0, 0}));
    int middle = 0;
    for (int64_t i = 0; i < three.count; ++i) {
        EXPECT_EQ(three.data[i].kind, 0);
        if (three.data[i].pt1 == ZRPOINT{5, 0}) {
            ++middle;
            if (middle == 1) {
                // Reading i + 1 stays inside the array, because the records run on from here to
                // (5, 5).
                EXPECT_EQ(three.data[i + 1].pt1, (ZRPOINT{5, 0}));  // present twice in a row
            }
        }
    }
    EXPECT_EQ(middle, 2);
    EXPECT_EQ(three.data[three.count - 1].pt1, (ZRPOINT{5, 5}));
}

TEST(Flattening, StraightSegmentIsHalvedBelowMaximumDistance) {
    // Handles at the thirds make equal steps in t equal steps in x. The chord halves from 10 to 5,
    // 2.5 and 1.25. As 2.5 is not below 2, there are 8 pieces and 9 points.
    Records r = Flatten({Smooth({0, 0}, {0, 0}, {10.0 / 3, 0}), Smooth({10, 0}, {20.0 / 3, 0}, {10, 0})}, 2, 0.1);
    ASSERT_EQ(r.count, 9);
    for (int64_t i = 0; i < r.count; ++i) EXPECT_DOUBLE_EQ(r.data[i].pt1.x, 1.25 * i);
}

TEST(Flattening, ToleranceCases) {
    // Ends that agree to the hundredth: one piece whatever the handles.
    Records tiny = Flatten({Smooth({1, 1}, {1, 1}, {50, 80}), Smooth({1.004, 1.003}, {-40, 9}, {0, 0})}, 2, 0.1);
    EXPECT_EQ(tiny.count, 2);
    // A vertical chord is measured against a horizontal line: cut finer than the slanted twin.
    const double off = 0.05;
    // A maximum distance of 100 never cuts a chord of length 10, so the flatness of 0.1 alone
    // decides here and for the slanted curve.
    Records vertical = Flatten({Smooth({0, 0}, {0, 0}, {off, 3}), Smooth({0, 10}, {off, 7}, {0, 10})}, 100, 0.1);
    // An end at (s, s) with s = √50 gives the slanted chord the same length of 10 as the vertical
    // one, and its handles sit at 3 and 7 along it too.
    const double s = std::sqrt(50.0);
    Records slanted = Flatten({Smooth({0, 0}, {0, 0}, {3 / std::sqrt(2.0) + off, 3 / std::sqrt(2.0)}),
                               Smooth({s, s}, {7 / std::sqrt(2.0) + off, 7 / std::sqrt(2.0)}, {s, s})},
                              100, 0.1);
    EXPECT_EQ(slanted.count, 2);
    EXPECT_GT(vertical.count, slanted.count);
}

// Checks both promises of flattening on a strongly bent arch: neighbouring points are less than 2
// apart, and each point lies on the curve. The 4000 chords follow the curve closely enough for the
// 1e-4 allowance.
TEST(Flattening, ChordsStayWithinMaximumDistanceAndPointsOnTheCurve) {
    const ZRBEZIERPOINT p = Smooth({0, 0}, {0, 0}, {0, 40}), q = Smooth({60, 0}, {60, 40}, {60, 0});
    Records r = Flatten({p, q}, 2, 0.05);
    std::vector<ZRPOINT> dense;
    for (int i = 0; i <= 4000; ++i) dense.push_back(Eval(p, q, i / 4000.0));
    for (int64_t i = 0; i + 1 < r.count; ++i) {
        EXPECT_LT(std::hypot(r.data[i + 1].pt1.x - r.data[i].pt1.x, r.data[i + 1].pt1.y - r.data[i].pt1.y), 2.0);
        EXPECT_LT(DistanceToCurve(r.data[i].pt1, dense), 1e-4);
    }
}

// The result is the signed angle at the middle point, positive when turning anticlockwise from a
// to b. Three points on one vertical or horizontal line give 0 even with the vertex between them,
// while a line that is barely bent gives nearly π. Two equal points give 0 as well.
TEST(Angles, ThreePoints) {
    struct Case {
        ZRPOINT a, v, b;
        double expected;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, M_PI / 2},
        {{0, 1}, {0, 0}, {1, 0}, -M_PI / 2},
        {{0, 5}, {0, 2}, {0, -3}, 0},  // one vertical line, vertex between
        {{5, 1}, {2, 1}, {-3, 1}, 0},  // one horizontal line
        {{1, 1}, {1, 1}, {2, 3}, 0},   // two equal points
        {{1, 0}, {0, 0}, {-1, 1e-9}, M_PI - 1e-9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ZrMiCalcAngleOfThreePoints(&c.a, &c.v, &c.b), c.expected, 1e-12) << c.a.x << "," << c.a.y;
}

// Going straight on gives π, a left turn of 90 degrees 3π/2 and the matching right turn π/2. In
// contrast to the angle of three points, the result here is π for a straight course, so the two
// are not interchangeable.
TEST(Angles, CornerOfBezier) {
    const ZRBEZIERPOINT previous = Corner(0, 0);
    struct Case {
        const char* name;
        ZRBEZIERPOINT current, next;
        double expected;
    } cases[] = {
        {"smooth", Smooth({10, 10}, {8, 8}, {12, 12}), Corner(20, 20), M_PI},
        {"left turn", Corner(10, 0), Corner(10, 10), 3 * M_PI / 2},
        {"right turn", Corner(10, 0), Corner(10, -10), M_PI / 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ZrMiCalcAngleOfBezier(c.current, previous, c.next), c.expected, 1e-12) << c.name;
}

// The expected counts follow from one piece for each started 60 degrees, plus one closing record:
// 60 gives 1 piece and 2 records, 61 gives 2 and 3, and 360 gives 6 and 7. A sweep of 0 or beyond
// a full turn succeeds with no records.
TEST(ArcToCurves, PieceCounts) {
    struct Case {
        double sweep;
        int64_t records;
    } cases[] = {{90, 3}, {120, 3}, {61, 3}, {60, 2}, {360, 7}, {-90, 3}, {0, 0}, {400, 0}};
    for (const Case& c : cases) {
        ZRARCPOINT arc;
        arc.start = {10, 0};
        arc.center = {0, 0};
        // The end is computed from the sweep, so that start, end and sweep describe the same arc.
        arc.end = {10 * std::cos(c.sweep * M_PI / 180), 10 * std::sin(c.sweep * M_PI / 180)};
        arc.sweep = c.sweep;
        arc.direction = 1;
        Records r;
        ASSERT_EQ(ZrMiArcToCurves(&arc, &r.data, &r.count), 0u);
        EXPECT_EQ(r.count, c.records) << c.sweep;
        for (int64_t i = 0; i < r.count; ++i) {
            // Kind 2 marks a Bézier point, with the anchor in pt1, the in handle in pt2 and the
            // out handle in pt3.
            EXPECT_EQ(r.data[i].kind, 2);
            EXPECT_NEAR(std::hypot(r.data[i].pt1.x, r.data[i].pt1.y), 10, 0.001);
        }
    }
}

TEST(ArcToCurves, QuarterTurnFollowsDirection) {
    // For ZRARCPOINT, direction 1 is anticlockwise, from (10, 0) up to (0, 10), and -1 is its
    // mirror image below the x axis.
    for (int16_t direction : {1, -1}) {
        ZRARCPOINT arc;
        arc.start = {10, 0};
        arc.center = {0, 0};
        arc.end = direction == 1 ? ZRPOINT{0, 10} : ZRPOINT{0, -10};
        arc.sweep = 90;
        arc.direction = direction;
        Records r;
        ASSERT_EQ(ZrMiArcToCurves(&arc, &r.data, &r.count), 0u);
        ASSERT_EQ(r.count, 3);
        // 90 degrees split into two pieces of 45, so the middle anchor sits at 45 degrees with y =
        // ±7.071.
        const double y = 10 * std::sin(M_PI / 4) * direction;
        EXPECT_NEAR(r.data[1].pt1.y, y, 0.001);
        EXPECT_EQ(r.data[0].pt2, r.data[0].pt1);  // first in handle on its anchor
        EXPECT_EQ(r.data[2].pt3, r.data[2].pt1);  // last out handle on its anchor
        // The handle of a piece is 4/3 · tan(angle / 4) · radius. For 45 degrees and radius 10
        // that is about 2.652, all of it in y because the tangent at (10, 0) is vertical.
        EXPECT_NEAR(r.data[0].pt3.y, direction * (4.0 / 3) * 10 * std::tan(M_PI / 16), 0.001);
    }
}

TEST(CurvesToArc, StraightRunGivesLinesAndFlattensTheHandles) {
    // The bump of 0.0001 in the first out handle is far below the flatness of 0.1, so the run
    // still counts as straight.
    ZRBEZIERPOINT run[2] = {Smooth({0, 0}, {-1, 0}, {3, 0.0001}), Smooth({9, 0}, {6, 0}, {10, 0})};
    Records r;
    ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, 0.1, 1.0), 0u);
    ASSERT_GT(r.count, 0);
    for (int64_t i = 0; i < r.count; ++i) EXPECT_EQ(r.data[i].kind, 0);
    // The conversion writes to its input: on a straight run it pulls the two facing handles onto
    // their anchors. A caller that needs the original has to keep a copy.
    EXPECT_EQ(run[0].out, run[0].anchor);
    EXPECT_EQ(run[1].in, run[1].anchor);
}

// A cubic close to a quarter circle of radius 50 around the origin, anticlockwise.
std::vector<ZRBEZIERPOINT> Quarter() {
    // 0.5523 is 4/3 · (√2 − 1), the usual handle length for a quarter circle of radius 1.
    const double k = 50 * 0.5522847498;
    return {Smooth({50, 0}, {50, 0}, {50, k}), Smooth({0, 50}, {k, 50}, {0, 50})};
}

TEST(CurvesToArc, QuarterCircleBecomesAnticlockwiseArcs) {
    auto run = Quarter();
    Records r;
    ASSERT_EQ(ZrMiCurvesToArc(run.data(), 2, &r.data, &r.count, 31000, 0.1, 1.0), 0u);
    int arcs = 0;
    for (int64_t i = 0; i < r.count; ++i) {
        if (r.data[i].kind != 1) continue;
        ++arcs;
        // Arc records count the other way round from ZRARCPOINT: here -1 is anticlockwise. Code
        // that passes an arc record on must flip the sign, as the round trips below do.
        EXPECT_EQ(r.data[i].direction, -1);
        // pt4 holds the arc's centre, which has to come out near the origin.
        EXPECT_NEAR(std::hypot(r.data[i].pt4.x, r.data[i].pt4.y), 0, 0.2);
    }
    EXPECT_GE(arcs, 1);
    // The divisor scales arc records only.
    Records scaled;
    // The run is built anew because the first conversion may have changed its handles, and both
    // calls must see the same curve.
    run = Quarter();
    ASSERT_EQ(ZrMiCurvesToArc(run.data(), 2, &scaled.data, &scaled.count, 31000, 0.1, 10.0), 0u);
    ASSERT_EQ(scaled.count, r.count);
    for (int64_t i = 0; i < r.count; ++i) {
        if (r.data[i].kind == 1) {
            EXPECT_DOUBLE_EQ(scaled.data[i].pt2.x, r.data[i].pt2.x / 10);
        }
    }
}

// The fitting rounds its control points to 0.001 in single precision: the arc
// ends come back as float values, not as the nearest doubles.
TEST(CurvesToArc, ArcEndsAreSinglePrecisionThousandths) {
    const double k = 50 * 0.5522847498;
    // 50.12345 rounds to 50.123 and 0.00049 to 0, so both the thousandths and the single precision
    // show in the results.
    ZRBEZIERPOINT run[2] = {Smooth({50.12345, 0.00049}, {50.12345, 0.00049}, {50.12345, k}),
                            Smooth({0.00049, 50.12345}, {k, 50.12345}, {0.00049, 50.12345})};
    Records r;
    ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, 0.1, 1.0), 0u);
    ASSERT_GT(r.count, 0);
    ASSERT_EQ(r.data[0].kind, 1);
    EXPECT_EQ(r.data[0].pt1.x, static_cast<double>(50.123f));
    // The double nearest to 50.123 differs from the float, so this line fails if the fitting ever
    // changes to double precision.
    EXPECT_NE(r.data[0].pt1.x, 50.123);
    EXPECT_EQ(r.data[0].pt1.y, 0.0);
    EXPECT_EQ(r.data[r.count - 1].pt2.y, static_cast<double>(50.123f));
}

TEST(CurvesToArc, SShapeIsNeverOneArc) {
    // The handles lie on opposite sides of the chord, so the curve turns clockwise first and then
    // anticlockwise. One arc from (0, 0) to (40, 0) would flatten out both bends, and both
    // directions must therefore occur.
    ZRBEZIERPOINT run[2] = {Smooth({0, 0}, {0, 0}, {20, 30}), Smooth({40, 0}, {20, -30}, {40, 0})};
    Records r;
    ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, 0.1, 1.0), 0u);
    bool clockwise = false, anticlockwise = false;
    for (int64_t i = 0; i < r.count; ++i) {
        if (r.data[i].kind != 1) continue;
        EXPECT_FALSE(r.data[i].pt1 == (ZRPOINT{0, 0}) && r.data[i].pt2 == (ZRPOINT{40, 0}));
        (r.data[i].direction == 1 ? clockwise : anticlockwise) = true;
    }
    EXPECT_TRUE(clockwise && anticlockwise);
}

// Random one-segment curves converted to arcs and back stay within tolerance
// of the original everywhere.
TEST(CurvesToArc, RoundTripStaysOnTheOriginalCurve) {
    // The fixed seed repeats the same curves on each run with the same standard library, so a
    // failing trial can be run again.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> coord(-80.0, 80.0);
    const double tolerance = 0.05;  // the flatness asked for; arcs fit far closer
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        ZRBEZIERPOINT p = Corner(coord(random), coord(random));
        ZRBEZIERPOINT q = Corner(coord(random), coord(random));
        p.out = {coord(random), coord(random)};
        q.in = {coord(random), coord(random)};
        const ZRBEZIERPOINT original[2] = {p, q};
        std::vector<ZRPOINT> dense;
        for (int i = 0; i <= 2000; ++i) dense.push_back(Eval(p, q, i / 2000.0));

        // The conversion works on this copy, while the dense polyline was already made from the
        // untouched points.
        ZRBEZIERPOINT run[2] = {p, q};
        Records r;
        ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, tolerance, 1.0), 0u);
        ASSERT_GT(r.count, 0);
        double worst = 0;
        for (int64_t i = 0; i < r.count; ++i) {
            const ZRAPPROXIMATION& rec = r.data[i];
            // For a line record pt1 is the only point to check. For an arc it is the start, and
            // the rest of the arc is sampled below.
            worst = std::max(worst, DistanceToCurve(rec.pt1, dense));
            if (rec.kind != 1) continue;
            ZRARCPOINT arc;
            arc.start = rec.pt1;
            arc.end = rec.pt2;
            arc.center = rec.pt4;
            arc.direction = static_cast<int16_t>(-rec.direction);  // the records count clockwise as 1
            double a0 = std::atan2(rec.pt1.y - rec.pt4.y, rec.pt1.x - rec.pt4.x);
            double a1 = std::atan2(rec.pt2.y - rec.pt4.y, rec.pt2.x - rec.pt4.x);
            // The difference of two angles can be negative even when the arc runs forward. Going
            // anticlockwise from 170 to -170 degrees gives -340, and adding one turn makes it 20.
            // Equal ends come out as a full turn.
            double sweep = arc.direction == 1 ? a1 - a0 : a0 - a1;
            while (sweep <= 0) sweep += 2 * M_PI;
            arc.sweep = sweep * 180 / M_PI;
            Records back;
            ASSERT_EQ(ZrMiArcToCurves(&arc, &back.data, &back.count), 0u);
            for (int64_t k = 0; k + 1 < back.count; ++k) {
                // Two neighbouring records form one cubic, from the anchor and out handle of the
                // first to the in handle and anchor of the second. Hence the loop stops one record
                // early.
                ZRBEZIERPOINT a = Smooth(back.data[k].pt1, back.data[k].pt2, back.data[k].pt3);
                ZRBEZIERPOINT b = Smooth(back.data[k + 1].pt1, back.data[k + 1].pt2, back.data[k + 1].pt3);
                for (int s = 0; s <= 8; ++s) worst = std::max(worst, DistanceToCurve(Eval(a, b, s / 8.0), dense));
            }
        }
        EXPECT_LE(worst, tolerance) << original[0].anchor.x << "," << original[0].anchor.y;
    }
}

// Distance from p to the cubic a -> b: the nearest of steps samples, then a
// narrowing search around it, so that the answer does not depend on a polyline.
// Long looping curves need many samples to start near the right branch.
double DistanceToBezier(ZRPOINT p, const ZRBEZIERPOINT& a, const ZRBEZIERPOINT& b, int steps) {
    auto at = [&](double t) {
        ZRPOINT c = Eval(a, b, t);
        return std::hypot(c.x - p.x, c.y - p.y);
    };
    int best = 0;
    double bestDistance = at(0);
    for (int i = 1; i <= steps; ++i) {
        double d = at(double(i) / steps);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // The search runs between the samples on either side of the best one, cut off at the ends of
    // the curve.
    double lo = std::max(0, best - 1) / double(steps), hi = std::min(steps, best + 1) / double(steps);
    // Each round keeps two thirds of the interval, so 60 rounds shrink it by a factor of about
    // 3e-11.
    for (int i = 0; i < 60; ++i) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2)) hi = m2;
        else lo = m1;
    }
    // The best sample takes part as well, so the answer is never worse than the sampling even if
    // the distance has more than one dip between lo and hi.
    return std::min({at(lo), at(hi), bestDistance});
}

// True when the value survives a trip through float unchanged: the float nearest to 50.123 does,
// the double 50.123 does not.
bool IsFloatValue(double v) { return static_cast<double>(static_cast<float>(v)) == v; }

// Random paths of several segments, converted segment by segment (as the
// callers hand them over) to arcs and lines, the arcs back to Bézier points:
// the result covers every sample of the original and strays nowhere, its
// pieces join end to end, and the arc numbers are single-precision values.
TEST(CurvesToArc, RoundTripOfRandomPathsCoversEverySample) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> coord(-60.0, 60.0);
    std::uniform_int_distribution<int> pointCount(3, 5);
    const double tolerance = 0.05;
    // Ends meet to the rounding: the fitting rounds each coordinate to a
    // thousandth (a negative one by up to a whole thousandth, as its
    // +0.5-and-truncate rule does), and the arcs' Bézier points round again.
    const double joint = 0.0025;
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<ZRBEZIERPOINT> path;
        // The number of points is drawn once, before the loop. 3 to 5 points make 2 to 4 segments.
        for (int i = pointCount(random); i > 0; --i)
            path.push_back(
                Smooth({coord(random), coord(random)}, {coord(random), coord(random)}, {coord(random), coord(random)}));
        for (size_t s = 0; s + 1 < path.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " segment " << s);
            const ZRBEZIERPOINT p = path[s], q = path[s + 1];
            ZRBEZIERPOINT run[2] = {p, q};
            Records r;
            ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, tolerance, 1.0), 0u);
            ASSERT_GT(r.count, 0);

            // The result as a chain of cubic pieces: chords between points, arcs back as Bézier points.
            std::vector<std::pair<ZRBEZIERPOINT, ZRBEZIERPOINT>> pieces;
            bool started = false;
            ZRPOINT last{};
            // Adds a straight piece from the last point reached. Before the first record there is
            // no such point, so nothing is added.
            auto chordTo = [&](ZRPOINT to) {
                if (started) pieces.push_back({Corner(last.x, last.y), Corner(to.x, to.y)});
            };
            for (int64_t i = 0; i < r.count; ++i) {
                const ZRAPPROXIMATION& rec = r.data[i];
                // Line records hold one point each. A line only arises between two of them, or
                // between one and the arc that follows.
                if (rec.kind == 0) {
                    chordTo(rec.pt1);
                    last = rec.pt1;
                    started = true;
                    continue;
                }
                ASSERT_EQ(rec.kind, 1);
                for (ZRPOINT pt : {rec.pt1, rec.pt2, rec.pt3, rec.pt4})
                    EXPECT_TRUE(IsFloatValue(pt.x) && IsFloatValue(pt.y)) << pt.x << "," << pt.y;
                if (started) {
                    // Must come before the chord below, which would otherwise bridge a gap in the
                    // chain of records without anyone noticing.
                    EXPECT_LE(std::hypot(rec.pt1.x - last.x, rec.pt1.y - last.y), joint);
                }
                chordTo(rec.pt1);
                ZRARCPOINT arc;
                arc.start = rec.pt1;
                arc.end = rec.pt2;
                arc.center = rec.pt4;
                arc.direction = static_cast<int16_t>(-rec.direction);  // the records count clockwise as 1
                const double a0 = std::atan2(rec.pt1.y - rec.pt4.y, rec.pt1.x - rec.pt4.x);
                const double a1 = std::atan2(rec.pt2.y - rec.pt4.y, rec.pt2.x - rec.pt4.x);
                double sweep = arc.direction == 1 ? a1 - a0 : a0 - a1;
                while (sweep <= 0) sweep += 2 * M_PI;
                arc.sweep = sweep * 180 / M_PI;
                Records back;
                ASSERT_EQ(ZrMiArcToCurves(&arc, &back.data, &back.count), 0u);
                ASSERT_GE(back.count, 2);
                // The arc's way back is checked at both ends, so a wrong sweep or direction shows
                // up here and not only in the distances.
                EXPECT_LE(std::hypot(back.data[0].pt1.x - rec.pt1.x, back.data[0].pt1.y - rec.pt1.y), joint);
                const ZRPOINT end = back.data[back.count - 1].pt1;
                EXPECT_LE(std::hypot(end.x - rec.pt2.x, end.y - rec.pt2.y), joint);
                for (int64_t k = 0; k + 1 < back.count; ++k)
                    pieces.push_back({Smooth(back.data[k].pt1, back.data[k].pt2, back.data[k].pt3),
                                      Smooth(back.data[k + 1].pt1, back.data[k + 1].pt2, back.data[k + 1].pt3)});
                // An arc ends at pt2, and the next record has to continue from there.
                last = rec.pt2;
                started = true;
            }
            // A single line record would leave no piece at all, and the calls to front() need at
            // least one.
            ASSERT_FALSE(pieces.empty());
            EXPECT_LE(
                std::hypot(pieces.front().first.anchor.x - p.anchor.x, pieces.front().first.anchor.y - p.anchor.y),
                joint);
            EXPECT_LE(std::hypot(last.x - q.anchor.x, last.y - q.anchor.y), joint);

            // Both directions are needed. Leaving out part of the curve shows only in this first
            // measure, an added detour only in the second.
            double uncovered = 0;  // the original sample farthest from the result
            for (int i = 0; i <= 200; ++i) {
                const ZRPOINT sample = Eval(p, q, i / 200.0);
                double nearest = 1e300;
                // 16 starting samples are enough here, as each piece is a chord or an arc of at
                // most 60 degrees. The original can loop, so the second measure takes 1024.
                for (const auto& piece : pieces)
                    nearest = std::min(nearest, DistanceToBezier(sample, piece.first, piece.second, 16));
                uncovered = std::max(uncovered, nearest);
            }
            double strayed = 0;  // the result sample farthest from the original
            for (const auto& piece : pieces)
                for (int i = 0; i <= 8; ++i)
                    strayed = std::max(strayed, DistanceToBezier(Eval(piece.first, piece.second, i / 8.0), p, q, 1024));
            EXPECT_LE(uncovered, tolerance);
            EXPECT_LE(strayed, tolerance);
        }
    }
}

// A curve whose fitting ends a line piece exactly where the next arc starts:
// the arc must stay, or the chain of records has a hole there.
TEST(CurvesToArc, ArcAfterALinePieceIsKept) {
    ZRBEZIERPOINT run[2] = {
        Smooth({-3.1815992169825833, 36.544036632706707}, {0, 0}, {-5.7871951368778696, 37.715584849588922}),
        Smooth({-9.2992912601657736, 16.697241167547077}, {-36.790787234270397, 17.785547654870015}, {0, 0})};
    Records r;
    ASSERT_EQ(ZrMiCurvesToArc(run, 2, &r.data, &r.count, 31000, 0.05, 1.0), 0u);
    int arcs = 0;
    // Starts at 1 because each record is compared with the one before it. An arc in first place is
    // therefore not counted.
    for (int64_t i = 1; i < r.count; ++i) {
        // Line points follow one another; an arc starts where the record before it ends.
        const ZRAPPROXIMATION& before = r.data[i - 1];
        if (before.kind == 0 && r.data[i].kind == 0) continue;
        const ZRPOINT end = before.kind == 1 ? before.pt2 : before.pt1;
        // The allowance is the same 0.0025 as for the joints of the random paths.
        EXPECT_LE(std::hypot(r.data[i].pt1.x - end.x, r.data[i].pt1.y - end.y), 0.0025) << "record " << i;
        arcs += r.data[i].kind == 1;
    }
    EXPECT_GE(arcs, 1);
}

TEST(CurveToSpline, PiecesCoverTheFlattenedPoints) {
    ZRBEZIERPOINT run[2] = {Smooth({0, 0}, {0, 0}, {0, 30}), Smooth({40, 0}, {40, 30}, {40, 0})};
    // Flattened with the same maximum distance and flatness as the spline call below, so the
    // points can be matched by index. Flatten works on a copy, which leaves the run unchanged for
    // that call.
    Records flat = Flatten({run[0], run[1]}, 31000, 0.5);
    Records r;
    ASSERT_EQ(ZrMiCurvesToSpline(run, 2, &r.data, &r.count, 31000, 0.5, 2.0), 0u);
    const int64_t m = flat.count;
    ASSERT_GE(m, 3);
    // Each spline piece moves on by two flattened points. 5 points give 2 pieces, while 6 give 2
    // and one more record for the point left over.
    EXPECT_EQ(r.count, (m - 1) / 2 + (m % 2 == 0 ? 1 : 0));
    EXPECT_EQ(r.data[0].kind, 3);
    EXPECT_EQ(r.data[0].pt1, (ZRPOINT{0, 0}));
    // The first piece ends at flattened point 2, divided by the divisor of 2. The start at (0, 0)
    // could not show the division.
    EXPECT_EQ(r.data[0].pt3, (ZRPOINT{flat.data[2].pt1.x / 2, flat.data[2].pt1.y / 2}));
    if (m % 2 == 0) {
        EXPECT_EQ(r.data[r.count - 1].pt1, (ZRPOINT{40, 0}));  // not divided
    }
    // A straight run gives two line records instead of splines, and its inner handle moves from
    // 0.5 onto the anchor.
    ZRBEZIERPOINT straight[2] = {Smooth({0, 0}, {0, 0}, {1, 0}), Smooth({1, 0}, {0.5, 0}, {1, 0})};
    Records line;
    ASSERT_EQ(ZrMiCurvesToSpline(straight, 2, &line.data, &line.count, 31000, 0.5, 1.0), 0u);
    EXPECT_EQ(line.count, 2);
    EXPECT_EQ(line.data[0].kind, 0);
    EXPECT_EQ(straight[1].in, straight[1].anchor);
}

TEST(Length, MeasureAndDivide) {
    ZRBEZIERPOINT p = Corner(0, 0), q = Corner(30, 40);
    double length = -1;
    ZrMiGetBezierLength(&p, &q, &length);
    EXPECT_NEAR(length, 50, 1e-9);
    const ZRBEZIERPOINT cp = Smooth({0, 0}, {0, 0}, {0, 80}), cq = Smooth({100, 0}, {100, 80}, {100, 0});
    // -5 and 0 ask for nothing, so the first part must have length 0 and the second the whole
    // curve.
    for (double want : {-5.0, 0.0, 7.5, 60.0, 150.0}) {
        SCOPED_TRACE(want);
        ZRBEZIERPOINT a = cp, b = cq, mid;
        // The split rewrites the facing handles of a and b and fills mid, while both outer anchors
        // stay in place. The two parts are then a to mid and mid to b.
        ZrMiDivideBezierByLength(&a, &b, &mid, want);
        double first = 0, second = 0, whole = 0;
        // The whole is measured on fresh copies, as a and b now describe the two parts.
        ZRBEZIERPOINT wa = cp, wb = cq;
        ZrMiGetBezierLength(&wa, &wb, &whole);
        ZrMiGetBezierLength(&a, &mid, &first);
        ZrMiGetBezierLength(&mid, &b, &second);
        EXPECT_NEAR(first, std::max(want, 0.0), 0.1);
        EXPECT_NEAR(first + second, whole, 0.05);
        EXPECT_EQ(a.anchor, cp.anchor);
        EXPECT_EQ(b.anchor, cq.anchor);
    }
}

// The length of the segment as a sum of 20,000 chords: within 1e-6 of the
// curve's own for the segments below.
double DenseLength(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q) {
    // The reference uses only Eval and none of the library's length code. A chord is never longer
    // than its arc, so any error is on the short side.
    constexpr int kSteps = 20000;
    double sum = 0;
    ZRPOINT last = p.anchor;
    for (int i = 1; i <= kSteps; ++i) {
        const ZRPOINT at = Eval(p, q, static_cast<double>(i) / kSteps);
        sum += std::hypot(at.x - last.x, at.y - last.y);
        last = at;
    }
    return sum;
}

// A dash of a perforated line is measured and split with these: both hold to
// a thousandth on lines and curves alike, also near a cusp.
TEST(Length, MeasuredAndSplitToAThousandthOnLinesAndCurves) {
    const double kArc = 0.5522847498307936;  // the handle of a quarter circle of radius 1
    // The straight lines differ only in where their handles sit. That changes the speed along the
    // line but not its length, so a split that took t for a share of the length would fail on
    // them.
    const struct {
        const char* name;
        ZRBEZIERPOINT p, q;
    } segments[] = {
        {"line, handles on the anchors", Corner(0, 0), Corner(30, 40)},
        {"line, handles at the thirds", Smooth({0, 0}, {0, 0}, {10, 0}), Smooth({30, 0}, {20, 0}, {30, 0})},
        {"line, handles bunched at the start", Smooth({0, 0}, {0, 0}, {1, 1}), Smooth({50, 50}, {2, 2}, {50, 50})},
        {"quarter circle of 20", Smooth({20, 0}, {20, 0}, {20, 20 * kArc}), Smooth({0, 20}, {20 * kArc, 20}, {0, 20})},
        {"tall arch", Smooth({0, 0}, {0, 0}, {0, 80}), Smooth({100, 0}, {100, 80}, {100, 0})},
        {"S curve", Smooth({0, 0}, {0, 0}, {40, 30}), Smooth({40, 0}, {0, -30}, {40, 0})},
        {"cusp", Smooth({0, 0}, {0, 0}, {30, 20}), Smooth({30, 0}, {0, 20}, {30, 0})},
    };
    for (const auto& s : segments) {
        SCOPED_TRACE(s.name);
        const double whole = DenseLength(s.p, s.q);
        ZRBEZIERPOINT p = s.p, q = s.q;
        double measured = -1;
        ZrMiGetBezierLength(&p, &q, &measured);
        EXPECT_NEAR(measured, whole, 1e-3);
        // The shares near 0 and 1 leave one very short part, where an error in the split weighs
        // most.
        for (double share : {0.013, 0.25, 0.5, 0.61, 0.9, 0.997}) {
            SCOPED_TRACE(share);
            const double want = share * whole;
            // Each share starts from the original ends, because the split changes the handles it
            // is given.
            ZRBEZIERPOINT a = s.p, b = s.q, mid;
            ZrMiDivideBezierByLength(&a, &b, &mid, want);
            EXPECT_NEAR(DenseLength(a, mid), want, 1e-3);
            // Measuring the rest too shows that the split lost or added nothing of the curve.
            EXPECT_NEAR(DenseLength(mid, b), whole - want, 1e-3);
        }
    }
}

class InsideTests : public geotest::GeoDocTest {
  protected:
    // Four corners without a repeat of the first; MakePath marks the path closed by default. The
    // clockwise form starts at the same corner and runs the other way.
    void* Square(double half, bool clockwise = false) {
        if (clockwise)
            return MakePath({Corner(-half, -half), Corner(-half, half), Corner(half, half), Corner(half, -half)});
        return MakePath({Corner(-half, -half), Corner(half, -half), Corner(half, half), Corner(-half, half)});
    }
};

TEST_F(InsideTests, PointInPath) {
    void* square = Square(10);
    struct Case {
        ZRPOINT point;
        // The points keep clear of the outline, so the answer for a point exactly on it is left
        // open.
        int32_t inside;
    } cases[] = {{{0, 0}, 1}, {{9, -9}, 1}, {{11, 0}, 0}, {{0, 50}, 0}};
    for (const Case& c : cases) {
        ZRPOINT pt = c.point;
        int32_t inside = -1;
        EXPECT_EQ(ZrMiJudgeInsidePoint(square, &pt, &inside), 0u);
        EXPECT_EQ(inside, c.inside) << c.point.x << "," << c.point.y;
    }
    // The whole outline moves with the matrix, handles included.
    ZRKIFMATRIX move{1, 0, 0, 1, 100, 0};
    ZrGiSetArtMatrix(square, &move);
    for (const Case& c : cases) {
        ZRPOINT moved{c.point.x + 100, c.point.y};
        int32_t inside = -1;
        ZrMiJudgeInsidePoint(square, &moved, &inside);
        EXPECT_EQ(inside, c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST_F(InsideTests, NestedRingsAlternate) {
    void* outer = Square(30);
    void* middle = Square(20, true);
    void* inner = Square(10);
    void* beside = nullptr;
    ZRKIFMATRIX far{1, 0, 0, 1, 500, 0};
    beside = Square(5);
    ZrGiSetArtMatrix(beside, &far);
    int32_t in = -1;
    // The first path is the one tested and the second the one that may contain it, so swapping
    // them turns 1 into 0.
    EXPECT_EQ(ZrMiJudgeInsidePath(inner, outer, &in), 0u);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(ZrMiJudgeInsidePath(outer, inner, &in), 0u);
    EXPECT_EQ(in, 0);

    for (int32_t invert : {0, 1}) {
        // The order is mixed on purpose, because the call sorts the vector in place as well as
        // filling in the results. Each round builds it anew for the same reason.
        std::vector<ZRINOUTSTORE> paths{{inner, 0}, {beside, 0}, {outer, 0}, {middle, 0}};
        ASSERT_EQ(ZrMiJudgeInsideOutsidePath(&paths, invert), 0u);
        ASSERT_EQ(paths[0].art, outer);  // largest first
        ASSERT_EQ(paths[1].art, middle);
        ASSERT_EQ(paths[2].art, inner);
        // The result alternates with the depth of nesting. Outer, middle and inner have depths 0,
        // 1 and 2 and give 0, 1, 0, and inverting turns this into 1, 0, 1.
        EXPECT_EQ(paths[0].inside, invert ? 1 : 0);
        EXPECT_EQ(paths[1].inside, invert ? 0 : 1);
        EXPECT_EQ(paths[2].inside, invert ? 1 : 0);
        EXPECT_EQ(paths[3].inside, invert ? 1 : 0);  // the far square nests in nothing
    }
    // A path on its own has depth 0, and inverting must still apply to it: the stored 0 has to
    // become 1.
    std::vector<ZRINOUTSTORE> single{{inner, 0}};
    ASSERT_EQ(ZrMiJudgeInsideOutsidePath(&single, 1), 0u);
    EXPECT_EQ(single[0].inside, 1);
}

TEST_F(InsideTests, JointSegmentSplitsThroughTheMatrix) {
    void* bezier = nullptr;
    MakePath({Corner(0, 0), Corner(10, 0), Corner(10, 10)}, 0, &bezier);
    ZRKIFMATRIX scale{2, 0, 0, 2, 0, 0};
    // The caller passes the points as the matrix shows them, so the stored (10, 0) appears here as
    // (20, 0).
    ZRBEZIERPOINT p = Corner(0, 0), q = Corner(20, 0);  // point 0 and 1 as the matrix shows them
    ZrMiCreateJointSegment(bezier, 0, &p, &q, &scale, 5.0);
    int64_t count = 0;
    ZrGiGetPathSegmentCount(bezier, &count);
    ASSERT_EQ(count, 4);
    ZRBEZIERPOINT inserted;
    ZrGiGetBezierPoint(bezier, 1, &inserted);
    // The length of 5 counts in the scaled view. It ends at x = 5 there, which is stored as 2.5
    // after undoing the factor of 2.
    EXPECT_NEAR(inserted.anchor.x, 2.5, 0.05);
    ZRBEZIERPOINT moved;
    ZrGiGetBezierPoint(bezier, 2, &moved);
    // The former point 1 has moved up to index 2 and keeps its stored position.
    EXPECT_EQ(moved.anchor, (ZRPOINT{10, 0}));
    // An index without a following point leaves the component alone.
    p = Corner(0, 0);
    q = Corner(20, 0);
    ZrMiCreateJointSegment(bezier, 3, &p, &q, &scale, 5.0);
    ZrGiGetPathSegmentCount(bezier, &count);
    EXPECT_EQ(count, 4);
}

TEST(SinglePrecision, BezierCentrePoint) {
    ZRBEZIER2 curve{{{0.1f, 0.2f}, {1.3f, 2.7f}, {3.1f, 0.9f}, {4.7f, 1.1f}}};
    ZRPOINT2 centre;
    CZrConvertPt::CalcBezierCenterPoint(curve, centre);
    // At t = 0.5 the points weigh 1, 3, 3 and 1 eighths. The expected value is computed in float
    // as well, so that the two can be compared exactly.
    const float x = (0.1f + 3 * 1.3f + 3 * 3.1f + 4.7f) / 8;
    EXPECT_EQ(centre.x, x);
    EXPECT_EQ(CZrConvertPt::RoundOff(1.23451), 1.235);
    EXPECT_EQ(CZrConvertPt::RoundOff(1.23449), 1.234);
    // Negative values round to the nearest thousandth too. Adding 0.5 and truncating would give
    // -1.233 here.
    EXPECT_EQ(CZrConvertPt::RoundOff(-1.2344), -1.234);
}

}  // namespace

namespace {

// Inputs that never count as straight end with a code instead of running on.
TEST(Flattening, DegenerateInputsEnd) {
    // Comparisons with NaN are false, so a segment holding it never passes as short or flat
    // enough. A maximum distance of 0 has the same effect, since no chord is shorter.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        ZRBEZIERPOINT p, q;
        double maxDistance;
    } cases[] = {
        {"not a number", Corner(nan, 0), Corner(10, 10), 2},
        {"no chord is short enough", Corner(0, 0), Corner(1e9, 1e9), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRBEZIERPOINT run[2] = {c.p, c.q};
        ZRAPPROXIMATION* records = nullptr;
        int64_t count = 0;
        uint64_t code = ZrMiCurvesToPoints(run, 2, &records, &count, 1, c.maxDistance, 0.1);
        // Either outcome is accepted. What counts is that the halving comes to an end.
        EXPECT_TRUE(code == 0 || code == kZrErrTooManyPoints) << code;
        // The array is handed back only after a success. After an error code the pointer is not
        // used, and null is passed instead.
        ZrMiFreePoints(code == 0 ? records : nullptr);
    }
}

}  // namespace
