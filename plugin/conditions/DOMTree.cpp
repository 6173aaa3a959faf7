// The XML document store. Reading goes through pugixml, a full XML parser, so a
// truncated, mis-nested or otherwise broken file is refused as a whole instead
// of being taken in part; the store's own rules (declaration first, a line end,
// one root with its version, no attributes below the root, size and depth
// limits) are checked on top. Writing is ours, because the written form is exact to the
// byte: BOM, CR line ends, TAB indentation and the root's "%d.00" version.
#include "conditions/DOMTree.h"

#include "core/Utilities.h"

#include <pugixml.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// The version number of the document last loaded, shared by all trees. Load sets it only once a
// file has passed every check, so a refused file leaves the earlier number in place, and
// GetAttribute answers from it.
int32_t gFileVersion = 0;

namespace {

bool IsAscii(const std::string& text) {
    // The cast matters where char is signed: a byte such as 0xE3 would otherwise be negative and
    // pass the test as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every encoding the plug-in holds texts in keeps ASCII as it is.
int FromUtf8(const char* text, std::string& out) {
    // Plain ASCII returns here as copied, without a converter call. For other texts the result is
    // the converter's code, and callers take anything but 0 as a failure.
    out = text;
    if (IsAscii(out)) return 0;
    return ConvertTextEncoding("UTF-8", SystemEncodingForLanguage(CurrentUILanguage()), text, out, std::string::npos);
}

// The reverse of FromUtf8. Serialize passes the whole document through it at once, so a single
// non-ASCII character anywhere sends the full text to the converter.
int ToUtf8(const std::string& text, std::string& out) {
    if (IsAscii(text)) {
        out = text;
        return 0;
    }
    return ConvertTextEncoding(SystemEncodingForLanguage(CurrentUILanguage()), "UTF-8", text, out, std::string::npos);
}

// `size` counts the terminator: "Condition" into 4 bytes gives "Con" and a null byte. A null
// buffer or a size of 0 writes nothing.
void CopyBounded(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The whole-text bracket form reads back as the bracketed text.
std::string UnbracketText(const char* text) {
    const std::size_t n = std::strlen(text);
    // Both ends must match, and the minimum of 8 keeps the two four-byte marks from overlapping.
    // "&lt;a&gt;" has 9 bytes, so the one byte between them is kept and the result is "<a>"; a
    // text with a mark at one end only comes back as it was.
    if (n >= 8 && std::strncmp(text, "&lt;", 4) == 0 && std::strcmp(text + n - 4, "&gt;") == 0)
        return "<" + std::string(text + 4, n - 8) + ">";
    return text;
}

// Quotes need no escape because only element text passes through here, never an attribute value.
void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

// Copies the whole subtree. `parent` is only recorded in the copy; the caller still has to put the
// result into that parent's children. Each copied child points to its new parent, whose address
// stays fixed because the element lives on the heap.
std::unique_ptr<DOMTreeElement> DeepCopy(const DOMTreeElement& source, DOMTreeElement* parent) {
    auto copy = std::make_unique<DOMTreeElement>();
    copy->value = source.value;
    copy->parent = parent;
    copy->children.reserve(source.children.size());
    for (const auto& child : source.children) copy->children.push_back(DeepCopy(*child, copy.get()));
    return copy;
}

// The owning slot of an element in its parent's children.
std::vector<std::unique_ptr<DOMTreeElement>>::iterator SlotOf(DOMElement element) {
    // The element must have a parent. The slot found is good only until the next insert or erase
    // in the same list, so the methods that change a list look it up again afterwards.
    auto& siblings = element->parent->children;
    return std::find_if(siblings.begin(), siblings.end(), [element](const auto& p) { return p.get() == element; });
}

// Guards the two moving methods: putting an element below itself would cut the subtree off from
// the tree and leave a cycle of parents.
bool IsAncestorOrSelf(DOMElement maybeAncestor, DOMElement element) {
    for (DOMElement e = element; e; e = e->parent)
        if (e == maybeAncestor) return true;
    return false;
}

// Builds the elements below `parent` from a parsed node; `depth` is the
// level of `target`, the root's being 1. The bound keeps this recursion and
// the later ones (saving, copying, freeing) far from the end of the stack.
int32_t Adopt(const pugi::xml_node& source, DOMTreeElement* target, std::size_t depth) {
    // Child elements are built completely before they are attached, so on an error the unfinished
    // part is freed as the recursion unwinds. Whitespace between tags does not arrive here as
    // text, since the parser's default options drop whitespace-only text.
    for (const pugi::xml_node& child : source.children()) {
        switch (child.type()) {
            case pugi::node_element: {
                if (child.first_attribute()) return kXMLFileReadingErr;
                // `depth` belongs to `target`, so a child would sit at depth + 1. Elements may
                // therefore reach level kDOMDepthLimit but have no child elements there.
                if (depth >= kDOMDepthLimit) return kXMLFileReadingErr;
                std::string tag;
                if (FromUtf8(child.name(), tag) != 0) return kXMLFileReadingErr;
                // The limits apply to the converted tag and text, in bytes of the system encoding,
                // not to the UTF-8 form in the file.
                if (tag.empty() || tag.size() > kDOMTagLimit) return kXMLFileReadingErr;
                auto element = std::make_unique<DOMTreeElement>();
                element->parent = target;
                element->value.SetTag(tag.c_str());
                if (int32_t err = Adopt(child, element.get(), depth + 1)) return err;
                target->children.push_back(std::move(element));
                break;
            }
            case pugi::node_pcdata:
            case pugi::node_cdata: {
                // A later text of the same element replaces an earlier one.
                std::string text;
                if (FromUtf8(child.value(), text) != 0) return kXMLFileReadingErr;
                if (text.size() > kDOMTextLimit) return kXMLFileReadingErr;
                target->value.SetText(text.c_str());
                break;
            }
            default: break;
        }
    }
    return 0;
}

}  // namespace

// ---- DOMTreeNode ----------------------------------------------------------------

DOMTreeNode::DOMTreeNode(const char* tag, const char* text) : tag_(tag ? tag : ""), text_(text ? text : "") {}
void DOMTreeNode::SetTag(const char* tag) { tag_ = tag ? tag : ""; }
void DOMTreeNode::SetText(const char* text) { text_ = text ? text : ""; }
void DOMTreeNode::SetNode(const char* tag, const char* text) {
    SetTag(tag);
    SetText(text);
}

// ---- DOMTree --------------------------------------------------------------------

DOMTree::~DOMTree() = default;

int32_t DOMTree::Initialize() {
    // `top_` is a holder above the document element and is never handed out as a parent. Calling
    // this again frees the previous tree and with it every handle into it.
    top_ = std::make_unique<DOMTreeElement>();
    return 0;
}

DOMElement DOMTree::FirstChild(DOMElement parent, const char* tag) {
    if (!parent || !tag) return nullptr;
    for (const auto& child : parent->children)
        if (child->value.Tag() == tag) return child.get();
    return nullptr;
}

int32_t DOMTree::Load(const char* path) {
    if (!top_) return kDOMNotInitializedErr;
    // The old document goes before the file is even opened, so every failure below leaves an empty
    // document, not the previous one.
    top_->children.clear();
    if (!path) return kXMLFileReadingErr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kXMLFileReadingErr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kXMLFileReadingErr;
    if (bytes.find_first_of("\r\n") == std::string::npos) return kXMLFileReadingErr;
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The parser alone would accept a file without a declaration, hence the test on the raw bytes,
    // placed just after an optional byte order mark.
    if (bytes.compare(start, 5, "<?xml") != 0) return kXMLFileReadingErr;

    pugi::xml_document doc;
    // With parse_declaration the declaration becomes a node of its own, which the loop below skips
    // because it is not an element.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        bytes.data() + start, bytes.size() - start, pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) return kXMLFileReadingErr;

    pugi::xml_node root;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return kXMLFileReadingErr;
        if (node.type() != pugi::node_element) continue;
        if (root) return kXMLFileReadingErr;  // a second root
        root = node;
    }
    if (!root) return kXMLFileReadingErr;

    // The version is the number after the root's first attribute quote ("5.00" is 5).
    const pugi::xml_attribute version = root.first_attribute();
    if (!version) return kXMLFileReadingErr;
    char* end = nullptr;
    const long number = std::strtol(version.value(), &end, 10);
    if (end == version.value()) return kXMLFileReadingErr;

    std::string tag;
    if (FromUtf8(root.name(), tag) != 0 || tag.empty() || tag.size() > kDOMTagLimit) return kXMLFileReadingErr;
    auto element = std::make_unique<DOMTreeElement>();
    element->parent = top_.get();
    element->value.SetTag(tag.c_str());
    if (int32_t err = Adopt(root, element.get(), 1)) return err;
    // The root is attached only after its whole subtree has been accepted, so no partly built
    // document can be seen.
    top_->children.push_back(std::move(element));
    gFileVersion = static_cast<int32_t>(number);
    return 0;
}

int32_t DOMTree::Serialize(int32_t version, std::string& out) const {
    if (!top_) return kDOMNotInitializedErr;
    std::string text;
    char versionText[32];
    std::snprintf(versionText, sizeof versionText, " version=\"%d.00\"", version);
    bool first = true;

    struct Walk {
        std::string& text;
        const char* versionText;
        bool& first;
        void Visit(const DOMTreeElement& element, int depth) {
            text.append(static_cast<std::size_t>(depth), '\t');
            text += '<';
            text += element.value.Tag();
            // `first` is shared by the whole walk, so the version goes to the first element
            // visited, the root: version 5 writes version="5.00" there and no attribute anywhere
            // else.
            if (first) text += versionText;
            first = false;
            text += '>';
            // Only an element without children has its text written, on one line with both tags.
            // For an element with children the children stand between the tags.
            if (element.children.empty()) {
                AppendEscaped(text, element.value.Text());
                text += "</";
                text += element.value.Tag();
                text += ">\r";
                return;
            }
            text += '\r';
            for (const auto& child : element.children) Visit(*child, depth + 1);
            text.append(static_cast<std::size_t>(depth), '\t');
            text += "</";
            text += element.value.Tag();
            text += ">\r";
        }
    } walk{text, versionText, first};
    for (const auto& element : top_->children) walk.Visit(*element, 0);

    std::string utf8;
    if (int err = ToUtf8(text, utf8)) return err;
    // `out` is assigned only after the conversion has succeeded. The mark and declaration are
    // added last, so they do not take part in the conversion.
    out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r" + utf8;
    return 0;
}

int32_t DOMTree::Save(int32_t version, const char* path) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!path || !*path) return kQVXMLWriteErr;
    std::string bytes;
    // The bytes are made in full before the file is touched, so a failed conversion leaves the
    // file on disk as it was.
    if (int32_t err = Serialize(version, bytes)) return err;
    struct stat st;
    // An existing file keeps its permission bits; a new one gets 0644.
    const int mode = ::stat(path, &st) == 0 ? static_cast<int>(st.st_mode & 07777) : 0644;
    const bool written =
        ReplaceFileWith(path, mode, [&bytes](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
    return written ? 0 : kQVXMLWriteErr;
}

int32_t DOMTree::CreateDocElement(const char* tag, DOMElement* out) {
    if (!top_) return kDOMNotInitializedErr;
    // Replaces the whole document, so handles into the old one are dead after this call.
    top_->children.clear();
    auto root = std::make_unique<DOMTreeElement>();
    root->parent = top_.get();
    root->value.SetTag(tag);
    DOMElement handle = root.get();
    top_->children.push_back(std::move(root));
    if (out) *out = handle;
    return 0;
}

int32_t DOMTree::GetDocumentElement(DOMElement* out) const {
    if (!top_) return kDOMNotInitializedErr;
    // This is the state after Initialize or a failed Load: the store is ready but holds no
    // document.
    if (top_->children.empty()) return kDOMNullElementErr;
    if (out) *out = top_->children.front().get();
    return 0;
}

int32_t DOMTree::GetTagName(DOMElement element, char* buffer, std::size_t size) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!element) return kDOMNullElementErr;
    CopyBounded(element->value.Tag(), buffer, size);
    return 0;
}

