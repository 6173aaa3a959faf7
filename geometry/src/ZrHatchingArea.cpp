// The areas that the hatching orders walk one after another: the bounding
// boxes of the target shapes (merged when they touch), the x positions where
// an outline turns back, and the mesh cells an area is cut into. No ordering
// here; ZrHatchingSort.cpp decides what is drawn first.
#include "ZrHatching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr double kTangentStep = 0.01;
constexpr double kTangentMergeGap = 0.011;
constexpr double kColumnOverhang = 1.0;

bool IsRemoved(const ZRRECT& r) { return r == ZRRECT{}; }
bool Within(double v, double lo, double hi) { return lo <= v && v <= hi; }

// Whether p merges with q: one of p's bottom and top within q's height and
// one of its left and right within q's width, both grown by the margins.
bool Touches(const ZRRECT& p, const ZRRECT& q, double mx, double my) {
    const bool vertical = Within(p.bottom, q.bottom - my, q.top + my) || Within(p.top, q.bottom - my, q.top + my);
    const bool horizontal = Within(p.left, q.left - mx, q.right + mx) || Within(p.right, q.left - mx, q.right + mx);
    return vertical && horizontal;
}

// The boxes grown by the margins, listed in the cells of a grid that each
// grown box covers, so that the boxes that may hold a point are found in its
// cell alone. A box that grows is listed in its new cells as well; a removed
// box stays listed and the caller passes it over.
class BoxGrid {
  public:
    BoxGrid(const std::vector<ZRRECT>& boxes, double mx, double my) : mx_(mx), my_(my) {
        double x1 = 0, y1 = 0, width = 0, height = 0;
        size_t count = 0;
        for (const ZRRECT& b : boxes) {
            if (IsRemoved(b)) continue;
            const double l = b.left - mx, r = b.right + mx, lo = b.bottom - my, hi = b.top + my;
            x0_ = count ? std::min(x0_, l) : l, x1 = count ? std::max(x1, r) : r;
            y0_ = count ? std::min(y0_, lo) : lo, y1 = count ? std::max(y1, hi) : hi;
            width += r - l, height += hi - lo;
            ++count;
        }
        if (count == 0) return;
        const double n = static_cast<double>(count);
        // About one cell per box, no box much larger than a cell on average,
        // and never more cells along a side than boxes.
        side_ =
            std::max({std::sqrt((x1 - x0_) * (y1 - y0_) / n), width / n, height / n, (x1 - x0_) / n, (y1 - y0_) / n});
        if (!(side_ > 0) || !std::isfinite(side_)) side_ = 1;
        // A page without finite bounds is one cell: the plain scan.
        const bool finite = std::isfinite(x1 - x0_) && std::isfinite(y1 - y0_);
        nx_ = finite ? Index((x1 - x0_) / side_, count) + 1 : 1;
        ny_ = finite ? Index((y1 - y0_) / side_, count) + 1 : 1;
        cells_.resize(nx_ * ny_);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (!IsRemoved(boxes[i])) List(i, boxes[i], nullptr);
    }
    // Box i grew from `before` to `after`.
    void Grow(size_t i, const ZRRECT& before, const ZRRECT& after) {
        if (!cells_.empty()) List(i, after, &before);
    }
    template <class Visit>
    void ForEachAt(double x, double y, Visit&& visit) const {
        if (cells_.empty()) return;
        for (size_t j : cells_[Row(y) * nx_ + Column(x)]) visit(j);
    }

  private:
    static size_t Index(double cells, size_t last) {
        if (!(cells > 0)) return 0;
        if (cells >= static_cast<double>(last)) return last;
        return static_cast<size_t>(cells);
    }
    size_t Column(double x) const { return Index(std::floor((x - x0_) / side_), nx_ - 1); }
    size_t Row(double y) const { return Index(std::floor((y - y0_) / side_), ny_ - 1); }
    // Lists box i in the cells of its grown extent that the grown `before` did not cover.
    void List(size_t i, const ZRRECT& b, const ZRRECT* before) {
        const size_t c0 = Column(b.left - mx_), c1 = Column(b.right + mx_);
        const size_t r0 = Row(b.bottom - my_), r1 = Row(b.top + my_);
        size_t oc0 = 1, oc1 = 0, or0 = 1, or1 = 0;
        if (before) {
            oc0 = Column(before->left - mx_), oc1 = Column(before->right + mx_);
            or0 = Row(before->bottom - my_), or1 = Row(before->top + my_);
        }
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                if (!(or0 <= r && r <= or1 && oc0 <= c && c <= oc1)) cells_[r * nx_ + c].push_back(i);
    }

