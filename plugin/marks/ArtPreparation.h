// Art preparation beside the operations the plot pipeline calls (entry/Commands.h).
#pragma once

#include <cstdint>

enum {
  kQVImpossibleArtErr = 28698,   // art that cannot be cut
  kQVImpossibleArt2Err = 28699,  // the same, in the strict check
};

/** Raises 28699 (strict) or 28698 for selected art that cannot be cut: images,
    unknown art, meshes; when strict also paths painted with a gradient or a
    pattern and paths that are not opaque. */
int32_t CheckImpossibleArt(bool strict);
