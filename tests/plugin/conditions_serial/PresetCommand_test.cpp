// The Preset command run by arthost on a plug-in folder whose Ravlin is a
// recording stub: the hand-over folder holds every file, Ravlin's classes read
// them, Ravlin gets exactly its four arguments, and a missing or broken Ravlin
// is a clear alert. Serial: a running "Ravlin.app" makes other tests' commands
// refuse.
#include "support/ReadFile.h"
#include "support/TempDir.h"

#if __has_include("JsonAccess/InputFileListJson.h")
#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "JsonAccess/FavoriteJson.h"
#include "JsonAccess/InputFileListJson.h"
#include "JsonAccess/MachineInfoJson.h"
// Starts the Preset command in arthost on a plug-in folder assembled for the test, then checks the
// files, arguments and alerts it leaves. In place of Ravlin stands a shell script that records its
// arguments, and the tests wait for that record because the script is a process of its own. The
// fixture's helpers build the folder, run arthost and give the paths below a temporary home. The
// tests compare the files by name and text, and where the JsonAccess headers can be found they
// also read them with those classes.
#define TRV_HAVE_RAVLIN_CLASSES 1
#endif

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = TRV_BINARY_DIR;

// Gives the lines without their line breaks. A file that cannot be opened gives an empty list, not
// an error.
std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The condition names of a condition file, in its order.
std::vector<std::string> ConditionNames(const fs::path& file) {
    const std::string xml = trvtest::ReadFile(file);
    // The name ends at the next tag, and the text is taken raw: an entity such as &amp; is not
    // turned into its character. The pattern is static because the iterators keep a pointer to it,
    // and so that it is built only once.
    static const std::regex name("<CutCondition>\\s*<Name>([^<]*)</Name>");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Polls up to 200 times with 50 ms between, so it gives up after about 10 seconds. The last look
// decides the result, so a file that appears during the final sleep still counts.
bool WaitFor(const fs::path& p) {
    for (int i = 0; i < 200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(p);
}

// Each test gets its own home, its own plug-in folder and a working stub before its body runs. A
// test that needs a broken Ravlin changes the stub afterwards.
class PresetCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shipped plug-in folder, with our own Ravlin in place of the real one.
        const fs::path shipped = kBuild / "plugins/AI29";
        ASSERT_TRUE(fs::exists(shipped / "TrevaniAI29.aip")) << "the plug-in is not built";
        folder_ = dir_ / "AI29";
        fs::create_directories(folder_ / "Preset");
        // Everything but Preset is linked to the built plug-in. Preset is a real folder here,
        // because the stub is written below it and through a link would land in the build folder.
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Preset") fs::create_symlink(e.path(), folder_ / e.path().filename());
        fs::copy_file(shipped / "Preset/DefaultColorList.json", folder_ / "Preset/DefaultColorList.json");
        ravlin_ = folder_ / "Preset/RVL/Ravlin.app/Contents/MacOS/Ravlin";
        fs::create_directories(ravlin_.parent_path());
        WriteStub("");
    }

    // Records its arguments, then runs `extra` (shell) and ends.
    void WriteStub(const std::string& extra) {
        // The script prints each argument on its own line, so a path with blanks stays one entry.
        // It writes to args.part and renames it to args.txt as the last step, so a test that sees
        // args.txt finds it complete.
        std::ofstream(ravlin_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir_ / "args.part").string() << "\"\n"
                               << extra << "\nmv \"" << (dir_ / "args.part").string() << "\" \""
                               << (dir_ / "args.txt").string() << "\"\n";
        // A newly written file is normally not executable, so the owner's execute permission has
        // to be added before the script can be started.
        fs::permissions(ravlin_, fs::perms::owner_all);
    }

    // Runs arthost on the assembled folder with one menu option for each entry, and sends its
    // output to the log file. Gives the exit code, or -1 when the process did not exit normally.
    int Arthost(const std::vector<std::string>& menus) {
        std::string cmd = "\"" + (kBuild / "bin/arthost").string() + "\" --plugin \"" +
                          (folder_ / "TrevaniAI29.aip").string() +
                          "\" --pref Setup=true --pref VersionNumber=string:5.10"  // past the introduction
                          " --open \"" TRV_SOURCE_DIR "/examples/sign.svg\"";
        for (const auto& m : menus) cmd += " --menu \"" + m + "\"";
        cmd += " --alerts \"" + (dir_ / "alerts.txt").string() + "\" > \"" + (dir_ / "log.txt").string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Work() const { return home_.path() / "Tavoro/Trevani/AI29/ENGLISH"; }
    // The folder that receives the files for Ravlin. The tests use it both to plant files before a
    // start and to look at the result.
    fs::path HandOver() const { return Work() / "Preset/PresetSettingTemp"; }

    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    fs::path folder_, ravlin_;
};

TEST_F(PresetCommand, HandsOverEveryFileAndStartsRavlinWithItsFourArguments) {
    // A stale file of an earlier start must not survive.
    fs::create_directories(HandOver());
    std::ofstream(HandOver() / "Stale.json") << "{}";
    ASSERT_EQ(Arthost({"Trevani Preset"}), 0) << trvtest::ReadFile(dir_ / "log.txt");
    // arthost may have ended before the stub has written its record, so the test waits instead of
    // looking once.
    ASSERT_TRUE(WaitFor(dir_ / "args.txt"))
        << trvtest::ReadFile(dir_ / "log.txt") << trvtest::ReadFile(dir_ / "alerts.txt");
    const fs::path input = HandOver() / "RavlinInput.json";
    // Compared as a whole list, so an extra, missing or reordered argument fails as well as a
    // wrong one.
    EXPECT_EQ(Lines(dir_ / "args.txt"), (std::vector<std::string>{"-m", "rvl", "-f", input.string()}));
    EXPECT_FALSE(fs::exists(HandOver() / "Stale.json"));
    for (const char* f : {"RavlinInput.json", "CutCondition.json", "DesignDataColors.json", "VRSeriesMachineInfo.json"})
        EXPECT_TRUE(fs::exists(HandOver() / f)) << f;
    EXPECT_FALSE(fs::exists(HandOver() / "Favorite.json"));  // no favourite file yet
    EXPECT_TRUE(fs::exists(Work() / "Preset/ColorList.json"));
    EXPECT_TRUE(fs::is_directory(Work() / "Preset/VR"));
#ifdef TRV_HAVE_RAVLIN_CLASSES
    namespace jd = JsonAccess::Data;
    auto list = jd::InputFileListJson::ReadFromJson(input.string());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->PresetFolderPath.value_or(""), (Work() / "Preset/VR").string());
    // The member is present but empty when there is no favourite file; the fallback x would show
    // that it is missing.
    EXPECT_EQ(list->InputFilePaths->Favorite.value_or("x"), "");
    EXPECT_EQ(list->InputFilePaths->ColorList.value_or(""), (Work() / "Preset/ColorList.json").string());
    EXPECT_TRUE(jd::CutConditionJson::ReadFromJson(list->InputFilePaths->CutCondition.value_or("")));
    auto colours = jd::DesignDataColorsJson::ReadFromJson(list->InputFilePaths->DesignDataColors.value_or(""));
    ASSERT_TRUE(colours);
    EXPECT_FALSE(colours->ColorSet->empty());
    EXPECT_TRUE(jd::MachineInfoJson::ReadFromJson(list->InputFilePaths->MachineInfo.value_or("")));
#endif

    // An edited colour list is never overwritten by a later start.
    std::ofstream(Work() / "Preset/ColorList.json") << "{\"edited\": true}";
    // Removed so that the next wait sees the record of the second start and not the one left by
    // the first.
    fs::remove(dir_ / "args.txt");
    ASSERT_EQ(Arthost({"Trevani Preset"}), 0);
    ASSERT_TRUE(WaitFor(dir_ / "args.txt"));
    EXPECT_EQ(trvtest::ReadFile(Work() / "Preset/ColorList.json"), "{\"edited\": true}");
}

