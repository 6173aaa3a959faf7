// The curve engine: adaptive flattening, arc fitting (single precision, as the
// plotter output expects), arcs back to Bézier points, spline pieces, corner
// angles, lengths and splits, and the inside and nesting tests.
#include "ZrInternal.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxSubdivisionDepth = 48;  // bounds the halving of a piece that never counts as straight
constexpr size_t kMaxRecords = 1000000;   // a run that needs more pieces is refused, not flattened for ever
// Pi as a float holds it, slightly above the double value.
constexpr double kSinglePi = 3.1415927410125732;

// Truncation compares cells of a hundredth, not distances: 1.231 and 1.239 both give 123 and count
// as the same, while 1.2399 and 1.2401 give 123 and 124.
double Hundredth(double v) { return std::trunc(v * 100.0); }
bool SameToHundredth(ZRPOINT a, ZRPOINT b) {
    return Hundredth(a.x) == Hundredth(b.x) && Hundredth(a.y) == Hundredth(b.y);
}

// Single-precision point for the arc fitting. Going through double and back in between is part of
// the result, so changing the type changes where curves are split.
struct F2 {
    float x, y;
};
F2 ToF2(ZRPOINT p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
ZRPOINT ToPoint(F2 p) { return {p.x, p.y}; }
// Computed in float throughout; LengthD takes the differences in double. The thresholds use the
// first, the angle in CurvesToArc the second.
float Length(F2 a, F2 b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }
double LengthD(F2 a, F2 b) {
    double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
// The sign tells on which side of u the vector v lies.
float Cross(F2 u, F2 v) { return u.x * v.y - u.y * v.x; }
F2 Minus(F2 a, F2 b) { return {a.x - b.x, a.y - b.y}; }

// Rounds to 0.001 the way the arc fitting needs it: float, *1000 in float, +0.5 in double, truncated.
float RoundMilli(double v) {
    // 1.2346 becomes 1234.6, then 1235.1, then 1.235. The half is added to negative values too, so
    // -1.2346 gives -1.234 here, where RoundOff gives -1.235.
    float f = static_cast<float>(v);
    float g = f * 1000.0f;
    double s = static_cast<double>(g) + 0.5;
    return static_cast<float>(std::trunc(s) / 1000.0);
}

ZRBEZIERPOINT MakePoint(ZRPOINT anchor, ZRPOINT in, ZRPOINT out) {
    ZRBEZIERPOINT p;
    p.anchor = anchor;
    p.in = in;
    p.out = out;
    return p;
}

ZRPOINT Divided(F2 p, double divisor) { return {p.x / divisor, p.y / divisor}; }
}  // namespace

// Kind 0 is a plain point, with pt1 as its position.
void CZrConvertPt::AppendPoint(ZRPOINT p) {
    ZRAPPROXIMATION r;
    r.kind = 0;
    r.pt1 = p;
    results_.push_back(r);
}

// The caller owns the array and returns it through FreePoints, which uses the matching delete[].
// With no results it is an array of length zero, which has to be freed as well.
void CZrConvertPt::Emit(void** records, long* recordCount) {
    auto* block = new ZRAPPROXIMATION[results_.size()];
    std::copy(results_.begin(), results_.end(), block);
    *records = block;
    *recordCount = static_cast<long>(results_.size());
}

// Besides freeing the block this empties results_, so points gathered by the two-argument
// CurvesToPoints are lost if it is called in between.
uint64_t CZrConvertPt::FreePoints(void* records) {
    delete[] static_cast<ZRAPPROXIMATION*>(records);
    results_.clear();
    return 0;
}

// ---------------------------------------------------------------- splitting and flattening

void CZrConvertPt::SubDivisionCurve(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid) {
    SubDivisionCurve(p, q, 0.5, mid);
}

// Splits the cubic at t: p to mid is the first part, mid to q the second. p's outer and q's inner
// handle are shortened in place, so pass copies to keep the originals. For x values 0, 1, 2, 3 and
// t 0.5, mid gets in 1, anchor 1.5 and out 2, p.out becomes 0.5 and q.in 2.5.
void CZrConvertPt::SubDivisionCurve(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double t, ZRBEZIERPOINT* mid) {
    // Copied first, because the lines below overwrite p.out and q.in.
    const ZRPOINT a = p->anchor, b = p->out, c = q->in, d = q->anchor;
    const double u = 1 - t;
    mid->in = {u * u * a.x + 2 * t * u * b.x + t * t * c.x, u * u * a.y + 2 * t * u * b.y + t * t * c.y};
    mid->anchor = {u * u * u * a.x + 3 * t * u * u * b.x + 3 * t * t * u * c.x + t * t * t * d.x,
                   u * u * u * a.y + 3 * t * u * u * b.y + 3 * t * t * u * c.y + t * t * t * d.y};
    mid->out = {u * u * b.x + 2 * t * u * c.x + t * t * d.x, u * u * b.y + 2 * t * u * c.y + t * t * d.y};
    mid->mark = 0;
    p->out = {u * a.x + t * b.x, u * a.y + t * b.y};
    q->in = {u * c.x + t * d.x, u * c.y + t * d.y};
}

// Answers 1 when the piece may be written as one line, which takes both flatness and a chord below
// maxDistance_. With isStraight_ at 0, just the same-hundredth test can answer 1.
int CZrConvertPt::IsStraight(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q, double* chord) const {
    const ZRPOINT P = p.anchor, H1 = p.out, H2 = q.in, Q = q.anchor;
    const double L = std::hypot(Q.x - P.x, Q.y - P.y);
    if (chord) *chord = L;
    // Ends in the same cell stop the halving at once, and the slope below needs no care for a
    // chord of no length.
    if (SameToHundredth(P, Q)) return 1;
    const bool sameX = Hundredth(P.x) == Hundredth(Q.x);
    const bool sameY = Hundredth(P.y) == Hundredth(Q.y);
    // Slope of the chord; 0 stands in for a vertical one too, to avoid dividing by almost nothing.
    const double m = (sameX || sameY) ? 0.0 : (Q.y - P.y) / (Q.x - P.x);
    // True when both handles sit on their anchors, or both share x, or both share y, with their
    // own anchors. These layouts are judged by angle.
    const bool configured = (SameToHundredth(H1, P) && SameToHundredth(H2, Q)) ||
                            (Hundredth(H1.x) == Hundredth(P.x) && Hundredth(H2.x) == Hundredth(Q.x) && !sameY) ||
                            (!sameX && Hundredth(H1.y) == Hundredth(P.y) && Hundredth(H2.y) == Hundredth(Q.y));
    bool angleOk = false;
    if (configured) {
        double a1 = CalcAngleOfThreePoints(&H1, &P, &Q);
        double a2 = CalcAngleOfThreePoints(&H2, &Q, &P);
        // flatness_ is compared with radians here and with a distance at the end of the method, so
        // changing it moves both limits.
        angleOk = std::fabs(a1) <= flatness_ && std::fabs(a2) <= flatness_;
    }
    // A perfectly straight piece that is too long still answers 0, so it gets halved until its
    // points lie close enough together.
    if (isStraight_ && angleOk) return L < maxDistance_ ? 1 : 0;
    const double b = Q.y - m * Q.x;
    const double norm = std::sqrt(m * m + 1);
    // Distance of each handle from the line y = m * x + b through the chord.
    const double d1 = std::fabs(m * H1.x - H1.y + b) / norm;
    const double d2 = std::fabs(m * H2.x - H2.y + b) / norm;
    return (d1 <= flatness_ && d2 <= flatness_ && isStraight_ && L < maxDistance_) ? 1 : 0;
}

// The first half is handled by recursion, the second by going round the loop, so points come out
// in curve order. The end anchor alone is appended, and the caller has to append the start. Both
// points are copies, so the caller's curve is unchanged.
void CZrConvertPt::AdaptiveSubDivision(ZRBEZIERPOINT p, ZRBEZIERPOINT q, int depth) {
    // Tested on entry to each call, and a call adds one record, so the list can't run far past the
    // limit. Records left from earlier runs count as well.
    if (results_.size() >= kMaxRecords) Exception(kZrErrTooManyPoints);
    while (depth < kMaxSubdivisionDepth && !IsStraight(p, q)) {
        ZRBEZIERPOINT mid;
        SubDivisionCurve(&p, &q, &mid);
        AdaptiveSubDivision(p, mid, depth + 1);
        p = mid;
        ++depth;
    }
    AppendPoint(q.anchor);
}

uint64_t CZrConvertPt::CurvesToPoints(ZRBEZIERPOINT* points, long count, void** records, long* recordCount) {
    return ZrFramed([&] {
        results_.clear();
        for (long i = 0; i + 1 < count; ++i) {
            // Inner anchors appear twice, as the end of one segment and the start of the next.
            // Fewer than two points give an empty block.
            AppendPoint(points[i].anchor);
            AdaptiveSubDivision(points[i], points[i + 1]);
        }
        Emit(records, recordCount);
        results_.clear();
    });
}

uint64_t CZrConvertPt::CurvesToPoints(ZRBEZIERPOINT* points, long count) {
    return ZrFramed([&] {
        // Neither clears nor emits: the points go after what results_ already holds, which is how
        // CurvesToArc mixes lines with arcs. The end anchor is appended twice, once by
        // AdaptiveSubDivision and once below.
        for (long i = 0; i + 1 < count; ++i) {
            AppendPoint(points[i].anchor);
            AdaptiveSubDivision(points[i], points[i + 1]);
            AppendPoint(points[i + 1].anchor);
        }
    });
}

// ---------------------------------------------------------------- arcs

uint64_t CZrConvertPt::CurvesToArc(ZRBEZIERPOINT* points, long count, void** records, long* recordCount,
                                   double divisor) {
    return ZrFramed([&] {
        results_.clear();
        *recordCount = 0;
        if (count < 2) {
            Emit(records, recordCount);
            return;
        }
        // The fit covers the last segment of the run; earlier points are not read.
        ZRBEZIERPOINT& p0 = points[count - 2];
        ZRBEZIERPOINT& p1 = points[count - 1];
        if (count == 2 && IsStraight(p0, p1)) {
            // Collapses the handles in the caller's own points, so the input is changed for a
            // straight segment.
            p0.in = p0.out = p0.anchor;
            p1.in = p1.out = p1.anchor;
        }
        // Kept untouched as the source for each new piece. Cutting from it, not from the previous
        // remainder, keeps float rounding from piling up along the curve.
        const F2 segment[4] = {{RoundMilli(p0.anchor.x), RoundMilli(p0.anchor.y)},
                               {RoundMilli(p0.out.x), RoundMilli(p0.out.y)},
                               {RoundMilli(p1.in.x), RoundMilli(p1.in.y)},
                               {RoundMilli(p1.anchor.x), RoundMilli(p1.anchor.y)}};
        F2 A = segment[0], B = segment[1], C = segment[2], D = segment[3];
        double t0 = 0.0, t1 = 1.0;
        for (;;) {
            // One piece [t0, t1]: a line, an arc, or split into its first half.
            for (;;) {
                // The curve's own point at half its parameter, from the weights 1, 3, 3, 1 over 8.
                const F2 M{(A.x + 3 * B.x + 3 * C.x + D.x) / 8, (A.y + 3 * B.y + 3 * C.y + D.y) / 8};
                const float d1 = Length(A, B);
                const float d2 = Length(C, D);
                // Short handles or a short way to the middle make the piece a line. The last test
                // bounds the halving for a piece that fits neither a line nor an arc.
                if ((d1 < 0.35 && d2 < 0.35) || Length(A, M) < 0.7 || t1 - t0 < 1e-9) {
                    ZRBEZIERPOINT line[2] = {MakePoint(ToPoint(A), ToPoint(A), ToPoint(B)),
                                             MakePoint(ToPoint(D), ToPoint(C), ToPoint(D))};
                    Exception(CurvesToPoints(line, 2));
                    // Repeated points go; an arc that starts where the line before it
                    // ended is geometry, not a repeat, and stays.
                    size_t kept = results_.empty() ? 0 : 1;
                    for (size_t i = 1; i < results_.size(); ++i)
                        if (results_[i].kind != 0 || !(results_[i].pt1 == results_[kept - 1].pt1))
                            results_[kept++] = results_[i];
                    results_.resize(kept);
                    break;
                }
                bool split = false;
                const F2 AD = Minus(A, D);
                const float sB = Cross(AD, Minus(B, A));
                const float sC = Cross(AD, Minus(C, A));
                // Handles on opposite sides of the chord mean an S shape, which no single arc can
                // follow. A handle on its anchor gives 0 and is split here too, before R / d1 or R
                // / d2 would divide by zero.
                if (sB * sC <= 0) {
                    split = true;
                } else {
                    const double am = LengthD(A, M), md = LengthD(M, D), ad = LengthD(A, D);
                    // Angle at M in the triangle A, M, D by the law of cosines, from which the
                    // circle through the three points follows. For (0,0), (1,1), (2,0) it is 90
                    // degrees and R is 2 / (2 * 1) = 1. If rounding pushes the argument past 1,
                    // the result is not a number, the comparison of the centres fails and the
                    // piece is split.
                    const double theta = std::acos((am * am + md * md - ad * ad) / (2 * am * md));
                    if (theta < 0 || theta > 3.14159265) {
                        split = true;
                    } else {
                        const float R = static_cast<float>(Length(A, D) / (2 * std::sin(theta)));
                        // Compares dx / dy towards the middle and towards the end to choose the
                        // side of the centre and the direction. A zero divisor gives a
                        // floating-point infinity, not a trap.
                        const float q1 = (M.x - A.x) / (M.y - A.y);
                        const float q2 = (D.x - A.x) / (D.y - A.y);
                        F2 C1, C2;
                        int16_t direction;
                        if (q1 > q2) {
                            // The centre seen from each end: the handle turned by a quarter and
                            // stretched to R, starting at the anchor.
                            C1 = {A.x + (R / d1) * (A.y - B.y), A.y + (R / d1) * (B.x - A.x)};
                            C2 = {D.x + (R / d2) * (C.y - D.y), D.y + (R / d2) * (D.x - C.x)};
                            direction = -1;
                        } else {
                            C1 = {A.x - (R / d1) * (A.y - B.y), A.y - (R / d1) * (B.x - A.x)};
                            C2 = {D.x - (R / d2) * (C.y - D.y), D.y - (R / d2) * (D.x - C.x)};
                            direction = 1;
                        }
                        // One arc fits when both ends agree on the centre to a thousandth of the
                        // radius, that is 0.05 for R = 50. Otherwise the piece is halved.
                        if (Length(C1, C2) < 0.001 * R) {
                            ZRAPPROXIMATION r;
                            // An arc record of kind 1 holds start, end, middle and centre, in that
                            // order, divided by divisor.
                            r.kind = 1;
                            r.pt1 = Divided(A, divisor);
                            r.pt2 = Divided(D, divisor);
                            r.pt3 = Divided(M, divisor);
                            r.pt4 = Divided(C1, divisor);
                            r.direction = direction;
                            results_.push_back(r);
                            break;
                        }
                        split = true;
                    }
                }
                if (split) {
                    // Keeps the first half and tries again; the second half is not stored, because
                    // the outer loop cuts the remainder from segment. The interval shrinks with
                    // it, from 0..1 to 0..0.5 to 0..0.25.
                    ZRBEZIERPOINT p = MakePoint(ToPoint(A), ToPoint(A), ToPoint(B));
                    ZRBEZIERPOINT q = MakePoint(ToPoint(D), ToPoint(C), ToPoint(D));
                    ZRBEZIERPOINT mid;
                    SubDivisionCurve(&p, &q, &mid);
                    B = ToF2(p.out);
                    C = ToF2(mid.in);
                    D = ToF2(mid.anchor);
                    t1 = t0 + (t1 - t0) / 2;
                }
            }
            // The piece just written reached the end of the curve.
            if (t1 >= 1) break;
            ZRBEZIERPOINT p = MakePoint(ToPoint(segment[0]), ToPoint(segment[0]), ToPoint(segment[1]));
            ZRBEZIERPOINT q = MakePoint(ToPoint(segment[3]), ToPoint(segment[2]), ToPoint(segment[3]));
            ZRBEZIERPOINT mid;
            // t1 is a parameter of the whole segment, so the cut must be made on segment. What
            // remains, t1 to 1, is then tried as one piece before being halved.
            SubDivisionCurve(&p, &q, t1, &mid);
            A = ToF2(mid.anchor);
            B = ToF2(mid.out);
            C = ToF2(q.in);
            D = ToF2(q.anchor);
            t0 = t1;
            t1 = 1.0;
        }
        Emit(records, recordCount);
        results_.clear();
    });
}

uint64_t CZrConvertPt::ArcToCurves(ZRARCPOINT* arc, void** records, long* recordCount) {
    return ZrFramed([&] {
        results_.clear();
        const double s = std::fabs(arc->sweep);
        // A sweep of 0 is no curve and one beyond a full turn is not an arc: no records.
        if (!(s > 0) || s > 360) {
            Emit(records, recordCount);
            return;
        }
        // Pieces turn by 60 degrees at most: 120 gives two, 90 gives 1.5 and so two of 45.
        const double pieces = s / 60;
        const int n =
            pieces == std::floor(pieces) ? static_cast<int>(pieces) : static_cast<int>(std::floor(pieces)) + 1;
        const ZRPOINT c = arc->center;
        const double R = std::hypot(arc->start.x - c.x, arc->start.y - c.y);
        // atan covers the right half of the circle, so a start left of the centre gets half a turn
        // added. A start straight above or below divides by zero and still yields a quarter turn.
        double phi0 = std::atan((arc->start.y - c.y) / (arc->start.x - c.x));
        if (arc->start.x < c.x) phi0 += M_PI;
        const double delta = s * M_PI / 180 / n;
        std::vector<ZRPOINT> q(static_cast<size_t>(n) + 1);
        // The ends are the arc's own points, not computed from the angle, so neighbouring paths
        // still meet; just the inner ones come from R and phi.
        q[0] = {RoundOff(arc->start.x), RoundOff(arc->start.y)};
        q[n] = {RoundOff(arc->end.x), RoundOff(arc->end.y)};
        for (int i = 1; i < n; ++i) {
            double phi = arc->direction == 1 ? phi0 + i * delta : phi0 - i * delta;
            q[i] = {RoundOff(c.x + R * std::cos(phi)), RoundOff(c.y + R * std::sin(phi))};
        }
        // Handle length that makes a cubic follow a circle: R = 10 with 60 degree pieces gives
        // about 3.573.
        const double h = (4.0 / 3.0) * R * std::tan(delta / 4);
        // Unit vector along the direction of travel. A point on the centre has no tangent and gets
        // zero, which leaves its handles on the anchor.
        auto tangent = [&](ZRPOINT p) {
            double dx = p.x - c.x, dy = p.y - c.y;
            double len = std::hypot(dx, dy);
            ZRPOINT t = arc->direction == 1 ? ZRPOINT{-dy, dx} : ZRPOINT{dy, -dx};
            return len > 0 ? ZRPOINT{t.x / len, t.y / len} : ZRPOINT{0, 0};
        };
        for (int i = 0; i <= n; ++i) {
            // The first point has no incoming and the last no outgoing curve, so those handles
            // stay on the anchor. n pieces give n + 1 records of kind 2: anchor, in, out.
            ZRPOINT in = i == 0 ? q[i] : q[i] - h * tangent(q[i]);
            ZRPOINT out = i == n ? q[i] : q[i] + h * tangent(q[i]);
            ZRAPPROXIMATION r;
            r.kind = 2;
            r.pt1 = q[i];
            r.pt2 = {RoundOff(in.x), RoundOff(in.y)};
            r.pt3 = {RoundOff(out.x), RoundOff(out.y)};
            results_.push_back(r);
        }
        Emit(records, recordCount);
        results_.clear();
    });
}

uint64_t CZrConvertPt::CurveToSpline(ZRBEZIERPOINT* points, long, void** records, long* recordCount, double divisor) {
    uint64_t code = ZrFramed([&] {
        results_.clear();
        // Exactly the first two points are used, so there must be two; the count parameter is not
        // looked at.
        ZRBEZIERPOINT& p0 = points[0];
        ZRBEZIERPOINT& p1 = points[1];
        const double a1 = CalcAngleOfThreePoints(&p0.out, &p0.anchor, &p1.anchor);
        const double a2 = CalcAngleOfThreePoints(&p1.in, &p1.anchor, &p0.anchor);
        // The limit is a tenth of a degree in radians. Nearly straight curves have their handles
        // collapsed in the caller's points.
        if (std::fabs(a1) <= 0.0017453293 && std::fabs(a2) <= 0.0017453293) {
            p0.in = p0.out = p0.anchor;
            p1.in = p1.out = p1.anchor;
        }
        void* block = nullptr;
        long m = 0;
        Exception(CurvesToPoints(points, 2, &block, &m));
        // Owns the block made by Emit, so it is freed also when something below raises.
        std::unique_ptr<ZRAPPROXIMATION[]> flat(static_cast<ZRAPPROXIMATION*>(block));
        results_.clear();
        std::vector<ZRPOINT> F(static_cast<size_t>(m));
        for (long i = 0; i < m; ++i) F[i] = flat[i].pt1;
        if (m > 0) {
            // Puts the exact end anchors back in place of the flattened ones.
            F.front() = p0.anchor;
            F.back() = p1.anchor;
        }
        auto divided = [&](ZRPOINT p) { return ZRPOINT{p.x / divisor, p.y / divisor}; };
        if (m >= 3) {
            // Takes two new points a round. With m = 6 the records hold F[0], F[1], F[2] and then
            // F[1], F[3], F[4]; F[5] is left over, which the even-count line below appends.
            for (long j = 2; j < m; j += 2) {
                ZRAPPROXIMATION r;
                r.kind = 3;
                r.pt1 = divided(j == 2 ? F[0] : F[j - 3]);
                r.pt2 = divided(F[j - 1]);
                r.pt3 = divided(F[j]);
                results_.push_back(r);
            }
            if (m % 2 == 0) AppendPoint(F[m - 1]);
        } else {
            for (const ZRPOINT& p : F) AppendPoint(p);
        }
        Emit(records, recordCount);
        results_.clear();
    });
    // A failure may leave records behind, and the two-argument CurvesToPoints would add to them.
    if (code) results_.clear();
    return code;
}

// ---------------------------------------------------------------- angles, lengths, splits

double CZrConvertPt::CalcAngleOfThreePoints(const ZRPOINT* a, const ZRPOINT* v, const ZRPOINT* b) {
    // Coinciding points have no angle. The answer 0 lets callers such as IsStraight treat a handle
    // on its anchor as straight.
    if (*a == *v || *a == *b || *v == *b) return 0;
    // Three points on one horizontal or vertical line give 0 even when v lies between the others,
    // where atan2 would say half a turn.
    if ((a->x == v->x && v->x == b->x) || (a->y == v->y && v->y == b->y)) return 0;
    const double ux = a->x - v->x, uy = a->y - v->y, wx = b->x - v->x, wy = b->y - v->y;
    // Signed angle at v from a to b, counterclockwise positive with y upwards: (1,0), (0,0), (0,1)
    // gives a quarter turn.
    return std::atan2(ux * wy - uy * wx, ux * wx + uy * wy);
}

// Angle at the current point between the incoming and the outgoing curve, brought into 0 to a full
// turn.
double CZrConvertPt::CalcAngleOfBezier(ZRBEZIERPOINT current, ZRBEZIERPOINT previous, ZRBEZIERPOINT next) {
    ZRPOINT inDir = current.in;
    // A handle on its anchor shows no direction, so a point on the curve close by stands in: 0.9
    // along the previous segment, 0.1 along the next. The splits work on copies because
    // SubDivisionCurve changes its arguments.
    if (SameToHundredth(current.in, current.anchor)) {
        ZRBEZIERPOINT p = previous, q = current, mid;
        SubDivisionCurve(&p, &q, 0.9, &mid);
        inDir = mid.anchor;
    }
    ZRPOINT outDir = current.out;
    if (SameToHundredth(current.out, current.anchor)) {
        ZRBEZIERPOINT p = current, q = next, mid;
        SubDivisionCurve(&p, &q, 0.1, &mid);
        outDir = mid.anchor;
    }
    double angle = CalcAngleOfThreePoints(&inDir, &current.anchor, &outDir);
    // A quarter turn clockwise thus becomes three quarters.
    if (angle < 0) angle += 2 * M_PI;
    return angle;
}

namespace {

// A segment's arc length is the integral of its speed |B'(t)|, taken by
// Gauss-Legendre quadrature on halves until the halves agree: a chord sum
// falls short of the curve by a few hundredths, which adds up along a dash.
struct Cubic {
    ZRPOINT a, b, c, d;
};
Cubic CubicOf(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q) { return {p.anchor, p.out, q.in, q.anchor}; }

// Length of the cubic's first derivative at t; zero where the curve halts, as with handles on
// their anchors at an end.
double Speed(const Cubic& k, double t) {
    const double u = 1 - t;
    const double x = 3 * (u * u * (k.b.x - k.a.x) + 2 * t * u * (k.c.x - k.b.x) + t * t * (k.d.x - k.c.x));
    const double y = 3 * (u * u * (k.b.y - k.a.y) + 2 * t * u * (k.c.y - k.b.y) + t * t * (k.d.y - k.c.y));
    return std::hypot(x, y);
}

// Eight-point rule on t0 to t1. The nodes lie symmetrically around the centre, so four are stored
// and each is used on both sides.
double GaussLength(const Cubic& k, double t0, double t1) {
    static constexpr double kNode[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    static constexpr double kWeight[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                          0.1012285362903763};
    const double half = (t1 - t0) / 2, centre = (t0 + t1) / 2;
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += kWeight[i] * (Speed(k, centre - half * kNode[i]) + Speed(k, centre + half * kNode[i]));
    return sum * half;
}

constexpr int kMaxLengthDepth = 24;  // bounds the halving near a cusp, and for numbers that never agree
// Halvings per measurement: coordinates whose rounding never lets the halves
// agree would otherwise take the whole depth everywhere (2^24 pieces).
constexpr int kLengthBudget = 4096;

// whole is the one-rule estimate for the same interval, compared with the sum of its halves. The
// budget is shared by reference over the entire recursion; once it is used up, the sum of the
// halves is accepted as it is.
double AdaptiveLength(const Cubic& k, double t0, double t1, double whole, int depth, int& budget) {
    const double mid = (t0 + t1) / 2;
    const double left = GaussLength(k, t0, mid), right = GaussLength(k, mid, t1);
    // The absolute part rules for short pieces, the relative part for long ones: a length of 100
    // gives 1.1e-10.
    const double tolerance = 1e-10 + 1e-13 * std::fabs(whole);
    // Written so that a value that is not a number ends the halving too.
    if (depth >= kMaxLengthDepth || budget <= 0 || !(std::fabs(left + right - whole) > tolerance)) return left + right;
    --budget;
    return AdaptiveLength(k, t0, mid, left, depth + 1, budget) + AdaptiveLength(k, mid, t1, right, depth + 1, budget);
}

// Starts a fresh budget per measurement. An empty or reversed interval has length 0.
double ArcLength(const Cubic& k, double t0, double t1) {
    int budget = kLengthBudget;
    return t1 > t0 ? AdaptiveLength(k, t0, t1, GaussLength(k, t0, t1), 0, budget) : 0;
}

constexpr double kSplitPrecision = 1e-7;  // of a length, far below a plotter step
constexpr int kMaxSplitRounds = 100;

}  // namespace

double CZrConvertPt::GetBezierLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double* length) {
    *length = ArcLength(CubicOf(*p, *q), 0, 1);
    return *length;
}

void CZrConvertPt::DivideBezierByLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double length, ZRBEZIERPOINT* mid) {
    // Newton steps on the parameter, kept inside the bracket the measurements
    // give, else halving it. A length beyond the curve splits at its end.
    const Cubic k = CubicOf(*p, *q);
    // A negative length is treated as 0 and splits at the start.
    const double want = std::max(length, 0.0);
    const double whole = ArcLength(k, 0, 1);
    double t = 1;
    if (want < whole) {
        double lo = 0, hi = 1;
        // The first guess assumes even speed. whole is above zero here, because want is not
        // negative and lies below it.
        t = want / whole;
        for (int round = 0; round < kMaxSplitRounds; ++round) {
            // Measured from the start each round, so errors of earlier steps do not add up.
            const double miss = ArcLength(k, 0, t) - want;
            // Negated so that a miss that is not a number ends the loop as well.
            if (!(std::fabs(miss) > kSplitPrecision)) break;
            if (miss < 0) lo = t;
            else hi = t;
            const double speed = Speed(k, t);
            // The speed is the derivative of the length by t, which makes this a Newton step. With
            // no speed there is nothing to divide by, and the bracket is halved.
            double next = speed > 0 ? t - miss / speed : (lo + hi) / 2;
            if (!(next > lo && next < hi)) next = (lo + hi) / 2;
            // The step is too small to change a double, so further rounds would repeat this one.
            if (next == t) break;
            t = next;
        }
    }
    SubDivisionCurve(p, q, t, mid);
}

