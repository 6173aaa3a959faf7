// Router offsets, lead-in points and micro joints on work copies in a stand-in
// host document.
#include "plot/Router.h"

#include "PlotHostFixture.h"
#include "core/ErrorCodes.h"
#include "core/SettingPredicates.h"
#include "plot/JobState.h"
#include "plot/PathControl.h"

#include <AIActionManager.h>
#include <AIRealMath.h>
#include <AITransformArt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPt = 2.834645669291339;  // points per mm
const AIRealMatrix kIdentity{1, 0, 0, 1, 0, 0};

struct Polygon {
    std::vector<AIRealPoint> points;
};

Polygon Rect(double left, double bottom, double width, double height) {
    // Clockwise with y up, starting at the top-left corner.
    return {{{left, bottom + height}, {left + width, bottom + height}, {left + width, bottom}, {left, bottom}}};
}

double SegmentDistance(const AIRealPoint& p, const AIRealPoint& a, const AIRealPoint& b) {
    const double dx = b.h - a.h, dy = b.v - a.v;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.h - (a.h + t * dx), p.v - (a.v + t * dy));
}

double OutlineDistance(const AIRealPoint& p, const Polygon& polygon) {
    double best = std::numeric_limits<double>::max();
    const size_t n = polygon.points.size();
    for (size_t i = 0; i < n; ++i)
        best = std::min(best, SegmentDistance(p, polygon.points[i], polygon.points[(i + 1) % n]));
    return best;
}

class RouterTest : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        savedMath_ = sAIRealMath;
        savedTransform_ = sAITransformArt;
        savedActions_ = sAIActionManager;
        sAIRealMath = host_->suite(kAIRealMathSuite, kAIRealMathSuiteVersion);
        sAITransformArt = host_->suiteAs<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
        sAIActionManager = host_->suite(kAIActionManagerSuite, kAIActionManagerSuiteVersion);
        ASSERT_NE(sAIRealMath, nullptr);
        ASSERT_NE(sAITransformArt, nullptr);
        ASSERT_NE(sAIActionManager, nullptr);
        g->Model.Attribute.Milling = true;
        SetWorkLayer(Layer(0));
        ClearMicroJointData();
    }
    void TearDown() override {
        ClearMicroJointData();
        SetWorkLayer(nullptr);
        sAIRealMath = savedMath_;
        sAITransformArt = savedTransform_;
        sAIActionManager = savedActions_;
        PlotHostFixture::TearDown();
    }

    AIArtHandle NewPath(AIArtHandle parent, const Polygon& polygon) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, parent, &path), kNoErr);
        std::vector<AIPathSegment> s;
        for (const AIRealPoint& p : polygon.points) s.push_back({p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
        return path;
    }
    // A work group holding one compound path of the given contours.
    AIArtHandle Group(const std::vector<Polygon>& contours) {
        AIArtHandle group = nullptr, compound = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group), kNoErr);
        EXPECT_EQ(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnTop, group, &compound), kNoErr);
        for (const Polygon& c : contours) NewPath(compound, c);
        return group;
    }
    static std::vector<AIArtHandle> PathsIn(AIArtHandle root) {
        std::vector<AIArtHandle> paths;
        std::vector<AIArtHandle> stack{root};
        while (!stack.empty()) {
            AIArtHandle a = stack.back();
            stack.pop_back();
            int16_t type = 0;
            sAIArt->GetArtType(a, &type);
            if (type == kPathArt) paths.push_back(a);
            std::vector<AIArtHandle> children;
            AIArtHandle c = nullptr;
            sAIArt->GetArtFirstChild(a, &c);
            for (; c != nullptr; sAIArt->GetArtSibling(c, &c)) children.push_back(c);
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return paths;
    }
    static std::vector<AIPathSegment> SegmentsOf(AIArtHandle path) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
        return s;
    }
    static AIRealRect Bounds(AIArtHandle art) {
        AIRealRect r{};
        sAIArt->GetArtBounds(art, &r);
        return r;
    }

    const void* savedMath_ = nullptr;
    const void* savedTransform_ = nullptr;
    const void* savedActions_ = nullptr;
};

