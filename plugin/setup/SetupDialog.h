// The setup dialog: which plotter the plug-in drives and how. The frame (tab
// strip, tab layout, OK and Cancel) is in SetupDialog.cpp, the model,
// language and port items in SetupPlotter.cpp, the machine, output,
// plot-dialog, caution and other items in SetupOptions.cpp.
// Opened modally as "Trevani Setting Dialog" (16003) with SettingDlgInitProc;
// the user data is the tab mask (bit n allows tab n).
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogItems.h"

#include <cstdint>
#include <string>

inline constexpr int32_t kSetupDialogID = 16003;
inline constexpr int16_t kSetupLayout = 6;
inline constexpr int kSetupTabCount = 7;

ADMErr SettingDlgInitProc(ADMDialogRef dialog);

// The menu texts and the launcher follow the model's product name when the
// dialog changes the model. The entry, which owns them, registers who renames
// them when linked; without it nothing is renamed.
using PluginNameSetter = void (*)();
void SetPluginNameSetter(PluginNameSetter setter);
// Raises what the setter raises.
void RenamePluginForModel();
void SettingDlgOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SettingDlgCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SetupTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
ADMBoolean SetupTabTrackProc(ADMItemRef item, ADMTrackerRef tracker);
void SetupTabDrawProc(ADMItemRef item, ADMDrawerRef drawer);

// The tabs the strip shows now (mask and model), in order; returns the count.
int ShownSetupTabs(int16_t tabs[kSetupTabCount]);
// The tab under x of the strip (its own coordinates), or -1.
int SetupTabAt(int32_t x);

// Plotter, language and ports.
void MachinePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void MachinePopupBehavior(ADMItemRef item);
void CommandPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CommandPopupBehavior(ADMItemRef item, bool fromUser);
void SettingDlgToolNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PortTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void LANPortEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PortTypeRadioBehavior(ADMItemRef item);
void LANPortEditBehavior(ADMItemRef item);
void MakePortPopup(ADMItemRef item);
void AddPortNotFoundEntry(ADMItemRef item);
void SelectPortControl(ADMDialogRef dialog);
void CommTestNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The test itself, after its question: 0, or the code it showed.
int32_t RunCommunicationTest(ADMDialogRef dialog);

// Machine, output, plot-dialog, caution and other items.
void GravoTomboSearchModeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CameraCalibrationButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void OriginAdjustmentNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void KTWZOriginTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void KTWBasePTNoSizeAdjustRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SpecifyKTWCutModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void KTWCutModePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void KTWCutModePopupBehavior(ADMItemRef item);
void ReplotSaveApplyCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ReplotImportNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ReplotExportNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ReplotDeleteAllNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void DispTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FavoriteAutoApplyCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FavoriteApplyTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
const char* GetCutModeName(int32_t code);
int32_t GetCutModeIndex(ADMDialogRef dialog, int32_t item);

// Small helpers shared by the three files.
namespace setupdlg {
using dlgitem::Checked;
using dlgitem::Item;
using dlgitem::SetChecked;
void Show(ADMDialogRef dialog, int32_t first, int32_t last, bool show);
void Enable(ADMDialogRef dialog, int32_t first, int32_t last, bool enable);
// The text of a popup list's active entry ("" without one).
std::string ActiveText(ADMDialogRef dialog, int32_t id);
// Selects the first entry whose text is the translation of tag (or the text).
bool SelectEntryOf(ADMDialogRef dialog, int32_t id, const char* tag);
// Radio rule: sets id, clears the other buttons of first..last.
void SetRadio(ADMDialogRef dialog, int32_t first, int32_t last, int32_t id);
// The translated text of the not-found entry of the device lists.
const char* NotFoundText();
void RedrawTabs(ADMDialogRef dialog);
}  // namespace setupdlg
