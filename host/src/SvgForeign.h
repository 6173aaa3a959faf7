// What other editors write into SVG that the host reads besides shapes: the
// hidden and locked flags of layers and art, and the content the host cannot
// hold, which is kept as written, written back unchanged and named on stderr;
// and the first parse of a file, which finds the definitions and keeps copies
// of what the art refers to. Not here: shapes and their paint.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "AICustomColor.h"
#include "ArtHostDocument.h"

namespace arthost {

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
    // Inlined where they are asked, so that a literal name's bit is worked out once, when compiled.
    [[gnu::always_inline]] SvgText attr(xmlNode* node, const char* name, const char* ns = nullptr) {
        return mayHave(node, name) ? svgAttr(node, name, ns) : SvgText();
    }
    [[gnu::always_inline]] SvgText property(xmlNode* node, const char* name) {
        // A `style` may hold any property.
        return mayHave(node, styleBit() | nameBit(name)) ? svgProperty(node, name) : SvgText();
    }
    bool hidden(xmlNode* node);
    bool locked(xmlNode* node);
    /** The bits of `names` for mayHaveProperty(), worked out when compiled. */
    template <size_t N>
    static constexpr uint64_t bitsOf(const char* const (&names)[N]) {
        uint64_t bits = 0;
        for (const char* name : names) bits |= nameBit(name);
        return bits;
    }
    /** False when the element has none of the properties named in `bits` (as attributes or in `style`). */
    bool mayHaveProperty(xmlNode* node, uint64_t bits) { return mayHave(node, styleBit() | bits); }
    /** Forget every element: a streamed parse frees them and reuses their memory. */
    void clear() {
        for (Entry& e : entries_) e.node = nullptr;
    }

