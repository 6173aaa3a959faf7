// The development runner from an SVG document to a plot file, checked with
// outside readers where one exists (hp2xx for HP-GL).
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRunner = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

class PlotRunTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
        out_ = home_.path() / "o.dat";
    }
    // The runner's exit status, its stderr in log_.
    int Run(const std::string& document, const std::string& command, const std::filesystem::path& out,
            const std::string& morePrefs = "", const std::string& environment = "") {
        const std::filesystem::path log = home_.path() / "run.log";
        const std::string line = environment + " timeout 120 '" + kRunner.string() + "' --open '" + document +
                                 "' --pref 'Command=" + command + "' " + morePrefs + " --out '" + out.string() +
                                 "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        log_ = trvtest::ReadFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Fixture(const std::string& name) { return std::string(TRV_FIXTURES_DIR) + "/" + name; }
    bool SpoolLeft() const {
        const std::filesystem::path tmp = home_.path() / "tmp" / "arthost";
        return std::filesystem::exists(tmp / "TrevaniSpool.tmp") || std::filesystem::exists(tmp / "TrevaniSpool2.tmp");
    }

    trvtest::TempHome home_;
    std::filesystem::path out_;
    std::string log_;
};

TEST_F(PlotRunTest, RollCutterSquare) {
    ASSERT_EQ(Run(Fixture("square10.svg"), "<ZRL-IIc>", out_), 0) << log_;
    EXPECT_FALSE(SpoolLeft());
    const std::string text = trvtest::ReadFile(out_);
    EXPECT_EQ(text.rfind("IN;IP0,0,1,1;", 0), 0u) << text;
    // The geometry: one pen-up move, draws around the square back to its start, pen up.
    const std::regex geometry(R"(PU([0-9.]+,[0-9.]+);\n(PD[0-9.]+,[0-9.]+;\n){3}PD([0-9.]+,[0-9.]+);\nPU;\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, geometry)) << text;
    EXPECT_EQ(m[1].str(), m[3].str());
    EXPECT_EQ(std::regex_search(m.suffix().first, text.cend(), std::regex("PD[0-9]")), false);
    // No binary auto-remote or print-and-cut rows on this model.
    EXPECT_EQ(text.find("GR"), std::string::npos);
    EXPECT_EQ(text.find("GT"), std::string::npos);
}

// A file the user made read-only: the job fails as a failed write (28772, exit status 100)
// and the file stays as it was, also when the runner is not root.
TEST_F(PlotRunTest, ReadOnlyOutputFileFailsAndStaysWhole) {
    std::filesystem::create_directories(home_.path() / "tmp");
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_.path()))
        if (e.is_directory()) std::filesystem::permissions(e.path(), std::filesystem::perms::all);
    std::filesystem::permissions(home_.path(), std::filesystem::perms::all);
    const std::filesystem::path ro = home_.path() / "ro.dat";
    std::ofstream(ro) << "kept";
    ::chmod(ro.c_str(), 0444);
    EXPECT_TRUE(trvtest::HoldsUnprivileged(
        [&] { return Run(Fixture("square10.svg"), "<ZRL-IIc>", ro) == 100 && trvtest::ReadFile(ro) == "kept"; }));
    EXPECT_EQ(trvtest::ReadFile(ro), "kept");
}

