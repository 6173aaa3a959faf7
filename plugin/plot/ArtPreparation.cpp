// Art preparation: turns what a plotter cannot cut into plain paths before a
// plot, an export or an artwork tool works on the document — appearances,
// symbol instances, text, clipping groups — and refuses what cannot be cut.
#include "plot/ArtPreparation.h"

#include "plot/PathOperations.h"
#include "core/Exception.h"
#include "core/HostSuites.h"

#include <AIArt.h>
#include <AIArtKinds.h>
#include <AIBlendStyle.h>
#include <AILayer.h>
#include <AIPathStyle.h>

#include <functional>
#include <vector>

namespace {

// The suite accessors give the host's suite pointers their types. A pointer that is null stays
// null through the cast, so callers can test the result to see whether a suite is there.
const AIBlendStyleSuite* Blend() { return static_cast<const AIBlendStyleSuite*>(sAIBlendStyle); }
const AIGroupSuite* Group() { return static_cast<const AIGroupSuite*>(sAIGroup); }
const AITextFrameSuite* TextFrame() { return static_cast<const AITextFrameSuite*>(sAITextFrame); }
const AISymbolSuite* Symbol() { return static_cast<const AISymbolSuite*>(sAISymbol); }
const AIExpandSuite* Expand() { return static_cast<const AIExpandSuite*>(sAIExpand); }
const AIPathStyleSuite* PathStyle() { return static_cast<const AIPathStyleSuite*>(sAIPathStyle); }
const AIPathfinderSuite* Pathfinder() { return static_cast<const AIPathfinderSuite*>(sAIPathfinder); }

// The operations below dispose of and replace art while they go through a list taken beforehand,
// so a handle may be dead when its turn comes. A null handle and a failing query both count as not
// valid.
bool Valid(AIArtHandle art) {
    AIBoolean valid = false;
    return art && sAIArt->ValidArt(art, &valid) == kNoErr && valid;
}
// A failing query reads as "not set" and raises nothing, unlike Type and Parent, which hand the
// error to QVException.
bool Attr(AIArtHandle art, int32_t which) {
    int32_t attr = 0;
    return sAIArt->GetArtUserAttr(art, which, &attr) == kNoErr && (attr & which);
}
int16_t Type(AIArtHandle art) {
    int16_t type = kUnknownArt;
    QVException(sAIArt->GetArtType(art, &type));
    return type;
}
AIArtHandle Parent(AIArtHandle art) {
    AIArtHandle p = nullptr;
    QVException(sAIArt->GetArtParent(art, &p));
    return p;
}
// The whole list is read before the caller touches a child, so moving or disposing of one does not
// break the step to its sibling.
std::vector<AIArtHandle> Children(AIArtHandle art) {
    std::vector<AIArtHandle> out;
    AIArtHandle c = nullptr;
    QVException(sAIArt->GetArtFirstChild(art, &c));
    for (; c; QVException(sAIArt->GetArtSibling(c, &c))) out.push_back(c);
    return out;
}
// Visits parents before their children and leaves out the starting art itself. With a group A
// holding B, followed by C, the order is A, B, C. The children of an art are read after its visit,
// so they reflect what the visit changed.
void Walk(AIArtHandle art, const std::function<void(AIArtHandle)>& visit) {
    for (AIArtHandle c : Children(art)) {
        visit(c);
        Walk(c, visit);
    }
}
// The art below `art` in the order Walk visits it, read straight from the
// tree (nothing changes it meanwhile).
void CollectBelow(AIArtHandle art, bool selectedOnly, std::vector<AIArtHandle>& out) {
    AIArtHandle c = nullptr;
    QVException(sAIArt->GetArtFirstChild(art, &c));
    for (; c; QVException(sAIArt->GetArtSibling(c, &c))) {
        // The selection decides only what is listed, not where the search goes: a selected path in
        // an unselected group is still found.
        if (!selectedOnly || Attr(c, kArtSelected)) out.push_back(c);
        CollectBelow(c, selectedOnly, out);
    }
}
// The art set of an operation: every art of the document in tree order, or the selected art.
std::vector<AIArtHandle> ArtSet(bool selectedOnly) {
    std::vector<AIArtHandle> out;
    int32_t layers = 0;
    QVException(sAILayer->CountLayers(&layers));
    for (int32_t i = 0; i < layers; ++i) {
        AILayerHandle layer = nullptr;
        QVException(sAILayer->GetNthLayer(i, &layer));
        AIArtHandle root = nullptr;
        QVException(sAIArt->GetFirstArtOfLayer(layer, &root));
        // The first art of the layer serves only as the starting point and is not itself part of
        // the set.
        CollectBelow(root, selectedOnly, out);
    }
    return out;
}
AIPathStyle Style(AIArtHandle art) {
    AIPathStyle style{};
    QVException(PathStyle()->GetPathStyle(art, &style));
    return style;
}
// The second argument names the bits to change and the third gives their values, so the other
// attributes of the art stay as they are.
void Select(AIArtHandle art, bool on) { QVException(sAIArt->SetArtUserAttr(art, kArtSelected, on ? kArtSelected : 0)); }
void Unlock(AIArtHandle art) {
    QVException(sAIArt->SetArtUserAttr(art, kArtLocked, 0));
    Walk(art, [](AIArtHandle a) { QVException(sAIArt->SetArtUserAttr(a, kArtLocked, 0)); });
}
// A missing group suite or a failing query counts as not clipped.
bool Clipped(AIArtHandle group) {
    AIBoolean clipped = false;
    return Group() && Group()->GetGroupClipped(group, &clipped) == kNoErr && clipped;
}

}  // namespace

