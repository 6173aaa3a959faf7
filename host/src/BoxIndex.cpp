// The grid of boxes of BoxIndex.h. Not here: what the boxes stand for.
#include "BoxIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace arthost {

using namespace ClipperLib;

namespace {
int sWholeSheet = -1;  // not yet read from the environment
}

void setWholeSheetClipping(bool on) { sWholeSheet = on ? 1 : 0; }

bool wholeSheetClipping() {
    if (sWholeSheet < 0) {
        const char* v = std::getenv("ARTHOST_WHOLE_SHEET_CLIPPING");
        sWholeSheet = v && std::strcmp(v, "1") == 0 ? 1 : 0;
    }
    return sWholeSheet == 1;
}

IntRect boxOf(const Paths& polys) {
    IntRect box{0, 0, 0, 0};
    bool first = true;
    for (const Path& p : polys)
        for (const IntPoint& q : p) {
            if (first) {
                box = {q.X, q.Y, q.X, q.Y};
                first = false;
                continue;
            }
            box.left = std::min(box.left, q.X);
            box.right = std::max(box.right, q.X);
            box.top = std::min(box.top, q.Y);
            box.bottom = std::max(box.bottom, q.Y);
        }
    return box;
}

std::vector<cInt> cornerHeights(const Paths& polys) {
    std::vector<cInt> out;
    for (const Path& p : polys)
        for (const IntPoint& q : p) out.push_back(q.Y);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Path sweepStops(const std::vector<cInt>& heights, cInt right) {
    Path out;
    if (heights.size() < 2) return out;
    // Down a zigzag, no three corners in line, so Clipper keeps them all;
    // back up in one edge: each stop costs the sweep one corner.
    const cInt left = right + 100;
    for (size_t i = 0; i < heights.size(); ++i) out.push_back(IntPoint(left + cInt(i % 2), heights[i]));
    out.push_back(IntPoint(left + 10, heights.back()));
    out.push_back(IntPoint(left + 10, heights.front()));
    return out;
}

namespace {
// The heights of a ring's bottoms, as Clipper finds them: repeated corners
// count once, and a flat run is one bottom where both its ends turn upward.
void bottomHeights(const Path& ring, cInt top, cInt bottom, std::vector<cInt>& out) {
    Path p;
    for (const IntPoint& q : ring)
        if (p.empty() || !(p.back() == q)) p.push_back(q);
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    const size_t n = p.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i) {
        const cInt y = p[i].Y, before = p[(i + n - 1) % n].Y;
        if (before == y) continue;  // a flat run is judged at its first corner
        size_t last = i;
        while (p[(last + 1) % n].Y == y && (last + 1) % n != i) last = (last + 1) % n;
        if (before < y && p[(last + 1) % n].Y < y && y >= top && y <= bottom) out.push_back(y);
    }
}
}  // namespace

bool bottomsLevel(const std::vector<const Paths*>& polys, cInt top, cInt bottom) {
    std::vector<cInt> heights;
    for (const Paths* ps : polys)
        for (const Path& ring : *ps) bottomHeights(ring, top, bottom, heights);
    std::sort(heights.begin(), heights.end());
    return std::adjacent_find(heights.begin(), heights.end()) != heights.end();
}

namespace {
struct Edge {
    IntPoint a, b;  // a.Y <= b.Y
    // The least and greatest x of the edge between heights lo and hi.
    std::pair<double, double> across(cInt lo, cInt hi) const {
        if (a.Y == b.Y) return {double(std::min(a.X, b.X)), double(std::max(a.X, b.X))};
        auto at = [&](cInt y) { return double(a.X) + double(b.X - a.X) * double(y - a.Y) / double(b.Y - a.Y); };
        const double x0 = at(lo), x1 = at(hi);
        return {std::min(x0, x1), std::max(x0, x1)};
    }
};

// A ring's edges with runs of corners in line joined, as Clipper joins
// them before its sweep (joining more than it does only widens the ranges).
void addEdges(const Path& ring, std::vector<Edge>& out) {
    Path p;
    for (const IntPoint& q : ring)
        if (p.empty() || !(p.back() == q)) p.push_back(q);
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    for (bool joined = true; joined && p.size() > 2;) {
        joined = false;
        for (size_t i = 0; i < p.size() && p.size() > 2;) {
            const IntPoint &u = p[(i + p.size() - 1) % p.size()], &v = p[i], &w = p[(i + 1) % p.size()];
            const double cross = double(v.X - u.X) * double(w.Y - u.Y) - double(v.Y - u.Y) * double(w.X - u.X);
            if (cross == 0 || u == w) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
            } else {
                ++i;
            }
        }
    }
    for (size_t i = 0; i < p.size() && p.size() > 1; ++i) {
        IntPoint u = p[i], v = p[(i + 1) % p.size()];
        if (v.Y < u.Y) std::swap(u, v);
        out.push_back({u, v});
    }
}
}  // namespace