uint64_t CZrConvertPt::CreateJointSegment(void* bezier, long index, ZRBEZIERPOINT* p, ZRBEZIERPOINT* q,
                                          ZRKIFMATRIX* matrix, double length) {
    return ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(bezier);
        // The split needs a point at index + 1, hence the count less one.
        ZrCheckIndex(index, b->GetSegmentCount() - 1);
        ZRKIFMATRIX inverse;
        Exception(ZrMiSetInvertMatrix(matrix, &inverse));
        ZRBEZIERPOINT mid;
        // The length is measured in the mapped space of p and q. The three points are taken back
        // through the inverse before being stored, and the caller's p and q end up unmapped and
        // shortened.
        DivideBezierByLength(p, q, length, &mid);
        for (ZRBEZIERPOINT* point : {p, q, &mid}) {
            ZrMiMatrixCalcPoint(&inverse, &point->anchor, &point->anchor);
            ZrMiMatrixCalcPoint(&inverse, &point->in, &point->in);
            ZrMiMatrixCalcPoint(&inverse, &point->out, &point->out);
        }
        CZrPathCmd cmd;
        // The order matters: q has to be stored at index + 1 before mid goes in at that place.
        Exception(cmd.ReplaceBezierPoint(bezier, index, p));
        Exception(cmd.ReplaceBezierPoint(bezier, index + 1, q));
        Exception(cmd.SetBezierPoint(bezier, index + 1, &mid));
    });
}

