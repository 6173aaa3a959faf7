// Whether any path of a run lies inside the bounds of a closed path of it,
// the case where the flatbed order cuts the inner shape first and the
// nearest-start order alone does not hold.
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

// Whether inner lies inside (or on) outer.
inline bool RectInside(const AIRealRect& inner, const AIRealRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

// True when some record's bounds lie inside (or equal) the bounds of another
// record that is closed; also true when finding out would take more than about
// `budget` box tests, so a caller falls back to the full scan.
bool AnyBoundsInsideClosed(const std::vector<AIRealRect>& bounds, const std::vector<char>& closed, int64_t budget);
