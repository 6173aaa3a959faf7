// Clipper's sweep starts at one height: their order, which Clipper's
// unstable sort takes from every polygon of the operation, decides the
// points where shapes meet; a cut on the polygons near them keeps the order
// of the cut on all of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BoxIndex.h"
#include "SweepStarts.h"

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Two shapes that meet at a corner where both begin, at height 11.
const Paths kMeetingAtABottom{{{23, 4}, {7, 0}, {9, 11}}, {{9, 11}, {6, 7}, {3, 10}, {8, 5}}};

// `count` triangles far right of them, with bottoms at and about their height.
Paths FarTriangles(int count) {
    Paths out;
    for (int j = 0; j < count; ++j) {
        const cInt x = 100 * (j + 1), bottom = j % 3 == 0 ? 11 : 9 + j % 5;
        out.push_back({{x, 0}, {x + 10, 0}, {x + 5, bottom}});
    }
    return out;
}

Paths Union(ClipperLib::Clipper& c, const Paths& polys) {
    c.AddPaths(polys, ClipperLib::ptSubject, true);
    Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// What a union made of the two shapes meeting at a bottom.
Paths OfTheMeetingShapes(const Paths& made) {
    Paths out;
    for (const Path& p : made)
        if (p.front().X < 50) out.push_back(p);
    return out;
}

TEST(SweepStarts, ACutOnThePolygonsNearKeepsTheLevelStartsOrderOfTheWholeOperation) {
    for (int far = 0; far <= 40; ++far) {
        SCOPED_TRACE(testing::Message() << far << " far triangles");
        Paths whole = kMeetingAtABottom;
        const Paths others = FarTriangles(far);
        whole.insert(whole.end(), others.begin(), others.end());
        ClipperLib::Clipper plain;
        const Paths reference = Union(plain, whole);

        // In the order the simulated sort gives, the whole operation makes what Clipper makes.
        arthost::LevelStartsClipper same([](const std::vector<cInt>& made) { return arthost::sortedPlaces(made); });
        EXPECT_EQ(Union(same, whole), reference);

        // The two shapes alone, with a stand-in beginning at their height,
        // in the whole operation's order (their starts come first in it).
        const std::vector<size_t> places = arthost::sortedPlaces(arthost::startHeights(whole));
        arthost::LevelStartsClipper nearOnly([&](const std::vector<cInt>& made) {
            return std::vector<size_t>(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(made.size()));
        });
        nearOnly.AddPaths(kMeetingAtABottom, ClipperLib::ptSubject, true);
        nearOnly.addStandIn(arthost::sweepStops({0, 5, 11}, 60), ClipperLib::ptSubject);
        EXPECT_EQ(OfTheMeetingShapes(Union(nearOnly, {})), OfTheMeetingShapes(reference));
    }
    // Whether the two shapes join depends on the triangles far away.
    ClipperLib::Clipper alone, withFar;
    EXPECT_EQ(Union(alone, kMeetingAtABottom).size(), 1u);
    Paths whole = kMeetingAtABottom;
    const Paths others = FarTriangles(17);
    whole.insert(whole.end(), others.begin(), others.end());
    EXPECT_EQ(OfTheMeetingShapes(Union(withFar, whole)).size(), 2u);
}

// Starts ordered on demand come as Clipper's sort puts them, also at one
// height, where that order is the sort's own and no order of the heights
// alone: for every two starts of runs long enough for the sort to partition
// them, heights drawn from a few values so that most of them tie.
TEST(SweepStarts, StartsOrderedOnDemandComeAsTheSortPutsThem) {
    uint64_t state = 11;
    for (size_t count : {2u, 17u, 40u, 300u}) {
        for (cInt values : {2, 5, 1000}) {
            SCOPED_TRACE(testing::Message() << count << " starts of " << values << " heights");
            std::vector<cInt> heights;
            for (size_t i = 0; i < count; ++i) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                heights.push_back(static_cast<cInt>((state >> 33) % static_cast<uint64_t>(values)) * 7);
            }
            const std::vector<size_t> sorted = arthost::sortedPlaces(heights);
            const arthost::StartPlaces places(heights);
            for (size_t a = 0; a < count; ++a)
                for (size_t b = 0; b < count; ++b)
                    ASSERT_EQ(places.before(a, b), sorted[a] < sorted[b]) << "starts " << a << " and " << b;
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(places.place(i), sorted[i]);
        }
    }
}

}  // namespace
