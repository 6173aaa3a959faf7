/*
 * Fills, links and reads back the registration-mark dialogs. An init procedure builds its layout,
 * copies g->Tombo into the controls, attaches the notify procedures and then sends notifications
 * so that those procedures work out the dependent states. While the dialog is open, changes to
 * shape, division or size refresh the preview in item 5 and the recommended size. The OK
 * procedures read the controls back into g->Tombo and write the preferences. Item numbers mean the
 * same control across the layouts, and the helpers skip items a layout lacks, which lets the
 * procedures be shared.
 */
#include "marks/TomboDialog.h"

#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "marks/TomboCommand.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The last size SquareSizeNotifyProc handled. It outlives a dialog, so the init procedures that
// attach that procedure set it afresh.
float BeforeSquareTomboSize = 0;

// Needs g to be set; WriteTombo returns early when it is not.
TomboParams& P() { return g->Tombo; }

// Gives null for a missing item as well as a null dialog, and the helpers below rely on that to do
// nothing.
ADMItemRef Item(ADMDialogRef d, int32_t id) { return d ? sADMDialog->GetItem(d, id) : nullptr; }
bool Has(ADMDialogRef d, int32_t id) { return Item(d, id) != nullptr; }
// A missing item counts as off, so reading a box the layout lacks gives false.
bool On(ADMDialogRef d, int32_t id) { return Has(d, id) && sADMItem->GetBooleanValue(Item(d, id)); }
void Set(ADMDialogRef d, int32_t id, bool value) {
    if (ADMItemRef i = Item(d, id)) sADMItem->SetBooleanValue(i, value);
}
void Enable(ADMDialogRef d, int32_t id, bool value) {
    if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, value);
}
void Notify(ADMDialogRef d, int32_t id, ADMItemNotifyProc proc) {
    if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, proc);
}
void SendUserChanged(ADMDialogRef d, int32_t id) {
    if (ADMItemRef i = Item(d, id)) sADMItem->SendNotify(i, kADMUserChangedNotifier);
}
// Default handling runs for every notification, including those the caller then ignores.
bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}
bool Inches() { return sADMBasic && sADMBasic->GetAppUnits(0) == kADMInchUnits; }

// Raises a failed preference write into the OK procedure's frame.
void Put(int32_t code) { QVException(code); }

// --- shared item procedures -------------------------------------------------------

int16_t ShapeOfRadio(int32_t id) {
    // Items 4 and 8 both stand for shape 1, so different layouts can offer the same shape under
    // different radios.
    switch (id) {
        case 4:
        case 8: return 1;
        case 6: return 0;
        case 7: return 2;
        case 9: return 3;
        case 10: return 4;
        default: return -1;
    }
}

// The shape of the radio that is on, or -1.
int16_t ChosenShape(ADMDialogRef d) {
    for (int32_t id : {4, 6, 7, 8, 9, 10})
        if (On(d, id)) return ShapeOfRadio(id);
    return -1;
}

void SetPreview(ADMDialogRef d, int32_t picture) {
    if (ADMItemRef i = Item(d, 5)) {
        // The same picture goes in for the normal, selected and disabled states, so the preview
        // does not change with the state of the item.
        sADMItem->SetPictureID(i, picture);
        sADMItem->SetSelectedPictureID(i, picture);
        sADMItem->SetDisabledPictureID(i, picture);
        sADMItem->Invalidate(i);
    }
}

// With needEnabled, a box that is checked but disabled does not count. MidReviseNotifyProc
// disables item 21 without clearing it, and the preview must then drop the triangle. On() comes
// first, so IsEnabled is not asked about a missing item.
bool TriangleShown(ADMDialogRef d, bool needEnabled) {
    return On(d, 21) && (!needEnabled || sADMItem->IsEnabled(Item(d, 21)));
}

void PreviewNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    // With item 4 on, picture 449 appears if item 21 is both on and enabled, otherwise 206.
    const bool t = TriangleShown(d, true);
    if (On(d, 4)) SetPreview(d, t ? 449 : 206);
    else if (On(d, 6)) SetPreview(d, t ? 448 : 207);
}

void PreviewSquareNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool t = TriangleShown(d, false);
    if (On(d, 7)) SetPreview(d, t ? 450 : 389);
    else if (On(d, 8)) SetPreview(d, t ? 449 : 206);
    else if (On(d, 6)) SetPreview(d, t ? 448 : 207);
}

void PreviewGravoNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    SetPreview(d, TriangleShown(d, true) ? 491 : 490);
}

void PreviewGravoCameraNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    SetPreview(d, TriangleShown(d, true) ? 495 : 494);
}

void ChooseRadio(ADMItemRef item, std::initializer_list<int32_t> group) {
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t clicked = sADMItem->GetID(item);
    // Sets the whole group from the clicked item, so clicking a radio that is already on leaves it
    // on.
    for (int32_t id : group) Set(d, id, id == clicked);
}

void ShapeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ChooseRadio(item, {4, 6});
    // Item 5 carries the preview procedure, so notifying it redraws the picture for the new shape.
    SendUserChanged(sADMItem->GetDialog(item), 5);
}

// Separation is allowed by the shape: evaluated with the clicked shape.
void EnableSeparationForShape(ADMDialogRef d, int16_t shape) {
    // The predicate takes no argument and depends on the stored shape, so the clicked one is put
    // in place just for the call. It is taken out again because the OK procedure is what stores
    // the user's choice.
    const int16_t saved = P().TomboShape;
    P().TomboShape = shape;
    const bool allowed = IsStateWriteSeparationTombo();
    P().TomboShape = saved;
    Enable(d, 26, allowed);
    // The detail items need both a shape that allows division and the division box switched on.
    for (int32_t id = 27; id <= 31; ++id) Enable(d, id, allowed && On(d, 26));
}

void ShapeSquareNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ChooseRadio(item, {7, 8});
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The shape comes from the clicked item, since g->Tombo still holds the earlier one until OK.
    EnableSeparationForShape(d, ShapeOfRadio(sADMItem->GetID(item)));
    SendUserChanged(d, 5);
}

void ShapeKT48NotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ChooseRadio(item, {7, 8, 6});
    ADMDialogRef d = sADMItem->GetDialog(item);
    EnableSeparationForShape(d, ShapeOfRadio(sADMItem->GetID(item)));
    SendUserChanged(d, 5);
}

void PairedRadios(ADMItemRef item) {
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Items 28/29 and 34/35 are two independent pairs. The number fields share the calling
    // procedures and fall through to default, which changes no radio.
    switch (sADMItem->GetID(item)) {
        case 28:
            Set(d, 28, true);
            Set(d, 29, false);
            break;
        case 29:
            Set(d, 29, true);
            Set(d, 28, false);
            break;
        case 34:
            Set(d, 34, true);
            Set(d, 35, false);
            break;
        case 35:
            Set(d, 35, true);
            Set(d, 34, false);
            break;
        default: break;
    }
}

void TomboSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    PairedRadios(item);
    // A new size, direction or count can change the recommendation or whether the size falls below
    // it.
    CheckTomboSize(sADMItem->GetDialog(item));
}

// Leaves out the size check: the OK procedure of this dialog stores fixed sizes, so there is no
// entered size to compare.
void KTWTomboSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    PairedRadios(item);
}

void SeparationNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Attached to item 26, so the details follow both its check mark and its enabled state.
    // CommonFinish relies on this to set them when the dialog opens.
    for (int32_t id = 27; id <= 31; ++id) Enable(d, id, On(d, 26) && sADMItem->IsEnabled(item));
    // Dividing shortens the length the recommendation is based on.
    CheckTomboSize(d);
}

void KTWSeparationNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    for (int32_t id = 27; id <= 31; ++id) Enable(d, id, On(d, 26) && sADMItem->IsEnabled(item));
}

void MidReviseNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool on = On(d, 32);
    for (int32_t id : {33, 36, 37, 34, 35}) Enable(d, id, on);
    // The mid-revise option and item 21 exclude each other, so switching one on disables the
    // other.
    Enable(d, 21, !on);
    CheckTomboSize(d);
    // Comes after item 21 has been switched, because the preview looks at its enabled state.
    SendUserChanged(d, 5);
    for (int32_t id : {34, 35})
        if (ADMItemRef i = Item(d, id)) sADMItem->Invalidate(i);
}

void SquareSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    const float v = sADMItem->GetFloatValue(item);
    // Without a new value the field is left as it is.
    if (v == BeforeSquareTomboSize) return;
    BeforeSquareTomboSize = v;
    // Rounds to whole millimetres, then up to a multiple of 5. An entry of 11 mm gives 15, since
    // 11 + 4.99 is cut to 15 and 15 / 5 * 5 is 15; an entry of 10 mm gives 14, then 2 * 5, and
    // stays 10.
    const int n = static_cast<int>(v * kMillimetresPerPoint + 0.5);
    const int m = static_cast<int>(n + 4.99) / 5 * 5;
    sADMItem->SetFloatValue(item, static_cast<float>(m * kPointsPerMillimetre));
    CheckTomboSize(sADMItem->GetDialog(item));
}

void TomboSizeCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    Caution3(kTomboSizeCautionMsg);
}

void KTWRoundFillNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The two fill types can be chosen only while round fill itself is on.
    Enable(d, 23, On(d, 22));
    Enable(d, 24, On(d, 22));
}

void KTWRoundFillTypeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Item 23 stands for type 2 and item 24 for type 1, as the OK procedure stores them.
    const bool camera = sADMItem->GetID(item) == 23;
    Set(d, 23, camera);
    Set(d, 24, !camera);
}

// --- init ----------------------------------------------------------------------------

void RangeText(ADMDialogRef d, int32_t id, float low, float high, const char* mmFormat, const char* inFormat) {
    ADMItemRef i = Item(d, id);
    if (!i) return;
    char text[64];
    // The limits arrive in points: 72 to 144 reads "(1.00-2.00in)" with a two-decimal format, or
    // "(25-51mm)" with a whole-number one.
    if (Inches())
        std::snprintf(text, sizeof text, inFormat, static_cast<float>(low / kPointsPerInch),
                      static_cast<float>(high / kPointsPerInch));
    else
        std::snprintf(text, sizeof text, mmFormat, static_cast<float>(low * kMillimetresPerPoint),
                      static_cast<float>(high * kMillimetresPerPoint));
    sADMItem->SetText(i, text);
}

// Item 13 edits TomboSize and any other id edits TomboSquareSize. Limits and value are in points
// whatever unit is displayed.
void SizeField(ADMDialogRef d, int32_t id) {
    ADMItemRef i = Item(d, id);
    if (!i) return;
    sADMItem->SetUnits(i, Inches() ? kADMInchUnits : kADMMillimeterUnits);
    sADMItem->SetMinFloatValue(i, P().SizeMin);
    sADMItem->SetMaxFloatValue(i, P().SizeMax);
    sADMItem->SetFloatValue(i, Unitconversion(id == 13 ? P().TomboSize : P().TomboSquareSize));
    // The step of 5 mm for the square size matches the multiples SquareSizeNotifyProc rounds to.
    sADMItem->SetSmallIncrement(i, id == 13 ? MillimetresF(1) : MillimetresF(5));
    RangeText(d, 12, P().SizeMin, P().SizeMax, "(%.0f-%.0fmm)", "(%.2f-%.2fin)");
}

void CountField(ADMDialogRef d, int32_t id, int32_t maximum, int32_t value) {
    ADMItemRef i = Item(d, id);
    if (!i) return;
    sADMItem->SetUnits(i, kADMNoUnits);
    // Fewer than two parts would be no division. The maximum is raised to 2 if the model gives
    // less, so the range is never reversed.
    sADMItem->SetMinIntValue(i, 2);
    sADMItem->SetMaxIntValue(i, std::max(2, maximum));
    sADMItem->SetIntValue(i, value);
    sADMItem->SetSmallIncrement(i, 1);
}

void CommonInit(ADMDialogRef d, DialogID layout, int32_t sizeItem) {
    // The layout is built first because the steps after it look items up and silently skip those
    // they do not find.
    MakeDialog(d, layout);
    SizeField(d, sizeItem);
    // Layout 15 divides by the mid-revise count in item 37, the other layouts by the separation
    // count in item 31.
    if (layout == 15) CountField(d, 37, P().IntermediateTomboMax, P().TomboMidSeparationCount);
    else CountField(d, 31, P().DivideTomboMax, P().TomboSeparationCount);
    if (ADMItemRef caution = Item(d, 15)) {
        sADMItem->SetNotifyProc(caution, TomboSizeCautionNotifyProc);
        sADMItem->SetCursorID(caution, g->PluginRef, 130);
    }
}

void CommonFinish(ADMDialogRef d, int32_t box) {
    // Must be the last step of an init procedure: the notifications reach only procedures already
    // attached, and these read the values already set. The box is the one that governs the
    // dependent items, 26 or 32.
    SendUserChanged(d, box);
    SendUserChanged(d, 5);
    CheckTomboSize(d);
}

// Keeps exceptions from leaving the callback and reports them here. WriteTombo takes any dialog
// result other than 1 as a cancel, so the same failure is not reported twice.
template <class Body>
ADMErr Init(Body&& body) {
    const int32_t code = QVGuard(std::forward<Body>(body));
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code;
}

