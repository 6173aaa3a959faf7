// The selection lists and a layer's art, which the document gives without
// walking every art: after any run of selecting, deselecting (a group, a layer
// being locked), copying, moving, disposing, undo and redo, they are what a
// walk of every art in tree order finds, and deselecting a group leaves no bit
// anywhere in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ArtHostDocument.h"

namespace {

using arthost::ArtRecord;
using arthost::Document;
using arthost::DocumentSnapshot;
using arthost::LayerRecord;
using arthost::RedoStep;
using arthost::UndoStep;

// A fixed linear congruential generator, so a seed replays the same operations on each run and a
// reported operation number can be reached again.
struct Random {
    uint64_t seed;
    size_t Below(size_t n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short cycles, so the upper 31 are used.
        // `n` must not be zero.
        return static_cast<size_t>((seed >> 33) % n);
    }
};

// This reads the raw attribute bit, while WalkSelected asks the document's isSelected. Each is the
// reference for a list of its own, artWithSelectionBit and selectedArt.
std::vector<ArtRecord*> WalkWithBit(const Document& doc) {
    std::vector<ArtRecord*> out;
    for (ArtRecord* a : doc.allArt())
        if (a->d.attrs & kArtSelected) out.push_back(a);
    return out;
}

std::vector<ArtRecord*> WalkSelected(const Document& doc) {
    std::vector<ArtRecord*> out;
    for (ArtRecord* a : doc.allArt())
        if (doc.isSelected(a)) out.push_back(a);
    return out;
}

std::vector<ArtRecord*> WalkOfLayer(const Document& doc, const LayerRecord* layer) {
    std::vector<ArtRecord*> out;
    for (ArtRecord* a : doc.allArt())
        if (a->d.layer() == layer) out.push_back(a);
    return out;
}

bool AnyBitBelow(const ArtRecord* a) {
    // The art itself counts too, and so does the fully selected bit, which a deselection must also
    // clear.
    if (a->d.attrs & (kArtSelected | kArtFullySelected)) return true;
    for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
        if (AnyBitBelow(c)) return true;
    return false;
}

// Three layers of groups, compound paths and paths.
void Populate(Document& doc, Random& r) {
    for (int l = 0; l < 3; ++l) {
        LayerRecord* layer = doc.insertLayer(doc.layers().size(), "Layer " + std::to_string(l + 1));
        for (int i = 0; i < 40; ++i) {
            // The draws give about a quarter groups, a quarter compound paths (3/4 * 1/3) and half
            // plain paths.
            const int16_t type = r.Below(4) == 0 ? kGroupArt : r.Below(3) == 0 ? kCompoundPathArt : kPathArt;
            ArtRecord* a = doc.newArt(type);
            ASSERT_TRUE(doc.placeArt(a, kPlaceInsideOnBottom, layer->d.root));
            if (type == kPathArt) continue;
            for (size_t k = 0, n = 1 + r.Below(4); k < n; ++k) {
                // Compound paths are nested only in groups, so the deepest chain below a layer's
                // root is group, compound path, path.
                ArtRecord* c = doc.newArt(type == kGroupArt && r.Below(3) == 0 ? kCompoundPathArt : kPathArt);
                ASSERT_TRUE(doc.placeArt(c, kPlaceInsideOnBottom, a));
                if (c->d.type == kCompoundPathArt) {
                    for (int m = 0; m < 2; ++m) {
                        ASSERT_TRUE(doc.placeArt(doc.newArt(kPathArt), kPlaceInsideOnBottom, c));
                    }
                }
            }
        }
    }
}

// Odd seeds take changes back with undo steps, even ones with whole snapshots.
TEST(SelectionLists, SameAsTheWalkOfEveryArt) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Random r{seed};
        Document doc(595, 842);
        Populate(doc, r);
        const bool steps = seed % 2 == 1;
        UndoStep step;
        // Recording starts after Populate, so taking changes back returns to the populated
        // document and not to an empty one.
        if (steps) doc.beginUndoStep(step);
        DocumentSnapshot snapshot = doc.snapshot();
        for (int op = 0; op < 600; ++op) {
            // The list is fetched anew each round because the last operation may have disposed or
            // replaced records.
            const std::vector<ArtRecord*> all = doc.allArt();
            ASSERT_FALSE(all.empty());
            ArtRecord* a = all[r.Below(all.size())];
            const size_t what = r.Below(18);
            SCOPED_TRACE("operation " + std::to_string(op) + " kind " + std::to_string(what));
            if (what < 6) {
                doc.setSelected(a, true);
            } else if (what < 9) {
                doc.setSelected(a, false);
                EXPECT_FALSE(AnyBitBelow(a));
            } else if (what == 9) {
                // Locking a layer deselects all of it.
                LayerRecord* layer = doc.layers()[r.Below(doc.layers().size())];
                doc.setSelected(layer->d.root, false);
                EXPECT_FALSE(AnyBitBelow(layer->d.root));
            } else if (what < 12) {
                ArtRecord* copy = doc.duplicateArt(a);
                // A copy that cannot be placed beside its original is disposed of, so it does not
                // stay behind outside the tree.
                if (!doc.placeArt(copy, r.Below(2) ? kPlaceAbove : kPlaceBelow, a)) doc.disposeArt(copy);
            } else if (what == 12 && all.size() > 20) {
                // Disposal stops at 20 arts or fewer, and the round then changes nothing. This
                // keeps the document from running empty.
                doc.disposeArt(a);
            } else if (what == 13) {
                // The target may be the detached art itself or lie inside it. Placing then fails,
                // and the art goes to the top of the first layer so that it is not lost.
                ArtRecord* to = all[r.Below(all.size())];
                doc.detachArt(a);
                if (!doc.placeArt(a, kPlaceAbove, to)) {
                    ASSERT_TRUE(doc.placeArt(a, kPlaceInsideOnTop, doc.layers()[0]->d.root));
                }
            } else if (what == 14) {
                // A run of selections with a group's deselection in between.
                for (int k = 0; k < 8; ++k) doc.setSelected(all[r.Below(all.size())], true);
                if (a->d.parent) doc.setSelected(a->d.parent, false);
            } else if (what == 15) {
                // The step or snapshot is kept, so the same starting point can be returned to many
                // times in one run.
                if (steps) doc.undoTo(step);
                else doc.restore(snapshot);
            } else if (what == 16 && !steps) {
                snapshot = doc.snapshot();
            } else if (what == 17 && steps) {
                RedoStep redo;
                // Recording is off while changes are taken back and brought back, so these moves
                // do not enter the step that they replay. It is turned on again into the same step
                // afterwards.
                doc.recordUndoInto(nullptr);
                doc.takeBack(step, redo);
                // The lists are checked between the two moves as well, since an error made by
                // takeBack could be hidden by bringBack.
                ASSERT_EQ(doc.artWithSelectionBit(), WalkWithBit(doc));
                ASSERT_EQ(doc.selectedArt(), WalkSelected(doc));
                doc.bringBack(redo);
                doc.recordUndoInto(&step);
            }
            // Whole vectors are compared, so order and duplicates count as well as membership.
            // Checking after each operation ties a failure to the one that caused it.
            ASSERT_EQ(doc.artWithSelectionBit(), WalkWithBit(doc));
            ASSERT_EQ(doc.selectedArt(), WalkSelected(doc));
            for (const LayerRecord* layer : doc.layers()) ASSERT_EQ(doc.artOfLayer(layer), WalkOfLayer(doc, layer));
        }
    }
}

}  // namespace
