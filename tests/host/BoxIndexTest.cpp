// The sweep's facts the pathfinder and the trap rely on when they leave
// shapes out of a cut: where Clipper starts bounds at one height, and where
// two edges come close enough for its stops to bear on the points.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BoxIndex.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// A box from (l, t) to (r, b); larger y lies lower, where the sweep starts.
Path Box(ClipperLib::cInt l, ClipperLib::cInt t, ClipperLib::cInt r, ClipperLib::cInt b) {
    return {IntPoint(l, t), IntPoint(r, t), IntPoint(r, b), IntPoint(l, b)};
}

TEST(BoxIndex, BottomsLevelTellsStartsOfTheSweepAtOneHeight) {
    const struct {
        const char* name;
        std::vector<Paths> polys;
        bool level;
    } cases[] = {
        {"two bottoms at one height", {{{{0, 0}, {10, 0}, {5, 50}}}, {{{20, 0}, {30, 0}, {25, 50}}}}, true},
        {"bottoms at two heights", {{{{0, 0}, {10, 0}, {5, 50}}}, {{{20, 0}, {30, 0}, {25, 49}}}}, false},
        {"a flat bottom is one start", {{Box(0, 0, 10, 50)}}, false},
        {"a repeated corner is one start", {{{{0, 0}, {10, 0}, {5, 50}, {5, 50}}}}, false},
        {"one ring with two bottoms at one height", {{{{0, 0}, {30, 0}, {25, 50}, {15, 10}, {5, 50}}}}, true},
        {"a top level with a bottom", {{{{0, 100}, {10, 100}, {5, 50}}}, {{{20, 0}, {30, 0}, {25, 50}}}}, false},
        {"level bottoms below the range", {{{{0, 0}, {10, 0}, {5, 80}}}, {{{20, 0}, {30, 0}, {25, 80}}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const Paths*> polys;
        for (const Paths& p : c.polys) polys.push_back(&p);
        EXPECT_EQ(arthost::bottomsLevel(polys, 0, 60), c.level);
    }
}

TEST(BoxIndex, CrossingHeightsAreWhereTwoEdgesComeWithinTwoUnits) {
    const struct {
        const char* name;
        Paths right;    // beside Box(0, 0, 100, 100)
        bool crossing;  // at height 50, between the boxes' corners
    } cases[] = {
        {"three units apart", {Box(103, 0, 200, 100)}, false},
        {"two units apart", {Box(102, 0, 200, 100)}, true},
        {"sharing the edge", {Box(100, 0, 200, 100)}, true},
        {"close only above", {Box(101, 0, 200, 40)}, false},
        {"a slanted edge meeting it at a corner", {{{{200, 0}, {200, 100}, {100, 100}, {150, 0}}}}, true},
        {"a slanted edge crossing it", {{{{90, 0}, {200, 0}, {200, 100}, {110, 100}}}}, true},
    };
    const Paths left{Box(0, 0, 100, 100)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ranges = arthost::crossingHeights({&left, &c.right});
        EXPECT_EQ(arthost::withinHeights(ranges, 50), c.crossing);
        // Each box alone: its edges meet only at its corners.
        EXPECT_FALSE(arthost::withinHeights(arthost::crossingHeights({&c.right}), 50));
    }
}

// The boxes an index finds are those a scan of every box finds: boxes within
// the sheet and beyond it on every side (they share the edge cells), bands
// across the whole sheet, after boxes are taken out.
TEST(BoxIndex, FindsTheBoxesAScanOfAllFindsAlsoBeyondTheSheetAndAcrossIt) {
    const ClipperLib::IntRect sheet{0, 0, 10000, 10000};
    uint64_t state = 7;
    auto next = [&](int64_t span) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<ClipperLib::cInt>((state >> 33) % static_cast<uint64_t>(span));
    };
    std::vector<ClipperLib::IntRect> boxes;
    for (int k = 0; k < 300; ++k) {
        // Corners from well left of and above the sheet to well beyond it.
        const ClipperLib::cInt l = next(16000) - 3000, t = next(16000) - 3000;
        boxes.push_back({l, t, l + next(1500), t + next(1500)});
    }
    arthost::BoxIndex index(sheet, boxes.size());
    std::vector<bool> alive(boxes.size(), true);
    for (size_t i = 0; i < boxes.size(); ++i) index.add(i, boxes[i]);
    for (size_t i = 0; i < boxes.size(); i += 3) {
        index.remove(i);
        alive[i] = false;
    }
    const auto isAlive = [&](size_t i) { return static_cast<bool>(alive[i]); };
    std::vector<ClipperLib::IntRect> queries;
    for (int k = 0; k < 200; ++k) {
        const ClipperLib::cInt l = next(18000) - 4000, t = next(18000) - 4000;
        const ClipperLib::IntRect q{l, t, l + next(3000), t + next(3000)};
        queries.push_back(q);
        queries.push_back(arthost::bandOf(q));
    }
    queries.push_back({-20000, -20000, 30000, 30000});
    for (const ClipperLib::IntRect& q : queries) {
        SCOPED_TRACE(testing::Message() << "query " << q.left << " " << q.top << " " << q.right << " " << q.bottom);
        std::vector<size_t> scanned;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (alive[i] && arthost::boxesMeet(boxes[i], q)) scanned.push_back(i);
        EXPECT_EQ(index.meeting(q, isAlive), scanned);
    }
}

// The stand-in for shapes left out keeps a corner at each of their heights
// through Clipper's own clean-up (no corners in line), right of the sheet.
TEST(BoxIndex, SweepStopsKeepACornerAtEveryHeightRightOfTheSheet) {
    const std::vector<std::vector<ClipperLib::cInt>> cases{{0, 5}, {0, 5, 11}, {-40, 1, 2, 3, 4, 5, 6, 7, 8, 90}};
    for (const auto& heights : cases) {
        SCOPED_TRACE(testing::Message() << heights.size() << " heights");
        ClipperLib::Clipper c;
        c.AddPath(arthost::sweepStops(heights, 1000), ClipperLib::ptSubject, true);
        Paths made;
        c.Execute(ClipperLib::ctUnion, made, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(arthost::cornerHeights(made), heights);
        EXPECT_GT(arthost::boxOf(made).left, 1000);
    }
    EXPECT_TRUE(arthost::sweepStops({7}, 1000).empty());
}

}  // namespace
