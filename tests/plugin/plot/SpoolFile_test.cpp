// Spool file of one pass and the commands written for a path.
#include "PlotJob_fixture.h"
#include "plot/PathControl.h"
#include "plot/SpoolFile.h"
#include "plot/ToolPass.h"

#include <AITag.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes commands into the spool file and compares the text read back, byte for byte, with what is
// expected. A test opens a spool, fills it through WritePlotData, WriteCommand or one of the path
// writers, reads it back and closes it. The spool is shared state behind free functions, so one
// round is closed before the next one opens. Dialect and approximation are strings in g and the
// V-cut mode is a global, so a setting stays in force until something overwrites it. Several tests
// build their expected text by a second route through the writers instead of spelling it out.
class SpoolFileTest : public PlotJobFixture {
  protected:
    // Rewinding comes first because it also writes out lines still held back. The loop then
    // gathers blocks until ReadPlotData returns non-zero; a read error ends it just as the end of
    // the spool does, so it shows up as missing text.
    std::string SpoolText() {
        RewindSpoolFile();
        std::string text;
        char buffer[4096];
        int64_t count = 0;
        while (ReadPlotData(buffer, sizeof buffer, &count) == 0) text.append(buffer, static_cast<size_t>(count));
        return text;
    }
    // Uses a spool of its own, so a test can call it again and again and compare each result
    // alone. The writer gets the address of the local last, whose default (-1, -1) is not the
    // start of any path written here.
    std::string Written(AIArtHandle art, int32_t pass = 0, uint8_t continueDown = 0, AIRealPoint last = {-1, -1}) {
        EXPECT_EQ(OpenSpoolFile(), 0);
        const AIRealMatrix m = Identity();
        EXPECT_EQ(MakePlotDataDetail(art, &m, pass, nullptr, continueDown, 0, &last), 0);
        std::string text = SpoolText();
        CloseSpoolFile();
        return text;
    }
    // check(setting) under each approximation and dialect the path writer knows.
    template <class Check>
    void ForEachApproximationAndDialect(const Check& check) {
        // Three approximations by three dialects make nine calls of check. The last pair, spline
        // with G-code, stays in g afterwards.
        for (const char* approximation : {"<kLineApproximation>", "<kArcApproximation>", "<kSplineApproximation>"}) {
            std::strcpy(g->Approximation, approximation);
            for (const char* dialect : {"<ZRL-IIc>", "<ZRL-IIIc>", "<G_Code>"}) {
                std::strcpy(g->Command, dialect);
                check(std::string(approximation) + " " + dialect);
            }
        }
    }
};

