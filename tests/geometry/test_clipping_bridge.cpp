// The clipping bridge: offsets and booleans through Clipper, results written
// back as layer paths (compound paths for holes) or as hatching lines.
#include "GeoTestSupport.h"

#include "ZrClipper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Only pt1 of each record is filled. The other fields keep whatever the type gives them by
// default.
std::vector<ZRAPPROXIMATION> Points(const std::vector<ZRPOINT>& pts) {
    std::vector<ZRAPPROXIMATION> out;
    for (ZRPOINT p : pts) {
        ZRAPPROXIMATION r;
        r.pt1 = p;
        out.push_back(r);
    }
    return out;
}

// The corners run up the left side first, which is clockwise with y pointing up. The first corner
// is not repeated at the end, so size 10 gives exactly four records.
std::vector<ZRAPPROXIMATION> Square(double left, double bottom, double side) {
    return Points({{left, bottom}, {left, bottom + side}, {left + side, bottom + side}, {left + side, bottom}});
}

struct Seen {
    std::vector<void*> arts;
};
// Callback for the map trace. The data pointer is the Seen that Registered keeps on its stack, so
// it is valid only during that call.
uint64_t Collect(void* data, void* art) {
    static_cast<Seen*>(data)->arts.push_back(art);
    return 0;
}

// The fixture never deletes the bridge. It empties both path lists before and after each test, so
// that input added by one test cannot reach the next.
class ClippingBridge : public geotest::GeoDocTest {
  protected:
    void SetUp() override {
        GeoDocTest::SetUp();
        ASSERT_EQ(ZrGiCreateRefMapTable(&map_), 0u);
        bridge_ = CZrClipper::CreateInstance();
        bridge_->ClipperPathClear();
        bridge_->ClipperOffsetPathClear();
        bridge_->ClipperOffsetSetJoinTyp(kZrJoinSquare);
    }
    void TearDown() override {
        bridge_->ClipperPathClear();
        bridge_->ClipperOffsetPathClear();
        GeoDocTest::TearDown();
    }

    void AddOffset(const std::vector<ZRAPPROXIMATION>& p) {
        bridge_->AddLineApproximationClipperOffsetPath(p.data(), static_cast<long>(p.size()), kZrEndClosedPolygon);
    }
    // The offset written into layer "Out"; the bridge's answer, or a raised code.
    uint64_t Offset(double distance, uint64_t* answer) {
        // ZrFramed turns a raised error into a returned code. In that case the assignment never
        // happens, and the answer keeps the value the caller gave it.
        return ZrFramed([&] { *answer = bridge_->ClipperOffsetExecute(distance, "Out", "", 0, map_, "Key", nullptr); });
    }
    std::vector<void*> Registered() {
        Seen seen;
        EXPECT_EQ(ZrGiRefMapTableMatchTrace(map_, "Key", 0xFF, &seen, Collect, 0), 0u);
        return seen.arts;
    }
    // Reads the first child only, so it suits a simple path and not a compound.
    std::vector<ZRBEZIERPOINT> PointsOf(void* path) {
        void* bezier = nullptr;
        EXPECT_EQ(ZrGiGetArtFirstChild(path, &bezier), 0u);
        int64_t n = 0;
        EXPECT_EQ(ZrGiGetPathSegmentCount(bezier, &n), 0u);
        std::vector<ZRBEZIERPOINT> out(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) EXPECT_EQ(ZrGiGetBezierPoint(bezier, i, &out[static_cast<size_t>(i)]), 0u);
        return out;
    }
    // Keeps the sibling order, so index 0 is the front child. The tests rely on this when they
    // check which art stands first.
    std::vector<void*> Children(void* parent) {
        std::vector<void*> out;
        void* c = nullptr;
        ZrGiGetArtFirstChild(parent, &c);
        while (c) {
            out.push_back(c);
            void* next = nullptr;
            ZrGiGetArtSibling(c, &next);
            c = next;
        }
        return out;
    }
    int16_t Type(void* art) {
        int16_t t = -1;
        ZrGiGetArtType(art, &t);
        return t;
    }
    ZRRECT Bounds(void* art) {
        ZRRECT r;
        EXPECT_EQ(ZrGiGetArtBounds(art, &r), 0u);
        return r;
    }
    void* OutLayer() {
        // Starting from null lets a missing layer read as null, which the test for an empty offset
        // depends on.
        void* layer = nullptr;
        ZrGiGetLayerFromName(&layer, "Out");
        return layer;
    }

