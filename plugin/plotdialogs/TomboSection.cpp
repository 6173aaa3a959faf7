// The plot dialog's registration-mark page. Switching marks on finds them
// (or, for teaching points, takes the art's bounds), makes the rectangle
// through them the sheet and fixes the layout to one unscaled copy at the
// marks; switching off gives back the layout the user had. The option items
// store what the user picks into the settings the job reads. Not here: the
// search itself, and the dialogs the Set buttons open.
#include "plotdialogs/TomboSection.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"
#include "toolkit/CautionDialogs.h"
#include "plot/ArtControl.h"
#include "plot/DeviceQueries.h"
#include "plot/TomboTags.h"
#include "plot/TomboRecognition.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "marks/MarkSearchDialogs.h"
#include "plot/SizeArithmetic.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kTeachingSmallest = 28.34645669291339;  // 10 mm: less art has no room for teaching points
constexpr double kTeachingMargin = 56.69291338582678;    // 20 mm round the art

// Like the helpers below, skips an id the dialog has no item for, so callers need not test.
void Show(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Show(item, on);
}
void Enable(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Enable(item, on);
}
void Check(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetBooleanValue(item, on);
}
// A missing item reads as unchecked.
bool Checked(int32_t id) {
    ADMItemRef item = PlotDlgItem(id);
    return item && sADMItem->GetBooleanValue(item);
}
bool Visible(int32_t id) {
    ADMItemRef item = PlotDlgItem(id);
    return item && sADMItem->IsVisible(item);
}
void Text(int32_t id, const char* text) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetText(item, text);
}
// Sends the notification a user's change would send, so the item's own handler runs with all its
// side effects. Code here uses it to reach work that belongs to another item.
void Notify(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}
// A user's cancel is passed along as an error code to unwind the work, but it needs no alert.
void ShowCode(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, false);
}
// The default handling comes first, so it also runs for the notifications a handler then ignores.
bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}
int32_t ItemID(ADMItemRef item) { return item ? sADMItem->GetID(item) : 0; }

// The layout of the moment marks were switched on, given back when they go off.
struct SavedLayout {
    // There is one slot only: each switching on overwrites it. Mirror and rotation are not part of
    // it; SwitchOn copies those separately. A new field must be handled in both halves of
    // SaveAndRestoreTomboParam.
    float sheetWidth = 0, sheetHeight = 0;
    float horizontalOrigin = 0, verticalOrigin = 0;
    float horizontalMagnification = 100, verticalMagnification = 100;
    int32_t horizontalCount = 1, verticalCount = 1;
    bool frame = false, originLock = false;
    double zoom = 1.0;
    double viewPoint[2] = {0, 0};
    int16_t toolType = 0;
} sSaved;

// The Mirror to give back on camera models; whether the sheet caution showed
// when marks went on.
bool sMirrorBeforeTombo = false;
bool sSheetCaution = false;
// The plotter measured the marks at this switch: the measured-size table has values to show.
bool sMeasured = false;

bool ModelHasReversedIDCut() { return IsModelIDCutReverseTombo() || IsModelCameraOption(); }

// The page's lines, in order: each starts a new line and wraps when full.
const std::vector<std::vector<int32_t>> kTomboLines = {
    {108, 109, 111, 157, 114, 115, 116},
    {110},
    {112, 113},
    {161},
    {117},
    {118, 119, 120, 121, 122},
    {123, 124, 125, 126, 127},
    {128, 129, 130, 131, 132},
    {133, 135},
    {134},
    {138, 136, 137, 222, 139, 140, 141, 142, 143},
    {144, 145, 146, 147, 148, 149, 150},
    {151, 152, 153, 154, 155, 156},
    {165, 166, 167, 168, 169, 170, 171, 172},
    {174, 175, 176},
    {158, 159},
    {160, 162, 163, 164},
    {173},
    {217, 213, 214, 215, 216},
    {218, 219, 221, 220},
    {223, 224},
};

// Places the shown items of the page in its frame, line by line, each at
// its own best size (spin edits and popups at a fixed width); lines that do
// not fit one column go on in a second. False when they do not fit either.
bool PlaceTomboItems(const ADMRect& area, int32_t columns) {
    // A scale of zero or less counts as 1, so gaps and fixed widths never collapse.
    const double k = g->LayoutScale > 0 ? g->LayoutScale : 1.0;
    const int32_t gap = static_cast<int32_t>(6 * k), top = area.top + static_cast<int32_t>(4 * k);
    // With an area 606 wide, a gap of 6 and two columns, each column gets 300, of which 294 are
    // usable because right stops one gap short.
    const int32_t width = (area.right - area.left - gap) / columns;
    int32_t column = 0;
    int32_t left = area.left + gap, right = left + width - gap;
    int32_t x = left, y = top, lineHeight = 0;
    bool fits = true;
    auto newLine = [&] {
        // A height of 0 means nothing has been placed on this line yet, so lines whose items are
        // all hidden take up no room.
        if (lineHeight == 0) return;
        y += lineHeight + static_cast<int32_t>(2 * k);
        x = left;
        lineHeight = 0;
    };
    for (const std::vector<int32_t>& line : kTomboLines) {
        newLine();
        for (const int32_t id : line) {
            ADMItemRef item = PlotDlgItem(id);
            // Hidden items are skipped, which is why visibility has to be settled before the page
            // is arranged.
            if (!item || !sADMItem->IsVisible(item)) continue;
            const char* type = sADMItem->GetItemType(item);
            auto is = [type](const char* kind) { return type && std::strcmp(type, kind) == 0; };
            ADMPoint best{};
            sADMItem->GetBestSize(item, &best);
            int32_t w = best.h, h = best.v;
            if (is(kADMSpinEditType)) w = static_cast<int32_t>(64 * k);
            else if (is(kADMPopupListType)) w = static_cast<int32_t>(150 * k);
            else if (is(kADMTextPushButtonType)) w = std::max(w, static_cast<int32_t>(90 * k));
            else if (is(kADMFrameType)) w = right - left, h = 1;
            else if (is(kADMPictureRadioButtonType))
                w = std::min(w, static_cast<int32_t>(40 * k)), h = std::min(h, static_cast<int32_t>(20 * k));
            // The first item of a line never wraps, however wide it is; it is cut to the column's
            // width further down.
            if (x > left && x + w > right) newLine();
            // The item that would cross the bottom moves to the top of the next column, even from
            // the middle of a line. In the last column there is nowhere to go, so it is placed
            // below the edge and reported as not fitting.
            if (y + h > area.bottom && column + 1 < columns) {
                ++column;
                left = area.left + gap + column * width;
                right = left + width - gap;
                x = left;
                y = top;
                lineHeight = 0;
            }
            // Texts that the page sets take the rest of their line.
            if (id == 114 || id == 135) w = right - x;
            w = std::min(w, right - x);
            // Placing goes on after a misfit, so every visible item still gets bounds from this
            // pass.
            if (y + h > area.bottom) fits = false;
            ADMRect r{x, y, x + w, y + h};
            sADMItem->SetBoundsRect(item, &r);
            x += w + gap;
            lineHeight = std::max(lineHeight, h);
        }
    }
    return fits;
}

