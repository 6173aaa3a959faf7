// Flags and content of SVG written by other editors (see SvgForeign.h).
#include "SvgForeign.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <libxml/entities.h>
#include <libxml/hash.h>
#include <optional>
#include <set>
#include <string_view>

#include "ArtHostDocument.h"
#include "SvgData.h"
#include "SvgParse.h"

namespace arthost {
namespace {

constexpr const char* kSodipodi = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";

// Strips XML's four white space characters from both ends; the result is a view into the same
// text.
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
            // A last declaration without a ';' gives npos, which substr takes as "to the end". For
            // "fill:red; display : none" and the name "display", the second turn compares the
            // trimmed "display" and returns "none".
            const size_t semi = rest.find(';');
            std::string_view decl = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            const size_t colon = decl.find(':');
            // A piece without a colon, such as the empty one between two ';', is passed over.
            if (colon == std::string_view::npos) continue;
            if (trim(decl.substr(0, colon)) == name) return style.part(trim(decl.substr(colon + 1)));
        }
    }
    if (SvgText v = plainAttr(node, name)) return v.part(trim(*v));
    return SvgText();
}

// An element without a namespace is neither ours nor SVG.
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

// Has to run at the element's end, when its subtree is complete, since dumpElement writes it out
// here.
void keepDef(xmlNode* n, ForeignContent& out) {
    if (plainAttr(n, "own", kArtHostNamespace)) return;  // ours: written again from what the host holds
    auto d = std::make_unique<DefRecord>();
    d->id = plainAttr(n, "id").value_or("");
    d->name = nameOf(n);
    d->xml = dumpElement(n);
    out.defs.push_back(std::move(d));
    const std::string name = nameOf(n);
    // The five names listed are saved in `defs` like the rest but add nothing to `kept`, which
    // reportKeptContent prints. An SVG filter adds "filter definitions"; elements of other
    // namespaces share one entry, as `kept` is a set.
    if (name != "linearGradient" && name != "radialGradient" && name != "pattern" && name != "symbol" &&
        name != "clipPath")
        out.kept.insert(isSvg(n) ? name + " definitions" : "other editors' data");
}

