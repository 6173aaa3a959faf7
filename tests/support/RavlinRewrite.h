// Ravlin's own ways of rewriting a preset file, driven through its view-models on
// a preset folder that holds the plug-in's files as they stand: rename, copy,
// import of an exported archive, and a save in the editor with nothing changed.
// Used by Ravlin's tests and by the tests across both programs (needs ravlin_core).
#pragma once

#include "Data/DataManager.h"
#include "JsonAccess/InputFileListJson.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/EditViewModel.h"
#include "ViewModel/PresetListModel.h"
#include "support/ReadFile.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ravlinrewrite {

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

// The plug-in's presets and replot output settings in its written form (tests/fixtures/shared),
// each with the id its file is named by in a preset folder.
struct PluginFile {
    const char* fixture;
    const char* id;
};
inline const PluginFile kPluginFiles[] = {
    {"preset_color_plugin.json", "20261218103015123"},
    {"preset_layer_plugin.json", "20261218103016001"},
    {"replot_color_plugin.json", "20261219091500250"},
    {"replot_layer_plugin.json", "20261219093000007"},
};

enum class Way {
    Rename,
    Copy,
    Import,
    EditorSave
};
inline const Way kWays[] = {Way::Rename, Way::Copy, Way::Import, Way::EditorSave};
inline const char* Name(Way way) {
    switch (way) {
        case Way::Rename: return "rename";
        case Way::Copy: return "copy";
        case Way::Import: return "import";
        case Way::EditorSave: return "editor save";
    }
    return "?";
}

inline std::string ReadText(const fs::path& path) { return trvtest::ReadFile(path); }

inline fs::path SharedFixture(const std::string& name) { return fs::path(TRV_FIXTURES_DIR) / "shared" / name; }

inline void EnsureQtCore() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// A preset folder of model type 5 with the plug-in's four files, listed, and the layers
// their layer rows name; the hand-over data points there and carries the fixtures'
// application block, so a rewrite stamps the block the files already hold. `alter`,
// when given, changes each file before it is placed.
class Folder {
  public:
    using Alter = std::function<void(nlohmann::ordered_json&)>;
    explicit Folder(fs::path folder, const Alter& alter = {}) : folder_(std::move(folder)) {
        EnsureQtCore();
        fs::create_directories(folder_);
        saved_ = Data::DataManager::Instance().InputFileList;
        auto input = std::make_shared<jd::InputFileListJson>();
        input->ModelType = static_cast<Common::ModelType>(5);
        input->Unit = Common::Unit::Millimeter;
        input->PresetFolderPath = folder_.string();
        input->Application->SoftwareName = "Illustrator";
        input->Application->SoftwareVersion = "29.1.0";
        input->Application->MajorVersion = "5";
        input->Application->MinorVersion = "10";
        input->Application->OnlineVersion = "5.10.2";
        input->InputFilePaths->MachineInfo = SharedFixture("machineinfo/TestRollMachineInfo.json").string();
        input->InputFilePaths->CutCondition = SharedFixture("handover/CutCondition.json").string();
        input->InputFilePaths->ColorList = SharedFixture("ColorList.json").string();
        Data::DataManager::Instance().InputFileList = input;

        jd::PresetNameListJson list;
        list.ModelType = input->ModelType;
        list.FileVersion = "1.00";
        list.Application = input->Application;
        list.PresetLists = std::make_shared<jd::PresetListEntries>();
        for (const auto& file : kPluginFiles) {
            const fs::path placed = folder_ / (std::string(file.id) + ".json");
            std::string text = ReadText(SharedFixture(file.fixture));
            if (alter) {
                auto doc = nlohmann::ordered_json::parse(text);
                alter(doc);
                text = doc.dump(2);
            }
            std::ofstream(placed, std::ios::binary) << text;
            placed_[file.id] = text;
            auto preset = jd::PresetInfoJson::ReadFromJson(placed.string());
            auto entry = std::make_shared<jd::PresetListInfo>();
            entry->PresetID = file.id;
            entry->PresetName = preset ? preset->Preset->PresetName : std::nullopt;
            entry->PresetType = preset ? preset->Preset->FavoriteType : Common::PresetType::Color;
            list.PresetLists->push_back(entry);
        }
        list.WriteToJson((folder_ / "PresetList.json").string());

        jd::LayerListJson layers;
        layers.ModelType = input->ModelType;
        layers.FileVersion = "1.00";
        layers.Application = input->Application;
        for (auto [id, name] :
             {std::pair{"L20261218103015124", "Cut/Through"}, std::pair{"L20261218103015125", "Crease"}}) {
            auto e = std::make_shared<jd::LayerList>();
            e->LayerId = id;
            e->LayerName = name;
            layers.LayerLists->push_back(e);
        }
        layers.WriteToJson((folder_ / "LayerList.json").string());
    }
    ~Folder() { Data::DataManager::Instance().InputFileList = saved_; }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& path() const { return folder_; }
    // A placed file as it was before any rewrite.
    nlohmann::json Placed(const std::string& id) const { return nlohmann::json::parse(placed_.at(id)); }

