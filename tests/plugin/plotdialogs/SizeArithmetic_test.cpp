// The layout arithmetic of the plot dialog against the worked cases: copies,
// spaces and frames both ways, the 1 % floor of a typed size, the chain
// ratio, quarter turns, the off-sheet edge and the 51 m limit.
#include "core/Globals.h"
#include "plotdialogs/LayoutInputs.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test runs against a private Globals block and a reset gPlotDlg, so no layout value leaks
// between tests. The common start is an unscaled object of 100 by 50 at 100 % on a sheet 1000 wide
// and 2000 high. Tests then set fields as the dialog would and call the arithmetic directly, with
// CalcObjectSize taking the number of the item that changed. Tests that leave ChainLock alone run
// with the chain locked.
class SizeArithmetic : public testing::Test {
  protected:
    void SetUp() override {
        // The code under test reads its state through the global g, so the former pointer is kept
        // and put back in TearDown.
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        g->ObjectHScale = g->ObjectVScale = 100;
        g->CanNotReadSheetWidth = 1000;
        g->CanNotReadSheetHeight = 2000;
        gPlotDlg = PlotDialogState{};
        gPlotDlg.UnscaledWidth = 100;
        gPlotDlg.UnscaledHeight = 50;
    }
    void TearDown() override {
        gPlotDlg = PlotDialogState{};
        // This has to happen before the fixture is destroyed: block_ frees its Globals then, and g
        // would be left dangling.
        g = saved_;
    }
    Globals* saved_ = nullptr;
    std::unique_ptr<Globals> block_;
};

// One pair of sizes that must convert into each other. The same numbers are checked for width and
// height, so both directions get the same copies, space and margin.
struct ConvertCase {
    const char* what;
    int copies;
    float space, margin;
    bool frame;
    float copyWidth, layoutWidth;
};

TEST_F(SizeArithmetic, ConvertSizeTurnsCopiesIntoTheLayoutAndBack) {
    // Spaces lie between copies, while a frame adds its margin on both sides of each copy: 3 * 100
    // + 2 * 10 + 3 * 2 * 5 = 350. With the frame off the margin is ignored, which leaves 320.
    const ConvertCase cases[] = {
        {"one copy, no frame", 1, 0, 0, false, 100, 100},
        {"one copy with a space", 1, 10, 0, false, 100, 100},
        {"three copies, space 10, frames 5", 3, 10, 5, true, 100, 350},
        {"three copies, frame off", 3, 10, 5, false, 100, 320},
        {"two copies, framed, no space", 2, 0, 2.5f, true, 40, 90},
    };
    for (const ConvertCase& c : cases) {
        gPlotDlg.WidthCopyCount = gPlotDlg.HeightCopyCount = c.copies;
        g->HorizontalSpace = g->VerticalSpace = c.space;
        g->FrameMarginWidth = g->FrameMarginHeight = c.margin;
        g->Frame = c.frame;
        // Kinds 2 and 3 go from copy to layout for width and height; 0 and 1 go back.
        EXPECT_FLOAT_EQ(ConvertSize(2, c.copyWidth), c.layoutWidth) << c.what;
        EXPECT_FLOAT_EQ(ConvertSize(3, c.copyWidth), c.layoutWidth) << c.what;
        EXPECT_FLOAT_EQ(ConvertSize(0, c.layoutWidth), c.copyWidth) << c.what;
        EXPECT_FLOAT_EQ(ConvertSize(1, c.layoutWidth), c.copyWidth) << c.what;
    }
    // An unknown kind hands the size back unchanged.
    EXPECT_FLOAT_EQ(ConvertSize(7, 12.5f), 12.5f);
}

TEST_F(SizeArithmetic, TileListHeightIsTheScaledHeightWithoutCopies) {
    g->Separation = 2;
    g->TilCutMargin = 28.35f;
    gPlotDlg.HeightCopyCount = 3;
    g->VerticalSpace = 10;
    // No tile has been made: the cut margin is taken off once.
    EXPECT_FLOAT_EQ(ConvertSize(3, 100), 100 - 28.35f);
    // With tile 0 current no cut margin comes off, and the frame adds 5 on both sides: 100 + 2 * 5
    // = 110. The three copies and the space of 10 still play no part.
    gPlotDlg.CurrentTile = 0;
    g->Frame = true;
    g->FrameMarginHeight = 5;
    EXPECT_FLOAT_EQ(ConvertSize(3, 100), 110);
}

