// The ZrMi functions: curve-engine wrappers, affine matrices, the natural
// spline through points, arc angles, orientation and start-point choice.
// Each one constructs its own curve engine; none keeps state.
#include "ZrInternal.h"

#include <algorithm>
#include <cmath>

namespace {
// The code that body returns goes to Exception inside the frame: 0 passes, any other value is
// raised and comes back as the result of ZrFramed. The engine is built outside the frame and so
// outlives it.
template <class F>
uint64_t Converted(F&& body) {
    CZrConvertPt engine;
    return ZrFramed([&] { Exception(body(engine)); });
}

// Runs one conversion on a fresh engine and hands its block out on success.
template <class F>
uint64_t Convert(ZRAPPROXIMATION** records, int64_t* recordCount, F&& convert) {
    CZrConvertPt engine;
    return ZrFramed([&] {
        void* block = nullptr;
        long n = 0;
        // The conversion's code is checked before the outputs are written, so a failed conversion
        // leaves *records and *recordCount as the caller had them.
        Exception(convert(engine, &block, &n));
        *records = static_cast<ZRAPPROXIMATION*>(block);
        *recordCount = n;
    });
}

// Must run before the conversion call: every Convert starts with a fresh engine, so settings from
// an earlier call are not there to fall back on.
void Settle(CZrConvertPt& e, int32_t straight, double maxDistance, double flatness) {
    e.SetIsStraight(straight);
    e.SetMaxDistance(maxDistance);
    e.SetFlatness(flatness);
}
}  // namespace

extern "C" {

uint64_t ZrMiCurvesToPoints(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                            int32_t straight, double maxDistance, double flatness) {
    return Convert(records, recordCount, [&](CZrConvertPt& e, void** block, long* n) {
        Settle(e, straight, maxDistance, flatness);
        return e.CurvesToPoints(run, static_cast<long>(count), block, n);
    });
}

// Takes no straight argument: the flag is fixed at 1 here and in ZrMiCurvesToSpline, while
// ZrMiCurvesToPoints lets the caller choose.
uint64_t ZrMiCurvesToArc(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                         double maxDistance, double flatness, double divisor) {
    return Convert(records, recordCount, [&](CZrConvertPt& e, void** block, long* n) {
        Settle(e, 1, maxDistance, flatness);
        return e.CurvesToArc(run, static_cast<long>(count), block, n, divisor);
    });
}

uint64_t ZrMiCurvesToSpline(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                            double maxDistance, double flatness, double divisor) {
    return Convert(records, recordCount, [&](CZrConvertPt& e, void** block, long* n) {
        // The code is returned, not raised, because Convert passes the result to Exception itself;
        // the outputs stay untouched.
        if (count < 2) return kZrErrIndexRange;  // a spline piece needs one segment
        Settle(e, 1, maxDistance, flatness);
        return e.CurveToSpline(run, static_cast<long>(count), block, n, divisor);
    });
}

// Settle is not called, so the engine works with the settings it was constructed with.
uint64_t ZrMiArcToCurves(ZRARCPOINT* arc, ZRAPPROXIMATION** records, int64_t* recordCount) {
    return Convert(records, recordCount,
                   [&](CZrConvertPt& e, void** block, long* n) { return e.ArcToCurves(arc, block, n); });
}

// Releases a block handed out by the conversions above. The caller holds that block until then, as
// the loop in ZrMiJudgePathClockwise shows.
uint64_t ZrMiFreePoints(ZRAPPROXIMATION* records) {
    return Converted([&](CZrConvertPt& e) { return e.FreePoints(records); });
}

double ZrMiCalcAngleOfThreePoints(const ZRPOINT* a, const ZRPOINT* vertex, const ZRPOINT* b) {
    return CZrConvertPt::CalcAngleOfThreePoints(a, vertex, b);
}

// The order is current, previous, next, not the order along the path; swapping the first two
// measures the angle at the wrong anchor.
double ZrMiCalcAngleOfBezier(ZRBEZIERPOINT current, ZRBEZIERPOINT previous, ZRBEZIERPOINT next) {
    return CZrConvertPt::CalcAngleOfBezier(current, previous, next);
}

// The frame's code is dropped because the function returns nothing, so a caller has no error code
// to test.
void ZrMiGetBezierLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double* length) {
    CZrConvertPt engine;
    ZrFramed([&] { engine.GetBezierLength(p, q, length); });
}

