// Flags and content of SVG written by other editors (see SvgForeign.h).
#include "SvgForeign.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>

#include "ArtHostDocument.h"

namespace arthost {
namespace {

constexpr const char* kSodipodi = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

SvgText plainAttr(xmlNode* node, const char* name, const char* ns = nullptr) { return svgAttr(node, name, ns); }

// A presentation property: the `style` declaration wins over the attribute.
SvgText property(xmlNode* node, const char* name) {
    if (SvgText style = plainAttr(node, "style")) {
        std::string_view rest = *style;
        while (!rest.empty()) {
            const size_t semi = rest.find(';');
            std::string_view decl = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            const size_t colon = decl.find(':');
            if (colon == std::string_view::npos) continue;
            if (trim(decl.substr(0, colon)) == name) return style.part(trim(decl.substr(colon + 1)));
        }
    }
    if (SvgText v = plainAttr(node, name)) return v.part(trim(*v));
    return SvgText();
}

bool isOurs(xmlNode* n) {
    return n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), kArtHostNamespace) == 0;
}
bool isSvg(xmlNode* n) {
    return n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), "http://www.w3.org/2000/svg") == 0;
}
std::string nameOf(xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}
// Elements that are definitions, not drawn where they stand.
bool isDefinition(std::string_view name) {
    return oneOf(name, {"symbol", "clipPath", "mask", "marker", "linearGradient", "radialGradient", "pattern", "filter",
                        "style", "script", "font", "font-face", "cursor", "view", "color-profile", "meshgradient"});
}
// Elements the host holds as art of its own.
bool isHeld(std::string_view name) {
    return oneOf(name,
                 {"g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "text", "use", "image"});
}

void collectIds(xmlNode* node, std::map<std::string, xmlNode*>& ids) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (auto id = plainAttr(n, "id")) ids.emplace(std::string(*id), n);
        collectIds(n->children, ids);
    }
}

void keepDef(xmlNode* n, Document& doc, ForeignContent& out) {
    if (plainAttr(n, "own", kArtHostNamespace)) return;  // ours: written again from what the host holds
    auto d = std::make_unique<DefRecord>();
    d->id = plainAttr(n, "id").value_or("");
    d->name = nameOf(n);
    d->xml = dumpElement(n);
    doc.defs.push_back(std::move(d));
    const std::string name = nameOf(n);
    if (name != "linearGradient" && name != "radialGradient" && name != "pattern" && name != "symbol" &&
        name != "clipPath")
        out.kept.insert(isSvg(n) ? name + " definitions" : "other editors' data");
}

// Before an element is freed: the ids in it no longer name anything, except
// its own, which names `standIn` (the art the reader makes in its place) if given.
void forgetIds(xmlNode* n, ForeignContent& out, xmlNode* standIn) {
    if (n->type != XML_ELEMENT_NODE) return;
    if (auto id = plainAttr(n, "id")) {
        auto it = out.ids.find(std::string(*id));
        if (it != out.ids.end() && it->second == n) {
            if (standIn) it->second = standIn;
            else out.ids.erase(it);
        }
    }
    for (xmlNode* c = n->children; c; c = c->next) forgetIds(c, out, nullptr);
}

xmlNode* placeholder(xmlNode* n, const std::string& xml, ForeignContent& out) {
    xmlNode* g = xmlNewNode(n->parent && isSvg(n->parent) ? n->parent->ns : n->ns, BAD_CAST "g");
    out.foreignArt[g] = xml;
    forgetIds(n, out, g);
    xmlReplaceNode(n, g);
    xmlFreeNode(n);
    return g;
}

