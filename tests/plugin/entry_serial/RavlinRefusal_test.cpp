// Commands refused while the preset application runs, found by the real
// process scan by the program it runs, not by a name on a command line. The "running application" lives in a PID namespace of its
// own, but the machine-wide process list still shows it, so these tests run
// alone (see tests/plugin/CMakeLists.txt).
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kArthost = std::string(TRV_BINARY_DIR) + "/bin/arthost";

std::string EnglishText(const std::string& tag) {
    const std::string text = trvtest::ReadFile(std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd");
    size_t at = text.find(tag + "=");
    if (at == std::string::npos) return tag;
    at += tag.size() + 1;
    return text.substr(at, text.find_first_of("\r\n", at) - at);
}

// Runs the shell script in a fresh PID and mount namespace (its own /proc),
// bounded by timeout; returns the exit status, or -1 when it could not run.
int RunInNamespace(const std::string& script, const std::vector<std::string>& args, const fs::path& log) {
    std::vector<std::string> all = {"timeout",      "60", "unshare", "--pid", "--fork", "--kill-child",
                                    "--mount-proc", "sh", "-c",      script,  "sh"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "timeout", &fa, nullptr, argv.data(), environ) == 0) {
        int ws = 0;
        if (waitpid(pid, &ws, 0) == pid && WIFEXITED(ws)) status = WEXITSTATUS(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    return status;
}

// What runs beside arthost: nothing, the application (the program the Preset
// command starts), or a program whose command line only names the bundle.
enum class Beside {
    Nothing,
    Application,
    Namer
};

class RavlinRefusal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kArthost)) << kArthost << " is not built";
        // The shipped plug-in folder, with a stand-in for the application in
        // its place: a program of its own file that just waits.
        const fs::path shipped = fs::path(TRV_BINARY_DIR) / "plugins/AI29";
        ASSERT_TRUE(fs::exists(shipped / "TrevaniAI29.aip")) << "the plug-in is not built";
        const fs::path folder = dir_ / "AI29";
        fs::create_directories(folder / "Preset");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Preset") fs::create_symlink(e.path(), folder / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped / "Preset"))
            if (e.path().filename() != "RVL") fs::create_symlink(e.path(), folder / "Preset" / e.path().filename());
        const fs::path macos = folder / "Preset/RVL/Ravlin.app/Contents/MacOS";
        fs::create_directories(macos);
        fs::copy_file("/bin/sleep", macos / "Ravlin");
        fs::permissions(macos / "Ravlin", fs::perms::owner_all);
        ravlin_ = (macos / "Ravlin").string();
        plugin_ = (folder / "TrevaniAI29.aip").string();
        if (RunInNamespace("exit 0", {}, dir_ / "probe.txt") != 0)
            GTEST_SKIP() << "no PID namespaces here: " << trvtest::ReadFile(dir_ / "probe.txt");
    }

    // The alert record of one menu command, with what runs beside it.
    // A run succeeds unless a dialog of the command opened with nobody to
    // answer it (status 4, named on stderr).
    std::string Alerts(const std::string& menu, Beside beside, int* statusOut = nullptr) {
        const fs::path alerts = dir_ / "alerts.txt";
        fs::remove(alerts);
        // What runs beside is started before arthost and ends with the namespace.
        const char* script =
            beside == Beside::Application ? "\"$1\" 60 & shift; exec \"$@\""
            : beside == Beside::Namer
                ? "sh -c 'sleep 60; :' notes-about-Ravlin.app.txt \"$1\" & sleep 0.2; shift; exec \"$@\""
                : "shift; exec \"$@\"";
        const int status = RunInNamespace(
            script, {ravlin_, kArthost, "--plugin", plugin_, "--menu", menu, "--alerts", alerts.string()},
            dir_ / "log.txt");
        const std::string log = trvtest::ReadFile(dir_ / "log.txt");
        EXPECT_EQ(status, log.find("arthost: not answered: ") != std::string::npos ? 4 : 0) << menu << ": " << log;
        if (statusOut) *statusOut = status;
        return trvtest::ReadFile(alerts);
    }

    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    std::string ravlin_, plugin_;
};

TEST_F(RavlinRefusal, CommandsAreSkippedWhileTheApplicationRunsAndFilePlotAndLauncherStillRun) {
    const std::string refusal = EnglishText("<kRavlinRunningMsg>");
    ASSERT_NE(refusal, "<kRavlinRunningMsg>");
    const struct {
        const char* menu;
        bool refused;
    } cases[] = {
        {"Trevani About", true},      {"Trevani Setup", true},     {"Trevani Plot", true},
        {"Trevani Make Layer", true}, {"Trevani FilePlot", false}, {"Trevani Launcher", false},
    };
    for (const auto& c : cases) {
        int aloneStatus = -1, runningStatus = -1, namedStatus = -1;
        const std::string alone = Alerts(c.menu, Beside::Nothing, &aloneStatus);
        const std::string running = Alerts(c.menu, Beside::Application, &runningStatus);
        EXPECT_EQ(alone.find(refusal), std::string::npos) << c.menu << ": " << alone;
        // A program that only names the application refuses nothing.
        const std::string named = Alerts(c.menu, Beside::Namer, &namedStatus);
        EXPECT_EQ(named, alone) << c.menu;
        EXPECT_EQ(namedStatus, aloneStatus) << c.menu;
        if (c.refused) {
            // Nothing of the command runs: the refusal is the only alert.
            EXPECT_NE(running.find(refusal), std::string::npos) << c.menu << ": " << running;
            EXPECT_EQ(running.find('\n'), running.size() - 1) << c.menu << ": " << running;
            EXPECT_EQ(runningStatus, 0) << c.menu;
        } else {
            EXPECT_EQ(running, alone) << c.menu;
            EXPECT_EQ(runningStatus, aloneStatus) << c.menu;
        }
    }
}

}  // namespace
