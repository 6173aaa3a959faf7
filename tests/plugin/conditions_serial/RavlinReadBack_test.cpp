// What the plug-in does once Ravlin has ended: a stub Ravlin copies prepared
// files into the model's preset folder and exits with a chosen status; the
// next command's check reads the lists back, or alerts and keeps the lists
// the plug-in had. Serial: the stub runs as "Ravlin.app".
#include "../conditions/ConditionsFixture.h"

#include "conditions/CallRavlin.h"
#include "conditions/PresetListJson.h"
#include "conditions/PresetJson.h"
#include "core/Language.h"

#include <AIUser.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test fills the prepared folder, lets a shell script copy it into the model folder in place
// of Ravlin, and then compares the lists in g->Preset with the "Before" and "Old layer" entries
// that SetUp puts there.
class RavlinReadBack : public condtest::ConditionsTest {
  protected:
    void SetUp() override {
        condtest::ConditionsTest::SetUp();
        savedUser_ = sAIUser;
        // The suite pointer is global, so it is saved first and restored in TearDown. Otherwise
        // later tests in this process would go on using a pointer taken from this test's host.
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        std::vector<LanguageEntry> entries;
        // The alert checks search for English wording such as "were not changed", so the texts
        // must be loaded. A failure here ends SetUp and gtest skips the test body, but TearDown
        // still runs, which is why savedUser_ is set earlier.
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries),
                  0);
        SetLanguageTable(entries);
        model_ = home_->path() / "models/VR";
        prepared_ = home_->path() / "prepared";
        fs::create_directories(model_);
        fs::create_directories(prepared_);
        std::strcpy(g->Preset.presetFolderPath, model_.c_str());
        std::strcpy(g->Preset.inputFilePath, (home_->path() / "RavlinInput.json").c_str());
        // Only the parent folder is created here; RunRavlin writes the script itself, with the
        // exit status of the case.
        ravlin_ = plugins_->path() / "Preset/RVL/Ravlin.app/Contents/MacOS/Ravlin";
        fs::create_directories(ravlin_.parent_path());

        // What the plug-in has before Ravlin runs.
        PresetPresetList old;
        // The ids and names differ from those in the prepared files, so the names alone show
        // whether a list was replaced or kept.
        std::strcpy(old.presetId, "20260101000000000");
        std::strcpy(old.presetName, "Before");
        g->Preset.presetListSet.presetList = {old};
        PresetLayerList layer;
        std::strcpy(layer.layerId, "L20260101000000000");
        std::strcpy(layer.layerName, "Old layer");
        g->Preset.layerListSet.layerList = {layer};
    }
    void TearDown() override {
        sAIUser = savedUser_;
        FreeLanguageTable();
        condtest::ConditionsTest::TearDown();
    }

    // A good preset, its list entry and a layer list, as Ravlin would leave them.
    void PrepareGoodFiles() {
        PresetSet preset;
        std::strcpy(preset.preset.presetId, "20261219101010123");
        std::strcpy(preset.preset.presetName, "After");
        // The file is named after the preset's id, which is how a list entry leads to its preset
        // file.
        ASSERT_EQ(OutputPresetJson((prepared_ / "20261219101010123.json").c_str(), &preset), 0);
        // The list writers take only a path and write what g->Preset holds. The current lists are
        // therefore set aside, swapped for the new ones while writing, and put back, so that a
        // test still starts from "Before" and "Old layer".
        PresetPresetListSet saved = g->Preset.presetListSet;
        PresetLayerListSet savedLayers = g->Preset.layerListSet;
        PresetPresetList entry;
        std::strcpy(entry.presetId, "20261219101010123");
        std::strcpy(entry.presetName, "After");
        g->Preset.presetListSet.presetList = {entry};
        ASSERT_EQ(OutputPresetListJson((prepared_ / "PresetList.json").c_str()), 0);
        PresetLayerList layer;
        std::strcpy(layer.layerId, "L20261219101010124");
        std::strcpy(layer.layerName, "New layer");
        g->Preset.layerListSet.layerList = {layer};
        ASSERT_EQ(OutputLayerListJson((prepared_ / "LayerList.json").c_str()), 0);
        g->Preset.presetListSet = saved;
        g->Preset.layerListSet = savedLayers;
    }

    // Starts the stub, waits (bounded) for it to end, then runs the check.
    void RunRavlin(int status) {
        // The script copies before it exits, so even a failing status leaves the new files in the
        // model folder. The stars stay outside the quotes so that the shell expands them. The
        // stream is a temporary and closes at the end of the statement, so the script is complete
        // before it is started.
        std::ofstream(ravlin_) << "#!/bin/sh\ncp \"" << prepared_.string() << "\"/* \"" << model_.string()
                               << "\"/ 2>/dev/null\nexit " << status << "\n";
        // A file made by ofstream has no execute permission, and the script could not be started
        // without it.
        fs::permissions(ravlin_, fs::perms::owner_all);
        ASSERT_EQ(ShowRavlin(), 0);
        // At most 400 waits of 25 ms, so about 10 seconds before the test gives up.
        for (int i = 0; i < 400 && IsRavlinSessionRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_FALSE(IsRavlinSessionRunning()) << "the stub did not end";
        EXPECT_TRUE(CheckRavlinEnded());
        EXPECT_FALSE(CheckRavlinEnded()) << "an ended run is handled once";
    }

    // Puts a line break after each alert text, so an empty result means that no alert was shown.
    std::string Alerts() const {
        std::string all;
        for (const auto& a : host_->alerts()) all += a.text + "\n";
        return all;
    }
    std::vector<std::string> PresetNames() const {
        std::vector<std::string> names;
        for (const auto& e : g->Preset.presetListSet.presetList) names.push_back(e.presetName);
        return names;
    }
    std::vector<std::string> LayerNames() const {
        std::vector<std::string> names;
        for (const auto& e : g->Preset.layerListSet.layerList) names.push_back(e.layerName);
        return names;
    }

    const AIUserSuite* savedUser_ = nullptr;
    fs::path model_, prepared_, ravlin_;
};

