// Bézier arithmetic and curve flattening of the host: the "AI Real Bezier
// Suite" and the "AI PathConstruction Suite". The flattening is a fixed
// adaptive subdivision at t = 0.5, so the same curve always gives the same
// points (the plotter output of every curve depends on it).
#include "../include/ArtworkSuites.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Deep enough for any curve a document holds; keeps a broken curve finite.
constexpr int kMaxDepth = 18;
// Points of flattening room a thread keeps between calls.
constexpr size_t kKeptPoints = 4096;

AIRealPoint Lerp(const AIRealPoint& a, const AIRealPoint& b, double t) {
    return AIRealPoint{a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

[[gnu::always_inline]] inline void Divide(const AIRealBezier& b, double t, AIRealBezier& first, AIRealBezier& second) {
    const AIRealPoint p01 = Lerp(b.p0, b.p1, t), p12 = Lerp(b.p1, b.p2, t), p23 = Lerp(b.p2, b.p3, t);
    const AIRealPoint p012 = Lerp(p01, p12, t), p123 = Lerp(p12, p23, t);
    const AIRealPoint mid = Lerp(p012, p123, t);
    const AIRealBezier f{b.p0, p01, p012, mid};
    const AIRealBezier s{mid, p123, p23, b.p3};
    first = f;
    second = s;
}

// The exact flatness test: the chord's length is hypot(b - a), a handle's
// distance |cross| / length, and a handle beyond either end of the chord
// means the curve runs back on itself, even when it lies on the chord's line.
bool IsFlatExactly(const AIRealBezier& b, double maxDistance, double flatness) {
    const double dh = b.p3.h - b.p0.h, dv = b.p3.v - b.p0.v;
    const double chord = std::hypot(dh, dv);
    if (maxDistance > 0 && chord > maxDistance) return false;
    for (const AIRealPoint* p : {&b.p1, &b.p2}) {
        const double distance = chord == 0 ? std::hypot(p->h - b.p0.h, p->v - b.p0.v)
                                           : std::fabs((p->h - b.p0.h) * dv - (p->v - b.p0.v) * dh) / chord;
        if (!(distance <= flatness)) return false;
    }
    const double len2 = dh * dh + dv * dv;
    if (len2 == 0) return true;
    for (const AIRealPoint* p : {&b.p1, &b.p2}) {
        const double along = ((p->h - b.p0.h) * dh + (p->v - b.p0.v) * dv) / len2;
        if (!(along >= 0 && along <= 1)) return false;
    }
    return true;
}

// The bounds of one flattening, with the margins the quick tests decide by.
// sqrt of the squared chord lies within a few units in the last place of
// hypot wherever the square neither overflows nor underflows, so a quantity
// more than kMargin (relative) away from its bound decides alike with either
// length; anything nearer, and anything odd (a point, not a number, extreme
// sizes), is decided by the exact test. The same holds for squares compared
// with squared bounds, where bounds and chord are small enough that no
// product leaves the normal range (a square past it only overflows to a
// distance far beyond every bound, or underflows far below).
struct FlatLimits {
    static constexpr double kMargin = 1e-9;
    FlatLimits(double maxDistance, double flatness)
        : maxDistance(maxDistance),
          flatness(flatness),
          quick(flatness >= 1e-250 && flatness <= 1e250 &&
                !(maxDistance > 0 && !(maxDistance >= 1e-250 && maxDistance <= 1e250))),
          squared(flatness >= 1e-60 && flatness <= 1e60 &&
                  !(maxDistance > 0 && !(maxDistance >= 1e-60 && maxDistance <= 1e60))),
          maxAbove(maxDistance * (1 + kMargin)),
          maxBelow(maxDistance * (1 - kMargin)),
          flatAbove(flatness * (1 + kMargin)),
          flatBelow(flatness * (1 - kMargin)),
          maxAbove2(maxAbove * maxAbove),
          maxBelow2(maxBelow * maxBelow),
          flatAbove2(flatAbove * flatAbove),
          flatBelow2(flatBelow * flatBelow) {}
    double maxDistance, flatness;
    bool quick, squared;
    double maxAbove, maxBelow, flatAbove, flatBelow;
    double maxAbove2, maxBelow2, flatAbove2, flatBelow2;
};

// Squared chords the squared test takes: with bounds of at most 1e60 (1e120
// squared) no product exceeds 1e300 nor falls below 1e-300.
constexpr double kSquaredLeast = 1e-180, kSquaredMost = 1e180;

// IsFlatExactly's answer without a root or a quotient, for a piece whose
// squared chord len2 lies within [kSquaredLeast, kSquaredMost]. For such
// len2, x / len2 <= 1 exactly when x <= len2 (a larger x is at least the next
// double, whose quotient rounds above 1), and x / len2 >= 0 when x >= 0 or
// the quotient of a negative x underflows to -0, which the quotient tells.
[[gnu::always_inline]] inline bool IsFlatSquared(const AIRealBezier& b, const FlatLimits& limits, double dh, double dv,
                                                 double len2) {
    const double h1 = b.p1.h - b.p0.h, v1 = b.p1.v - b.p0.v;
    const double h2 = b.p2.h - b.p0.h, v2 = b.p2.v - b.p0.v;
    const double x1 = h1 * dh + v1 * dv;
    if (!((x1 >= 0 || x1 / len2 >= 0) && x1 <= len2)) return false;
    const double x2 = h2 * dh + v2 * dv;
    if (!((x2 >= 0 || x2 / len2 >= 0) && x2 <= len2)) return false;
    if (limits.maxDistance > 0) {
        if (len2 > limits.maxAbove2) return false;
        if (!(len2 < limits.maxBelow2)) return IsFlatExactly(b, limits.maxDistance, limits.flatness);
    }
    const double cross1 = h1 * dv - v1 * dh, cross2 = h2 * dv - v2 * dh;
    const double square1 = cross1 * cross1, square2 = cross2 * cross2;
    const double above = limits.flatAbove2 * len2;
    if (square1 > above || square2 > above) return false;
    const double below = limits.flatBelow2 * len2;
    if (!(square1 < below && square2 < below)) return IsFlatExactly(b, limits.maxDistance, limits.flatness);
    return true;
}

// IsFlatExactly's answer, most often without hypot (two to three calls per
// piece were most of a flattening's time).
[[gnu::always_inline]] inline bool IsFlat(const AIRealBezier& b, const FlatLimits& limits) {
    const double dh = b.p3.h - b.p0.h, dv = b.p3.v - b.p0.v;
    const double h1 = b.p1.h - b.p0.h, v1 = b.p1.v - b.p0.v;
    const double h2 = b.p2.h - b.p0.h, v2 = b.p2.v - b.p0.v;
    const double len2 = dh * dh + dv * dv;
    if (limits.squared && len2 >= kSquaredLeast && len2 <= kSquaredMost) return IsFlatSquared(b, limits, dh, dv, len2);
    // The handle test needs no length: done first, with the exact test's own numbers.
    if (len2 != 0) {
        const double along1 = (h1 * dh + v1 * dv) / len2;
        if (!(along1 >= 0 && along1 <= 1)) return false;
        const double along2 = (h2 * dh + v2 * dv) / len2;
        if (!(along2 >= 0 && along2 <= 1)) return false;
    }
    if (!limits.quick || !(len2 >= 1e-280 && len2 <= 1e280))
        return IsFlatExactly(b, limits.maxDistance, limits.flatness);
    const double chord = std::sqrt(len2);
    if (limits.maxDistance > 0) {
        if (chord > limits.maxAbove) return false;
        if (!(chord < limits.maxBelow)) return IsFlatExactly(b, limits.maxDistance, limits.flatness);
    }
    const double distance1 = std::fabs(h1 * dv - v1 * dh) / chord;
    if (distance1 > limits.flatAbove) return false;
    const double distance2 = std::fabs(h2 * dv - v2 * dh) / chord;
    if (distance2 > limits.flatAbove) return false;
    if (!(distance1 < limits.flatBelow && distance2 < limits.flatBelow))
        return IsFlatExactly(b, limits.maxDistance, limits.flatness);
    return true;
}

// The end points of the straight pieces of b (not its start), in order, each
// handed to emit: halves at t = 0.5 until a piece is flat or kMaxDepth deep,
// the first half before the second. The piece in hand stays off the stack;
// a waiting second half keeps its last three points only, as its start is
// the end point handed out just before it is taken up (halving copies the
// ends, so they are the same bits).
template <class Emit>
void FlatPieces(const AIRealBezier& b, const FlatLimits& limits, Emit&& emit) {
    struct Waiting {
        AIRealPoint p1, p2, p3;
        int depth;
    };
    // At most one waiting second half per level.
    Waiting stack[kMaxDepth];
    int top = 0;
    AIRealBezier piece = b;
    int depth = 0;
    for (;;) {
        if (depth >= kMaxDepth || IsFlat(piece, limits)) {
            emit(piece.p3);
            if (top == 0) return;
            const Waiting& next = stack[--top];
            piece = AIRealBezier{piece.p3, next.p1, next.p2, next.p3};
            depth = next.depth;
            continue;
        }
        AIRealBezier first, second;
        Divide(piece, 0.5, first, second);
        ++depth;
        stack[top++] = Waiting{second.p1, second.p2, second.p3, depth};
        piece = first;
    }
}

// Appends the end points of the straight pieces of b (not its start).
void FlattenCurve(const AIRealBezier& b, const FlatLimits& limits, std::vector<AIRealPoint>& out) {
    FlatPieces(b, limits, [&](const AIRealPoint& p) { out.push_back(p); });
}

// The length of the straight pieces FlattenCurve gives (maxDistance 0), summed
// in the same order, without keeping the points.
double FlattenLength(const AIRealBezier& b, double flatness) {
    AIRealPoint last = b.p0;
    double length = 0;
    FlatPieces(b, FlatLimits(0, flatness), [&](const AIRealPoint& p) {
        length += std::hypot(p.h - last.h, p.v - last.v);
        last = p;
    });
    return length;
}

void BezierSet(AIRealBezier* b, const AIRealPoint* p0, const AIRealPoint* p1, const AIRealPoint* p2,
               const AIRealPoint* p3) {
    *b = AIRealBezier{*p0, *p1, *p2, *p3};
}

AIRealPoint Xform(const AIRealMatrix& m, const AIRealPoint& p) {
    return AIRealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void BezierTransform(AIRealBezier* b, const AIRealMatrix* m) {
    *b = AIRealBezier{Xform(*m, b->p0), Xform(*m, b->p1), Xform(*m, b->p2), Xform(*m, b->p3)};
}

void BezierEvaluate(const AIRealBezier* b, AIReal t, AIRealPoint* p) {
    AIRealBezier first, second;
    Divide(*b, t, first, second);
    *p = first.p3;
}

void BezierDivide(const AIRealBezier* b, AIReal t, AIRealBezier* first, AIRealBezier* second) {
    AIRealBezier f, s;
    Divide(*b, t, f, s);
    *first = f;
    *second = s;
}

AIReal BezierLength(const AIRealBezier* b, AIReal flatness) {
    return FlattenLength(*b, flatness > 0 ? flatness : 0.01);
}

SPErr CurvesToPoints(int32_t segmentCount, const AIPathSegment* segments, AIReal maxPointDistance, AIReal flatness,
                     int32_t* pointCount, AIRealPoint** points, AIPathConstructionMemoryAlloc alloc,
                     AIPathConstructionMemoryDispose dispose) {
    (void)dispose;
    if (segmentCount < 1 || segments == nullptr || !(flatness > 0) || pointCount == nullptr || points == nullptr ||
        alloc == nullptr)
        return kBadParameterErr;
    // One vector per thread, its room reused from call to call (a plot asks for
    // every curve of every path); a very long run's room is given back.
    thread_local std::vector<AIRealPoint> out;
    out.clear();
    out.push_back(segments[0].p);
    struct GiveBackLargeRoom {
        ~GiveBackLargeRoom() {
            if (out.capacity() > kKeptPoints) std::vector<AIRealPoint>().swap(out);
        }
    } giveBack;
    const FlatLimits limits(maxPointDistance, flatness);
    for (int32_t i = 0; i + 1 < segmentCount; ++i) {
        const AIRealBezier b{segments[i].p, segments[i].out, segments[i + 1].in, segments[i + 1].p};
        FlattenCurve(b, limits, out);
    }
    auto* block = static_cast<AIRealPoint*>(alloc(out.size() * sizeof(AIRealPoint)));
    if (block == nullptr) return kSPOutOfMemoryError;
    std::memcpy(block, out.data(), out.size() * sizeof(AIRealPoint));
    *points = block;
    *pointCount = static_cast<int32_t>(out.size());
    return kNoErr;
}

const AIRealBezierSuite kRealBezierSuite = {BezierSet, BezierTransform, BezierEvaluate, BezierDivide, BezierLength};
const AIPathConstructionSuite kPathConstructionSuite = {CurvesToPoints};

}  // namespace

extern "C" const AIRealBezierSuite* ArtworkRealBezierSuite(void) { return &kRealBezierSuite; }
extern "C" const AIPathConstructionSuite* ArtworkPathConstructionSuite(void) { return &kPathConstructionSuite; }
