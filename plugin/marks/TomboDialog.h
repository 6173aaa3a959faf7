// The registration-mark dialog in its seven variants (one per kind of
// plotter model). It edits the mark settings of Globals and writes them to
// the preferences on OK.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

struct TomboDialogVariant;

ADMErr InOutTomboDlgInitProc(ADMDialogRef dialog);
ADMErr KTInOutTomboDlgInitProc(ADMDialogRef dialog);
ADMErr SquareTomboDlgInitProc(ADMDialogRef dialog);
ADMErr SquareInOutTomboDlgInitProc(ADMDialogRef dialog);
ADMErr GravoTomboDlgInitProc(ADMDialogRef dialog);
ADMErr GravoCameraTomboDlgInitProc(ADMDialogRef dialog);
ADMErr KTWSqInOutTomboDlgInitProc(ADMDialogRef dialog);

// Runs the dialog modally: 1 for OK.
int32_t RunTomboDialog(const TomboDialogVariant& variant);

// Rounds up to whole millimetres, in points.
float Unitconversion(float x);
// Rounds a line width down to 0.1 mm, in points (the fixed width when there is no range).
float UnitconversionWidth(float x);
// The recommended mark size in the shown unit.
float GetRecommendTomboSize(ADMDialogRef dialog);
void CheckTomboSize(ADMDialogRef dialog);
