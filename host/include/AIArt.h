// "AI Art Suite": the art tree of the current document. Each layer owns one
// group (its root); groups and compound paths have children, paths have
// segments (see "AI Path Suite"). Children are kept top-down: the first child
// is the topmost art (drawn last), its sibling is the art below it. Every handle is checked: a disposed or unknown handle
// answers kBadHandleErr, never a crash. Changes are part of the running
// command's undo, and handles stay valid across undo.
#pragma once

#include "SPTypes.h"

#define kAIArtSuite "AI Art Suite"
#define kAIArtSuiteVersion 1021

#ifdef __cplusplus
extern "C" {
#endif

/** Art types. */
enum {
    kUnknownArt = 0, /** content the host keeps as it was written but cannot show or change */
    kGroupArt = 1,
    kPathArt = 2,
    kCompoundPathArt = 3,
    kPlacedArt = 4, /** a linked image file */
    kRasterArt = 5, /** an embedded image */
    kPluginArt = 6,
    kMeshArt = 7,
    kTextFrameArt = 8,
    kSymbolArt = 9, /** an instance of a document symbol */
    kLegacyTextArt = 10,
    kMysteryPathArt = 11
};

/** User attribute bits. */
enum {
    kArtSelected = 1,
    kArtLocked = 2,
    kArtHidden = 4,
    kArtFullySelected = 8,
    kArtIsClipMask = 0x1000
};

typedef struct AIArtSuite {
    /** Create art of `type` (group, path or compound path) placed by `paintOrder`
        relative to `reference` (see AILayer.h; null reference with kPlaceAboveAll
        or kPlaceBelowAll means the current layer's root group). */
    SPErr (*NewArt)(int16_t type, int16_t paintOrder, AIArtHandle reference, AIArtHandle* art);
    /** Dispose art and its children; their handles become invalid. Roots cannot go. */
    SPErr (*DisposeArt)(AIArtHandle art);
    /** Copy art (children, segments, style, tags) placed by `paintOrder` relative to `reference`. */
    SPErr (*DuplicateArt)(AIArtHandle art, int16_t paintOrder, AIArtHandle reference, AIArtHandle* copy);
    /** Move art to a new place (for example kPlaceInsideOnTop of a group). */
    SPErr (*ReorderArt)(AIArtHandle art, int16_t paintOrder, AIArtHandle reference);
    SPErr (*GetArtType)(AIArtHandle art, int16_t* type);
    /** The root group of a layer. */
    SPErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* art);
    SPErr (*GetLayerOfArt)(AIArtHandle art, AILayerHandle* layer);
    /** Tree walks; null (and kNoErr) where there is no such art. The sibling is
        the art below, the prior sibling the art above. */
    SPErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
    SPErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    SPErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling);
    SPErr (*GetArtPriorSibling)(AIArtHandle art, AIArtHandle* sibling);
    /** The attribute bits of `whichAttr` (a mask) into *attr. Selection is derived:
        a group or compound path is selected when any member is, fully selected
        when every member that is neither hidden nor locked is fully selected. */
    SPErr (*GetArtUserAttr)(AIArtHandle art, int32_t whichAttr, int32_t* attr);
    /** Set the bits of `whichAttr` to those of `attr`. Selecting a group selects its
        members; selecting art that is hidden or locked, or inside hidden or locked
        art or layers, does nothing; hiding or locking art deselects it. */
    SPErr (*SetArtUserAttr)(AIArtHandle art, int32_t whichAttr, int32_t attr);
    /** Geometric bounds: the box around the curves themselves (each Bézier
        segment's extrema, not its handles; strokes ignored); an empty art gives all zeros. */
    SPErr (*GetArtBounds)(AIArtHandle art, AIRealRect* bounds);
    /** *valid = true when the handle is a live art of the current document. Never fails. */
    SPErr (*ValidArt)(AIArtHandle art, AIBoolean* valid);
    /** Every selected art of the document in tree order; the array is the host's
        and stays valid until the next call. */
    SPErr (*GetSelectedArt)(AIArtHandle** arts, int32_t* count);
} AIArtSuite;

#ifdef __cplusplus
}
#endif
