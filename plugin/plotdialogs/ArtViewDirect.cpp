// The direct-selection tool of the art view: a click picks one piece of the
// artwork (with the rest of its compound path), a band picks every piece it
// touches, and a drag moves the picked pieces inside the layout. The pieces
// are the work paths of the separation tables, so the document itself only
// changes through them, and the plot command undoes those changes when the
// dialog has closed.
#include "plotdialogs/ArtView.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "toolkit/WxSuites.h"

#include <AIArt.h>
#include <AITransformArt.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

struct DirectStatics {
    bool rangeSelect = false, dragging = false;
    AIRealPoint startPoint{};
    AIRealRect startBounds{};
    float startOriginH = 0, startOriginV = 0;
    AIRealPoint saveOffset{};
} sDirect;

const AIArtSuite& Art() {
    if (!sAIArt) QVException(kSPSuiteNotFoundError);
    return *sAIArt;
}
const AITransformArtSuite& Transforms() {
    if (!sAITransformArt) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AITransformArtSuite*>(sAITransformArt);
}

// One table's entries as (on, path list, count), whichever table it is.
struct Paths {
    bool on;
    PathTableFormat* paths;
    int32_t count;
};
int32_t Entries(bool layer) { return layer ? g->LayerTableCount : g->ColorTableCount; }
Paths EntryPaths(bool layer, int32_t i) {
    if (layer) return Paths{g->LayerTable[i].on != 0, g->LayerTable[i].paths, g->LayerTable[i].pathCount};
    return Paths{g->ColorTable[i].on != 0, g->ColorTable[i].paths, g->ColorTable[i].pathCount};
}
bool ShownIsLayer() { return g->Separation == 1; }

template <typename Fn>
void ForEachRecord(bool layer, bool onlyOn, Fn&& fn) {
    for (int32_t i = 0; i < Entries(layer); ++i) {
        const Paths e = EntryPaths(layer, i);
        if (onlyOn && !e.on) continue;
        for (int32_t k = 0; k < e.count && e.paths; ++k)
            if (!fn(e.paths[k])) return;
    }
}

PathTableFormat* RecordOf(bool layer, AIArtHandle art) {
    PathTableFormat* found = nullptr;
    if (!art) return nullptr;
    ForEachRecord(layer, false, [&](PathTableFormat& p) {
        if (p.art == art) found = &p;
        return found == nullptr;
    });
    return found;
}

// Document bounds with left <= right and bottom <= top, as the host gives them.
AIRealRect BoundsOf(AIArtHandle art) {
    AIRealRect b{};
    if (SPErr e = Art().GetArtBounds(art, &b)) QVException(e);
    return AIRealRect{std::min(b.left, b.right), std::max(b.top, b.bottom), std::max(b.left, b.right),
                      std::min(b.top, b.bottom)};
}

AIRealRect PlottedSheetBounds() {
    AIRealRect doc{}, sheet{};
    GetPlotArtBounds(&doc);
    QVException(Path2ScreenRect(&doc, &sheet));
    SwapRealRect(sheet);
    return sheet;
}

void RedrawView() {
    if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
}

}  // namespace

int32_t Screen2PathPoint(const ADMPoint& p, AIRealPoint& out) {
    // Whole pixels; a pointer dragged far outside the view saturates rather than wraps.
    auto whole = [](int32_t v) { return static_cast<double>(std::clamp(v, -32768, 32767)); };
    const AIRealMatrix m{g->PreviewPath2Screen[0], g->PreviewPath2Screen[1], g->PreviewPath2Screen[2],
                         g->PreviewPath2Screen[3], g->PreviewPath2Screen[4], g->PreviewPath2Screen[5]};
    return MatrixInvertXformPoint(m, AIRealPoint{whole(p.h), whole(p.v)}, out) != 0 ? 1 : 0;
}

int32_t GetHitArt(bool& found, AIArtHandle& art, bool& alreadyHit) {
    found = false, art = nullptr, alreadyHit = false;
    if (g->Separation == 2) return 0;  // the tile list picks nothing
    return QVGuard([&] {
        const AIRealPoint s = sDirect.startPoint;
        ForEachRecord(ShownIsLayer(), true, [&](PathTableFormat& p) {
            const AIRealRect b = BoundsOf(p.art);
            if (s.h >= b.left && s.h <= b.right && s.v >= b.bottom && s.v <= b.top) {
                found = true, art = p.art, alreadyHit = p.highlight != 0;
                return false;
            }
            return true;
        });
    });
}

void ResetHitInfo() {
    for (bool layer : {true, false})
        ForEachRecord(layer, false, [](PathTableFormat& p) {
            p.highlight = 0;
            return true;
        });
}

