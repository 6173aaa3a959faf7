// The pathfinder's trap effect on the selected filled shapes, with Clipper:
// where a lighter colour meets a darker one, the lighter spreads under the
// darker by the trap thickness. Each trap is a new shape of the lighter
// colour: the lighter colour grown by the thickness, within the darker
// colours and outside the lighter one. The traps are placed above the
// topmost selected shape and selected; the shapes themselves stay as they
// are, still selected. Only a CMYK document is trapped. A shape apart from
// the others meets only the darker shapes whose boxes meet its grown box (a
// box index over the selection). Not here: the other pathfinder kinds (Pathfinder.cpp).
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <vector>

#include "ArtKinds.h"
#include "BoxIndex.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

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
    for (const ArtRecord* c = a->d.firstChild; c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt && c->d.segments.size() > 1)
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
        if (whole || touching[at]) {
            for (const Shape& o : shapes) addDarker(o);
        } else {
            const std::vector<size_t> meeting = index.meeting(box, [](size_t) { return true; });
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
            if (!darker.empty()) {
                const Path stops = sweepStops(level, std::max(sheet.right, box.right));
                if (!stops.empty()) darker.push_back(stops);
            }
        }
        if (darker.empty()) continue;
        const Paths trap = clip(clip(grown, darker, ctIntersection), s.region, ctDifference);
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
