// The directions the nesting pass gives the selected paths, checked against a
// plain scan of every pair on generated layouts of nested, touching, curved
// and one-anchor paths.
#include "plot/PathControl.h"

#include "PlotHostFixture.h"
#include "plot/ArtSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// Lays out generated nests of closed, selected paths and compares the directions
// InsideOutsideTurnControl gives them with those of ReferenceTurnControl. Both work on the
// selection and change the paths in place. The test therefore saves the segments, runs the
// reference, saves its result, puts the first segments back and only then runs the real pass on
// the same handles.
class InsideOutsideTurnTest : public PlotHostFixture {
  protected:
    AIArtHandle NewPath(const std::vector<AIPathSegment>& s) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, Root(0), &path), kNoErr);
        EXPECT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
        EXPECT_EQ(sAIArt->SetArtUserAttr(path, kArtSelected, kArtSelected), kNoErr);
        return path;
    }
    static std::vector<AIPathSegment> SegmentsOf(AIArtHandle path) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
        return s;
    }
    // Replaces the segments of an existing path instead of making a new one, so the handles the
    // test holds serve both runs.
    static void Put(AIArtHandle path, const std::vector<AIPathSegment>& s) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        ASSERT_EQ(sAIPath->DeletePathSegments(path, 0, n), kNoErr);
        ASSERT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
    }
};

// The pass as a scan of every pair, each inside test reading both paths afresh.
void ReferenceTurnControl(uint8_t direction) {
    std::vector<AIArtHandle> paths;
    ASSERT_EQ(GetSelectedPathVector(paths), 0);
    // Paths that report the given direction are reversed first, so nested paths start out alike
    // and one that no other contains stays that way.
    for (AIArtHandle p : paths)
        if (IsClockwisePath(p) == direction) {
            ASSERT_EQ(ReverseClosedPath(p), 0);
        }
    std::vector<float> areas;
    for (AIArtHandle p : paths) {
        float area = 0;
        ASSERT_EQ(GetPathArea(p, &area), 0);
        areas.push_back(std::fabs(area));
    }
    // A bubble sort, largest first, moving areas and paths together. Equal areas keep their order,
    // and writing pass + 1 < size() avoids the unsigned wrap of size() - 1 on an empty selection.
    for (size_t pass = 0; pass + 1 < paths.size(); ++pass)
        for (size_t i = 0; i + 1 < paths.size() - pass; ++i)
            if (areas[i] < areas[i + 1]) {
                std::swap(areas[i], areas[i + 1]);
                std::swap(paths[i], paths[i + 1]);
            }
    // Going from large to small, path i has met all its larger containers before it acts as one,
    // so its direction is final by then. The smallest container has the last word, which makes
    // nests alternate: three nested clockwise paths go from 1, 1, 1 to 1, 0, 0 and then to 1, 0,
    // 1.
    for (size_t i = 0; i < paths.size(); ++i)
        for (size_t j = i + 1; j < paths.size(); ++j) {
            uint8_t inside = 0;
            ASSERT_EQ(JudgeInsidePath(paths[j], paths[i], &inside), 0);
            if (inside && IsClockwisePath(paths[j]) == IsClockwisePath(paths[i])) {
                ASSERT_EQ(ReverseClosedPath(paths[j]), 0);
            }
        }
}

std::vector<AIPathSegment> Square(double x, double y, double side, bool clockwise) {
    std::vector<AIRealPoint> p = {{x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
    if (!clockwise) std::reverse(p.begin(), p.end());
    std::vector<AIPathSegment> s;
    for (const AIRealPoint& q : p) s.push_back({q, q, q, 1});
    return s;
}

std::vector<AIPathSegment> Circle(double cx, double cy, double r, bool clockwise) {
    const double k = 0.5523 * r;
    std::vector<AIPathSegment> s = {
        {{cx, cy + r}, {cx - k, cy + r}, {cx + k, cy + r}, 0},
        {{cx + r, cy}, {cx + r, cy + k}, {cx + r, cy - k}, 0},
        {{cx, cy - r}, {cx + k, cy - r}, {cx - k, cy - r}, 0},
        {{cx - r, cy}, {cx - r, cy - k}, {cx - r, cy + k}, 0},
    };
    if (!clockwise) {
        std::reverse(s.begin(), s.end());
        // Run backwards, the handle that led into an anchor leads out of it, so reversing the
        // order alone would bend the curves.
        for (AIPathSegment& q : s) std::swap(q.in, q.out);
    }
    return s;
}

TEST_F(InsideOutsideTurnTest, SameDirectionsAsTheScanOfEveryPair) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<AIArtHandle> paths;
        // Nests of up to four levels on a grid, some cells overlapping their neighbours.
        for (int cell = 0; cell < 30; ++cell) {
            const double x = (cell % 6) * 60.0, y = (cell / 6) * 60.0;
            const int depth = 1 + static_cast<int>(unit(random) * 4);
            // The grid step is 60. A side of 50 leaves a gap of 10, while 75 reaches from x - 12.5
            // to x + 62.5, past the next cell's start at x + 60.
            double side = 50 + (unit(random) < 0.2 ? 25 : 0);
            for (int d = 0; d < depth; ++d) {
                // Each level shrinks by 6 on all sides about the same centre, so a side of 50
                // holds 38, 26 and 14. A square of 38 in a circle of radius 25 sticks out, as its
                // corners lie 26.9 from the centre.
                const double inset = (50 - side) / 2 + d * 6.0;
                const bool clockwise = unit(random) < 0.5;
                paths.push_back(NewPath(unit(random) < 0.3 ? Circle(x + 25, y + 25, side / 2 - d * 6.0, clockwise)
                                                           : Square(x + inset, y + inset, side - d * 12.0, clockwise)));
            }
        }
        // A one-anchor path lies inside everything.
        paths.push_back(NewPath({{{100, 100}, {100, 100}, {100, 100}, 1}}));
        for (uint8_t direction : {0, 1}) {
            SCOPED_TRACE(direction);
            std::vector<std::vector<AIPathSegment>> before;
            for (AIArtHandle p : paths) before.push_back(SegmentsOf(p));
            ReferenceTurnControl(direction);
            std::vector<std::vector<AIPathSegment>> expected;
            for (AIArtHandle p : paths) expected.push_back(SegmentsOf(p));
            for (size_t i = 0; i < paths.size(); ++i) Put(paths[i], before[i]);
            ASSERT_EQ(InsideOutsideTurnControl(direction), 0);
            for (size_t i = 0; i < paths.size(); ++i) {
                SCOPED_TRACE(i);
                const std::vector<AIPathSegment> got = SegmentsOf(paths[i]);
                ASSERT_EQ(got.size(), expected[i].size());
                // Segments are compared by index, so a path with the right direction but another
                // first anchor fails too.
                for (size_t k = 0; k < got.size(); ++k) {
                    EXPECT_EQ(got[k].p.h, expected[i][k].p.h);
                    EXPECT_EQ(got[k].p.v, expected[i][k].p.v);
                    EXPECT_EQ(got[k].in.h, expected[i][k].in.h);
                    EXPECT_EQ(got[k].out.v, expected[i][k].out.v);
                }
            }
            // Back to the generated directions, so that the second direction does not start from
            // the result of the first.
            for (size_t i = 0; i < paths.size(); ++i) Put(paths[i], before[i]);
        }
        // The pass takes its paths from the selection, so those of this seed must go before the
        // next layout is drawn.
        for (AIArtHandle p : paths) sAIArt->DisposeArt(p);
    }
}

}  // namespace