// The whole file of the square in each dialect, row by row of the command
// table: header, one pen-up move, four draws back to the start, pen up, the
// copy terminator, then the head move and the dialect's end.
TEST_F(PlotRunTest, SquareInEveryDialect) {
    const struct {
        const char* dialect;
        std::string bytes;
    } cases[] = {
        {"<ZRL-IIc>",
         "IN;IP0,0,1,1;ZX3.53;JA0,0;PU4.00,145.11;\nPD4.00,4.00;\nPD145.11,4.00;\nPD145.11,145.11;\nPD4.00,145.11;\n"
         "PU;\n;PU0.00,541.10;JE;"},
        {"<ZRL-IIIc>",
         "IN;IP0,0,1,1;ZX3.53;PU4.00,145.11;\nPD4.00,4.00;\nPD145.11,4.00;\nPD145.11,145.11;\nPD4.00,145.11;\nPU;\n;"
         "PU0.00,541.10;"},
        {"<ZRL-Ic>",
         "=\x03\x03M4.00,145.11\x03\nD4.00,4.00\x03\nD145.11,4.00\x03\nD145.11,145.11\x03\nD4.00,145.11\x03\nO0,0\x03\n"
         "\x03M0.00,541.10\x03"},
        {"<Trotec_HP-GL>",
         "ED3\rED4\rAP\rLC5000\rVL160000\rAV2\rCA0\rCM\rEC\rVS707000\rPU\r\nPA0,141\r\nEC\r\nVS0\rPD\r\nPA0,0\r\n\n"
         "PA141,0\r\n\nPA141,141\r\n\nPA0,141\r\nVS707000\rPU\r\n\rPU\rPA0,0\rEC\rEO3\rEO4\rEC\r"},
        {"<G_Code>",
         "%\nT1\nG01 X0 Y0\n\nF18000.00\n\nG01 X4 Y145\n\n\nG01 X4 Y4\n\n\nG01 X145 Y4\n\n\nG01 X145 Y145\n\n\n"
         "G01 X4 Y145\n\nF18000.00\n\n\nM09\nG01 X0 Y541\nG04 P1.0\nM30\n%\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        ASSERT_EQ(Run(Fixture("square10.svg"), c.dialect, out_), 0) << log_;
        EXPECT_EQ(trvtest::ReadFile(out_), c.bytes);
        EXPECT_FALSE(SpoolLeft());
    }
}

TEST_F(PlotRunTest, HpglSquareReadByHp2xx) {
    ASSERT_EQ(Run(Fixture("square10.svg"), "<Trotec_HP-GL>", out_), 0) << log_;
    const std::filesystem::path svg = home_.path() / "o.svg", log = home_.path() / "hp2xx.log";
    const std::string line = "timeout 60 hp2xx -m svg -f '" + svg.string() + "' '" + out_.string() + "' </dev/null >'" +
                             log.string() + "' 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << trvtest::ReadFile(log);
    // 10 pt at 0.025 mm per unit is 141.1 units.
    EXPECT_NE(trvtest::ReadFile(log).find("Coordinate range: (0, 0) ... (141, 141)"), std::string::npos)
        << trvtest::ReadFile(log);
}

TEST_F(PlotRunTest, GCodeSquareIsOneClosedContour) {
    ASSERT_EQ(Run(Fixture("square10.svg"), "<G_Code>", out_), 0) << log_;
    const std::string text = trvtest::ReadFile(out_);
    EXPECT_EQ(text.rfind("%\nT1\nG01 X0 Y0\n", 0), 0u) << text;
    EXPECT_NE(text.find("G04 P1.0\nM30\n%\n"), std::string::npos);
    // The moves of the job: the start, four sides back to it, then the head move.
    std::vector<std::string> moves;
    const std::regex move(R"(G01 X(-?[0-9]+) Y(-?[0-9]+)\n)");
    for (auto it = std::sregex_iterator(text.begin() + 16, text.end(), move); it != std::sregex_iterator(); ++it)
        moves.push_back((*it)[1].str() + "," + (*it)[2].str());
    ASSERT_GE(moves.size(), 5u) << text;
    EXPECT_EQ(moves[0], moves[4]);
    for (size_t i = 1; i < 4; ++i) EXPECT_NE(moves[i], moves[0]);
}

TEST_F(PlotRunTest, NothingToPlot) {
    EXPECT_EQ(Run(Fixture("plot/empty-layer.svg"), "<ZRL-IIc>", out_), 28692 & 0xff) << log_;
    EXPECT_NE(log_.find("28692"), std::string::npos) << log_;
    EXPECT_FALSE(std::filesystem::exists(out_));
    EXPECT_FALSE(SpoolLeft());
}

// A job that shows no dialog, its cautions and alerts included (a scripted
// run's host answers them), never loads the toolkit's window code: wx's
// window library and the GTK libraries under it held some 12 MB of each run.
TEST_F(PlotRunTest, AJobWithoutADialogLoadsNoWindowLibrary) {
    struct Case {
        const char* name;
        const char* document;
        int status;
    };
    const Case cases[] = {
        {"a stroked square asks the line-width caution", "square10.svg", 0},
        {"nothing to plot ends in an error alert", "plot/empty-layer.svg", 28692 & 0xff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out_);
        ASSERT_EQ(Run(Fixture(c.document), "<ZRL-IIc>", out_, "", "LD_DEBUG=files"), c.status) << log_;
        ASSERT_NE(log_.find("file=libc.so"), std::string::npos) << "no loader log: " << log_;
        EXPECT_EQ(log_.find("libwx_gtk3u_core"), std::string::npos) << log_;
        EXPECT_EQ(log_.find("trevani-plotrun-toolkit"), std::string::npos) << log_;
    }
}

TEST_F(PlotRunTest, UnwritableOutput) {
    const std::filesystem::path bad = home_.path() / "missing" / "o.dat";
    EXPECT_EQ(Run(Fixture("square10.svg"), "<ZRL-IIc>", bad), 28772 & 0xff) << log_;
    EXPECT_FALSE(std::filesystem::exists(bad.parent_path()));
    EXPECT_FALSE(SpoolLeft());
}

// Two jobs at once in one temporary folder, as two programs of one user run
// them: each plots from its own spool. The first writes into a FIFO nobody
// reads yet, so it waits part way through its output with its spool open,
// while the second runs from start to end.
TEST_F(PlotRunTest, TwoJobsAtOnceEachPlotTheirOwnSpool) {
    const std::filesystem::path doc = home_.path() / "many.svg";
    {
        std::ofstream svg(doc);
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">";
        for (int i = 0; i < 2500; ++i)
            svg << "<path d=\"M " << i % 50 * 20 + 2 << " " << i / 50 * 20 + 2
                << " h 15 v 15 h -15 z\" fill=\"none\" stroke=\"black\"/>";
        svg << "</svg>\n";
    }
    ASSERT_EQ(Run(doc.string(), "<ZRL-IIc>", out_), 0) << log_;
    const std::string alone = trvtest::ReadFile(out_);
    ASSERT_GT(alone.size(), 128u << 10);  // more than the FIFO and the writer's buffers hold

    const std::filesystem::path fifo = home_.path() / "port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string line = "timeout 120 '" + kRunner.string() + "' --open '" + doc.string() +
                             "' --pref 'Command=<ZRL-IIc>' --out '" + fifo.string() + "' </dev/null >'" +
                             (home_.path() / "first.log").string() + "' 2>&1";
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t first = 0;
    ASSERT_EQ(::posix_spawn(&first, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The first job is in its output once the FIFO holds what it takes.
    int pending = 0;
    for (int i = 0; i < 600 && pending < (60 << 10); ++i) {
        ::usleep(100000);
        if (::ioctl(reader, FIONREAD, &pending) != 0) pending = 0;
    }
    EXPECT_GE(pending, 60 << 10) << "the first job did not reach its output";

    const std::filesystem::path second = home_.path() / "second.dat";
    EXPECT_EQ(Run(Fixture("square10.svg"), "<ZRL-IIc>", second), 0) << log_;
    EXPECT_GT(std::filesystem::file_size(second), 0u);

    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    ::close(reader);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << trvtest::ReadFile(home_.path() / "first.log");
    EXPECT_TRUE(got == alone) << got.size() << " bytes, " << alone.size() << " when it ran alone";
    EXPECT_FALSE(SpoolLeft());
}

// A plot beyond the process's file-size limit, in a runner that has the
// signal's default action (a shell's): the job fails with its error as any
// failed write does, the process is not killed, and the old file stays whole
// with nothing beside it.
TEST_F(PlotRunTest, OutputBeyondTheFileSizeLimitFailsTheJobAndKeepsTheOldFile) {
    const std::filesystem::path doc = home_.path() / "many.svg";
    {
        std::ofstream svg(doc);
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">";
        for (int i = 0; i < 400; ++i)
            svg << "<path d=\"M " << i % 20 * 20 + 2 << " " << i / 20 * 20 + 2
                << " h 15 v 15 h -15 z\" fill=\"none\" stroke=\"black\"/>";
        svg << "</svg>\n";
    }
    ASSERT_EQ(Run(doc.string(), "<ZRL-IIc>", out_), 0) << log_;
    const auto whole = std::filesystem::file_size(out_);
    const std::string old(1000, 'o');
    std::ofstream(out_, std::ios::trunc) << old;
    const rlim_t limit = whole / 2;
    ASSERT_GT(limit, old.size());
    EXPECT_TRUE(trvtest::HoldsInChild(
        [limit] {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit r {
                limit, limit
            };
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
        },
        [&] {
            return Run(doc.string(), "<ZRL-IIc>", out_) > 0 && log_.find("plot ended with error") != std::string::npos;
        }))
        << trvtest::ReadFile(home_.path() / "run.log");
    EXPECT_EQ(trvtest::ReadFile(out_), old);
    for (const auto& e : std::filesystem::directory_iterator(home_.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "o.dat" || name.find("o.dat") == std::string::npos) << e.path();
    }
    EXPECT_FALSE(SpoolLeft());
}

// The sign on the coating model: its closed shapes come out as coating
// strokes, one per row at the condition's 3 mm pitch (120 steps of
// 0.025 mm), all the same way round the sheet and each row the next one on,
// with the head coming back the other way (the cheapest order).
TEST_F(PlotRunTest, CoatingModelFillsTheSignWithStrokes) {
    const std::string sign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
    ASSERT_EQ(Run(sign, "<G_Code>", out_,
                  "--pref 'Plotter=<kDKTSeries>' --pref CutConditionType=1 "
                  "--pref 'CutConditionName=string:Gloss Varnish'"),
              0)
        << log_;
    const std::string text = trvtest::ReadFile(out_);
    const std::regex stroke(R"(G100 X(-?[0-9]+) Y(-?[0-9]+) U(-?[0-9]+) V(-?[0-9]+) F9000)");
    std::vector<std::array<long, 4>> strokes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), stroke); it != std::sregex_iterator(); ++it)
        strokes.push_back({std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3]), std::stol((*it)[4])});
    ASSERT_GE(strokes.size(), 20u) << text;
    for (size_t k = 0; k < strokes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(strokes[k][0], strokes[k][2]);
        if (k == 0) continue;
        EXPECT_EQ(strokes[k][0] - strokes[k - 1][0], 120);
        // Down one row, up the next.
        EXPECT_NE(strokes[k][1] < strokes[k][3], strokes[k - 1][1] < strokes[k - 1][3]);
    }
}

}  // namespace