// A 100 x 50 mm part with a 20 mm hole and a 3 mm bit: every point of the
// tool-centre paths lies half the bit outside the part and inside the hole,
// and each starts at its anchor nearest to the old start.
TEST_F(RouterTest, BitWidthIsCompensatedOutsideAndInsideKeepingTheStarts) {
    const Polygon outer = Rect(100, 100, 100 * kPt, 50 * kPt);
    const Polygon hole = Rect(100 + 40 * kPt, 100 + 15 * kPt, 20 * kPt, 20 * kPt);
    const struct {
        const char* name;
        AIRealMatrix matrix;
        double scale;  // the plot scales the document: the offset is in plotter millimetres
    } cases[] = {
        {"identity", kIdentity, 1},
        {"plotter scale", AIRealMatrix{2, 0, 0, 2, 30, 40}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle group = Group({outer, hole});
        ASSERT_EQ(RouterOffset(group, &c.matrix, 1.5f, false, false), 0);
        const std::vector<AIArtHandle> paths = PathsIn(group);
        ASSERT_EQ(paths.size(), 2u);
        int outsides = 0, insides = 0;
        for (AIArtHandle path : paths) {
            const AIRealRect b = Bounds(path);
            const bool isOuter = b.right - b.left > 50 * kPt;
            const Polygon& source = isOuter ? outer : hole;
            (isOuter ? outsides : insides)++;
            const std::vector<AIPathSegment> s = SegmentsOf(path);
            ASSERT_GE(s.size(), 4u);
            for (const AIPathSegment& seg : s) {
                EXPECT_NEAR(OutlineDistance(seg.p, source), 1.5 * kPt / c.scale, 0.02) << seg.p.h << "," << seg.p.v;
            }
            // Outside the part, inside the hole.
            if (isOuter) EXPECT_LT(b.left, 100 - 1.4 * kPt / c.scale);
            else EXPECT_GT(b.left, hole.points[0].h + 1.4 * kPt / c.scale);
            // The start is the anchor nearest to the old start.
            size_t nearest = 0;
            for (size_t k = 1; k < s.size(); ++k)
                if (std::hypot(s[k].p.h - source.points[0].h, s[k].p.v - source.points[0].v) <
                    std::hypot(s[nearest].p.h - source.points[0].h, s[nearest].p.v - source.points[0].v))
                    nearest = k;
            EXPECT_EQ(nearest, 0u);
        }
        EXPECT_EQ(outsides, 1);
        EXPECT_EQ(insides, 1);
        sAIArt->DisposeArt(group);
    }
}

TEST_F(RouterTest, WhatTheOffsetLeavesAlone) {
    const Polygon outer = Rect(100, 100, 100 * kPt, 50 * kPt);
    const struct {
        const char* name;
        Polygon hole;
        float offset;
        bool selectOnly;
        size_t paths;
        bool unchanged;
    } cases[] = {
        // A hole narrower than the bit vanishes; the part stays.
        {"hole below the bit", Rect(100 + 40 * kPt, 100 + 15 * kPt, 2 * kPt, 2 * kPt), 1.5f, false, 1, false},
        // No bit width: only selected and turned, the geometry stays.
        {"no milling width", Rect(100 + 40 * kPt, 100 + 15 * kPt, 20 * kPt, 20 * kPt), -0.5f, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle group = Group({outer, c.hole});
        ASSERT_EQ(RouterOffset(group, &kIdentity, c.offset, false, c.selectOnly), 0);
        const std::vector<AIArtHandle> paths = PathsIn(group);
        EXPECT_EQ(paths.size(), c.paths);
        if (c.unchanged) {
            const AIRealRect b = Bounds(paths[0]);
            EXPECT_FLOAT_EQ(b.left, 100);
            EXPECT_FLOAT_EQ(b.right, 100 + 100 * kPt);
        }
        sAIArt->DisposeArt(group);
    }
    // A plain path as the group's first child (an open path is never put
    // into the compound path) is not offset.
    AIArtHandle group = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group), kNoErr);
    AIArtHandle path = NewPath(group, outer);
    ASSERT_EQ(RouterOffset(group, &kIdentity, 1.5f, false, false), 0);
    EXPECT_EQ(PathsIn(group), std::vector<AIArtHandle>{path});
    EXPECT_FLOAT_EQ(Bounds(path).left, 100);
}

