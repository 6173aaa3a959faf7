// Join path in a stand-in host document: closing a path whose ends meet,
// merging two paths at a shared end in each of the four pairings, and the
// whole command over a selection at distances below, at and above the
// tolerance.
#include "cutpath/JoinPath.h"

#include "PlotHostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Points = std::vector<AIRealPoint>;

// The 0.05 mm are 0.05 * 72 / 25.4 points. Widening this float to double is exact, so the cases
// named "at" are built from the very limit the code is given.
constexpr float kTolerance = 0.14173229f;  // 0.05 mm

// Draws small paths on layer 0, lets the code under test join or close them, and reads back
// anchors, handles and the closed flag through the host's suites. A join edits its first path in
// place and disposes of the other, so the tests go on using the first handle.
class JoinPathTest : public PlotHostFixture {
  protected:
    // Both handles lie on the anchor, so the edges are straight, and the path stays open until a
    // test closes it.
    AIArtHandle NewPath(const Points& points, bool selected = true) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, Root(0), &path), kNoErr);
        std::vector<AIPathSegment> s;
        for (const AIRealPoint& p : points) s.push_back({p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        if (selected) {
            EXPECT_EQ(sAIArt->SetArtUserAttr(path, kArtSelected, kArtSelected), kNoErr);
        }
        return path;
    }
    static std::vector<AIPathSegment> SegmentsOf(AIArtHandle path) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
        return s;
    }
    static Points AnchorsOf(AIArtHandle path) {
        Points p;
        for (const AIPathSegment& s : SegmentsOf(path)) p.push_back(s.p);
        return p;
    }
    static bool Valid(AIArtHandle art) {
        AIBoolean valid = false;
        return sAIArt->ValidArt(art, &valid) == kNoErr && valid;
    }
    static bool Closed(AIArtHandle path) {
        AIBoolean closed = false;
        sAIPath->GetPathClosed(path, &closed);
        return closed;
    }
    // The paths of layer 0, in the order of the layer.
    std::vector<AIArtHandle> Paths() {
        std::vector<AIArtHandle> out;
        AIArtHandle child = nullptr;
        sAIArt->GetArtFirstChild(Root(0), &child);
        for (; child != nullptr; sAIArt->GetArtSibling(child, &child)) out.push_back(child);
        return out;
    }
};

void ExpectPoints(const Points& expected, const Points& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(expected[i].h, actual[i].h);
        EXPECT_DOUBLE_EQ(expected[i].v, actual[i].v);
    }
}

