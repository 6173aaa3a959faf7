// The layout inputs of the plot dialog. Units inside the settings and the
// edit items are points; the unit popup changes only how items show and
// step their values.
#include "plotdialogs/LayoutInputs.h"

#include "toolkit/CautionDialogs.h"
#include "setup/SetupDialog.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "plot/DeviceQueries.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "toolkit/WxSuites.h"
#include "toolkit/DialogLayout.h"
#include "core/Units.h"

#include <algorithm>
#include <cstring>

namespace {

// MoveButtonNotifyProc takes this off any nonzero origin and FitLayout takes it off the target
// width and height, so the two agree on how close to the far edge a layout may come.
constexpr float kEdgeAllowance = MillimetresF(0.2);  // kept free at the sheet edge

bool UserChanged(ADMNotifierRef notifier) { return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier); }

// kQVUserCanceledErr doubles as the quiet way out of a notify procedure: an unchanged field value
// raises it too, so it must never reach the alert.
void Report(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

void Value(int32_t id, float v) { SetValue(PlotDlgItem(id), v); }
void Enable(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Enable(item, on);
}
void Show(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Show(item, on);
}
bool Checked(ADMItemRef item) { return item && sADMItem->GetBooleanValue(item); }

// Inverse of the conversion in ObjectSizeEntered: the field shows the scaled size, so an unscaled
// width of 200 pt at 50 % appears as 100 pt. RefreshHeight does the same on the other axis.
void RefreshWidth() { Value(29, g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth); }
void RefreshHeight() { Value(31, g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight); }
// The totals are read from gPlotDlg as they stand, so CalcObjectSize has to run before this or the
// old sums are shown.
void RefreshTotals() {
    Value(58, gPlotDlg.ObjectWidth);
    Value(60, gPlotDlg.ObjectHeight);
}
// The notifier type matters here, because ArtNotifyProc returns early for anything but a user
// change and would neither invalidate the view nor update the off-sheet icon.
void RedrawArtView() {
    if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
}
void Redraw(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

// The stored value of a float edit field, or null for the object-size fields
// and the copy counts, which the procedure treats apart.
float* FieldOf(int32_t id) {
    // The pointers lead straight into g, so ApplySizeInput both compares and stores through them.
    // An id added to the dialog without a case here is ignored there without an error.
    switch (id) {
        case 18: return &g->CanNotReadSheetWidth;
        case 20: return &g->CanNotReadSheetHeight;
        case 24: return &g->ObjectHOrigin;
        case 26: return &g->ObjectVOrigin;
        case 34: return &g->ObjectHScale;
        case 36: return &g->ObjectVScale;
        case 47: return &g->HorizontalSpace;
        case 49: return &g->VerticalSpace;
        case 53: return &g->FrameMarginWidth;
        case 55: return &g->FrameMarginHeight;
        case 87: return &g->MarkSize;
        case 99: return &g->TilOverlap;
        case 105: return &g->TilMarkSize;
        case 107: return &g->TilCutMargin;
        default: return nullptr;
    }
}

// An object-size field: the typed size becomes a magnification.
void ObjectSizeEntered(ADMItemRef item, float v, float unscaled, float& magnification, int16_t recompute) {
    // With practically no extent on this axis the division below has no useful result. The field
    // gets its unscaled value back and the cancel code ends the edit without an alert.
    if (unscaled < 0.01f) {
        SetValue(item, unscaled);
        QVException(kQVUserCanceledErr);
    }
    // For example, 150 pt typed over an unscaled 200 pt gives 75 %.
    const float m = v / unscaled * 100;
    if (m == magnification) QVException(kQVUserCanceledErr);
    // A typed size of 0 would give 0 %, so the earlier magnification is kept in that case; the
    // recompute still runs.
    if (m != 0) magnification = m;
    // The callers pass 34 or 36, the ids of the magnification fields, because by now the entry has
    // become a magnification and is recomputed like one typed directly.
    CalcObjectSize(recompute);
}

// Stores one edited field and recomputes what depends on it. An unchanged value raises the cancel
// code, which leaves SizeInputNotifyProc's guard before any refresh or redraw; this keeps repeated
// notifications from disturbing the layout.
void ApplySizeInput(ADMItemRef item, int32_t id) {
    if (id == 42 || id == 44) {
        const int32_t v = sADMItem->GetIntValue(item);
        int32_t& field = id == 42 ? gPlotDlg.WidthCopyCount : gPlotDlg.HeightCopyCount;
        if (v == field) QVException(kQVUserCanceledErr);
        // The field's limits keep a count at 1 or more; a count below never reaches the layout.
        field = std::max(1, v);
        CalcObjectSize(static_cast<int16_t>(id));
        return;
    }
    const float v = sADMItem->GetFloatValue(item);
    if (id == 29) {
        // This repeats the expression RefreshWidth displays, so a field still holding that value
        // compares equal and counts as unedited. Change both together; the height case pairs with
        // RefreshHeight in the same way.
        if (v == g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth) QVException(kQVUserCanceledErr);
        ObjectSizeEntered(item, v, gPlotDlg.UnscaledWidth, g->ObjectHScale, 34);
        return;
    }
    if (id == 31) {
        if (v == g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight) QVException(kQVUserCanceledErr);
        ObjectSizeEntered(item, v, gPlotDlg.UnscaledHeight, g->ObjectVScale, 36);
        return;
    }
    float* field = FieldOf(id);
    if (!field) return;
    if (v == *field) QVException(kQVUserCanceledErr);
    switch (id) {
        case 34:
            // While the layout has no width, a typed magnification is not stored, though the
            // recompute runs either way. Field 36 follows the same rule with the height.
            if (gPlotDlg.ObjectWidth != 0) *field = v;
            CalcObjectSize(34);
            break;
        case 36:
            if (gPlotDlg.ObjectHeight != 0) *field = v;
            CalcObjectSize(36);
            break;
        case 47:
        case 49:
            *field = v;
            CalcObjectSize(static_cast<int16_t>(id));
            break;
        // The frame margins enter both the recomputed layout and the comparison in
        // MarkCautionCheck, whereas the mark size at 87 enters only the comparison and needs no
        // recompute.
        case 53:
        case 55:
            *field = v;
            CalcObjectSize(static_cast<int16_t>(id));
            MarkCautionCheck();
            break;
        case 87:
            *field = v;
            MarkCautionCheck();
            break;
        case 105:
        case 107:
            *field = v;
            CalcObjectSize(static_cast<int16_t>(id));
            break;
        default: *field = v; break;  // sheet, position, tile overlap: nothing derived
    }
}

bool In(int32_t id, std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Both increments are in points whatever the unit code says, as the edit items hold points.
struct UnitSteps {
    int32_t code;
    float small, large;
};

// Centimetres and millimetres share the same steps, 10 mm and 100 mm; inches step by 72 and 720
// pt, which is 1 and 10 inches. A tag matching none of the three falls through to points.
UnitSteps StepsOf(const char* unit) {
    if (CnvStrCmp(unit, "<kUnitCm>") == 0) return {kADMCentimeterUnits, MillimetresF(10), MillimetresF(100)};
    if (CnvStrCmp(unit, "<kUnitMm>") == 0) return {kADMMillimeterUnits, MillimetresF(10), MillimetresF(100)};
    if (CnvStrCmp(unit, "<kUnitInch>") == 0) return {kADMInchUnits, 72, 720};
    return {kADMPointUnits, 10, 100};
}

// The units popup lists these tags in this order.
const char* const kUnitTags[] = {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>"};

void Steps(int32_t id, int32_t code, float small, float large) {
    ADMItemRef item = PlotDlgItem(id);
    if (!item) return;
    sADMItem->SetUnits(item, code);
    sADMItem->SetSmallIncrement(item, small);
    sADMItem->SetLargeIncrement(item, large);
}

}  // namespace

void ArtNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    sADMItem->Invalidate(item);
    // Worked out at each redraw request, so a procedure that ends in RedrawArtView needs no icon
    // handling of its own. While IsGlobalValueTombo() holds, icon 6 stays hidden even for a layout
    // that is off the sheet.
    Show(6, IsOffscale() && !IsGlobalValueTombo());
}

void SizeInputNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    const int32_t id = sADMItem->GetID(item);
    const int32_t code = QVGuard([&] {
        ApplySizeInput(item, id);
        // These lists name the edits after which each group is rewritten, and the field being
        // typed in is left out of its own group. An edit of 29, for instance, skips the width but
        // refreshes the height, the totals and both magnifications, since a chained scale may have
        // moved them.
        if (In(id, {31, 34, 36, 42, 47, 53, 105, 107})) {
            RefreshWidth();
            RefreshTotals();
        }
        if (In(id, {29, 34, 36, 44, 49, 55})) {
            RefreshHeight();
            RefreshTotals();
        }
        if (In(id, {29, 31, 36})) Value(34, g->ObjectHScale);
        if (In(id, {29, 31, 34})) Value(36, g->ObjectVScale);
        RedrawArtView();
    });
    Report(code);
}

void MirrorNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // There is no user-change test in this procedure, so each notification copies the box's state
    // again and asks for a redraw.
    g->Mirror = Checked(item);
    RedrawArtView();
}

void ChainNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    g->ChainLock = Checked(item) ? 1 : 0;
    Show(37, IsGlobalValueChainLock());
    Show(38, IsGlobalValueChainLock());
    // Switching the chain on records the current proportion, for example 50 % by 100 % as 0.5. A
    // vertical scale of 0 cannot be divided by, so the former ratio then stays.
    if (IsGlobalValueChainLock() && g->ObjectVScale != 0) gPlotDlg.ChainRatio = g->ObjectHScale / g->ObjectVScale;
}

void OriginLockNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int32_t code = QVGuard([&] {
        // The flag has to be set before the recompute so that LimitCheck judges the layout as it
        // would be with the new lock. If that check fails, box, flag and sizes must all go back,
        // which is why CalcObjectSize runs a second time.
        gPlotDlg.CurrentOriginLock = Checked(item);
        CalcObjectSize(83);
        if (!LimitCheck(true, kLimitOutMsg2)) {
            sADMItem->SetBooleanValue(item, false);
            gPlotDlg.CurrentOriginLock = false;
            CalcObjectSize(83);
        }
        RefreshWidth();
        RefreshHeight();
        RefreshTotals();
        RedrawArtView();
    });
    Report(code);
}

// Has no guard of its own, so an error raised by the recompute reaches the caller, who must hold a
// QVGuard as FrameCheckBoxNotifyProc does. A frame that breaks the limits is switched off again
// and recomputed.
void FrameCheckBoxBehavior(ADMItemRef item) {
    g->Frame = Checked(item);
    CalcObjectSize(51);
    if (!LimitCheck(true, kLimitOutMsg2)) {
        sADMItem->SetBooleanValue(item, false);
        g->Frame = false;
        CalcObjectSize(51);
    }
    // Done after the possible rollback, so the dependent fields follow the frame setting that was
    // finally accepted, not the one clicked.
    for (int32_t id : {53, 55, 85, 86}) Enable(id, g->Frame);
    Enable(87, g->Frame && (g->CornerMark || g->CenterMark));
    RefreshTotals();
    MarkCautionCheck();
    RedrawArtView();
}

void FrameCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] { FrameCheckBoxBehavior(item); }));
}

void MarkCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    (sADMItem->GetID(item) == 85 ? g->CenterMark : g->CornerMark) = Checked(item);
    // The frame is not tested here because FrameCheckBoxBehavior disables items 85 and 86 while it
    // is off.
    Enable(87, g->CornerMark || g->CenterMark);
    MarkCautionCheck();
    RedrawArtView();
}

// One margin smaller than the mark is enough: a mark of 10 with margins of 12 and 8 shows the
// icon, while a mark equal to both margins does not. The tab test keeps the icon off the other
// pages, so it also has to be evaluated again when the page changes.
void MarkCautionCheck() {
    Show(84, g->Frame && (g->CornerMark || g->CenterMark) &&
                 (g->MarkSize > g->FrameMarginWidth || g->MarkSize > g->FrameMarginHeight) && IsGlobalValueLayoutTab());
}

// Turns the popup's text into a language-independent tag in g->Unit and applies that unit to the
// items. Without an active entry the stored unit stays and is applied again.
void UnitPopupBehavior(ADMItemRef item) {
    ADMListRef list = sADMItem->GetList(item);
    ADMEntryRef active = list ? sADMList->GetActiveEntry(list) : nullptr;
    if (active) {
        char text[64] = {};
        sADMEntry->GetText(active, text, sizeof text);
        const char* tag = Msg2Tag("[DIALOG_COMMON]", text);
        // A language file without that section still names the entry by its place.
        if (!tag || !*tag || tag == text || std::strcmp(tag, text) == 0) {
            const int32_t index = sADMEntry->GetIndex(active);
            tag = index >= 0 && index < 4 ? kUnitTags[index] : kUnitTags[3];
        }
        std::snprintf(g->Unit, sizeof g->Unit, "%s", tag);
    }
    const UnitSteps u = StepsOf(g->Unit);
    for (int32_t id : {18, 20, 24, 26, 29, 31, 94, 96}) Steps(id, u.code, u.small, u.large);
    // Three finer scales share the one unit. In millimetres the sheet and position fields above
    // step by 10 and 100, these by 1 and 10, items 214 and 216 by 0.1 and 1, and item 116 by 0.1
    // and 10.
    for (int32_t id : {53, 55, 47, 49, 87, 99, 105, 107}) Steps(id, u.code, u.small / 10, u.large / 10);
    for (int32_t id : {214, 216}) Steps(id, u.code, u.small / 100, u.large / 100);
    Steps(116, u.code, u.small / 100, u.large / 10);
    for (int32_t id : {58, 60})
        if (ADMItemRef total = PlotDlgItem(id)) sADMItem->SetUnits(total, u.code);
    ObjectEmptyCheck();
    if (ADMItemRef tileMark = PlotDlgItem(105)) sADMItem->Enable(tileMark, sADMItem->IsEnabled(tileMark));
    Redraw(196);
    Redraw(195);
}

void UnitPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] { UnitPopupBehavior(item); }));
}

// Each quarter turn has its own picture, and the selected variant lies 4 ids higher: a rotation of
// 270 uses 331 and 335. New pictures must keep that spacing.
void UpdateTurnIcon() {
    int32_t normal = 0;
    switch (g->Rotation) {
        case 0: normal = 328; break;
        case 90: normal = 329; break;
        case 180: normal = 330; break;
        case 270: normal = 331; break;
        default: QVException(kQVUnknownErr); return;
    }
    if (ADMItemRef turn = PlotDlgItem(65)) {
        sADMItem->SetPictureID(turn, normal);
        sADMItem->SetSelectedPictureID(turn, normal + 4);
    }
}

void TurnButtonBehavior(ADMItemRef item) {
    const int16_t t = g->Rotation;
    switch (t) {
        case 0: g->Rotation = 90; break;
        case 90: g->Rotation = 180; break;
        case 180: g->Rotation = 270; break;
        case 270: g->Rotation = 0; break;
        default: QVException(kQVUnknownErr); return;
    }
    const int16_t id = static_cast<int16_t>(item ? sADMItem->GetID(item) : 65);
    // The smallest size allowed is 1 % of the unscaled one, so 300 pt gives a minimum of 3 pt. It
    // is set again after each recompute because a quarter turn exchanges the unscaled width and
    // height.
    auto minimums = [] {
        if (ADMItemRef w = PlotDlgItem(29)) sADMItem->SetMinFloatValue(w, gPlotDlg.UnscaledWidth / 100);
        if (ADMItemRef h = PlotDlgItem(31)) sADMItem->SetMinFloatValue(h, gPlotDlg.UnscaledHeight / 100);
    };
    CalcObjectSize(id);
    minimums();
    if (!LimitCheck(true, kLimitOutMsg2)) {
        // Turning back is the same quarter-turn swap once more.
        g->Rotation = t;
        CalcObjectSize(id);
        minimums();
    }
    // Comes after the limit check, so a refused turn leaves the icon at the rotation restored
    // above.
    UpdateTurnIcon();
    RefreshWidth();
    RefreshHeight();
    RefreshTotals();
    Value(34, g->ObjectHScale);
    Value(36, g->ObjectVScale);
    RedrawArtView();
}

void TurnButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(notifier)) return;
    Report(QVGuard([&] { TurnButtonBehavior(item); }));
}

void MoveButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(notifier)) return;
    Report(QVGuard([&] {
        const int32_t id = sADMItem->GetID(item);
        if (id < 67 || id > 75) QVException(kQVUnknownErr);
        // The nine ids form a grid read row by row: 72 is 5 past 67, which gives column 2 and row
        // 1, the right-hand middle button.
        const int32_t column = (id - 67) % 3, row = (id - 67) / 3;
        const float w = g->CanNotReadSheetWidth - gPlotDlg.ObjectWidth;
        const float h = g->CanNotReadSheetHeight - gPlotDlg.ObjectHeight;
        const bool rightBottom = IsGlobalValueRightBottomOrigin(), leftTop = IsGlobalValueLeftTopOrigin();
        float x = 0, y = 0;
        // Offsets count from the sheet's origin corner, so with a right-bottom origin the left
        // column is the far side. A sheet 1000 wide and a layout 400 wide leave 600, which is then
        // the offset for the left column and 0 for the right.
        if (column == 0) x = rightBottom ? w : 0;
        else if (column == 1) x = w * 0.5f;
        else x = rightBottom ? 0 : w;
        if (row == 0) y = leftTop ? 0 : h;
        else if (row == 1) y = h * 0.5f;
        else y = leftTop ? h : 0;
        // An offset of 0 is left alone, since taking the allowance off it would put the layout
        // outside the near edge. The centred offsets are reduced as well.
        if (x != 0) x -= kEdgeAllowance;
        if (y != 0) y -= kEdgeAllowance;
        g->ObjectHOrigin = x;
        g->ObjectVOrigin = y;
        Value(24, g->ObjectHOrigin);
        Value(26, g->ObjectVOrigin);
        RedrawArtView();
    }));
}

// Fits the width first and lets CalcObjectSize work back from the ObjectWidth set beforehand,
// hence the codes 29 and 31 instead of the 34 and 36 used for typed sizes. The height pass follows
// when the scales are chained or the layout is still off the sheet.
int32_t FitLayout() {
    const float h0 = g->ObjectHOrigin, v0 = g->ObjectVOrigin, w0 = gPlotDlg.ObjectWidth, ht0 = gPlotDlg.ObjectHeight;
    const float mw = g->ObjectHScale, mh = g->ObjectVScale;
    g->ObjectHOrigin = g->ObjectVOrigin = 0;
    gPlotDlg.ObjectWidth = g->CanNotReadSheetWidth - kEdgeAllowance;
    CalcObjectSize(29);
    if (g->ChainLock != 0 || IsOffscale()) {
        gPlotDlg.ObjectHeight = g->CanNotReadSheetHeight - kEdgeAllowance;
        CalcObjectSize(31);
    }
    // The six values were saved together and agree with one another, so they go back directly,
    // with no recompute that could alter them.
    if (IsOffscale()) {
        g->ObjectHOrigin = h0;
        g->ObjectVOrigin = v0;
        gPlotDlg.ObjectWidth = w0;
        gPlotDlg.ObjectHeight = ht0;
        g->ObjectHScale = mw;
        g->ObjectVScale = mh;
        return kQVFitErr;
    }
    return 0;
}

void FitButtonNotifyProc(ADMItemRef, ADMNotifierRef notifier) {
    if (!UserChanged(notifier)) return;
    Report(QVGuard([&] {
        // A failed fit leaves here before the refreshes; the fields still match, because FitLayout
        // has put the old values back.
        QVException(FitLayout());
        RefreshWidth();
        RefreshHeight();
        RefreshTotals();
        Value(34, g->ObjectHScale);
        Value(36, g->ObjectVScale);
        Value(24, g->ObjectHOrigin);
        Value(26, g->ObjectVOrigin);
        RedrawArtView();
    }));
}

