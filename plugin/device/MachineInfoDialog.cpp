// The machine information dialog of the flatbed cutter: one text per tool
// position and the work thickness, filled from the device on opening and on
// reload. Not here: the device queries themselves (DeviceQueries) and the
// mounted-tool table (CutConditionCommand).
#include "device/MachineInfoDialog.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "toolkit/WxSuites.h"
#include "core/SettingPredicates.h"
#include "toolkit/CautionDialogs.h"
#include "plot/CutConditionCommand.h"
#include "plot/DeviceQueries.h"

#include <string>

namespace {

constexpr int32_t kReloadItem = 3;
// Ordered by tool position and indexed with position - 1, so position 3 fills item 9. The ids must
// stay in step with the layout table below.
constexpr int32_t kToolTextItems[] = {5, 7, 9, 11, 13};
constexpr int32_t kThicknessItem = 16;

void SetItemText(ADMDialogRef d, int32_t id, const char* text) {
    if (ADMItemRef item = sADMDialog->GetItem(d, id)) sADMItem->SetText(item, text);
}

}  // namespace

// Labels on the left, the device's answers beside them.
const DialogItemRecord sMachineInfoDlg[] = {
    {1, 440, 196, 90, 22, kADMTextPushButtonType, 0, "<kOKButton>", 1, 1},
    {3, 20, 196, 140, 22, kADMTextPushButtonType, 0, "<kMachineInfoReloadButton>", 1, 1},
    {4, 20, 20, 200, 18, kADMTextStaticType, 0, "<kMachineInfoTool1Text>", 0, 0},
    {5, 230, 20, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {6, 20, 46, 200, 18, kADMTextStaticType, 0, "<kMachineInfoTool2Text>", 0, 0},
    {7, 230, 46, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {8, 20, 72, 200, 18, kADMTextStaticType, 0, "<kMachineInfoTool3Text>", 0, 0},
    {9, 230, 72, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {10, 20, 98, 200, 18, kADMTextStaticType, 0, "<kMachineInfoTool4Text>", 0, 0},
    {11, 230, 98, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {12, 20, 124, 200, 18, kADMTextStaticType, 0, "<kMachineInfoTool5Text>", 0, 0},
    {13, 230, 124, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {14, 20, 152, 510, 1, kADMFrameType, 0, "", 0, 0},
    {15, 20, 164, 200, 18, kADMTextStaticType, 0, "<kMachineInfoThicknessText>", 0, 0},
    {16, 230, 164, 300, 18, kADMTextStaticType, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// Serves opening as well as the button, since the init procedure sends this item a user change. A
// null notifier counts as the user's; a notifier of another type ends here after the default
// handling.
void MachineInfoReloadButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (notifier && !sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Off while the device is being asked; the guard returns on failure too, so the line that
    // turns it on again is reached either way.
    sADMItem->Enable(item, false);
    const int32_t err = QVGuard([&] {
        // A nonzero code means no answer can be had. All five tool texts and the thickness are
        // overwritten before the exception, so values from an earlier reload do not stay on show
        // as if current.
        if (const int32_t code = ToolInstConfirm()) {
            for (int32_t id : kToolTextItems) SetItemText(d, id, Tag2Msg("<kCanNotGetMsg>"));
            SetItemText(d, kThicknessItem, Tag2Msg("<kCanNotGetMsg>"));
            QVException(code);
        }
        // Positions count from 1, the item array from 0. A tool without a tag name is shown as not
        // set.
        for (int16_t position = 1; position <= 5; ++position) {
            const char* tag = GetToolTagName(GetKTWMountedTool(position));
            SetItemText(d, kToolTextItems[position - 1], Tag2Msg(tag ? tag : "<kToolNotSetMsg>"));
        }
        // Leaves only the lambda, with no error: on another port the thickness text stays as it
        // was, which on opening is the layout's empty text.
        if (!IsGlobalValueLANPortType()) return;
        bool isSet = false;
        float mm = 0;
        // The tool names are already written and stay; only the thickness is marked as not
        // available.
        if (const int32_t code = ReadWorkThickness(&isSet, &mm)) {
            SetItemText(d, kThicknessItem, Tag2Msg("<kCanNotGetMsg>"));
            QVException(code);
        }
        // Whether a thickness is set comes as its own flag, so a missing one is not shown as 0.0
        // mm.
        if (!isSet) {
            SetItemText(d, kThicknessItem, Tag2Msg("<kWorkNotSetMsg>"));
            return;
        }
        char text[64];
        // One decimal is shown: 12.34 reads "12.3 mm".
        sprintf_loc(text, "%.1f mm", static_cast<double>(mm));
        SetItemText(d, kThicknessItem, text);
    });
    // Whatever failed, the device was not reached as it should be: the dialog stays open.
    if (err) CautionOfTag("<kPortNotFoundMsg>");
    sADMItem->Enable(item, true);
}

// The notify procedure has to be in place before the user change is sent, as that first
// notification fills the texts. An error is shown here, yet 0 is returned.
ADMErr MachineInfoDlgInitProc(ADMDialogRef dialog) {
    const int32_t err = QVGuard([&] {
        MakeDialog(dialog, 45);
        ADMItemRef reload = sADMDialog->GetItem(dialog, kReloadItem);
        sADMItem->SetNotifyProc(reload, MachineInfoReloadButtonNotifyProc);
        sADMItem->SendNotify(reload, kADMUserChangedNotifier);
    });
    if (err) ErrorAlert(err, true);
    return 0;
}

// Without the dialog suite the guard ends with 0 and nothing opens. A cancel comes back to the
// caller as 0; other errors are shown and returned.
int32_t MachineInfoDlg() {
    const int32_t err = QVGuard([] {
        if (!sADMDialog || !sADMDialog->Modal) return;
        sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani Machine Info Dialog", 16085, 0, MachineInfoDlgInitProc,
                          nullptr, 0);
    });
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, true);
    return err == kQVUserCanceledErr ? 0 : err;
}
