// Opening the plug-in's dialogs in arthost prints no GTK warning: every item
// gets at least the room its widget needs (a check box its mark and label, a
// slider its trough), in both interface languages.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One row is run once per interface language. The answers hold comma-separated JSON objects
// without the enclosing brackets, because the test pastes them into an array.
struct Case {
    const char* name;
    const char* plotter;  // the model and the command language it speaks
    const char* command;
    const char* menu;
    const char* answers;  // the dialogs the menu opens, each named
};

const Case kCases[] = {
    {"MakeCondition", "<kKTWPSeries>", "<ZRL-IIIc>", "Trevani Setup",
     R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2},
        {"dialog": "Trevani Tool Setup Dialog", "items": [{"item": 177, "click": true}], "end": 175},
        {"dialog": "Trevani Media Make Dialog", "items": [{"item": 5, "text": "New"}], "end": 4},
        {"dialog": "Trevani Make Condition Dialog", "end": 2})"},
    {"Lumivex", "<kVRSeries>", "<ZRL-IIc>", "Trevani Lumivex Output", R"({"end": 5})"},
    {"CutPreview", "<kVRSeries>", "<ZRL-IIc>", "Trevani Plot",
     R"({"dialog": "Trevani Plot Dialog", "end": 12}, {"dialog": "Trevani Plot Param Dialog", "end": 3},
        {"dialog": "Trevani Cut Preview Dialog", "end": 3}, {"dialog": "Trevani Plot Param Dialog", "end": 2},
        {"dialog": "Trevani Plot Dialog", "end": 14})"},
    {"PlotAndParameters", "<kKTWCutSeries>", "<ZRL-IIIc>", "Trevani Plot",
     R"({"dialog": "Trevani Plot Dialog", "end": 12}, {"dialog": "Trevani Plot Param Dialog", "end": 2},
        {"dialog": "Trevani Plot Dialog", "end": 14})"},
    {"SetupAndToolSetup", "<kKTWCutSeries>", "<ZRL-IIIc>", "Trevani Setup",
     R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2},
        {"dialog": "Trevani Tool Setup Dialog", "end": 175})"},
    {"Weeding", "<kVRSeries>", "<ZRL-IIc>", "Trevani Weed Tool",
     R"({"dialog": "Trevani Caution2 Dialog", "end": 1}, {"question": "<kTrapStrokeCautionMsg>", "answer": "yes"},
        {"dialog": "Trevani Weed Tool Dialog", "end": 4})"},
    {"Shadow", "<kVRSeries>", "<ZRL-IIc>", "Trevani Shadow", R"({"dialog": "Trevani Shadow Dialog", "end": 4})"},
};

const char* const kLanguages[] = {"en", "ja"};

// The lines of a GTK warning or critical message in the output.
std::string GtkWarnings(const std::string& output) {
    // getline drops the line break, so it is added back for each match. An empty result means no
    // line matched. The search finds the two Gtk markers anywhere in a line, and messages of other
    // log domains, such as Gdk-WARNING, do not count.
    std::istringstream lines(output);
    std::string line, found;
    while (std::getline(lines, line))
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
            found += line + "\n";
    return found;
}

TEST(GtkWarnings, OpeningADialogPrintsNone) {
    // The check stands before any host is started: without a display the test is skipped rather
    // than failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const std::string program = trvtest::ArtHostProgram();
    ASSERT_FALSE(program.empty());
    for (const Case& c : kCases) {
        for (const char* language : kLanguages) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            // Made anew for each run, so that alerts or output left by one case and language
            // cannot be read as the result of the next.
            trvtest::TempDir dir;
            const fs::path home = dir.path() / "home", answers = dir.path() / "answers.json";
            const fs::path alerts = dir.path() / "alerts.txt", output = dir.path() / "output.txt";
            fs::create_directories(home);
            // The stream is a temporary and closes at the end of this statement, so the file is
            // complete before the host starts. The Lumivex row gives {"dialogs": [{"end": 5}]}.
            std::ofstream(answers) << R"({"dialogs": [)" << c.answers << "]}";
            std::vector<std::string> args = trvtest::SetUpArtHostArgs(program, language);
            // The case's model, command language and menu follow the set-up arguments for the
            // language, along with the drawing to open and the two files this run uses.
            args.insert(args.end(),
                        {"--pref", std::string("Plotter=") + c.plotter, "--pref", std::string("Command=") + c.command,
                         "--open", std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", "--select", "all", "--answers",
                         answers.string(), "--alerts", alerts.string(), "--menu", c.menu});
            // A failed run ends the whole test here, with the remaining cases left out, since
            // there would be no output worth judging. The arguments are moved away and must not be
            // used afterwards.
            ASSERT_TRUE(trvtest::SpawnAndWait(std::move(args), output, home));
            const std::string printed = trvtest::Slurp(output);
            // Every dialog of the case opened and took its answer.
            EXPECT_EQ(trvtest::Slurp(alerts), "") << printed;
            // An expectation, not an assertion: a warning in one case still lets the others run,
            // and the message lists the offending lines.
            EXPECT_EQ(GtkWarnings(printed), "");
        }
    }
}

}  // namespace
