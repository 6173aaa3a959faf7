// The main view-model's archive operations: export of the selected presets with
// the layer list, and import of such an archive under new ids and unique names,
// re-linking layer presets to the folder's layers by layer name.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "Common/Const.h"
#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Common/ZipFolder.h"
#include "Data/DataManager.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/SchemaVersion.h"
#include "ViewModel/PresetListModel.h"

namespace fs = std::filesystem;

namespace ViewModel {

namespace {

using JsonAccess::Data::LayerListJson;
using JsonAccess::Data::PresetInfoJson;

const std::string LayerListFile(Common::Const::LayerListFileName);

// A missing version counts as 0. One that is no number cannot be known to be
// older, so it is refused like a newer one rather than rewritten in our format.
bool newerThanSupported(const std::optional<std::string>& version) {
    if (!version) return false;
    return JsonAccess::CheckSchemaVersion(version) != JsonAccess::SchemaCheck::Supported;
}

void removeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) Common::LogOut::Instance().LogError("could not remove " + folder.string() + ": " + ec.message());
}

fs::path freshFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::shared_ptr<LayerListJson> readLayerList(const fs::path& path) {
    auto list = LayerListJson::ReadFromJson(path.string());
    if (!list) throw std::runtime_error("unreadable layer list " + path.string());
    return list;
}

void pauseForTheClock() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The archive's layer ids of a layer preset's favourites become the folder's ids
// of layers with the same names; a layer the folder lacks is added once.
void relinkLayers(PresetInfoJson& preset, const LayerListJson& archiveLayers, LayerListJson& localLayers) {
    if (!preset.Favorite || !preset.Favorite->FavoriteList) return;
    for (const auto& favourite : *preset.Favorite->FavoriteList) {
        if (!favourite || !favourite->LayerId) continue;
        std::string name;
        if (!Common::PresetUtility::GetLayerNameById(*favourite->LayerId, name, &archiveLayers)) continue;
        std::string localId;
        if (Common::PresetUtility::GetLayerIDByName(name, localId, &localLayers)) {
            favourite->LayerId = localId;
            continue;
        }
        localId = Common::PresetUtility::MakeLayerIDString();
        if (!localLayers.LayerLists)
            localLayers.LayerLists = std::make_shared<std::vector<std::shared_ptr<JsonAccess::Data::LayerList>>>();
        auto layer = std::make_shared<JsonAccess::Data::LayerList>();
        layer->LayerId = localId;
        layer->LayerName = name;
        localLayers.LayerLists->push_back(layer);
        favourite->LayerId = localId;
        pauseForTheClock();
    }
}

}  // namespace

bool MainViewModel::PresetExport(const std::string& path) {
    const auto folder = PresetFolder();
    if (!folder) throw std::runtime_error("export without a preset folder");
    // Emptied first: a failed earlier export must not leak its files into this archive.
    const fs::path work = freshFolder(fs::path(*folder) / ExportFolderName);
    for (int r = 0; r < rows_->Count(); ++r) {
        const ConditionPresetList* row = rows_->At(r);
        if (!row->IsSelect() || !row->PresetInfo()) continue;
        const auto& id = row->PresetInfo()->PresetID;
        if (!id || !Common::PresetUtility::IsPlainFileStem(*id)) {
            Common::LogOut::Instance().LogError("preset id refused as a file name: \"" + id.value_or("") + "\"");
            continue;
        }
        const fs::path file = fs::path(*folder) / (*id + std::string(Common::Const::JsonExtension));
        if (fs::is_regular_file(file))
            fs::copy_file(file, work / file.filename(), fs::copy_options::overwrite_existing);
    }
    const fs::path layers = fs::path(*folder) / LayerListFile;
    if (fs::is_regular_file(layers)) fs::copy_file(layers, work / LayerListFile, fs::copy_options::overwrite_existing);
    Common::CreateZipFromFolder(work.string(), path);
    removeFolder(work);
    return true;
}

