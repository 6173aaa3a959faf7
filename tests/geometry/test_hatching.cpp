// The hatching run: strokes at the pitch and angle, clipped exactly to the
// shapes grown or shrunk by the target offset, written back in drawing order.
#include "GeoTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {
using geotest::Corner;

using Polygon = std::vector<ZRPOINT>;

// Direction counts: start and end keep the order in which the points are stored, so a stroke may
// run right to left.
struct Stroke {
    ZRPOINT start;
    ZRPOINT end;
};

// Even-odd point-in-polygon over all contours (holes are contours too).
bool Inside(const std::vector<Polygon>& contours, ZRPOINT p) {
    // Each edge crossed to the right of p flips the result. In a ring from 0 to 30 with a hole
    // from 8 to 22, the point (15, 15) crosses x = 22 and x = 30, flips twice and counts as
    // outside. A point exactly on an edge can fall either way, so callers also accept a small
    // outline distance.
    bool in = false;
    for (const Polygon& c : contours)
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i].y > p.y) != (c[j].y > p.y) &&
                p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
                in = !in;
    return in;
}

double SegmentDistance(ZRPOINT p, ZRPOINT a, ZRPOINT b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the position of the foot of the perpendicular along the segment, 0 at a and 1 at b.
    // Clamping it makes points beyond an end measure to that end. A segment of zero length would
    // divide by zero, so it is measured as the point a.
    double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double OutlineDistance(const std::vector<Polygon>& contours, ZRPOINT p) {
    // The edge from the last point back to the first is included, because j starts at the last
    // index. Without any contour the result stays 1e300.
    double best = 1e300;
    for (const Polygon& c : contours)
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            best = std::min(best, SegmentDistance(p, c[j], c[i]));
    return best;
}

// Left, bottom, right, top. The corners run clockwise with y upwards, so an outer rectangle and a
// hole built here turn the same way. The first point is not repeated; WorkPath does that.
Polygon Rect(double l, double b, double r, double t) { return {{l, b}, {l, t}, {r, t}, {r, b}}; }

// A test adds outlines with WorkPath, adjusts info_, calls Run and reads the result back with
// Strokes or Layer. SetUp fills info_ with the defaults, so changes to it must come after SetUp.
class Hatching : public geotest::GeoDocTest {
  protected:
    void SetUp() override {
        GeoDocTest::SetUp();
        ASSERT_EQ(ZrGiSetLayerName(layer_, "Tavoro_HatchingWorkLayer"), 0u);
        ASSERT_EQ(ZrGiCreateRefMapTable(&map_), 0u);
        // The general index and the three hatching indices all point to one map, so the entries of
        // a run can be counted together in map_.
        ZrGiSetRefMapIndex(map_);
        ZrGiSetRefMapHatchingSIndex(map_);
        ZrGiSetRefMapHatchingEIndex(map_);
        ZrGiSetRefMapHatchingPlotIndex(map_);
        ZrInitializeHatchingInfo(&info_);
    }
    void TearDown() override {
        // The hatching indices are set outside the fixture object, so they are put back to -1
        // before the base class tears down.
        ZrGiSetRefMapHatchingSIndex(-1);
        ZrGiSetRefMapHatchingEIndex(-1);
        ZrGiSetRefMapHatchingPlotIndex(-1);
        GeoDocTest::TearDown();
    }

    // A closed work path (first point repeated at the end), inside parent or the layer.
    void* WorkPath(const Polygon& outline, void* parent = nullptr, int32_t closed = 1) {
        std::vector<ZRBEZIERPOINT> points;
        for (ZRPOINT p : outline) points.push_back(Corner(p.x, p.y));
        // Four corners become five points. A single point becomes two equal ones, which is how the
        // one-point case gets its degenerate outline.
        if (closed) points.push_back(points.front());
        void* path = MakePath(points, closed, nullptr, parent ? parent : layer_);
        ZrGiSetPathAttrFlag(path, 7);
        return path;
    }
    void* Compound() {
        void* compound = nullptr;
        EXPECT_EQ(ZrGiCreateArt(3, 5, layer_, &compound), 0u);
        ZrGiSetPathAttrFlag(compound, 7);
        return compound;
    }
    uint64_t Run() { return ZrCreateHatching(&doc_, &info_); }
    // The result stays nullptr when there is no such layer, which the tests use to prove that a
    // run wrote nothing there.
    void* Layer(const char* name) {
        void* layer = nullptr;
        ZrGiGetLayerFromName(&layer, name);
        return layer;
    }
    // Each child of the path layer is a path holding one two-point bezier. The sibling order is
    // kept, since it is the drawing order under test. A missing layer gives an empty list, the
    // same as a layer without strokes.
    std::vector<Stroke> Strokes() {
        std::vector<Stroke> out;
        void* layer = Layer("Tavoro_HatchingPathLayer");
        if (!layer) return out;
        void* path = nullptr;
        ZrGiGetArtFirstChild(layer, &path);
        while (path) {
            void* bezier = nullptr;
            ZrGiGetArtFirstChild(path, &bezier);
            int64_t n = 0;
            ZrGiGetPathSegmentCount(bezier, &n);
            EXPECT_EQ(n, 2);
            ZRBEZIERPOINT a, b;
            ZrGiGetBezierPoint(bezier, 0, &a);
            ZrGiGetBezierPoint(bezier, 1, &b);
            out.push_back({a.anchor, b.anchor});
            // Starting from nullptr ends the loop at the last sibling.
            void* next = nullptr;
            ZrGiGetArtSibling(path, &next);
            path = next;
        }
        return out;
    }
    // Takes the y of the start point as the row, so it only suits horizontal strokes. Equal rows
    // are merged by exact comparison: pieces of one row count once only if their y values are
    // identical.
    static std::vector<double> RowsOf(const std::vector<Stroke>& strokes) {
        std::vector<double> ys;
        for (const Stroke& s : strokes) ys.push_back(s.start.y);
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        return ys;
    }

    int16_t map_ = -1;
    ZRHATCHINGINGO info_;
};

TEST(HatchingInfo, DefaultsAreTheDocumentedOnes) {
    ZRHATCHINGINGO info;
    // Filling the struct with a byte pattern first exposes any checked field that the initialiser
    // fails to set.
    std::memset(static_cast<void*>(&info), 0x5A, sizeof info);
    ASSERT_EQ(ZrInitializeHatchingInfo(&info), 0u);
    EXPECT_EQ(info.pitch, 5.0);
    EXPECT_EQ(info.spreadRemainder, 1);
    EXPECT_EQ(info.mode, 1);
    EXPECT_EQ(info.keepStartEndOffset, 1);
    EXPECT_EQ(info.reserved, 5);
    EXPECT_EQ(info.matrix, ZRKIFMATRIX{});
    EXPECT_EQ(info.evenOdd, 0);
    EXPECT_EQ(info.logFolder[0], 0);
}

// Spread fits as many lines as possible and halves what is left: height 22 at pitch 5 holds five
// lines spanning 20, so they start at 1. Centred counts whole pitches: four take 20, and half the
// remainder plus half a pitch puts the first line at 1 + 2.5 = 3.5. At height 3 no whole pitch
// fits, so centred gives no line while spread puts one at 1.5.
struct LayoutCase {
    const char* name;
    double height;
    double pitch;
    int32_t spread;
    std::vector<double> rows;  // above the bottom
};

TEST_F(Hatching, LinesLieAtThePitchWithTheRemainderSpreadOrCentred) {
    const LayoutCase cases[] = {
        {"exact multiple", 20, 5, 1, {2.5, 7.5, 12.5, 17.5}},
        {"exact multiple, no spread", 20, 5, 0, {2.5, 7.5, 12.5, 17.5}},
        {"remainder spread", 22, 5, 1, {1, 6, 11, 16, 21}},
        {"remainder centred", 22, 5, 0, {3.5, 8.5, 13.5, 18.5}},
        {"lower than the pitch, spread", 3, 5, 1, {1.5}},
        {"lower than the pitch, no spread", 3, 5, 0, {}},
        {"fine pitch", 2, 0.5, 1, {0.25, 0.75, 1.25, 1.75}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand for each case, so shapes, layers and info_ values of the
        // previous case cannot leak into this one.
        TearDown();
        SetUp();
        // A bottom other than 0 shows that rows are measured from the shape, not from the origin:
        // row 2.5 lies at y 6.5.
        const double bottom = 4;
        WorkPath(Rect(10, bottom, 40, bottom + c.height));
        info_.pitch = c.pitch;
        info_.spreadRemainder = c.spread;
        ASSERT_EQ(Run(), 0u);
        const std::vector<Stroke> strokes = Strokes();
        ASSERT_EQ(strokes.size(), c.rows.size());
        const std::vector<double> rows = RowsOf(strokes);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i] - bottom, c.rows[i], 1e-9);
        for (const Stroke& s : strokes) {
            // Neighbouring strokes run in opposite directions, so the left end may be either start
            // or end. The comparison is exact because whole coordinates survive the clipping grid.
            EXPECT_EQ(std::min(s.start.x, s.end.x), 10.0);
            EXPECT_EQ(std::max(s.start.x, s.end.x), 40.0);
        }
    }
}

