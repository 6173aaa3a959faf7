// The weeding dialog: the frame's margins, the line direction, type and
// spacing, and a preview of the frame, the lines and the artwork. The frame
// and lines are real art while the dialog is open and every change remakes
// them; OK stores the settings. Not for trimming or finishing (WeedTool.cpp).
#include "marks/WeedDialog.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "plot/MarkSuites.h"
#include "marks/ShadowGeometry.h"
#include "marks/ToolPreview.h"
#include "marks/WeedTool.h"
#include "plot/ArtSelector.h"
#include "plot/Matrix.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <AIDocument.h>

#include <algorithm>

using namespace marks;

namespace {
// Short names for the table's type column only; they are undefined right after it.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define PICTURE kADMPictureStaticType
#define RADIO kADMTextRadioButtonType
#define USER kADMUserType
#define FRAME kADMFrameType
#define SPIN kADMSpinEditType
}  // namespace

// Rows are not in id order, and the procs rely on the ids, not the positions. 8 and 9 are the
// directions, 10 the preview, 12 and 14 the margins, 16 to 18 the line types, 20 and 22 the
// divisions, 24 and 26 the distances. ResizeWeedDlgItems repeats the layout's outer size of 804 by
// 534.
extern const DialogItemRecord sWeedToolDlg[] = {
    {1, 684, 10, 100, 20, PUSH, 2, "", 0, 0},
    {2, 684, 10, 100, 20, PUSH, 2, "", 0, 0},
    {3, 684, 10, 110, 20, PUSH, 2, "<kOKButton>", 0, 1},
    {4, 684, 45, 110, 20, PUSH, 2, "<kCancelButton>", 0, 1},
    {5, 694, 504, 100, 20, PICTURE, 1, "", 136, 0},
    {6, 684, 90, 110, 20, PUSH, 2, "<kWeedClearButton>", 0, 1},
    {7, 694, 138, 100, 16, STATIC, 2, "<kWeedDirectionText>", 0, 0},
    {8, 694, 160, 100, 16, RADIO, 2, "<kWeedHorizontalDirectionRadio>", 0, 0},
    {9, 694, 180, 109, 16, RADIO, 2, "<kWeedVerticalDirectionRadio>", 0, 0},
    {10, 10, 10, 664, 404, USER, 4, "", 0, 0},
    {15, 10, 428, 234, 96, FRAME, 3, "<kWeedFrameSizeText>", 0, 0},
    {11, 68, 468, 9, 10, PICTURE, 3, "", 145, 0},
    {12, 80, 462, 100, 20, SPIN, 3, "", 0, 0},
    {13, 67, 493, 11, 9, PICTURE, 3, "", 146, 0},
    {14, 80, 486, 100, 20, SPIN, 3, "", 0, 0},
    {27, 254, 428, 420, 96, FRAME, 3, "<kWeedIntervalText>", 0, 0},
    {16, 294, 448, 98, 16, RADIO, 3, "<kWeedFreeRadio>", 0, 0},
    {17, 294, 472, 98, 16, RADIO, 3, "<kWeedDivideRadio>", 0, 0},
    {18, 294, 496, 98, 16, RADIO, 3, "<kWeedDistanceRadio>", 0, 0},
    {19, 392, 477, 9, 9, PICTURE, 3, "", 145, 0},
    {20, 404, 470, 80, 20, SPIN, 3, "", 0, 0},
    {21, 489, 477, 11, 9, PICTURE, 3, "", 146, 0},
    {22, 501, 470, 80, 20, SPIN, 3, "", 0, 0},
    {23, 392, 501, 9, 9, PICTURE, 3, "", 145, 0},
    {24, 404, 494, 80, 20, SPIN, 3, "", 0, 0},
    {25, 489, 501, 11, 9, PICTURE, 3, "", 146, 0},
    {26, 501, 494, 80, 20, SPIN, 3, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef PICTURE
#undef RADIO
#undef USER
#undef FRAME
#undef SPIN

namespace {

// The limits are in points: 1 mm is 72 / 25.4 = 2.83465 points.
constexpr float kMarginLimit = 2834.6458f;  // 1000 mm
constexpr float kMinDistance = 2.8346457f;  // 1 mm
constexpr int32_t kBackground = 5, kPreview = 10;

using dlgitem::Item;
// The notify procs act on this notifier alone. The dialog's own code sends it too, so a change
// made by code takes the same path as one made by the user.
bool UserChanged(ADMNotifierRef n) { return sADMNotifier->IsNotifierType(n, kADMUserChangedNotifier); }

// Redrawing goes through the preview's notify proc, which invalidates the item; nothing is drawn
// at once.
void NotifyPreview(ADMDialogRef d) {
    if (ADMItemRef p = Item(d, kPreview)) sADMItem->SendNotify(p, kADMUserChangedNotifier);
}

void Show(int32_t code) {
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

// The radios are set from the settings, never the other way round, so a caller changes g first.
// Types 0, 1 and 2 belong to items 16, 17 and 18.
void SetRadios(ADMDialogRef d) {
    for (int32_t i = 0; i < 3; ++i)
        if (ADMItemRef r = Item(d, 16 + i)) sADMItem->SetBooleanValue(r, g->WeedType == i);
    if (ADMItemRef r = Item(d, 8)) sADMItem->SetBooleanValue(r, g->WeedDirection == 0);
    if (ADMItemRef r = Item(d, 9)) sADMItem->SetBooleanValue(r, g->WeedDirection == 1);
}

// The one place that brings the type radios, the enabled fields, the line art and the preview into
// step. Opening the dialog, clearing the lines and editing a line by hand reach it by notifying a
// type radio.
void WeedTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    if (id >= 16 && id <= 18) g->WeedType = id - 16;
    SetRadios(d);
    for (int32_t e : {20, 22})
        if (ADMItemRef i = Item(d, e)) sADMItem->Enable(i, g->WeedType == kWeedDivide);
    for (int32_t e : {24, 26})
        if (ADMItemRef i = Item(d, e)) sADMItem->Enable(i, g->WeedType == kWeedDistance);
    Show(MakeLineArt());
    NotifyPreview(d);
}

void DirectionRadioNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    // The direction changes no line already there. It decides which way the next clicked line runs
    // and which cursor the empty frame shows.
    g->WeedDirection = sADMItem->GetID(item) == 9 ? 1 : 0;
    SetRadios(sADMItem->GetDialog(item));
}

void WeedSizeEditNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    const int32_t code = QVGuard([&] {
        switch (sADMItem->GetID(item)) {
            case 12:
                g->WeedWidthOffset = sADMItem->GetFloatValue(item);
                // The frame is remade before the lines at the end of the guard. If it fails, the
                // exception skips the lines.
                Check(MakeFrameArt());
                break;
            case 14:
                g->WeedHeightOffset = sADMItem->GetFloatValue(item);
                Check(MakeFrameArt());
                break;
            case 20: g->WeedHorizontalDivide = sADMItem->GetIntValue(item); break;
            case 22: g->WeedVerticalDivide = sADMItem->GetIntValue(item); break;
            case 24: g->WeedWidthDistance = sADMItem->GetFloatValue(item); break;
            case 26: g->WeedHeightDistance = sADMItem->GetFloatValue(item); break;
            default: break;
        }
        // Reached for the divisions and distances as well, which change the lines but leave the
        // frame alone.
        Check(MakeLineArt());
    });
    Show(code);
    NotifyPreview(sADMItem->GetDialog(item));
}

void WeedClearNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        for (auto* list : {&gWeed.horizontalLineArts, &gWeed.verticalLineArts}) {
            // The art is deleted first and the list emptied after it, so that no handle to deleted
            // art stays behind for the preview to draw.
            for (AIArtHandle l : *list) Check(Art().DisposeArt(l));
            list->clear();
        }
    });
    Show(code);
    // Without its lines the frame no longer follows a division or a distance, so the type goes
    // back to free. The notification below then updates the fields and the preview.
    g->WeedType = kWeedFree;
    SetRadios(d);
    if (ADMItemRef r = Item(d, 16)) sADMItem->SendNotify(r, kADMUserChangedNotifier);
}

void WeedPreviewNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (UserChanged(n)) sADMItem->Invalidate(item);
}

// Fits the frame into the item, collects the art and leaves the drawing to DrawToolPreview. The
// placement is worked out anew at every draw, so a changed margin shows without any stored state.
void WeedPreviewDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    const int32_t code = QVGuard([&] {
        AIRealRect frame{};
        Check(GetWeedFrameBounds(&frame));
        ADMRect r{};
        sADMItem->GetLocalRect(item, &r);
        const PreviewPlacement p = PreviewPlacementFor(frame, static_cast<float>(r.right - r.left - 1),
                                                       static_cast<float>(r.bottom - r.top - 1), 1);
        ToolPreviewArt art;
        art.matrix = PreviewDrawMatrix(p, frame);
        art.hairlines = true;
        // Without a positive scale the list stays empty, and just the ground is drawn.
        if (p.s > 0) {
            art.arts.push_back(gWeed.frameArt);
            for (AIArtHandle l : gWeed.horizontalLineArts) art.arts.push_back(l);
            for (AIArtHandle l : gWeed.verticalLineArts) art.arts.push_back(l);
            // Later entries are drawn on top. The artwork therefore covers the frame and the
            // lines, and going backwards leaves the first entry of originalArts topmost.
            for (auto it = gWeed.originalArts.rbegin(); it != gWeed.originalArts.rend(); ++it) art.arts.push_back(*it);
        }
        Check(DrawToolPreview(item, drawer, kBackground, art));
    });
    Show(code);
}

