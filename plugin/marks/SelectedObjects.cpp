// The selection as the objects a user picked (see SelectedObjects.h).
#include "marks/SelectedObjects.h"

#include "plot/MarkSuites.h"
#include "plot/ArtSelector.h"

#include <algorithm>

using namespace marks;

namespace {

bool FullySelected(AIArtHandle art) {
    int32_t attr = 0;
    Check(Art().GetArtUserAttr(art, kArtFullySelected, &attr));
    return attr != 0;
}

}  // namespace

std::vector<AIArtHandle> SelectedObjects() {
    std::vector<AIArtHandle> selected, out;
    Check(GetSelectedArtVector(selected));
    for (AIArtHandle a : selected) {
        // Climb to the outermost fully selected art below the layer's group.
        AIArtHandle top = a;
        for (AIArtHandle parent = nullptr;;) {
            Check(Art().GetArtParent(top, &parent));
            AIArtHandle grand = nullptr;
            if (parent) Check(Art().GetArtParent(parent, &grand));
            if (!parent || !grand || !FullySelected(parent)) break;
            top = parent;
        }
        if (std::find(out.begin(), out.end(), top) == out.end()) out.push_back(top);
    }
    return out;
}
