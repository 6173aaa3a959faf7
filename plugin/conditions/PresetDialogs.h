// The preset selection dialog (before the plot dialog opens: a preset, the
// document's saved output setting, or nothing) and the preset save dialog
// (the current plot settings as a new named preset of the machine condition).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

inline constexpr int16_t kPresetSelectDialogID = 53;
inline constexpr int16_t kPresetSaveDialogID = 54;
inline constexpr int32_t kPresetNameCharLimit = 100;  // characters of a preset name

// True when the plot dialog may open; the choice is left in g->Preset.
bool ShowPresetSelectDialog();
ADMErr PresetSelectDlgInitProc(ADMDialogRef dialog);
void SetPresetSelectList(ADMDialogRef dialog);
void PresetSelectOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PresetSelectCancelButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Reads the model's lists and runs the save dialog; an error code (0 success).
int32_t SavePreset();
ADMErr PresetSaveDlgInitProc(ADMDialogRef dialog);
void PresetSaveOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PresetSaveCancelButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void AddNewPresetToList(const char* name, const char* id, int16_t favoriteType);

// Refuses a name that is empty, blank, longer than 100 characters (kQVPresetNameInvalidErr) or
// already used by a preset of the list (kQVPresetNameDuplicateErr); 0 for a good name.
int32_t CheckPresetName(const char* name);
