// "AI Folders Suite": where the host keeps things (XDG folders on this platform).
#pragma once

#include "SPTypes.h"

#define kAIFoldersSuite "AI Folders Suite"
#define kAIFoldersSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

typedef enum AIFolderType {
    kAIApplicationFolderType = 0, /** the folder of the host program */
    kAIPluginsFolderType = 1,     /** the plug-in folder (holds the bundle and its data) */
    kAIUserHomeFolderType = 2,    /** $HOME */
    kAIUserSupportFolderType = 3, /** $XDG_DATA_HOME/arthost (created when missing) */
    kAIPreferencesFolderType = 4, /** $XDG_CONFIG_HOME/arthost/AI<ver> (created when missing) */
    kAITemporaryFolderType = 5    /** $TMPDIR/arthost (created when missing) */
} AIFolderType;

typedef struct AIFoldersSuite {
    /** The absolute path of the folder, no trailing "/". */
    SPErr (*GetFolderPath)(int32_t type, char* path, size_t len);
} AIFoldersSuite;

#ifdef __cplusplus
}
#endif
