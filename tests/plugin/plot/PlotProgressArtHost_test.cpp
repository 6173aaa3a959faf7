// The plot's progress display as the host is given it, in runs of the arthost
// program driven by answers files: a plot's texts reach the host in UTF-8 in
// each language, and a Cancel pressed while the router offsets the parts of a
// milling plot ends the job as a cancelled plot ends, with no file, no alert
// and the document as it was.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSign = fs::path(TRV_SOURCE_DIR) / "examples" / "sign.svg";
const fs::path kSignAnswers = fs::path(TRV_SOURCE_DIR) / "examples" / "sign-plot.json";

// The milling model with its shipped condition by name.
const std::vector<std::string> kMilling = {
    "--pref", "Command=<ZRL-IIIc>", "--pref", "Plotter=<kKTWPSeries>",
    "--pref", "CutConditionType=1", "--pref", "CutConditionName=string:Acrylic 3mm"};

struct HostRun {
    int status = -1;
    std::string output;  // the error output, with the progress log
    std::string alerts;
};

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) n = 0, cp = c;
        else if ((c & 0xe0) == 0xc0) n = 1, cp = c & 0x1f;
        else if ((c & 0xf0) == 0xe0) n = 2, cp = c & 0x0f;
        else if ((c & 0xf8) == 0xf0) n = 3, cp = c & 0x07;
        else return false;
        if (i + n >= text.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n + 1;
    }
    return true;
}

// What the host logged of its progress display, in order: each text, or
// "closed", with how often the cancel query had been asked by then; where
// the scripted Cancel was pressed among them (npos: never), and how often
// the query was asked again after it.
struct ProgressLog {
    struct Entry {
        uint64_t queries;
        bool closed;
        std::string text;
    };
    std::vector<Entry> entries;
    size_t cancelAt = std::string::npos;  // the entries before the Cancel
    int askedAfterCancel = 0;
};

ProgressLog ReadProgressLog(const std::string& output) {
    ProgressLog log;
    static const std::regex kText("^arthost: progress text after ([0-9]+) cancel queries: (.*)$");
    static const std::regex kClosed("^arthost: progress closed after ([0-9]+) cancel queries$");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, kText)) log.entries.push_back({std::stoull(m[1]), false, m[2]});
        else if (std::regex_match(line, m, kClosed)) log.entries.push_back({std::stoull(m[1]), true, ""});
        else if (line == "arthost: progress: Cancel pressed") log.cancelAt = log.entries.size();
        else if (line == "arthost: progress: asked after the Cancel") ++log.askedAfterCancel;
    }
    return log;
}

// Squares of 5 mm, 10 mm apart in rows of 40: `parts` parts for the router to offset one by one.
void WriteParts(const fs::path& path, int parts) {
    const int columns = 40, rows = (parts + columns - 1) / columns;
    std::ofstream svg(path);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << columns * 10 + 10 << "mm\" height=\""
        << rows * 10 + 10 << "mm\" viewBox=\"0 0 " << columns * 10 + 10 << " " << rows * 10 + 10 << "\">\n";
    for (int i = 0; i < parts; ++i)
        svg << "<rect x=\"" << 10 + (i % columns) * 10 << "\" y=\"" << 10 + (i / columns) * 10
            << "\" width=\"5\" height=\"5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.2\"/>\n";
    svg << "</svg>\n";
}

class PlotProgressArtHost : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
        program_ = trvtest::ArtHostProgram();
        if (program_.empty()) GTEST_SKIP();
        setenv("ARTHOST_LOG_PROGRESS", "1", 1);
    }
    void TearDown() override { unsetenv("ARTHOST_LOG_PROGRESS"); }

    // arthost set up in `language` on `document`, the menus run with the
    // answers, then saved to `save` when one is given; a home of its own.
    HostRun Run(const std::string& name, const std::string& language, const fs::path& document,
                const std::vector<std::string>& extra, const std::vector<std::string>& menus,
                const fs::path& save = {}) {
        trvtest::TempHome home;
        const fs::path alerts = dir_ / (name + "-alerts.txt"), output = dir_ / (name + ".log");
        std::vector<std::string> args = trvtest::SetUpArtHostArgs(program_, language);
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--open", document.string(), "--alerts", alerts.string()});
        for (const std::string& m : menus) args.insert(args.end(), {"--menu", m});
        if (!save.empty()) args.insert(args.end(), {"--save", save.string()});
        HostRun run;
        EXPECT_TRUE(trvtest::SpawnAndWait(std::move(args), output, {}, &run.status));
        run.output = trvtest::Slurp(output);
        run.alerts = trvtest::Slurp(alerts);
        return run;
    }

    trvtest::TempDir dir_;
    std::string program_;
};