void walk(xmlNode* parent, Document& doc, ForeignContent& out, bool topLevel) {
    for (xmlNode* n = parent->children; n;) {
        xmlNode* next = n->next;
        if (n->type != XML_ELEMENT_NODE || isOurs(n)) {
            n = next;
            continue;
        }
        const std::string_view name = reinterpret_cast<const char*>(n->name);
        if (!isSvg(n)) {
            // Other editors' elements: kept beside the definitions.
            keepDef(n, doc, out);
        } else if (name == "metadata") {
            bool ours = false;
            for (xmlNode* c = n->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE && isOurs(c)) ours = true;
            if (!ours) keepDef(n, doc, out);
        } else if (name == "defs") {
            for (xmlNode* c = n->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE) keepDef(c, doc, out);
        } else if (isDefinition(name)) {
            keepDef(n, doc, out);
        } else if (name == "title" || name == "desc") {
        } else if (name == "g" && plainAttr(n, "type", kArtHostNamespace) == std::string("foreign")) {
            // Ours: the kept element is the group's one child.
            xmlNode* inner = n->children;
            while (inner && inner->type != XML_ELEMENT_NODE) inner = inner->next;
            out.foreignArt[n] = inner ? dumpElement(inner) : std::string();
            if (inner) out.kept.insert(isSvg(inner) ? nameOf(inner) + " elements" : "other editors' elements");
            xmlNode* c = n->children;
            while (c) {
                xmlNode* cn = c->next;
                forgetIds(c, out, c == inner ? n : nullptr);
                xmlUnlinkNode(c);
                xmlFreeNode(c);
                c = cn;
            }
        } else if (!isHeld(name)) {
            out.kept.insert(std::string(name) + " elements");
            placeholder(n, dumpElement(n), out);
        } else if (name == "g") {
            walk(n, doc, out, false);
        }
        (void)topLevel;
        n = next;
    }
}

}  // namespace

SvgText svgAttr(xmlNode* node, const char* name, const char* ns) {
    // The reader asks each element for many attributes it mostly lacks: walk
    // the attributes the element has, and read a plain text value in place.
    bool plain = true;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        const char* n = reinterpret_cast<const char*>(a->name);
        if (n[0] != name[0] || std::strcmp(n, name) != 0) continue;
        const bool nsMatches =
            ns ? a->ns && a->ns->href && std::strcmp(reinterpret_cast<const char*>(a->ns->href), ns) == 0
               : a->ns == nullptr;
        if (!nsMatches) continue;
        const xmlNode* c = a->children;
        if (!c) return SvgText::view(std::string_view());
        if (c->type == XML_TEXT_NODE && !c->next && c->content)
            return SvgText::view(reinterpret_cast<const char*>(c->content));
        plain = false;  // entity references and the like: libxml2 puts the value together
        break;
    }
    // Absent, unless a DTD gives a default: then, and for values not plain text, as libxml2 reads it.
    if (plain && !(node->doc && (node->doc->intSubset || node->doc->extSubset))) return SvgText();
    xmlChar* v = ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name);
    if (!v) return SvgText();
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return SvgText::copy(std::move(s));
}

const SvgAttributeCache::Entry& SvgAttributeCache::entry(xmlNode* node) {
    for (unsigned i = 0; i < 4; ++i)
        if (entries_[i].node == node) return entries_[last_ = i];
    last_ = (last_ + 1) % 4;
    Entry& e = entries_[last_];
    e.node = node;
    e.names = 0;
    for (xmlAttr* a = node->properties; a; a = a->next) e.names |= nameBit(reinterpret_cast<const char*>(a->name));
    e.dtd = node->doc && (node->doc->intSubset || node->doc->extSubset);
    return e;
}

bool SvgAttributeCache::hidden(xmlNode* node) {
    if (property(node, "display") == "none") return true;
    const SvgText visibility = property(node, "visibility");
    return visibility == "hidden" || visibility == "collapse";
}

bool SvgAttributeCache::locked(xmlNode* node) { return attr(node, "insensitive", kSodipodi) == "true"; }

bool svgHidden(xmlNode* node) {
    if (property(node, "display") == "none") return true;
    const SvgText visibility = property(node, "visibility");
    return visibility == "hidden" || visibility == "collapse";
}

bool svgLocked(xmlNode* node) { return plainAttr(node, "insensitive", kSodipodi) == "true"; }

SvgText svgProperty(xmlNode* node, const char* name) { return property(node, name); }

std::string dumpElement(xmlNode* node) {
    // A copy in a document of its own declares the namespaces it uses on itself.
    xmlDocPtr tmp = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr copy = xmlDocCopyNode(node, tmp, 1);
    if (!copy) {
        xmlFreeDoc(tmp);
        return std::string();
    }
    xmlDocSetRootElement(tmp, copy);
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, tmp, copy, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    xmlFreeDoc(tmp);
    return out;
}

void prepareForeignContent(xmlNode* root, Document& doc, ForeignContent& out) {
    collectIds(root, out.ids);
    walk(root, doc, out, true);
}

void reportKeptContent(const std::set<std::string>& kinds, const std::string& file) {
    for (const std::string& k : kinds)
        std::fprintf(stderr, "arthost: %s: %s kept as written: the host cannot show or change them\n", file.c_str(),
                     k.c_str());
}

}  // namespace arthost