    // What one way of rewriting left behind: the file and the id and name it now has.
    struct Result {
        fs::path file;
        std::string id, name;
        std::string error;
    };

    // Rewrites preset `id` one way; an empty file when the way failed.
    Result Rewrite(Way way, const std::string& id) {
        Result r;
        if (way == Way::EditorSave) {
            if (SaveInEditor(id)) r.file = folder_ / (id + ".json");
        } else {
            ViewModel::MainViewModel model;
            if (!model.LoadPrisetListJson()) return r;
            const int index = IndexOf(model, id);
            if (index < 0) return r;
            auto* rows = model.ConditionPresetLists();
            const int before = rows->Count();
            bool ok = false;
            if (way == Way::Rename) {
                ok = model.PresetEdit(index, std::string("Renamed ") + id, r.error);
            } else if (way == Way::Copy) {
                ok = model.PresetDuplicate(rows->At(index)->PresetInfo(), std::string("Copy of ") + id, r.error);
            } else {
                for (int i = 0; i < rows->Count(); ++i) rows->At(i)->SetIsSelect(i == index);
                const fs::path archive = folder_.parent_path() / "presets.rvlp";
                ok = model.PresetExport(archive.string()) && model.PresetImport(archive.string(), r.error);
                fs::remove(archive);
            }
            if (!ok) return r;
            const int row = way == Way::Rename ? index : rows->Count() - 1;
            if (way != Way::Rename && rows->Count() != before + 1) return r;
            r.file = folder_ / (rows->At(row)->PresetInfo()->PresetID.value_or("") + ".json");
        }
        auto written = jd::PresetInfoJson::ReadFromJson(r.file.string());
        if (!written || !written->Preset) return Result{};
        r.id = written->Preset->PresetId.value_or("");
        r.name = written->Preset->PresetName.value_or("");
        return r;
    }

  private:
    static int IndexOf(const ViewModel::MainViewModel& model, const std::string& id) {
        for (int i = 0; i < model.ConditionPresetLists()->Count(); ++i)
            if (model.ConditionPresetLists()->At(i)->PresetInfo()->PresetID == id) return i;
        return -1;
    }

    // The editor page's opening steps, then its OK with nothing changed.
    static bool SaveInEditor(const std::string& id) {
        ViewModel::EditViewModel vm;
        vm.IsNew = false;
        vm.PresetID = id;
        vm.LoadMachineInfoJson();
        vm.LoadCutConditionJson();
        if (!vm.LoadPresetInfoJson(id) || !vm.PresetData) return false;
        vm.CompletePresetParts();
        if (vm.PresetData->Preset->FavoriteType == Common::PresetType::Layer) vm.LoadLayerListJson();
        vm.PresetType = vm.PresetData->Preset->FavoriteType;
        vm.ColorMode = vm.PresetData->Preset->ColorMode;
        vm.PresetComboSetJson();
        vm.PresetDataSetJson();
        vm.JsonSetPresetData();
        return vm.WritePresetInfoJson(id);
    }

    fs::path folder_;
    std::map<std::string, std::string> placed_;
    std::shared_ptr<jd::InputFileListJson> saved_;
};

}  // namespace ravlinrewrite
