// End and Plot of the plot dialog. End ends the modal loop first and writes
// the preferences afterwards, so a failing write is reported and the dialog
// still closes. Plot hands the layout to the plot job for the time of the
// job only (and the parameter dialog to its cut-range measurement).
#include "plotdialogs/PlotButtons.h"
#include "plotdialogs/IDCutOutput.h"
#include "plotdialogs/TomboSection.h"

#include "conditions/CutConditionChoice.h"
#include "conditions/ReplotJob.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "plot/JobState.h"
#include "plot/MeasuredPass.h"
#include "plot/PlotJob.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/PlotDialogPresets.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/PlotParamDialog.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <cmath>

namespace {

// A code of 0 passes through, which lets a call that returns a status be wrapped directly and a
// run of them stop at the first failure.
void Raise(int32_t code) { QVException(code); }

// Works on a copy of the mark rectangle, moving each side inwards by the inset less the teaching
// offset. With 10 mm left over, marks 65 mm apart shrink to 45 mm, which is under the 50 mm
// needed, and the plot is refused. The top moves down by subtraction because y grows upwards.
void TeachingOffsetCheck() {
    if (!IsGlobalValueTombo() || !g->TeachingMode) return;
    AIRealRect r = gPlotDlg.TomboRect;
    const double d = kTeachingInset - g->TeachingOffset;
    r.left += d;
    r.right -= d;
    r.top -= d;
    r.bottom += d;
    if (static_cast<float>(std::fabs(r.right - r.left)) < Millimetres(50)) Raise(kQVTeachingOffsetErr);
    if (static_cast<float>(std::fabs(r.bottom - r.top)) < Millimetres(50)) Raise(kQVTeachingOffsetErr);
}

}  // namespace

// The first write that fails ends the sequence: the entries before it are stored, those after it
// are not, and its code is returned for the caller to report.
int32_t WritePlotDialogPreferences() {
    return QVGuard([] {
        Raise(PutStringPreference("Unit", g->Unit));
        Raise(PutBooleanPreference("Frame", g->Frame));
        Raise(PutBooleanPreference("CenterMark", g->CenterMark));
        Raise(PutBooleanPreference("CornerMark", g->CornerMark));
        Raise(PutBooleanPreference("Mirror", g->Mirror));
        // One check box serves two preferences. The model decides which of them receives the
        // current lock, so the setting for the other kind of model is kept.
        if (IsModelIDCut()) {
            g->OriginLockIDCut = gPlotDlg.CurrentOriginLock;
            Raise(PutBooleanPreference("OriginLockIDCut", g->OriginLockIDCut));
        } else {
            g->OriginLock = gPlotDlg.CurrentOriginLock;
            Raise(PutBooleanPreference("OriginLock", g->OriginLock));
        }
        // The sheet size is kept only for models that cannot read it themselves.
        if (!IsModelReadSheetSize()) {
            Raise(PutFloatPreference("CanNotReadSheetWidth", g->CanNotReadSheetWidth));
            Raise(PutFloatPreference("CanNotReadSheetHeight", g->CanNotReadSheetHeight));
        }
        // Settings with more than two values keep them: a boolean would fold
        // "by tile", "full array" and the like into 1. They are read as integers.
        Raise(PutIntegerPreference("Separation", g->Separation));
        Raise(PutBooleanPreference("TomboIDAuthenticateMode", g->TomboIDAuthenticateMode));
        Raise(PutIntegerPreference("TomboRepeatType", g->TomboRepeatType));
        Raise(PutBooleanPreference("TomboReverseMode", g->TomboReverseMode));
        Raise(PutIntegerPreference("TomboReverseType", g->TomboReverseType));
        Raise(PutBooleanPreference("TomboSizeAdjust", g->TomboSizeAdjust));
        Raise(PutFloatPreference("FrameMarginWidth", g->FrameMarginWidth));
        Raise(PutFloatPreference("FrameMarginHeight", g->FrameMarginHeight));
        Raise(PutFloatPreference("MarkSize", g->MarkSize));
        Raise(PutFloatPreference("HorizontalSpace", g->HorizontalSpace));
        Raise(PutFloatPreference("VerticalSpace", g->VerticalSpace));
        Raise(PutBooleanPreference("TilShowSize", g->TilShowSize));
        Raise(PutFloatPreference("TilOverlap", g->TilOverlap));
        Raise(PutFloatPreference("TilMarkSize", g->TilMarkSize));
        Raise(PutFloatPreference("TilCutMargin", g->TilCutMargin));
        Raise(PutBooleanPreference("TilMark", g->TilMark));
        Raise(PutIntegerPreference("TilBuildOrder", g->TilBuildOrder));
        Raise(PutIntegerPreference("TomboWidthRepeat", g->TomboWidthRepeat));
        Raise(PutIntegerPreference("TomboHeightRepeat", g->TomboHeightRepeat));
        Raise(PutIntegerPreference("TomboHazaiRepeat", g->TomboHazaiRepeat));
        Raise(PutIntegerPreference("TomboFirstSearchType", g->TomboFirstSearchType));
        Raise(PutIntegerPreference("TomboSecondSearchType", g->TomboSecondSearchType));
        Raise(PutIntegerPreference("TomboKTSearchType", g->TomboKTSearchType));
        Raise(PutBooleanPreference("TomboReverseCutRepeatMode", g->TomboReverseCutRepeatMode));
        Raise(PutIntegerPreference("TomboDKTSearchType", g->TomboDKTSearchType));
        Raise(PutFloatPreference("TomboWidthMargin", g->TomboWidthMargin));
        Raise(PutFloatPreference("TomboHeightMargin", g->TomboHeightMargin));
        Raise(PutIntegerPreference("MediaRotateType", g->MediaRotateType));
        Raise(PutFloatPreference("TeachingOffset", g->TeachingOffset));
        Raise(PutIntegerPreference("TomboKTWSearchType", g->TomboKTWSearchType));
        Raise(PutIntegerPreference("TomboTchSearchType", g->TomboTchSearchType));
        // Without a dialog the bounds already held in g are written again, so the last known
        // position is not lost.
        if (gPlotDlg.PlotDialog) {
            ADMRect b{};
            sADMDialog->GetBoundsRect(gPlotDlg.PlotDialog, &b);
            g->DialogBounds = PrefRect{b.left, b.top, b.right, b.bottom};
        }
        Raise(PutRectPreference("DialogBounds", g->DialogBounds));
    });
}

