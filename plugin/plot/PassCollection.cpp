// Work groups and the sort list of one pass.
#include "plot/PassCollection.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ErrorCodes.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "plot/CutConditionCommand.h"
#include "plot/HatchingBridge.h"
#include "plot/ArtSort.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "plot/PlotPipeline.h"
#include "plot/Router.h"
#include "plot/SpoolFile.h"
#include "plot/TomboRecognition.h"
#include "plot/TomboTags.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"

#include <AIArt.h>
#include <AIPathStyle.h>
#include <AIRealBezier.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

std::vector<WorkGroupPathSetList> vWorkGroupList;

namespace {

const AIRealBezierSuite& Bezier() {
    if (sAIRealBezier == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIRealBezierSuite*>(sAIRealBezier);
}

const AIPathStyleSuite& PathStyles() {
    if (sAIPathStyle == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
}

std::vector<AIPathSegment> Segments(AIArtHandle art) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(art, &count));
    std::vector<AIPathSegment> s(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(art, 0, count, s.data()));
    return s;
}

AIRealBezier BezierOf(const std::vector<AIPathSegment>& s, size_t k) {
    const AIPathSegment& a = s[k];
    const AIPathSegment& b = s[(k + 1) % s.size()];
    return AIRealBezier{a.p, a.out, b.in, b.p};
}

const char* ConditionOf(const char* entryCondition) {
    if (IsStateMediaOrToolSelectedList()) return entryCondition;
    if (IsGlobalValueNameSelectCutContionType()) return g->CutConditionName;
    return nullptr;
}

// A coating job draws its strokes at a condition's pitch: one taken from the
// plotter or from none hatches with the model's first condition.
const char* HatchingConditionOf(const char* name) {
    if (name != nullptr || !IsModelCoating()) return name;
    static char first[sizeof g->CutConditionName];
    const int16_t type = GetCutConditionType();
    if (GetCutConditionCount(type) <= 0) return nullptr;
    GetCutConditionName(type, 0, first, sizeof first);
    return first[0] != '\0' ? first : nullptr;
}

bool SortWithChangeCutStart() { return IsModelSort() && g->SortFlg && g->ChangeCutStart; }

// Coordinates beyond the plotter's range stop the job before anything
// computes with them (offsets, block numbers, distances of the order).
void CheckGroupPlotterRange(AIArtHandle group, const AIRealMatrix* matrix) {
    const float step = GetStepSize();
    for (AIArtHandle art = group; art != nullptr;) {
        AIArtHandle next = nullptr;
        QVException(NextArtInGroup(group, art, &next));
        int16_t type = 0;
        QVException(sAIArt->GetArtType(art, &type));
        if (type == kPathArt) QVException(CheckPlotterRange(art, *matrix, step));
        art = next;
    }
}

bool IsDesignatedLayerEntry(const LayerTableFormat& entry) {
    return std::strcmp(entry.title, g->DesignatedLayerName) == 0;
}
bool IsDesignatedLayerEntry(const ColorTableFormat&) { return false; }

// The art is one of the designated layer's arts or lies inside one. The
// colour table holds its own copies: their twins are the layer table's.
bool OnDesignatedLayer(AIArtHandle art) {
    for (int16_t i = 0; i < g->LayerTableCount; ++i) {
        const LayerTableFormat& layer = g->LayerTable[i];
        if (!IsDesignatedLayerEntry(layer)) continue;
        for (AIArtHandle a = art; a != nullptr;) {
            for (int32_t j = 0; j < layer.pathCount; ++j)
                if (layer.paths[j].art == a) return true;
            if (sAIArt->GetArtParent(a, &a) != kNoErr) break;
        }
    }
    return false;
}

// The paths a table gives the list, as far as its entries tell: the list is
// made that long at once, not grown by doubling (a large plot's list is a
// tenth of its memory, and each doubling held the old list beside the new).
template <class Entry>
size_t PathsOfEntries(const Entry* table, int32_t count) {
    size_t paths = 0;
    for (int32_t e = 0; table != nullptr && e < count; ++e)
        if (table[e].on || IsStateTomboCrossCut()) paths += static_cast<size_t>(std::max(table[e].pathCount, 0));
    return paths;
}

void CheckConditionName(const char* conditionName) {
    if ((conditionName != nullptr && !IsValidCutConditionName(conditionName)) ||
        (IsModelMiling() && conditionName == nullptr))
        QVException(kQVCutConditionNameNotFoundErr);
}

// A closed path of two or more anchors: turned, it keeps its first anchor and
// walks the others backwards, which the way out can do on the path as it is.
bool IsTurnedInPlace(AIArtHandle art) {
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    int32_t count = 0;
    if (closed) QVException(sAIPath->GetPathSegmentCount(art, &count));
    return closed && count >= 2;
}

// A record per path, in the order eachPath gives them, turned and started as
// the settings ask. shared: the paths are a table's copies, read in place.
template <class EachPath>
void StoreRecords(const EachPath& eachPath, bool shared, const char* conditionName, const AIRealMatrix* matrix,
                  int32_t groupKey, SortList& list) {
    const bool sortChangesStart = SortWithChangeCutStart();
    const bool turn = !sortChangesStart && IsModelOptimizeCutDirect() && g->OptimizeCutDirect;
    const bool optimizeStart = !sortChangesStart && IsModelOptimizeStart() && g->OptimizeStart;
    eachPath([&](AIArtHandle art) {
        SortData record;
        record.art = art;
        record.sharedArt = shared ? 1 : 0;
        if (turn && IsClockwisePathMirrorCare(art)) {
            // Read turned until a step writes the path: every step before the
            // way out reads only its first anchor and its bounds, which the
            // turn keeps. A start chosen now is chosen on the turned path.
            if (shared && !optimizeStart && IsTurnedInPlace(art)) {
                record.readTurned = 1;
            } else {
                QVException(OwnRecordArt(record));
                QVException(ReverseClosedPath(record.art));
            }
        }
        int16_t start = 0;
        if (optimizeStart) QVException(OptimizeStartSegment(record.art, matrix, &start));
        record.sortBlock = GetSortBlockNumber(matrix, record.art);
        record.groupKey = groupKey;
        record.startSegment = start;
        record.conditionName = conditionName;
        list.push_back(record);
    });
}

template <class EachPath>
void StoreSharedSortList(const EachPath& eachPath, const char* conditionName, const AIRealMatrix* matrix,
                         int32_t groupKey, SortList& list) {
    CheckConditionName(conditionName);
    const float step = GetStepSize();
    // Each path is checked before its record is made: a path beyond the
    // plotter's range stops the job before any step computes with it.
    StoreRecords(
        [&](auto&& use) {
            eachPath([&](AIArtHandle art) {
                QVException(CheckPlotterRange(art, *matrix, step));
                use(art);
            });
        },
        true, conditionName, matrix, groupKey, list);
}

// Whether the pass reads the table's copies in place: milling makes the
// closed paths of a group one compound and offsets it, coating hatches its
// group and an ID cut hands its group on, so those get copies of their own.
bool ReadsTableInPlace() { return !IsModelMiling() && !IsModelCoating() && !gPlotJob.IDCutOutput; }

// One work group per entry, or one for all, over a table of entries.
template <class Entry>
void CollectTable(const AIRealMatrix* matrix, Entry* table, int32_t count, SortList& list) {
    const bool oneGroup = IsModelMiling() && !IsStateMediaSelectedList();
    const bool coating = IsModelCoating();
    const bool perEntry = !oneGroup && (!coating || IsStateMediaOrToolSelectedList());
    const bool inPlace = ReadsTableInPlace();
    AIArtHandle shared = nullptr;
    if (!perEntry) QVException(CreateWorkGroupOnWorkLayer(&shared));
    for (int32_t e = count - 1; e >= 0; --e) {
        Entry& entry = table[e];
        if (!(entry.on || IsStateTomboCrossCut())) continue;
        if (coating) {
            vWorkGroupList.clear();
            for (int32_t p = entry.pathCount - 1; p >= 0; --p) vWorkGroupList.push_back({entry.paths[p].art, 0});
        }
        // The marks drawn on the designated layer are read, not cut.
        if (!coating && IsDesignatedLayerMode() && IsDesignatedLayerEntry(entry)) continue;
        auto eachPlotPath = [&](auto&& use) {
            for (int32_t p = entry.pathCount - 1; p >= 0; --p) {
                AIArtHandle art = entry.paths[p].art;
                if (!coating && IsDesignatedLayerMode() &&
                    (OnDesignatedLayer(art) || (entry.paths[p].twin && OnDesignatedLayer(entry.paths[p].twin))))
                    continue;
                if (IsPlotPath(art, matrix)) use(art);
            }
        };
        // In place only per entry: the one shared group is milling's or coating's.
        if (perEntry && inPlace) {
            StoreSharedSortList(eachPlotPath, ConditionOf(entry.conditionName), matrix, e, list);
            continue;
        }
        AIArtHandle group = shared;
        if (perEntry) QVException(CreateWorkGroupOnWorkLayer(&group));
        eachPlotPath([group](AIArtHandle art) { QVException(CopyPathIntoWorkGroup(group, art)); });
        if (coating) vWorkGroupList.clear();
        if (perEntry) QVException(StoreSortList(group, ConditionOf(entry.conditionName), matrix, e, list));
    }
    if (!perEntry) {
        if (oneGroup) QVException(StoreSortList(shared, ConditionOf(nullptr), matrix, -1, list));
        else if (const char* condition = HatchingConditionOf(ConditionOf(nullptr)))
            QVException(StoreSortList(shared, condition, matrix, 0, list));
    }
}

// The current tile: every art of its entry in one work group, the tiling
// having already kept only what the tile cuts.
void CollectTile(const AIRealMatrix* matrix, SortList& list) {
    const int32_t t = gPlotDlg.CurrentTile;
    if (!g->TileTable || t < 0 || t >= g->TileCount) return;
    const TileTableFormat& tile = g->TileTable[t];
    AIArtHandle group = nullptr;
    QVException(CreateWorkGroupOnWorkLayer(&group));
    for (int32_t p = tile.pathCount - 1; p >= 0; --p) QVException(CopyPathIntoWorkGroup(group, tile.paths[p].art));
    const char* condition = IsGlobalValueNameSelectCutContionType() ? g->CutConditionName : nullptr;
    QVException(StoreSortList(group, HatchingConditionOf(condition), matrix, 0, list));
}

}  // namespace

