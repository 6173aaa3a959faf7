// The plot dialog's one layout: the art scaled, turned, repeated with spaces
// and frames, placed on the sheet. These operations keep the derived sizes
// consistent after any change and answer whether the layout fits. They show
// nothing; callers refresh the items.
#pragma once

#include <cstdint>

// Recomputes the values that depend on the changed item (0: everything).
void CalcObjectSize(int16_t itemID);
// Size of one copy to the whole layout (kinds 2 width, 3 height) and back
// (0 width, 1 height); another kind returns the value unchanged.
float ConvertSize(int16_t kind, float value);
// True when the layout leaves the sheet.
bool IsOffscale();
// True when the layout stays within the largest sheet and both copy counts
// are positive; otherwise shows the caution (when show) and returns false.
bool LimitCheck(bool show, int32_t cautionID);
