// "AI Preference Suite": typed user settings by section (`prefix`) and key
// (`suffix`), kept by the host between runs. Every Put and Remove is stored at
// once. A Get of a key that does not exist answers kAIPreferenceKeyNotFoundErr and
// leaves the caller's value untouched; so does every other failed Get.
//
// Kinds convert where no information is lost: boolean, integer and real read as
// one another (a boolean is 0/1; a real reads as integer only when whole; integer
// and real read as boolean when 0 or 1), and those three read as strings in their
// stored text form. A string never reads as a number; rectangles and blocks read
// only as themselves. Other mixes answer kAIPreferenceTypeErr.
#pragma once

#include "SPTypes.h"

#define kAIPreferenceSuite "AI Preference Suite"
#define kAIPreferenceSuiteVersion 1007

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIPreferenceSuite {
    SPErr (*GetBooleanPreference)(const char* prefix, const char* suffix, AIBoolean* value);
    SPErr (*PutBooleanPreference)(const char* prefix, const char* suffix, AIBoolean value);
    SPErr (*GetIntegerPreference)(const char* prefix, const char* suffix, int32_t* value);
    SPErr (*PutIntegerPreference)(const char* prefix, const char* suffix, int32_t value);
    SPErr (*GetRealPreference)(const char* prefix, const char* suffix, AIReal* value);
    SPErr (*PutRealPreference)(const char* prefix, const char* suffix, AIReal value);
    /** Strings are byte strings (any encoding, no NUL inside). A stored string longer
        than len-1 bytes answers kBufferTooSmallErr and writes nothing; pass
        GetStringPreferenceLength's answer + 1 to be sure. */
    SPErr (*GetStringPreference)(const char* prefix, const char* suffix, char* value, size_t len);
    SPErr (*GetStringPreferenceLength)(const char* prefix, const char* suffix, size_t* length);
    SPErr (*PutStringPreference)(const char* prefix, const char* suffix, const char* value);
    SPErr (*GetRectPreference)(const char* prefix, const char* suffix, AIRect* value);
    SPErr (*PutRectPreference)(const char* prefix, const char* suffix, const AIRect* value);
    /** Blocks are raw bytes. A stored block is copied when it is at most `len` bytes
        (its length to *stored, which may be null); a longer one answers
        kBufferTooSmallErr and copies nothing. */
    SPErr (*GetBlockPreference)(const char* prefix, const char* suffix, void* value, size_t len, size_t* stored);
    SPErr (*PutBlockPreference)(const char* prefix, const char* suffix, const void* value, size_t len);
    /** Delete the key; removing a missing key is kAIPreferenceKeyNotFoundErr. */
    SPErr (*RemovePreference)(const char* prefix, const char* suffix);
} AIPreferenceSuite;

#ifdef __cplusplus
}
#endif
