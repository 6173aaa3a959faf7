// Presets and the plot settings: a PresetSet built from the current settings
// (a user preset leaves out what belongs to one job, a replot job keeps it),
// preset and layer ids, and the checks and look-ups with which the plot
// dialogs apply a stored preset or job.
#pragma once

#include "core/ErrorCodes.h"
#include "core/PresetRecords.h"

#include <cstdint>
#include <string>

// 17 digits of local time, milliseconds last.
std::string GeneratePresetId();
// "L" and the same 17 digits.
std::string GenerateLayerId();

// A length in points as the preset files keep it: millimetres, two decimals.
float PresetPointsToMm(double points);

int32_t SetPresetSetFromCurrentSettings(PresetSet& out, const char* presetId, const char* presetName, bool isPreset);
int32_t SetPresetInfoFromParams(PresetSet& out, const char* presetId, const char* presetName, bool isPreset);
int32_t SetFavoriteSetFromParams(PresetSet& out, bool isPreset);
int32_t SetCutSettingSetFromParams(PresetSet& out, bool isPreset);
int32_t SetPlotCutConditionSetFromParams(PresetSet& out, bool isPreset);
int32_t SetPlotOptionSetFromParams(PresetSet& out, bool isPreset);

// Empties the list and adds every layer switched on for output, each with a
// new id, 1 millisecond apart.
int32_t SetLayerListSetFromCurrentSettings(PresetLayerListSet& out);

// Reads the preset of the id from the model's folder; shows and returns any error
// (a missing file is kQVUnknownErr).
int32_t GetPresetSetFromId(const char* presetId, PresetSet& out);

bool IsSupportedPreset(const PresetSet& preset);
bool IsCreatedByIllustrator(const PresetSet& preset);
// True when both checks pass, or when the user agrees to apply the preset anyway.
bool IsApplyUnsupportedPresetVersionMessage(const PresetSet& preset);

bool GetLayerIdFromLayerName(const std::vector<PresetLayerList>& list, const char* name, std::string& id);
bool GetLayerNameFromLayerId(const std::vector<PresetLayerList>& list, const char* id, std::string& name);

// The colour table's title form of a favourite colour (see the colour modes:
// 2 RGB, 1 CMYK).
void GetColorNameFromColorFormat(const PresetColorFormat& color, std::string& text, int32_t colorMode);
