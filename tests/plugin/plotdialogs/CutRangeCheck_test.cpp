// The cut-range measurement before a job: the box it records is the extent of
// the pen moves the job then plots, copies included, the real job's header
// carries it, and the settings and the temporary folder are as they were; and
// the check as a user meets it through arthost, on the dialects whose moves
// are not ZRL pen moves.
#include "plugin/plot/PlotJob_fixture.h"

#include "core/SettingPredicates.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "plot/MeasuredPass.h"
#include "plot/PlotJob.h"
#include "plotdialogs/PlotParamDialog.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

class CutRangeCheckTest : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        g->Model.OutputOption.CutRangeCheck = true;
        g->CutRangeCheckFlag = true;
        std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kSplineApproximation>");
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/two-squares.svg", error)) << error;
        host_->selectAll(true);
        ASSERT_EQ(MakePathSet(), 0);
        host_->clearAlerts();  // the collection's own cautions
    }
    void TearDown() override {
        DisposePathHandle();
        PlotJobFixture::TearDown();
    }
    static std::string Two(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }
};

struct RangeCase {
    const char* name;
    const char* command;
    int32_t across, down;
};

TEST_F(CutRangeCheckTest, TheBoxIsTheExtentOfThePenMovesTheJobPlots) {
    const RangeCase cases[] = {{"ZRL-IIc, one copy", "<ZRL-IIc>", 1, 1},
                               {"ZRL-IIIc, one copy", "<ZRL-IIIc>", 1, 1},
                               {"ZRL-IIIc, copies across and down", "<ZRL-IIIc>", 3, 2}};
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(g->Command, sizeof g->Command, "%s", c.command);
        gPlotJob.WidthCopyCount = c.across;
        gPlotJob.HeightCopyCount = c.down;
        gPlotJob.FileOutput = false;
        g->TraceSwitch = false;
        ASSERT_TRUE(IsStateCutRangeCheck());

        CalcCutRangeCheck(nullptr);
        for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
        host_->clearAlerts();
        ASSERT_TRUE(gPlotJob.CutRangeValid);
        EXPECT_FALSE(gPlotJob.CutRangeCheck);
        EXPECT_FALSE(gPlotJob.FileOutput);
        EXPECT_STREQ(g->Approximation, "<kSplineApproximation>");
        EXPECT_TRUE(gPlotJob.OutputPath.empty());
        EXPECT_FALSE(std::filesystem::exists(TempFolder() / kPreviewSpoolFileName));
        EXPECT_FALSE(std::filesystem::exists(TempFolder() / kSpoolFileName));
        const float box[4] = {gPlotJob.CutRangeMinX, gPlotJob.CutRangeMinY, gPlotJob.CutRangeMaxX,
                              gPlotJob.CutRangeMaxY};

        const std::filesystem::path out = home_->path() / (std::string(c.name) + ".dat");
        host_->queueFileDialog(out.string());
        gPlotJob.FileOutput = true;
        ASSERT_EQ(PlotProc(nullptr), 0);
        gPlotJob.FileOutput = false;
        const std::string text = ReadFile(out);
        // The pen moves of the plot, the lift moves to each path's start included.
        double extent[4] = {1e30, 1e30, -1e30, -1e30};
        int moves = 0;
        const std::regex move("P[UD](-?[0-9.]+),(-?[0-9.]+);");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), move); m != std::sregex_iterator(); ++m) {
            const double x = std::stod((*m)[1]), y = std::stod((*m)[2]);
            extent[0] = std::min(extent[0], x), extent[1] = std::min(extent[1], y);
            extent[2] = std::max(extent[2], x), extent[3] = std::max(extent[3], y);
            ++moves;
        }
        EXPECT_EQ(moves, 10 * c.across * c.down);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Two(box[k]), Two(extent[k])) << k;
        if (std::strcmp(c.command, "<ZRL-IIIc>") == 0) {
            const std::string header =
                "JN" + Two(box[0]) + "," + Two(box[1]) + "," + Two(box[2]) + "," + Two(box[3]) + ",2;";
            EXPECT_NE(text.find(header), std::string::npos) << text.substr(0, 200);
        }
    }
}

