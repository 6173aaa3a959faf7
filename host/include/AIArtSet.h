// "AI Art Set Suite": ordered sets of art handles made by the host from the
// selection, from an attribute query or from one layer, and owned by the
// caller until disposed. A set is a snapshot: later changes to the document
// do not change it, and it may hold handles of art disposed since.
#pragma once

#include "SPTypes.h"

#define kAIArtSetSuite "AI Art Set Suite"
#define kAIArtSetSuiteVersion 1009

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIArtSetOpaque* AIArtSet;

/** Any art type in an AIArtSpec. */
enum {
    kAnyArtType = -1
};

/** Art of `type` (or kAnyArtType) whose attribute bits under the mask
    `whichAttr` equal `attr`. */
typedef struct AIArtSpec {
    int16_t type;
    int32_t whichAttr;
    int32_t attr;
} AIArtSpec;

typedef struct AIArtSetSuite {
    SPErr (*NewArtSet)(AIArtSet* artSet);
    /** Releases the set and sets *artSet to null; a null set is no error. */
    SPErr (*DisposeArtSet)(AIArtSet* artSet);
    SPErr (*CountArtSet)(AIArtSet artSet, size_t* count);
    /** kBadParameterErr for an index beyond the set. */
    SPErr (*IndexArtSet)(AIArtSet artSet, size_t index, AIArtHandle* art);
    /** Appends art unless the set already holds it. */
    SPErr (*AddArtToArtSet)(AIArtSet artSet, AIArtHandle art);
    /** Removes art when the set holds it. */
    SPErr (*RemoveArtFromArtSet)(AIArtSet artSet, AIArtHandle art);
    /** Replaces the set's contents with every selected art of the document in
        tree order (layer root groups excluded). */
    SPErr (*SelectedArtSet)(AIArtSet artSet);
    /** Replaces the contents with the art matching any of the `count` specs,
        in tree order (layer root groups excluded). */
    SPErr (*MatchingArtSet)(const AIArtSpec* specs, int16_t count, AIArtSet artSet);
    /** Replaces the contents with every art below the layer's root group, in tree order. */
    SPErr (*LayerArtSet)(AILayerHandle layer, AIArtSet artSet);
} AIArtSetSuite;

#ifdef __cplusplus
}
#endif
