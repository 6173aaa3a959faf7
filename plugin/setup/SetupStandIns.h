// Dialogs and operations the setup dialog calls whose own work is not in
// this build yet: each says so in an alert and returns its error code.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// The tool setup dialog; conditionIndex holds -1 (no condition to select).
int32_t ToolSetupDialog(int16_t* conditionIndex);
int32_t ImportReplotSetting(ADMDialogRef dialog);
int32_t ExportReplotSetting(ADMDialogRef dialog);
int32_t DeleteReplotSettingModel();