TEST_F(Hatching, TheFirstChildIsTheFirstStrokeAndNeighbouringRowsAlternate) {
    WorkPath(Rect(0, 0, 20, 20));
    ASSERT_EQ(Run(), 0u);
    const std::vector<Stroke> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 4u);
    // From the bottom-left origin: upwards, each row the other way.
    for (size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_DOUBLE_EQ(strokes[i].start.y, 2.5 + 5.0 * static_cast<double>(i));
        // Even strokes run left to right and odd ones right to left, so the next stroke starts on
        // the side where the last one ended.
        EXPECT_EQ(strokes[i].start.x < strokes[i].end.x, i % 2 == 0) << i;
    }
    EXPECT_EQ(ZrGiGetRefMapArtCount(map_), 2);  // the offset entry and the line entry
}

// A negative targetOffset shrinks the shape. The angle is given in degrees here and turned into
// radians for info_.
struct ShapeCase {
    const char* name;
    std::vector<Polygon> contours;  // outer contour first, then holes
    bool compound;
    double angleDegrees;
    double targetOffset;
    double pitch;
    int32_t evenOdd;
};

// Every stroke stays inside the shape shrunk by the target offset, and no
// row the shape has is missing (the strokes cover its inside).
TEST_F(Hatching, StrokesNeverLeaveTheShrunkShape) {
    // Both outlines are concave, so one hatching line can leave the shape and enter it again and
    // must then be cut into pieces.
    const Polygon ell = {{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}};
    const Polygon comb = {{0, 0},   {0, 20}, {5, 20}, {5, 5},   {10, 5},  {10, 20},
                          {15, 20}, {15, 5}, {20, 5}, {20, 20}, {25, 20}, {25, 0}};
    Polygon hole = Rect(8, 8, 22, 22);
    const ShapeCase cases[] = {
        {"square", {Rect(0, 0, 30, 30)}, false, 0, 0, 2, 0},
        {"concave ell at 30 degrees", {ell}, false, 30, -1, 1.5, 0},
        {"comb at 90 degrees, shrunk", {comb}, false, 90, -0.5, 0.7, 0},
        {"ring, non-zero", {Rect(0, 0, 30, 30), hole}, true, 0, -1, 1, 0},
        {"ring, even-odd, tilted", {Rect(0, 0, 30, 30), hole}, true, 45, -1, 1, 1},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        void* parent = c.compound ? Compound() : nullptr;
        // The hole is drawn with the outer contour's turn: the run must turn it.
        for (const Polygon& p : c.contours) WorkPath(p, parent);
        const double angle = c.angleDegrees * M_PI / 180.0;
        info_.angle = angle;
        info_.targetOffset = c.targetOffset;
        info_.pitch = c.pitch;
        info_.evenOdd = c.evenOdd;
        ASSERT_EQ(Run(), 0u);
        const std::vector<Stroke> strokes = Strokes();
        ASSERT_FALSE(strokes.empty());
        // An offset of -1 gives a margin of 1, so points must lie more than 0.99 from the outline.
        // With offset 0 the distance check always holds and only the inside check counts.
        const double margin = -c.targetOffset;
        for (const Stroke& s : strokes) {
            // The midpoint catches a stroke that bridges a notch or the hole while both of its
            // ends are in permitted places.
            const ZRPOINT mid = 0.5 * (s.start + s.end);
            for (ZRPOINT p : {s.start, mid, s.end}) {
                EXPECT_TRUE(Inside(c.contours, p) || OutlineDistance(c.contours, p) < 0.01) << p.x << "," << p.y;
                EXPECT_GT(OutlineDistance(c.contours, p), margin - 0.01) << p.x << "," << p.y;
            }
            // Parallel to the hatching direction.
            const double length = std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
            // On shorter strokes the grid rounding would outweigh the direction.
            if (length > 0.01) {
                // This cross product is how far the end lies sideways from the hatching direction,
                // as a length. Half a grid step per axis at both ends adds up to about 0.0014,
                // just under the tolerance.
                const double cross = (s.end.x - s.start.x) * std::sin(angle) - (s.end.y - s.start.y) * std::cos(angle);
                // Both ends went through the 0.001 mm clipping grid.
                EXPECT_NEAR(cross, 0.0, 0.0015);
            }
        }
        // Rows lie a whole number of pitches apart, to the 0.001 mm clipping grid.
        const ZRPOINT normal{-std::sin(angle), std::cos(angle)};
        // Projecting a start point on the normal gives its row position, whatever the angle. The
        // first stroke serves as reference: at pitch 2, a projection 6 further on gives k = 3.
        const double first = strokes[0].start.x * normal.x + strokes[0].start.y * normal.y;
        for (const Stroke& s : strokes) {
            const double k = (s.start.x * normal.x + s.start.y * normal.y - first) / c.pitch;
            // The distance from the nearest whole row is multiplied by the pitch again, so the
            // tolerance is a length and not a share of the pitch.
            EXPECT_NEAR((k - std::round(k)) * c.pitch, 0.0, 0.0015);
        }
    }
}

