// "AI Blend Style Suite": opacity, blending mode and isolation of path art,
// group art and compound paths. Part of the running command's undo.
#pragma once

#include "SPTypes.h"

#define kAIBlendStyleSuite "AI Blend Style Suite"
#define kAIBlendStyleSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kAINormalBlendingMode = 0
};

typedef struct AIBlendStyleSuite {
    /** 0 (transparent) .. 1 (opaque); 1 for a handle that is not art. */
    AIReal (*GetOpacity)(AIArtHandle art);
    /** Clamped to 0..1. */
    SPErr (*SetOpacity)(AIArtHandle art, AIReal opacity);
    int32_t (*GetBlendingMode)(AIArtHandle art);
    SPErr (*SetBlendingMode)(AIArtHandle art, int32_t mode);
    AIBoolean (*GetIsolated)(AIArtHandle art);
    SPErr (*SetIsolated)(AIArtHandle art, AIBoolean isolated);
} AIBlendStyleSuite;

#ifdef __cplusplus
}
#endif
