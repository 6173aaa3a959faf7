// "AI Runtime Suite": the running host's version and the operating system's.
#pragma once

#include "SPTypes.h"

#define kAIRuntimeSuite "AI Runtime Suite"
#define kAIRuntimeSuiteVersion 1014

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIRuntimeSuite {
    /** The host's major version: the version the loaded module was built for (27, 28, 29). */
    SPErr (*GetAppMajorVersion)(int32_t* major);
    SPErr (*GetAppMinorVersion)(int32_t* minor);
    SPErr (*GetAppRevisionVersion)(int32_t* revision);
    /** "major.minor.revision", for example "29.0.0". */
    SPErr (*GetAppVersionText)(char* text, size_t len);
    /** The host program's name, "ArtHost". */
    SPErr (*GetAppName)(char* name, size_t len);
    /** The operating-system version in the macOS form the plug-in compares with
        ("14.0.0" unless the host was set otherwise). */
    SPErr (*GetSystemVersion)(int32_t* major, int32_t* minor, int32_t* bugfix);
} AIRuntimeSuite;

#ifdef __cplusplus
}
#endif
