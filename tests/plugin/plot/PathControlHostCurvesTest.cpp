// The host's Bézier arithmetic and curve flattening that every curve record of
// the plot output is built from, checked against the curves themselves.
#include <ArtworkSuites.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

double Dist(const AIRealPoint& a, const AIRealPoint& b) { return std::hypot(a.h - b.h, a.v - b.v); }

double DistToPiece(const AIRealPoint& p, const AIRealPoint& a, const AIRealPoint& b) {
    const double dh = b.h - a.h, dv = b.v - a.v, len2 = dh * dh + dv * dv;
    if (len2 == 0) return Dist(p, a);
    const double t = std::clamp(((p.h - a.h) * dh + (p.v - a.v) * dv) / len2, 0.0, 1.0);
    return Dist(p, AIRealPoint{a.h + t * dh, a.v + t * dv});
}

AIRealPoint At(const AIRealBezier& b, double t) {
    AIRealPoint p{};
    ArtworkRealBezierSuite()->BezierEvaluate(&b, t, &p);
    return p;
}

struct Flattened {
    SPErr code = kNoErr;
    std::vector<AIRealPoint> points;
};

Flattened Flatten(const std::vector<AIPathSegment>& segments, double maxDistance, double flatness) {
    Flattened f;
    int32_t n = 0;
    AIRealPoint* points = nullptr;
    f.code = ArtworkPathConstructionSuite()->CurvesToPoints(static_cast<int32_t>(segments.size()), segments.data(),
                                                            maxDistance, flatness, &n, &points, std::malloc, std::free);
    if (f.code == kNoErr) {
        f.points.assign(points, points + n);
        std::free(points);
    }
    return f;
}

