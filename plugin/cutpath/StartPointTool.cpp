// The start-point and cut-direction tools: a click makes an anchor a path's
// start or reverses the path, and their annotators draw the start points or
// direction arrows over the document while a tool is chosen. The plot starts
// each closed path at segment 0 and follows the segment order, so the next
// plot follows these edits. Not here: the free registration-mark tool's
// work (its own file) or the tool and annotator registration (start-up).
#include "cutpath/StartPointTool.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostMemory.h"
#include "core/HostSuites.h"
#include "plot/ArtSelector.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "toolkit/WxSuites.h"

#include <AIAnnotator.h>
#include <AIAnnotatorDrawer.h>
#include <AIArt.h>
#include <AIArtSet.h>
#include <AIDocumentView.h>
#include <AIHitTest.h>
#include <AILayer.h>
#include <AIPathConstruction.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kStartPointCursor = 145;
constexpr int32_t kCutDirectionCursor = 146;
constexpr int32_t kArrowCursor = 128;
// Around a redrawn path, so that its marks are redrawn whole.
constexpr int32_t kMarkMargin = 5;
constexpr AIRGBColor kWhite{65535, 65535, 65535};
constexpr AIRGBColor kRed{65535, 0, 0};
constexpr AIRGBColor kBlue{0, 0, 65535};
// Arrowheads: the first about 5 pixels along a path, then about every 50.
constexpr float kArrowSpacing = 50;
constexpr float kFirstArrow = 45;
constexpr double kArrowLength = 5;
constexpr double kArrowCos = 0.7071067657322372;
constexpr double kArrowSin = 0.7071067966408575;

// Where the button went down; toolMouseDown writes it and toolMouseUp compares against it to tell
// a click from a drag.
AIRealPoint sMouseDown{0, 0};

template <class Suite>
const Suite& Need(const void* suite) {
    if (suite == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const Suite*>(suite);
}
const AIHitTestSuite& Hits() { return Need<AIHitTestSuite>(sAIHitTest); }
const AIDocumentViewSuite& Views() { return Need<AIDocumentViewSuite>(sAIDocumentView); }
const AIAnnotatorDrawerSuite& Drawer() { return Need<AIAnnotatorDrawerSuite>(sAIAnnotatorDrawer); }
const AIAnnotatorSuite& Annotators() { return Need<AIAnnotatorSuite>(sAIAnnotator); }
const AIArtSetSuite& ArtSets() { return Need<AIArtSetSuite>(sAIArtSet); }

// The index serves both g->Tools and g->Annotators. A null tool gives -1 even when a slot of
// g->Tools is null too.
int ToolIndexOf(AIToolHandle tool) {
    for (int i = 0; i < kToolCount; ++i)
        if (tool != nullptr && g->Tools[i] == static_cast<GHandle>(tool)) return i;
    return -1;
}

void SetCursor(int32_t id) {
    if (sADMBasic && sADMBasic->SetPlatformCursor) sADMBasic->SetPlatformCursor(g->PluginRef, id);
}

AIPoint ViewPoint(AIDocumentViewHandle view, const AIRealPoint& point) {
    AIPoint out{0, 0};
    QVException(Views().ArtworkPointToViewPoint(view, &point, &out));
    return out;
}

// The view rectangle of a document rectangle, its corners converted.
AIRect ViewRect(const AIRealRect& box) {
    const AIPoint a = ViewPoint(nullptr, {box.left, box.top});
    const AIPoint b = ViewPoint(nullptr, {box.right, box.bottom});
    // Converting can turn the vertical axis over, so the corners are sorted again: if top 700
    // becomes 100 and bottom 600 becomes 200, the rectangle runs from 100 to 200.
    return AIRect{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
}

void InvalPathAnnotationRect(AIArtHandle path) {
    AIRealRect box{};
    QVException(sAIArt->GetArtBounds(path, &box));
    AIRect r = ViewRect(box);
    // The margin is added after conversion, in view units, so it keeps its size at any zoom; start
    // marks and arrow barbs reach up to 5 units from their point.
    r.left -= kMarkMargin, r.top -= kMarkMargin, r.right += kMarkMargin, r.bottom += kMarkMargin;
    QVException(Annotators().InvalAnnotationRect(nullptr, &r));
}

void InvalDocumentAnnotationRect() {
    AIRealRect bounds{};
    QVException(Views().GetDocumentViewBounds(nullptr, &bounds));
    const AIRect r = ViewRect(bounds);
    QVException(Annotators().InvalAnnotationRect(nullptr, &r));
}

bool IsPath(AIArtHandle art) {
    int16_t type = 0;
    QVException(sAIArt->GetArtType(art, &type));
    return type == kPathArt;
}

// The paths a tool shows marks for: neither locked nor hidden, on a visible,
// editable layer.
std::vector<AIArtHandle> MarkedPaths(bool drawable) {
    AIArtSet set = nullptr;
    std::vector<AIArtHandle> paths;
    // The guard holds an error back until the art set is disposed of; it is then raised again for
    // the caller.
    const int32_t code = QVGuard([&] {
        QVException(ArtSets().NewArtSet(&set));
        // The attributes named here must all be off. With drawable set, clip masks are left out as
        // well, and guides further down.
        const AIArtSpec spec{kPathArt, kArtLocked | kArtHidden | (drawable ? kArtIsClipMask : 0), 0};
        QVException(ArtSets().MatchingArtSet(&spec, 1, set));
        size_t count = 0;
        QVException(ArtSets().CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            QVException(ArtSets().IndexArtSet(set, i, &art));
            AILayerHandle layer = nullptr;
            QVException(sAIArt->GetLayerOfArt(art, &layer));
            AIBoolean visible = false, editable = false;
            QVException(sAILayer->GetLayerVisible(layer, &visible));
            QVException(sAILayer->GetLayerEditable(layer, &editable));
            if (!visible || !editable) continue;
            if (drawable) {
                AIBoolean guide = false;
                QVException(sAIPath->GetPathGuide(art, &guide));
                if (guide) continue;
            }
            paths.push_back(art);
        }
    });
    if (set) ArtSets().DisposeArtSet(&set);
    QVException(code);
    return paths;
}

std::vector<AIPathSegment> Segments(AIArtHandle path) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(path, &count));
    std::vector<AIPathSegment> s(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(path, 0, count, s.data()));
    return s;
}