// The engine takes the length before the mid point, the reverse of this signature.
void ZrMiDivideBezierByLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid, double length) {
    CZrConvertPt engine;
    ZrFramed([&] { engine.DivideBezierByLength(p, q, length, mid); });
}

uint64_t ZrMiDivideBezier(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid, double t) {
    return ZrFramed([&] { CZrConvertPt::SubDivisionCurve(p, q, t, mid); });
}

void ZrMiCreateJointSegment(void* bezier, int64_t index, ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRKIFMATRIX* matrix,
                            double length) {
    Converted(
        [&](CZrConvertPt& e) { return e.CreateJointSegment(bezier, static_cast<long>(index), p, q, matrix, length); });
}

// The engine wants value and limit first and the two sides last, so the arguments are reordered
// here.
int32_t ZrMiIsBothSidesCutLine(int32_t sideA, int32_t sideB, double value, double limit) {
    return CZrConvertPt::IsBothSidesCutLine(value, limit, sideA, sideB);
}

uint64_t ZrMiJudgeInsidePoint(void* path, ZRPOINT* point, int32_t* inside) {
    return Converted([&](CZrConvertPt& e) {
        int in = 0;
        // The answer goes through a local int that starts at 0 and is copied out before the code
        // is checked. *inside is therefore written even when the engine reports an error.
        uint64_t code = e.JudgeInsidePoint(path, point, &in);
        *inside = in;
        return code;
    });
}

uint64_t ZrMiJudgeInsidePath(void* path, void* container, int32_t* inside) {
    return Converted([&](CZrConvertPt& e) {
        int in = 0;
        uint64_t code = e.JudgeInsidePath(path, container, &in);
        *inside = in;
        return code;
    });
}

// A null list counts as nothing to do and gives 0, the success code.
uint64_t ZrMiJudgeInsideOutsidePath(std::vector<ZRINOUTSTORE>* paths, int32_t invert) {
    return Converted([&](CZrConvertPt& e) { return paths ? e.JudgeInsideOutsidePath(*paths, invert) : 0; });
}

// ---------------------------------------------------------------- matrices

uint64_t ZrMiSetMatrix(ZRKIFMATRIX* m, double a, double b, double c, double d, double tx, double ty) {
    *m = {a, b, c, d, tx, ty};
    return 0;
}

uint64_t ZrMiSetMatrixIdentity(ZRKIFMATRIX* m) {
    *m = {1, 0, 0, 1, 0, 0};
    return 0;
}

// The comparison is exact, with no tolerance. A matrix set by rotating through 2 * M_PI has a tiny
// nonzero sine in b and c, so it is not reported as identity.
uint64_t ZrMiIsMatrixIdentity(const ZRKIFMATRIX* m, int32_t* flag) {
    *flag = (m->a == 1 && m->b == 0 && m->c == 0 && m->d == 1 && m->tx == 0 && m->ty == 0) ? 1 : 0;
    return 0;
}

uint64_t ZrMiSetMatrixTranslate(ZRKIFMATRIX* m, double tx, double ty) {
    *m = {1, 0, 0, 1, tx, ty};
    return 0;
}

uint64_t ZrMiSetMatrixScale(ZRKIFMATRIX* m, double sx, double sy) {
    *m = {sx, 0, 0, sy, 0, 0};
    return 0;
}

// The angle is in radians and turns the x axis towards the y axis: with M_PI / 2 the point (1, 0)
// goes to (0, 1), up to rounding.
uint64_t ZrMiSetMatrixRotate(ZRKIFMATRIX* m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    *m = {c, s, -s, c, 0, 0};
    return 0;
}