// ---------------------------------------------------------------- inside tests

namespace {
// Null stands for an art that is no path, a path without children, or a first child that is not a
// Bézier; the inside tests then answer 0.
CZrBezier* FirstBezier(void* pathArt) {
    auto* path = dynamic_cast<CZrPath*>(static_cast<CZrArt*>(pathArt));
    if (!path || path->Children().empty()) return nullptr;
    return dynamic_cast<CZrBezier*>(path->Children().front());
}

// Flattens every segment k -> k+1 of the run (closing one included), from the
// component's start segment, mapped by m.
template <class F>
void WalkSegments(CZrBezier* bezier, const ZRKIFMATRIX* m, F&& onSegment) {
    const long n = bezier->GetSegmentCount();
    if (n < 1) return;
    int16_t s = 0;
    Exception(CZrDataAccess::CreateInstance()->GetPathStartSegment(bezier, &s));
    for (long i = 0; i < n; ++i) {
        // The second modulo handles a negative start segment: s = -1 with n = 4 gives 3.
        long k = ((s + i) % n + n) % n;
        long k2 = (k + 1) % n;
        ZRBEZIERPOINT run[2] = {bezier->points[k], bezier->points[k2]};
        // The handles are mapped with their anchors: a transformed path keeps its shape.
        if (m)
            for (ZRBEZIERPOINT& p : run)
                for (ZRPOINT* point : {&p.anchor, &p.in, &p.out}) ZrMiMatrixCalcPoint(m, point, point);
        ZRAPPROXIMATION* records = nullptr;
        int64_t count = 0;
        Exception(ZrMiCurvesToPoints(run, 2, &records, &count, 1, 2.0, 2.0));
        // Takes ownership before the callback runs, so the records are freed on an early return or
        // a raise too.
        std::unique_ptr<ZRAPPROXIMATION[]> owned(records);
        if (!onSegment(records, count)) return;
    }
}
}  // namespace

