// Art preparation: what the plot pipeline, the exports and the artwork tools
// do to the art before they read it (styles expanded, text outlined, clipping
// resolved), whether art is visible, and the check for art that cannot be cut.
#pragma once

#include "core/ErrorCodes.h"

#include <SPTypes.h>

#include <cstdint>

/** Raises kQVImpossibleArt2Err (strict) or kQVImpossibleArtErr for selected art that cannot be cut: images,
    unknown art, meshes; when strict also paths painted with a gradient or a
    pattern and paths that are not opaque. */
int32_t CheckImpossibleArt(bool strict);

// Whether art is visible: neither it nor a parent hidden, its layer shown.
bool VisibleArt(AIArtHandle art);
// The preparations of the art to plot (the selection only, or every art).
int32_t ExpandArtStyle(bool selectedOnly);
int32_t ExpandPluginArt(bool selectedOnly, int32_t* expanded);
int32_t OutlineOfText(bool selectedOnly);
int32_t ClippingManagement(bool selectedOnly);
