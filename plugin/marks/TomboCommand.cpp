/*
 * Runs the registration-mark command from selection to finished marks. WriteTombo takes the single
 * selected rectangle, records its size in g->Tombo, runs the dialog that suits the model, tests
 * the area that would remain and then draws. The steps share g->Tombo, so their order matters: the
 * dialog and the area check both read the size GetRectSize stored. Each helper returns a code from
 * its own guard, and WriteTombo raises it again to end the run.
 */
#include "marks/TomboCommand.h"

#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "marks/CuttingLayer.h"
#include "plot/MarkSuites.h"
#include "marks/TomboDialog.h"
#include "marks/TomboGeometry.h"
#include "core/SettingPredicates.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <cmath>

using namespace marks;

// Accepts any axis-parallel rectangle, not just squares. Coordinates are compared exactly, so a
// slightly rotated one fails. Host errors are raised, so call it inside a guard.
bool IsThisSquarePath(AIArtHandle art) {
    AIBoolean closed = false;
    int32_t count = 0;
    Check(Path().GetPathClosed(art, &closed));
    Check(Path().GetPathSegmentCount(art, &count));
    if (!closed || count != 4) return false;
    AIPathSegment s[4] = {};
    Check(Path().GetPathSegments(art, 0, 4, s));
    // Each handle must sit on its anchor, which makes every side straight.
    for (const AIPathSegment& seg : s)
        if (seg.in.h != seg.p.h || seg.in.v != seg.p.v || seg.out.h != seg.p.h || seg.out.v != seg.p.v) return false;
    // The modulo pairs the last corner with the first, so the closing side is tested too.
    for (int i = 0; i < 4; ++i) {
        const AIRealPoint a = s[i].p, b = s[(i + 1) % 4].p;
        if (a.v != b.v && a.h != b.h) return false;
    }
    return true;
}

int32_t GetTargetPath(AIArtHandle* art) {
    return QVGuard([&] {
        AIArtSet set = nullptr;
        Check(ArtSets().NewArtSet(&set));
        const AIArtSpec spec{kPathArt, kArtSelected, kArtSelected};
        size_t count = 0;
        AIArtHandle found = nullptr;
        // Errors are held in e until the set is disposed, so a failing call cannot leak it.
        SPErr e = ArtSets().MatchingArtSet(&spec, 1, set);
        if (!e) e = ArtSets().CountArtSet(set, &count);
        if (!e && count == 1) e = ArtSets().IndexArtSet(set, 0, &found);
        ArtSets().DisposeArtSet(&set);
        Check(e);
        if (count != 1 || !IsThisSquarePath(found)) {
            // The user has been told why, and the cancel code keeps WriteTombo from showing a
            // second alert.
            Message(kCanNotTomboCreateMsg);
            QVException(kQVUserCanceledErr);
        }
        *art = found;
    });
}

int32_t GetRectSize(AIArtHandle art, double* width, double* height) {
    return QVGuard([&] {
        AIPathSegment s[4] = {};
        // Corners 0 and 2 are diagonal, so (100,50) and (300,200) give 200 by 150 in whichever
        // direction the path was drawn.
        Check(Path().GetPathSegments(art, 0, 4, s));
        *width = std::fabs(static_cast<float>(s[2].p.h - s[0].p.h));
        *height = std::fabs(static_cast<float>(s[2].p.v - s[0].p.v));
        g->Tombo.TomboTargetWidth = *width;
        g->Tombo.TomboTargetHeight = *height;
    });
}