bool isNamed(xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

xmlNode* firstElement(xmlNode* parent) {
    xmlNode* c = parent->children;
    while (c && c->type != XML_ELEMENT_NODE) c = c->next;
    return c;
}

bool isForeignGroup(xmlNode* n) {
    return isNamed(n, "g") && plainAttr(n, "type", kArtHostNamespace) == std::string("foreign");
}

// Our spot colours, from the metadata that holds them.
void readSpots(xmlNode* metadata, ForeignContent& out) {
    for (xmlNode* s = metadata->children; s; s = s->next)
        if (isNamed(s, "swatches") && s->ns && std::strcmp((const char*)s->ns->href, kArtHostNamespace) == 0)
            for (xmlNode* c = s->children; c; c = c->next) {
                if (!isNamed(c, "spot")) continue;
                // A spot is taken when both attributes are there and both can be read; otherwise
                // it is left out without an error.
                auto name = plainAttr(c, "name");
                auto def = plainAttr(c, "color");
                AICustomColor cc{};
                std::string decoded;
                if (name && def && pctDecode(*name, decoded) && parseCustomColor(*def, cc))
                    out.spots.emplace_back(decoded, cc);
            }
}

// A copy of a group as drawn: `copy` is `original`'s deep copy, walked beside it.
void walkCopy(xmlNode* original, xmlNode* copy, xmlDoc* doc, std::map<xmlNode*, std::string>& foreignArt,
              std::set<std::string>& kept) {
    // The two child lists start out alike, so one step along each keeps the pairs matched. `next`
    // is read before `c` is touched, because `c` may be replaced and freed below.
    xmlNode* next = copy->children;
    for (xmlNode* o = original->children; o && next; o = o->next) {
        xmlNode* c = next;
        next = next->next;
        if (o->type != XML_ELEMENT_NODE || isOurs(o) || !isSvg(o)) continue;
        const std::string_view name = reinterpret_cast<const char*>(o->name);
        if (name == "metadata" || name == "defs" || isDefinition(name) || name == "title" || name == "desc") continue;
        if (isForeignGroup(o)) {
            xmlNode* inner = firstElement(o);
            // The group's content is saved as text from the original and then cut from the copy,
            // which leaves an empty group whose entry in `foreignArt` stands for it. The key is
            // the copy's node, not the original's.
            foreignArt[c] = inner ? dumpElement(inner) : std::string();
            if (inner) kept.insert(isSvg(inner) ? nameOf(inner) + " elements" : "other editors' elements");
            while (xmlNode* gone = c->children) {
                xmlUnlinkNode(gone);
                xmlFreeNode(gone);
            }
        } else if (!isHeld(name)) {
            // The placeholder takes the place of `c` in the copy; xmlReplaceNode merely unlinks
            // `c`, so it is freed here.
            xmlNode* g = placeholderFor(o, doc, foreignArt, kept);
            xmlReplaceNode(c, g);
            xmlFreeNode(c);
        } else if (name == "g") {
            // A nested group may hold such elements too. Other held elements stay as the deep copy
            // made them.
            walkCopy(o, c, doc, foreignArt, kept);
        }
    }
}

// The first parse: definitions, spots and what the art refers to.
// A lean element turned out to enclose something that is kept: the scan starts again, every element whole.
struct ScanAgain {};

// Handles one streamed parse: `start` notes the element's place and references and answers whether
// its subtree has to be kept, and `end` takes definitions, spots and copies out of what was kept.
// `openLean_` and `places_` grow and shrink together, one entry per open element. A scan that
// allows lean elements may throw ScanAgain out of `start`, so its caller has to catch that and
// begin anew.
class ForeignScan : public SvgStreamHandler {
  public:
    ForeignScan(ForeignContent& out, bool lean) : out_(out), leanAllowed_(lean) {}

    // A drawn shape without an id, while nothing refers to anything: never kept
    // nor copied, and only its clip-path (as attribute or style) is read.
    bool lean(const xmlChar* localname, const xmlChar* uri, int nbAttributes, const xmlChar** attributes) override {
        // The element has not been entered yet, so the top of `places_` is its parent here.
        if (!leanAllowed_ || !out_.targets.nothingReferenced() || places_.depth() == 0 ||
            places_.top().children != SvgRegion::Drawn)
            return false;
        if (!uri || std::strcmp(reinterpret_cast<const char*>(uri), "http://www.w3.org/2000/svg") != 0) return false;
        if (!oneOf(reinterpret_cast<const char*>(localname),
                   {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}))
            return false;
        // libxml2 hands over five pointers per attribute (local name, prefix, URI, start and end
        // of the value), so the name of attribute i stands at 5 * i.
        for (int i = 0; i < nbAttributes; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(attributes[5 * i]), "id") == 0) return false;
        // Taken and cleared by the next `start`, which has to be the one for this same element.
        nextLean_ = true;
        return true;
    }
    bool leanKeeps(const xmlChar* localname) override {
        const char* name = reinterpret_cast<const char*>(localname);
        return std::strcmp(name, "style") == 0 || std::strcmp(name, "clip-path") == 0;
    }

    bool start(xmlNode* n) override {
        leanOpen_ += nextLean_;
        openLean_.push_back(nextLean_);
        nextLean_ = false;
        const SvgPlace& p = places_.enter(n);
        if (p.kind == SvgKind::Root) {
            // The DTD goes first, so that the copies made in the targets' document find the
            // entities their attributes refer to.
            out_.targets.useDtdOf(n->doc);
            out_.root = out_.targets.shallowCopy(n);
        }
        out_.targets.noteReferences(n);
        // A lean path with the clip-path "url(#a)" shows why a scan may have to restart: the path
        // notes the reference, a child with the id "a" then starts as its target while `leanOpen_`
        // is 1, and the scan is given up.
        bool keep = out_.targets.starts(n, p);
        if (p.region == SvgRegion::Drawn && (p.kind == SvgKind::Definition || p.kind == SvgKind::Metadata)) keep = true;
        // Children of a drawn `defs` are in the region Within and get no kind of their own, so the
        // parent's kind has to tell them.
        if (places_.parent() && places_.parent()->kind == SvgKind::Defs) keep = true;
        // Depth 2 is a direct child of the root: `end` reads our spots from its children, which
        // must still be there.
        if (places_.depth() == 2 && isNamed(n, "metadata")) keep = true;
        // A copy takes its ancestors' attributes: a lean one would lack some.
        if (keep && leanOpen_ > 0) throw ScanAgain();
        return keep;
    }

    void end(xmlNode* n) override {
        leanOpen_ -= openLean_.back();
        openLean_.pop_back();
        // `p` and `up` point into the stack of places, so they are used up before `leave` takes
        // the entry away.
        const SvgPlace& p = places_.top();
        const SvgPlace* up = places_.parent();
        if (p.region == SvgRegion::Drawn && p.kind == SvgKind::Definition) keepDef(n, out_);
        if (p.region == SvgRegion::Drawn && p.kind == SvgKind::Metadata) {
            // Metadata with a child element of ours is not recorded as a definition.
            bool ours = false;
            for (xmlNode* c = n->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE && isOurs(c)) ours = true;
            if (!ours) keepDef(n, out_);
        }
        // Such a child is in the region Within, so the tests for drawn elements above did not take
        // it and it is recorded once.
        if (up && up->kind == SvgKind::Defs) keepDef(n, out_);
        if (places_.depth() == 2 && isNamed(n, "metadata")) readSpots(n, out_);
        out_.targets.ends(n, p, up, out_.foreignArt, out_.kept);
        places_.leave();
    }

  private:
    ForeignContent& out_;
    SvgPlaces places_;
    const bool leanAllowed_;
    bool nextLean_ = false;       // the element about to start was made lean
    std::vector<char> openLean_;  // per open element
    int leanOpen_ = 0;
};

}  // namespace

