// The files of the preset folder that the colour and layer windows read and
// write: paths from the hand-over data, the stamp every written file gets,
// writing and listing a new preset, and deleting presets with their list entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"

namespace ViewModel::PresetFolder {

std::string Folder();
std::string PresetListPath();
// Empty when the id could name a file outside the folder.
std::string PresetPath(const std::string& presetId);
std::string FavoritePath();

// Sets the supported schema version and the hand-over application block.
template <class T>
void Stamp(T& file);

// Removes each preset's file and first list entry, then writes the list unless
// `writeList` is false. False when a file could not be removed or the list not written.
bool DeletePresets(const std::vector<std::string>& ids, JsonAccess::Data::PresetNameListJson& list,
                   bool writeList = true);
bool WritePresetList(JsonAccess::Data::PresetNameListJson& list);
// Stamps and writes a new preset's file, then adds its entry to `list` (in
// memory only): a preset whose file was not written is never listed. Its id,
// or empty when the file could not be written.
std::string WriteNewPreset(JsonAccess::Data::PresetInfoJson& preset, Common::PresetType type, const std::string& name,
                           JsonAccess::Data::PresetNameListJson& list);

// A version that is absent reads as 0; one that is no number counts as newer.
bool IsNewer(const std::optional<std::string>& version);

}  // namespace ViewModel::PresetFolder
