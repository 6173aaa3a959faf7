// Spool replay, the write buffer into the output file, and the geometry of
// the coating moves.
#include "PlotJob_fixture.h"
#include "core/Exception.h"
#include "core/PlotProgress.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class OutputEngineTest : public PlotJobFixture {};

TEST_F(OutputEngineTest, ReplayOfRecords) {
    const struct {
        const char* name;
        const char* dialect;
        std::string spool;
        float offsetX, offsetY;
        std::string expected;
    } cases[] = {
        {"pen-up move shifted", "<ZRL-IIc>", "PU10.00,20.00;", 1411.1111f, 0, "PU1421.11,20.00;\n"},
        {"two records in one string", "<ZRL-IIc>", "PU1.00,1.00;PD2.00,2.00;", 0, 0, "PU1.00,1.00;\nPD2.00,2.00;\n"},
        {"pen commands and tool", "<ZRL-IIc>", "SP3;PD;PU;DF1;", 0, 0, "SP3;\nPD;\nPU;\nDF1;\n"},
        {"unit prefix dropped and put back", "<ZRL-IIIc>", "JG1;JZ-12;JG2;FS40,3;", 0, 0,
         "\nJG1;JZ-12;\n\nJG2;FS40,3;\n"},
        {"both offsets, the ZRL-Ic terminator", "<ZRL-Ic>", "D1.00,2.00\x03", 10, 20, "D11.00,22.00\x03\n"},
        // A speed record marks the pen as down, so pen-up sends full speed first.
        {"laser speed then pen up", "<Trotec_HP-GL>", "VS5000\rPU\r", 0, 0, "VS5000\r\nVS707000\rPU\r\n"},
        {"laser pen down after up", "<Trotec_HP-GL>", "PU\rPD\rPA10,20\r", 1, 2,
         "VS707000\rPU\r\nVS0\rPD\r\nPA11,22\r\n"},
        {"G-code feed kept, fill mode dropped", "<G_Code>", "CoatingFillMode 1\nF100\nG01 X5 Y6\n", 0, 0,
         "\n\nG01 X5 Y6\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(g->Command, c.dialect);
        std::string out;
        ASSERT_EQ(ReplaySpoolText(c.spool, c.offsetX, c.offsetY, out), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(OutputEngineTest, UnknownRecordIsAnError) {
    std::string out;
    EXPECT_EQ(ReplaySpoolText("PU1.00,1.00;XY12;", 0, 0, out), 28682);
    std::strcpy(g->Command, "<Trotec_HP-GL>");
    out.clear();
    EXPECT_EQ(ReplaySpoolText("PU1.00,1.00;", 0, 0, out), 28682);
}

TEST_F(OutputEngineTest, LaserExecutesAfterEvery51Moves) {
    std::strcpy(g->Command, "<Trotec_HP-GL>");
    std::string spool;
    for (int i = 0; i < 103; ++i) spool += "PA" + std::to_string(i) + ",0\r";
    std::string out;
    ASSERT_EQ(ReplaySpoolText(spool, 0, 0, out), 0);
    EXPECT_NE(out.find("PA50,0\rEC\r\n"), std::string::npos);
    EXPECT_NE(out.find("PA101,0\rEC\r\n"), std::string::npos);
    size_t count = 0;
    for (size_t at = out.find("EC\r"); at != std::string::npos; at = out.find("EC\r", at + 1)) ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(OutputEngineTest, CopiesAcrossGoToTheOutputFileShifted) {
    g->Separation = 1;
    g->HorizontalSpace = 100;  // no artwork collected: the pitch is the space alone
    gPlotJob.FileOutput = true;
    gPlotJob.WidthCopyCount = 2;
    const float adjust = ConvPlotUnit(0.28346458f);
    // The right-bottom origin runs the copies along the plotter's Y axis.
    for (int16_t corner : {1, 0}) {
        SCOPED_TRACE(corner);
        g->Model.OriginCorner = corner;
        const std::filesystem::path out = home_->path() / "copies.dat";
        host_->queueFileDialog(out.string());
        ASSERT_EQ(OpenFileOutFile(nullptr), 0);
        ASSERT_EQ(OpenSpoolFile(), 0);
        ASSERT_EQ(WritePlotData("PU10.00,20.00;PU;", 17), 0);
        ASSERT_EQ(QVGuard([] { PlotPlot(); }), 0);
        ASSERT_EQ(CloseFileOutFile(), 0);
        CloseSpoolFile();

        const float along = ConvPlotUnit(100) + adjust, base = ConvPlotUnit(0) + adjust;
        char first[64], second[64];
        std::snprintf(first, sizeof first, "PU%.2f,%.2f;\nPU;\n", 10 + base, 20 + base);
        if (corner == 1) std::snprintf(second, sizeof second, "PU%.2f,%.2f;\nPU;\n", 10 + along, 20 + base);
        else std::snprintf(second, sizeof second, "PU%.2f,%.2f;\nPU;\n", 10 + base, 20 + along);
        const std::string text = ReadFile(out);
        EXPECT_EQ(text.substr(0, std::strlen(first) + std::strlen(second) + 1), std::string(first) + second + ";");
        float a[2] = {}, b[2] = {};
        ASSERT_EQ(std::sscanf(first, "PU%f,%f", &a[0], &a[1]), 2);
        ASSERT_EQ(std::sscanf(second, "PU%f,%f", &b[0], &b[1]), 2);
        EXPECT_NEAR(b[corner == 1 ? 0 : 1] - a[corner == 1 ? 0 : 1], ConvPlotUnit(100), 0.006);
    }
}

// A spool whose lines never reached the disk ends the job with an error
// before anything is sent, not with a shorter job reported as done.
TEST_F(OutputEngineTest, ASpoolThatCouldNotBeWrittenFailsTheReplay) {
    gPlotJob.FileOutput = true;
    const std::filesystem::path out = home_->path() / "short.dat";
    host_->queueFileDialog(out.string());
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    FILE* full = std::fopen("/dev/full", "w+b");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    ChangeSpoolFile(full, (home_->path() / "never-written.tmp").string());
    ASSERT_EQ(WritePlotData("PU10.00,20.00;PU;", 17), 0);  // held back, not yet written
    const int32_t error = QVGuard([] { PlotPlot(); });
    EXPECT_NE(error, 0);
    EXPECT_NE(error, 28682) << "the spool was read, not refused";
    CloseSpoolFile();
    CloseFileOutFile();
    EXPECT_EQ(ReadFile(out).find("PU"), std::string::npos);
}

// The spool is read in chunks and each record scanned where it lies: records
// across chunk ends, one longer than several chunks, and the output past one
// write block come out as the same records replayed from a string.
TEST_F(OutputEngineTest, ReplayFromTheSpoolEqualsTheRecordsReplayedOneByOne) {
    g->Separation = 1;
    gPlotJob.FileOutput = true;
    const float adjust = ConvPlotUnit(0.28346458f);
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(-30000, 30000);
    std::uniform_int_distribution<int> places(0, 9);
    const struct {
        const char* dialect;
        const char* move;  // printf form of a move record
        const char* lift;
        std::string longMove;  // a number of 5,000 digits: a record several chunks long
    } dialects[] = {{"<ZRL-IIc>", "PD%.*f,%.*f;", "PU;", "PD" + std::string(5000, '0') + "1.5,2;"},
                    {"<G_Code>", "G01 X%.*f Y%.*f\n", "M09\n", "G01 X" + std::string(5000, '0') + "1.5 Y2\n"}};
    for (const auto& d : dialects) {
        SCOPED_TRACE(d.dialect);
        std::strcpy(g->Command, d.dialect);
        std::string spool;
        for (int i = 0; i < 6000; ++i) {
            char record[128];
            const int p = places(random);
            std::snprintf(record, sizeof record, d.move, p, coordinate(random), p, coordinate(random));
            spool += i % 7 == 0 ? d.lift : record;
            if (i == 3000) spool += d.longMove;
        }
        std::string expected;
        ASSERT_EQ(ReplaySpoolText(spool, adjust, adjust, expected), 0);
        ASSERT_GT(expected.size(), 65536u);  // more than one write block

        const std::filesystem::path out = home_->path() / "replay.dat";
        host_->queueFileDialog(out.string());
        ASSERT_EQ(OpenFileOutFile(nullptr), 0);
        ASSERT_EQ(OpenSpoolFile(), 0);
        ASSERT_EQ(WritePlotData(spool.data(), static_cast<int64_t>(spool.size())), 0);
        ASSERT_EQ(QVGuard([] { PlotPlot(); }), 0);
        ASSERT_EQ(CloseFileOutFile(), 0);
        CloseSpoolFile();
        expected += CommandTbl(kCommandTerminator);
        const std::string text = ReadFile(out);
        ASSERT_GE(text.size(), expected.size());
        EXPECT_TRUE(text.compare(0, expected.size(), expected) == 0);
    }
}

// The replay shows the job's share at every record where its percent
// changes: the same texts as the share worked out after every record, over
// copies across and down of a spool of records of many lengths, whichever
// record a cancel stops it at (the replay asks before each record, and once
// more at the end of each copy).
TEST_F(OutputEngineTest, TheReplaysShareIsShownWheneverItsPercentChanges) {
    g->Separation = 1;
    g->HorizontalSpace = 100;
    g->VerticalSpace = 100;
    gPlotJob.FileOutput = true;
    const int32_t across = 3, down = 2;
    gPlotJob.WidthCopyCount = across;
    gPlotJob.HeightCopyCount = down;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0, 30000);
    std::uniform_int_distribution<int> places(0, 6);
    std::string spool;
    std::vector<int64_t> ends;  // the bytes replayed after each record
    for (int i = 0; i < 2500; ++i) {
        char record[128];
        const int p = places(random);
        std::snprintf(record, sizeof record, i % 9 == 0 ? "PU%.*f,%.*f;" : "PD%.*f,%.*f;", p, coordinate(random), p,
                      coordinate(random));
        spool += record;
        ends.push_back(static_cast<int64_t>(spool.size()));
    }
    auto textsSince = [&](size_t from) {
        std::vector<std::string> sent;
        const std::vector<std::string>& log = host_->progressLog();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].rfind("text:", 0) == 0) sent.push_back(log[i]);
        return sent;
    };
    auto replayed = [&](uint64_t askings) {
        ResetPlotProgress();
        const size_t from = host_->progressLog().size();
        host_->cancelAfter(askings);
        host_->queueFileDialog((home_->path() / "share.dat").string());
        EXPECT_EQ(OpenFileOutFile(nullptr), 0);
        EXPECT_EQ(OpenSpoolFile(), 0);
        EXPECT_EQ(WritePlotData(spool.data(), static_cast<int64_t>(spool.size())), 0);
        EXPECT_EQ(QVGuard([] { PlotPlot(); }), 0);
        CloseFileOutFile();
        CloseSpoolFile();
        host_->setCancelRequested(false);
        return textsSince(from);
    };
    // The texts of the share worked out after each record, and the askings
    // after which each new share is shown.
    std::vector<uint64_t> changes;
    auto workedOut = [&](uint64_t askings) {
        ResetPlotProgress();
        changes.clear();
        const size_t from = host_->progressLog().size();
        const double size = static_cast<double>(spool.size()), total = size * across * down;
        uint64_t asked = 0;
        int32_t last[3] = {0, 0, -1};
        for (int32_t i = 0; i < down; ++i)
            for (int32_t k = 0; k < across; ++k)
                for (size_t r = 0;; ++r) {
                    if (++asked > askings) return textsSince(from);
                    if (r == ends.size()) break;
                    const int32_t values[3] = {across * i + k + 1, across * down,
                                               static_cast<int32_t>(static_cast<float>(
                                                   (ends[r] + size * k + across * size * i) / total * 100.0))};
                    if (!std::equal(values, values + 3, last)) changes.push_back(asked);
                    std::copy(values, values + 3, last);
                    PlotProgressText("<kPlottingMsg>", 3, values);
                }
        return textsSince(from);
    };
    const uint64_t all = static_cast<uint64_t>(across * down) * (ends.size() + 1);
    EXPECT_GT(workedOut(all).size(), 100u);
    // Cancelled just before and just after some of the changes (the host's
    // log keeps its first 10,000 entries).
    const std::vector<uint64_t> at = changes;
    ASSERT_GT(at.size(), 100u);
    for (size_t c = 1; c < at.size(); c += 9)
        for (const uint64_t askings : {at[c] - 1, at[c]}) {
            SCOPED_TRACE(askings);
            ASSERT_EQ(replayed(askings), workedOut(askings));
        }
    ASSERT_EQ(replayed(all + 1), workedOut(all + 1));
}

TEST_F(OutputEngineTest, FileOutputTakesEveryByte) {
    gPlotJob.FileOutput = true;
    const std::filesystem::path out = home_->path() / "bytes.dat";
    host_->queueFileDialog(out.string());
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    WriteBufferClear();
    EXPECT_EQ(PlotDataOut(0, nullptr, 0), 0);
    EXPECT_EQ(PlotDataOut(3, "ab\n", 1), 0);
    EXPECT_EQ(PlotTextOut(std::string("\0c", 2), 0), 0);
    ASSERT_EQ(CloseFileOutFile(), 0);
    EXPECT_EQ(ReadFile(out), std::string("ab\n\0c", 5));
}

TEST_F(OutputEngineTest, ExtendShortLineToTenMillimetres) {
    const struct {
        float x1, y1, x2, y2;
        float length;
    } cases[] = {
        {0, 0, 100, 0, 400},  // 2.5 mm grows to 10 mm (400 units), both ends outward
        {10, 10, 10, 110, 400},
        {0, 0, 1000, 0, 1000},  // long enough already
        {5, 5, 5, 5, 0},        // a point stays a point
    };
    for (const auto& c : cases) {
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ExtendShortLine(&x1, &y1, &x2, &y2);
        EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), c.length, 0.01);
        EXPECT_NEAR((x1 + x2) / 2, (c.x1 + c.x2) / 2, 0.01);
        EXPECT_NEAR((y1 + y2) / 2, (c.y1 + c.y2) / 2, 0.01);
    }
}