SvgText svgAttr(xmlNode* node, const char* name, const char* ns) {
    // The reader asks each element for many attributes it mostly lacks: walk
    // the attributes the element has, and read a plain text value in place.
    bool plain = true;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        const char* n = reinterpret_cast<const char*>(a->name);
        if (n[0] != name[0] || std::strcmp(n, name) != 0) continue;
        // Without `ns`, an attribute that has a namespace is passed over: `xlink:href` does not
        // answer for `href`.
        const bool nsMatches =
            ns ? a->ns && a->ns->href && std::strcmp(reinterpret_cast<const char*>(a->ns->href), ns) == 0
               : a->ns == nullptr;
        if (!nsMatches) continue;
        const xmlNode* c = a->children;
        // Present but empty differs from absent: this is an empty value, while SvgText() stands
        // for none.
        if (!c) return SvgText::view(std::string_view());
        // A single text child is the whole value, so the result points into the node and is good
        // for as long as that text is.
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
    // `v` has been freed by now, so this result has to own its text, unlike the views above.
    return SvgText::copy(std::move(s));
}

// Four elements are remembered by address. A hit makes its slot the last used; a miss overwrites
// the slot after that one, so the entry used just before survives it. `names` joins the bits of
// the attributes present, and `dtd` tells that a default may exist for one that is not.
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

// Answers for this element alone: the display or visibility of an ancestor is not looked at.
bool svgHidden(xmlNode* node) {
    if (property(node, "display") == "none") return true;
    const SvgText visibility = property(node, "visibility");
    return visibility == "hidden" || visibility == "collapse";
}

bool svgLocked(xmlNode* node) { return plainAttr(node, "insensitive", kSodipodi) == "true"; }

SvgText svgProperty(xmlNode* node, const char* name) { return property(node, name); }

namespace {

// An entity reference names a declaration of the source's DTD, which a saved
// document does not carry: its text takes its place, so the copy reads alone.
void inlineEntities(xmlNode* n, xmlDoc* source) {
    // `next` is read first, since a reference node is replaced and freed. An entity that `source`
    // does not declare turns into empty text.
    for (xmlNode* c = n->children; c;) {
        xmlNode* next = c->next;
        if (c->type == XML_ENTITY_REF_NODE) {
            xmlEntity* e = source ? xmlGetDocEntity(source, c->name) : nullptr;
            xmlNode* text = xmlNewDocText(n->doc, e && e->content ? e->content : BAD_CAST "");
            xmlReplaceNode(c, text);
            xmlFreeNode(c);
        } else {
            inlineEntities(c, source);
        }
        c = next;
    }
    // An attribute's value is a list of child nodes and can hold references too. libxml2 lays out
    // the first fields of xmlAttr and xmlNode alike, and the walk reads just those of an attribute
    // (type, children, doc), so the cast works.
    if (n->type == XML_ELEMENT_NODE)
        for (xmlAttr* a = n->properties; a; a = a->next) inlineEntities(reinterpret_cast<xmlNode*>(a), source);
}

}  // namespace

