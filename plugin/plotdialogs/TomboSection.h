// The plot dialog's registration-mark page: switching marks on (marks in the
// artwork, teaching points, designated layer) and off, the page's items for
// the current mode and model, and the procedures of its options. Not here:
// the search for the marks (plot/TomboRecognition.h) and the teaching-point
// and edge-detection dialogs.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// Items 108 (marks), 109 (teaching points) and 111 (designated layer).
void TomboNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The switch itself; 0, or the code that left mark mode off (already shown
// unless it is 28679).
int32_t TomboSwitch(int32_t itemID);
// Whether the document's mark distance is within 5 % of the one the plotter
// measured (a distance of 0 was not measured); 5 % itself is too far.
bool MarkDistanceFits(float data, float measured);
void DisplayTombo();
void SaveAndRestoreTomboParam();
void SetTomboInfo(float plotterWidth, float plotterHeight, float dataWidth, float dataHeight);
void VerticalReverse(ADMItemRef item);
void SetTeachingPointIcon();

void TomboIDModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboRepeatNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboSearchNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboCutAreaNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboSizeAdjustNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboTeachingPointNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboReverseModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboAllTeachingFirstNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboReverseTypeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboKTJRepeatCutNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboMarginNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboTeachingOffsetNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TomboEdgeDetectModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Registers the procedures above on the dialog's items.
void SetTomboSectionProcs();