TEST_F(PresetCommand, AMissingOrNotExecutableRavlinIsAClearAlertAfterTheFilesAreWritten) {
    // Takes away the execute permission but leaves the file in place, so this is the case of a
    // Ravlin that exists and cannot be run. The missing file is tried further down.
    fs::permissions(ravlin_, fs::perms::owner_read | fs::perms::owner_write);
    Arthost({"Trevani Preset"});
    std::string alerts = trvtest::ReadFile(dir_ / "alerts.txt");
    EXPECT_NE(alerts.find("Ravlin could not be started"), std::string::npos) << alerts;
    EXPECT_NE(alerts.find(ravlin_.string()), std::string::npos) << alerts;
    // The hand-over files are written before the start is tried, so they are there even though the
    // start failed.
    EXPECT_TRUE(fs::exists(HandOver() / "RavlinInput.json"));
    fs::remove(ravlin_);
    Arthost({"Trevani Preset"});
    EXPECT_NE(trvtest::ReadFile(dir_ / "alerts.txt").find("Ravlin could not be started"), std::string::npos);
}

TEST_F(PresetCommand, AHandOverFolderThatCannotBeMadeIsAClearAlert) {
    fs::create_directories(Work() / "Preset");
    // A plain file takes the name of the hand-over folder, so the folder cannot be created. Its
    // parent is made first, since opening a stream does not create folders.
    std::ofstream(HandOver()) << "a file where the folder goes";
    Arthost({"Trevani Preset"});
    const std::string alerts = trvtest::ReadFile(dir_ / "alerts.txt");
    EXPECT_NE(alerts.find("PresetSettingTemp"), std::string::npos) << alerts;
    EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
}

#ifdef TRV_HAVE_RAVLIN_CLASSES
// Reads the names back in file order. An unreadable file gives a single marker entry, so a failed
// comparison shows the reason and is not mistaken for an empty list.
std::vector<std::string> HandedOverNames(const fs::path& file) {
    std::vector<std::string> names;
    auto read = JsonAccess::Data::CutConditionJson::ReadFromJson(file.string());
    if (!read) return {"(unreadable)"};
    for (const auto& c : *read->CutConditions) names.push_back(c->Name.value_or(""));
    return names;
}

