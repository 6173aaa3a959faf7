// Path geometry and the line, arc and spline approximations of one Bézier
// segment, on the host's paths through the path, Bézier and curve-flattening
// suites.
#include "plot/PathControl.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostMemory.h"
#include "core/HostSuites.h"
#include "plot/ArtSelector.h"
#include "plot/Matrix.h"

#include <AIPathConstruction.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double kTwoPi = static_cast<double>(6.2831854820251465f);
constexpr double kTenthDegree = static_cast<double>(0.0017453293005625407f);
// Pieces shorter than this in parameter are written as lines rather than
// split again, so a degenerate curve cannot keep the arc fit going.
constexpr double kSmallestArcPiece = 1.0 / (1 << 30);

const AIPathSuite& PathSuite() {
    if (sAIPath == nullptr) QVException(kSPSuiteNotFoundError);
    return *sAIPath;
}

const AIRealBezierSuite& BezierSuite() {
    if (sAIRealBezier == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIRealBezierSuite*>(sAIRealBezier);
}

const AIPathConstructionSuite& PathConstructionSuite() {
    if (sAIPathConstruction == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIPathConstructionSuite*>(sAIPathConstruction);
}

// Host flattening of a run of segments, from the first anchor to the last.
void Flatten(const AIPathSegment* segments, int32_t count, double maxDistance, double flatness,
             std::vector<AIRealPoint>& out) {
    int32_t n = 0;
    AIRealPoint* points = nullptr;
    QVException(PathConstructionSuite().CurvesToPoints(count, segments, maxDistance, flatness, &n, &points,
                                                       AllocateForPathConst, DisposeForPathConst));
    out.assign(points, points + (n > 0 ? n : 0));
    DisposeForPathConst(points);
}

void ReadSegmentsInto(AIArtHandle path, std::vector<AIPathSegment>& segments) {
    int32_t count = 0;
    QVException(PathSuite().GetPathSegmentCount(path, &count));
    segments.resize(static_cast<size_t>(std::max(count, 0)));
    if (count > 0) QVException(PathSuite().GetPathSegments(path, 0, count, segments.data()));
}

std::vector<AIPathSegment> ReadSegments(AIArtHandle path) {
    std::vector<AIPathSegment> segments;
    ReadSegmentsInto(path, segments);
    return segments;
}

bool SamePoint(const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; }
bool SameBits(const AIRealPoint& a, const AIRealPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
double Distance(const AIRealPoint& a, const AIRealPoint& b) { return std::hypot(a.h - b.h, a.v - b.v); }
AIRealPoint Scaled(const AIRealPoint& p, double k) { return AIRealPoint{p.h * k, p.v * k}; }

double ToSteps(double v, float stepSize) { return PlotterSteps(v, stepSize); }

AIRealPoint Evaluate(const AIRealBezier& b, double t) {
    AIRealPoint p{};
    BezierSuite().BezierEvaluate(&b, t, &p);
    return p;
}

void Divide(const AIRealBezier& b, double t, AIRealBezier& first, AIRealBezier& second) {
    BezierSuite().BezierDivide(&b, t, &first, &second);
}

AIRealBezier BezierOf(const AIPathSegment& s0, const AIPathSegment& s1) {
    return AIRealBezier{s0.p, s0.out, s1.in, s1.p};
}

void XformSegment(const AIRealMatrix& m, AIPathSegment& s) {
    s.p = MatrixXformPoint(m, s.p);
    s.in = MatrixXformPoint(m, s.in);
    s.out = MatrixXformPoint(m, s.out);
}

// Plotter coordinates are 32-bit step counts. A point beyond them (or not a
// number at all) is refused before flattening, which would otherwise spend
// minutes on one absurd segment and write "nan" into the job.
void RequirePlotterRange(const AIPathSegment& s, float stepSize) {
    constexpr double kLimit = 2147483647.0;
    // Coordinates well inside the range (by far more than the roundings of
    // the conversion) pass without a division each.
    const double inside = kLimit / kMmPerPoint * stepSize * (1 - 1e-9);
    // Each compared on its own: a coordinate that is not a number fails here.
    if (std::fabs(s.p.h) < inside && std::fabs(s.p.v) < inside && std::fabs(s.in.h) < inside &&
        std::fabs(s.in.v) < inside && std::fabs(s.out.h) < inside && std::fabs(s.out.v) < inside)
        return;
    for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) {
        const double steps = ToSteps(v, stepSize);
        if (!(std::fabs(steps) <= kLimit)) QVException(kQVFixedOverflowErr);
    }
}

// Brings the pair into the matrix's space, checks it against the plotter's
// range and retracts the handles of a straight curve. Returns the curve.
AIRealBezier PrepareSegments(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& m, float stepSize) {
    XformSegment(m, s0);
    XformSegment(m, s1);
    RequirePlotterRange(s0, stepSize);
    RequirePlotterRange(s1, stepSize);
    AIRealBezier b = BezierOf(s0, s1);
    if (IsStraightLine(b)) {
        s0.in = s0.out = s0.p;
        s1.in = s1.out = s1.p;
        b = BezierOf(s0, s1);
    }
    return b;
}

// The room the host fills with the approximations' flattened points: the
// host asks for it once per curve, and a curve of a path is a few points, so
// one block per thread is handed out again and again rather than allocated.
thread_local std::vector<AIRealPoint> sFlatRoom;

void* FlatRoom(size_t size) {
    const size_t points = (size + sizeof(AIRealPoint) - 1) / sizeof(AIRealPoint);
    // The room of one very long curve is not kept.
    if (sFlatRoom.capacity() > 4096 && points <= 4096) std::vector<AIRealPoint>().swap(sFlatRoom);
    if (sFlatRoom.size() < points) sFlatRoom.resize(points);
    return sFlatRoom.data();
}
void KeepFlatRoom(void*) {}

// Flattening for the approximations: at a tenth of the scale, so that the
// host's flatness 0.01 is 0.1 of a plotter-space point; the ends are the exact
// anchors. Points come back at full scale, in one vector per thread whose
// room is reused from curve to curve (valid until the next call).
const std::vector<AIRealPoint>& ApproximationPoints(const AIPathSegment& s0, const AIPathSegment& s1) {
    AIPathSegment pair[2] = {s0, s1};
    for (AIPathSegment& s : pair) {
        s.p = Scaled(s.p, 0.1);
        s.in = Scaled(s.in, 0.1);
        s.out = Scaled(s.out, 0.1);
    }
    int32_t n = 0;
    AIRealPoint* points = nullptr;
    QVException(PathConstructionSuite().CurvesToPoints(2, pair, 10000, 0.01, &n, &points, FlatRoom, KeepFlatRoom));
    if (points != sFlatRoom.data()) QVException(kQVUnknownErr);
    sFlatRoom.resize(static_cast<size_t>(n > 0 ? n : 0));
    if (!sFlatRoom.empty()) {
        sFlatRoom.front() = pair[0].p;
        sFlatRoom.back() = pair[1].p;
    }
    for (AIRealPoint& p : sFlatRoom) p = Scaled(p, 10);
    return sFlatRoom;
}

DrawData PointElement(const AIRealPoint& p, float stepSize) {
    DrawData d;
    d.type = kDrawPoint;
    d.x1 = ToSteps(p.h, stepSize);
    d.y1 = ToSteps(p.v, stepSize);
    return d;
}

void AppendPoints(const std::vector<AIRealPoint>& points, float stepSize, DrawDataBlock& block, int64_t& count) {
    if (points.empty()) return;
    // Room for all of them first, then each written in place.
    QVException(SetDrawData(DrawData{}, block, count + static_cast<int64_t>(points.size()) - 1));
    for (const AIRealPoint& p : points) block[static_cast<size_t>(count++)] = PointElement(p, stepSize);
}

AIPathSegment SegmentStart(const AIRealBezier& b) { return AIPathSegment{b.p0, b.p0, b.p1, 1}; }
AIPathSegment SegmentEnd(const AIRealBezier& b) { return AIPathSegment{b.p3, b.p2, b.p3, 1}; }

// One arc for the piece q, or nothing when it does not fit a circle.
bool FitArc(const AIRealBezier& q, const AIRealPoint& mid, double a, double b, DrawData& arc, float stepSize) {
    const AIRealPoint &q0 = q.p0, &q1 = q.p1, &q2 = q.p2, &q3 = q.p3;
    const double m = Distance(mid, q0);
    const double c = Distance(q3, q0), n = Distance(q3, mid);
    const double alpha = std::acos((n * n + m * m - c * c) / (2 * m * n));
    if (!(alpha >= 0 && alpha <= 3.14159265)) return false;
    const double r = c / (2 * std::sin(alpha));
    const double k0 = r / a, k3 = r / b;
    int16_t direction;
    double c0h, c0v, c3h, c3v;
    if ((mid.h - q0.h) / (mid.v - q0.v) <= (q3.h - q0.h) / (q3.v - q0.v)) {
        direction = 1;
        c0h = q0.h - (q0.v - q1.v) * k0;
        c0v = q0.v + (q0.h - q1.h) * k0;
        c3h = q3.h - (q2.v - q3.v) * k3;
        c3v = q3.v + (q2.h - q3.h) * k3;
    } else {
        direction = -1;
        c0h = q0.h + (q0.v - q1.v) * k0;
        c0v = q0.v - (q0.h - q1.h) * k0;
        c3h = q3.h + (q2.v - q3.v) * k3;
        c3v = q3.v - (q2.h - q3.h) * k3;
    }
    const AIRealPoint center0{static_cast<float>(c0h), static_cast<float>(c0v)};
    const AIRealPoint center3{static_cast<float>(c3h), static_cast<float>(c3v)};
    if (!(Distance(center0, center3) < r * static_cast<double>(0.005f))) return false;
    arc = DrawData{};
    arc.type = kDrawArc;
    arc.x1 = ToSteps(q0.h, stepSize);
    arc.y1 = ToSteps(q0.v, stepSize);
    arc.x2 = ToSteps(mid.h, stepSize);
    arc.y2 = ToSteps(mid.v, stepSize);
    arc.x3 = ToSteps(q3.h, stepSize);
    arc.y3 = ToSteps(q3.v, stepSize);
    arc.x4 = ToSteps(center0.h, stepSize);
    arc.y4 = ToSteps(center0.v, stepSize);
    arc.direction = direction;
    return true;
}

// The S-shape test: the two handles lie on different sides of the chord.
bool IsSShaped(const AIRealBezier& q) {
    const AIRealPoint &q0 = q.p0, &q1 = q.p1, &q2 = q.p2, &q3 = q.p3;
    const double s2 = (q0.h - q2.h) * (q0.v - q3.v) + (q2.v - q0.v) * (q0.h - q3.h);
    const double s1 = (q0.v - q3.v) * (q0.h - q1.h) + (q1.v - q0.v) * (q0.h - q3.h);
    return s1 * s2 <= 0;
}

}  // namespace

int16_t SegmentCount16(int32_t count) {
    if (count > INT16_MAX) QVException(kQVSegmentOverflowErr);
    return static_cast<int16_t>(count);
}

int16_t NextSegmentNumber(int16_t n, int16_t count) {
    const int next = n + 1;
    return static_cast<int16_t>(next == count ? 0 : next);
}

int16_t PreSegmentNumber(int16_t n, int16_t count) {
    const int previous = n - 1;
    return static_cast<int16_t>(previous < 0 ? count - 1 : previous);
}

int32_t GetMarkFromSegment(AIArtHandle path, int16_t segment, uint8_t* mark) {
    return QVGuard([&] {
        AIPathSegment s{};
        QVException(PathSuite().GetPathSegments(path, segment, 1, &s));
        *mark = s.corner;
    });
}

int32_t SetMarkToSegment(AIArtHandle path, int16_t segment, uint8_t bits) {
    return QVGuard([&] {
        AIPathSegment s{};
        QVException(PathSuite().GetPathSegments(path, segment, 1, &s));
        s.corner = static_cast<uint8_t>(s.corner | bits);
        QVException(PathSuite().SetPathSegments(path, segment, 1, &s));
    });
}

int32_t RotateStartSegment(AIArtHandle path, int16_t n) {
    return QVGuard([&] {
        if (n == 0) return;
        AIBoolean closed = false;
        QVException(PathSuite().GetPathClosed(path, &closed));
        if (!closed) return;
        int32_t count = 0;
        QVException(PathSuite().GetPathSegmentCount(path, &count));
        if (n < 0 || n >= count) QVException(kBadParameterErr);
        std::vector<AIPathSegment> front(static_cast<size_t>(n));
        QVException(PathSuite().GetPathSegments(path, 0, n, front.data()));
        QVException(PathSuite().DeletePathSegments(path, 0, n));
        QVException(PathSuite().InsertPathSegments(path, count - n, n, front.data()));
    });
}

void ReverseClosedSegments(std::vector<AIPathSegment>& segments) {
    if (segments.empty()) return;
    std::reverse(segments.begin() + 1, segments.end());
    for (AIPathSegment& s : segments) std::swap(s.in, s.out);
}

int32_t ReverseClosedPath(AIArtHandle path) {
    return QVGuard([&] {
        AIBoolean closed = false;
        QVException(PathSuite().GetPathClosed(path, &closed));
        if (!closed) return;
        int32_t count = 0;
        QVException(PathSuite().GetPathSegmentCount(path, &count));
        if (count < 2) {
            QVException(PathSuite().ReversePathSegments(path));
            QVException(RotateStartSegment(path, static_cast<int16_t>(SegmentCount16(count) - 1)));
            return;
        }
        SegmentCount16(count);
        // Read once and written back once: the path's segments are copied only
        // where the host shares them with the artwork.
        thread_local std::vector<AIPathSegment> segments;
        ReadSegmentsInto(path, segments);
        ReverseClosedSegments(segments);
        QVException(PathSuite().SetPathSegments(path, 0, count, segments.data()));
        if (segments.capacity() > 4096) std::vector<AIPathSegment>().swap(segments);
    });
}

int32_t CreateJointSegment(AIArtHandle path, const AIRealMatrix& matrix, int16_t segment, const AIRealBezier& bezier,
                           float length) {
    return QVGuard([&] {
        int32_t count = 0;
        QVException(PathSuite().GetPathSegmentCount(path, &count));
        if (segment < 0 || segment >= count) QVException(kBadParameterErr);
        const int16_t next = NextSegmentNumber(segment, SegmentCount16(count));
        AIRealBezier first, second;
        DivideBezierByLength(bezier, length, first, second);
        AIRealMatrix inverse;
        if (MatrixInvert(matrix, inverse) != 0) QVException(kMatrixNotInvertibleErr);
        BezierSuite().BezierTransform(&first, &inverse);
        BezierSuite().BezierTransform(&second, &inverse);

        AIPathSegment s{}, t{};
        QVException(PathSuite().GetPathSegments(path, segment, 1, &s));
        s.out = first.p1;
        QVException(PathSuite().SetPathSegments(path, segment, 1, &s));
        QVException(PathSuite().GetPathSegments(path, next, 1, &t));
        t.in = second.p2;
        QVException(PathSuite().SetPathSegments(path, next, 1, &t));
        const AIPathSegment joint{first.p3, first.p2, second.p1, 1};
        QVException(PathSuite().InsertPathSegments(path, next == 0 ? count : next, 1, &joint));
    });
}

void DivideBezierByLength(const AIRealBezier& bezier, float length, AIRealBezier& first, AIRealBezier& second) {
    // Bisection on the parameter; the upper bound is pushed onto the curve's
    // continuation when the curve itself is too short.
    const double target = std::max(static_cast<double>(length), 0.0);
    auto firstLength = [&](double t) {
        Divide(bezier, t, first, second);
        return BezierSuite().BezierLength(&first, 0.01);
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 32 && firstLength(hi) < target - 1; ++i) {
        lo = hi;
        hi *= 2;
    }
    double t = hi == 1 ? 0.5 : (lo + hi) / 2;
    for (int i = 0; i < 200; ++i) {
        const double measured = firstLength(t);
        if (measured >= target - 1 && measured <= target + 1) return;
        if (measured < target) lo = t;
        else hi = t;
        t = (lo + hi) / 2;
    }
    firstLength(t);
}

namespace {

// What CalcAngleOfThreePoints(a, b, c) is sure to be, without atan2, for the
// straight-line test: kWide when its size is clearly beyond 0.01 from 0 (or
// from pi, for kNearPi), kNarrow when clearly within 0.001, else kAsk. The
// cross and dot products are the angle's own; atan2 of them is within a few
// units in the last place, far inside those margins (the test's bound is
// 0.0017). Products near the smallest doubles are left to atan2.
enum class AngleSize {
    kNarrow,
    kWide,
    kAsk
};
AngleSize SizeOfAngle(const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& c, bool nearPi) {
    if (SamePoint(a, b) || SamePoint(b, c) || SamePoint(c, a)) return AngleSize::kAsk;
    const double uh = a.h - b.h, uv = a.v - b.v, wh = c.h - b.h, wv = c.v - b.v;
    const double cross = std::fabs(uh * wv - wh * uv), dot = uv * wv + uh * wh;
    const double toward = nearPi ? -dot : dot;  // the side the angle must lie on
    if (!(std::fabs(dot) >= 1e-290 && std::fabs(dot) <= 1e290)) return AngleSize::kAsk;
    if (toward < 0) return AngleSize::kWide;  // beyond a right angle from it
    if (cross > 0.01 * toward) return AngleSize::kWide;
    if (cross < 0.001 * toward) return AngleSize::kNarrow;
    return AngleSize::kAsk;
}

}  // namespace

uint8_t IsStraightLine(const AIRealBezier& b) {
    const AIRealPoint mid = Evaluate(b, 0.5);
    // Each angle is measured only when the quick look cannot tell.
    switch (SizeOfAngle(b.p0, mid, b.p3, true)) {
        case AngleSize::kWide: return 0;
        case AngleSize::kNarrow: break;
        case AngleSize::kAsk: {
            double atMid = CalcAngleOfThreePoints(b.p0, mid, b.p3);
            if (atMid < 0) atMid += kTwoPi;
            if (!(atMid >= 3.1398474117120108 && atMid <= 3.1433380703131357)) return 0;
        }
    }
    for (const auto& [handle, end, other] : {std::tuple{&b.p1, &b.p0, &b.p3}, std::tuple{&b.p2, &b.p3, &b.p0}}) {
        switch (SizeOfAngle(*handle, *end, *other, false)) {
            case AngleSize::kWide: return 0;
            case AngleSize::kNarrow: break;
            case AngleSize::kAsk:
                if (std::fabs(CalcAngleOfThreePoints(*handle, *end, *other)) > kTenthDegree) return 0;
        }
    }
    return 1;
}

int32_t PlotterSpaceSegment(AIPathSegment& s, const AIRealMatrix& matrix, float stepSize) {
    return QVGuard([&] {
        XformSegment(matrix, s);
        RequirePlotterRange(s, stepSize);
    });
}

int32_t PlotterCurveLinePoints(AIPathSegment s0, AIPathSegment s1, const std::vector<AIRealPoint>** points) {
    return QVGuard([&] {
        // The curve reads the first segment's out handle and the second's in
        // handle only: where both are their anchors to the bit (every side of
        // a shape of lines), retracting them changes nothing.
        const bool retracted = SameBits(s0.out, s0.p) && SameBits(s1.in, s1.p);
        if (!retracted && IsStraightLine(BezierOf(s0, s1))) {
            s0.in = s0.out = s0.p;
            s1.in = s1.out = s1.p;
        }
        *points = &ApproximationPoints(s0, s1);
    });
}

int32_t BezierToLine(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                     DrawDataBlock& block, int64_t& count) {
    count = 0;
    return QVGuard([&] {
        PrepareSegments(s0, s1, matrix, stepSize);
        AppendPoints(ApproximationPoints(s0, s1), stepSize, block, count);
    });
}

int32_t BezierToArc(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                    DrawDataBlock& block, int64_t& count) {
    count = 0;
    return QVGuard([&] {
        const AIRealBezier whole = PrepareSegments(s0, s1, matrix, stepSize);
        AIRealBezier piece = whole;
        double t0 = 0, t1 = 1;
        for (;;) {
            const AIRealPoint mid = Evaluate(piece, 0.5);
            const double a = Distance(piece.p0, piece.p1), b = Distance(piece.p2, piece.p3);
            const double m = Distance(mid, piece.p0);
            bool asLines = (a < 1 && b < 1) || m < 2 || (t1 - t0) < kSmallestArcPiece;
            if (!asLines) {
                DrawData arc;
                if (!IsSShaped(piece) && FitArc(piece, mid, a, b, arc, stepSize)) {
                    QVException(SetDrawData(arc, block, count++));
                } else {
                    AIRealBezier firstHalf, secondHalf;
                    Divide(piece, 0.5, firstHalf, secondHalf);
                    piece = firstHalf;
                    t1 = (t0 + t1) / 2;
                    continue;
                }
            } else {
                AppendPoints(ApproximationPoints(SegmentStart(piece), SegmentEnd(piece)), stepSize, block, count);
            }
            if (t1 >= 1) break;
            AIRealBezier before, rest;
            Divide(whole, t1, before, rest);
            piece = rest;
            t0 = t1;
            t1 = 1;
        }
    });
}

void SplineElementsFromPoints(const std::vector<AIRealPoint>& p, float stepSize, DrawDataBlock& block, int64_t& count) {
    count = 0;
    const size_t n = p.size();
    if (n < 3) {
        AppendPoints(p, stepSize, block, count);
        return;
    }
    size_t i = 2;
    for (; i < n; i += 2) {
        const AIRealPoint& first = i == 2 ? p[0] : p[i - 3];
        DrawData d;
        d.type = kDrawSpline;
        d.x1 = ToSteps(first.h, stepSize);
        d.y1 = ToSteps(first.v, stepSize);
        d.x2 = ToSteps(p[i - 1].h, stepSize);
        d.y2 = ToSteps(p[i - 1].v, stepSize);
        d.x3 = ToSteps(p[i].h, stepSize);
        d.y3 = ToSteps(p[i].v, stepSize);
        QVException(SetDrawData(d, block, count++));
    }
    if (i == n) QVException(SetDrawData(PointElement(p[n - 1], stepSize), block, count++));
}

int32_t BezierToSpline(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                       DrawDataBlock& block, int64_t& count) {
    count = 0;
    return QVGuard([&] {
        PrepareSegments(s0, s1, matrix, stepSize);
        SplineElementsFromPoints(ApproximationPoints(s0, s1), stepSize, block, count);
    });
}

int32_t CheckPlotterRange(AIArtHandle path, const AIRealMatrix& matrix, float stepSize) {
    return QVGuard([&] {
        // One list per thread, its room kept from path to path.
        thread_local std::vector<AIPathSegment> segments;
        ReadSegmentsInto(path, segments);
        for (AIPathSegment s : segments) {
            XformSegment(matrix, s);
            RequirePlotterRange(s, stepSize);
        }
    });
}

int32_t SetDrawData(const DrawData& element, DrawDataBlock& block, int64_t index) {
    if (index < 0) return kBadParameterErr;
    const size_t at = static_cast<size_t>(index);
    if (at >= block.size()) {
        // A first block of ten, then doubled: a long flattened run stays linear.
        if (at >= block.capacity()) {
            size_t room = std::max<size_t>(block.capacity() * 2, 10);
            while (room <= at) room *= 2;
            block.reserve(room);
        }
        block.resize(at + 1);
    }
    block[at] = element;
    return 0;
}

int32_t GetSegmentsArea(const std::vector<AIPathSegment>& segments, float* area) {
    *area = 0;
    return QVGuard([&] {
        const size_t n = segments.size();
        if (n == 0) return;
        // The area is the sum over each segment pair's flattening, the last pair
        // closing the run even on an open path. The host flattens each curve on
        // its own and ends it on its end anchor exactly, so one call over the
        // closed run gives every pair's points in order, each shared end point
        // once: the same terms, summed in the same order.
        thread_local std::vector<AIPathSegment> closed;
        closed.assign(segments.begin(), segments.end());
        closed.push_back(segments.front());
        int32_t count = 0;
        AIRealPoint* points = nullptr;
        QVException(PathConstructionSuite().CurvesToPoints(static_cast<int32_t>(closed.size()), closed.data(), 10000,
                                                           1.0, &count, &points, AllocateForPathConst,
                                                           DisposeForPathConst));
        for (int32_t j = 0; j + 1 < count; ++j)
            *area += static_cast<float>((points[j].v + points[j + 1].v) * (points[j + 1].h - points[j].h) / 2);
        DisposeForPathConst(points);
    });
}

int32_t GetPathArea(AIArtHandle path, float* area) {
    *area = 0;
    return QVGuard([&] {
        // One list per thread, its room kept from path to path.
        thread_local std::vector<AIPathSegment> segments;
        ReadSegmentsInto(path, segments);
        QVException(GetSegmentsArea(segments, area));
    });
}

uint8_t IsClockwisePath(AIArtHandle path) {
    float area = 0;
    GetPathArea(path, &area);
    return area >= 0 ? 1 : 0;
}

uint8_t IsClockwisePathMirrorCare(AIArtHandle path) {
    const uint8_t clockwise = IsClockwisePath(path);
    const bool mirror = g != nullptr && g->Mirror;
    return mirror ? static_cast<uint8_t>(!clockwise) : clockwise;
}

int32_t FlattenOutline(const std::vector<AIPathSegment>& segments, std::vector<AIRealPoint>& outline) {
    outline.clear();
    return QVGuard([&] {
        if (segments.empty()) return;
        // One list per thread, its room kept from path to path.
        thread_local std::vector<AIPathSegment> closed;
        closed.assign(segments.begin(), segments.end());
        closed.push_back(segments.front());
        Flatten(closed.data(), static_cast<int32_t>(closed.size()), 10000, 5.0, outline);
        if (closed.capacity() > 4096) std::vector<AIPathSegment>().swap(closed);
    });
}

namespace {

// The test as the sum of the angles the outline's edges make at the point.
uint8_t InsideByAngles(const AIRealPoint* outline, size_t count, const AIRealPoint& point) {
    double sum = 0;
    for (size_t k = 0; k + 1 < count; ++k) sum += CalcAngleOfThreePoints(outline[k], point, outline[k + 1]);
    return std::fabs(sum) > kPi ? 1 : 0;
}

}  // namespace

// The angles' sum is 2 pi times the winding number of the outline closed by
// its last edge, less the angle of that edge, up to the roundings of the
// terms; the winding number comes from crossings, without an arc tangent per
// edge. Where a term's sign rests on a rounding (the point on or next to an
// edge, at an anchor, or a coordinate not finite), or the sum lies near the
// threshold, the angles are summed as they were.
uint8_t IsPointInsideOutline(const AIRealPoint* outline, size_t count, const AIRealPoint& point) {
    if (count < 2) return 0;
    constexpr double kTight = 1e-9;  // far above the rounding of a cross product
    int64_t winding = 0;
    // Edge from a to c as seen from the point; false when the signs are uncertain.
    auto edge = [&](const AIRealPoint& a, const AIRealPoint& c) {
        if (SamePoint(c, a)) return true;
        if (SamePoint(a, point) || SamePoint(c, point)) return false;
        const double uh = a.h - point.h, uv = a.v - point.v, wh = c.h - point.h, wv = c.v - point.v;
        const double cross = uh * wv - wh * uv, dot = uv * wv + uh * wh;
        if (!std::isfinite(cross) || !std::isfinite(dot)) return false;
        const bool up = uv <= 0 && wv > 0, down = wv <= 0 && uv > 0;
        if ((up || down || dot <= 0) && std::fabs(cross) <= kTight * (std::fabs(uh * wv) + std::fabs(wh * uv)))
            return false;
        if (up && cross > 0) ++winding;
        if (down && cross < 0) --winding;
        return true;
    };
    for (size_t k = 0; k + 1 < count; ++k)
        if (!edge(outline[k], outline[k + 1])) return InsideByAngles(outline, count, point);
    if (!edge(outline[count - 1], outline[0])) return InsideByAngles(outline, count, point);
    const double closing = CalcAngleOfThreePoints(outline[count - 1], point, outline[0]);
    constexpr double kFullTurn = 6.283185307179586;
    const double sum = kFullTurn * static_cast<double>(winding) - closing;
    const double room = 1e-12 * static_cast<double>(count) + 1e-9;
    if (std::fabs(std::fabs(sum) - kPi) <= room) return InsideByAngles(outline, count, point);
    return std::fabs(sum) > kPi ? 1 : 0;
}

uint8_t IsPointInsideOutline(const std::vector<AIRealPoint>& outline, const AIRealPoint& point) {
    return IsPointInsideOutline(outline.data(), outline.size(), point);
}

int32_t JudgeInsidePoint(AIArtHandle path, const AIRealPoint& point, uint8_t* inside) {
    *inside = 0;
    return QVGuard([&] {
        std::vector<AIRealPoint> outline;
        QVException(FlattenOutline(ReadSegments(path), outline));
        *inside = IsPointInsideOutline(outline, point);
    });
}

int32_t JudgeInsidePath(AIArtHandle path, AIArtHandle container, uint8_t* inside) {
    *inside = 0;
    return QVGuard([&] {
        std::vector<AIRealPoint> points, outline;
        QVException(FlattenOutline(ReadSegments(path), points));
        QVException(FlattenOutline(ReadSegments(container), outline));
        for (size_t k = 0; k + 1 < points.size(); ++k)
            if (!IsPointInsideOutline(outline, points[k])) return;
        *inside = 1;
    });
}

double CalcAngleOfThreePoints(const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& c) {
    if (SamePoint(a, b) || SamePoint(b, c) || SamePoint(c, a)) return 0;
    const double uh = a.h - b.h, uv = a.v - b.v, wh = c.h - b.h, wv = c.v - b.v;
    // + 0.0 turns a negative zero cross product into +0, so a straight turn is +pi.
    return std::atan2(uh * wv - wh * uv + 0.0, uv * wv + uh * wh);
}

double CalcAngleOfBezier(const AIRealBezier& first, const AIRealBezier& second) {
    AIRealPoint a = first.p2, c = second.p1;
    const AIRealPoint j = first.p3;
    if (SamePoint(a, j)) a = Evaluate(first, static_cast<double>(0.9f));
    if (SamePoint(j, c)) c = Evaluate(second, static_cast<double>(0.1f));
    double angle = CalcAngleOfThreePoints(a, j, c);
    if (angle < 0) angle += kTwoPi;
    return angle;
}

int32_t GetNearestSegmentNumber(AIArtHandle path, const AIRealPoint& point, int16_t* segment, float* distance) {
    *segment = 0;
    *distance = 10000;
    return QVGuard([&] {
        const std::vector<AIPathSegment> segments = ReadSegments(path);
        SegmentCount16(static_cast<int32_t>(segments.size()));
        for (size_t i = 0; i < segments.size(); ++i) {
            const float d = static_cast<float>(Distance(segments[i].p, point));
            if (d < *distance) {
                *distance = d;
                *segment = static_cast<int16_t>(i);
            }
        }
    });
}

int32_t CalculateSegmentGradient(const AIPathSegment& a, const AIPathSegment& b, double* gradient) {
    *gradient = (a.p.v - b.p.v) / (a.p.h - b.p.h);
    return 0;
}

double CalculateSegmentLength(const AIPathSegment& a, const AIPathSegment& b) {
    return std::sqrt((a.p.h - b.p.h) * (a.p.h - b.p.h) + (a.p.v - b.p.v) * (a.p.v - b.p.v)) * kMmPerPoint;
}

namespace {

// A selected path as the nesting pass reads it: its outline, the box of the
// points an inside test takes from it and the box of the whole outline,
// and its direction. Read again whenever the path is reversed.
struct NestingPath {
    AIArtHandle art = nullptr;
    std::vector<AIRealPoint> outline;
    double left = 0, right = 0, bottom = 0, top = 0;                      // the tested points (all but the last)
    double outerLeft = 0, outerRight = 0, outerBottom = 0, outerTop = 0;  // every point
    bool clockwise = false;

    // JudgeInsidePath tests no point of such an outline: it lies inside everything.
    bool Vacuous() const { return outline.size() < 2; }

    void Read() {
        QVException(FlattenOutline(ReadSegments(art), outline));
        clockwise = IsClockwisePath(art) != 0;
        if (outline.empty()) return;
        auto box = [&](size_t count, double& l, double& r, double& b, double& t) {
            l = r = outline[0].h;
            b = t = outline[0].v;
            for (size_t k = 1; k < count; ++k) {
                l = std::min<double>(l, outline[k].h), r = std::max<double>(r, outline[k].h);
                b = std::min<double>(b, outline[k].v), t = std::max<double>(t, outline[k].v);
            }
        };
        box(std::max<size_t>(outline.size() - 1, 1), left, right, bottom, top);
        box(outline.size(), outerLeft, outerRight, outerBottom, outerTop);
    }
    // A point outside the container's box cannot lie inside its outline.
    bool MayLieIn(const NestingPath& container) const {
        if (Vacuous()) return true;
        if (container.outline.size() < 2) return false;
        return left >= container.outerLeft && right <= container.outerRight && bottom >= container.outerBottom &&
               top <= container.outerTop;
    }
    // JudgeInsidePath on the outlines as read.
    bool LiesIn(const NestingPath& container) const {
        for (size_t k = 0; k + 1 < outline.size(); ++k)
            if (!IsPointInsideOutline(container.outline, outline[k])) return false;
        return true;
    }
};

}  // namespace

int32_t InsideOutsideTurnControl(uint8_t direction) {
    return QVGuard([&] {
        std::vector<AIArtHandle> arts;
        QVException(GetSelectedPathVector(arts));
        for (AIArtHandle p : arts)
            if (IsClockwisePath(p) == direction) QVException(ReverseClosedPath(p));
        if (arts.size() < 2) return;
        std::vector<std::pair<float, AIArtHandle>> byArea;
        for (AIArtHandle p : arts) {
            float area = 0;
            QVException(GetPathArea(p, &area));
            byArea.push_back({std::fabs(area), p});
        }
        // Largest first; equal areas keep their order.
        std::stable_sort(byArea.begin(), byArea.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const size_t n = byArea.size();
        std::vector<NestingPath> paths(n);
        for (size_t i = 0; i < n; ++i) {
            paths[i].art = byArea[i].second;
            paths[i].Read();
        }

        // Each path is compared only with the containers whose box holds its
        // own: the paths are indexed by the left edge of their box as first
        // read; a path whose box moved when it was reversed, or that lies in
        // everything, is tried against every later container.
        std::vector<size_t> byLeft, everywhere;
        std::vector<double> indexedLeft(n);
        for (size_t j = 0; j < n; ++j) {
            indexedLeft[j] = paths[j].left;
            if (paths[j].Vacuous()) everywhere.push_back(j);
            else byLeft.push_back(j);
        }
        std::sort(byLeft.begin(), byLeft.end(),
                  [&](size_t a, size_t b) { return std::tie(indexedLeft[a], a) < std::tie(indexedLeft[b], b); });
        std::vector<size_t> candidates;
        for (size_t i = 0; i + 1 < n; ++i) {
            const NestingPath& container = paths[i];
            candidates.clear();
            if (container.outline.size() >= 2) {
                auto from = std::lower_bound(byLeft.begin(), byLeft.end(), container.outerLeft,
                                             [&](size_t a, double v) { return indexedLeft[a] < v; });
                for (auto it = from; it != byLeft.end() && indexedLeft[*it] <= container.outerRight; ++it)
                    if (*it > i) candidates.push_back(*it);
            }
            for (size_t j : everywhere)
                if (j > i) candidates.push_back(j);
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (size_t j : candidates) {
                NestingPath& path = paths[j];
                if (!path.MayLieIn(container) || !path.LiesIn(container)) continue;
                if (path.clockwise != container.clockwise) continue;
                QVException(ReverseClosedPath(path.art));
                path.Read();
                if (!path.Vacuous() && path.left != indexedLeft[j] &&
                    std::find(everywhere.begin(), everywhere.end(), j) == everywhere.end())
                    everywhere.push_back(j);
            }
        }
    });
}
