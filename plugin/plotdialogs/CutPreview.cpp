// The cut preview's run and dialog: the two dry runs of the plot job (tool
// path and original outline), the screen polygons, the display settings and
// their items. Drawing and simulation: CutPreviewDraw.cpp.
#include "plotdialogs/CutPreview.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "plot/JobState.h"
#include "plot/PlotJob.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/ConditionTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

// Shared by the run, the dialog and the drawing. The paths hold points in document coordinates,
// previewData and originalData the same shapes in view pixels. CutPreview empties it before and
// after a run.
CutPreviewState gCutPreview;

using dlgitem::Item;

namespace {

// Must agree with the step size "0.025mm" that CreatePreviewArt sets for the job: the output is
// read back in units of this step, and a difference would scale the picture.
constexpr double kPreviewStepMillimetres = 0.025;

void Raise(int32_t code) { QVException(code); }

// A null notifier counts as no change by the user.
bool IsUserChanged(ADMNotifierRef notifier) {
    return notifier && sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}
void Show(ADMDialogRef d, int32_t id, bool show) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Show(item, show);
}
void Enable(ADMDialogRef d, int32_t id, bool enable) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Enable(item, enable);
}
void Redraw(ADMDialogRef d, int32_t id) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Invalidate(item);
}

// The check boxes and the settings they switch.
struct Switch {
    int32_t item;
    const char* key;
    // A pointer to member, so one table serves to fill the boxes, hook them and store a click
    // without a case for each setting.
    bool GlobalsGroup11::*field;
};
constexpr Switch kSwitches[] = {
    {6, "PVCutDirection", &GlobalsGroup11::PVCutDirection},
    {11, "PVArrow", &GlobalsGroup11::PVArrow},
    {13, "PVStartPosition", &GlobalsGroup11::PVStartPosition},
    {15, "PVEndPosition", &GlobalsGroup11::PVEndPosition},
    {17, "PVToolUp", &GlobalsGroup11::PVToolUp},
    {19, "PVCutOrder", &GlobalsGroup11::PVCutOrder},
    {21, "PVToolPosition", &GlobalsGroup11::PVToolPosition},
    {23, "PVOriginal", &GlobalsGroup11::PVOriginal},
    {25, "PVFluteDirection", &GlobalsGroup11::PVFluteDirection},
    {27, "PVVCut", &GlobalsGroup11::PVVCut},
};

// Returns a reference into the globals, so assigning to the result changes the setting itself. An
// unknown item gets a shared dummy, which accepts the write without touching a setting.
bool& SwitchOf(int32_t item) {
    static bool none = false;
    for (const Switch& s : kSwitches)
        if (s.item == item) return static_cast<GlobalsGroup11&>(*g).*(s.field);
    return none;
}