struct Placement {
    // Takes artwork coordinates to item pixels; the tracking uses it both ways, to find lines and
    // to turn the pointer into an artwork point.
    AIRealMatrix screen{};
    // Stays false when the frame has no bounds or the scale is not positive. The matrix must not
    // be used then.
    bool ready = false;
};
// Takes the same frame, item size and arguments as WeedPreviewDrawProc. The two must change
// together, or the pointer would miss the lines as drawn.
Placement PlacementOf(ADMItemRef item) {
    Placement out;
    AIRealRect frame{};
    if (GetWeedFrameBounds(&frame) != kQVNoErr) return out;
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    const ::PreviewPlacement p = PreviewPlacementFor(frame, static_cast<float>(r.right - r.left - 1),
                                                     static_cast<float>(r.bottom - r.top - 1), 1);
    out.screen = PreviewScreenMatrix(p, frame);
    out.ready = p.s > 0;
    return out;
}

// The line under an item pixel: within 3 pixels across it, along its length.
AIArtHandle GetDraggableArt(const std::vector<AIArtHandle>& lines, const ADMPoint& p, const AIRealMatrix& m) {
    for (AIArtHandle line : lines) {
        AIPathSegment s[2] = {};
        // A line whose segments cannot be read is skipped, so one bad handle does not stop the
        // search.
        if (Path().GetPathSegments(line, 0, 2, s) != kNoErr) continue;
        const AIRealPoint a = MatrixXformPoint(m, s[0].p), b = MatrixXformPoint(m, s[1].p);
        const int16_t x1 = static_cast<int16_t>(a.h), y1 = static_cast<int16_t>(a.v);
        const int16_t x2 = static_cast<int16_t>(b.h), y2 = static_cast<int16_t>(b.v);
        // Equal rows after the cut to whole pixels mean a horizontal line. One at y = 50 from x =
        // 10 to 200 is hit at (120, 52) and missed at (120, 54). Other lines are taken as
        // vertical, with the 3 pixels given across x.
        if (y1 == y2) {
            if (p.h >= std::min(x1, x2) && p.h <= std::max(x1, x2) && p.v >= y1 - 3 && p.v <= y2 + 3) return line;
        } else if (p.h >= x1 - 3 && p.h <= x2 + 3 && p.v >= std::min(y1, y2) && p.v <= std::max(y1, y2)) {
            return line;
        }
    }
    return nullptr;
}

// The drag in progress, kept between calls because press, moves and release each arrive as a
// separate call of the track proc. A null line means nothing is held. Direction 0 is a horizontal
// line and 1 a vertical one.
struct LineDrag {
    AIArtHandle line = nullptr;
    int32_t direction = 0;
    // The latest answer of MoveLineArt. If it is true at the release, the line is removed.
    bool outside = false;
};
LineDrag sLineDrag;

// A line placed by hand fits neither a division nor a distance, so every press on the preview
// makes the type free.
void SwitchToFree(ADMDialogRef d) {
    g->WeedType = kWeedFree;
    SetRadios(d);
    if (ADMItemRef r = Item(d, 16)) sADMItem->SendNotify(r, kADMUserChangedNotifier);
}

