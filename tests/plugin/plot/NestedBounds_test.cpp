// The flatbed order's nesting check: a box inside (or equal to) a closed
// path's box sends the run to the full scan; an open outline holds nothing;
// a check that would cost too much answers "maybe", which also scans.
#include "plot/NestedBounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

AIRealRect Box(double left, double bottom, double right, double top) { return AIRealRect{left, top, right, bottom}; }

TEST(NestedBoundsTest, FindsAPathInsideAClosedOneAndNothingElse) {
    const struct {
        const char* name;
        std::vector<AIRealRect> bounds;
        std::vector<char> closed;
        bool expected;
    } cases[] = {
        {"side by side", {Box(0, 0, 10, 10), Box(11, 0, 20, 10)}, {1, 1}, false},
        {"overlapping, neither inside", {Box(0, 0, 10, 10), Box(5, 5, 15, 15)}, {1, 1}, false},
        {"inside a closed one", {Box(0, 0, 10, 10), Box(2, 2, 8, 8)}, {1, 0}, true},
        {"inside, listed first", {Box(2, 2, 8, 8), Box(0, 0, 10, 10)}, {0, 1}, true},
        {"inside an open one", {Box(0, 0, 10, 10), Box(2, 2, 8, 8)}, {0, 1}, false},
        {"touching the edges counts as inside", {Box(0, 0, 10, 10), Box(0, 0, 10, 5)}, {1, 0}, true},
        {"equal boxes", {Box(0, 0, 10, 10), Box(0, 0, 10, 10)}, {1, 1}, true},
        {"corner inside, far side out", {Box(0, 0, 10, 10), Box(5, 5, 10.5, 9)}, {1, 1}, false},
        {"one path", {Box(0, 0, 10, 10)}, {1}, false},
        {"none", {}, {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AnyBoundsInsideClosed(c.bounds, c.closed, 1000), c.expected) << c.name;
}

TEST(NestedBoundsTest, ManyTilesWithoutNestingAreCheckedWithinTheBudgetAndOneNestedTileIsFound) {
    std::vector<AIRealRect> bounds;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) bounds.push_back(Box(x * 2.0, y * 2.0, x * 2.0 + 1.5, y * 2.0 + 1.5));
    std::vector<char> closed(bounds.size(), 1);
    EXPECT_FALSE(AnyBoundsInsideClosed(bounds, closed, 64 * static_cast<int64_t>(bounds.size())));
    bounds.push_back(Box(201.2, 101.2, 201.4, 101.4));  // inside the tile at (200, 100)
    closed.push_back(0);
    EXPECT_TRUE(AnyBoundsInsideClosed(bounds, closed, 64 * static_cast<int64_t>(bounds.size())));
    // A budget too small for the walk of the tree answers "maybe".
    std::vector<AIRealRect> stacked;
    for (int k = 0; k < 2000; ++k) stacked.push_back(Box(k * 0.001, k, 1000 + k * 0.001, k + 0.5));
    EXPECT_TRUE(AnyBoundsInsideClosed(stacked, std::vector<char>(stacked.size(), 1), 10));
}

}  // namespace