// One flattened path in document points rounded to integers.
struct CutPathElement {
    // Inner anchors occur twice, as the end of one curve and the start of the next, and a closed
    // path ends on its first point again. Code that walks the points must accept edges of length
    // zero.
    std::vector<AIIntPoint> points;
    bool clockwise = false;
    bool closed = false;
};

// The pair's flattening, its two anchors exactly at its ends, appended rounded.
void BezierToPolygon(const AIPathSegment& a, const AIPathSegment& b, std::vector<AIIntPoint>& out) {
    const auto& construction = Need<AIPathConstructionSuite>(sAIPathConstruction);
    const AIPathSegment pair[2] = {a, b};
    int32_t n = 0;
    AIRealPoint* points = nullptr;
    // The points are allocated through the first callback, so they are given back through its
    // partner once they have been copied.
    QVException(construction.CurvesToPoints(2, pair, 10, 0.01, &n, &points, AllocateForPathConst, DisposeForPathConst));
    std::vector<AIRealPoint> flat;
    flat.assign(points, points + (n > 0 ? n : 0));
    DisposeForPathConst(points);
    if (flat.empty()) return;
    // Pinning the ends to the anchors makes neighbouring curves meet in the same point after
    // rounding.
    flat.front() = a.p;
    flat.back() = b.p;
    for (const AIRealPoint& p : flat) {
        AIIntPoint q{};
        RealPoint2Point(p, q);
        out.push_back(q);
    }
}

CutPathElement CreatePolygonData(AIArtHandle path) {
    CutPathElement e;
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(path, &closed));
    e.closed = closed;
    e.clockwise = closed && IsClockwisePath(path) != 0;
    const std::vector<AIPathSegment> s = Segments(path);
    // The test adds to i instead of subtracting from the size, which is unsigned and would wrap
    // round to a huge number for an empty path.
    for (size_t i = 0; i + 1 < s.size(); ++i) BezierToPolygon(s[i], s[i + 1], e.points);
    // The edge from the last anchor back to the first belongs to a closed path, but no pair above
    // covers it.
    if (closed && s.size() > 1) BezierToPolygon(s.back(), s.front(), e.points);
    return e;
}

AIRGBColor Rgb(const PrefColor& c) { return AIRGBColor{c.red, c.green, c.blue}; }

