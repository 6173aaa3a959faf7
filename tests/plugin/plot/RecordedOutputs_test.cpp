// Whole runs of the plot runner compared with their recorded output: every
// SVG fixture and the generated grids (trevani-gridart, fixed seed) in all five
// dialects, on a roll cutter and on a flatbed, with and without moving cut
// starts. The outputs are recorded as size and a 64-bit FNV-1a hash in
// tests/fixtures/plot/recorded-outputs.txt; TRV_RECORD_PLOT_OUTPUTS=1 (see
// scripts/record-plot-outputs) writes that file anew from this build.
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a list of cases, runs each through the shell in a folder of its own, and boils each run
// down to one short text of exit status, size and hash. Worker threads share the case list through
// a counter and put each text at its case's index, so results stay in list order however the runs
// finish. After the join, the texts are either written to the record or compared with it by key.
const fs::path kBin = fs::path(TRV_BINARY_DIR) / "bin";
const fs::path kRecord = fs::path(TRV_FIXTURES_DIR) / "plot" / "recorded-outputs.txt";
// These texts go to the runner as the Command value and also form the end of each record key, so
// changing one orphans its recorded lines.
const char* const kDialects[] = {"<ZRL-IIc>", "<ZRL-IIIc>", "<ZRL-Ic>", "<Trotec_HP-GL>", "<G_Code>"};

struct Case {
    std::string name;   // key in the record
    std::string input;  // fixture path, or "grid N [--packed]"
    std::string prefs;  // extra --pref arguments
    std::string dialect;
};

