/*
 * Keeps the start points in a k-d tree and hands out the nearest record again and again while
 * records are taken out. Both constructors fill the maps between points and records and then build
 * the tree once; afterwards its boxes and splits stay fixed and only the live counts change. A
 * query goes down the nearer side first, passes over subtrees with no live point, and notes when
 * two records share the best distance. Such a tie takes nothing, so the caller must choose a
 * record and call Take before the same query can get further.
 */
#include "plot/UniqueNearest.h"

#include "plot/StartDistance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLeafSize = 8;
// The single-precision distance differs from the exact one by a few units in
// the last place; boxes are only pruned outside this margin, so every start
// whose distance rounds to the best one is seen.
constexpr double kMargin = 1e-5;

// Squared distance from a point to a box, 0 inside it or on its edge. For a box of 0 to 10 both
// ways and the point (13, -4), nx is 3 and ny is 4, so the result is 25.
inline double BoxDistance2(float minX, float minY, float maxX, float maxY, double px, double py) {
    const double nx = px < minX ? minX - px : (px > maxX ? px - maxX : 0.0);
    const double ny = py < minY ? minY - py : (py > maxY ? py - maxY : 0.0);
    return nx * nx + ny * ny;
}

}  // namespace

UniqueNearestRun::UniqueNearestRun(const std::vector<AIRealPoint>& starts)
    : starts_(starts), owner_(starts.size()), first_(starts.size() + 1), taken_(starts.size(), 0) {
    for (size_t k = 0; k < starts.size(); ++k) owner_[k] = first_[k] = static_cast<int32_t>(k);
    // The closing entry lets Take read first_[r + 1] for the last record too.
    first_[starts.size()] = static_cast<int32_t>(starts.size());
    Init();
}

UniqueNearestRun::UniqueNearestRun(const std::vector<AIRealPoint>& points, const std::vector<int32_t>& first)
    : starts_(points), owner_(points.size()), first_(first), taken_(first.empty() ? 0 : first.size() - 1, 0) {
    // With first = {0, 2, 5}, points 0 and 1 get record 0 and points 2 to 4 get record 1.
    // Comparing r + 1 with the size also copes with an empty list, where size() - 1 would wrap
    // round.
    for (size_t r = 0; r + 1 < first_.size(); ++r)
        for (int32_t k = first_[r]; k < first_[r + 1]; ++k) owner_[static_cast<size_t>(k)] = static_cast<int32_t>(r);
    Init();
}

void UniqueNearestRun::Init() {
    const int32_t n = static_cast<int32_t>(starts_.size());
    x_.resize(starts_.size());
    y_.resize(starts_.size());
    items_.resize(starts_.size());
    leafOf_.resize(starts_.size());
    for (int32_t k = 0; k < n; ++k) {
        x_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].h);
        y_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].v);
        items_[static_cast<size_t>(k)] = k;
    }
    nodes_.reserve(static_cast<size_t>(4 * (n / kLeafSize + 1)));
    if (n > 0) Build(0, n, -1);
}

