// Moving around in the plot dialog's art view: the tool buttons, the zoom
// controls, the scroll bars and the zoom and hand tools. Zoom factors are
// held between 0.2 % and 6400 % wherever the user sets them; fitting the
// sheet may go below, so a very long sheet still shows whole.
#include "plotdialogs/ArtView.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The bound is the float 0.002 widened to double, so it equals exactly what a zoom of 0.002 held
// in a float would give, and comparisons with it do not miss by a rounding step.
constexpr double kMinZoom = static_cast<double>(0.002f);
constexpr double kMaxZoom = 64;
// Percentages in falling order. ZoomListStep scans from the end to step in and from the start to
// step out, so a new entry has to go in its sorted place, and the count 17 occurs there too.
constexpr int kZoomList[17] = {6400, 4800, 3200, 2400, 1600, 1200, 800, 400, 200, 100, 50, 25, 10, 5, 3, 2, 1};

bool UserChanged(ADMNotifierRef n) { return sADMNotifier->IsNotifierType(n, kADMUserChangedNotifier); }
// Passes a change on to another item as if the user had made it, so that item's own notify
// procedure does the follow-up work. An item that does not exist is skipped.
void Notify(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}
// A cancel by the user ends the action without an alert; other non-zero codes are shown.
void Report(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}
double Clamp(double z) { return std::clamp(z, kMinZoom, kMaxZoom); }

// "%f%%": a number directly followed by a percent sign.
bool ReadPercent(const char* text, double& value) {
    float v = 0;
    int used = 0;
    // %n is not counted in sscanf's result, so 1 means a number was read, and used is then the
    // index of the character after it. "50%" passes, "50 %" does not. value is written on success
    // alone, so a caller's variable keeps its old content otherwise.
    if (std::sscanf(text, "%f%n", &v, &used) != 1) return false;
    if (text[used] != '%') return false;
    value = v;
    return true;
}

// Rewrites field 203 only when its text means something else than the zoom. At zoom 1 the wanted
// text is "100.00%"; a field holding "100%" reads as the same number and is left as typed. Text
// after the percent sign forces a rewrite.
void ShowZoom() {
    ADMItemRef field = PlotDlgItem(203);
    if (!field) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f%%", g->PreviewZoom * 100);
    char now[64] = {};
    sADMItem->GetText(field, now, sizeof now);
    double shown = 0, wanted = 0;
    const size_t n = std::strlen(now);
    if (ReadPercent(now, shown) && ReadPercent(t, wanted) && shown == wanted && n > 0 && now[n - 1] == '%') return;
    sADMItem->SetText(field, t);
}

float BarMax(ADMItemRef bar) { return bar ? sADMItem->GetMaxFloatValue(bar) : 0; }

// Fits a bar to the stretch of sheet that the view shows. 600 pixels at zoom 2 show 300 units, so
// the bar ends at the largest coordinate less 300, a large step is 150 and a small one 10. At the
// end of its travel the view then just reaches the largest coordinate.
void SetUpBar(int32_t id, int32_t pixels) {
    ADMItemRef bar = PlotDlgItem(id);
    if (!bar) return;
    const float v = static_cast<float>(pixels / g->PreviewZoom);
    if (v < kLargestCoordinate) {
        sADMItem->Enable(bar, true);
        sADMItem->SetMaxFloatValue(bar, static_cast<float>(kLargestCoordinate - v));
        sADMItem->SetLargeIncrement(bar, 0.5f * v);
        sADMItem->SetSmallIncrement(bar, v / 30);
    } else {
        // The whole range fits in the view. The bar's old maximum stays in place, so code that
        // positions the view has to ask whether the bar is enabled before it uses the maximum.
        sADMItem->Enable(bar, false);
    }
}

// Sheet coordinates of a view pixel through the inverse of the sheet matrix.
AIRealPoint ViewToSheet(const ADMPoint& p) {
    const AIRealMatrix m{g->PreviewSheet2Screen[0], g->PreviewSheet2Screen[1], g->PreviewSheet2Screen[2],
                         g->PreviewSheet2Screen[3], g->PreviewSheet2Screen[4], g->PreviewSheet2Screen[5]};
    AIRealPoint out{};
    QVException(MatrixInvertXformPoint(m, AIRealPoint{static_cast<double>(p.h), static_cast<double>(p.v)}, out));
    return out;
}