std::vector<std::pair<cInt, cInt>> crossingHeights(const std::vector<const Paths*>& polys) {
    std::vector<Edge> edges;
    for (const Paths* ps : polys)
        for (const Path& ring : *ps) addEdges(ring, edges);
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.a.Y < r.a.Y; });
    std::vector<std::pair<cInt, cInt>> ranges;
    std::vector<size_t> active;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t k) { return edges[k].b.Y < e.a.Y; }),
                     active.end());
        for (size_t k : active) {
            const cInt lo = e.a.Y, hi = std::min(e.b.Y, edges[k].b.Y);
            const auto x = e.across(lo, hi), y = edges[k].across(lo, hi);
            if (x.first <= y.second + 2 && y.first <= x.second + 2) ranges.push_back({lo, hi});
        }
        active.push_back(i);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<cInt, cInt>> merged;
    for (const auto& r : ranges)
        if (!merged.empty() && r.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r.second);
        else merged.push_back(r);
    return merged;
}

bool withinHeights(const std::vector<std::pair<cInt, cInt>>& ranges, cInt y) {
    auto it =
        std::upper_bound(ranges.begin(), ranges.end(), std::pair<cInt, cInt>{y, std::numeric_limits<cInt>::max()});
    return it != ranges.begin() && std::prev(it)->second >= y;
}

// Overlapping shapes have a common area; touching ones join in a union.
bool inContact(const Paths& a, const Paths& b) {
    Clipper c;
    c.AddPaths(a, ptSubject, true);
    c.AddPaths(b, ptClip, true);
    Paths common, joined;
    c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
    if (!common.empty()) return true;
    c.Execute(ctUnion, joined, pftNonZero, pftNonZero);
    return joined.size() != a.size() + b.size();
}

BoxIndex::BoxIndex(const IntRect& extent, size_t count) : extent_(extent) {
    // About one box per cell on an even sheet; never more cells than the grid holds.
    const double across = std::clamp(std::ceil(std::sqrt(static_cast<double>(count))), 1.0, double(kCellsAcross));
    const double span = std::max(double(extent.right - extent.left), double(extent.bottom - extent.top));
    size_ = std::max<cInt>(1, static_cast<cInt>(std::ceil(span / across)) + 1);
}

int64_t BoxIndex::cell(cInt v, cInt origin) const {
    // Boxes beyond the sheet fall into its edge cells; meeting() still compares the boxes.
    const double c = std::floor((double(v) - double(origin)) / double(size_));
    return static_cast<int64_t>(std::clamp(c, 0.0, double(kCellsAcross)));
}

void BoxIndex::add(size_t id, const IntRect& box) {
    if (boxes_.size() <= id) boxes_.resize(id + 1);
    boxes_[id] = box;
    const CellRange c = cells(box);
    used_ = {std::min(used_.x0, c.x0), std::min(used_.y0, c.y0), std::max(used_.x1, c.x1), std::max(used_.y1, c.y1)};
    forCells(box, kAllCells, [&](int64_t key) { cells_[key].push_back(id); });
}

void BoxIndex::remove(size_t id) {
    if (id >= boxes_.size()) return;
    forCells(boxes_[id], kAllCells, [&](int64_t key) {
        auto it = cells_.find(key);
        if (it == cells_.end()) return;
        std::vector<size_t>& ids = it->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) cells_.erase(it);
    });
}

}  // namespace arthost
