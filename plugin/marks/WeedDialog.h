// The weeding dialog: frame margins, line type and spacing with a live preview.
#pragma once

#include "toolkit/ADMSuites.h"

ADMErr WeedToolDlgInitProc(ADMDialogRef dialog);
