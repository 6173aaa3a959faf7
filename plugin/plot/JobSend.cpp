// Job header, geometry and trailer of one tile or pass.
#include "plot/JobSend.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/ArcFrame.h"
#include "plot/CutConditionCommand.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "plot/PlotPipeline.h"
#include "core/SettingPredicates.h"
#include "plot/SortList.h"
#include "plot/SpoolFile.h"
#include "plot/TomboCommand.h"
#include "plot/TomboRecognition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes one complete job to the plotter or file as a strict sequence of command rows. PlotArt
// opens the port, clears the write buffer, then sends start, header, geometry, trailer and end,
// and an error at any step skips the rest but not the close. Which rows appear depends on global
// settings, the model and gPlotJob, read through small predicates that header and trailer share,
// so that rows belonging together are chosen by the same tests. Lengths are held in points and
// converted to millimetres; most are then divided by the step size.
void Send(const std::string& text) { QVException(PlotTextOut(text, 0)); }
// The length comes from the view, so the row is not cut at a zero byte as a terminated string
// would be.
void SendBinary(short row) {
    const std::string_view bytes = CommandTblBytes(row);
    QVException(PlotDataOut(static_cast<int64_t>(bytes.size()), bytes.data(), 0));
}

bool MarkMode() { return IsGlobalValueTombo(); }
// ReverseFront and ReverseBack exclude each other by the reverse type, 0 or 1. Both are false
// outside mark mode.
bool ReverseFront() { return MarkMode() && g->TomboReverseMode && g->TomboReverseType == 0; }
bool ReverseBack() { return MarkMode() && g->TomboReverseMode && g->TomboReverseType == 1; }
// EdgeBack does not ask for the reverse mode; EdgeReverseBack adds that test. The header uses
// both, so they are not interchangeable.
bool EdgeBack() { return MarkMode() && g->TomboReverseType == 1 && g->Tombo.TomboReverseEdge; }
bool EdgeReverseBack() { return EdgeBack() && g->TomboReverseMode; }
bool TileMode() { return IsGlobalValueTileList(); }

void EdgeDetection(float width, float height, float s) {
    // The limits are in millimetres, so the clamp comes before the division by the step. A width
    // of 200 mm gives 175, one of 40 mm gives 25 instead of 15; with a step of 0.1 these are sent
    // as 1750 and 250.
    float w = std::clamp(static_cast<float>(width * kMmPerPoint - 25), 25.0f, 300.0f) / s;
    float h = std::clamp(static_cast<float>(height * kMmPerPoint - 30), 30.0f, 400.0f) / s;
    if (IsGlobalValueRightBottomOrigin()) std::swap(w, h);
    Send(FormatCommand(109, static_cast<int>(g->EdgeDetCornerPos), static_cast<int>(g->EdgeDetProcType),
                       static_cast<double>(w), static_cast<double>(h)));
}

bool Turned() { return IsGlobalValueTurn90() || IsGlobalValueTurn270(); }
// A bottom cut outside the repeat mode leaves out the mark size, recognition and search rows
// below.
bool BottomCutOnce() { return IsStateTomboBottomCut() && !g->TomboReverseCutRepeatMode; }
bool IDAuthenticating() { return IsStateIDAuthenticateTombo() && g->TomboIDAuthenticateMode; }

