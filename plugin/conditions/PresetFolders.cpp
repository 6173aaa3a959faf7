// Paths of the preset exchange (see the header).
#include "conditions/PresetFolders.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "core/Exception.h"
#include "core/Utilities.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// Takes a path only when a terminating null would still fit beside it in kPathCapacity bytes. On
// refusal the caller's string keeps what it held, so the result code has to be looked at, not the
// string.
int32_t Fit(std::string& path, std::string value) {
    if (value.size() >= kPathCapacity) return kQVUnknownErr;
    path = std::move(value);
    return 0;
}

// Goes through a fixed buffer because the lookup fills a char array. The callers below append
// "/Preset" with its own slash.
int32_t Work(std::string& out) {
    char work[kPathCapacity] = {};
    if (GetWorkFolderPath(work, sizeof work) != 0) return kQVUnknownErr;
    out = work;
    return 0;
}

// With its trailing "/".
int32_t Plugin(std::string& out) {
    char folder[kPathCapacity] = {};
    if (GetPluginFolderPath(folder, sizeof folder) != 0) return kQVUnknownErr;
    out = folder;
    return 0;
}

}  // namespace

// The buffer starts as all zeros, so a condition type for which nothing is written into it ends as
// an empty name and thus as an error.
int32_t PresetMachineConditionName(std::string& name) {
    name.clear();
    char text[kTextSize] = {};
    GetMachineConditionName(GetCutConditionType(), text, sizeof text);
    name = text;
    return name.empty() ? kQVUnknownErr : 0;
}

namespace {

// Chains the name, the folder and the file: for a condition named "A", "LayerList.json" gives
// <work>/Preset/A/LayerList.json. The first error ends the chain before path is touched.
int32_t ModelFile(const char* fileName, std::string& path) {
    std::string name, folder;
    if (int32_t err = PresetMachineConditionName(name)) return err;
    if (int32_t err = GetPresetFolderPath(kPresetModelFolder, folder, name)) return err;
    return Fit(path, folder + "/" + fileName);
}

}  // namespace

// Builds the text of a path and creates no folder. A failing kind leaves path as it was passed in,
// except for an unknown kind, which empties it.
int32_t GetPresetFolderPath(int kind, std::string& path, const std::string& name) {
    std::string base;
    switch (kind) {
        case kPresetWorkFolder:
            if (Work(base)) return kQVUnknownErr;
            return Fit(path, base);
        case kPresetRootFolder:
            if (Work(base)) return kQVUnknownErr;
            return Fit(path, base + "/Preset");
        case kPresetHandOverFolder:
            if (Work(base)) return kQVUnknownErr;
            return Fit(path, base + "/Preset/PresetSettingTemp");
        case kPresetPluginFolder:
            if (Plugin(base)) return kQVUnknownErr;
            // No slash before "Preset", unlike the work folder cases, because Plugin already ends
            // in one.
            return Fit(path, base + "Preset");
        case kPresetModelFolder:
            // A name with a separator would reach outside the preset folder.
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
                return kQVUnknownErr;
            if (Work(base)) return kQVUnknownErr;
            return Fit(path, base + "/Preset/" + name);
        case kPresetApplicationFolder:
            if (Plugin(base)) return kQVUnknownErr;
            return Fit(path, base + "Preset/RVL");
        default: path.clear(); return kQVUnknownErr;
    }
}

int32_t GetpPluginPresetFolderPath(std::string& path) { return GetPresetFolderPath(kPresetPluginFolder, path); }

int32_t GetPresetListJsonFilePath(std::string& path) { return ModelFile("PresetList.json", path); }
int32_t GetLayerListJsonFilePath(std::string& path) { return ModelFile("LayerList.json", path); }

bool IsPresetIdText(const char* id) {
    if (!id || std::strlen(id) != 17) return false;
    // The cast matters: isdigit is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    for (const char* p = id; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

int32_t GetPresetJsonFilePath(const char* presetId, std::string& path) {
    // This check also keeps a null id away from the std::string constructor on the next line.
    if (!IsPresetIdText(presetId)) return kQVUnknownErr;
    return ModelFile((std::string(presetId) + ".json").c_str(), path);
}

// Composes the path without looking whether the program is there.
int32_t GetRavlinExecutablePath(std::string& path) {
    std::string folder;
    if (int32_t err = GetPresetFolderPath(kPresetApplicationFolder, folder)) return err;
    return Fit(path, folder + "/Ravlin.app/Contents/MacOS/Ravlin");
}
