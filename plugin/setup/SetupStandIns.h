// Dialogs and operations the setup dialog calls whose own work is not in
// this build yet: each says so in an alert and returns its error code.
#pragma once

#include "conditions/ReplotJob.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>

// The tool setup dialog; conditionIndex holds -1 (no condition to select).
int32_t ToolSetupDialog(int16_t* conditionIndex);
