// The plot command and the plot dialog: entry, set-up of the items in their
// order, the recorded initial values, the check for nothing to plot and the
// display of the layout state in the items. The item procedures live in
// LayoutInputs, PlotButtons and PlotDialogPresets; the arithmetic in
// SizeArithmetic.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstddef>
#include <cstdint>
#include <string>

int32_t PlotDlg(bool selectedOnly);
void InitializeGlobalForPlotDlg();
ADMErr PlotDlgInitProc(ADMDialogRef dialog);

void ObjectEmptyCheck();
// 1: record the values of the opening moment; 0: restore them (Initial).
void InitialItem(int16_t record);
void SetValue(ADMItemRef item, float value);
void SetValueSizeInputArea();
void SetValueLayoutTab();
void SetValueTilingTab();
void SetValueTomboTab();
void InitializeSheetSize();
void SetToolValue();
void DesignatedLayerPopupInit(ADMItemRef popup);
void DesignatedLayerPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void LayerSeparation(ADMListRef list);
void ColorSeparation(ADMListRef list, bool rebuild);
void TileSeparation(ADMListRef list);
void ChangeFontForChild(ADMItemRef item);

// The dialog bounds from the stored ones (all zero: unset), kept only when
// both corners lie on a screen, never smaller than the design.
void AdjustDialogBounds(ADMDialogRef dialog);
void ResizePlotDlgItems(ADMDialogRef dialog);
void SetDialogTitle(ADMDialogRef dialog);

// A file name of at most 255 bytes, cut after the last whole UTF-8
// character that fits; the lead byte gives a character's length.
std::string CutFileName(const std::string& name);
// The corner layout of the plotter's origin corner: 0 left bottom, 1 right bottom, 2 any other.
int16_t CornerLayout();
// Shows the option page of g->PlotDlgTab and hides the other two.
void ShowOptionPage();