uint64_t CZrConvertPt::JudgeInsidePoint(void* pathArt, ZRPOINT* point, int* inside) {
    *inside = 0;
    ZrFramed([&] {
        CZrBezier* bezier = FirstBezier(pathArt);
        if (!bezier) return;
        // Adds up the signed angles under which the point sees the outline. Inside they come to a
        // full turn either way, outside they cancel to about 0, and half a turn separates the two.
        // From the centre of a square, four quarter turns make the full one.
        double sum = 0;
        // The path is mapped by its own matrix, so the point must be given in that mapped space.
        WalkSegments(bezier, &static_cast<CZrArt*>(pathArt)->Matrix(), [&](ZRAPPROXIMATION* r, int64_t count) {
            for (int64_t j = 0; j + 1 < count; ++j) sum += CalcAngleOfThreePoints(&r[j].pt1, point, &r[j + 1].pt1);
            return true;
        });
        *inside = std::fabs(sum) > kSinglePi ? 1 : 0;
    });
    // Failures inside the frame are not passed on: the caller gets 0 and the answer "not inside".
    return 0;
}

uint64_t CZrConvertPt::JudgeInsidePath(void* pathArt, void* containerArt, int* inside) {
    *inside = 0;
    ZrFramed([&] {
        CZrBezier* bezier = FirstBezier(pathArt);
        if (!bezier) return;
        WalkSegments(bezier, &static_cast<CZrArt*>(pathArt)->Matrix(), [&](ZRAPPROXIMATION* r, int64_t count) {
            // The last record of a segment is left out, as the next segment starts there.
            for (int64_t j = 0; j + 1 < count; ++j) {
                int in = 0;
                JudgeInsidePoint(containerArt, &r[j].pt1, &in);
                *inside = in;
                // One point outside settles it and ends the walk, so a 1 at the end means that the
                // tested points were all inside.
                if (!in) return false;
            }
            return true;
        });
    });
    return 0;
}

