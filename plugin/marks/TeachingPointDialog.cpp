// The teaching-point dialog: four check boxes round a picture of the
// artwork, one per corner, choose which corners the plotter is taught by
// hand in teaching mode. The corner at the machine origin is always taught.
// Not for the mark section's picture of the choice (the plot dialog).
#include "marks/MarkSearchDialogs.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

using namespace dlgitem;

extern const DialogItemRecord sTeachingPntSelDlg[] = {
    {0, 150, 230, 90, 20, kADMTextPushButtonType, 0, "<kOKButton>", 1, 1},
    {1, 40, 230, 90, 20, kADMTextPushButtonType, 0, "<kCancelButton>", 1, 1},
    {2, 20, 20, 240, 20, kADMTextStaticType, 0, "<kTeachingPntSelExpText>", 1, 0},
    {3, 90, 80, 100, 100, kADMPictureStaticType, 0, "", 608, 0},
    {4, 70, 60, 24, 24, kADMTextCheckBoxType, 0, "", 0, 1},
    {5, 190, 60, 24, 24, kADMTextCheckBoxType, 0, "", 0, 1},
    {6, 70, 180, 24, 24, kADMTextCheckBoxType, 0, "", 0, 1},
    {7, 190, 180, 24, 24, kADMTextCheckBoxType, 0, "", 0, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

namespace {

constexpr DialogID kTeachingPntSelLayout = 50;
// Beside the edge-detection dialog's 16086; no other dialog uses it.
constexpr int32_t kTeachingPntSelResource = 16087;
constexpr int kOrigin = 0, kCornerA = 1, kCornerB = 2, kCornerC = 3;
constexpr int32_t kFirstBox = 4;

// The corner each box (top left, top right, bottom left, bottom right) stands
// for, by machine origin: the corners are fixed relative to the origin.
struct OriginCorners {
    bool (*origin)();
    int corner[4];
};
bool RightTopOrigin() { return true; }
const OriginCorners kOriginCorners[] = {
    {IsGlobalValueRightBottomOrigin, {kCornerC, kCornerA, kCornerB, kOrigin}},
    {IsGlobalValueLeftBottomOrigin, {kCornerB, kCornerC, kOrigin, kCornerA}},
    {IsGlobalValueLeftTopOrigin, {kOrigin, kCornerB, kCornerA, kCornerC}},
    {RightTopOrigin, {kCornerA, kOrigin, kCornerC, kCornerB}},
};

const OriginCorners& CurrentCorners() {
    for (const OriginCorners& o : kOriginCorners)
        if (o.origin()) return o;
    return kOriginCorners[3];
}

// The box item of a corner for the current origin.
int32_t ItemOfCorner(int corner) {
    const OriginCorners& o = CurrentCorners();
    for (int i = 0; i < 4; ++i)
        if (o.corner[i] == corner) return kFirstBox + i;
    return kFirstBox;
}

// Which of the corners A, B, C a stored value teaches.
struct TaughtCorners {
    int32_t value;
    bool a, b, c;
};
constexpr TaughtCorners kTaughtCorners[] = {
    {1, false, false, false}, {2, true, false, false}, {3, false, true, false}, {6, false, false, true},
    {4, true, true, false},   {7, true, false, true},  {8, false, true, true},  {5, true, true, true},
};

void InitTeachingPointCheckBox(ADMDialogRef d) {
    TaughtCorners taught{0, false, false, false};
    for (const TaughtCorners& t : kTaughtCorners)
        if (t.value == g->TomboTchSearchType) taught = t;
    SetChecked(d, ItemOfCorner(kOrigin), true);
    SetChecked(d, ItemOfCorner(kCornerA), taught.a);
    SetChecked(d, ItemOfCorner(kCornerB), taught.b);
    SetChecked(d, ItemOfCorner(kCornerC), taught.c);
}

}  // namespace

int32_t TeachingSearchTypeOf(bool a, bool b, bool c) {
    for (const TaughtCorners& t : kTaughtCorners)
        if (t.a == a && t.b == b && t.c == c) return t.value;
    return 1;
}

int TeachingCornerOfItem(int32_t itemID) {
    if (itemID < kFirstBox || itemID > kFirstBox + 3) return -1;
    return CurrentCorners().corner[itemID - kFirstBox];
}

ADMErr TeachingPointSelectDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kTeachingPntSelLayout);
        sADMDialog->SetDefaultItemID(d, 0);
        sADMDialog->SetCancelItemID(d, 1);
        SetNotify(d, 0, TchPntSelOKNotifyProc);
        SetNotify(d, 1, TchPntSelCancelNotifyProc);
        for (int32_t id = kFirstBox; id < kFirstBox + 4; ++id) SetNotify(d, id, TchPntSelCheckNotifyProc);
        InitTeachingPointCheckBox(d);
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

void TchPntSelCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // The origin corner is always taught: its box cannot be cleared.
    if (TeachingCornerOfItem(sADMItem->GetID(item)) == kOrigin) sADMItem->SetBooleanValue(item, true);
}

void TchPntSelOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    g->TomboTchSearchType = TeachingSearchTypeOf(Checked(d, ItemOfCorner(kCornerA)), Checked(d, ItemOfCorner(kCornerB)),
                                                 Checked(d, ItemOfCorner(kCornerC)));
    const int32_t code = PutIntegerPreference("TomboTchSearchType", g->TomboTchSearchType);
    if (code != 0) ErrorAlert(code, false);
    sADMDialog->EndModal(d, 0, false);
}

void TchPntSelCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    sADMDialog->EndModal(sADMItem->GetDialog(item), 1, true);
}

int32_t RunTeachingPointSelectDialog() {
    if (!g || !sADMDialog || !sADMDialog->Modal) return 1;
    return sADMDialog->Modal(g->PluginRef, "Trevani Teaching Point Select Dialog", kTeachingPntSelResource, 0,
                             TeachingPointSelectDlgInitProc, nullptr, 0);
}
