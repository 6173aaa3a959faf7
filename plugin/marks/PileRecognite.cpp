/*
 * Turns the selected art into outlined, merged paths, either as a command of its own or as the
 * first half of frame extraction. PileRecogniteProcess expands styles, plug-in art and text,
 * checks and filters what is left, then outlines and merges it. The helpers work on the current
 * selection, which carries the result from step to step. The progress counter is shared, so a
 * caller sets the number of steps with ProgressCountSet before the process runs.
 */
#include "marks/PileRecognite.h"

#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Language.h"
#include "plot/PathOperations.h"
#include "core/Progress.h"
#include "plot/ArtPreparation.h"
#include "plot/MarkSuites.h"
#include "plot/ArtSelector.h"

#include <cstdio>
#include <vector>

using namespace marks;

namespace {

// The count goes up before it is shown: after ProgressCountSet(2), the two updates in
// PileRecogniteProcess show (1 / 2) and (2 / 2).
int16_t sProgressNumerator = 0;
int16_t sProgressDenominator = 0;

// Copies the handles into a list of its own, so that callers can delete or deselect art while they
// walk it.
std::vector<AIArtHandle> SelectedArt() {
    AIArtHandle* arts = nullptr;
    int32_t count = 0;
    Check(Art().GetSelectedArt(&arts, &count));
    return std::vector<AIArtHandle>(arts, arts + count);
}

int16_t Type(AIArtHandle art) {
    int16_t type = 0;
    Check(Art().GetArtType(art, &type));
    return type;
}

// A handle in a copied list may have gone by the time a loop reaches it; a failed query counts as
// not valid.
bool Valid(AIArtHandle art) {
    AIBoolean valid = false;
    return Art().ValidArt(art, &valid) == kNoErr && valid;
}

// A path that shows nothing and cuts nothing.
bool NullPath(AIArtHandle art) {
    if (Type(art) != kPathArt) return false;
    AIPathStyle style{};
    Check(Styles().GetPathStyle(art, &style));
    return !style.fillPaint && !style.strokePaint && !style.clip;
}

}  // namespace

void ProgressCountSet(int16_t steps) {
    sProgressNumerator = 0;
    sProgressDenominator = steps;
}

void ProgressTextUpdate() {
    ++sProgressNumerator;
    char text[512];
    std::snprintf(text, sizeof text, "%s (%d / %d) ", Tag2Msg("<kProgressTextShori>"), sProgressNumerator,
                  sProgressDenominator);
    SetProgressText(text);
}

int32_t DeleteNullPath() {
    return QVGuard([&] {
        for (AIArtHandle art : SelectedArt())
            if (Valid(art) && NullPath(art)) Check(Art().DisposeArt(art));
    });
}

// Keeps the unpainted paths in the document but out of the steps that follow; DeleteNullPath
// removes them instead.
int32_t DeselectNoFillAndStrokePath() {
    return QVGuard([&] {
        for (AIArtHandle art : SelectedArt())
            if (Valid(art) && NullPath(art)) Check(Art().SetArtUserAttr(art, kArtSelected, 0));
    });
}

// Replaces each placed or raster image with a rectangle over its bounds, and deletes unknown,
// mystery and mesh art. Other types stay as they are.
int32_t ConvertPathFromRaster() {
    return QVGuard([&] {
        for (AIArtHandle art : SelectedArt()) {
            if (!Valid(art)) continue;
            const int16_t type = Type(art);
            if (type == kUnknownArt || type == kMysteryPathArt || type == kMeshArt) {
                Check(Art().DisposeArt(art));
                continue;
            }
            if (type != kPlacedArt && type != kRasterArt) continue;
            AIRealRect box{};
            Check(Art().GetArtBounds(art, &box));
            AIArtHandle rect = nullptr;
            Check(Art().NewArt(kPathArt, kPlaceAbove, art, &rect));
            const AIRealPoint corners[4] = {
                {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
            AIPathSegment segs[4];
            // Both direction points lie on the anchor, which makes the sides straight.
            for (int i = 0; i < 4; ++i) segs[i] = {corners[i], corners[i], corners[i], 1};
            Check(Path().InsertPathSegments(rect, 0, 4, segs));
            Check(Path().SetPathClosed(rect, true));
            AIPathStyle style{};
            // The fill also keeps NullPath from taking the rectangle for an empty path and
            // deselecting it later.
            style.fillPaint = true;
            style.fill.color.kind = kGrayColor;
            style.fill.color.c.g.gray = 0.0;
            style.strokePaint = false;
            style.stroke.color.kind = kNoneColor;
            Check(Styles().SetPathStyle(rect, &style));
            // Selected in place of the image, or the following steps would pass it by. The image
            // goes last because the rectangle was placed relative to it.
            Check(Art().SetArtUserAttr(rect, kArtSelected, kArtSelected));
            Check(Art().DisposeArt(art));
        }
    });
}

int32_t PileRecogniteProcess(bool strict, bool raster) {
    return QVGuard([&] {
        Check(ExpandArtStyle(true));
        // Starts at 1 to run at least once, and repeats until a pass expands nothing, as expanded
        // art may hold more plug-in art.
        for (int32_t expanded = 1; expanded > 0;) Check(ExpandPluginArt(true, &expanded));
        Check(ExpandArtStyle(true));
        Check(OutlineOfText(true));
        // Comes before the check for impossible art, so images have already become rectangles by
        // then.
        if (raster) Check(ConvertPathFromRaster());
        Check(CheckImpossibleArt(strict));
        Check(ClippingManagement(true));
        Check(DeselectNoFillAndStrokePath());
        if (GetSelectedPathCount() == 0) {
            Message(kPathNotSelectMsg);
            // The user has just seen the message; the cancel code makes the callers undo without a
            // second alert.
            QVException(kQVUserCanceledErr);
        }
        ProgressTextUpdate();
        Check(PathOutline());
        ProgressTextUpdate();
        Check(PathMerge());
        if (!raster) Check(DeleteNullPath());
    });
}

int32_t PileRecognite() {
    const int32_t code = QVGuard([&] {
        ProgressCountSet(2);
        Check(PileRecogniteProcess(true, false));
    });
    CloseProgress();
    if (code != kQVNoErr) {
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    return code;
}
