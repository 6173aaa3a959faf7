// The RIP export's preparation of the document when its dialog opens. Every
// change here is taken back by the command's undo (ExportCommand.cpp).
#include "export/RipPreparation.h"

#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Language.h"
#include "core/Progress.h"
#include "core/SettingPredicates.h"
#include "plot/ArtPreparation.h"
#include "export/ExportCommand.h"
#include "export/ExportSuites.h"
#include "export/RipExportState.h"
#include "marks/PileRecognite.h"
#include "plot/TomboTags.h"
#include "plot/ArtSelector.h"

#include <AIArtSet.h>

#include <cstring>
#include <vector>

using namespace exports;

// State the preparation steps share. CheckRoundTombo must have run before GetPrintBounds and
// CreateCuttingPath, because both read roundMarks to decide whether the margin is added.
RipExportState gRipExport;

namespace {

// Returns the handles as a plain list, so callers may dispose of art while walking it; a handle
// can therefore be stale by its turn and needs Valid first. `whichAttr` names the attributes
// looked at and `attr` the values they must have: kArtLocked | kArtHidden with 0 means neither
// locked nor hidden. The inner guard holds back a raise until the set is disposed of, then Check
// raises it again.
std::vector<AIArtHandle> Matching(int16_t type, int32_t whichAttr, int32_t attr) {
    AIArtSet set = nullptr;
    Check(ArtSets().NewArtSet(&set));
    std::vector<AIArtHandle> arts;
    const int32_t code = QVGuard([&] {
        const AIArtSpec spec{type, whichAttr, attr};
        Check(ArtSets().MatchingArtSet(&spec, 1, set));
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

// A failing query counts as not valid, so callers skip such art instead of stopping.
bool Valid(AIArtHandle art) {
    AIBoolean valid = false;
    return Art().ValidArt(art, &valid) == kNoErr && valid;
}

int16_t TypeOf(AIArtHandle art) {
    int16_t type = 0;
    Check(Art().GetArtType(art, &type));
    return type;
}

// The vertical axis points up, so top grows and bottom shrinks.
void Grow(AIRealRect& r, double by) {
    r.left -= by;
    r.right += by;
    r.bottom -= by;
    r.top += by;
}

// The print bounds below `art`: a clipped group counts as its clip.
void GrowPrintBounds(AIArtHandle art, AIRealRect& r, bool& any) {
    AIArtHandle c = nullptr;
    Check(Art().GetArtFirstChild(art, &c));
    for (; c; Check(Art().GetArtSibling(c, &c))) {
        if (TypeOf(c) == kGroupArt) {
            AIBoolean clipped = false;
            Check(Groups().GetGroupClipped(c, &clipped));
            bool found = false;
            AIRealRect clip{};
            if (clipped) Check(GetClipPathBounds(c, &found, &clip));
            // `found` stays false for an unclipped group and also for a clipped one without a
            // clipping path among its children; both are then measured child by child.
            if (found) UniteBounds(r, any, clip);
            else GrowPrintBounds(c, r, any);
        } else {
            AIRealRect b{};
            Check(Art().GetArtBounds(c, &b));
            UniteBounds(r, any, b);
        }
    }
}

}  // namespace

// Only a custom colour can match, and its name must equal kCutContourName exactly, case included.
// A missing custom colour suite or a failed name lookup means no match.
bool IsCutContourColor(const AIColor& color) {
    if (color.kind != kCustomColor || !sAICustomColor) return false;
    char name[256] = {};
    if (Colors().GetCustomColorName(color.c.c.color, name, sizeof name) != kNoErr) return false;
    return std::strcmp(name, kCutContourName) == 0;
}

// Works on paths that are neither locked nor hidden and lie on visible layers. A stroke in the cut
// colour moves to a new layer at the bottom, while a fill in that colour is dropped. Without any
// such stroke the call still succeeds, with `found` false and `layer` null. It fails with
// kQVNoData2Err when only groups and compound paths remain.
int32_t MoveCutContour(AILayerHandle* layer, bool* found) {
    *found = false;
    *layer = nullptr;
    return QVGuard([&] {
        AILayerHandle contour = nullptr;
        Check(Layers().InsertLayer(nullptr, kPlaceBelowAll, &contour));
        Check(Layers().SetLayerTitle(contour, kCutContourName));
        Check(Layers().SetLayerPrinted(contour, false));
        AIArtHandle group = LayerGroupOf(contour);
        for (AIArtHandle path : Matching(kPathArt, kArtLocked | kArtHidden, 0)) {
            if (!Valid(path)) continue;
            AILayerHandle of = nullptr;
            Check(Art().GetLayerOfArt(path, &of));
            AIBoolean visible = false;
            if (of) Check(Layers().GetLayerVisible(of, &visible));
            if (!visible || of == contour) continue;
            AIPathStyle style{};
            Check(Styles().GetPathStyle(path, &style));
            if (style.fillPaint && IsCutContourColor(style.fill.color)) {
                // A path with nothing but a cut colour fill has nothing left to show and goes; one
                // with a stroke loses just the fill and continues below.
                if (!style.strokePaint) {
                    Check(Art().DisposeArt(path));
                    continue;
                }
                style.fillPaint = false;
                Check(Styles().SetPathStyle(path, &style));
            }
            // Read again because the fill may just have been switched off. A path with both fill
            // and stroke in the cut colour now reports no fill, so after its stroke is copied the
            // original is disposed of.
            Check(Styles().GetPathStyle(path, &style));
            if (style.strokePaint && IsCutContourColor(style.stroke.color)) {
                AIArtHandle copy = nullptr;
                Check(Art().DuplicateArt(path, kPlaceInsideOnTop, group, &copy));
                // Another fill must still print, so the original keeps it and loses only its
                // stroke.
                if (style.fillPaint) {
                    AIPathStyle source = style;
                    source.strokePaint = false;
                    Check(Styles().SetPathStyle(path, &source));
                } else {
                    Check(Art().DisposeArt(path));
                }
                // The copy keeps the stroke's own settings, such as its width, but no fill, so the
                // fill is not doubled on the cut layer.
                AIPathStyle stroke = style;
                stroke.fillPaint = false;
                stroke.strokePaint = true;
                Check(Styles().SetPathStyle(copy, &stroke));
                *found = true;
            }
        }
        // The layer was made before the search, as a place for the copies; unused, it must not
        // stay behind.
        if (!*found) {
            Check(Layers().DeleteLayer(contour));
            contour = nullptr;
        }
        *layer = contour;
        // Groups emptied above go; art must remain.
        bool content = false;
        const std::vector<AIArtHandle> all = Matching(kAnyArtType, kArtLocked | kArtHidden, 0);
        // Walked from the end, so that an inner group listed after its outer one is removed first
        // and the outer one is then found empty in the same pass.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (!Valid(*it)) continue;
            const int16_t type = TypeOf(*it);
            if (type == kGroupArt || type == kCompoundPathArt) {
                AIArtHandle parent = nullptr, child = nullptr;
                Check(Art().GetArtParent(*it, &parent));
                Check(Art().GetArtFirstChild(*it, &child));
                // Art without a parent is a layer's own group and stays, even when empty.
                if (parent && !child) Check(Art().DisposeArt(*it));
            } else {
                content = true;
            }
        }
        if (!content) QVException(kQVNoData2Err);
    });
}

// The flag is cleared first, so a result from an earlier document cannot linger when the model has
// no round fill. Locked paths count here, unlike in MoveCutContour, since only hidden ones are
// filtered out. One path with either tag on a visible layer settles it.
int32_t CheckRoundTombo() {
    gRipExport.roundMarks = false;
    if (!IsModelRoundFill()) return kQVNoErr;
    return QVGuard([&] {
        for (AIArtHandle path : Matching(kPathArt, kArtHidden, 0)) {
            AILayerHandle of = nullptr;
            Check(Art().GetLayerOfArt(path, &of));
            AIBoolean visible = false;
            if (of) Check(Layers().GetLayerVisible(of, &visible));
            if (visible && (MatchTomboName(path, "TavoroTrevaniTomboRoundTag") ||
                            MatchTomboName(path, "TavoroTrevaniTomboRoundGrayTag"))) {
                gRipExport.roundMarks = true;
                return;
            }
        }
    });
}

// Looks at direct children only and unites the bounds of those that clip. `rect` is not written
// when none is found, so read it only if `found` is true.
int32_t GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect) {
    *found = false;
    return QVGuard([&] {
        bool any = false;
        AIArtHandle c = nullptr;
        Check(Art().GetArtFirstChild(group, &c));
        for (; c; Check(Art().GetArtSibling(c, &c))) {
            const int16_t type = TypeOf(c);
            if (type != kPathArt && type != kCompoundPathArt) continue;
            AIPathStyle style{};
            Check(Styles().GetPathStyle(c, &style));
            if (!style.clip) continue;
            AIRealRect b{};
            Check(Art().GetArtBounds(c, &b));
            UniteBounds(*rect, any, b);
        }
        *found = any;
    });
}

int32_t GetPrintBounds(AILayerHandle layer, AIRealRect* rect) {
    *rect = AIRealRect{0, 0, 0, 0};
    return QVGuard([&] {
        bool any = false;
        GrowPrintBounds(LayerGroupOf(layer), *rect, any);
        // An empty layer keeps the zero rectangle, without a margin. Otherwise a width from 0 to
        // 100 becomes about -1.417 to 101.417, unless round marks or the laser call for the exact
        // bounds.
        if (any && !gRipExport.roundMarks && !gRipExport.laser) Grow(*rect, kBoundsMargin);
    });
}

int32_t DeleteNotPathArt(AILayerHandle layer) {
    return QVGuard([&] {
        // Gathered first and disposed of afterwards, because removing art during the walk would
        // take away the handle NextArtInGroup continues from.
        std::vector<AIArtHandle> doomed;
        AIArtHandle root = LayerGroupOf(layer), a = nullptr;
        for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
            const int16_t type = TypeOf(a);
            if (type != kGroupArt && type != kPathArt && type != kCompoundPathArt) doomed.push_back(a);
        }
        for (AIArtHandle d : doomed)
            if (Valid(d)) Check(Art().DisposeArt(d));
    });
}

