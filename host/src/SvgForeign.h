// What other editors write into SVG that the host reads besides shapes: the
// hidden and locked flags of layers and art, and the kinds of content the host
// cannot hold yet, which are named once on stderr instead of vanishing silently.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace arthost {

/** `display:none` or `visibility:hidden`, as an attribute or in `style`. */
bool svgHidden(xmlNode* node);
/** Locked as common editors write it (`sodipodi:insensitive`). */
bool svgLocked(xmlNode* node);
/** Names on stderr, once each, the kinds of content under `root` that the host
    drops (text, symbols, images, clip paths, gradients, dashes, opacity). */
void reportDroppedContent(xmlNode* root, const std::string& file);

}  // namespace arthost
