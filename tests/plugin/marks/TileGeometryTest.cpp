// The tiling's geometry from its rules alone: tile numbers in every build
// order and origin corner, the overlap sides, the frames with their overlap
// and notches, and which corner marks a tile keeps and where they point.
// Sheet and document coordinates are the same here (identity view matrices).
#include "core/Globals.h"
#include "plot/TileLines.h"
#include "plot/PlotDialogState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives each test its own Globals block and a reset plot dialog state, since the tiling functions
// take their input from those globals rather than from parameters. Layout writes the object's
// size, the division lines and the origin corner; a test then sets the build order and any shifted
// origin, and only then asks for numbers, overlaps, frames or marks. Columns and rows are named by
// the line they start at, so -1 is the band before the first line. GetTileFrame also leaves its
// notches in shared state, which is read through FrameCornerCount and FrameCorner.
class TileGeometry : public testing::Test {
  protected:
    void SetUp() override {
        // The pointer found here is put back in TearDown, so code that runs afterwards does not
        // see a block that dies with this fixture.
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        // This state lives outside the Globals block, so it needs its own reset both here and in
        // TearDown.
        gPlotDlg = PlotDialogState{};
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        std::copy(identity, identity + 6, g->PreviewPath2Screen);
        std::copy(identity, identity + 6, g->PreviewSheet2Screen);
        g->TilOverlap = 10;
        g->TilMarkSize = 20;
    }
    void TearDown() override {
        gPlotDlg = PlotDialogState{};
        g = saved_;
    }
    // The layout from (0, 0) to (w, h) with the given division lines; the others far away.
    void Layout(float w, float h, std::vector<float> across, std::vector<float> up, int16_t origin) {
        // Every call sets the object's origin back to 0; a test that needs another origin must set
        // it after calling Layout.
        g->ObjectHOrigin = 0;
        g->ObjectVOrigin = 0;
        gPlotDlg.ObjectWidth = w;
        gPlotDlg.ObjectHeight = h;
        // All 20 entries are filled, in rising order and far past any far edge used here, so the
        // unused ones do not count as division lines. The given lines then overwrite the first
        // entries.
        for (int i = 0; i < 20; ++i) g->TileWidthTable[i] = g->TileHeightTable[i] = 100000.0f + 1000.0f * i;
        for (size_t i = 0; i < across.size(); ++i) g->TileWidthTable[i] = across[i];
        for (size_t i = 0; i < up.size(); ++i) g->TileHeightTable[i] = up[i];
        g->Model.OriginCorner = origin;
    }
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
};

constexpr int16_t kRightBottom = 0, kLeftBottom = 1, kLeftTop = 2;