// Opacity and blending are reset on groups as well as paths, since a group's transparency affects
// what it holds. Only paths lose their stroke and count for the bounds.
int32_t SetCuttingStyle(AILayerHandle layer, AIRealRect* rect) {
    *rect = AIRealRect{0, 0, 0, 0};
    return QVGuard([&] {
        bool any = false;
        AIArtHandle root = LayerGroupOf(layer), a = nullptr;
        for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
            Check(Blends().SetOpacity(a, 1.0));
            Check(Blends().SetBlendingMode(a, kAINormalBlendingMode));
            if (TypeOf(a) != kPathArt) continue;
            AIPathStyle style{};
            Check(Styles().GetPathStyle(a, &style));
            style.strokePaint = false;
            Check(Styles().SetPathStyle(a, &style));
            AIRealRect b{};
            // Measured after the stroke is switched off, so that its width cannot widen the cut
            // bounds.
            Check(Art().GetArtBounds(a, &b));
            UniteBounds(*rect, any, b);
        }
    });
}

int32_t TLSetCuttingStyle(AILayerHandle layer, AIRealRect* rect) {
    *rect = AIRealRect{0, 0, 0, 0};
    return QVGuard([&] {
        bool any = false;
        AIArtHandle root = LayerGroupOf(layer), a = nullptr;
        for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
            AIRealRect b{};
            Check(Art().GetArtBounds(a, &b));
            UniteBounds(*rect, any, b);
        }
    });
}