    double mx_, my_;
    double x0_ = 0, y0_ = 0, side_ = 1;
    size_t nx_ = 0, ny_ = 0;
    std::vector<std::vector<size_t>> cells_;
};

// The arts of the offset layer that count as areas: paths and compound paths taking part.
template <class F>
void ForEachAreaArt(F&& visit) {
    void* layer = nullptr;
    ZrGiGetLayerFromName(&layer, kZrHatchingOffsetLayer);
    if (!layer) return;
    void* art = nullptr;
    Exception(ZrGiGetArtFirstChild(layer, &art));
    while (art) {
        int16_t type = -1;
        Exception(ZrGiGetArtType(art, &type));
        if ((type == kZrPathType || type == kZrCompound) && ZrTakesPartInHatching(art)) visit(art, type);
        void* next = nullptr;
        Exception(ZrGiGetArtSibling(art, &next));
        art = next;
    }
}

// Where the scan's x stands after every kCheckpointSteps steps from a left
// edge. The steps add up with their rounding, so x can only be reached by
// stepping; shapes of one wide area start their scans from the same edge,
// and each can take up the stepping at the last checkpoint before it.
class StepCheckpoints {
  public:
    static constexpr long kCheckpointSteps = 4096;
    // The last checkpoint below `below` (the edge itself if none), for a
    // scan from `left`; never one past `right` or past where x stalls.
    double Before(double left, double right, double below) {
        if (!(left == left_) || points_.empty()) {
            left_ = left;
            points_.assign(1, left);
            stalled_ = false;
        }
        while (!stalled_ && points_.back() < below && points_.back() <= right) {
            double x = points_.back();
            for (long n = 0; n < kCheckpointSteps; ++n) {
                if (x + kTangentStep == x) {
                    stalled_ = true;
                    break;
                }
                x += kTangentStep;
            }
            if (stalled_) break;
            points_.push_back(x);
        }
        auto at = std::lower_bound(points_.begin(), points_.end(), below);
        if (at != points_.begin()) --at;
        while (at != points_.begin() && *at > right) --at;
        return *at;
    }

  private:
    double left_ = 0;
    std::vector<double> points_;
    bool stalled_ = false;
};

