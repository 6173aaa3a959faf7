// Art preparation beside the operations the plot pipeline calls (entry/Commands.h).
#pragma once

#include "core/ErrorCodes.h"

#include <cstdint>

/** Raises kQVImpossibleArt2Err (strict) or kQVImpossibleArtErr for selected art that cannot be cut: images,
    unknown art, meshes; when strict also paths painted with a gradient or a
    pattern and paths that are not opaque. */
int32_t CheckImpossibleArt(bool strict);
