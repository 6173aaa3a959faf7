// The XML document store: a small element tree (tag and text per element) that
// the condition, favourite and perforation files are loaded into and saved from.
// The written form is fixed: UTF-8 with a byte-order mark, CR line ends, one
// element per line indented with TABs, a "version" attribute on the root only.
// Reading accepts any well-formed file of elements and texts in that shape.
// Not here: what the elements mean (CutConditionDB.h, FavoriteStore.h,
// PerfCondition.h).
#pragma once

#include "core/ErrorCodes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t kDOMNotInitializedErr = 28705;  // no container yet
inline constexpr int32_t kDOMNullElementErr = 28706;     // a null element handle
inline constexpr int32_t kXMLFileReadingErr = kQVXMLReadErr;
inline constexpr int32_t kDOMNotFoundErr = kQVUnknownErr;  // no such element

// Limits of what a file may hold; longer ones are refused on reading.
inline constexpr std::size_t kDOMTagLimit = 127;
inline constexpr std::size_t kDOMTextLimit = 519;
// Levels of elements, the root's included; the files we write have four.
inline constexpr std::size_t kDOMDepthLimit = 32;

// The version read from the root of the file that any DOMTree loaded last.
extern int32_t gFileVersion;

// One element's value: its tag and its text, in the system encoding.
class DOMTreeNode {
  public:
    DOMTreeNode() = default;
    DOMTreeNode(const char* tag, const char* text);
    DOMTreeNode(const DOMTreeNode& other) = default;
    DOMTreeNode& operator=(const DOMTreeNode& other) = default;
    virtual ~DOMTreeNode() = default;

    virtual void SetTag(const char* tag);
    virtual const char* GetTag() const { return tag_.c_str(); }
    virtual std::string GetTagStr() const { return tag_; }
    virtual void SetText(const char* text);
    virtual const char* GetText() const { return text_.c_str(); }
    virtual std::string GetTextStr() const { return text_; }
    virtual void SetNode(const char* tag, const char* text);

    const std::string& Tag() const { return tag_; }
    const std::string& Text() const { return text_; }

  private:
    std::string tag_;
    std::string text_;
};

// One place in the tree. Elements are owned by their parent.
struct DOMTreeElement {
    DOMTreeNode value;
    DOMTreeElement* parent = nullptr;
    std::vector<std::unique_ptr<DOMTreeElement>> children;
};

// An element handle; nullptr is the null element.
using DOMElement = DOMTreeElement*;

// One document. Every operation returns 0 or an error code and never raises.
class DOMTree {
  public:
    DOMTree() = default;
    DOMTree(const DOMTree&) = delete;
    DOMTree& operator=(const DOMTree&) = delete;
    virtual ~DOMTree();

    int32_t Initialize();
    // Replaces the whole tree by the file's elements and sets gFileVersion.
    // A file that is not the store's XML (no declaration, no line end,
    // mismatched or unclosed elements, attributes below the root, a second
    // root, a tag or text over the limits) gives kXMLFileReadingErr and leaves
    // the tree empty.
    int32_t Load(const char* path);
    // Writes the tree whole through a temporary file renamed over `path`: the
    // old file stays as it was unless every byte was written.
    int32_t Save(int32_t version, const char* path) const;
    // The exact bytes Save writes.
    int32_t Serialize(int32_t version, std::string& out) const;

    int32_t CreateDocElement(const char* tag, DOMElement* out);
    int32_t GetDocumentElement(DOMElement* out) const;
    // Copy at most size - 1 bytes and terminate.
    int32_t GetTagName(DOMElement element, char* buffer, std::size_t size) const;
    int32_t GetElementText(DOMElement element, char* buffer, std::size_t size) const;
    int32_t GetParentElement(DOMElement element, DOMElement* out) const;
    int32_t GetElementCount(DOMElement parent, const char* tag, int32_t* count) const;
    // kDOMNotFoundErr when there are not n + 1 such children.
    int32_t GetNthElement(DOMElement parent, const char* tag, int32_t n, DOMElement* out) const;
    int32_t AppendChildByText(DOMElement parent, const char* tag, const char* text, DOMElement* out);
    int32_t InsertElement(DOMElement position, const char* tag, const char* text, DOMElement* out);
    // A text "&lt;" X "&gt;" is stored as "<" X ">".
    int32_t UpdateElementText(DOMElement element, const char* text);
    int32_t DeleteElement(DOMElement element);
    int32_t MoveElement(DOMElement target, DOMElement source, DOMElement* out);
    // Moves a copy of `element` (of this or another tree) to the end of `parent`.
    int32_t AppendChildByElement(DOMElement parent, DOMElement element, DOMElement* out);
    int32_t CloneNodeInfo(DOMElement element);
    int32_t SetAttribute(DOMElement element, const char* name, long value);
    int32_t GetAttribute(DOMElement element, const char* name, long* value) const;

    // The first child of `parent` with that tag, or nullptr.
    static DOMElement FirstChild(DOMElement parent, const char* tag);

  private:
    std::unique_ptr<DOMTreeElement> top_;  // holds the top-level elements
};
