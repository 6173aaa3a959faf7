// The one seam between the plot dialog and the preset, replot-job and
// favourite services that are not in this build yet. Each function names the
// service it stands for; when that service lands, its function here calls
// it and nothing else in the plot dialog changes.
#pragma once

#include "conditions/PresetRecords.h"

#include <cstdint>
#include <string>

// ReadFavoriteFile(17), then the automatic favourites of the opening
// (ApplyFavoriteTool / ApplyFavoriteMedia: the colour or layer table).
int32_t PlotDlgReadFavorites();
// ApplyFavoriteTool(kind, switchOn) and ApplyFavoriteMedia(kind, switchOn).
int32_t PlotDlgApplyFavoriteTool(int16_t kind, bool switchOn);
int32_t PlotDlgApplyFavoriteMedia(int16_t kind, bool switchOn);
// GetReplotParams and GetReplotPresetSet of the baseline, at the opening.
int32_t PlotDlgRecordReplotBaseline();
// GetReplotPresetSet of the current settings and DoReplotTemporarySave, on End.
int32_t PlotDlgStoreReplotSettings();
// CheckCutConditionSelect.
bool PlotDlgCutConditionsChosen();
// ExistCurrentFileInReplotJob.
bool PlotDlgReplotJobExists(const std::string& fileName);
// GetPresetSetFromId.
int32_t PlotDlgPresetFromId(const char* presetId, PresetSet& set);
// GetPresetSetFromReplotJob.
int32_t PlotDlgPresetFromReplotJob(const std::string& fileName, PresetSet& set);
// GetColorNameFromColorFormat.
std::string PlotDlgColorName(const PresetColorFormat& colour, uint32_t colourMode);
// GetLayerNameFromLayerId: the layer's name, empty when the id is not in the list.
std::string PlotDlgLayerName(const PresetLayerListSet& list, const char* layerId);