// --- OK --------------------------------------------------------------------------

template <class Body>
void OK(ADMItemRef item, ADMNotifierRef notifier, Body&& body) {
    // The body runs only for a user change, so other notifications to the button store nothing.
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const int32_t code = QVGuard(std::forward<Body>(body));
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

void StoreShape(ADMDialogRef d) {
    const int16_t shape = ChosenShape(d);
    // With no radio on, the stored shape is kept.
    if (shape >= 0) P().TomboShape = shape;
}

// The fallback is the current setting in the OK procedures, so a layout without the field leaves
// that setting unchanged.
float Value(ADMDialogRef d, int32_t id, float fallback) {
    ADMItemRef i = Item(d, id);
    return i ? sADMItem->GetFloatValue(i) : fallback;
}
int32_t Count(ADMDialogRef d, int32_t id, int32_t fallback) {
    ADMItemRef i = Item(d, id);
    return i ? sADMItem->GetIntValue(i) : fallback;
}

// Reads every control before the first preference is written. If a write fails, the remaining
// writes are skipped, but g->Tombo already holds the complete set of choices.
void InOutTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        StoreShape(d);
        t.TomboMakeFrame = On(d, 20);
        t.TomboAddMark = On(d, 21);
        t.TomboRoundFill = On(d, 22);
        t.TomboPatternInfo = On(d, 25);
        t.TomboSize = Value(d, 13, t.TomboSize);
        t.TomboLineWidth = Value(d, 19, t.TomboLineWidth);
        t.TomboMidRevise = On(d, 32);
        t.TomboMidSepDirection = On(d, 34);
        t.TomboMidSeparationCount = Count(d, 37, t.TomboMidSeparationCount);
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboMakeFrame", t.TomboMakeFrame));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutBooleanPreference("TomboRoundFill", t.TomboRoundFill));
        Put(PutBooleanPreference("TomboPatternInfo", t.TomboPatternInfo));
        Put(PutFloatPreference("TomboSize", t.TomboSize));
        Put(PutFloatPreference("TomboLineWidth", t.TomboLineWidth));
        Put(PutBooleanPreference("TomboMidRevise", t.TomboMidRevise));
        Put(PutBooleanPreference("TomboMidSepDirection", t.TomboMidSepDirection));
        Put(PutIntegerPreference("TomboMidSeparationCount", t.TomboMidSeparationCount));
    });
}

// On item 28 alone decides the direction, since item 29 is kept as its opposite.
void StoreSeparation(ADMDialogRef d) {
    P().TomboSeparation = On(d, 26);
    P().TomboSepDirection = On(d, 28);
    P().TomboSeparationCount = Count(d, 31, P().TomboSeparationCount);
}
void PutSeparation() {
    Put(PutBooleanPreference("TomboSeparation", P().TomboSeparation));
    Put(PutBooleanPreference("TomboSepDirection", P().TomboSepDirection));
    Put(PutIntegerPreference("TomboSeparationCount", P().TomboSeparationCount));
}

void KTInOutTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        StoreShape(d);
        t.TomboMakeFrame = On(d, 20);
        t.TomboAddMark = On(d, 21);
        t.TomboRoundFill = On(d, 22);
        t.TomboSize = Value(d, 13, t.TomboSize);
        StoreSeparation(d);
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboMakeFrame", t.TomboMakeFrame));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutBooleanPreference("TomboRoundFill", t.TomboRoundFill));
        Put(PutFloatPreference("TomboSize", t.TomboSize));
        PutSeparation();
    });
}

void SquareTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        StoreShape(d);
        t.TomboAddMark = On(d, 21);
        // One field feeds both sizes, so code reading either one gets the entered value. Only the
        // square size is written to the preferences.
        t.TomboSquareSize = t.TomboSize = Value(d, 14, t.TomboSquareSize);
        StoreSeparation(d);
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutFloatPreference("TomboSquareSize", t.TomboSquareSize));
        PutSeparation();
    });
}

void KT48TomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        StoreShape(d);
        t.TomboMakeFrame = On(d, 20);
        t.TomboAddMark = On(d, 21);
        t.TomboRoundFill = On(d, 22);
        t.TomboSquareSize = t.TomboSize = Value(d, 14, t.TomboSquareSize);
        StoreSeparation(d);
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutBooleanPreference("TomboRoundFill", t.TomboRoundFill));
        Put(PutFloatPreference("TomboSquareSize", t.TomboSquareSize));
        PutSeparation();
    });
}

void KTWSqInOutTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        StoreShape(d);
        t.TomboAddMark = On(d, 21);
        t.TomboRoundFill = On(d, 22);
        // The sizes are constants here, 1 mm and 10 mm, and replace whatever another dialog had
        // stored.
        t.TomboSize = MillimetresF(1);
        t.TomboSquareSize = MillimetresF(10);
        StoreSeparation(d);
        // If neither type radio is on, type 1 is stored.
        t.TomboRoundFillType = On(d, 23) ? 2 : 1;
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutBooleanPreference("TomboRoundFill", t.TomboRoundFill));
        Put(PutFloatPreference("TomboSize", t.TomboSize));
        PutSeparation();
        Put(PutFloatPreference("TomboSquareSize", t.TomboSquareSize));
        Put(PutIntegerPreference("TomboRoundFillType", t.TomboRoundFillType));
    });
}

void GravoOK(ADMItemRef item, ADMNotifierRef notifier, int16_t shape) {
    OK(item, notifier, [&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        TomboParams& t = P();
        // The shape comes from the caller and not from the radios, because each of these dialogs
        // offers a single one.
        t.TomboShape = shape;
        t.TomboMakeFrame = On(d, 20);
        t.TomboAddMark = On(d, 21);
        t.TomboRoundFill = On(d, 22);
        Put(PutBooleanPreference("TomboShape", t.TomboShape));
        Put(PutBooleanPreference("TomboMakeFrame", t.TomboMakeFrame));
        Put(PutBooleanPreference("TomboAddMark", t.TomboAddMark));
        Put(PutBooleanPreference("TomboRoundFill", t.TomboRoundFill));
    });
}
void GravoTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) { GravoOK(item, notifier, 3); }
void GravoCameraTomboOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) { GravoOK(item, notifier, 4); }

void ShapeRadios(ADMDialogRef d) {
    // Sets each shape radio the layout has. Shape 1 switches on item 4 or 8, whichever is present.
    for (int32_t id : {4, 6, 7, 8, 9, 10}) Set(d, id, ShapeOfRadio(id) == P().TomboShape);
}

void SeparationRadios(ADMDialogRef d) {
    Set(d, 28, P().TomboSepDirection);
    Set(d, 29, !P().TomboSepDirection);
}

}  // namespace

float Unitconversion(float x) {
    // Rounds up to a whole millimetre, so 72 points, or 25.4 mm, become 26 mm. The cast to float
    // before ceil drops the tiny excess of the double product, which could otherwise lift an exact
    // 10 mm to 11.
    return static_cast<float>(std::ceil(static_cast<float>(x * kMillimetresPerPoint)) * kPointsPerMillimetre);
}

float UnitconversionWidth(float x) {
    // Equal limits mean a fixed line width, which is returned without rounding.
    if (P().LineWidthMin == P().LineWidthMax) return P().LineWidthMin;
    // Rounds down to a tenth of a millimetre: 0.37 mm becomes 0.3 mm.
    return static_cast<float>(std::floor(static_cast<float>(x * kMillimetresPerPoint * 10)) / 10 *
                              kPointsPerMillimetre);
}