// The mark rows of the header: pattern ID, mark distances, recognition and search types.
void MarkHeader(const AIRealMatrix* matrix, float s) {
    if (IDAuthenticating()) {
        char text[64] = {};
        int id = 0;
        // A pattern ID that is absent or does not start with a number fails the job before any
        // mark row is sent.
        if (!GetTomboPatternIDText(text, sizeof text) || std::sscanf(text, "%d", &id) != 1) QVException(kQVUnknownErr);
        // The turn goes out as quarter turns: 270 degrees is sent as 3.
        Send(FormatCommand(18, id, static_cast<int>(GetTurnStateOfPatternTombo() / 90)));
    }
    // Separation counts only when there is at least one area; otherwise the area of the whole job
    // is used.
    const bool separated = IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0;
    const AIRealRect area = separated ? SelectedTomboSepArea() : gPlotJob.TomboArea;
    double w = area.right - area.left, h = area.top - area.bottom;
    if (Turned()) std::swap(w, h);
    double x = w * kMmPerPoint / s, y = h * kMmPerPoint / s;
    // This second exchange is independent of the one for the turn, and the two cancel out: 200 by
    // 100 turned is 100 by 200, and with a right-bottom origin 200 by 100 again.
    if (IsGlobalValueRightBottomOrigin()) std::swap(x, y);
    // ZRL3c gets no size row here; its marks are handled by ZRL3cTomboRecognition further down.
    if (!BottomCutOnce() && !IsGlobalValueZRL3c())
        Send(IsStateTomboSizeAdjust() ? FormatCommand(13, x, y, g->TomboSizeAdjust ? 1 : 0) : FormatCommand(12, x, y));
    // This edge detection runs only in mark mode and the one in Header only outside it, so a job
    // never gets both.
    if (!EdgeBack() && IsGlobalValueZRL3c() && g->TomboReverseMode && g->Tombo.TomboReverseEdge)
        EdgeDetection(gPlotJob.ObjectWidth, gPlotJob.ObjectHeight, s);
    if (!EdgeReverseBack() && !BottomCutOnce() && IsGlobalValueZRL3c()) QVException(ZRL3cTomboRecognition(matrix));
    if (IsModelRepeatTombo() && !BottomCutOnce() && !IsGlobalValueZRL3c()) {
        const int mids = gTomboRecog.TomboRecogMidCount;
        // The order of the tests matters: a flat bed or an ID job takes row 15 even when middle
        // marks exist, and row 71 needs at least two of them.
        if (IsModelFlatBed() || IDAuthenticating()) {
            const int kt = static_cast<int>(g->TomboKTSearchType);
            Send(IDAuthenticating() ? FormatCommand(15, 5, 5) : FormatCommand(15, kt, kt));
        } else if (IsModelMidReviseTombo() && mids >= 2) {
            int direction = gTomboRecog.TomboRecogMidDirection;
            // A quarter turn flips the direction: 1 becomes 0, anything else becomes 1.
            if (Turned()) direction = direction != 1 ? 1 : 0;
            Send(FormatCommand(71, 5, 5, static_cast<int>(gTomboRecog.TomboRecogSize), 0, 0, mids, direction));
        } else {
            Send(FormatCommand(15, static_cast<int>(g->TomboFirstSearchType),
                               static_cast<int>(g->TomboSecondSearchType)));
        }
    }
    if (separated && !IsStateTomboCrossCut()) {
        // The origin is brought to steps like x and y, so they can be added. Origin 10, 20 with an
        // area of 100 by 50 gives the corners 10, 20 and 110, 70.
        const double oh = GetPlotterOriginH() * kMmPerPoint / s, ov = GetPlotterOriginV() * kMmPerPoint / s;
        Send(FormatCommand(43, oh, ov, x + oh, y + ov));
    }
}

// The repeat row of the trailer.
void MarkRepeat() {
    // These values stand when no branch below applies, that is, for repeat types other than 0 and
    // 2.
    int c = 1, b = static_cast<int>(g->TomboHazaiRepeat), a = 0;
    if (IDAuthenticating()) {
        c = 0, b = -1, a = -1;
    } else if (IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0) {
        c = 1, b = 1, a = 0;
    } else if (g->TomboRepeatType == 0 || g->TomboRepeatType == 2) {
        // The origin decides which count comes first. With 3 across and 4 up, a left-bottom origin
        // sends 3, 4 and the others 4, 3.
        const bool lb = IsGlobalValueLeftBottomOrigin();
        c = static_cast<int>(g->TomboRepeatType);
        b = static_cast<int>(lb ? g->TomboWidthRepeat : g->TomboHeightRepeat);
        a = static_cast<int>(lb ? g->TomboHeightRepeat : g->TomboWidthRepeat);
    }
    // ZRL3c builds its own repeat command, and c, b and a go unused. Elsewhere a rectangle cut
    // outside the repeat mode sends no repeat row.
    if (IsGlobalValueZRL3c()) QVException(PlotTomboRepeatForKTW(17));
    else if (!(IsStateTomboRectCut() && !g->TomboReverseCutRepeatMode)) Send(FormatCommand(16, c, b, a));
}

