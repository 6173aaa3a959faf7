// Cutting order of one pass. The two exchange sorts of the order are done as
// stable sorts, which give the same order: neighbours of different groups are
// never exchanged, so each run of one group is sorted on its own.
#include "plot/ArtSort.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ErrorCodes.h"
#include "core/Units.h"
#include "core/HostSuites.h"
#include "plot/HeadTrail.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/NearestStart.h"
#include "plot/NestedBounds.h"
#include "plot/PathControl.h"
#include "core/SettingPredicates.h"
#include "core/PlotProgress.h"
#include "plot/UniqueNearest.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

bool IsClosed(AIArtHandle art) {
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    return closed;
}

int32_t SegmentCount(AIArtHandle art) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(art, &count));
    return count;
}

AIRealPoint AnchorOf(const AIRealMatrix* matrix, AIArtHandle art, int32_t segment) {
    AIPathSegment s{};
    QVException(sAIPath->GetPathSegments(art, segment, 1, &s));
    return MatrixXformPoint(*matrix, s.p);
}

// records[k] = records as they were [order[k]], in place: a second list of a
// large plot's records would be a tenth of its memory. Each cycle of the
// order is followed once, one record held aside; order is used up.
void PermuteRecords(SortData* records, std::vector<int32_t>& order) {
    const auto n = static_cast<int32_t>(order.size());
    for (int32_t k = 0; k < n; ++k) {
        if (order[static_cast<size_t>(k)] < 0) continue;
        const SortData held = records[k];
        for (int32_t j = k;;) {
            const int32_t from = order[static_cast<size_t>(j)];
            order[static_cast<size_t>(j)] = -1;
            if (from == k) {
                records[j] = held;
                break;
            }
            records[j] = records[from];
            j = from;
        }
    }
}

// A stable sort of [first, last) that sorts indexes and then moves the
// records in place, so that its buffer is a few bytes a record, not a record.
template <class Less>
void StableSortRecords(SortList::iterator first, SortList::iterator last, Less less) {
    if (std::is_sorted(first, last, less)) return;
    std::vector<int32_t> order(static_cast<size_t>(last - first));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return less(first[a], first[b]); });
    PermuteRecords(&*first, order);
}

// Stable ascending sort by block within each run of equal group keys.
void BlockSort(SortList& list, bool eachGroup) {
    auto byBlock = [](const SortData& a, const SortData& b) { return a.sortBlock < b.sortBlock; };
    if (!eachGroup) {
        StableSortRecords(list.begin(), list.end(), byBlock);
        return;
    }
    auto first = list.begin();
    while (first != list.end()) {
        auto last = first;
        while (last != list.end() && last->groupKey == first->groupKey) ++last;
        StableSortRecords(first, last, byBlock);
        first = last;
    }
}

}  // namespace

ArtSortSettings ArtSortSettingsFromGlobals() {
    ArtSortSettings s;
    if (g == nullptr) return s;
    s.sort = g->SortFlg && IsModelSort();
    s.changeCutStart = g->ChangeCutStart;
    s.eachGroup = IsGlobalValueEachSortType();
    s.flatBed = IsModelFlatBed();
    s.rightBottomOrigin = IsGlobalValueRightBottomOrigin();
    return s;
}

AIRealPoint GetStartPoint(const AIRealMatrix* matrix, const SortData& record) {
    if (IsClosed(record.art)) return AnchorOf(matrix, record.art, record.startSegment);
    return AnchorOf(matrix, record.art, 0);
}

AIRealPoint GetEndPoint(const AIRealMatrix* matrix, const SortData& record) {
    if (IsClosed(record.art)) return AnchorOf(matrix, record.art, record.startSegment);
    return AnchorOf(matrix, record.art, SegmentCount(record.art) - 1);
}

float Distance(const AIRealMatrix* matrix, const SortData& record, const AIRealPoint& point) {
    return Distance(GetStartPoint(matrix, record), point);
}

