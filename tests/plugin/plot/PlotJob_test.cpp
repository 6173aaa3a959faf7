// One plot job from collected artwork to the output file, and every way out
// of it leaving the document and the folders as they were.
#include "PlotJob_fixture.h"
#include "core/ArtTables.h"
#include "core/ErrorCodes.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "plot/PlotJob.h"
#include "support/SameSegment.h"
#include "toolkit/WxAnswers.h"

#include <gtest/gtest.h>

#include <AIPath.h>
#include <ArtHostDocument.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PlotJobTest : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        std::strcpy(g->Command, "<ZRL-IIc>");
        gPlotJob.FileOutput = true;
        out_ = home_->path() / "QVCommand.dat";
    }
    void TearDown() override {
        DisposePathHandle();
        PlotJobFixture::TearDown();
    }
    void OpenSquare() {
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
        host_->selectAll(true);
    }
    // Collects the art as the plot dialog does and runs the job.
    int32_t Run(bool cancel = false) {
        EXPECT_EQ(MakePathSet(), 0);
        layersBefore_ = LayerCount();
        host_->setCancelRequested(cancel);
        return PlotProc(nullptr);
    }
    void ExpectNothingLeft() {
        EXPECT_EQ(LayerCount(), layersBefore_) << "the work layer stayed";
        EXPECT_EQ(GetWorkLayer(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(TempFolder() / "TrevaniSpool.tmp"));
        // Nor the half-written output beside the chosen file.
        const std::string prefix = out_.filename().string() + ".";
        for (const auto& entry : std::filesystem::directory_iterator(out_.parent_path()))
            EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u) << entry.path();
    }
    std::filesystem::path out_;
    int32_t layersBefore_ = 0;
};

TEST_F(PlotJobTest, SquareToFile) {
    OpenSquare();
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(Run(), 0);
    ExpectNothingLeft();
    const std::string text = ReadFile(out_);
    EXPECT_EQ(text.rfind("IN;IP0,0,1,1;", 0), 0u) << text;
    const size_t up = text.find_first_of("0123456789", text.find("PU")) - 2;
    ASSERT_NE(up, std::string::npos) << text;
    // One pen-up move, four draws back to the start, then the pen goes up.
    EXPECT_EQ(text.find("PD", 0), text.find("\nPD", up) + 1);
    size_t draws = 0;
    for (size_t at = text.find("\nPD"); at != std::string::npos; at = text.find("\nPD", at + 1)) ++draws;
    EXPECT_EQ(draws, 4u);
    const std::string start = text.substr(up + 2, text.find(';', up) - up - 2);
    const size_t lastDraw = text.rfind("\nPD");
    EXPECT_EQ(text.substr(lastDraw + 3, start.size()), start);
    EXPECT_NE(text.find("\nPU;\n", lastDraw), std::string::npos);
}