TEST_F(TileGeometry, NumbersFollowTheBuildOrderFromTheOriginCorner) {
    struct Case {
        const char* name;
        int16_t origin;
        int32_t order;
        int32_t grid[2][3];  // top row first, columns left to right
    };
    const Case cases[] = {
        {"left bottom, order 0", kLeftBottom, 0, {{4, 5, 6}, {1, 2, 3}}},
        {"left bottom, order 1", kLeftBottom, 1, {{6, 5, 4}, {3, 2, 1}}},
        {"left bottom, order 2", kLeftBottom, 2, {{1, 2, 3}, {4, 5, 6}}},
        {"left bottom, order 3", kLeftBottom, 3, {{3, 2, 1}, {6, 5, 4}}},
        {"left bottom, order 4", kLeftBottom, 4, {{2, 4, 6}, {1, 3, 5}}},
        {"left bottom, order 5", kLeftBottom, 5, {{6, 4, 2}, {5, 3, 1}}},
        {"left bottom, order 6", kLeftBottom, 6, {{1, 3, 5}, {2, 4, 6}}},
        {"left bottom, order 7", kLeftBottom, 7, {{5, 3, 1}, {6, 4, 2}}},
        {"right bottom, order 0", kRightBottom, 0, {{6, 5, 4}, {3, 2, 1}}},
        {"right bottom, order 1", kRightBottom, 1, {{4, 5, 6}, {1, 2, 3}}},
        {"right bottom, order 5", kRightBottom, 5, {{2, 4, 6}, {1, 3, 5}}},
        {"left top, order 0", kLeftTop, 0, {{1, 2, 3}, {4, 5, 6}}},
        {"left top, order 4", kLeftTop, 4, {{1, 3, 5}, {2, 4, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines at 100 and 200 across and 100 up divide 300 x 200 into three columns and two rows.
        Layout(300, 200, {100, 200}, {100}, c.origin);
        g->TilBuildOrder = c.order;
        // Argument 1 asks about the lines across the width, 0 about those up the height.
        ASSERT_EQ(ValidTileLineCount(1), 2);
        ASSERT_EQ(ValidTileLineCount(0), 1);
        // Row -1 is the bottom row but the second row of the grid, and column -1 is its first
        // entry. For left bottom with order 0, column 1 in row -1 is looked up as grid[1][2],
        // which is 3.
        for (int32_t row = -1; row <= 0; ++row)
            for (int32_t col = -1; col <= 1; ++col)
                EXPECT_EQ(GetTileNumber(col, row), c.grid[row == -1 ? 1 : 0][col + 1]) << col << "," << row;
    }
}

TEST_F(TileGeometry, OverlapLiesOnTheSideTheOrderAndOriginSay) {
    struct Case {
        int16_t origin;
        int32_t order;
        bool xPositive, yPositive;
    };
    const Case cases[] = {
        {kLeftBottom, 0, true, true},   {kLeftBottom, 1, false, true}, {kLeftBottom, 2, true, false},
        {kLeftBottom, 3, false, false}, {kLeftBottom, 4, true, true},  {kLeftBottom, 7, false, false},
        {kRightBottom, 0, false, true}, {kRightBottom, 1, true, true}, {kRightBottom, 6, false, false},
        {kLeftTop, 5, false, true},     {kLeftTop, 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << ", order " << c.order);
        Layout(300, 200, {100}, {100}, c.origin);
        g->TilBuildOrder = c.order;
        float ox = 0, oy = 0;
        // False is also the expected answer in several cases, but the signed overlaps start at 0
        // and must become 10 or -10, so a call that sets nothing still fails.
        bool xp = false, yp = false;
        GetOverlap(&ox, &oy, &xp, &yp);
        EXPECT_EQ(xp, c.xPositive);
        EXPECT_EQ(yp, c.yPositive);
        EXPECT_FLOAT_EQ(ox, c.xPositive ? 10 : -10);
        EXPECT_FLOAT_EQ(oy, c.yPositive ? 10 : -10);
    }
}

TEST_F(TileGeometry, LinesOutsideTheLayoutAreNoLinesAndBandsBeforeItHoldNoTile) {
    // Lines at 50 (before the layout's start at 80), 150, and 400 (past its far edge at 380).
    Layout(300, 100, {50, 150, 400}, {}, kLeftBottom);
    // Set after Layout, which would reset it; the far edge is then 80 + 300 = 380.
    g->ObjectHOrigin = 80;
    // A line before the layout's start still counts as valid; of the three, only the one past the
    // far edge is rejected.
    EXPECT_TRUE(IsValidTileLine(1, 0));
    EXPECT_TRUE(IsValidTileLine(1, 1));
    EXPECT_FALSE(IsValidTileLine(1, 2));
    EXPECT_EQ(ValidTileLineCount(1), 2);
    EXPECT_FALSE(IsValidTileLine2(1, -1)) << "the band from the sheet origin to 50 ends before the layout";
    // This band runs from 50 to 150 and so reaches into the layout, which starts at 80.
    EXPECT_TRUE(IsValidTileLine2(1, 0));
    EXPECT_TRUE(IsValidTileLine2(1, 1));
    EXPECT_FLOAT_EQ(GetNextTileLine(1, 150), 380) << "the far edge ends the last column";
    EXPECT_EQ(ValidTileLineCount(0), 0) << "one row";
    // The band before the layout still takes a place in the numbering.
    g->TilBuildOrder = 1;
    // Order 1 counts from the right: column 1 is 1, column 0 is 2, and the band that holds no tile
    // is still given 3.
    EXPECT_EQ(GetTileNumber(-1, -1), 3);
    EXPECT_EQ(GetTileNumber(1, -1), 1);
}

// A tile's frame grows by the overlap of 10 into its right and upper neighbours. The square where
// the bands cross, 100 to 110 both ways, belongs to the bottom left tile, so the bottom right and
// top left tiles have it cut out as a notch.
TEST_F(TileGeometry, FramesReachOverTheOverlapWithNotchesAndStayInsideTheLayout) {
    struct Case {
        const char* name;
        int32_t col, row;
        std::vector<AIRealPoint> outline;
        std::vector<AIRealRect> notches;
    };
    // 2 x 2 tiles of 100 over a 200 x 200 layout, left-bottom origin, order 0: bands right and top.
    const Case cases[] = {
        {"bottom left", -1, -1, {{0, 110}, {110, 110}, {110, 0}, {0, 0}}, {}},
        {"bottom right",
         0,
         -1,
         {{100, 100}, {110, 100}, {110, 110}, {200, 110}, {200, 0}, {100, 0}},
         {{100, 110, 110, 100}}},
        {"top left",
         -1,
         0,
         {{0, 200}, {110, 200}, {110, 110}, {100, 110}, {100, 100}, {0, 100}},
         {{110, 100, 100, 110}}},
        {"top right", 0, 0, {{100, 200}, {200, 200}, {200, 100}, {100, 100}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(200, 200, {100}, {100}, kLeftBottom);
        g->TilBuildOrder = 0;
        TileFrameInfo frame{};
        TileMarkInfo marks{};
        GetTileFrame(c.col, c.row, frame, marks);
        for (size_t i = 0; i < 10; ++i) {
            // The frame has ten points, and those after the last corner repeat it: for a
            // four-point outline, points 4 to 9 are all compared with point 3.
            const AIRealPoint want = c.outline[std::min(i, c.outline.size() - 1)];
            EXPECT_FLOAT_EQ(frame.point[i].h, want.h) << i;
            EXPECT_FLOAT_EQ(frame.point[i].v, want.v) << i;
        }
        // The count and the rectangles belong to the latest GetTileFrame call, so they are read
        // before the next tile is computed.
        ASSERT_EQ(FrameCornerCount(), static_cast<int32_t>(c.notches.size()));
        for (size_t i = 0; i < c.notches.size(); ++i) {
            const AIRealRect& r = FrameCorner(static_cast<int32_t>(i));
            // Notches are compared as stored, without sorting their sides: the top left tile's has
            // its left at 110 and its right at 100.
            EXPECT_FLOAT_EQ(r.left, c.notches[i].left);
            EXPECT_FLOAT_EQ(r.top, c.notches[i].top);
            EXPECT_FLOAT_EQ(r.right, c.notches[i].right);
            EXPECT_FLOAT_EQ(r.bottom, c.notches[i].bottom);
        }
    }
}

TEST_F(TileGeometry, MarksSitAtTheCutCornersAndPointOutOfTheTilingOrToTheOverlap) {
    struct Mark {
        bool present = false;
        double x = 0, y = 0;
        int dx = 0, dy = 0;  // signs of the direction
    };
    struct Case {
        const char* name;
        int32_t col, row;
        Mark marks[4];
    };
    // Marks are listed clockwise from the top left corner of the tile. A default Mark means that
    // the corner must have none, as at the tiling's own outer corners.
    const Case cases[] = {
        {"bottom left", -1, -1, {{true, 0, 110, -1, 1}, {true, 110, 110, 1, 1}, {true, 110, 0, 1, -1}, Mark{}}},
        {"bottom right", 0, -1, {{true, 110, 110, 1, 1}, {true, 200, 110, 1, 1}, Mark{}, {true, 110, 0, 1, -1}}},
        {"top left", -1, 0, {Mark{}, {true, 110, 200, 1, 1}, {true, 110, 110, 1, 1}, {true, 0, 110, -1, 1}}},
        {"top right", 0, 0, {{true, 110, 200, 1, 1}, Mark{}, {true, 200, 110, 1, 1}, Mark{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(200, 200, {100}, {100}, kLeftBottom);
        g->TilBuildOrder = 0;
        TileFrameInfo frame{};
        TileMarkInfo marks{};
        GetTileFrame(c.col, c.row, frame, marks);
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(m);
            // Not an ordinary rectangle: left and top hold the mark's corner, right and bottom a
            // point that shows the direction.
            const AIDoubleRect& r = marks.mark[m];
            ASSERT_EQ(HaveTileMark(r), c.marks[m].present);
            if (!c.marks[m].present) continue;
            EXPECT_FLOAT_EQ(r.left, c.marks[m].x);
            EXPECT_FLOAT_EQ(r.top, c.marks[m].y);
            EXPECT_EQ(r.right > r.left ? 1 : -1, c.marks[m].dx);
            EXPECT_EQ(r.bottom > r.top ? 1 : -1, c.marks[m].dy);
            // The square runs from the corner towards the direction point.
            AIRealRect square{};
            GetTileMarkRect(r, square);
            EXPECT_FLOAT_EQ(square.right - square.left, 20);
            EXPECT_FLOAT_EQ(square.top - square.bottom, 20);
            // The corner is the end of the square the mark points away from. With y pointing up, a
            // corner at (110, 110) with direction (1, 1) gives a square from 110 to 130 both ways,
            // so its left and bottom lie on the corner.
            EXPECT_FLOAT_EQ(c.marks[m].dx > 0 ? square.left : square.right, c.marks[m].x);
            EXPECT_FLOAT_EQ(c.marks[m].dy > 0 ? square.bottom : square.top, c.marks[m].y);
        }
    }
}

TEST_F(TileGeometry, AMarkWhoseCornerFallsOnTheDocumentOriginIsKept) {
    // Sheet point (110, 110), where the bottom-left tile's top-right mark sits, is document (0, 0).
    const double shifted[6] = {1, 0, 0, 1, -110, -110};
    // Only the sheet matrix is shifted, which takes 110 to 110 - 110 = 0 on both axes. Zero
    // coordinates must therefore not be read as a missing mark.
    std::copy(shifted, shifted + 6, g->PreviewSheet2Screen);
    Layout(200, 200, {100}, {100}, kLeftBottom);
    g->TilBuildOrder = 0;
    TileFrameInfo frame{};
    TileMarkInfo marks{};
    GetTileFrame(-1, -1, frame, marks);
    const AIDoubleRect& m = marks.mark[1];
    ASSERT_TRUE(HaveTileMark(m));
    EXPECT_DOUBLE_EQ(m.left, 0);
    EXPECT_DOUBLE_EQ(m.top, 0);
    EXPECT_GT(m.right, 0) << "pointing right";
    EXPECT_GT(m.bottom, 0) << "and up";
    EXPECT_FALSE(HaveTileMark(marks.mark[3])) << "the tiling's outer corner stays dropped";
}

TEST_F(TileGeometry, OneColumnDropsOnlyTheLeftColumnsOuterCorner) {
    Layout(100, 200, {}, {100}, kLeftBottom);
    g->TilBuildOrder = 0;
    g->ObjectHOrigin = 5;  // no mark corner at the document origin
    struct Case {
        int32_t row;
        bool present[4];
    };
    // The bottom row loses its bottom left mark, index 3, and the top row its top left one, index
    // 0. The single column is also the last one, yet its right-hand marks all stay.
    for (const Case& c : {Case{-1, {true, true, true, false}}, Case{0, {false, true, true, true}}}) {
        SCOPED_TRACE(c.row);
        TileFrameInfo frame{};
        TileMarkInfo marks{};
        GetTileFrame(-1, c.row, frame, marks);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(HaveTileMark(marks.mark[m]), c.present[m]) << m;
    }
}

// Entry i is the far side of tile i, so the tables start at one tile size and not at 0: widths run
// 120, 240 and so on to 2400, heights from 75 to 1500. No layout is needed, as the lines depend
// only on the two sizes.
TEST_F(TileGeometry, EqualTilesPutEveryLineAtAMultipleOfTheSize) {
    MakeTileLineAll(120, 75);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(g->TileWidthTable[i], 120.0f * (i + 1));
        EXPECT_FLOAT_EQ(g->TileHeightTable[i], 75.0f * (i + 1));
    }
}

}  // namespace