int32_t ChangeCutStartToShortDistance(const AIRealMatrix* matrix, SortData& record, const AIRealPoint& point) {
    return QVGuard([&] {
        const int32_t count = SegmentCount(record.art);
        if (count <= 0) return;
        SegmentCount16(count);
        if (IsClosed(record.art)) {
            std::vector<AIPathSegment> segments(static_cast<size_t>(count));
            QVException(sAIPath->GetPathSegments(record.art, 0, count, segments.data()));
            int16_t best = 0;
            float bestDistance = 0;
            for (int32_t k = 0; k < count; ++k) {
                const float d = Distance(MatrixXformPoint(*matrix, segments[static_cast<size_t>(k)].p), point);
                if (k == 0 || d < bestDistance) {
                    best = static_cast<int16_t>(k);
                    bestDistance = d;
                }
            }
            if (best != 0) {
                QVException(OwnRecordArt(record));
                QVException(RotateStartSegment(record.art, best));
            }
        } else {
            const float toStart = Distance(AnchorOf(matrix, record.art, 0), point);
            const float toEnd = Distance(AnchorOf(matrix, record.art, count - 1), point);
            if (toStart > toEnd) {
                QVException(OwnRecordArt(record));
                QVException(sAIPath->ReversePathSegments(record.art));
            }
        }
    });
}

int64_t GetSortBlockNumberFor(const AIRealMatrix* matrix, AIArtHandle art, bool flatBed, bool rightBottomOrigin,
                              const AIRealPoint& origin, double sheetLength) {
    const double w = flatBed ? 2834645.75 : kSortBandWidth;
    const AIRealPoint p = AnchorOf(matrix, art, 0);
    const double oh = rightBottomOrigin ? origin.v : origin.h;
    const double ov = rightBottomOrigin ? origin.h : origin.v;
    const double x = p.h - oh;
    double y = std::max(0.0, p.v - ov);
    const double length = sheetLength;
    if (y > length) y = length - 1;
    const int64_t v = static_cast<int64_t>(std::trunc(static_cast<float>(length) / static_cast<float>(w))) + 1;
    const int64_t b = static_cast<int64_t>(std::trunc(x / w));
    const int64_t c = static_cast<int64_t>(std::trunc(y / w));
    return (b % 2 == 0) ? v * b + c : v * b + (v - c);
}

int64_t GetSortBlockNumber(const AIRealMatrix* matrix, AIArtHandle art) {
    const bool rightBottom = IsGlobalValueRightBottomOrigin();
    return GetSortBlockNumberFor(matrix, art, IsModelFlatBed(), rightBottom, GetPlotterOrigin(),
                                 rightBottom ? GetSheetWidth() : GetSheetHeight());
}

bool IsDataOutsideOfTomboArea(const SortList& list) {
    AIRealRect area = gPlotJob.TomboArea;
    const double grow = Millimetres(0.01);
    area.left -= grow;
    area.right += grow;
    area.bottom -= grow;
    area.top += grow;
    for (const SortData& record : list) {
        AIRealRect bounds{};
        if (sAIArt->GetArtBounds(record.art, &bounds) != kNoErr) return true;
        if (!RectInside(bounds, area)) return true;
    }
    return false;
}