// The Concat functions apply the new step after the mapping already in m. A later translation
// therefore just adds to tx and ty and leaves the other four values alone.
uint64_t ZrMiConcatMatrixTranslate(ZRKIFMATRIX* m, double dx, double dy) {
    m->tx += dx;
    m->ty += dy;
    return 0;
}

// Since x' = a*x + c*y + tx, scaling the result in x touches a, c and tx, and scaling in y touches
// b, d and ty. An earlier shift is scaled too: tx = 10 followed by sx = 2 gives tx = 20.
uint64_t ZrMiConcatMatrixScale(ZRKIFMATRIX* m, double sx, double sy) {
    m->a *= sx;
    m->c *= sx;
    m->tx *= sx;
    m->b *= sy;
    m->d *= sy;
    m->ty *= sy;
    return 0;
}

uint64_t ZrMiConcatMatrixRotate(ZRKIFMATRIX* m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto rotate = [&](double& u, double& v) {
        // Both new values are computed before either is stored, because u and v are references
        // into the matrix and nv still needs the old u.
        const double nu = u * c - v * s, nv = u * s + v * c;
        u = nu;
        v = nv;
    };
    // Rotating the result of the mapping means rotating its three columns: the images of the two
    // axes and the translation.
    rotate(m->a, m->b);
    rotate(m->c, m->d);
    rotate(m->tx, m->ty);
    return 0;
}

uint64_t ZrMiSetInvertMatrix(const ZRKIFMATRIX* m, ZRKIFMATRIX* inverse) {
    return ZrFramed([&] {
        const double det = m->a * m->d - m->b * m->c;
        // Only a determinant of exactly 0 is refused, and *inverse is then left unwritten. Worked
        // case: {2, 0, 0, 4, 6, 8} has det = 8 and gives {0.5, 0, 0, 0.25, -3, -2}; (1, 1) maps to
        // (8, 12), and the inverse brings it back to (1, 1).
        if (det == 0) Exception(ZrCode(8, 25));
        *inverse = {m->d / det,
                    -m->b / det,
                    -m->c / det,
                    m->a / det,
                    (m->c * m->ty - m->d * m->tx) / det,
                    (m->b * m->tx - m->a * m->ty) / det};
    });
}

uint64_t ZrMiMatrixCalcPoint(const ZRKIFMATRIX* m, const ZRPOINT* in, ZRPOINT* out) {
    // The copy lets in and out be the same point, which ZrMiOptimizeStartSegment and
    // CZrPath::GetPathArea make use of.
    const ZRPOINT p = *in;
    *out = {m->a * p.x + m->c * p.y + m->tx, m->b * p.x + m->d * p.y + m->ty};
    return 0;
}