TEST_F(SizeArithmetic, ATypedCopyWidthBelowOnePercentIsRaisedToTheFloor) {
    gPlotDlg.ObjectWidth = 0.5f;
    g->ChainLock = 1;
    CalcObjectSize(29);
    // One percent of the unscaled width of 100, plus 0.1, gives 1.1; the scale therefore ends at
    // 1.1 %, just above the limit.
    const float floor = 100.0f / 100 + 0.1f;
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, floor);
    EXPECT_FLOAT_EQ(g->ObjectHScale, floor / 100 * 100);
    EXPECT_GT(g->ObjectHScale, 1.0f);
    EXPECT_FLOAT_EQ(g->ObjectVScale, 100);  // the chain is open
}

TEST_F(SizeArithmetic, TheLockedChainKeepsItsRatio) {
    g->ObjectHScale = 200;
    g->ObjectVScale = 100;
    // The ratio is horizontal over vertical scale, so 300 % across gives 300 / 2 = 150 % down, and
    // the height becomes 50 * 1.5 = 75.
    gPlotDlg.ChainRatio = 2;
    g->ObjectHScale = 300;
    CalcObjectSize(34);
    EXPECT_FLOAT_EQ(g->ObjectVScale, 150);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, 300);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, 75);
    // A typed height moves the width the other way.
    gPlotDlg.ObjectHeight = 100;
    // A height of 100 on an unscaled 50 is 200 %, and the ratio makes the width 200 * 2 = 400 %.
    CalcObjectSize(31);
    EXPECT_FLOAT_EQ(g->ObjectVScale, 200);
    EXPECT_FLOAT_EQ(g->ObjectHScale, 400);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, 400);
}

TEST_F(SizeArithmetic, CopiesSpacesAndFramesRecomputeOnlyTheirDirection) {
    // The impossible size -1 shows which direction a call has left alone.
    gPlotDlg.ObjectWidth = gPlotDlg.ObjectHeight = -1;
    gPlotDlg.WidthCopyCount = 3;
    g->HorizontalSpace = 10;
    CalcObjectSize(42);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, 320);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, -1);
    gPlotDlg.HeightCopyCount = 2;
    CalcObjectSize(44);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, 100);
    g->Frame = true;
    g->FrameMarginWidth = g->FrameMarginHeight = 5;
    // The frame change updates both directions: 320 + 3 * 2 * 5 = 350 and 100 + 2 * 2 * 5 = 120.
    CalcObjectSize(51);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, 350);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, 120);
}

TEST_F(SizeArithmetic, FourTurnsReturnTheSameSizesAndTheLockedPair) {
    g->ObjectHScale = 200;
    g->ObjectVScale = 100;
    gPlotDlg.ChainRatio = 2;
    CalcObjectSize(34);
    const float w = gPlotDlg.ObjectWidth, h = gPlotDlg.ObjectHeight;
    // The turn swaps 200 by 50 into 50 by 200 and inverts the ratio from 2 to 0.5.
    CalcObjectSize(65);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, h);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, w);
    EXPECT_FLOAT_EQ(gPlotDlg.ChainRatio, 0.5f);
    // The swapped pair stays locked: a new width moves the height by the new ratio.
    g->ObjectHScale = 50;
    CalcObjectSize(34);
    EXPECT_FLOAT_EQ(g->ObjectVScale, 100);
    // Puts back the scales that held after the first turn, so that the three turns below complete
    // the full circle.
    g->ObjectHScale = 100;
    g->ObjectVScale = 200;
    CalcObjectSize(34);
    for (int turn = 0; turn < 3; ++turn) CalcObjectSize(65);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectWidth, w);
    EXPECT_FLOAT_EQ(gPlotDlg.ObjectHeight, h);
    EXPECT_FLOAT_EQ(gPlotDlg.ChainRatio, 2);
}

