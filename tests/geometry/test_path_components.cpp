// Bézier runs: neighbours, reversal, rotation, re-starting closed outlines, marks, index checks.
#include "GeoTestSupport.h"
#include "ZrInternal.h"

namespace {
using geotest::Code;
using geotest::Corner;
using geotest::Smooth;

// The in handle lies at y = -1 and the out handle at y = 1, both above the anchor's x, so the sign
// of y alone shows later whether two handles changed places.
ZRBEZIERPOINT Pt(double x) { return Smooth({x, 0}, {x, -1}, {x, 1}); }

std::vector<double> Anchors(const CZrBezier& b) {
    std::vector<double> xs;
    for (const ZRBEZIERPOINT& p : b.points) xs.push_back(p.anchor.x);
    return xs;
}

// The run holds copies in the order of the list: the local point is gone after each turn, yet the
// anchors can be read back later.
CZrBezier MakeRun(std::initializer_list<double> xs) {
    CZrBezier b;
    for (double x : xs) {
        ZRBEZIERPOINT p = Pt(x);
        b.AddPoint(&p);
    }
    return b;
}

// The numbers go round in a ring: among five points the one before 0 is 4 and the one after 4 is
// 0, with no error at either end.
TEST(BezierRun, NeighbourNumbersWrap) {
    CZrBezier b = MakeRun({0, 1, 2, 3, 4});
    EXPECT_EQ(b.GetPreSegmentNumber(0), 4);
    EXPECT_EQ(b.GetPreSegmentNumber(3), 2);
    EXPECT_EQ(b.GetNextSegmentNumber(4), 0);
    EXPECT_EQ(b.GetNextSegmentNumber(2), 3);
}

TEST(BezierRun, InsertClampsNegativeIndex) {
    CZrBezier b = MakeRun({1, 2});
    ZRBEZIERPOINT p = Pt(9);
    // An index below zero counts as 0, so the point lands in front and the run reads 9, 1, 2.
    b.AddPoint(-3, &p);
    EXPECT_EQ(Anchors(b), (std::vector<double>{9, 1, 2}));
    // The run now holds three points, so index 3 equals the count and appends.
    b.AddPoint(3, &p);
    EXPECT_EQ(Anchors(b), (std::vector<double>{9, 1, 2, 9}));
}

// The point at the index becomes the first and those before it move to the end in their old order:
// index 3 turns 0, 1, 2, 3 into 3, 0, 1, 2. An index equal to the count, 4 here, leaves the run as
// it was.
TEST(BezierRun, RotateTable) {
    struct Case {
        long index;
        std::vector<double> expected;
    } cases[] = {{0, {0, 1, 2, 3}}, {1, {1, 2, 3, 0}}, {3, {3, 0, 1, 2}}, {4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        CZrBezier b = MakeRun({0, 1, 2, 3});
        b.RotatePoint(c.index, 0);
        EXPECT_EQ(Anchors(b), c.expected) << c.index;
    }
}

TEST(BezierRun, ReverseSwapsEveryHandleAndTwiceRestores) {
    CZrBezier one = MakeRun({5});
    one.ReversePoint();
    // With a single point nothing is put aside, so the flag stays 0; the three-point run below
    // ends with 1.
    EXPECT_EQ(one.savedFlag, 0);

    CZrBezier b = MakeRun({0, 1, 2});
    // A value that no handle in the run has, so it can be followed through both reversals.
    b.startIn = {7, 7};
    const CZrBezier original = b;
    b.ReversePoint();
    EXPECT_EQ(Anchors(b), (std::vector<double>{2, 1, 0}));
    for (const ZRBEZIERPOINT& p : b.points) {
        EXPECT_EQ(p.in.y, 1) << p.anchor.x;  // in and out swapped, the middle one too
        EXPECT_EQ(p.out.y, -1) << p.anchor.x;
    }
    EXPECT_EQ(b.startIn, (ZRPOINT{0, 1}));  // the old first point's out handle
    // The second reversal brings back {7, 7} and not {2, -1}, the out handle of the point that is
    // first by then. The start-in point is therefore exchanged with the saved one, which ends up
    // holding {0, 1}.
    b.ReversePoint();
    for (size_t i = 0; i < b.points.size(); ++i) {
        EXPECT_EQ(b.points[i].anchor, original.points[i].anchor);
        EXPECT_EQ(b.points[i].in, original.points[i].in);
        EXPECT_EQ(b.points[i].out, original.points[i].out);
    }
    EXPECT_EQ(b.startIn, (ZRPOINT{7, 7}));
    EXPECT_EQ(b.saved, (ZRPOINT{0, 1}));
    EXPECT_EQ(b.savedFlag, 1);
}

TEST(BezierRun, SortClosedOutlineRestartsAtIndex) {
    // A B C D A' with distinct handles.
    auto mk = [](double x, double tag) { return Smooth({x, 0}, {x, tag}, {x, -tag}); };
    CZrBezier b;
    for (ZRBEZIERPOINT p : {mk(0, 1), mk(1, 2), mk(2, 3), mk(3, 4), mk(0, 5)}) b.AddPoint(&p);
    b.startIn = {-9, -9};
    // The outline stays at five points. The closing copy of A is dropped, the run starts at C, and
    // a copy of C is put at the end. C's in handle {2, 3} goes to that copy and to the start-in
    // point, while the first C gets its own anchor as in handle.
    b.SortPoint(2, 1);
    EXPECT_EQ(Anchors(b), (std::vector<double>{2, 3, 0, 1, 2}));
    const ZRBEZIERPOINT& first = b.points.front();
    const ZRBEZIERPOINT& closing = b.points.back();
    EXPECT_EQ(first.in, first.anchor);
    EXPECT_EQ(closing.in, (ZRPOINT{2, 3}));  // C's former in handle
    EXPECT_EQ(closing.out, closing.anchor);
    EXPECT_EQ(b.startIn, (ZRPOINT{2, 3}));
    EXPECT_EQ(b.points[2].in, (ZRPOINT{-9, -9}));  // A got the former start-in point

    CZrBezier open = MakeRun({0, 1, 2, 3});
    // With 0 as second argument the run counts as open: four points stay four, none is repeated at
    // the end, and the result is a plain rotation.
    open.SortPoint(2, 0);
    EXPECT_EQ(Anchors(open), (std::vector<double>{2, 3, 0, 1}));
}

TEST(BezierRun, MarksAccumulate) {
    CZrBezier b = MakeRun({0, 1});
    // Marks are combined bit by bit, so 0x02 and then 0x04 give 0x06. InitMark replaces the whole
    // value instead, which is why the later read finds 0.
    EXPECT_EQ(b.SetMark(1, 0x02), 0u);
    EXPECT_EQ(b.SetMark(1, 0x04), 0u);
    uint8_t mark = 0;
    EXPECT_EQ(b.GetMark(1, &mark), 0u);
    EXPECT_EQ(mark, 0x06);
    EXPECT_EQ(b.InitMark(1, 0), 0u);
    b.GetMark(1, &mark);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(b.SetMark(2, 1), kZrErrIndexRange);
}

class PathCommands : public geotest::GeoDocTest {};

TEST_F(PathCommands, IndexesAndKindsAreCheckedAtTheInterface) {
    void* bezier = nullptr;
    void* path = MakePath({Corner(0, 0), Corner(1, 0)}, 0, &bezier);
    ZRBEZIERPOINT p;
    // A known value in the record shows that the refused reads below leave the caller's data
    // alone.
    p.mark = 42;
    EXPECT_EQ(ZrGiGetBezierPoint(bezier, 2, &p), kZrErrIndexRange);
    EXPECT_EQ(ZrGiGetBezierPoint(bezier, -1, &p), kZrErrIndexRange);
    EXPECT_EQ(p.mark, 42);
    EXPECT_EQ(ZrGiReplaceBezierPoint(bezier, 2, &p), kZrErrIndexRange);
    EXPECT_EQ(ZrGiSetBezierPoint(bezier, 3, &p), kZrErrIndexRange);
    EXPECT_EQ(ZrGiSortBezierPoint(bezier, 5, 0), kZrErrIndexRange);
    EXPECT_EQ(ZrGiRotateBezierPoint(bezier, 2, 0), 0u);  // index = count changes nothing
    EXPECT_EQ(ZrGiGetPathSegment(path, 0, &p), Code(5, 14));
    EXPECT_EQ(p.mark, 42);
    EXPECT_EQ(ZrGiGetBezierPoint(path, 0, &p), Code(5, 14));  // a path is no Bézier component
    EXPECT_EQ(ZrGiReverseBezierPoint(nullptr), Code(5, 13));
    EXPECT_EQ(ZrGiReverseBezierPoint(path), Code(5, 14));
    int32_t closed = 0;
    EXPECT_EQ(ZrGiGetPathClosed(bezier, &closed), Code(5, 14));
    // The setter returns 0 for the same Bézier component that the getter just refused, so its
    // result does not tell whether the object is a path.
    EXPECT_EQ(ZrGiSetPathClosed(bezier, 1), 0u);
    EXPECT_EQ(ZrGiGetPathClosed(nullptr, &closed), Code(5, 13));
    int64_t count = 0;
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    EXPECT_EQ(ZrGiGetPathSegmentCount(group, &count), Code(6, 14));
    int32_t selected = 77;
    // The call succeeds but writes nothing for this path, as 77 survives. A caller has to preset
    // the variable, because a 0 return alone does not mean it was filled.
    EXPECT_EQ(ZrGiGetSelect(path, &selected), 0u);
    EXPECT_EQ(selected, 77);
    EXPECT_EQ(ZrGiSetSelect(group, 1), 0u);
    EXPECT_EQ(ZrGiGetSelect(group, &selected), 0u);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(ZrGiSetSelect(nullptr, 1), Code(6, 13));
}

TEST_F(PathCommands, SegmentRecordsByComponentKind) {
    void* path = nullptr;
    void* arc = nullptr;
    void* spline = nullptr;
    ZrGiCreateArt(4, 0, nullptr, &path);
    ZrGiCreateArt(5, 5, path, &arc);
    ZrGiCreateArt(6, 5, path, &spline);
    CZrPathCmd cmd;
    ZRARCPOINT record;
    record.start = {1, 0};
    record.end = {0, 1};
    record.sweep = 90;
    ASSERT_EQ(cmd.SetArcPoint(arc, &record), 0u);
    ZRPOINT sp{3, 4};
    ASSERT_EQ(cmd.SetSplinePoint(spline, &sp), 0u);
    // What the segment getter writes depends on the kind of component, so the caller's buffer has
    // to fit that kind. The guard follows the point directly and would change if a larger record
    // were written for a spline.
    struct {
        ZRPOINT point;
        double guard;
    } out{{0, 0}, 123.0};
    EXPECT_EQ(ZrGiGetPathSegment(spline, 0, &out.point), 0u);
    EXPECT_EQ(out.point, sp);
    EXPECT_EQ(out.guard, 123.0);  // only a ZRPOINT is written
    ZRARCPOINT back;
    EXPECT_EQ(ZrGiGetPathSegment(arc, 0, &back), 0u);
    EXPECT_EQ(back.sweep, 90);
    int64_t count = 0;
    // The count is asked of the path and gives its two components, whereas the segments above were
    // read from the components themselves.
    EXPECT_EQ(ZrGiGetPathSegmentCount(path, &count), 0u);
    EXPECT_EQ(count, 2);
}

}  // namespace
