// The preset folder's file paths, the stamp of every written file, and the list
// and preset file operations the colour and layer windows share.
#include "ViewModel/PresetFolder.h"

#include <filesystem>
#include <system_error>

#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Data/DataManager.h"
#include "JsonAccess/ColorListJson.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/SchemaVersion.h"

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

namespace ViewModel::PresetFolder {

// Empty when the hand-over names no folder; a path joined to it is then a bare relative name.
std::string Folder() { return Data::DataManager::Instance().InputFileList->PresetFolderPath.value_or(""); }

std::string PresetListPath() { return (fs::path(Folder()) / "PresetList.json").string(); }

std::string PresetPath(const std::string& presetId) {
    // The id is checked before it is joined to the folder; an empty result means refused, which
    // DeletePresets tests for.
    if (!Common::PresetUtility::IsPlainFileStem(presetId)) return {};
    return (fs::path(Folder()) / (presetId + ".json")).string();
}

std::string FavoritePath() {
    const auto& paths = Data::DataManager::Instance().InputFileList->InputFilePaths;
    return paths ? paths->Favorite.value_or("") : std::string();
}

template <class T>
void Stamp(T& file) {
    file.FileVersion = JsonAccess::SchemaVersion;
    const auto& application = Data::DataManager::Instance().InputFileList->Application;
    // The file gets its own copy of the block, so editing it leaves the hand-over data alone.
    // Without a hand-over block an empty one is set, never null.
    file.Application =
        application ? std::make_shared<jd::ApplicationInfo>(*application) : std::make_shared<jd::ApplicationInfo>();
}
// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new file type needs its own line.
template void Stamp<jd::PresetInfoJson>(jd::PresetInfoJson&);
template void Stamp<jd::PresetNameListJson>(jd::PresetNameListJson&);
template void Stamp<jd::LayerListJson>(jd::LayerListJson&);
template void Stamp<jd::ColorListJson>(jd::ColorListJson&);

bool WritePresetList(jd::PresetNameListJson& list) {
    Stamp(list);
    return list.WriteToJson(PresetListPath());
}

std::string WriteNewPreset(jd::PresetInfoJson& preset, Common::PresetType type, const std::string& name,
                           jd::PresetNameListJson& list) {
    // The caller must have set `Preset` and its id; no id is made here.
    const std::string id = preset.Preset->PresetId.value_or("");
    Stamp(preset);
    if (!preset.WriteToJson(PresetPath(id))) return {};
    if (!list.PresetLists) list.PresetLists = std::make_shared<jd::PresetListEntries>();
    auto entry = std::make_shared<jd::PresetListInfo>();
    entry->PresetType = type;
    entry->PresetName = name;
    entry->PresetID = id;
    list.PresetLists->push_back(entry);
    return id;
}

bool DeletePresets(const std::vector<std::string>& ids, jd::PresetNameListJson& list, bool writeList) {
    bool removedAll = true;
    for (const auto& id : ids) {
        const std::string path = PresetPath(id);
        std::error_code ec;
        // A file that is already gone skips this branch, so its stale list entry is still removed
        // below.
        if (!path.empty() && fs::is_regular_file(path, ec) && !fs::remove(path, ec)) {
            Common::LogOut::Instance().LogError("Preset file not deleted: " + path + " (" + ec.message() + ")");
            removedAll = false;
            continue;  // keep the entry of a preset whose file stays
        }
        if (!list.PresetLists) continue;
        auto& entries = *list.PresetLists;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (*it && (*it)->PresetID.value_or("") == id) {
                entries.erase(it);
                // Erasing invalidates the iterator, so the loop has to end here.
                break;
            }
        }
    }
    if (!writeList) return removedAll;
    // The write stands on the left so that the list is saved even when one of the files could not
    // be removed.
    return WritePresetList(list) && removedAll;
}

bool IsNewer(const std::optional<std::string>& version) {
    if (!version) return false;
    return JsonAccess::CheckSchemaVersion(version) != JsonAccess::SchemaCheck::Supported;
}

}  // namespace ViewModel::PresetFolder
