// The favourite lists applied to the plot dialog's colour (table 0) or layer
// (table 1) table; ApplyFavoriteTool and ApplyFavoriteMedia are declared in
// entry/Commands.h. With mark, exactly the matched rows are switched on.
#pragma once

#include <cstdint>

// Rows of the table in force whose condition is none of the current type's
// get the first condition (or the empty name when the type has none).
void CutConditionNotExistToDefaut();
