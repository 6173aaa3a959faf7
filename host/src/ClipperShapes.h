// Paths as Clipper polygons and back, shared by the pathfinder and the host's
// own path commands. Clipper units: 1/1000 pt.
#pragma once

#include <polyclipping/clipper.hpp>

#include "ArtHostDocument.h"

namespace arthost {

constexpr double kClipperUnits = 1000.0;

/** The path flattened to 0.05 pt; `close` adds the closing segment. */
ClipperLib::Path flattenedOutline(const ArtData& d, bool close);
/** Polygons placed at the bottom of `into` as paths (an outline with holes as a compound path). */
void placePolygons(Document& doc, const ClipperLib::Paths& polys, const AIPathStyle& style, ArtRecord* into);

}  // namespace arthost