void ArrangeTomboItems() {
    ADMItemRef frame = PlotDlgItem(178);
    if (!frame) return;
    ADMRect area{};
    sADMItem->GetBoundsRect(frame, &area);
    // Tries one, two and then three columns and stops at the first that fits. Each pass overwrites
    // the bounds of the one before; if even three are too few, the three-column placement stays.
    for (int32_t columns = 1; columns <= 3 && !PlaceTomboItems(area, columns); ++columns) {}
}

void ShowSize() {
    // The text also labels a field elsewhere, with its own colon; the value follows one colon only.
    std::string label = Tag2Msg("<kTomboSizeText>");
    // The format below adds its own colon, so one at the end of the label is dropped.
    if (!label.empty() && label.back() == ':') label.pop_back();
    char text[256] = {};
    // The size is kept in millimetres. Inches are cut, not rounded, to hundredths: 15 mm is 0.5905
    // in and shows as 0.59. Every other unit shows millimetres.
    if (std::strcmp(g->Unit, "<kUnitInch>") == 0)
        sprintf_loc(text, "%s:  %.2f in", label.c_str(), std::floor(gTomboRecog.TomboRecogSize / 25.4 * 100) / 100);
    else sprintf_loc(text, "%s:  %d mm", label.c_str(), static_cast<int>(gTomboRecog.TomboRecogSize));
    Text(114, text);
}

// A caution with a do-not-show-again box whose state goes to key; false
// when the user cancelled.
bool CautionOnce(CautionID id, bool* setting, const char* key) {
    uint8_t again = 1;
    const uint8_t go = Caution2(id, &again, true);
    *setting = again != 0;
    // The box's state is stored before the answer is looked at, so it is kept even when the user
    // cancels.
    QVException(PutBooleanPreference(key, *setting));
    return go != 0;
}

// Compares the sheet from the marks (w, h) with the distances the plotter measured. Errors leave
// through QVException, so sMeasured is set only when both distances pass.
void MeasuredSheet(float w, float h) {
    float pw = 0, ph = 0;
    QVException(ReadTomboSizeProc(&pw, &ph));
    // Both zero means no marks were read at all. A zero width alone can be accepted by the user in
    // the caution that follows.
    if (pw == 0 && ph == 0) QVException(kQVTomboNotDetectedErr);
    if (pw == 0 && g->TomboRecog && !CautionOnce(kTomboWidthDetectMsg, &g->TomboRecog, "TomboRecog"))
        QVException(kQVUserCanceledErr);
    // MarkDistanceFits accepts a measured 0, which lets a width the user agreed to go without pass
    // here.
    if (!MarkDistanceFits(w, pw) || !MarkDistanceFits(h, ph)) QVException(kQVTomboSizeErr);
    SetTomboInfo(pw, ph, w, h);
    sMeasured = true;
}

void SwitchOff() {
    // This has to come before PlotMode changes: the marks must still count as on for the call to
    // give the layout back and not save the marks' own layout over it.
    SaveAndRestoreTomboParam();
    g->PlotMode = 0;
    gTomboRecog.TomboRecogShape = 0;
    g->FreeRM.FreeTomboCount = 0;
    g->FreeRM.FreeTomboFound = false;
    g->Tombo.TomboSepAreaCount = 0;
    g->DesignatedLayerMode = false;
    gTomboRecog.DesignatedLayerTomboCount = 0;
    // Comes last, when the restored sheet, scale and copies are in place.
    CalcObjectSize(108);
    // On these models the button stays usable only while there are marks for it to find.
    if (IsModelDesignatedLayerTombo()) Enable(108, IsGlobalValueExistQVTombo());
}

// The separated areas of the marks found; free and trim marks have none,
// except on bottom-cut models.
void ReadSeparatedAreas() {
    // Bottom-cut models read their areas whatever kind of mark was found; the others only when it
    // was neither free nor trim marks.
    const bool read = IsModelBottomCutTombo() || (!g->FreeRM.FreeTomboFound && !IsTrimMarkResult());
    if (!read) return;
    QVException(GetSepTomboInfo());
    if (IsModelBottomCutTombo() && g->Tombo.TomboSepAreaCount > 0) g->TomboReverseMode = false;
}

