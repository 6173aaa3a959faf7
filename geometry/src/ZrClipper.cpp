// Clipper behind the library's geometry: millimetres become integer units of
// 0.001 mm on the way in (so Clipper works exactly) and come back scaled.
// Not the place for hatching rules: the engine decides what to clip.
#include "ZrClipper.h"

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

namespace {

// The two factors must stay reciprocal, or results come back at another size than they went in.
constexpr double kUnitsPerMm = 1000.0;
constexpr double kMmPerUnit = 0.001;

// Clipper's own limit for coordinates it can multiply without overflow.
constexpr double kLargestUnits = 4611686018427387903.0;  // 0x3FFFFFFFFFFFFFFF

// Reads pt1 of each record and nothing else, so the input has to be flattened points, not arc or
// spline records.
Path ToPath(const ZRAPPROXIMATION* points, long count) {
    Path path;
    // A negative count would turn into a huge size_t; as 0 it gives an empty path, like the loop
    // below.
    path.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (long i = 0; i < count; ++i)
        path.emplace_back(CZrClipper::ToUnits(points[i].pt1.x), CZrClipper::ToUnits(points[i].pt1.y));
    return path;
}

// Scales to millimetres first and applies the matrix to those, so its translation is in
// millimetres. Null means no mapping.
ZRPOINT ToMm(const IntPoint& p, const ZRKIFMATRIX* matrix) {
    const ZRPOINT mm{static_cast<double>(p.X) * kMmPerUnit, static_cast<double>(p.Y) * kMmPerUnit};
    ZRPOINT out = mm;
    if (matrix) ZrMiMatrixCalcPoint(matrix, &mm, &out);
    return out;
}

// One contour as a path art at the front of container, closed unless open.
void* WriteContour(const Path& contour, bool open, void* container, const ZRKIFMATRIX* matrix, const char* plotText,
                   int32_t plotNumber) {
    void* path = nullptr;
    void* bezier = nullptr;
    Exception(ZrGiCreateArt(kZrPathType, 4, container, &path));
    Exception(ZrGiCreateArt(kZrBezierType, 4, path, &bezier));
    ZRRECT box{};
    bool first = true;
    // Anchor and both handles fall on the same point, which makes the segments straight.
    auto add = [&](const IntPoint& ip) {
        ZRBEZIERPOINT p;
        p.anchor = p.in = p.out = ToMm(ip, matrix);
        Exception(ZrGiSetBezierPoint(bezier, &p));
        if (first) {
            // The order is top, left, right, bottom, with top the larger y. The first point seeds
            // the box; starting from zeros would pull the origin in.
            box = {p.anchor.y, p.anchor.x, p.anchor.x, p.anchor.y};
            first = false;
        } else {
            box.top = std::max(box.top, p.anchor.y);
            box.bottom = std::min(box.bottom, p.anchor.y);
            box.left = std::min(box.left, p.anchor.x);
            box.right = std::max(box.right, p.anchor.x);
        }
    };
    for (const IntPoint& ip : contour) add(ip);
    // Clipper does not repeat the first vertex of a closed contour, so it is added here: four
    // corners become five points.
    if (!open && !contour.empty()) add(contour.front());
    Exception(ZrGiSetPathClosed(path, open ? 0 : 1));
    Exception(ZrGiSetBoundingBox(path, &box));
    Exception(ZrGiSetPathAttrFlag(path, 7));
    Exception(ZrGiSetPathPlotInfo(path, plotNumber, plotText ? plotText : ""));
    return path;
}

}  // namespace

// One instance serves all callers, so added paths stay in it until ClipperPathClear or
// ClipperOffsetPathClear is called. Clear before starting another job.
CZrClipper* CZrClipper::CreateInstance() {
    static CZrClipper instance;
    return &instance;
}

// 2.0 and 0.25 are Clipper's usual miter limit and arc tolerance. The tolerance counts in units,
// so 0.25 is 0.00025 mm.
CZrClipper::CZrClipper() : clipper_(0), offset_(2.0, 0.25) {
    clipper_.Clear();
    offset_.Clear();
}

