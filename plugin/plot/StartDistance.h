// The distance between a head and a start that every comparison of the
// cutting order uses. Not here: the order (ArtSort) or the searches that
// compare by it (NearestStart, UniqueNearest).
#pragma once

#include <SPTypes.h>

#include <cmath>

// In single precision, as every comparison of the order; inline because the
// nearest-start searches call it for every start they look at.
inline float Distance(const AIRealPoint& a, const AIRealPoint& b) {
    const float dx = static_cast<float>(a.h) - static_cast<float>(b.h);
    const float dy = static_cast<float>(a.v) - static_cast<float>(b.v);
    return std::sqrt(dx * dx + dy * dy);
}
