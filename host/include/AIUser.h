// "AI User Suite": what the host shows the user: alerts, progress, file
// choosers, and the user-interface language. Every alert is also recorded by the
// host. With a person at a display they are windows (message windows, the file
// chooser, a progress window with Cancel). Otherwise alerts are not shown,
// YesNoAlert takes the scripted (default: yes) answer and file choosers take the
// scripted path (default: cancelled).
#pragma once

#include "SPTypes.h"

#define kAIUserSuite "AI User Suite"
#define kAIUserSuiteVersion 1021

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIUserSuite {
    /** Alerts take UTF-8 text (convert platform text with the Unicode String suite first). */
    SPErr (*ErrorAlert)(const char* text);
    SPErr (*MessageAlert)(const char* text);
    /** *yes = true for "Yes". */
    SPErr (*YesNoAlert)(const char* text, AIBoolean* yes);
    /** The user-interface language as a locale code such as "en_US" or "ja_JP". */
    SPErr (*GetUILanguageCode)(char* code, size_t len);
    /** Progress: the host opens its display with the first text or update. */
    SPErr (*SetProgressText)(const char* text);
    SPErr (*UpdateProgress)(int32_t current, int32_t maximum);
    /** *cancelled = true once the user asked to stop (scripted in tests). */
    SPErr (*Cancel)(AIBoolean* cancelled);
    SPErr (*CloseProgress)(void);
    /** File choosers. `filterName`/`filterPattern` such as "JSON Files"/"*.json" (both
        may be null for all files). The chosen absolute path goes to `path`;
        kCanceledErr when the user cancelled (nothing written). */
    SPErr (*GetFileDialog)(const char* title, const char* filterName, const char* filterPattern, char* path,
                           size_t len);
    SPErr (*PutFileDialog)(const char* title, const char* filterName, const char* filterPattern,
                           const char* proposedName, char* path, size_t len);
    SPErr (*GetDirectoryDialog)(const char* title, char* path, size_t len);
} AIUserSuite;

#ifdef __cplusplus
}
#endif
