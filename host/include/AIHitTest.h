// "AI Hit Test Suite": which art lies under a point of the document. Only
// visible, unlocked art on visible, unlocked layers is hit; the topmost art
// wins. A hit is a record the caller releases.
#pragma once

#include "SPTypes.h"

#define kAIHitTestSuite "AI Hit Test Suite"
#define kAIHitTestSuiteVersion 1007

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIHitOpaque* AIHitRef;

/** What counts as a hit. */
enum {
    kAllHitRequest = 0,  /** an anchor, the curve or the inside of a filled closed path */
    kSegPointRequest = 1 /** an anchor point only */
};
/** The distance (points) within which an anchor or a curve is hit. */
#define kAIHitTolerance 2.0

typedef struct AIHitTestSuite {
    /** Test the point against `art` and its members, or the whole document when
        `art` is null. A miss is a hit record too (IsHit false). */
    SPErr (*HitTest)(AIArtHandle art, const AIRealPoint* point, int32_t request, AIHitRef* hit);
    AIBoolean (*IsHit)(AIHitRef hit);
    /** The path hit (null for a miss). */
    AIArtHandle (*GetHitArt)(AIHitRef hit);
    /** The index of the anchor hit, or of the segment the curve hit starts at; -1 for a fill hit or a miss. */
    int32_t (*GetHitSegment)(AIHitRef hit);
    SPErr (*ReleaseHitRef)(AIHitRef hit);
} AIHitTestSuite;

#ifdef __cplusplus
}
#endif
