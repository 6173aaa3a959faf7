// Path geometry: the box from the segments (anchors and arc extremes), the
// three-point circle it needs, segment and component counts, and the signed
// trapezoid area used to order nested outlines.
#include "ZrInternal.h"

#include <algorithm>
#include <cmath>

// Here y grows upwards: top is the larger y and bottom the smaller. The result is built in a
// local, so out may be the same rectangle as a or b, as Widen relies on.
void ZrRectUnion(const ZRRECT* a, const ZRRECT* b, ZRRECT* out) {
    ZRRECT r;
    r.top = std::max(a->top, b->top);
    r.right = std::max(a->right, b->right);
    r.left = std::min(a->left, b->left);
    r.bottom = std::min(a->bottom, b->bottom);
    *out = r;
}

namespace {
ZRRECT SpanBox(ZRPOINT a, ZRPOINT b) {
    ZRRECT r;
    r.top = std::max(a.y, b.y);
    r.bottom = std::min(a.y, b.y);
    r.left = std::min(a.x, b.x);
    r.right = std::max(a.x, b.x);
    return r;
}

// Treats the point as a box of zero size, so a point already inside changes nothing.
void Widen(ZRRECT* box, ZRPOINT p) {
    ZRRECT span = SpanBox(p, p);
    ZrRectUnion(box, &span, box);
}
}  // namespace

// Finds the circle through three points. It returns 1 when first, third, second run anticlockwise
// with y upwards, -1 when clockwise, and 0 when no usable circle exists; t.center is written only
// for a nonzero result.
int16_t ZrGetCenter(tagCenter& t) {
    const ZRPOINT p1 = t.first, p2 = t.second, p3 = t.third;
    // Must be tested first: with the first two points equal, d below would be 0 and the case would
    // be rejected. The third point is taken as lying opposite, so the centre is halfway.
    if (p1 == p2) {
        t.center = {(p1.x + p3.x) / 2, (p1.y + p3.y) / 2};
        return 1;
    }
    if (p3 == p1 || p3 == p2) return 0;
    // Twice the signed area of the triangle. As den equals -2 * d, refusing |d| below 1 also keeps
    // the division away from 0. For (10, 0), (-10, 0), (0, 10), d is 200, the centre is (0, 0) and
    // the result is 1.
    double d = (p3.x - p1.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p3.y - p1.y);
    if (std::fabs(d) < 1.0) return 0;
    double s1 = p1.x * p1.x + p1.y * p1.y;
    double s2 = p2.x * p2.x + p2.y * p2.y;
    double s3 = p3.x * p3.x + p3.y * p3.y;
    double den = 2 * (p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y));
    ZRPOINT c{(s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / den,
              (s1 * (p3.x - p2.x) + s2 * (p1.x - p3.x) + s3 * (p2.x - p1.x)) / den};
    // A radius above 14000 is treated like points on a line.
    if (std::hypot(p1.x - c.x, p1.y - c.y) > 14000.0) return 0;
    t.center = c;
    return d > 0 ? 1 : -1;
}

// Starts with the box of the two end points and widens it by those extremes of the circle that the
// arc passes through.
void CZrPath::GetArcBounds(const ZRARCPOINT& arc, ZRPOINT end, ZRRECT* out) const {
    double r = std::hypot(arc.start.x - arc.center.x, arc.start.y - arc.center.y);
    ZRRECT box = SpanBox(arc.start, end);
    const ZRPOINT c = arc.center;
    const ZRPOINT extremes[4] = {{c.x + r, c.y}, {c.x, c.y - r}, {c.x - r, c.y}, {c.x, c.y + r}};
    for (const ZRPOINT& e : extremes) {
        // The extreme goes in as the third point: it lies on the arc if travelling from start to
        // end through it has the arc's own direction. A quarter arc from (10, 0) to (0, 10) about
        // (0, 0) with direction 1 passes none of the others, so its box stays 0..10 on both axes.
        tagCenter t{arc.start, end, e, {}};
        if (ZrGetCenter(t) == arc.direction) Widen(&box, e);
    }
    *out = box;
}

