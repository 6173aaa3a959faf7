// The place walk compares distances as the scan does: in single precision,
// after the root. Two starts whose squares differ but whose distances round
// to one value are equally near, so the earlier place keeps the step.
#include "plot/NearestStart.h"

#include "plot/ArtSort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Two points whose squared single-precision distances from the origin differ
// while the distances are equal: near, below, farther, equal roots.
bool FindRoundedPair(AIRealPoint& near, AIRealPoint& far) {
    const AIRealPoint origin{0, 0};
    for (int i = 0; i < 4096; ++i)
        for (int j = 1; j < 64; ++j) {
            const float x = 1.0f + static_cast<float>(i) * 0x1p-20f, y = 0.5f;
            const float x2 = x, y2 = std::nextafter(y, 1.0f) + static_cast<float>(j - 1) * 0x1p-24f;
            const float s1 = x * x + y * y, s2 = x2 * x2 + y2 * y2;
            near = AIRealPoint{x, y};
            far = AIRealPoint{x2, y2};
            if (s1 < s2 && Distance(near, origin) == Distance(far, origin)) return true;
        }
    return false;
}

TEST(NearestStartTest, SquaresThatRoundToOneDistanceAreATie) {
    AIRealPoint near{}, far{};
    ASSERT_TRUE(FindRoundedPair(near, far));
    // In front the farther square: the scan keeps it (not strictly nearer).
    {
        NearestStartRun run({far, near});
        run.Select(0, AIRealPoint{0, 0});
        EXPECT_EQ(run.RecordAt(0), 0);
    }
    // Behind a record far away: the first of the two is carried on and taken.
    for (const bool farFirst : {true, false}) {
        const AIRealPoint a = farFirst ? far : near, b = farFirst ? near : far;
        std::vector<AIRealPoint> starts{{50, 50}, a, b, {40, 40}, {30, 30}, {20, 20}};
        NearestStartRun run(starts);
        run.Select(0, AIRealPoint{0, 0});
        EXPECT_EQ(run.RecordAt(0), 1) << (farFirst ? "farther square first" : "nearer square first");
    }
    // The same with records of several points (the nearest point counts).
    {
        const std::vector<AIRealPoint> points{{60, 60}, {50, 50}, {9, 9}, far, {7, 7}, near, {30, 30}};
        const std::vector<int32_t> first{0, 2, 5, 7};
        NearestStartRun run(points, first);
        run.Select(0, AIRealPoint{0, 0});
        EXPECT_EQ(run.RecordAt(0), 1);
    }
}

}  // namespace
