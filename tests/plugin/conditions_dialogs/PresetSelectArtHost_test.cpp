// The preset selection as a user meets it in arthost: the Plot command asks
// for the preset first, answered from an answers file, and the plot dialog
// is reached only by OK.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using trvtest::Slurp;

// Runs the arthost program through the shell and judges it by its exit code and by the alert text
// it leaves in a file. Each run writes its answers first, then names the answers, alerts and log
// files on the command line. All runs of the test share one folder, so the alerts of one run have
// to be read before the next one starts. An exit that is not normal gives -1, which cannot pass
// for the expected 0.
int Arthost(const fs::path& dir, const std::string& answers) {
    // The temporary stream closes at the end of this statement, so the answers are complete on
    // disk before arthost is started.
    std::ofstream(dir / "answers.json") << answers;
    const std::string cmd = "\"" TRV_BINARY_DIR
                            "/bin/arthost\" --host-version 29 --pref 'VersionNumber=\"5.10\"' --pref Setup=true"
                            " --pref ShowPresetSelectDlg=true"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --open \"" TRV_SOURCE_DIR
                            "/examples/sign.svg\""
                            " --menu \"Trevani Plot\" --answers \"" +
                            (dir / "answers.json").string() + "\" --alerts \"" + (dir / "alerts.txt").string() +
                            "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PresetSelectInArtHost, AnsweredChoiceGoesOnToThePlotDialogAndCancelDoesNot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // The presets have to be in the home before the first run, since the answer below picks one of
    // them by its name.
    const fs::path model = home.path() / "Tavoro/Trevani/AI29/ENGLISH/Preset/VR";
    fs::create_directories(model);
    std::ofstream(model / "PresetList.json")
        << R"({"schemaVersion": "1.00", "application": {"softwareName": "Illustrator"}, "modelType": 0,
              "presetList": [{"presetId": "20261218103015123", "presetName": "Stickers", "favoriteType": 1},
                             {"presetId": "20261218103016001", "presetName": "Kiss cut", "favoriteType": 1}]})";

    // Ending with 3 is OK and ending with 4, used at the end of the test, is Cancel. The text
    // picks the second preset, so the answer names a row other than the first.
    const std::string choice = R"({"dialog": "Trevani Preset Select Dialog", "id": 16090,
        "items": [{"item": 6, "text": "Kiss cut"}], "end": 3})";
    ASSERT_EQ(Arthost(dir.path(), "{\"dialogs\": [" + choice + R"(, {"dialog": "Trevani Plot Dialog", "end": 14}]})"),
              0)
        << Slurp(dir.path() / "log.txt");
    EXPECT_EQ(Slurp(dir.path() / "alerts.txt").find("answer"), std::string::npos) << Slurp(dir.path() / "alerts.txt");
    // The dialog after the choice is the plot dialog: an answer meant for another one does not fit it.
    Arthost(dir.path(), "{\"dialogs\": [" + choice + R"(, {"dialog": "Some Other Dialog", "end": 14}]})");
    // The exit code of this run is left unchecked; the proof is that the alert names the dialog
    // that was really open.
    const std::string alerts = Slurp(dir.path() / "alerts.txt");
    EXPECT_NE(alerts.find("Trevani Plot Dialog"), std::string::npos) << alerts;

    // Cancel stops before the plot dialog.
    ASSERT_EQ(Arthost(dir.path(), R"({"dialogs": [{"dialog": "Trevani Preset Select Dialog", "end": 4}]})"), 0);
    EXPECT_EQ(Slurp(dir.path() / "alerts.txt").find("Trevani Plot"), std::string::npos)
        << Slurp(dir.path() / "alerts.txt");
    EXPECT_EQ(Slurp(dir.path() / "alerts.txt").find("answer"), std::string::npos) << Slurp(dir.path() / "alerts.txt");
}

}  // namespace
