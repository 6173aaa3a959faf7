// The trapping dialog: the trap size and the colours of the selection from
// the top of the stack down, reordered by dragging an entry. OK keeps the
// size and the order. Not here: the trapping itself (Trapping.cpp).
#include "marks/Trapping.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "plot/ArtControl.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// Short names for the table's type column only; they are undefined right after it.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define LISTBOX kADMListBoxType
#define USER kADMUserType
#define SPIN kADMSpinEditType
}  // namespace

// The procs look items up by the id in the first column: 4 is the size, 5 the colour list and 6
// the item that draws the drag frame. A changed id has to be changed in those lookups too.
extern const DialogItemRecord sTrappingDlg[] = {
    {1, 130, 240, 85, 21, PUSH, 0, "<kOKButton>", 0, 1},
    {2, 25, 240, 85, 21, PUSH, 0, "<kCancelButton>", 0, 1},
    {3, 10, 14, 115, 16, STATIC, 0, "<kTrappingSizeText>", 0, 0},
    {4, 130, 10, 70, 20, SPIN, 0, "", 0, 0},
    {5, 10, 50, 220, 180, LISTBOX, 0, "", 0, 0},
    {6, 0, 0, 0, 0, USER, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef LISTBOX
#undef USER
#undef SPIN

namespace {

// Both limits are in points: 1 mm is 72 / 25.4 = 2.83465 points.
constexpr float kTrapSizeMin = 0.28346f;  // 0.1 mm
constexpr float kTrapSizeMax = 2834.65f;  // 1000 mm
constexpr int32_t kDragCursor = 132, kArrowCursor = 128;

using dlgitem::Item;

// The drag of a colour entry while the dialog is open.
struct DragState {
    // ColorListTrackProc takes the state up to 3 and DragFrameDrawProc brings it back to 0. A new
    // drag starts only from 0.
    int32_t dragType = 0;  // 0 idle, 1 started, 2 dragging, 3 dropped
    ADMRect bounds{};
    // Measured from the dragged entry's own top, so v is negative while the pointer is above it.
    ADMPoint mousePoint{};
    // Whole rows from the dragged entry to the drop position, negative upwards.
    int32_t insPos = 0;
} sDrag;

// Borrowed from the caller of RunTrappingDialog and set only while the dialog runs. An entry's ID
// is its colour's index in this vector, so the vector must keep its order until OK.
std::vector<TrapColor>* sColors = nullptr;

void Report(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

void Black(ADMDrawerRef d) {
    const ADMRGBColor black{0, 0, 0};
    sADMDrawer->SetRGBColor(d, &black);
}

// Points on the edges count as outside.
bool IsInRect(const ADMRect& r, const ADMPoint& p) {
    return p.h > r.left && p.h < r.right && p.v > r.top && p.v < r.bottom;
}

// The entry index the pointer points at: the pressed entry's index plus the
// pointer's offset from that entry in whole entries, halves away from zero.
int32_t DragTarget(int32_t index, int32_t y, int32_t h, int32_t count) {
    if (h <= 0) return index;
    // Half a row is added away from zero before the division cuts towards zero. With rows 18 high,
    // y = 30 gives 39 / 18 = 2 rows down, y = 8 gives 17 / 18 = 0, and y = -10 gives -19 / 18 =
    // -1.
    const int32_t rows = (y + (y >= 0 ? h / 2 : -(h / 2))) / h;
    // The count itself is allowed, since the result is an insertion position and the count means
    // below the last row.
    return std::clamp(index + rows, 0, count);
}

void TrapColorEntryDrawProc(ADMEntryRef entry, ADMDrawerRef d) {
    // Rows are not repainted during a drag; only the frame item draws then.
    if (sDrag.dragType == 1 || sDrag.dragType == 2) return;
    sADMEntry->DefaultDraw(entry, d);
    const int32_t id = sADMEntry->GetID(entry);
    if (!sColors || id < 0 || id >= static_cast<int32_t>(sColors->size())) return;
    const ADMRect swatch{5, 3, 16, 14};
    AIRGBColor rgb{};
    // A colour without an RGB value falls through to a picture for a pattern or gradient. For
    // another kind the swatch keeps just its outline.
    if (AIColorToRGB((*sColors)[static_cast<size_t>(id)].color, &rgb)) {
        const ADMRGBColor c{rgb.red, rgb.green, rgb.blue};
        sADMDrawer->SetRGBColor(d, &c);
        sADMDrawer->FillRect(d, &swatch);
    } else {
        const int16_t kind = (*sColors)[static_cast<size_t>(id)].color.kind;
        if (kind == kPattern || kind == kGradient)
            sADMDrawer->DrawResPictureCentered(d, g->PluginRef, kind == kPattern ? 16001 : 16000, &swatch);
    }
    Black(d);
    sADMDrawer->DrawRect(d, &swatch);
    ADMRect row{};
    sADMDrawer->GetBoundsRect(d, &row);
    // The separating line lies on the last pixel row inside the entry, hence bottom - 1.
    const ADMPoint from{row.left, row.bottom - 1}, to{row.right, row.bottom - 1};
    sADMDrawer->DrawLine(d, &from, &to);
}

void RedrawFrame(ADMDialogRef d) {
    if (ADMItemRef frame = Item(d, 6)) sADMItem->Invalidate(frame);
}

ADMBoolean ColorListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    sDrag.mousePoint = p;
    const int32_t action = sADMTracker->GetAction(tracker);
    ADMListRef list = sADMEntry->GetList(entry);
    ADMItemRef item = sADMList->GetItem(list);
    ADMDialogRef dialog = item ? sADMItem->GetDialog(item) : nullptr;
    sADMEntry->GetBoundsRect(entry, &sDrag.bounds);
    const int32_t h = sDrag.bounds.bottom - sDrag.bounds.top;
    const int32_t index = sADMEntry->GetIndex(entry);
    const int32_t target = DragTarget(index, p.v, h, sADMList->NumberOfEntries(list));
    sDrag.insPos = target - index;
    if (action == kADMMouseMovedDownAction) {
        if (sDrag.dragType == 0) {
            ADMRect own{};
            sADMEntry->GetLocalRect(entry, &own);
            // The drag starts only once the pointer leaves the pressed entry, so a slightly shaky
            // click does not reorder anything.
            if (!IsInRect(own, p)) {
                sDrag.dragType = 1;
                if (item) sADMItem->SetCursorID(item, g->PluginRef, kDragCursor);
            }
        } else if (sDrag.dragType == 1 || sDrag.dragType == 2) {
            sDrag.dragType = 2;
        }
        if (dialog) RedrawFrame(dialog);
        return true;
    }
    // A release without a drag falls through to the default tracking, as an ordinary click.
    if (action == kADMButtonUpAction && (sDrag.dragType == 1 || sDrag.dragType == 2)) {
        sDrag.dragType = 3;
        if (item) sADMItem->SetCursorID(item, g->PluginRef, kArrowCursor);
        if (dialog) RedrawFrame(dialog);
        const int32_t id = sADMEntry->GetID(entry);
        char text[104] = {};
        sADMEntry->GetText(entry, text, sizeof text);
        // The target counts rows with the old entry still in place. Row 1 dropped at target 3 is
        // inserted there and ends as row 2 once the old entry is destroyed. ID and text are read
        // beforehand, because the new entry gets both from it.
        ADMEntryRef moved = sADMList->InsertEntry(list, target);
        sADMEntry->SetID(moved, id);
        sADMEntry->SetText(moved, text);
        sADMEntry->Destroy(entry);
        if (item) sADMItem->Invalidate(item);
        // Returns here because the entry no longer exists and must not reach the default tracking.
        return true;
    }
    return sADMEntry->DefaultTrack(entry, tracker);
}

void DragFrameDrawProc(ADMItemRef, ADMDrawerRef d) {
    if (sDrag.dragType == 3) {
        // The repaint after a drop draws no frame, which wipes the old one, and makes the state
        // idle again.
        sDrag.dragType = 0;
        return;
    }
    if (sDrag.dragType != 1 && sDrag.dragType != 2) return;
    Black(d);
    const ADMRect& e = sDrag.bounds;
    const int32_t h = e.bottom - e.top;
    // Centres the frame on the pointer. With a row 18 high and the pointer at v = 30, the frame
    // lies 21 below the entry's place.
    const int32_t dy = sDrag.mousePoint.v - h / 2;
    const ADMRect frame{e.left + 4, e.top + dy, e.right + 1, e.bottom + dy};
    sADMDrawer->DrawRect(d, &frame);
    // The double line marks the top edge of the row at the target, where the entry would be
    // inserted.
    const int32_t y = e.top + sDrag.insPos * h;
    for (int32_t line : {y, y + 2}) {
        const ADMPoint from{e.left + 4, line}, to{e.right + 1, line};
        sADMDrawer->DrawLine(d, &from, &to);
    }
}

void ColorOrderOKProc(ADMItemRef item, ADMNotifierRef) {
    Report(QVGuard([&] {
        ADMDialogRef d = sADMItem->GetDialog(item);
        if (ADMItemRef size = Item(d, 4)) {
            const float v = sADMItem->GetFloatValue(size);
            if (v > 0) g->TrapSize = v;
        }
        if (sColors) {
            ADMListRef list = sADMItem->GetList(Item(d, 5));
            // Built apart from the caller's vector, because the IDs still index the old order
            // while it is read.
            std::vector<TrapColor> ordered;
            for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
                const int32_t id = sADMEntry->GetID(sADMList->IndexEntry(list, i));
                if (id >= 0 && id < static_cast<int32_t>(sColors->size())) ordered.push_back((*sColors)[id]);
            }
            // The new order is taken over only when every colour was found in the list, so none
            // can get lost.
            if (ordered.size() == sColors->size()) *sColors = ordered;
        }
        QVException(PutFloatPreference("TrapSize", g->TrapSize));
    }));
    // Runs after a reported error as well, so the dialog closes in either case. The 1 is what
    // RunTrappingDialog turns into success.
    sADMDialog->EndModal(sADMItem->GetDialog(item), 1, false);
}

void ColorOrderCancelProc(ADMItemRef item, ADMNotifierRef) { sADMDialog->EndModal(sADMItem->GetDialog(item), 2, true); }

ADMErr ColorOrderDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 12);
        sDrag = DragState{};
        if (ADMItemRef frame = Item(d, 6)) {
            sADMItem->Enable(frame, false);
            sADMItem->SetDrawProc(frame, DragFrameDrawProc);
        }
        dlgitem::SetSpin(d, 4, dlgitem::RulerUnits(), kTrapSizeMin, kTrapSizeMax, g->TrapSize);
        if (ADMItemRef rows = Item(d, 5)) {
            ADMListRef list = sADMItem->GetList(rows);
            // The text starts at 25 to leave room for the swatch, which ends at 16.
            const ADMRect text{25, 0, 220, 18};
            sADMList->SetEntryTextRect(list, &text);
            for (size_t i = 0; sColors && i < sColors->size(); ++i) {
                ADMEntryRef e = sADMList->InsertEntry(list, static_cast<int32_t>(i));
                sADMEntry->SetID(e, static_cast<int32_t>(i));
                sADMEntry->SetText(e, (*sColors)[i].title);
            }
            sADMList->SetDrawProc(list, TrapColorEntryDrawProc);
            sADMList->SetTrackProc(list, ColorListTrackProc);
            // The full mask lets every mouse event through to the track proc, the moves of a drag
            // included.
            sADMList->SetMask(list, 0xFFFFFFFFu);
        }
        if (ADMItemRef ok = Item(d, 1)) sADMItem->SetNotifyProc(ok, ColorOrderOKProc);
        if (ADMItemRef cancel = Item(d, 2)) sADMItem->SetNotifyProc(cancel, ColorOrderCancelProc);
        sADMDialog->SetDefaultItemID(d, 1);
        sADMDialog->SetCancelItemID(d, 2);
    });
    Report(code);
    return code;
}

}  // namespace

// The modal call returns only after the dialog has closed, so the pointer to the caller's vector
// is valid for all the procs and is cleared straight after. Any result other than 1 counts as a
// cancel.
int32_t RunTrappingDialog(std::vector<TrapColor>& colors) {
    sColors = &colors;
    const int32_t button =
        sADMDialog->Modal(g->PluginRef, "Trevani Trapping Dialog", 16062, 0, ColorOrderDlgInitProc, nullptr, 0);
    sColors = nullptr;
    sDrag = DragState{};
    return button == 1 ? 0 : kQVUserCanceledErr;
}