// After a rotation or shear the rectangle is no longer parallel to the axes, so the four mapped
// corners are returned separately instead of as a ZRRECT.
uint64_t ZrMiMatrixCalcRect(const ZRKIFMATRIX* m, const ZRRECT* rect, ZRPOINT* leftTop, ZRPOINT* leftBottom,
                            ZRPOINT* rightTop, ZRPOINT* rightBottom) {
    const ZRRECT r = *rect;
    const ZRPOINT corners[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
    ZrMiMatrixCalcPoint(m, &corners[0], leftTop);
    ZrMiMatrixCalcPoint(m, &corners[1], leftBottom);
    ZrMiMatrixCalcPoint(m, &corners[2], rightTop);
    ZrMiMatrixCalcPoint(m, &corners[3], rightBottom);
    return 0;
}

// ---------------------------------------------------------------- path and point functions

uint64_t ZrMiSplineToPoints(const ZRPOINT* points, int64_t n, ZRPOINT* out, int64_t outCapacity, int64_t* outCount) {
    return ZrFramed([&] {
        *outCount = 0;
        // The limit applies to the count passed in, before equal neighbours are merged.
        if (n > 199) Exception(kZrErrTooManyPoints);
        // Equal neighbours would make a chord of length 0: merge them.
        std::vector<ZRPOINT> p;
        // The input is read from index 1 to n, so the array needs n + 1 entries and points[0] is
        // ignored; out is filled from index 0. Only adjacent duplicates merge: A, A, B, A becomes
        // A, B, A.
        for (int64_t i = 1; i <= n; ++i)
            if (p.empty() || points[i] != p.back()) p.push_back(points[i]);
        const size_t N = p.size();
        // With fewer than two distinct neighbours there is no chord. The call still succeeds, with
        // *outCount at 0.
        if (N < 2) return;
        std::vector<double> L(N - 1);
        std::vector<ZRPOINT> u(N - 1);
        for (size_t i = 0; i + 1 < N; ++i) {
            ZRPOINT d = p[i + 1] - p[i];
            L[i] = std::hypot(d.x, d.y);
            u[i] = {d.x / L[i], d.y / L[i]};
        }
        // Tridiagonal rows: sub * T[j-1] + diag * T[j] + super * T[j+1] = rhs.
        std::vector<double> sub(N, 0), diag(N, 0), super(N, 0);
        std::vector<ZRPOINT> rhs(N);
        // T holds tangents per unit of chord length. The first and last rows make the second
        // derivative vanish at the ends. With two points they read T0 + 0.5*T1 = 1.5*u and T0 +
        // 2*T1 = 3*u, so both tangents equal u and the curve is the straight chord.
        diag[0] = 1;
        super[0] = 0.5;
        rhs[0] = 1.5 * u[0];
        // Each inner row equates the second derivatives of the two pieces meeting at point j. The
        // lengths are crossed over: the chord after j weights the tangent and direction before it,
        // and the other way round.
        for (size_t j = 1; j + 1 < N; ++j) {
            sub[j] = L[j];
            diag[j] = 2 * (L[j - 1] + L[j]);
            super[j] = L[j - 1];
            rhs[j] = 3 * (L[j] * u[j - 1] + L[j - 1] * u[j]);
        }
        sub[N - 1] = 1;
        diag[N - 1] = 2;
        rhs[N - 1] = 3 * u[N - 2];
        // Forward elimination, each row normalised so that its diagonal is 1.
        std::vector<double> c(N);
        std::vector<ZRPOINT> d(N);
        c[0] = super[0] / diag[0];
        d[0] = (1 / diag[0]) * rhs[0];
        for (size_t j = 1; j < N; ++j) {
            double dj = diag[j], sj = super[j];
            ZRPOINT rj = rhs[j];
            if (sub[j] != 0) {
                // Dividing the row by sub gives T[j-1] the factor 1, so subtracting the normalised
                // row above cancels it.
                dj = dj / sub[j] - c[j - 1];
                sj = sj / sub[j];
                rj = (1 / sub[j]) * rj - d[j - 1];
            }
            c[j] = sj / dj;
            d[j] = (1 / dj) * rj;
        }
        std::vector<ZRPOINT> T(N);
        T[N - 1] = d[N - 1];
        // Back substitution runs from N - 2 down to 0. The test decrements after comparing, so the
        // unsigned index stops at 0 without wrapping.
        for (size_t j = N - 1; j-- > 0;) T[j] = d[j] - c[j] * T[j + 1];
        std::vector<int64_t> samples(N - 1);
        int64_t total = 0;
        for (size_t i = 0; i + 1 < N; ++i) {
            // Three samples per whole unit of chord length, half as many again for exactly three
            // points, then clamped to 1..21. A chord of 4.6 gets 12 samples, or 18 when N is 3; a
            // chord of 0.5 gets 1; from 7 upwards it is 21.
            int64_t m = 3 * static_cast<int64_t>(std::floor(L[i]));
            if (N == 3) m = static_cast<int64_t>(std::floor(static_cast<double>(m) * 1.5));
            m = std::clamp<int64_t>(m, 1, 21);
            samples[i] = m;
            total += m;
        }
        // The total is checked before the first write, so a short or null buffer is never partly
        // filled and *outCount stays 0.
        if (!out || total > outCapacity) Exception(kZrErrTooManyPoints);
        int64_t written = 0;
        for (size_t i = 0; i + 1 < N; ++i) {
            const ZRPOINT a = T[i], b = T[i + 1], ui = u[i];
            // k starts at 1, so the very first point is not emitted. At k = samples[i], s is 1 and
            // shape reduces to ui, which lands on p[i + 1]; joints therefore appear once.
            for (int64_t k = 1; k <= samples[i]; ++k) {
                const double s = static_cast<double>(k) / samples[i];
                ZRPOINT shape = s * a + (s * s) * (3 * ui - 2 * a - b) + (s * s * s) * (a + b - 2 * ui);
                out[written++] = p[i] + L[i] * shape;
            }
        }
        *outCount = written;
    });
}

// Angle swept around the arc's centre from its start to (x, y), in radians; a nonzero flag
// measures the other way round. Direction 0 gives 0, and a point equal to the start counts as a
// full turn.
double ZrMiGetCenterAngle(int32_t flag, double x, double y, ZRARCPOINT arc) {
    const int16_t h = arc.direction;
    if (h == 0) return 0;
    const ZRPOINT S = arc.start, C = arc.center;
    if (x == S.x && y == S.y) return 2 * M_PI;
    // For a point on the circle, 2 * u / r is plus or minus the cotangent of half the angle. Start
    // (1, 0), centre (0, 0), point (0, 1), direction 1: u = -1, r = 2, the arctangent term is
    // -M_PI / 2, and the result is M_PI / 2. Direction -1 gives 3 * M_PI / 2.
    const double u = (y - C.y) * (C.x - S.x) - (x - C.x) * (C.y - S.y);
    const double r = (x - S.x) * (x - S.x) + (y - S.y) * (y - S.y);
    // The centre lies on the line through the start and the point, which for two different points
    // of the circle is a half turn.
    if (u == 0) return M_PI;
    const int16_t s = static_cast<int16_t>(flag ? -h : h);
    return std::fabs(2 * std::atan(2 * u / r) + s * M_PI);
}

// Returns 1 for a positive area sum, 2 for a negative one and 0 when it is zero, the run is empty
// or a step fails. With y upwards positive means clockwise: (0,0), (0,1), (1,1), (1,0) sums to 1.
int32_t ZrMiJudgePathClockwise(void* bezier) {
    int32_t answer = 0;
    ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(bezier);
        const long n = b->GetSegmentCount();
        if (n < 1) return;
        int16_t s = 0;
        Exception(CZrDataAccess::CreateInstance()->GetPathStartSegment(bezier, &s));
        double sum = 0;
        for (long i = 0; i < n; ++i) {
            // Adding n and reducing again keeps the index in 0..n-1 even for a negative start: s =
            // -1, i = 0, n = 4 gives 3.
            long k = ((s + i) % n + n) % n;
            ZRBEZIERPOINT run[2] = {b->points[k], b->points[(k + 1) % n]};
            ZRAPPROXIMATION* records = nullptr;
            int64_t count = 0;
            Exception(ZrMiCurvesToPoints(run, 2, &records, &count, 1, 2.0, 2.0));
            // Adds the trapezoid under each pair of neighbouring records; a single record adds
            // nothing.
            for (int64_t j = 0; j + 1 < count; ++j)
                sum += (records[j].pt1.y + records[j + 1].pt1.y) * (records[j + 1].pt1.x - records[j].pt1.x) * 0.5;
            ZrMiFreePoints(records);
        }
        // Assigned last, so a raise inside the loop leaves the answer at 0.
        answer = sum > 0 ? 1 : sum < 0 ? 2 : 0;
    });
    return answer;
}

