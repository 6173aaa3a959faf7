// The two small dialogs that tell the plotter how to find the marks: which
// corners are taught by hand in teaching mode, and which corner of the medium
// the sensor detects with which pattern. Each stores its choice in the
// settings block and the preferences on OK; the commands read them from there.
// Not here: the buttons that open them (the plot dialog's mark section and the
// plot parameter dialog's options).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// The modal dialogs as their buttons open them; the item that ended them
// (0 OK, 1 Cancel).
int32_t RunTeachingPointSelectDialog();
int32_t RunEdgeDetectDialog();

ADMErr TeachingPointSelectDlgInitProc(ADMDialogRef dialog);
void TchPntSelOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TchPntSelCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TchPntSelCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

ADMErr EdgeDetectDlgInitProc(ADMDialogRef dialog);
void EdgeDetectOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void EdgeDetectCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void EdgeDetectPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void EdgeDetectProcNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// The stored teaching-point value for the taught corners A, B and C
// (the origin corner is always taught).
int32_t TeachingSearchTypeOf(bool a, bool b, bool c);
// The corner of the check box item (4 top left .. 7 bottom right) for the
// current machine origin: 0 the origin corner, 1 A, 2 B, 3 C.
int TeachingCornerOfItem(int32_t itemID);
// The detected corner relative to the machine origin for a corner tag, or
// `unchanged` for a combination that has no position.
int32_t EdgeDetCornerPosOf(const char* cornerTag, int32_t unchanged);
