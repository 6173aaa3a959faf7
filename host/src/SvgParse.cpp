// Parsing an SVG file within bounds (see SvgParse.h).
//
// libxml2 refuses attribute values and texts over 10 MB unless XML_PARSE_HUGE
// is given, and that option also drops its guard against entities that expand
// without end. A long path is plain text: large files that declare no DTD (so
// no entities at all) are read with the option, and the guards it drops are
// checked here instead.
//
// The parse is libxml2's own reader of whole files, building its tree through
// its SAX2 handlers, so that nodes, errors and their messages are the ones a
// whole parse gives; the handlers below free each element once it has ended
// and build no text the handler has not asked to keep. Not here: what an
// element means.
#include "SvgParse.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <vector>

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

// One parse: the handler, what it keeps, and the guards XML_PARSE_HUGE lifts
// as our own bounds (nesting, and the length of each attribute value and
// text; the file's size bounds the rest). The first bound exceeded is told
// once the file has parsed, so that a malformed file says what is wrong with it.
struct Stream {
    xmlParserCtxtPtr ctxt = nullptr;
    SvgStreamHandler* handler = nullptr;
    const SvgParseLimits* limits = nullptr;
    bool huge = false;
    bool compressed = false;  // read unpacked through our own counting reader
    bool measure = false;     // lengths, where the file could hold a value past the bound
    std::vector<char> kept;   // per open element: its content is kept
    std::string bound;
    std::exception_ptr failure;
    // A text (or CDATA) node is put together from several calls; measured when it ends.
    enum class Run {
        None,
        Text,
        Cdata
    } run = Run::None;
    size_t runBytes = 0;
    long runLine = 0;

    void exceeded(std::string what) {
        if (bound.empty()) bound = std::move(what);
    }
    void endRun() {
        if (run != Run::None && runBytes > limits->maxValueBytes)
            exceeded(withLine(runLine, "a text is longer than the " + std::to_string(limits->maxValueBytes) +
                                           " bytes the host reads"));
        run = Run::None;
        runBytes = 0;
    }
    void addToRun(Run kind, size_t bytes) {
        if (!measure) return;
        if (run != kind) {
            endRun();
            run = kind;
            runLine = ctxt->input ? ctxt->input->line : 0;
        }
        runBytes += bytes;
    }
    void measureNode(const xmlChar* content) {
        endRun();
        if (measure && content && std::strlen(reinterpret_cast<const char*>(content)) > limits->maxValueBytes)
            exceeded(withLine(
                ctxt->input ? ctxt->input->line : 0,
                "a text is longer than the " + std::to_string(limits->maxValueBytes) + " bytes the host reads"));
    }
    bool keeping() const { return !kept.empty() && kept.back(); }
    std::vector<const xmlChar*> leanAttributes;  // the attributes a lean element is made with
    void fail() {
        failure = std::current_exception();
        xmlStopParser(ctxt);
    }
};

Stream& streamOf(void* ctx) { return *static_cast<Stream*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

void onStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
             const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
    Stream& s = streamOf(ctx);
    s.endRun();
    xmlNode* parent = s.ctxt->node;
    // A value with a reference in it becomes several nodes, measured as made; a plain value is its text.
    const auto plainValues = [&] {
        for (int i = 0; i < nbAttributes; ++i)
            if (std::memchr(attributes[5 * i + 3], '&',
                            static_cast<size_t>(attributes[5 * i + 4] - attributes[5 * i + 3])))
                return false;
        return true;
    };
    const bool lean = !s.keeping() && s.ctxt->myDoc && !s.ctxt->myDoc->intSubset && !s.ctxt->myDoc->extSubset &&
                      (!s.measure || plainValues()) && s.handler->lean(localname, uri, nbAttributes, attributes);
    if (lean) {
        // Made without the attributes the handler does not read: a path's data is most of a file.
        s.leanAttributes.clear();
        int leanDefaulted = 0;
        for (int i = 0; i < nbAttributes; ++i) {
            if (!s.handler->leanKeeps(attributes[5 * i])) continue;
            s.leanAttributes.insert(s.leanAttributes.end(), attributes + 5 * i, attributes + 5 * i + 5);
            if (i >= nbAttributes - nbDefaulted) ++leanDefaulted;
        }
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces,
                              static_cast<int>(s.leanAttributes.size() / 5), leanDefaulted, s.leanAttributes.data());
    } else {
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                              attributes);
    }
    xmlNode* n = s.ctxt->node;
    if (!n || n == parent) return;  // libxml2 ran out of memory and stops
    const size_t depth = s.kept.size() + 1;
    if ((s.huge || s.compressed) && depth > static_cast<size_t>(s.limits->maxDepth))
        s.exceeded(
            withLine(xmlGetLineNo(n), "elements are nested more than " + std::to_string(s.limits->maxDepth) + " deep"));
    const auto measured = [&](const std::string& attribute, size_t bytes) {
        if (bytes > s.limits->maxValueBytes)
            s.exceeded(withLine(xmlGetLineNo(n), "the " + attribute + " attribute of a " + nodeName(n) +
                                                     " element is " + std::to_string(bytes) +
                                                     " bytes long; the host reads values of up to " +
                                                     std::to_string(s.limits->maxValueBytes) + " bytes"));
    };
    if (s.measure && lean) {
        for (int i = 0; i < nbAttributes; ++i)
            measured(reinterpret_cast<const char*>(attributes[5 * i]),
                     static_cast<size_t>(attributes[5 * i + 4] - attributes[5 * i + 3]));
    }
    for (xmlAttr* a = s.measure && !lean ? n->properties : nullptr; a; a = a->next) {
        size_t bytes = 0;
        for (xmlNode* c = a->children; c; c = c->next)
            if (c->content) bytes += std::strlen(reinterpret_cast<const char*>(c->content));
        measured(nodeName(reinterpret_cast<xmlNode*>(a)), bytes);
    }
    bool keep = s.keeping();
    try {
        if (s.handler->start(n)) keep = true;
    } catch (...) {
        s.fail();
    }
    s.kept.push_back(keep);
}