// Kept between tracker calls: the press stores the point in sheet coordinates and the release
// reads it.
struct ZoomStatics {
    AIRealPoint startPoint{};
} sZoom;
// The press's pointer position, view origin and matrix scales. Later moves are measured from these
// fixed values and not from the previous move, so rounding does not add up over a long drag.
// oldMouse tells the first event with the button down from the ones after it.
struct HandStatics {
    bool oldMouse = false;
    ADMPoint start{};
    AIRealPoint startViewPoint{};
    double scaleA = 1, scaleD = 1;
} sHand;

// Runs once per tracker event. The press stores the start and opens the drag rectangle, moves
// stretch it, and the release works out the new zoom and scrolls to it. The modifier is read anew
// in each event, so its state at the release decides between in and out.
void ZoomTracker(ADMItemRef item, ADMTrackerRef tracker) {
    const bool out = sADMTracker->TestModifier(tracker, kADMModKeyModifier);
    const double z = g->PreviewZoom;
    // Cursor 139 stands for a direction that has reached its limit. Fitting the sheet can leave
    // the zoom under the minimum, and that also counts as the limit for zooming out.
    const int32_t cursor = out ? (z > kMinZoom ? 138 : 139) : (z < kMaxZoom ? 137 : 139);
    sADMItem->SetCursorID(item, g->PluginRef, cursor);
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    const int32_t action = sADMTracker->GetAction(tracker);
    if (action == kADMButtonDownAction) {
        if (ADMItemRef field = PlotDlgItem(203)) sADMItem->Activate(field, false);
        sZoom.startPoint = ViewToSheet(p);
        gArtView.DragRectShown = true;
        gArtView.DragRect = ArtViewRect{p.h, p.v, p.h, p.v};
        return;
    }
    if (action != kADMButtonUpAction) {
        // Moves with the button up have already set the cursor and need nothing more.
        if (!sADMTracker->GetMouseState(tracker)) return;
        gArtView.DragRect.right = p.h;
        gArtView.DragRect.bottom = p.v;
        sADMItem->Invalidate(item);
        return;
    }
    const AIRealPoint P = ViewToSheet(p);
    const AIRealPoint S = sZoom.startPoint;
    // Exact comparison works here because both points come from whole pixels through the same
    // calculation: the same pixel under the same matrix gives identical numbers.
    const bool click = P.h == S.h && P.v == S.v;
    if ((out && z <= kMinZoom) || (!out && click && z >= kMaxZoom)) return;
    const double W = g->PreviewWidth, H = g->PreviewHeight;
    AIRealPoint centre = S;
    if (!out && !click) {
        // The dragged rectangle has to fit both ways, so the smaller ratio wins: a 100 by 100 unit
        // drag in a 600 by 400 pixel view gives min(6, 4) = 4. A drag with no extent on one side
        // takes the maximum there, which leaves the other side to decide and avoids dividing by
        // zero.
        const double zx = std::fabs(P.h - S.h) > 0 ? W / std::fabs(P.h - S.h) : kMaxZoom;
        const double zy = std::fabs(P.v - S.v) > 0 ? H / std::fabs(P.v - S.v) : kMaxZoom;
        g->PreviewZoom = Clamp(std::min(zx, zy));
        centre = AIRealPoint{(S.h + P.h) / 2, (S.v + P.v) / 2};
    } else {
        char text[64] = {};
        if (ADMItemRef field = PlotDlgItem(203)) sADMItem->GetText(field, text, sizeof text);
        double v = 0;
        // A click, or a drag with the modifier, steps through the list from the percentage shown
        // in the field. "100.00%" goes to 2.0 inwards and 0.5 outwards. If the field cannot be
        // read the zoom stays as it is.
        if (ReadPercent(text, v)) g->PreviewZoom = ZoomListStep(v / 100, !out);
    }
    ShowZoom();
    // Must come before the new position is worked out: place clamps to the bars' maxima, and
    // WriteScrollPosition mirrors against them, and both need the values for the new zoom.
    SetUpScrollbars();
    auto place = [](int32_t bar, double c, int32_t pixels) {
        ADMItemRef b = PlotDlgItem(bar);
        if (!b || !sADMItem->IsEnabled(b)) return 0.0;
        // Half the view is taken off so that c lands in the middle. For c = 500, 600 pixels and
        // zoom 2 the view starts at 500 - 300 / 2 = 350.
        const double x = c - (pixels / 2) / g->PreviewZoom;
        return std::clamp(x, 0.0, static_cast<double>(BarMax(b)));
    };
    WriteScrollPosition(place(198, centre.h, g->PreviewWidth), place(199, centre.v, g->PreviewHeight));
    // Setting a bar's value does not by itself move the view here; ScrollbarNotifyProc, reached
    // through these calls, copies the values into the view origin and redraws.
    Notify(198);
    Notify(199);
    gArtView.DragRectShown = false;
}

