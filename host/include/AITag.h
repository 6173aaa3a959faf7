// "AI Tag Suite": named text values attached to art; they are saved with the
// document and follow the art through duplication and undo.
#pragma once

#include "SPTypes.h"

#define kAITagSuite "AI Tag Suite"
#define kAITagSuiteVersion 1004

#define kTagString "string"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AITagSuite {
    /** kNoErr when the art carries tag `name`, kTagNotFoundErr when not. */
    SPErr (*TestTag)(AIArtHandle art, const char* name);
    /** Set tag `name` of kind `type` (only kTagString, `value` a const char*) to `value`. */
    SPErr (*SetTag)(AIArtHandle art, const char* name, const char* type, const void* value);
    /** Copy the tag's text into `value`; kTagNotFoundErr, or kBufferTooSmallErr (nothing written). */
    SPErr (*GetTag)(AIArtHandle art, const char* name, char* value, size_t len);
    /** kTagNotFoundErr when the art has no such tag. */
    SPErr (*RemoveTag)(AIArtHandle art, const char* name);
} AITagSuite;

#ifdef __cplusplus
}
#endif