TEST_F(Hatching, TheHoleOfARingStaysFreeWhicheverWayItTurns) {
    for (int32_t evenOdd : {0, 1}) {
        SCOPED_TRACE(evenOdd);
        TearDown();
        SetUp();
        void* compound = Compound();
        WorkPath(Rect(0, 0, 30, 30), compound);
        WorkPath(Rect(10, 10, 20, 20), compound);  // same turn as the outer contour
        info_.evenOdd = evenOdd;
        info_.pitch = 1;
        ASSERT_EQ(Run(), 0u);
        const std::vector<Stroke> strokes = Strokes();
        double drawnAcrossHole = 0;
        for (const Stroke& s : strokes) {
            const double lo = std::min(s.start.x, s.end.x), hi = std::max(s.start.x, s.end.x);
            // Adds the part of the stroke between x = 10 and x = 20. A piece from 0 to 10 adds 0;
            // an uncut stroke from 0 to 30 would add 10.
            if (s.start.y > 10 && s.start.y < 20)
                drawnAcrossHole += std::max(0.0, std::min(hi, 20.0) - std::max(lo, 10.0));
        }
        EXPECT_EQ(drawnAcrossHole, 0.0);
        // Pitch 1 gives 30 rows: ten below the hole, ten beside it cut into two pieces each, and
        // ten above, 40 strokes in all.
        EXPECT_EQ(strokes.size(), 10u + 10u * 2u + 10u);
    }
}