// Rows of parts close enough for their offsets to merge into one outline a
// row, rows of parts apart, parts with holes and a frame round them: every
// segment of the offset (where each start went, in which order) is the one
// recorded from the search that visited every long outline for every start.
TEST_F(RouterTest, StartsOnMergedOutlinesAsRecorded) {
    const struct {
        const char* name;
        float offset;
        bool reverse;
        uint64_t hash;
    } cases[] = {
        {"outside", 0.5f, false, 0xf2d08bcf5986c322},
        {"inside", 0.5f, true, 0x0200cd4070330b57},
        {"narrow bit inside", 0.3f, true, 0xc925ace1445303ae},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Polygon> parts;
        for (int i = 0; i < 600; ++i)  // rows of 30, 1 pt apart
            parts.push_back(Rect(20 + (i % 30) * 6.0, 20 + (i / 30) * 20.0, 5, 5));
        for (int i = 0; i < 200; ++i)  // apart, each with a hole
            parts.push_back(Rect(300 + (i % 20) * 30.0, 20 + (i / 20) * 30.0, 20, 20)),
                parts.push_back(Rect(305 + (i % 20) * 30.0, 25 + (i / 20) * 30.0, 10, 10));
        parts.push_back(Rect(10, 10, 920, 420));
        AIArtHandle group = Group(parts);
        ASSERT_EQ(RouterOffset(group, &kIdentity, c.offset, c.reverse, false), 0);
        uint64_t hash = 1469598103934665603ULL;
        size_t segments = 0;
        for (AIArtHandle path : PathsIn(group))
            for (const AIPathSegment& seg : SegmentsOf(path)) {
                const AIReal values[7] = {
                    seg.p.h, seg.p.v, seg.in.h, seg.in.v, seg.out.h, seg.out.v, static_cast<AIReal>(seg.corner)};
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values);
                for (size_t k = 0; k < sizeof values; ++k) hash = (hash ^ bytes[k]) * 1099511628211ULL;
                ++segments;
            }
        EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << std::dec << ", " << segments << " segments";
        sAIArt->DisposeArt(group);
    }
}

// The offset of a pass of many parts takes seconds; the plot's Cancel stops
// it with the code that ends the job silently.
TEST_F(RouterTest, ThePlotsCancelStopsTheOffsetOfManyParts) {
    std::vector<Polygon> parts;
    for (int i = 0; i < 1200; ++i)
        parts.push_back(Rect(10 + (i % 40) * 10 * kPt, 10 + (i / 40) * 10 * kPt, 5 * kPt, 5 * kPt));
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "not cancelled");
        host_->setCancelRequested(cancel);
        AIArtHandle group = Group(parts);
        EXPECT_EQ(RouterOffset(group, &kIdentity, 1.5f, false, false), cancel ? kQVUserCanceledErr : 0);
        if (!cancel) {
            EXPECT_EQ(PathsIn(group).size(), parts.size());
        }
        sAIArt->DisposeArt(group);
    }
    host_->setCancelRequested(false);
}

// N joints of length L on a 400 mm square contour with a 6 mm bit: each is
// lifted over L + 6 mm and ends at (k + 1) / N of the way round.
TEST_F(RouterTest, MicroJointsAreSpreadEvenlyAndCollectedAsPieces) {
    const struct {
        int32_t n;
        float length;
    } cases[] = {{0, 2}, {1, 2}, {4, 2}, {3, 5}, {6, 1}};
    constexpr double kSide = 100 * kPt;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << " L " << c.length);
        g->MicroJoint = true;
        g->MicroJointNumber = c.n;
        g->MicroJointLength = c.length;
        g->MicroJointHeight = 2;
        SetRouterToolWidth(6);
        AIArtHandle path = NewPath(Root(0), Rect(0, 0, kSide, kSide));
        ASSERT_EQ(InsertMicroJointSegment(path, &kIdentity), 0);
        const std::vector<AIPathSegment> s = SegmentsOf(path);
        // Where each anchor lies along the path from its start.
        std::vector<double> at(s.size(), 0);
        for (size_t k = 1; k < s.size(); ++k)
            at[k] = at[k - 1] + std::hypot(s[k].p.h - s[k - 1].p.h, s[k].p.v - s[k - 1].p.v);
        std::vector<double> starts, ends;
        for (size_t k = 0; k < s.size(); ++k) {
            if (s[k].corner & 0x08) starts.push_back(at[k]);
            if (s[k].corner & 0x10) ends.push_back(k == 0 ? 4 * kSide : at[k]);
        }
        std::sort(ends.begin(), ends.end());
        ASSERT_EQ(starts.size(), static_cast<size_t>(c.n));
        ASSERT_EQ(ends.size(), static_cast<size_t>(c.n));
        const double span = (c.length + 6) * kPt;
        for (int32_t k = 0; k < c.n; ++k) {
            const double end = (k + 1) * 4 * kSide / c.n;
            // Each split lands within a point of its length.
            EXPECT_NEAR(ends[static_cast<size_t>(k)], end, 2.0) << k;
            EXPECT_NEAR(starts[static_cast<size_t>(k)], end - span, 1.0) << k;
        }
        // The outline itself is unchanged: only anchors were added.
        for (const AIPathSegment& seg : s) EXPECT_NEAR(OutlineDistance(seg.p, Rect(0, 0, kSide, kSide)), 0, 1e-3);

        // The pieces: one work path per joint, as long as its span.
        AIArtHandle before = nullptr;
        sAIArt->GetArtFirstChild(Root(0), &before);
        ASSERT_EQ(CreateMicroJointPath(nullptr, 0, path, &kIdentity, false, 0), 0);
        std::vector<AIArtHandle> pieces;
        for (AIArtHandle a = nullptr, first = (sAIArt->GetArtFirstChild(Root(0), &a), a); first != before;) {
            pieces.push_back(first);
            sAIArt->GetArtSibling(first, &first);
        }
        ASSERT_EQ(pieces.size(), static_cast<size_t>(c.n));
        for (AIArtHandle piece : pieces) {
            const std::vector<AIPathSegment> p = SegmentsOf(piece);
            double length = 0;
            for (size_t k = 1; k < p.size(); ++k)
                length += std::hypot(p[k].p.h - p[k - 1].p.h, p[k].p.v - p[k - 1].p.v);
            EXPECT_NEAR(length, span, 2.0);
            sAIArt->DisposeArt(piece);
        }
        ClearMicroJointData();
        sAIArt->DisposeArt(path);
    }
}