uint64_t CZrPath::CalculateBoudingBox(ZRRECT* box) {
    return ZrFramed([&] {
        *box = ZRRECT{-32768, 32767, -32768, 32767};
        if (children_.empty()) Exception(ZrCode(5, 8));
        // -1 means that no component with segments has been seen yet, so there is nothing to join
        // on to.
        int16_t previousType = -1;
        ZRPOINT previousLast{};
        ZRARCPOINT previousArc{};
        for (CZrArt* child : children_) {
            int16_t type = child->GetArtType();
            ZRRECT span;
            // Bézier anchors and spline points bound alike: spans between neighbours.
            auto addRun = [&](const std::vector<ZRPOINT>& points) {
                if (points.empty()) return;
                // The last record of an arc component is swept to the first point of the run that
                // follows it, so its box can be added only now.
                if (previousType == kZrArcType) {
                    GetArcBounds(previousArc, points.front(), &span);
                    ZrRectUnion(box, &span, box);
                } else if (previousType != -1 && previousType != type) {
                    span = SpanBox(previousLast, points.front());
                    ZrRectUnion(box, &span, box);
                }
                // Spans need two points: a run of one adds nothing here, but it still becomes
                // previousLast.
                for (size_t i = 1; i < points.size(); ++i) {
                    span = SpanBox(points[i - 1], points[i]);
                    ZrRectUnion(box, &span, box);
                }
                previousLast = points.back();
            };
            if (type == kZrBezierType) {
                std::vector<ZRPOINT> anchors;
                for (const ZRBEZIERPOINT& p : static_cast<CZrBezier*>(child)->points) anchors.push_back(p.anchor);
                addRun(anchors);
            } else if (type == kZrSplineType) {
                addRun(static_cast<CZrSpline*>(child)->points);
            } else if (type == kZrArcType) {
                auto* a = static_cast<CZrArc*>(child);
                if (!a->records.empty()) {
                    if (previousType == kZrBezierType || previousType == kZrSplineType) {
                        span = SpanBox(previousLast, a->records.front().start);
                        ZrRectUnion(box, &span, box);
                    }
                    // A record's sweep ends where the next record starts; its own end field is not
                    // used here.
                    for (size_t i = 1; i < a->records.size(); ++i) {
                        GetArcBounds(a->records[i - 1], a->records[i].start, &span);
                        ZrRectUnion(box, &span, box);
                    }
                    // A lone record has no successor to supply an end, so its own end field is
                    // used.
                    if (a->records.size() == 1) {
                        GetArcBounds(a->records.front(), a->records.front().end, &span);
                        ZrRectUnion(box, &span, box);
                    }
                    previousArc = a->records.back();
                    previousLast = previousArc.end;
                }
            } else {
                Exception(ZrCode(5, 8));
            }
            // A component without segments does not move previousType on, so the next one joins to
            // the last component that had some.
            if (static_cast<CZrPathComponent*>(child)->GetSegmentCount() > 0) previousType = type;
        }
    });
}

uint64_t CZrPath::GetSegmentCount(long* count) const {
    long sum = 0;
    // A child that is not a path component adds nothing to the sum, though GetComponentCount still
    // counts it.
    for (CZrArt* child : children_)
        if (auto* c = dynamic_cast<CZrPathComponent*>(child)) sum += c->GetSegmentCount();
    *count = sum;
    return 0;
}

uint64_t CZrPath::GetComponentCount(long* count) const {
    *count = static_cast<long>(children_.size());
    return 0;
}

void CZrPath::GetPathArea(double* area) {
    *area = 0;
    // Only the first child is measured. An empty path, or one that begins with another kind of
    // component, has area 0.
    auto* bezier = children_.empty() ? nullptr : dynamic_cast<CZrBezier*>(children_.front());
    if (!bezier) return;
    const long n = bezier->GetSegmentCount();
    if (n < 1) return;
    long s = 0;
    if (ZrPATHPROP* prop = OwnedProp()) s = prop->startSegment;
    for (long c = 0; c < n; ++c) {
        // The start segment changes the order of summing, not the set of segments. The index is
        // wrapped to 0..n-1 even for a negative start, and the last segment leads back to the
        // first point.
        long e = ((c + s) % n + n) % n;
        long f = e + 1 == n ? 0 : e + 1;
        // The pair is a copy, so mapping it in place leaves the stored points alone.
        ZRBEZIERPOINT run[2] = {bezier->points[e], bezier->points[f]};
        // The handles are mapped with their anchors: a transformed path keeps its shape.
        for (ZRBEZIERPOINT& p : run)
            for (ZRPOINT* point : {&p.anchor, &p.in, &p.out}) ZrMiMatrixCalcPoint(&Matrix(), point, point);
        ZRAPPROXIMATION* records = nullptr;
        int64_t count = 0;
        // This method has no frame of its own, so a failed conversion raises into the caller's
        // frame, with *area holding the sum so far.
        Exception(ZrMiCurvesToPoints(run, 2, &records, &count, 1, 2.0, 2.0));
        for (int64_t j = 0; j + 1 < count; ++j) {
            const ZRPOINT& a = records[j].pt1;
            const ZRPOINT& b = records[j + 1].pt1;
            *area += 0.5 * (a.y + b.y) * (b.x - a.x);
        }
        ZrMiFreePoints(records);
    }
}
