// Plot jobs over documents whose geometry the plotter cannot take: an arc of
// zero radius is a straight line, a point beyond the plotter's range or a path
// of too many segments ends the job with an error before any output, and no
// job writes "nan" or "inf".
#include "plot/PathControl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kRunner = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

// Runs the runner on `doc` into `out` with stdin from /dev/null and its
// stdout and stderr in `log`, its address space limited to `megabytes` (0: no
// limit) and DISPLAY set to `display` when one is given, killed after 60
// seconds. The status as waitpid gives it, so that a runner ended by a signal
// is seen as such.
int RunLimited(const std::filesystem::path& doc, const std::filesystem::path& out, const std::filesystem::path& log,
               int megabytes, const char* display = nullptr) {
    std::vector<std::string> args = {kRunner.string(), "--open", doc.string(), "--out", out.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!display || std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    if (display) env.push_back(std::string("DISPLAY=") + display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int to = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || to < 0 || ::dup2(in, 0) < 0 || ::dup2(to, 1) < 0 || ::dup2(to, 2) < 0) ::_exit(126);
        const rlim_t bytes = static_cast<rlim_t>(megabytes) * 1024 * 1024;
        const struct rlimit limit { bytes, bytes };
        if (megabytes > 0 && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    for (int waited = 0; waited < 600; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(100'000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return status;
}

class PlotRunLimits : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
        out_ = home_.path() / "o.dat";
    }
    // The runner's exit status on a one-path document; its stderr in log_.
    int Run(const std::string& pathData, const std::string& extraPref = "") {
        const std::filesystem::path doc = home_.path() / "doc.svg";
        std::ofstream(doc) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                           << "<path d=\"" << pathData << "\" fill=\"none\" stroke=\"black\"/></svg>\n";
        const std::filesystem::path log = home_.path() / "run.log";
        std::string line =
            "timeout 60 '" + kRunner.string() + "' --open '" + doc.string() + "' --out '" + out_.string() + "'";
        if (!extraPref.empty()) line += " --pref '" + extraPref + "'";
        line += " </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        log_ = trvtest::ReadFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    trvtest::TempHome home_;
    std::filesystem::path out_;
    std::string log_;
};

TEST_F(PlotRunLimits, AnArcOfZeroRadiusPlotsAStraightLine) {
    ASSERT_EQ(Run("M 20 20 A 0 0 0 1 1 50 50"), 0) << log_;
    const std::string text = trvtest::ReadFile(out_);
    // One pen-up move to the start and one draw to the end.
    const std::regex line(R"(PU[0-9.]+,[0-9.]+;\nPD[0-9.]+,[0-9.]+;\nPU;)");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
    EXPECT_EQ(std::regex_search(text, std::regex("PD.*\nPD")), false) << text;
}

TEST_F(PlotRunLimits, PointsBeyondThePlottersRangeEndTheJobWithAnError) {
    const struct {
        const char* d;
        const char* pref;
    } cases[] = {
        {"M 20 20 L 1e12 20", ""},
        {"M 20 20 L 1e308 20", ""},
        {"M 20 20 C 20 1e15 50 -1e15 50 20", ""},
        {"M 20 20 A 2147483648 2147483648 0 1 1 50 50", ""},
        // A far first anchor: the sort's block number of it would overflow
        // (under UBSan these stop the runner when the range is checked late).
        {"M 1e20 20 L 20 20", ""},
        {"M 1e300 20 L 20 20", ""},
        {"M 1e300 20 L 20 20", "ChangeCutStart=true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Run(c.d, c.pref), 28674 & 0xff) << log_;
        EXPECT_NE(log_.find("28674"), std::string::npos) << log_;
        EXPECT_FALSE(std::filesystem::exists(out_));
    }
}

// Segments are numbered in 16 bits; a longer path ends the job with the
// segment overflow error instead of wrapping its numbers into the output.
std::string ZigZag(int segments, bool closed) {
    std::string d = "M 10 10";
    for (int i = 1; i < segments; ++i) d += i % 2 ? " L 90 " : " L 10 ", d += std::to_string(10 + i * 80.0 / segments);
    return closed ? d + " Z" : d;
}

TEST_F(PlotRunLimits, APathOfMoreSegmentsThanSixteenBitsCountEndsTheJobWithAnError) {
    ASSERT_EQ(Run(ZigZag(32767, false)), 0) << log_;
    EXPECT_TRUE(std::filesystem::exists(out_));
    std::filesystem::remove(out_);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        EXPECT_EQ(Run(ZigZag(32768 + 1000, closed)), kQVSegmentOverflowErr & 0xff) << log_;
        EXPECT_NE(log_.find(std::to_string(kQVSegmentOverflowErr)), std::string::npos) << log_;
        EXPECT_FALSE(std::filesystem::exists(out_));
    }
}

// One segment may flatten into a quarter of a million points; growing the
// block by a fixed step made that quadratic.
TEST(PlotDrawDataBlock, ALongRunGrowsTheBlockGeometrically) {
    DrawDataBlock block;
    int growths = 0;
    size_t capacity = 0;
    for (int64_t i = 0; i < 262145; ++i) {
        ASSERT_EQ(SetDrawData(DrawData{}, block, i), 0);
        if (block.capacity() != capacity) {
            ++growths;
            capacity = block.capacity();
        }
    }
    EXPECT_LE(growths, 20);
    EXPECT_LE(block.capacity(), 2 * block.size());
}

// A job that runs out of memory (the address space of the runner limited)
// stops with an error at whatever step the memory ends, never with an abort.
TEST_F(PlotRunLimits, RunningOutOfMemoryEndsTheJobWithAnErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::filesystem::path gridart = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-gridart";
    if (!std::filesystem::exists(gridart)) GTEST_SKIP() << "build the trevani-gridart target first";
    const std::filesystem::path doc = home_.path() / "grid.svg", log = home_.path() / "run.log";
    ASSERT_EQ(std::system(("'" + gridart.string() + "' 10000 >'" + doc.string() + "'").c_str()), 0);
    int finished = 0;
    for (int megabytes = 110; megabytes <= 230; megabytes += 20) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        std::filesystem::remove(out_);
        const int status = RunLimited(doc, out_, log, megabytes);
        const std::string text = trvtest::ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
        EXPECT_EQ(text.find("terminate called"), std::string::npos) << text;
        if (WEXITSTATUS(status) == 0) {
            ++finished;
            EXPECT_TRUE(std::filesystem::exists(out_));
        } else {
            EXPECT_TRUE(text.find("not enough memory") != std::string::npos ||
                        text.find("cannot open") != std::string::npos)
                << text;
            EXPECT_FALSE(std::filesystem::exists(out_));
        }
    }
    EXPECT_GT(finished, 0);
}

// A run that asks nothing starts no dialog toolkit, even with a display set:
// a display it could not open goes unnoticed, and the job is plotted.
TEST_F(PlotRunLimits, ARunThatAsksNothingStartsNoDialogToolkit) {
    const std::filesystem::path doc = home_.path() / "doc.svg", log = home_.path() / "run.log";
    std::ofstream(doc) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                       << "<path d=\"M 10 10 L 50 50\" fill=\"none\" stroke=\"black\"/></svg>\n";
    const int status = RunLimited(doc, out_, log, 0, ":31999");  // no server there
    const std::string text = trvtest::ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_EQ(text, "");
    EXPECT_TRUE(std::filesystem::exists(out_));
}

// A 3 KB document whose <use> elements, each using the level below twice,
// would make a billion paths: refused as it is read, in a moment and in
// little memory, and nothing is written.
TEST_F(PlotRunLimits, UsesThatWouldExpandToABillionPathsAreRefusedBeforeTheyExpand) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::filesystem::path doc = home_.path() / "uses.svg", log = home_.path() / "run.log";
    {
        std::ofstream svg(doc);
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" "
               "height=\"100\"><defs>"
               "<symbol id=\"s0\"><path d=\"M 0 0 L 1 1\" fill=\"none\" stroke=\"black\"/></symbol>";
        for (int i = 1; i <= 30; ++i)
            svg << "<symbol id=\"s" << i << "\"><use xlink:href=\"#s" << i - 1 << "\"/><use xlink:href=\"#s" << i - 1
                << "\" x=\"1\"/></symbol>";
        svg << "</defs><use xlink:href=\"#s30\"/></svg>\n";
    }
    ASSERT_LT(std::filesystem::file_size(doc), 3000u);
    const int status = RunLimited(doc, out_, log, 1024);
    const std::string text = trvtest::ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
    EXPECT_NE(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("trevani-plotrun: cannot open " + doc.string() +
                        ": its <use> elements expand to more than 10000000 objects"),
              std::string::npos)
        << text;
    EXPECT_FALSE(std::filesystem::exists(out_));
}

// A document far larger than memory (sparse: it takes no disk) is refused by
// its size: the reason is the size, not what a parse of its zero bytes would
// say, and no output is begun.
TEST_F(PlotRunLimits, ADocumentOverTheSizeLimitIsRefusedByItsSizeAndWritesNothing) {
    const std::filesystem::path doc = home_.path() / "huge.svg", log = home_.path() / "run.log";
    std::ofstream(doc) << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<path d=\"M 0 0 L 1 1\"/>\n";
    std::filesystem::resize_file(doc, 10'000'000'000ULL);
    const std::string line = "timeout 60 '" + kRunner.string() + "' --open '" + doc.string() + "' --out '" +
                             out_.string() + "' </dev/null >'" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    std::filesystem::remove(doc);
    const std::string text = trvtest::ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_NE(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(WEXITSTATUS(status), 124) << text;
    EXPECT_NE(text.find("trevani-plotrun: cannot open " + doc.string() +
                        ": the file is 10000000000 bytes long; the host reads documents of up to 1000000000 bytes\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(std::filesystem::exists(out_));
}

// Where the memory ends while the document is read (in libxml2 or after it),
// the runner says there is not enough memory, never that the file is faulty.
TEST_F(PlotRunLimits, RunningOutOfMemoryWhileReadingSaysSo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::filesystem::path gridart = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-gridart";
    if (!std::filesystem::exists(gridart)) GTEST_SKIP() << "build the trevani-gridart target first";
    const std::filesystem::path doc = home_.path() / "grid.svg", log = home_.path() / "run.log";
    ASSERT_EQ(std::system(("'" + gridart.string() + "' 30000 >'" + doc.string() + "'").c_str()), 0);
    int unread = 0;
    // The limits at which the reading is what runs out span only the few
    // megabytes the document takes beyond what start-up held and let go
    // (of 10,000 paths, under one megabyte: a step could miss them all), so
    // every one is tried; where they lie moves with the libraries the runner
    // maps (near 70 MB since it maps none of wx's window code, some 30 MB
    // higher before).
    for (int megabytes = 50; megabytes <= 140; ++megabytes) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        std::filesystem::remove(out_);
        const int status = RunLimited(doc, out_, log, megabytes);
        const std::string text = trvtest::ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
        // Wherever memory runs out, even before the texts are loaded, no
        // message is a bare tag.
        EXPECT_EQ(text.find("<k"), std::string::npos) << text;
        if (text.find("trevani-plotrun: cannot open ") == std::string::npos) continue;
        ++unread;
        EXPECT_NE(text.find("trevani-plotrun: cannot open " + doc.string() + ": There is not enough memory.\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_FALSE(std::filesystem::exists(out_));
    }
    EXPECT_GT(unread, 0);
}

}  // namespace
