// The machine information dialog: the tools the flatbed cutter reports in
// its five tool positions and, over the network, the thickness of the work
// on its table, read when the dialog opens and again on reload.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogLayout.h"

#include <cstdint>

// Runs the dialog modally; its errors are shown (a cancel is not).
int32_t MachineInfoDlg();
ADMErr MachineInfoDlgInitProc(ADMDialogRef dialog);
void MachineInfoReloadButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

extern const DialogItemRecord sMachineInfoDlg[];
