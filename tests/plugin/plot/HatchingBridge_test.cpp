// The coating step of a work group on the coating model: shapes of the host
// document in, hatch lines at the condition's pitch and direction back, and
// nothing of the geometry library left behind.
#include "CoatingFixture.h"
#include "plot/HatchingBridge.h"

#include <AIPathStyle.h>
#include <AITag.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// This is 72 / 25.4. Outlines are multiplied by it on their way into the document and strokes
// divided by it on the way back, so the tests calculate in millimetres.
constexpr double kPt = 2.834645669291339;  // points per mm

struct Mm {
    double x, y;
};
using Polygon = std::vector<Mm>;

struct Stroke {
    Mm start, end;
};

// Corners run from the lower left, anticlockwise with y upwards; the side from the last corner to
// the first is implied. Rect(10, 20, 100, 50) reaches from (10, 20) to (110, 70).
Polygon Rect(double left, double bottom, double width, double height) {
    return {{left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}};
}

// Even-odd over all contours: holes are contours too.
bool Inside(const std::vector<Polygon>& contours, Mm p) {
    // Follows a ray from p to the right and flips at each edge it crosses. In the ring used below,
    // (110, 30) meets edges at x = 120, 140 and 160 and is inside; (130, 30), in the hole, meets
    // two and is outside. Comparing with > on both ends skips horizontal edges, so the division by
    // the height difference is never by zero.
    bool in = false;
    for (const Polygon& c : contours)
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i].y > p.y) != (c[j].y > p.y) &&
                p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
                in = !in;
    return in;
}

double SegmentDistance(Mm p, Mm a, Mm b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The foot of the perpendicular, held between the ends of the segment. From (0, 0) to (10, 0),
    // the point (12, 0) gives 1.2, cut to 1, and so a distance of 2. A segment without length uses
    // its start point.
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The distance has no sign, so a point just outside gets the same value as one just inside;
// Inside() is needed to tell the side.
double OutlineDistance(const std::vector<Polygon>& contours, Mm p) {
    double best = std::numeric_limits<double>::max();
    for (const Polygon& c : contours)
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            best = std::min(best, SegmentDistance(p, c[j], c[i]));
    return best;
}

// A test adds shapes to group_, has HatchWorkGroup() replace them with lines, and reads those back
// through Strokes(). The set-up gives a plain condition that each test changes where it needs to.
class HatchingBridgeTest : public CoatingFixture {
  protected:
    void SetUp() override {
        CoatingFixture::SetUp();
        Set(51, "5.00");  // Pitch
        Set(53, "0.0F");  // PitchAdjust
        // With offset and correction at zero the lines run from edge to edge, so expected
        // positions follow from the shape and the pitch.
        Set(38, "0");     // CoatingFillOffset
        Set(40, "0");     // MisalignmentCorrect
        Set(35, "0");     // CoatingFillDirection
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group_), kNoErr);
    }

    AIArtHandle AddPath(AIArtHandle parent, const Polygon& outline, bool closed = true) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, parent, &art), kNoErr);
        std::vector<AIPathSegment> segments;
        for (const Mm& p : outline) {
            const AIRealPoint q{p.x * kPt, p.y * kPt};
            // Both handles lie on the anchor point and the corner flag is set, which makes the
            // sides straight.
            segments.push_back(AIPathSegment{q, q, q, 1});
        }
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(segments.size()), segments.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, closed), kNoErr);
        return art;
    }
    // A hole is simply another child path; no contour is marked as one, and the overlap decides
    // what is filled.
    AIArtHandle AddCompound(const std::vector<Polygon>& contours) {
        AIArtHandle compound = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, group_, &compound), kNoErr);
        for (const Polygon& c : contours) AddPath(compound, c);
        return compound;
    }

    // The group's children, each a hatch line: two points, open, tagged,
    // stroked and not filled.
    std::vector<Stroke> Strokes() {
        std::vector<Stroke> out;
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->GetArtFirstChild(group_, &art), kNoErr);
        // The sibling call puts the next object into art, and null after the last one ends the
        // loop.
        for (; art != nullptr; sAIArt->GetArtSibling(art, &art)) {
            int16_t type = 0;
            sAIArt->GetArtType(art, &type);
            EXPECT_EQ(type, kPathArt);
            // A child of another type has already failed the test; it is skipped so that the path
            // calls below are not made on it.
            if (type != kPathArt) continue;
            int32_t count = 0;
            sAIPath->GetPathSegmentCount(art, &count);
            EXPECT_EQ(count, 2);
            // Starts as true so that the expectation fails if the call does not write it. The tag
            // buffer starts as "x" for the same reason: the expected value is empty.
            AIBoolean closed = true;
            sAIPath->GetPathClosed(art, &closed);
            EXPECT_FALSE(closed);
            char value[8] = "x";
            EXPECT_EQ(static_cast<const AITagSuite*>(sAITag)->GetTag(art, kHatchingPathTag, value, sizeof value),
                      kNoErr);
            EXPECT_STREQ(value, "");
            AIPathStyle style{};
            static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(art, &style);
            EXPECT_FALSE(style.fillPaint);
            EXPECT_TRUE(style.strokePaint);
            // Two segments are read into a fixed array of two, so a path with another count is
            // left out of the result.
            if (count != 2) continue;
            AIPathSegment s[2];
            sAIPath->GetPathSegments(art, 0, 2, s);
            out.push_back({{s[0].p.h / kPt, s[0].p.v / kPt}, {s[1].p.h / kPt, s[1].p.v / kPt}});
        }
        return out;
    }
    // Gives the distinct heights of the strokes, or their x positions for upright ones. Rounding
    // to 0.0001 mm makes 2.50001 and 2.49999 the same row, and sorting has to come before
    // unique(), which drops equal neighbours only.
    static std::vector<double> Rows(const std::vector<Stroke>& strokes, bool vertical = false) {
        std::vector<double> at;
        for (const Stroke& s : strokes) at.push_back(std::round((vertical ? s.start.x : s.start.y) * 1e4) / 1e4);
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    }
    static int16_t ActiveLibraryDocument() {
        int16_t index = 0;
        ZrGiGetActiveDocumentIndex(&index);
        return index;
    }

    AIArtHandle group_ = nullptr;
};