// Clears old findings, saves the layout, gets the mark rectangle, adapts the options and only then
// takes over the sheet. The steps that can fail come before PlotMode becomes 1, which is how
// TomboSwitch knows that the saved layout must be put back.
void SwitchOn() {
    sMeasured = false;
    // Cleared before the search because they are tested after it; a result from an earlier switch
    // would otherwise decide the repeat type and the mirror handling below.
    gTomboRecog.TomboSquareFound = false;
    gTomboRecog.TomboFreeFound = false;
    sMirrorBeforeTombo = g->TomboMirror = g->Mirror;
    g->TomboRotation = g->Rotation;
    // Saves, since marks are still off. It must come before the first change to the layout, such
    // as the origin lock in teaching mode.
    SaveAndRestoreTomboParam();
    // Read now, because the caution's visibility may change, but stored only at the end, so a
    // failed switch leaves the old note alone.
    const bool sheetCaution = Visible(7);
    // The dialog's mark rectangle; the recognition's copy follows it (teaching jobs read it there).
    AIRealRect& rect = gPlotDlg.TomboRect;
    if (IsTeachingMode()) {
        gPlotDlg.CurrentOriginLock = false;
        AIRealRect art{};
        GetPlotArtBounds(&art);
        // Top minus bottom is the height, as y grows upwards in art coordinates. Art 25 points
        // high is under the 28.35 limit and ends the switch here, even if it is wide.
        if (art.right - art.left < kTeachingSmallest || art.top - art.bottom < kTeachingSmallest) {
            g->TeachingMode = false;
            QVException(kQVTeachingOffsetErr);
        }
        // The margin goes on all four sides: art of 100 by 50 points gives a rectangle of about
        // 213.4 by 163.4.
        rect = AIRealRect{
            static_cast<AIReal>(art.left - kTeachingMargin), static_cast<AIReal>(art.top + kTeachingMargin),
            static_cast<AIReal>(art.right + kTeachingMargin), static_cast<AIReal>(art.bottom - kTeachingMargin)};
    } else {
        if (IsDesignatedLayerMode())
            std::snprintf(g->DesignatedLayerName, sizeof g->DesignatedLayerName, "%s", gPlotDlg.DesignatedLayerName);
        // The search fills locals, so when it fails the dialog's rectangle and the shown size keep
        // their values.
        AIRealRect found{};
        int32_t size = 0;
        QVException(GetTomboBoundsAndSize(&found, &size));
        rect = found;
        gTomboRecog.TomboRecogSize = size;
    }
    gTomboRecog.TomboRect = rect;
    g->TomboReverseMode = false;
    g->TomboReverseType = 0;
    // Repeat type 2 is kept only with square marks; anything else falls back to type 0.
    if (!gTomboRecog.TomboSquareFound && g->TomboRepeatType == 2) g->TomboRepeatType = 0;
    if (!IsTeachingMode()) ShowSize();
    // Only warns. The scale itself is set to 100 near the end, and the user's value comes back
    // from the saved layout when marks go off.
    if (std::fabs(g->ObjectHScale - 100) > 0.01 || std::fabs(g->ObjectVScale - 100) > 0.01)
        Caution3(kChangedTomboScaleMsg);
    // Free marks are used neither mirrored nor turned. Both are taken off here, with a caution for
    // each that was set.
    if (g->FreeRM.FreeTomboFound) {
        if (g->Mirror) {
            g->Mirror = false;
            // Cleared too, or VerticalReverse would later bring back a mirror that was taken off
            // here.
            sMirrorBeforeTombo = false;
            Check(81, false);
            Caution3(kChangedTomboMirrorMsg);
        }
        if (g->Rotation != 0) {
            g->Rotation = 0;
            UpdateTurnIcon();
            Caution3(kChangedTomboTurnMsg);
        }
    }
    float w = static_cast<float>(rect.right - rect.left), h = static_cast<float>(rect.top - rect.bottom);
    // A quarter turn swaps the sides: marks 300 by 200 at 90 degrees make a sheet 200 wide and 300
    // high. This must follow the free-mark step, which may have set the rotation to 0.
    if (g->Rotation == 90 || g->Rotation == 270) std::swap(w, h);
    if (IsModelMidReviseTombo() && gTomboRecog.TomboRecogMidCount >= 2) {
        // Of both search groups only the last radio, 150 and 156, stays checked and usable.
        for (int32_t k = 0; k < 5; ++k) {
            Check(146 + k, k == 4);
            Check(152 + k, k == 4);
            Enable(146 + k, k == 4);
            Enable(152 + k, k == 4);
        }
    }
    // Roll models without the other repeat kind get repeat type 0, with its radio as the only
    // choice.
    if (IsModelRollTombo() && !IsModelHazaiTombo()) {
        Enable(136, true);
        Enable(137, false);
        g->TomboRepeatType = 0;
        Check(136, true);
        Check(137, false);
    }
    // Teaching points and designated-layer marks come first, so they skip measuring, pattern IDs
    // and separated areas whatever the model can do.
    if (IsTeachingMode() || IsDesignatedLayerMode()) {
        Enable(108, true);
    } else if (IsModelDetectSizeCheckTombo()) {
        MeasuredSheet(w, h);
        // A model that measures its marks may divide them too (the flat-bed
        // with the camera): its areas are read all the same.
        if (IsModelSeparationTombo()) ReadSeparatedAreas();
    } else if (IsModelIDAuthenticateTombo() && IsGlobalValueZRL2c()) {
        char id[256] = {};
        // Without a readable pattern ID, authentication is switched off and its box disabled, so
        // the page does not offer it for these marks.
        if (GetTomboPatternIDText(id, sizeof id)) {
            char text[512] = {};
            sprintf_loc(text, "%s = %s", Tag2Msg("<kTombo2PatternIDText>"), id);
            Text(135, text);
        } else {
            g->TomboIDAuthenticateMode = false;
            Enable(133, false);
        }
    } else if (IsModelSeparationTombo()) {
        ReadSeparatedAreas();
    }
    // From here the marks count as on. An error raised earlier leaves PlotMode at its old value.
    g->PlotMode = 1;
    g->CanNotReadSheetWidth = w;
    g->CanNotReadSheetHeight = h;
    // The marks fix the size and place of the job, so it runs as a single unscaled copy without a
    // frame, at a locked origin.
    g->ObjectHScale = g->ObjectVScale = 100;
    gPlotDlg.WidthCopyCount = gPlotDlg.HeightCopyCount = 1;
    g->Frame = false;
    gPlotDlg.CurrentOriginLock = true;
    g->PreviewTool = 3;
    // Recalculates from the values just set, so it has to follow all of them.
    CalcObjectSize(108);
    sSheetCaution = sheetCaution;
}

}  // namespace

