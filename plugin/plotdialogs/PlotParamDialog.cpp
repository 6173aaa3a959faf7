// The plot parameter dialog's frame: opening in its fixed order, the four
// endings, trace, preview, preset save, the ID-cut items, the cut-range
// measurement and the dialog's preferences.
#include "plotdialogs/PlotParamDialog.h"

#include "conditions/CallRavlin.h"
#include "conditions/CoatingCheck.h"
#include "conditions/CoatingDB.h"
#include "conditions/PresetDialogs.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "plot/MeasuredPass.h"
#include "plot/PlotJob.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"
#include "conditions/ReplotJob.h"
#include "plotdialogs/CutPreview.h"
#include "export/HotFolder.h"
#include "plotdialogs/IDCutOutput.h"
#include "plotdialogs/IDCutTomboArea.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/ConditionTypes.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

// Runs the modal plot parameter dialog from opening to its result code. RunPlotParamDialog blocks
// inside Modal; during that call PlotParamDlgInitProc builds and wires the items, and the notify
// procs then act on the user's clicks. Handlers pass their results on through the settings block
// g, the job state gPlotJob and gPlotDlg, not through return values. Steps that can fail run
// inside QVGuard, which hands back a code to show. An ending stores the preferences, disposes of
// the colour conditions and calls EndModal with the item's id, which becomes Modal's result.
PlotParamState gPlotParam;

using namespace ppdlg;

namespace {

// Turns a step's return code into the exception that the enclosing QVGuard catches and returns.
// Zero falls through, so calls can be chained one after another and the first failure skips the
// rest.
void Raise(int32_t code) { QVException(code); }

// Shows a failure of a step the user asked for, except a cancel.
void ShowFailure(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

// Shared by the two handlers that save a replot job. The counter goes up before the save, so it
// counts attempts.
void SaveReplotJob() {
    ++gPlotParam.replotSaves;
    SaveReplotSetting();
}

}  // namespace

int32_t RunPlotParamDialog() {
    // Without the dialog suite the answer is 2, the same as Cancel, so the caller needs no
    // separate case.
    if (!sADMDialog || !sADMDialog->Modal) return 2;
    // Returns once a handler has called EndModal, so the init proc and the notify procs run within
    // this call.
    const int32_t result = sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani Plot Param Dialog",
                                             kPlotParamDialogResource, 0, PlotParamDlgInitProc, nullptr, 0);
    // The reference is dead once Modal has returned; clearing it keeps later code from using a
    // closed dialog.
    gPlotParam.dialog = nullptr;
    // A dialog that could not run, or was closed by its close box, plots nothing.
    if (result != 1 && result != 4 && result != 6) return 2;
    return result;
}