int32_t DOMTree::GetElementText(DOMElement element, char* buffer, std::size_t size) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!element) return kDOMNullElementErr;
    CopyBounded(element->value.Text(), buffer, size);
    return 0;
}

int32_t DOMTree::GetParentElement(DOMElement element, DOMElement* out) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!element) return kDOMNullElementErr;
    // For the document element the parent is reported as nullptr with a result of 0, so a caller
    // climbing the tree ends there without meeting the holder.
    if (out) *out = element->parent == top_.get() ? nullptr : element->parent;
    return 0;
}

int32_t DOMTree::GetElementCount(DOMElement parent, const char* tag, int32_t* count) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!parent) return kDOMNullElementErr;
    int32_t n = 0;
    // Counts direct children only, so n from 0 to count - 1 are the valid positions for
    // GetNthElement with the same tag.
    for (const auto& child : parent->children)
        if (child->value.Tag() == (tag ? tag : "")) ++n;
    if (count) *count = n;
    return 0;
}

int32_t DOMTree::GetNthElement(DOMElement parent, const char* tag, int32_t n, DOMElement* out) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!parent) return kDOMNullElementErr;
    if (n >= 0) {
        for (const auto& child : parent->children) {
            if (child->value.Tag() != (tag ? tag : "")) continue;
            // `n` counts down over matching children only. With children A, B, A and n = 1, the
            // first A lowers n to 0, B is skipped and the second A is returned. A negative n finds
            // nothing, and `out` is left alone when nothing is found.
            if (n-- == 0) {
                if (out) *out = child.get();
                return 0;
            }
        }
    }
    return kDOMNotFoundErr;
}