// Works both ways: with marks on it gives the saved layout back, with marks off it saves the
// current one. Callers must therefore call it before they change PlotMode, or set PlotMode to
// choose the direction, as TomboSwitch does after a failure.
void SaveAndRestoreTomboParam() {
    SavedLayout& s = sSaved;
    if (IsGlobalValueTombo()) {
        g->CanNotReadSheetWidth = s.sheetWidth;
        g->CanNotReadSheetHeight = s.sheetHeight;
        g->ObjectHOrigin = s.horizontalOrigin;
        g->ObjectVOrigin = s.verticalOrigin;
        g->ObjectHScale = s.horizontalMagnification;
        g->ObjectVScale = s.verticalMagnification;
        gPlotDlg.WidthCopyCount = s.horizontalCount;
        gPlotDlg.HeightCopyCount = s.verticalCount;
        g->Frame = s.frame;
        gPlotDlg.CurrentOriginLock = s.originLock;
        g->PreviewZoom = s.zoom;
        gPlotDlg.ViewOriginX = s.viewPoint[0];
        gPlotDlg.ViewOriginY = s.viewPoint[1];
        g->PreviewTool = s.toolType;
        return;
    }
    // The same fields as above in the other direction; a field present in only one half would be
    // lost or come back with a default value.
    s.sheetWidth = g->CanNotReadSheetWidth;
    s.sheetHeight = g->CanNotReadSheetHeight;
    s.horizontalOrigin = g->ObjectHOrigin;
    s.verticalOrigin = g->ObjectVOrigin;
    s.horizontalMagnification = g->ObjectHScale;
    s.verticalMagnification = g->ObjectVScale;
    s.horizontalCount = gPlotDlg.WidthCopyCount;
    s.verticalCount = gPlotDlg.HeightCopyCount;
    s.frame = g->Frame;
    s.originLock = gPlotDlg.CurrentOriginLock;
    s.zoom = g->PreviewZoom;
    s.viewPoint[0] = gPlotDlg.ViewOriginX;
    s.viewPoint[1] = gPlotDlg.ViewOriginY;
    s.toolType = g->PreviewTool;
}

// Fills the table of measured sizes (pw, ph), sizes from the artwork (dw, dh) and the deviation
// between them in percent.
void SetTomboInfo(float pw, float ph, float dw, float dh) {
    const char* unit = g->Unit;
    const int32_t units = std::strcmp(unit, "<kUnitCm>") == 0     ? 4
                          : std::strcmp(unit, "<kUnitMm>") == 0   ? 3
                          : std::strcmp(unit, "<kUnitInch>") == 0 ? 2
                                                                  : 1;
    // The ids match the values by position: measured width and height, then artwork width and
    // height.
    const int32_t ids[4] = {120, 122, 125, 127};
    const float values[4] = {pw, ph, dw, dh};
    for (int k = 0; k < 4; ++k)
        if (ADMItemRef item = PlotDlgItem(ids[k])) {
            sADMItem->SetUnits(item, units);
            sADMItem->SetFloatValue(item, values[k]);
        }
    char text[64] = {};
    // A width of 0 was not read: it gets dashes in place of the number set above, and no division
    // by zero is made.
    if (pw == 0) {
        Text(120, "-----");
        Text(130, "-----");
    } else {
        // The sign tells the direction: artwork of 210 against a measured 200 shows +5.00 %, and
        // 190 shows -5.00 %.
        sprintf_loc(text, "%+.2f %%", (dw - pw) / pw * 100);
        Text(130, text);
    }
    // The same guard against dividing by zero for the height.
    if (ph != 0) {
        sprintf_loc(text, "%+.2f %%", (dh - ph) / ph * 100);
        Text(132, text);
    }
}

// Picks the teaching picture for the current search type. It acts only with the origin at the
// right bottom; otherwise the picture stays as it is.
void SetTeachingPointIcon() {
    if (!IsGlobalValueRightBottomOrigin()) return;
    // The place in this list gives the picture: type 4 stands at index 4 and shows 604, type 5 at
    // index 7 shows 607. A type not listed changes nothing.
    static const int32_t kOrder[8] = {1, 2, 3, 6, 4, 7, 8, 5};
    for (int32_t n = 0; n < 8; ++n)
        if (g->TomboTchSearchType == kOrder[n])
            if (ADMItemRef picture = PlotDlgItem(223)) sADMItem->SetPictureID(picture, 600 + n);
}

// Brings mirror and turn into line with reversed cutting. The item passed in decides which
// conditions apply, so callers pass the one that caused the change even when they call this
// directly.
void VerticalReverse(ADMItemRef item) {
    const int32_t id = ItemID(item);
    const bool marks = IsGlobalValueTombo();
    // With marks off and the media not rotated there is nothing to turn; item 81 is only made to
    // apply its current state.
    if (!marks && IsModelCameraOption() && g->MediaRotateType == 0) {
        Notify(81);
        return;
    }
    const bool reverseCut = g->TomboReverseType == 1;
    bool turn = false;
    // The switch button turns only for reversed cutting with reverse mode on, the mode box for
    // reversed cutting alone, and the cut and rotation radios without condition. Any other item
    // turns only on ID-cut models in reverse mode that have no separated areas.
    if (id == 108) turn = g->TomboReverseMode && reverseCut;
    else if (id == 160) turn = reverseCut;
    else if ((id >= 162 && id <= 164) || id == 218 || id == 219) turn = true;
    else
        turn = IsModelIDCutReverseTombo() && g->TomboReverseMode &&
               !(IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0);
    if (turn) {
        // The box is flipped first and then notified, because its handler works from the box's new
        // state.
        Check(81, !Checked(81));
        Notify(81);
        TurnButtonBehavior(PlotDlgItem(65));
        TurnButtonBehavior(PlotDlgItem(65));
        CalcObjectSize(static_cast<int16_t>(id));
    }
    // Marks have just gone off on a camera model in reverse mode: the mirror noted by SwitchOn is
    // given back.
    if (!marks && IsModelCameraOption() && g->TomboReverseMode) {
        Check(81, sMirrorBeforeTombo);
        Notify(81);
        if (g->MediaRotateType == 1) {
            TurnButtonBehavior(PlotDlgItem(65));
            TurnButtonBehavior(PlotDlgItem(65));
        }
    }
    // Search type 1 is not kept in these states. Notifying 167 runs TomboSearchNotifyProc, which
    // stores type 2 and moves the radios along with it.
    if ((IsStateTomboCrossCut() && g->TomboKTSearchType == 1) ||
        (IsModelIDCutReverseTombo() && g->TomboReverseMode && g->TomboKTSearchType == 1))
        Notify(167);
    // Radio 166 stands for search type 1, so it is disabled while cross cutting rules that type
    // out.
    Enable(166, !IsStateTomboCrossCut());
}

