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
    const auto& s = d.segments;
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
        for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
            if (c->d.alive && c->d.type == kPathArt && c->d.segments.size() > 1) raw.push_back(fineOutline(c->d, true));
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
    if (!a->d.layer || !a->d.layer->d.editable || !a->d.layer->d.visible) return true;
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
        for (const AIPathSegment& s : d.segments) add(s.p), add(s.in), add(s.out);
    }
    bool meets(const Box& o) const { return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top; }
};

Box hullBox(const ArtRecord* a) {
    Box b;
    if (a->d.type == kPathArt) b.add(a->d);
    for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt) b.add(c->d);
    return b;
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
    auto segs = p->d.segments.edit();
    for (const IntPoint& q : line) {
        const AIRealPoint r{static_cast<AIReal>(q.X / kClipperUnits), static_cast<AIReal>(q.Y / kClipperUnits)};
        segs.push_back({r, r, r, 1});
    }
    p->d.closed = false;
    p->d.style = style;
    return p;
}

}  // namespace

int knifeDivide(Document& doc) {
    ArtRecord* knife = nullptr;
    for (ArtRecord* a : doc.allArt()) {
        if (!doc.isSelected(a) || a->d.type == kGroupArt || a->d.type == kCompoundPathArt) continue;
        if (knife || a->d.type != kPathArt || !a->d.closed || a->d.segments.size() < 3) return kBadParameterErr;
        knife = a;
    }
    if (!knife) return kBadParameterErr;
    const Paths cut{fineOutline(knife->d, true)};
    const Box knifeBox = hullBox(knife);
    // The shapes below the divide path: everything after it in tree order.
    std::vector<ArtRecord*> below;
    bool after = false;
    for (ArtRecord* a : doc.allArt()) {
        if (a == knife) {
            after = true;
            continue;
        }
        if (after && (isClosedShape(a) || isOpenPath(a)) && !untouchable(doc, a)) below.push_back(a);
    }
    std::vector<ArtRecord*> pieces;
    bool divided = false;
    for (ArtRecord* a : below) {
        if (!hullBox(a).meets(knifeBox)) continue;  // most shapes of a large document lie elsewhere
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
        const Paths shape = fineRegion(a);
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
    for (ArtRecord* a : doc.allArt())
        if (doc.isSelected(a)) doc.setSelected(a, false);
    for (ArtRecord* p : pieces)
        if (p->d.alive) doc.setSelected(p, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

}  // namespace arthost
