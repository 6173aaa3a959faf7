// The Make Condition dialog of milling models: the machining settings a new
// milling condition is built from (AddConditionForMilling).
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogLayout.h"

extern const DialogItemRecord sMakeConditionDlg[];

// Runs the dialog; true when it ended with OK (the settings then stored).
bool MakeCondition();
ADMErr MakeConditionDlgInitProc(ADMDialogRef dialog);
void MakeCdnOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void MakeCdnCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
