// The export commands' frame around their dialogs. The export works on the
// live document (layers deleted, art unlocked and recoloured, layers of its
// own added) and the host's undo takes all of it back before the command
// ends, however it ends; the layer flags and the selection are then put back
// from what was read before the first change.
#include "export/ExportCommand.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/ArtPreparation.h"
#include "export/ExportSuites.h"
#include "plot/ArtSelector.h"
#include "toolkit/WxSuites.h"

#include <AIArtSet.h>

#include <vector>

using namespace exports;

namespace {

// Wraps a modal export dialog between a pass that opens up the document and one that takes it
// back. RunExportCommand drives the rest: going down the layers, it reads each one's flags into
// saved, sends the layer through DataAccessControl and SetSubLayerPrinted, then outlines text and
// shows the dialog. A host call that fails inside a guard is raised by Check and comes out of
// QVGuard as a code, which the caller may raise again. The steps after the guard therefore run on
// success and failure alike.
struct LayerFlags {
    AIBoolean visible = true, preview = true, editable = true, printed = true, isTemplate = false;
};

LayerFlags ReadFlags(AILayerHandle layer) {
    LayerFlags f;
    Check(Layers().GetLayerVisible(layer, &f.visible));
    Check(Layers().GetLayerPreview(layer, &f.preview));
    Check(Layers().GetLayerEditable(layer, &f.editable));
    Check(Layers().GetLayerPrinted(layer, &f.printed));
    Check(Layers().GetLayerIsTemplate(layer, &f.isTemplate));
    return f;
}

// Host errors are not raised here, unlike in ReadFlags: the restore loop runs outside a guard, and
// one refused flag must not keep the others from being set.
void WriteFlags(AILayerHandle layer, const LayerFlags& f) {
    Layers().SetLayerVisible(layer, f.visible);
    Layers().SetLayerPreview(layer, f.preview);
    Layers().SetLayerEditable(layer, f.editable);
    Layers().SetLayerPrinted(layer, f.printed);
    Layers().SetLayerIsTemplate(layer, f.isTemplate);
}

// The layer's root group does not count as art. An empty layer still has that root, but its first
// child is null, so the answer is false.
bool LayerHasArt(AILayerHandle layer) {
    AIArtHandle root = nullptr, child = nullptr;
    Check(Art().GetFirstArtOfLayer(layer, &root));
    Check(Art().GetArtFirstChild(root, &child));
    return child != nullptr;
}

// Every art object of a layer, in the host's order.
std::vector<AIArtHandle> LayerArt(AILayerHandle layer) {
    AIArtSet set = nullptr;
    Check(ArtSets().NewArtSet(&set));
    std::vector<AIArtHandle> arts;
    // The guard holds an error back until the set has been disposed; raising it straight from the
    // loop would leak the set.
    const int32_t code = QVGuard([&] {
        Check(ArtSets().LayerArtSet(layer, set));
        size_t count = 0;
        Check(ArtSets().CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle a = nullptr;
            Check(ArtSets().IndexArtSet(set, i, &a));
            arts.push_back(a);
        }
    });
    ArtSets().DisposeArtSet(&set);
    Check(code);
    return arts;
}

// A group that is another layer's (a sublayer) made printable.
void PrintSublayer(AILayerHandle layer, AIArtHandle art) {
    int16_t type = 0;
    Check(Art().GetArtType(art, &type));
    if (type != kGroupArt) return;
    AILayerHandle of = nullptr;
    Check(Art().GetLayerOfArt(art, &of));
    if (of && of != layer) Check(Layers().SetLayerPrinted(of, true));
}

}  // namespace

int32_t DataAccessControl(AILayerHandle layer, bool* deleted) {
    if (deleted) *deleted = false;
    return QVGuard([&] {
        AIBoolean visible = true;
        Check(Layers().GetLayerVisible(layer, &visible));
        if (!visible) {
            int32_t count = 0;
            Check(Layers().CountLayers(&count));
            // The count is taken afresh on each call, so earlier deletions are seen. With two
            // layers, both hidden, index 1 is deleted, the count falls to 1 and index 0 raises the
            // error.
            if (count <= 1) QVException(kQVNoData2Err);
            Check(Layers().DeleteLayer(layer));
            if (deleted) *deleted = true;
            return;
        }
        Check(Layers().SetLayerEditable(layer, true));
        Check(Layers().SetLayerPreview(layer, true));
        for (AIArtHandle art : LayerArt(layer)) {
            // Children of art deleted earlier in this walk are gone.
            AIBoolean valid = false;
            Check(Art().ValidArt(art, &valid));
            if (!valid) continue;
            PrintSublayer(layer, art);
            int32_t attr = 0;
            Check(Art().GetArtUserAttr(art, kArtLocked | kArtHidden, &attr));
            // Hidden is tested first, so art that is both hidden and locked is deleted, not
            // unlocked.
            if (attr & kArtHidden) Check(Art().DisposeArt(art));
            else if (attr & kArtLocked) Check(Art().SetArtUserAttr(art, kArtLocked, 0));
        }
        Check(RenewalSelectState());
        Check(DeselectAll());
    });
}

