// "Move to Cut Layer": the selected artwork moves onto a new cut layer, so
// that cut lines stand apart from the print artwork. Not here: naming and
// making the layer (CuttingLayer) or the menu dispatch.
#include "cutpath/MoveToCutLayer.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "toolkit/CautionDialogs.h"
#include "marks/CuttingLayer.h"
#include "plot/ArtSelector.h"

#include <AIArt.h>
#include <AIArtSet.h>

#include <vector>

namespace {

const AIArtSetSuite& ArtSets() {
    if (sAIArtSet == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIArtSetSuite*>(sAIArtSet);
}

std::vector<AIArtHandle> SelectedObjects(AIArtSet& set) {
    QVException(ArtSets().NewArtSet(&set));
    const AIArtSpec spec{kAnyArtType, kArtSelected, kArtSelected};
    QVException(ArtSets().MatchingArtSet(&spec, 1, set));
    size_t count = 0;
    QVException(ArtSets().CountArtSet(set, &count));
    std::vector<AIArtHandle> arts(count);
    for (size_t i = 0; i < count; ++i) QVException(ArtSets().IndexArtSet(set, i, &arts[i]));
    return arts;
}

bool FullySelected(AIArtHandle art) {
    int32_t attr = 0;
    QVException(sAIArt->GetArtUserAttr(art, kArtFullySelected, &attr));
    return (attr & kArtFullySelected) != 0;
}

}  // namespace

int32_t MoveToCutLayer() {
    AIArtSet set = nullptr;
    const int32_t code = QVGuard([&] {
        const std::vector<AIArtHandle> arts = SelectedObjects(set);
        if (arts.empty()) {
            Message(kPathNotSelectMsg);
            return;
        }
        if (g->MoveToCutLayerCaution) {
            uint8_t showAgain = 1;
            const uint8_t go = Caution2(kMoveToCutLayerCautionMsg, &showAgain, true);
            g->MoveToCutLayerCaution = showAgain != 0;
            QVException(PutBooleanPreference("MoveToCutLayerCaution", g->MoveToCutLayerCaution));
            if (!go) return;
        }
        char base[256] = {};
        CnvStrCpy(base, sizeof base, "<kCutLayerName>");
        AILayerHandle layer = nullptr;
        QVException(MakeCuttingLayer(base, false, &layer));
        AIArtHandle root = nullptr;
        QVException(sAIArt->GetFirstArtOfLayer(layer, &root));
        for (AIArtHandle art : arts) {
            AIArtHandle parent = nullptr;
            QVException(sAIArt->GetArtParent(art, &parent));
            if (parent == nullptr) continue;  // a layer's own group
            AILayerHandle on = nullptr;
            QVException(sAIArt->GetLayerOfArt(art, &on));
            if (on == layer) continue;  // moved with its group
            // The outermost fully selected group around the art moves whole;
            // the set need not hold the groups themselves.
            AIArtHandle whole = nullptr;
            for (AIArtHandle p = parent; p != nullptr;) {
                AIArtHandle above = nullptr;
                QVException(sAIArt->GetArtParent(p, &above));
                if (above == nullptr) break;  // the layer's group
                if (FullySelected(p)) whole = p;
                p = above;
            }
            if (whole != nullptr) {
                QVException(sAIArt->ReorderArt(whole, kPlaceInsideOnBottom, root));
                continue;
            }
            int16_t type = 0;
            QVException(sAIArt->GetArtType(art, &type));
            // A partly selected group stays; its selected members move one by one.
            const bool container = type == kGroupArt || type == kCompoundPathArt;
            if (FullySelected(art) || !container) QVException(sAIArt->ReorderArt(art, kPlaceInsideOnBottom, root));
        }
    });
    DisposeArtSet(&set);
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code;
}