// PrepareGoodFiles puts the old lists back, so "After" and "New layer" can only have come from the
// files read after the run.
TEST_F(RavlinReadBack, AGoodRunIsReadBackWithoutAnAlert) {
    PrepareGoodFiles();
    RunRavlin(0);
    EXPECT_EQ(Alerts(), "");
    EXPECT_EQ(PresetNames(), std::vector<std::string>{"After"});
    EXPECT_EQ(LayerNames(), std::vector<std::string>{"New layer"});
}

// Presets and layers are kept or replaced separately. A failing exit keeps both, a bad preset list
// or preset file keeps the presets but still takes the new layers, and a bad layer list keeps the
// old layers.
TEST_F(RavlinReadBack, AFailedRunOrABadFileAlertsAndKeepsWhatThePluginHad) {
    struct Case {
        const char* what;
        int status;
        std::function<void(const fs::path&)> spoil;  // applied to the prepared files
        // A part of the alert text that identifies the cause: the status, the file name, or the
        // name of the listed preset.
        const char* alert;
        bool layersKept;
    } cases[] = {
        {"failing exit", 3, [](const fs::path&) {}, "status 3", true},
        {"malformed preset list", 0,
         [](const fs::path& p) { condtest::WriteBytes(p / "PresetList.json", "{\"presetList\": [1, 2"); },
         "PresetList.json", false},
        {"listed preset missing", 0, [](const fs::path& p) { fs::remove(p / "20261219101010123.json"); }, "After",
         false},
        {"preset id that is no file name", 0,
         [](const fs::path& p) {
             // Only the id is changed, into a relative path that climbs out of the model folder.
             // The name stays "After", so the alert can still name the preset. If the id were not
             // in the text, replace would throw instead of leaving the file good.
             std::string list = condtest::ReadBytes(p / "PresetList.json");
             list.replace(list.find("20261219101010123"), 17, "../../../etc/pass");
             condtest::WriteBytes(p / "PresetList.json", list);
         },
         "After", false},
        {"malformed layer list", 0, [](const fs::path& p) { condtest::WriteBytes(p / "LayerList.json", "[]"); },
         "LayerList.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied for each case. A preset file copied by an earlier case would
        // otherwise still be in the model folder, and the "listed preset missing" case would find
        // it.
        fs::remove_all(model_);
        fs::create_directories(model_);
        fs::remove_all(prepared_);
        fs::create_directories(prepared_);
        PrepareGoodFiles();
        // Spoiling comes after the good files are written and before the stub copies them, so each
        // case differs from a good run in one point.
        c.spoil(prepared_);
        host_->clearAlerts();
        const auto layersBefore = LayerNames();
        RunRavlin(c.status);
        EXPECT_NE(Alerts().find(c.alert), std::string::npos) << Alerts();
        EXPECT_NE(Alerts().find("were not changed"), std::string::npos) << Alerts();
        if (std::string(c.what) != "malformed layer list") {
            EXPECT_EQ(PresetNames(), std::vector<std::string>{"Before"});
        }
        if (c.layersKept) EXPECT_EQ(LayerNames(), layersBefore);
        else EXPECT_EQ(LayerNames(), std::vector<std::string>{"New layer"});
        // Put the earlier state back for the next case.
        PresetPresetList old;
        std::strcpy(old.presetId, "20260101000000000");
        std::strcpy(old.presetName, "Before");
        g->Preset.presetListSet.presetList = {old};
        PresetLayerList layer;
        std::strcpy(layer.layerId, "L20260101000000000");
        std::strcpy(layer.layerName, "Old layer");
        // Some cases leave "New layer" in memory. Without this reset, layersBefore in the last
        // case would equal the prepared list, and kept and replaced layers would look the same.
        g->Preset.layerListSet.layerList = {layer};
    }
}

}  // namespace
