// What other editors write into SVG that the host reads besides shapes: the
// hidden and locked flags of layers and art, and the content the host cannot
// hold, which is kept as written, written back unchanged and named on stderr.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace arthost {

class Document;

/** An attribute's text, or none. Plain text is seen in place in the libxml2
    tree (valid while the tree is); text libxml2 puts together (entity
    references, DTD defaults) is held as a copy of its own. */
class SvgText {
  public:
    SvgText() = default;
    static SvgText view(std::string_view v) {
        SvgText t;
        t.has_ = true;
        t.view_ = v;
        return t;
    }
    static SvgText copy(std::string s) {
        SvgText t;
        t.has_ = t.owned_ = true;
        t.own_ = std::move(s);
        t.view_ = t.own_;
        return t;
    }
    SvgText(const SvgText& o) : has_(o.has_), owned_(o.owned_), view_(o.view_), own_(o.own_) {
        if (owned_) view_ = own_;
    }
    SvgText& operator=(const SvgText& o) {
        if (this != &o) {
            has_ = o.has_;
            owned_ = o.owned_;
            own_ = o.own_;
            view_ = owned_ ? std::string_view(own_) : o.view_;
        }
        return *this;
    }
    SvgText(SvgText&& o) noexcept : has_(o.has_), owned_(o.owned_), view_(o.view_), own_(std::move(o.own_)) {
        if (owned_) view_ = own_;
    }
    SvgText& operator=(SvgText&& o) noexcept {
        if (this != &o) {
            has_ = o.has_;
            owned_ = o.owned_;
            own_ = std::move(o.own_);
            view_ = owned_ ? std::string_view(own_) : o.view_;
        }
        return *this;
    }

    explicit operator bool() const { return has_; }
    const std::string_view& operator*() const { return view_; }
    const std::string_view* operator->() const { return &view_; }
    std::string value_or(std::string_view fallback) const { return std::string(has_ ? view_ : fallback); }
    /** The same text, narrowed to a part of it (a view of a view, or a copy of a copy). */
    SvgText part(std::string_view within) const { return owned_ ? copy(std::string(within)) : view(within); }

  private:
    bool has_ = false;
    bool owned_ = false;
    std::string_view view_;
    std::string own_;
};
inline bool operator==(const SvgText& a, std::string_view b) { return a && *a == b; }

/** The attribute's value as libxml2 gives it (DTD defaults included); none
    when the element has none. `ns` null: an attribute in no namespace. */
SvgText svgAttr(xmlNode* node, const char* name, const char* ns = nullptr);
/** A presentation property: the `style` declaration wins over the attribute. */
SvgText svgProperty(xmlNode* node, const char* name);

/** The look-ups above for a reader that asks each element for many names it
    mostly lacks: the names an element has are summed up once (the last few
    elements are remembered), so that a name it lacks costs no walk of its
    attributes. The answers are svgAttr's, svgProperty's, svgHidden's and
    svgLocked's. The tree must not change while the cache is in use. */
class SvgAttributeCache {
  public:
    SvgText attr(xmlNode* node, const char* name, const char* ns = nullptr) {
        return mayHave(node, name) ? svgAttr(node, name, ns) : SvgText();
    }
    SvgText property(xmlNode* node, const char* name) {
        // A `style` may hold any property.
        return mayHave(node, styleBit() | nameBit(name)) ? svgProperty(node, name) : SvgText();
    }
    bool hidden(xmlNode* node);
    bool locked(xmlNode* node);

  private:
    struct Entry {
        xmlNode* node = nullptr;
        uint64_t names = 0;  // a bit per name hash (all namespaces)
        bool dtd = false;    // the document has a DTD: defaults may stand for missing attributes
    };
    static constexpr uint64_t nameBit(const char* name) {
        const size_t n = std::char_traits<char>::length(name);
        const unsigned first = static_cast<unsigned char>(name[0]);
        const unsigned last = n ? static_cast<unsigned char>(name[n - 1]) : 0;
        return uint64_t(1) << ((n * 7 + first * 3 + last) & 63);
    }
    static uint64_t styleBit() { return nameBit("style"); }
    bool mayHave(xmlNode* node, const char* name) { return mayHave(node, nameBit(name)); }
    bool mayHave(xmlNode* node, uint64_t bits) {
        const Entry& e = entries_[last_].node == node ? entries_[last_] : entry(node);
        return e.dtd || (e.names & bits);
    }
    const Entry& entry(xmlNode* node);
    Entry entries_[4];
    unsigned last_ = 0;
};

/** `display:none` or `visibility:hidden`, as an attribute or in `style`. */
bool svgHidden(xmlNode* node);
/** Locked as common editors write it (`sodipodi:insensitive`). */
bool svgLocked(xmlNode* node);

/** The element as text, with the namespaces it uses declared on it. */
std::string dumpElement(xmlNode* node);

/** What the reader needs besides the shapes: elements by id, and the
    rendered elements the host cannot hold, each replaced by an empty
    placeholder group that keeps its text. */
struct ForeignContent {
    std::map<std::string, xmlNode*> ids;         // a replaced element's names its placeholder; ids inside it are gone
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