// With edge detection on ZRL-IIIc the job is refused when the measured box
// starts closer to the origin than 13 mm: the check reads the box just measured.
TEST_F(CutRangeCheckTest, TheEdgeOffsetCheckReadsTheMeasuredBox) {
    std::snprintf(g->Command, sizeof g->Command, "%s", "<ZRL-IIIc>");
    g->EdgeDetFlag = true;
    gPlotJob.FileOutput = false;
    g->TraceSwitch = false;
    CalcCutRangeCheck(nullptr);
    for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
    ASSERT_TRUE(gPlotJob.CutRangeValid);
    const double low = std::min(gPlotJob.CutRangeMinX, gPlotJob.CutRangeMinY);
    ASSERT_GT(low, 0);
    // The step size sets the limit (13 mm in plotter units) on either side of
    // the box's low corner; it is read when the check is asked.
    const struct {
        double limit;
        bool accepted;
    } cases[] = {{low / 2, true}, {low * 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        std::snprintf(g->StepSize, sizeof g->StepSize, "%.9fmm", 13.0 / c.limit);
        EXPECT_EQ(IsErrCutRangeCheck(), c.accepted);
    }
}

// The plot after a measurement sends the measurement's spool when it would
// write the same one: its file is the one it writes computing its pass
// itself, and a setting changed in between has it compute the pass again.
TEST_F(CutRangeCheckTest, ThePlotAfterTheMeasurementWritesWhatItsOwnPassWould) {
    std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kLineApproximation>");
    const std::string step = g->StepSize;
    const struct {
        const char* name;
        const char* command;
        int32_t across, down;
        bool frame, sort, stepChanged;
        bool direction = false, starts = false, moved = false;  // cut direction, start points, moved starts
    } cases[] = {{"ZRL-IIc", "<ZRL-IIc>", 1, 1, false, true, false},
                 {"ZRL-IIIc with its range command, copies", "<ZRL-IIIc>", 3, 2, false, true, false},
                 {"ZRL-IIIc, frame, no sort", "<ZRL-IIIc>", 1, 1, true, false, false},
                 {"HP-GL", "<HP-GL>", 2, 1, false, true, false},
                 {"ZRL-IIc, cut direction and start points chosen", "<ZRL-IIc>", 1, 1, false, true, false, true, true},
                 {"ZRL-IIc, cut starts moved by the sort", "<ZRL-IIc>", 1, 1, false, true, false, false, false, true},
                 {"ZRL-IIIc, the step size changed in between", "<ZRL-IIIc>", 1, 1, false, true, true}};
    g->Model.OutputOption.Sort = g->Model.OutputOption.CutDirection = g->Model.OutputOption.CutStartPosition = true;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(g->Command, sizeof g->Command, "%s", c.command);
        gPlotJob.WidthCopyCount = c.across;
        gPlotJob.HeightCopyCount = c.down;
        g->Frame = c.frame;
        g->SortFlg = c.sort;
        g->OptimizeCutDirect = c.direction;
        g->OptimizeStart = c.starts;
        g->ChangeCutStart = c.moved;
        auto plot = [&](bool keep) {
            std::snprintf(g->StepSize, sizeof g->StepSize, "%s", step.c_str());
            gPlotJob.FileOutput = true;
            CalcCutRangeCheck(nullptr);
            EXPECT_TRUE(gPlotJob.CutRangeValid);
            EXPECT_TRUE(HasMeasuredPass());
            if (!keep) DiscardMeasuredPass();
            if (c.stepChanged) std::snprintf(g->StepSize, sizeof g->StepSize, "%s", "0.05mm");
            const std::filesystem::path out = home_->path() / ("plot" + std::to_string(++n) + ".dat");
            host_->queueFileDialog(out.string());
            EXPECT_EQ(PlotProc(nullptr), 0);
            gPlotJob.FileOutput = false;
            EXPECT_FALSE(HasMeasuredPass());
            EXPECT_FALSE(std::filesystem::exists(TempFolder() / kSpoolFileName));
            return ReadFile(out);
        };
        const std::string computed = plot(false);
        const std::string sent = plot(true);
        for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
        host_->clearAlerts();
        ASSERT_FALSE(computed.empty());
        EXPECT_EQ(sent, computed);
        if (c.stepChanged) {
            // The measurement's spool would have sent the other step's units.
            std::snprintf(g->StepSize, sizeof g->StepSize, "%s", step.c_str());
            const std::filesystem::path out = home_->path() / ("plot" + std::to_string(++n) + ".dat");
            host_->queueFileDialog(out.string());
            gPlotJob.FileOutput = true;
            EXPECT_EQ(PlotProc(nullptr), 0);
            gPlotJob.FileOutput = false;
            EXPECT_NE(ReadFile(out), computed);
        }
    }
    std::snprintf(g->StepSize, sizeof g->StepSize, "%s", step.c_str());
}

