// The three option dialogs of the plot parameter dialog's Set buttons: auto
// cut, head move and long-X division; the RIP export opens the auto-cut one too.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogItems.h"

#include <cstdint>

ADMErr AutoCutSetupDlgInitProc(ADMDialogRef dialog);
ADMErr HeadMoveDlgInitProc(ADMDialogRef dialog);
ADMErr LongXDivisionCutSetupDlgInitProc(ADMDialogRef dialog);
void AutoCutOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void HeadMoveOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void LongXDivisionCutOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void HeadMoveRenewalCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void HeadMoveRenewalCheckBoxBehavior(ADMItemRef item);
void LongXDivisionCuteRenewalCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
int32_t RunAutoCutSetupDialog(const char* unit);
int32_t RunHeadMoveDialog();
int32_t RunLongXDivisionCutSetupDialog(const char* unit);

// Item helpers of the parameter dialog and its option dialogs.
namespace ppdlg {
using dlgitem::ActiveText;
using dlgitem::Item;
using dlgitem::SetNotify;
using dlgitem::UserChanged;
void Show(ADMDialogRef dialog, int32_t id, bool show);
void Enable(ADMDialogRef dialog, int32_t id, bool enable);
inline bool Value(ADMDialogRef dialog, int32_t id) { return dlgitem::Checked(dialog, id); }
inline void SetValue(ADMDialogRef dialog, int32_t id, bool on) { dlgitem::SetChecked(dialog, id, on); }
bool IsUserChanged(ADMNotifierRef notifier);
}  // namespace ppdlg