void Header(const AIRealMatrix* matrix, float s) {
    if (IsModelAutoRemote() && !gPlotJob.CutPreview && !gPlotJob.IDCutOutput) SendBinary(kCommandAutoRemote);
    // In tile mode only the first tile sends the start and only the last one the end in Trailer,
    // so the pair encloses the whole run of tiles.
    if (IsModelPrintCut() && (!TileMode() || IsTileFirst())) SendBinary(kCommandPrintCutStart);
    // An ID cut output sends the job ID regardless of preview and file output. Other jobs leave it
    // out for a preview, and for a file unless the model's option allows it.
    if (IsModelJobID() && IsGlobalValueLANPortType() && !EdgeBack() &&
        (gPlotJob.IDCutOutput ||
         (!gPlotJob.CutPreview && (!gPlotJob.FileOutput || g->Model.JobIDOption.JobIDFileOutput))))
        QVException(JobIDCommandOut());
    if (!(EdgeReverseBack() && IsGlobalValueZRL3c())) Send(CommandTbl(IsStateTrace() ? 1 : 0));
    // The back pass skips this row and the front pass skips its counterpart in Trailer, so the
    // vacuum is not switched between the two passes.
    if (IsModelBeforeVacuumOn() && g->BeforeVacuumOn && !ReverseBack()) Send(FormatCommand(108, 1, 1));
    if (!MarkMode() && IsGlobalValueZRL3c() && g->EdgeDetFlag)
        EdgeDetection(gPlotJob.ObjectWidth + g->ObjectHOrigin, gPlotJob.ObjectHeight + g->ObjectVOrigin, s);
    if (IsStateCutRangeCheck() && g->CutRangeCheckFlag && gPlotJob.CutRangeValid)
        Send(FormatCommand(3, static_cast<double>(gPlotJob.CutRangeMinX), static_cast<double>(gPlotJob.CutRangeMinY),
                           static_cast<double>(gPlotJob.CutRangeMaxX), static_cast<double>(gPlotJob.CutRangeMaxY),
                           std::strcmp(g->CutRangeCheckType, "<kPPCutRangeCheckType4ptText>") == 0 ? 4 : 2));
    if (IsStateLongXDivisionCut() && g->LongXDivisionCut)
        Send(FormatCommand(76, g->LongXDivisionCutDivLeng * kMmPerPoint, g->LongXDivisionCutCrossCutLeng * kMmPerPoint,
                           g->LongXDivisionCutOriginRenewal ? 1 : 0));
    // The sheet is fed once, before the first tile, by the tile feed size; without tiles the
    // height of the object is used.
    if (IsStateSheetFeed() && g->SheetFeed && (!TileMode() || IsTileFirst())) {
        const float feed = TileMode() ? GetTileFeedSize() : gPlotJob.ObjectHeight;
        Send(FormatCommand(28, (feed + g->ObjectVOrigin) * kMmPerPoint));
    }
    if (!IsModelFlatBed() && IsModelRepeatTombo() && MarkMode()) Send(CommandTbl(2));
    if (MarkMode()) {
        // For these two series the cut condition has to go out ahead of the mark rows.
        if (std::strcmp(g->Plotter, "<kVRQMSeries>") == 0 || std::strcmp(g->Plotter, "<kVRQMIISeries>") == 0) {
            std::string condition;
            QVException(MakeCutConditionCommand(nullptr, 0, condition));
            Send(condition);
        }
        MarkHeader(matrix, s);
    }
    // A setting that does not apply is sent as 0 rather than left out. Trailer closes this with
    // row 38 under the same condition.
    if (!TileMode() && IsModelAutoCut() && IsGlobalValueZRL2c())
        Send(FormatCommand(36, IsStateAutoCut() ? static_cast<int>(g->AutoCut) : 0,
                           IsModelDetailCut() ? static_cast<int>(g->AutoCutLineCut) : 0));
    if (IsStateTomboBottomCut() && g->TomboReverseCutRepeatMode) Send(FormatCommand(73, 1, 1));
}