// Accepts a distance that is less than 5 % off the measured one. A measured 0 means not read and
// passes, which also avoids the division.
bool MarkDistanceFits(float data, float measured) {
    if (measured == 0) return true;
    // Both come in single precision, which puts exactly 5 % a few parts in
    // ten million either side: that close to the bound is on it.
    const double deviation = std::fabs(static_cast<double>(data) / static_cast<double>(measured) - 1);
    // Data 209 against a measured 200 is 4.5 % off and fits; 210 is exactly 5 % and does not.
    return deviation < 0.05 - 1e-6;
}

// Sets the whole page from the current state: visibility first, then texts, pictures and checks,
// then placing, then the notifications that redraw. It also corrects a few settings that the state
// rules out, so it is more than a pure refresh.
void DisplayTombo() {
    const bool on = IsGlobalValueTombo(), teaching = IsTeachingMode(), layer = IsDesignatedLayerMode();
    const int16_t kind = g->Model.SearchPlaceType;
    const bool page = IsGlobalValueTomboTab();
    // Every item is also tied to the page being up, so a call made while another page shows keeps
    // all of these hidden.
    auto show = [&](int32_t id, bool visible) { Show(id, page && visible); };
    if (ADMItemRef button = PlotDlgItem(108)) {
        const char* tag = !on        ? "<kTomboOnButtonName>"
                          : teaching ? "<kTomboTeachingOffButtonName>"
                          : layer    ? "<kTomboDesignatedLayerOffButtonName>"
                                     : "<kTomboOffButtonName>";
        sADMItem->SetText(button, Tag2Msg(tag));
    }
    show(108, true);
    show(109, !on && IsModelTeachingTombo());
    for (int32_t id = 110; id <= 113; ++id) show(id, !on && IsModelDesignatedLayerTombo());
    show(114, on && !teaching && kind != 5 && kind != 6);
    show(115, on && teaching);
    show(116, on && teaching);
    show(161, on && teaching && IsGlobalValueTomboRepeatRollType());
    // Teaching points and designated-layer marks are not measured: no table of empty values.
    const bool measuring = IsModelDetectSizeCheckTombo();
    for (int32_t id = 117; id <= 132; ++id) show(id, on && measuring && sMeasured);
    const bool idMarks = IsStateIDAuthenticateTombo();
    show(133, idMarks);
    show(135, idMarks && g->TomboIDAuthenticateMode);
    show(134, on && !measuring && !IsGlobalValueGravoHPGL());
    const bool repeat = IsStateRepeatTombo();
    // Reversed ID cutting leaves no choice of roll repeat, so its radio goes away while reverse
    // mode is on.
    const bool hideRoll = g->TomboReverseMode && ModelHasReversedIDCut();
    show(136, repeat && IsStateRollTombo() && !hideRoll);
    show(137, repeat && IsStateHazaiTombo());
    // The extra count belongs to repeat type 1 only, which is why TomboRepeatNotifyProc displays
    // the page again after a change of type.
    show(143, repeat && IsStateHazaiTombo() && g->TomboRepeatType == 1);
    for (int32_t id = 138; id <= 142; ++id) show(id, repeat);
    // The search order is offered only for place type 0, and not while pattern IDs are being
    // authenticated.
    const bool search = on && kind == 0 && !(IsModelIDAuthenticateTombo() && g->TomboIDAuthenticateMode);
    for (int32_t id = 144; id <= 150; ++id) show(id, search);
    for (int32_t id = 151; id <= 156; ++id) show(id, search && IsModelTomboSecondSeach());
    show(157, IsStateTomboSizeAdjust() && !g->FreeRM.FreeTomboFound);
    // The area number is of use only when the marks found really divide the sheet.
    const bool areas = on && IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0;
    show(158, areas);
    show(159, areas);
    const bool reverseDivided = IsStateReverseDvideTombo();
    show(160, on && (IsModelBottomCutTombo() || IsModelMarkChipReverseTombo()) && reverseDivided && !layer);
    // ID-cut models go by the areas found with the current marks, the others by the divided state.
    const bool reverseRadios = IsModelIDCutReverseTombo() ? g->Tombo.TomboSepAreaCount > 0 : reverseDivided;
    show(162, on && IsModelMarkChipReverseTombo() && reverseRadios);
    show(163, on && IsModelBottomCutTombo() && !IsModelIDCutReverseTombo() && reverseRadios);
    show(164, on && (IsModelMarkChipReverseTombo() || IsModelBottomCutTombo()) && reverseRadios);
    show(165, on && !IsModelTomboSecondSeach() && kind != 5);
    const bool flatbed =
        on && kind >= 2 && kind <= 4 && !IsModelCameraOption() && !(g->TomboReverseMode && IsModelIDCutReverseTombo());
    for (int32_t id = 166; id <= 168; ++id) show(id, flatbed);
    for (int32_t id = 169; id <= 172; ++id) show(id, on && kind == 1 && !g->TomboReverseMode);
    show(173, on && IsModelBottomCutTombo() && reverseDivided);
    for (int32_t id = 174; id <= 176; ++id) show(id, on && kind == 6);
    // Margins are offered for at most one area; from two areas on they disappear.
    const bool margins = on && IsModelCameraOption() && IsStateRollTombo() && g->Tombo.TomboSepAreaCount < 2;
    for (int32_t id = 213; id <= 217; ++id) show(id, margins);
    const bool camReverse = on && IsModelCameraOption() && g->TomboReverseMode;
    for (int32_t id = 218; id <= 221; ++id) show(id, camReverse);
    // Repeat type 2 is offered on the same condition SwitchOn tests, square marks, and not in
    // reverse mode.
    show(222, on && IsModelCameraOption() && gTomboRecog.TomboSquareFound && !g->TomboReverseMode);
    show(223, on && teaching);
    show(224, on && teaching);

    // Repeat pictures by the model's mark type, with flatbed tips.
    const bool square = g->Tombo.DefaultTomboType == 2;
    // Mark type 2 has pictures 412 and 413 and other types 305 and 306; with type 3 the radios
    // keep the pictures they have.
    if (g->Tombo.DefaultTomboType != 3)
        for (int32_t k = 0; k < 2; ++k)
            if (ADMItemRef radio = PlotDlgItem(136 + k)) sADMItem->SetPictureID(radio, square ? 412 + k : 305 + k);
    if (IsModelFlatBed()) {
        if (ADMItemRef r = PlotDlgItem(136)) sADMItem->SetTipString(r, Tag2Msg("<kTombo2KTRollRadioTip>"));
        if (ADMItemRef r = PlotDlgItem(137)) sADMItem->SetTipString(r, Tag2Msg("<kTombo2KTHazaiRadioTip>"));
    }
    // The sheet and the copies follow the marks: set by them, not by the user
    // (ObjectEmptyCheck does the same for the position, size and frame).
    for (int32_t id : {18, 20, 42, 44, 47, 49}) Enable(id, !on);
    Check(160, g->TomboReverseMode);
    if (IsModelBottomCutTombo() && g->TomboReverseMode) {
        // Set again at each display, so a search type picked earlier does not survive in reverse
        // mode.
        g->TomboKTSearchType = 5;
        Check(172, true);
    }
    if (IsModelCameraOption() && on && !teaching && !g->FreeRM.FreeTomboFound) g->TomboKTWSearchType = 5;
    // Shows the preview tool as four exclusive radios; switching marks on sets tool 3, which
    // checks 194.
    for (int32_t k = 0; k < 4; ++k) Check(191 + k, g->PreviewTool == k);
    if (on) {
        // Radios 162 and 163 both stand for type 0, each for its own models, and 164 stands for
        // type 1.
        Check(162, g->TomboReverseType == 0);
        Check(163, g->TomboReverseType == 0);
        Check(164, g->TomboReverseType == 1);
    }
    if (ADMItemRef cut = PlotDlgItem(173)) {
        sADMItem->SetText(cut, Tag2Msg(g->TomboReverseType == 0 ? "<kTombo2KTJFrameTomboCutCheckBox>"
                                                                : "<kTombo2KTJReverseCutCheckBox>"));
        sADMItem->SetBooleanValue(cut, g->TomboReverseCutRepeatMode);
        sADMItem->Enable(cut, g->TomboReverseMode && IsModelBottomCutTombo());
    }
    // Has to follow the showing and the new texts, since placing goes by which items are visible
    // and by their best sizes.
    if (page) ArrangeTomboItems();
    // Switching off gave the layout back, so the handlers of 195 and 196 run as well as that of
    // 197.
    if (!on)
        for (int32_t id : {195, 196, 197}) Notify(id);
    else Notify(197);
}

