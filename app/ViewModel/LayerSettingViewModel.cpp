// The layer list model: the layer file and the rows kept in step, adding,
// renaming and deleting layers, the presets marked with a deleted layer, and
// the layers and layer preset a favourites import creates.
#include "ViewModel/LayerSettingViewModel.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "ViewModel/PresetFolder.h"

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

namespace ViewModel {

namespace {
std::string layerListPath() { return (fs::path(PresetFolder::Folder()) / "LayerList.json").string(); }
// The error_code overload turns a file system error into false instead of an exception.
bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}
bool hasEntries(const std::shared_ptr<jd::LayerFavorite>& group) {
    return group && group->FavoriteList && !group->FavoriteList->empty();
}
}  // namespace

// The data objects start out empty but non-null, because methods such as LayerAdd and
// FindPresetIdsForLayer dereference them even if nothing was loaded.
LayerSettingViewModel::LayerSettingViewModel(QObject* parent)
    : QObject(parent),
      LayerListData(std::make_shared<jd::LayerListJson>()),
      PresetNameListData(std::make_shared<jd::PresetNameListJson>()),
      PresetInfoData(std::make_shared<jd::PresetInfoJson>()),
      FavoriteData(std::make_shared<jd::FavoriteJson>()),
      CreatePresetData(std::make_shared<jd::PresetInfoJson>()),
      layerLists_(new ObjectList(this)) {}

void LayerSettingViewModel::SetModelName(const std::string& name) {
    if (name == modelName_) return;
    modelName_ = name;
    emit ModelNameChanged();
}

// A missing file returns false and leaves the current entries and rows as they were. Once the file
// exists the result is true, even when it yields no layers.
bool LayerSettingViewModel::LoadLayerDataJson() {
    const std::string path = layerListPath();
    if (!exists(path)) return false;
    auto read = jd::LayerListJson::ReadFromJson(path);
    // A file that reads as nothing is kept as an empty list, so OK can still write.
    LayerListData = read ? read : std::make_shared<jd::LayerListJson>();
    layerLists_->Clear();
    if (!LayerListData->LayerLists) return true;
    for (const auto& entry : *LayerListData->LayerLists) {
        // With entries A, null, B the rows become A at 0 and B at 1. The erase after the loop
        // moves entry B to 1 as well, which LayerEdit and DeleteLayer depend on.
        if (!entry) continue;
        auto* row = new LayerList;
        row->SetLayerName(entry->LayerName.value_or(""));
        row->LayerId = entry->LayerId.value_or("");
        layerLists_->Append(row);
    }
    // Rows and entries must match index by index; absent entries have no row.
    LayerListData->LayerLists->erase(
        std::remove(LayerListData->LayerLists->begin(), LayerListData->LayerLists->end(), nullptr),
        LayerListData->LayerLists->end());
    return true;
}

bool LayerSettingViewModel::LoadPresetNameListDataJson() {
    const std::string path = PresetFolder::PresetListPath();
    if (!exists(path)) return false;
    auto read = jd::PresetNameListJson::ReadFromJson(path);
    PresetNameListData = read ? read : std::make_shared<jd::PresetNameListJson>();
    return true;
}

// Unlike the other loaders, this one puts no empty object in place of an unreadable file:
// PresetInfoData is then null and the result false, so callers must check the result before using
// it. A missing file leaves the previously loaded preset in place.
bool LayerSettingViewModel::LoadPresetInfoDataJson(const std::string& presetId) {
    const std::string path = PresetFolder::PresetPath(presetId);
    if (!exists(path)) return false;
    PresetInfoData = jd::PresetInfoJson::ReadFromJson(path);
    return PresetInfoData != nullptr;
}

bool LayerSettingViewModel::LoadFavoriteDataJson() {
    const std::string path = PresetFolder::FavoritePath();
    if (!exists(path)) return false;
    auto read = jd::FavoriteJson::ReadFromJson(path);
    FavoriteData = read ? read : std::make_shared<jd::FavoriteJson>();
    return true;
}

// This reloads FavoriteData from disk as a side effect, and CreatePreset later builds its rows
// from that same object.
bool LayerSettingViewModel::IsLayerFavoriteLoad() {
    if (!LoadFavoriteDataJson()) return false;
    return hasEntries(FavoriteData->LayerTool) || hasEntries(FavoriteData->LayerCondition);
}

bool LayerSettingViewModel::WriteLayerDataJson() {
    std::error_code ec;
    const std::string folder = PresetFolder::Folder();
    // A failure to create the folder is not reported here; the return value comes from the write
    // below.
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    PresetFolder::Stamp(*LayerListData);
    return LayerListData->WriteToJson(layerListPath());
}

