// Weeding arithmetic: the frame at its margins and where the lines of the
// division and distance types fall.
#include "marks/WeedGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Points in a millimetre: 72 / 25.4.
constexpr double kMM = 2.834645669291339;

TEST(WeedGeometry, TheFrameLiesAtTheMarginsAroundTheArtwork) {
    WeedSettings s;
    s.widthOffset = 5;
    s.heightOffset = 7;
    // The rectangle is given as left, top, right, bottom with v growing upwards. The height margin
    // therefore raises the top, 50 + 7 = 57, and lowers the bottom, 20 - 7 = 13.
    const AIRealRect f = WeedFrameFor(s, AIRealRect{10, 50, 90, 20});
    EXPECT_DOUBLE_EQ(f.left, 5);
    EXPECT_DOUBLE_EQ(f.right, 95);
    EXPECT_DOUBLE_EQ(f.top, 57);
    EXPECT_DOUBLE_EQ(f.bottom, 13);
}

TEST(WeedGeometry, LinesOfTheDivisionAndDistanceTypes) {
    struct Case {
        const char* name;
        int32_t type, columns, rows;
        double widthDistance, heightDistance;
        AIRealRect frame;
        std::vector<double> ys, xs;
    };
    // Horizontal lines are measured from the top down: 50 mm steps on a height of 120 mm give 120
    // - 50 = 70 and 120 - 100 = 20, and the next step would leave the frame. Vertical lines count
    // from the left. A line that would fall on the frame's edge is left out, as with a step of 100
    // on a size of 100.
    const Case cases[] = {
        {"2 x 2 halves the frame", kWeedDivide, 2, 2, 0, 0, {0, 100, 200, 0}, {50}, {100}},
        {"1 x 1 gives none", kWeedDivide, 1, 1, 0, 0, {0, 100, 200, 0}, {}, {}},
        {"4 columns, 1 row", kWeedDivide, 4, 1, 0, 0, {0, 100, 200, 0}, {}, {50, 100, 150}},
        {"50 mm on 120 mm: at 50 and 100 mm",
         kWeedDistance,
         0,
         0,
         50 * kMM,
         50 * kMM,
         {0, 120 * kMM, 120 * kMM, 0},
         {70 * kMM, 20 * kMM},
         {50 * kMM, 100 * kMM}},
        {"a step equal to the size is never used", kWeedDistance, 0, 0, 100, 100, {0, 100, 100, 0}, {}, {}},
        {"the free type places nothing", kWeedFree, 3, 3, 10, 10, {0, 100, 100, 0}, {}, {}},
        {"no step, no lines", kWeedDistance, 0, 0, 0, -5, {0, 100, 100, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeedSettings s;
        s.type = c.type;
        // The horizontal division counts columns and so yields the vertical lines in xs, one fewer
        // than the columns: 4 columns on a width of 200 give 50, 100 and 150. The vertical
        // division does the same for rows and ys.
        s.horizontalDivide = c.columns;
        s.verticalDivide = c.rows;
        s.widthDistance = c.widthDistance;
        s.heightDistance = c.heightDistance;
        const WeedLinePlaces places = WeedLinePlacesFor(s, c.frame);
        // The sizes must agree before the loops below index both lists.
        ASSERT_EQ(places.ys.size(), c.ys.size());
        ASSERT_EQ(places.xs.size(), c.xs.size());
        for (size_t i = 0; i < c.ys.size(); ++i) EXPECT_NEAR(places.ys[i], c.ys[i], 1e-9);
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_NEAR(places.xs[i], c.xs[i], 1e-9);
    }
}

// Both limits are exclusive. A horizontal line is held against bottom 0 and top 100, a vertical
// one against left 0 and right 200, so 199.9 is inside and 200 is not.
TEST(WeedGeometry, AFreeLineOnOrOutsideTheFrameIsNotInside) {
    const AIRealRect f{0, 100, 200, 0};
    struct Case {
        bool horizontal;
        double at;
        bool inside;
    };
    for (const Case c : {Case{true, 50, true}, Case{true, 100, false}, Case{true, 0, false}, Case{true, 120, false},
                         Case{false, 199.9, true}, Case{false, 200, false}, Case{false, -1, false}})
        EXPECT_EQ(WeedLineInside(f, c.horizontal, c.at), c.inside) << c.horizontal << " " << c.at;
}

}  // namespace