// Builds the node for items_[first, last) and returns its index. The live count starts as the
// number of points in the range, so a record with three points counts three times.
int32_t UniqueNearestRun::Build(int32_t first, int32_t last, int32_t parent) {
    const int32_t index = static_cast<int32_t>(nodes_.size());
    // The slot is claimed before the children are built, which makes the root node 0. The node is
    // filled in a local copy and stored last, because the recursion may move the vector's storage.
    nodes_.push_back(Node{});
    Node node{INFINITY, INFINITY, -INFINITY, -INFINITY, first, last, -1, -1, parent, last - first};
    for (int32_t k = first; k < last; ++k) {
        const size_t r = static_cast<size_t>(items_[static_cast<size_t>(k)]);
        node.minX = std::min(node.minX, x_[r]);
        node.maxX = std::max(node.maxX, x_[r]);
        node.minY = std::min(node.minY, y_[r]);
        node.maxY = std::max(node.maxY, y_[r]);
    }
    if (last - first <= kLeafSize) {
        for (int32_t k = first; k < last; ++k) leafOf_[static_cast<size_t>(items_[static_cast<size_t>(k)])] = index;
    } else {
        // Split the wider side at the median.
        const bool byX = (node.maxX - node.minX) >= (node.maxY - node.minY);
        // Splitting by count leaves both halves non-empty, 9 points becoming 4 and 5, so the
        // recursion ends even when all points coincide.
        const int32_t middle = first + (last - first) / 2;
        std::nth_element(items_.begin() + first, items_.begin() + middle, items_.begin() + last,
                         [&](int32_t a, int32_t b) {
                             return byX ? x_[static_cast<size_t>(a)] < x_[static_cast<size_t>(b)]
                                        : y_[static_cast<size_t>(a)] < y_[static_cast<size_t>(b)];
                         });
        node.left = Build(first, middle, index);
        node.right = Build(middle, last, index);
    }
    nodes_[static_cast<size_t>(index)] = node;
    return index;
}

void UniqueNearestRun::Search(int32_t index, const Query& q, Best& best) const {
    const Node& node = nodes_[static_cast<size_t>(index)];
    if (node.alive == 0) return;
    if (node.left < 0) {
        for (int32_t k = node.first; k < node.last; ++k) {
            const int32_t point = items_[static_cast<size_t>(k)];
            const int32_t r = owner_[static_cast<size_t>(point)];
            if (taken_[static_cast<size_t>(r)]) continue;
            const float d = Distance(starts_[static_cast<size_t>(point)], *q.position);
            // Distances of 5 for records 3 and 7 set the tie; a later 4 clears it again. Two
            // points of the same record at one distance are no tie.
            if (best.record < 0 || d < best.distance) {
                best.record = r;
                best.tie = false;
                best.distance = d;
                const double reach = static_cast<double>(d) * (1 + kMargin);
                best.reach2 = reach * reach;
            } else if (d == best.distance && r != best.record) {
                best.tie = true;
            }
        }
        return;
    }
    const Node& l = nodes_[static_cast<size_t>(node.left)];
    const Node& r = nodes_[static_cast<size_t>(node.right)];
    const double dl = BoxDistance2(l.minX, l.minY, l.maxX, l.maxY, q.px, q.py);
    const double dr = BoxDistance2(r.minX, r.minY, r.maxX, r.maxY, q.px, q.py);
    const int32_t nearSide = dl <= dr ? node.left : node.right;
    const int32_t farSide = dl <= dr ? node.right : node.left;
    const double nearBox = std::min(dl, dr), farBox = std::max(dl, dr);
    // The far side is tested after the near search, when the reach has usually shrunk. Equality
    // must still go in: at distance 0 the reach is 0, and a second start on the same spot would
    // otherwise be missed.
    if (best.record < 0 || nearBox <= best.reach2) Search(nearSide, q, best);
    if (best.record < 0 || farBox <= best.reach2) Search(farSide, q, best);
}

int32_t UniqueNearestRun::TakeNearest(const AIRealPoint& position) {
    if (nodes_.empty() || nodes_[0].alive == 0) return -1;
    Best best{-1, false, 0, 0};
    const Query q{&position, static_cast<float>(position.h), static_cast<float>(position.v)};
    Search(0, q, best);
    if (best.record < 0 || best.tie) return -1;
    Take(best.record);
    return best.record;
}

void UniqueNearestRun::Take(int32_t record) {
    const size_t r = static_cast<size_t>(record);
    // A second removal would lower the counts twice and hide points that are still live.
    if (taken_[r]) return;
    taken_[r] = 1;
    // Each point of the record lowers its leaf and every node up to the root, so a record with
    // three points lowers the root's count by 3.
    for (int32_t point = first_[r]; point < first_[r + 1]; ++point)
        for (int32_t n = leafOf_[static_cast<size_t>(point)]; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
            --nodes_[static_cast<size_t>(n)].alive;
}