bool MainViewModel::PresetImport(const std::optional<std::string>& path, std::string& errorText) {
    if (!path || path->empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        errorText = Common::TextLookup::GetString("M_ImportNoFileErr");
        return false;
    }
    std::string extension = fs::path(*path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ArchiveExtension) {
        errorText = Common::TextLookup::GetString("M_ImportExtensionErr");
        return false;
    }
    const auto folder = PresetFolder();
    if (!folder) return false;

    const fs::path work = fs::path(*folder) / ImportFolderName;
    // However the import ends, no working folder stays in the preset folder.
    struct RemoveWork {
        const fs::path& folder;
        ~RemoveWork() {
            std::error_code ignored;
            if (fs::exists(folder, ignored)) removeFolder(folder);
        }
    } removeWork{work};
    freshFolder(work);
    Common::ExtractZipToFolder(*path, work.string());

    const fs::path localLayersPath = fs::path(*folder) / LayerListFile;
    const bool archiveHasLayers = fs::exists(work / LayerListFile);
    const bool folderHasLayers = fs::exists(localLayersPath);
    // The archive's layers can only be mapped onto the folder's own list.
    if (archiveHasLayers && !folderHasLayers) {
        errorText = Common::TextLookup::GetString("M_ImportNoLayerListErr");
        return false;
    }
    auto localLayers = folderHasLayers ? readLayerList(localLayersPath) : nullptr;
    auto archiveLayers = archiveHasLayers ? readLayerList(work / LayerListFile) : nullptr;

    const auto& handOver = Data::DataManager::Instance().InputFileList;
    // Without a layer list the archive names no model and no layers: its presets come as they are.
    if (archiveLayers && archiveLayers->ModelType != handOver->ModelType) {
        errorText = Common::TextLookup::GetString("M_DifferentMachineImportErr");
        return false;
    }
    if (localLayers && newerThanSupported(localLayers->FileVersion)) {
        errorText = Common::TextLookup::GetString("M_ImportNewVer");
        return false;
    }

    // Sorted, so that ids and unique names follow the entry names whatever the file system's order.
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(work))
        if (item.is_regular_file() && !item.is_symlink()) files.push_back(item.path());
    std::sort(files.begin(), files.end());

    // Whatever was added reaches the two lists, also when a later file fails.
    auto writeLists = [&] {
        if (localLayers) {
            localLayers->FileVersion = JsonAccess::SchemaVersion;
            localLayers->Application = handOver->Application;
            if (!localLayers->WriteToJson(localLayersPath.string()))
                Common::LogOut::Instance().LogError("LayerList.json was not written after an import");
        }
        if (!writeListOrLog()) errorText = Common::TextLookup::GetString(WriteErrorKey);
    };
    try {
        for (const auto& file : files) {
            if (file.filename() == LayerListFile) continue;
            if (!fs::exists(file)) continue;  // the working folder went with a newer preset
            auto preset = PresetInfoJson::ReadFromJson(file.string());
            if (!preset || !preset->Preset) continue;
            if (newerThanSupported(preset->FileVersion)) {
                removeFolder(work);
                errorText = Common::TextLookup::GetString("M_PresetVersionImportErr");
                continue;
            }
            // Only an archive with a layer list names layers (and then the folder has its list).
            if (preset->Preset->FavoriteType == Common::PresetType::Layer && archiveHasLayers)
                relinkLayers(*preset, *archiveLayers, *localLayers);

            const std::string id = freshPresetId(*folder);
            if (id.empty()) throw std::runtime_error("no free preset id");
            pauseForTheClock();
            auto name = preset->Preset->PresetName;
            if (name) Common::PresetUtility::GetOriginalPresetName(*name, PresetNameList.get());

            preset->Preset->PresetName = name;
            preset->Preset->PresetId = id;
            preset->FileVersion = JsonAccess::SchemaVersion;
            preset->Application = handOver->Application;
            // Listed only once its file exists, so the list never names a missing preset.
            if (!preset->WriteToJson((fs::path(*folder) / (id + std::string(Common::Const::JsonExtension))).string()))
                continue;
            PresetNameInfo added;
            added.SetPresetName(name);
            added.PresetID = id;
            added.SetPresetType(preset->Preset->FavoriteType);
            PresetAdd(&added);
        }
    } catch (...) {
        writeLists();
        throw;
    }
    writeLists();
    return true;
}

}  // namespace ViewModel
