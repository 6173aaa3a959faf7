// Files chosen in the host's file dialogs are the files used, whatever the
// script of their names and the interface language: the condition editor's
// Import and Export, the coating database's Add, Plot to File and the replot
// archive's export and import, run the user's way in arthost with an answers
// file and the names the file dialogs answer.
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

// Runs arthost as a separate process with scripted dialog answers and checks that files picked in
// its file dialogs are read or written under exactly the chosen names. A Case pairs an interface
// language with a German or Japanese name stem, and the three parameterized tests run for the four
// pairs. Run gets the script, usually written by Answers, and the paths the file dialogs return.
// It hands back the recorded alerts, so an empty string means a quiet run, and the test then
// inspects the files in picked_ and home_.
struct Case {
    const char* language;
    const char* stem;  // the start of every chosen name
};

// German in the Japanese interface and Japanese in the English one are the
// names the interface's old encoding cannot hold.
const Case kCases[] = {{"en", "Schnitt-\xC3\xA4"},
                       {"ja", "Schnitt-\xC3\xA4"},
                       {"en", "\xE5\x88\x87\xE6\x96\xAD-\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x88"},
                       {"ja", "\xE5\x88\x87\xE6\x96\xAD-\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x88"}};

// The name "Imported Here" is the marker the import test searches for in the user's condition
// file.
const char* const kImported =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<VRCutConditionList version=\"5.00\"><CutCondition><Name>Imported Here</Name>"
    "<Condition><Tool>CT1</Tool><Speed>30</Speed><Press>100</Press><Offset>0.30</Offset>"
    "<PerfCut>Available=0,[1][10][0][5.0]</PerfCut></Condition></CutCondition>"
    "</VRCutConditionList>\n";

const char* const kCoatingDB =
    R"({"FormatVer": "2", "FileVer": "1", "CreatedDate": "2026-12-01", "InkName": "Varnish Q7", "MediaType": "Canvas",)"
    R"( "DB1": [{"NozzleType": "<kMediaCoatingRoundSprayText>", "NozzleRotation": "<OFF>", "CoatingThickness": 20,)"
    R"( "FlowRate": 12.0, "AtomizationPress": 0.10, "Gap": 0, "Speed": 150, "Pitch": 3.0}]})";

class ChosenFileNames : public ::testing::TestWithParam<Case> {
  protected:
    // A skip here leaves SetUp at once and the test body does not run, so the folders are made
    // only when the run can go ahead.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
        // Run starts the program under unshare -rn, which cannot work where such a namespace is
        // refused.
        if (!CanIsolate()) GTEST_SKIP() << "needs a private network namespace (unshare -rn)";
        fs::create_directories(home_);
        fs::create_directories(picked_);
    }
    // Runs arthost in the case's language; the alerts it recorded.
    std::string Run(std::vector<std::string> args, const std::vector<fs::path>& chosen) {
        const std::string program = trvtest::ArtHostProgram();
        // Failures to start or finish are returned in place of the alerts; the tests expect an
        // empty string, so the text shows up as the mismatch.
        if (program.empty()) return "no arthost";
        const fs::path alerts = dir_ / "alerts.txt";
        // One test calls Run three times with the same folder; without this, a run that recorded
        // nothing could return the alerts of the run before.
        fs::remove(alerts);
        std::vector<std::string> all = {"/usr/bin/unshare",
                                        "-rn",
                                        program,
                                        "--host-version",
                                        "29",
                                        "--language",
                                        GetParam().language,
                                        "--pref",
                                        "VersionNumber=\"5.10\"",
                                        "--pref",
                                        "Setup=true",
                                        "--pref",
                                        "OpenPath=false",
                                        "--pref",
                                        "LineWidth=false",
                                        "--pref",
                                        "OtherCheck=false",
                                        "--alerts",
                                        alerts.string()};
        all.insert(all.end(), args.begin(), args.end());
        // Order matters: the paths are given in the order in which the script opens file dialogs.
        for (const fs::path& p : chosen) all.insert(all.end(), {"--file-dialog", p.string()});
        const fs::path out = dir_ / "output.txt";
        if (!trvtest::SpawnAndWait(std::move(all), out, home_)) return "arthost did not end";
        output_ = Slurp(out);
        return Slurp(alerts);
    }
    // Writes the same answers.json on each call, replacing the previous script, so it has to be
    // called anew for each Run.
    fs::path Answers(const std::string& dialogs) {
        const fs::path p = dir_ / "answers.json";
        std::ofstream(p) << R"({"dialogs": [)" << dialogs << "]}";
        return p;
    }
    fs::path Picked(const std::string& what, const char* extension) const {
        return picked_ / (std::string(GetParam().stem) + "-" + what + extension);
    }
    // The file of that name below the home folder, or an empty path.
    fs::path FoundInHome(const std::string& name) const {
        for (const auto& e : fs::recursive_directory_iterator(home_))
            if (e.path().filename() == name) return e.path();
        return {};
    }
    // Must stay declared before home_ and picked_: members are initialised in declaration order
    // and both paths are built from dir_.
    trvtest::TempDir dir_;
    fs::path home_ = dir_.path() / "home";
    fs::path picked_ = dir_.path() / "picked";
    std::string output_;
};

