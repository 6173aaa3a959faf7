// "Trevani Setup" in the arthost program, answered from an answers file: a
// model chosen with OK is stored and names the menus at the next start;
// Cancel leaves the preference file as it was. arthost runs in a network
// namespace of its own (loopback only, down), so the device discovery the
// dialog runs when it opens sends nothing anywhere.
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

// Runs arthost (60 s at most) with stdin from /dev/null; its output.
bool RunArtHost(const trvtest::TempDir& dir, std::vector<std::string> args, std::string* output, std::string* alerts) {
    const std::string program = std::string(TRV_BINARY_DIR) + "/bin/arthost";
    if (!fs::exists(program)) {
        ADD_FAILURE() << "arthost is not built: " << program;
        return false;
    }
    const fs::path alertsFile = dir / "alerts.txt";
    fs::remove(alertsFile);
    args.insert(args.begin(), {"/usr/bin/unshare", "-rn", program, "--host-version", "29", "--pref",
                               "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--alerts", alertsFile.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir / "output.txt";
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

fs::path WriteAnswers(const trvtest::TempDir& dir, const std::string& name, const std::string& items, int end) {
    const fs::path p = dir / name;
    std::ofstream(p) << R"({"dialogs": [{"dialog": "Trevani Setting Dialog", "id": 16003, "items": [)" << items
                     << R"(], "end": )" << end << "}]}";
    return p;
}

TEST(SetupArtHost, AModelChosenWithOKIsStoredAndNamesTheMenusCancelChangesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (!CanIsolate()) GTEST_SKIP() << "needs a private network namespace (unshare -rn)";
    trvtest::TempHome home;
    trvtest::TempDir dir;
    const fs::path prefs = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::string output, alerts;

    const fs::path ok = WriteAnswers(dir, "ok.json", R"({"item": 8, "text": "DKT Coater"})", 1);
    ASSERT_TRUE(RunArtHost(dir, {"--menu", "Trevani Setup", "--answers", ok.string()}, &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    const std::string stored = Slurp(prefs);
    EXPECT_NE(stored.find("<kDKTSeries>"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<ZRL-IIIc>"), std::string::npos) << stored;

    // The next start names the menus after the chosen model's product.
    ASSERT_TRUE(RunArtHost(dir, {"--list-menus"}, &output, &alerts));
    EXPECT_NE(output.find("Glazvik"), std::string::npos) << output;
    const std::string before = Slurp(prefs);

    const fs::path cancel = WriteAnswers(
        dir, "cancel.json",
        R"({"item": 8, "text": "KTW Mill Series"}, {"item": 10, "text": "<G_Code>"}, {"item": 12, "text": "0.01mm"})",
        2);
    ASSERT_TRUE(RunArtHost(dir, {"--menu", "Trevani Setup", "--answers", cancel.string(), "--list-menus"}, &output,
                           &alerts));
    EXPECT_EQ(alerts, "") << output;
    EXPECT_EQ(Slurp(prefs), before);
    EXPECT_NE(output.find("Glazvik"), std::string::npos) << "Cancel puts the product name back:\n" << output;
}

}  // namespace