// Works from the controls as they stand, not from the stored settings, so the advice follows the
// user before OK. The result is in inches or millimetres according to the host's unit, and 0 means
// that there is no recommendation.
float GetRecommendTomboSize(ADMDialogRef d) {
    float w = static_cast<float>(P().TomboTargetWidth), h = static_cast<float>(P().TomboTargetHeight);
    if (IsStateWriteSeparationTombo() && On(d, 26)) {
        // The lower limit of 1 keeps a missing or zero count from dividing by zero.
        const int32_t n = std::max(1, Count(d, 31, 1));
        if (On(d, 28)) w /= n;
        else h /= n;
    }
    if (IsModelMidReviseTombo() && On(d, 32)) {
        const int32_t n = std::max(1, Count(d, 37, 1));
        if (On(d, 34)) w /= n;
        else h /= n;
    }
    const bool inches = Inches();
    // The longer side of one part decides. With type 1, 1200 by 600 mm in two parts across the
    // width gives 600 by 600; 600 passes the limits 200 and 500 but not 1000, so k is 2 and the
    // result 15 mm.
    const float L = std::max(w, h) * (inches ? 1.0f / 72 : kMillimetresPerPointF);
    float rec = 0;
    const float sizeMin = P().SizeMin * (inches ? 1.0f / 72 : kMillimetresPerPointF);
    if (P().RecommendSizeType == 1) {
        const float mm[] = {sizeMin, 8, 15, 25, 35}, in[] = {sizeMin, 0.31f, 0.59f, 0.98f, 1.37f};
        const float limits[] = {inches ? 7.87402f : 200, inches ? 19.685f : 500, inches ? 39.3701f : 1000,
                                inches ? 78.74016f : 2000};
        int k = 0;
        while (k < 4 && L > limits[k]) ++k;
        rec = inches ? in[k] : mm[k];
    } else if (P().RecommendSizeType == 2) {
        const float mm[] = {10, 15, 20, 30, 30}, in[] = {0.39f, 0.59f, 0.78f, 1.18f, 1.18f};
        const float limits[] = {inches ? 7.87402f : 200, inches ? 19.685f : 500, inches ? 39.3701f : 1000,
                                inches ? 78.74016f : 2000};
        // A length exactly on a limit stays in the smaller bracket. The search stops at 4, the
        // last table entry.
        int k = 0;
        while (k < 4 && L > limits[k]) ++k;
        rec = inches ? in[k] : mm[k];
    }
    // Only an adjustable line width can raise the result: from about 1 mm on, the mark should be
    // at least 10 mm. The small tolerance lets a width of 1 mm that converts to slightly less
    // still count.
    if (P().LineWidthMin != P().LineWidthMax && Has(d, 19)) {
        const float width = Value(d, 19, 0);
        if (inches && width / 72 >= 0.039f) rec = std::max(rec, 0.39f);
        if (!inches && width * kMillimetresPerPointF >= 1.0f - 1e-4f) rec = std::max(rec, 10.0f);
    }
    return rec;
}

void CheckTomboSize(ADMDialogRef d) {
    // Layouts without the size field for this model have nothing to compare, so the function ends
    // here.
    ADMItemRef size = Item(d, IsModelSquareTombo() ? 14 : 13);
    if (!size) return;
    const bool inches = Inches();
    const float rec = GetRecommendTomboSize(d);
    char text[300];
    const char* label = Tag2Msg("<kTomboRecommendSizeText>");
    if (inches) std::snprintf(text, sizeof text, "%s:  %.2f in", label, rec);
    else std::snprintf(text, sizeof text, "%s:  %d mm", label, static_cast<int>(rec));
    if (ADMItemRef i = Item(d, 16)) {
        sADMItem->SetText(i, text);
        // A model without a table recommends nothing: no "0 mm".
        sADMItem->Show(i, rec > 0);
    }
    const float v = sADMItem->GetFloatValue(size);
    // In millimetres the entry is rounded to whole units first, so 14.6 counts as 15 and is not
    // below 15. In inches a small allowance in points does the same job. A recommendation of 0
    // leaves the caution hidden for any size from 0 up.
    const bool below =
        inches ? (v + 0.005f) / 72 < rec : static_cast<int>(v * kMillimetresPerPointF + 0.5f) < static_cast<int>(rec);
    if (ADMItemRef caution = Item(d, 15)) sADMItem->Show(caution, below);
}

ADMErr InOutTomboDlgInitProc(ADMDialogRef d) {
    return Init([&] {
        // Only the radios for shapes 1 and 0 are attached here, so a shape 2 left by another
        // dialog becomes 1.
        if (P().TomboShape == 2) P().TomboShape = 1;
        CommonInit(d, 15, 13);
        if (ADMItemRef lw = Item(d, 19)) {
            sADMItem->SetUnits(lw, Inches() ? kADMInchUnits : kADMMillimeterUnits);
            // The step of 0.1 mm is about 0.004 in, which needs three decimals to show.
            if (Inches()) sADMItem->SetPrecision(lw, 3);
            sADMItem->SetMinFloatValue(lw, P().LineWidthMin);
            sADMItem->SetMaxFloatValue(lw, P().LineWidthMax);
            sADMItem->SetFloatValue(lw, UnitconversionWidth(P().TomboLineWidth));
            sADMItem->SetSmallIncrement(lw, MillimetresF(0.1));
        }
        RangeText(d, 18, P().LineWidthMin, P().LineWidthMax, "(%.1f-%.1fmm)", "(%.2f-%.3fin)");
        ShapeRadios(d);
        Set(d, 34, P().TomboMidSepDirection);
        Set(d, 35, !P().TomboMidSepDirection);
        Set(d, 20, P().TomboMakeFrame);
        Set(d, 21, P().TomboAddMark);
        Set(d, 22, P().TomboRoundFill);
        Enable(d, 22, IsModelRoundFill());
        // If the model or the global setting rules the pattern out, the box is cleared as well as
        // disabled, so OK stores false.
        const bool pattern = IsModelIDAuthenticateTombo() && IsGlobalValueZRL2c();
        Set(d, 25, pattern && P().TomboPatternInfo);
        Enable(d, 25, pattern);
        Set(d, 32, IsModelMidReviseTombo() && P().TomboMidRevise);
        Enable(d, 32, IsModelMidReviseTombo());
        for (int32_t id : {4, 6}) Notify(d, id, ShapeNotifyProc);
        for (int32_t id : {5, 21}) Notify(d, id, PreviewNotifyProc);
        Notify(d, 1, InOutTomboOKNotifyProc);
        for (int32_t id : {13, 19, 34, 35, 37}) Notify(d, id, TomboSizeNotifyProc);
        Notify(d, 32, MidReviseNotifyProc);
        // Notifying item 32 lets MidReviseNotifyProc set the state of items 33 to 37 and 21 from
        // the box just filled in.
        CommonFinish(d, 32);
    });
}