namespace {

// The records of both tables by art, so that a band over a large document
// finds each piece's record and twin at once.
class RecordIndex {
  public:
    PathTableFormat* find(bool layer, AIArtHandle art) {
        if (!art) return nullptr;
        auto& map = maps_[layer ? 1 : 0];
        if (!built_[layer ? 1 : 0]) {
            ForEachRecord(layer, false, [&](PathTableFormat& p) {
                map.emplace(p.art, &p);
                return true;
            });
            built_[layer ? 1 : 0] = true;
        }
        const auto it = map.find(art);
        return it == map.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<AIArtHandle, PathTableFormat*> maps_[2];
    bool built_[2] = {false, false};
};

template <typename Find>
void SetHitBy(AIArtHandle art, Find&& find) {
    const bool layer = ShownIsLayer();
    PathTableFormat* p = find(layer, art);
    if (!p) return;
    p->highlight = 1;
    if (PathTableFormat* twin = find(!layer, p->twin)) twin->highlight = 1;
}

template <typename Find>
void SetHitInfoBy(AIArtHandle art, Find&& find) {
    SetHitBy(art, find);
    AIArtHandle parent = nullptr;
    int16_t type = 0;
    if (!sAIArt || sAIArt->GetArtParent(art, &parent) || !parent || sAIArt->GetArtType(parent, &type)) return;
    if (type != kCompoundPathArt) return;
    AIArtHandle child = nullptr;
    for (sAIArt->GetArtFirstChild(parent, &child); child;) {
        SetHitBy(child, find);
        AIArtHandle next = nullptr;
        if (sAIArt->GetArtSibling(child, &next)) break;
        child = next;
    }
}

}  // namespace

void SetHit(AIArtHandle art) { SetHitBy(art, RecordOf); }

void SetHitInfo(AIArtHandle art) { SetHitInfoBy(art, RecordOf); }

int32_t SetHitArtByRange(const AIRealRect& range) {
    const double l = std::min(range.left, range.right), r = std::max(range.left, range.right);
    const double b = std::min(range.top, range.bottom), t = std::max(range.top, range.bottom);
    return QVGuard([&] {
        std::vector<AIArtHandle> hits;
        ForEachRecord(ShownIsLayer(), true, [&](PathTableFormat& p) {
            const AIRealRect a = BoundsOf(p.art);
            // Touching edges count.
            if (a.left <= r && a.right >= l && a.bottom <= t && a.top >= b) hits.push_back(p.art);
            return true;
        });
        RecordIndex index;
        auto find = [&](bool layer, AIArtHandle a) { return index.find(layer, a); };
        for (AIArtHandle art : hits) SetHitInfoBy(art, find);
    });
}

int32_t MoveLimitCheck(const AIRealPoint& offset) {
    (void)offset;
    return 0;
}

int32_t MoveArt(const AIRealPoint& offset) {
    return QVGuard([&] {
        const AIRealMatrix m{1, 0, 0, 1, offset.h, offset.v};
        for (bool layer : {true, false})
            ForEachRecord(layer, false, [&](PathTableFormat& p) {
                if (p.highlight && p.art)
                    if (SPErr e = Transforms().TransformArt(p.art, &m, 1, kTransformObjects)) QVException(e);
                return true;
            });
    });
}

void DirectArrowTracker(ADMItemRef item, ADMTrackerRef tracker) {
    sADMItem->SetCursorID(item, g->PluginRef, 129);
    // A failure ends the event without a message; what was applied stays.
    QVGuard([&] {
        ADMPoint p{};
        sADMTracker->GetPoint(tracker, &p);
        const int32_t action = sADMTracker->GetAction(tracker);
        if (action == kADMButtonDownAction) {
            QVException(Screen2PathPoint(p, sDirect.startPoint));
            sDirect.startBounds = PlottedSheetBounds();
            sDirect.startOriginH = g->ObjectHOrigin;
            sDirect.startOriginV = g->ObjectVOrigin;
            bool found = false, already = false;
            AIArtHandle art = nullptr;
            QVException(GetHitArt(found, art, already));
            sDirect.rangeSelect = !found;
            sDirect.dragging = found;
            sDirect.saveOffset = AIRealPoint{0, 0};
            // A press on a picked piece keeps the whole selection for the drag.
            if (found && !already) {
                ResetHitInfo();
                SetHitInfo(art);
            }
            gArtView.DragRectShown = true;
            gArtView.DragRect = ArtViewRect{p.h, p.v, p.h, p.v};
        }
        if (action == kADMButtonUpAction) {
            if (sDirect.rangeSelect) {
                AIRealPoint end{};
                QVException(Screen2PathPoint(p, end));
                ResetHitInfo();
                sDirect.rangeSelect = false;
                QVException(SetHitArtByRange(AIRealRect{sDirect.startPoint.h, sDirect.startPoint.v, end.h, end.v}));
            }
            sDirect.dragging = false;
            gArtView.DragRectShown = false;
            // The band goes and the new selection shows.
            RedrawView();
            return;
        }
        if (!sADMTracker->GetMouseState(tracker)) return;
        if (sDirect.dragging) {
            AIRealPoint now{};
            QVException(Screen2PathPoint(p, now));
            const AIRealPoint step{now.h - sDirect.startPoint.h - sDirect.saveOffset.h,
                                   now.v - sDirect.startPoint.v - sDirect.saveOffset.v};
            QVException(MoveLimitCheck(step));
            sDirect.saveOffset.h += step.h;
            sDirect.saveOffset.v += step.v;
            if (step.h != 0 || step.v != 0) QVException(MoveArt(step));
            // The layout's position follows the plotted art, so the rest stays put on the sheet.
            const AIRealRect B = PlottedSheetBounds();
            g->ObjectHOrigin = static_cast<float>(sDirect.startOriginH + (B.left - sDirect.startBounds.left));
            g->ObjectVOrigin = static_cast<float>(sDirect.startOriginV + (B.top - sDirect.startBounds.top));
            CalcObjectSize(192);
            ShowPlacedValues();
        } else {
            gArtView.DragRect.right = p.h;
            gArtView.DragRect.bottom = p.v;
        }
        RedrawView();
    });
}
