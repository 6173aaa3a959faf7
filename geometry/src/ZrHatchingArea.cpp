// The areas that the hatching orders walk one after another: the bounding
// boxes of the target shapes (merged when they touch), the x positions where
// an outline turns back, and the mesh cells an area is cut into. No ordering
// here; ZrHatchingSort.cpp decides what is drawn first.
#include "ZrHatching.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTangentStep = 0.01;
constexpr double kTangentMergeGap = 0.011;
constexpr double kColumnOverhang = 1.0;

bool IsRemoved(const ZRRECT& r) { return r == ZRRECT{}; }
bool Within(double v, double lo, double hi) { return lo <= v && v <= hi; }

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
        for (size_t i = 0; i < boxAreas.size(); ++i) {
            ZRRECT& p = boxAreas[i];
            if (IsRemoved(p)) continue;
            for (size_t j = 0; j < boxAreas.size(); ++j) {
                if (j == i) continue;
                ZRRECT& q = boxAreas[j];
                if (IsRemoved(q)) continue;
                const bool vertical =
                    Within(p.bottom, q.bottom - my, q.top + my) || Within(p.top, q.bottom - my, q.top + my);
                const bool horizontal =
                    Within(p.left, q.left - mx, q.right + mx) || Within(p.right, q.left - mx, q.right + mx);
                if (!vertical || !horizontal) continue;
                p = {std::max(p.top, q.top), std::min(p.left, q.left), std::max(p.right, q.right),
                     std::min(p.bottom, q.bottom)};
                q = ZRRECT{};
            }
        }
        boxAreas.erase(std::remove_if(boxAreas.begin(), boxAreas.end(), IsRemoved), boxAreas.end());
    });
}

uint64_t CZrHatching::SetSortTangentData() {
    return ZrFramed([&] {
        tangents.clear();
        ForEachAreaArt([&](void* art, int16_t type) {
            ZRRECT box;
            Exception(ZrGiGetArtBounds(art, &box));
            int16_t area = -1;
            for (size_t i = 0; i < boxAreas.size() && area < 0; ++i) {
                const ZRRECT& a = boxAreas[i];
                if ((Within(box.bottom, a.bottom, a.top) || Within(box.top, a.bottom, a.top)) &&
                    (Within(box.left, a.left, a.right) || Within(box.right, a.left, a.right)))
                    area = static_cast<int16_t>(i);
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
                Exception(AddTangentLineData(points.data(), static_cast<long>(points.size()), area, tangents));
            }
        });
    });
}

bool CZrHatching::Intersection(ZRPOINT a, ZRPOINT b, ZRPOINT c, ZRPOINT d) {
    const double sideC = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double sideD = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    return sideC * sideD <= 0;
}

