// Starting a program without waiting for it, splitting its argument text, and
// finding it in the process list.
#include "core/Utilities.h"

#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Waits (bounded) until the file exists and is non-empty.
bool WaitForFile(const fs::path& p) {
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

fs::path WriteScript(const fs::path& path, const std::string& body, bool executable = true) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
}

// The body of a helper program: `first`, then it stays until a file "stop"
// appears in `dir` (at most 10 s), and writes "ended" there as it ends.
std::string StaysUntilStopped(const fs::path& dir, const std::string& first) {
    return first + "\ni=0\nwhile [ ! -e \"" + (dir / "stop").string() +
           "\" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\necho gone > \"" + (dir / "ended").string() +
           "\"\n";
}

// Stops the helper program however the test ends, and waits until it has
// ended: its folder must outlive it, or it never sees the stop file and the
// run waits out its loop for the output it still holds open.
class StopsOnExit {
  public:
    explicit StopsOnExit(fs::path dir) : dir_(std::move(dir)) {}
    ~StopsOnExit() {
        std::ofstream(dir_ / "stop") << "1";
        EXPECT_TRUE(WaitForFile(dir_ / "ended"));
    }

  private:
    fs::path dir_;
};

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> args;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, QuotesGroupAndAreDropped) { EXPECT_EQ(GetParam().args, SplitArguments(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(Texts, Split,
                         ::testing::Values(SplitCase{"HandOver",
                                                     "-m rvl -f \"/home/u/Tavoro/My Folder/RavlinInput.json\"",
                                                     {"-m", "rvl", "-f", "/home/u/Tavoro/My Folder/RavlinInput.json"}},
                                           SplitCase{"Blanks", "  a \t b  ", {"a", "b"}}, SplitCase{"Empty", "", {}},
                                           SplitCase{"EmptyQuotesGiveNothing", "a \"\" b", {"a", "b"}},
                                           SplitCase{"QuoteInsideWord", "ab\"c d\"e", {"abc de"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunProcess, StartsTheProgramWithItsArgumentsWithoutWaiting) {
    trvtest::TempDir dir;
    const fs::path out = dir / "argv.txt";
    // Writes its arguments, then stays until told to stop.
    const fs::path app =
        WriteScript(dir / "Ravlin", StaysUntilStopped(dir.path(), "for a in \"$@\"; do printf '%s|' \"$a\"; done > \"" +
                                                                      out.string() + ".part\"\nmv \"" + out.string() +
                                                                      ".part\" \"" + out.string() + "\""));
    const std::string args = "-m rvl -f \"" + (dir / "My Input.json").string() + "\"";
    ASSERT_EQ(0, MyRunProsessAsync(app.c_str(), args.c_str()));  // returns while the program still runs
    const StopsOnExit stops(dir.path());
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ("-m|rvl|-f|" + (dir / "My Input.json").string() + "|", trvtest::ReadFile(out));
}

TEST(RunProcess, MissingOrNotExecutableProgramIsReported) {
    trvtest::TempDir dir;
    EXPECT_EQ(kQVUnknownErr, MyRunProsessAsync((dir / "none").c_str(), ""));
    const fs::path plain = WriteScript(dir / "plain", "exit 0\n", false);
    EXPECT_EQ(kQVUnknownErr, MyRunProsessAsync(plain.c_str(), ""));
    EXPECT_EQ(kQVUnknownErr, MyRunProsessAsync(dir.path().c_str(), ""));  // a folder
    const fs::path ok = WriteScript(dir / "ok", "exit 0\n");
    EXPECT_EQ(kQVUnknownErr, MyRunProsessAsync(ok.c_str(), std::string(kPathCapacity, 'a').c_str()));
}

TEST(RunProcess, AProgramTheSystemCannotStartIsReported) {
    trvtest::TempDir dir;
    // Executable, but its interpreter does not exist: the start itself fails.
    std::ofstream(dir / "broken") << "#!/no/such/interpreter\n";
    ::chmod((dir / "broken").c_str(), 0755);
    EXPECT_EQ(kQVUnknownErr, MyRunProsessAsync((dir / "broken").c_str(), ""));
}

// A program of its own file: a copy of the shell, which runs the helper body.
fs::path CopyOfTheShell(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file("/bin/sh", path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(ProcessList, FindsTheRunningProgramByItsFileWhateverNamesIt) {
    trvtest::TempDir dir;
    const fs::path ready = dir / "ready";
    const fs::path program = CopyOfTheShell(dir / "Ravlin.app/Contents/MacOS/Ravlin");
    const fs::path sameBytes = CopyOfTheShell(dir / "Other.app/Contents/MacOS/Ravlin");
    fs::create_symlink(program, dir / "link");
    EXPECT_FALSE(IsProgramRunning(program.c_str()));
    ASSERT_EQ(0, MyRunProsessAsync(program.c_str(),
                                   {"-c", StaysUntilStopped(dir.path(), "echo up > \"" + ready.string() + "\"")}, {}));
    const StopsOnExit stops(dir.path());
    ASSERT_TRUE(WaitForFile(ready));
    EXPECT_TRUE(IsProgramRunning(program.c_str()));
    EXPECT_TRUE(IsProgramRunning((dir / "link").c_str()));
    EXPECT_FALSE(IsProgramRunning(sameBytes.c_str()));
    EXPECT_FALSE(IsProgramRunning((dir / "RAVLIN.app/Contents/MacOS/Ravlin").c_str()));
    EXPECT_FALSE(IsProgramRunning(""));
}

// An editor with a file about the program open, or a shell handed its path:
// their command lines name the program, but they do not run it.
TEST(ProcessList, AProcessThatOnlyNamesTheProgramIsNotIt) {
    trvtest::TempDir dir;
    const fs::path ready = dir / "ready";
    const fs::path program = CopyOfTheShell(dir / "Ravlin.app/Contents/MacOS/Ravlin");
    ASSERT_EQ(0, MyRunProsessAsync("/bin/sh",
                                   {"-c", StaysUntilStopped(dir.path(), "echo up > \"" + ready.string() + "\""),
                                    "notes-about-Ravlin.app.txt", program.string()},
                                   {}));
    const StopsOnExit stops(dir.path());
    ASSERT_TRUE(WaitForFile(ready));
    EXPECT_FALSE(IsProgramRunning(program.c_str()));
}

TEST(ProcessList, AProgramOnAnotherDisplayIsNotInThisSession) {
    // Another desktop session of the same user (a second display, as another
    // test run on this machine has) runs the same program: not ours.
    trvtest::TempDir dir;
    const fs::path ready = dir / "ready";
    const fs::path program = CopyOfTheShell(dir / "TrvOtherSession");
    const fs::path body =
        WriteScript(dir / "body.sh", StaysUntilStopped(dir.path(), "echo up > \"" + ready.string() + "\""), false);
    const char* own = std::getenv("DISPLAY");
    const std::string other = std::string(own ? own : "") + "-other";
    ASSERT_EQ(
        0, std::system(("env DISPLAY='" + other + "' '" + program.string() + "' '" + body.string() + "' &").c_str()));
    const StopsOnExit stops(dir.path());
    ASSERT_TRUE(WaitForFile(ready));
    EXPECT_FALSE(IsProgramRunning(program.c_str()));
}

}  // namespace