// Truncation goes towards zero: 1.2345 mm becomes 1234 units and -1.2345 mm becomes -1234. The
// range test must precede the cast, since converting a double that does not fit an integer is
// undefined.
cInt CZrClipper::ToUnits(double mm) {
    const double units = std::trunc(mm * kUnitsPerMm);
    // NaN fails this test too.
    if (!(std::fabs(units) <= kLargestUnits)) Exception(kZrErrClipRange);
    return static_cast<cInt>(units);
}

bool CZrClipper::AddLineApproximationClipperPath(const ZRAPPROXIMATION* points, long count, bool closed,
                                                 int16_t polyType) {
    // Clipper throws on an open clip path; refuse it here instead.
    if (!closed && polyType == kZrPolyClip) return false;
    // A polyType other than kZrPolyClip counts as subject. The answer is Clipper's own, which is
    // false for a path too degenerate to use.
    return clipper_.AddPath(ToPath(points, count), polyType == kZrPolyClip ? ptClip : ptSubject, closed);
}

bool CZrClipper::AddLineClipperPath(const std::vector<ZRHATCHINGLINE>& lines) {
    bool answer = false;
    for (const ZRHATCHINGLINE& line : lines) {
        Path path{IntPoint(ToUnits(line.start.x), ToUnits(line.start.y)),
                  IntPoint(ToUnits(line.end.x), ToUnits(line.end.y))};
        answer = clipper_.AddPath(path, ptSubject, false);
    }
    return answer;
}

uint64_t CZrClipper::ClipperPathClear() {
    clipper_.Clear();
    return 0;
}

namespace {
// The four mappings here have a fallback instead of an error: an unknown value means intersection,
// even-odd, square join or closed polygon.
ClipType ClipTypeOf(int16_t t) {
    switch (t) {
        case kZrClipUnion: return ctUnion;
        case kZrClipDifference: return ctDifference;
        case kZrClipXor: return ctXor;
        default: return ctIntersection;
    }
}
PolyFillType FillTypeOf(int16_t t) { return t == kZrFillNonZero ? pftNonZero : pftEvenOdd; }
JoinType JoinTypeOf(int32_t t) {
    switch (t) {
        case 1: return jtRound;
        case 2: return jtMiter;
        default: return jtSquare;
    }
}
EndType EndTypeOf(int16_t t) {
    switch (t) {
        case 1: return etClosedLine;
        case 2: return etOpenButt;
        case 3: return etOpenSquare;
        case 4: return etOpenRound;
        default: return etClosedPolygon;
    }
}
}  // namespace

uint64_t CZrClipper::ClipperExecute(int16_t clipType, int16_t fillType, const char* layerName, const char* plotText,
                                    int32_t plotNumber, int16_t plotIndex, const char* key, const ZRKIFMATRIX* matrix) {
    PolyTree tree;
    // Subject and clip share one fill rule. The added paths remain in the clipper afterwards, so a
    // second call would clip them again.
    clipper_.Execute(ClipTypeOf(clipType), tree, FillTypeOf(fillType), FillTypeOf(fillType));
    // Returns before SetPolyTreeToKIF, so an empty result creates no layer.
    if (tree.Total() == 0) return 1;
    SetPolyTreeToKIF(tree, layerName, plotText, plotNumber, plotIndex, key, matrix);
    return 0;
}

uint64_t CZrClipper::ClipperExecuteToHatching(int16_t clipType, int16_t fillType, std::vector<ZRHATCHINGLINE>& lines) {
    // A tree is needed even though its nesting is not used: Clipper refuses open subject paths
    // when asked for a flat list.
    PolyTree tree;
    clipper_.Execute(ClipTypeOf(clipType), tree, FillTypeOf(fillType), FillTypeOf(fillType));
    std::vector<const PolyNode*> nodes;
    for (const PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) nodes.push_back(node);
    // The tree can be walked forwards only, so the nodes are gathered first and read from the
    // back.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Path& c = (*it)->Contour;
        // A clipped hatching line has two points; other contours are passed over.
        if (c.size() != 2) continue;
        ZRHATCHINGLINE line;
        // The ends are taken in reverse as well, c[1] as start and c[0] as end. No matrix applies,
        // so the lines stay in the coordinates they were added in.
        line.start = ToMm(c[1], nullptr);
        line.end = ToMm(c[0], nullptr);
        lines.push_back(line);
    }
    return 0;
}