void onEnd(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    Stream& s = streamOf(ctx);
    s.endRun();
    xmlNode* n = s.ctxt->node;
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (s.kept.empty()) return;
    s.kept.pop_back();
    try {
        s.handler->end(n);
    } catch (...) {
        s.fail();
    }
    // The root stays: it is the document's.
    if (!s.keeping() && n && n->parent && n->parent->type == XML_ELEMENT_NODE) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
}

void onCharacters(void* ctx, const xmlChar* ch, int len) {
    Stream& s = streamOf(ctx);
    s.addToRun(Stream::Run::Text, static_cast<size_t>(len));
    if (s.keeping()) xmlSAX2Characters(ctx, ch, len);
}

void onCdata(void* ctx, const xmlChar* value, int len) {
    Stream& s = streamOf(ctx);
    s.addToRun(Stream::Run::Cdata, static_cast<size_t>(len));
    if (s.keeping()) xmlSAX2CDataBlock(ctx, value, len);
}

void onComment(void* ctx, const xmlChar* value) {
    Stream& s = streamOf(ctx);
    if (!s.ctxt->node) return xmlSAX2Comment(ctx, value);  // outside the root, or in the DTD
    s.measureNode(value);
    if (s.keeping()) xmlSAX2Comment(ctx, value);
}

void onInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    Stream& s = streamOf(ctx);
    if (!s.ctxt->node) return xmlSAX2ProcessingInstruction(ctx, target, data);
    s.measureNode(data);
    if (s.keeping()) xmlSAX2ProcessingInstruction(ctx, target, data);
}

void onReference(void* ctx, const xmlChar* name) {
    Stream& s = streamOf(ctx);
    s.endRun();
    if (!s.ctxt->node || s.keeping()) xmlSAX2Reference(ctx, name);
}