TEST_F(PlotJobTest, NothingSelectedEndsWithNoData) {
    host_->queueFileDialog(out_.string());
    EXPECT_EQ(Run(), 28692);
    ExpectNothingLeft();
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(PlotJobTest, UnwritableOutputLeavesNoFile) {
    OpenSquare();
    const std::filesystem::path bad = home_->path() / "no-such-folder" / "o.dat";
    host_->queueFileDialog(bad.string());
    EXPECT_EQ(Run(), kQVFileWriteErr);
    ExpectNothingLeft();
    EXPECT_FALSE(std::filesystem::exists(bad.parent_path()));
}

TEST_F(PlotJobTest, CancelKeepsDocumentAndFolderAsTheyWere) {
    OpenSquare();
    AIArtHandle root = Root(0), path = nullptr;
    ASSERT_EQ(sAIArt->GetArtFirstChild(root, &path), kNoErr);
    const AIRealPoint first = Anchor(path, 0);
    std::ofstream(out_) << "previous job";
    host_->queueFileDialog(out_.string());
    EXPECT_EQ(Run(true), 28679);
    ExpectNothingLeft();
    EXPECT_EQ(ReadFile(out_), "previous job");
    EXPECT_EQ(Anchor(path, 0).h, first.h);
    EXPECT_EQ(Anchor(path, 0).v, first.v);
}

TEST_F(PlotJobTest, CancelWhileSortingLeavesNothingAndTheDocumentAlone) {
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/two-squares.svg", error)) << error;
    host_->selectAll(true);
    g->ChangeCutStart = true;  // the sort would turn the starts of the copies
    std::vector<AIRealPoint> before;
    for (AIArtHandle art = nullptr;;) {
        if (art == nullptr) ASSERT_EQ(sAIArt->GetArtFirstChild(Root(0), &art), kNoErr);
        else ASSERT_EQ(sAIArt->GetArtSibling(art, &art), kNoErr);
        if (art == nullptr) break;
        before.push_back(Anchor(art, 0));
    }
    ASSERT_EQ(before.size(), 2u);
    host_->queueFileDialog(out_.string());
    EXPECT_EQ(Run(true), 28679);
    ExpectNothingLeft();
    EXPECT_FALSE(std::filesystem::exists(out_));
    AIArtHandle art = nullptr;
    ASSERT_EQ(sAIArt->GetArtFirstChild(Root(0), &art), kNoErr);
    for (const AIRealPoint& p : before) {
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(Anchor(art, 0).h, p.h);
        EXPECT_EQ(Anchor(art, 0).v, p.v);
        ASSERT_EQ(sAIArt->GetArtSibling(art, &art), kNoErr);
    }
}

// The segments of every path the layer and colour tables hold.
std::vector<std::vector<AIPathSegment>> TableSegments() {
    std::vector<std::vector<AIPathSegment>> out;
    auto read = [&](const PathTableFormat* paths, int32_t count) {
        for (int32_t p = 0; p < count; ++p) {
            int32_t n = 0;
            EXPECT_EQ(sAIPath->GetPathSegmentCount(paths[p].art, &n), kNoErr);
            out.emplace_back(static_cast<size_t>(n));
            if (n > 0) {
                EXPECT_EQ(sAIPath->GetPathSegments(paths[p].art, 0, n, out.back().data()), kNoErr);
            }
        }
    };
    for (int16_t i = 0; i < g->LayerTableCount; ++i) read(g->LayerTable[i].paths, g->LayerTable[i].pathCount);
    for (int16_t i = 0; i < g->ColorTableCount; ++i) read(g->ColorTable[i].paths, g->ColorTable[i].pathCount);
    return out;
}

bool SameSegments(const std::vector<std::vector<AIPathSegment>>& a, const std::vector<std::vector<AIPathSegment>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (size_t k = 0; k < a[i].size(); ++k)
            if (!trvtest::SameSegment(a[i][k], b[i][k])) return false;
    }
    return true;
}

// A job run twice on what one collection gathered (a replot, another
// condition): each pass turns clockwise paths, starts closed ones elsewhere
// and moves starts toward the head on its own copies, so the tables' paths
// stay as collected, the second file is the first, and undo gives back the
// document as it was.
TEST_F(PlotJobTest, AJobRunTwiceOnOneCollectionWritesTheSameAndLeavesTheTables) {
    const struct {
        const char* name;
        int16_t separation;
        bool changeCutStart, optimizeStart;
    } cases[] = {
        {"by layer", 1, false, true},
        {"by colour", 0, false, true},
        {"by layer, turned paths read turned", 1, false, false},
        {"by colour, turned paths read turned", 0, false, false},
        {"by layer, starts moved toward the head", 1, true, true},
        {"by colour, starts moved toward the head", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSquare();
        // Squares each way round with their first anchor at each corner, one
        // with its best start elsewhere, and open paths both ways: the job
        // turns some, starts some elsewhere and moves others' starts.
        for (int i = 0; i < 9; ++i) {
            const double x = 300 + 250 * (i % 3), y = 300 + 250 * (i / 3);
            std::vector<AIRealPoint> corners = {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}};
            if (i % 2 != 0) std::reverse(corners.begin(), corners.end());
            std::rotate(corners.begin(), corners.begin() + i % 4, corners.end());
            MakePath(corners, true);
        }
        MakePath({{500, 100}, {500, 130}, {700, 130}, {700, 100}, {690, 100}}, true);
        MakePath({{900, 50}, {600, 50}, {600, 20}}, false);
        MakePath({{1000, 20}, {1000, 50}, {1300, 50}}, false);
        host_->selectAll(true);
        g->Separation = c.separation;
        g->Model.OutputOption.CutDirection = true;
        g->Model.OutputOption.CutStartPosition = true;
        g->Model.OutputOption.Sort = true;
        g->SortFlg = true;
        g->OptimizeCutDirect = true;
        g->OptimizeStart = c.optimizeStart;
        g->ChangeCutStart = c.changeCutStart;

        arthost::Document* doc = host_->document();
        const std::string opened = arthost::writeSvgDocument(*doc);
        const arthost::DocumentSnapshot undo = doc->snapshot();
        ASSERT_EQ(MakePathSet(), 0);
        const auto collected = TableSegments();
        std::string files[2];
        for (std::string& file : files) {
            host_->queueFileDialog(out_.string());
            ASSERT_EQ(PlotProc(nullptr), 0);
            file = ReadFile(out_);
            EXPECT_TRUE(SameSegments(TableSegments(), collected)) << "a job wrote a table's path";
        }
        EXPECT_NE(files[0].find("PD"), std::string::npos) << files[0];
        EXPECT_EQ(files[1], files[0]);
        ASSERT_EQ(DisposePathHandle(), 0);
        doc->restore(undo);
        EXPECT_EQ(arthost::writeSvgDocument(*doc), opened);
    }
}