// The x positions where an outline turns back within its area, with the
// area's two sides: a record at every change of the crossing count.
std::vector<TANGENTDATA> ScanTangents(const ZRRECT& a, const ZRAPPROXIMATION* points, long count, int32_t area) {
    std::vector<TANGENTDATA> added;
    const double t = a.top, l = a.left, r = a.right, b = a.bottom;
    added.push_back({l, b, l, t, area});
    // Clear of the outline's own extent no edge meets the line: both its ends
    // lie on one side, by far enough that their sides' product cannot round
    // to zero. There the count is zero without testing the edges; x still
    // steps as the scan steps it, up to the shape. Past it the count stays
    // zero: no later step adds a record.
    constexpr double kClear = 1e-50;
    double least = INFINITY, most = -INFINITY;
    for (long j = 0; j < count; ++j) {
        const double x = points[j].pt1.x;
        if (std::isnan(x)) continue;
        least = std::min(least, x);
        most = std::max(most, x);
    }
    const double height = std::fabs(t - b);
    const bool skip = std::isfinite(height) && height >= kClear;
    // With `skip`, an edge whose ends both lie a point or more to one side
    // of the line cannot meet it either, so each step tests only the edges
    // within a point of it. An edge with an end not a number, or a height
    // not finite, never meets it: its sides' product is not a number.
    struct Edge {
        double lo, hi;
        long j;
    };
    std::vector<Edge> edges;
    if (skip) {
        for (long j = 1; j < count; ++j) {
            const ZRPOINT &c = points[j - 1].pt1, &d = points[j].pt1;
            if (std::isnan(c.x) || std::isnan(d.x) || !std::isfinite(c.y) || !std::isfinite(d.y)) continue;
            edges.push_back({std::min(c.x, d.x) - 1, std::max(c.x, d.x) + 1, j});
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) { return e.lo < f.lo; });
    }
    if (l <= r) {
        thread_local StepCheckpoints checkpoints;
        long previous = 0;
        // Every step before the outline counts zero, as `previous` starts.
        double x = skip && least > l ? checkpoints.Before(l, r, least - 1) : l;
        size_t entering = 0;
        std::vector<const Edge*> near;
        for (; x <= r; x += kTangentStep) {
            long k = 0;
            const bool past = skip && x > most && x - most >= kClear;
            if (!(past || (skip && x < least && least - x >= kClear))) {
                if (skip) {
                    for (; entering < edges.size() && edges[entering].lo <= x; ++entering)
                        near.push_back(&edges[entering]);
                    near.erase(std::remove_if(near.begin(), near.end(), [x](const Edge* e) { return e->hi < x; }),
                               near.end());
                    for (const Edge* e : near)
                        if (CZrHatching::Intersection({x, b}, {x, t}, points[e->j - 1].pt1, points[e->j].pt1)) ++k;
                } else {
                    for (long j = 1; j < count; ++j)
                        if (CZrHatching::Intersection({x, b}, {x, t}, points[j - 1].pt1, points[j].pt1)) ++k;
                }
            }
            if (k != previous) added.push_back({x, b, x, t, area});
            previous = k;
            if (past) break;
            // Far from zero a step no longer moves x: the scan would never end.
            if (x + kTangentStep == x) break;
        }
    }
    added.push_back({r, b, r, t, area});
    return added;
}

// The tangent records of a page ordered by x, the earlier added first among
// equal ones (what a stable sort of the list after each addition gives), so
// that adding an area's records costs its own records, not the whole page.
// After an addition, each record of that area drops the later records
// within the merge gap that span the same height.
class TangentList {
  public:
    explicit TangentList(const std::vector<TANGENTDATA>& start) {
        for (const TANGENTDATA& t : start) Insert(t);
    }
    void Add(const std::vector<TANGENTDATA>& added, int32_t area) {
        for (const TANGENTDATA& t : added) Insert(t);
        std::vector<Key>& own = byArea_[area];
        std::sort(own.begin(), own.end());
        std::vector<std::pair<Key, int32_t>> dropped;
        for (const Key& k : own) {
            const auto at = records_.find(k);
            if (at == records_.end() || at->second.area != area) continue;
            const TANGENTDATA& first = at->second;
            // Sorted by x: past the merge gap no later record can be dropped
            // (an equal record lies at the same x, inside the gap).
            for (auto j = std::next(at); j != records_.end() && j->second.x0 - first.x0 <= kTangentMergeGap; ++j) {
                TANGENTDATA& later = j->second;
                if (later.area < 0) continue;
                const bool same =
                    later.x0 == first.x0 && later.y0 == first.y0 && later.x1 == first.x1 && later.y1 == first.y1;
                const bool close =
                    later.x0 - first.x0 <= kTangentMergeGap && later.y0 == first.y0 && later.y1 == first.y1;
                if (same || close) {
                    dropped.push_back({j->first, later.area});
                    later.area = -1;
                }
            }
        }
        for (const auto& [key, owner] : dropped) {
            records_.erase(key);
            std::vector<Key>& keys = byArea_[owner];
            keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        }
    }
    std::vector<TANGENTDATA> Records() const {
        std::vector<TANGENTDATA> out;
        out.reserve(records_.size());
        for (const auto& entry : records_) out.push_back(entry.second);
        return out;
    }

  private:
    using Key = std::pair<double, uint64_t>;  // x, then the order of addition
    void Insert(const TANGENTDATA& t) {
        const Key key{t.x0, next_++};
        records_.emplace(key, t);
        byArea_[t.area].push_back(key);
    }
    std::map<Key, TANGENTDATA> records_;
    std::map<int32_t, std::vector<Key>> byArea_;
    uint64_t next_ = 0;
};

}  // namespace