int32_t CreateWorkGroupOnWorkLayer(AIArtHandle* group) {
    return QVGuard([&] {
        AIArtHandle root = nullptr;
        QVException(sAIArt->GetFirstArtOfLayer(GetWorkLayer(), &root));
        QVException(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, root, group));
    });
}

int32_t CreateWorkPathOnWorkLayer(AIArtHandle* path) {
    return QVGuard([&] {
        AIArtHandle root = nullptr;
        QVException(sAIArt->GetFirstArtOfLayer(GetWorkLayer(), &root));
        QVException(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, root, path));
    });
}

int32_t CopyPathIntoWorkGroup(AIArtHandle group, AIArtHandle art) {
    return QVGuard([&] {
        AIArtHandle copy = nullptr;
        if (!IsModelCoating()) {
            QVException(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
            if (!IsModelMiling() || gPlotJob.IDCutOutput) return;
            AIBoolean closed = false;
            QVException(sAIPath->GetPathClosed(copy, &closed));
            if (!closed) return;
            // The closed copies of a group form one compound path with holes,
            // which the router offset treats as one part.
            AIPathStyle style{};
            QVException(PathStyles().GetPathStyle(copy, &style));
            style.fillPaint = false;
            QVException(PathStyles().SetPathStyle(copy, &style));
            AIArtHandle compound = nullptr;
            QVException(sAIArt->GetArtFirstChild(group, &compound));
            int16_t type = 0;
            if (compound != nullptr) QVException(sAIArt->GetArtType(compound, &type));
            if (type != kCompoundPathArt)
                QVException(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnTop, group, &compound));
            QVException(sAIArt->ReorderArt(copy, kPlaceInsideOnBottom, compound));
            return;
        }
        auto find = [](AIArtHandle a) -> WorkGroupPathSetList* {
            for (auto& item : vWorkGroupList)
                if (item.art == a) return &item;
            return nullptr;
        };
        if (WorkGroupPathSetList* item = find(art); item != nullptr && item->copied) return;
        AIArtHandle parent = nullptr, grand = nullptr;
        int16_t parentType = 0, grandType = 0;
        QVException(sAIArt->GetArtParent(art, &parent));
        if (parent != nullptr) {
            QVException(sAIArt->GetArtType(parent, &parentType));
            QVException(sAIArt->GetArtParent(parent, &grand));
            if (grand != nullptr) QVException(sAIArt->GetArtType(grand, &grandType));
        }
        if (parentType == kCompoundPathArt || (parentType == kGroupArt && grandType == kCompoundPathArt)) {
            AIArtHandle compound = nullptr;
            QVException(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, group, &compound));
            AIArtHandle child = nullptr;
            QVException(sAIArt->GetArtFirstChild(parent, &child));
            while (child != nullptr) {
                int16_t type = 0;
                QVException(sAIArt->GetArtType(child, &type));
                if (type == kPathArt) {
                    QVException(sAIArt->DuplicateArt(child, kPlaceInsideOnBottom, compound, &copy));
                    if (WorkGroupPathSetList* item = find(child)) item->copied = 1;
                }
                QVException(sAIArt->GetArtSibling(child, &child));
            }
            return;
        }
        QVException(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
        if (WorkGroupPathSetList* item = find(art)) item->copied = 1;
    });
}