void HandTracker(ADMItemRef item, ADMTrackerRef tracker) {
    const bool down = sADMTracker->GetMouseState(tracker);
    sADMItem->SetCursorID(item, g->PluginRef, down ? 132 : 131);
    ADMItemRef bar = PlotDlgItem(198);
    if (bar && sADMItem->IsEnabled(bar) && down) {
        ADMPoint p{};
        sADMTracker->GetPoint(tracker, &p);
        // First event of a drag: it fixes the reference and does not scroll yet.
        if (!sHand.oldMouse) {
            sHand.start = p;
            sHand.startViewPoint = AIRealPoint{gPlotDlg.ViewOriginX, gPlotDlg.ViewOriginY};
            sHand.scaleA = g->PreviewSheet2Screen[0];
            sHand.scaleD = g->PreviewSheet2Screen[3];
        } else if (sHand.scaleA != 0 && sHand.scaleD != 0) {
            // The view origin moves against the pointer. With scaleA = 2, a drag of 100 pixels to
            // the right lowers the horizontal origin by 50 units. Dividing by the matrix entries
            // instead of the zoom brings in their sign, so a flipped axis follows the pointer as
            // well.
            WriteScrollPosition(sHand.startViewPoint.h - (p.h - sHand.start.h) / sHand.scaleA,
                                sHand.startViewPoint.v - (p.v - sHand.start.v) / sHand.scaleD);
            Notify(198);
            Notify(199);
        }
    }
    sHand.oldMouse = down;
}

}  // namespace

// Gives the next list entry above or below scale, which is a factor while the list holds
// percentages. The margin of 0.1 keeps a nearly equal entry from being taken as the next one:
// 0.9995 steps in to 2.0, not 1.0. Past either end of the list scale comes back unchanged, so
// stepping out stops at 1 %.
double ZoomListStep(double scale, bool in) {
    if (in) {
        for (int id = 17; id >= 1; --id)
            if (kZoomList[id - 1] > scale * 100 + 0.1) return kZoomList[id - 1] / 100.0;
    } else {
        for (int id = 1; id <= 17; ++id)
            if (kZoomList[id - 1] < scale * 100 - 0.1) return kZoomList[id - 1] / 100.0;
    }
    return scale;
}

void SetUpScrollbars() {
    SetUpBar(198, g->PreviewWidth);
    SetUpBar(199, g->PreviewHeight);
}

// Takes a view origin in sheet units and turns it into bar values, the reverse of
// ScrollbarNotifyProc. Where an axis runs against its bar the value is counted from the maximum,
// so SetUpScrollbars has to run first after a zoom change. Callers notify both bars afterwards to
// make the position take effect.
void WriteScrollPosition(double x, double y) {
    if (ADMItemRef h = PlotDlgItem(198))
        sADMItem->SetFloatValue(h, static_cast<float>(IsGlobalValueRightBottomOrigin() ? BarMax(h) - x : x));
    if (ADMItemRef v = PlotDlgItem(199))
        sADMItem->SetFloatValue(v, static_cast<float>(IsGlobalValueLeftTopOrigin() ? y : BarMax(v) - y));
}

void ToolRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        const int32_t id = sADMItem->GetID(item);
        // Items 191 to 194 become tools 0 to 3, the numbers ArtViewTrackProc switches on.
        if (id >= 191 && id <= 194) g->PreviewTool = static_cast<int16_t>(id - 191);
        const bool on[4] = {IsGlobalValueArrowTool(), IsGlobalValueDirectArrowTool(), IsGlobalValueHandTool(),
                            IsGlobalValueZoomTool()};
        // All four buttons are set again from the stored tool, so the previous one is released and
        // a button cannot show a state that differs from the setting.
        for (int k = 0; k < 4; ++k)
            if (ADMItemRef b = PlotDlgItem(191 + k)) sADMItem->SetBooleanValue(b, on[k]);
        Notify(197);
    }));
}

void ZoomSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int32_t id = sADMItem->GetID(item);
    // The step buttons act on the user's change alone; a further notification for the same click
    // would move the zoom another entry.
    if ((id == 211 || id == 212) && !UserChanged(notifier)) return;
    Report(QVGuard([&] {
        // Read before the zoom changes, because ShowZoom may overwrite the field further down and
        // case 203 needs what was typed.
        char text[64] = {};
        if (ADMItemRef field = PlotDlgItem(203)) sADMItem->GetText(field, text, sizeof text);
        const float W = static_cast<float>(g->PreviewWidth), H = static_cast<float>(g->PreviewHeight);
        switch (id) {
            case 200:
                if (g->CanNotReadSheetWidth > 0 && g->CanNotReadSheetHeight > 0)
                    g->PreviewZoom = std::min(W / g->CanNotReadSheetWidth, H / g->CanNotReadSheetHeight);
                break;
            case 201:
                if (g->CanNotReadSheetWidth > 0) g->PreviewZoom = W / g->CanNotReadSheetWidth;
                break;
            case 202:
                if (gPlotDlg.ObjectWidth > 0 && gPlotDlg.ObjectHeight > 0)
                    g->PreviewZoom = Clamp(std::min(W / gPlotDlg.ObjectWidth, H / gPlotDlg.ObjectHeight));
                break;
            case 203: {
                double v = 0;
                // Typing "9000%" gives zoom 64, and ShowZoom then puts "6400.00%" in the field.
                // Text without a readable percentage leaves the zoom alone and is likewise
                // replaced by the value in force.
                if (ReadPercent(text, v)) g->PreviewZoom = Clamp(v / 100);
                break;
            }
            case 211: g->PreviewZoom = ZoomListStep(g->PreviewZoom, true); break;
            case 212: g->PreviewZoom = ZoomListStep(g->PreviewZoom, false); break;
            default: break;
        }
        ShowZoom();
        SetUpScrollbars();
        // Fitting the layout scrolls to the layout's origin; the other commands return to the
        // sheet origin. The bars were set up for the new zoom just before, as the mirroring needs.
        if (id == 202) WriteScrollPosition(g->ObjectHOrigin, g->ObjectVOrigin);
        else WriteScrollPosition(0, 0);
        Notify(198);
        Notify(199);
    }));
}

// Turns a bar's value back into the view origin, undoing the mirroring of WriteScrollPosition. The
// origin is stored before the view and the matching ruler are notified, since RulerDrawProc reads
// it: 196 goes with the vertical bar 199 and 195 with the horizontal bar 198.
void ScrollbarNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        const float value = sADMItem->GetFloatValue(item);
        const float max = sADMItem->GetMaxFloatValue(item);
        if (sADMItem->GetID(item) == 199) {
            gPlotDlg.ViewOriginY = IsGlobalValueLeftTopOrigin() ? value : max - value;
            Notify(197);
            Notify(196);
        } else {
            gPlotDlg.ViewOriginX = IsGlobalValueRightBottomOrigin() ? max - value : value;
            Notify(197);
            Notify(195);
        }
    }));
}

void RulerNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    sADMItem->Invalidate(item);
}

// Hands the event to the tool chosen by ToolRadioNotifyProc. Errors are caught here and dropped
// without an alert, as tracker events arrive during pointer moves and an alert could come up again
// and again.
ADMBoolean ArtViewTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    const int32_t code = QVGuard([&] {
        switch (g->PreviewTool) {
            case 0: ArrowTracker(item, tracker); break;
            case 2: HandTracker(item, tracker); break;
            case 3: ZoomTracker(item, tracker); break;
            case 1: DirectArrowTracker(item, tracker); break;
            default: break;
        }
    });
    (void)code;  // an abandoned tracker event says nothing
    return true;
}
