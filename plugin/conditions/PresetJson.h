// A preset file ("<presetId>.json", also a replot job's "output_setting.json")
// and a job's "file_info.json": the JSON tree of each record and back. What
// goes into the records is decided by their callers, not here.
#pragma once

#include "core/PresetRecords.h"

#include <picojson.h>

// Writers: the whole tree in memory, then one OutputJsonFile. 0 or kQVUnknownErr.
int OutputPresetJson(const char* path, const PresetSet* preset);
// Readers: parse, validate, then fill; on any failure the record is untouched.
int LoadPresetJson(const char* path, PresetSet* preset);

int OutputReplotFileInfoJson(const char* path);  // the job information in g->Replot
int LoadReplotFileInfoJson(const char* path, ReplotFileInfo* info);

int ValidatePresetJson(const picojson::value& root);
int ValidateReplotFileInfoJson(const picojson::value& root);

// Converters of the writer.
picojson::value ColorToJson(const PresetColorFormat* color);
picojson::value FavoriteSetToJson(const PresetFavoriteSet* favorite, uint32_t favoriteType);
picojson::value CutSettingSetToJson(const CutSettingSet* setting);
picojson::value PlotCutConditionSetToJson(const PlotCutConditionSet* condition);
picojson::value PlotOptionSetToJson(const PlotOptionSet* option);
picojson::value PresetSetToJson(const PresetSet* preset);

// Fillers of the reader; each returns 0.
int SetColorItem(PresetColorFormat* color, const picojson::object& members);
int SetPresetItem(PresetInfo* info, const picojson::object& members);
int SetFavoriteItem(PresetFavoriteSet* favorite, const picojson::object& members, uint32_t favoriteType);
int SetCutSettingItem(CutSettingSet* setting, const picojson::object& members);
int SetPlotCutConditionItem(PlotCutConditionSet* condition, const picojson::object& members);
int SetPlotOptionItem(PlotOptionSet* option, const picojson::object& members);