namespace {

// Box tests per record the nesting check may spend before the run is scanned.
constexpr int64_t kNestingBudget = 64;

// One selection step's progress; true when the user cancelled.
bool SelectionProgress(int32_t h, int32_t n) {
    if (PlotProgressCancelled()) return true;
    // Two records leave one step, which counts as done.
    const int32_t percent =
        n > 2 ? static_cast<int32_t>(static_cast<float>(h) / static_cast<float>(n - 2) * 100.0f) : 100;
    PlotProgressText("<kSortMsg>", 1, &percent);
    PlotProgressUpdate(h, n > 2 ? n - 2 : 1);
    return false;
}

// Closed paths that hold every other path of the run but each other,
// outermost first (a frame round the sheet, the rectangle an ID-cut output
// adds). The scan never carries such a path on past an inner one, and from
// the front it gives way to the next place's path at once, so it is cut
// after all the others, which take the order they take without it. Two
// closed paths of one extent hold each other: neither is one.
std::vector<int32_t> EnclosingFrames(const std::vector<AIRealRect>& bounds, const std::vector<char>& closed) {
    constexpr size_t kMostFrames = 8;
    const size_t n = bounds.size();
    std::vector<int32_t> frames;
    std::vector<char> out(n);
    while (frames.size() < kMostFrames && frames.size() + 1 < n) {
        // Only the widest closed path (then the tallest) can hold all the others.
        int32_t frame = -1;
        double width = 0, height = 0;
        for (size_t k = 0; k < n; ++k) {
            if (out[k] || !closed[k]) continue;
            const double w = bounds[k].right - bounds[k].left, t = bounds[k].top - bounds[k].bottom;
            if (frame < 0 || w > width || (w == width && t > height)) {
                frame = static_cast<int32_t>(k);
                width = w;
                height = t;
            }
        }
        if (frame < 0) break;
        const AIRealRect& outer = bounds[static_cast<size_t>(frame)];
        bool holds = true;
        for (size_t k = 0; k < n && holds; ++k)
            if (!out[k] && static_cast<int32_t>(k) != frame)
                holds = RectInside(bounds[k], outer) && !(closed[k] && RectInside(outer, bounds[k]));
        if (!holds) break;
        out[static_cast<size_t>(frame)] = 1;
        frames.push_back(frame);
    }
    return frames;
}

// The nearest-start selection when starts stay where they are (no start
// moving): the same exchanges as the scan over all remaining records, on
// starts read once. A run is the stretch of the list the scan of one step
// covers: one block on roll models, one group with the each-group sort type.
// On a flatbed a closed path may pull a path inside it forward, which no
// distance search sees; runs where some path lies inside a closed one take
// the place walk with the inner-shape exchange, unless only closed paths
// round all the others (EnclosingFrames) do.
void SelectNearestStarts(const AIRealMatrix* matrix, SortList& list, const ArtSortSettings& s, AIRealPoint position,
                         uint8_t* cancelled) {
    const int32_t n = static_cast<int32_t>(list.size());
    auto sameRun = [&](int32_t a, int32_t b) {
        const SortData& x = list[static_cast<size_t>(a)];
        const SortData& y = list[static_cast<size_t>(b)];
        return !(s.eachGroup && x.groupKey != y.groupKey) && !(!s.flatBed && x.sortBlock != y.sortBlock);
    };
    // Starts, ends and closed flags of one run at a time, and its order (place
    // -> record as collected), indexed from its first place: a large plot's
    // runs are short beside its list.
    std::vector<AIRealPoint> start, end;
    std::vector<char> closed;
    std::vector<int32_t> order;
    int32_t h = 0;
    bool stopped = false;
    while (h + 1 < n && !stopped) {
        int32_t e = h + 1;
        while (e < n && sameRun(h, e)) ++e;
        const int32_t runStart = h;
        const auto size = static_cast<size_t>(e - h);
        start.resize(size);
        end.resize(size);
        closed.resize(size);
        order.resize(size);
        std::iota(order.begin(), order.end(), 0);
        for (size_t k = 0; k < size; ++k) {
            const SortData& r = list[static_cast<size_t>(runStart) + k];
            closed[k] = IsClosed(r.art);
            start[k] = AnchorOf(matrix, r.art, closed[k] ? r.startSegment : 0);
            end[k] = closed[k] ? start[k] : AnchorOf(matrix, r.art, SegmentCount(r.art) - 1);
        }
        bool scan = false;
        std::vector<AIRealRect> bounds;
        if (s.flatBed)
            for (size_t k = 0; k < size && !scan; ++k) scan = closed[k] != 0;
        // With closed paths round all the others (frames), the others' places
        // (indexes from the run's first) that the distance order takes.
        std::vector<int32_t> frames, members;
        if (scan) {
            bounds.resize(size);
            for (int32_t k = h; k < e; ++k)
                QVException(
                    sAIArt->GetArtBounds(list[static_cast<size_t>(k)].art, &bounds[static_cast<size_t>(k - h)]));
            // Without a path inside a closed one the inner-shape exchange never
            // happens, and the order is the nearest-start order of a roll.
            scan = AnyBoundsInsideClosed(bounds, closed, kNestingBudget * (e - h));
            if (scan) frames = EnclosingFrames(bounds, closed);
            if (!frames.empty()) {
                std::vector<char> framed(size);
                for (const int32_t f : frames) framed[static_cast<size_t>(f)] = 1;
                std::vector<AIRealRect> inner;
                std::vector<char> innerClosed;
                for (size_t k = 0; k < size; ++k)
                    if (!framed[k]) {
                        members.push_back(static_cast<int32_t>(k));
                        inner.push_back(bounds[k]);
                        innerClosed.push_back(closed[k]);
                    }
                scan = AnyBoundsInsideClosed(inner, innerClosed, kNestingBudget * (e - h));
                if (scan) frames.clear();
            }
            if (!scan) bounds = {};
        }
        if (scan) {
            NearestStartRun run(start);
            run.SetNesting(bounds, closed);
            for (; h < e && h + 1 < n; ++h) {
                if (SelectionProgress(h, n)) {
                    stopped = true;
                    break;
                }
                run.Select(h - runStart, position);
                position = end[static_cast<size_t>(run.RecordAt(h - runStart))];
            }
            for (int32_t k = runStart; k < e; ++k)
                order[static_cast<size_t>(k - runStart)] = run.RecordAt(k - runStart);
        } else {
            std::vector<AIRealPoint> framedStarts;
            for (const int32_t k : members) framedStarts.push_back(start[static_cast<size_t>(k)]);
            const std::vector<AIRealPoint>& runStarts = frames.empty() ? start : framedStarts;
            const auto member = [&](int32_t r) { return frames.empty() ? r : members[static_cast<size_t>(r)]; };
            const int32_t last = runStart + static_cast<int32_t>(runStarts.size());
            // While a step's nearest start is the only one, the pick needs no
            // places. At a step where starts are equally near the places decide:
            // the place walk, kept from one such step to the next, first takes
            // the steps since its last one from their heads (the places of a step
            // are those every earlier step's exchanges left), then picks.
            UniqueNearestRun greedy(runStarts);
            std::optional<NearestStartRun> walk;
            std::vector<AIRealPoint> heads;
            int32_t walked = 0;  // steps the walk has taken
            for (; h < last && !stopped; ++h) {
                if (h + 1 < n && SelectionProgress(h, n)) {
                    stopped = true;
                    break;
                }
                const int32_t k = h - runStart;
                heads.push_back(position);
                int32_t r = greedy.TakeNearest(position);
                if (r < 0) {
                    if (!walk) walk.emplace(runStarts);
                    for (; walked <= k; ++walked) {
                        // The catching up can be long: the cancel is still heard.
                        if (walked < k && SelectionProgress(h, n)) {
                            stopped = true;
                            break;
                        }
                        walk->Select(walked, heads[static_cast<size_t>(walked)]);
                    }
                    if (stopped) break;
                    r = walk->RecordAt(k);
                    greedy.Take(r);
                }
                order[static_cast<size_t>(k)] = member(r);
                position = end[static_cast<size_t>(member(r))];
            }
            if (stopped) {
                int32_t k = h - runStart;
                for (int32_t r = 0; k < last - runStart; ++r)
                    if (!greedy.Taken(r)) order[static_cast<size_t>(k++)] = member(r);
                for (auto f = frames.rbegin(); f != frames.rend(); ++f) order[static_cast<size_t>(k++)] = *f;
            } else {
                // Innermost frame first; each step the scan passes over them.
                for (auto f = frames.rbegin(); f != frames.rend(); ++f, ++h) {
                    if (h + 1 < n && SelectionProgress(h, n)) {
                        stopped = true;
                        for (; f != frames.rend(); ++f) order[static_cast<size_t>(h++ - runStart)] = *f;
                        break;
                    }
                    order[static_cast<size_t>(h - runStart)] = *f;
                    position = end[static_cast<size_t>(*f)];
                }
            }
        }
        PermuteRecords(list.data() + runStart, order);
    }
    if (stopped) *cancelled = 1;
}

// Start moving: each step moves every remaining start of the run to its
// anchor nearest the head (an open path: to its nearer end), and the nearest
// start goes first. The distance a record is compared by is that of its
// nearest anchor whatever its rotation, so while one record is nearest at each
// step the order is greedy nearest-first over the anchors. Where a start ends
// depends on its rotation only when anchors are equally near (a path's closing
// anchor repeating its first, say): a move takes, of the anchors nearest the
// head, the first at or after the current start in the path's order. So the
// last move with a single nearest anchor decides, and each later stretch of
// moves with the same nearest anchors acts as one move; the trail of heads
// finds where such a stretch began without looking at every step.
struct MovingShape {
    std::vector<AIRealPoint>
        points;  // transformed, as read after the first move: closed the anchors, open its two ends
    bool closed = false;
};

// Anchors (indexes into points, in order) at the smallest distance from p.
void NearestAnchors(const MovingShape& shape, const AIRealPoint& p, std::vector<int32_t>& nearest) {
    nearest.clear();
    float best = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(shape.points.size()); ++k) {
        const float d = Distance(shape.points[static_cast<size_t>(k)], p);
        if (nearest.empty() || d < best) {
            nearest.assign(1, k);
            best = d;
        } else if (d == best) {
            nearest.push_back(k);
        }
    }
}