// What a measurement keeps serves its own plot only: a trace, a plot in
// arcs or another job after it computes its pass, and leaves no spool.
TEST_F(CutRangeCheckTest, NothingIsKeptForAPlotThatCannotSendIt) {
    std::snprintf(g->Command, sizeof g->Command, "%s", "<ZRL-IIIc>");
    const struct {
        const char* name;
        const char* approximation;
        bool trace;
    } cases[] = {{"arcs", "<kArcApproximation>", false},
                 {"splines", "<kSplineApproximation>", false},
                 {"lines, a trace", "<kLineApproximation>", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(g->Approximation, sizeof g->Approximation, "%s", c.approximation);
        g->TraceSwitch = c.trace;
        gPlotJob.FileOutput = !c.trace;
        CalcCutRangeCheck(nullptr);
        EXPECT_TRUE(gPlotJob.CutRangeValid);
        EXPECT_FALSE(HasMeasuredPass());
        EXPECT_FALSE(std::filesystem::exists(TempFolder() / kSpoolFileName));
        g->TraceSwitch = false;
        gPlotJob.FileOutput = false;
    }
    // A job of its own in between (the cut preview) takes it away.
    std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kLineApproximation>");
    gPlotJob.FileOutput = true;
    CalcCutRangeCheck(nullptr);
    ASSERT_TRUE(HasMeasuredPass());
    gPlotJob.CutPreview = true;
    EXPECT_EQ(PlotProc(nullptr), 0);
    gPlotJob.CutPreview = false;
    gPlotJob.FileOutput = false;
    EXPECT_FALSE(HasMeasuredPass());
    EXPECT_FALSE(std::filesystem::exists(TempFolder() / kSpoolFileName));
    for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
}

}  // namespace

