// What the tool setup dialog's files share: the dialog's statics (one dialog
// at a time) and the grid's item numbering.
#pragma once

#include "conditions/CutConditionDB.h"
#include "toolsetup/ToolSetupDialog.h"
#include "toolkit/WxSuites.h"

#include <cstdint>
#include <string>

namespace toolsetup {

// The opener's index.
extern int16_t* sIndexAddr;
// Pass count of each list entry, in list order.
extern int16_t repeatNumber[kMaxListEntries];
// Column 1 shows pass offset + 1.
extern int16_t showNextPreBottom;
// 0 none, 1 single click, 2 double click.
extern int16_t sItemClickAction;
extern char mediaName[256];
extern uint8_t sAddButtonClicked;
// The enabled state of a pass-1-only box's value (the last such row wins).
extern bool enableSpinEdit;
// The press row's label (flat-bed).
extern ADMItemRef sSavePressLevelItem;
// The tool tag of the last pass loaded into a column (flat-bed).
extern char sCurrentKTWTool[256];

inline constexpr int32_t kListItem = 3;
inline constexpr int32_t kPerfPopupItem = 23;
inline constexpr int32_t kRepeatHeadingItem = 60;
inline constexpr int32_t kScrollbarItem = 166;
inline constexpr int32_t kMaxRows = 29;
inline constexpr const char* kSection = "[TOOL_SETUP_DIALOG]";

inline int32_t LabelID(int r) { return 1000 + 7 * r; }
inline int32_t BoxID(int r, int c) { return 999 + 2 * c + 7 * r; }
inline int32_t ValueID(int r, int c) { return 1000 + 2 * c + 7 * r; }
// Column furniture: heading, "+", "-" and the first frame line of column c.
inline int32_t HeadingID(int c) { return 82 + 28 * (c - 1); }
inline int32_t PlusID(int c) { return 83 + 28 * (c - 1); }
inline int32_t MinusID(int c) { return 84 + 28 * (c - 1); }
inline int32_t FirstLineID(int c) { return 106 + 28 * (c - 1); }

ADMItemRef Item(ADMDialogRef d, int32_t id);
void Show(ADMDialogRef d, int32_t id, bool show);
void Enable(ADMDialogRef d, int32_t id, bool enable);
bool Visible(ADMDialogRef d, int32_t id);
bool Checked(ADMDialogRef d, int32_t id);
bool IsUserChange(ADMNotifierRef notifier);
std::string ItemText(ADMDialogRef d, int32_t id);
// Selects the popup entry showing text (nothing when there is none); true when found.
bool SelectPopupText(ADMDialogRef d, int32_t id, const std::string& text);
void Notify(ADMDialogRef d, int32_t id);

// The current dialog type's rows; the row count; the row of an item number (-1 none).
const ConditionItemRecord* Rows();
int RowCount();
int RowOf(int16_t itemNumber);
// The list's active entry, or null.
ADMEntryRef ActiveEntry(ADMDialogRef d);
// The pass count of an entry (its text's second number).
int32_t EntryPassCount(ADMEntryRef entry);
// Commits the shown columns of the active entry.
void Commit(ADMDialogRef d);
// The grid's check-box behaviour, run on a box as the user's click runs it.
void MediaCheckBoxBehavior(ADMItemRef box);
// Turns a pass index into (list entry, pass) by walking repeatNumber; false when outside.
bool PassOfIndex(int32_t passIndex, int32_t* entry, int32_t* pass);
// Whether the flat-bed tool shown in column c (0..19) allows a divide cut, and its index.
int FlatbedToolIndex(const std::string& shown);

// The coating rows (ToolSetupCoating.cpp): the item that shows a coating item
// number, emptied before a pass is loaded; a coating popup filled from the
// databases with the stored value chosen; the rows' handlers.
inline bool IsCoatingPopupItem(int16_t n) { return n == 41 || n == 42 || (n >= 44 && n <= 46); }
inline bool IsCoatingNumberItem(int16_t n) { return n == 38 || n == 43 || (n >= 48 && n <= 53); }
void ClearCoatingItemMap();
void MapCoatingItem(int16_t itemNumber, ADMItemRef item);
void LoadCoatingPopup(ADMItemRef item, int16_t itemNumber, const char* stored);
void AttachCoatingProcs(ADMDialogRef dialog);

}  // namespace toolsetup

// The flat-bed tool tag of index i (0..19), "" outside.
const char* KTWToolTag(int i);
// The grid's item procs, attached by the init procedure.
void AttachGridProcs(ADMDialogRef dialog);
void ClickPlusMinusNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void MediaScrollbarNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