double ZrMiPointLength(const ZRPOINT* a, const ZRPOINT* b) { return std::hypot(b->x - a->x, b->y - a->y); }

// The tolerance is inclusive and applies to each axis, not to the distance: with tolerance 1,
// points offset by (1, 1) are equal although they lie 1.41 apart.
int32_t ZrMiPointEqual(const ZRPOINT* a, const ZRPOINT* b, double tolerance) {
    return (std::fabs(b->x - a->x) <= tolerance && std::fabs(b->y - a->y) <= tolerance) ? 1 : 0;
}

// Picks the segment a closed path should start from and reorders the points to suit. Segments that
// leave a smooth anchor are passed over, a straight segment beats a curved one, and then the
// longer wins.
uint64_t ZrMiOptimizeStartSegment(void* path, const ZRKIFMATRIX* m, int32_t mode, int16_t* newStart) {
    return ZrFramed([&] {
        CZrPathCmd cmd;
        int closed = 0;
        Exception(cmd.GetPathClosed(path, &closed));
        // An open path is left as it is and *newStart is not written.
        if (!closed) return;
        CZrBezier* b = ZrBezierOf(static_cast<CZrArt*>(path)->GetChild(0));
        const long n = b->GetSegmentCount();
        long best = 0;
        double bestLength = 0;
        bool bestStraight = false;
        // Takes the point by value, so lengths and angles are measured after the matrix while the
        // stored points stay unmapped.
        auto mapped = [&](ZRBEZIERPOINT p) {
            ZrMiMatrixCalcPoint(m, &p.anchor, &p.anchor);
            ZrMiMatrixCalcPoint(m, &p.in, &p.in);
            ZrMiMatrixCalcPoint(m, &p.out, &p.out);
            return p;
        };
        for (long i = 0; i < n; ++i) {
            const long next = b->GetNextSegmentNumber(i);
            const ZRBEZIERPOINT P = mapped(b->points[i]);
            const ZRBEZIERPOINT Q = mapped(b->points[next]);
            const ZRBEZIERPOINT R = mapped(b->points[b->GetPreSegmentNumber(i)]);
            const double corner = CZrConvertPt::CalcAngleOfBezier(P, R, Q);
            // The margin is about 10 degrees either side of a straight continuation. If every
            // anchor is skipped, best stays 0.
            if (std::fabs(corner - M_PI) <= 0.1745329350233078) continue;  // a smooth point is no place to start a cut
            const double limit = 0.01745329238474369;
            // Straight means that both handles facing this segment point along its chord to within
            // about 1 degree.
            const bool straight =
                std::fabs(CZrConvertPt::CalcAngleOfThreePoints(&P.out, &P.anchor, &Q.anchor)) <= limit &&
                std::fabs(CZrConvertPt::CalcAngleOfThreePoints(&P.anchor, &Q.anchor, &Q.in)) <= limit;
            const double L = std::hypot(Q.anchor.x - P.anchor.x, Q.anchor.y - P.anchor.y);
            // Kind comes before length: a straight segment of length 5 replaces a curved one of
            // 50, and no curve replaces a straight one. The strict comparison keeps the earlier of
            // two equal lengths.
            const bool better = (straight && !bestStraight) || (straight && bestStraight && L > bestLength) ||
                                (!bestStraight && !straight && L > bestLength);
            if (better) {
                bestLength = L;
                bestStraight = straight;
                // Mode 5 starts at the segment after the chosen one, so that the chosen one ends
                // up last in the run.
                best = mode == 5 ? next : i;
            }
        }
        if (mode == 5) {
            Exception(cmd.RotateBezierPoint(static_cast<CZrArt*>(b), best, 0));
            *newStart = static_cast<int16_t>(best);
        } else {
            // The closed form of the sort drops the repeated closing point and rebuilds it for the
            // new start; the plain rotation used for mode 5 does neither.
            Exception(cmd.SortBezierPoint(static_cast<CZrArt*>(b), best, 1));
            *newStart = 0;
        }
        // The points themselves have been moved, so the stored start must go back to 0 or the
        // shift would be applied twice.
        Exception(CZrDataAccess::CreateInstance()->SetPathStartSegment(path, 0));
    });
}

}  // extern "C"
