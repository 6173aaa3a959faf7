// The model's two index files beside its presets: "PresetList.json" (id, name
// and favourite form of every preset) and "LayerList.json" (the preset layers
// that presets by layer refer to).
#pragma once

#include "core/PresetRecords.h"

#include <picojson.h>

// Write the lists held in g->Preset. 0 or kQVUnknownErr.
int OutputPresetListJson(const char* path);
int OutputLayerListJson(const char* path);
// Read a file into the record; on failure the record is untouched.
int LoadPresetListJson(const char* path, PresetPresetListSet* list);
int LoadLayerListJson(const char* path, PresetLayerListSet* list);

int ValidatePresetListJson(const picojson::value& root);
int ValidateLayerListJson(const picojson::value& root);