// The start after a move toward a head whose nearest anchors are `nearest`,
// as ChangeCutStartToShortDistance makes it (an open path reverses only when
// its start is strictly farther).
int32_t MoveAmong(const std::vector<int32_t>& nearest, int32_t from) {
    const auto it = std::lower_bound(nearest.begin(), nearest.end(), from);
    return it == nearest.end() ? nearest.front() : *it;
}

bool SameSinglePoint(const AIRealPoint& a, const AIRealPoint& b) {
    return static_cast<float>(a.h) == static_cast<float>(b.h) && static_cast<float>(a.v) == static_cast<float>(b.v);
}

// Whether the shape's anchors at `at` are nearer to head than all its others.
bool AloneNearest(const MovingShape& shape, const AIRealPoint& at, const AIRealPoint& head) {
    const float d = Distance(at, head);
    for (const AIRealPoint& p : shape.points)
        if (!SameSinglePoint(p, at) && !(Distance(p, head) > d)) return false;
    return true;
}

// The same for every head in the box, with room for the rounding of the
// single-precision distances (a concave bound, so the corners decide).
bool AloneNearestIn(const MovingShape& shape, const AIRealPoint& at, const HeadTrail::Box& box) {
    constexpr double kRoom = 1e-5;
    const double ax = static_cast<float>(at.h), ay = static_cast<float>(at.v);
    const double xs[2] = {box.minX, box.maxX}, ys[2] = {box.minY, box.maxY};
    for (const AIRealPoint& p : shape.points) {
        if (SameSinglePoint(p, at)) continue;
        const double px = static_cast<float>(p.h), py = static_cast<float>(p.v);
        for (const double cx : xs)
            for (const double cy : ys) {
                const double toP = (cx - px) * (cx - px) + (cy - py) * (cy - py);
                const double toAt = (cx - ax) * (cx - ax) + (cy - ay) * (cy - ay);
                if (!((1 - kRoom) * toP > (1 + kRoom) * toAt)) return false;
            }
    }
    return true;
}