// At the limit, adding the distance to 20 and subtracting 20 again in double can land just beside
// the tolerance. Rounded to float it is the tolerance again, and a distance equal to it still
// counts as the same point.
TEST(JoinPathSamePoint, TheDistanceIsComparedInSinglePrecision) {
    struct Case {
        const char* name;
        double distance;
        bool same;
    } cases[] = {
        {"below", 0.1, true},
        {"at", static_cast<double>(kTolerance), true},
        {"above", static_cast<double>(kTolerance) * 1.01, false},
        {"coinciding", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIRealPoint d{};
        EXPECT_EQ(IsSamePoint(&d, {10, 20}, {10, 20 + c.distance}, kTolerance), c.same);
        EXPECT_DOUBLE_EQ(d.h, 0);
        EXPECT_NEAR(d.v, c.distance, 1e-12);
    }
}

// The path p keeps its direction and its own anchor at the joint, so the result has 0 or 10 there,
// not 0.1 or 10.1. The other path is turned round when two starts or two ends meet, and goes in
// front when it meets p's start. One anchor is dropped, so 2 + 3 become 4.
TEST_F(JoinPathTest, EachPairingOfEndsMergesTheOtherPathIn) {
    const double e = 0.1;  // within the tolerance
    struct Case {
        const char* name;
        Points other;
        Points joined;
    } cases[] = {
        {"start to start", {{e, 0}, {-10, 5}, {-20, 5}}, {{-20, 5}, {-10, 5}, {0, 0}, {10, 0}}},
        {"start to end", {{-20, 5}, {-10, 5}, {e, 0}}, {{-20, 5}, {-10, 5}, {0, 0}, {10, 0}}},
        {"end to start", {{10 + e, 0}, {20, 5}}, {{0, 0}, {10, 0}, {20, 5}}},
        {"end to end", {{30, 5}, {20, 5}, {10 + e, 0}}, {{0, 0}, {10, 0}, {20, 5}, {30, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle p = NewPath({{0, 0}, {10, 0}});
        AIArtHandle q = NewPath(c.other);
        ASSERT_EQ(JoinSamePointPath(p, q, kTolerance), 0);
        EXPECT_FALSE(Valid(q));
        ExpectPoints(c.joined, AnchorsOf(p));
        EXPECT_FALSE(Closed(p));
        sAIArt->DisposeArt(p);
    }
}

TEST_F(JoinPathTest, TheJointTakesTheOuterHandleOfTheDroppedAnchorMovedOntoIt) {
    AIArtHandle p = NewPath({{0, 0}, {10, 0}});
    AIArtHandle q = NewPath({{10.1, 0}, {20, 0}});
    std::vector<AIPathSegment> s = SegmentsOf(q);
    s[0].in = {9.1, 3};    // the dropped anchor's inner handle
    // The dropped anchor moves from 10.1 to 10, and this handle moves with it by -0.1, from 12.1
    // to 12. It shapes the curve that goes on to 20,0, so losing it would change that curve.
    s[0].out = {12.1, 3};  // its outer handle
    s[1].in = {18, 2};
    ASSERT_EQ(sAIPath->SetPathSegments(q, 0, 2, s.data()), kNoErr);
    ASSERT_EQ(JoinSamePointPath(p, q, kTolerance), 0);
    const std::vector<AIPathSegment> j = SegmentsOf(p);
    ASSERT_EQ(j.size(), 3u);
    EXPECT_DOUBLE_EQ(j[1].p.h, 10);
    EXPECT_NEAR(j[1].out.h, 12, 1e-9);
    EXPECT_NEAR(j[1].out.v, 3, 1e-9);
    EXPECT_DOUBLE_EQ(j[1].in.h, 10);  // its own inner handle stays
    EXPECT_DOUBLE_EQ(j[2].in.h, 18);
}

TEST_F(JoinPathTest, ClosingMovesTheLastCurvesHandleOntoTheStart) {
    AIArtHandle path = NewPath({{0, 0}, {10, 0}, {10, 10}, {0.1, 0}});
    std::vector<AIPathSegment> s = SegmentsOf(path);
    // The last anchor at 0.1 is dropped and the start at 0 takes over this handle, moved by the
    // same -0.1, so 2.1,4 becomes 2,4. The start's own outer handle stays, as the first curve does
    // not change.
    s[3].in = {2.1, 4};
    s[0].out = {1, -1};
    ASSERT_EQ(sAIPath->SetPathSegments(path, 0, 4, s.data()), kNoErr);
    uint8_t closed = 0;
    ASSERT_EQ(CloseSameStartEndPointPath(path, kTolerance, &closed), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Closed(path));
    const std::vector<AIPathSegment> c = SegmentsOf(path);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_DOUBLE_EQ(c[0].p.h, 0);
    EXPECT_NEAR(c[0].in.h, 2, 1e-9);
    EXPECT_NEAR(c[0].in.v, 4, 1e-9);
    EXPECT_DOUBLE_EQ(c[0].out.h, 1);
}

TEST_F(JoinPathTest, TheCommandJoinsAndClosesWithinTheTolerance) {
    struct Case {
        const char* name;
        double gap;
        size_t paths;  // left on the layer
        bool closed;
    } cases[] = {
        {"below", 0.1, 1, true},
        {"at", static_cast<double>(kTolerance), 1, true},
        {"above", static_cast<double>(kTolerance) * 1.01, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->JoinPathErrRange = kTolerance;
        // Two halves of a square ring, meeting at both ends with the gap.
        NewPath({{0, 0}, {10, 0}, {10, 10}});
        // The 3 + 3 anchors lose one in the merge and one in the closing, which leaves the 4 of
        // the ring. Above the tolerance neither end meets, and two open paths of 3 remain.
        NewPath({{10, 10 + c.gap}, {0, 10}, {0, c.gap}});
        ASSERT_EQ(ExecuteJoinPath(), 0);
        const std::vector<AIArtHandle> left = Paths();
        ASSERT_EQ(left.size(), c.paths);
        for (AIArtHandle a : left) {
            EXPECT_EQ(Closed(a), c.closed);
            EXPECT_EQ(SegmentsOf(a).size(), c.closed ? 4u : 3u);
        }
        // Paths() lists the whole layer, so anything left here would be counted in the next case.
        for (AIArtHandle a : left) sAIArt->DisposeArt(a);
    }
}

TEST_F(JoinPathTest, WhatTakesNoPart) {
    g->JoinPathErrRange = kTolerance;
    AIArtHandle single = NewPath({{0, 0}});
    // The ends are 0.05 apart, within the tolerance, so it is the missing selection that keeps
    // this path open.
    AIArtHandle unselected = NewPath({{0, 0}, {5, 0}, {0.05, 0}}, false);
    // These ends are just as near, and treating the closed path as an open one would cost it its
    // third anchor.
    AIArtHandle closed = NewPath({{20, 0}, {30, 0}, {20, 0.05}});
    ASSERT_EQ(sAIPath->SetPathClosed(closed, true), kNoErr);
    ASSERT_EQ(ExecuteJoinPath(), 0);
    EXPECT_EQ(SegmentsOf(single).size(), 1u);
    EXPECT_FALSE(Closed(unselected));
    EXPECT_EQ(SegmentsOf(unselected).size(), 3u);
    EXPECT_EQ(SegmentsOf(closed).size(), 3u);
}

TEST_F(JoinPathTest, AToleranceNotAboveZeroIsRefusedAndNothingChanges) {
    for (float tolerance : {0.0f, -0.1f}) {
        SCOPED_TRACE(tolerance);
        g->JoinPathErrRange = tolerance;
        AIArtHandle a = NewPath({{0, 0}, {10, 0}});
        // This path starts where the other ends and ends where it starts, so with a tolerance of 0
        // a plain distance check would already join them. Unchanged anchors therefore show that
        // the command refused before editing.
        AIArtHandle b = NewPath({{10, 0}, {20, 0}, {0, 0}});
        EXPECT_NE(ExecuteJoinPath(), 0);
        ExpectPoints({{0, 0}, {10, 0}}, AnchorsOf(a));
        ExpectPoints({{10, 0}, {20, 0}, {0, 0}}, AnchorsOf(b));
        EXPECT_FALSE(Closed(b));
        ASSERT_FALSE(host_->alerts().empty());
        sAIArt->DisposeArt(a);
        sAIArt->DisposeArt(b);
    }
}

}  // namespace