namespace {

bool SeparatedAreasPlotted() {
    return IsStatePlotSeparationTombo() && IsGlobalValueTombo() && g->Tombo.TomboSepAreaCount > 0;
}

AIRealRect ArtBounds(AIArtHandle art) {
    AIRealRect b{};
    QVException(sAIArt->GetArtBounds(art, &b));
    return b;
}

}  // namespace

bool IsOverlapCutArea(AIArtHandle art) {
    const AIRealRect a = ArtBounds(art), area = SelectedTomboSepArea();
    return a.left <= area.right && area.left <= a.right && a.bottom <= area.top && area.bottom <= a.top;
}

bool IsTargetTomboLine(AIArtHandle art, const AIRealMatrix* matrix) {
    AIRealRect r{};
    MatrixXformRect(*matrix, SeparatedAreasPlotted() ? SelectedTomboSepArea() : gPlotJob.TomboArea, r);
    SwapRealRect(r);
    const AIRealRect b = ArtBounds(art);
    const AIRealPoint c = MatrixXformPoint(*matrix, AIRealPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    // Within one plotter unit of a corner, in both axes.
    const double unit = GetStepSize() / kMmPerPoint;
    auto at = [&](AIReal x, AIReal y) { return std::fabs(c.h - x) < unit && std::fabs(c.v - y) < unit; };
    if (IsGlobalValueTomboKTSearchType1()) return at(r.left, r.top);
    if (IsGlobalValueTomboKTSearchType2A()) return at(r.left, r.top) || at(r.left, r.bottom);
    if (IsGlobalValueTomboKTSearchType4())
        return at(r.left, r.top) || at(r.left, r.bottom) || at(r.right, r.top) || at(r.right, r.bottom);
    return false;
}

int32_t CreateCrossCutArt(AIArtHandle group, AIArtHandle* first, AIArtHandle* second, const AIRealPoint& point) {
    return QVGuard([&] {
        constexpr AIReal d = 28.34645652770996f;  // 10 mm each way
        auto line = [group](AIArtHandle* art, AIRealPoint a, AIRealPoint b) {
            QVException(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, group, art));
            AIPathSegment s[2] = {};
            s[0].p = s[0].in = s[0].out = a;
            s[1].p = s[1].in = s[1].out = b;
            s[0].corner = s[1].corner = 1;
            QVException(sAIPath->InsertPathSegments(*art, 0, 2, s));
        };
        line(first, {point.h - d, point.v + d}, {point.h + d, point.v - d});
        line(second, {point.h - d, point.v - d}, {point.h + d, point.v + d});
    });
}

