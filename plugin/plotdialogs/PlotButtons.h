// The two buttons that end the plot dialog's work: End stores the settings
// and closes it; Plot runs the plot parameter dialog and then the plot job,
// and the dialog stays open for the next plot.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

void PlotDlgOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PlotButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The preference writes of End, in their order; the first failure stops them.
int32_t WritePlotDialogPreferences();
