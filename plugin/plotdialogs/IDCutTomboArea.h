// Whether the registration marks leave the raster workflow room enough for
// ID-cut output: the rectangle through the marks, less what the marks
// themselves take, against the least distance it reads between marks. Not
// the finding of the marks (plot/TomboRecognition.h) nor the output itself
// (IDCutOutput.h).
#pragma once

#include <cstdint>

// The least distance between the marks' reference points (69.999 mm).
inline constexpr float kIDCutLeastTomboDistance = 198.4223622047244f;

// One mark layout as the check sees it, lengths in points.
struct IDCutTomboLayout {
    float width = 0, height = 0;  // the rectangle through the marks
    int32_t markSizeMm = 0;
    float artWidth = 0;  // of the plotted art
    bool squareFound = false;
    int16_t sepAxis = 0;  // 1 the width decides, 2 the height, else either
};

bool IsIDCutTomboAreaTooSmall(const IDCutTomboLayout& layout);

// The document's marks, found afresh, and the plotted art's width: true when
// the area is too small. A recognition that fails raises its code.
bool IdCutMinimumTomboAreaCheck();