// Does not test the notifier type, which lets PlotButtonNotifyProc call it directly with its own
// item when the parameter dialog returns 6. It also guards and reports its own errors, so none of
// them reaches that caller.
void PlotDlgOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int32_t code = QVGuard([&] {
        Raise(GetReplotPresetSet(&g->Replot.current));
        DoReplotTemporarySave();
        // Item 108 is notified while the dialog is still running and before the preferences are
        // written, so a setting its procedure changes is stored with the rest. A requested ID-cut
        // output skips this.
        if (IsGlobalValueTombo() && !gPlotDlg.IDCutOutputRequest)
            if (ADMItemRef marks = PlotDlgItem(108)) sADMItem->SendNotify(marks, kADMUserChangedNotifier);
        if (gPlotDlg.PlotDialog) sADMDialog->EndModal(gPlotDlg.PlotDialog, 14, false);
        Raise(WritePlotDialogPreferences());
    });
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

namespace {

// Reversed marks are cut from the back: the mark page's reverse settings are
// put in force before the job, turning the layout over where they say so.
void PrepareReversedMarks(ADMItemRef item, ADMNotifierRef notifier) {
    // Separated marks rule this case out, but only when there is at least one separation area;
    // with a count of 0 the second test does not matter.
    const bool a = IsModelIDCutReverseTombo() && g->TomboReverseMode && IsGlobalValueTomboTab() &&
                   (g->Tombo.TomboSepAreaCount == 0 || !IsStatePlotSeparationTombo());
    const bool b = g->TomboReverseMode && g->MediaRotateType != 0 && IsGlobalValueZRL3c();
    if (!a && !b) return;
    // Both cases require TomboReverseMode, so from here on 160 and 164 are switched on and 162
    // off. The boxes must be set before the reverse procedure is called, as it is given the Plot
    // button's item, not one of theirs.
    auto set = [](int32_t id, bool on) {
        if (ADMItemRef i = PlotDlgItem(id)) sADMItem->SetBooleanValue(i, on);
    };
    set(160, g->TomboReverseMode);
    set(162, false);
    set(164, g->TomboReverseMode);
    TomboReverseTypeNotifyProc(item, notifier);
}

}  // namespace

// Runs the checks, the parameter dialog and then the job inside one guard, so a failure at any
// stage ends in the single cleanup after it.
void PlotButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) {
        int32_t r = 2;
        const int32_t code = QVGuard([&] {
            if (!CheckCutConditionSelect()) Raise(kQVCutConditionSelectErr);
            TeachingOffsetCheck();
            // Cleared before the parameter dialog opens so that a file output or preview from an
            // earlier run cannot steer this one.
            gPlotJob.FileOutput = false;
            gPlotJob.CutPreview = false;
            r = RunPlotParamDialog();
            // Result 2 ends without a job, and 6 skips the job but closes the plot dialog further
            // down. Any other result goes on to plot.
            if (r != 2 && r != 6) {
                PrepareReversedMarks(item, notifier);
                if (!IsStateCutRangeCheck() || !g->CutRangeCheckFlag) {
                    // Lives for this block only, so it is gone again when PlotProc returns or
                    // raises, before the cleanup below.
                    DialogLayoutForJob layout;
                    Raise(PlotProc(gPlotDlg.PlotDialog));
                } else if (gPlotJob.CutRangeValid) {
                    // Despite its name, a true result here is the case that lets the job run;
                    // false shows the edge caution and nothing is plotted. A measurement that is
                    // not valid does neither.
                    if (IsErrCutRangeCheck()) {
                        DialogLayoutForJob layout;
                        Raise(PlotProc(gPlotDlg.PlotDialog));
                    } else {
                        Caution3(kCutRangeCheckEdgeOffsetMsg);
                    }
                }
            }
            // A measurement whose plot did not follow keeps nothing.
            DiscardMeasuredPass();
            gPlotJob.FileOutput = false;
            if (r == 6) PlotDlgOKNotifyProc(item, notifier);
            // Also done after result 2, because opening the parameter dialog can already have
            // prepared layers for ID-cut output.
            if (r != 6) Raise(CleanIDCutWorkLayers());
        });
        if (code != 0) {
            // An error jumps over the cleanup inside the guard, so it is repeated here. The return
            // value of CleanIDCutWorkLayers is dropped so that the first error remains the one
            // shown.
            DiscardMeasuredPass();
            gPlotJob.FileOutput = false;
            CleanIDCutWorkLayers();
            if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        }
    }
    // Outside the user-change test, so the popup is refreshed on other notifications too, and
    // after a failed plot as well as a finished one.
    UpdatePresetPopup();
}
