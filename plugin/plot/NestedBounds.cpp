/*
 * Answers whether the bounds of some closed record hold those of another record, without comparing
 * every pair. A tree is built once over the corners and then queried for each closed record in
 * turn, stopping at the first hit. All queries draw on one work budget, and running out of it also
 * answers true, so only false is a definite result.
 */
#include "plot/NestedBounds.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int32_t kLeafSize = 8;

// A k-d tree over the bounds' lower-left corners; a box can only hold boxes
// whose corner lies in it.
struct CornerTree {
    struct Node {
        double minX, minY, maxX, maxY;
        // first and last delimit a half-open range of items; left stays -1 in a leaf, which is how
        // the query tells leaves apart.
        int32_t first, last, left, right;
    };
    const std::vector<AIRealRect>& bounds;
    std::vector<int32_t> items;
    std::vector<Node> nodes;

    explicit CornerTree(const std::vector<AIRealRect>& b) : bounds(b), items(b.size()) {
        std::iota(items.begin(), items.end(), 0);
        nodes.reserve(2 * (b.size() / kLeafSize + 1));
        if (!items.empty()) Build(0, static_cast<int32_t>(items.size()));
    }
    int32_t Build(int32_t first, int32_t last) {
        const int32_t index = static_cast<int32_t>(nodes.size());
        nodes.push_back(Node{});
        Node node{bounds[static_cast<size_t>(items[static_cast<size_t>(first)])].left,
                  bounds[static_cast<size_t>(items[static_cast<size_t>(first)])].bottom,
                  0,
                  0,
                  first,
                  last,
                  -1,
                  -1};
        node.maxX = node.minX;
        node.maxY = node.minY;
        for (int32_t k = first; k < last; ++k) {
            const AIRealRect& r = bounds[static_cast<size_t>(items[static_cast<size_t>(k)])];
            node.minX = std::min(node.minX, static_cast<double>(r.left));
            node.maxX = std::max(node.maxX, static_cast<double>(r.left));
            node.minY = std::min(node.minY, static_cast<double>(r.bottom));
            node.maxY = std::max(node.maxY, static_cast<double>(r.bottom));
        }
        if (last - first > kLeafSize) {
            const bool byX = node.maxX - node.minX >= node.maxY - node.minY;
            // Halving by count bounds the depth even when many corners coincide: 17 items split
            // into 8 and 9, and the 9 again into 4 and 5.
            const int32_t middle = first + (last - first) / 2;
            std::nth_element(items.begin() + first, items.begin() + middle, items.begin() + last,
                             [&](int32_t a, int32_t b) {
                                 const AIRealRect& ra = bounds[static_cast<size_t>(a)];
                                 const AIRealRect& rb = bounds[static_cast<size_t>(b)];
                                 return byX ? ra.left < rb.left : ra.bottom < rb.bottom;
                             });
            node.left = Build(first, middle);
            node.right = Build(middle, last);
        }
        // Filled in by index only now, because the recursive calls append to nodes and may move
        // its storage.
        nodes[static_cast<size_t>(index)] = node;
        return index;
    }
    // True when a record other than outer has its bounds inside outer's.
    bool HoldsAnother(int32_t index, int32_t outer, int64_t& budget) const {
        const Node& node = nodes[static_cast<size_t>(index)];
        const AIRealRect& o = bounds[static_cast<size_t>(outer)];
        if (--budget < 0) return true;
        // The comparisons are strict, so corners lying exactly on an edge of the outer bounds are
        // still searched.
        if (node.maxX < o.left || node.minX > o.right || node.maxY < o.bottom || node.minY > o.top) return false;
        if (node.left >= 0) return HoldsAnother(node.left, outer, budget) || HoldsAnother(node.right, outer, budget);
        for (int32_t k = node.first; k < node.last; ++k) {
            const int32_t r = items[static_cast<size_t>(k)];
            const AIRealRect& i = bounds[static_cast<size_t>(r)];
            if (r != outer && RectInside(i, o)) return true;
        }
        // A leaf costs its item count on top of the one for the visit: with 8 items and no hit, a
        // budget of 9 ends at 0 and gives false, while 8 ends at -1 and gives true.
        budget -= node.last - node.first;
        return budget < 0;
    }
};

}  // namespace

bool AnyBoundsInsideClosed(const std::vector<AIRealRect>& bounds, const std::vector<char>& closed, int64_t budget) {
    const CornerTree tree(bounds);
    // Empty bounds leave the tree without a root, but then this loop never queries it.
    for (size_t k = 0; k < bounds.size(); ++k)
        if (closed[k] && tree.HoldsAnother(0, static_cast<int32_t>(k), budget)) return true;
    return false;
}