    int16_t map_ = -1;
    CZrClipper* bridge_ = nullptr;
};

TEST_F(ClippingBridge, ShrinkingASquareGivesOneClosedSquareRegisteredOnce) {
    AddOffset(Square(0, 0, 10));
    // 9 is neither 0 nor 1, the answers the tests expect, so an answer that was never written
    // fails the check.
    uint64_t answer = 9;
    ASSERT_EQ(Offset(-1, &answer), 0u);
    EXPECT_EQ(answer, 0u);
    ASSERT_NE(OutLayer(), nullptr);
    const std::vector<void*> arts = Children(OutLayer());
    ASSERT_EQ(arts.size(), 1u);
    // Comparing the whole vectors proves both that the path in the layer is the registered one and
    // that it is registered once.
    EXPECT_EQ(Registered(), arts);
    EXPECT_EQ(Type(arts[0]), kZrPathType);
    int32_t closed = 0;
    ZrGiGetPathClosed(arts[0], &closed);
    EXPECT_EQ(closed, 1);
    uint8_t flags = 0;
    ZrGiGetPathAttrFlag(arts[0], &flags);
    EXPECT_EQ(flags, 7);
    const std::vector<ZRBEZIERPOINT> pts = PointsOf(arts[0]);
    // Four corners give five points because the written outline repeats its first point at the
    // end.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front().anchor, pts.back().anchor);
    for (const ZRBEZIERPOINT& p : pts) {
        EXPECT_TRUE(p.anchor.x == 1.0 || p.anchor.x == 9.0) << p.anchor.x;
        EXPECT_TRUE(p.anchor.y == 1.0 || p.anchor.y == 9.0) << p.anchor.y;
        EXPECT_EQ(p.in, p.anchor);
        EXPECT_EQ(p.out, p.anchor);
    }
    const ZRRECT box = Bounds(arts[0]);
    EXPECT_EQ(box, (ZRRECT{9, 1, 9, 1}));
}

TEST_F(ClippingBridge, ARingBecomesACompoundWithTheHoleFirstAndAnIslandApart) {
    AddOffset(Square(0, 0, 30));
    std::vector<ZRAPPROXIMATION> hole = Square(5, 5, 20);
    // The reversed hole runs against the outline, so the winding inside it cancels to 0. The
    // island runs the same way as the outline and brings it back to 1.
    std::reverse(hole.begin(), hole.end());
    AddOffset(hole);
    AddOffset(Square(10, 10, 10));  // an island inside the hole
    uint64_t answer = 9;
    // Distance 0 leaves the sizes alone, so the bounds below equal the input squares and only the
    // nesting is tested.
    ASSERT_EQ(Offset(0, &answer), 0u);
    EXPECT_EQ(answer, 0u);
    const std::vector<void*> arts = Children(OutLayer());
    ASSERT_EQ(arts.size(), 2u);
    // Written front first: the island (met later) stands before the compound.
    EXPECT_EQ(Type(arts[0]), kZrPathType);
    EXPECT_EQ(Bounds(arts[0]), (ZRRECT{20, 10, 20, 10}));
    ASSERT_EQ(Type(arts[1]), kZrCompound);
    EXPECT_EQ(Bounds(arts[1]), (ZRRECT{30, 0, 30, 0}));
    const std::vector<void*> inside = Children(arts[1]);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(Bounds(inside[0]), (ZRRECT{25, 5, 25, 5}));
    EXPECT_EQ(Bounds(inside[1]), (ZRRECT{30, 0, 30, 0}));
    // Three outlines are written, but the map receives only two entries.
    EXPECT_EQ(Registered().size(), 2u);
}