bool LayerSettingViewModel::WritePresetNameListDataJson() { return PresetFolder::WritePresetList(*PresetNameListData); }

// Row and entry get the same id and both go to the end, which keeps the two lists aligned. The
// change is in memory until WriteLayerDataJson. Names already in use are not rejected here;
// FavoriteLayerAdd does its own lookup first.
bool LayerSettingViewModel::LayerAdd(const std::string& name) {
    if (name.empty()) return false;
    const std::string id = Common::PresetUtility::MakeLayerIDString();
    auto* row = new LayerList;
    row->SetLayerName(name);
    row->LayerId = id;
    layerLists_->Append(row);
    if (!LayerListData->LayerLists)
        LayerListData->LayerLists = std::make_shared<std::vector<std::shared_ptr<jd::LayerList>>>();
    auto entry = std::make_shared<jd::LayerList>();
    entry->LayerId = id;
    entry->LayerName = name;
    LayerListData->LayerLists->push_back(entry);
    return true;
}

bool LayerSettingViewModel::LayerEdit(const std::string& name, const std::string& layerId) {
    if (name.empty()) return false;
    int index = -1;
    if (!GetLayerListIndexByLayerID(layerId, index)) return false;
    Row(index)->SetLayerName(name);
    // The row's index is used directly on the entries, so this relies on both lists having the
    // same order.
    if (LayerListData->LayerLists && index < static_cast<int>(LayerListData->LayerLists->size()))
        (*LayerListData->LayerLists)[static_cast<std::size_t>(index)]->LayerName = name;
    return true;
}

// One index serves both lists: deleting the second of A, B, C removes row 1 and then entry 1.
// Presets that use the layer are not touched here; they are found with FindPresetIdsForLayer and
// marked with AddDeletePresetIDList.
bool LayerSettingViewModel::DeleteLayer(const std::string& layerId) {
    int index = -1;
    if (!GetLayerListIndexByLayerID(layerId, index)) return false;
    layerLists_->RemoveAt(index);
    if (LayerListData->LayerLists && index < static_cast<int>(LayerListData->LayerLists->size()))
        LayerListData->LayerLists->erase(LayerListData->LayerLists->begin() + index);
    return true;
}

// The first match wins. When nothing matches, index keeps the caller's value.
bool LayerSettingViewModel::GetLayerListIndexByLayerID(const std::string& layerId, int& index) const {
    for (int i = 0; i < layerLists_->Count(); ++i) {
        if (Row(i)->LayerId == layerId) {
            index = i;
            return true;
        }
    }
    return false;
}

bool LayerSettingViewModel::MakeErrNameList(std::vector<std::string>& names) const {
    std::vector<std::string> list;
    for (int i = 0; i < layerLists_->Count(); ++i) list.push_back(Row(i)->LayerName());
    names = std::move(list);
    return true;
}