ADMErr KTInOutTomboDlgInitProc(ADMDialogRef d) {
    return Init([&] {
        // As in the other layout with radios 4 and 6, shape 2 has no radio attached and becomes 1.
        if (P().TomboShape == 2) P().TomboShape = 1;
        CommonInit(d, 16, 13);
        ShapeRadios(d);
        SeparationRadios(d);
        Set(d, 20, P().TomboMakeFrame);
        Set(d, 21, P().TomboAddMark);
        Set(d, 22, P().TomboRoundFill);
        Set(d, 26, P().TomboSeparation);
        for (int32_t id : {4, 6}) Notify(d, id, ShapeNotifyProc);
        for (int32_t id : {5, 21}) Notify(d, id, PreviewNotifyProc);
        Notify(d, 1, KTInOutTomboOKNotifyProc);
        for (int32_t id : {13, 28, 29, 31}) Notify(d, id, TomboSizeNotifyProc);
        Notify(d, 26, SeparationNotifyProc);
        CommonFinish(d, 26);
    });
}

ADMErr SquareTomboDlgInitProc(ADMDialogRef d) {
    return Init([&] {
        // The radios attached here cover shapes 2 and 1, so a stored 0 is turned into 2.
        if (P().TomboShape == 0) P().TomboShape = 2;
        CommonInit(d, 17, 14);
        BeforeSquareTomboSize = P().TomboSquareSize;
        // Follows the shape correction because the answer depends on the shape. Clearing the
        // setting keeps a division from another model or shape out of the box.
        if (!IsStateWriteSeparationTombo()) P().TomboSeparation = false;
        Set(d, 26, P().TomboSeparation);
        Set(d, 21, P().TomboAddMark);
        SeparationRadios(d);
        ShapeRadios(d);
        Enable(d, 21, IsModelAddTomboMark());
        // This enables the details by model and shape alone; the notification from CommonFinish
        // then disables them again if item 26 is off.
        for (int32_t id = 26; id <= 31; ++id) Enable(d, id, IsStateWriteSeparationTombo());
        for (int32_t id : {7, 8}) Notify(d, id, ShapeSquareNotifyProc);
        Notify(d, 14, SquareSizeNotifyProc);
        Notify(d, 26, SeparationNotifyProc);
        for (int32_t id : {5, 21}) Notify(d, id, PreviewSquareNotifyProc);
        Notify(d, 1, SquareTomboOKNotifyProc);
        for (int32_t id : {28, 29, 31}) Notify(d, id, TomboSizeNotifyProc);
        CommonFinish(d, 26);
    });
}

