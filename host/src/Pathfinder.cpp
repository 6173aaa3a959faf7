// The pathfinder (unite, trim, merge) and offset-path operations on the selected
// shapes, with Clipper; trim also cuts open paths by the filled shapes above
// them. Curves are flattened to 0.05 pt before Clipper sees them (it works on
// integer polygons: 1/1000 pt units); results are polygons. Trim and merge
// cut each shape by the union of the shapes above it, kept in parts in a box
// index so that a shape meets only the parts near it.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "ArtKinds.h"
#include "BoxIndex.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

namespace arthost {
namespace {

using namespace ClipperLib;
constexpr double kUnits = 1000.0;   // Clipper units per point
constexpr double kFlatness = 0.05;  // points

IntPoint toInt(const AIRealPoint& p) { return IntPoint(std::llround(p.h * kUnits), std::llround(p.v * kUnits)); }

void flattenSegment(const AIPathSegment& a, const AIPathSegment& b, Path& out) {
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    if (!straight) {
        const double hull = std::hypot(a.out.h - a.p.h, a.out.v - a.p.v) +
                            std::hypot(b.in.h - a.out.h, b.in.v - a.out.v) + std::hypot(b.p.h - b.in.h, b.p.v - b.in.v);
        const int n = std::clamp(static_cast<int>(std::sqrt(hull / kFlatness)), 2, 200);
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            const double x = u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h;
            const double y = u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v;
            out.push_back(toInt({x, y}));
        }
    }
    out.push_back(toInt(b.p));
}

Path flatten(const ArtData& d, bool close) {
    Path out;
    const auto& s = d.segments;
    if (s.empty()) return out;
    out.push_back(toInt(s[0].p));
    for (size_t i = 1; i < s.size(); ++i) flattenSegment(s[i - 1], s[i], out);
    if (close && s.size() > 1) {
        flattenSegment(s.back(), s.front(), out);
        out.pop_back();  // the start again
    }
    return out;
}

// The area of a path or compound path, as its fill rule paints it.
Paths region(const ArtRecord* a) {
    Paths raw;
    if (a->d.type == kPathArt) raw.push_back(flatten(a->d, true));
    else
        for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
            if (c->d.alive && c->d.type == kPathArt) raw.push_back(flatten(c->d, true));
    Paths out;
    SimplifyPolygons(raw, out, paintedStyle(a).evenodd ? pftEvenOdd : pftNonZero);
    return out;
}

Paths clipOp(const Paths& subject, const Paths& clip, ClipType op) {
    Clipper c;
    c.AddPaths(subject, ptSubject, true);
    c.AddPaths(clip, ptClip, true);
    Paths out;
    c.Execute(op, out, pftNonZero, pftNonZero);
    return out;
}

// The union of the filled shapes above the one at hand, as its separate
// rings (outlines and holes: the parts), each in the box index. A hole lies
// within its outline's box, so a box that meets a hole meets its outline too.
// A shape is cut by, and joins, only the parts whose boxes meet its box: the
// other parts are the same polygons either way, as Clipper never joins them,
// and those level with the shape are stood in for by their corner heights
// (sweepStops), so that Clipper rounds as with all of them. Where a shape
// overlaps or touches the parts near it and has a bottom level with one of
// theirs (startsLevel), the order of the sweep's starts, and so the points,
// depend on every polygon in the operation and on the order of the rings of
// the whole union, which joins on near parts do not keep. Such a shape is cut
// by, and joins, the whole union made as the whole-sheet merge makes it (the
// shapes before it joined into it one by one), and its rings become the
// parts. A join on near parts also rounds a crossing otherwise now and then,
// so from that shape on every shape joins the whole union; a sheet with no
// such shape keeps the near joins.
class CoveredArea {
  public:
    CoveredArea(const IntRect& sheet, size_t shapes, bool whole)
        : whole_(whole), sheet_(sheet), shapes_(shapes), index_(sheet, shapes) {}
    bool empty() const { return live_ == 0; }

