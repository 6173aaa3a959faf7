// The four files the plug-in writes into the hand-over folder for the preset
// application: "RavlinInput.json" (the hand-over file), "CutCondition.json",
// "Favorite.json" and "DesignDataColors.json". The application only reads
// them, so there are writers and no readers. Each takes its data from
// g->Preset, which the preset command fills just before.
#pragma once

#include "core/PresetRecords.h"

#include <picojson.h>

// 0 or kQVUnknownErr.
int OutputCutConditionJson(const char* path);
int OutputFavoriteJson(const char* path);
int OutputDesignDataColorJson(const char* path);
int OutputRavlinInputJson(const char* path);

picojson::value CutConditionToJson(const PresetCutConditionSet* name);
// The name member follows the entry's own kind: "condition" for 1, else "tool".
picojson::value FavoriteListColorToJson(const PresetFavoriteListColor* entry);
picojson::value FavoriteListLayerToJson(const PresetFavoriteListLayer* entry);