TEST_F(Hatching, TouchingShapesAreFilledAsOne) {
    // The squares share the edge x = 10. Filled one by one they would give ten strokes of length
    // 10 instead of five of length 20.
    WorkPath(Rect(0, 0, 10, 10));
    WorkPath(Rect(10, 0, 20, 10));
    info_.pitch = 2;
    ASSERT_EQ(Run(), 0u);
    const std::vector<Stroke> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 5u);
    for (const Stroke& s : strokes) EXPECT_EQ(std::fabs(s.end.x - s.start.x), 20.0);
}

TEST_F(Hatching, NothingToFillIsNoError) {
    struct Case {
        const char* name;
        std::vector<Polygon> shapes;
        double targetOffset;
    };
    // Each case must succeed without strokes. In the last one, shrinking a side of 1.5 by 1 from
    // both ends leaves nothing.
    const Case cases[] = {
        {"no path at all", {}, 0},
        {"degenerate: all points on one line", {{{0, 0}, {5, 5}, {10, 10}}}, 0},
        {"degenerate: one point", {{{3, 3}}}, 0},
        {"too small for the offset", {Rect(0, 0, 1.5, 1.5)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const Polygon& p : c.shapes) WorkPath(p);
        info_.targetOffset = c.targetOffset;
        EXPECT_EQ(Run(), 0u);
        EXPECT_TRUE(Strokes().empty());
    }
}

TEST_F(Hatching, APitchOfZeroOrLessIsRefusedBeforeAnythingIsWritten) {
    WorkPath(Rect(0, 0, 20, 20));
    // NaN is false in every ordered comparison, so a plain test for pitch <= 0 would let it
    // through. Negative zero compares equal to zero.
    for (double pitch : {0.0, -1.0, -0.0, std::nan("")}) {
        SCOPED_TRACE(pitch);
        info_.pitch = pitch;
        EXPECT_EQ(Run(), kZrErrHatchPitch);
        EXPECT_EQ(Layer("Tavoro_HatchingOffsetLayer"), nullptr);
        EXPECT_EQ(Layer("Tavoro_HatchingPathLayer"), nullptr);
    }
    // A missing info struct is reported with the same code as a bad pitch.
    EXPECT_EQ(ZrCreateHatching(&doc_, nullptr), kZrErrHatchPitch);
}

TEST_F(Hatching, HugeCoordinatesAreHatchedOrRefusedButNeverWrapped) {
    // On the 0.001 grid 1e9 becomes 1e12 steps, and whole numbers of this size are exact in a
    // double, so the width is still exactly 20.
    const double far = 1e9;  // a million kilometres still fits the clipping grid
    WorkPath(Rect(far, far, far + 20, far + 20));
    ASSERT_EQ(Run(), 0u);
    const std::vector<Stroke> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 4u);
    for (const Stroke& s : strokes) EXPECT_EQ(std::fabs(s.end.x - s.start.x), 20.0);

    TearDown();
    SetUp();
    // 1e17 becomes 1e20 grid steps, more than a 64-bit integer can hold, so the run must refuse
    // it. Doubles lie 16 apart here, so the shape still has a width and is not dropped as
    // degenerate.
    WorkPath(Rect(1e17, 0, 1e17 + 20, 20));
    EXPECT_EQ(Run(), kZrErrClipRange);
    // A failed run leaves nothing behind for the next one.
    TearDown();
    SetUp();
    WorkPath(Rect(0, 0, 20, 20));
    ASSERT_EQ(Run(), 0u);
    EXPECT_EQ(Strokes().size(), 4u);
}