TEST_P(ChosenFileNames, ConditionEditorImportsAndExportsTheChosenFiles) {
    const fs::path exported = Picked("export", ".xml"), imported = Picked("import", ".xml");
    std::ofstream(imported) << kImported;
    // Item 15 of the first dialog leads to the second, where 182 exports and 181 imports.
    // Exporting first means the exported file holds the conditions from before the import; the
    // chosen paths passed to Run follow the same order.
    const std::string dialogs =
        R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2},
           {"dialog": "Trevani Tool Setup Dialog", "id": 16056,
            "items": [{"item": 182, "click": true}, {"item": 181, "click": true}], "end": 174})";
    const std::string alerts =
        Run({"--pref", "Command=<ZRL-IIc>", "--menu", "Trevani Setup", "--answers", Answers(dialogs).string()},
            {exported, imported});
    EXPECT_EQ(alerts, "") << output_;
    // rfind with position 0 is a starts-with test: the export has to begin with the UTF-8 byte
    // order mark directly followed by the XML declaration.
    EXPECT_EQ(Slurp(exported).rfind("\xEF\xBB\xBF<?xml", 0), 0u) << "nothing written to " << exported;
    EXPECT_NE(Slurp(exported).find("<Name>Vinyl</Name>"), std::string::npos);
    const fs::path user = FoundInHome("CurrentVRCutCondition.xml");
    ASSERT_FALSE(user.empty());
    EXPECT_NE(Slurp(user).find("<Name>Imported Here</Name>"), std::string::npos);
    // Only the chosen names were written.
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(picked_)) names.push_back(e.path().filename());
    // One is the import file written by this test, the other the export. A name garbled on its way
    // through the program would leave a third file or miss one of the two.
    EXPECT_EQ(names.size(), 2u);
}

TEST_P(ChosenFileNames, CoatingDatabaseAddTakesTheChosenFile) {
    const fs::path added = Picked("new", ".json");
    std::ofstream(added) << kCoatingDB;
    // Three dialogs deep: item 15, then 184, then 4, which asks for the file. The end items close
    // them again from the innermost out.
    const std::string dialogs =
        R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 15, "click": true}], "end": 2},
           {"dialog": "Trevani Tool Setup Dialog", "items": [{"item": 184, "click": true}], "end": 174},
           {"dialog": "Trevani DB Management Dialog", "items": [{"item": 4, "click": true}], "end": 3})";
    const std::string alerts = Run({"--pref", "Plotter=<kDKTSeries>", "--pref", "Command=<ZRL-IIIc>", "--menu",
                                    "Trevani Setup", "--answers", Answers(dialogs).string()},
                                   {added});
    EXPECT_EQ(alerts, "") << output_;
    const fs::path copy = FoundInHome(added.filename().string());
    ASSERT_FALSE(copy.empty()) << "the chosen database was not added";
    // The database has to arrive byte for byte and keep its chosen file name, by which it was
    // found above.
    EXPECT_EQ(Slurp(copy), kCoatingDB);
}

TEST_P(ChosenFileNames, PlotToFileAndTheReplotArchiveUseTheChosenFiles) {
    const fs::path plotted = Picked("plot", ".plt"), archive = Picked("jobs", ".krp");
    const std::string seeds[] = {"--pref", "Command=<ZRL-IIc>"};
    std::string alerts =
        Run({seeds[0], seeds[1], "--open", std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", "--answers",
             std::string(TRV_SOURCE_DIR) + "/examples/sign-plot.json", "--menu", "Trevani Plot"},
            {plotted});
    EXPECT_EQ(alerts, "") << output_;
    EXPECT_EQ(Slurp(plotted).rfind("IN;", 0), 0u) << "nothing plotted to " << plotted;
    // When nothing is found the path is empty and so is its parent, which the next check catches.
    // It has to stop the test there, because this folder is deleted further down.
    const fs::path job = FoundInHome("output_setting.json").parent_path();
    ASSERT_FALSE(job.empty()) << "the plot kept no replot job";
    // Kept from before the export, to compare with what the import restores.
    const std::string kept = Slurp(job / "output_setting.json");

    // The setup dialog's output tab (where its label stands in the language),
    // then one archive button and the messages it shows.
    const std::string tab = std::string(R"({"dialog": "Trevani Setting Dialog", "items": [{"item": 65, "at": [)") +
                            (std::string(GetParam().language) == "ja" ? "128" : "180") + ", 10]}, ";
    // One caution dialog is answered after the export and two after the import, hence the caution
    // appended twice in the last run.
    const std::string caution = R"(, {"dialog": "Trevani Caution Dialog", "end": 1})";
    alerts = Run({seeds[0], seeds[1], "--menu", "Trevani Setup", "--answers",
                  Answers(tab + R"({"item": 105, "click": true}], "end": 2})" + caution).string()},
                 {archive});
    EXPECT_EQ(alerts, "") << output_;
    // Zip archives start with "PK", so this tells a real archive from an empty or missing file.
    EXPECT_EQ(Slurp(archive).rfind("PK", 0), 0u) << "no archive written to " << archive;

    // The job, gone here, comes back from the archive.
    fs::remove_all(job);
    alerts = Run({seeds[0], seeds[1], "--menu", "Trevani Setup", "--answers",
                  Answers(tab + R"({"item": 104, "click": true}], "end": 2})" + caution + caution).string()},
                 {archive});
    EXPECT_EQ(alerts, "") << output_;
    EXPECT_EQ(Slurp(job / "output_setting.json"), kept) << "the job did not come back from " << archive;
}

// gtest allows only letters, digits and underscores in these names, so the stem itself cannot be
// used. Its first byte is enough: the German stem starts with 'S', the Japanese one with 0xE5. The
// second case becomes "ja_German".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.language) + (info.param.stem[0] == 'S' ? "_German" : "_Japanese");
}

INSTANTIATE_TEST_SUITE_P(Names, ChosenFileNames, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