void Trailer() {
    // A bottom cut in the repeat mode has already sent row 73 in the header and still ends with
    // 72, 2 here; a rectangle cut chooses between 73 and 72.
    if (IsStateTomboRectCut()) Send(g->TomboReverseCutRepeatMode ? FormatCommand(73, 1, 0) : FormatCommand(72, 1));
    else if (IsStateTomboBottomCut()) Send(FormatCommand(72, 2));
    // Separated areas are left out. The two inner tests also require mark mode, so nothing is sent
    // without it.
    if (g->TomboReverseMode && (IsModelIDCutReverseTombo() || IsModelCameraOption()) && IsGlobalValueTomboTab() &&
        !(IsStatePlotSeparationTombo() && g->Tombo.TomboSepAreaCount > 0)) {
        if (ReverseBack()) Send(FormatCommand(72, 2));
        else if (ReverseFront())
            Send(IsGlobalValueZRL3c() ? FormatCommand(73, 1, g->MediaRotateType ? 11 : 10) : FormatCommand(72, 1));
    }
    if (MarkMode() && IsModelRepeatTombo()) MarkRepeat();
    // The head move is skipped when an automatic cut is active.
    if (MarkMode() && IsModelPrintCut() && IsStateOriginRenewal() && g->HeadMoveOriginRenewal &&
        !(IsStateAutoCut() && g->AutoCut))
        QVException(PlotHeadMoveTomboRecognition());
    if (!TileMode() && IsModelAutoCut() && IsGlobalValueZRL2c()) Send(CommandTbl(38));
    if (IsModelAfterVacuumOff() && g->AfterVacuumOff && !ReverseFront()) Send(FormatCommand(108, 0, 0));
    if (IsModelPrintCut() && (!TileMode() || IsTileLast())) SendBinary(kCommandPrintCutEnd);
    if (IsGlobalValueG_Code()) Send(CommandTbl(111));
}

}  // namespace

// Only whether the list is empty is passed on; PlotPlot takes no argument and finds its paths
// elsewhere.
int32_t PlotArt(const AIRealMatrix* matrix, const SortList& list) { return PlotArt(matrix, !list.empty()); }

int32_t PlotArt(const AIRealMatrix* matrix, bool paths) {
    bool portOpen = false;
    const int32_t result = QVGuard([&] {
        const float s = GetStepSize();
        // The arcs are joined before the port opens, so a failure here leaves the plotter
        // untouched.
        if (IsGlobalValueArcApproximation() && paths && !IsStateTomboRectCut()) QVException(JoinArcCommand());
        QVException(PortOpen());
        portOpen = true;
        // Clearing has to come before SendStart, or remains of an earlier job could go out ahead
        // of this one.
        WriteBufferClear();
        QVException(SendStart(0));
        Header(matrix, s);
        // A range check job draws the range even without paths. A rectangle cut sends no geometry,
        // only header and trailer.
        if (gPlotJob.CutRangeCheck) PlotPlotCutRange();
        else if (paths && !IsStateTomboRectCut()) PlotPlot();
        Trailer();
        QVException(PlotDataOut(0, nullptr, 0));
        QVException(SendEnd());
    });
    // A plotter that did not take the bytes fails a job that wrote them all.
    const int32_t closed = portOpen ? PortClose() : 0;
    // The first error wins; the result of the close counts only when everything before it
    // succeeded.
    return result != 0 ? result : closed;
}
