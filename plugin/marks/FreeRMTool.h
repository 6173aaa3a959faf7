// The free registration-mark tool, its floating palette and its share of the
// host's tool messages. Each click draws one mark on the free-mark layer.
#pragma once

#include "toolkit/ADMSuites.h"

#include <SPTypes.h>

#include <cstdint>

ADMErr FreeRMDlgInitProc(ADMDialogRef dialog);
void FreeRMOrgCheckBoxProc(ADMItemRef item, ADMNotifierRef notifier);
void FreeRMAroundCheckBoxProc(ADMItemRef item, ADMNotifierRef notifier);
// At shutdown: the palette goes and gives the suites back.
void DestroyFreeRMDialog();

// The tool was chosen: the palette on models with free marks, else 28713.
int32_t GoToolNotifier(AIToolMessage* message);
// A click at message->cursor (document points); reports its own errors.
int32_t CreateFreeRMPath(AIToolMessage* message);

// The tool messages of the free-mark tool.
SPErr FreeRMToolMouseDown(AIToolMessage* message);
SPErr FreeRMToolMouseUp(AIToolMessage* message);
SPErr FreeRMToolSelect(AIToolMessage* message);
SPErr FreeRMToolDeselect(AIToolMessage* message);

int32_t AddToolNotifiers(SPInterfaceMessage* message);
int32_t CreateFreeRMDialog(AINotifierMessage* message);
