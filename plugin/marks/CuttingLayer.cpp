/*
 * Makes the layer that holds cutting art and reworks art for it. The document's selection is the
 * state most functions here share: CopySelectedArtToLayer moves it from the originals to their
 * copies, SetExtractFrameStyle restyles the selected paths, and ReleaseCompound breaks up selected
 * compound paths and selects the freed pieces. The order of calls therefore decides what each one
 * works on. Errors raised inside come back as the return code of QVGuard.
 */
#include "marks/CuttingLayer.h"

#include "core/SystemText.h"
#include "plot/MarkSuites.h"
#include "plot/ArtSelector.h"

#include <string>
#include <vector>

using namespace marks;

int32_t MakeCuttingLayer(const char* base, bool above, AILayerHandle* layer) {
    return QVGuard([&] {
        // The base is in the system encoding, the host's titles are UTF-8: a
        // Japanese name given as it is would not survive the saved document.
        const std::string host = SystemTextForHost(base);
        std::string title;
        // Takes the first free number: with "Cut1" and "Cut3" present, base "Cut" gives "Cut2". A
        // failed lookup counts as a free title.
        for (int32_t n = 1;; ++n) {
            title = host + std::to_string(n);
            AILayerHandle existing = nullptr;
            if (Layers().GetLayerByTitle(title.c_str(), &existing) != kNoErr || !existing) break;
        }
        Check(Layers().InsertLayer(nullptr, above ? kPlaceAboveAll : kPlaceBelowAll, layer));
        Check(Layers().SetLayerTitle(*layer, title.c_str()));
        Check(Layers().SetLayerVisible(*layer, true));
        Check(Layers().SetLayerPrinted(*layer, false));
    });
}

namespace {

bool Selected(AIArtHandle art) {
    int32_t attr = 0;
    return Art().GetArtUserAttr(art, kArtSelected, &attr) == kNoErr && (attr & kArtSelected);
}

}  // namespace

int32_t CopySelectedArtToLayer(AILayerHandle layer) {
    return QVGuard([&] {
        AIArtHandle target = nullptr;
        Check(Art().GetFirstArtOfLayer(layer, &target));
        AIArtHandle* arts = nullptr;
        int32_t count = 0;
        Check(Art().GetSelectedArt(&arts, &count));
        const std::vector<AIArtHandle> selection(arts, arts + count);
        std::vector<AIArtHandle> needed;
        for (AIArtHandle art : selection) {
            AIArtHandle parent = nullptr;
            Check(Art().GetArtParent(art, &parent));
            if (!parent) continue;  // a layer's own group
            AIArtHandle grand = nullptr;
            Check(Art().GetArtParent(parent, &grand));
            // A selected group is listed along with its selected contents, and copying both would
            // double the contents. A parent without a parent of its own is a layer's group, which
            // is not copied, so art directly below it is always taken.
            if (grand && Selected(parent)) continue;  // copied with its parent
            needed.push_back(art);
        }
        // Deselected only now, because Selected reads these flags while the list above is built.
        for (AIArtHandle art : selection) Check(Art().SetArtUserAttr(art, kArtSelected, 0));
        for (AIArtHandle art : needed) {
            AIArtHandle copy = nullptr;
            Check(Art().DuplicateArt(art, kPlaceInsideOnTop, target, &copy));
            Check(Art().SetArtUserAttr(copy, kArtSelected, kArtSelected));
        }
    });
}

int32_t SetExtractFrameStyle() {
    return QVGuard([&] {
        AIArtHandle* arts = nullptr;
        int32_t count = 0;
        Check(Art().GetSelectedArt(&arts, &count));
        const std::vector<AIArtHandle> selection(arts, arts + count);
        for (AIArtHandle art : selection) {
            int16_t type = 0;
            Check(Art().GetArtType(art, &type));
            if (type != kPathArt) continue;
            // Starts from an empty style, so nothing of the path's former look survives: no fill,
            // and a solid stroke 0.5 points wide.
            AIPathStyle style{};
            style.fillPaint = false;
            style.fill.color.kind = kNoneColor;
            style.strokePaint = true;
            style.stroke.color.kind = kGrayColor;
            style.stroke.color.c.g.gray = 1.0;
            style.stroke.width = 0.5;
            style.stroke.cap = 0;
            style.stroke.join = 0;
            style.stroke.miterLimit = 1.0;
            Check(Styles().SetPathStyle(art, &style));
            Check(Tags().SetTag(art, "TavoroTrevaniExtractFrameTag", kTagString, ""));
        }
    });
}

// A null set is accepted and does nothing. The set itself stays the caller's to dispose of.
int32_t RemoveArt(AIArtSet set) {
    return QVGuard([&] {
        if (!set) return;
        size_t count = 0;
        Check(ArtSets().CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            Check(ArtSets().IndexArtSet(set, i, &art));
            AIBoolean valid = false;
            // Disposing of a compound path takes its children along, so later entries may already
            // be gone.
            if (Art().ValidArt(art, &valid) != kNoErr || !valid) continue;
            int16_t type = 0;
            Check(Art().GetArtType(art, &type));
            // Groups stay, since disposing of one would also remove contents that are not in the
            // set.
            if (type != kGroupArt) Check(Art().DisposeArt(art));
        }
    });
}

int32_t ReleaseCompound() {
    AIArtSet compounds = nullptr;
    const int32_t code = QVGuard([&] {
        int32_t count = 0;
        Check(GetSelectedCompound(&compounds, &count));
        for (int32_t i = 0; i < count; ++i) {
            AIArtHandle compound = nullptr;
            Check(ArtSets().IndexArtSet(compounds, static_cast<size_t>(i), &compound));
            for (AIArtHandle child = nullptr;;) {
                // Each move takes the first child out, so the next one becomes first, until none
                // is left. Placing each directly above the compound keeps the order: A, then B,
                // ends as A over B.
                Check(Art().GetArtFirstChild(compound, &child));
                if (!child) break;
                Check(Art().ReorderArt(child, kPlaceAbove, compound));
                Check(Art().SetArtUserAttr(child, kArtSelected, kArtSelected));
            }
            Check(Art().DisposeArt(compound));
        }
    });
    // Reached after a failure too, so the set is released either way.
    DisposeArtSet(&compounds);
    return code;
}
