// Parsing an SVG file with libxml2, within bounds a user can be told: whole
// into a tree, or element by element so that the tree is never whole.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace arthost {

class Document;

/** What a document may hold where libxml2's own guards are lifted (see parseSvgFile). */
struct SvgParseLimits {
    size_t maxValueBytes = 100'000'000;   // one attribute value or text: a path of some 3 million segments
    int maxDepth = 256;                   // element nesting, as libxml2 allows by default
    size_t maxFileBytes = 1'000'000'000;  // a larger file is refused by its size, unread; a compressed one
                                          // as it unpacks to more
    // The objects the <use> elements of a document expand to, counted before
    // anything expands them: each level of symbols using the one below twice
    // doubles them, so that a few kilobytes would make billions.
    uint64_t maxUseExpansion = 10'000'000;
};

/** What a streamed parse tells, element by element, in document order. The
    element's ancestors and attributes are there at start(); its content is
    there at end() only if start() (of it or of an enclosing element) asked to
    keep it. An element ends before it is freed; a kept element's content is
    freed with the outermost kept element. Exceptions stop the parse and go up
    to streamSvgFile's caller. */
class SvgStreamHandler {
  public:
    virtual ~SvgStreamHandler() = default;
    /** True: keep the element's content until it ends. */
    virtual bool start(xmlNode* element) = 0;
    virtual void end(xmlNode* element) = 0;
    /** Asked before an element outside kept content is made, in a document
        without a DTD, with its attributes as libxml2 hands them over (five
        pointers each: local name, prefix, URI, value, value end). True: the
        element will not be kept and only the attributes leanKeeps() names
        are read from it; the others are not made. */
    virtual bool lean(const xmlChar* /*localname*/, const xmlChar* /*uri*/, int /*nbAttributes*/,
                      const xmlChar** /*attributes*/) {
        return false;
    }
    virtual bool leanKeeps(const xmlChar* /*localname*/) { return true; }
};

/** Parses the file, calling `handler` per element and freeing what it does
    not keep. False with the reason (a sentence part: "line 4: ...") for a
    file that cannot be read; the reason of a malformed file wins over a bound
    exceeded. libxml2's limits hold, except that attribute values and texts
    longer than its 10 MB (a path of a million segments) are read from a
    document that declares no DTD: without entities no input is amplified,
    and `limits` bound what the lifted guards let through. A regular file over
    `limits.maxFileBytes` is refused by its size before it is read; a
    compressed file (.svgz) is held to that bound and to `limits.maxDepth` as
    it unpacks, and refused at the first byte past the size. Running
    out of memory throws std::bad_alloc. */
bool streamSvgFile(const std::string& file, SvgStreamHandler& handler, std::string& reason,
                   const SvgParseLimits& limits = {});

/** The file's whole tree, or null with the reason; as streamSvgFile. */
xmlDocPtr parseSvgFile(const std::string& file, std::string& reason, const SvgParseLimits& limits = {});

/** readSvgDocument (ArtHostDocument.h) within other bounds than the host's. */
std::unique_ptr<Document> readSvgDocument(const std::string& file, std::string& error, const SvgParseLimits& limits);

}  // namespace arthost