int32_t DOMTree::AppendChildByText(DOMElement parent, const char* tag, const char* text, DOMElement* out) {
    if (!top_) return kDOMNotInitializedErr;
    if (!parent) return kDOMNullElementErr;
    auto element = std::make_unique<DOMTreeElement>();
    element->parent = parent;
    element->value.SetNode(tag, text);
    // The handle is taken before the move empties `element`. It stays valid when the list grows,
    // because the list holds pointers and the element itself does not move.
    DOMElement handle = element.get();
    parent->children.push_back(std::move(element));
    if (out) *out = handle;
    return 0;
}

int32_t DOMTree::InsertElement(DOMElement position, const char* tag, const char* text, DOMElement* out) {
    if (!top_) return kDOMNotInitializedErr;
    if (!position || !position->parent) return kDOMNullElementErr;
    auto element = std::make_unique<DOMTreeElement>();
    element->parent = position->parent;
    element->value.SetNode(tag, text);
    DOMElement handle = element.get();
    // The new element lands directly before `position`, as its sibling.
    position->parent->children.insert(SlotOf(position), std::move(element));
    if (out) *out = handle;
    return 0;
}

int32_t DOMTree::UpdateElementText(DOMElement element, const char* text) {
    if (!top_) return kDOMNotInitializedErr;
    if (!element) return kDOMNullElementErr;
    // Only this way of setting a text undoes the bracket form. Stored as "<a>", the text is
    // escaped once on saving; kept as "&lt;a&gt;", its ampersands would be escaped again.
    element->value.SetText(UnbracketText(text ? text : "").c_str());
    return 0;
}