std::string dumpElement(xmlNode* node) {
    // A copy in a document of its own declares the namespaces it uses on itself.
    xmlDocPtr tmp = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr copy = xmlDocCopyNode(node, tmp, 1);
    if (!copy) {
        xmlFreeDoc(tmp);
        return std::string();
    }
    // The copy belongs to `tmp`, which has no DTD, so the entities are looked up in the source's
    // document.
    inlineEntities(copy, node->doc);
    // From here on `tmp` owns the copy, and xmlFreeDoc frees both.
    xmlDocSetRootElement(tmp, copy);
    xmlBufferPtr buf = xmlBufferCreate();
    // With format 0 no indentation is added, so the white space inside text content stays as it
    // was.
    xmlNodeDump(buf, tmp, copy, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    xmlFreeDoc(tmp);
    return out;
}

bool isSvgElement(xmlNode* n) { return n->type == XML_ELEMENT_NODE && isSvg(n); }
bool isOurElement(xmlNode* n) { return n->type == XML_ELEMENT_NODE && isOurs(n); }

// Ordinals count elements in document order, so a fresh SvgPlaces numbers the same file alike in
// each parse, and SvgTargets uses them to recognise an element again. The returned reference is
// good until the next `enter` or `leave`.
const SvgPlace& SvgPlaces::enter(xmlNode* n) {
    SvgPlace p;
    p.ordinal = next_++;
    if (stack_.empty()) {
        p.kind = SvgKind::Root;
        p.children = SvgRegion::Drawn;
    } else {
        SvgPlace& up = stack_.back();
        p.region = up.children;
        p.firstOfForeign = up.kind == SvgKind::ForeignGroup && up.elements == 0;
        ++up.elements;
        // Children of a drawn element are Within unless a kind below says otherwise; the other
        // regions pass down unchanged. In svg > g > path > title, g and path are Drawn and title
        // is Within, so title gets no kind.
        p.children = p.region == SvgRegion::Drawn ? SvgRegion::Within : p.region;
        if (p.region == SvgRegion::Drawn) {
            // The order of these tests counts: our own elements go before the other non-SVG ones,
            // and a foreign group, itself named "g", before the plain group.
            const std::string_view name = reinterpret_cast<const char*>(n->name);
            if (isOurs(n)) p.kind = SvgKind::Other;
            else if (!isSvg(n)) p.kind = SvgKind::Definition;  // other editors' elements
            // Nearly every element: a shape, which none of the names below is.
            else if (name != "g" && isHeld(name)) p.kind = SvgKind::Held;
            else if (name == "metadata") p.kind = SvgKind::Metadata;
            else if (name == "defs") p.kind = SvgKind::Defs;
            else if (isDefinition(name)) p.kind = SvgKind::Definition;
            else if (name == "title" || name == "desc") p.kind = SvgKind::Other;
            else if (isForeignGroup(n)) p.kind = SvgKind::ForeignGroup, p.children = SvgRegion::Gone;
            else if (!isHeld(name)) p.kind = SvgKind::Unheld, p.children = SvgRegion::Gone;
            else if (name == "g") p.kind = SvgKind::Group, p.children = SvgRegion::Drawn;
            else p.kind = SvgKind::Held;
        }
    }
    // `up` refers into `stack_` and must not be used after this, as push_back may move the
    // entries.
    stack_.push_back(p);
    return stack_.back();
}

SvgTargets::SvgTargets() : doc_(xmlNewDoc(BAD_CAST "1.0")) {
    if (!doc_) throw std::bad_alloc();
}

SvgTargets::~SvgTargets() {
    // The copies are not linked into `doc_`, so freeing it would not free them. They go first,
    // while the document they point to still exists.
    for (xmlNode* n : chains_) xmlFreeNode(n);
    xmlFreeDoc(doc_);
}

void SvgTargets::reset() {
    // Made before anything is dropped, so a bad_alloc here leaves the object as it was. Copies
    // handed out earlier are gone afterwards.
    xmlDoc* fresh = xmlNewDoc(BAD_CAST "1.0");
    if (!fresh) throw std::bad_alloc();
    for (xmlNode* n : chains_) xmlFreeNode(n);
    chains_.clear();
    xmlFreeDoc(doc_);
    doc_ = fresh;
    referenced_.clear();
    targets_.clear();
    byOrdinal_.clear();
    seen_.clear();
    open_.clear();
}

void SvgTargets::useDtdOf(xmlDoc* doc) {
    // The first DTD offered is taken; later calls find `intSubset` set and do nothing.
    if (!doc || !doc->intSubset || doc_->intSubset) return;
    xmlDtd* dtd = xmlCopyDtd(doc->intSubset);
    if (!dtd) throw std::bad_alloc();
    // The DTD is hooked in by hand: its nodes are moved to `doc_`, and as the internal subset it
    // is freed along with that document.
    xmlSetTreeDoc(reinterpret_cast<xmlNode*>(dtd), doc_);
    dtd->parent = doc_;
    doc_->intSubset = dtd;
    // libxml2 reads an entity in an attribute value from the entity's nodes,
    // which the parse makes and a copy of the DTD does not.
    if (dtd->entities)
        xmlHashScan(
            static_cast<xmlHashTablePtr>(dtd->entities),
            [](void* payload, void* data, const xmlChar*) {
                auto* ent = static_cast<xmlEntityPtr>(payload);
                if (ent->etype != XML_INTERNAL_GENERAL_ENTITY || !ent->content || ent->children) return;
                ent->children = xmlStringGetNodeList(static_cast<xmlDoc*>(data), ent->content);
                // Makes the entity free these nodes together with itself.
                ent->owner = 1;
                for (xmlNode* c = ent->children; c; c = c->next) {
                    c->parent = reinterpret_cast<xmlNode*>(ent);
                    ent->last = c;
                }
            },
            doc_);
}

// Collects ids in `referenced_`, from `use` links and clip paths. For the clip-path "url(#c1)",
// eight characters long, substr(5, 2) records "c1".
void SvgTargets::noteReferences(xmlNode* n) {
    if (isNamed(n, "use")) {
        // A plain `href` comes before the xlink one. "#a" refers to "a"; a lone "#" or a link into
        // another file is ignored.
        SvgText href = plainAttr(n, "href");
        if (!href) href = plainAttr(n, "href", "http://www.w3.org/1999/xlink");
        if (href && href->size() > 1 && (*href)[0] == '#') referenced_.emplace(href->substr(1));
    }
    // Most elements have neither a style nor a clip-path: one walk of their attributes tells.
    bool mayClip = n->doc && (n->doc->intSubset || n->doc->extSubset);
    // With a DTD the walk is skipped, as a clip-path given by default may not show among these
    // attributes.
    for (xmlAttr* a = n->properties; a && !mayClip; a = a->next) {
        const char* name = reinterpret_cast<const char*>(a->name);
        mayClip = std::strcmp(name, "style") == 0 || std::strcmp(name, "clip-path") == 0;
    }
    if (!mayClip) return;
    // As the reader takes it: what is not a reference refers to "".
    if (SvgText v = property(n, "clip-path"); v && *v != "none")
        referenced_.emplace(v->compare(0, 5, "url(#") == 0 && v->back() == ')' ? v->substr(5, v->size() - 6)
                                                                               : std::string_view());
}

// True asks for the element to be kept whole until `ends`. The first element with an id takes it,
// and `seen_` refuses later duplicates. One that starts before a reference to it was noted is
// passed over here, so copying it takes a further parse.
bool SvgTargets::starts(xmlNode* n, const SvgPlace& place) {
    if (referenced_.empty()) return false;
    const SvgText id = plainAttr(n, "id");
    if (!id || !referenced(*id) || seen_.count(*id)) return false;
    seen_.emplace(*id);
    auto it = targets_.find(*id);
    if (it != targets_.end() && it->second.ordinal == place.ordinal) return false;  // copied by an earlier parse
    if (place.kind == SvgKind::Root) {  // never drawn as a symbol: its content is not needed
        targets_[std::string(*id)] = {place.ordinal, shallowCopy(n)};
        return false;
    }
    // The id is stored as a string of its own, since `id` may be a view into the node. The node
    // pointer serves `find` while the element is still open.
    open_[place.ordinal] = {std::string(*id), n};
    return true;
}

void SvgTargets::ends(xmlNode* n, const SvgPlace& place, const SvgPlace* parent,
                      std::map<xmlNode*, std::string>& foreignArt, std::set<std::string>& kept) {
    auto o = open_.find(place.ordinal);
    if (o == open_.end()) return;
    // Copied out, because erasing the entry destroys the original string.
    const std::string id = o->second.first;
    open_.erase(o);
    // The node may be null: copyOf copies nothing for an element inside kept content, unless it is
    // the first in a foreign group.
    targets_[id] = {place.ordinal, copyOf(n, place, parent, foreignArt, kept)};
}

xmlNode* SvgTargets::find(const std::string& id, bool& pending) const {
    pending = false;
    // An element still open is answered with the parse's own node and `pending` set: its content
    // is incomplete and it is no copy of ours. Open elements go before finished copies. Null
    // without `pending` means that no copy is held.
    for (const auto& [ordinal, open] : open_)
        if (open.first == id) {
            pending = true;
            return open.second;
        }
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : it->second.node;
}

xmlNode* SvgTargets::shallowCopy(xmlNode* n) {
    // Mode 2 copies attributes and namespaces but no children. `chains_` then owns the node, and
    // the caller must not free it.
    xmlNode* c = xmlDocCopyNode(n, doc_, 2);
    if (!c) throw std::bad_alloc();
    chains_.push_back(c);
    return c;
}

// Rebuilds the ancestors above the copy, without their other children, so that inherited
// attributes can be read from its parents. For svg > g > path, the path's copy hangs under a g
// under an svg: `chains_` gets the svg, whose release frees the whole chain, and the caller gets
// the path back. On failure the copy is freed as well.
xmlNode* SvgTargets::withAncestors(xmlNode* original, xmlNode* copy) {
    xmlNode* top = copy;
    for (xmlNode* a = original->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
        xmlNode* s = xmlDocCopyNode(a, doc_, 2);
        if (!s) {
            xmlFreeNode(top);
            throw std::bad_alloc();
        }
        xmlAddChild(s, top);
        top = s;
    }
    chains_.push_back(top);
    return copy;
}

// An element is copied once per ordinal, and a second call gives the same node. `n` has to be
// complete, as its subtree is dumped or copied here. The keys left in `foreignArt` are nodes of
// `doc_`, so they stay valid when the parse drops its own.
xmlNode* SvgTargets::copyOf(xmlNode* n, const SvgPlace& place, const SvgPlace* parent,
                            std::map<xmlNode*, std::string>& foreignArt, std::set<std::string>& kept) {
    if (place.region == SvgRegion::Gone) {
        // Inside kept content nothing has an id, except that our kept element names its group.
        if (!place.firstOfForeign || !parent) return nullptr;
        if (auto it = byOrdinal_.find(parent->ordinal); it != byOrdinal_.end()) return it->second;
        // The enclosing group is still open. Its copy is stored under the group's ordinal, so when
        // the group is a target too, its own end finds this node instead of making a second one.
        xmlNode* g = xmlDocCopyNode(n->parent, doc_, 2);
        if (!g) throw std::bad_alloc();
        foreignArt[g] = dumpElement(n);
        kept.insert(isSvg(n) ? nameOf(n) + " elements" : "other editors' elements");
        return byOrdinal_[parent->ordinal] = withAncestors(n->parent, g);
    }
    if (auto it = byOrdinal_.find(place.ordinal); it != byOrdinal_.end()) return it->second;
    const bool drawn = place.region == SvgRegion::Drawn;
    xmlNode* c = nullptr;
    if (drawn && place.kind == SvgKind::Unheld) {
        c = placeholderFor(n, doc_, foreignArt, kept);
    } else if (drawn && place.kind == SvgKind::ForeignGroup) {
        c = xmlDocCopyNode(n, doc_, 2);
        if (!c) throw std::bad_alloc();
        noteForeignGroup(n, foreignArt, kept);
        // noteForeignGroup files the text under `n`, a node of the parse. It moves to the copy,
        // and the old key is erased so that it does not outlast its node.
        foreignArt[c] = foreignArt[n];
        foreignArt.erase(n);
    } else {
        c = xmlDocCopyNode(n, doc_, 1);
        if (!c) throw std::bad_alloc();
        // A drawn group may enclose content that needs placeholders; anything else that gets here
        // stays a plain deep copy.
        if (drawn && place.kind == SvgKind::Group) walkCopy(n, c, doc_, foreignArt, kept);
    }
    return byOrdinal_[place.ordinal] = withAncestors(n, c);
}

// Gives an unlinked `g` that the caller has to put into a tree or free. `n` itself is left in
// place, and its text goes into `foreignArt` under the new node.
xmlNode* placeholderFor(xmlNode* n, xmlDoc* doc, std::map<xmlNode*, std::string>& foreignArt,
                        std::set<std::string>& kept) {
    // An SVG parent's namespace is preferred, so the placeholder matches the elements around it.
    xmlNs* ns = n->parent && n->parent->type == XML_ELEMENT_NODE && isSvg(n->parent) ? n->parent->ns : n->ns;
    xmlNode* g = nullptr;
    if (doc) {
        // Outlives the parse: declares its namespace itself.
        g = xmlNewDocNode(doc, nullptr, BAD_CAST "g", nullptr);
        if (g && ns) g->ns = xmlNewNs(g, ns->href, ns->prefix);
    } else {
        // Shares the namespace record of the source tree, so this node must not outlive that tree.
        g = xmlNewNode(ns, BAD_CAST "g");
    }
    if (!g) throw std::bad_alloc();
    kept.insert(nameOf(n) + " elements");
    foreignArt[g] = dumpElement(n);
    return g;
}

void noteForeignGroup(xmlNode* g, std::map<xmlNode*, std::string>& foreignArt, std::set<std::string>& kept) {
    xmlNode* inner = firstElement(g);
    // A group with no element inside still gets an entry, with empty text.
    foreignArt[g] = inner ? dumpElement(inner) : std::string();
    if (inner) kept.insert(isSvg(inner) ? nameOf(inner) + " elements" : "other editors' elements");
}

bool scanForeignContent(const std::string& file, ForeignContent& out, std::string& reason) {
    try {
        ForeignScan scan(out, true);
        out.targets.beginParse();
        return streamSvgFile(file, scan, reason);
    } catch (const ScanAgain&) {
        // The abandoned scan has already filled part of `out`; left there, its definitions and
        // spots would be recorded twice. `root` belongs to `targets`, whose reset frees it, so the
        // pointer is cleared too.
        out.foreignArt.clear();
        out.kept.clear();
        out.defs.clear();
        out.spots.clear();
        out.root = nullptr;
        out.targets.reset();
    }
    // With lean elements off `leanOpen_` stays 0, so ScanAgain cannot be thrown a second time.
    ForeignScan scan(out, false);
    out.targets.beginParse();
    return streamSvgFile(file, scan, reason);
}

// The handler keeps a reference to `out`, which has to outlive it. Lean elements are off, so no
// ScanAgain reaches whoever runs the parse.
std::unique_ptr<SvgStreamHandler> newForeignScan(ForeignContent& out) {
    out.targets.beginParse();
    return std::make_unique<ForeignScan>(out, false);
}

// `root` is left out of the test, as the scan sets it for plain files too.
bool foundNothingForeign(const ForeignContent& c) {
    return c.foreignArt.empty() && c.kept.empty() && c.defs.empty() && c.spots.empty() && c.targets.nothingReferenced();
}

// Being a set, `kinds` gives each kind one line, in sorted order.
void reportKeptContent(const std::set<std::string>& kinds, const std::string& file) {
    for (const std::string& k : kinds)
        std::fprintf(stderr, "arthost: %s: %s kept as written: the host cannot show or change them\n", file.c_str(),
                     k.c_str());
}

}  // namespace arthost