// Rows at the pitch (with its adjustment) across the shape's height; a
// remainder is spread to both ends, as the engine's layout does.
TEST_F(HatchingBridgeTest, RowsAtTheConditionsPitch) {
    // In this table 10 mm at pitch 3 takes four rows spanning 9 mm, and the 1 mm left over puts
    // the first at 0.5. The adjusted case adds 2.50 and 0.5 to the same pitch of 3. A 4 mm shape
    // at pitch 5 gets a single row in its middle.
    const struct {
        const char* name;
        double height;
        const char* pitch;
        const char* adjust;
        std::vector<double> rows;  // above the bottom
    } cases[] = {
        {"100 x 50 at 5", 50, "5.00", "0.0F", {2.5, 7.5, 12.5, 17.5, 22.5, 27.5, 32.5, 37.5, 42.5, 47.5}},
        {"remainder spread", 10, "3.00", "0.0F", {0.5, 3.5, 6.5, 9.5}},
        {"adjusted pitch", 10, "2.50", "0.5F", {0.5, 3.5, 6.5, 9.5}},
        {"one row", 4, "5.00", "0.0F", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(51, c.pitch);
        Set(53, c.adjust);
        // A new group for each case, so Strokes() does not meet the lines of the case before.
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group_), kNoErr);
        AddPath(group_, Rect(10, 20, 100, c.height));
        ASSERT_EQ(HatchWorkGroup(group_, kCondition), 0);
        const std::vector<Stroke> strokes = Strokes();
        // A rectangle needs one stroke per row. The second count, of distinct heights, catches two
        // strokes lying on the same row.
        ASSERT_EQ(strokes.size(), c.rows.size());
        std::vector<double> rows = Rows(strokes);
        for (double& y : rows) y -= 20;
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t k = 0; k < rows.size(); ++k) EXPECT_NEAR(rows[k], c.rows[k], 1e-3) << k;
        for (const Stroke& s : strokes) {
            EXPECT_NEAR(s.start.y, s.end.y, 1e-6);
            // A stroke may run either way, so its left and right ends are found by comparison.
            EXPECT_NEAR(std::min(s.start.x, s.end.x), 10, 1e-3);
            EXPECT_NEAR(std::max(s.start.x, s.end.x), 110, 1e-3);
        }
        // Index -1 stands for no active document: the one used for the hatching has been closed.
        EXPECT_EQ(ActiveLibraryDocument(), -1);
    }
}