    // The parts that may meet `box`, oldest first, and the stand-in of those
    // level with it; with the other polygons of the operation (`with`), the
    // stand-in stops only where Clipper may round a crossing.
    Paths near(const IntRect& box, const Paths* with = nullptr) const {
        if (whole_) return parts_.empty() ? Paths{} : parts_.front().rings;
        Paths out;
        std::vector<size_t> meeting = meetingParts(box);
        for (size_t id : meeting) out.insert(out.end(), parts_[id].rings.begin(), parts_[id].rings.end());
        const Path stops = levelStops(box, meeting, with);
        if (!stops.empty()) out.push_back(stops);
        return out;
    }

    // Whether the region must be cut by, and join, the whole union: it
    // overlaps or touches the parts near it, and a bottom of it or of them
    // lies level with another.
    bool startsLevel(const Paths& region) const {
        if (whole_ || region.empty()) return false;
        const IntRect box = boxOf(region);
        std::vector<const Paths*> polys{&region};
        Paths nearby;
        for (size_t id : meetingParts(box)) {
            polys.push_back(&parts_[id].rings);
            nearby.insert(nearby.end(), parts_[id].rings.begin(), parts_[id].rings.end());
        }
        return !nearby.empty() && bottomsLevel(polys, box.top, box.bottom) && inContact(region, nearby);
    }

    // What the region leaves uncovered; with `wholeUnion` cut by the whole union.
    Paths uncovered(const Paths& region, bool wholeUnion) {
        if (whole_ || !wholeUnion) return clipOp(region, near(boxOf(region), &region), ctDifference);
        return clipOp(region, upToDateUnion(), ctDifference);
    }

    // Joins the region into the parts near it; with `wholeUnion` into the
    // whole union, whose rings become the parts. `region` must outlive this.
    void add(const Paths& region, bool wholeUnion = false) {
        if (whole_) {
            if (parts_.empty()) parts_.emplace_back();
            Paths grown = clipOp(parts_.front().rings, region, ctUnion);
            parts_.front().rings.swap(grown);
            live_ = parts_.front().rings.empty() ? 0 : 1;
            return;
        }
        joined_.push_back(&region);
        // Joins on near parts make other points now and then than the join
        // on the whole union: once a shape has needed the whole union, the
        // parts stay its rings.
        if (wholeUnion || partsAreWholeUnion_) {
            partsAreWholeUnion_ = true;
            upToDateUnion();
            partsFromWholeUnion();
            return;
        }
        if (region.empty()) return;
        const IntRect box = boxOf(region);
        const std::vector<size_t> meeting = meetingParts(box);
        const Path stops = levelStops(box, meeting, &region);
        Clipper c;
        for (size_t id : meeting) c.AddPaths(parts_[id].rings, ptSubject, true);
        if (!stops.empty()) c.AddPath(stops, ptSubject, true);
        c.AddPaths(region, ptClip, true);
        Paths joined;
        c.Execute(ctUnion, joined, pftNonZero, pftNonZero);
        for (size_t id : meeting) retire(id);
        for (Path& ring : joined) {
            if (!stops.empty() && ring.front().X > sheet_.right) continue;
            addPart(std::move(ring));
        }
    }

  private:
    struct Part {
        Paths rings;
        std::vector<cInt> heights;  // of its corners, for sweepStops
    };

    // The whole union as the whole-sheet merge holds it: the shapes joined
    // since it was last asked for, joined into it one at a time, as there
    // (empty ones too: a join on nothing new still rewrites the rings).
    const Paths& upToDateUnion() {
        for (; folded_ < joined_.size(); ++folded_) {
            Paths grown = clipOp(union_, *joined_[folded_], ctUnion);
            union_.swap(grown);
        }
        return union_;
    }