uint64_t CZrHatching::SetSortBoundingBoxAreaData() {
    return ZrFramed([&] {
        boxAreas.clear();
        ForEachAreaArt([&](void* art, int16_t) {
            ZRRECT box;
            Exception(ZrGiGetArtBounds(art, &box));
            boxAreas.push_back(box);
        });
    });
}

uint64_t CZrHatching::RoundBoundingBoxAreaData() {
    return ZrFramed([&] {
        const double mx = info.areaMarginX;
        const double my = info.areaMarginY;
        BoxGrid grid(boxAreas, mx, my);
        for (size_t i = 0; i < boxAreas.size(); ++i) {
            if (IsRemoved(boxAreas[i])) continue;
            // Each other box is looked at once, in order, against the box as
            // it has grown by then: the next one that touches it is the
            // first after the last merged that holds one of its corners.
            size_t from = 0;
            for (;;) {
                const ZRRECT p = boxAreas[i];
                size_t next = boxAreas.size();
                for (const auto& [x, y] : {std::pair{p.left, p.bottom}, std::pair{p.left, p.top},
                                           std::pair{p.right, p.bottom}, std::pair{p.right, p.top}}) {
                    grid.ForEachAt(x, y, [&](size_t j) {
                        if (j < from || j == i || j >= next || IsRemoved(boxAreas[j])) return;
                        if (Touches(p, boxAreas[j], mx, my)) next = j;
                    });
                }
                if (next == boxAreas.size()) break;
                ZRRECT& q = boxAreas[next];
                boxAreas[i] = {std::max(p.top, q.top), std::min(p.left, q.left), std::max(p.right, q.right),
                               std::min(p.bottom, q.bottom)};
                q = ZRRECT{};
                grid.Grow(i, p, boxAreas[i]);
                from = next + 1;
            }
        }
        boxAreas.erase(std::remove_if(boxAreas.begin(), boxAreas.end(), IsRemoved), boxAreas.end());
    });
}

uint64_t CZrHatching::SetSortTangentData() {
    return ZrFramed([&] {
        tangents.clear();
        // One ordered list for the whole page; the vector is written once.
        TangentList kept(tangents);
        ForEachAreaArt([&](void* art, int16_t type) {
            ZRRECT box;
            Exception(ZrGiGetArtBounds(art, &box));
            int32_t area = -1;
            for (size_t i = 0; i < boxAreas.size() && area < 0; ++i) {
                const ZRRECT& a = boxAreas[i];
                if ((Within(box.bottom, a.bottom, a.top) || Within(box.top, a.bottom, a.top)) &&
                    (Within(box.left, a.left, a.right) || Within(box.right, a.left, a.right)))
                    area = static_cast<int32_t>(i);
            }
            if (area < 0) return;
            std::vector<void*> paths;
            if (type == kZrPathType) {
                paths.push_back(art);
            } else {
                void* child = nullptr;
                Exception(ZrGiGetArtFirstChild(art, &child));
                while (child) {
                    paths.push_back(child);
                    void* next = nullptr;
                    Exception(ZrGiGetArtSibling(child, &next));
                    child = next;
                }
            }
            for (void* path : paths) {
                std::vector<ZRBEZIERPOINT> run;
                if (!ZrReadBezierRun(path, run)) continue;
                const std::vector<ZRAPPROXIMATION> points = ZrFlattenForHatching(run);
                kept.Add(ScanTangents(boxAreas[static_cast<size_t>(area)], points.data(),
                                      static_cast<long>(points.size()), area),
                         area);
            }
        });
        tangents = kept.Records();
    });
}

bool CZrHatching::Intersection(ZRPOINT a, ZRPOINT b, ZRPOINT c, ZRPOINT d) {
    const double sideC = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double sideD = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    return sideC * sideD <= 0;
}

uint64_t CZrHatching::AddTangentLineData(const ZRAPPROXIMATION* points, long count, int32_t area,
                                         std::vector<TANGENTDATA>& list) {
    return ZrFramed([&] {
        if (area < 0 || static_cast<size_t>(area) >= boxAreas.size()) return;
        TangentList kept(list);
        kept.Add(ScanTangents(boxAreas[static_cast<size_t>(area)], points, count, area), area);
        list = kept.Records();
    });
}