// A non-zero fill direction turns the strokes upright, at the same pitch.
TEST_F(HatchingBridgeTest, FillDirectionTurnsTheStrokes) {
    Set(35, "1");
    AddPath(group_, Rect(0, 0, 30, 80));
    ASSERT_EQ(HatchWorkGroup(group_, kCondition), 0);
    const std::vector<Stroke> strokes = Strokes();
    // The strokes now share out the 30 mm width: 30 / 5 gives six columns, and the height of 80
    // sets their length.
    ASSERT_EQ(strokes.size(), 6u);
    const std::vector<double> columns = Rows(strokes, true);
    const std::vector<double> expected = {2.5, 7.5, 12.5, 17.5, 22.5, 27.5};
    ASSERT_EQ(columns.size(), expected.size());
    for (size_t k = 0; k < columns.size(); ++k) EXPECT_NEAR(columns[k], expected[k], 1e-3);
    for (const Stroke& s : strokes) {
        EXPECT_NEAR(s.start.x, s.end.x, 1e-6);
        // Within the clipping grid's step.
        EXPECT_NEAR(std::fabs(s.end.y - s.start.y), 80, 2e-3);
    }
}

// Strokes stay inside the shapes shrunk by the condition's fill offset, holes
// of compound paths included, and every row through the hole is cut in two.
TEST_F(HatchingBridgeTest, StrokesStayInsideTheShrunkShapes) {
    // An L with a foot 60 wide and 15 high and a column 20 wide, so rows differ in length. The
    // ring beside it is a 60 mm square with a 20 mm hole in its middle.
    const Polygon ell = {{0, 0}, {60, 0}, {60, 15}, {20, 15}, {20, 50}, {0, 50}};
    const std::vector<Polygon> ring = {Rect(100, 0, 60, 60), Rect(120, 20, 20, 20)};
    const struct {
        const char* name;
        const char* offset;
        double inset;
    } cases[] = {{"no offset", "0", 0}, {"half a millimetre", "-0.5", 0.5}, {"two millimetres", "-2.00", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(38, c.offset);
        Set(51, "1.00");
        // Pieces of a row are not joined across the gaps here.
        Set(37, "0");
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group_), kNoErr);
        AddPath(group_, ell);
        AddCompound(ring);
        ASSERT_EQ(HatchWorkGroup(group_, kCondition), 0);
        const std::vector<Stroke> strokes = Strokes();
        ASSERT_GT(strokes.size(), 50u);
        size_t throughHole = 0;
        for (const Stroke& s : strokes) {
            // The L ends at x = 60 and the ring starts at 100, so 80 separates their strokes. The
            // choice yields a temporary vector, which the reference keeps alive for the loop.
            const std::vector<Polygon>& shape = s.start.x < 80 ? std::vector<Polygon>{ell} : ring;
            const Mm mid{(s.start.x + s.end.x) / 2, (s.start.y + s.end.y) / 2};
            // The middle is tested too: a stroke from x = 100 to 160 at y = 30 would have both
            // ends on the outline and still cross the hole.
            for (Mm p : {s.start, s.end, mid}) {
                // On the outline counts as inside for the unshrunk shape.
                EXPECT_TRUE(Inside(shape, p) || OutlineDistance(shape, p) < 1e-3) << p.x << "," << p.y;
                EXPECT_GE(OutlineDistance(shape, p), c.inset - 1e-3) << p.x << "," << p.y;
            }
            // Shrinking the shape widens the hole, so a band narrowed by the inset holds rows that
            // are certainly cut: for 2 mm, those between 22 and 38.
            if (s.start.x >= 80 && s.start.y > 20 + c.inset && s.start.y < 40 - c.inset) ++throughHole;
        }
        // Rows through the hole come as a left and a right piece.
        EXPECT_EQ(throughHole % 2, 0u);
        // Without this, the check for an even number would also pass with no rows at all.
        EXPECT_GT(throughHole, 0u);
    }
}