TEST_F(OutputEngineTest, NozzleAngle) {
    const struct {
        float x2, y2;
        bool has;
        float angle;
    } cases[] = {{1, 0, true, 0},   {0, 1, true, 90},  {-1, 0, true, 0},
                 {0, -1, true, 90}, {1, -1, true, 45}, {0, 0, false, 0}};
    for (const auto& c : cases) {
        float angle = -1;
        EXPECT_EQ(CalcTheta(0, 0, c.x2, c.y2, &angle), c.has);
        if (c.has) {
            EXPECT_NEAR(angle, c.angle, 0.001) << c.x2 << "," << c.y2;
        }
    }
}

TEST_F(OutputEngineTest, CoatingStrokesStayInTheUnitsArea) {
    const struct {
        float sx, sy, ex, ey;
        bool rejected;
        float csx, csy, cex, cey;
    } cases[] = {
        {0, 0, 1000, 1000, false, 0, 0, 1000, 1000},
        {-30000, 0, 1000, 0, false, -22000, 0, 1000, 0},
        {0, 0, 600000, 0, false, 0, 0, 542000, 0},
        {-30000, 0, 600000, 0, false, -22000, 0, 542000, 0},
        {-30000, -30000, -25000, -30000, true, -30000, -30000, -25000, -30000},
    };
    for (const auto& c : cases) {
        float sx = c.sx, sy = c.sy, ex = c.ex, ey = c.ey;
        bool rejected = false;
        AvoidOffscaleForDkt(&sx, &sy, &ex, &ey, &rejected);
        EXPECT_EQ(rejected, c.rejected);
        if (!c.rejected) {
            EXPECT_FLOAT_EQ(sx, c.csx);
            EXPECT_FLOAT_EQ(sy, c.csy);
            EXPECT_FLOAT_EQ(ex, c.cex);
            EXPECT_FLOAT_EQ(ey, c.cey);
        }
    }
}

}  // namespace
