// The tool setup dialog opened the way a user opens it, in the arthost
// program with an answers file: from the setup dialog's tool button and from
// the plot parameter dialog's condition button. OK writes the user's
// condition file; Cancel leaves it byte-identical. arthost runs in a network
// namespace of its own, so the setup dialog's device discovery sends nothing.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using trvtest::CanIsolate;
using trvtest::Slurp;

// Runs arthost (60 s at most) with HOME at home; its output and alerts.
bool RunArtHost(const fs::path& home, const trvtest::TempDir& dir, std::vector<std::string> args, std::string* output,
                std::string* alerts) {
    const std::string program = trvtest::ArtHostProgram();
    if (program.empty()) return false;
    const fs::path alertsFile = dir / "alerts.txt";
    fs::remove(alertsFile);
    args.insert(args.begin(),
                {"/usr/bin/unshare", "-rn", program, "--host-version", "29", "--pref", "VersionNumber=\"5.10\"",
                 "--pref", "Setup=true", "--pref", "Command=<ZRL-IIc>", "--pref", "OpenPath=false", "--pref",
                 "LineWidth=false", "--pref", "OtherCheck=false", "--alerts", alertsFile.string()});
    const fs::path out = dir / "output.txt";
    if (!trvtest::SpawnAndWait(std::move(args), out, home)) return false;
    *output = Slurp(out);
    *alerts = Slurp(alertsFile);
    return true;
}

fs::path Answers(const trvtest::TempDir& dir, const std::string& name, const std::string& dialogs) {
    const fs::path p = dir / name;
    std::ofstream(p) << R"({"dialogs": [)" << dialogs << "]}";
    return p;
}

// The speed of the first condition (row 1, column 1 of the grid) set to 25, then OK or Cancel.
std::string ToolSetupAnswer(int end) {
    return R"({"dialog": "Trevani Tool Setup Dialog", "id": 16056, "items": [{"item": 3, "entry": 0},
               {"item": 1009, "int": 25}], "end": )" +
           std::to_string(end) + "}";
}

class ToolSetupArtHost : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
        if (!CanIsolate()) GTEST_SKIP() << "needs a private network namespace (unshare -rn)";
        fs::create_directories(home_);
    }
    fs::path UserFile() const { return home_ / "Tavoro/Trevani/AI29/ENGLISH/CurrentVRCutCondition.xml"; }
    trvtest::TempDir dir_;
    fs::path home_ = dir_.path() / "home";
};

TEST_F(ToolSetupArtHost, TheSetupDialogsToolButtonOpensTheEditorOKWritesCancelKeeps) {
    std::string output, alerts;
    const std::string setupWithTool =
        R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2})";
    // Answers go in the order the dialogs open: the tool setup dialog opens inside the setup dialog.
    const fs::path ok = Answers(dir_, "ok.json", setupWithTool + ", " + ToolSetupAnswer(174));
    ASSERT_TRUE(RunArtHost(home_, dir_, {"--menu", "Trevani Setup", "--answers", ok.string()}, &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    const std::string written = Slurp(UserFile());
    const std::string first = written.substr(0, written.find("</CutCondition>"));
    EXPECT_NE(first.find("<Name>Vinyl</Name>"), std::string::npos) << written;
    EXPECT_NE(first.find("<Speed>25</Speed>"), std::string::npos) << written;

    const fs::path cancel = Answers(dir_, "cancel.json", setupWithTool + ", " + ToolSetupAnswer(175));
    ASSERT_TRUE(RunArtHost(home_, dir_, {"--menu", "Trevani Setup", "--answers", cancel.string()}, &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    EXPECT_EQ(Slurp(UserFile()), written);
}

TEST_F(ToolSetupArtHost, ThePlotParameterDialogsConditionButtonOpensTheEditor) {
    std::string output, alerts;
    const std::string dialogs = R"({"dialog": "Trevani Plot Dialog", "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "items": [{"item": 11, "click": true}, {"item": 14, "click": true}], "end": 2},
        )" + ToolSetupAnswer(174) +
                                R"(, {"dialog": "Trevani Plot Dialog", "end": 14})";
    const fs::path ok = Answers(dir_, "plot.json", dialogs);
    ASSERT_TRUE(RunArtHost(home_, dir_,
                           {"--open", std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", "--answers", ok.string(),
                            "--menu", "Trevani Plot"},
                           &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    const std::string written = Slurp(UserFile());
    EXPECT_NE(written.substr(0, written.find("</CutCondition>")).find("<Speed>25</Speed>"), std::string::npos)
        << written;
}

}  // namespace