bool MinimumTomboAreaCheck() {
    const TomboParams& t = g->Tombo;
    const bool applies = (IsModelIDAuthenticateTombo() && IsGlobalValueZRL2c() && t.TomboPatternInfo) ||
                         IsModelSquareTombo() || IsModelBottomCutTombo() ||
                         (IsModelMidReviseTombo() && t.TomboMidRevise);
    if (!applies) return true;
    float w = static_cast<float>(t.TomboTargetWidth), h = static_cast<float>(t.TomboTargetHeight);
    // Margins come off before the division: 300 by 200 with shape 0 and size 20 leaves 260 by 160,
    // and two parts across the width leave 130 by 160.
    if (t.TomboShape == 0) {
        w -= 2 * t.TomboSize;
        h -= 2 * t.TomboSize;
    }
    if (IsStateWriteSeparationTombo()) {
        if (t.TomboSeparation && t.TomboSeparationCount > 0) {
            if (t.TomboSepDirection) w /= t.TomboSeparationCount;
            else h /= t.TomboSeparationCount;
        }
        if (IsModelSquareTombo() && t.TomboShape == 2) {
            w -= t.TomboSquareSize;
            h -= t.TomboSquareSize;
        }
    }
    if (IsModelMidReviseTombo() && t.TomboMidRevise && t.TomboMidSeparationCount > 0) {
        if (t.TomboMidSepDirection) w /= t.TomboMidSeparationCount;
        else h /= t.TomboMidSeparationCount;
    }
    return t.BoundboxSizeMin <= w && t.BoundboxSizeMin <= h;
}

// Copies the selection, so the rectangle must still exist and be selected when this runs.
int32_t MakeTomboFrame(AIArtHandle) {
    return QVGuard([&] {
        char name[256] = {};
        CnvStrCpy(name, sizeof name, "<kFrameLayerName>");
        AILayerHandle layer = nullptr;
        Check(MakeCuttingLayer(name, true, &layer));
        Check(CopySelectedArtToLayer(layer));
        Check(SetExtractFrameStyle());
    });
}

TomboDialogVariant ChooseTomboDialog() {
    const auto& type = g->Model.TomboType;
    const int16_t def = g->Tombo.DefaultTomboType;
    // The first match wins: the camera case has to precede the plain three-type case, which would
    // otherwise catch it.
    if (type.SquareTombo && type.OutTombo && type.InTombo && IsModelCameraOption())
        return {40, KTWSqInOutTomboDlgInitProc};
    if (type.SquareTombo && type.OutTombo && type.InTombo) return {18, SquareInOutTomboDlgInitProc};
    if (type.SquareTombo && type.OutTombo && !type.InTombo && def == 2) return {17, SquareTomboDlgInitProc};
    if (!type.SquareTombo && type.OutTombo && type.InTombo && def == 1 && IsModelFlatBed())
        return {16, KTInOutTomboDlgInitProc};
    if (type.GravoCameraTombo) return {39, GravoCameraTomboDlgInitProc};
    if (type.GravoTombo) return {38, GravoTomboDlgInitProc};
    return {15, InOutTomboDlgInitProc};
}

int32_t WriteTombo(AIMenuMessage*) {
    if (!g) return kBadParameterErr;
    bool changed = false;
    const int32_t code = QVGuard([&] {
        const bool inches = sADMBasic && sADMBasic->GetAppUnits(0) == kADMInchUnits;
        AIArtHandle art = nullptr;
        Check(GetTargetPath(&art));
        double w = 0, h = 0;
        Check(GetRectSize(art, &w, &h));
        const TomboDialogVariant variant = ChooseTomboDialog();
        if (RunTomboDialog(variant) != 1) QVException(kQVUserCanceledErr);
        if (!MinimumTomboAreaCheck()) {
            if (g->Tombo.BoundboxSizeMin < MillimetresF(50))
                Message3(inches ? kTomboAreaCautionInchMsg : kTomboAreaCautionMsg);
            else Message3(inches ? kTomboIDAreaCautionInchMsg : kTomboIDAreaCautionMsg);
            QVException(kQVUserCanceledErr);
        }
        // Set before drawing starts, so a failure halfway through is undone, while a cancel before
        // this point leaves the undo state alone.
        changed = true;
        Check(MakeTombo(art));
        if (IsModelTomboAddRectangleLine() && g->Tombo.TomboMakeFrame) Check(MakeTomboFrame(art));
        // The source rectangle goes last because MakeTombo and the frame copy still need it.
        Check(Art().DisposeArt(art));
    });
    if (code && changed) {
        // No half-built marks, layer or frame stay behind.
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code;
}
