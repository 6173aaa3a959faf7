// The pathfinder's trap effect on the selected filled shapes, with Clipper:
// where a lighter colour meets a darker one, the lighter spreads under the
// darker by the trap thickness. Each trap is a new shape of the lighter
// colour: the lighter colour grown by the thickness, within the darker
// colours and outside the lighter one. The traps are placed above the
// topmost selected shape and selected; the shapes themselves stay as they
// are, still selected. Only a CMYK document is trapped. A shape apart from
// the others meets only the darker shapes whose boxes meet its grown box (a
// box index over the selection), its sweep's level starts in the order of
// the cut with all of them (SweepStarts.h). Not here: the other pathfinder
// kinds (Pathfinder.cpp).
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <numeric>
#include <vector>

#include "ArtKinds.h"
#include "BoxIndex.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"
#include "SweepStarts.h"

namespace arthost {
namespace {

using namespace ClipperLib;

bool filledShape(const ArtRecord* a) {
    if (a->d.type == kCompoundPathArt) return paintedStyle(a).fillPaint;
    return a->d.type == kPathArt && a->d.closed && a->d.parent && a->d.parent->d.type != kCompoundPathArt &&
           a->d.style->fillPaint;
}

Paths regionOf(const ArtRecord* a) {
    Paths raw;
    if (a->d.type == kPathArt) raw.push_back(flattenedOutline(a->d, true));
    for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt && c->d.segments().size() > 1)
            raw.push_back(flattenedOutline(c->d, true));
    Paths out;
    SimplifyPolygons(raw, out, paintedStyle(a).evenodd ? pftEvenOdd : pftNonZero);
    return out;
}

// How light a fill is: the sum of its screen colour's channels.
double lightness(const Document& doc, const AIColor& c) {
    switch (c.kind) {
        case kGrayColor: return 3 * (1 - c.c.g.gray);
        case kFourColor: {
            const double k = 1 - c.c.f.black;
            return ((1 - c.c.f.cyan) + (1 - c.c.f.magenta) + (1 - c.c.f.yellow)) * k;
        }
        case kThreeColor: return c.c.rgb.red + c.c.rgb.green + c.c.rgb.blue;
        case kCustomColor: {
            if (!doc.isSpot(c.c.c.color)) return 0;
            const AICustomColor& def = reinterpret_cast<const SpotColor*>(c.c.c.color)->def;
            const double t = std::clamp(static_cast<double>(c.c.c.tint), 0.0, 1.0);
            double full = 0;
            if (def.kind == kCustomThreeColor) full = def.c.rgb.red + def.c.rgb.green + def.c.rgb.blue;
            else full = ((1 - def.c.f.cyan) + (1 - def.c.f.magenta) + (1 - def.c.f.yellow)) * (1 - def.c.f.black);
            return full + (3 - full) * t;
        }
        default: return 0;
    }
}

Paths clip(const Paths& a, const Paths& b, ClipType op) {
    Clipper c;
    c.AddPaths(a, ptSubject, true);
    c.AddPaths(b, ptClip, true);
    Paths out;
    c.Execute(op, out, pftNonZero, pftNonZero);
    return out;
}

struct Shape {
    ArtRecord* art;
    Paths region;
    double light;
};

// For the cut of `grown` with the darker shapes among `meeting` whose
// starts were `made`, the place of each start among those of the cut with
// every darker shape in selection order; empty if the starts are not the
// ones expected.
std::vector<size_t> placesAmongAllDarker(const std::vector<Shape>& shapes, std::vector<std::vector<cInt>>& starts,
                                         double light, const Paths& grown, const std::vector<size_t>& meeting,
                                         const std::vector<cInt>& made) {
    if (starts.empty()) {
        starts.resize(shapes.size());
        for (size_t i = 0; i < shapes.size(); ++i) starts[i] = startHeights(shapes[i].region);
    }
    std::vector<cInt> all = startHeights(grown);
    const size_t own = all.size();
    std::vector<size_t> from(shapes.size(), 0);  // where each darker shape's starts begin in `all`
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].light < light) {
            from[i] = all.size();
            all.insert(all.end(), starts[i].begin(), starts[i].end());
        }
    std::vector<size_t> taken(own);
    std::iota(taken.begin(), taken.end(), 0);
    for (size_t i : meeting)
        if (shapes[i].light < light)
            for (size_t k = 0; k < starts[i].size(); ++k) taken.push_back(from[i] + k);
    return placesAmong(all, taken, made);
}

}  // namespace