uint64_t CZrHatching::SetSortAreaData(const ZRRECT& area, const ZRPOINT* from, int16_t type) {
    return ZrFramed([&] {
        meshCells.clear();
        const double t = area.top, l = area.left, r = area.right, b = area.bottom;
        const double l1 = l - kColumnOverhang, r1 = r + kColumnOverhang;
        long columns = info.meshWidth == 0 ? 1 : static_cast<long>(std::trunc(std::fabs(r1 - l1) / info.meshWidth + 1));
        double w = info.meshWidth;
        long rows = info.meshHeight == 0 ? 1 : static_cast<long>(std::trunc(std::fabs(t - b) / info.meshHeight + 1));
        const double h = info.meshHeight;
        if (type == kZrSortMeshAndBoundingBox) {
            w = std::fabs(r1 - l1) / 2;
            columns = w == 0 ? 1 : 2;
        } else if (type == kZrSortTangentAndBoundingBox) {
            rows = 1;
        }
        const ZRPOINT corners[] = {{l, b}, {l, t}, {r, b}, {r, t}};
        ZRPOINT start = corners[0];
        double nearest = ZrMiPointLength(from, &corners[0]);
        for (const ZRPOINT& c : corners) {
            const double d = ZrMiPointLength(from, &c);
            if (d < nearest) {
                nearest = d;
                start = c;
            }
        }
        const bool fromLeft = start.x == l;
        const bool fromBottom = start.y == b;
        auto cell = [&](double top, double x0, double x1, double bottom) {
            meshCells.push_back({top, std::min(x0, x1), std::max(x0, x1), bottom});
        };

        if (type == kZrSortTangentAndBoundingBox) {
            int32_t number = -1;
            for (size_t i = 0; i < boxAreas.size() && number < 0; ++i)
                if (boxAreas[i] == area) number = static_cast<int32_t>(i);
            std::vector<double> xs;
            for (const TANGENTDATA& d : tangents)
                if (number < 0 || d.area == number) xs.push_back(d.x0);
            std::stable_sort(xs.begin(), xs.end(), [fromLeft](double p, double q) { return fromLeft ? p < q : p > q; });
            const double rowBottom = h == 0 ? b : (fromBottom ? b : t - h);
            const double rowTop = h == 0 ? t : (fromBottom ? b + h : t);
            double edge = fromLeft ? l1 : r1;
            for (size_t i = 1; i < xs.size(); ++i) {
                cell(rowTop, edge, xs[i], rowBottom);
                edge = xs[i];
            }
            return;
        }

        double edge = fromLeft ? l1 : r1;
        bool rightwards = fromLeft;
        double rowEdge = fromBottom ? b : t;
        for (long row = 0; row < rows; ++row) {
            double lower = b, upper = t;
            if (h != 0) {
                lower = fromBottom ? rowEdge : rowEdge - h;
                upper = fromBottom ? rowEdge + h : rowEdge;
                rowEdge = fromBottom ? upper : lower;
            }
            if (w == 0) {
                cell(upper, l1, r1, lower);
            } else {
                for (long c = 0; c < columns; ++c) {
                    const double next = rightwards ? edge + w : edge - w;
                    cell(upper, edge, next, lower);
                    edge = next;
                }
            }
            rightwards = !rightwards;
        }
    });
}

