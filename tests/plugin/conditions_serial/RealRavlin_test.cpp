// The Preset command starts the real Ravlin (offscreen Qt) on the hand-over it
// wrote. A test-only Qt plug-in loaded into Ravlin saves a screenshot, notes
// the model name the main window shows, reorders the presets through the
// page's own command and presses OK; the plug-in's reader then sees the new order.
#include "conditions/PresetListJson.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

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

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = TRV_BINARY_DIR;

// Changes each "modelType": 5 in the fixture to 0 and leaves the rest as it is. The pattern needs
// exactly one space after the colon; a fixture written with other spacing would be copied
// unchanged.
void CopyForModelZero(const std::string& fixture, const fs::path& to) {
    const std::string text = trvtest::ReadFile(fs::path(TRV_FIXTURES_DIR) / "shared" / fixture);
    std::ofstream(to, std::ios::binary) << std::regex_replace(text, std::regex("\"modelType\": 5"), "\"modelType\": 0");
}

TEST(RealRavlin, StartsOnTheHandOverShowsTheModelAndWhatItSavesIsReadBack) {
    const fs::path hook = kBuild / "tests/qtplugins/generic/libtrvravlinscript.so";
    const fs::path ravlin = kBuild / "plugins/AI29/Preset/RVL/Ravlin.app/Contents/MacOS/Ravlin";
    // A tree without Ravlin or the hook skips the test instead of failing it.
    if (!fs::exists(hook) || !fs::exists(ravlin)) GTEST_SKIP() << "Ravlin is not built in this tree";
    trvtest::TempHome home;
    trvtest::TempDir dir;
    const fs::path model = home.path() / "Tavoro/Trevani/AI29/ENGLISH/Preset/VR";
    fs::create_directories(model);
    CopyForModelZero("PresetList.json", model / "PresetList.json");
    // The file names are preset ids; the last check expects this one second in the saved list.
    CopyForModelZero("preset_color_plugin.json", model / "20261218103015123.json");
    CopyForModelZero("preset_layer_plugin.json", model / "20261218103016001.json");

    fs::create_directories(kBuild / "screenshots");
    const fs::path shot = kBuild / "screenshots/ravlin-from-preset-command.png";
    // A screenshot from an earlier run would satisfy the exists check below.
    fs::remove(shot);
    const fs::path modelName = dir / "model.txt";
    // The variables are set in this process because the host, and Ravlin through it, inherit them.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    // Qt looks for the plug-in named in the next line in the "generic" subfolder of this path,
    // which is where hook lies.
    setenv("QT_PLUGIN_PATH", (kBuild / "tests/qtplugins").c_str(), 1);
    setenv("QT_QPA_GENERIC_PLUGINS", "trvravlinscript", 1);
    setenv("TRV_RAVLIN_SCREENSHOT", shot.c_str(), 1);
    setenv("TRV_RAVLIN_MODELNAME", modelName.c_str(), 1);
    const std::string cmd = "\"" + (kBuild / "bin/arthost").string() +
                            "\" --host-version 29 --open \"" TRV_SOURCE_DIR
                            "/examples/sign.svg\" --menu \"Trevani Preset\" --alerts \"" +
                            (dir / "alerts.txt").string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    std::system(cmd.c_str());
    // Qt programs started later from this process must not load the script plug-in.
    for (const char* v : {"QT_PLUGIN_PATH", "QT_QPA_GENERIC_PLUGINS", "TRV_RAVLIN_SCREENSHOT", "TRV_RAVLIN_MODELNAME"})
        unsetenv(v);

    // Ravlin runs on after the host has ended; it quits itself after OK.
    PresetPresetListSet list;
    bool reordered = false;
    // Polls for up to 300 times 100 ms, about 30 seconds. A list that cannot be loaded yet or
    // still has another first entry just means another round.
    for (int i = 0; i < 300 && !reordered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reordered = fs::exists(modelName) && LoadPresetListJson((model / "PresetList.json").c_str(), &list) == 0 &&
                    list.presetList.size() == 2 && std::string(list.presetList[0].presetName) == "Layers";
    }
    EXPECT_TRUE(reordered) << trvtest::ReadFile(dir / "log.txt") << trvtest::ReadFile(dir / "alerts.txt");
    // The whole file is compared, so the hook must write the name without a line break.
    EXPECT_EQ(trvtest::ReadFile(modelName), "VR Series");
    EXPECT_TRUE(fs::exists(shot));
    // Fatal, because the next checks index the second entry.
    ASSERT_EQ(list.presetList.size(), 2u);
    // The quotes in the name show that escaped characters survive Ravlin's writing and the
    // plug-in's reading.
    EXPECT_STREQ(list.presetList[1].presetName, "Stickers \"A4\"");
    EXPECT_STREQ(list.presetList[1].presetId, "20261218103015123");
}

}  // namespace