// Art shows only if its layer is visible and neither it nor an ancestor is hidden. A path whose
// own flag is clear but whose group is hidden gives false. Any query that fails also gives false,
// and nothing is raised.
bool VisibleArt(AIArtHandle art) {
    if (!sAIArt || !sAILayer) return false;
    AILayerHandle layer = nullptr;
    AIBoolean visible = false;
    if (sAIArt->GetLayerOfArt(art, &layer) != kNoErr || !layer) return false;
    if (sAILayer->GetLayerVisible(layer, &visible) != kNoErr || !visible) return false;
    for (AIArtHandle a = art; a;) {
        int32_t attr = 0;
        if (sAIArt->GetArtUserAttr(a, kArtHidden, &attr) != kNoErr || (attr & kArtHidden)) return false;
        AIArtHandle parent = nullptr;
        if (sAIArt->GetArtParent(a, &parent) != kNoErr) return false;
        a = parent;
    }
    return true;
}

// Without the blend suite this does nothing and reports no error. Opacity is left alone; the
// strict form of CheckImpossibleArt looks at it.
int32_t ExpandArtStyle(bool selectedOnly) {
    return QVGuard([&] {
        // The host keeps no appearances of its own: only blending modes are left to undo.
        if (!Blend()) return;
        // The cheap questions first: whether the art shows is asked only of art
        // the step would change.
        for (AIArtHandle art : ArtSet(selectedOnly)) {
            if (!Valid(art) || Blend()->GetBlendingMode(art) == kAINormalBlendingMode || !VisibleArt(art)) continue;
            QVException(Blend()->SetBlendingMode(art, kAINormalBlendingMode));
        }
    });
}

// The count is optional. It is zeroed at the start and written only after the whole loop, so it
// stays 0 if an error ends the loop early, even when some art was already expanded.
int32_t ExpandPluginArt(bool selectedOnly, int32_t* expanded) {
    if (expanded) *expanded = 0;
    return QVGuard([&] {
        int32_t count = 0;
        for (AIArtHandle art : ArtSet(selectedOnly)) {
            if (!Valid(art)) continue;
            const int16_t type = Type(art);
            if ((type != kPluginArt && type != kSymbolArt) || !VisibleArt(art)) continue;
            AIArtHandle target = art;
            if (type == kSymbolArt) {
                if (!Symbol()) continue;
                AIArtHandle group = nullptr;
                // The selection state must be read before the instance is disposed of below.
                const bool selected = Attr(art, kArtSelected);
                // The instance marks the place for the group that replaces it, so it can go only
                // after the link is broken.
                QVException(Symbol()->BreakLinkToSymbol(art, kPlaceBelow, art, &group));
                QVException(sAIArt->DisposeArt(art));
                Unlock(group);
                // Passing the selection on lets a later step that works on selected art find the
                // replacement.
                if (selected) Select(group, true);
                target = group;
            } else {
                Unlock(art);
            }
            if (Expand())
                QVException(
                    Expand()->Expand(target, kExpandShowProgress | kExpandSymbolInstances | kExpandPluginArt, 255));
            // Counts the art handled, whether or not the expand suite was there: a symbol whose
            // link was broken counts, while one skipped for want of the symbol suite does not.
            ++count;
        }
        if (expanded) *expanded = count;
    });
}

