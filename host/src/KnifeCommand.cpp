// The host's "Knife Tool2" command: the one selected closed path divides the
// shapes below it on the editable layers into the pieces inside and outside
// it, with Clipper. A shape the path does not cross stays as it is, curves
// and all; one it crosses is flattened finely enough that its pieces lie
// within a few thousandths of a point of the exact split. The divide path is
// consumed and every piece, and every shape wholly inside it, is left selected.
// Not here: the pathfinder's colour rules and the offsets (Pathfinder.cpp).
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ArtKinds.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

namespace arthost {
namespace {

using namespace ClipperLib;

// Largest distance, in points, of a flattened curve from the curve itself:
// with Clipper's rounding the pieces stay well within 0.01 mm (0.0283 pt).
constexpr double kKnifeFlatness = 0.005;

IntPoint toInt(double x, double y) {
    return IntPoint(std::llround(x * kClipperUnits), std::llround(y * kClipperUnits));
}

// A cubic's chords of n equal parameter steps stay within 3/4 of the larger
// second difference of its control points over n squared of the curve.
void flattenFine(const AIPathSegment& a, const AIPathSegment& b, Path& out) {
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    if (!straight) {
        const double d1 = std::hypot(a.p.h - 2 * a.out.h + b.in.h, a.p.v - 2 * a.out.v + b.in.v);
        const double d2 = std::hypot(a.out.h - 2 * b.in.h + b.p.h, a.out.v - 2 * b.in.v + b.p.v);
        const int n =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * std::max(d1, d2) / kKnifeFlatness))), 1, 4000);
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            const double x = u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h;
            const double y = u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v;
            out.push_back(toInt(x, y));
        }
    }
    out.push_back(toInt(b.p.h, b.p.v));
}

Path fineOutline(const ArtData& d, bool close) {
    Path out;
    const auto& s = d.segments();
    if (s.empty()) return out;
    out.push_back(toInt(s[0].p.h, s[0].p.v));
    for (size_t i = 1; i < s.size(); ++i) flattenFine(s[i - 1], s[i], out);
    if (close && s.size() > 1) {
        flattenFine(s.back(), s.front(), out);
        out.pop_back();  // the start again
    }
    return out;
}

// The area a closed path or compound path paints, by its fill rule.
Paths fineRegion(const ArtRecord* a) {
    Paths raw;
    if (a->d.type == kPathArt) raw.push_back(fineOutline(a->d, true));
    else
        for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
            if (c->d.alive && c->d.type == kPathArt && c->d.segments().size() > 1)
                raw.push_back(fineOutline(c->d, true));
    Paths out;
    SimplifyPolygons(raw, out, paintedStyle(a).evenodd ? pftEvenOdd : pftNonZero);
    return out;
}

Paths clipRegion(const Paths& subject, const Paths& knife, ClipType op) {
    Clipper c;
    c.AddPaths(subject, ptSubject, true);
    c.AddPaths(knife, ptClip, true);
    Paths out;
    c.Execute(op, out, pftNonZero, pftNonZero);
    return out;
}

Paths clipLine(const Path& line, const Paths& knife, ClipType op) {
    Clipper c;
    c.AddPath(line, ptSubject, false);
    c.AddPaths(knife, ptClip, true);
    PolyTree tree;
    c.Execute(op, tree, pftNonZero, pftNonZero);
    Paths out;
    OpenPathsFromPolyTree(tree, out);
    return out;
}

bool isClosedShape(const ArtRecord* a) {
    if (a->d.type == kCompoundPathArt) return true;
    return a->d.type == kPathArt && a->d.closed && a->d.parent && a->d.parent->d.type != kCompoundPathArt;
}
bool isOpenPath(const ArtRecord* a) {
    return a->d.type == kPathArt && !a->d.closed && a->d.parent && a->d.parent->d.type != kCompoundPathArt;
}

// Whether the art or anything above it is locked or hidden, or its layer may not be edited.
bool untouchable(const Document& doc, const ArtRecord* a) {
    if (!a->d.layer() || !a->d.layer()->d.editable || !a->d.layer()->d.visible) return true;
    return !doc.isSelectable(a);
}

// The box of the points and handles, which holds the curves.
struct Box {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    void add(const AIRealPoint& p) {
        left = std::min<double>(left, p.h), right = std::max<double>(right, p.h);
        bottom = std::min<double>(bottom, p.v), top = std::max<double>(top, p.v);
    }
    void add(const ArtData& d) {
        for (const AIPathSegment& s : d.segments()) add(s.p), add(s.in), add(s.out);
    }
    bool meets(const Box& o) const { return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top; }
};