uint64_t CZrConvertPt::JudgeInsideOutsidePath(std::vector<ZRINOUTSTORE>& paths, int invert) {
    return ZrFramed([&] {
        const size_t n = paths.size();
        if (n > 1) {
            std::vector<double> area(n);
            for (size_t i = 0; i < n; ++i) {
                auto* path = dynamic_cast<CZrPath*>(static_cast<CZrArt*>(paths[i].art));
                if (!path) Exception(ZrCode(5, 14));
                path->GetPathArea(&area[i]);
                // The sign of the area depends on the drawing direction, which must not affect the
                // order.
                area[i] = std::fabs(area[i]);
            }
            // Sorts the largest first, so a container comes before what it holds. The strict
            // comparison keeps paths of equal area in their given order.
            for (size_t i = 0; i + 1 < n; ++i)
                for (size_t j = n - 1; j > i; --j)
                    if (area[j] > area[j - 1]) {
                        std::swap(area[j], area[j - 1]);
                        std::swap(paths[j], paths[j - 1]);
                    }
        }
        for (size_t c = 0; c < n; ++c)
            for (size_t d = c + 1; d < n; ++d) {
                int in = 0;
                JudgeInsidePath(paths[d].art, paths[c].art, &in);
                // A path gets the opposite mark of the one around it. With three nested paths all
                // starting at 1, the middle turns 0; the innermost turns 0 against the outer one
                // and back to 1 against the middle one. A path's mark is final once it acts as
                // container, since the larger ones came before it.
                if (in && paths[d].inside == paths[c].inside) paths[d].inside = !paths[c].inside;
            }
        // Done last, because the comparison above works on the marks as they were.
        if (invert)
            for (ZRINOUTSTORE& entry : paths) entry.inside = !entry.inside;
    });
}

int CZrConvertPt::IsBothSidesCutLine(double value, double limit, int sideA, int sideB) {
    // With limit 0.5 and equal sides, -0.6 answers 1 and 0.6 answers 0; with different sides it is
    // the reverse. A value exactly at the limit answers 0.
    if (sideA == sideB) return value < -limit ? 1 : 0;
    return value > limit ? 1 : 0;
}

double CZrConvertPt::RoundOff(double v) {
    // Half a thousandth is added away from zero, so both signs round alike: 1.2346 gives 1.235 and
    // -1.2346 gives -1.235.
    if (v > 0) v += 0.0005;
    else if (v < 0) v -= 0.0005;
    return std::trunc(v * 1000) / 1000;
}

void CZrConvertPt::CalcBezierCenterPoint(ZRBEZIER2 curve, ZRPOINT2& centre) {
    const ZRPOINT2* c = curve.p;
    // The curve at half its parameter, which is not the middle of its length unless the curve is
    // even. x values 0, 1, 2, 3 give 12 / 8 = 1.5.
    centre.x = (c[0].x + 3 * c[1].x + 3 * c[2].x + c[3].x) / 8;
    centre.y = (c[0].y + 3 * c[1].y + 3 * c[2].y + c[3].y) / 8;
}
