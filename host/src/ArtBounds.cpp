// Geometric bounds of art as the drawing host measures them: the box around
// the curves themselves, found from each Bézier segment's extrema, never the
// box around the handles (a handle may reach far past the curve it shapes).
#include "ArtKinds.h"
#include "HostImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace arthost {
namespace {

// The small steps are inlined: called per segment and axis, their calls were
// most of a path's bounds (inlining changes no arithmetic).
[[gnu::always_inline]] inline void include(AIRealRect& r, bool& any, double h, double v) {
    if (!any) {
        r = AIRealRect{h, v, h, v};
        any = true;
        return;
    }
    r.left = std::min(r.left, h);
    r.right = std::max(r.right, h);
    r.bottom = std::min(r.bottom, v);
    r.top = std::max(r.top, v);
}

[[gnu::always_inline]] inline double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where one coordinate of the cubic turns.
[[gnu::always_inline]] inline int turningPoints(double p0, double p1, double p2, double p3, double t[2]) {
    // Derivative / 3: a t^2 + b t + c.
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    // With b and c zero every root below is a zero or not a number (a is
    // finite: q is -0; a is not: disc is not a number), so none is kept: a
    // straight side along this axis has no turning point, found without a.
    if (b == 0 && c == 0) return 0;
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    int n = 0;
    auto keep = [&](double x) {
        if (x > 0 && x < 1) t[n++] = x;
    };
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0) return 0;
    if (std::fabs(a) <= 1e-12 * scale) {
        if (b != 0) keep(-c / b);
        return n;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return 0;
    const double s = std::sqrt(disc);
    // The stable form of the two roots.
    const double q = -0.5 * (b + (b < 0 ? -s : s));
    keep(q / a);
    if (q != 0) keep(c / q);
    return n;
}

// A point of the cubic, kept inside its control points' range: the curve never
// leaves it, and rounding would otherwise put a straight side an ulp outside
// (a different box for the same line drawn the other way).
[[gnu::always_inline]] inline double cubicWithin(double p0, double p1, double p2, double p3, double t) {
    return std::clamp(cubicAt(p0, p1, p2, p3, t), std::min({p0, p1, p2, p3}), std::max({p0, p1, p2, p3}));
}

[[gnu::always_inline]] inline void includeSegment(AIRealRect& r, bool& any, const AIPathSegment& from,
                                                  const AIPathSegment& to) {
    include(r, any, to.p.h, to.p.v);
    double t[2];
    const int nh = turningPoints(from.p.h, from.out.h, to.in.h, to.p.h, t);
    for (int i = 0; i < nh; ++i)
        include(r, any, cubicWithin(from.p.h, from.out.h, to.in.h, to.p.h, t[i]),
                cubicWithin(from.p.v, from.out.v, to.in.v, to.p.v, t[i]));
    const int nv = turningPoints(from.p.v, from.out.v, to.in.v, to.p.v, t);
    for (int i = 0; i < nv; ++i)
        include(r, any, cubicWithin(from.p.h, from.out.h, to.in.h, to.p.h, t[i]),
                cubicWithin(from.p.v, from.out.v, to.in.v, to.p.v, t[i]));
}

// A path's own segments, folded into r as the points come: read as they
// lie, or put in order in a buffer when the path reads its block reversed
// (measuring is no write, and gives the copy no block of its own).
void includePath(const ArtData& d, AIRealRect& r, bool& any) {
    const size_t n = d.segments().size();
    const AIPathSegment* s = nullptr;
    if (d.segments().readsReversed()) {
        thread_local std::vector<AIPathSegment> ordered;
        ordered.resize(n);
        d.segments().copyOut(0, n, ordered.data());
        s = ordered.data();
    } else {
        s = d.segments().data();
    }
    include(r, any, s[0].p.h, s[0].p.v);
    for (size_t i = 1; i < n; ++i) includeSegment(r, any, s[i - 1], s[i]);
    if (d.closed && n > 1) includeSegment(r, any, s[n - 1], s[0]);
}

// The box of a non-empty path alone, kept with its segments (writing them
// drops it), so a path asked again, alone or in its group, is not measured
// again; copies that read the block the other way round take turns in it.
const AIRealRect& pathBox(const ArtData& d) {
    auto& kept = d.segments().keptBox();
    const bool backwards = d.segments().readsReversed();
    if (!kept.valid || kept.closed != d.closed || kept.backwards != backwards) {
        AIRealRect r{0, 0, 0, 0};
        bool any = false;
        includePath(d, r, any);
        kept = {r, d.closed, true, backwards};
    }
    return kept.r;
}

}  // namespace

void growArtBounds(const ArtRecord* art, AIRealRect& r, bool& any) {
    const ArtData& d = art->d;
    auto box = [&](const ArtMatrix& m, double x0, double y0, double x1, double y1) {
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
            const AIRealPoint p = applyMatrix(m, x, y);
            include(r, any, p.h, p.v);
        }
    };
    if (d.type == kPlacedArt || d.type == kRasterArt)
        box(d.extra().matrix, 0, 0, d.extra().imageWidth, d.extra().imageHeight);
    if (d.type == kSymbolArt && d.extra().symbol && d.extra().symbol->art) {
        AIRealRect inner{0, 0, 0, 0};
        bool some = false;
        growArtBounds(d.extra().symbol->art, inner, some);
        if (some) box(d.extra().matrix, inner.left, inner.bottom, inner.right, inner.top);
    }
    if (d.type == kTextFrameArt)
        for (const auto& glyph : textGlyphs(d, nullptr))
            for (const Contour& c : glyph) {
                include(r, any, c[0].p.h, c[0].p.v);
                for (size_t i = 1; i < c.size(); ++i) includeSegment(r, any, c[i - 1], c[i]);
                includeSegment(r, any, c.back(), c.front());
            }
    if (!art->d.segments().empty()) {
        // Folding the path's own box in gives what folding its points in one
        // by one gives (min and max keep the first of equal values either
        // way), unless its first point is not a number: a box that starts
        // from one keeps it, where the points after it would still count.
        const AIRealRect& box = pathBox(d);
        if (std::isnan(box.left) || std::isnan(box.bottom)) {
            includePath(d, r, any);
        } else if (!any) {
            r = box;
            any = true;
        } else {
            r.left = std::min(r.left, box.left);
            r.right = std::max(r.right, box.right);
            r.bottom = std::min(r.bottom, box.bottom);
            r.top = std::max(r.top, box.top);
        }
    }
    for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next)
        if (c->d.alive) growArtBounds(c, r, any);
}

}  // namespace arthost