// Switches marks on or off for the button pressed and returns 0 or the error code, which has then
// already been shown. Every step runs inside one guard, so an error in any of them ends in the
// same clean-up.
int32_t TomboSwitch(int32_t itemID) {
    // Kept for the clean-up, which must return to the mode the call started in.
    const int16_t mode = g->PlotMode;
    // Set before switching, since SwitchOn reads both modes. Button 108 clears both, so it stands
    // for ordinary marks.
    g->TeachingMode = itemID == 109;
    g->DesignatedLayerMode = itemID == 111;
    sOldTombo = false;
    // SwitchOn clears reverse mode; ID-cut models get the user's choice back from this copy.
    const bool reverseMode = g->TomboReverseMode;
    const int32_t code = QVGuard([&] {
        if (IsGlobalValueTombo()) SwitchOff();
        else SwitchOn();
        if (IsModelSquareTombo() && gTomboRecog.TomboSquareFound && (IsModelBottomCutTombo() || IsModelCameraOption()))
            VerticalReverse(PlotDlgItem(itemID));
        // Comes after the switch and the reversal, so the page shows their outcome.
        DisplayTombo();
        ObjectEmptyCheck();
        // The sheet caution returns only if it was showing when marks went on, and only once they
        // are off.
        Show(7, sSheetCaution && !IsGlobalValueTombo());
        if (IsModelIDCutReverseTombo() && !IsModelCameraOption()) {
            // The earlier choice comes back here, but is dropped again at once when neither the
            // model nor square marks allow it; box 160 is then cleared and disabled to match.
            g->TomboReverseMode = reverseMode;
            if (!IsGlobalValueZRL3c() && !IsTomboSquareLine()) {
                Enable(160, false);
                Check(160, false);
                g->TomboReverseMode = false;
            }
        }
        SetValueSizeInputArea();
    });
    if (code != 0) {
        // The layout saved on the way in is put back: nothing of it stays changed.
        if (mode != 1 && g->PlotMode != 1) {
            // PlotMode is set to 1 for a moment, because only with marks on does
            // SaveAndRestoreTomboParam give the layout back. The mode from the start of the call
            // follows right after.
            g->PlotMode = 1;
            SaveAndRestoreTomboParam();
        }
        g->PlotMode = mode;
        g->DesignatedLayerMode = false;
        g->TeachingMode = false;
        ShowCode(code);
    }
    return code;
}

void TomboNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    TomboSwitch(ItemID(item));
}

void TomboIDModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    g->TomboIDAuthenticateMode = sADMItem->GetBooleanValue(item);
    // The pattern text and the search radios depend on this mode, so the page is displayed again.
    ShowCode(QVGuard([] { DisplayTombo(); }));
}

