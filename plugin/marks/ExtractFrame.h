// Frame extraction: a cutting frame at a chosen distance around the selected
// artwork, on a new layer of its own, and its dialog.
#pragma once

#include "toolkit/ADMSuites.h"

ADMErr ExtractFrameDlgInitProc(ADMDialogRef dialog);
void ExtractFrameOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ExtractFramePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

int32_t ExtractFrameMain();
