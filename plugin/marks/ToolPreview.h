// The picture of an artwork tool's preview: art drawn by the host's draw
// service through an offscreen port onto a plain ground, then into the item.
// Not for the overlays a dialog draws above it.
#pragma once

#include "toolkit/ADMSuites.h"

#include <AIArt.h>

#include <cstdint>
#include <vector>

struct ToolPreviewArt {
    std::vector<AIArtHandle> arts;  // drawn in this order, the last on top
    AIRealMatrix matrix{};          // the draw service's placement
    bool hairlines = false;         // every stroke drawn 0.4 pixel wide
};

/** Draws the art into an image of the item's size over standard colour
    `ground`, then the image into the drawer; the image is handed to `overlay`
    first when given. Returns an error code. */
int32_t DrawToolPreview(ADMItemRef item, ADMDrawerRef drawer, int32_t ground, const ToolPreviewArt& art,
                        void (*overlay)(ADMDrawerRef image) = nullptr);