// Joints closer than their span run into one; a height not above the cutting
// depth collects no piece.
TEST_F(RouterTest, OverlappingJointsMergeAndLowLiftsCollectNothing) {
    g->MicroJoint = true;
    g->MicroJointNumber = 2;
    g->MicroJointLength = 30;
    g->MicroJointHeight = 0;
    SetRouterToolWidth(6);
    // 2 x 2 joints of 36 mm on a 40 mm contour overlap.
    AIArtHandle path = NewPath(Root(0), Rect(0, 0, 10 * kPt, 10 * kPt));
    ASSERT_EQ(InsertMicroJointSegment(path, &kIdentity), 0);
    int starts = 0;
    for (const AIPathSegment& seg : SegmentsOf(path)) starts += (seg.corner & 0x08) ? 1 : 0;
    EXPECT_EQ(starts, 1);
    AIArtHandle before = nullptr;
    sAIArt->GetArtFirstChild(Root(0), &before);
    ASSERT_EQ(CreateMicroJointPath(nullptr, 0, path, &kIdentity, false, 0), 0);
    AIArtHandle after = nullptr;
    sAIArt->GetArtFirstChild(Root(0), &after);
    EXPECT_EQ(after, before);
}

// The lead-in point lies 2 mm from the start on the corner's bisector, on the
// side the path's direction names (inside a clockwise path, outside an
// anticlockwise one); the path then runs from it round and back to it.
TEST_F(RouterTest, LeadInPointStartsAndEndsTheCut) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "anticlockwise" : "clockwise");
        Polygon square = Rect(0, 0, 50 * kPt, 50 * kPt);
        if (reversed) std::reverse(square.points.begin() + 1, square.points.end());
        AIArtHandle path = NewPath(Root(0), square);
        AIArtHandle original = NewPath(Root(0), square);
        const bool clockwise = IsClockwisePathMirrorCare(path) != 0;
        EXPECT_EQ(clockwise, !reversed);
        ASSERT_EQ(InsertMillingStartPosition(path, &kIdentity), 0);
        const std::vector<AIPathSegment> s = SegmentsOf(path);
        ASSERT_EQ(s.size(), 6u);
        const AIRealPoint start = square.points[0];
        const AIRealPoint lead = s[0].p;
        EXPECT_NEAR(std::hypot(lead.h - start.h, lead.v - start.v), 2 * kPt, 1e-3);
        // On the corner's diagonal.
        EXPECT_NEAR(std::fabs(lead.h - start.h), std::fabs(lead.v - start.v), 1e-3);
        uint8_t inside = 0;
        ASSERT_EQ(JudgeInsidePoint(original, lead, &inside), 0);
        EXPECT_EQ(inside != 0, clockwise);
        EXPECT_EQ(s[1].p.h, start.h);
        EXPECT_EQ(s[1].p.v, start.v);
        EXPECT_EQ(s[5].p.h, start.h);
        EXPECT_EQ(s[5].p.v, start.v);
        sAIArt->DisposeArt(path);
        sAIArt->DisposeArt(original);
    }
}

}  // namespace
