// Callbacks of the plot dialog's tiling page: radio items 91 and 92, size
// fields 94 and 96, show-size check box 97.
#pragma once

#include "toolkit/ADMSuites.h"

void TileSizeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TileSizeInputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TileShowSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
