// The RIP export dialog: the layers with their print and cut marks, the hot
// folder with its history, the sheet, origin, copies and margins, turn and
// mirror, wait time and the switches; its Output button writes the files
// (RipOutput.h). Not the command around it (ExportCommand.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

inline constexpr int16_t kLumivexOutputLayout = 30;

int32_t LumivexOutput();
ADMErr LXOutputDlgInitProc(ADMDialogRef dialog);
int32_t MakeLayerList(ADMDialogRef dialog);
void UpdateView(ADMDialogRef dialog);
void LumivexOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FreeRipLayerRecords();

// The layer list's rows, shared with the laser export's dialog.
struct RipLayerRecord;
// The record behind an entry (entry ids count from 1), or null.
RipLayerRecord* RecordOf(ADMEntryRef entry);
// Cut set on a row builds its cut layer first, when it has none.
void SetCut(RipLayerRecord& r, bool on);
// The records and list rows of the visible layers that hold art; a layer
// left unprinted is cut when `printCut`, and gets its cut layer.
void FillLayerRecords(ADMListRef list, bool printCut);
// A row's print and cut cells and its name up to `nameRight` (layout units).
void DrawLayerRow(ADMEntryRef entry, ADMDrawerRef drawer, const RipLayerRecord& r, double nameRight);