namespace {

// The smallest first and second coordinate of the geometry rows (PU/PD rows
// on lines of their own; the head move after the copies is not art).
std::pair<double, double> SmallestCoordinates(const std::string& text) {
    const std::regex row(R"((?:^|;|\n)P[UD](-?[0-9.]+),(-?[0-9.]+);(?=\n))");
    double first = 1e300, second = 1e300;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
        first = std::min(first, std::stod((*it)[1].str()));
        second = std::min(second, std::stod((*it)[2].str()));
    }
    return {first, second};
}

// The art's box is the curves' own: a handle reaching below the circle does not
// lift the circle off the origin offset (4.00 steps on both axes, as for the square).
TEST_F(PlotRunTest, CurvedArtSitsAtTheOriginOffset) {
    ASSERT_EQ(Run(Fixture("circle-and-s-curve.svg"), "<ZRL-IIc>", out_), 0) << log_;
    const auto [first, second] = SmallestCoordinates(trvtest::ReadFile(out_));
    EXPECT_NEAR(first, 4.00, 0.011);
    EXPECT_NEAR(second, 4.00, 0.011);
}

}  // namespace

namespace {

// Art on a hidden layer is plotted exactly when DispLayerOnly is off.
TEST_F(PlotRunTest, HiddenLayersFollowDispLayerOnly) {
    const struct {
        const char* pref;
        int paths;
    } cases[] = {{"", 1}, {"--pref DispLayerOnly=false", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pref);
        ASSERT_EQ(Run(Fixture("plot/collect-hidden-layer.svg"), "<ZRL-IIc>", out_, c.pref), 0) << log_;
        const std::string text = trvtest::ReadFile(out_);
        const std::regex start(R"((?:^|;|\n)PU-?[0-9.]+,-?[0-9.]+;(?=\n))");
        EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), start), std::sregex_iterator()), c.paths)
            << text;
    }
}

