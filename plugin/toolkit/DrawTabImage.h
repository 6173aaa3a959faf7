// The tab strips of the plug-in's dialogs: captions drawn as tabs over a
// page outline, the current one open, and the x edges of every caption
// written for the strip's track procedure.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// labels are translated texts; edges gets count + 1 values (left x of each
// label, then the end x). A selected index at or past count opens no tab.
void DrawTabImage(ADMDrawerRef drawer, const char* const* labels, int32_t count, int32_t selected, int32_t* edges,
                  bool enabled, int32_t margin);