// Works on a duplicate in a new bottom layer, so the source layer's art stays as it was. The steps
// run in order: expand styles and plug-in art, outline text, remove null paths, resolve clipping,
// then measure. On failure or cancelling the new layer is deleted and `cutLayer` is null.
int32_t CreateCuttingPath(AILayerHandle layer, AILayerHandle* cutLayer, AIRealRect* rect) {
    AILayerHandle made = nullptr;
    const int32_t code = QVGuard([&] {
        Check(Layers().InsertLayer(nullptr, kPlaceBelowAll, &made));
        AIArtHandle copy = nullptr;
        Check(Art().DuplicateArt(LayerGroupOf(layer), kPlaceInsideOnBottom, LayerGroupOf(made), &copy));
        OpenProgress();
        SetProgressText(Tag2Msg("<kDataAnalyzeProgressMsg>"));
        UpdateProgress(0, 5);
        auto step = [](int32_t n) {
            UpdateProgress(n, 5);
            // Cancelling is raised like an error, so it takes the same way out and the new layer
            // is removed.
            if (ProgressCancel()) QVException(kQVUserCanceledErr);
        };
        // Clears the user's selection first, so that only the copy is selected for the steps that
        // follow.
        Check(DeselectAll());
        AIArtHandle root = LayerGroupOf(made);
        // The host derives a group's selection from its contents, so the
        // layer's group is selected with them.
        Check(SetDeepAttr(root, kArtSelected | kArtLocked | kArtHidden, kArtSelected));
        Check(ExpandArtStyle(true));
        step(1);
        // Plug-in art can contain more plug-in art, so passes repeat until one expands nothing.
        // The starting value of 1 only ensures a first pass.
        for (int32_t expanded = 1; expanded > 0;) Check(ExpandPluginArt(true, &expanded));
        // Run a second time for styles on art that the plug-in expansion has brought out.
        Check(ExpandArtStyle(true));
        step(2);
        Check(OutlineOfText(true));
        step(3);
        Check(DeleteNullPath());
        Check(ClippingManagement(true));
        step(4);
        // The laser keeps styles and art of other kinds and gets no margin; otherwise the copy is
        // reduced to paths and the margin added, unless round marks are present.
        if (gRipExport.laser) {
            Check(TLSetCuttingStyle(made, rect));
        } else {
            Check(DeleteNotPathArt(made));
            Check(SetCuttingStyle(made, rect));
            if (!gRipExport.roundMarks) Grow(*rect, kBoundsMargin);
        }
        step(5);
    });
    CloseProgress();
    if (code != kQVNoErr) {
        // The result of the deletion is ignored, so the caller gets the error that caused it.
        if (made && IsValidLayer(made)) Layers().DeleteLayer(made);
        *cutLayer = nullptr;
        return code;
    }
    *cutLayer = made;
    return kQVNoErr;
}

// Raises on failure instead of returning a code, so call it, like TopLayerOfDocument, inside a
// QVGuard.
AIArtHandle LayerGroupOf(AILayerHandle layer) {
    AIArtHandle root = nullptr;
    Check(Art().GetFirstArtOfLayer(layer, &root));
    return root;
}

AILayerHandle TopLayerOfDocument() {
    AILayerHandle top = nullptr;
    Check(Layers().GetNthLayer(0, &top));
    return top;
}

void UniteBounds(AIRealRect& r, bool& any, const AIRealRect& o) {
    // Without `any`, a zeroed start rectangle would pull the origin in: art from 100 to 200 would
    // give 0 to 200.
    if (!any) {
        r = o;
        any = true;
        return;
    }
    if (o.left < r.left) r.left = o.left;
    if (o.right > r.right) r.right = o.right;
    if (o.bottom < r.bottom) r.bottom = o.bottom;
    if (o.top > r.top) r.top = o.top;
}
