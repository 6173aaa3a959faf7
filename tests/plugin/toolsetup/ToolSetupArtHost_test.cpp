// The tool setup dialog opened the way a user opens it, in the arthost
// program with an answers file: from the setup dialog's tool button and from
// the plot parameter dialog's condition button. OK writes the user's
// condition file; Cancel leaves it byte-identical. arthost runs in a network
// namespace of its own, so the setup dialog's device discovery sends nothing.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool CanIsolate() { return std::system("unshare -rn true >/dev/null 2>&1") == 0; }

// Runs arthost (60 s at most) with HOME at home; its output and alerts.
bool RunArtHost(const fs::path& home, const trvtest::TempDir& dir, std::vector<std::string> args, std::string* output,
                std::string* alerts) {
    const std::string program = std::string(TRV_BINARY_DIR) + "/bin/arthost";
    if (!fs::exists(program)) {
        ADD_FAILURE() << "arthost is not built: " << program;
        return false;
    }
    const fs::path alertsFile = dir / "alerts.txt";
    fs::remove(alertsFile);
    args.insert(args.begin(), {"/usr/bin/unshare", "-rn", program, "--host-version", "29", "--pref",
                               "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--pref", "Command=<ZRL-IIc>",
                               "--pref", "OpenPath=false", "--pref", "LineWidth=false", "--pref", "OtherCheck=false",
                               "--alerts", alertsFile.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
    env.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path out = dir / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start arthost";
        return false;
    }
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) ended = true;
        else usleep(100000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "arthost still ran after 60 seconds: " << Slurp(out);
        return false;
    }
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
               {"item": 1009, "int": 25}], "end": )" + std::to_string(end) + "}";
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
    const std::string setupWithTool = R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2})";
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
        )" + ToolSetupAnswer(174) + R"(, {"dialog": "Trevani Plot Dialog", "end": 14})";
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
