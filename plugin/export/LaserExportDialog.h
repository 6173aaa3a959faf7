// The laser export dialog: the layers with their print and cut marks, the
// folder of the active mode (hot folder for print data, UniDrive folder for
// cut data) with its history, the sheet and the job's size; its Output
// button writes the one file of the mode (LaserOutput.h). Not the command
// around it (ExportCommand.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

inline constexpr int16_t kTrotecLaserOutputLayout = 37;

int32_t TrotecLaserOutput();
ADMErr TLOutputDlgInitProc(ADMDialogRef dialog);
int32_t TLMakeLayerList(ADMDialogRef dialog);
void TLUpdateView(ADMDialogRef dialog);
void TrotecLaserOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The hot-folder history, then the UniDrive history, by the same rules.
void TLUpdateFolderHistory();
