// The introduction shown on a new document until the plotter has been set up.
#pragma once

#include "toolkit/ADMSuites.h"

ADMErr IntroDlgInitProc(ADMDialogRef dialog);
