// Plot jobs over documents whose geometry the plotter cannot take: an arc of
// zero radius is a straight line, a point beyond the plotter's range or a path
// of too many segments ends the job with an error before any output, and no
// job writes "nan" or "inf".
#include "plot/PathControl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kRunner = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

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
        const std::string line = "ulimit -v " + std::to_string(megabytes * 1024) + "; exec timeout 60 '" +
                                 kRunner.string() + "' --open '" + doc.string() + "' --out '" + out_.string() +
                                 "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(("bash -c \"" + line + "\"").c_str());
        const std::string text = trvtest::ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(text.find("terminate called"), std::string::npos) << text;
        if (WEXITSTATUS(status) == 0) {
            ++finished;
            EXPECT_TRUE(std::filesystem::exists(out_));
        } else {
            EXPECT_TRUE(text.find("not enough memory") != std::string::npos ||
                        text.find("cannot open") != std::string::npos)
                << text;
            EXPECT_NE(WEXITSTATUS(status), 124) << text;
            EXPECT_FALSE(std::filesystem::exists(out_));
        }
    }
    EXPECT_GT(finished, 0);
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
    ASSERT_EQ(std::system(("'" + gridart.string() + "' 10000 >'" + doc.string() + "'").c_str()), 0);
    int unread = 0;
    // The limits at which the reading is what runs out span only the few
    // megabytes the document takes, so every one is tried.
    for (int megabytes = 90; megabytes <= 140; ++megabytes) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        std::filesystem::remove(out_);
        const std::string line = "ulimit -v " + std::to_string(megabytes * 1024) + "; exec timeout 60 '" +
                                 kRunner.string() + "' --open '" + doc.string() + "' --out '" + out_.string() +
                                 "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(("bash -c \"" + line + "\"").c_str());
        const std::string text = trvtest::ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << text;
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
