// The favourites document (slot 17 of the condition documents): four lists,
// colour to tool, colour to condition, layer to tool and layer to condition
// (kind 0..3), each entry a title or two and a name. Edits change only the
// document in memory. Not here: the favourites file and Globals' lists it is
// carried to and from (MediaFile.h), applying a favourite (FavoriteApply.h).
#pragma once

#include "core/Globals.h"

#include <cstdint>

// Appends an entry to the kind's list, creating the list when missing; 0 and
// nothing added for a kind outside 0..3.
int32_t AddFavorite(int16_t kind, int32_t reserved, const FavoriteSet* entry);
// 1 when the kind's list element is missing, kDOMNotFoundErr when there is no entry n.
int32_t GetFavorite(int16_t kind, int32_t n, FavoriteSet* entry);
int32_t GetFavoriteCount(int16_t kind);
