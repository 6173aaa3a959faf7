// The setup dialog's machine, output, plot-dialog, caution and other items.
// Most only hold a value that OK stores; these react when they change. The
// Z origin, base point and cut modes go into the settings at once (Cancel
// restores them with the rest).
#include "setup/SetupDialog.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/DeviceQueries.h"
#include "core/SettingPredicates.h"
#include "ports/PortLayer.h"
#include "conditions/ReplotJob.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/SystemText.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace setupdlg;

namespace {

// The position of each tag is its cut mode code: 0 quality, 1 normal, 2 fast, 3 draft.
// GetCutModeName and GetCutModeIndex both index this table with literal numbers, so a reordering
// must be made in all three places.
const char* const kCutModeTags[] = {"<kKTWCutModeQualityText>", "<kKTWCutModeNormalText>", "<kKTWCutModeFastText>",
                                    "<kKTWCutModeDraftText>"};

// A missing notifier or suite counts as a user change, so a direct call still acts. The handlers
// that run device or replot operations test this, so that other notifications do not start them.
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || !sADMNotifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

ADMDialogRef DialogOf(ADMItemRef item) { return sADMItem->GetDialog(item); }

}  // namespace

// Gives the tag, not its translated text. Any code without a case falls back to the normal tag, so
// 2 yields the fast tag and 7 the normal one.
const char* GetCutModeName(int32_t code) {
    switch (code) {
        case 0: return kCutModeTags[0];
        case 2: return kCutModeTags[2];
        case 3: return kCutModeTags[3];
        default: return kCutModeTags[1];
    }
}

// Translates each tag and compares it with the entry shown, so the result does not depend on entry
// positions. An empty popup or an unknown text gives 1, the same fallback as GetCutModeName.
int32_t GetCutModeIndex(ADMDialogRef dialog, int32_t item) {
    const std::string text = ActiveText(dialog, item);
    if (text == LayoutText(kCutModeTags[0])) return 0;
    if (text == LayoutText(kCutModeTags[2])) return 2;
    if (text == LayoutText(kCutModeTags[3])) return 3;
    return 1;
}

void GravoTomboSearchModeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = DialogOf(item);
    const int32_t id = sADMItem->GetID(item);
    SetRadio(d, 78, 79, id);
    // Items 80 to 85 belong to choice 79 and are disabled while 78 is set.
    Enable(d, 80, 85, id == 79);
}

void CameraCalibrationButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    // The calibration code is held until the port is closed, because raising it leaves the body at
    // once. A failed open raises before the calibration is started.
    const int32_t err = QVGuard([] {
        QVException(PortOpen());
        const int32_t code = CameraCalibration();
        PortClose();
        QVException(code);
    });
    if (err) {
        PortClose();
        ErrorAlert(err, false);
    }
}

// Asks the laser for its current position and puts x into item 73 and y into item 75. The settings
// are not given the position here.
void OriginAdjustmentNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g || !IsUserChange(notifier) || !IsModelLaserOutput()) return;
    ADMDialogRef d = DialogOf(item);
    double x = 0, y = 0;
    int32_t err = 0;
    if (std::strcmp(g->Command, "<Trotec_HP-GL>") == 0) {
        err = GetCurrentPositionForTrotec(&x, &y);
    } else {
        // Copied before the query, so that PrinterPort already holds the entry shown in popup 70
        // when the position is asked for. It stays stored even if the query fails.
        CopySystemText(g->PrinterPort, ActiveText(d, 70).c_str());
        err = GetCurrentPositionForGravo(&x, &y);
    }
    // On failure both fields keep the values they had.
    if (err) {
        ErrorAlert(err, false);
        return;
    }
    if (ADMItemRef w = Item(d, 73)) sADMItem->SetFloatValue(w, static_cast<float>(x));
    if (ADMItemRef h = Item(d, 75)) sADMItem->SetFloatValue(h, static_cast<float>(y));
}

void KTWZOriginTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g) return;
    ADMDialogRef d = DialogOf(item);
    const bool work = sADMItem->GetID(item) == 91;
    SetRadio(d, 91, 92, work ? 91 : 92);
    // The tag is stored rather than the button's text, which keeps the setting independent of the
    // display language.
    std::snprintf(g->KTWZOriginType, sizeof g->KTWZOriginType, "%s",
                  work ? "<kKTWZOriginWorkRadio>" : "<kKTWZOriginFeltRadio>");
    // The picture follows the choice, 574 for work and 575 for felt, and is invalidated to be
    // drawn again.
    if (ADMItemRef picture = Item(d, 94)) {
        sADMItem->SetPictureID(picture, work ? 574 : 575);
        sADMItem->Invalidate(picture);
    }
}

void KTWBasePTNoSizeAdjustRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g) return;
    const bool origin = sADMItem->GetID(item) == 98;
    SetRadio(DialogOf(item), 98, 99, origin ? 98 : 99);
    // Button 98 stores 2 and button 99 stores 0; no choice here stores 1.
    g->BasePTNoSizeAdjust = origin ? 2 : 0;
}

void SpecifyKTWCutModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // The range includes the four cut mode popups, 116 to 119, which KTWCutModePopupBehavior
    // reads.
    Enable(DialogOf(item), 112, 119, sADMItem->GetBooleanValue(item));
}

void KTWCutModePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChange(notifier)) KTWCutModePopupBehavior(item);
}

// Writes only the setting that belongs to the popup's id; an item with another id changes nothing.
void KTWCutModePopupBehavior(ADMItemRef item) {
    if (!g || !item) return;
    const int32_t id = sADMItem->GetID(item);
    const int32_t code = GetCutModeIndex(DialogOf(item), id);
    switch (id) {
        case 116: g->CutModeKTWA = code; break;
        case 117: g->CutModeKTWB = code; break;
        case 118: g->CutModeKTWC = code; break;
        case 119: g->CutModeKTWD = code; break;
        default: break;
    }
}

void ReplotSaveApplyCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // First and last are the same id, so only item 103 follows the check box.
    Enable(DialogOf(item), 103, 103, sADMItem->GetBooleanValue(item));
}

void ReplotImportNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    if (const int32_t err = ImportReplotSetting(DialogOf(item))) ErrorAlert(err, false);
}

void ReplotExportNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    if (const int32_t err = ExportReplotSetting(DialogOf(item))) ErrorAlert(err, false);
}

void ReplotDeleteAllNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    if (const int32_t err = DeleteReplotSettingModel()) ErrorAlert(err, false);
}

void DispTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    SetRadio(DialogOf(item), 41, 43, sADMItem->GetID(item));
}

void FavoriteAutoApplyCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = DialogOf(item);
    Enable(d, 55, 59, sADMItem->GetBooleanValue(item));
    RedrawTabs(d);
}

// The stored type is the button's distance from 55, so button 57 stores 2. MachinePopupBehavior
// goes the other way with 55 plus the type, so the two must change together.
void FavoriteApplyTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int32_t id = sADMItem->GetID(item);
    SetRadio(DialogOf(item), 55, 58, id);
    // Kept at once: the others tab sets its buttons from the setting each
    // time it is shown, which would otherwise undo the choice.
    if (g) g->FavoriteApplyType = id - 55;
}