// Adds up edge lengths and puts a head at the first point where the sum reaches 50, so heads sit
// only on points of the polygon. With edges of 30, 45 + 30 = 75 gives a head at the second point;
// the sum restarts, and 30, then 60, give the next at the fourth.
void DrawArrowheads(AIAnnotatorDrawer* drawer, const std::vector<AIPoint>& p) {
    auto length = [&](size_t w) {
        const double dx = p[w + 1].h - p[w].h, dy = p[w + 1].v - p[w].v;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    };
    float along = kFirstArrow;
    // Looks two points ahead, so the last point never gets a head and a path of fewer than three
    // points gets none.
    for (size_t w = 0; w + 2 < p.size(); ++w) {
        const float G = length(w);
        along += G;
        // The sum is below 50 before each edge is added, so an edge that gets past this test is
        // longer than zero and G can be divided by.
        if (along < kArrowSpacing) continue;
        const double x = p[w + 1].h, y = p[w + 1].v;
        // A vector 5 long from the tip back along the edge, turned both ways for the barbs. For an
        // edge from (0, 50) to (100, 50) it is (-5, 0), and the barbs end at (96, 46) and (96,
        // 54).
        const double dh = (p[w].h - p[w + 1].h) * kArrowLength / G, dv = (p[w].v - p[w + 1].v) * kArrowLength / G;
        const AIPoint tip{p[w + 1].h, p[w + 1].v};
        const AIPoint one{static_cast<int32_t>(x + dh * kArrowCos - dv * kArrowSin + 0.5),
                          static_cast<int32_t>(y + dh * kArrowSin + dv * kArrowCos + 0.5)};
        const AIPoint two{static_cast<int32_t>(x + dh * kArrowCos + dv * kArrowSin + 0.5),
                          static_cast<int32_t>(y - dh * kArrowSin + dv * kArrowCos + 0.5)};
        QVException(Drawer().DrawLine(drawer, &tip, &one));
        QVException(Drawer().DrawLine(drawer, &tip, &two));
        along = 0;
    }
}

}  // namespace

SPErr toolTrackCursor(AIToolMessage* message) {
    const int tool = ToolIndexOf(message->tool);
    if (tool == kStartPointTool) SetCursor(kStartPointCursor);
    else if (tool == kCutDirectionTool) SetCursor(kCutDirectionCursor);
    return kNoErr;
}

SPErr toolMouseDown(AIToolMessage* message) {
    sMouseDown = message->cursor;
    return kNoErr;
}

SPErr toolMouseUp(AIToolMessage* message) {
    const AIRealPoint up = message->cursor;
    // A click, not a drag.
    if (up.h != sMouseDown.h || up.v != sMouseDown.v) return kNoErr;
    const int tool = ToolIndexOf(message->tool);
    if (tool != kStartPointTool && tool != kCutDirectionTool) return kNoErr;
    return QVGuard([&] {
        AIHitRef hit = nullptr;
        // The start-point tool asks for anchors only, since it needs a segment index; the
        // direction tool takes a hit on any part of the path.
        QVException(Hits().HitTest(nullptr, &up, tool == kStartPointTool ? kSegPointRequest : kAllHitRequest, &hit));
        const bool isHit = Hits().IsHit(hit);
        // The art and the segment are read before the hit is released, as the reference must not
        // be used afterwards.
        AIArtHandle art = isHit ? Hits().GetHitArt(hit) : nullptr;
        const int32_t segment = isHit ? Hits().GetHitSegment(hit) : -1;
        QVException(Hits().ReleaseHitRef(hit));
        if (art == nullptr || !IsPath(art)) return;
        if (tool == kCutDirectionTool) {
            QVException(sAIPath->ReversePathSegments(art));
            InvalPathAnnotationRect(art);
            return;
        }
        if (segment < 0) return;
        AIBoolean closed = false;
        QVException(sAIPath->GetPathClosed(art, &closed));
        int32_t count = 0;
        QVException(sAIPath->GetPathSegmentCount(art, &count));
        // On a closed path any clicked anchor can become the start. An open path of 5 anchors
        // accepts only segment 4, which reversing turns into number 0; a click on another anchor
        // changes nothing.
        if (closed) {
            QVException(RotateStartSegment(art, static_cast<int16_t>(segment)));
        } else if (segment + 1 == count) {
            // The last anchor of an open path becomes its start; no other can.
            QVException(sAIPath->ReversePathSegments(art));
        } else {
            return;
        }
        InvalPathAnnotationRect(art);
    });
}