// Input the engine cannot fill ends without lines and without an error; a
// pitch that is not above zero fails and leaves the shapes as they were.
TEST_F(HatchingBridgeTest, BadShapesAndPitches) {
    // The diagonals cross at (20, 15) and leave a triangle on the left and one on the right, both
    // inside by the even-odd rule.
    const Polygon bowTie = {{0, 0}, {40, 30}, {40, 0}, {0, 30}};
    // The 3 mm square loses 2 mm from each side, so nothing is left to fill. In the last case the
    // pitch itself is positive, but 2 - 3 gives -1; the sum is what counts.
    const struct {
        const char* name;
        Polygon outline;
        bool closed;
        const char* offset;
        const char* pitch;
        const char* adjust;
        bool fails;
        bool lines;
    } cases[] = {
        {"too small for the offset", Rect(0, 0, 3, 3), true, "-2.00", "1.00", "0.0F", false, false},
        {"open path", {{0, 0}, {40, 0}, {40, 30}}, false, "0", "1.00", "0.0F", false, false},
        {"self-intersecting", bowTie, true, "0", "1.00", "0.0F", false, true},
        {"zero pitch", Rect(0, 0, 20, 20), true, "0", "0", "0.0F", true, false},
        {"negative pitch", Rect(0, 0, 20, 20), true, "0", "2.00", "-3.0F", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(38, c.offset);
        Set(51, c.pitch);
        Set(53, c.adjust);
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, Root(0), &group_), kNoErr);
        AIArtHandle shape = AddPath(group_, c.outline, c.closed);
        const int32_t code = HatchWorkGroup(group_, kCondition);
        // Checked before the cases part, since a failed run has to close its library document as
        // well.
        EXPECT_EQ(ActiveLibraryDocument(), -1);
        if (c.fails) {
            EXPECT_NE(code, 0);
            AIArtHandle first = nullptr;
            sAIArt->GetArtFirstChild(group_, &first);
            // The same handle is still the first child, so the shape was neither replaced nor
            // covered by lines.
            EXPECT_EQ(first, shape);
            continue;
        }
        ASSERT_EQ(code, 0);
        const std::vector<Stroke> strokes = Strokes();
        // Strokes() also fails on a child that is not a hatch line, so an original shape left in
        // the group after a successful run is caught.
        EXPECT_EQ(!strokes.empty(), c.lines);
        for (const Stroke& s : strokes)
            for (Mm p : {s.start, s.end})
                EXPECT_TRUE(Inside({c.outline}, p) || OutlineDistance({c.outline}, p) < 1e-3) << p.x << "," << p.y;
    }
}

TEST_F(HatchingBridgeTest, AnEmptyGroupStaysEmpty) {
    // The 7 shows that the call writes its result: an empty group succeeds and reports -1 for no
    // document.
    int32_t index = 7;
    ASSERT_EQ(ConvertGroupToKIF(group_, &index), 0);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(HatchWorkGroup(group_, kCondition), 0);
    AIArtHandle first = nullptr;
    sAIArt->GetArtFirstChild(group_, &first);
    EXPECT_EQ(first, nullptr);
}