Box hullBox(const ArtRecord* a) {
    Box b;
    if (a->d.type == kPathArt) b.add(a->d);
    for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt) b.add(c->d);
    return b;
}

// Whether every point of the box lies inside the closed outline, away from
// its edges by more than rounding moves a point: then the cut keeps a shape
// within the box whole and leaves nothing outside, which is what clipping
// would find. No edge meets the box, and the box's centre winds round the
// outline (the knife's fill rule is non-zero).
bool insideOutline(const Box& box, const Path& outline) {
    if (outline.size() < 3) return false;
    const cInt left = static_cast<cInt>(std::floor(box.left * kClipperUnits)) - 2;
    const cInt right = static_cast<cInt>(std::ceil(box.right * kClipperUnits)) + 2;
    const cInt bottom = static_cast<cInt>(std::floor(box.bottom * kClipperUnits)) - 2;
    const cInt top = static_cast<cInt>(std::ceil(box.top * kClipperUnits)) + 2;
    const IntPoint corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const auto side = [](const IntPoint& p, const IntPoint& q, const IntPoint& r) {
        const cInt c = (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
        return (c > 0) - (c < 0);
    };
    const IntPoint centre{left + (right - left) / 2, bottom + (top - bottom) / 2};
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const IntPoint& p = outline[i];
        const IntPoint& q = outline[(i + 1) % outline.size()];
        const bool apart = std::max(p.X, q.X) < left || std::min(p.X, q.X) > right || std::max(p.Y, q.Y) < bottom ||
                           std::min(p.Y, q.Y) > top;
        if (!apart) {
            int sum = 0;
            for (const IntPoint& c : corners) sum += side(p, q, c);
            if (sum != 4 && sum != -4) return false;  // the edge may meet the box
        }
        if (p.Y <= centre.Y) {
            if (q.Y > centre.Y && side(p, q, centre) > 0) ++winding;
        } else if (q.Y <= centre.Y && side(p, q, centre) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Whether a closed path's outline is a strictly convex polygon (every turn
// the same way, each direction run through once): then it paints some area
// by either fill rule, which otherwise takes simplifying the outline to know.
bool convexPath(const ArtRecord* a) {
    if (a->d.type != kPathArt) return false;
    const Path outline = fineOutline(a->d, true);
    const size_t n = outline.size();
    if (n < 3) return false;
    int turn = 0, xChanges = 0, yChanges = 0;
    int lastX = 0, lastY = 0;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& p = outline[i];
        const IntPoint& q = outline[(i + 1) % n];
        const IntPoint& r = outline[(i + 2) % n];
        const cInt cross = (q.X - p.X) * (r.Y - q.Y) - (q.Y - p.Y) * (r.X - q.X);
        const int sign = (cross > 0) - (cross < 0);
        if (sign == 0 || (turn != 0 && sign != turn)) return false;
        turn = sign;
        const int dx = (q.X > p.X) - (q.X < p.X), dy = (q.Y > p.Y) - (q.Y < p.Y);
        if (dx != 0) {
            if (lastX != 0 && dx != lastX) ++xChanges;
            lastX = dx;
        }
        if (dy != 0) {
            if (lastY != 0 && dy != lastY) ++yChanges;
            lastY = dy;
        }
    }
    return xChanges <= 2 && yChanges <= 2;
}

// Pieces built in a holder group take the holder's place, in the holder's order.
std::vector<ArtRecord*> unwrap(Document& doc, ArtRecord* holder) {
    std::vector<ArtRecord*> pieces = childrenOf(holder);
    for (ArtRecord* p : pieces) {
        doc.detachArt(p);
        doc.placeArt(p, kPlaceAbove, holder);
    }
    doc.disposeArt(holder);
    return pieces;
}

ArtRecord* openPiece(Document& doc, const Path& line, const AIPathStyle& style) {
    ArtRecord* p = doc.newArt(kPathArt);
    auto segs = p->d.segmentsForWrite().edit();
    for (const IntPoint& q : line) {
        const AIRealPoint r{static_cast<AIReal>(q.X / kClipperUnits), static_cast<AIReal>(q.Y / kClipperUnits)};
        segs.push_back({r, r, r, 1});
    }
    p->d.closed = false;
    p->d.style = style;
    return p;
}

// The art after `from` in tree order that the knife may divide. A layer that
// is locked or hidden holds only untouchable art, so its branch is not walked:
// a tile's cut meets its own copy, not the whole document around it.
std::vector<ArtRecord*> shapesBelow(const Document& doc, const ArtRecord* from) {
    std::vector<ArtRecord*> below;
    const auto take = [&](ArtRecord* a) {
        if ((isClosedShape(a) || isOpenPath(a)) && !untouchable(doc, a)) below.push_back(a);
    };
    const std::function<void(const ArtRecord*)> walk = [&](const ArtRecord* group) {
        for (ArtRecord* c = group->d.firstChild(); c; c = c->d.next) {
            take(c);
            walk(c);
        }
    };
    walk(from);
    const ArtRecord* root = from;
    for (; root->d.parent; root = root->d.parent)
        for (ArtRecord* s = root->d.next; s; s = s->d.next) {
            take(s);
            walk(s);
        }
    const std::vector<LayerRecord*>& layers = doc.layers();
    auto at = std::find_if(layers.begin(), layers.end(), [root](const LayerRecord* l) { return l->d.root == root; });
    if (at == layers.end()) return below;
    for (++at; at != layers.end(); ++at)
        if ((*at)->d.root && (*at)->d.editable && (*at)->d.visible) walk((*at)->d.root);
    return below;
}

}  // namespace

int knifeDivide(Document& doc) {
    ArtRecord* knife = nullptr;
    for (ArtRecord* a : doc.selectedArt()) {
        if (a->d.type == kGroupArt || a->d.type == kCompoundPathArt) continue;
        if (knife || a->d.type != kPathArt || !a->d.closed || a->d.segments().size() < 3) return kBadParameterErr;
        knife = a;
    }
    if (!knife) return kBadParameterErr;
    const Paths cut{fineOutline(knife->d, true)};
    const Box knifeBox = hullBox(knife);
    // The shapes below the divide path: everything after it in tree order.
    const std::vector<ArtRecord*> below = shapesBelow(doc, knife);
    std::vector<ArtRecord*> pieces;
    bool divided = false;
    for (ArtRecord* a : below) {
        const Box hull = hullBox(a);
        if (!hull.meets(knifeBox)) continue;  // most shapes of a large document lie elsewhere
        const AIPathStyle style = paintedStyle(a);
        if (isOpenPath(a)) {
            const Path line = fineOutline(a->d, false);
            const Paths in = clipLine(line, cut, ctIntersection);
            if (in.empty()) continue;
            const Paths out = clipLine(line, cut, ctDifference);
            divided = true;
            if (out.empty()) {
                pieces.push_back(a);
                continue;
            }
            for (const Paths* part : {&in, &out})
                for (const Path& l : *part) {
                    ArtRecord* p = openPiece(doc, l, style);
                    doc.placeArt(p, kPlaceBelow, a);
                    pieces.push_back(p);
                }
            doc.disposeArt(a);
            continue;
        }
        const bool inside = insideOutline(hull, cut[0]);
        if (inside && convexPath(a)) {
            divided = true;
            pieces.push_back(a);  // wholly inside: kept as drawn
            continue;
        }
        const Paths shape = fineRegion(a);
        if (inside && !shape.empty()) {
            divided = true;
            pieces.push_back(a);
            continue;
        }
        const Paths in = clipRegion(shape, cut, ctIntersection);
        if (in.empty()) continue;
        divided = true;
        const Paths out = clipRegion(shape, cut, ctDifference);
        if (out.empty()) {
            pieces.push_back(a);  // wholly inside: kept as drawn
            continue;
        }
        for (const Paths* part : {&in, &out}) {
            ArtRecord* holder = doc.newArt(kGroupArt);
            doc.placeArt(holder, kPlaceBelow, a);
            placePolygons(doc, *part, style, holder);
            const std::vector<ArtRecord*> made = unwrap(doc, holder);
            pieces.insert(pieces.end(), made.begin(), made.end());
        }
        doc.disposeArt(a);
    }
    if (!divided) return kNoErr;  // nothing below: the divide path stays, selected
    doc.disposeArt(knife);
    for (ArtRecord* a : doc.selectedArt()) doc.setSelected(a, false);
    for (ArtRecord* p : pieces)
        if (p->d.alive) doc.setSelected(p, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

}  // namespace arthost
