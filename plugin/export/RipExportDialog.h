// The RIP export dialog: the layers with their print and cut marks, the hot
// folder with its history, the sheet, origin, copies and margins, turn and
// mirror, wait time and the switches; its Output button writes the files
// (RipOutput.h). Not the command around it (ExportCommand.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

inline constexpr int16_t kLumivexOutputLayout = 30;

int32_t LumivexOutput();
ADMErr LXOutputDlgInitProc(ADMDialogRef dialog);
int32_t MakeLayerList(ADMDialogRef dialog);
void UpdateView(ADMDialogRef dialog);
void LumivexOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FreeRipLayerRecords();