void OriginalButtonNotifyProc(ADMItemRef, ADMNotifierRef notifier) {
    if (!UserChanged(notifier)) return;
    // Art moves in this dialog only through the art view's direct tool, which
    // comes with the art view; until then every piece is where it was collected.
    Report(QVGuard([&] {
        CalcObjectSize(79);
        RefreshWidth();
        RefreshHeight();
        RefreshTotals();
        RedrawArtView();
    }));
}

void CautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    Report(QVGuard([&] {
        switch (sADMItem->GetID(item)) {
            case 6: Message(kOffscaleMsg); break;
            case 84: Message(kMarkCautionMsg); break;
            case 7:
                if (Caution(kReedSheetMsg)) {
                    // The result is held back until the size area has been updated, so the fields
                    // and icon are brought into line even when the reading failed; only then is
                    // the error raised.
                    const int32_t result = ReadSheetSizeBehavior(item);
                    SetValueSizeInputArea();
                    QVException(result);
                }
                break;
            default: break;
        }
    }));
}

int32_t ReadSheetSizeBehavior(ADMItemRef) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t result = ReadSheetSizeProc(&x0, &y0, &x1, &y1);
    if (result == 0) {
        // Corners in the wrong order count as a failed reading, and the stored sheet size stays as
        // it was.
        if (x0 > x1 || y0 > y1) {
            result = kQVUnknownErr;
        } else {
            g->CanNotReadSheetWidth = static_cast<float>(std::min(x1 - x0, kLargestCoordinate));
            g->CanNotReadSheetHeight = static_cast<float>(std::min(y1 - y0, kLargestCoordinate));
            if (ADMItemRef w = PlotDlgItem(18)) sADMItem->SetFloatValue(w, g->CanNotReadSheetWidth);
            if (ADMItemRef h = PlotDlgItem(20)) sADMItem->SetFloatValue(h, g->CanNotReadSheetHeight);
            RedrawArtView();
            Redraw(196);
            Redraw(195);
        }
    }
    // Icon 7 follows the outcome of the latest reading, reversed corners included, and clicking it
    // offers another try through CautionNotifyProc.
    Show(7, result != 0);
    return result;
}

void ReadSheetSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    Report(QVGuard([&] { QVException(ReadSheetSizeBehavior(item)); }));
}

void InitialButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        int32_t& choice = g->Preset.presetChoice;
        int16_t& applied = g->Preset.appliedState;
        // Only choices 1 and 2 can call for a confirmation. Other choices are reset at once and
        // keep their number, whereas a confirmed or unprompted reset of 1 or 2 also sets the
        // choice to 0.
        if (choice != 1 && choice != 2) {
            InitialItem(0);
            applied = 0;
        } else if (!g->PlotDlgInitCaution) {
            InitialItem(0);
            applied = 0;
            choice = 0;
        } else {
            uint8_t showAgain = 1;
            // Declining leaves the layout and the choice untouched, and a changed "show again" box
            // is then not stored either.
            if (!Caution2(kPlotDlgInitCautionMsg, &showAgain, true)) return;
            InitialItem(0);
            applied = 0;
            choice = 0;
            g->PlotDlgInitCaution = showAgain != 0;
            QVException(PutBooleanPreference("PlotDlgInitCaution", g->PlotDlgInitCaution));
        }
        RedrawArtView();
    }));
    (void)item;
}

void CommunicationSetupNotifyProc(ADMItemRef, ADMNotifierRef notifier) {
    if (!UserChanged(notifier)) return;
    g->SetupTab = 1;
    int16_t page = 2;
    // The page number itself travels in the user-data pointer, so the init procedure has to cast
    // it back to an integer and must not dereference it.
    const int32_t result = sADMDialog->Modal(g->PluginRef, "Trevani Setting Dialog", 16003, 0, SettingDlgInitProc,
                                             reinterpret_cast<ADMUserData>(static_cast<intptr_t>(page)), 0);
    // Only result 1 sets the sheet size up again.
    if (result == 1 && !IsGlobalValueTombo()) InitializeSheetSize();
}