void CZrClipper::AddLineApproximationClipperOffsetPath(const ZRAPPROXIMATION* points, long count, int16_t endType) {
    // The join type is fixed as the path is added, so ClipperOffsetSetJoinTyp must be called
    // before this to have an effect on it.
    offset_.AddPath(ToPath(points, count), JoinTypeOf(joinType_), EndTypeOf(endType));
}

uint64_t CZrClipper::ClipperOffsetExecute(double distance, const char* layerName, const char* plotText,
                                          int32_t plotNumber, int16_t plotIndex, const char* key,
                                          const ZRKIFMATRIX* matrix) {
    if (distance < 0) {
        // Shrinking overlapping shapes one by one would keep their overlap:
        // merge them first, then shrink the merged outlines.
        PolyTree merged;
        offset_.Execute(merged, 0.0);
        // Without this the original shapes would be shrunk along with the merged ones. After a
        // negative distance the object therefore holds the merged outlines, not the caller's
        // paths.
        offset_.Clear();
        for (const PolyNode* node = merged.GetFirst(); node; node = node->GetNext())
            offset_.AddPath(node->Contour, JoinTypeOf(joinType_), etClosedPolygon);
    }
    PolyTree tree;
    // The distance comes in millimetres: -0.5 shrinks by 500 units.
    offset_.Execute(tree, distance * kUnitsPerMm);
    if (tree.Total() == 0) return 1;
    SetPolyTreeToKIF(tree, layerName, plotText, plotNumber, plotIndex, key, matrix);
    return 0;
}

uint64_t CZrClipper::ClipperOffsetPathClear() {
    offset_.Clear();
    return 0;
}

void CZrClipper::SetPolyTreeToKIF(const PolyTree& tree, const char* layerName, const char* plotText, int32_t plotNumber,
                                  int16_t plotIndex, const char* key, const ZRKIFMATRIX* matrix) {
    void* layer = nullptr;
    // The answer is not looked at; a null layer is what tells that the name is new. An existing
    // layer receives the results in addition to its contents.
    ZrGiGetLayerFromName(&layer, layerName);
    if (!layer) {
        Exception(ZrGiCreateLayer(0, nullptr, &layer));
        Exception(ZrGiSetLayerName(layer, layerName));
    }
    // GetNext visits nodes of every depth. A hole is skipped because its outer contour writes it,
    // while an island inside a hole is an outer contour again: an outline, its hole and an island
    // give one compound of two paths and one single path.
    for (const PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        if (node->IsHole()) continue;
        void* art = nullptr;
        if (node->ChildCount() == 0) {
            art = WriteContour(node->Contour, node->IsOpen(), layer, matrix, plotText, plotNumber);
        } else {
            Exception(ZrGiCreateArt(kZrCompound, 4, layer, &art));
            void* outer = WriteContour(node->Contour, node->IsOpen(), art, matrix, plotText, plotNumber);
            for (const PolyNode* hole : node->Childs)
                WriteContour(hole->Contour, hole->IsOpen(), art, matrix, plotText, plotNumber);
            ZRRECT box{};
            // Holes lie within the outer contour, so its bounds serve for the whole compound.
            Exception(ZrGiGetArtBounds(outer, &box));
            Exception(ZrGiSetBoundingBox(art, &box));
            Exception(ZrGiSetPathAttrFlag(art, 7));
        }
        // The reference map gets the compound or the single path; the paths inside a compound have
        // no entry of their own from here.
        Exception(ZrGiAddRefMapData(plotIndex, key, 7, art));
    }
}
