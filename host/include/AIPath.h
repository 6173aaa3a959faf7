// "AI Path Suite": segments of path art. A segment is an anchor with the
// handle towards the previous segment (`in`) and towards the next (`out`);
// `corner` is false for a smooth point. A closed path joins the last segment
// to the first.
#pragma once

#include "SPTypes.h"

#define kAIPathSuite "AI Path Suite"
#define kAIPathSuiteVersion 1013

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIPathSegment {
    AIRealPoint p, in, out;
    /** Non-zero for a corner point. A byte, not a bool: the plug-in keeps its
        segment mark bits (0x04 and up) beside the corner flag (0x01). */
    uint8_t corner;
} AIPathSegment;

typedef struct AIPathSuite {
    /** kWrongArtTypeErr for art that is not a path. */
    SPErr (*GetPathSegmentCount)(AIArtHandle path, int32_t* count);
    /** Read `count` segments from `first`; kBadParameterErr when the range is not inside the path. */
    SPErr (*GetPathSegments)(AIArtHandle path, int32_t first, int32_t count, AIPathSegment* segments);
    /** Overwrite `count` segments from `first`; the range must be inside the path. */
    SPErr (*SetPathSegments)(AIArtHandle path, int32_t first, int32_t count, const AIPathSegment* segments);
    /** Insert `count` segments before index `before` (0..segment count). */
    SPErr (*InsertPathSegments)(AIArtHandle path, int32_t before, int32_t count, const AIPathSegment* segments);
    SPErr (*DeletePathSegments)(AIArtHandle path, int32_t first, int32_t count);
    SPErr (*GetPathClosed)(AIArtHandle path, AIBoolean* closed);
    SPErr (*SetPathClosed)(AIArtHandle path, AIBoolean closed);
    SPErr (*GetPathGuide)(AIArtHandle path, AIBoolean* guide);
    SPErr (*SetPathGuide)(AIArtHandle path, AIBoolean guide);
    /** Reverse the segment order (handles swap in/out). */
    SPErr (*ReversePathSegments)(AIArtHandle path);
} AIPathSuite;

#ifdef __cplusplus
}
#endif
