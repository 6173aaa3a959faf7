// A new user on the coating model plots the sign by hand: arthost with the
// plot dialog's Plot, the parameter dialog's condition source and Plot to
// File, in both dialects the model speaks. Every source gives the coating
// strokes, and the source that names no condition draws them with the
// model's first coating condition, as choosing it by name does.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* command;
    const char* stroke;  // one coating stroke of the dialect
};

const Case kCases[] = {
    {"FlatbedDialect", "<ZRL-IIIc>", R"(PD-?[0-9.]+,-?[0-9.]+;)"},
    {"GCode", "<G_Code>", R"(G100 X-?[0-9]+ Y-?[0-9]+ U-?[0-9]+ V-?[0-9]+ F9000)"},
};

class CoatingPlot : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    }
    // The plot file of the sign with the parameter dialog's source radio
    // (10 the plotter's condition, 11 by name, the first one shown); the
    // alerts in alerts_.
    std::string Plot(int radio, const std::string& run) {
        const fs::path home = dir_.path() / ("home-" + run), out = dir_.path() / (run + ".dat");
        const fs::path answers = dir_.path() / (run + ".json"), alerts = dir_.path() / (run + "-alerts.txt");
        fs::create_directories(home);
        std::ofstream(answers) << R"({"dialogs": [{"dialog": "Trevani Plot Dialog", "end": 12},)"
                               << R"({"dialog": "Trevani Plot Param Dialog", "items": [{"item": )" << radio
                               << R"(, "checked": true}], "end": 4}, {"dialog": "Trevani Plot Dialog", "end": 14}]})";
        const std::string program = trvtest::ArtHostProgram();
        if (program.empty()) return {};
        std::vector<std::string> args = trvtest::SetUpArtHostArgs(program, "en");
        args.insert(args.end(),
                    {"--pref", "Plotter=<kDKTSeries>", "--pref", std::string("Command=") + GetParam().command, "--open",
                     std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", "--answers", answers.string(), "--file-dialog",
                     out.string(), "--alerts", alerts.string(), "--menu", "Trevani Plot"});
        const fs::path log = dir_.path() / (run + ".log");
        if (!trvtest::SpawnAndWait(std::move(args), log, home)) return {};
        alerts_ = trvtest::Slurp(alerts);
        return fs::exists(out) ? trvtest::Slurp(out) : std::string();
    }
    std::vector<std::string> Strokes(const std::string& text) const {
        const std::regex stroke(GetParam().stroke);
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), stroke); it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        return found;
    }
    trvtest::TempDir dir_;
    std::string alerts_;
};

TEST_P(CoatingPlot, EverySourceDrawsTheStrokesOfTheFirstCondition) {
    const std::string byName = Plot(11, "by-name");
    EXPECT_EQ(alerts_, "");
    const std::vector<std::string> named = Strokes(byName);
    EXPECT_GE(named.size(), 20u) << byName;

    const std::string byPlotter = Plot(10, "plotter");
    EXPECT_EQ(alerts_, "");
    EXPECT_EQ(Strokes(byPlotter), named) << byPlotter;
    EXPECT_EQ(byPlotter, byName);
}

INSTANTIATE_TEST_SUITE_P(Dialects, CoatingPlot, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
