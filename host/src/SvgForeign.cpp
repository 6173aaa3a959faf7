// Flags and content of SVG written by other editors (see SvgForeign.h).
#include "SvgForeign.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "ArtHostDocument.h"

namespace arthost {
namespace {

constexpr const char* kSodipodi = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

std::optional<std::string> plainAttr(xmlNode* node, const char* name, const char* ns = nullptr) {
    xmlChar* v = ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name);
    if (!v) return std::nullopt;
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// A presentation property: the `style` declaration wins over the attribute.
std::optional<std::string> property(xmlNode* node, const char* name) {
    if (auto style = plainAttr(node, "style")) {
        std::string_view rest = *style;
        while (!rest.empty()) {
            const size_t semi = rest.find(';');
            std::string_view decl = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            const size_t colon = decl.find(':');
            if (colon == std::string_view::npos) continue;
            if (trim(decl.substr(0, colon)) == name) return trim(decl.substr(colon + 1));
        }
    }
    if (auto v = plainAttr(node, name)) return trim(*v);
    return std::nullopt;
}

bool isOurs(xmlNode* n) { return n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), kArtHostNamespace) == 0; }

bool notOne(const std::optional<std::string>& v) {
    if (!v) return false;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    return end != v->c_str() && d != 1.0;
}

void collect(xmlNode* node, std::set<std::string>& kinds) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (isOurs(n)) continue;
        const std::string name = reinterpret_cast<const char*>(n->name);
        if (name == "metadata") continue;
        if (name == "text" || name == "flowRoot") kinds.insert("text");
        else if (name == "symbol" || name == "use") kinds.insert("symbols");
        else if (name == "image") kinds.insert("images");
        else if (name == "clipPath" || name == "mask") kinds.insert("clip paths");
        else if (name == "linearGradient" || name == "radialGradient" || name == "pattern" || name == "meshgradient")
            kinds.insert("gradients");
        if (property(n, "clip-path").value_or("none") != "none" || property(n, "mask").value_or("none") != "none")
            kinds.insert("clip paths");
        if (property(n, "stroke-dasharray").value_or("none") != "none") kinds.insert("dashes");
        // Our own files carry the opacity they hold beside SVG's.
        const bool ownOpacity = plainAttr(n, "opacity", kArtHostNamespace).has_value();
        if (!ownOpacity && (notOne(property(n, "opacity")) || notOne(property(n, "fill-opacity")) ||
                            notOne(property(n, "stroke-opacity"))))
            kinds.insert("opacity");
        if (name != "text" && name != "flowRoot") collect(n->children, kinds);
    }
}

}  // namespace

bool svgHidden(xmlNode* node) {
    return property(node, "display") == std::string("none") || property(node, "visibility") == std::string("hidden") ||
           property(node, "visibility") == std::string("collapse");
}

bool svgLocked(xmlNode* node) { return plainAttr(node, "insensitive", kSodipodi) == std::string("true"); }

void reportDroppedContent(xmlNode* root, const std::string& file) {
    std::set<std::string> kinds;
    collect(root, kinds);
    for (const std::string& k : kinds)
        std::fprintf(stderr, "arthost: %s: %s left out: the host cannot hold them yet\n", file.c_str(), k.c_str());
}

}  // namespace arthost