// Hovering only sets the cursor. A press takes hold of a line or adds one, each later event moves
// the held line, and the release ends the drag. All of them need a usable placement, so without
// one the event is swallowed.
ADMBoolean WeedPreviewTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    ADMDialogRef d = sADMItem->GetDialog(item);
    const Placement placement = PlacementOf(item);
    if (!placement.ready) return true;
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    AIRealPoint P{};
    // Half a pixel is added so that the pixel's centre is converted: pixel 10 becomes 10.5. A
    // matrix that cannot be inverted ends the event.
    if (MatrixInvertXformPoint(placement.screen, AIRealPoint{p.h + 0.5, p.v + 0.5}, P) != 0) return true;
    const int32_t action = sADMTracker->GetAction(tracker);
    const ADMPluginRef plugin = reinterpret_cast<ADMPluginRef>(g->PluginRef);
    const int32_t code = QVGuard([&] {
        AIRealRect f{};
        Check(GetWeedFrameBounds(&f));
        // No button is down and this is neither a press nor a release, so the pointer is only
        // passing over.
        if (!sADMTracker->GetMouseState(tracker) && action != kADMButtonDownAction && action != kADMButtonUpAction) {
            // Artwork coordinates rise upwards, so the top is the larger value.
            const bool inside = P.h > f.left && P.h < f.right && P.v > f.bottom && P.v < f.top;
            int32_t cursor = 128;
            // Horizontal lines are tried first, as at the press below, so the cursor announces the
            // very line a press would take.
            if (GetDraggableArt(gWeed.horizontalLineArts, p, placement.screen)) cursor = 141;
            else if (GetDraggableArt(gWeed.verticalLineArts, p, placement.screen)) cursor = 140;
            else if (inside) cursor = g->WeedDirection == 0 ? 142 : 143;
            sADMItem->SetCursorID(item, plugin, cursor);
            return;
        }
        if (action == kADMButtonDownAction) {
            // Starts from a clean state, so that a drag whose release never arrived cannot carry
            // over.
            sLineDrag = LineDrag{};
            if (AIArtHandle h = GetDraggableArt(gWeed.horizontalLineArts, p, placement.screen)) {
                sLineDrag.line = h;
                sLineDrag.direction = 0;
            } else if (AIArtHandle v = GetDraggableArt(gWeed.verticalLineArts, p, placement.screen)) {
                sLineDrag.line = v;
                sLineDrag.direction = 1;
            } else {
                // The new line is not taken hold of: the held line stays null, and moving on with
                // the button down leaves it where it was clicked.
                Check(AddLineArt(P, g->WeedDirection));
            }
            SwitchToFree(d);
            return;
        }
        // The handle is checked at each event, since the lines may have been remade since the
        // press. A held line that is gone is no longer moved or removed.
        AIBoolean valid = false;
        if (sLineDrag.line) Art().ValidArt(sLineDrag.line, &valid);
        if (sLineDrag.line && valid) {
            bool outside = sLineDrag.outside;
            // This also runs for the release itself, so the last pointer position decides whether
            // the line counts as outside.
            Check(MoveLineArt(sLineDrag.line, P, sLineDrag.direction, &outside));
            sLineDrag.outside = outside;
            NotifyPreview(d);
        }
        if (action == kADMButtonUpAction) {
            if (sLineDrag.line && valid && sLineDrag.outside) {
                Check(RemoveLineArt(sLineDrag.line));
                NotifyPreview(d);
            }
            // The drag ends at every release, with or without a removal.
            sLineDrag = LineDrag{};
        }
    });
    Show(code);
    return true;
}

// The dialog as large as the workspace, the preview grown, the controls kept at the edges.
void ResizeWeedDlgItems(ADMDialogRef d) {
    ADMRect work{};
    // If the workspace bounds cannot be had, the dialog keeps its layout size.
    if (!sADMBasic || !sADMBasic->GetWorkspaceBounds || !sADMBasic->GetWorkspaceBounds(&work)) return;
    const double k = g->LayoutScale > 0 ? g->LayoutScale : 1.0;
    // The dialog only ever grows. At a layout scale of 1.5 it needs 1206 by 801 pixels, and in a
    // smaller workspace it stays as it is.
    if (work.right - work.left < 804 * k || work.bottom - work.top < 534 * k) return;
    sADMDialog->SetBoundsRect(d, &work);
    ADMRect local{};
    // Read after the bounds are set, because the growth is measured on the dialog's new inner
    // area.
    sADMDialog->GetLocalRect(d, &local);
    // The growth over the scaled layout. An inner area of 1600 by 900 at scale 1 gives 796 across
    // and 366 down.
    const ADMPoint delta{static_cast<int32_t>(local.right - 804 * k), static_cast<int32_t>(local.bottom - 534 * k)};
    ResizeDialog(d, 22, delta);
}

// The values are in g already, put there as each was edited; OK only writes them to the
// preferences. The dialog closes with result 3 even if a write fails and is reported.
void WeedOKNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    const int32_t code = QVGuard([&] {
        QVException(PutFloatPreference("WeedWidthOffset", g->WeedWidthOffset));
        QVException(PutFloatPreference("WeedHeightOffset", g->WeedHeightOffset));
        QVException(PutIntegerPreference("WeedType", g->WeedType));
        QVException(PutIntegerPreference("WeedHorizontalDivide", g->WeedHorizontalDivide));
        QVException(PutIntegerPreference("WeedVerticalDivide", g->WeedVerticalDivide));
        QVException(PutFloatPreference("WeedWidthDistance", g->WeedWidthDistance));
        QVException(PutFloatPreference("WeedHeightDistance", g->WeedHeightDistance));
        // The direction is kept as a boolean: false for 0, horizontal, and true for 1, vertical.
        QVException(PutBooleanPreference("WeedDirection", g->WeedDirection != 0));
    });
    Show(code);
    sADMDialog->EndModal(sADMItem->GetDialog(item), 3, false);
}