TEST_F(Hatching, FrameOnlyMakesNoLinesAndAnOpenPathIsCopiedWithoutComponents) {
    WorkPath(Rect(0, 0, 20, 20));
    // With closed set to 0 the first point is not repeated, so this stays a line of two points.
    void* open = WorkPath({{0, 30}, {20, 30}}, nullptr, 0);
    ZrGiSetPathAttrFlag(open, 0x06);
    info_.mode = 2;
    info_.frameOffset = 1;
    ASSERT_EQ(Run(), 0u);
    EXPECT_EQ(Layer("Tavoro_HatchingOffsetLayer"), nullptr);
    EXPECT_EQ(Layer("Tavoro_HatchingPathLayer"), nullptr);
    void* frames = Layer("Tavoro_HatchingFrameLayer");
    ASSERT_NE(frames, nullptr);
    std::vector<void*> arts;
    void* art = nullptr;
    ZrGiGetArtFirstChild(frames, &art);
    while (art) {
        arts.push_back(art);
        ZrGiGetArtSibling(art, &art);
    }
    ASSERT_EQ(arts.size(), 2u);
    // The offset outline went in front; the copy of the open path was placed last.
    ZRRECT box;
    ASSERT_EQ(ZrGiGetArtBounds(arts[0], &box), 0u);
    // The square from 0 to 20 grown by 1 reaches from -1 to 21 on both axes.
    EXPECT_EQ(box, (ZRRECT{21, -1, 21, -1}));
    void* component = nullptr;
    ZrGiGetArtFirstChild(arts[1], &component);
    EXPECT_EQ(component, nullptr);
    uint8_t flags = 0;
    ZrGiGetPathAttrFlag(arts[1], &flags);
    // Only the two bits set on the open path are compared; the copy must carry them over.
    EXPECT_EQ(flags & 0x06, 0x06);
}

TEST_F(Hatching, TheSortLogNamesTheCandidatesAndTheCheapest) {
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char folder[] = "/tmp/coating-hatchlog-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = std::string(folder) + "/";
    std::snprintf(info_.logFolder, sizeof info_.logFolder, "%s", dir.c_str());
    // Height 2 is below the default pitch of 5, but the default spread still places one line. With
    // a single stroke there is no travel between strokes, so all three candidates cost 0 and the
    // log names the first one listed.
    WorkPath(Rect(0, 0, 10, 2));  // a single line
    ASSERT_EQ(Run(), 0u);
    // Binary mode keeps the line ends as written, because the whole text is compared exactly.
    std::ifstream in(dir + "HatchingLogFile2.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "\n[HatchingSortLogData]========================================"
              "\nMaxBoundingBoxSize: B 0.000000, T 2.000000, L 0.000000, R 10.000000 "
              "\nSortDataSet: 5_MeshAndBoundingBox (0.000000), 4_BoundingBox (0.000000), "
              "6_kTangentAndBoundingBox (0.000000), "
              "\nMinCutOderRule: 5_MeshAndBoundingBox");
    // rmdir removes only an empty folder, so the log files have to go first.
    std::remove((dir + "HatchingLogFile2.txt").c_str());
    std::remove((dir + "HatchingLogFile.txt").c_str());
    rmdir(folder);
}

}  // namespace
