// The current tile's marks on the wire: each present mark's square through
// the plot matrix, pen up at its first corner and four pen-down moves round
// it, then a pen up, in every dialect; nothing outside the tile list or with
// tile marks off.
#include "PlotJob_fixture.h"
#include "plot/ArcFrame.h"
#include "plot/ArtControl.h"
#include "plot/PlotDialogState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the marks of one tile to a spool and compares the text for each dialect column. SetUp
// puts a one-entry tile table, the current tile and the mark settings into globals; a test then
// fills in marks and calls Written, which uses a fresh spool each time. The globals point into the
// fixture, so TearDown has to clear them again.
class TileMarks : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        // With identity matrices the expected figures follow from the mark positions and the step
        // size alone.
        std::copy(identity, identity + 6, g->PreviewPath2Screen);
        std::copy(identity, identity + 6, g->PreviewSheet2Screen);
        tile_ = TileTableFormat{};
        tile_.on = 1;
        g->TileTable = &tile_;
        g->TileCount = 1;
        gPlotDlg.CurrentTile = 0;
        g->Separation = 2;
        g->TilMark = true;
        g->TilMarkSize = 10;
    }
    void TearDown() override {
        // The table is a member of this fixture, so g must not keep its address once the test
        // object is gone.
        g->TileTable = nullptr;
        g->TileCount = 0;
        gPlotDlg = PlotDialogState{};
        PlotJobFixture::TearDown();
    }
    std::string Written(int16_t column) {
        EXPECT_EQ(OpenSpoolFile(), 0);
        const AIRealMatrix m = Identity();
        EXPECT_EQ(WriteTileMarkCommand(&m, column), 0);
        RewindSpoolFile();
        std::string text;
        char buffer[4096];
        int64_t count = 0;
        while (ReadPlotData(buffer, sizeof buffer, &count) == 0) text.append(buffer, static_cast<size_t>(count));
        CloseSpoolFile();
        return text;
    }
    TileTableFormat tile_{};
};

TEST_F(TileMarks, EachPresentMarkIsItsSquareInTheDialectOfTheJob) {
    // Mark 0 at (90, 210) pointing left and up: the square 80..90 x 210..220.
    tile_.marks.mark[0] = AIDoubleRect{90, 210, 70, 230};
    // Mark 2 at (200, 100) pointing right and down: 200..210 x 90..100.
    tile_.marks.mark[2] = AIDoubleRect{200, 100, 220, 80};
    struct Case {
        const char* name;
        int16_t column;
        const char* expected;
    };
    // Only the direction of a mark's rectangle counts: it is 20 long, but the square has the side
    // TilMarkSize, 10. For mark 0 the left edge is 80 * 14.111 = 1128.89 and the top 220 * 14.111
    // = 3104.44; the last two dialects round these to 1129 and 3104. The ZRL-Ic text is split
    // after each \x03 because a following D would be read as part of the hex escape.
    const Case cases[] = {
        {"ZRL-IIc", 0,
         "PU1128.89,3104.44;PD1270.00,3104.44;PD1270.00,2963.33;PD1128.89,2963.33;PD1128.89,3104.44;"
         "PU2822.22,1411.11;PD2963.33,1411.11;PD2963.33,1270.00;PD2822.22,1270.00;PD2822.22,1411.11;PU;"},
        {"ZRL-IIIc", 1,
         "PU1128.89,3104.44;PD1270.00,3104.44;PD1270.00,2963.33;PD1128.89,2963.33;PD1128.89,3104.44;"
         "PU2822.22,1411.11;PD2963.33,1411.11;PD2963.33,1270.00;PD2822.22,1270.00;PD2822.22,1411.11;PU;"},
        {"ZRL-Ic", 2,
         "M1128.89,3104.44\x03"
         "D1270.00,3104.44\x03"
         "D1270.00,2963.33\x03"
         "D1128.89,2963.33\x03"
         "D1128.89,3104.44\x03"
         "M2822.22,1411.11\x03"
         "D2963.33,1411.11\x03"
         "D2963.33,1270.00\x03"
         "D2822.22,1270.00\x03"
         "D2822.22,1411.11\x03"
         "O0,0\x03"},
        {"Trotec HP-GL", 3,
         "PU\rPA1129,3104\rEC\rPD\rPA1270,3104\rPD\rPA1270,2963\rPD\rPA1129,2963\rPD\rPA1129,3104\r"
         "PU\rPA2822,1411\rEC\rPD\rPA2963,1411\rPD\rPA2963,1270\rPD\rPA2822,1270\rPD\rPA2822,1411\rPU\r"},
        {"G-code", 4,
         "M09\nG01 X1129 Y3104\nM08\nG01 X1270 Y3104\nM08\nG01 X1270 Y2963\nM08\nG01 X1129 Y2963\n"
         "M08\nG01 X1129 Y3104\nM09\nG01 X2822 Y1411\nM08\nG01 X2963 Y1411\nM08\nG01 X2963 Y1270\n"
         "M08\nG01 X2822 Y1270\nM08\nG01 X2822 Y1411\nM09\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.column), c.expected);
    }
}

TEST_F(TileMarks, NoMarksGiveAPenUpAndMarksOffOrOtherListsGiveNothing) {
    EXPECT_EQ(Written(0), "PU;") << "a tile whose marks were all dropped";
    // A mark is present from here on, so the empty results below come from the settings and not
    // from a lack of marks.
    tile_.marks.mark[1] = AIDoubleRect{50, 50, 60, 60};
    g->TilMark = false;
    EXPECT_EQ(Written(0), "");
    // Switched on again first, so that Separation alone accounts for the last empty result.
    g->TilMark = true;
    g->Separation = 1;
    EXPECT_EQ(Written(0), "");
}

}  // namespace
