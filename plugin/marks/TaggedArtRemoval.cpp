// Removal of tagged artwork-tool art (see TaggedArtRemoval.h).
#include "marks/TaggedArtRemoval.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "toolkit/CautionDialogs.h"
#include "plot/MarkSuites.h"

#include <vector>

using namespace marks;

// Deletes the selected art that carries the tag, working from a copied list under one guard, so
// that an error or an empty result undoes the whole command. Tagged groups are emptied before they
// are deleted, and members with the tag are then met by their own entries in the list.
int32_t RemoveSelectedTaggedArt(const char* tag, CautionID nothingCaution) {
    const int32_t code = QVGuard([&] {
        // A snapshot: art moved or disposed of later is still visited.
        AIArtHandle* arts = nullptr;
        int32_t count = 0;
        Check(Art().GetSelectedArt(&arts, &count));
        const std::vector<AIArtHandle> selected(arts, arts + count);
        bool found = false;
        for (AIArtHandle art : selected) {
            AIBoolean valid = false;
            // If the check itself fails, valid stays false and the art is skipped.
            Art().ValidArt(art, &valid);
            if (!valid || Tags().TestTag(art, tag) != kNoErr) continue;
            found = true;
            int16_t type = 0;
            Check(Art().GetArtType(art, &type));
            // Disposing of a group would take its members along, including untagged ones that have
            // to stay.
            if (type == kGroupArt) {
                // The first child each time, so the members keep their order.
                for (AIArtHandle child = nullptr;;) {
                    Check(Art().GetArtFirstChild(art, &child));
                    if (!child) break;
                    Check(Art().ReorderArt(child, kPlaceAbove, art));
                }
            }
            Check(Art().DisposeArt(art));
        }
        if (!found) {
            Message(nothingCaution);
            QVException(kQVUserCanceledErr);
        }
    });
    if (code != kQVNoErr) {
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    return code;
}