// Whether the file declares a DTD, whether it is compressed, and whether it
// could be read whole at its size: read in pieces, never held whole.
struct FileLook {
    bool read = false;
    bool gzip = false;
    bool dtd = false;
};
FileLook lookAt(const std::string& file, uint64_t size) {
    FileLook look;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return look;
    static const std::string_view marks[] = {"<!DOCTYPE", "<!ENTITY"};
    std::vector<char> buf(1 << 20);
    std::string tail;  // the end of the previous piece: a mark may span two
    uint64_t total = 0;
    size_t got = 0;
    while ((got = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
        if (total == 0) look.gzip = got >= 2 && buf[0] == '\x1f' && buf[1] == '\x8b';
        total += got;
        if (!look.dtd) {
            std::string_view piece(buf.data(), got);
            for (std::string_view m : marks) {
                const std::string joined = tail + std::string(piece.substr(0, std::min(piece.size(), m.size())));
                if (piece.find(m) != std::string_view::npos || joined.find(m) != std::string::npos) look.dtd = true;
            }
            tail.assign(piece.substr(piece.size() > 8 ? piece.size() - 8 : 0));
        }
    }
    look.read = !std::ferror(in) && total == size;
    std::fclose(in);
    return look;
}

bool startsGzip(const std::string& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    unsigned char magic[2] = {};
    const bool gzip = std::fread(magic, 1, 2, in) == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
    std::fclose(in);
    return gzip;
}

// A compressed file unpacked as libxml2 reads it, counted: its size on disk
// says nothing of what it unpacks to, so the size bound holds for the bytes
// unpacked, and reading stops at the first byte past it.
struct Unpacked {
    gzFile in = nullptr;
    uint64_t limit = 0;
    uint64_t total = 0;
    bool over = false;
    bool failed = false;
};

int readUnpacked(void* context, char* buffer, int length) {
    auto* u = static_cast<Unpacked*>(context);
    if (u->over) return -1;
    const int got = gzread(u->in, buffer, static_cast<unsigned>(length));
    if (got < 0) {
        u->failed = true;
        return -1;
    }
    u->total += static_cast<uint64_t>(got);
    if (u->total > u->limit) {
        u->over = true;
        return -1;
    }
    return got;
}

struct KeepAll : SvgStreamHandler {
    bool start(xmlNode*) override { return true; }
    void end(xmlNode*) override {}
};

// The parse; the tree with what was kept, or null with the reason.
xmlDocPtr parse(const std::string& file, SvgStreamHandler& handler, std::string& reason, const SvgParseLimits& limits) {
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
    struct stat st {};
    const bool regular = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // Its tree alone would take many times its size: refused unread.
    if (regular && static_cast<uint64_t>(st.st_size) > limits.maxFileBytes) {
        reason = "the file is " + std::to_string(st.st_size) + " bytes long; the host reads documents of up to " +
                 std::to_string(limits.maxFileBytes) + " bytes";
        return nullptr;
    }
    Stream s;
    s.handler = &handler;
    s.limits = &limits;
    // A compressed file (.svgz) is read with libxml2's guards, and ours on what it unpacks to.
    if (regular && static_cast<size_t>(st.st_size) > XML_MAX_TEXT_LENGTH) {
        const FileLook look = lookAt(file, static_cast<uint64_t>(st.st_size));
        s.huge = look.read && !look.gzip && !look.dtd;
    }
    s.measure = s.huge && static_cast<size_t>(st.st_size) > limits.maxValueBytes;
    Unpacked unpacked;
    unpacked.limit = limits.maxFileBytes;
    if (regular && startsGzip(file)) {
        unpacked.in = gzopen(file.c_str(), "rb");
        if (!unpacked.in) {
            reason = "not readable";
            return nullptr;
        }
        gzbuffer(unpacked.in, 1 << 16);
    }
    std::unique_ptr<gzFile_s, int (*)(gzFile)> unpackedHolder(unpacked.in, gzclose);
    s.compressed = unpacked.in != nullptr;
    s.ctxt = xmlNewParserCtxt();
    if (!s.ctxt) throw std::bad_alloc();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxtHolder(s.ctxt, xmlFreeParserCtxt);
    s.ctxt->_private = &s;
    xmlSAXHandler* sax = s.ctxt->sax;
    sax->startElementNs = onStart;
    sax->endElementNs = onEnd;
    sax->characters = onCharacters;
    sax->ignorableWhitespace = onCharacters;
    sax->cdataBlock = onCdata;
    sax->comment = onComment;
    sax->processingInstruction = onInstruction;
    sax->reference = onReference;
    FirstError first;
    xmlDocPtr doc = nullptr;
    {
        ErrorCapture capture(first);
        if (s.compressed) doc = xmlCtxtReadIO(s.ctxt, readUnpacked, nullptr, &unpacked, file.c_str(), nullptr, options);
        else
            doc = xmlCtxtReadFile(s.ctxt, file.c_str(), nullptr,
                                  options | (s.huge ? XML_PARSE_HUGE | XML_PARSE_BIG_LINES : 0));
    }
    if (unpacked.over) {
        if (doc) xmlFreeDoc(doc);
        if (s.failure) std::rethrow_exception(s.failure);
        reason = "the file unpacks to more than " + std::to_string(limits.maxFileBytes) +
                 " bytes; the host reads documents of up to " + std::to_string(limits.maxFileBytes) + " bytes";
        return nullptr;
    }
    if (s.failure) {
        if (doc) xmlFreeDoc(doc);
        std::rethrow_exception(s.failure);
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
    if (!s.bound.empty()) {
        xmlFreeDoc(doc);
        reason = s.bound;
        return nullptr;
    }
    return doc;
}

}  // namespace

bool streamSvgFile(const std::string& file, SvgStreamHandler& handler, std::string& reason,
                   const SvgParseLimits& limits) {
    xmlDocPtr doc = parse(file, handler, reason, limits);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

xmlDocPtr parseSvgFile(const std::string& file, std::string& reason, const SvgParseLimits& limits) {
    KeepAll all;
    return parse(file, all, reason, limits);
}

}  // namespace arthost