    void partsFromWholeUnion() {
        parts_.clear();
        alive_.clear();
        live_ = 0;
        index_ = BoxIndex(sheet_, shapes_);
        for (const Path& ring : union_) addPart(ring);
    }

    void addPart(Path ring) {
        Part part{{std::move(ring)}, {}};
        part.heights = cornerHeights(part.rings);
        const size_t id = parts_.size();
        index_.add(id, boxOf(part.rings));
        parts_.push_back(std::move(part));
        alive_.push_back(true);
        ++live_;
    }

    void retire(size_t id) {
        alive_[id] = false;
        --live_;
        index_.remove(id);
        parts_[id] = Part{};
    }

    std::vector<size_t> meetingParts(const IntRect& box) const {
        return index_.meeting(box, [&](size_t i) { return alive_[i]; });
    }

    // The sweep's stops within the box's height that the parts level with it
    // but apart from it (not in `meeting`) would make; with `with`, only
    // those where two edges of it and of the meeting parts may cross.
    Path levelStops(const IntRect& box, const std::vector<size_t>& meeting, const Paths* with = nullptr) const {
        std::vector<cInt> heights{box.top, box.bottom};
        std::vector<const Paths*> operation{with};
        for (size_t id : meeting) operation.push_back(&parts_[id].rings);
        const std::vector<std::pair<cInt, cInt>> crossings =
            with ? crossingHeights(operation) : std::vector<std::pair<cInt, cInt>>{};
        for (size_t id : index_.meeting(bandOf(box), [&](size_t i) { return alive_[i]; })) {
            if (std::binary_search(meeting.begin(), meeting.end(), id)) continue;
            const std::vector<cInt>& h = parts_[id].heights;
            for (auto at = std::lower_bound(h.begin(), h.end(), box.top); at != h.end() && *at <= box.bottom; ++at)
                if (!with || withinHeights(crossings, *at)) heights.push_back(*at);
        }
        std::sort(heights.begin(), heights.end());
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        return sweepStops(heights, std::max(sheet_.right, box.right));
    }

    bool whole_;
    IntRect sheet_;
    size_t shapes_;
    std::vector<Part> parts_;
    std::vector<bool> alive_;
    size_t live_ = 0;
    BoxIndex index_;
    Paths union_;                       // the whole union, up to joined_[folded_]
    std::vector<const Paths*> joined_;  // every region joined, in order
    size_t folded_ = 0;
    bool partsAreWholeUnion_ = false;
};

bool paintedShape(const ArtRecord* a) { return a->d.type == kPathArt || a->d.type == kCompoundPathArt; }

struct Piece {
    const ArtRecord* art;
    Paths clip;  // empty with `clipped` off: no clipping
    bool clipped = false;
};

// Shapes inside `a`, top-down, each with the area its clipping groups leave it.
void collect(const ArtRecord* a, const Paths& clip, bool clipped, std::vector<Piece>& out) {
    if (!a->d.alive || (a->d.attrs & kArtHidden)) return;
    if (a->d.type == kGroupArt) {
        Paths inner = clip;
        bool innerClipped = clipped;
        if (a->d.clipped) {
            Paths mask;
            for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
                if (c->d.alive && paintedShape(c) && paintedStyle(c).clip) {
                    Paths r = region(c);
                    mask.insert(mask.end(), r.begin(), r.end());
                }
            SimplifyPolygons(mask, pftNonZero);
            inner = innerClipped ? clipOp(inner, mask, ctIntersection) : mask;
            innerClipped = true;
        }
        for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next) collect(c, inner, innerClipped, out);
        return;
    }
    if (paintedShape(a) && !paintedStyle(a).clip) out.push_back({a, clip, clipped});
}

AIRealPoint toReal(const IntPoint& p) { return {p.X / kUnits, p.Y / kUnits}; }

