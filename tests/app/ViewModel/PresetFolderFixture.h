// A preset folder for the colour and layer window tests: two layers, two layer
// presets that use the first (one also the second), one colour preset, a
// favourites file, and the hand-over data pointing there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Common/LogOut.h"
#include "Data/DataManager.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "Translate/LocalizationManager.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace folderfixture {

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

inline std::string Slurp(const fs::path& path) { return trvtest::ReadFile(path); }

// Maps each file name to its full contents, so comparing two snapshots shows any file that was
// added, removed or rewritten. It looks at one level only: subfolders and what they hold are left
// out.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = Slurp(e.path());
    return files;
}

// Binary mode keeps newlines exactly as given on every platform, and an existing file is replaced.
// The parent folder must already exist, because the stream creates none.
inline void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class PresetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_DATA_DIR) + "/app");
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
        // The presets sit one level below root_, so Favorite.json and DesignDataColors.json lie
        // outside this folder and a Snapshot of it doesn't include them.
        folder_ = root_.path() / "presets";
        fs::create_directories(folder_);
        // The input data is process-wide. Keeping the old pointer before swapping in a new object
        // lets TearDown put it back, even when an assertion further down ends SetUp early.
        saved_ = Data::DataManager::Instance().InputFileList;
        auto input = std::make_shared<jd::InputFileListJson>();
        input->PresetFolderPath = folder_.string();
        input->Application->MajorVersion = "5";
        input->Application->MinorVersion = "10";
        input->InputFilePaths->Favorite = (root_.path() / "Favorite.json").string();
        input->InputFilePaths->ColorList = (folder_ / "ColorList.json").string();
        input->InputFilePaths->DesignDataColors = (root_.path() / "DesignDataColors.json").string();
        Data::DataManager::Instance().InputFileList = input;

        jd::LayerListJson layers;
        for (auto [id, name] : {std::pair{"L1", "Cut"}, std::pair{"L2", "Crease"}}) {
            auto e = std::make_shared<jd::LayerList>();
            e->LayerId = id;
            e->LayerName = name;
            layers.LayerLists->push_back(e);
        }
        ASSERT_TRUE(layers.WriteToJson((folder_ / "LayerList.json").string()));
        jd::PresetNameListJson list;
        // addPreset appends through this pointer, so the vector has to exist before the first
        // call.
        list.PresetLists = std::make_shared<jd::PresetListEntries>();
        // L1 is used by "Both", "Colours" and "First", L2 by "Both" and "Second". The names are
        // deliberately not in alphabetical order, while the ids rise in list order, so a sort by
        // name is visible in the result.
        addPreset(list, "20260101000000001", "Both", Common::PresetType::Layer, {"L1", "L2"});
        addPreset(list, "20260101000000002", "Colours", Common::PresetType::Color, {"L1"});
        addPreset(list, "20260101000000003", "Second", Common::PresetType::Layer, {"L2"});
        addPreset(list, "20260101000000004", "First", Common::PresetType::Layer, {"L1"});
        ASSERT_TRUE(list.WriteToJson((folder_ / "PresetList.json").string()));
        // The colour conditions hold one fill row (C1) and one stroke row (C2). Of the layer
        // conditions, "Cut" matches the name of L1, while "Score" matches no layer in
        // LayerList.json.
        Write(root_.path() / "Favorite.json", R"({"fileVersion":"1.00","caution":0,
 "colorTool":{"colorMode":2,"favoriteList":[
   {"fillColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":255,"colorG":0,"colorB":0},"tool":"T1","condition":""}]},
 "colorCondition":{"colorMode":2,"favoriteList":[
   {"fillColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":0,"colorG":0,"colorB":255},"tool":"","condition":"C1"},
   {"strokeColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":0,"colorG":255,"colorB":0},"tool":"","condition":"C2"}]},
 "layerCondition":{"favoriteList":[{"layerName":"Cut","tool":"","condition":"C1"},{"layerName":"Score","tool":"","condition":"C2"}]}
})");
    }
    void TearDown() override {
        // The input data, text folder and culture outlive the test object, so what SetUp changed
        // would otherwise carry over into later tests of the same run.
        Data::DataManager::Instance().InputFileList = saved_;
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }
    // Writes the preset's own file, with one favourite row per layer id, then appends the matching
    // entry to the list in memory. The caller must write the list itself afterwards. If the preset
    // file can't be written, the assertion returns before the entry is added.
    void addPreset(jd::PresetNameListJson& list, const std::string& id, const std::string& name,
                   Common::PresetType type, std::vector<std::string> layers) {
        jd::PresetInfoJson preset;
        preset.Preset->PresetId = id;
        preset.Preset->PresetName = name;
        preset.Preset->FavoriteType = type;
        preset.Favorite->FavoriteList = std::make_shared<jd::PresetFavoriteRows>();
        for (const auto& l : layers) {
            auto row = std::make_shared<jd::PresetFavoriteList>();
            row->LayerId = l;
            preset.Favorite->FavoriteList->push_back(row);
        }
        ASSERT_TRUE(preset.WriteToJson((folder_ / (id + ".json")).string()));
        auto e = std::make_shared<jd::PresetListInfo>();
        e->PresetID = id;
        e->PresetName = name;
        e->PresetType = type;
        list.PresetLists->push_back(e);
    }
    // Reads the list back from disk, so it shows what was saved and not what a model holds. An
    // entry without an id appears as an empty string, which keeps positions intact.
    std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        auto list = jd::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
        for (const auto& e : *list->PresetLists) ids.push_back(e->PresetID.value_or(""));
        return ids;
    }

    trvtest::TempHome home_;
    trvtest::TempDir root_;
    fs::path folder_;
    std::shared_ptr<jd::InputFileListJson> saved_;
};

}  // namespace folderfixture