uint64_t CZrHatching::AddTangentLineData(const ZRAPPROXIMATION* points, long count, int16_t area,
                                         std::vector<TANGENTDATA>& list) {
    return ZrFramed([&] {
        if (area < 0 || static_cast<size_t>(area) >= boxAreas.size()) return;
        const ZRRECT a = boxAreas[static_cast<size_t>(area)];
        const double t = a.top, l = a.left, r = a.right, b = a.bottom;
        list.push_back({l, b, l, t, area});
        if (l <= r) {
            long previous = 0;
            for (double x = l; x <= r; x += kTangentStep) {
                long k = 0;
                for (long j = 1; j < count; ++j)
                    if (Intersection({x, b}, {x, t}, points[j - 1].pt1, points[j].pt1)) ++k;
                if (k != previous) list.push_back({x, b, x, t, area});
                previous = k;
                // Far from zero a step no longer moves x: the scan would never end.
                if (x + kTangentStep == x) break;
            }
        }
        list.push_back({r, b, r, t, area});
        std::stable_sort(list.begin(), list.end(),
                         [](const TANGENTDATA& p, const TANGENTDATA& q) { return p.x0 < q.x0; });
        for (size_t i = 0; i < list.size(); ++i) {
            const TANGENTDATA& first = list[i];
            if (first.area != area) continue;
            // Sorted by x: past the merge gap no later record can be dropped
            // (an equal record lies at the same x, inside the gap).
            for (size_t j = i + 1; j < list.size() && list[j].x0 - first.x0 <= kTangentMergeGap; ++j) {
                TANGENTDATA& later = list[j];
                if (later.area < 0) continue;
                const bool same =
                    later.x0 == first.x0 && later.y0 == first.y0 && later.x1 == first.x1 && later.y1 == first.y1;
                const bool close =
                    later.x0 - first.x0 <= kTangentMergeGap && later.y0 == first.y0 && later.y1 == first.y1;
                if (same || close) later.area = -1;
            }
        }
        list.erase(std::remove_if(list.begin(), list.end(), [](const TANGENTDATA& d) { return d.area < 0; }),
                   list.end());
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
            int16_t number = -1;
            for (size_t i = 0; i < boxAreas.size() && number < 0; ++i)
                if (boxAreas[i] == area) number = static_cast<int16_t>(i);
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

// Areas filed by horizontal bands of y, each band listing the areas that reach
// into it in list order, so a line is tested only against the areas of its
// band. The first holding area of the band is the first of the whole list.
class AreaBands {
  public:
    explicit AreaBands(const std::vector<ZRRECT>& areas) : areas_(areas) {
        if (areas.empty()) return;
        low_ = areas[0].bottom;
        double high = areas[0].top;
        for (const ZRRECT& a : areas) {
            low_ = std::min(low_, a.bottom);
            high = std::max(high, a.top);
        }
        const size_t count = areas.size();
        height_ = (high - low_) / static_cast<double>(count);
        if (!(height_ > 0) || !std::isfinite(height_)) return;
        bands_.resize(count);
        size_t filed = 0;
        for (size_t i = 0; i < count; ++i) {
            for (size_t b = Band(areas[i].bottom); b <= Band(areas[i].top); ++b) {
                bands_[b].push_back(static_cast<int16_t>(i));
                // Tall areas over many bands: the plain scan is as good.
                if (++filed > 16 * count) {
                    bands_.clear();
                    return;
                }
            }
        }
    }
    // The first area holding the line, or -1.
    int16_t First(const ZRHATCHINGLINE& line) const {
        if (bands_.empty()) {
            for (size_t i = 0; i < areas_.size(); ++i)
                if (Holds(areas_[i], line)) return static_cast<int16_t>(i);
            return -1;
        }
        if (!(line.start.y >= low_)) return -1;
        for (int16_t i : bands_[Band(line.start.y)])
            if (Holds(areas_[static_cast<size_t>(i)], line)) return i;
        return -1;
    }

  private:
    // Monotone in y, so every y of an area falls in a band the area is filed in.
    size_t Band(double y) const {
        const double b = std::floor((y - low_) / height_);
        if (!(b > 0)) return 0;
        return std::min(static_cast<size_t>(b), bands_.size() - 1);
    }
    const std::vector<ZRRECT>& areas_;
    double low_ = 0;
    double height_ = 0;
    std::vector<std::vector<int16_t>> bands_;
};

}  // namespace

uint64_t CZrHatching::SetSortAreaNum(ZrHatchingLines& list, int16_t kind) {
    return ZrFramed([&] {
        if (kind != 0 && kind != 1) return;
        const std::vector<ZRRECT>& areas = kind == 0 ? meshCells : boxAreas;
        if (areas.empty()) return;
        const AreaBands bands(areas);
        for (ZRHATCHINGLINE& line : list) {
            int16_t& number = kind == 0 ? line.meshArea : line.boxArea;
            if (number != -1) continue;
            if (ZrIsEmptyLine(line)) {
                number = -2;
            } else {
                number = bands.First(line);
            }
        }
    });
}

int16_t CZrHatching::GetNearAreaNum(const ZRPOINT* from, const std::vector<ZRRECT>& areas) {
    int16_t best = -1;
    double nearest = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const ZRRECT& a = areas[i];
        if (IsRemoved(a)) continue;
        const ZRPOINT corners[] = {{a.left, a.bottom}, {a.left, a.top}, {a.right, a.bottom}, {a.right, a.top}};
        for (const ZRPOINT& c : corners) {
            const double d = ZrMiPointLength(from, &c);
            if (best < 0 || d < nearest) {
                best = static_cast<int16_t>(i);
                nearest = d;
            }
        }
    }
    return best;
}