// The sign on the milling model: every tool-centre path lies half the 3 mm
// bit outside the cutter's contours, the bit lifts over N joints of each
// closed path in each of the condition's two passes (joints that overlap on
// small letters run into one), and the joint pieces, each at least as long as
// the bridge plus the bit, are cut after everything else.
TEST_F(PlotRunTest, MillingModelCompensatesTheBitAndCutsTheJointsLast) {
    const std::string sign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
    struct Box {
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    };
    const std::regex move(R"(^P([UD])(-?[0-9.]+),(-?[0-9.]+);$)");
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    auto bounds = [&](const std::vector<std::string>& rows) {
        Box b;
        std::smatch m;
        for (const std::string& r : rows)
            if (std::regex_match(r, m, move)) {
                const double x = std::stod(m[2].str()), y = std::stod(m[3].str());
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
            }
        return b;
    };
    // Pen-up starts of pieces, by row index.
    auto starts = [&](const std::vector<std::string>& rows) {
        std::vector<size_t> at;
        std::smatch m;
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::regex_match(rows[i], m, move) && m[1] == "U") at.push_back(i);
        return at;
    };

    const std::filesystem::path cutter = home_.path() / "cutter.dat";
    ASSERT_EQ(Run(sign, "<ZRL-IIIc>", cutter, "--pref 'Plotter=<kKTWCutSeries>'"), 0) << log_;
    const Box plain = bounds(lines(trvtest::ReadFile(cutter)));

    const struct {
        const char* name;
        int joints;
        double length;  // mm
    } cases[] = {{"no joints", 0, 2}, {"4 joints of 2 mm", 4, 2}, {"3 joints of 5 mm", 3, 5}};
    size_t startsWithout = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path out = home_.path() / (std::to_string(c.joints) + ".dat");
        const std::string prefs =
            "--pref 'Plotter=<kKTWPSeries>' --pref CutConditionType=1 --pref 'CutConditionName=string:Acrylic 3mm' "
            "--pref OffsetJointLength=false --pref MicroJointHeight=5 --pref MicroJoint=" +
            std::string(c.joints > 0 ? "true" : "false") + " --pref MicroJointNumber=" + std::to_string(c.joints) +
            " --pref MicroJointLength=" + std::to_string(c.length);
        ASSERT_EQ(Run(sign, "<ZRL-IIIc>", out, prefs), 0) << log_;
        const std::vector<std::string> rows = lines(trvtest::ReadFile(out));

        // 1.5 mm is 60 steps of 0.025 mm, on every side.
        const Box milled = bounds(rows);
        EXPECT_NEAR(milled.minX, plain.minX - 60, 0.02);
        EXPECT_NEAR(milled.maxX, plain.maxX + 60, 0.02);
        EXPECT_NEAR(milled.minY, plain.minY - 60, 0.02);
        EXPECT_NEAR(milled.maxY, plain.maxY + 60, 0.02);

        std::vector<size_t> lifts;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == "JG1;JZ50;") lifts.push_back(i);
        const std::vector<size_t> pieceStarts = starts(rows);
        if (c.joints == 0) {
            EXPECT_TRUE(lifts.empty());
            startsWithout = pieceStarts.size();
            continue;
        }
        ASSERT_FALSE(lifts.empty());
        // Between two lifts the bit went down again (pass 0 and pass 1 depths).
        for (size_t k = 0; k + 1 < lifts.size(); ++k) {
            bool down = false;
            for (size_t i = lifts[k] + 1; i < lifts[k + 1]; ++i)
                down = down || rows[i] == "JG1;JZ15;" || rows[i] == "JG1;JZ0;";
            EXPECT_TRUE(down) << "after row " << lifts[k];
        }
        // One more pen-up start per piece, and the pieces come last.
        ASSERT_EQ(pieceStarts.size(), startsWithout + lifts.size());
        const std::vector<size_t> pieces(pieceStarts.end() - static_cast<std::ptrdiff_t>(lifts.size()),
                                         pieceStarts.end());
        EXPECT_GT(pieces.front(), lifts.back());
        // A piece is the bridge plus the bit; on a small letter the joints
        // run into one longer piece, never a shorter one. The panel and the
        // cut contour are long enough for separate joints: N each, per pass.
        const double span = (c.length + 3) / 0.025;
        int exact = 0;
        std::smatch m;
        for (size_t start : pieces) {
            double length = 0, x = 0, y = 0;
            for (size_t i = start; i < rows.size() && std::regex_match(rows[i], m, move); ++i) {
                const double nx = std::stod(m[2].str()), ny = std::stod(m[3].str());
                if (i != start) length += std::hypot(nx - x, ny - y);
                x = nx, y = ny;
            }
            EXPECT_GT(length, span - 30) << "piece at row " << start;
            if (std::fabs(length - span) <= 30) ++exact;
        }
        EXPECT_GE(exact, 2 * 2 * c.joints);
    }
}

}  // namespace