bool LayerSettingViewModel::FavoriteLayerAdd(const std::vector<std::string>& names) {
    if (names.empty()) return false;
    for (const auto& name : names) {
        std::string id;
        // LayerAdd extends the same LayerListData that is searched here, so a name repeated within
        // the import is found on its second turn and not added again.
        if (Common::PresetUtility::GetLayerIDByName(name, id, LayerListData.get())) continue;
        // The pause keeps successive id requests at least a millisecond apart.
        if (LayerAdd(name)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Puts the entries into the order of the rows, matching by id. With entries A, B, C and rows C, A,
// B the entries end up as C, A, B. An entry whose id has no row is dropped, and a row without an
// entry adds none. Clones replace the old entries, so pointers to those no longer refer to the
// list's content. An empty list returns false and changes nothing.
bool LayerSettingViewModel::UpdateLayerListJson() {
    if (!LayerListData->LayerLists || LayerListData->LayerLists->empty()) return false;
    std::vector<std::shared_ptr<jd::LayerList>> snapshot;
    for (const auto& e : *LayerListData->LayerLists) snapshot.push_back(e->Clone());
    LayerListData->LayerLists->clear();
    for (int i = 0; i < layerLists_->Count(); ++i) {
        for (const auto& e : snapshot) {
            if (e->LayerId.value_or("") == Row(i)->LayerId) {
                LayerListData->LayerLists->push_back(e);
                break;
            }
        }
    }
    return true;
}

// Each preset is read from disk into PresetInfoData, which is overwritten on the way: afterwards
// it holds whatever the last load left, possibly null. Presets already marked for deletion are
// skipped before reading, and those that cannot be loaded are passed over, so true does not mean
// that every preset was examined.
bool LayerSettingViewModel::FindPresetIdsForLayer(const std::string& layerId, std::vector<std::string>& presetIds) {
    presetIds.clear();
    if (!PresetNameListData->PresetLists) return true;
    for (const auto& entry : *PresetNameListData->PresetLists) {
        if (!entry) continue;
        const std::string id = entry->PresetID.value_or("");
        if (CheckDeletePresetIDList(id)) continue;
        if (!LoadPresetInfoDataJson(id)) continue;
        const auto& preset = PresetInfoData->Preset;
        if (!preset || preset->FavoriteType != Common::PresetType::Layer) continue;
        const auto& favourite = PresetInfoData->Favorite;
        if (!favourite || !favourite->FavoriteList) continue;
        for (const auto& row : *favourite->FavoriteList) {
            if (row && row->LayerId.value_or("") == layerId) {
                presetIds.push_back(id);
                // One matching row is enough; stopping here keeps a preset that uses the layer
                // several times from being listed once per row.
                break;
            }
        }
    }
    return true;
}

// This only marks presets; the deletion happens in ExecutDeletePresetIDList. Ids are appended
// without a check for duplicates.
bool LayerSettingViewModel::AddDeletePresetIDList(const std::vector<std::string>& presetIds) {
    DeletePresetIDList.insert(DeletePresetIDList.end(), presetIds.begin(), presetIds.end());
    return true;
}

bool LayerSettingViewModel::CheckDeletePresetIDList(const std::string& presetId) const {
    return std::find(DeletePresetIDList.begin(), DeletePresetIDList.end(), presetId) != DeletePresetIDList.end();
}

bool LayerSettingViewModel::ExecutDeletePresetIDList() {
    // Nothing marked counts as success, and no preset function is called.
    if (DeletePresetIDList.empty()) return true;
    return DeletePreset(DeletePresetIDList);
}

bool LayerSettingViewModel::DeletePreset(const std::vector<std::string>& presetIds) {
    return PresetFolder::DeletePresets(presetIds, *PresetNameListData);
}

// Builds a layer preset from the loaded favourites. FavoriteData must be loaded and the named
// layers must already be in LayerListData, so FavoriteLayerAdd has to run first: rows store layer
// ids, while favourites carry only names.
bool LayerSettingViewModel::CreatePreset(Common::ConditionSelectType kind) {
    CreatePresetData = std::make_shared<jd::PresetInfoJson>();
    auto& preset = *CreatePresetData;
    std::string name = Common::TextLookup::GetString("AutoCreatePresetName");
    Common::PresetUtility::GetOriginalPresetName(name, PresetNameListData.get());
    preset.Preset->PresetName = name;
    preset.Preset->PresetId = Common::PresetUtility::MakeDateIDString();
    preset.CutSetting->IsSetCutSetting = false;
    preset.Preset->FavoriteType = Common::PresetType::Layer;
    preset.Favorite->FavoriteConditionSelect = kind;
    if (!preset.Favorite->FavoriteList) preset.Favorite->FavoriteList = std::make_shared<jd::PresetFavoriteRows>();
    const bool tools = kind == Common::ConditionSelectType::Tool;
    const auto& group = tools ? FavoriteData->LayerTool : FavoriteData->LayerCondition;
    if (group && group->FavoriteList) {
        for (const auto& favourite : *group->FavoriteList) {
            if (!favourite) continue;
            std::string id;
            Common::PresetUtility::GetLayerIDByName(favourite->LayerName.value_or(""), id, LayerListData.get());
            auto row = std::make_shared<jd::PresetFavoriteList>();
            row->LayerId = id;
            // Only the field that fits the kind is copied; the other becomes an empty string, not
            // an absent value. For the Tool kind, a favourite with tool "T1" and condition "C1"
            // gives Tool "T1" and Condition "".
            row->Tool = tools ? favourite->Tool.value_or("") : std::string();
            row->Condition = tools ? std::string() : favourite->Condition.value_or("");
            preset.Favorite->FavoriteList->push_back(row);
        }
    }
    const std::string presetId =
        PresetFolder::WriteNewPreset(preset, Common::PresetType::Layer, name, *PresetNameListData);
    // An empty id means the preset was not written. Only written presets are remembered, so that
    // DeleteFavoriteImportPreset can take them back.
    if (presetId.empty()) return false;
    FavoriteImportPresetIDList.push_back(presetId);
    return true;
}

bool LayerSettingViewModel::DeleteFavoriteImportPreset() {
    if (FavoriteImportPresetIDList.empty()) return true;
    // The list file was not written while the window was open: it still lacks
    // these presets, and rewriting it would change a file the user never touched.
    return PresetFolder::DeletePresets(FavoriteImportPresetIDList, *PresetNameListData, false);
}

}  // namespace ViewModel