// The order here is the order of lines in the record: the five dialects of one input stand
// together, then those of the next.
std::vector<Case> Cases() {
    std::vector<std::string> fixtures;
    for (const auto& e : fs::recursive_directory_iterator(TRV_FIXTURES_DIR))
        if (e.is_regular_file() && e.path().extension() == ".svg") fixtures.push_back(e.path().string());
    fixtures.push_back(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg");
    // Directory iteration has no specified order; sorting keeps a newly written record comparable
    // line by line with the old one.
    std::sort(fixtures.begin(), fixtures.end());
    // The inner quotes are needed because prefs go into the shell command as they are, where a
    // bare < or > would be a redirection.
    const std::string flatBed = "--pref 'Plotter=<kKTWCutSeries>'";
    const std::string moveStart = "--pref ChangeCutStart=true";
    struct Input {
        std::string name, input, prefs;
    };
    std::vector<Input> inputs;
    // The name is relative to the source folder so that keys match in any checkout, while the
    // input keeps the path the runner opens.
    for (const std::string& f : fixtures) inputs.push_back({fs::relative(f, TRV_SOURCE_DIR).string(), f, ""});
    inputs.push_back({"grid1000", "grid 1000", ""});
    inputs.push_back({"grid10000", "grid 10000", ""});
    inputs.push_back({"grid1000-start", "grid 1000", moveStart});
    inputs.push_back({"grid1000-flatbed", "grid 1000", flatBed});
    inputs.push_back({"grid1000-flatbed-start", "grid 1000", flatBed + " " + moveStart});
    inputs.push_back({"packed1000", "grid 1000 --packed", ""});
    inputs.push_back({"packed1000-start", "grid 1000 --packed", moveStart});
    inputs.push_back({"packed1000-flatbed-start", "grid 1000 --packed", flatBed + " " + moveStart});
    std::vector<Case> cases;
    for (const Input& in : inputs)
        for (const char* d : kDialects) cases.push_back({in.name, in.input, in.prefs, d});
    return cases;
}

// The bytes are taken as unsigned so that values above 127 don't sign-extend into the upper bits;
// the multiplication wraps modulo 2^64. Empty input gives the start value.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    return h;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// One record line: the runner's exit status, the output's size and hash (size -1: no output file).
std::string RunCase(const Case& c, const fs::path& folder) {
    fs::create_directories(folder / "tmp");
    std::string document = c.input;
    // For "grid 1000 --packed" the generator gets "1000 --packed", and its standard output becomes
    // the document to plot.
    if (c.input.rfind("grid ", 0) == 0) {
        document = (folder / "grid.svg").string();
        const std::string gen =
            Quote((kBin / "trevani-gridart").string()) + " " + c.input.substr(5) + " >" + Quote(document);
        if (std::system(gen.c_str()) != 0) return "generator failed";
    }
    const fs::path out = folder / "o.dat";
    // Home, XDG and temp folders all point into the case's own folder, so parallel runs share no
    // settings through them and the user's own don't affect the output.
    const std::string env =
        "HOME=" + Quote(folder.string()) + " XDG_CONFIG_HOME=" + Quote((folder / ".config").string()) +
        " XDG_DATA_HOME=" + Quote((folder / ".data").string()) +
        " XDG_CACHE_HOME=" + Quote((folder / ".cache").string()) + " TMPDIR=" + Quote((folder / "tmp").string());
    const std::string line = env + " timeout 300 " + Quote((kBin / "trevani-plotrun").string()) + " --open " +
                             Quote(document) + " --pref " + Quote("Command=" + c.dialect) + " " + c.prefs + " --out " +
                             Quote(out.string()) + " </dev/null >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    // A run stopped by timeout exits with 124, which lands in the result like any other status.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char text[96];
    if (fs::exists(out)) {
        const std::string bytes = trvtest::ReadFile(out);
        std::snprintf(text, sizeof text, "%d %zu %016" PRIx64, code, bytes.size(), Fnv1a(bytes));
    } else {
        std::snprintf(text, sizeof text, "%d -1 0", code);
    }
    return text;
}

std::string Key(const Case& c) { return c.name + " " + c.dialect; }

TEST(RecordedOutputsTest, EveryFixtureAndGridInEveryDialect) {
    if (!fs::exists(kBin / "trevani-plotrun") || !fs::exists(kBin / "trevani-gridart"))
        GTEST_SKIP() << "build the trevani-plotrun and trevani-gridart targets first";
    const std::vector<Case> cases = Cases();
    std::vector<std::string> results(cases.size());
    trvtest::TempDir root;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // worker.
    const unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // Each fetch of the counter yields a different index, so no two workers write the same
            // element and the vector needs no lock.
            for (size_t i = next++; i < cases.size(); i = next++)
                results[i] = RunCase(cases[i], root.path() / std::to_string(i));
        });
    for (std::thread& w : workers) w.join();

    const char* record = std::getenv("TRV_RECORD_PLOT_OUTPUTS");
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream file(kRecord, std::ios::binary | std::ios::trunc);
        file << "# case dialect: exit status, output size, FNV-1a 64 of the output; written by "
                "scripts/record-plot-outputs\n";
        for (size_t i = 0; i < cases.size(); ++i) file << Key(cases[i]) << ": " << results[i] << "\n";
        ASSERT_TRUE(file.good());
        GTEST_SKIP() << "recorded " << cases.size() << " outputs into " << kRecord;
    }

    std::map<std::string, std::string> expected;
    std::ifstream in(kRecord);
    ASSERT_TRUE(in.good()) << "no record at " << kRecord << "; run scripts/record-plot-outputs";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The key ends at the last ": ", since the result after it contains none.
        const size_t colon = line.rfind(": ");
        if (colon != std::string::npos) expected[line.substr(0, colon)] = line.substr(colon + 2);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto it = expected.find(Key(cases[i]));
        if (it == expected.end()) {
            // A case without a record fails, but the loop goes on so that one run reports them
            // all.
            ADD_FAILURE() << Key(cases[i]) << " is not recorded; run scripts/record-plot-outputs";
            continue;
        }
        EXPECT_EQ(results[i], it->second) << Key(cases[i]);
    }
}

}  // namespace
