// "AI Plugin Suite": the plug-in's name and options as the host keeps them.
#pragma once

#include "SPTypes.h"

#define kAIPluginSuite "AI Plugin Suite"
#define kAIPluginSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIPluginSuite {
    /** Set the plug-in's display name (for example "TrevaniAI"). */
    SPErr (*SetPluginName)(SPPluginRef plugin, const char* name);
    /** The plug-in's display name, "" until set. kBufferTooSmallErr when it does not fit. */
    SPErr (*GetPluginName)(SPPluginRef plugin, char* name, size_t len);
    /** Set the plug-in's option bits; the host keeps them and passes them on unread. */
    SPErr (*SetPluginOptions)(SPPluginRef plugin, int32_t options);
    SPErr (*GetPluginOptions)(SPPluginRef plugin, int32_t* options);
} AIPluginSuite;

#ifdef __cplusplus
}
#endif