TEST_F(SizeArithmetic, TheSheetEdgeAllowsAHundredthOfAPoint) {
    // The tolerance applies at the far edge only: 1000.005 still fits and 1000.02 does not, while
    // an origin of -0.001 is already off.
    struct Case {
        float origin, width;
        bool off;
    } cases[] = {{0, 1000, false}, {0, 1000.005f, false}, {0, 1000.02f, true}, {-0.001f, 10, true}, {990, 10, false}};
    gPlotDlg.ObjectHeight = 10;
    for (const Case& c : cases) {
        g->ObjectHOrigin = c.origin;
        gPlotDlg.ObjectWidth = c.width;
        EXPECT_EQ(IsOffscale(), c.off) << c.origin << " + " << c.width;
    }
    // The horizontal values fit again, so only the vertical origin can cause the result.
    g->ObjectHOrigin = 0;
    gPlotDlg.ObjectWidth = 10;
    g->ObjectVOrigin = -0.001f;
    EXPECT_TRUE(IsOffscale());
}

TEST_F(SizeArithmetic, TheLimitRefusesZeroCopiesAndLayoutsPast51m) {
    gPlotDlg.ObjectWidth = gPlotDlg.ObjectHeight = 100;
    EXPECT_TRUE(LimitCheck(false, 4));
    gPlotDlg.WidthCopyCount = 0;
    EXPECT_FALSE(LimitCheck(false, 4));
    gPlotDlg.WidthCopyCount = 1;
    // 51 m is about 144566.93 points; the origin lies just under that and the height of 100
    // reaches past it.
    g->ObjectVOrigin = 144566.92f;
    EXPECT_FALSE(LimitCheck(false, 4));
    // A count of 0 divides as 1 rather than by zero.
    gPlotDlg.WidthCopyCount = 0;
    EXPECT_FLOAT_EQ(ConvertSize(0, 100), 100);
}

TEST_F(SizeArithmetic, AFitThatCannotSucceedLeavesEveryValue) {
    g->CanNotReadSheetWidth = 1000;
    // One percent of the unscaled height of 100000 is 1000, so no permitted scale fits a sheet 10
    // high.
    g->CanNotReadSheetHeight = 10;  // far too low for the locked aspect, and below the 1 % floor
    g->ObjectHOrigin = 5;
    g->ObjectVOrigin = 6;
    gPlotDlg.UnscaledWidth = 100000;
    gPlotDlg.UnscaledHeight = 100000;
    CalcObjectSize(34);
    const float w = gPlotDlg.ObjectWidth, h = gPlotDlg.ObjectHeight;
    EXPECT_EQ(FitLayout(), 28701);
    // Exact comparisons from here on, since a refused fit must not even round a value. The origins
    // 5 and 6 would reveal a reset to 0.
    EXPECT_EQ(g->ObjectHOrigin, 5);
    EXPECT_EQ(g->ObjectVOrigin, 6);
    EXPECT_EQ(gPlotDlg.ObjectWidth, w);
    EXPECT_EQ(gPlotDlg.ObjectHeight, h);
    EXPECT_EQ(g->ObjectHScale, 100);
    EXPECT_EQ(g->ObjectVScale, 100);
}

TEST_F(SizeArithmetic, AFitWithTheLockedChainFitsTheWidthOnATallSheet) {
    gPlotDlg.UnscaledWidth = 200;
    gPlotDlg.UnscaledHeight = 100;
    CalcObjectSize(34);
    ASSERT_EQ(FitLayout(), 0);
    // The width decides: about 500 % fills the 1000 across, less a small allowance, and makes the
    // height only about 500 of 2000.
    EXPECT_NEAR(gPlotDlg.ObjectWidth, 1000 - 0.5669291f, 1e-3);
    EXPECT_NEAR(g->ObjectHScale, g->ObjectVScale, 1e-3);
    EXPECT_FALSE(IsOffscale());
}

}  // namespace
