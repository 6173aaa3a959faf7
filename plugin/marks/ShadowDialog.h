// The shadow dialog: kind, colour and parameters with a live preview.
#pragma once

#include "toolkit/ADMSuites.h"

ADMErr ShadowDlgInitProc(ADMDialogRef dialog);
