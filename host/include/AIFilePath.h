// "AI File Path Suite": file references. A file reference is its path (UTF-8).
#pragma once

#include "SPTypes.h"

#define kAIFilePathSuite "AI File Path Suite"
#define kAIFilePathSuiteVersion 1008

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIFilePathSuite {
    /** The absolute, normalised path of `path` (relative paths are taken from the
        current folder); the file need not exist. */
    SPErr (*GetFullPath)(const char* path, char* full, size_t len);
    /** The last component of `path` ("a/b.svg" -> "b.svg"). */
    SPErr (*GetFileName)(const char* path, char* name, size_t len);
    /** The folder of `path` ("a/b.svg" -> "a"). */
    SPErr (*GetParentPath)(const char* path, char* parent, size_t len);
    SPErr (*Exists)(const char* path, AIBoolean* exists, AIBoolean* isFolder);
} AIFilePathSuite;

#ifdef __cplusplus
}
#endif