int32_t OutlineOfText(bool selectedOnly) {
    return QVGuard([&] {
        if (!TextFrame()) return;
        for (AIArtHandle art : ArtSet(selectedOnly)) {
            if (!Valid(art) || Type(art) != kTextFrameArt || !VisibleArt(art)) continue;
            AIArtHandle outline = nullptr;
            // The outline is made from the text frame, so the frame is disposed of only
            // afterwards.
            QVException(TextFrame()->CreateOutline(art, &outline));
            QVException(sAIArt->DisposeArt(art));
            // When only selected art is handled, the outline takes over the selection so that the
            // next step on selected art includes it.
            if (selectedOnly) Select(outline, true);
        }
    });
}

namespace {

// Takes no art: it works on whatever is selected in the document, so the caller must set the
// selection first. Errors come back as a code, which the caller passes to QVException.
int32_t MergeSelection() {
    if (!Pathfinder()) return kQVFunctionNotSupportErr;
    // Fields not set below stay zero.
    AIPathfinderParams params{};
    params.precision = 10.0;
    params.unset = -1;
    params.removeRedundantPoints = 1;
    params.divideExtractUnpainted = 1;
    params.mixSoftRate = 0.5;
    params.mixConvertCustomColors = 1;
    params.trapHeightWidthRatio = 1.0;
    params.trapTintReduction = 0.4;
    params.trapMaxTint = 1.0;
    params.trapTolerance = 0.05;
    return Pathfinder()->PlayPathfinder(8, &params);
}

}  // namespace