// The start of a shape (anchor 0 before the run) after its moves toward the
// heads of steps 0 .. k; false when the budget runs out.
bool SettledStart(const MovingShape& shape, const HeadTrail& trail, int32_t k, int32_t& start, int64_t& budget,
                  std::vector<std::vector<int32_t>>& moves) {
    size_t used = 0;  // moves[0, used): nearest anchors of the undecided stretches, latest first
    start = 0;
    for (int32_t t = k; t >= 0;) {
        if (--budget < 0) return false;
        if (used == moves.size()) moves.emplace_back();
        std::vector<int32_t>& nearest = moves[used];
        NearestAnchors(shape, trail.At(t), nearest);
        if (nearest.size() == 1) {
            start = nearest.front();
            break;
        }
        ++used;
        const AIRealPoint& at = shape.points[static_cast<size_t>(nearest.front())];
        bool onePoint = true;
        for (const int32_t a : nearest)
            onePoint = onePoint && SameSinglePoint(shape.points[static_cast<size_t>(a)], at);
        if (!onePoint) {
            --t;
            continue;
        }
        // The same anchors stay nearest, and the moves repeat this one, back to
        // the latest head where they were not alone nearest.
        t = trail.Latest(
            t - 1, [&](const HeadTrail::Box& box) { return AloneNearestIn(shape, at, box); },
            [&](const AIRealPoint& head) { return !AloneNearest(shape, at, head); });
    }
    for (size_t j = used; j-- > 0;) start = MoveAmong(moves[j], start);
    return true;
}

AIRealPoint EndOf(const MovingShape& shape, int32_t start) {
    return shape.points[static_cast<size_t>(shape.closed ? start : 1 - start)];
}