// Builds the dialog in dependent steps: items first, then a cut-condition type that suits the
// model, then the sections that display it, then the handlers and last the status timer. A failure
// skips the remaining steps, is shown here and is returned.
ADMErr PlotParamDlgInitProc(ADMDialogRef dialog) {
    ResetToggleStatusState();
    gPlotParam.dialog = dialog;
    // The guard keeps exceptions from running out through the dialog library's callback.
    const int32_t code = QVGuard([&] {
        if (IsModelCoating()) {
            // The conditions offered here are checked against the databases as the tool setup dialog does.
            QVException(BackupDBFiles());
            // The two failures differ: an unreadable database is reported and the dialog still
            // opens, while a failed validation is raised and ends the opening.
            if (const int32_t e = ReadCoatingDB()) ErrorAlert(e, false);
            else QVException(ValidateDOMTree(true));
        }
        MakeDialog(dialog, kPlotParamLayout);
        sADMDialog->SetDefaultItemID(dialog, 1);
        sADMDialog->SetCancelItemID(dialog, 2);
        if (ADMItemRef plot = Item(dialog, 1))
            sADMItem->SetText(plot, LayoutText(IsStateTomboRectCut() ? "<kPPOuterFrameButton>" : "<kPPPlotButton>"));
        // Settled before ShowCutConditionItems and SetupCutConditionSection run. Laser and G-code
        // output cannot keep the plotter's own condition, so that choice becomes name selection
        // and other choices stay. Models other than ZRL2c and ZRL3c are forced to the plotter's
        // condition, and those two keep what was stored.
        if (IsModelLaserOutput()) {
            if (g->CutConditionType == kPlotterCutCondition) g->CutConditionType = kNameSelectCutCondition;
        } else if (IsGlobalValueG_Code()) {
            if (g->CutConditionType == kPlotterCutCondition) g->CutConditionType = kNameSelectCutCondition;
        } else if (!IsGlobalValueZRL2c() && !IsGlobalValueZRL3c()) {
            g->CutConditionType = kPlotterCutCondition;
        }
        if (IsStateTomboRectCut()) Enable(dialog, 3, false);
        ShowCutConditionItems(dialog);
        Show(dialog, 3, !IsGlobalValueTrotecHPGL());
        Show(dialog, 74, IsModelTrace());
        // The six status pictures lie on one spot in the layout, so they start hidden.
        for (int32_t id = 78; id <= 83; ++id) Show(dialog, id, false);
        SetupCutConditionSection(dialog);
        SetupColorLayerConditions(dialog);
        SetupPlotOptions(dialog);
        // ID-cut items.
        const bool idCut = IsModelIDCut();
        for (int32_t id : {7, 8, 9, 6, 69, 70}) Show(dialog, id, idCut);
        SetValue(dialog, 69, IsGlobalValueIdCutOutputEPS());
        SetValue(dialog, 70, IsGlobalValueIdGutOutputPDF());
        Enable(dialog, 69, idCut);
        Enable(dialog, 70, idCut);
        // The button is visible for an ID-cut model but can be pressed only in the ID-cut state.
        Enable(dialog, 6, IsStateIDCut());
        DisplayCutRangeCheck(dialog);
        RegisterPlotOptionProcs(dialog);
        for (int32_t id : {1, 2, 4}) SetNotify(dialog, id, PlotParamDlgOKCancelNotifyProc);
        SetNotify(dialog, 3, PlotParamDlgPreviewNotifyProc);
        SetNotify(dialog, 5, PlotParamDlgSavePresetNotifyProc);
        SetNotify(dialog, 6, IDCutOutputNotifyProc);
        SetNotify(dialog, 74, PlotParamDlgTraceNotifyProc);
        SetNotify(dialog, 8, SelectFolderNotifyProc);
        SetNotify(dialog, 9, FolderPathNotifyProc);
        SetNotify(dialog, 69, ChoiceIDCutRadioNotifyProc);
        SetNotify(dialog, 70, ChoiceIDCutRadioNotifyProc);
        IDCutOutput(dialog);
        // Comes last, when the pictures exist and are hidden. Item 78 is the one that carries the
        // timer.
        if (IsGlobalValueZRL3c() && IsGlobalValueLANPortType()) CreateToggleStatusTimer(Item(dialog, 78));
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

// Serves Plot (1), Cancel (2) and File (4); the item's id both selects the steps and becomes the
// dialog's result. Cancel stores the preferences too, but skips the measurement and the replot
// job.
void PlotParamDlgOKCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // Handlers are also called for notifiers other than a completed user change; those get the
    // default handling and nothing more.
    if (!IsUserChanged(notifier)) return;
    const int32_t id = sADMItem->GetID(item);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        // Stopped first: the status worker reads the output switch.
        StopToggleStatusTimer(item);
        if (id == 4) gPlotJob.FileOutput = true;
        // Cleared before the measurement, because CalcCutRangeCheck discards its pass when trace
        // is on and the coming plot could not reuse it.
        g->TraceSwitch = false;
        // A failure here leaves the guarded block, so neither the measurement nor the replot save
        // runs.
        Raise(SetPlotParamDlgPrefs());
        if (id != 2) {
            if (IsStateCutRangeCheck() && g->CutRangeCheckFlag) {
                // Measured on the layout the plot after this dialog sends, every copy in it.
                DialogLayoutForJob layout;
                // A failed measurement is shown inside the call and not raised, so the replot job
                // is still saved and the dialog still ends.
                CalcCutRangeCheck(item);
            }
            SaveReplotJob();
        }
    });
    DisposeColorNameCondSet();
    // A failing preference write is shown; the dialog still ends as asked.
    ShowFailure(code);
    sADMDialog->EndModal(dialog, id, id == 2);
}

void PlotParamDlgTraceNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    // Paused rather than stopped, since the dialog stays open after a trace. Code added below must
    // not return from the handler before the matching resume.
    PauseToggleStatusTimerProc(item);
    const int32_t code = QVGuard([&] {
        gPlotJob.FileOutput = false;
        // Stays set when the trace is done; the ending handlers clear it again.
        g->TraceSwitch = true;
        Raise(SetPlotParamDlgPrefs());
        if (IsStateCutRangeCheck() && g->CutRangeCheckFlag) {
            CalcCutRangeCheck(item);
            // This return leaves only the guarded block, with code 0, so the discard and the
            // resume below still run. A measurement that failed has already shown its message.
            if (!gPlotJob.CutRangeValid) return;
            // A false result is the one that stops the trace with the edge-offset caution.
            if (!IsErrCutRangeCheck()) {
                Caution3(kCutRangeCheckEdgeOffsetMsg);
                return;
            }
        }
        Raise(PlotProc(gPlotDlg.PlotDialog));
    });
    // A measurement whose trace did not follow keeps nothing.
    DiscardMeasuredPass();
    if (code != 0) ErrorAlert(code, true);
    ResumeToggleStatusTimerProc(item);
}

// Borrows the job for a dry run: it saves the output switch, the trace switch and the
// approximation, sets its own, runs PlotProc to a file and puts the three back. The result is left
// in gPlotJob's CutRange fields, and callers must test CutRangeValid before using them.
void CalcCutRangeCheck(ADMItemRef item) {
    const bool fileOutput = gPlotJob.FileOutput;
    const bool trace = g->TraceSwitch;
    char approximation[sizeof g->Approximation];
    std::memcpy(approximation, g->Approximation, sizeof approximation);
    // Reset first, so a run that stops early cannot leave the range of an earlier measurement
    // looking valid.
    gPlotJob.CutRangeValid = false;
    gPlotJob.CutRangeMinX = gPlotJob.CutRangeMinY = gPlotJob.CutRangeMaxX = gPlotJob.CutRangeMaxY = 0;
    std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kLineApproximation>");
    gPlotJob.FileOutput = true;
    g->TraceSwitch = false;
    gPlotJob.CutRangeCheck = true;
    (void)item;
    const int32_t code = PlotProc(gPlotDlg.PlotDialog);
    // Restored before IsPassReplayable is asked below, so that it judges the user's settings and
    // not the borrowed ones.
    gPlotJob.FileOutput = fileOutput;
    g->TraceSwitch = trace;
    std::memcpy(g->Approximation, approximation, sizeof approximation);
    gPlotJob.CutRangeCheck = false;
    // What the measurement kept serves only a plot that would write the same
    // spool: no trace, and lines as the measurement draws them.
    if (trace || !IsPassReplayable()) DiscardMeasuredPass();
    // The edge-offset check reads the box's low corner from the settings block.
    g->Tombo.CutRangeMinX = gPlotJob.CutRangeValid ? gPlotJob.CutRangeMinX : 0;
    g->Tombo.CutRangeMinY = gPlotJob.CutRangeValid ? gPlotJob.CutRangeMinY : 0;
    // The dry run's file has no further use. The error_code overload makes a file that cannot be
    // removed a silent case, and clearing the path keeps it from being taken for the output of the
    // next job.
    if (!gPlotJob.OutputPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::u8path(gPlotJob.OutputPath), ec);
        gPlotJob.OutputPath.clear();
    }
    // Nothing is returned, so the cleared flag is how the trace handler learns of the failure.
    if (code != 0) {
        gPlotJob.CutRangeValid = false;
        ShowFailure(code);
    }
}

void PlotParamDlgPreviewNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    PauseToggleStatusTimerProc(item);
    ShowFailure(CutPreview(sADMItem->GetDialog(item)));
    ResumeToggleStatusTimerProc(item);
}

void PlotParamDlgSavePresetNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    PauseToggleStatusTimerProc(item);
    if (IsSupportedMacOSPresetFunction()) {
        // Tile-list mode is turned down with a caution and nothing is saved.
        if (IsGlobalValueTileListMode()) Caution3(kPresetSaveTilingModeCautionMsg);
        else ShowFailure(SavePreset());
    }
    ResumeToggleStatusTimerProc(item);
}

void SelectFolderNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    PauseToggleStatusTimerProc(item);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    char chosen[kPathSize] = {};
    if (GetDirectoryDialog(dialog, Tag2Msg("<kHotFolderMsg>"), g->LXOutputPath, chosen, sizeof chosen)) {
        if (ADMItemRef path = Item(dialog, 9)) {
            sADMItem->SetText(path, chosen);
            // Sending the user-changed notifier makes item 9's own handler, FolderPathNotifyProc,
            // store the path and its preference, just as for a typed path. If no folder is chosen,
            // the old path stays.
            sADMItem->SendNotify(path, kADMUserChangedNotifier);
        }
    }
    ResumeToggleStatusTimerProc(item);
}

void FolderPathNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    char text[kPathSize] = {};
    sADMItem->GetText(item, text, sizeof text);
    // snprintf cuts a text that is too long for the field and still terminates it.
    std::snprintf(g->LXOutputPath, sizeof g->LXOutputPath, "%s", text);
    ShowFailure(PutStringPreference("LXOutputPath", g->LXOutputPath));
}

void ChoiceIDCutRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    // Item 70 (PDF) gives 1 and item 69 (EPS) gives 0; both buttons are then redrawn from the
    // setting.
    g->IDCutOutputFormat = sADMItem->GetID(item) == 70 ? 1 : 0;
    SetValue(dialog, 69, IsGlobalValueIdCutOutputEPS());
    SetValue(dialog, 70, IsGlobalValueIdGutOutputPDF());
}

// Ends the dialog with 6 only when the checks, the output, the preferences and the replot save
// have all gone through. A failure on the way leaves it open, unlike the Plot, Cancel and File
// handler.
void IDCutOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    StopToggleStatusTimer(item);
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        if (IsModelIDCut() && IsGlobalValueTombo() && IdCutMinimumTomboAreaCheck()) {
            const bool inches = sADMBasic && sADMBasic->GetAppUnits(0) == kADMInchUnits;
            Message(inches ? kTomboIDCutDistanceCautionInchMsg : kTomboIDCutDistanceCautionMsg);
            // The message above has told the user already; the cancel code ends the handler
            // without a second alert, because ShowFailure ignores it.
            Raise(kQVUserCanceledErr);
        }
        // Reads the field itself, so a path whose change has not yet been notified is still the
        // one checked and used.
        char text[kPathSize] = {};
        if (ADMItemRef path = Item(dialog, 9)) sADMItem->GetText(path, text, sizeof text);
        std::snprintf(g->LXOutputPath, sizeof g->LXOutputPath, "%s", text);
        Raise(PutStringPreference("LXOutputPath", g->LXOutputPath));
        Raise(CheckHotFolder(g->LXOutputPath));
        if (!IsUserChanged(notifier)) return;
        g->TraceSwitch = false;
        // Set before the output command runs. It stays set when the dialog ends with 6 and is
        // withdrawn below on any failure.
        gPlotDlg.IDCutOutputRequest = true;
        Raise(OutputCutCommand(item, notifier));
        Raise(SetPlotParamDlgPrefs());
        SaveReplotJob();
        DisposeColorNameCondSet();
        sADMDialog->EndModal(dialog, 6, false);
    });
    if (code != 0) gPlotDlg.IDCutOutputRequest = false;
    ShowFailure(code);
}