ArtRecord* pathOf(Document& doc, const Path& poly, bool closed, const AIPathStyle& style) {
    ArtRecord* p = doc.newArt(kPathArt);
    for (const IntPoint& q : poly) {
        const AIRealPoint r = toReal(q);
        p->d.segments.edit().push_back({r, r, r, 1});
    }
    p->d.closed = closed;
    p->d.style = style;
    return p;
}

// A contour thinner than the flattening: what is left where two flattenings
// of one curve meet (shapes joined along a curve), not a shape of its own.
bool sliver(const Path& p) {
    double perimeter = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const IntPoint &a = p[i], &b = p[(i + 1) % p.size()];
        perimeter += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
    return perimeter <= 0 || 2 * std::fabs(Area(p)) / perimeter < kFlatness * kUnits;
}

// Polygons as paths: an outline with holes becomes a compound path; with
// `dropSlivers` contours thinner than the flattening are left out.
void placeRegion(Document& doc, const Paths& polys, const AIPathStyle& style, ArtRecord* into,
                 bool dropSlivers = false) {
    Clipper c;
    c.AddPaths(polys, ptSubject, true);
    PolyTree tree;
    c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
    for (PolyNode* n = tree.GetFirst(); n; n = n->GetNext()) {
        if (n->IsHole() || (dropSlivers && sliver(n->Contour))) continue;
        std::vector<PolyNode*> holes;
        for (PolyNode* h : n->Childs)
            if (!dropSlivers || !sliver(h->Contour)) holes.push_back(h);
        if (holes.empty()) {
            doc.placeArt(pathOf(doc, n->Contour, true, style), kPlaceInsideOnBottom, into);
            continue;
        }
        ArtRecord* compound = doc.newArt(kCompoundPathArt);
        doc.placeArt(compound, kPlaceInsideOnBottom, into);
        doc.placeArt(pathOf(doc, n->Contour, true, style), kPlaceInsideOnBottom, compound);
        for (PolyNode* h : holes) doc.placeArt(pathOf(doc, h->Contour, true, style), kPlaceInsideOnBottom, compound);
    }
}

// Whether art holds locked or hidden members, which no operation may take.
bool holdsUntouchable(const ArtRecord* a) {
    for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
        if ((c->d.attrs & (kArtHidden | kArtLocked)) || holdsUntouchable(c)) return true;
    return false;
}

// Selected as a whole, and so taken as one object.
bool takenWhole(Document& doc, const ArtRecord* a) { return doc.isFullySelected(a) && !holdsUntouchable(a); }

// The selected art whose parent is not selected as a whole, top-down.
std::vector<ArtRecord*> selectedObjects(Document& doc) {
    std::vector<ArtRecord*> out;
    // Each group is asked once: asking again for every member walks the group again.
    std::unordered_map<const ArtRecord*, bool> whole;
    auto groupTakenWhole = [&](ArtRecord* p) {
        auto [at, added] = whole.try_emplace(p, false);
        if (added) at->second = takenWhole(doc, p);
        return at->second;
    };
    for (ArtRecord* a : doc.selectedArt()) {
        if (!a->d.parent) continue;
        bool inside = false;
        for (ArtRecord* p = a->d.parent; p && p->d.parent; p = p->d.parent)
            if (groupTakenWhole(p)) inside = true;
        if (!inside && (takenWhole(doc, a) || a->d.type == kPathArt)) out.push_back(a);
    }
    return out;
}

std::string colourKey(const AIPathStyle& s) {
    const AIColor& c = s.fill.color;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %.6g %.6g %.6g %.6g %p", c.kind, c.c.f.cyan, c.c.f.magenta, c.c.f.yellow,
                  c.c.f.black, reinterpret_cast<const void*>(c.c.c.color));
    return buf;
}

}  // namespace

Path flattenedOutline(const ArtData& d, bool close) { return flatten(d, close); }
void placePolygons(Document& doc, const Paths& polys, const AIPathStyle& style, ArtRecord* into) {
    placeRegion(doc, polys, style, into);
}