namespace {

namespace fs = std::filesystem;

struct ArtHostRun {
    int status = -1;
    std::string alerts, bytes, log;
};

// Plot, then the parameter dialog's "Plot to File", on the sign of the
// examples, in a home of its own; the check as the preferences say.
ArtHostRun PlotToFile(const fs::path& dir, const char* plotter, const char* command, const char* checkFlag,
                      int across = 1, int down = 1) {
    fs::create_directories(dir / "home");
    const fs::path answers = dir / "answers.json", out = dir / "plot.dat", alerts = dir / "alerts.txt",
                   log = dir / "run.log";
    std::ofstream(answers) << R"({"dialogs": [
        {"dialog": "Trevani Plot Dialog", "items": [{"item": 42, "int": )"
                           << across << R"(}, {"item": 44, "int": )" << down << R"(}], "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "end": 4},
        {"dialog": "Trevani Plot Dialog", "end": 14}
    ]})";
    const std::string home = (dir / "home").string();
    std::string run = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_DATA_HOME='" + home +
                      "/.local/share' '" + (fs::path(TRV_BINARY_DIR) / "bin" / "arthost").string() +
                      "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                      " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false" +
                      " --pref 'Plotter=" + plotter + "' --pref 'Command=" + command + "'";
    if (checkFlag) run += std::string(" --pref CutRangeCheckFlag=") + checkFlag;
    run += " --open '" + std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" + answers.string() +
           "' --file-dialog '" + out.string() + "' --menu 'Trevani Plot' --alerts '" + alerts.string() + "' >'" +
           log.string() + "' 2>&1";
    ArtHostRun r;
    r.status = std::system(run.c_str());
    r.alerts = trvtest::ReadFile(alerts);
    r.log = trvtest::ReadFile(log);
    if (fs::exists(out)) r.bytes = trvtest::ReadFile(out);
    return r;
}

// With the check on, as shipped, the file is the one the job writes with the
// check off: these dialects have no cut-range command, so the measurement
// only decides that the job may go.
TEST(CutRangeCheckArtHost, PlotToFileWithTheCheckOnWritesTheJobInEveryDialect) {
    const struct {
        const char* name;
        const char* plotter;
        const char* command;
    } cases[] = {{"coating model, G-code", "<kDKTSeries>", "<G_Code>"},
                 {"laser, Trotec HP-GL", "<kBOSWSeries>", "<Trotec_HP-GL>"},
                 {"roll cutter, ZRL-IIc", "<kVRSeries>", "<ZRL-IIc>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trvtest::TempDir on, off;
        const ArtHostRun checked = PlotToFile(on.path(), c.plotter, c.command, nullptr);
        const ArtHostRun plain = PlotToFile(off.path(), c.plotter, c.command, "false");
        EXPECT_EQ(checked.status, 0) << checked.log;
        EXPECT_EQ(checked.alerts, "");
        EXPECT_EQ(plain.status, 0) << plain.log;
        EXPECT_EQ(plain.alerts, "");
        ASSERT_FALSE(plain.bytes.empty()) << plain.log;
        EXPECT_EQ(checked.bytes.size(), plain.bytes.size()) << checked.log;
        EXPECT_EQ(checked.bytes, plain.bytes);
    }
}

// The range command of ZRL-IIIc, measured when the parameter dialog's File
// is pressed, covers every copy the file then holds: the plot dialog's copies
// are those of the measurement as of the plot.
TEST(CutRangeCheckArtHost, TheRangeCommandCoversEveryCopyOfThePlot) {
    const struct {
        const char* name;
        int across, down;
    } cases[] = {{"one copy", 1, 1}, {"three across, two down", 3, 2}, {"two down", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trvtest::TempDir dir;
        const ArtHostRun r = PlotToFile(dir.path(), "<kKTWCutSeries>", "<ZRL-IIIc>", nullptr, c.across, c.down);
        EXPECT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.alerts, "");
        std::smatch range;
        const std::regex command("JN(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+),2;");
        ASSERT_TRUE(std::regex_search(r.bytes, range, command)) << r.log;
        double extent[4] = {1e30, 1e30, -1e30, -1e30};
        int moves = 0;
        const std::regex move("P[UD](-?[0-9.]+),(-?[0-9.]+);");
        for (auto m = std::sregex_iterator(r.bytes.begin(), r.bytes.end(), move); m != std::sregex_iterator(); ++m) {
            const double x = std::stod((*m)[1]), y = std::stod((*m)[2]);
            extent[0] = std::min(extent[0], x), extent[1] = std::min(extent[1], y);
            extent[2] = std::max(extent[2], x), extent[3] = std::max(extent[3], y);
            ++moves;
        }
        ASSERT_GT(moves, 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(range[k + 1]), extent[k], 0.006) << k;
    }
}

}  // namespace