int32_t DOMTree::DeleteElement(DOMElement element) {
    if (!top_) return kDOMNotInitializedErr;
    if (!element || !element->parent) return kDOMNullElementErr;
    // Frees the element with its whole subtree, so handles to it or to anything below it must not
    // be used afterwards.
    element->parent->children.erase(SlotOf(element));
    return 0;
}

// Puts `source` directly before `target`, also across parents. With siblings A, B, C, target A and
// source C, the order becomes C, A, B. The element itself is kept, so handles to it and its
// children stay valid.
int32_t DOMTree::MoveElement(DOMElement target, DOMElement source, DOMElement* out) {
    if (!top_) return kDOMNotInitializedErr;
    if (!target || !source || !target->parent || !source->parent) return kDOMNullElementErr;
    if (out) *out = source;
    if (source == target) return 0;
    if (IsAncestorOrSelf(source, target)) return kDOMNotFoundErr;  // would move an element into itself
    auto& targetSiblings = target->parent->children;
    auto targetSlot = SlotOf(target);
    // `source` already stands directly before `target`, so there is nothing to do.
    if (source->parent == target->parent && targetSlot != targetSiblings.begin() && (targetSlot - 1)->get() == source)
        return 0;
    auto sourceSlot = SlotOf(source);
    std::unique_ptr<DOMTreeElement> moving = std::move(*sourceSlot);
    // The erase has to come before the new parent is set, since source->parent still names the
    // list that the slot belongs to.
    source->parent->children.erase(sourceSlot);
    moving->parent = target->parent;
    // `target` is looked up again because the erase may have shifted the list and made
    // `targetSlot` invalid.
    targetSiblings.insert(SlotOf(target), std::move(moving));
    return 0;
}

int32_t DOMTree::AppendChildByElement(DOMElement parent, DOMElement element, DOMElement* out) {
    if (!top_) return kDOMNotInitializedErr;
    if (!parent || !element || !element->parent) return kDOMNullElementErr;
    if (IsAncestorOrSelf(element, parent)) return kDOMNotFoundErr;
    // Moving the owned element keeps handles to its children valid.
    auto slot = SlotOf(element);
    std::unique_ptr<DOMTreeElement> moving = std::move(*slot);
    element->parent->children.erase(slot);
    moving->parent = parent;
    // An element that is already a child of `parent` moves to the end of the list.
    parent->children.push_back(std::move(moving));
    if (out) *out = element;
    return 0;
}

int32_t DOMTree::CloneNodeInfo(DOMElement element) {
    if (!top_) return kDOMNotInitializedErr;
    if (!element || !element->parent) return kDOMNullElementErr;
    auto copy = DeepCopy(*element, element->parent);
    auto& siblings = element->parent->children;
    // The copy goes directly after its source: A, B becomes A, copy of A, B. No handle is
    // returned; the copy is reached as the next sibling.
    siblings.insert(SlotOf(element) + 1, std::move(copy));
    return 0;
}

int32_t DOMTree::SetAttribute(DOMElement element, const char* name, long) {
    if (!top_) return kDOMNotInitializedErr;
    if (!element || !name) return kDOMNullElementErr;
    return 0;
}

int32_t DOMTree::GetAttribute(DOMElement element, const char*, long* value) const {
    if (!top_) return kDOMNotInitializedErr;
    if (!element) return kDOMNullElementErr;
    if (value) *value = gFileVersion;
    return 0;
}
