// The real plug-in in the arthost program: its dialog toolkit starts with it,
// and a modal dialog that nobody answers fails at once with an alert naming
// it, with or without an answers file.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs arthost with stdin from /dev/null; ended after 60 seconds at most.
bool RunArtHost(const trvtest::TempDir& dir, std::vector<std::string> args, std::string* alerts) {
    const std::string program = std::string(TRV_BINARY_DIR) + "/bin/arthost";
    if (!std::filesystem::exists(program)) {
        ADD_FAILURE() << "arthost is not built: " << program;
        return false;
    }
    const std::filesystem::path alertsFile = dir / "alerts.txt";
    args.insert(args.begin(), {program, "--alerts", alertsFile.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::filesystem::path out = dir / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start arthost";
        return false;
    }
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
        else usleep(100000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "arthost still ran after 60 seconds: " << Slurp(out);
        return false;
    }
    *alerts = Slurp(alertsFile);
    return true;
}

struct Case {
    const char* what;
    std::vector<std::string> answers;  // the answers arguments, if any
    const char* alertPart;
};

TEST(ToolkitArtHost, AModalDialogWithoutAnAnswerFailsAtOnceNamingIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const std::string fixtures = std::string(TRV_FIXTURES_DIR) + "/toolkit/";
    const Case cases[] = {
        {"no answers and no terminal", {}, "nobody can answer it"},
        {"answers run out", {"--answers", fixtures + "answers-none.json"}, "has no answer for the dialog"},
    };
    for (const Case& c : cases) {
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::vector<std::string> args = {"--open", fixtures + "one-square.svg"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        std::string alerts;
        ASSERT_TRUE(RunArtHost(dir, args, &alerts)) << c.what;
        // Opening the first document shows the introduction dialog.
        EXPECT_NE(alerts.find("\"Trevani Intro Dialog\" (16076)"), std::string::npos) << c.what << ":\n" << alerts;
        EXPECT_NE(alerts.find(c.alertPart), std::string::npos) << c.what << ":\n" << alerts;
        EXPECT_EQ(alerts.find("no display"), std::string::npos) << "the toolkit did not start:\n" << alerts;
    }
}

TEST(ToolkitArtHost, AboutEndsByItsOKAndTheIntroductionWaitsForTheSetup) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const std::string fixtures = std::string(TRV_FIXTURES_DIR) + "/toolkit/";
    {
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::string alerts;
        // The introduction on the new document is cancelled, then About ends by OK.
        ASSERT_TRUE(RunArtHost(dir,
                               {"--host-version", "29", "--open", std::string(TRV_SOURCE_DIR) + "/examples/sign.svg",
                                "--menu", "Trevani About", "--answers", fixtures + "answers-about.json"},
                               &alerts));
        EXPECT_EQ(alerts, "");
    }
    {
        // Once the plotter is set up, a new document opens without the introduction.
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::string alerts;
        ASSERT_TRUE(RunArtHost(dir,
                               {"--pref", "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--open", fixtures + "one-square.svg", "--answers",
                                fixtures + "answers-none.json"},
                               &alerts));
        EXPECT_EQ(alerts.find("Intro"), std::string::npos) << alerts;
    }
}

}  // namespace
