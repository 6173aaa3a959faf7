// Where the preset exchange keeps its files: the work folder's "Preset"
// folders, the hand-over folder, the plug-in's shipped "Preset" folder and the
// preset application's bundle, and the model's preset, preset-list and
// layer-list files. Every function answers 0 or kQVUnknownErr; a path that
// would not fit in 1023 bytes is an error, never a cut path.
#pragma once

#include <cstdint>
#include <string>

enum PresetFolderKind {
    kPresetWorkFolder = 0,        // <work>
    kPresetRootFolder = 1,        // <work>/Preset
    kPresetHandOverFolder = 2,    // <work>/Preset/PresetSettingTemp
    kPresetPluginFolder = 3,      // <plug-in>/Preset
    kPresetModelFolder = 4,       // <work>/Preset/<name>
    kPresetApplicationFolder = 5  // <plug-in>/Preset/RVL
};

// The machine-condition name of the current condition type; kQVUnknownErr when
// the type has none, since every folder made from it would then be a shared one.
int32_t PresetMachineConditionName(std::string& name);

// `name` is the machine-condition name, used by kind 4 only; an empty one is
// an error there, since the model's files would land in the shared folder.
int32_t GetPresetFolderPath(int kind, std::string& path, const std::string& name = std::string());
int32_t GetpPluginPresetFolderPath(std::string& path);

// Files of the current model's preset folder.
int32_t GetPresetListJsonFilePath(std::string& path);
int32_t GetLayerListJsonFilePath(std::string& path);
// The id must be a preset id (17 digits): ids come from files the other
// program writes and must never lead out of the folder.
int32_t GetPresetJsonFilePath(const char* presetId, std::string& path);
bool IsPresetIdText(const char* presetId);

// The executable inside the application bundle "Ravlin.app".
int32_t GetRavlinExecutablePath(std::string& path);