  private:
    struct Entry {
        xmlNode* node = nullptr;
        uint64_t names = 0;  // a bit per name hash (all namespaces)
        bool dtd = false;    // the document has a DTD: defaults may stand for missing attributes
    };
    [[gnu::always_inline]] static constexpr uint64_t nameBit(const char* name) {
        const size_t n = std::char_traits<char>::length(name);
        const unsigned first = static_cast<unsigned char>(name[0]);
        const unsigned last = n ? static_cast<unsigned char>(name[n - 1]) : 0;
        const unsigned middle = static_cast<unsigned char>(name[n / 2]);
        // Chosen so that the names shapes carry (x, y, width, height, d, cx, ...) share no bit
        // with the names the reader asks them for (display, visibility, ...).
        return uint64_t(1) << ((n + first * 6 + last * 15 + middle) & 63);
    }
    static constexpr uint64_t styleBit() { return nameBit("style"); }
    [[gnu::always_inline]] bool mayHave(xmlNode* node, const char* name) { return mayHave(node, nameBit(name)); }
    [[gnu::always_inline]] bool mayHave(xmlNode* node, uint64_t bits) {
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

/** Where an element of a streamed document stands, as the reader sees it. */
enum class SvgRegion : char {
    Drawn,   // a child of the root, or of a group reached through groups only: art where it stands
    Within,  // inside a definition, a shape, a text or data: read only where something refers to it
    Gone,    // inside content kept as written in place of art: nothing in it is read
};

/** What a drawn element is to the host. */
enum class SvgKind : char {
    Other,         // not drawn where it stands (an element that is not drawn, or the page's title)
    Root,          // the svg element
    Definition,    // kept as written (gradients, symbols, other editors' data, ...)
    Defs,          // each of its elements is a definition
    Metadata,      // a definition unless it holds our own data
    Group,         // its children are drawn
    ForeignGroup,  // ours: the content the host cannot hold, kept as written
    Unheld,        // content the host cannot hold: kept as written, in place of art
    Held,          // art: a shape, text, image or instance
};

struct SvgPlace {
    SvgRegion region = SvgRegion::Drawn;
    SvgKind kind = SvgKind::Other;
    SvgRegion children = SvgRegion::Within;
    long ordinal = 0;             // the element's number in document order, the same in every parse
    bool firstOfForeign = false;  // the first element of a ForeignGroup: kept as written
    int elements = 0;             // element children so far
};

/** The places of the open elements of a streamed document. */
class SvgPlaces {
  public:
    const SvgPlace& enter(xmlNode* n);
    void leave() { stack_.pop_back(); }
    const SvgPlace& top() const { return stack_.back(); }
    const SvgPlace* parent() const { return stack_.size() >= 2 ? &stack_[stack_.size() - 2] : nullptr; }
    size_t depth() const { return stack_.size(); }

  private:
    std::vector<SvgPlace> stack_;
    long next_ = 0;
};

/** The elements that `<use>` and `clip-path` refer to, as copies that outlive
    the parse: an id names the first element that has it, as drawn (content
    the host cannot hold replaced by its placeholder), with its ancestors'
    attributes for what it inherits. Only ids that something refers to are
    copied. */
class SvgTargets {
  public:
    SvgTargets();
    ~SvgTargets();
    SvgTargets(const SvgTargets&) = delete;
    SvgTargets& operator=(const SvgTargets&) = delete;

    /** The ids `n` refers to join those to copy. */
    void noteReferences(xmlNode* n);
    bool referenced(std::string_view id) const { return referenced_.count(id) != 0; }
    bool nothingReferenced() const { return referenced_.empty(); }
    /** As new: no reference, target or copy. */
    void reset();
    /** The document's DTD, so that copies read their attributes as the document does. */
    void useDtdOf(xmlDoc* doc);

    /** A parse begins: the first element with each referred id is to be copied when it ends,
        unless an earlier parse copied the very same element. */
    void beginParse() {
        seen_.clear();
        open_.clear();
    }
    /** At an element's start: true when it is to be copied (its content must be kept). */
    bool starts(xmlNode* n, const SvgPlace& place);
    /** At its end: the copy, when starts() said so. */
    void ends(xmlNode* n, const SvgPlace& place, const SvgPlace* parent, std::map<xmlNode*, std::string>& foreignArt,
              std::set<std::string>& kept);

    /** A copy of the element without its content, kept as long as the copies are. */
    xmlNode* shallowCopy(xmlNode* n);

    /** What `id` names: the copy, or the element itself while it is still being read
        (an enclosing element: `pending`), or null. */
    xmlNode* find(const std::string& id, bool& pending) const;

  private:
    struct Target {
        long ordinal = -1;  // of the element that has the id
        xmlNode* node = nullptr;
    };
    xmlNode* copyOf(xmlNode* n, const SvgPlace& place, const SvgPlace* parent,
                    std::map<xmlNode*, std::string>& foreignArt, std::set<std::string>& kept);
    xmlNode* withAncestors(xmlNode* original, xmlNode* copy);

    xmlDoc* doc_;
    std::set<std::string, std::less<>> referenced_;
    std::map<std::string, Target, std::less<>> targets_;
    std::map<long, xmlNode*> byOrdinal_;  // one copy per element: ours names one placeholder by two ids
    std::set<std::string, std::less<>> seen_;
    std::map<long, std::pair<std::string, xmlNode*>> open_;  // by ordinal: the id and the element being read
    std::vector<xmlNode*> chains_;                           // the copies' outermost ancestors, freed with this
};

/** What the reader needs besides the shapes, found before the art is read. */
struct ForeignContent {
    std::map<xmlNode*, std::string> foreignArt;  // placeholder -> the element as written
    std::set<std::string> kept;                  // kinds to name on stderr
    std::vector<std::unique_ptr<DefRecord>> defs;
    std::vector<std::pair<std::string, AICustomColor>> spots;  // our swatches, in file order
    xmlNode* root = nullptr;                                   // the root element's copy, without content
    SvgTargets targets;
};

/** The first parse: definitions (gradients, patterns, symbols, clip paths,
    masks, filters, other editors' data) as written, our spot colours, and
    copies of what the art refers to. False with the reason when the file
    cannot be read. */
bool scanForeignContent(const std::string& file, ForeignContent& out, std::string& reason);

class SvgStreamHandler;
/** That first parse's handler alone, into `out`, for a parse that reads the
    art at the same time: every element is made whole. */
std::unique_ptr<SvgStreamHandler> newForeignScan(ForeignContent& out);
/** Whether a scan found nothing that reading the art would use: no
    definition, spot colour, content kept as written, or reference. */
bool foundNothingForeign(const ForeignContent& c);

/** The placeholder group that stands for an element the host cannot hold,
    in `doc` (null: standing alone); `out` names it with the element as written. */
xmlNode* placeholderFor(xmlNode* n, xmlDoc* doc, std::map<xmlNode*, std::string>& foreignArt,
                        std::set<std::string>& kept);
/** Ours kept content: the group's first element as written (its content is not read). */
void noteForeignGroup(xmlNode* g, std::map<xmlNode*, std::string>& foreignArt, std::set<std::string>& kept);

bool isSvgElement(xmlNode* n);
bool isOurElement(xmlNode* n);

/** Names on stderr, once each, the kinds kept as written that the host cannot
    show or change. */
void reportKeptContent(const std::set<std::string>& kinds, const std::string& file);

}  // namespace arthost
