// The plot job driver: the checks before a job, the pass loop, and putting
// the document, the settings and the files back however the job ends.
#include "plot/PlotJob.h"

#include "conditions/ConditionDocuments.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ConditionTypes.h"
#include "core/ErrorCodes.h"
#include "core/Units.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/ArtSort.h"
#include "plot/CoatingQuestions.h"
#include "plot/BothSidesCut.h"
#include "plot/CutConditionCommand.h"
#include "plot/FileOutput.h"
#include "plot/JobSend.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/MeasuredPass.h"
#include "plot/OutputEngine.h"
#include "plot/PassCollection.h"
#include "plot/PlotPipeline.h"
#include "core/SettingPredicates.h"
#include "core/PlotProgress.h"
#include "plot/SortList.h"
#include "plot/SpoolFile.h"
#include "plot/TomboRecognition.h"
#include "plot/TrotecTomboSearch.h"

#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"

#include <AILayer.h>

#include <csignal>
#include <vector>

namespace {

void DeleteWorkLayer() {
    if (GetWorkLayer() != nullptr && sAILayer != nullptr) sAILayer->DeleteLayer(GetWorkLayer());
    SetWorkLayer(nullptr);
}

// Undoes the teaching adjustment however the job ends.
struct TeachingAdjustment {
    float d = 0;
    bool applied = false;
    void Apply() {
        d = static_cast<float>(kTeachingInset - g->TeachingOffset);
        Inset(d);
        applied = true;
    }
    void Inset(float by) {
        AIRealRect& r = gPlotJob.TomboArea;
        r.left += by;
        r.right -= by;
        r.bottom += by;
        r.top -= by;
        g->ObjectHOrigin -= by;
        g->ObjectVOrigin -= by;
    }
    ~TeachingAdjustment() {
        if (applied) Inset(-d);
    }
};

// Settings the pass loop changes for its passes, put back on every path out.
struct PassSettingsGuard {
    int32_t reverseType = g->TomboReverseType;
    int32_t ktSearchType = g->TomboKTSearchType;
    ~PassSettingsGuard() {
        g->TomboReverseType = reverseType;
        g->TomboKTSearchType = ktSearchType;
    }
};

// The placed artwork's size, when the plot dialog has not set it.
struct ObjectSizeGuard {
    bool computed = false;
    ObjectSizeGuard() {
        if (gPlotJob.ObjectWidth > 0 || gPlotJob.ObjectHeight > 0) return;
        AIRealRect r{};
        GetPlotArtBounds(&r);
        gPlotJob.ObjectWidth = static_cast<float>((r.right - r.left) * g->ObjectHScale / 100);
        gPlotJob.ObjectHeight = static_cast<float>((r.top - r.bottom) * g->ObjectVScale / 100);
        computed = true;
    }
    ~ObjectSizeGuard() {
        if (computed) gPlotJob.ObjectWidth = gPlotJob.ObjectHeight = 0;
    }
};

// A spool or plot file that outgrows the process's file-size limit would
// end the host by SIGXFSZ; ignored, the write fails (EFBIG) and so does the job.
struct FileSizeSignalIgnored {
    struct sigaction previous {};
    bool saved = false;
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved = sigaction(SIGXFSZ, &ignore, &previous) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (saved) sigaction(SIGXFSZ, &previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
};

// Takes the job down however it ends: every job its work layer; a job that
// failed or was cancelled also its spool, its output file and the progress
// window. A job counts as failed until it returns its result.
struct JobCleanup {
    int32_t result = kQVUnknownErr;
    ~JobCleanup() {
        // A measurement's pass is kept for the one plot after it, and only
        // when the measurement succeeded.
        if (result != 0 || !gPlotJob.CutRangeCheck) DiscardMeasuredPass();
        if (result != 0) {
            CloseSpoolFile();
            AbortFileOutFile();
        }
        DeleteWorkLayer();
        if (result != 0) PlotProgressClose();
    }
};

bool CameraReadsMarks() {
    if (IsGlobalValueTombo())
        return g->FreeRM.FreeTomboFound || (g->TomboReverseMode && g->Tombo.TomboReverseEdge) || IsTeachingMode() ||
               IsDesignatedLayerMode();
    return g->EdgeDetFlag;
}

void PassLoop(uint8_t* cancel) {
    SetTileLast(1);
    SetTileFirst(1);
    PassSettingsGuard saved;
    const bool twoPasses = g->TomboReverseMode && IsGlobalValueTomboTab() &&
                           (IsModelIDCutReverseTombo() || IsModelCameraOption()) &&
                           !(g->Tombo.TomboSepAreaCount != 0 && IsStatePlotSeparationTombo());
    const int32_t passes = twoPasses ? 2 : 1;
    for (int32_t p = 0; p < passes; ++p) {
        if (twoPasses) g->TomboReverseType = p;
        AIRealMatrix matrix{};
        AIRealRect bounds{};
        QVException(MakeMatrix(&matrix, &bounds));
        const AIRealPoint origin = GetPlotterOrigin();
        MakePlotMatrix(&matrix, &bounds, &origin);
        // One separated area is plotted at the place of the whole mark area.
        if (IsStatePlotSeparationTombo() && IsGlobalValueTombo() && g->Tombo.TomboSepAreaCount > 0)
            MakeSepTomboMatrixFor(matrix, gPlotJob.TomboArea, SelectedTomboSepArea());
        if (IsGlobalValueTrotecHPGL() && IsGlobalValueTombo() && !gPlotJob.FileOutput) {
            AIRealPoint a{0, 0}, b{0, 0}, c{0, 0};
            QVException(TrotecProcessManualTomboSerch(&a, &b, &c));
            MakeTrotecTomboCorrectMatrix(matrix, a, b, c);
        }
        if (IsModelCoating() && IsGlobalValueTombo() && !gPlotJob.FileOutput && !gPlotJob.CutPreview)
            QVException(CorrectMatrixByCoatingMarks(matrix));
        // The plot after a cut-range measurement sends the measurement's
        // spool when its pass would write the same one.
        const bool replayable = passes == 1 && IsPassReplayable();
        PassInputs inputs;
        if (replayable && (gPlotJob.CutRangeCheck || HasMeasuredPass())) inputs = CurrentPassInputs(matrix);
        bool paths = false;
        if (!replayable || gPlotJob.CutRangeCheck || !TakeMeasuredPass(inputs, &paths)) {
            // The pass's sort list; a rectangle cut has none.
            SortList list;
            const bool rectCut = IsStateTomboRectCut();
            if (!rectCut) {
                QVException(SetSortData(&matrix, list));
                QVException(ArtSort(&matrix, list, cancel));
                if (*cancel) continue;
            }
            paths = !list.empty() && !rectCut;
            if (paths) QVException(ChangeBothSidesCutData(&matrix, list));
            QVException(OpenSpoolFile());
            const bool frontOfEdgeMarks =
                g->TomboReverseMode && g->TomboReverseType == 0 && g->Tombo.TomboReverseEdge && IsGlobalValueZRL3c();
            if (paths && !frontOfEdgeMarks) QVException(MakePlotData(&matrix, list, cancel));
        }
        if (!*cancel) {
            QVException(PlotArt(&matrix, paths));
            // A cancel during the replay of the copies ends the whole job.
            if (TakePlotPlotCancel()) *cancel = 1;
        }
        if (replayable && gPlotJob.CutRangeCheck && !*cancel) KeepMeasuredPass(inputs, paths);
        else CloseSpoolFile();
    }
}

// The layout the tile loop moves from tile to tile, put back however it ends.
struct TileLayoutGuard {
    float verticalOrigin = g->ObjectVOrigin;
    float width = gPlotJob.ObjectWidth, height = gPlotJob.ObjectHeight;
    float dialogWidth = gPlotDlg.ObjectWidth, dialogHeight = gPlotDlg.ObjectHeight;
    int32_t tile = gPlotDlg.CurrentTile;
    ~TileLayoutGuard() {
        g->ObjectVOrigin = verticalOrigin;
        gPlotJob.ObjectWidth = width, gPlotJob.ObjectHeight = height;
        gPlotDlg.ObjectWidth = dialogWidth, gPlotDlg.ObjectHeight = dialogHeight;
        gPlotDlg.CurrentTile = tile;
    }
};

// The switched-on tiles one after another, each its own job on the device,
// stacked along the sheet with the tiles' spacing.
void TileLoop(uint8_t* cancel) {
    TileLayoutGuard saved;
    SetTileFeedSize(gPlotJob.ObjectHeight);
    std::vector<int32_t> order;
    const bool forwards = IsGlobalValueLeftTopOrigin();
    for (int32_t k = 0; g->TileTable && k < g->TileCount; ++k) {
        const int32_t i = forwards ? k : g->TileCount - 1 - k;
        if (g->TileTable[i].on) order.push_back(i);
    }
    SetTileLast(0);
    SetTileFirst(1);
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + 1 == order.size()) SetTileLast(1);
        gPlotDlg.CurrentTile = order[k];
        CalcObjectSize(12);
        gPlotJob.ObjectWidth = gPlotDlg.ObjectWidth;
        gPlotJob.ObjectHeight = gPlotDlg.ObjectHeight;
        AIRealMatrix matrix{};
        AIRealRect bounds{};
        QVException(MakeMatrix(&matrix, &bounds));
        const AIRealPoint origin = GetPlotterOrigin();
        MakePlotMatrix(&matrix, &bounds, &origin);
        SortList list;
        QVException(SetSortData(&matrix, list));
        QVException(ArtSort(&matrix, list, cancel));
        if (*cancel) break;
        QVException(ChangeBothSidesCutData(&matrix, list));
        QVException(OpenSpoolFile());
        uint8_t skipped = 0;
        QVException(MakePlotData(&matrix, list, &skipped));
        if (!skipped) {
            QVException(PlotArt(&matrix, list));
            if (TakePlotPlotCancel()) *cancel = 1;
        }
        g->ObjectVOrigin += gPlotJob.ObjectHeight + g->TilCutMargin;
        CloseSpoolFile();
        SetTileFirst(0);
        if (*cancel) break;
    }
    QVException(TilingAutoCut(g->ObjectVOrigin - g->TilCutMargin));
}

}  // namespace

