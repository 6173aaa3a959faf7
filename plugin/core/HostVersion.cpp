// The host major version this module is built for; the only translation unit
// compiled once per module, so the rest of the plug-in is one library.
#include "core/HostVersion.h"

#ifndef TRV_AI_VERSION
#error "TRV_AI_VERSION must name the host major version"
#endif

int PluginBuildHostVersion() { return TRV_AI_VERSION; }
