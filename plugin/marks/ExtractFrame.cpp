/*
 * Builds the frame in stages that hand work on through the host's selection: the selected art is
 * copied to a new layer, reduced to outlines, united, offset, united again and styled.
 * ExtractFrameMain drives the stages and opens the dialog partway, once the copy has been
 * prepared. The dialog and the stages share the ExtractFrame settings in g: the OK handler writes
 * them, and the steps after the dialog read them. The stages rely on the selection left before
 * them, so their order matters. A failure or a cancel undoes the document changes.
 */
#include "marks/ExtractFrame.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/PathOperations.h"
#include "core/Preferences.h"
#include "core/Progress.h"
#include "marks/CuttingLayer.h"
#include "plot/MarkSuites.h"
#include "marks/PileRecognite.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstring>

using namespace marks;

namespace {
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define CHECK kADMTextCheckBoxType
#define POPUP kADMPopupListType
#define SPIN kADMSpinEditType
}  // namespace

// Item 1 is the answer ExtractFrameMain accepts, and item 6 with its label 9 is the pair the join
// popup switches on and off. Renumbering an item means changing the handlers too.
extern const DialogItemRecord sExtractFrameDlg[] = {
    {1, 190, 13, 80, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 190, 43, 80, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 95, 14, 80, 18, SPIN, 0, "", 0, 0},
    {4, 95, 43, 92, 24, POPUP, 0, "", 0, 0},  // wider than the spin edits: GTK popups need room for their arrow
    {6, 95, 74, 80, 18, SPIN, 0, "", 0, 0},
    {5, 40, 109, 200, 16, CHECK, 0, "<kExtractFrameInsideCheckBox>", 0, 1},
    {7, 5, 15, 85, 16, STATIC, 0, "<kExtractFrameOffsetText>", 0, 0},
    {8, 5, 45, 85, 16, STATIC, 0, "<kExtractFrameJoinsText>", 0, 0},
    {9, 5, 75, 85, 16, STATIC, 0, "<kExtractFrameMiterLimitText>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef CHECK
#undef POPUP
#undef SPIN

namespace {

// Both spin edits take -16000 to 16000, so a negative offset can be entered as well.
constexpr float kSpinLimit = 16000;

using dlgitem::Item;

void Spin(ADMDialogRef d, int32_t id, int32_t units, float value) {
    dlgitem::SetSpin(d, id, units, -kSpinLimit, kSpinLimit, value);
}

// The join's tag from the popup's shown text.
const char* JoinTag(ADMItemRef popup) {
    // Static because the text itself is returned when the language section has no tag for it. The
    // next call overwrites it, so callers compare or copy the result at once.
    static char text[256];
    text[0] = '\0';
    sADMItem->GetText(popup, text, sizeof text);
    const char* tag = Msg2Tag("[SHADOW_DIALOG]", text);
    return tag ? tag : text;
}

}  // namespace

ADMErr ExtractFrameDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, 34);
        Spin(d, 3, dlgitem::RulerUnits(), g->ExtractFrameOffset);
        Spin(d, 6, kADMNoUnits, g->ExtractFrameMiterLimit);
        QVException(PopupInit(d, 4, g->ExtractFrameJoin, 172, true));
        if (ADMItemRef inside = Item(d, 5)) sADMItem->SetBooleanValue(inside, g->ExtractFrameInside);
        if (ADMItemRef ok = Item(d, 1)) sADMItem->SetNotifyProc(ok, ExtractFrameOKNotifyProc);
        if (ADMItemRef popup = Item(d, 4)) {
            sADMItem->SetNotifyProc(popup, ExtractFramePopupNotifyProc);
            // Runs the popup handler once by hand, so that the miter limit starts enabled or
            // disabled to match the stored join. The handler must be set and the popup filled
            // before this.
            sADMItem->SendNotify(popup, kADMUserChangedNotifier);
        }
    });
    if (code) ErrorAlert(code, true);
    return code;
}

void ExtractFramePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const bool miter = std::strcmp(JoinTag(item), "<kMiterJoinType>") == 0;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The miter limit and its label only matter for the miter join.
    for (int32_t id : {6, 9})
        if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, miter);
}

