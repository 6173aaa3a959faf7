// "Join Path": among the selected open paths, one whose ends meet within the
// tolerance is closed, and two that share an end within it become one path.
// Not here: the menu dispatch or the dialog toolkit.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogLayout.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>

extern const DialogItemRecord sJoinPathDlg[];

ADMErr JoinPathDlgInitProc(ADMDialogRef dialog);
void JoinPathOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The join over the selection with the stored tolerance; a tolerance that is
// not above zero is refused and nothing changes.
int32_t ExecuteJoinPath();
int32_t IsEvaluationPossible(AIArtHandle path, uint8_t* possible);
int32_t CloseSameStartEndPointPath(AIArtHandle path, float tolerance, uint8_t* closed);
int32_t JoinSamePointPath(AIArtHandle path, AIArtHandle other, float tolerance);
int32_t GetPathStartEnd(AIArtHandle path, AIRealPoint* start, AIRealPoint* end);
// difference = b - a; true when the distance in single precision is at most the tolerance.
bool IsSamePoint(AIRealPoint* difference, const AIRealPoint& a, const AIRealPoint& b, float tolerance);

int32_t JoinPath();