// However the job ends, a progress window it opened is closed: the host is
// left with no text or bar after the last close.
TEST_F(PlotJobTest, EveryWayOutClosesTheProgressWindow) {
    const struct {
        const char* name;
        bool select, cancel, writable;
        int32_t result;
    } cases[] = {
        {"plotted", true, false, true, 0},
        {"cancelled", true, true, true, 28679},
        {"nothing to plot", false, false, true, 28692},
        {"output not writable", true, false, false, kQVFileWriteErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSquare();
        if (!c.select) host_->selectAll(false);
        host_->queueFileDialog(c.writable ? out_.string() : (home_->path() / "no-such-folder" / "o.dat").string());
        const size_t before = host_->progressLog().size();
        EXPECT_EQ(Run(c.cancel), c.result);
        ExpectNothingLeft();
        const std::vector<std::string>& log = host_->progressLog();
        bool open = false, shown = false;
        for (size_t k = before; k < log.size(); ++k) {
            const bool display = log[k].rfind("text:", 0) == 0 || log[k].rfind("update:", 0) == 0;
            shown = shown || display;
            open = display || (open && log[k] != "close");
        }
        EXPECT_FALSE(open) << "the window stayed open";
        if (c.result == 0) {
            EXPECT_TRUE(shown) << "a plotted job shows its progress";
        }
        host_->setCancelRequested(false);
        DisposePathHandle();
    }
}

// A folder where the output should go: the rename at the end fails for real.
TEST_F(PlotJobTest, FailedRenameOfTheOutputFailsTheJob) {
    OpenSquare();
    std::filesystem::create_directories(out_ / "inside");
    host_->queueFileDialog(out_.string());
    EXPECT_EQ(Run(), kQVFileWriteErr);
    ExpectNothingLeft();
    EXPECT_TRUE(std::filesystem::is_directory(out_ / "inside"));
}

// The off-sheet caution, answered "no" from an answers file: nothing is
// written. The art is the 10 pt square on a sheet of 100 x 200 pt.
TEST_F(PlotJobTest, ArtOffTheSheetOnAnySideRaisesTheCaution) {
    const struct {
        const char* name;
        float h, v, sheetWidth, sheetHeight;
        bool off;
    } cases[] = {
        {"on the sheet", 0, 0, 100, 200, false},
        {"touching the right edge", 90, 0, 100, 200, false},
        {"touching the top edge", 0, 190, 100, 200, false},
        {"past the right edge", 90.5f, 0, 100, 200, true},
        {"past the top edge", 0, 190.5f, 100, 200, true},
        {"left of the sheet", -100, 0, 100, 200, true},
        {"below the sheet", 0, -0.5f, 100, 200, true},
        {"wider than the sheet", 0, 0, 5, 200, true},
        {"taller than the sheet", 0, 0, 100, 5, true},
    };
    const std::filesystem::path answers = home_->path() / "answers.json";
    std::ofstream(answers) << R"({"dialogs": [{"question": "<kOffscaleMsg2>", "answer": "no"}]})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitGlobal(*g);
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        g->ObjectHOrigin = c.h;
        g->ObjectVOrigin = c.v;
        gPlotJob.SheetWidth = c.sheetWidth;
        gPlotJob.SheetHeight = c.sheetHeight;
        WxSetAnswersFile(answers.string());
        OpenSquare();
        std::filesystem::remove(out_);
        host_->queueFileDialog(out_.string());
        host_->clearAlerts();
        EXPECT_EQ(Run(), 0);
        ExpectNothingLeft();
        EXPECT_EQ(std::filesystem::exists(out_), !c.off);
        // Answered from the file: the host never asked it, and no answer misfit.
        for (const auto& alert : host_->alerts())
            if (alert.kind == "error" || alert.text.find("Offscale") != std::string::npos)
                ADD_FAILURE() << alert.kind << ": " << alert.text;
        DisposePathHandle();
    }
    WxSetAnswersFile("");
}