// Orders one run (places h0 .. h0 + size) without host calls per comparison;
// false when a start's moves cannot be followed back within the budget.
// While one record is nearest at a step, the greedy search picks it; where
// records are equally near, the place walk (brought up to the step from the
// heads of the steps it has not taken) picks as the scan's exchanges do.
// nesting: the records' bounds on a flatbed where the inner-shape exchange
// happens; the walk then picks at every step. starts: per record of the run,
// the anchor its cut starts at (open: 1 when reversed). reached: progress
// already shown. stopped: the user cancelled.
bool OrderMovingRun(const std::vector<MovingShape>& shapes, int32_t h0, int32_t n, int32_t reached,
                    AIRealPoint& position, std::vector<int32_t>& order, std::vector<int32_t>& starts, bool& stopped,
                    const std::vector<AIRealRect>* nesting = nullptr) {
    const int32_t m = static_cast<int32_t>(shapes.size());
    std::vector<AIRealPoint> points;
    std::vector<int32_t> first;
    first.reserve(static_cast<size_t>(m) + 1);
    for (const MovingShape& shape : shapes) {
        first.push_back(static_cast<int32_t>(points.size()));
        points.insert(points.end(), shape.points.begin(), shape.points.end());
    }
    first.push_back(static_cast<int32_t>(points.size()));
    std::optional<UniqueNearestRun> search;
    std::optional<NearestStartRun> places;
    if (nesting != nullptr) {
        places.emplace(points, first);
        std::vector<char> closed(shapes.size());
        for (size_t k = 0; k < shapes.size(); ++k) closed[k] = shapes[k].closed;
        places->SetNesting(*nesting, closed);
    } else search.emplace(points, first);
    HeadTrail trail(m);
    order.assign(static_cast<size_t>(m), -1);
    starts.assign(static_cast<size_t>(m), 0);
    int64_t budget = kNestingBudget * (static_cast<int64_t>(m) + 1);
    std::vector<std::vector<int32_t>> moves;
    int32_t walked = 0;  // steps the place walk has taken
    for (int32_t k = 0; k < m; ++k) {
        if (h0 + k + 1 < n && SelectionProgress(std::max(h0 + k, reached), n)) {
            stopped = true;
            return true;
        }
        trail.Append(position);
        int32_t r = search ? search->TakeNearest(position) : -1;
        if (r < 0) {
            if (!places) places.emplace(points, first);
            for (; walked <= k; ++walked) {
                // The catching up can be long: the cancel is still heard.
                if (walked < k && SelectionProgress(std::max(h0 + k, reached), n)) {
                    stopped = true;
                    return true;
                }
                places->Select(walked, trail.At(walked));
            }
            r = places->RecordAt(k);
            if (search) search->Take(r);
        }
        const MovingShape& shape = shapes[static_cast<size_t>(r)];
        int32_t start = 0;
        if (!SettledStart(shape, trail, k, start, budget, moves)) return false;
        order[static_cast<size_t>(k)] = r;
        starts[static_cast<size_t>(r)] = start;
        position = EndOf(shape, start);
    }
    return true;
}

// A move toward p from start `from`, as ChangeCutStartToShortDistance makes it.
int32_t MoveFrom(const MovingShape& shape, const AIRealPoint& p, int32_t from) {
    if (!shape.closed)
        return Distance(shape.points[static_cast<size_t>(from)], p) >
                       Distance(shape.points[static_cast<size_t>(1 - from)], p)
                   ? 1 - from
                   : from;
    const int32_t count = static_cast<int32_t>(shape.points.size());
    int32_t best = from;
    float bestDistance = Distance(shape.points[static_cast<size_t>(from)], p);
    for (int32_t k = 1; k < count; ++k) {
        const int32_t anchor = (from + k) % count;
        const float d = Distance(shape.points[static_cast<size_t>(anchor)], p);
        if (d < bestDistance) {
            best = anchor;
            bestDistance = d;
        }
    }
    return best;
}

// The scan itself on read-once anchors (and bounds on a flatbed), for a run
// whose starts the trail cannot settle: every start moved toward the head before each
// comparison, then the exchanges. The last record of the list is left for
// its final move.
void ScanMovingRun(const std::vector<MovingShape>& shapes, const std::vector<AIRealRect>& bounds, int32_t h0, int32_t n,
                   int32_t reached, AIRealPoint& position, std::vector<int32_t>& order, std::vector<int32_t>& starts,
                   bool& stopped) {
    const int32_t m = static_cast<int32_t>(shapes.size());
    order.resize(static_cast<size_t>(m));
    std::iota(order.begin(), order.end(), 0);
    starts.assign(static_cast<size_t>(m), 0);
    auto move = [&](int32_t r) {
        starts[static_cast<size_t>(r)] =
            MoveFrom(shapes[static_cast<size_t>(r)], position, starts[static_cast<size_t>(r)]);
    };
    auto distance = [&](int32_t r) {
        return Distance(shapes[static_cast<size_t>(r)].points[static_cast<size_t>(starts[static_cast<size_t>(r)])],
                        position);
    };
    for (int32_t k = 0; k < m && h0 + k + 1 < n; ++k) {
        if (SelectionProgress(std::max(h0 + k, reached), n)) {
            stopped = true;
            return;
        }
        // A second move toward the same head changes nothing, so each record of
        // the step is moved once: the first in place now, the others when met.
        int32_t& a = order[static_cast<size_t>(k)];
        move(a);  // also the run's last record, moved when the scan meets the next run
        float toA = distance(a);
        for (int32_t i = k + 1; i < m; ++i) {
            int32_t& b = order[static_cast<size_t>(i)];
            move(b);
            float toB = distance(b);
            if (toA > toB) {
                std::swap(a, b);
                std::swap(toA, toB);
            }
            if (!bounds.empty() && shapes[static_cast<size_t>(a)].closed &&
                RectInside(bounds[static_cast<size_t>(b)], bounds[static_cast<size_t>(a)])) {
                std::swap(a, b);
                std::swap(toA, toB);
            }
        }
        position = EndOf(shapes[static_cast<size_t>(a)], starts[static_cast<size_t>(a)]);
    }
}

