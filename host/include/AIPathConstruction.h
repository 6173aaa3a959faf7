// "AI PathConstruction Suite": curves to points. The points run from the first
// segment's anchor to the last segment's anchor through the curves between
// consecutive segments; the caller's allocator receives the point array.
#pragma once

#include "AIPath.h"
#include "SPTypes.h"

#define kAIPathConstructionSuite "AI PathConstruction Suite"
#define kAIPathConstructionSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

typedef void* (*AIPathConstructionMemoryAlloc)(size_t size);
typedef void (*AIPathConstructionMemoryDispose)(void* pointer);

typedef struct AIPathConstructionSuite {
    /** Flattens `segmentCount` segments (an open run; repeat the first segment at
        the end for a closed outline). No piece is longer than `maxPointDistance`
        and no piece strays from its curve by more than `flatness`. On success
        `*points` holds `*pointCount` points, allocated with `alloc`; the caller
        frees them with its own dispose. kBadParameterErr for fewer than one
        segment or a non-positive flatness; kSPOutOfMemoryError when alloc fails. */
    SPErr (*CurvesToPoints)(int32_t segmentCount, const AIPathSegment* segments, AIReal maxPointDistance,
                            AIReal flatness, int32_t* pointCount, AIRealPoint** points,
                            AIPathConstructionMemoryAlloc alloc, AIPathConstructionMemoryDispose dispose);
} AIPathConstructionSuite;

#ifdef __cplusplus
}
#endif