ADMErr SquareInOutTomboDlgInitProc(ADMDialogRef d) {
    return Init([&] {
        // Starts from the default type each time, not from the shape last stored.
        P().TomboShape = P().DefaultTomboType;
        CommonInit(d, 18, 14);
        BeforeSquareTomboSize = P().TomboSquareSize;
        ShapeRadios(d);
        SeparationRadios(d);
        Set(d, 20, P().TomboMakeFrame);
        Set(d, 21, P().TomboAddMark);
        Set(d, 22, P().TomboRoundFill);
        if (!IsStateWriteSeparationTombo()) P().TomboSeparation = false;
        Set(d, 26, P().TomboSeparation);
        // Where the model has no frame line, the box is hidden; WriteTombo asks the same predicate
        // before it makes the frame.
        if (ADMItemRef frame = Item(d, 20)) sADMItem->Show(frame, IsModelTomboAddRectangleLine());
        Enable(d, 21, IsModelAddTomboMark());
        Enable(d, 22, IsModelRoundFill());
        for (int32_t id = 26; id <= 31; ++id) Enable(d, id, IsStateWriteSeparationTombo());
        for (int32_t id : {7, 8, 6}) Notify(d, id, ShapeKT48NotifyProc);
        for (int32_t id : {5, 21}) Notify(d, id, PreviewSquareNotifyProc);
        Notify(d, 1, KT48TomboOKNotifyProc);
        Notify(d, 14, SquareSizeNotifyProc);
        Notify(d, 26, SeparationNotifyProc);
        for (int32_t id : {28, 29, 31}) Notify(d, id, TomboSizeNotifyProc);
        CommonFinish(d, 26);
    });
}

namespace {

// These layouts get no size or division handling, so CommonInit and CommonFinish are not used. The
// shape is fixed by the caller, and the single radio is simply switched on.
ADMErr GravoInit(ADMDialogRef d, DialogID layout, int16_t shape, int32_t radio, ADMItemNotifyProc preview,
                 ADMItemNotifyProc ok) {
    return Init([&] {
        MakeDialog(d, layout);
        P().TomboShape = shape;
        Set(d, radio, true);
        Set(d, 20, P().TomboMakeFrame);
        Set(d, 21, P().TomboAddMark);
        Set(d, 22, P().TomboRoundFill);
        for (int32_t id : {5, 21}) Notify(d, id, preview);
        Notify(d, 1, ok);
        // Sent after the preview procedure is attached and item 21 is set, so the first picture is
        // already right.
        SendUserChanged(d, 5);
    });
}

}  // namespace

ADMErr GravoTomboDlgInitProc(ADMDialogRef d) {
    return GravoInit(d, 38, 3, 9, PreviewGravoNotifyProc, GravoTomboOKNotifyProc);
}
ADMErr GravoCameraTomboDlgInitProc(ADMDialogRef d) {
    return GravoInit(d, 39, 4, 10, PreviewGravoCameraNotifyProc, GravoCameraTomboOKNotifyProc);
}

ADMErr KTWSqInOutTomboDlgInitProc(ADMDialogRef d) {
    return Init([&] {
        // Calls MakeDialog directly, since CommonInit would also set up a size field and this
        // dialog uses fixed sizes.
        MakeDialog(d, 40);
        CountField(d, 31, P().DivideTomboMax, P().TomboSeparationCount);
        P().TomboShape = P().DefaultTomboType;
        ShapeRadios(d);
        SeparationRadios(d);
        Set(d, 23, P().TomboRoundFillType == 2);
        Set(d, 24, P().TomboRoundFillType == 1);
        Set(d, 21, P().TomboAddMark);
        Set(d, 22, P().TomboRoundFill);
        // Comes after the default shape is in place, because the predicate depends on it.
        if (!IsStateWriteSeparationTombo()) P().TomboSeparation = false;
        Set(d, 26, P().TomboSeparation);
        Enable(d, 21, IsModelAddTomboMark());
        Enable(d, 22, IsModelRoundFill());
        for (int32_t id = 26; id <= 31; ++id) Enable(d, id, IsStateWriteSeparationTombo());
        for (int32_t id : {7, 8, 6}) Notify(d, id, ShapeKT48NotifyProc);
        Notify(d, 5, PreviewSquareNotifyProc);
        Notify(d, 1, KTWSqInOutTomboOKNotifyProc);
        Notify(d, 26, KTWSeparationNotifyProc);
        for (int32_t id : {28, 29, 31}) Notify(d, id, KTWTomboSizeNotifyProc);
        Notify(d, 22, KTWRoundFillNotifyProc);
        for (int32_t id : {23, 24}) Notify(d, id, KTWRoundFillTypeNotifyProc);
        // Each notification runs a procedure attached above: 22 settles the fill types, 26 the
        // division details and 5 the preview.
        SendUserChanged(d, 22);
        SendUserChanged(d, 26);
        SendUserChanged(d, 5);
    });
}

int32_t RunTomboDialog(const TomboDialogVariant& variant) {
    // Returns the host's result for the modal dialog; WriteTombo goes on only when it is 1.
    return sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani Tombo Dialog", 16064, 0, variant.init, nullptr, 0);
}
