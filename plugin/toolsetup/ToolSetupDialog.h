// The tool setup dialog: the cut conditions of the current condition type in
// a list, the selected condition's passes in a grid of three columns, the
// default tool, the perforation line type and the flat-bed pictures. It edits
// the type's document in memory; OK writes the user's condition file, Cancel
// reads it back. The media make dialog names new and renamed conditions.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kToolSetupDialogID = 16056;
inline constexpr int32_t kMediaMakeDialogID = 16058;
inline constexpr int16_t kToolSetupLayout = 7;
inline constexpr int16_t kToolSetupGridLayout = 8;
inline constexpr int16_t kToolSetupPictureLayout = 9;
inline constexpr int16_t kMediaMakeLayout = 10;
inline constexpr int32_t kToolSetupOKItem = 174;
inline constexpr int32_t kToolSetupCancelItem = 175;
// The list holds at most this many conditions; a condition at most kMaxPasses passes.
inline constexpr int32_t kMaxListEntries = 3000;
inline constexpr int32_t kMaxPasses = 100;

// Runs the dialog. On entry *conditionIndex names the condition to select
// (negative: none); on OK it receives the selected condition or -1. 0 for OK,
// kQVUserCanceledErr for Cancel, another code when the dialog cannot run.
int32_t ToolSetupDialog(int16_t* conditionIndex);
ADMErr ToolDlgInitProc(ADMDialogRef dialog);

// The machine-condition name of the type and the kind's ending (2 condition
// file, 4 list, 5 to 8 the default-tool preference keys); empty otherwise.
void GetConditionFileName(int16_t type, int16_t kind, char* out, std::size_t capacity);

int32_t UpdateMediaList(ADMListRef list);
int32_t DeleteMediaEntry(ADMEntryRef entry);
void UpdateRepeatInfo(ADMListRef list);
void ChangeButtonEnable(ADMListRef list);
int32_t countsIndexPlace(int32_t entryIndex);

// The grid.
void MakeListItem(ADMDialogRef dialog);
void ShowToolCondition(ADMDialogRef dialog, ADMEntryRef entry);
void SetToolToCondition(ADMDialogRef dialog, int32_t passIndex, int16_t column);
void UpdateChangedValue(ADMDialogRef dialog, int32_t passIndex);
void SwitchShowHide(ADMDialogRef dialog, int16_t column, bool show);
void ScrollbarShow(ADMDialogRef dialog, ADMEntryRef entry);

// The media make dialog; `mediaName` holds the proposed name and receives the
// accepted one. 3 for OK, 4 for a milling condition, the cancel id otherwise.
int32_t RunMediaMakeDialog(char* mediaName, std::size_t capacity, bool editing);
ADMErr MediaMakeDlgInitProc(ADMDialogRef dialog);
void MediaMakeOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Flat-bed tools, V-cut and divide-cut pictures.
void KTWToolNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void KTWUnitNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void VCutTypeListNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void VCutZNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ChangeVCutNoteIcon(ADMDialogRef dialog);
void ChangeBothSideCutIcon(ADMDialogRef dialog);

// Perforation settings.
void PerfLineTypePopupInit(ADMDialogRef dialog, int32_t index, const struct PerfLineParams* params);
void PerfLineTypePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ClickPerfSettingNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
int32_t UpdateBothSideCheckboxEnableFromPerfCut(ADMDialogRef dialog);