TEST_F(PresetCommand, HandsOverTheModelsConditionNamesFromTheShippedFileThenTheUsersFile) {
    const fs::path shipped = fs::path(TRV_DATA_DIR) / "plugin/Media/DefaultVRCutCondition.xml";
    const std::vector<std::string> expected = ConditionNames(shipped);
    // Guards the comparisons below: if the pattern found nothing in the shipped file, two empty
    // lists would count as equal.
    ASSERT_GT(expected.size(), 2u);
    ASSERT_EQ(Arthost({"Trevani Preset"}), 0) << trvtest::ReadFile(dir_ / "log.txt");
    ASSERT_TRUE(WaitFor(dir_ / "args.txt"));
    EXPECT_EQ(HandedOverNames(HandOver() / "CutCondition.json"), expected);
    // The user's file was made from the shipped one.
    const fs::path user = Work() / "CurrentVRCutCondition.xml";
    ASSERT_TRUE(fs::exists(user));
    EXPECT_EQ(ConditionNames(user), expected);

    // Once the user has a file of their own, its names are handed over.
    std::string mine = trvtest::ReadFile(shipped);
    // The 18 is the length of the text being replaced: 6 for the opening tag, 5 for Vinyl and 7
    // for the closing tag. If the shipped file lacked that name, replace would throw, as find
    // would give a position past the end.
    mine.replace(mine.find("<Name>Vinyl</Name>"), 18, "<Name>My Vinyl &amp; Co</Name>");
    std::ofstream(user, std::ios::binary | std::ios::trunc) << mine;
    fs::remove(dir_ / "args.txt");
    ASSERT_EQ(Arthost({"Trevani Preset"}), 0);
    ASSERT_TRUE(WaitFor(dir_ / "args.txt"));
    std::vector<std::string> edited = expected;
    // Vinyl is expected to be the first shipped condition. The ampersand is plain here because the
    // entity in the XML has to be decoded on its way into the JSON file.
    edited[0] = "My Vinyl & Co";
    EXPECT_EQ(HandedOverNames(HandOver() / "CutCondition.json"), edited);
}

// A favourite file is placed in the user's folder before the start, and its four lists, by colour
// or layer and by tool or condition, are checked one after the other in the file handed over.
TEST_F(PresetCommand, HandsOverTheFavouritesOfTheUsersFavouriteFile) {
    fs::create_directories(Work());
    fs::copy_file(fs::path(TRV_FIXTURES_DIR) / "conditions/VRFavoriteCondition.xml",
                  Work() / "VRFavoriteCondition.xml");
    ASSERT_EQ(Arthost({"Trevani Preset"}), 0) << trvtest::ReadFile(dir_ / "log.txt");
    ASSERT_TRUE(WaitFor(dir_ / "args.txt")) << trvtest::ReadFile(dir_ / "alerts.txt");
    namespace jd = JsonAccess::Data;
    auto list = jd::InputFileListJson::ReadFromJson((HandOver() / "RavlinInput.json").string());
    ASSERT_TRUE(list);
    // With a favourite file present, the input file has to name the path of the JSON made from it,
    // where the first test finds an empty string.
    EXPECT_EQ(list->InputFilePaths->Favorite.value_or(""), (HandOver() / "Favorite.json").string());
    auto f = jd::FavoriteJson::ReadFromJson((HandOver() / "Favorite.json").string());
    ASSERT_TRUE(f) << trvtest::ReadFile(HandOver() / "Favorite.json");
    ASSERT_EQ(f->ColorTool->FavoriteList->size(), 1u);
    const auto& tool = *f->ColorTool->FavoriteList->front();
    EXPECT_EQ(tool.Tool.value_or(""), "CT2");
    EXPECT_EQ(tool.FillColor->ColorM, 100);
    EXPECT_EQ(tool.StrokeColor->ColorR, 255);
    ASSERT_EQ(f->ColorCondition->FavoriteList->size(), 1u);
    const auto& media = *f->ColorCondition->FavoriteList->front();
    EXPECT_EQ(media.Condition.value_or(""), "Reflective Film");
    EXPECT_TRUE(media.FillColor->IsCustomColor);
    EXPECT_EQ(media.FillColor->ColorName.value_or(""), "Spot Gold");
    ASSERT_EQ(f->LayerTool->FavoriteList->size(), 1u);
    EXPECT_EQ(f->LayerTool->FavoriteList->front()->LayerName.value_or(""), "Cut Layer");
    EXPECT_EQ(f->LayerTool->FavoriteList->front()->Tool.value_or(""), "Pen");
    // Two entries here, and the second one is checked, so this list also shows that more than the
    // first row is carried over.
    ASSERT_EQ(f->LayerCondition->FavoriteList->size(), 2u);
    EXPECT_EQ((*f->LayerCondition->FavoriteList)[1]->LayerName.value_or(""), "Through");
    EXPECT_EQ((*f->LayerCondition->FavoriteList)[1]->Condition.value_or(""), "Paper 120g");
}
#endif

}  // namespace
