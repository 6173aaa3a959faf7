// Selection helpers of the plot pipeline and the artwork tools.
#include "plot/ArtSelector.h"

#include "plot/ArtPreparation.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"

#include <AIArt.h>

namespace {

// A null suite pointer raises kSPSuiteNotFoundError here, before the dereference; the pointer is
// tested again on each call, so no caller has to check it first.
const AIArtSuite& Art() {
    if (sAIArt == nullptr) QVException(kSPSuiteNotFoundError);
    return *sAIArt;
}

const AIArtSetSuite& ArtSets() {
    if (sAIArtSet == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIArtSetSuite*>(sAIArtSet);
}

// A new set filled by fill; released again when fill fails.
template <class Fill>
void NewFilledSet(AIArtSet* artSet, int32_t* count, Fill fill) {
    *artSet = nullptr;
    *count = 0;
    // fill works on a local set, so the caller's outputs stay null and 0 until both filling and
    // counting have succeeded. From then on the caller owns the set and has to release it.
    AIArtSet set = nullptr;
    QVException(ArtSets().NewArtSet(&set));
    try {
        QVException(fill(set));
        size_t n = 0;
        QVException(ArtSets().CountArtSet(set, &n));
        *artSet = set;
        *count = static_cast<int32_t>(n);
    } catch (...) {
        // The result is ignored so that the error already in flight is the one reported.
        ArtSets().DisposeArtSet(&set);
        throw;
    }
}

// Copies the handles out of the set, so callers can remove elements from it while they loop
// without shifting the indexes still to be read.
std::vector<AIArtHandle> Elements(AIArtSet set) {
    size_t n = 0;
    QVException(ArtSets().CountArtSet(set, &n));
    std::vector<AIArtHandle> arts(n);
    for (size_t i = 0; i < n; ++i) QVException(ArtSets().IndexArtSet(set, i, &arts[i]));
    return arts;
}

// One set bit of mask is enough: with kArtLocked | kArtHidden, art that is only locked already
// gives true.
bool HasAttr(AIArtHandle art, int32_t mask) {
    int32_t attr = 0;
    QVException(Art().GetArtUserAttr(art, mask, &attr));
    return (attr & mask) != 0;
}

// The status of the call is dropped; valid starts as false, so a failure that leaves it untouched
// counts as invalid.
bool IsValid(AIArtHandle art) {
    AIBoolean valid = false;
    Art().ValidArt(art, &valid);
    return valid;
}

// query hands over a set that this function owns and releases on both paths. If reading a parent
// fails midway, out keeps the handles gathered so far.
void CollectVector(std::vector<AIArtHandle>& out, int32_t (*query)(AIArtSet*, int32_t*)) {
    out.clear();
    AIArtSet set = nullptr;
    int32_t count = 0;
    QVException(query(&set, &count));
    try {
        for (AIArtHandle art : Elements(set)) {
            AIArtHandle parent = nullptr;
            QVException(Art().GetArtParent(art, &parent));
            if (parent != nullptr) out.push_back(art);
        }
    } catch (...) {
        ArtSets().DisposeArtSet(&set);
        throw;
    }
    QVException(ArtSets().DisposeArtSet(&set));
}

}  // namespace

int32_t GetSelectedArt(AIArtSet* artSet, int32_t* count) {
    return QVGuard([&] { NewFilledSet(artSet, count, [](AIArtSet s) { return ArtSets().SelectedArtSet(s); }); });
}

int32_t GetSelectedPath(AIArtSet* artSet, int32_t* count) {
    return QVGuard([&] {
        NewFilledSet(artSet, count, [](AIArtSet s) {
            // The second field picks the attributes to test and the third gives the values they
            // must have, so only paths with the selected bit set match.
            const AIArtSpec spec{kPathArt, kArtSelected, kArtSelected};
            return ArtSets().MatchingArtSet(&spec, 1, s);
        });
    });
}

int32_t GetSelectedPathCount() {
    AIArtSet set = nullptr;
    int32_t count = 0;
    const int32_t code = GetSelectedPath(&set, &count);
    if (code != 0) {
        QVException(code);
        return 0;
    }
    DisposeArtSet(&set);
    return count;
}

int32_t GetSelectedCompound(AIArtSet* artSet, int32_t* count) {
    return QVGuard([&] {
        NewFilledSet(artSet, count, [](AIArtSet s) -> int32_t {
            // A zero attribute mask matches every compound path; the loop below then drops those
            // whose first child is not selected.
            const AIArtSpec spec{kCompoundPathArt, 0, 0};
            if (const int32_t code = ArtSets().MatchingArtSet(&spec, 1, s)) return code;
            for (AIArtHandle compound : Elements(s)) {
                AIArtHandle first = nullptr;
                QVException(Art().GetArtFirstChild(compound, &first));
                // A compound path without children is dropped too, and the validity test comes
                // before the attribute is read.
                if (first == nullptr || !IsValid(first) || !HasAttr(first, kArtSelected))
                    QVException(ArtSets().RemoveArtFromArtSet(s, compound));
            }
            return 0;
        });
    });
}

int32_t DisposeArtSet(AIArtSet* artSet) {
    return QVGuard([&] {
        // A null pointer or an already null set is accepted, and the set is nulled afterwards, so
        // a second call does nothing.
        if (artSet != nullptr && *artSet != nullptr) QVException(ArtSets().DisposeArtSet(artSet));
        if (artSet != nullptr) *artSet = nullptr;
    });
}

int32_t DeselectAll() {
    return QVGuard([&] {
        AIArtSet set = nullptr;
        int32_t count = 0;
        QVException(GetSelectedArt(&set, &count));
        std::vector<AIArtHandle> arts;
        try {
            arts = Elements(set);
        } catch (...) {
            ArtSets().DisposeArtSet(&set);
            throw;
        }
        // An object that refuses is left as it is; the others are still deselected.
        for (AIArtHandle art : arts) Art().SetArtUserAttr(art, kArtSelected, 0);
        QVException(ArtSets().DisposeArtSet(&set));
    });
}

int32_t ReselectArt(AIArtSet artSet) {
    return QVGuard([&] {
        // Adds to the current selection without clearing it, and leaves the set to the caller.
        // Validity is tested first because a saved handle may have been deleted since.
        for (AIArtHandle art : Elements(artSet))
            if (IsValid(art) && VisibleArt(art)) QVException(Art().SetArtUserAttr(art, kArtSelected, kArtSelected));
    });
}

int32_t RenewalSelectState() {
    return QVGuard([&] {
        // With g null the host version is unknown, and the redraw branch is taken.
        if (g != nullptr && g->HostMajorVersion < 9) {
            if (sAINotifier == nullptr) QVException(kSPSuiteNotFoundError);
            QVException(sAINotifier->Notify(kAIArtSelectionChangedNotifier, nullptr));
        } else {
            if (sAIDocument == nullptr) QVException(kSPSuiteNotFoundError);
            QVException(sAIDocument->RedrawDocument());
        }
    });
}

// Goes down to the first child, else to the next sibling, else climbs until an ancestor has one.
// For a root holding A (with child B) and C, the calls give A, B, C, then null. current must lie
// in root's subtree, or the climb does not meet root.
int32_t NextArtInGroup(AIArtHandle root, AIArtHandle current, AIArtHandle* next) {
    return QVGuard([&] {
        *next = nullptr;
        AIArtHandle child = nullptr;
        QVException(Art().GetArtFirstChild(current, &child));
        if (child != nullptr) {
            *next = child;
            return;
        }
        // Stopping at root before asking for its sibling keeps the walk inside the subtree; a root
        // without children gives null at once.
        for (AIArtHandle a = current; a != nullptr && a != root;) {
            AIArtHandle sibling = nullptr;
            QVException(Art().GetArtSibling(a, &sibling));
            if (sibling != nullptr) {
                *next = sibling;
                return;
            }
            AIArtHandle parent = nullptr;
            QVException(Art().GetArtParent(a, &parent));
            a = parent;
        }
    });
}

int32_t SetDeepAttr(AIArtHandle art, int32_t attribute, int32_t value) {
    return QVGuard([&] {
        for (AIArtHandle a = art; a != nullptr;) {
            // The test does not look at value, so clearing the selection passes over locked or
            // hidden objects as well. Their descendants are still visited.
            const bool skip = attribute == kArtSelected && HasAttr(a, kArtLocked | kArtHidden);
            if (!skip) QVException(Art().SetArtUserAttr(a, attribute, value));
            AIArtHandle next = nullptr;
            QVException(NextArtInGroup(art, a, &next));
            a = next;
        }
    });
}

int32_t GetSelectedArtVector(std::vector<AIArtHandle>& arts) {
    return QVGuard([&] { CollectVector(arts, GetSelectedArt); });
}

int32_t GetSelectedPathVector(std::vector<AIArtHandle>& paths) {
    return QVGuard([&] { CollectVector(paths, GetSelectedPath); });
}

int32_t SetVectorArtAttr(const std::vector<AIArtHandle>& arts, int32_t attribute, int32_t value) {
    return QVGuard([&] {
        // The first failure ends the loop, and subtrees already handled keep the new value. Art
        // listed together with its parent is merely set twice to the same value.
        for (AIArtHandle art : arts) QVException(SetDeepAttr(art, attribute, value));
    });
}