TEST_F(ClippingBridge, ShrinkingOverlappingSquaresShrinksTheirUnion) {
    AddOffset(Square(0, 0, 10));
    AddOffset(Square(5, 0, 10));
    uint64_t answer = 9;
    ASSERT_EQ(Offset(-1, &answer), 0u);
    const std::vector<void*> arts = Children(OutLayer());
    ASSERT_EQ(arts.size(), 1u);
    // The union spans 0 to 15 in x and 0 to 10 in y, and shrinking by 1 gives 1 to 14 and 1 to 9.
    // The unequal sides show the field order of ZRRECT, with the highest y first and the largest x
    // third.
    EXPECT_EQ(Bounds(arts[0]), (ZRRECT{9, 1, 14, 1}));
}

TEST_F(ClippingBridge, AnOffsetThatLeavesNothingWritesNothingNotEvenTheLayer) {
    AddOffset(Square(0, 0, 2));
    uint64_t answer = 9;
    // A side of 2 loses 1.5 at both ends, so nothing remains. That is reported as answer 1 and not
    // as a raised code.
    ASSERT_EQ(Offset(-1.5, &answer), 0u);
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(OutLayer(), nullptr);
}

TEST_F(ClippingBridge, ALineClippedByASquareKeepsTheInsidePiece) {
    // The square covers x from 5 to 15 and y from -5 to 5, so the line along y = 0 crosses it
    // fully and is cut at both sides.
    const std::vector<ZRAPPROXIMATION> clip = Square(5, -5, 10);
    ASSERT_TRUE(bridge_->AddLineApproximationClipperPath(clip.data(), 4, true, kZrPolyClip));
    ZRHATCHINGLINE line;
    line.start = {0, 0};
    line.end = {20, 0};
    ASSERT_TRUE(bridge_->AddLineClipperPath({line}));
    std::vector<ZRHATCHINGLINE> out;
    ASSERT_EQ(ZrFramed([&] { bridge_->ClipperExecuteToHatching(kZrClipIntersection, kZrFillNonZero, out); }), 0u);
    ASSERT_EQ(out.size(), 1u);
    // Taking the minimum and maximum leaves the direction of the returned piece open.
    EXPECT_EQ(std::min(out[0].start.x, out[0].end.x), 5.0);
    EXPECT_EQ(std::max(out[0].start.x, out[0].end.x), 15.0);
    EXPECT_EQ(out[0].start.y, 0.0);
    EXPECT_EQ(out[0].meshArea, -1);
    EXPECT_EQ(out[0].boxArea, -1);
}

TEST_F(ClippingBridge, AnOpenClipPathIsRefusedNotThrown) {
    const std::vector<ZRAPPROXIMATION> open = Points({{0, 0}, {10, 0}});
    // These calls are not wrapped in ZrFramed, so the refusal has to arrive as a plain false.
    EXPECT_FALSE(bridge_->AddLineApproximationClipperPath(open.data(), 2, false, kZrPolyClip));
    EXPECT_FALSE(bridge_->AddLineClipperPath({}));
}

struct UnitCase {
    const char* name;
    double mm;
    int64_t units;
};

TEST(ClippingUnits, CoordinatesAreTruncatedToThousandths) {
    // 1.0009 is 1000.9 units and becomes 1000, where rounding would give 1001. The negative case
    // tells truncation from rounding down, which would give -1001.
    const UnitCase cases[] = {
        {"truncated down", 1.0009, 1000},
        {"negative towards zero", -1.0009, -1000},
        {"exact", 2.5, 2500},
        {"large but inside the grid", 1e12, 1000000000000000LL},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClipperLib::cInt units = 0;
        EXPECT_EQ(ZrFramed([&] { units = CZrClipper::ToUnits(c.mm); }), 0u);
        EXPECT_EQ(units, c.units);
    }
}

TEST(ClippingUnits, ACoordinateBeyondTheGridIsAnErrorNotAnOverflow) {
    // 1e16 would need 1e19 units, more than the 9.22e18 a signed 64-bit integer can hold. NaN is
    // listed because every ordered comparison with it is false, so a check that only asks whether
    // a value is too large or too small would let it pass.
    for (double mm : {1e16, -1e16, 1e300, std::nan("")}) {
        SCOPED_TRACE(mm);
        EXPECT_EQ(ZrFramed([&] { CZrClipper::ToUnits(mm); }), kZrErrClipRange);
    }
}

}  // namespace
