// Parsing an SVG file within bounds (see SvgParse.h).
//
// libxml2 refuses attribute values and texts over 10 MB unless XML_PARSE_HUGE
// is given, and that option also drops its guard against entities that expand
// without end. A long path is plain text: large files that declare no DTD (so
// no entities at all) are read with the option, and the guards it drops are
// checked here instead.
#include "SvgParse.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace arthost {
namespace {

// libxml2 reports the cause first and its consequences after ("Couldn't find
// end of Start Tag"): the first error is the one to tell.
struct FirstError {
    bool set = false;
    int code = 0;
    int line = 0;
    std::string message;
};

void keepFirst(void* data, xmlErrorPtr e) {
    auto* first = static_cast<FirstError*>(data);
    if (first->set || !e) return;
    first->set = true;
    first->code = e->code;
    first->line = e->line;
    first->message = e->message ? e->message : "";
}

class ErrorCapture {
  public:
    explicit ErrorCapture(FirstError& first)
        : savedFunc_(xmlStructuredError), savedContext_(xmlStructuredErrorContext) {
        xmlSetStructuredErrorFunc(&first, keepFirst);
    }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(savedContext_, savedFunc_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

  private:
    xmlStructuredErrorFunc savedFunc_;
    void* savedContext_;
};

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string withLine(long line, const std::string& what) {
    return line > 0 ? "line " + std::to_string(line) + ": " + what : what;
}

std::string nodeName(const xmlNode* n) { return n->name ? reinterpret_cast<const char*>(n->name) : "?"; }

// The guards XML_PARSE_HUGE lifts, as our own bounds: nesting, and the length
// of each attribute value and text (the file's size bounds the rest).
// Lengths are measured only where the file could hold a value past the bound.
std::string outOfBounds(xmlNode* root, const SvgParseLimits& limits, bool measure) {
    int depth = 1;
    for (xmlNode* n = root; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            if (depth > limits.maxDepth)
                return withLine(xmlGetLineNo(n),
                                "elements are nested more than " + std::to_string(limits.maxDepth) + " deep");
            for (xmlAttr* a = measure ? n->properties : nullptr; a; a = a->next) {
                size_t bytes = 0;
                for (xmlNode* c = a->children; c; c = c->next)
                    if (c->content) bytes += std::strlen(reinterpret_cast<const char*>(c->content));
                if (bytes > limits.maxValueBytes)
                    return withLine(xmlGetLineNo(n), "the " + nodeName(reinterpret_cast<xmlNode*>(a)) +
                                                         " attribute of a " + nodeName(n) + " element is " +
                                                         std::to_string(bytes) +
                                                         " bytes long; the host reads values of up to " +
                                                         std::to_string(limits.maxValueBytes) + " bytes");
            }
        } else if (measure && n->content &&
                   std::strlen(reinterpret_cast<const char*>(n->content)) > limits.maxValueBytes) {
            return withLine(xmlGetLineNo(n), "a text is longer than the " + std::to_string(limits.maxValueBytes) +
                                                 " bytes the host reads");
        }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            ++depth;
            continue;
        }
        while (n && !n->next && n != root) {
            n = n->parent;
            --depth;
        }
        if (!n || n == root) break;
        n = n->next;
    }
    return std::string();
}

bool declaresDtd(const std::string& bytes) {
    return bytes.find("<!DOCTYPE") != std::string::npos || bytes.find("<!ENTITY") != std::string::npos;
}

}  // namespace

xmlDocPtr parseSvgFile(const std::string& file, std::string& reason, const SvgParseLimits& limits) {
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
    FirstError first;
    xmlDocPtr doc = nullptr;
    bool huge = false;
    bool parsed = false;
    // A file large enough to hold a value over libxml2's limit is read whole
    // to see whether it may; a compressed one (.svgz) is read as libxml2 reads it.
    struct stat st {};
    const bool regular = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // Its tree alone would take many times its size: refused unread.
    if (regular && static_cast<uint64_t>(st.st_size) > limits.maxFileBytes) {
        reason = "the file is " + std::to_string(st.st_size) + " bytes long; the host reads documents of up to " +
                 std::to_string(limits.maxFileBytes) + " bytes";
        return nullptr;
    }
    if (regular && static_cast<size_t>(st.st_size) > XML_MAX_TEXT_LENGTH &&
        static_cast<size_t>(st.st_size) <= limits.maxFileBytes) {
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        FILE* in = std::fopen(file.c_str(), "rb");
        const bool whole = in && std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size() && std::fgetc(in) == EOF;
        if (in) std::fclose(in);
        const bool gzip = bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
        if (whole && !gzip) {
            parsed = true;
            huge = !declaresDtd(bytes);
            ErrorCapture capture(first);
            doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), file.c_str(), nullptr,
                                options | (huge ? XML_PARSE_HUGE | XML_PARSE_BIG_LINES : 0));
        }
    }
    if (!parsed) {
        ErrorCapture capture(first);
        doc = xmlReadFile(file.c_str(), nullptr, options);
    }
    if (!doc) {
        // Out of memory is not a fault of the file: it goes up as any
        // allocation does, so the caller says there is not enough memory.
        const xmlError* last = xmlGetLastError();
        if ((first.set && first.code == XML_ERR_NO_MEMORY) || (last && last->code == XML_ERR_NO_MEMORY))
            throw std::bad_alloc();
        if (first.set && first.code == XML_ERR_ATTRIBUTE_NOT_FINISHED &&
            first.message.find("length too long") != std::string::npos) {
            reason = withLine(first.line, "an attribute value is longer than " + std::to_string(XML_MAX_TEXT_LENGTH) +
                                              " bytes, more than a document with a DTD (or a file over " +
                                              std::to_string(limits.maxFileBytes) + " bytes) may hold");
            return nullptr;
        }
        reason = trimmed(last && last->message ? last->message : first.set ? first.message : "not readable");
        return nullptr;
    }
    if (huge)
        if (std::string what =
                outOfBounds(xmlDocGetRootElement(doc), limits, static_cast<size_t>(st.st_size) > limits.maxValueBytes);
            !what.empty()) {
            xmlFreeDoc(doc);
            reason = what;
            return nullptr;
        }
    return doc;
}

}  // namespace arthost