int32_t CorrectMatrixByCoatingMarks(AIRealMatrix& matrix) {
    AIRealPoint a{0, 0}, b{0, 0}, c{0, 0};
    if (const int32_t e = DKTProcessManualTomboSerch(g->TomboDKTSearchType, &a, &b, &c)) return e;
    // The correction takes the first two marks the other way round.
    MakeDktTomboCorrectMatrixFor(matrix, b, a, c, g->TomboDKTSearchType, g->Rotation, gPlotJob.TomboArea);
    return 0;
}

int32_t PlotProc(void* dialog) {
    if (g == nullptr) return kQVUnknownErr;
    uint8_t cancel = 0;
    if (IsGlobalValueNameSelectCutContionType() && g->CutConditionName[0] == '\0')
        return kQVCutConditionNameNotFoundErr;
    // The fit on the sheet needs the art's size.
    ObjectSizeGuard objectSize;
    TakePlotPlotCancel();  // a replay outside a job (test plot) has no say here
    if (!gPlotJob.CutRangeCheck && !gPlotJob.CutPreview &&
        IsArtOffSheet(g->ObjectHOrigin, g->ObjectVOrigin, gPlotJob.ObjectWidth, gPlotJob.ObjectHeight, GetSheetWidth(),
                      GetSheetHeight()) &&
        !IsGlobalValueTombo() && !Caution(kOffscaleMsg2))
        return 0;
    // The job's mark area and size come from the marks in the collected art.
    if (const int32_t e = RecognizeJobTombo()) return e;
    TeachingAdjustment teaching;
    if (IsGlobalValueTombo() && IsTeachingMode()) teaching.Apply();
    if (IsModelCoating() && !gPlotJob.CutPreview && !gPlotJob.FileOutput && !IsStateTrace()) {
        bool run = false;
        if (const int32_t e = AskCoatingQuestions(&run)) return e;
        if (!run) return 0;
    }

    FileSizeSignalIgnored fileSizeSignal;
    // A new measurement replaces what an earlier one kept.
    if (gPlotJob.CutRangeCheck) DiscardMeasuredPass();
    JobCleanup cleanup;
    cleanup.result = QVGuard([&] {
        SetPlotterOrigin(AIRealPoint{0, 0});
        AILayerHandle layer = nullptr;
        QVException(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &layer));
        SetWorkLayer(layer);
        if (gPlotJob.FileOutput) {
            QVException(OpenFileOutFile(dialog));
            if (IsModelReadSheetSize() && !IsGlobalValueGravoHPGL()) QVException(ReadSheetSizeBeforePlot());
        } else {
            if (!(IsStateIDAuthenticateTombo() && g->TomboIDAuthenticateMode) && !IsGlobalValueJapanese() &&
                !IsModelLaserOutput() && !IsGlobalValueG_Code() && !IsGlobalValueZRL3c())
                QVException(CheckTavoroPlotter());
            if (IsModelFlatBed() || !IsModelRepeatTombo() || !IsGlobalValueTombo()) {
                if (IsGlobalValueTrotecHPGL()) QVException(ConnectTrotecLaserProc());
                else if (IsModelReadSheetSize() && !IsGlobalValueGravoHPGL()) QVException(ReadSheetSizeBeforePlot());
            }
            const int32_t type = GetCutConditionType();
            if (type == kKTWPType || type == kKTWCutType) {
                if (IsGlobalValueLANPortType() && CameraReadsMarks()) {
                    bool ready = false;
                    QVException(CheckCameraReady(&ready));
                    if (!ready) QVException(kQVCameraNotReadyErr);
                }
                ClearToolSet();
                QVException(ToolInstConfirm());
            }
            if (IsStateTomboCrossCut() && !Caution(kTomboCrossCutCautionMsg)) QVException(kQVUserCanceledErr);
        }
        if (IsGlobalValueTileList()) TileLoop(&cancel);
        else PassLoop(&cancel);
        if (gPlotJob.FileOutput) {
            // A cancelled job leaves no output file behind.
            if (cancel) AbortFileOutFile();
            else QVException(CloseFileOutFile());
        }
        if (cancel) QVException(kQVUserCanceledErr);
    });
    return cleanup.result;
}