namespace {

bool Holds(const ZRRECT& a, const ZRHATCHINGLINE& line) {
    return Within(line.start.y, a.bottom, a.top) &&
           (Within(line.start.x, a.left, a.right) || Within(line.end.x, a.left, a.right));
}

// Areas filed in a grid of cells, each cell listing the areas that reach
// into it in list order, so a line is tested only against the areas of the
// cells of its two ends. The first holding area there is the first of the
// whole list: a holding area holds one of the ends.
class AreaBands {
  public:
    explicit AreaBands(const std::vector<ZRRECT>& areas) : areas_(areas) {
        if (areas.empty()) return;
        low_ = areas[0].bottom;
        left_ = areas[0].left;
        double high = areas[0].top, right = areas[0].right;
        for (const ZRRECT& a : areas) {
            low_ = std::min(low_, a.bottom);
            high = std::max(high, a.top);
            left_ = std::min(left_, a.left);
            right = std::max(right, a.right);
        }
        const size_t count = areas.size();
        const double n = static_cast<double>(count), width = right - left_, height = high - low_;
        // About one area per cell; a page of one row gets columns only.
        const double side = width > 0 && height > 0 ? std::sqrt(width * height / n) : std::max(width, height) / n;
        if (!(side > 0) || !std::isfinite(side)) return;
        columns_ = std::min(count, static_cast<size_t>(std::min(width / side, n)) + 1);
        rows_ = std::min(count, static_cast<size_t>(std::min(height / side, n)) + 1);
        width_ = width > 0 ? width / static_cast<double>(columns_) : 1;
        height_ = height > 0 ? height / static_cast<double>(rows_) : 1;
        cells_.resize(columns_ * rows_);
        size_t filed = 0;
        for (size_t i = 0; i < count; ++i) {
            const ZRRECT& a = areas[i];
            for (size_t r = Row(a.bottom); r <= Row(a.top); ++r)
                for (size_t c = Column(a.left); c <= Column(a.right); ++c) {
                    cells_[r * columns_ + c].push_back(static_cast<int32_t>(i));
                    // Large areas over many cells: the plain scan is as good.
                    if (++filed > 16 * count) {
                        cells_.clear();
                        return;
                    }
                }
        }
    }
    // The first area holding the line, or -1.
    int32_t First(const ZRHATCHINGLINE& line) const {
        if (cells_.empty()) {
            for (size_t i = 0; i < areas_.size(); ++i)
                if (Holds(areas_[i], line)) return static_cast<int32_t>(i);
            return -1;
        }
        if (!(line.start.y >= low_)) return -1;
        const size_t row = Row(line.start.y) * columns_;
        int32_t best = -1;
        for (double x : {line.start.x, line.end.x})
            for (int32_t i : cells_[row + Column(x)]) {
                if (best >= 0 && i >= best) break;
                if (Holds(areas_[static_cast<size_t>(i)], line)) {
                    best = i;
                    break;
                }
            }
        return best;
    }

  private:
    // Monotone, so every point of an area falls in a cell the area is filed in.
    static size_t Step(double v, double origin, double size, size_t count) {
        const double b = std::floor((v - origin) / size);
        if (!(b > 0)) return 0;
        return b >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(b);
    }
    size_t Row(double y) const { return Step(y, low_, height_, rows_); }
    size_t Column(double x) const { return Step(x, left_, width_, columns_); }
    const std::vector<ZRRECT>& areas_;
    double low_ = 0, left_ = 0;
    double width_ = 1, height_ = 1;
    size_t columns_ = 1, rows_ = 1;
    std::vector<std::vector<int32_t>> cells_;
};

}  // namespace

uint64_t CZrHatching::SetSortAreaNum(ZrHatchingLines& list, int16_t kind) {
    return ZrFramed([&] {
        if (kind != 0 && kind != 1) return;
        const std::vector<ZRRECT>& areas = kind == 0 ? meshCells : boxAreas;
        if (areas.empty()) return;
        const AreaBands bands(areas);
        for (ZRHATCHINGLINE& line : list) {
            int32_t& number = kind == 0 ? line.meshArea : line.boxArea;
            if (number != -1) continue;
            if (ZrIsEmptyLine(line)) {
                number = -2;
            } else {
                number = bands.First(line);
            }
        }
    });
}

int32_t CZrHatching::GetNearAreaNum(const ZRPOINT* from, const std::vector<ZRRECT>& areas) {
    int32_t best = -1;
    double nearest = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const ZRRECT& a = areas[i];
        if (IsRemoved(a)) continue;
        const ZRPOINT corners[] = {{a.left, a.bottom}, {a.left, a.top}, {a.right, a.bottom}, {a.right, a.top}};
        for (const ZRPOINT& c : corners) {
            const double d = ZrMiPointLength(from, &c);
            if (best < 0 || d < nearest) {
                best = static_cast<int32_t>(i);
                nearest = d;
            }
        }
    }
    return best;
}

