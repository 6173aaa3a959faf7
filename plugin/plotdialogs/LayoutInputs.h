// The layout page and the size panel of the plot dialog: the edit fields,
// mirror, chain, origin lock, frame and marks, unit, turn, the nine move
// buttons, fit, the original positions, the caution icons, the sheet-size
// and Initial buttons and the communication setting button. Each updates
// the layout, lets the arithmetic recompute, refreshes the fields and asks
// the art view to redraw.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

void SizeInputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void MirrorNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ChainNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void OriginLockNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FrameCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FrameCheckBoxBehavior(ADMItemRef item);
void MarkCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void MarkCautionCheck();
void UnitPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void UnitPopupBehavior(ADMItemRef item);
void TurnButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TurnButtonBehavior(ADMItemRef item);
void UpdateTurnIcon();
void MoveButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The fit button's work; kQVFitErr with every layout value as before when the
// layout cannot be fitted.
int32_t FitLayout();
void FitButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void OriginalButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ReadSheetSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
int32_t ReadSheetSizeBehavior(ADMItemRef item);
void InitialButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CommunicationSetupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The art view redraws and the off-sheet icon follows the layout.
void ArtNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