// Stores the 22 settings in the table's order; the first failure.
int32_t StoreSettings() {
    int32_t first = 0;
    // The preference is written while the argument is evaluated, before the earlier code is looked
    // at, so one failure does not keep the later settings from being stored.
    auto keep = [&](int32_t code) {
        if (first == 0) first = code;
    };
    keep(PutBooleanPreference("PVCutDirection", g->PVCutDirection));
    keep(PutColorPreference("PVCCWColor", g->PVCCWColor));
    keep(PutColorPreference("PVCWColor", g->PVCWColor));
    keep(PutBooleanPreference("PVArrow", g->PVArrow));
    keep(PutColorPreference("PVArrowColor", g->PVArrowColor));
    keep(PutBooleanPreference("PVStartPosition", g->PVStartPosition));
    keep(PutColorPreference("PVStartPositionColor", g->PVStartPositionColor));
    keep(PutBooleanPreference("PVEndPosition", g->PVEndPosition));
    keep(PutColorPreference("PVEndPositionColor", g->PVEndPositionColor));
    keep(PutBooleanPreference("PVToolUp", g->PVToolUp));
    keep(PutColorPreference("PVToolUpColor", g->PVToolUpColor));
    keep(PutBooleanPreference("PVCutOrder", g->PVCutOrder));
    keep(PutColorPreference("PVCutOrderColor", g->PVCutOrderColor));
    keep(PutBooleanPreference("PVToolPosition", g->PVToolPosition));
    keep(PutColorPreference("PVToolPositionColor", g->PVToolPositionColor));
    keep(PutBooleanPreference("PVOriginal", g->PVOriginal));
    keep(PutColorPreference("PVOriginalColor", g->PVOriginalColor));
    keep(PutBooleanPreference("PVFluteDirection", g->PVFluteDirection));
    keep(PutColorPreference("PVFluteDirectionColor", g->PVFluteDirectionColor));
    keep(PutBooleanPreference("PVVCut", g->PVVCut));
    keep(PutColorPreference("PVVCutColor", g->PVVCutColor));
    keep(PutIntegerPreference("PVRate", g->PVRate));
    return first;
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string and
// no error.
std::string ReadAll(const std::string& utf8Path) {
    std::ifstream in(std::filesystem::u8path(utf8Path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

AIRealPoint Apply(const PreviewMatrix& m, const AIRealPoint& p) {
    return AIRealPoint{static_cast<AIReal>(m.a * p.h + m.c * p.v + m.tx),
                       static_cast<AIReal>(m.b * p.h + m.d * p.v + m.ty)};
}
// this then next.
PreviewMatrix Then(const PreviewMatrix& m, const PreviewMatrix& n) {
    // Multiplied so that applying the result equals applying m and then n. The order matters:
    // moving by 5 and then doubling takes 1 to 12, the other way round to 7.
    PreviewMatrix r;
    r.a = n.a * m.a + n.c * m.b;
    r.b = n.b * m.a + n.d * m.b;
    r.c = n.a * m.c + n.c * m.d;
    r.d = n.b * m.c + n.d * m.d;
    r.tx = n.a * m.tx + n.c * m.ty + n.tx;
    r.ty = n.b * m.tx + n.d * m.ty + n.ty;
    return r;
}
PreviewMatrix Translate(double h, double v) { return PreviewMatrix{1, 0, 0, 1, h, v}; }
PreviewMatrix Scale(double sh, double sv) { return PreviewMatrix{sh, 0, 0, sv, 0, 0}; }
// The angle is in radians; with y up a positive one turns anticlockwise, taking (1, 0) to (cos,
// sin).
PreviewMatrix Rotate(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return PreviewMatrix{c, s, -s, c, 0, 0};
}

// Rounds as the pipeline does (+0.5, truncated), kept inside 16 bits.
ADMPoint ToPixel(const AIRealPoint& p) {
    // Truncation runs towards zero, so 2.6 becomes 3 but -2.6 becomes -2. Clamping comes before
    // the cast because converting a double that is out of range for the integer type is undefined.
    auto one = [](double v) {
        const double r = std::trunc(v + 0.5);
        return static_cast<int32_t>(std::clamp(r, -32768.0, 32767.0));
    };
    return ADMPoint{one(p.h), one(p.v)};
}

// Signed area of a polygon in document points (y up): negative runs clockwise.
double SignedArea(const std::vector<AIRealPoint>& pts) {
    // Sums the cross products of neighbouring points. The square (0,0), (0,1), (1,1), (1,0) runs
    // clockwise and gives -1.
    double sum = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) sum += pts[i].h * pts[i + 1].v - pts[i + 1].h * pts[i].v;
    // Closes the polygon from the last point to the first; if the first point is repeated at the
    // end, this adds zero.
    if (!pts.empty()) sum += pts.back().h * pts.front().v - pts.front().h * pts.back().v;
    return sum / 2;
}

// The stored count and the vector must grow together, so points are added through here.
void AppendPoint(PathElement& e, const ADMPoint& p) {
    ++e.pointCount;
    e.points.push_back(p);
}

}  // namespace

// ---- The run ----------------------------------------------------------------------

int32_t CreatePreviewArt(int32_t kind, std::vector<PreviewPath>& paths) {
    // Emptied first, so a failed run leaves no paths from an earlier one.
    paths.clear();
    if (g == nullptr) return kQVUnknownErr;
    // The job takes its settings from the globals, so the dry run has to change them for a while.
    // Their former contents are copied whole here and put back after PlotProc.
    char stepSize[sizeof g->StepSize], approximation[sizeof g->Approximation], command[sizeof g->Command];
    std::memcpy(stepSize, g->StepSize, sizeof stepSize);
    std::memcpy(approximation, g->Approximation, sizeof approximation);
    std::memcpy(command, g->Command, sizeof command);
    const PlotJobOptions saved = gPlotJob;
    std::snprintf(g->StepSize, sizeof g->StepSize, "%s", "0.025mm");
    std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kLineApproximation>");
    // The G-code dialect has no preview form of its own: the job is read in ZRL-IIc.
    if (IsGlobalValueG_Code()) std::snprintf(g->Command, sizeof g->Command, "%s", "<ZRL-IIc>");
    // One copy is enough for the preview, and the output goes to a file that is read back below.
    gPlotJob.WidthCopyCount = gPlotJob.HeightCopyCount = 1;
    gPlotJob.FileOutput = true;
    gPlotJob.CutPreview = true;
    // Kind 1 asks for the outline without processing, kind 0 for the tool path.
    gPlotJob.UnprocessedPreview = kind == 1;
    // Cleared so that a path found after the job must come from this run; the clean-up deletes the
    // file it names.
    gPlotJob.OutputPath.clear();
    const int32_t code = PlotProc(gPlotDlg.PlotDialog);
    // Has to be copied before the saved path is put back into gPlotJob.
    const std::string output = gPlotJob.OutputPath;
    // Restored before the code is examined, so a job that returns an error leaves the settings as
    // they were too. The job options are put back one by one, and other members of gPlotJob keep
    // what the job left in them.
    std::memcpy(g->StepSize, stepSize, sizeof stepSize);
    std::memcpy(g->Approximation, approximation, sizeof approximation);
    std::memcpy(g->Command, command, sizeof command);
    gPlotJob.WidthCopyCount = saved.WidthCopyCount;
    gPlotJob.HeightCopyCount = saved.HeightCopyCount;
    gPlotJob.FileOutput = saved.FileOutput;
    gPlotJob.CutPreview = saved.CutPreview;
    gPlotJob.UnprocessedPreview = saved.UnprocessedPreview;
    gPlotJob.OutputPath = saved.OutputPath;
    std::string text;
    if (!output.empty()) {
        if (code == 0) text = ReadAll(output);
        std::error_code ec;
        // The file goes after a failed job as well. This overload of remove reports through ec and
        // does not throw, so a file that cannot be deleted does not spoil the preview.
        std::filesystem::remove(std::filesystem::u8path(output), ec);
    }
    if (code != 0) return code;
    paths = ImportPreviewSpool(text, kPreviewStepMillimetres);
    return 0;
}

// Runs the job twice and then opens the dialog. Both sets of paths must exist before Modal,
// because CutPreviewDlgInitProc scales them together; an error in either run skips the dialog.
int32_t CutPreview(ADMDialogRef) {
    if (g == nullptr || !sADMDialog || !sADMDialog->Modal) return kQVUnknownErr;
    gCutPreview = CutPreviewState{};
    const int32_t code = QVGuard([&] {
        Raise(CreatePreviewArt(0, gCutPreview.previewPaths));
        Raise(CreatePreviewArt(1, gCutPreview.originalPaths));
        sADMDialog->Modal(g->PluginRef, "Trevani Cut Preview Dialog", kCutPreviewDialogResource, 0,
                          CutPreviewDlgInitProc, nullptr, 0);
    });
    // The item's timer went with the dialog.
    DisposePreviewData(gCutPreview.previewData);
    // Closing the dialog normally has emptied both vectors already. Doing it again does no harm
    // and covers a run that never reached the close button.
    DisposePreviewData(gCutPreview.originalData);
    gCutPreview = CutPreviewState{};
    return code;
}

// ---- Polygons ---------------------------------------------------------------------

int32_t MakeCPPath2ScreenMatrix(const std::vector<PreviewPath>& preview, const std::vector<PreviewPath>& original,
                                PreviewMatrix& matrix, const ADMRect& previewArea) {
    // The bounds start inside out, so the first point sets all four. Both sets are measured
    // together to share one matrix, which lays the original outline exactly over the tool path.
    double left = std::numeric_limits<double>::max(), bottom = left;
    double right = -left, top = -left;
    for (const auto* set : {&preview, &original})
        for (const PreviewPath& p : *set)
            for (const AIRealPoint& q : p.points) {
                left = std::min(left, static_cast<double>(q.h));
                right = std::max(right, static_cast<double>(q.h));
                bottom = std::min(bottom, static_cast<double>(q.v));
                top = std::max(top, static_cast<double>(q.v));
            }
    matrix = PreviewMatrix{};
    // Still inside out means there was not a single point; the matrix keeps its default and this
    // is not an error.
    if (left > right) return 0;
    const bool leftTop = IsGlobalValueLeftTopOrigin();
    const bool rightBottom = IsGlobalValueRightBottomOrigin();
    PreviewMatrix m = leftTop ? Translate(-left, -top) : Translate(-left, -bottom);
    double W = right - left, H = top - bottom;
    if (rightBottom) {
        // For this origin the sheet is shown a quarter turn round. The turn takes (h, v) to (-v,
        // h), which leaves the horizontal range at -H to 0; the shift by the height brings it back
        // to start at 0, and the two extents change places.
        m = Then(m, Rotate(1.5707963705062866));
        m = Then(m, Translate(top - bottom, 0));
        std::swap(W, H);
    }
    // Leaves 10 pixels free on each side, the same 10 by which the drawing is shifted below.
    const double sw = (previewArea.right - previewArea.left) - 20.0;
    const double sh = (previewArea.bottom - previewArea.top) - 20.0;
    // A job that is a point or a straight line has no extent on one side.
    double s = 1;
    // The smaller ratio shows the whole job: an area of 420 by 320 leaves 400 by 300, and a job of
    // 200 by 100 gets min(2, 3) = 2.
    if (W > 0 && H > 0) s = std::min(sw / W, sh / H);
    else if (W > 0) s = sw / W;
    else if (H > 0) s = sh / H;
    // Screen rows count downwards, so the vertical axis is flipped unless the left top origin
    // already counts that way. In both cases the drawing now lies between minus its height and 0.
    m = Then(m, leftTop ? Scale(s, s) : Scale(s, -s));
    m = Then(m, Translate(10, 10));
    // Centres the drawing in the free area. A drawing 200 pixels high in 300 moves down by 300 -
    // 50 = 250 and so covers 50 to 250, before the margin.
    m = Then(m, Translate((sw - W * s) / 2, sh - (sh - H * s) / 2));
    matrix = m;
    return 0;
}

int32_t CreatePolygonData(std::vector<PathElement>& vector, const std::vector<PreviewPath>& paths,
                          const PreviewMatrix& matrix) {
    DisposePreviewData(vector);
    const bool leftTop = IsGlobalValueLeftTopOrigin();
    for (const PreviewPath& path : paths) {
        // A path without a segment makes no element, so an index into the result is not an index
        // into paths.
        if (path.points.size() < 2) continue;
        uint8_t clockwise = path.closed && SignedArea(path.points) < 0 ? 1 : 0;
        // SignedArea expects y to point up. With a left top origin it points down, which reverses
        // the sense of rotation.
        if (path.closed && leftTop) clockwise = !clockwise;
        std::vector<ADMPoint> pixels;
        pixels.reserve(path.points.size());
        for (const AIRealPoint& p : path.points) pixels.push_back(ToPixel(Apply(matrix, p)));
        const size_t segments = pixels.size() - 1;
        if (!path.fluteCut) {
            PathElement e;
            e.clockwise = clockwise;
            e.vCutKind = path.vCutKind;
            for (size_t i = 0; i < pixels.size(); ++i) AppendPoint(e, pixels[i]);
            vector.push_back(std::move(e));
            continue;
        }
        // Runs of segments with the same flute state, each one element.
        size_t start = 0;
        bool changed = false;
        while (start < segments) {
            // Segments beyond the end of fluteRun count as state 0, so a short list is allowed.
            const uint8_t run = start < path.fluteRun.size() ? path.fluteRun[start] : 0;
            size_t end = start + 1;
            while (end < segments && (end < path.fluteRun.size() ? path.fluteRun[end] : 0) == run) ++end;
            PathElement e;
            e.clockwise = clockwise;
            e.vCutKind = path.vCutKind;
            e.flute = run;
            const bool last = end >= segments;
            // Marks where the run lies in its path: 1 first, 2 middle, 3 last, 4 the only one.
            // Segment states 0, 0, 1, 1, 0 give three elements with pieces 1, 2 and 3.
            e.piece = last ? (changed ? 3 : 4) : (changed ? 2 : 1);
            // The end point is included and starts the next run again, so neighbouring elements
            // join without a gap and no segment is lost from the length.
            for (size_t i = start; i <= end; ++i) AppendPoint(e, pixels[i]);
            vector.push_back(std::move(e));
            changed = true;
            start = end;
        }
    }
    return 0;
}

// Swapping with an empty vector gives the memory back, which clear() would not be bound to do.
void DisposePreviewData(std::vector<PathElement>& vector) { std::vector<PathElement>().swap(vector); }

// Length in view pixels, added up within each element; the jumps between elements are not counted.
// The simulation slider runs on this scale.
float PreviewDataLength(const std::vector<PathElement>& vector) {
    float length = 0;
    for (const PathElement& e : vector)
        for (size_t i = 1; i < e.points.size(); ++i) {
            const float dh = static_cast<float>(e.points[i].h - e.points[i - 1].h);
            const float dv = static_cast<float>(e.points[i].v - e.points[i - 1].v);
            length += std::sqrt(dh * dh + dv * dv);
        }
    return length;
}

// Converts both sets with one matrix, then measures the tool path alone, since the simulation
// limit refers to it. The paths in gCutPreview must be filled beforehand.
int32_t CreatePreviewData(const ADMRect& previewArea) {
    PreviewMatrix m;
    if (const int32_t e = MakeCPPath2ScreenMatrix(gCutPreview.previewPaths, gCutPreview.originalPaths, m, previewArea))
        return e;
    if (const int32_t e = CreatePolygonData(gCutPreview.previewData, gCutPreview.previewPaths, m)) return e;
    if (const int32_t e = CreatePolygonData(gCutPreview.originalData, gCutPreview.originalPaths, m)) return e;
    gCutPreview.previewLength = PreviewDataLength(gCutPreview.previewData);
    return 0;
}

// ---- The dialog -------------------------------------------------------------------

ADMErr CutPreviewDlgInitProc(ADMDialogRef dialog) {
    gCutPreview.previewLength = gCutPreview.previewLimit = 0;
    gCutPreview.timer = nullptr;
    gCutPreview.dialog = dialog;
    const int32_t code = QVGuard([&] {
        // Makes the items that all the lookups below depend on. The view's rectangle is read after
        // it, because the polygons are scaled to that size.
        MakeDialog(dialog, kCutPreviewLayout);
        sADMDialog->SetDefaultItemID(dialog, 3);
        sADMDialog->SetCancelItemID(dialog, 3);
        ADMRect area{};
        if (ADMItemRef view = Item(dialog, 5)) sADMItem->GetLocalRect(view, &area);
        Raise(CreatePreviewData(area));
        // Keeps the slider's range above zero even for a job without any length.
        gCutPreview.previewLength += 0.001f;
        // Limit and length start equal, so the dialog opens with the whole path drawn.
        gCutPreview.previewLimit = gCutPreview.previewLength;
        Show(dialog, 1, false);
        Show(dialog, 2, false);
        // Each row holds a button, its normal picture and its selected picture.
        const int32_t pictures[][3] = {{36, 419, 420}, {37, 421, 422}, {38, 425, 426}};
        for (const auto& p : pictures)
            if (ADMItemRef b = Item(dialog, p[0])) {
                sADMItem->SetPictureID(b, p[1]);
                sADMItem->SetSelectedPictureID(b, p[2]);
            }
        // The boxes must show the settings before the calls to UserChanged below:
        // CPDrawingParamsNotifyProc reads each box back into its setting, and an unfilled box
        // would overwrite it.
        for (const Switch& s : kSwitches) dlgitem::SetChecked(dialog, s.item, SwitchOf(s.item));
        if (ADMItemRef rate = Item(dialog, 41)) {
            sADMItem->SetUnits(rate, kADMNoUnits);
            sADMItem->SetMinIntValue(rate, 1);
            sADMItem->SetMaxIntValue(rate, 10);
            // A stored rate outside 1 to 10 is brought into the field's range.
            sADMItem->SetIntValue(rate, std::clamp(g->PVRate, 1, 10));
        }
        if (ADMItemRef slider = Item(dialog, 39)) {
            sADMItem->SetMinFloatValue(slider, 0);
            sADMItem->SetMaxFloatValue(slider, gCutPreview.previewLength);
            sADMItem->SetFloatValue(slider, gCutPreview.previewLimit);
        }
        dlgitem::SetNotify(dialog, 1, CPDummyNotifyProc);
        dlgitem::SetNotify(dialog, 2, CPDummyNotifyProc);
        dlgitem::SetNotify(dialog, 3, CPCloseNotifyProc);
        if (ADMItemRef view = Item(dialog, 5)) {
            sADMItem->SetNotifyProc(view, CPPreviewNotifyProc);
            sADMItem->SetDrawProc(view, CPPreviewDrawProc);
        }
        // Hooked after the boxes were filled, so filling them cannot run the procedure early.
        for (const Switch& s : kSwitches) dlgitem::SetNotify(dialog, s.item, CPDrawingParamsNotifyProc);
        // The swatches have the even numbers 8 to 28, the ones SwatchColor knows.
        for (int32_t id = 8; id <= 28; id += 2)
            if (ADMItemRef swatch = Item(dialog, id)) {
                sADMItem->SetNotifyProc(swatch, CPDrawingColorsNotifyProc);
                sADMItem->SetDrawProc(swatch, CPDrawingColorsDrawProc);
                sADMItem->SetTrackProc(swatch, CPDrawingColorsTrackProc);
            }
        for (int32_t id : {36, 37, 38}) dlgitem::SetNotify(dialog, id, CPSimulationButtonNotifyProc);
        dlgitem::SetNotify(dialog, 41, CPRateEditNotifyProc);
        if (ADMItemRef slider = Item(dialog, 39)) {
            sADMItem->SetNotifyProc(slider, CPSliderNotifyProc);
            sADMItem->SetTrackProc(slider, CPSliderTrackProc);
        }
        // Runs the boxes' own procedure so that the swatches get enabled to match the settings.
        // Box 25 comes last because flute suppression switches off 13, 15 and 17 with their
        // swatches, and a later call for one of those would enable its swatch again.
        for (int32_t id : {11, 6, 13, 15, 17, 19, 23, 25}) dlgitem::UserChanged(dialog, id);
        if (!IsModelFluteDirection()) {
            Show(dialog, 25, false);
            Show(dialog, 26, false);
        }
        dlgitem::UserChanged(dialog, 21);
        dlgitem::UserChanged(dialog, 27);
        // The items for V cuts belong to one type of cutting condition. They are hidden after the
        // call for box 27, which decides on its own whether 32 and 34 show.
        if (GetCutConditionType() != kKTWCutType)
            for (int32_t id : {27, 28, 31, 32, 33, 34}) Show(dialog, id, false);
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

void CPDummyNotifyProc(ADMItemRef item, ADMNotifierRef notifier) { sADMItem->DefaultNotify(item, notifier); }

void CPCloseNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    (void)notifier;
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    // A simulation may still be running. Its timer belongs to the start button 37 and is stopped
    // before the polygons go; the pointer is cleared before the abort, so code that runs meanwhile
    // finds no timer.
    if (gCutPreview.timer) {
        ADMTimerRef timer = gCutPreview.timer;
        gCutPreview.timer = nullptr;
        if (ADMItemRef start = Item(dialog, 37)) sADMItem->AbortTimer(start, timer);
    }
    // Settings are stored when the dialog closes, not at each click. A failure is reported, but
    // the dialog closes all the same.
    const int32_t stored = StoreSettings();
    if (stored != 0) ErrorAlert(stored, true);
    DisposePreviewData(gCutPreview.previewData);
    DisposePreviewData(gCutPreview.originalData);
    gCutPreview.dialog = nullptr;
    // Last, as it ends the modal loop; control then returns to CutPreview, which empties the
    // state.
    sADMDialog->EndModal(dialog, 3, false);
}

void CPPreviewNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChanged(notifier)) sADMItem->Invalidate(item);
}

// Takes a box's new value, adjusts the items that depend on it and has the view redrawn.
// CutPreviewDlgInitProc also uses it to set the first state.
void CPDrawingParamsNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    // Stored first, because the cases below and IsFluteSuppression read the settings and not the
    // boxes.
    SwitchOf(id) = sADMItem->GetBooleanValue(item);
    switch (id) {
        case 6:
            // This range also takes in the arrow box 11. Swatch 12 is left out, as it needs both
            // settings on.
            for (int32_t i = 7; i <= 11; ++i) Enable(d, i, g->PVCutDirection);
            Enable(d, 12, g->PVCutDirection && g->PVArrow);
            for (int32_t i : {8, 10, 12}) Redraw(d, i);
            break;
        case 11:
            // The arrow swatch also needs the cut direction on.
            Enable(d, 12, g->PVArrow && g->PVCutDirection);
            Redraw(d, 12);
            break;
        case 13:
        case 15:
        case 17:
        case 19:
        case 21:
        case 23:
            // For these boxes the swatch has the next number.
            Enable(d, id + 1, SwitchOf(id));
            Redraw(d, id + 1);
            break;
        case 25: {
            Enable(d, 26, g->PVFluteDirection);
            // Where the current state offers no flute direction, the box itself is disabled too,
            // whatever its setting.
            if (!IsStateFluteDirection()) {
                Enable(d, 25, false);
                Enable(d, 26, false);
            }
            const bool suppressed = IsFluteSuppression();
            for (int32_t box : {13, 15, 17}) {
                Enable(d, box, !suppressed);
                // A swatch whose box is off is already disabled and must stay so when the
                // suppression ends; therefore only those with the box on are touched.
                if (SwitchOf(box)) Enable(d, box + 1, !suppressed);
            }
            for (int32_t i : {14, 16, 18, 26}) Redraw(d, i);
            break;
        }
        case 27:
            for (int32_t i : {28, 31, 33}) Enable(d, i, g->PVVCut);
            Show(d, 32, g->PVVCut && GetCutConditionType() == kKTWCutType);
            Show(d, 34, g->PVVCut && GetCutConditionType() == kKTWCutType);
            Redraw(d, 28);
            break;
        default: break;
    }
    dlgitem::UserChanged(d, 5);
}

namespace {
// Points into the globals, so a write through it changes the setting directly. Numbers that are
// not swatches give null, which callers must check.
PrefColor* SwatchColor(int32_t id) {
    switch (id) {
        case 8: return &g->PVCCWColor;
        case 10: return &g->PVCWColor;
        case 12: return &g->PVArrowColor;
        case 14: return &g->PVStartPositionColor;
        case 16: return &g->PVEndPositionColor;
        case 18: return &g->PVToolUpColor;
        case 20: return &g->PVCutOrderColor;
        case 22: return &g->PVToolPositionColor;
        case 24: return &g->PVOriginalColor;
        case 26: return &g->PVFluteDirectionColor;
        case 28: return &g->PVVCutColor;
        default: return nullptr;
    }
}
}  // namespace

PrefColor* CutPreviewSwatchColor(int32_t id) { return SwatchColor(id); }

void CPDrawingColorsNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    PrefColor* color = SwatchColor(sADMItem->GetID(item));
    if (!color || !sADMBasic || !sADMBasic->ChooseColor) return;
    ADMPoint where{0, 0};
    // Converts the swatch's own corner to screen coordinates, where the colour dialog is placed.
    sADMItem->LocalToScreenPoint(item, &where);
    const ADMRGBColor in{color->red, color->green, color->blue};
    ADMRGBColor out = in;
    // The colour changes only if the choice is confirmed. It reaches the stored preferences later,
    // when CPCloseNotifyProc runs.
    if (sADMBasic->ChooseColor(where, &in, &out)) *color = PrefColor{out.red, out.green, out.blue};
    sADMItem->Invalidate(item);
    dlgitem::UserChanged(sADMItem->GetDialog(item), 5);
}

ADMBoolean CPDrawingColorsTrackProc(ADMItemRef, ADMTrackerRef) { return true; }

// While this holds, CPDrawingParamsNotifyProc keeps the boxes for start position, end position and
// tool up disabled. The model, the current state and the user's setting must all agree, so
// switching off box 25 is enough to end it.
bool IsFluteSuppression() { return IsModelFluteDirection() && IsStateFluteDirection() && g && g->PVFluteDirection; }