SPErr toolSelect(AIToolMessage* message) {
    const int tool = ToolIndexOf(message->tool);
    // The free-mark tool's messages go to its own file.
    if (tool < 0 || tool == kFreeRMTool) return kNoErr;
    return QVGuard([&] {
        QVException(DeselectAll());
        // The annotator sits at the same index as its tool, so choosing a tool brings up its own
        // marks. The redraw is asked for after the switch.
        QVException(Annotators().SetAnnotatorActive(static_cast<AIAnnotatorHandle>(g->Annotators[tool]), true));
        InvalDocumentAnnotationRect();
    });
}

SPErr toolDeselect(AIToolMessage* message) {
    const int tool = ToolIndexOf(message->tool);
    if (tool < 0 || tool == kFreeRMTool) return kNoErr;
    return QVGuard([&] {
        QVException(Annotators().SetAnnotatorActive(static_cast<AIAnnotatorHandle>(g->Annotators[tool]), false));
        QVException(DeselectAll());
        SetCursor(kArrowCursor);
        // Asked for once the annotator is off, so the redraw clears its marks from the whole view.
        InvalDocumentAnnotationRect();
    });
}

SPErr DispStartSelectMark(AIAnnotatorMessage* message) {
    return QVGuard([&] {
        auto* drawer = static_cast<AIAnnotatorDrawer*>(message->drawer);
        for (AIArtHandle path : MarkedPaths(false)) {
            const std::vector<AIPathSegment> s = Segments(path);
            AIBoolean closed = false;
            QVException(sAIPath->GetPathClosed(path, &closed));
            const int32_t n = static_cast<int32_t>(s.size());
            // Runs down to 0 so that the start mark is drawn last and lies over the marks of the
            // path's other anchors at the same place.
            for (int32_t k = n - 1; k >= 0; --k) {
                const AIPoint p = ViewPoint(message->view, s[static_cast<size_t>(k)].p);
                if (k == 0) {
                    // The white disc reaches one unit further on each side than the red one, which
                    // leaves a white rim.
                    const AIRect outer{p.h - 5, p.v - 5, p.h + 4, p.v + 4}, inner{p.h - 4, p.v - 4, p.h + 3, p.v + 3};
                    QVException(Drawer().SetColor(drawer, &kWhite));
                    QVException(Drawer().DrawEllipse(drawer, &outer, true));
                    QVException(Drawer().SetColor(drawer, &kRed));
                    QVException(Drawer().DrawEllipse(drawer, &inner, true));
                } else if (closed || k == n - 1) {
                    // Squares mark the anchors a click can turn into the start: every other anchor
                    // of a closed path, but only the last of an open one.
                    const AIRect r{p.h - 2, p.v - 2, p.h + 2, p.v + 2};
                    QVException(Drawer().SetColor(drawer, &kWhite));
                    QVException(Drawer().DrawRect(drawer, &r, true));
                    QVException(Drawer().SetColor(drawer, &kBlue));
                    QVException(Drawer().DrawRect(drawer, &r, true));
                }
            }
        }
    });
}

SPErr DispCutDirectionMark(AIAnnotatorMessage* message) {
    return QVGuard([&] {
        auto* drawer = static_cast<AIAnnotatorDrawer*>(message->drawer);
        for (AIArtHandle path : MarkedPaths(true)) {
            const CutPathElement e = CreatePolygonData(path);
            if (e.points.empty()) continue;
            std::vector<AIPoint> view;
            // The rounded document points are converted first, so the lengths below are in view
            // units and the arrow spacing stays the same on screen at any zoom.
            for (const AIIntPoint& q : e.points)
                view.push_back(ViewPoint(message->view, {static_cast<AIReal>(q.h), static_cast<AIReal>(q.v)}));
            float total = 0;
            for (size_t k = 0; k + 1 < view.size(); ++k)
                total += static_cast<float>(std::hypot(view[k + 1].h - view[k].h, view[k + 1].v - view[k].v));
            // A path of no length has no direction to show; the others still do.
            if (!(total > 0)) continue;
            // An open path is never marked clockwise, so it takes PVCCWColor along with the closed
            // paths that run the other way.
            const AIRGBColor colour = e.closed && e.clockwise ? Rgb(g->PVCWColor) : Rgb(g->PVCCWColor);
            // DrawArrowheads sets no colour of its own, so it must be chosen before the call for
            // each path.
            QVException(Drawer().SetColor(drawer, &colour));
            DrawArrowheads(drawer, view);
        }
    });
}