namespace {

// A run's --pref values hold for that run only: the next run reads the store
// as it was, and the store file is left byte for byte (or absent) as before.
TEST_F(PlotRunTest, PrefsHoldForTheirRunAndLeaveTheStoreAsItWas) {
    const std::filesystem::path store = home_.path() / ".config/arthost/AI29/Preferences.ini";
    const struct {
        const char* name;
        const char* stored;  // the store's text before the runs; null: no store
        const char* pref;    // the first run's extra --pref
        int firstPaths, nextPaths;
    } cases[] = {
        {"no store", nullptr, "--pref DispLayerOnly=false", 2, 1},
        {"a store that shows hidden layers", "# arthost preferences\n[Trevani51]\nDispLayerOnly=boolean:false\n",
         "--pref DispLayerOnly=true", 1, 2},
    };
    const std::regex start(R"((?:^|;|\n)PU-?[0-9.]+,-?[0-9.]+;(?=\n))");
    auto paths = [&](const std::string& text) {
        return std::distance(std::sregex_iterator(text.begin(), text.end(), start), std::sregex_iterator());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(store.parent_path());
        if (c.stored) {
            std::filesystem::create_directories(store.parent_path());
            std::ofstream(store, std::ios::binary) << c.stored;
        }
        ASSERT_EQ(Run(Fixture("plot/collect-hidden-layer.svg"), "<ZRL-IIc>", out_, c.pref), 0) << log_;
        EXPECT_EQ(paths(trvtest::ReadFile(out_)), c.firstPaths);
        ASSERT_EQ(Run(Fixture("plot/collect-hidden-layer.svg"), "<ZRL-IIc>", out_), 0) << log_;
        EXPECT_EQ(paths(trvtest::ReadFile(out_)), c.nextPaths);
        if (c.stored) EXPECT_EQ(trvtest::ReadFile(store), c.stored);
        else EXPECT_FALSE(std::filesystem::exists(store));
    }
    // Nothing of the runs' own copies is left in the temporary folder.
    for (const auto& e : std::filesystem::directory_iterator(home_.path() / "tmp"))
        EXPECT_EQ(e.path().filename().string().rfind("trevani-plotrun-", 0), std::string::npos) << e.path();
}

}  // namespace
