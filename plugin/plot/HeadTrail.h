// The head positions of one run, step by step, searchable by step and place:
// which was the latest step before a given one whose head lies somewhere a
// test says. A start that is moved toward every head of the run settles where
// the last head that moved it alone put it; a tree over the steps, each node
// holding the box of its heads, finds that head without visiting the steps
// between, where a box shows that none of its heads can answer.
#pragma once

#include <SPTypes.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class HeadTrail {
  public:
    // Box of the heads below a node, in the single precision the distances use.
    struct Box {
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    };

    explicit HeadTrail(int32_t capacity) {
        while (leaves_ < capacity) leaves_ *= 2;
        boxes_.assign(static_cast<size_t>(2 * leaves_), Box{});
        heads_.reserve(static_cast<size_t>(capacity));
    }

    void Append(const AIRealPoint& head) {
        const float x = static_cast<float>(head.h), y = static_cast<float>(head.v);
        for (int32_t n = leaves_ + static_cast<int32_t>(heads_.size()); n >= 1; n /= 2) {
            Box& b = boxes_[static_cast<size_t>(n)];
            b.minX = std::min(b.minX, x);
            b.minY = std::min(b.minY, y);
            b.maxX = std::max(b.maxX, x);
            b.maxY = std::max(b.maxY, y);
        }
        heads_.push_back(head);
    }
    const AIRealPoint& At(int32_t step) const { return heads_[static_cast<size_t>(step)]; }
    int32_t Size() const { return static_cast<int32_t>(heads_.size()); }

    // The latest step at or before last whose head passes `holds`; -1 when none.
    // `none(box)` true: no head in the box passes, so the steps below are skipped.
    template <class None, class Holds>
    int32_t Latest(int32_t last, const None& none, const Holds& holds) const {
        if (last < 0 || heads_.empty()) return -1;
        if (last >= Size()) last = Size() - 1;
        return Visit(1, 0, leaves_, last, none, holds);
    }

  private:
    template <class None, class Holds>
    int32_t Visit(int32_t node, int32_t lo, int32_t hi, int32_t last, const None& none, const Holds& holds) const {
        if (lo > last) return -1;
        const Box& b = boxes_[static_cast<size_t>(node)];
        if (b.minX > b.maxX || none(b)) return -1;
        if (hi - lo == 1) return holds(heads_[static_cast<size_t>(lo)]) ? lo : -1;
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t right = Visit(2 * node + 1, mid, hi, last, none, holds);
        return right >= 0 ? right : Visit(2 * node, lo, mid, last, none, holds);
    }

    int32_t leaves_ = 1;
    std::vector<Box> boxes_;  // heap order, root at 1
    std::vector<AIRealPoint> heads_;
};
