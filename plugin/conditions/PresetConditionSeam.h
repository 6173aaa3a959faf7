// The seam between the preset exchange and the cut-condition database: the
// current condition type, its machine-condition name, its condition names
// and its favourites. The one place the preset exchange reaches the database.
#pragma once

#include "conditions/PresetRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

int16_t PresetConditionType();
// The machine-condition name of the current type; kQVUnknownErr when the type
// has none, since every folder made from it would then be a shared one.
int32_t PresetMachineConditionName(std::string& name);
// The user's condition file of the current type, made from the shipped default
// when missing, read into the condition document.
int32_t PresetLoadConditionDocument();
// The names of the loaded document, in its order (each at most 129 bytes).
int32_t PresetConditionNames(std::vector<std::string>& names);
// Whether the user has a favourite file; when so, reads it into the four
// favourite tables and hands them out as (fill title, stroke title or layer
// title, name) rows: colour by tool, colour by condition, layer by tool,
// layer by condition.
struct PresetFavoriteRow {
    std::string firstTitle, secondTitle, name;
};
int32_t PresetFavoriteFileExists(bool& exists);
int32_t PresetReadFavorites(std::vector<PresetFavoriteRow> (&lists)[4]);