ZrNearAreaFinder::ZrNearAreaFinder(const std::vector<ZRRECT>& areas) : cellsOfArea_(areas.size()) {
    std::vector<Corner> corners;
    double right = 0, top = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const ZRRECT& a = areas[i];
        if (IsRemoved(a)) continue;
        ++remaining_;
        const auto area = static_cast<int32_t>(i);
        for (const ZRPOINT& c :
             {ZRPOINT{a.left, a.bottom}, ZRPOINT{a.left, a.top}, ZRPOINT{a.right, a.bottom}, ZRPOINT{a.right, a.top}}) {
            if (corners.empty()) {
                left_ = right = c.x;
                bottom_ = top = c.y;
            }
            left_ = std::min(left_, c.x);
            right = std::max(right, c.x);
            bottom_ = std::min(bottom_, c.y);
            top = std::max(top, c.y);
            corners.push_back({c, area});
        }
    }
    if (remaining_ == 0) return;
    // About one area per cell, whatever the page's shape.
    const double width = right - left_, height = top - bottom_, n = static_cast<double>(remaining_);
    size_ = width > 0 && height > 0 ? std::sqrt(width * height / n) : std::max(width, height) / n;
    size_ = std::max(size_, std::max(width, height) / (4 * n));
    if (!(size_ > 0) || !std::isfinite(size_)) size_ = 1;
    columns_ = static_cast<long>(width / size_) + 1;
    rows_ = static_cast<long>(height / size_) + 1;
    cells_.resize(static_cast<size_t>(columns_ * rows_));
    for (const Corner& c : corners) {
        long cx = 0, cy = 0;
        const size_t cell = CellOf(c.at.x, c.at.y, &cx, &cy);
        std::vector<size_t>& own = cellsOfArea_[static_cast<size_t>(c.area)];
        if (std::find(own.begin(), own.end(), cell) == own.end()) own.push_back(cell);
        cells_[cell].push_back(c);
    }
}

size_t ZrNearAreaFinder::CellOf(double x, double y, long* cx, long* cy) const {
    auto clamp = [](double v, long count) {
        if (!(v > 0)) return 0L;
        return v >= static_cast<double>(count - 1) ? count - 1 : static_cast<long>(v);
    };
    *cx = clamp(std::floor((x - left_) / size_), columns_);
    *cy = clamp(std::floor((y - bottom_) / size_), rows_);
    return static_cast<size_t>(*cy * columns_ + *cx);
}

void ZrNearAreaFinder::Remove(int32_t area) {
    for (size_t cell : cellsOfArea_[static_cast<size_t>(area)]) {
        std::vector<Corner>& corners = cells_[cell];
        corners.erase(std::remove_if(corners.begin(), corners.end(), [&](const Corner& c) { return c.area == area; }),
                      corners.end());
    }
    --remaining_;
}

int32_t ZrNearAreaFinder::Take(const ZRPOINT& from) {
    if (remaining_ == 0) return -1;
    long qx = 0, qy = 0;
    CellOf(from.x, from.y, &qx, &qy);
    int32_t best = -1;
    double nearest = 0;
    auto visit = [&](long cx, long cy) {
        if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return;
        for (const Corner& c : cells_[static_cast<size_t>(cy * columns_ + cx)]) {
            const double d = ZrMiPointLength(&from, &c.at);
            if (best < 0 || d < nearest || (d == nearest && c.area < best)) {
                best = c.area;
                nearest = d;
            }
        }
    };
    const long rings = std::max(columns_, rows_);
    for (long r = 0; r <= rings; ++r) {
        // Every corner of ring r lies at least r - 1 cells away (also from a
        // point outside the grid); the margin covers the rounding of the
        // distances, so an equally near area of lower index is still seen.
        if (best >= 0 && static_cast<double>(r - 1) * size_ > nearest * (1 + 1e-9) + 1e-9) break;
        if (r == 0) {
            visit(qx, qy);
            continue;
        }
        for (long x = qx - r; x <= qx + r; ++x) {
            visit(x, qy - r);
            visit(x, qy + r);
        }
        for (long y = qy - r + 1; y <= qy + r - 1; ++y) {
            visit(qx - r, y);
            visit(qx + r, y);
        }
    }
    if (best >= 0) Remove(best);
    return best;
}