// The only place the dialog's values reach g; leaving the dialog by Cancel therefore keeps the
// earlier settings.
void ExtractFrameOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        if (ADMItemRef i = Item(d, 3)) g->ExtractFrameOffset = sADMItem->GetFloatValue(i);
        if (ADMItemRef i = Item(d, 6)) g->ExtractFrameMiterLimit = sADMItem->GetFloatValue(i);
        if (ADMItemRef i = Item(d, 5)) g->ExtractFrameInside = sADMItem->GetBooleanValue(i);
        if (ADMItemRef i = Item(d, 4)) {
            // strncpy leaves no terminator when the tag fills the buffer, so the last byte is set
            // by hand.
            std::strncpy(g->ExtractFrameJoin, JoinTag(i), sizeof g->ExtractFrameJoin - 1);
            g->ExtractFrameJoin[sizeof g->ExtractFrameJoin - 1] = '\0';
        }
        // g already holds the new values here: if one write fails, the later ones are skipped but
        // g keeps the choice.
        QVException(PutFloatPreference("ExtractFrameOffset", g->ExtractFrameOffset));
        QVException(PutStringPreference("ExtractFrameJoin", g->ExtractFrameJoin));
        QVException(PutFloatPreference("ExtractFrameMiterLimit", g->ExtractFrameMiterLimit));
        QVException(PutBooleanPreference("ExtractFrameInside", g->ExtractFrameInside));
    });
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

int32_t ExtractFrameMain() {
    AIArtSet remembered = nullptr;
    const int32_t code = QVGuard([&] {
        // Six steps for a frame without the inside option: two in PileRecogniteProcess, two before
        // the offset and two after it.
        ProgressCountSet(6);
        Check(DeselectNoFillAndStrokePath());
        char base[256] = {};
        CnvStrCpy(base, sizeof base, "<kFrameLayerName>");
        AILayerHandle layer = nullptr;
        Check(MakeCuttingLayer(base, false, &layer));
        Check(CopySelectedArtToLayer(layer));
        Check(PileRecogniteProcess(false, true));
        // The dialog waits for the user: no progress stays up behind it.
        CloseProgress();
        const int32_t answer = sADMDialog->Modal(g->PluginRef, "Trevani Extract Frame Dialog", 16077, 0,
                                                 ExtractFrameDlgInitProc, nullptr, 0);
        // Cancel is raised as an error to leave the guard. The layer and the copied art already
        // exist by now, and the undo below takes them away.
        if (answer != 1) QVException(kQVUserCanceledErr);
        // PileRecogniteProcess leaves unpainted paths in place when called with raster set, so
        // they are removed here for the inside case.
        if (g->ExtractFrameInside) Check(DeleteNullPath());
        ProgressTextUpdate();
        Check(PathUnite());
        int32_t count = 0;
        // Remembers the united shapes before the offset, so that RemoveArt can delete these
        // sources afterwards and leave the offset result.
        Check(GetSelectedArt(&remembered, &count));
        ProgressTextUpdate();
        Check(PathOffsetAction(g->ExtractFrameJoin, g->ExtractFrameOffset, g->ExtractFrameMiterLimit));
        Check(RemoveArt(remembered));
        Check(RenewalSelectState());
        if (!g->ExtractFrameInside) {
            // Once released, a hole is a path of its own and the unite merges it into the shape
            // around it, which leaves outer contours only. The second round does the same for
            // compound paths still on the layer after the first unite.
            Check(ReleaseCompound());
            ProgressTextUpdate();
            Check(PathUnite());
            Check(SelectArtInLayer(layer));
            Check(ReleaseCompound());
            ProgressTextUpdate();
            Check(PathUnite());
        } else {
            ProgressTextUpdate();
            Check(PathUnite());
            Check(SelectArtInLayer(layer));
        }
        Check(SetExtractFrameStyle());
    });
    // Cleanup stands outside the guard so that it also runs after a failure; the set is still null
    // if the run stopped before it was filled.
    DisposeArtSet(&remembered);
    CloseProgress();
    if (code != kQVNoErr) {
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    return code;
}