int trapSelection(Document& doc, double thickness, const OperationProgress& progress) {
    // Traps are made between separations: only a CMYK document has them.
    if (!(thickness > 0) || doc.colorModel != kDocCMYKColor) return kBadParameterErr;
    std::vector<Shape> shapes;
    for (ArtRecord* a : doc.selectedArt())
        if (filledShape(a) && !paintedStyle(a).clip)
            shapes.push_back({a, regionOf(a), lightness(doc, paintedStyle(a).fill.color)});
    if (shapes.size() < 2) return kNoErr;
    IntRect sheet = boxOf(shapes.front().region);
    for (const Shape& s : shapes) {
        const IntRect b = boxOf(s.region);
        sheet = {std::min(sheet.left, b.left), std::min(sheet.top, b.top), std::max(sheet.right, b.right),
                 std::max(sheet.bottom, b.bottom)};
    }
    const bool whole = wholeSheetClipping();
    BoxIndex index(sheet, shapes.size());
    std::vector<std::vector<cInt>> heights(shapes.size());
    std::vector<std::vector<cInt>> starts;  // of each shape's sweep, made when a cut first needs them
    // A shape that overlaps or touches another meets every darker shape:
    // Clipper rounds shared edges by all of the operation. (Unlike the
    // pathfinder's, the darker shapes are not joined, and level bottoms are
    // not the only way the whole sheet bears on the points there.)
    std::vector<bool> touching(shapes.size(), false);
    // Two passes over the shapes: which touch, then the traps. A Cancel takes
    // back the traps placed so far.
    std::vector<ArtRecord*> traps;
    const auto stopped = [&](size_t done) {
        if (!progress || !progress(done, 2 * shapes.size())) return false;
        for (ArtRecord* t : traps) doc.disposeArt(t);
        return true;
    };
    for (size_t i = 0; i < shapes.size() && !whole; ++i) {
        if (stopped(i)) return kNoErr;
        if (shapes[i].region.empty()) continue;
        const IntRect box = boxOf(shapes[i].region);
        for (size_t j : index.meeting(box, [](size_t) { return true; }))
            if (inContact(shapes[i].region, shapes[j].region)) touching[i] = touching[j] = true;
        index.add(i, box);
        heights[i] = cornerHeights(shapes[i].region);
    }
    double darkest = shapes.front().light;
    for (const Shape& s : shapes) darkest = std::min(darkest, s.light);
    for (size_t at = 0; at < shapes.size(); ++at) {
        if (stopped(shapes.size() + at)) return kNoErr;
        const Shape& s = shapes[at];
        if (!(darkest < s.light)) continue;
        ClipperOffset grow(2.0, 0.01 * kClipperUnits);
        grow.AddPaths(s.region, jtMiter, etClosedPolygon);
        Paths grown;
        grow.Execute(grown, thickness * kClipperUnits);
        // The darker shapes in selection order; those level with the grown
        // shape but apart from it only by their corner heights (sweepStops).
        Paths darker;
        auto addDarker = [&](const Shape& o) {
            if (o.light < s.light) darker.insert(darker.end(), o.region.begin(), o.region.end());
        };
        const IntRect box = boxOf(grown);
        std::vector<size_t> meeting;
        Path stops;
        const bool near = !whole && !touching[at];
        if (!near) {
            for (const Shape& o : shapes) addDarker(o);
        } else {
            meeting = index.meeting(box, [](size_t) { return true; });
            for (size_t i : meeting) addDarker(shapes[i]);
            // Only stops where two edges of the operation may cross bear on its points.
            std::vector<const Paths*> operation{&grown};
            for (size_t i : meeting)
                if (shapes[i].light < s.light) operation.push_back(&shapes[i].region);
            const std::vector<std::pair<cInt, cInt>> crossings = crossingHeights(operation);
            std::vector<cInt> level{box.top, box.bottom};
            for (size_t i : index.meeting(bandOf(box), [](size_t) { return true; })) {
                if (!(shapes[i].light < s.light) || std::binary_search(meeting.begin(), meeting.end(), i)) continue;
                for (auto h = std::lower_bound(heights[i].begin(), heights[i].end(), box.top);
                     h != heights[i].end() && *h <= box.bottom; ++h)
                    if (withinHeights(crossings, *h)) level.push_back(*h);
            }
            std::sort(level.begin(), level.end());
            level.erase(std::unique(level.begin(), level.end()), level.end());
            if (!darker.empty()) stops = sweepStops(level, std::max(sheet.right, box.right));
        }
        if (darker.empty()) continue;
        Paths within;
        if (near) {
            // The grown shape meets the darker ones near it: where their
            // starts lie at one height they come in the order of the cut
            // with every darker shape.
            LevelStartsClipper cut([&](const std::vector<cInt>& made) {
                return placesAmongAllDarker(shapes, starts, s.light, grown, meeting, made);
            });
            cut.AddPaths(grown, ptSubject, true);
            cut.AddPaths(darker, ptClip, true);
            if (!stops.empty()) cut.addStandIn(stops, ptClip);
            cut.Execute(ctIntersection, within, pftNonZero, pftNonZero);
        } else {
            within = clip(grown, darker, ctIntersection);
        }
        const Paths trap = clip(within, s.region, ctDifference);
        if (trap.empty()) continue;
        AIPathStyle style = paintedStyle(s.art);
        style.strokePaint = false;
        style.stroke.color.kind = kNoneColor;
        style.evenodd = false;
        ArtRecord* holder = doc.newArt(kGroupArt);
        if (!doc.placeArt(holder, kPlaceAbove, shapes.front().art)) return kBadParameterErr;
        placePolygons(doc, trap, style, holder);
        for (ArtRecord* p : childrenOf(holder)) {
            doc.detachArt(p);
            doc.placeArt(p, kPlaceAbove, holder);
            traps.push_back(p);
        }
        doc.disposeArt(holder);
    }
    if (stopped(2 * shapes.size())) return kNoErr;
    for (ArtRecord* t : traps) doc.setSelected(t, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

}  // namespace arthost
