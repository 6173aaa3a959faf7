// The cut preview's drawing and its simulation. Each redraw paints into an
// offscreen image and copies it in one step, so the growing path does not
// flicker at ten redraws a second. The simulation is the start button's
// timer on the main thread: every tick grows the drawn length and returns.
#include "plotdialogs/CutPreview.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PrefColor* CutPreviewSwatchColor(int32_t id);

namespace {

// Indices of toolkit colours. Unlike the RGB values set by Rgb, black and white here follow the
// appearance.
constexpr int32_t kStdBlack = 0, kStdWhite = 1, kBackground = 5, kShadow = 6;

void Rgb(ADMDrawerRef d, const PrefColor& c) {
    const ADMRGBColor rgb{c.red, c.green, c.blue};
    sADMDrawer->SetRGBColor(d, &rgb);
}
// A colour of the drawing that equals the ground (black paths on the dark
// appearance's black area) is drawn in the other standard colour, or the
// path would not show at all.
void Ink(ADMDrawerRef d, const PrefColor& c) {
    // Only an exact match with the ground is replaced; a nearly black path on the black area keeps
    // its own colour.
    const bool dark = ToolkitIsDark();
    const uint16_t ground = dark ? 0 : 65535;
    if (c.red == ground && c.green == ground && c.blue == ground) {
        // Standard black shows white in the dark appearance.
        sADMDrawer->SetADMColor(d, kStdBlack);
        return;
    }
    Rgb(d, c);
}
void Line(ADMDrawerRef d, const ADMPoint& a, const ADMPoint& b) { sADMDrawer->DrawLine(d, &a, &b); }
void Square(ADMDrawerRef d, const ADMPoint& p, int32_t r) {
    const ADMRect rect{p.h - r, p.v - r, p.h + r, p.v + r};
    sADMDrawer->FillRect(d, &rect);
}
int32_t Round(double v) { return static_cast<int32_t>(std::trunc(v + 0.5)); }

// q + R(angle) u, rounded.
ADMPoint Arm(double qh, double qv, double uh, double uv, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return ADMPoint{Round(qh + uh * c - uv * s), Round(qv + uh * s + uv * c)};
}

// The two arms lie at the same angle on either side of u, so 45 opens the V along u and 135 opens
// it against u.
void DrawV(ADMDrawerRef d, const ADMPoint& apex, double uh, double uv, double degrees) {
    Line(d, apex, Arm(apex.h, apex.v, uh, uv, degrees));
    Line(d, apex, Arm(apex.h, apex.v, uh, uv, -degrees));
}

double Length(const ADMPoint& p, const ADMPoint& q) {
    const double dh = q.h - p.h, dv = q.v - p.v;
    return std::sqrt(dh * dh + dv * dv);
}

}  // namespace