int32_t PrintSublayersOf(AILayerHandle layer) {
    return QVGuard([&] {
        for (AIArtHandle art : LayerArt(layer)) PrintSublayer(layer, art);
    });
}

int32_t SetSubLayerPrinted(AILayerHandle layer) {
    return QVGuard([&] {
        Check(PrintSublayersOf(layer));
        Check(RenewalSelectState());
        Check(DeselectAll());
    });
}

int32_t KeepShownLayersPrinted() {
    return QVGuard([&] {
        int32_t count = 0;
        Check(Layers().CountLayers(&count));
        // Downwards: deleting a layer leaves the lower indexes valid.
        for (int32_t i = count - 1; i >= 0; --i) {
            AILayerHandle layer = nullptr;
            Check(Layers().GetNthLayer(i, &layer));
            AIBoolean visible = false;
            Check(Layers().GetLayerVisible(layer, &visible));
            if (visible) Check(SetSubLayerPrinted(layer));
            else Check(Layers().DeleteLayer(layer));
        }
    });
}

// The handle is only compared, never handed to the host, so one whose layer has been deleted may
// be asked about. A missing suite or a failed count answers false.
bool IsValidLayer(AILayerHandle layer) {
    int32_t count = 0;
    if (!sAILayer || sAILayer->CountLayers(&count) != kNoErr) return false;
    for (int32_t i = 0; i < count; ++i) {
        AILayerHandle l = nullptr;
        if (sAILayer->GetNthLayer(i, &l) == kNoErr && l == layer) return true;
    }
    return false;
}

int32_t RunExportCommand(const ExportDialogRun& run) {
    std::vector<LayerFlags> saved;
    AIArtSet selection = nullptr;
    AILayerHandle current = nullptr;
    bool selectionSaved = false;
    const int32_t code = QVGuard([&] {
        int32_t selected = 0;
        Check(GetSelectedArt(&selection, &selected));
        // Stays false when the selection could not be read; the clean-up then leaves the selection
        // alone instead of replacing it with nothing.
        selectionSaved = true;
        Check(Layers().GetCurrentLayer(&current));
        int32_t count = 0;
        Check(Layers().CountLayers(&count));
        saved.resize(static_cast<size_t>(count));
        bool art = false;
        // Downwards: deleting a hidden layer leaves the lower indexes valid.
        for (int32_t i = count - 1; i >= 0; --i) {
            AILayerHandle layer = nullptr;
            Check(Layers().GetNthLayer(i, &layer));
            saved[static_cast<size_t>(i)] = ReadFlags(layer);
            bool deleted = false;
            Check(DataAccessControl(layer, &deleted));
            if (deleted) continue;
            Check(SetSubLayerPrinted(layer));
            // Asked after DataAccessControl has deleted the hidden art, so a layer holding nothing
            // else counts as empty. Once one layer with art is found, the rest are not asked.
            if (!art && saved[static_cast<size_t>(i)].visible) art = LayerHasArt(layer);
        }
        if (!art) QVException(kQVNoData2Err);
        Check(OutlineOfText(false));
        // The result of Modal is not looked at, so afterDialog runs however the dialog was closed.
        sADMDialog->Modal(g->PluginRef, run.name, run.resource, 0, run.init, nullptr, 0);
        if (run.afterDialog) run.afterDialog();
    });
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
    // Also reached when an error came before the dialog opened, so freeRecords has to cope with
    // records that were never filled.
    if (run.freeRecords) run.freeRecords();
    if (current && sAILayer) sAILayer->SetCurrentLayer(current);
    // The undo has to come before the flags and the selection are written, because it would take
    // those back as well. It also returns deleted layers to their places, which lets saved be
    // matched by index below.
    if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    if (selectionSaved) {
        RenewalSelectState();
        DeselectAll();
        ReselectArt(selection);
    }
    DisposeArtSet(&selection);
    int32_t count = 0;
    if (sAILayer && sAILayer->CountLayers(&count) == kNoErr)
        for (int32_t i = 0; i < count && i < static_cast<int32_t>(saved.size()); ++i) {
            AILayerHandle layer = nullptr;
            if (sAILayer->GetNthLayer(i, &layer) == kNoErr) WriteFlags(layer, saved[static_cast<size_t>(i)]);
        }
    return code;
}