// The parameter block from the settings: rotation and scale into the
// matrix, the fill direction into the angle, the misalignment correction
// kept in the cut preview only when asked, the run-up from the speed, the
// sort logs into the user's folder.
TEST_F(HatchingBridgeTest, InfoFromTheSettings) {
    // Scales are percentages. In the quarter turn, 50 across becomes 0.5 in c and 200 down becomes
    // -2 in b, while a and d fall to zero. The last column is 0 in one case only: a preview that
    // did not ask for the correction.
    const struct {
        const char* name;
        int16_t rotation;
        float hScale, vScale;
        int16_t direction;
        bool preview, previewCorrect;
        double a, b, c, d, angle;
        int32_t keep;
    } cases[] = {
        {"plain", 0, 100, 100, 0, false, false, 1, 0, 0, 1, 0, 1},
        {"upright strokes", 0, 100, 100, 1, false, false, 1, 0, 0, 1, 4.71238899230957, 1},
        {"quarter turn, scaled", 90, 50, 200, 0, false, false, 0, -2, 0.5, 0, 0, 1},
        {"half turn", 180, 100, 100, 0, false, false, -1, 0, 0, -1, 0, 1},
        {"three quarters", 270, 100, 100, 0, false, false, 0, 1, -1, 0, 0, 1},
        {"preview without correction", 0, 100, 100, 0, true, false, 1, 0, 0, 1, 0, 0},
        {"preview with correction", 0, 100, 100, 0, true, true, 1, 0, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HatchingSettings s;
        // Without this flag the values below would be ignored in favour of the library's defaults,
        // as the end of the test shows.
        s.haveCondition = true;
        s.pitch = 3;
        s.pitchAdjust = 0.5f;
        s.misalignmentCorrect = -1.5f;
        s.fillOffset = -0.75f;
        s.joinLimit = 100;
        s.speed = 150;
        s.fillDirection = c.direction;
        s.rotation = c.rotation;
        s.hScale = c.hScale;
        s.vScale = c.vScale;
        s.cutPreview = c.preview;
        s.previewMisalignmentCorrect = c.previewCorrect;
        const ZRHATCHINGINGO info = HatchingInfoFrom(s);
        EXPECT_NEAR(info.matrix.a, c.a, 1e-6);
        EXPECT_NEAR(info.matrix.b, c.b, 1e-6);
        EXPECT_NEAR(info.matrix.c, c.c, 1e-6);
        EXPECT_NEAR(info.matrix.d, c.d, 1e-6);
        EXPECT_EQ(info.angle, c.angle);
        EXPECT_EQ(info.keepStartEndOffset, c.keep);
        // Pitch and adjustment are added, 3 + 0.5, and the one misalignment value goes to both
        // ends of a stroke. These fractions are exact in binary, so nothing is lost between float
        // and double.
        EXPECT_DOUBLE_EQ(info.pitch, 3.5);
        EXPECT_DOUBLE_EQ(info.startOffset, -1.5);
        EXPECT_DOUBLE_EQ(info.endOffset, -1.5);
        EXPECT_DOUBLE_EQ(info.targetOffset, -0.75);
        EXPECT_EQ(info.connectGap, 100);
        EXPECT_EQ(info.areaMarginX, 100);
        EXPECT_EQ(info.evenOdd, 1);
        EXPECT_EQ(info.mode, 1);
        // 0.15 m/s: n = 51, 0.15 × 19 + 0.00147 × 51².
        EXPECT_NEAR(info.accelDistance, 6.67347, 1e-4);
        // The run-up comes to 2.85 + 3.82347 = 6.67347, and the same distance is used for slowing
        // down.
        EXPECT_EQ(info.decelDistance, info.accelDistance);
        const std::string folder = info.logFolder;
        // back() on an empty string is undefined, so this check has to stop the test first. The
        // closing slash lets a file name be appended directly.
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '/');
    }
    // Without a condition the library's defaults stay.
    const ZRHATCHINGINGO plain = HatchingInfoFrom(HatchingSettings{});
    EXPECT_EQ(plain.pitch, 5.0);
    EXPECT_EQ(plain.targetOffset, 0.0);
}

}  // namespace