// Kind 1 draws every element whole, in one colour and without marks. Kind 0 stops at previewLimit
// and adds the marks. L runs on across elements, so the limit counts pixels from the start of the
// first path, without the tool-up moves.
int32_t DrawPreviewArt(int32_t kind, ADMDrawerRef drawer, const std::vector<PathElement>& vector) {
    if (vector.empty()) return 0;
    const bool suppressed = IsFluteSuppression();
    const float limit = gCutPreview.previewLimit;
    float L = 0;
    int16_t n = 0;
    const PathElement* previous = nullptr;
    const ADMPoint* lastDrawn = nullptr;
    for (const PathElement& e : vector) {
        // Pieces 2 and 3 continue a path that is already counted, so a path split into flute
        // pieces gets a single order number.
        if (e.piece == 0 || e.piece == 1 || e.piece == 4) ++n;
        // At limit 0 this leaves before anything is drawn. It also holds back the tool-up line to
        // the next path until the previous path is complete.
        if (kind == 0 && L >= limit) break;
        // n already includes the current element, so 2 means that a second path has begun and
        // there is a move between paths to show.
        if (kind == 0 && previous && !previous->points.empty() && !e.points.empty() && n >= 2) {
            const bool up = e.piece == 0 ? !suppressed : (e.piece == 1 || e.piece == 4) ? !g->PVFluteDirection : false;
            if (g->PVToolUp && up) {
                Ink(drawer, g->PVToolUpColor);
                Line(drawer, previous->points.back(), e.points.front());
            }
            // The previous element ended a path: its end mark.
            const bool end = previous->piece == 0                             ? !suppressed
                             : (previous->piece == 3 || previous->piece == 4) ? !g->PVFluteDirection
                                                                              : false;
            if (g->PVEndPosition && end) {
                Ink(drawer, g->PVEndPositionColor);
                Square(drawer, previous->points.back(), 2);
            }
        }
        // Colour of the element.
        if (kind == 1) {
            Ink(drawer, g->PVOriginalColor);
        } else {
            if (g->PVCutDirection) Ink(drawer, e.clockwise ? g->PVCWColor : g->PVCCWColor);
            else sADMDrawer->SetADMColor(drawer, kStdBlack);
            // Comes after the direction colour because it has to override it for flute segments.
            if (g->PVFluteDirection && e.flute == 1) Ink(drawer, g->PVFluteDirectionColor);
        }
        // How many points are drawn: segments are never cut short.
        size_t drawn = 0;
        if (e.points.size() >= 2) {
            if (kind == 1) {
                drawn = e.points.size();
            } else {
                // With three segments of 30 pixels and a limit of 50, L goes to 30 and then 60, so
                // drawn ends at 3 points and two whole segments show. The line runs past the limit
                // by up to one segment.
                drawn = 1;
                for (size_t i = 1; i < e.points.size(); ++i) {
                    L += static_cast<float>(Length(e.points[i - 1], e.points[i]));
                    drawn = i + 1;
                    if (L >= limit) break;
                }
            }
            for (size_t i = 1; i < drawn; ++i) Line(drawer, e.points[i - 1], e.points[i]);
            if (kind == 0) lastDrawn = &e.points[drawn - 1];
        }
        if (kind == 0 && drawn >= 2) {
            // Direction arrows: the first after 20 pixels, then one every 100.
            if (g->PVCutDirection && g->PVArrow) {
                Ink(drawer, g->PVArrowColor);
                // Starts afresh for each element. Arrows sit only on segment ends, so the
                // distances are minimums: segments of 15 pixels give 95, then 110, and the first
                // arrow comes after 30 pixels. One long segment gets a single arrow at its end.
                double counter = 80;
                for (size_t i = 1; i < drawn; ++i) {
                    const ADMPoint& p = e.points[i - 1];
                    const ADMPoint& q = e.points[i];
                    const double d = Length(p, q);
                    if (d <= 0) continue;  // a repeated pixel has no direction
                    counter += d;
                    if (counter >= 100) {
                        // A vector 5 pixels long from q back towards p; turned by 45 degrees
                        // either way it gives the two barbs of an arrow whose tip is at q.
                        const double uh = (p.h - q.h) * 5.0 / d, uv = (p.v - q.v) * 5.0 / d;
                        Line(drawer, q, Arm(q.h, q.v, uh, uv, 45));
                        Line(drawer, q, Arm(q.h, q.v, uh, uv, -45));
                        counter = 0;
                    }
                }
            }
        }
        if (kind == 0) {
            const bool start = e.piece == 0                     ? !suppressed
                               : (e.piece == 1 || e.piece == 4) ? !g->PVFluteDirection
                                                                : false;
            if (g->PVStartPosition && start && !e.points.empty()) {
                Ink(drawer, g->PVStartPositionColor);
                // Larger than the end mark, which is drawn later, so both stay visible where a
                // path ends on its own start.
                Square(drawer, e.points.front(), 3);
            }
            if (g->PVCutOrder && (e.piece == 0 || e.piece == 1 || e.piece == 4) && !e.points.empty()) {
                char text[16];
                std::snprintf(text, sizeof text, "%hd", n);
                Ink(drawer, g->PVCutOrderColor);
                const ADMPoint at{e.points.front().h, e.points.front().v - 5};
                sADMDrawer->DrawText(drawer, text, &at);
            }
            if (g->PVVCut && e.vCutKind != 0 && drawn >= 2) {
                Ink(drawer, g->PVVCutColor);
                for (size_t i = 1; i < drawn; ++i) {
                    const ADMPoint& p = e.points[i - 1];
                    const ADMPoint& q = e.points[i];
                    const double d = Length(p, q);
                    if (d <= 0) continue;
                    const double uh = (p.h - q.h) * 5.0 / d, uv = (p.v - q.v) * 5.0 / d;
                    // For a cut going right to q = (100, 50), u is (-5, 0), so left is (100, 45),
                    // above the line, and right is (100, 55), below it.
                    const ADMPoint left{static_cast<int32_t>(q.h - uv), static_cast<int32_t>(q.v + uh)};
                    const ADMPoint right{static_cast<int32_t>(q.h + uv), static_cast<int32_t>(q.v - uh)};
                    DrawV(drawer, e.vCutKind == 2 ? right : left, uh, uv, 45);
                    // Kind 3 has a V on both sides: the left one opens backwards, the right one,
                    // turned by 135 degrees, opens forwards. Every drawn segment gets its marks,
                    // not one per distance as with the arrows.
                    if (e.vCutKind == 3) DrawV(drawer, right, uh, uv, 135);
                }
            }
        }
        previous = &e;
    }
    if (kind == 0) {
        // The loop marks an end only when another path follows, so the last path gets its mark
        // here. The one pixel of slack allows for rounding in the float sum.
        if (g->PVEndPosition && L >= gCutPreview.previewLength - 1 && !suppressed && previous &&
            !previous->points.empty()) {
            Ink(drawer, g->PVEndPositionColor);
            Square(drawer, previous->points.back(), 2);
        }
        // The tool stands at the end of the last whole segment drawn, so it moves from point to
        // point. At limit 0 it is not shown.
        if (g->PVToolPosition && limit > 0 && lastDrawn) {
            Ink(drawer, g->PVToolPositionColor);
            const ADMRect r{lastDrawn->h - 4, lastDrawn->v - 4, lastDrawn->h + 4, lastDrawn->v + 4};
            sADMDrawer->FillOval(drawer, &r);
        }
    }
    return 0;
}

void CPPreviewDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    ADMImageRef image = nullptr;
    ADMDrawerRef d = nullptr;
    const int32_t code = QVGuard([&] {
        ADMRect r{};
        sADMItem->GetLocalRect(item, &r);
        // At least one pixel each way, so that an item without area still asks for a valid image
        // size.
        const int32_t w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
        image = sADMImage->Create(w, h, 0);
        if (!image) QVException(0x214D454D);
        d = sADMImage->BeginADMDrawer(image);
        if (!d) QVException(0x214D454D);
        const ADMRect all{0, 0, w, h};
        // Standard white: the toolkit turns it black in the dark appearance.
        sADMDrawer->SetADMColor(d, kStdWhite);
        sADMDrawer->FillRect(d, &all);
        sADMDrawer->SetADMColor(d, kShadow);
        sADMDrawer->DrawRect(d, &all);
        // Drawn first so that the tool path lies on top of the outline.
        if (g->PVOriginal) QVException(DrawPreviewArt(1, d, gCutPreview.originalData));
        QVException(DrawPreviewArt(0, d, gCutPreview.previewData));
        sADMImage->EndADMDrawer(image);
        // Marks the drawer as ended, so the cleanup below does not end it a second time.
        d = nullptr;
        const ADMPoint origin{0, 0};
        sADMDrawer->DrawADMImage(drawer, image, &origin);
    });
    // Reached after success and failure alike: a drawer still open is ended before its image is
    // destroyed, and the alert waits until both are released.
    if (d) sADMImage->EndADMDrawer(image);
    if (image) sADMImage->Destroy(image);
    if (code != 0) ErrorAlert(code, true);
}

void CPDrawingColorsDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    const ADMRect rect{0, 0, r.right - r.left, r.bottom - r.top};
    const PrefColor* color = CutPreviewSwatchColor(sADMItem->GetID(item));
    if (sADMItem->IsEnabled(item) && color) {
        // Rgb rather than Ink, so the swatch shows the chosen colour itself even where the drawing
        // would replace it.
        Rgb(drawer, *color);
        sADMDrawer->FillRect(drawer, &rect);
    } else {
        sADMDrawer->SetADMColor(drawer, kBackground);
        sADMDrawer->FillRect(drawer, &rect);
        sADMDrawer->SetADMColor(drawer, kShadow);
        sADMDrawer->DrawRect(drawer, &rect);
    }
}

// ---- Simulation -------------------------------------------------------------------

namespace {

void SetSlider(ADMDialogRef dialog, float value) {
    if (ADMItemRef slider = dlgitem::Item(dialog, 39)) {
        sADMItem->SetFloatValue(slider, value);
        // Sent explicitly so that the slider's notify procedure takes over the value as the new
        // limit and the preview follows.
        sADMItem->SendNotify(slider, kADMUserChangedNotifier);
    }
}

void StopTimer(ADMItemRef start) {
    ADMTimerRef timer = gCutPreview.timer;
    // Cleared before the abort, so that code run by the abort already finds no timer and the next
    // click starts a new run.
    gCutPreview.timer = nullptr;
    if (timer) sADMItem->AbortTimer(start, timer);
}

}  // namespace

void CPSimulationButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!notifier || !sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    switch (sADMItem->GetID(item)) {
        case 36: SetSlider(dialog, 0); break;
        case 38: SetSlider(dialog, gCutPreview.previewLength); break;
        case 37:
            // A running timer turns the click into a stop; CPTimerAbortProc then restores the
            // start picture and tip.
            if (gCutPreview.timer) {
                StopTimer(item);
                break;
            }
            sADMItem->SetPictureID(item, 423);
            sADMItem->SetSelectedPictureID(item, 424);
            sADMItem->SetTipString(item, LayoutText("<kCPStopButtonTip>"));
            // A run that has reached the end begins again from zero; one stopped halfway goes on
            // from where it was.
            if (gCutPreview.previewLimit >= gCutPreview.previewLength) SetSlider(dialog, 0);
            gCutPreview.timer = sADMItem->CreateTimer(item, 100, 0, CPTimerProc, CPTimerAbortProc, 0);
            break;
        default: break;
    }
}

void CPRateEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!notifier || !sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    // The lower bound keeps each tick moving forward. A change during a run counts from the next
    // tick, which reads the rate again.
    g->PVRate = std::clamp(sADMItem->GetIntValue(item), 1, 10);
}

void CPSliderNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // Read back from the item, so dragging, the buttons and the timer all set the limit in the
    // same way.
    gCutPreview.previewLimit = sADMItem->GetFloatValue(item);
    dlgitem::UserChanged(sADMItem->GetDialog(item), 5);
}

ADMBoolean CPSliderTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    sADMItem->DefaultTrack(item, tracker);
    return true;
}

ADMBoolean CPTimerProc(ADMItemRef item, ADMTimerRef) {
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    // At rate 3 each tick adds 30 pixels, so with ten ticks a second a path of 900 pixels takes
    // about three seconds.
    SetSlider(dialog, 10.0f * static_cast<float>(g->PVRate) + gCutPreview.previewLimit);
    if (gCutPreview.previewLimit >= gCutPreview.previewLength) StopTimer(item);
    return true;
}

void CPTimerAbortProc(ADMItemRef item, ADMTimerRef, ADMActionMask) {
    // The same idle pictures the button had before the start, whether the run was stopped by a
    // click or reached its end.
    sADMItem->SetPictureID(item, 421);
    sADMItem->SetSelectedPictureID(item, 422);
    sADMItem->SetTipString(item, LayoutText("<kCPStartButtonTip>"));
}