TEST_F(PlotJobTest, OversizeArtAnsweredYesIsPlotted) {
    OpenSquare();
    gPlotJob.SheetWidth = 5;
    host_->queueYesNo(true);  // the line-width caution of the collection
    host_->queueYesNo(true);  // the off-sheet caution
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(PlotProc(nullptr), 0);
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(host_->alerts().back().kind, "yesno");
    EXPECT_EQ(host_->alerts().back().text, "<kOffscaleMsg2>");
    EXPECT_TRUE(std::filesystem::exists(out_));
}

// The cancel query answers true from its `cancelFrom`th call on.
struct CancelScript {
    int asked = 0;
    int cancelFrom = INT_MAX;
};
CancelScript sCancel;
SPErr ScriptedCancel(AIBoolean* cancelled) {
    *cancelled = ++sCancel.asked >= sCancel.cancelFrom;
    return kNoErr;
}

// A cancel at any point of the replay of the copies (first, a middle and the
// last copy) ends the job as cancelled and keeps the previous output.
TEST_F(PlotJobTest, CancelDuringTheReplayOfCopiesEndsTheJob) {
    AIUserSuite user = *sAIUser;
    user.Cancel = ScriptedCancel;
    sAIUser = &user;
    auto runWith = [&](int across, int down, int cancelFrom) {
        InitGlobal(*g);
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        gPlotJob.WidthCopyCount = across;
        gPlotJob.HeightCopyCount = down;
        OpenSquare();
        std::ofstream(out_) << "previous job";
        host_->queueFileDialog(out_.string());
        sCancel = CancelScript{0, cancelFrom};
        const int32_t result = Run();
        ExpectNothingLeft();
        DisposePathHandle();
        return result;
    };
    ASSERT_EQ(runWith(1, 1, INT_MAX), 0);
    const int oneCopy = sCancel.asked;
    ASSERT_EQ(runWith(2, 2, INT_MAX), 0);
    const int fourCopies = sCancel.asked;
    const int perCopy = (fourCopies - oneCopy) / 3;
    ASSERT_GT(perCopy, 0) << "the replay never asks for a cancel";
    const int replayStart = fourCopies - 4 * perCopy + 1;
    for (int from : {replayStart, replayStart + 2 * perCopy, fourCopies}) {
        SCOPED_TRACE(from);
        EXPECT_EQ(runWith(2, 2, from), 28679);
        EXPECT_EQ(ReadFile(out_), "previous job");
    }
    EXPECT_EQ(gPlotJob.WidthCopyCount, 2);
}

// The tile list is plotted tile by tile: one tile holding the whole artwork
// writes what the layer list writes, and the layout is as it was afterwards.
TEST_F(PlotJobTest, OneTileOfTheWholeArtworkPlotsWhatTheLayerListPlots) {
    InitGlobal(*g);
    g->Separation = 1;
    g->PlotSelectedOnly = true;
    OpenSquare();
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(Run(), 0);
    const std::string layers = ReadFile(out_);
    DisposePathHandle();

    OpenSquare();
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_GE(g->LayerTableCount, 1);
    TileTableFormat tile{};
    tile.on = 1;
    tile.number = 1;
    tile.group = g->LayerTable[0].group;
    tile.paths = g->LayerTable[0].paths;
    tile.pathCount = g->LayerTable[0].pathCount;
    g->TileTable = &tile;
    g->TileCount = 1;
    g->Separation = 2;
    g->TilMark = false;
    const float origin = g->ObjectVOrigin;
    const std::filesystem::path tiles = home_->path() / "tiles.dat";
    host_->queueFileDialog(tiles.string());
    layersBefore_ = LayerCount();
    EXPECT_EQ(PlotProc(nullptr), 0);
    g->TileTable = nullptr;
    g->TileCount = 0;
    ExpectNothingLeft();
    EXPECT_EQ(ReadFile(tiles), layers);
    EXPECT_FLOAT_EQ(g->ObjectVOrigin, origin);
}

}  // namespace
