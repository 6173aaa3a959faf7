// The test plot dialog: which test, where and how large, asked before a
// coating condition is tried on the unit. Not here: the test itself
// (TestPlot).
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogLayout.h"

#include <cstdint>

// Asks for the test of the named condition and runs it on OK; errors are
// shown here (a cancel is not).
void TestPlot(const char* conditionName);
ADMErr TestPlotDlgInitProc(ADMDialogRef dialog);
void PlotTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TestPlotOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

extern const DialogItemRecord sTestPlotDlg[];