// Stores the values in the order written; the first failure ends the run and the later ones are
// not stored. A new setting needs the Put function of its own type here. The output folder is not
// in this list, since its handlers store it themselves.
int32_t SetPlotParamDlgPrefs() {
    return QVGuard([] {
        const Globals& b = *g;
        Raise(PutIntegerPreference("CutConditionType", b.CutConditionType));
        Raise(PutStringPreference("CutConditionName", b.CutConditionName));
        Raise(PutStringPreference("PlotTool", b.PlotTool));
        Raise(PutIntegerPreference("PlotSpeed", b.PlotSpeed));
        Raise(PutFloatPreference("PlotKTJSpeed", b.PlotKTJSpeed));
        Raise(PutIntegerPreference("PlotPress", b.PlotPress));
        Raise(PutFloatPreference("PlotOffset", b.PlotOffset));
        Raise(PutFloatPreference("LaserSpeed", b.LaserSpeed));
        Raise(PutFloatPreference("LaserPower", b.LaserPower));
        Raise(PutIntegerPreference("LaserFreq", b.LaserFreq));
        Raise(PutStringPreference("LaserDpi", b.LaserDpi));
        Raise(PutBooleanPreference("PlotSpeedEnable", b.PlotSpeedEnable));
        Raise(PutBooleanPreference("PlotPressEnable", b.PlotPressEnable));
        Raise(PutBooleanPreference("PlotOffsetEnable", b.PlotOffsetEnable));
        Raise(PutBooleanPreference("SortFlg", b.SortFlg));
        Raise(PutIntegerPreference("SortType", b.SortType));
        Raise(PutBooleanPreference("SheetFeed", b.SheetFeed));
        Raise(PutBooleanPreference("AutoCut", b.AutoCut));
        Raise(PutBooleanPreference("HeadMove", b.HeadMove));
        Raise(PutBooleanPreference("OptimizeStart", b.OptimizeStart));
        Raise(PutBooleanPreference("OptimizeCutDirect", b.OptimizeCutDirect));
        Raise(PutBooleanPreference("ReverseInOutSide", b.ReverseInOutSide));
        Raise(PutBooleanPreference("BeforeVacuumOn", b.BeforeVacuumOn));
        Raise(PutBooleanPreference("AfterVacuumOff", b.AfterVacuumOff));
        Raise(PutBooleanPreference("ReverseOffset", b.ReverseOffset));
        Raise(PutBooleanPreference("MicroJoint", b.MicroJoint));
        Raise(PutIntegerPreference("MicroJointNumber", b.MicroJointNumber));
        Raise(PutFloatPreference("MicroJointLength", b.MicroJointLength));
        Raise(PutFloatPreference("MicroJointHeight", b.MicroJointHeight));
        Raise(PutBooleanPreference("MicroJointSuspend", b.MicroJointSuspend));
        Raise(PutBooleanPreference("OffsetJointLength", b.OffsetJointLength));
        Raise(PutBooleanPreference("PreviewMisalignmentCorrect", b.PreviewMisalignmentCorrect));
        Raise(PutBooleanPreference("LongXDivisionCut", b.LongXDivisionCut));
        Raise(PutBooleanPreference("RepeatCreasingTool", b.RepeatCreasingTool));
        Raise(PutBooleanPreference("EdgeDetFlag", b.EdgeDetFlag));
        Raise(PutBooleanPreference("CutRangeCheckFlag", b.CutRangeCheckFlag));
        Raise(PutStringPreference("CutRangeCheckType", b.CutRangeCheckType));
        Raise(PutBooleanPreference("FluteDirectionSetting", b.FluteDirectionSetting));
        Raise(PutIntegerPreference("FluteDirectionType", b.FluteDirectionType));
        Raise(PutBooleanPreference("ChangeCutStart", b.ChangeCutStart));
    });
}