// The order of the three steps matters. Step 1 takes the clip flag from inner paths, so step 2
// makes no copies for them; step 2 adds art, so step 3 collects its set anew.
int32_t ClippingManagement(bool selectedOnly) {
    return QVGuard([&] {
        if (!Group()) return;
        // 1. A clipping group inside a clipping group loses its clipping, and so
        //    does every clipping path after it: the outer one alone cuts.
        // Step 1 changes clipping and styles only, not which art there is: step 2
        // goes over the same set.
        const std::vector<AIArtHandle> arts = ArtSet(selectedOnly);
        for (AIArtHandle art : arts) {
            // Clipping is asked afresh for each art. Outer groups come before inner ones, so a
            // nested group already released by its outer group is passed over here.
            if (!Valid(art) || Type(art) != kGroupArt || !Clipped(art)) continue;
            // Once set, this stays set for the rest of the walk. With a clipping path P, then a
            // nested clipping group holding clipping path Q, P is visited first and keeps its
            // flag, while Q loses it.
            bool inner = false;
            Walk(art, [&](AIArtHandle a) {
                const int16_t type = Type(a);
                if (type == kGroupArt && Clipped(a)) {
                    QVException(Group()->SetGroupClipped(a, false));
                    inner = true;
                } else if (inner && type == kPathArt) {
                    AIPathStyle style = Style(a);
                    if (style.clip) {
                        style.clip = false;
                        QVException(PathStyle()->SetPathStyle(a, &style));
                    }
                }
            });
        }
        // 2. A painted clipping path gives its fill (below the group) and its
        //    stroke (above it) to plain copies and stays an unpainted clip.
        for (AIArtHandle art : arts) {
            if (!Valid(art) || Type(art) != kPathArt) continue;
            AIPathStyle style = Style(art);
            // An unpainted clip has nothing to hand on, so running the operation again makes no
            // second set of copies.
            if (!style.clip || (!style.fillPaint && !style.strokePaint) || !VisibleArt(art)) continue;
            AIArtHandle parent = Parent(art);
            if (style.fillPaint) {
                AIArtHandle copy = nullptr;
                // The copy is placed relative to the parent, not inside it, so the group's
                // clipping does not cut it.
                QVException(sAIArt->DuplicateArt(art, kPlaceBelow, parent, &copy));
                AIPathStyle fill = style;
                fill.clip = false;
                fill.strokePaint = false;
                QVException(PathStyle()->SetPathStyle(copy, &fill));
            }
            if (style.strokePaint) {
                AIArtHandle copy = nullptr;
                QVException(sAIArt->DuplicateArt(art, kPlaceAbove, parent, &copy));
                AIPathStyle stroke = style;
                stroke.clip = false;
                stroke.fillPaint = false;
                QVException(PathStyle()->SetPathStyle(copy, &stroke));
            }
            // Both copies are built from this style, so its paint is switched off only after them.
            // The clip flag stays on.
            style.fillPaint = style.strokePaint = false;
            QVException(PathStyle()->SetPathStyle(art, &style));
        }
        // 3. Needless nesting goes; a clipping group is merged into what shows of it.
        for (AIArtHandle art : ArtSet(selectedOnly)) {
            // Earlier rounds dispose of groups and merge art, so handles later in the set may no
            // longer be valid.
            if (!Valid(art) || Type(art) != kGroupArt || !VisibleArt(art)) continue;
            std::vector<AIArtHandle> content = Children(art);
            if (content.empty()) continue;
            AIArtHandle parent = Parent(art);
            if (parent && content.size() == 1 && Type(content[0]) == kGroupArt && !Clipped(content[0]) &&
                !Clipped(art)) {
                // The inner group must be moved out first, since disposing of a group takes its
                // contents along. For G1 holding only G2, which holds only G3, the rounds remove
                // G1, then G2, and G3 remains.
                QVException(sAIArt->ReorderArt(content[0], kPlaceAbove, art));
                QVException(sAIArt->DisposeArt(art));
                continue;
            }
            if (!Clipped(art)) continue;
            // The merge acts on the selection, so the visible selected art is remembered and
            // deselected, leaving this group to be merged alone. Afterwards, what is still valid
            // and visible is selected again.
            std::vector<AIArtHandle> remembered = ArtSet(true);
            for (AIArtHandle a : remembered)
                if (VisibleArt(a)) Select(a, false);
            Select(art, true);
            QVException(MergeSelection());
            for (AIArtHandle a : remembered)
                if (Valid(a) && VisibleArt(a)) Select(a, true);
        }
    });
}

// Looks at selected art only and changes nothing. The first art that cannot be cut ends the check
// with the code that `strict` chose.
int32_t CheckImpossibleArt(bool strict) {
    return QVGuard([&] {
        const int32_t code = strict ? kQVImpossibleArt2Err : kQVImpossibleArtErr;
        for (AIArtHandle art : ArtSet(true)) {
            const int16_t type = Type(art);
            if (type == kUnknownArt || type == kPlacedArt || type == kMysteryPathArt || type == kRasterArt ||
                type == kMeshArt)
                QVException(code);
            // Paint and opacity are examined only for paths and only in strict mode; otherwise the
            // kind of art alone decides.
            if (!strict || type != kPathArt) continue;
            const AIPathStyle style = Style(art);
            auto server = [](const AIColor& c) { return c.kind == kPattern || c.kind == kGradient; };
            // A pattern or gradient counts only where it is painted: a gradient fill with
            // fillPaint off passes.
            if ((style.fillPaint && server(style.fill.color)) || (style.strokePaint && server(style.stroke.color)))
                QVException(code);
            // An opacity of 0.5 is refused and 1.0 passes. Without the blend suite, opacity is not
            // checked.
            if (Blend() && Blend()->GetOpacity(art) < 1.0) QVException(code);
        }
    });
}
