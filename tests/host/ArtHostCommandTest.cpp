// The arthost program end to end, with the recording module as its plug-in:
// menu listing, seeded preferences, alerts file, saving, and exit statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

// POSIX leaves this declaration to the program. Passing it to the child is what makes the setenv
// calls in the tests reach arthost.
extern char** environ;

namespace {

// The status stays -1 when the program never started, which no real exit status can be.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Starts arthost with stdin from /dev/null (never waits on a person); -1 when it does not start.
pid_t startArthost(std::vector<std::string> args, const std::filesystem::path& out, const std::filesystem::path& err) {
    // The program's path has to be inserted before the pointer list is built: the pointers refer
    // to the strings in args, and a later insertion could move them.
    args.insert(args.begin(), TRV_ARTHOST);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // Truncating matters because runs in one test reuse the same file, and a shorter output would
    // otherwise keep the tail of the longer one before it.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The path is used as it stands, without a search through PATH. The outcome is kept in a
    // variable so that the file actions are released in either case.
    const bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    return started ? pid : -1;
}

RunResult finishArthost(pid_t pid, const std::filesystem::path& out, const std::filesystem::path& err) {
    RunResult r;
    // The guard is needed because waitpid with -1 would wait for any child. It also lets a caller
    // pass -1 just to read the two files.
    if (pid > 0) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        // A run ended by a signal gives 128 plus its number, as shells do: signal 11 becomes 139.
        // A crash therefore never looks like one of the small statuses the tests expect.
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    r.out = trvtest::ReadFile(out);
    r.err = trvtest::ReadFile(err);
    return r;
}

// Runs arthost with stdin from /dev/null (never waits on a person).
RunResult arthost(const trvtest::TempDir& dir, std::vector<std::string> args) {
    // Each run writes to the same two files, but the result holds their text, so an earlier result
    // stays valid after the next run.
    auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    return finishArthost(startArthost(std::move(args), out, err), out, err);
}

// Each test gets its own home and scratch folder, so settings stored by one test cannot change the
// start-up of another.
class ArtHostCommand : public ::testing::Test {
  protected:
    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    std::string bundle_ = TRV_HOST_TEST_BUNDLE;
    std::string fixture(const char* name) { return std::string(TRV_FIXTURES_DIR) + "/host/" + name; }
};

TEST_F(ArtHostCommand, ListsTheMenusThePluginAdded) {
    RunResult r = arthost(dir_, {"--plugin", bundle_, "--list-menus"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("group \"Export Document\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("group \"Test Group\" near \"Export Document\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  item \"Test Disabled\" text \"Never\" disabled"), std::string::npos) << r.out;
    // The check item sits in the host's own group and shows its check mark once toggled.
    RunResult checked = arthost(dir_, {"--plugin", bundle_, "--menu", "Test Check", "--list-menus"});
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.out.find("group \"Tool Palettes\"\n  item \"Test Check\" text \"Check Me\" enabled checked"),
              std::string::npos)
        << checked.out;
}

TEST_F(ArtHostCommand, SeededPreferencesReachStartupAndAlertsAreWrittenOneALine) {
    auto alerts = dir_ / "alerts.txt";
    // The quotes mark the value as text and are not part of it, while the bare 12 becomes an
    // integer. Giving the same menu item twice runs it twice in one process, hence command 1 and
    // command 2.
    RunResult r = arthost(
        dir_, {"--plugin", bundle_, "--pref", "Greeting=\"hello world\"", "--pref", "Count=12", "--open",
               fixture("two-layers.svg"), "--menu", "Test Alert", "--menu", "Test Alert", "--alerts", alerts.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole file is compared, so an extra alert or a changed order fails as well.
    EXPECT_EQ(trvtest::ReadFile(alerts),
              "message: greeting: hello world\n"
              "message: count: 12\n"
              "message: application started\n"
              "message: document opened\n"
              "message: command 1\n"
              "message: command 2\n"
              "message: shutdown\n");
    // No host version is given, and the settings land in the AI29 folder. A space inside a text is
    // stored as \x20. Started was not seeded, so it was written during the run.
    std::string prefs = trvtest::ReadFile(home_.path() / ".config/arthost/AI29/Preferences.ini");
    EXPECT_NE(prefs.find("Greeting=string:hello\\x20world"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Count=integer:12"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Started=integer:1"), std::string::npos) << prefs;
}

// As a host launched with a file: the plug-in starts with no document, hears
// "application started", then the document opens; selecting announces itself.
TEST_F(ArtHostCommand, StartsThePluginBeforeOpeningTheDocumentAndAnnouncesTheSelection) {
    auto alerts = dir_ / "alerts.txt";
    // Selecting happens after the document has opened, and "all" is announced once, however many
    // objects it covers.
    RunResult r = arthost(dir_, {"--plugin", bundle_, "--open", fixture("two-layers.svg"), "--select", "all",
                                 "--alerts", alerts.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(trvtest::ReadFile(alerts),
              "message: application started\n"
              "message: document opened\n"
              "message: selection changed\n"
              "message: shutdown\n")
        << "no document at start-up";
}

// The shipped plug-in in Japanese, chosen on the command line or by the locale.
TEST_F(ArtHostCommand, StartsThePluginInTheLanguageOfTheOptionOrTheLocale) {
    // The closing quote is left out on purpose, so the text may go on after this word. No bundle
    // is named in these runs, so they load the shipped plug-in.
    const std::string plot =
        "item \"Trevani Plot\" text \"\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x83\xE3\x83\x88";  // プロット
    RunResult byOption = arthost(dir_, {"--language", "ja", "--list-menus"});
    ASSERT_EQ(byOption.status, 0) << byOption.err;
    EXPECT_NE(byOption.out.find(plot), std::string::npos) << byOption.out;

    // An unset variable and an empty one are different states, so each old value is kept as an
    // optional and put back accordingly.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        // All three are cleared first because LC_ALL and LC_MESSAGES rank above LANG and could
        // hide the value set next.
        unsetenv(name);
    }
    setenv("LANG", "ja_JP.UTF-8", 1);
    RunResult byLocale = arthost(dir_, {"--list-menus"});
    // LANG still says Japanese here, so the English result shows that LC_ALL outranks it.
    setenv("LC_ALL", "C", 1);
    RunResult byC = arthost(dir_, {"--list-menus"});
    // Restoring comes before the assertions, because a failed ASSERT returns at once and would
    // leave the changed locale to the tests that follow.
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    ASSERT_EQ(byLocale.status, 0) << byLocale.err;
    EXPECT_NE(byLocale.out.find(plot), std::string::npos) << byLocale.out;
    ASSERT_EQ(byC.status, 0) << byC.err;
    EXPECT_EQ(byC.out.find(plot), std::string::npos) << "LC_ALL=C is English";

    // An unknown language gives the same status as an unsupported host version, 64.
    EXPECT_EQ(arthost(dir_, {"--language", "klingon", "--list-menus"}).status, 64);
}

// The toolkit starts without OpenGL unless the user chose otherwise, and
// what the host starts after the plug-in's start-up (a viewer) has its GL.
TEST_F(ArtHostCommand, GlIsOffForTheStartOnlyAndTheUsersChoiceStands) {
    // Without a user's choice the variable reads "disable" during start-up and is gone when the
    // menu command runs. A value set by the user is the same at both moments.
    struct Case {
        const char* set;  // GDK_GL in the environment, or null
        const char* alert;
    } cases[] = {
        {nullptr, "message: GDK_GL at start-up: disable, now: unset\n"},
        {"always", "message: GDK_GL at start-up: always, now: always\n"},
    };
    const char* before = std::getenv("GDK_GL");
    // The text is copied because a later setenv or unsetenv may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set ? c.set : "unset");
        if (c.set) setenv("GDK_GL", c.set, 1);
        else unsetenv("GDK_GL");
        const auto alerts = dir_ / "alerts.txt";
        const RunResult r =
            arthost(dir_, {"--plugin", bundle_, "--menu", "Test Environment", "--alerts", alerts.string()});
        // This check does not end the test when it fails, so the loop always reaches the lines
        // that restore the variable.
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string text = trvtest::ReadFile(alerts);
        EXPECT_NE(text.find(c.alert), std::string::npos) << text;
    }
    if (saved) setenv("GDK_GL", saved->c_str(), 1);
    else unsetenv("GDK_GL");
}

// A number-like text for a text setting keeps its kind when it says so.
TEST_F(ArtHostCommand, SeededValuesTakeTheKindTheyName) {
    // Without its kind 5.10 could be taken for a number and lose the final zero. In the last value
    // the part before the colon is no known kind, so the whole of it is stored as text.
    RunResult r = arthost(dir_, {"--plugin", bundle_, "--pref", "Greeting=string:5.10", "--pref", "Count=integer:7",
                                 "--pref", "Ratio=real:2", "--pref", "On=boolean:true", "--pref", "Url=http://x"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string prefs = trvtest::ReadFile(home_.path() / ".config/arthost/AI29/Preferences.ini");
    for (const char* line :
         {"Greeting=string:5.10", "Count=integer:7", "Ratio=real:2", "On=boolean:true", "Url=string:http://x"})
        EXPECT_NE(prefs.find(line), std::string::npos) << line << "\n" << prefs;
    // Once a kind is named the value must fit it, and there is no fallback to text: a word for an
    // integer, "yes" for a boolean and nothing at all for a real are each refused.
    for (const char* bad : {"Count=integer:seven", "On=boolean:yes", "Ratio=real:"}) {
        RunResult refused = arthost(dir_, {"--plugin", bundle_, "--pref", bad});
        EXPECT_EQ(refused.status, 64) << bad;
        EXPECT_NE(refused.err.find("not of the kind it names"), std::string::npos) << refused.err;
    }
}

// Two hosts on one home, each storing its own settings while the other does:
// every value either stored is in the file afterwards, and no write failed.
TEST_F(ArtHostCommand, TwoHostsStoringSettingsAtOnceLoseNone) {
    constexpr int kEach = 1000;
    std::vector<std::string> args[2];
    for (int p = 0; p < 2; ++p) {
        args[p] = {"--plugin", bundle_};
        for (int i = 0; i < kEach; ++i) {
            args[p].push_back("--pref");
            // The host's number is part of each name, so the two sets never overlap and a missing
            // key can only be a lost write, not an overwritten one.
            args[p].push_back("Host" + std::to_string(p) + "Key" + std::to_string(i) + "=" + std::to_string(i));
        }
    }
    pid_t pids[2];
    // Both are started before either is waited for, otherwise they would run one after the other
    // and never compete for the file. Each has its own output files, since starting a run
    // truncates them.
    for (int p = 0; p < 2; ++p)
        pids[p] = startArthost(args[p], dir_ / ("out" + std::to_string(p)), dir_ / ("err" + std::to_string(p)));
    for (int p = 0; p < 2; ++p) {
        const RunResult r =
            finishArthost(pids[p], dir_ / ("out" + std::to_string(p)), dir_ / ("err" + std::to_string(p)));
        EXPECT_EQ(r.status, 0) << r.err;
    }
    const std::string prefs = trvtest::ReadFile(home_.path() / ".config/arthost/AI29/Preferences.ini");
    int missing = 0;
    std::string first;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i) {
            // The line breaks on both sides make this match a whole line, so a value that was cut
            // short or run together with its neighbour counts as missing.
            const std::string line =
                "\nHost" + std::to_string(p) + "Key" + std::to_string(i) + "=integer:" + std::to_string(i) + "\n";
            // The counter goes up only for absent lines, and its old value of 0 singles out the
            // first of them for the message.
            if (prefs.find(line) == std::string::npos && missing++ == 0) first = line;
        }
    EXPECT_EQ(missing, 0) << "first missing:" << first;
}

// A home that cannot be written: the run stops before the plug-in starts and
// says which file could not be written and why.
TEST_F(ArtHostCommand, AHomeThatCannotBeWrittenIsNamedWithTheReason) {
    ::chmod(dir_.path().c_str(), 0777);  // the run's output, written by whoever runs it
    const std::filesystem::path config = home_.path() / ".config";
    const std::filesystem::path file = config / "arthost/AI29/Preferences.ini";
    ::chmod(home_.path().c_str(), 0755);
    ::chmod(config.c_str(), 0555);
    // The folder's mode does not stop root from writing, so the condition has to hold for a
    // process without those rights. Home stays open to be entered; only creating something inside
    // .config is denied.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        const RunResult r = arthost(dir_, {"--plugin", bundle_, "--pref", "Count=3"});
        const std::string expected = "arthost: cannot store preference Count=3: cannot write " + file.string() +
                                     ": cannot create the folder " + file.parent_path().string() +
                                     ": Permission denied\n";
        // The text is compared in full, so it must name the setting, the file, the folder and the
        // system's reason, and nothing else may be printed.
        return r.status == 2 && r.err == expected;
    }));
    ::chmod(config.c_str(), 0755);
    // Nothing is started or waited for with -1. The call reads the two files left by the run
    // above, whose own result exists only inside the lambda; the status here is -1 and is not
    // checked.
    const RunResult r = finishArthost(-1, dir_ / "stdout.txt", dir_ / "stderr.txt");
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
}

TEST_F(ArtHostCommand, SavesTheDocumentAfterTheCommands) {
    auto saved = dir_ / "out.svg";
    // The command works on the selection made before it, and the file is written last, so one
    // saved copy shows an added object, a renamed one and the selection.
    RunResult r = arthost(dir_, {"--plugin", bundle_, "--open", fixture("two-layers.svg"), "--select", "all", "--menu",
                                 "Test Modify", "--save", saved.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = trvtest::ReadFile(saved);
    EXPECT_NE(svg.find("ah:title=\"Added\""), std::string::npos);
    EXPECT_NE(svg.find("ah:title=\"Renamed\""), std::string::npos);
    EXPECT_NE(svg.find("ah:attrs=\"1\""), std::string::npos) << "selection is saved";
}

TEST_F(ArtHostCommand, ExitStatusTellsWhatWentWrong) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        // A piece of text that must appear in the error output. The missing bundle Gone.aip is
        // reported as Gone.so, so the module's name follows from that of the bundle.
        const char* message;
    } cases[] = {
        {"plug-in error from a command", {"--menu", "Test Fail"}, 1, "error 1234"},
        {"start-up refused", {"--pref", "FailStartup=true"}, 1, "Startup"},
        {"unknown menu key", {"--menu", "Nope"}, 1, "Nope"},
        {"unreadable document", {"--open", "/nonexistent/x.svg", "--alerts", "ALERTS"}, 3, "/nonexistent/x.svg"},
        {"no such bundle", {"--plugin", "/nonexistent/Gone.aip"}, 2, "Gone.so"},
        {"bad host version", {"--host-version", "12"}, 64, "27, 28 or 29"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--plugin", bundle_};
        // A case that brings its own bundle replaces the default one. Just the first argument is
        // looked at, so --plugin has to lead such a case.
        if (c.args.front() == "--plugin") args.clear();
        auto alerts = dir_ / "alerts-case.txt";
        std::filesystem::remove(alerts);
        // The second case stores FailStartup=true; left in place, it would stop the start of each
        // case after it.
        std::filesystem::remove_all(home_.path() / ".config/arthost");  // no preference carried over
        // The table cannot know the scratch folder, so the word ALERTS stands in it for the path
        // and is exchanged here.
        for (auto& a : c.args) args.push_back(a == "ALERTS" ? alerts.string() : a);
        RunResult r = arthost(dir_, args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.status == 3) {
            // The old file was removed before the run, so its absence shows that this run wrote
            // none.
            EXPECT_FALSE(std::filesystem::exists(alerts)) << "a document error writes nothing";
        }
    }
}

// A module file the loader refuses: arthost passes the loader's own reason on.
TEST_F(ArtHostCommand, ModuleThatDoesNotLoadGivesTheLoadersError) {
    auto bundle = dir_ / "Broken.aip";
    // The folders follow the layout arthost expects, so that it finds the module and the failure
    // comes from the loader rather than from a missing file.
    std::filesystem::create_directories(bundle / "Contents/MacOS");
    // At 256 bytes the file is longer than an ELF header, so the loader objects to its content and
    // not to its length. The stream is a temporary and closes at the end of the statement, before
    // arthost starts.
    std::ofstream(bundle / "Contents/MacOS/Broken.so") << std::string(256, 'x');
    auto alerts = dir_ / "alerts-broken.txt";
    RunResult r = arthost(dir_, {"--plugin", bundle.string(), "--list-menus", "--alerts", alerts.string()});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("Broken.so"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("invalid ELF header"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(alerts));
}

// A document that cannot be read stops the run before anything is stored:
// no seeded preference, no saved copy, no alert record.
TEST_F(ArtHostCommand, UnreadableDocumentWritesNothing) {
    auto saved = dir_ / "saved.svg", alerts = dir_ / "alerts.txt";
    // Three ways to fail: content that does not parse, a path with nothing there, and a folder in
    // place of a file.
    for (const std::string& file : {fixture("broken.svg"), fixture("does-not-exist.svg"), dir_.path().string()}) {
        SCOPED_TRACE(file);
        // The preference stands before the document on the command line, yet must not be stored,
        // so the order of the options does not decide what happens first.
        RunResult r = arthost(dir_, {"--plugin", bundle_, "--pref", "Count=3", "--open", file, "--save", saved.string(),
                                     "--alerts", alerts.string()});
        EXPECT_EQ(r.status, 3) << r.err;
        // The colon after the name requires that a reason follows, which differs among the three
        // cases and is not compared.
        EXPECT_NE(r.err.find("cannot open " + file + ": "), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(saved));
        EXPECT_FALSE(std::filesystem::exists(alerts));
        EXPECT_FALSE(std::filesystem::exists(home_.path() / ".config/arthost")) << "preferences were written";
    }
}

// The shipped plug-in of each host version, found beside arthost by version:
// its command items listed in English, the launcher among the host's palettes,
// nothing alerted, and an unknown stored model replaced by the default one.
TEST_F(ArtHostCommand, ShippedPluginStartsForEveryHostVersion) {
    std::ifstream info(std::string(TRV_DATA_DIR) + "/plugin/QVInfo/QVVerInfo.json");
    std::stringstream ss;
    ss << info.rdbuf();
    std::smatch m;
    // The match results point into this string, so it has to be a named variable that lives as
    // long as they are used.
    std::string json = ss.str();
    // The default model is read from the data file itself, so the test keeps to whatever model is
    // set there.
    ASSERT_TRUE(std::regex_search(json, m, std::regex("\"DefaultMachine\"\\s*:\\s*\"([^\"]+)\"")));
    const std::string defaultModel = m[1];
    for (const char* version : {"27", "28", "29"}) {
        SCOPED_TRACE(version);
        auto alerts = dir_ / (std::string("alerts-") + version + ".txt");
        RunResult r = arthost(dir_, {"--host-version", version, "--pref", "Plotter=\"<kNoSuchModel>\"", "--list-menus",
                                     "--alerts", alerts.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(trvtest::ReadFile(alerts), "");
        std::istringstream lines(r.out);
        std::string line, group, launcherGroup;
        int commands = 0;
        while (std::getline(lines, line)) {
            // The name starts after the seven characters of the opening and ends at the next
            // quote, so text behind it, such as a "near" part, is dropped. Item lines carry no
            // group of their own; the last header read applies to them.
            if (line.rfind("group \"", 0) == 0) group = line.substr(7, line.find('"', 7) - 7);
            if (line.rfind("  item \"Trevani", 0) != 0) continue;
            EXPECT_EQ(line.find(" text \"<"), std::string::npos) << "untranslated: " << line;
            // Items that open something are listed too, but the expected 20 counts just those that
            // do not.
            if (line.find("opens \"") == std::string::npos) ++commands;
            if (line.rfind("  item \"Trevani Launcher\"", 0) == 0) launcherGroup = group;
        }
        EXPECT_EQ(commands, 20) << r.out;
        EXPECT_EQ(launcherGroup, "Tool Palettes") << r.out;
        std::string prefs =
            trvtest::ReadFile(home_.path() / ".config/arthost" / (std::string("AI") + version) / "Preferences.ini");
        // The line break after the name prevents a match with a longer model name that begins the
        // same way.
        EXPECT_NE(prefs.find("Plotter=string:" + defaultModel + "\n"), std::string::npos) << prefs;
    }
}

}  // namespace

// A run whose dialog cannot be answered is not a success: on a fresh profile
// the plot command meets the introduction first, which the plot answers do
// not fit; with the example's seeded settings the same answers end with 0.
TEST_F(ArtHostCommand, ADialogLeftWithoutAnAnswerFailsTheRun) {
    const std::string examples = std::string(TRV_SOURCE_DIR) + "/examples/";
    struct Case {
        const char* what;
        std::vector<std::string> seeds;
        int status;
    } cases[] = {
        {"fresh profile", {}, 4},
        {"seeded as the example",
         {"--pref", "Setup=true", "--pref", "VersionNumber=string:5.10", "--pref", "OpenPath=false", "--pref",
          "LineWidth=false", "--pref", "OtherCheck=false", "--pref", "Command=<ZRL-IIc>"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new home: settings stored by one run would otherwise mean that the
        // other no longer starts from its own seeds alone.
        trvtest::TempHome home;
        const auto plot = dir_ / "sign.dat", alerts = dir_ / "alerts.txt";
        // The scratch folder is shared by both cases, so a plot left from an earlier run must not
        // count as this one's.
        std::filesystem::remove(plot);
        std::vector<std::string> args = {"--host-version", "29"};
        args.insert(args.end(), c.seeds.begin(), c.seeds.end());
        for (const std::string& a :
             {std::string("--open"), examples + "sign.svg", std::string("--answers"), examples + "sign-plot.json",
              std::string("--file-dialog"), plot.string(), std::string("--menu"), std::string("Trevani Plot"),
              std::string("--alerts"), alerts.string()})
            args.push_back(a);
        RunResult r = arthost(dir_, args);
        EXPECT_EQ(r.status, c.status) << r.err << trvtest::ReadFile(alerts);
        // The plot file and the "not answered" message exclude each other: with status 0 there is
        // a file and no message, with 4 a message and no file.
        EXPECT_EQ(std::filesystem::exists(plot), c.status == 0);
        EXPECT_EQ(r.err.find("not answered") != std::string::npos, c.status != 0) << r.err;
    }
}
