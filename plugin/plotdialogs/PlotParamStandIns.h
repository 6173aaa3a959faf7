// Work the plot parameter dialog reaches that other parts of the plug-in do
// not have yet: ID-cut output. Each says so (an
// alert for what the user asked for, a note on stderr for silent steps) and
// does nothing else.
// Their owners delete these when the real functions land.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

int32_t IDCutOutput(ADMDialogRef dialog);
int32_t OutputCutCommand(ADMDialogRef dialog);