TEST_F(SpoolFileTest, LifecycleInTheTemporaryFolder) {
    ASSERT_EQ(OpenSpoolFile(), 0);
    const std::filesystem::path spool = TempFolder() / "TrevaniSpool.tmp";
    EXPECT_EQ(std::filesystem::path(GetSpoolPath()), spool);
    ASSERT_TRUE(std::filesystem::exists(spool));
    ASSERT_EQ(WritePlotData("PU;PD;", 6), 0);
    // The size is asked before any rewind, so it has to include bytes that were written but not
    // yet read back.
    int64_t size = 0;
    GetSpoolSize(&size);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(SpoolText(), "PU;PD;");
    char byte = 0;
    // Starts at 7 so that the 0 checked below must come from ReadPlotData itself, which reports
    // the end as -1 together with a count of 0.
    int64_t count = 7;
    EXPECT_EQ(ReadPlotData(&byte, 1, &count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CloseSpoolFile(), 0);
    // Closing also deletes the file, and a write after that fails instead of opening a new spool.
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_EQ(WritePlotData("x", 1), -1);
}

TEST_F(SpoolFileTest, LinesPastTheWriteBufferKeepTheirOrderAndALostWriteIsReported) {
    ASSERT_EQ(OpenSpoolFile(), 0);
    std::string expected;
    // One block of 70000 bytes goes in at i = 0, 5000, 10000 and 15000, each time behind a short
    // "PU;". Short lines, a small raw write and a large one thus follow each other, and any of
    // them overtaking held-back lines would change the order.
    const std::string block(70000, 'b');
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(WriteCommand(6, i * 0.5, -i * 0.25), 0);
        expected += FormatCommand(6, i * 0.5, -i * 0.25);
        if (i % 5000 == 0) {
            ASSERT_EQ(WritePlotData("PU;", 3), 0);
            ASSERT_EQ(WritePlotData(block.data(), static_cast<int64_t>(block.size())), 0);
            expected += "PU;" + block;
        }
    }
    int64_t size = 0;
    // Asked before the rewind, so lines still held back have to be counted as well.
    EXPECT_EQ(GetSpoolSize(&size), 0);
    EXPECT_EQ(size, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(SpoolText(), expected);
    CloseSpoolFile();

    // A spool on a full disk: the lines held back are reported when they are
    // written out, at the latest before the spool is read.
    FILE* full = std::fopen("/dev/full", "wb");
    // The skip leaves the test here, after the ordering checks above have already run. On Linux
    // this device opens normally but fails each write for lack of space.
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    ChangeSpoolFile(full, (TempFolder() / "never-written.tmp").string());
    // Succeeds although the disk is full, because the line is only held back. The rewind is the
    // first call that has to write it, and so the first to report the loss.
    EXPECT_EQ(WriteCommand(6, 1.0, 2.0), 0);
    EXPECT_EQ(RewindSpoolFile(), -1);
    // A block this large is not held back quietly like the short line: the write itself returns
    // the error.
    EXPECT_EQ(WritePlotData(block.data(), static_cast<int64_t>(block.size())), -1);
    CloseSpoolFile();
}

TEST_F(SpoolFileTest, UncreatableSpoolIsAnError) {
    std::filesystem::create_directories(TempFolder().parent_path());
    // The temporary stream is closed at the end of this statement, so a plain file already
    // occupies the folder's path when the spool is opened and the folder cannot be made.
    std::ofstream(TempFolder()) << "a file where the folder should be";
    EXPECT_EQ(OpenSpoolFile(), 28682);
    EXPECT_FALSE(IsSpoolOpen());
}

TEST_F(SpoolFileTest, StepSizeAndUnits) {
    // A unit after the number is ignored, and text without a number, such as "abc", falls back to
    // 0.025.
    const struct {
        const char* text;
        float step;
    } cases[] = {{"0.025mm", 0.025f}, {"0.01", 0.01f}, {"abc", 0.025f}, {"", 0.025f}};
    for (const auto& c : cases) {
        std::strcpy(g->StepSize, c.text);
        EXPECT_FLOAT_EQ(GetStepSize(), c.step) << c.text;
    }
    // The loop above left another text in StepSize, so it is set again. 100 points are 100 * 25.4
    // / 72 = 35.278 mm, and divided by 0.025 mm per step that gives 1411.11.
    std::strcpy(g->StepSize, "0.025mm");
    EXPECT_FLOAT_EQ(ConvPlotUnit(100), 1411.1111f);
}

TEST_F(SpoolFileTest, PathPieces) {
    AIArtHandle square = MakeSquare(0, 0, 10);
    AIArtHandle open = MakePath({{0, 0}, {10, 0}}, false);
    // A closed path comes back to its first point, so four corners give one pen-up move and four
    // pen-down moves. A side of 10 points is 10 * 25.4 / 72 / 0.025 = 141.11 steps.
    const std::string closedSquare = "PU0.00,0.00;PD141.11,0.00;PD141.11,141.11;PD0.00,141.11;PD0.00,0.00;";
    EXPECT_EQ(Written(square), closedSquare);
    EXPECT_EQ(Written(open), "PU0.00,0.00;PD141.11,0.00;");
    // A repeat pass that continues where the last one ended keeps the tool down.
    EXPECT_EQ(Written(square, 1, 1, AIRealPoint{0, 0}).substr(0, 12), "PD0.00,0.00;");
    // The same pass and the same last point, but without continueDown: being at the start already
    // is not enough to keep the tool down.
    EXPECT_EQ(Written(square, 1, 0, AIRealPoint{0, 0}).substr(0, 12), "PU0.00,0.00;");
    // The user's path is left as it was: the writer works on a copy.
    AIArtHandle root = Root(0), child = nullptr;
    int count = 0;
    for (sAIArt->GetArtFirstChild(root, &child); child != nullptr; sAIArt->GetArtSibling(child, &child)) ++count;
    // Just the square and the open line, after four calls of the writer. A working copy left
    // behind would raise the count.
    EXPECT_EQ(count, 2);
}

// A path is written as its curves one by one, each from its own two
// segments (the pass's first point with the first row): in every
// approximation, for closed and open paths of straight and bowed sides,
// under a matrix that turns and scales.
TEST_F(SpoolFileTest, APathIsWrittenAsItsCurvesOneByOne) {
    // Handles lie on both sides of the anchor, parallel to the line between its neighbours. In the
    // open run, anchor (60,0) between (30,10) and (90,10) gets in (40,0) and out (80,0). The
    // anchors between keep their own handles, so each side is bowed at one end only.
    auto bowed = [&](AIArtHandle art) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(art, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        sAIPath->GetPathSegments(art, 0, n, s.data());
        // Every other anchor gets handles across its neighbours' line.
        for (size_t c = 0; c < s.size(); c += 2) {
            // Adding s.size() before taking 1 away keeps the unsigned index from wrapping at c =
            // 0, where the neighbour is the last anchor.
            const AIRealPoint& before = s[(c + s.size() - 1) % s.size()].p;
            const AIRealPoint& after = s[(c + 1) % s.size()].p;
            s[c].in = AIRealPoint{s[c].p.h + (before.h - after.h) / 3, s[c].p.v + (before.v - after.v) / 3};
            s[c].out = AIRealPoint{s[c].p.h - (before.h - after.h) / 3, s[c].p.v - (before.v - after.v) / 3};
            s[c].corner = 0;
        }
        sAIPath->SetPathSegments(art, 0, n, s.data());
        return art;
    };
    // As 0.36 + 0.64 = 1, lengths stay as they are: the matrix turns by about 53 degrees and then
    // shifts. The point (10,0) goes to (126.5, 25.25).
    const AIRealMatrix m{0.6, -0.8, 0.8, 0.6, 120.5, 33.25};
    // The curves of the path in order, each written alone.
    auto curveByCurve = [&](AIArtHandle art) {
        AIBoolean closed = false;
        sAIPath->GetPathClosed(art, &closed);
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(art, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        sAIPath->GetPathSegments(art, 0, n, s.data());
        EXPECT_EQ(OpenSpoolFile(), 0);
        // Lives outside the loop and goes in by address, so its state carries over from curve to
        // curve and the first point is written once, not before each curve.
        uint8_t first = 1;
        // An open path of n anchors has n - 1 curves and a closed one has n. For the hexagon k
        // runs to 5, where (k + 1) % n pairs the last anchor with the first; the open run of five
        // anchors stops after four curves.
        for (int32_t k = 0; k + 1 < n || (closed && k < n); ++k) {
            const AIPathSegment pair[2] = {s[static_cast<size_t>(k)], s[static_cast<size_t>((k + 1) % n)]};
            EXPECT_EQ(ApproximationAndPlot(pair, &m, &first, 4), 0);
        }
        std::string text = SpoolText();
        CloseSpoolFile();
        return text;
    };
    auto whole = [&](AIArtHandle art) {
        EXPECT_EQ(OpenSpoolFile(), 0);
        AIRealPoint last{-1, -1};
        EXPECT_EQ(MakePlotDataDetail(art, &m, 0, nullptr, 0, 0, &last), 0);
        std::string text = SpoolText();
        CloseSpoolFile();
        return text;
    };
    const struct {
        const char* name;
        AIArtHandle art;
    } paths[] = {
        {"closed square", MakeSquare(0, 0, 10)},
        {"closed bowed hexagon", bowed(MakePath({{0, 0}, {20, -5}, {40, 0}, {45, 20}, {20, 35}, {-5, 20}}, true))},
        {"open bowed run", bowed(MakePath({{0, 0}, {30, 10}, {60, 0}, {90, 10}, {120, 0}}, false))},
    };
    ForEachApproximationAndDialect([&](const std::string& setting) {
        for (const auto& p : paths) {
            SCOPED_TRACE(setting + " " + p.name);
            const std::string expected = curveByCurve(p.art);
            // Two empty texts would be equal too, so this makes sure that something was written
            // before the comparison counts.
            EXPECT_GT(expected.size(), 20u);
            EXPECT_EQ(whole(p.art), expected);
        }
    });
}

// A closed path walked as if turned writes what its turned copy writes, in
// every approximation and dialect, for straight and bowed sides under a matrix
// that turns and scales; the path itself is not written.
TEST_F(SpoolFileTest, AClosedPathWalkedTurnedWritesWhatItsTurnedCopyWrites) {
    const AIRealMatrix m{0.6, -0.8, 0.8, 0.6, 120.5, 33.25};
    auto written = [&](AIArtHandle art, bool turned) {
        EXPECT_EQ(OpenSpoolFile(), 0);
        AIRealPoint last{-1, -1};
        EXPECT_EQ(MakePlotDataDetail(art, &m, 0, nullptr, 0, 0, &last, turned), 0);
        std::string text = SpoolText();
        CloseSpoolFile();
        return text;
    };
    AIArtHandle bowed = MakePath({{0, 0}, {20, -5}, {40, 0}, {45, 20}, {20, 35}, {-5, 20}}, true);
    std::vector<AIPathSegment> s(6);
    sAIPath->GetPathSegments(bowed, 0, 6, s.data());
    // The in and out handles differ in length and direction, so a turned walk that did not swap
    // them would write different curves.
    for (size_t c = 0; c < s.size(); c += 2) {
        s[c].out = AIRealPoint{s[c].p.h + 4, s[c].p.v - 3};
        s[c].in = AIRealPoint{s[c].p.h - 2, s[c].p.v + 5};
        s[c].corner = 0;
    }
    sAIPath->SetPathSegments(bowed, 0, 6, s.data());
    const struct {
        const char* name;
        AIArtHandle art;
    } paths[] = {{"square", MakeSquare(0, 0, 10)}, {"bowed hexagon", bowed}};
    ForEachApproximationAndDialect([&](const std::string& setting) {
        for (const auto& p : paths) {
            SCOPED_TRACE(setting + " " + p.name);
            AIArtHandle copy = nullptr;
            // The reversal changes a path in place, so it is done on a copy and p.art keeps its
            // direction for the turned walk. A failed ASSERT leaves only this call of the lambda,
            // and the next setting still runs.
            ASSERT_EQ(sAIArt->DuplicateArt(p.art, kPlaceAbove, p.art, &copy), kNoErr);
            ASSERT_EQ(ReverseClosedPath(copy), 0);
            const std::string expected = written(copy, false);
            // If the reversed copy wrote the same text as the path itself, the check below would
            // pass even when the turned flag did nothing.
            EXPECT_NE(expected, written(p.art, false)) << "the turn changes nothing here";
            EXPECT_EQ(written(p.art, true), expected);
            sAIArt->DisposeArt(copy);
        }
    });
}

TEST_F(SpoolFileTest, VCutLinesAndOtherDialects) {
    AIArtHandle open = MakePath({{0, 0}, {10, 0}}, false);
    std::strcpy(g->Command, "<ZRL-IIIc>");
    gVCutMode = 1;
    EXPECT_EQ(Written(open), "PU0.00,0.00;VA141.11,0.00;");
    // The mode is a global, so it is put back before the next dialect is written.
    gVCutMode = 0;
    std::strcpy(g->Command, "<ZRL-Ic>");
    // The literal is split after \x03 because a hex escape takes in all hex digits that follow,
    // and the D of the next command is one.
    EXPECT_EQ(Written(open),
              "M0.00,0.00\x03"
              "D141.11,0.00\x03");
    std::strcpy(g->Command, "<G_Code>");
    // This dialect gives whole steps, so 141.11 becomes 141, and it puts M09 or M08 on a line
    // before each move where the others use PU and PD.
    EXPECT_EQ(Written(open), "M09\nG01 X0 Y0\nM08\nG01 X141 Y0\n");
}

TEST_F(SpoolFileTest, NumbersIgnoreTheProcessLocale) {
    // Copied into a string because the pointer returned by setlocale may no longer hold after the
    // next call.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    const std::string keep = saved != nullptr ? saved : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    AIArtHandle open = MakePath({{0, 0}, {10, 0}}, false);
    const std::string text = Written(open);
    // Put back before the comparison, so that later tests in this process run under the locale
    // they expect. With a decimal comma, numbers could not be told from the comma between x and y.
    std::setlocale(LC_NUMERIC, keep.c_str());
    EXPECT_EQ(text, "PU0.00,0.00;PD141.11,0.00;");
}

TEST_F(SpoolFileTest, PassOfSortedRecords) {
    AIArtHandle bounds = MakeSquare(0, 0, 50);
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    ASSERT_EQ(tags->SetTag(bounds, "TavoroTrevaniIdCutDummyTag", "string", ""), kNoErr);
    AIArtHandle line = MakePath({{0, 0}, {10, 0}}, false);
    const AIRealMatrix m = Identity();
    // The closing "PU;" comes on top of what MakePlotDataDetail writes for the same line. A pass
    // in which nothing is cut does not even get that.
    const struct {
        std::vector<AIArtHandle> arts;
        bool cancel;
        std::string expected;
        uint8_t cancelled;
    } cases[] = {
        {{bounds}, false, "", 0},  // the ID-cut bounds path is never cut
        {{bounds, line}, false, "PU0.00,0.00;PD141.11,0.00;PU;", 0},
        {{line}, true, "", 1},  // a cancel is no error; nothing of the pass is written
    };
    for (const auto& c : cases) {
        SortList list;
        for (AIArtHandle a : c.arts) list.push_back(SortData{.art = a});
        host_->setCancelRequested(c.cancel);
        ASSERT_EQ(OpenSpoolFile(), 0);
        // Starts at 9, neither of the two valid results, so MakePlotData has to set it whether or
        // not the pass was cancelled.
        uint8_t cancelled = 9;
        EXPECT_EQ(MakePlotData(&m, list, &cancelled), 0);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(SpoolText(), c.expected);
        CloseSpoolFile();
    }
}

// A pass writes what its paths write one after the other, whatever the
// length of the pass or of its paths, the lines held back before it first;
// and a lost write of the pass is told by the time the spool is read.
TEST_F(SpoolFileTest, APassWritesWhatItsPathsWriteInTurn) {
    const AIRealMatrix m = Identity();
    const struct {
        const char* name;
        int paths;
        int corners;  // of each path
    } cases[] = {
        {"one path", 1, 4},
        {"many short paths", 6000, 4},
        {"long paths", 40, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SortList list;
        for (int i = 0; i < c.paths; ++i) {
            // Fifty paths to a row, with i / 50 as a whole-number division: path 51 starts its
            // cell at x = 12.5, y = 12.5.
            const double x = i % 50 * 12.5, y = i / 50 * 12.5;
            std::vector<AIRealPoint> points;
            // The corners go round a box of 9.5 by 7.25, and k * 1e-3 shifts each one a little, so
            // that even with 5000 corners no point comes up twice.
            for (int k = 0; k < c.corners; ++k)
                points.push_back({x + (k % 4 == 1 || k % 4 == 2 ? 10 : 0.5) + k * 1e-3, y + (k % 4 >= 2 ? 7.25 : 0)});
            list.push_back(SortData{.art = MakePath(points, i % 2 == 0)});
        }
        ASSERT_EQ(OpenSpoolFile(), 0);
        // These bytes are still waiting when the pass begins and have to come out ahead of it.
        ASSERT_EQ(WritePlotData("IN;", 3), 0);
        for (size_t j = 0; j < list.size(); ++j)
            ASSERT_EQ(MakePlotDataFromPath(&m, list[j].art, 0, nullptr, static_cast<int32_t>(j), false), 0);
        const std::string inTurn = SpoolText();
        CloseSpoolFile();

        ASSERT_EQ(OpenSpoolFile(), 0);
        ASSERT_EQ(WritePlotData("IN;", 3), 0);
        uint8_t cancelled = 9;
        EXPECT_EQ(MakePlotData(&m, list, &cancelled), 0);
        EXPECT_EQ(cancelled, 0);
        const std::string pass = SpoolText();
        EXPECT_EQ(pass.size(), inTurn.size());
        // Compared as a plain truth value, because EXPECT_EQ would print both texts, which are
        // very long for the larger cases. The size check above gives a readable hint instead.
        EXPECT_TRUE(pass == inTurn);
        CloseSpoolFile();

        FILE* full = std::fopen("/dev/full", "wb");
        // Goes on to the next case instead of skipping, since the comparison does not need this
        // device.
        if (full == nullptr) continue;
        ChangeSpoolFile(full, (TempFolder() / "never-written.tmp").string());
        const int32_t made = MakePlotData(&m, list, &cancelled);
        // A long pass may meet the error while it is being written, a short one only when it is
        // flushed. Either report will do, and the rewind is tried only if the pass claimed
        // success.
        EXPECT_TRUE(made != 0 || RewindSpoolFile() == -1);
        CloseSpoolFile();
    }
}

}  // namespace