TEST(HostCurves, FlatteningStaysWithinTheFlatnessFromAnchorToAnchor) {
    const struct {
        const char* name;
        AIRealBezier curve;
        double maxDistance, flatness;
    } cases[] = {
        {"quarter circle", {{0, 0}, {0, 55.228}, {44.772, 100}, {100, 100}}, 10000, 0.01},
        {"s-curve", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 10000, 0.1},
        {"loop", {{0, 0}, {100, 100}, {-100, 100}, {0, 0}}, 10000, 1.0},
        {"straight, running back beyond its ends", {{0, 0}, {150, 0}, {-50, 0}, {100, 0}}, 10000, 0.01},
        {"long pieces limited", {{0, 0}, {0, 0}, {1000, 0}, {1000, 0}}, 30, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AIRealBezier& b = c.curve;
        const std::vector<AIPathSegment> segments = {{b.p0, b.p0, b.p1, 0}, {b.p3, b.p2, b.p3, 0}};
        const Flattened f = Flatten(segments, c.maxDistance, c.flatness);
        ASSERT_EQ(f.code, kNoErr);
        ASSERT_GE(f.points.size(), 2u);
        EXPECT_EQ(f.points.front().h, b.p0.h);
        EXPECT_EQ(f.points.front().v, b.p0.v);
        EXPECT_EQ(f.points.back().h, b.p3.h);
        EXPECT_EQ(f.points.back().v, b.p3.v);
        for (size_t i = 0; i + 1 < f.points.size(); ++i)
            EXPECT_LE(Dist(f.points[i], f.points[i + 1]), c.maxDistance + 1e-9) << "piece " << i;
        // Every point of the curve lies within the flatness of the polyline.
        double worst = 0;
        for (int k = 0; k <= 2000; ++k) {
            const AIRealPoint p = At(b, k / 2000.0);
            double nearest = std::numeric_limits<double>::infinity();
            for (size_t i = 0; i + 1 < f.points.size(); ++i)
                nearest = std::min(nearest, DistToPiece(p, f.points[i], f.points[i + 1]));
            worst = std::max(worst, nearest);
        }
        EXPECT_LE(worst, c.flatness + 1e-9);
    }
}

// The subdivision written out with its plain formulas (hypot for every
// length): the host's flattening must give the very same points and lengths.
struct ReferenceFlattening {
    static AIRealPoint Lerp(const AIRealPoint& a, const AIRealPoint& b) {
        return AIRealPoint{a.h + (b.h - a.h) * 0.5, a.v + (b.v - a.v) * 0.5};
    }
    static bool Flat(const AIRealBezier& b, double maxDistance, double flatness) {
        const double dh = b.p3.h - b.p0.h, dv = b.p3.v - b.p0.v;
        const double len = std::hypot(dh, dv);
        if (maxDistance > 0 && len > maxDistance) return false;
        for (const AIRealPoint& p : {b.p1, b.p2}) {
            const double d = len == 0 ? std::hypot(p.h - b.p0.h, p.v - b.p0.v)
                                      : std::fabs((p.h - b.p0.h) * dv - (p.v - b.p0.v) * dh) / len;
            if (!(d <= flatness)) return false;
        }
        const double len2 = dh * dh + dv * dv;
        if (len2 == 0) return true;
        for (const AIRealPoint& p : {b.p1, b.p2}) {
            const double along = ((p.h - b.p0.h) * dh + (p.v - b.p0.v) * dv) / len2;
            if (!(along >= 0 && along <= 1)) return false;
        }
        return true;
    }
    static void Pieces(const AIRealBezier& b, double maxDistance, double flatness, int depth,
                       std::vector<AIRealPoint>& out) {
        if (depth >= 18 || Flat(b, maxDistance, flatness)) {
            out.push_back(b.p3);
            return;
        }
        const AIRealPoint p01 = Lerp(b.p0, b.p1), p12 = Lerp(b.p1, b.p2), p23 = Lerp(b.p2, b.p3);
        const AIRealPoint p012 = Lerp(p01, p12), p123 = Lerp(p12, p23), mid = Lerp(p012, p123);
        Pieces(AIRealBezier{b.p0, p01, p012, mid}, maxDistance, flatness, depth + 1, out);
        Pieces(AIRealBezier{mid, p123, p23, b.p3}, maxDistance, flatness, depth + 1, out);
    }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(HostCurves, FlatteningGivesThePlainSubdivisionsPointsBitForBit) {
    struct Case {
        AIRealBezier curve;
        double maxDistance, flatness;
    };
    std::vector<Case> cases;
    uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double scale : {1e-160, 1e-75, 1e-45, 1e-20, 1e-3, 1.0, 37.5, 1e4, 1e20, 1e45, 1e75, 1e150}) {
        for (int i = 0; i < 150; ++i) {
            auto point = [&] { return AIRealPoint{(next() - 0.5) * scale, (next() - 0.5) * scale}; };
            AIRealBezier b{point(), point(), point(), point()};
            if (i % 5 == 1) b.p1 = b.p0;  // a corner handle
            if (i % 7 == 2) b.p3 = b.p0;  // a loop on a point chord
            if (i % 11 == 3) {            // handles on the chord: straight or running back
                b.p1 = AIRealPoint{b.p0.h + (b.p3.h - b.p0.h) * 0.3, b.p0.v + (b.p3.v - b.p0.v) * 0.3};
                b.p2 = AIRealPoint{b.p0.h + (b.p3.h - b.p0.h) * (i % 2 ? 1.2 : 0.7), b.p0.v + (b.p3.v - b.p0.v) * 0.7};
            }
            const double flatness = scale * (i % 3 == 0 ? 1e-4 : 0.01);
            const double maxDistance = i % 4 == 0 ? 0 : scale * 0.2;
            cases.push_back({b, maxDistance, flatness});
            // Bounds met exactly: the first handle's distance as the flatness, the
            // chord as the greatest distance, and the doubles just beside them.
            const double dh = b.p3.h - b.p0.h, dv = b.p3.v - b.p0.v, len = std::hypot(dh, dv);
            if (len > 0) {
                const double d = std::fabs((b.p1.h - b.p0.h) * dv - (b.p1.v - b.p0.v) * dh) / len;
                if (d > scale * 1e-6)
                    for (double f : {d, std::nextafter(d, 0.0), std::nextafter(d, 1e300)}) cases.push_back({b, 0, f});
                for (double m : {len, std::nextafter(len, 0.0), std::nextafter(len, 1e300)})
                    cases.push_back({b, m, flatness});
            }
        }
    }
    // Squared chords at either end of the range the root-free test takes, handles
    // inside, at and beyond the flatness.
    for (double size : {1e90, 1e-90})
        for (double chord : {std::nextafter(size, 0.0), size, std::nextafter(size, 1e300)})
            for (double bump : {0.5, 1.0, 1.5}) {
                const double flatness = size > 1 ? 1e60 : 1e-60;
                const double v = bump * flatness;
                cases.push_back({{{0, 0}, {chord / 3, v}, {chord * 2 / 3, -v}, {chord, 0}}, 0, flatness});
                cases.push_back({{{0, 0}, {chord / 3, v}, {chord * 2 / 3, v}, {chord, 0}}, chord, flatness});
            }
    // Sizes the quick test leaves to the exact one, and numbers that are none.
    cases.push_back({{{0, 0}, {1e-300, 1e-300}, {2e-300, 0}, {3e-300, 1e-300}}, 0, 1e-310});
    cases.push_back({{{0, 0}, {1e200, 1e200}, {2e200, 0}, {3e200, 1e200}}, 1e300, 1e199});
    cases.push_back({{{0, 0}, {nan, 1}, {2, 0}, {3, 1}}, 10000, 0.01});
    cases.push_back({{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, nan, 0.01});
    cases.push_back({{{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 10000, 0.01});

    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        const AIRealBezier& b = c.curve;
        const std::vector<AIPathSegment> segments = {{b.p0, b.p0, b.p1, 0}, {b.p3, b.p2, b.p3, 0}};
        const Flattened f = Flatten(segments, c.maxDistance, c.flatness);
        ASSERT_EQ(f.code, kNoErr);
        std::vector<AIRealPoint> expected = {b.p0};
        ReferenceFlattening::Pieces(b, c.maxDistance, c.flatness, 0, expected);
        ASSERT_EQ(f.points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(SameBits(f.points[i].h, expected[i].h) && SameBits(f.points[i].v, expected[i].v))
                << "point " << i;
        // The length sums the pieces of the same subdivision without a greatest distance.
        std::vector<AIRealPoint> pieces = {b.p0};
        ReferenceFlattening::Pieces(b, 0, c.flatness, 0, pieces);
        double length = 0;
        for (size_t i = 0; i + 1 < pieces.size(); ++i)
            length += std::hypot(pieces[i + 1].h - pieces[i].h, pieces[i + 1].v - pieces[i].v);
        ASSERT_TRUE(SameBits(ArtworkRealBezierSuite()->BezierLength(&b, c.flatness), length));
    }
}

// FNV-1a over the bits of the numbers, so a pin holds every point exactly.
uint64_t HashBits(uint64_t hash, double x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::vector<AIPathSegment> CurveRun(const AIRealBezier& b) { return {{b.p0, b.p0, b.p1, 0}, {b.p3, b.p2, b.p3, 0}}; }

// Points and lengths of named curves as the host gives them, pinned: any
// change to the subdivision, its flatness test or its order shows here.
TEST(HostCurves, FlatteningOfNamedCurvesIsPinned) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double k = 0.5522847498;
    auto quarter = [&](double r) { return AIRealBezier{{r, 0}, {r, r * k}, {r * k, r}, {0, r}}; };
    const AIRealBezier circle[4] = {{{50, 0}, {50, 50 * k}, {50 * k, 50}, {0, 50}},
                                    {{0, 50}, {-50 * k, 50}, {-50, 50 * k}, {-50, 0}},
                                    {{-50, 0}, {-50, -50 * k}, {-50 * k, -50}, {0, -50}},
                                    {{0, -50}, {50 * k, -50}, {50, -50 * k}, {50, 0}}};
    std::vector<AIPathSegment> circleRun;
    for (const AIRealBezier& b : circle) circleRun.push_back({b.p0, b.p0, b.p1, 0});
    for (int i = 0; i < 4; ++i) circleRun[static_cast<size_t>(i)].in = circle[(i + 3) % 4].p2;
    circleRun.push_back(circleRun.front());
    const std::vector<AIPathSegment> wave = {{{0, 0}, {0, 0}, {5, 15}, 1},
                                             {{20, 0}, {15, -15}, {25, 15}, 0},
                                             {{40, 0}, {40, 0}, {40, 0}, 1},
                                             {{60, 0}, {45, 30}, {60, 0}, 1}};
    const struct {
        const char* name;
        std::vector<AIPathSegment> segments;
        double maxDistance, flatness;
        size_t count;
        uint64_t hash;
    } cases[] = {
        {"a point", CurveRun({{5, 5}, {5, 5}, {5, 5}, {5, 5}}), 10000, 0.01, 2, 0xe5f165d3fbc13f45ull},
        {"straight, handles on the anchors", CurveRun({{0, 0}, {0, 0}, {30, 40}, {30, 40}}), 10000, 0.01, 2,
         0xc937ba42a7f7f6feull},
        {"straight, handles inside the chord", CurveRun({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 10000, 0.01, 2,
         0x6c07a07a96c99045ull},
        {"straight, running back beyond its ends", CurveRun({{0, 0}, {150, 0}, {-50, 0}, {100, 0}}), 10000, 0.01, 37,
         0x3d63a8870604e1bbull},
        {"loop on a point chord", CurveRun({{0, 0}, {100, 100}, {-100, 100}, {0, 0}}), 10000, 1.0, 17,
         0x4b70726795fa9bcaull},
        {"cusp", CurveRun({{0, 0}, {100, 100}, {0, 100}, {100, 0}}), 10000, 0.01, 99, 0x5410a71040887b79ull},
        {"handles crossed into a loop", CurveRun({{0, 0}, {150, 100}, {-50, 100}, {100, 0}}), 10000, 0.1, 63,
         0x44634bdabca257b2ull},
        {"quarter circle", CurveRun(quarter(100)), 10000, 0.01, 95, 0x15620eca184e2ad5ull},
        {"quarter circle, pieces limited", CurveRun(quarter(100)), 2, 0.01, 129, 0x37b7c701bf894bcdull},
        {"tiny quarter circle", CurveRun(quarter(1e-3)), 10000, 0.01, 2, 0xfbea67574901410aull},
        {"tiny curve, tinier flatness", CurveRun(quarter(1e-160)), 0, 1e-164, 24, 0xd0271a88293b35f8ull},
        {"subnormal sizes", CurveRun({{0, 0}, {1e-300, 1e-300}, {2e-300, 0}, {3e-300, 1e-300}}), 0, 1e-310, 2,
         0x85cacf87fe68e203ull},
        {"huge quarter circle, as deep as it goes", CurveRun(quarter(1e6)), 10000, 0.01, 8193, 0x7e64784d3df36c4eull},
        {"huge beyond the quick test", CurveRun({{0, 0}, {1e200, 1e200}, {2e200, 0}, {3e200, 1e200}}), 1e300, 1e199,
         262145, 0x9ffe8558db369e48ull},
        {"long straight piece limited", CurveRun({{0, 0}, {0, 0}, {1000, 0}, {1000, 0}}), 30, 5.0, 51,
         0x8b2e61d0625cfa5full},
        {"flatness exactly a handle's distance", CurveRun({{0, 0}, {1, 0.25}, {2, -0.25}, {3, 0}}), 0, 0.25, 2,
         0xb28feea1fdb40c5ull},
        {"greatest distance exactly the chord", CurveRun({{0, 0}, {1, 0.001}, {2, 0.001}, {3, 4}}), 5, 1.0, 3,
         0xcf203e6cd518fb8aull},
        {"a handle not a number", CurveRun({{0, 0}, {nan, 1}, {2, 0}, {3, 1}}), 10000, 0.01, 262145,
         0x2d877755e255674cull},
        {"an infinite anchor", CurveRun({{0, 0}, {1, 1}, {2, 0}, {inf, 1}}), 10000, 0.01, 262145,
         0xf01b816bdd3fd279ull},
        {"greatest distance not a number", CurveRun({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), nan, 0.01, 15,
         0x6fc5ed9fd93a5905ull},
        {"closed circle of four curves", circleRun, 2, 0.1, 257, 0x290a73f94c42caccull},
        {"wave with corners and a straight segment", wave, 10000, 0.05, 70, 0xf75c535890fa3c5aull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Flattened f = Flatten(c.segments, c.maxDistance, c.flatness);
        ASSERT_EQ(f.code, kNoErr);
        uint64_t hash = 14695981039346656037ull;
        for (const AIRealPoint& p : f.points) hash = HashBits(HashBits(hash, p.h), p.v);
        for (size_t i = 0; i + 1 < c.segments.size(); ++i) {
            const AIRealBezier b{c.segments[i].p, c.segments[i].out, c.segments[i + 1].in, c.segments[i + 1].p};
            hash = HashBits(hash, ArtworkRealBezierSuite()->BezierLength(&b, c.flatness));
        }
        EXPECT_EQ(f.points.size(), c.count);
        EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << "ull";
    }
}

TEST(HostCurves, FlatteningRunsThroughEverySegmentAndRefusesBadInput) {
    // Three corner segments: the points are exactly the three anchors.
    const std::vector<AIPathSegment> corners = {
        {{0, 0}, {0, 0}, {0, 0}, 1}, {{10, 0}, {10, 0}, {10, 0}, 1}, {{10, 10}, {10, 10}, {10, 10}, 1}};
    const Flattened f = Flatten(corners, 10000, 0.01);
    ASSERT_EQ(f.code, kNoErr);
    ASSERT_EQ(f.points.size(), 3u);
    EXPECT_EQ(f.points[1].h, 10);
    EXPECT_EQ(f.points[1].v, 0);

    const struct {
        const char* name;
        std::vector<AIPathSegment> segments;
        double flatness;
    } bad[] = {
        {"no segment", {}, 0.01},
        {"zero flatness", corners, 0},
        {"negative flatness", corners, -1},
        {"flatness not a number", corners, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : bad) EXPECT_EQ(Flatten(c.segments, 10000, c.flatness).code, kBadParameterErr) << c.name;

    // An allocator that fails is reported, not written through.
    int32_t n = 0;
    AIRealPoint* points = nullptr;
    EXPECT_EQ(ArtworkPathConstructionSuite()->CurvesToPoints(
                  3, corners.data(), 10000, 0.01, &n, &points, [](size_t) -> void* { return nullptr; }, std::free),
              kSPOutOfMemoryError);
}

TEST(HostCurves, LengthEvaluationAndDivision) {
    const AIRealBezier quarter{{0, 0}, {0, 55.228}, {44.772, 100}, {100, 100}};
    const AIRealBezier line{{0, 0}, {10, 0}, {20, 0}, {30, 40}};
    const struct {
        const char* name;
        AIRealBezier curve;
        double length, tolerance;
    } lengths[] = {
        {"quarter circle of radius 100", quarter, 100 * M_PI / 2, 0.05},
        {"straight", {{0, 0}, {0, 0}, {30, 40}, {30, 40}}, 50, 1e-9},
        {"a point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 0, 0},
    };
    for (const auto& c : lengths)
        EXPECT_NEAR(ArtworkRealBezierSuite()->BezierLength(&c.curve, 0.01), c.length, c.tolerance) << c.name;

    for (const AIRealBezier& b : {quarter, line}) {
        for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            SCOPED_TRACE(t);
            AIRealBezier first{}, second{};
            ArtworkRealBezierSuite()->BezierDivide(&b, t, &first, &second);
            const AIRealPoint split = At(b, t);
            EXPECT_NEAR(first.p3.h, split.h, 1e-9);
            EXPECT_NEAR(first.p3.v, split.v, 1e-9);
            EXPECT_EQ(first.p3.h, second.p0.h);
            EXPECT_EQ(first.p3.v, second.p0.v);
            EXPECT_EQ(first.p0.h, b.p0.h);
            EXPECT_EQ(second.p3.v, b.p3.v);
            // The halves are the same curve: first at s is the whole at s·t, second at s the whole at t + s(1 − t).
            for (double s : {0.3, 0.7}) {
                const AIRealPoint a = At(first, s), w = At(b, s * t);
                EXPECT_NEAR(a.h, w.h, 1e-9);
                EXPECT_NEAR(a.v, w.v, 1e-9);
                const AIRealPoint c = At(second, s), x = At(b, t + s * (1 - t));
                EXPECT_NEAR(c.h, x.h, 1e-9);
                EXPECT_NEAR(c.v, x.v, 1e-9);
            }
        }
    }
    // Ends and middle of the quarter circle.
    EXPECT_NEAR(At(quarter, 0.5).h, 29.289, 0.01);
    EXPECT_NEAR(At(quarter, 0.5).v, 70.711, 0.01);
}

TEST(HostCurves, TransformMovesAllFourPoints) {
    AIRealBezier b{};
    const AIRealPoint p0{1, 2}, p1{3, 4}, p2{5, 6}, p3{7, 8};
    ArtworkRealBezierSuite()->BezierSet(&b, &p0, &p1, &p2, &p3);
    const AIRealMatrix m{0, 1, -1, 0, 10, 20};  // a quarter turn, then (10, 20)
    ArtworkRealBezierSuite()->BezierTransform(&b, &m);
    const AIRealPoint expected[4] = {{8, 21}, {6, 23}, {4, 25}, {2, 27}};
    const AIRealPoint got[4] = {b.p0, b.p1, b.p2, b.p3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(got[i].h, expected[i].h) << i;
        EXPECT_DOUBLE_EQ(got[i].v, expected[i].v) << i;
    }
}

TEST(HostColorConversion, DeviceFormulasAndBadSpaces) {
    const struct {
        int16_t from;
        std::vector<double> in;
        int16_t to;
        std::vector<double> out;
        bool inGamut;
    } cases[] = {
        {kAIGrayColorSpace, {0.25}, kAIRGBColorSpace, {0.25, 0.25, 0.25}, true},
        {kAICMYKColorSpace, {0, 1, 1, 0}, kAIRGBColorSpace, {1, 0, 0}, true},
        {kAICMYKColorSpace, {0.1, 0.2, 0.3, 0.4}, kAIRGBColorSpace, {0.54, 0.48, 0.42}, true},
        {kAIRGBColorSpace, {1, 0, 0}, kAICMYKColorSpace, {0, 1, 1, 0}, true},
        {kAIRGBColorSpace, {1, 1, 1}, kAIGrayColorSpace, {1}, true},
        {kAIRGBColorSpace, {1.5, 0, -1}, kAIRGBColorSpace, {1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        AIReal out[4] = {-1, -1, -1, -1};
        AIBoolean inGamut = !c.inGamut;
        ASSERT_EQ(ArtworkColorConversionSuite()->ConvertSampleColor(c.from, c.in.data(), c.to, out, &inGamut), kNoErr);
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-12) << c.from << "->" << c.to << " " << i;
        EXPECT_EQ(static_cast<bool>(inGamut), c.inGamut);
    }
    const AIReal in[4] = {0, 0, 0, 0};
    AIReal out[4];
    EXPECT_EQ(ArtworkColorConversionSuite()->ConvertSampleColor(7, in, kAIRGBColorSpace, out, nullptr),
              kBadParameterErr);
    EXPECT_EQ(ArtworkColorConversionSuite()->ConvertSampleColor(kAIGrayColorSpace, in, -1, out, nullptr),
              kBadParameterErr);
}

}  // namespace