// Serves the repeat radios and the counts alike and tells them apart by item id.
void TomboRepeatNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    switch (const int32_t id = ItemID(item)) {
        case 136:
        case 137:
        case 222:
            // Stores 0 for 136, 1 for 137 and 2 for 222; the checks below are derived from the
            // stored type, so exactly one radio is on.
            g->TomboRepeatType = id == 136 ? 0 : id == 137 ? 1 : 2;
            Check(136, g->TomboRepeatType == 0);
            Check(137, g->TomboRepeatType == 1);
            Check(222, g->TomboRepeatType == 2);
            ShowCode(QVGuard([] { DisplayTombo(); }));
            break;
        // The counts are only stored: no other item's visibility depends on them.
        case 140: g->TomboWidthRepeat = sADMItem->GetIntValue(item); break;
        case 142: g->TomboHeightRepeat = sADMItem->GetIntValue(item); break;
        case 143: g->TomboHazaiRepeat = sADMItem->GetIntValue(item); break;
        default: break;
    }
}

namespace {

// One radio of an exclusive group: the others go off, the value is stored.
struct SearchGroup {
    // Item first + k stores values[k]. Only the first count entries are used; the zeros after them
    // just fill the array.
    int32_t first, count;
    int32_t values[5];
    // A function and not an address, so that g is read when a radio is used and not when the table
    // is built.
    int32_t* (*setting)();
};

int32_t* FirstSearch() { return &g->TomboFirstSearchType; }
int32_t* SecondSearch() { return &g->TomboSecondSearchType; }
int32_t* KTSearch() { return &g->TomboKTSearchType; }
int32_t* DKTSearch() { return &g->TomboDKTSearchType; }

// Picking 168 falls in the group from 166 at index 2 and stores 5 as the KT search type. Two
// groups share that setting for different kinds of model, so their ids must not overlap.
const SearchGroup kSearchGroups[] = {
    {146, 5, {1, 2, 3, 4, 5}, FirstSearch}, {152, 5, {1, 2, 3, 4, 5}, SecondSearch},
    {166, 3, {1, 2, 5, 0, 0}, KTSearch},    {169, 3, {1, 2, 5, 0, 0}, KTSearch},
    {174, 3, {1, 2, 4, 0, 0}, DKTSearch},
};

}  // namespace

void TomboSearchNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    const int32_t id = ItemID(item);
    ShowCode(QVGuard([&] {
        // Item 223 is the teaching picture. It is in no group, so for it the loop below does
        // nothing.
        if (id == 223) SetTeachingPointIcon();
        for (const SearchGroup& group : kSearchGroups) {
            if (id < group.first || id >= group.first + group.count) continue;
            // Clears the rest of the group and checks the picked radio, since the radios lie in
            // the dialog as separate items.
            for (int32_t k = 0; k < group.count; ++k) Check(group.first + k, group.first + k == id);
            *group.setting() = group.values[id - group.first];
        }
        // Only teaching points need the view notified here.
        if (IsTeachingMode()) Notify(197);
    }));
}

void TomboCutAreaNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    // The upper limit is set before the value is read. With no areas there is no limit to set.
    if (g->Tombo.TomboSepAreaCount > 0)
        sADMItem->SetMaxFloatValue(item, static_cast<float>(g->Tombo.TomboSepAreaCount));
    gPlotDlg.CutAreaNumber = sADMItem->GetIntValue(item);
    Notify(197);
}

void TomboSizeAdjustNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (UserChanged(item, notifier)) g->TomboSizeAdjust = sADMItem->GetBooleanValue(item);
}
void TomboAllTeachingFirstNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (UserChanged(item, notifier)) g->TeachingAllFirst = sADMItem->GetBooleanValue(item);
}
void TomboKTJRepeatCutNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (UserChanged(item, notifier)) g->TomboReverseCutRepeatMode = sADMItem->GetBooleanValue(item);
}

void TomboMarginNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    const float v = sADMItem->GetFloatValue(item);
    // Item 214 holds the width margin; the other item with this handler, 216, holds the height
    // margin.
    if (ItemID(item) == 214) g->TomboWidthMargin = v;
    else g->TomboHeightMargin = v;
}

void TomboTeachingOffsetNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    g->TeachingOffset = sADMItem->GetFloatValue(item);
    Notify(197);
}

void TomboEdgeDetectModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ShowCode(QVGuard([&] {
        // Two items share this handler: 220 opens the settings dialog and changes nothing here,
        // while 221 switches the mode.
        if (ItemID(item) == 220) {
            RunEdgeDetectDialog();
            return;
        }
        g->TomboEdgeMode = sADMItem->GetBooleanValue(item);
        // Without square marks edge detection cannot be switched off: after the caution both the
        // setting and the box go back to on.
        if (!g->TomboEdgeMode && !gTomboRecog.TomboSquareFound) {
            Caution3(kNeedEdgeDetectMsg);
            g->TomboEdgeMode = true;
            sADMItem->SetBooleanValue(item, true);
        }
        Enable(220, g->TomboEdgeMode);
    }));
}

// The taught corners change the teaching picture, which item 223 shows.
void TomboTeachingPointNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    // Only a dialog that ends with 0 refreshes the picture; the notification reaches
    // SetTeachingPointIcon through TomboSearchNotifyProc.
    if (RunTeachingPointSelectDialog() == 0) Notify(223);
}

