// Bringing the model's preset layers into the document. Titles are compared
// exactly, so "a" never stands for a listed "A".
#include "conditions/PresetLayers.h"

#include "conditions/CallRavlin.h"
#include "conditions/PresetFolders.h"
#include "conditions/PresetListJson.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"

#include <string>

// The existence test comes first because LoadLayerListJson answers a missing file and a malformed
// one with the same kQVUnknownErr.
int32_t SetupLayerListSet(PresetLayerListSet* list) {
    std::string path;
    if (int32_t err = GetLayerListJsonFilePath(path)) return err;
    if (!ExistFile(path.c_str())) return kQVPresetLayerListNotFoundErr;
    return LoadLayerListJson(path.c_str(), list);
}

int32_t SetupPresetLayers() {
    return QVGuard([] {
        if (!sAILayer) QVException(kSPSuiteNotFoundError);
        const auto& list = g->Preset.layerListSet.layerList;
        // Backwards, each new layer on top: the list's order from the top.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // Counted anew for each list entry, since the pass before may have inserted a layer. A
            // name listed twice is therefore made once: the second pass finds it.
            int32_t count = 0;
            QVException(sAILayer->CountLayers(&count));
            bool present = false;
            for (int32_t i = 0; i < count && !present; ++i) {
                AILayerHandle layer = nullptr;
                QVException(sAILayer->GetNthLayer(i, &layer));
                char title[1024] = {};
                QVException(sAILayer->GetLayerTitle(layer, title, sizeof title));
                present = std::string(title) == it->layerName;
            }
            // A layer that is present is neither moved nor changed. With the list A, B, C and B in
            // the document, C and then A go on top while B stays where it was.
            if (present) continue;
            AILayerHandle first = nullptr, fresh = nullptr;
            QVException(sAILayer->GetNthLayer(0, &first));
            QVException(sAILayer->InsertLayer(first, kPlaceAbove, &fresh));
            QVException(sAILayer->SetLayerTitle(fresh, it->layerName));
            QVException(sAILayer->SetLayerIsTemplate(fresh, false));
            QVException(sAILayer->SetLayerEditable(fresh, true));
            QVException(sAILayer->SetLayerVisible(fresh, true));
            QVException(sAILayer->SetLayerPrinted(fresh, true));
            QVException(sAILayer->SetLayerPreview(fresh, true));
        }
    });
}

int32_t CreatePresetLayer() {
    if (!g) return kQVUnknownErr;
    if (!IsSupportedMacOSPresetFunction()) return kQVNoErr;
    const int32_t err = QVGuard([] {
        if (!sAIDocument) QVException(kSPSuiteNotFoundError);
        AIBoolean saved = false;
        if (sAIDocument->IsDocumentSaved(&saved) != kNoErr || !saved) {
            char path[kPathSize] = {};
            QVException(sAIDocument->GetDocumentFileSpecification(path, sizeof path));
        }
        // The list must be loaded before the layers are made from it. Both calls return codes, so
        // QVException is what stops the command before the success message when one of them fails.
        QVException(SetupLayerListSet(&g->Preset.layerListSet));
        QVException(SetupPresetLayers());
        Message3(kPresetLayerCreateSuccessMsg);
    });
    // A cancel by the user raises no alert, but its code still goes back to the caller.
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, false);
    return err;
}
