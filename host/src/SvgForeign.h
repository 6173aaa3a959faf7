// What other editors write into SVG that the host reads besides shapes: the
// hidden and locked flags of layers and art, and the content the host cannot
// hold, which is kept as written, written back unchanged and named on stderr.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace arthost {

class Document;

/** The attribute's value as libxml2 gives it (DTD defaults included); nullopt
    when the element has none. `ns` null: an attribute in no namespace. */
std::optional<std::string> svgAttr(xmlNode* node, const char* name, const char* ns = nullptr);
/** `display:none` or `visibility:hidden`, as an attribute or in `style`. */
bool svgHidden(xmlNode* node);
/** Locked as common editors write it (`sodipodi:insensitive`). */
bool svgLocked(xmlNode* node);
/** A presentation property: the `style` declaration wins over the attribute. */
std::optional<std::string> svgProperty(xmlNode* node, const char* name);
/** The element as text, with the namespaces it uses declared on it. */
std::string dumpElement(xmlNode* node);

/** What the reader needs besides the shapes: elements by id, and the
    rendered elements the host cannot hold, each replaced by an empty
    placeholder group that keeps its text. */
struct ForeignContent {
    std::map<std::string, xmlNode*> ids;
    std::map<xmlNode*, std::string> foreignArt;  // placeholder -> the element as written
    std::set<std::string> kept;                  // kinds to name on stderr
};
/** Before reading: collects ids, puts every definition (gradients, patterns,
    symbols, clip paths, masks, filters, other editors' data) into doc.defs as
    written, and replaces rendered elements the host cannot hold (and our own
    files' kept ones) by placeholders. */
void prepareForeignContent(xmlNode* root, Document& doc, ForeignContent& out);
/** Names on stderr, once each, the kinds kept as written that the host cannot
    show or change. */
void reportKeptContent(const std::set<std::string>& kinds, const std::string& file);

}  // namespace arthost