int pathfinder(Document& doc, int kind, const OperationProgress& progress) {
    if (kind != 0 && kind != 7 && kind != 8) return kSPUnimplementedError;
    std::vector<ArtRecord*> objects = selectedObjects(doc);
    if (objects.empty()) return kNoErr;
    std::vector<Piece> pieces;
    for (ArtRecord* o : objects) collect(o, {}, false, pieces);
    ArtRecord* top = objects.front();
    ArtRecord* result = doc.newArt(kGroupArt);
    if (!doc.placeArt(result, kPlaceAbove, top)) return kBadParameterErr;
    if (kind == 0) {
        Paths all;
        for (const Piece& p : pieces) {
            Paths r = region(p.art);
            if (p.clipped) r = clipOp(r, p.clip, ctIntersection);
            all.insert(all.end(), r.begin(), r.end());
        }
        if (!pieces.empty()) placeRegion(doc, all, paintedStyle(pieces.front().art), result);
    } else {
        // Top-down: each filled shape keeps what the shapes above leave of it.
        // Trim cuts an open path by the filled shapes above it; the pieces stay open paths.
        auto cutAsLine = [kind](const ArtData& d, const AIPathStyle& painted) {
            return kind == 7 && d.type == kPathArt && !d.closed && (painted.fillPaint || painted.strokePaint);
        };
        std::vector<Paths> regions(pieces.size());
        bool anyRegion = false;
        IntRect sheet{0, 0, 0, 0};
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            const AIPathStyle& painted = paintedStyle(p.art);
            if (cutAsLine(p.art->d, painted) || !painted.fillPaint) continue;
            regions[i] = region(p.art);
            if (p.clipped) regions[i] = clipOp(regions[i], p.clip, ctIntersection);
            if (regions[i].empty()) continue;
            const IntRect b = boxOf(regions[i]);
            sheet = anyRegion ? IntRect{std::min(sheet.left, b.left), std::min(sheet.top, b.top),
                                        std::max(sheet.right, b.right), std::max(sheet.bottom, b.bottom)}
                              : b;
            anyRegion = true;
        }
        CoveredArea covered(sheet, pieces.size(), wholeSheetClipping());
        std::vector<std::pair<std::string, std::pair<AIPathStyle, Paths>>> byColour;
        std::unordered_map<std::string, size_t> colourAt;  // where each key's entry is in byColour
        // Each shape is cut by all above it: the long part, and where a Cancel stops it.
        const auto stopped = [&](size_t done) {
            if (!progress || !progress(done, pieces.size())) return false;
            doc.disposeArt(result);
            return true;
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (stopped(i)) return kNoErr;
            const Piece& p = pieces[i];
            const ArtData& d = p.art->d;
            const AIPathStyle& painted = paintedStyle(p.art);
            if (cutAsLine(d, painted)) {
                Paths open{flatten(d, false)};
                if (p.clipped) {
                    Clipper c;
                    c.AddPaths(open, ptSubject, false);
                    c.AddPaths(p.clip, ptClip, true);
                    PolyTree tree;
                    c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
                    OpenPathsFromPolyTree(tree, open);
                }
                Clipper cut;
                cut.AddPaths(open, ptSubject, false);
                cut.AddPaths(covered.near(boxOf(open)), ptClip, true);
                PolyTree left;
                cut.Execute(ctDifference, left, pftNonZero, pftNonZero);
                OpenPathsFromPolyTree(left, open);
                for (const Path& o : open) doc.placeArt(pathOf(doc, o, false, painted), kPlaceInsideOnBottom, result);
                continue;
            }
            if (painted.fillPaint) {
                const Paths& r = regions[i];
                const bool levelStarts = covered.startsLevel(r);
                Paths visible = covered.empty() ? r : covered.uncovered(r, levelStarts);
                covered.add(r, levelStarts);
                AIPathStyle style = painted;
                style.strokePaint = false;
                style.stroke.color.kind = kNoneColor;
                style.evenodd = false;
                // Trim keeps every shape apart; merge joins shapes of one colour.
                const std::string key = kind == 7 ? std::to_string(byColour.size()) : colourKey(style);
                auto [at, added] = colourAt.try_emplace(key, byColour.size());
                if (added) byColour.push_back({key, {style, visible}});
                else
                    byColour[at->second].second.second.insert(byColour[at->second].second.second.end(), visible.begin(),
                                                              visible.end());
            } else if (painted.strokePaint) {
                // A stroked line keeps the part its clipping leaves.
                std::vector<const ArtData*> parts;
                if (d.type == kPathArt) parts.push_back(&d);
                for (const ArtRecord* c = p.art->d.firstChild; c; c = c->d.next)
                    if (c->d.alive && c->d.type == kPathArt) parts.push_back(&c->d);
                for (const ArtData* part : parts) {
                    Path line = flatten(*part, false);
                    if (part->closed && !line.empty()) {
                        Path closedLine = flatten(*part, true);
                        closedLine.push_back(closedLine.front());
                        line = closedLine;
                    }
                    if (!p.clipped) {
                        doc.placeArt(pathOf(doc, line, false, painted), kPlaceInsideOnBottom, result);
                        continue;
                    }
                    Clipper c;
                    c.AddPath(line, ptSubject, false);
                    c.AddPaths(p.clip, ptClip, true);
                    PolyTree tree;
                    c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
                    Paths open;
                    OpenPathsFromPolyTree(tree, open);
                    for (const Path& o : open) {
                        // A whole closed line that the clip leaves untouched stays closed.
                        const bool whole = part->closed && o.size() > 2 && o.front() == o.back();
                        Path q = o;
                        if (whole) q.pop_back();
                        doc.placeArt(pathOf(doc, q, whole, painted), kPlaceInsideOnBottom, result);
                    }
                }
            }
        }
        if (stopped(pieces.size())) return kNoErr;
        // Merge leaves no slivers where the shapes it joins met along a curve.
        for (auto& [key, entry] : byColour) placeRegion(doc, entry.second, entry.first, result, kind == 8);
    }
    for (ArtRecord* o : objects) doc.disposeArt(o);
    doc.setSelected(result, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

int offsetSelection(Document& doc, double distance, int join, double miterLimit) {
    std::vector<ArtRecord*> shapes;
    for (ArtRecord* a : doc.selectedArt())
        if (paintedShape(a) && (a->d.type == kCompoundPathArt || a->d.parent->d.type != kCompoundPathArt))
            shapes.push_back(a);
    std::vector<ArtRecord*> made;
    for (ArtRecord* a : shapes) {
        ClipperOffset off(std::max(miterLimit, 1.0), 0.01 * kUnits);
        const JoinType jt = join == 2 ? jtMiter : join == 1 ? jtSquare : jtRound;
        off.AddPaths(region(a), jt, etClosedPolygon);
        Paths out;
        off.Execute(out, distance * kUnits);
        if (out.empty()) continue;
        ArtRecord* holder = doc.newArt(kGroupArt);
        doc.placeArt(holder, kPlaceAbove, a);
        placeRegion(doc, out, paintedStyle(a), holder);
        // One shape in: its offset stands alone, not in a group.
        if (holder->d.firstChild && holder->d.firstChild == holder->d.lastChild) {
            ArtRecord* only = holder->d.firstChild;
            doc.detachArt(only);
            doc.placeArt(only, kPlaceAbove, holder);
            doc.disposeArt(holder);
            holder = only;
        }
        made.push_back(holder);
    }
    for (ArtRecord* a : shapes) doc.setSelected(a, false);
    for (ArtRecord* m : made) doc.setSelected(m, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

}  // namespace arthost
