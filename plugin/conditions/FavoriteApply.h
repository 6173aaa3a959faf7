// The favourite lists applied to the plot dialog's colour (table 0) or layer
// (table 1) table. With mark, exactly the matched rows are switched on.
#pragma once

#include <cstdint>

// Rows of the table in force whose condition is none of the current type's
// get the first condition (or the empty name when the type has none).
void CutConditionNotExistToDefaut();

// Favourites onto the plot dialog's colour (0) or layer (1) table.
int32_t ApplyFavoriteTool(int16_t table, bool mark);
int32_t ApplyFavoriteMedia(int16_t table, bool mark);