// The sign plotted to a file in each language: every text the host is given
// is UTF-8 and reads as the language's sorting and plot data texts with
// their percentages, and the window is closed at the end.
TEST_F(PlotProgressArtHost, APlotsTextsReachTheHostInUtf8InEachLanguage) {
    const struct {
        const char* language;
        const char* sorting;
        const char* plotData;
    } cases[] = {
        {"en", "Sorting the paths... ", "Making the plot data... "},
        {"ja", "\u30d1\u30b9\u3092\u4e26\u3079\u66ff\u3048\u3066\u3044\u307e\u3059... ",
         "\u30d7\u30ed\u30c3\u30c8\u30c7\u30fc\u30bf\u3092\u4f5c\u6210\u3057\u3066\u3044\u307e\u3059... "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const fs::path out = dir_ / (std::string(c.language) + ".dat");
        const HostRun run =
            Run(c.language, c.language, kSign,
                {"--pref", "Command=<ZRL-IIc>", "--answers", kSignAnswers.string(), "--file-dialog", out.string()},
                {"Trevani Plot"});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.alerts, "");
        EXPECT_FALSE(trvtest::Slurp(out).empty()) << "the plot wrote no file";
        const ProgressLog log = ReadProgressLog(run.output);
        bool sorted = false, made = false, texts = false;
        for (const ProgressLog::Entry& e : log.entries) {
            if (e.closed) continue;
            texts = true;
            EXPECT_TRUE(IsUtf8(e.text)) << e.text;
            const auto is = [&](const char* lead) {
                return e.text.rfind(lead, 0) == 0 &&
                       std::regex_match(e.text.substr(std::strlen(lead)), std::regex("[0-9]{1,3}%"));
            };
            sorted = sorted || is(c.sorting);
            made = made || is(c.plotData);
        }
        ASSERT_TRUE(texts) << run.output;
        EXPECT_TRUE(sorted) << "no sorting text in " << run.output;
        EXPECT_TRUE(made) << "no plot data text in " << run.output;
        ASSERT_FALSE(log.entries.empty());
        EXPECT_TRUE(log.entries.back().closed) << "the progress display stayed open";
    }
}

// A milling plot of 1,200 parts to a file: the router offsets them in the
// job's collection, between the plot dialog's analysis and the sort, in a
// window of its own. A Cancel pressed at the last askings there (the
// router's own, once per 1,024 parts) ends the job silently: no file where
// none was, a file that was there keeps its bytes, no alert, nothing left in
// the folder, the saved document as a plain open and save writes it. Without
// the Cancel the same run writes the plot.
TEST_F(PlotProgressArtHost, ACancelWhileTheRouterOffsetsManyPartsEndsTheMillingPlot) {
    const fs::path parts = dir_ / "parts.svg", opened = dir_ / "opened.svg";
    WriteParts(parts, 1200);
    ASSERT_EQ(Run("opened", "en", parts, {}, {}, opened).status, 0);
    const std::string original = trvtest::Slurp(opened);
    ASSERT_FALSE(original.empty());

    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    const fs::path out = folder / "parts.dat";
    auto plot = [&](const std::string& name, const std::vector<std::string>& cancel, const fs::path& save) {
        std::vector<std::string> extra = kMilling;
        extra.insert(extra.end(), {"--answers", kSignAnswers.string(), "--file-dialog", out.string()});
        extra.insert(extra.end(), cancel.begin(), cancel.end());
        return Run(name, "en", parts, extra, {"Trevani Plot"}, save);
    };
    const fs::path whole = dir_ / "whole.svg";
    const HostRun full = plot("whole", {}, whole);
    ASSERT_EQ(full.status, 0) << full.output;
    EXPECT_EQ(full.alerts, "");
    const std::string plotted = trvtest::Slurp(out);
    ASSERT_EQ(plotted.rfind("IN;", 0), 0u) << "the plot wrote no file";
    EXPECT_GE(static_cast<int>(std::count(plotted.begin(), plotted.end(), 'P')), 2 * 1200);
    EXPECT_EQ(trvtest::Slurp(whole), original) << "the plot changed the document";
    // The askings before the first sorting text, less the sort's own first one.
    const ProgressLog log = ReadProgressLog(full.output);
    uint64_t sortAt = 0;
    for (const ProgressLog::Entry& e : log.entries)
        if (!e.closed && e.text.rfind("Sorting the paths... ", 0) == 0) {
            sortAt = e.queries - 1;
            break;
        }
    ASSERT_GT(sortAt, 2u) << full.output;

    const struct {
        const char* name;
        bool fileBefore;
    } cases[] = {{"a new file", false}, {"a file there before", true}};
    const std::string before = "the plot of yesterday\n";
    for (const auto& c : cases)
        for (const uint64_t askings : {sortAt - 2, sortAt - 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", cancelled after " << askings << " askings");
            fs::remove(out);
            if (c.fileBefore) std::ofstream(out, std::ios::binary) << before;
            const fs::path saved = dir_ / "cancelled.svg";
            const HostRun run = plot("cancelled", {"--cancel-after", std::to_string(askings)}, saved);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.alerts, "") << "a cancel is no error";
            const ProgressLog cancelled = ReadProgressLog(run.output);
            ASSERT_NE(cancelled.cancelAt, std::string::npos) << run.output;
            // After the dialog's analysis, before the sort: in the collection.
            ASSERT_GE(cancelled.cancelAt, 2u) << run.output;
            EXPECT_TRUE(cancelled.entries[1].closed) << run.output;
            // A person has the Cancel too: the offset shows its window again.
            const ProgressLog::Entry& shown = cancelled.entries[cancelled.cancelAt - 1];
            EXPECT_FALSE(shown.closed) << "no window was open at the Cancel\n" << run.output;
            EXPECT_EQ(shown.text, "Analysing the artwork...") << run.output;
            EXPECT_EQ(cancelled.askedAfterCancel, 0) << "the job went on past the Cancel";
            for (const ProgressLog::Entry& e : cancelled.entries)
                EXPECT_EQ(e.text.find("Sorting"), std::string::npos) << "the job went on to the sort";
            if (c.fileBefore) {
                EXPECT_EQ(trvtest::Slurp(out), before);
            } else {
                EXPECT_FALSE(fs::exists(out));
            }
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
            EXPECT_EQ(left, c.fileBefore ? std::vector<std::string>{"parts.dat"} : std::vector<std::string>{});
            EXPECT_EQ(trvtest::Slurp(saved), original) << "the cancelled plot changed the document";
            EXPECT_TRUE(cancelled.entries.back().closed) << "a window stayed open";
        }
}

}  // namespace