// Stores reverse mode, then adapts repeat type, search type and cut radios to it, and last brings
// mirror and turn into line.
void TomboReverseModeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ShowCode(QVGuard([&] {
        g->TomboReverseMode = sADMItem->GetBooleanValue(item);
        const bool on = IsGlobalValueTombo(), reverse = g->TomboReverseMode;
        // The caution comes up only when reversing is switched on with free marks in use, and only
        // until the user turns it off. Cancelling ends the handler without an alert.
        if (IsModelFreeTombo() && on && g->FreeRM.FreeTomboFound && reverse && g->FreeTomboReverseCaution &&
            !CautionOnce(kFreeTomboReverseCautionMsg, &g->FreeTomboReverseCaution, "FreeTomboReverseCaution"))
            QVException(kQVUserCanceledErr);
        if (on && IsModelBottomCutTombo()) {
            Show(136, !reverse);
            Check(136, !reverse);
            Check(137, reverse);
            // Reverse mode goes with repeat type 1 and normal mode with type 0; a type picked
            // earlier is replaced.
            g->TomboRepeatType = reverse ? 1 : 0;
            g->TomboKTSearchType = 5;
            Check(172, true);
            ObjectEmptyCheck();
            // Displayed after the settings are stored, since the page's visibility is worked out
            // from them again.
            DisplayTombo();
        } else if (ModelHasReversedIDCut()) {
            Show(136, !reverse);
            Show(222, !reverse && !(IsModelCameraOption() && g->Tombo.TomboSepAreaCount > 0));
            Check(136, !reverse);
            Check(137, reverse);
            g->TomboRepeatType = reverse ? 1 : 0;
            ObjectEmptyCheck();
            DisplayTombo();
            Check(160, reverse);
        }
        // Bottom-cut models with marks on use 163 as the plain cut radio, the others 162.
        Enable(on && IsModelBottomCutTombo() ? 163 : 162, reverse);
        Enable(164, reverse);
        // This camera case flips the mirror directly at each change of mode. It must not also go
        // through VerticalReverse, which could flip it a second time.
        if (IsModelCameraOption() && IsGlobalValueZRL3c() && g->Tombo.TomboSepAreaCount == 0) {
            Check(81, !Checked(81));
            Notify(81);
            if (g->MediaRotateType == 1) {
                TurnButtonBehavior(PlotDlgItem(65));
                TurnButtonBehavior(PlotDlgItem(65));
                CalcObjectSize(160);
            }
        } else {
            VerticalReverse(item);
        }
    }));
}

// Handles the cut type (162, 163, 164) and the media rotation (218, 219). Each branch also tests
// the old value, so choosing what is already set changes neither of them.
void TomboReverseTypeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    const int32_t id = ItemID(item);
    ShowCode(QVGuard([&] {
        const bool bottom = IsGlobalValueTombo() && IsModelBottomCutTombo();
        const int32_t cross = bottom ? 163 : 162;
        // Any other item (the Plot button's preparation) clears both cut radios.
        if (id != 218 && id != 219) {
            Check(cross, id == cross);
            Check(164, id == 164);
        }
        if (id == 218 || id == 219) {
            Check(218, id == 218);
            Check(219, id == 219);
        }
        if (bottom && id == 163 && g->TomboReverseType == 1) {
            g->TomboReverseType = 0;
            // Item 173 means something different for each cut type, so its caption changes with
            // the type.
            Text(173, Tag2Msg("<kTombo2KTJFrameTomboCutCheckBox>"));
        } else if (id == 164 && g->TomboReverseType == 0) {
            g->TomboReverseType = 1;
            Text(173, Tag2Msg("<kTombo2KTJReverseCutCheckBox>"));
        } else if (id == 162 && g->TomboReverseType == 1) {
            g->TomboReverseType = 0;
        } else if (id == 219 && g->MediaRotateType == 0) {
            g->Mirror = !g->Mirror;
            Check(81, g->Mirror);
            // Set before the call: VerticalReverse returns early for rotation type 0 when marks
            // are off, and repeats the turn only for type 1.
            g->MediaRotateType = 1;
            VerticalReverse(item);
        } else if (id == 218 && g->MediaRotateType == 1) {
            // The mirror image of the branch above: the call comes first, while the rotation type
            // is still 1, and the type goes to 0 afterwards.
            VerticalReverse(item);
            g->MediaRotateType = 0;
            g->Mirror = !g->Mirror;
            Check(81, g->Mirror);
            // The other way round ends in VerticalReverse; here the mirror changes after that
            // call, so the view is notified once more.
            Notify(197);
        } else if (IsModelIDCutReverseTombo() && !IsGlobalValueZRL3c() && g->TomboReverseMode &&
                   IsGlobalValueTomboTab() && !(IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0)) {
            VerticalReverse(item);
        }
        ObjectEmptyCheck();
    }));
}

// Connects the page's items to their handlers. Ids the dialog lacks are skipped, so one list
// serves all dialogs. Handlers shared by several items tell them apart by id, so an item added
// here needs its id handled there too.
void SetTomboSectionProcs() {
    auto notify = [](int32_t id, ADMItemNotifyProc proc) {
        if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetNotifyProc(item, proc);
    };
    for (int32_t id : {108, 109, 111}) notify(id, TomboNotifyProc);
    notify(133, TomboIDModeNotifyProc);
    for (int32_t id : {136, 137, 222, 140, 142, 143}) notify(id, TomboRepeatNotifyProc);
    // An id in these ranges stores a search type only if kSearchGroups covers it as well, so
    // ranges and table have to be changed together.
    for (int32_t id = 146; id <= 150; ++id) notify(id, TomboSearchNotifyProc);
    for (int32_t id = 152; id <= 156; ++id) notify(id, TomboSearchNotifyProc);
    for (int32_t id = 166; id <= 172; ++id) notify(id, TomboSearchNotifyProc);
    for (int32_t id = 174; id <= 176; ++id) notify(id, TomboSearchNotifyProc);
    notify(223, TomboSearchNotifyProc);
    notify(224, TomboTeachingPointNotifyProc);
    notify(159, TomboCutAreaNotifyProc);
    notify(157, TomboSizeAdjustNotifyProc);
    notify(160, TomboReverseModeNotifyProc);
    notify(161, TomboAllTeachingFirstNotifyProc);
    for (int32_t id : {162, 163, 164, 218, 219}) notify(id, TomboReverseTypeNotifyProc);
    notify(173, TomboKTJRepeatCutNotifyProc);
    for (int32_t id : {214, 216}) notify(id, TomboMarginNotifyProc);
    for (int32_t id : {220, 221}) notify(id, TomboEdgeDetectModeNotifyProc);
    notify(116, TomboTeachingOffsetNotifyProc);
}