bool IsPlotPath(AIArtHandle art, const AIRealMatrix* matrix) {
    if (IsStateTomboCrossCut())
        return (MatchTomboName(art, kSquareTomboLinTag) || MatchTomboName(art, kCircleTomboLinTag)) &&
               IsTargetTomboLine(art, matrix);
    if (IsGlobalValueTombo() && IsTomboArt(art, true)) return false;
    if (SeparatedAreasPlotted() && !IsOverlapCutArea(art)) return false;
    return true;
}

double PathLength(AIArtHandle art) {
    const std::vector<AIPathSegment> s = Segments(art);
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    if (s.size() < 2) return 0;
    const size_t pieces = closed ? s.size() : s.size() - 1;
    double length = 0;
    for (size_t k = 0; k < pieces; ++k) {
        AIRealBezier b = BezierOf(s, k);
        length += Bezier().BezierLength(&b, 0.01);
    }
    return length;
}

double RecordLength(const SortData& record) { return PathLength(record.art); }

int32_t OptimizeStartSegment(AIArtHandle art, const AIRealMatrix* matrix, int16_t* start) {
    *start = 0;
    return QVGuard([&] {
        AIBoolean closed = false;
        QVException(sAIPath->GetPathClosed(art, &closed));
        if (!closed) return;
        const std::vector<AIPathSegment> s = Segments(art);
        const int16_t n = SegmentCount16(static_cast<int32_t>(s.size()));
        if (n < 2) return;
        int16_t best = -1;
        bool bestStraight = false;
        double bestLength = 0;
        for (int16_t k = 0; k < n; ++k) {
            AIRealBezier current = BezierOf(s, static_cast<size_t>(k));
            AIRealBezier previous = BezierOf(s, static_cast<size_t>(PreSegmentNumber(k, n)));
            Bezier().BezierTransform(&current, matrix);
            Bezier().BezierTransform(&previous, matrix);
            const double angle = CalcAngleOfBezier(previous, current);
            if (std::fabs(angle - kPi) < 0.1745329350233078) continue;
            const bool straight = IsStraightLine(current);
            const double length = Bezier().BezierLength(&current, 0.01);
            if (best < 0 || (straight && !bestStraight) || (straight == bestStraight && length > bestLength)) {
                best = k;
                bestStraight = straight;
                bestLength = length;
            }
        }
        if (best < 0) best = 0;
        *start = IsModelMiling() ? NextSegmentNumber(best, n) : best;
    });
}

