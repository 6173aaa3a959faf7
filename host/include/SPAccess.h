// "SP Access Suite": which plug-in the host is calling, and its access reference.
#pragma once

#include "SPTypes.h"

#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SPAccessSuite {
    /** The plug-in that receives the message now being sent (the caller's own
        reference inside PluginMain). kNotFoundErr outside any message. */
    SPErr (*GetCurrentPlugin)(SPPluginRef* plugin);
    /** The access reference of a loaded plug-in (valid while the module stays loaded,
        across Unload/Reload too). */
    SPErr (*GetPluginAccess)(SPPluginRef plugin, SPAccessRef* access);
    /** The plug-in of an access reference. */
    SPErr (*GetAccessPlugin)(SPAccessRef access, SPPluginRef* plugin);
} SPAccessSuite;

#ifdef __cplusplus
}
#endif