// Start moving, run by run: the greedy order, the place walk at a step where
// two records are equally near (brought up to that step) or at every step (on
// a flatbed, where a run is a whole group) when some path lies inside a
// closed one, the inner shape going first there; the scan
// on read-once data when a start's moves cannot be followed back within the
// budget; scanStep, through the host, only for a run with a start kept
// elsewhere than its first anchor. True when the last record's start has had
// its last move.
template <class ScanStep>
bool SelectMovingStarts(const AIRealMatrix* matrix, SortList& list, const ArtSortSettings& s, AIRealPoint& position,
                        uint8_t* cancelled, ScanStep& scanStep) {
    const int32_t n = static_cast<int32_t>(list.size());
    auto sameRun = [&](int32_t a, int32_t b) {
        const SortData& x = list[static_cast<size_t>(a)];
        const SortData& y = list[static_cast<size_t>(b)];
        return !(s.eachGroup && x.groupKey != y.groupKey) && !(!s.flatBed && x.sortBlock != y.sortBlock);
    };
    bool lastMoved = false;
    int32_t h = 0;
    while (h + 1 < n) {
        int32_t e = h + 1;
        while (e < n && sameRun(h, e)) ++e;
        std::vector<MovingShape> shapes(static_cast<size_t>(e - h));
        bool readable = true;
        std::vector<AIPathSegment> segments;
        for (int32_t k = h; k < e; ++k) {
            const SortData& record = list[static_cast<size_t>(k)];
            MovingShape& shape = shapes[static_cast<size_t>(k - h)];
            shape.closed = IsClosed(record.art);
            const int32_t count = SegmentCount(record.art);
            // A start kept elsewhere than the first anchor is compared from there: scanned.
            if (record.startSegment != 0 || count <= 0) {
                readable = false;
                continue;
            }
            SegmentCount16(count);
            segments.resize(static_cast<size_t>(count));
            QVException(sAIPath->GetPathSegments(record.art, 0, count, segments.data()));
            if (shape.closed) {
                for (const AIPathSegment& segment : segments)
                    shape.points.push_back(MatrixXformPoint(*matrix, segment.p));
            } else {
                shape.points.push_back(MatrixXformPoint(*matrix, segments.front().p));
                shape.points.push_back(MatrixXformPoint(*matrix, segments.back().p));
            }
        }
        std::vector<AIRealRect> bounds;
        bool nested = false;
        if (readable && s.flatBed) {
            bounds.resize(static_cast<size_t>(e - h));
            std::vector<char> closed(static_cast<size_t>(e - h));
            for (int32_t k = h; k < e; ++k) {
                QVException(
                    sAIArt->GetArtBounds(list[static_cast<size_t>(k)].art, &bounds[static_cast<size_t>(k - h)]));
                closed[static_cast<size_t>(k - h)] = shapes[static_cast<size_t>(k - h)].closed;
            }
            nested = AnyBoundsInsideClosed(bounds, closed, kNestingBudget * (e - h));
        }
        std::vector<int32_t> order;
        std::vector<int32_t> starts;
        bool stopped = false, ordered = false;
        const AIRealPoint runPosition = position;
        int32_t reached = h;  // the progress bar does not go back while a run is ordered again
        auto done = [&] {
            return h +
                   static_cast<int32_t>(std::count_if(order.begin(), order.end(), [](int32_t r) { return r >= 0; }));
        };
        if (readable) {
            ordered =
                OrderMovingRun(shapes, h, n, reached, position, order, starts, stopped, nested ? &bounds : nullptr);
            if (!ordered) reached = std::max(reached, done());
        }
        bool lastLeft = false;  // the last record of the list still has its final move to make
        if (readable && !ordered) {
            position = runPosition;
            ScanMovingRun(shapes, bounds, h, n, reached, position, order, starts, stopped);
            ordered = true;
            lastLeft = e == n;
        }
        if (ordered) {
            if (stopped) {
                *cancelled = 1;
                return false;
            }
            for (int32_t k = h; k < e; ++k) {
                SortData& record = list[static_cast<size_t>(k)];
                const int32_t start = starts[static_cast<size_t>(k - h)];
                if (start == 0) continue;
                QVException(OwnRecordArt(record));
                if (shapes[static_cast<size_t>(k - h)].closed)
                    QVException(RotateStartSegment(record.art, static_cast<int16_t>(start)));
                else QVException(sAIPath->ReversePathSegments(record.art));
            }
            PermuteRecords(list.data() + h, order);
            lastMoved = e == n && !lastLeft;
            h = e;
            continue;
        }
        position = runPosition;
        for (; h < e && h + 1 < n; ++h) {
            if (SelectionProgress(h, n)) {
                *cancelled = 1;
                return false;
            }
            scanStep(h);
        }
    }
    return lastMoved;
}

}  // namespace