int32_t StoreSortList(AIArtHandle group, const char* conditionName, const AIRealMatrix* matrix, int32_t groupKey,
                      SortList& list) {
    return QVGuard([&] {
        CheckConditionName(conditionName);
        CheckGroupPlotterRange(group, matrix);
        if (IsModelMiling() && !gPlotJob.UnprocessedPreview) {
            float diameter = 0;
            if (conditionName != nullptr) QVException(GetFloatConditionItemValue(conditionName, 0, 9, &diameter));
            QVException(RouterOffset(group, matrix, diameter * 0.5f, IsModelReverseInOutSide() && g->ReverseOffset,
                                     diameter == -1));
            SetRouterToolWidth(diameter);
        }
        if (IsModelCoating() && !gPlotJob.UnprocessedPreview) QVException(HatchWorkGroup(group, conditionName));
        auto eachPathOfGroup = [group](auto&& use) {
            for (AIArtHandle art = group; art != nullptr;) {
                AIArtHandle next = nullptr;
                QVException(NextArtInGroup(group, art, &next));
                int16_t type = 0;
                QVException(sAIArt->GetArtType(art, &type));
                if (type == kPathArt) use(art);
                art = next;
            }
        };
        StoreRecords(eachPathOfGroup, false, conditionName, matrix, groupKey, list);
    });
}

int32_t SetSortData(const AIRealMatrix* matrix, SortList& list) {
    return QVGuard([&] {
        list.clear();
        if (IsGlobalValueLayerList()) {
            list.reserve(PathsOfEntries(g->LayerTable, g->LayerTableCount));
            CollectTable(matrix, g->LayerTable, g->LayerTableCount, list);
        } else if (IsGlobalValueColorList()) {
            list.reserve(PathsOfEntries(g->ColorTable, g->ColorTableCount));
            CollectTable(matrix, g->ColorTable, g->ColorTableCount, list);
        } else {
            CollectTile(matrix, list);
        }
        if (IsStateTomboCrossCut()) {
            // Marks known by their art tags bring their own cross lines; others get crosses at the corners.
            AIRealRect rect{};
            int32_t size = 0;
            const TomboRecognitionState kept = gTomboRecog;
            const bool tagged = GetTagTomboBoundsAndSize(&rect, &size) == 0;
            gTomboRecog = kept;
            if (!tagged) {
                QVException(GetTomboBoundsAndSize(&rect, &size));
                AIArtHandle group = nullptr;
                QVException(CreateWorkGroupOnWorkLayer(&group));
                for (const AIRealPoint corner :
                     {AIRealPoint{rect.left, rect.bottom}, AIRealPoint{rect.left, rect.top},
                      AIRealPoint{rect.right, rect.top}, AIRealPoint{rect.right, rect.bottom}}) {
                    AIArtHandle first = nullptr, second = nullptr;
                    QVException(CreateCrossCutArt(group, &first, &second, corner));
                }
                QVException(StoreSortList(group, nullptr, matrix, 1, list));
            }
        }
        if (list.empty() && (!IsStateTomboRectCut() || gPlotJob.CutPreview)) QVException(kQVNoDataErr);
    });
}
