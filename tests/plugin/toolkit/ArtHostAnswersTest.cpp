// The real plug-in in the arthost program: its dialog toolkit starts with it,
// and a modal dialog that nobody answers fails at once with an alert naming
// it, with or without an answers file.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using trvtest::Slurp;

// Runs arthost with stdin from /dev/null; ended after 60 seconds at most.
bool RunArtHost(const trvtest::TempDir& dir, std::vector<std::string> args, std::string* alerts) {
    const std::string program = trvtest::ArtHostProgram();
    if (program.empty()) return false;
    const std::filesystem::path alertsFile = dir / "alerts.txt";
    args.insert(args.begin(), {program, "--alerts", alertsFile.string()});
    if (!trvtest::SpawnAndWait(std::move(args), dir / "output.txt")) return false;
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
                               {"--pref", "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--open",
                                fixtures + "one-square.svg", "--answers", fixtures + "answers-none.json"},
                               &alerts));
        EXPECT_EQ(alerts.find("Intro"), std::string::npos) << alerts;
    }
}

}  // namespace