int32_t SortRecords(const AIRealMatrix* matrix, SortList& list, const ArtSortSettings& s, AIRealPoint position,
                    uint8_t* cancelled) {
    *cancelled = 0;
    const int32_t result = QVGuard([&] {
        if (!s.sort) return;
        const int32_t n = static_cast<int32_t>(list.size());
        BlockSort(list, s.eachGroup);
        if (s.flatBed)
            StableSortRecords(list.begin(), list.end(),
                              [](const SortData& a, const SortData& b) { return a.groupKey > b.groupKey; });
        if (s.changeCutStart)
            for (SortData& record : list)
                if (!s.flatBed || IsClosed(record.art))
                    QVException(ChangeCutStartToShortDistance(matrix, record, position));
        if (!s.changeCutStart) {
            SelectNearestStarts(matrix, list, s, position, cancelled);
            return;
        }

        // One selection step as the scan does it, each start moved toward the head
        // through the host before each comparison.
        auto scanStep = [&](int32_t h) {
            SortData* records = list.data();
            for (int32_t i = h + 1; i < n; ++i) {
                const bool otherGroup = s.eachGroup && records[i].groupKey != records[h].groupKey;
                const bool otherBlock = !s.flatBed && records[i].sortBlock != records[h].sortBlock;
                if (otherGroup || otherBlock) {
                    QVException(ChangeCutStartToShortDistance(matrix, records[h], position));
                    break;
                }
                QVException(ChangeCutStartToShortDistance(matrix, records[h], position));
                QVException(ChangeCutStartToShortDistance(matrix, records[i], position));
                if (Distance(matrix, records[h], position) > Distance(matrix, records[i], position))
                    std::swap(records[h], records[i]);
                if (s.flatBed && IsClosed(records[h].art)) {
                    AIRealRect outer{}, inner{};
                    QVException(sAIArt->GetArtBounds(records[h].art, &outer));
                    QVException(sAIArt->GetArtBounds(records[i].art, &inner));
                    if (RectInside(inner, outer)) std::swap(records[h], records[i]);
                }
            }
            position = GetEndPoint(matrix, records[h]);
        };
        // The last record's start already moved for good.
        const bool lastMoved = SelectMovingStarts(matrix, list, s, position, cancelled, scanStep);
        if (n > 0 && !lastMoved && !*cancelled)
            QVException(ChangeCutStartToShortDistance(matrix, list[static_cast<size_t>(n - 1)], position));
    });
    PlotProgressClose();
    return result;
}

int32_t ArtSort(const AIRealMatrix* matrix, SortList& list, uint8_t* cancelled) {
    *cancelled = 0;
    const int32_t result = QVGuard([&] {
        AIRealPoint start = GetPlotterOrigin();
        if (IsGlobalValueRightBottomOrigin()) std::swap(start.h, start.v);
        if (IsGlobalValueGravoHPGL() && IsGlobalValueTombo() && !gPlotJob.CutPreview &&
            IsDataOutsideOfTomboArea(list)) {
            Message3(kTomboOffscaleMsg);
            QVException(kQVUserCanceledErr);
        }
        QVException(SortRecords(matrix, list, ArtSortSettingsFromGlobals(), start, cancelled));
    });
    if (result != 0) PlotProgressClose();
    return result;
}