// Closes with result 4 and stores nothing. The frame and line art is not touched here.
void WeedCancelNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    sADMDialog->EndModal(sADMItem->GetDialog(item), 4, true);
}

// Leaves out even the default handling, so that the hidden items 1 and 2 do nothing when notified.
void WeedDummyNotifyProc(ADMItemRef, ADMNotifierRef) {}

}  // namespace

// The order matters: the items are laid out, then the frame and lines are made, then the fields
// are filled, and the notify procs are attached last. The closing notification runs the finished
// set once. An error is shown and also returned as the result.
ADMErr WeedToolDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 22);
        ResizeWeedDlgItems(d);
        // Items 1 and 2 are hidden and made inert. The visible OK and Cancel are items 3 and 4,
        // which are named as default and cancel below.
        for (int32_t id : {1, 2})
            if (ADMItemRef i = Item(d, id)) {
                sADMItem->Show(i, false);
                sADMItem->SetNotifyProc(i, WeedDummyNotifyProc);
            }
        sADMDialog->SetDefaultItemID(d, 3);
        sADMDialog->SetCancelItemID(d, 4);
        // The objects are measured before the frame is made, and the frame is there before the
        // lines that divide it.
        Check(WeedBoundsOfObjects());
        Check(MakeFrameArt());
        // Emptied before new lines are made, so that no handles from an earlier run of the dialog
        // are left in the lists.
        gWeed.horizontalLineArts.clear();
        gWeed.verticalLineArts.clear();
        Check(MakeLineArt());
        SetRadios(d);
        const int32_t units = dlgitem::RulerUnits();
        // The fields get their values while no notify proc is attached yet, so filling them cannot
        // remake the art or overwrite a setting.
        dlgitem::SetSpin(d, 12, units, 0, kMarginLimit, g->WeedWidthOffset);
        dlgitem::SetSpin(d, 14, units, 0, kMarginLimit, g->WeedHeightOffset);
        for (int32_t id : {20, 22}) {
            ADMItemRef i = Item(d, id);
            if (!i) continue;
            // Divisions are plain counts from 1 to 100, so they take no ruler unit, unlike the
            // margins and distances around them.
            sADMItem->SetUnits(i, kADMNoUnits);
            sADMItem->SetMinIntValue(i, 1);
            sADMItem->SetMaxIntValue(i, 100);
            sADMItem->SetIntValue(i, id == 20 ? g->WeedHorizontalDivide : g->WeedVerticalDivide);
        }
        dlgitem::SetSpin(d, 24, units, kMinDistance, kMarginLimit, g->WeedWidthDistance);
        dlgitem::SetSpin(d, 26, units, kMinDistance, kMarginLimit, g->WeedHeightDistance);
        for (int32_t id : {8, 9})
            if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, DirectionRadioNotifyProc);
        for (int32_t id : {16, 17, 18})
            if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, WeedTypeRadioNotifyProc);
        for (int32_t id : {12, 14, 20, 22, 24, 26})
            if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, WeedSizeEditNotifyProc);
        if (ADMItemRef i = Item(d, 3)) sADMItem->SetNotifyProc(i, WeedOKNotifyProc);
        if (ADMItemRef i = Item(d, 4)) sADMItem->SetNotifyProc(i, WeedCancelNotifyProc);
        if (ADMItemRef i = Item(d, 6)) sADMItem->SetNotifyProc(i, WeedClearNotifyProc);
        if (ADMItemRef i = Item(d, kPreview)) {
            sADMItem->SetNotifyProc(i, WeedPreviewNotifyProc);
            sADMItem->SetDrawProc(i, WeedPreviewDrawProc);
            sADMItem->SetTrackProc(i, WeedPreviewTrackProc);
            sADMItem->SetMask(i, 0x60006);  // presses, releases and every move
        }
        // Any stored type other than 0 or 1 selects the distance radio.
        const int32_t radio = g->WeedType == 0 ? 16 : g->WeedType == 1 ? 17 : 18;
        // Goes through WeedTypeRadioNotifyProc, which enables the fields of the stored type and
        // asks for the preview.
        if (ADMItemRef r = Item(d, radio)) sADMItem->SendNotify(r, kADMUserChangedNotifier);
    });
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code;
}
