// The three option dialogs of the plot parameter dialog's Set buttons: auto
// cut, head move and long-X division. Each reads the settings block, shows
// lengths in the user's unit and stores on OK only.
#include "device/PlotOptionDialogs.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <cstdio>
#include <cstring>

namespace ppdlg {

// An id the dialog does not have is passed over, here and in Enable.
void Show(ADMDialogRef dialog, int32_t id, bool show) {
    if (ADMItemRef item = Item(dialog, id)) sADMItem->Show(item, show);
}
void Enable(ADMDialogRef dialog, int32_t id, bool enable) {
    if (ADMItemRef item = Item(dialog, id)) sADMItem->Enable(item, enable);
}
// A null notifier is not a user change here, so an OK handler called without one stores nothing.
bool IsUserChanged(ADMNotifierRef notifier) {
    return notifier && sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

}  // namespace ppdlg

using namespace ppdlg;

namespace {

// In points: 51,000 / 25.4 * 72 is about 144,566.929, and the constant is cut just below that.
constexpr float kMaxLength = 144566.92f;  // 51,000 mm

// The increments are in points whatever unit is shown: one inch steps by 72, or by 720 for the
// large step.
struct UnitSteps {
    int32_t units;
    float small, large;
};

// The unit is compared as a language tag, not as translated text. Null, empty or unknown tags fall
// through to points with steps of 1 and 10.
UnitSteps StepsOf(const char* unit) {
    if (unit && std::strcmp(unit, "<kUnitMm>") == 0) return {kADMMillimeterUnits, MillimetresF(1), MillimetresF(10)};
    if (unit && std::strcmp(unit, "<kUnitCm>") == 0) return {kADMCentimeterUnits, MillimetresF(10), MillimetresF(100)};
    if (unit && std::strcmp(unit, "<kUnitInch>") == 0) return {kADMInchUnits, 72, 720};
    return {kADMPointUnits, 1, 10};
}

// Minimum, maximum and value are given in points for each unit; the unit sets how the field shows
// them and how far it steps. The range is set before the value. Points show one decimal, the other
// units two.
void LengthSpin(ADMDialogRef d, int32_t id, const char* unit, float minimum, float maximum, float value) {
    ADMItemRef item = Item(d, id);
    if (!item) return;
    const UnitSteps s = StepsOf(unit);
    sADMItem->SetUnits(item, s.units);
    sADMItem->SetPrecision(item, s.units == kADMPointUnits ? 1 : 2);
    sADMItem->SetMinFloatValue(item, minimum);
    sADMItem->SetMaxFloatValue(item, maximum);
    sADMItem->SetSmallIncrement(item, s.small);
    sADMItem->SetLargeIncrement(item, s.large);
    sADMItem->SetFloatValue(item, value);
}

// The user data is the unit pointer handed to Modal by the Run functions. Null becomes an empty
// string, which StepsOf treats as points.
const char* UnitOf(ADMDialogRef d) {
    const char* unit = static_cast<const char*>(sADMDialog->GetUserData(d));
    return unit ? unit : "";
}

// A missing item reads as 0, and an OK handler would store that 0 as the length.
float FloatOf(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    return item ? sADMItem->GetFloatValue(item) : 0;
}

// A user's OK after the default notification has ended the dialog.
bool OKConfirmed(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return IsUserChanged(notifier);
}

// Item 1 is OK and item 2 Cancel in all three dialogs. Only OK gets a handler of ours, which is
// why leaving by Cancel changes no setting.
void SetupButtons(ADMDialogRef d, ADMItemNotifyProc ok) {
    sADMDialog->SetDefaultItemID(d, 1);
    sADMDialog->SetCancelItemID(d, 2);
    SetNotify(d, 1, ok);
}

}  // namespace

// Item 5 is filled even on models where it is hidden, because the OK handler reads it in either
// case and so writes the old setting back. An error is shown and also returned as the procedure's
// result.
ADMErr AutoCutSetupDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 20);
        LengthSpin(d, 4, UnitOf(d), 0, kMaxLength, g->AutoCutPosition);
        SetValue(d, 5, g->AutoCutLineCut);
        Show(d, 5, IsModelDetailCut());
        SetupButtons(d, AutoCutOKButtonNotifyProc);
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

void AutoCutOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!OKConfirmed(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Both values enter the settings block before either is saved. If the first save fails the
    // second is skipped, but the block keeps the new values for this run.
    g->AutoCutPosition = FloatOf(d, 4);
    g->AutoCutLineCut = Value(d, 5);
    if (PutFloatPreference("AutoCutPosition", g->AutoCutPosition) != 0) return;
    PutBooleanPreference("AutoCutLineCut", g->AutoCutLineCut);
}

// Enabling comes first, then the values, and the check box rule last, since that rule reads both
// the box's value and whether it is enabled.
ADMErr HeadMoveDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 4);
        LengthSpin(d, 4, g->Unit, 0, kMaxLength, g->HeadMoveWidthAdder);
        LengthSpin(d, 6, g->Unit, 0, kMaxLength, g->HeadMoveHeightAdder);
        Show(d, 7, IsModelOriginRenewal());
        Show(d, 12, IsModelOriginRenewal());
        const bool marks = IsGlobalValueTombo();
        if (!IsStateOriginRenewal()) {
            Enable(d, 7, false);
            Enable(d, 12, false);
        } else if (IsModelPrintCut() && IsGlobalValueZRL2c()) {
            // Items 3 and 4 are in both lists, so the loop for the marks has to follow this one to
            // take effect on them.
            for (int32_t id : {7, 12, 3, 4}) Enable(d, id, true);
            if (marks)
                for (int32_t id : {5, 6, 3, 4}) Enable(d, id, false);
        } else if (IsModelHeadMove() && marks) {
            for (int32_t id : {5, 6, 3, 4}) Enable(d, id, false);
        }
        // The settings hold language tags, so the popup is given the translated text; the OK
        // handler turns the chosen text back into a tag.
        PopupInit(d, 3, Tag2Msg(g->HeadMoveWidthType), 170, true);
        PopupInit(d, 5, Tag2Msg(g->HeadMoveHeightType), 171, true);
        SetValue(d, 7, g->HeadMoveOriginRenewal);
        SetupButtons(d, HeadMoveOKButtonNotifyProc);
        SetNotify(d, 7, HeadMoveRenewalCheckBoxNotifyProc);
        // With marks on a head move model the width and height items were switched off above.
        // Running the rule there with the box clear would switch 3 and 4 on again.
        if (!(IsModelHeadMove() && marks)) HeadMoveRenewalCheckBoxBehavior(Item(d, 7));
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

// Renewal on switches the width choice and its length (3 and 4) off, renewal off switches them on;
// the height items 5 and 6 are not touched. A disabled box has no say, so the items keep the state
// they had.
void HeadMoveRenewalCheckBoxBehavior(ADMItemRef item) {
    if (!item || !sADMItem->IsEnabled(item)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool renew = sADMItem->GetBooleanValue(item);
    Enable(d, 3, !renew);
    Enable(d, 4, !renew);
}

void HeadMoveRenewalCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (IsModelHeadMove() && IsGlobalValueTombo()) {
        // Only the box itself changes here.
        sADMItem->DefaultNotify(item, notifier);
        return;
    }
    // The default handling goes first, and the rule then reads the box's value after it.
    sADMItem->DefaultNotify(item, notifier);
    HeadMoveRenewalCheckBoxBehavior(item);
}

void HeadMoveOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!OKConfirmed(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    std::string width = ActiveText(Item(d, 3));
    std::string height = ActiveText(Item(d, 5));
    // At most 63 bytes go on to the tag lookup: a text of 80 is cut to 63, one of 10 is left
    // whole.
    width.resize(std::min<std::size_t>(width.size(), 63));
    height.resize(std::min<std::size_t>(height.size(), 63));
    // The tag is stored instead of the shown text, so the setting does not depend on the dialog's
    // language. The size bound cuts a tag that is too long and keeps the ending null.
    std::snprintf(g->HeadMoveWidthType, sizeof g->HeadMoveWidthType, "%s",
                  Msg2Tag("[HEAD_MOVE_DIALOG]", width.c_str()));
    std::snprintf(g->HeadMoveHeightType, sizeof g->HeadMoveHeightType, "%s",
                  Msg2Tag("[HEAD_MOVE_DIALOG]", height.c_str()));
    g->HeadMoveWidthAdder = FloatOf(d, 4);
    g->HeadMoveHeightAdder = FloatOf(d, 6);
    g->HeadMoveOriginRenewal = Value(d, 7);
    // The saves stop at the first failure. Those already made stay, while the settings block holds
    // all five new values.
    if (PutStringPreference("HeadMoveWidthType", g->HeadMoveWidthType) != 0) return;
    if (PutStringPreference("HeadMoveHeightType", g->HeadMoveHeightType) != 0) return;
    if (PutFloatPreference("HeadMoveWidthAdder", g->HeadMoveWidthAdder) != 0) return;
    if (PutFloatPreference("HeadMoveHeightAdder", g->HeadMoveHeightAdder) != 0) return;
    PutBooleanPreference("HeadMoveOriginRenewal", g->HeadMoveOriginRenewal);
}

ADMErr LongXDivisionCutSetupDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 43);
        const char* unit = UnitOf(d);
        // The division length cannot go below 100 mm, about 283.5 points, nor above 5,000 mm; the
        // cross cut length may be 0 and ends at 50 mm.
        LengthSpin(d, 4, unit, MillimetresF(100), MillimetresF(5000), g->LongXDivisionCutDivLeng);
        LengthSpin(d, 6, unit, 0, MillimetresF(50), g->LongXDivisionCutCrossCutLeng);
        LengthSpin(d, 11, unit, 0, kMaxLength, g->LongXDivisionCutWidthAdder);
        SetValue(d, 7, g->LongXDivisionCutOriginRenewal);
        // The handler runs only on a later notification, so the items that depend on the box get
        // their first state here.
        for (int32_t id : {9, 10, 11}) Enable(d, id, g->LongXDivisionCutOriginRenewal);
        SetNotify(d, 7, LongXDivisionCuteRenewalCheckBoxNotifyProc);
        SetupButtons(d, LongXDivisionCutOKButtonNotifyProc);
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

// The box works the other way round from the head move one: on enables items 9 to 11, off disables
// them. It answers each notification, not just a user change, as the result depends only on the
// box's present value.
void LongXDivisionCuteRenewalCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMItem->IsEnabled(item)) return;
    const bool on = sADMItem->GetBooleanValue(item);
    for (int32_t id : {9, 10, 11}) Enable(sADMItem->GetDialog(item), id, on);
}

void LongXDivisionCutOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!OKConfirmed(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    g->LongXDivisionCutDivLeng = FloatOf(d, 4);
    g->LongXDivisionCutCrossCutLeng = FloatOf(d, 6);
    // Read even when renewal is off and the field disabled, so the length is still there when
    // renewal is switched on again.
    g->LongXDivisionCutWidthAdder = FloatOf(d, 11);
    g->LongXDivisionCutOriginRenewal = Value(d, 7);
    if (PutFloatPreference("LongXDivisionCutDivLeng", g->LongXDivisionCutDivLeng) != 0) return;
    if (PutFloatPreference("LongXDivisionCutCrossCutLeng", g->LongXDivisionCutCrossCutLeng) != 0) return;
    if (PutFloatPreference("LongXDivisionCutWidthAdder", g->LongXDivisionCutWidthAdder) != 0) return;
    PutBooleanPreference("LongXDivisionCutOriginRenewal", g->LongXDivisionCutOriginRenewal);
}

// The suite and the settings block must exist before the call, as neither is checked here. Only
// the pointer is passed on, so the unit string has to live until the dialog closes; the cast is
// needed for the user data parameter, and UnitOf reads it as const again.
int32_t RunAutoCutSetupDialog(const char* unit) {
    return sADMDialog->Modal(g->PluginRef, "Trevani AutoCut Setup Dialog", 16067, 0, AutoCutSetupDlgInitProc,
                             const_cast<char*>(unit), 0);
}
// No user data is needed: this dialog takes its unit from the settings block.
int32_t RunHeadMoveDialog() {
    return sADMDialog->Modal(g->PluginRef, "Trevani Head Move Dialog", 16060, 0, HeadMoveDlgInitProc, nullptr, 0);
}
int32_t RunLongXDivisionCutSetupDialog(const char* unit) {
    return sADMDialog->Modal(g->PluginRef, "Trevani LongXDivisionCut Setup Dialog", 16083, 0,
                             LongXDivisionCutSetupDlgInitProc, const_cast<char*>(unit), 0);
}
