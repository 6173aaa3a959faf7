// "AI File Format Suite": the registry of the host's print writers and the
// write of the current document to a file through one of them. The writers
// themselves are EpsWriter.cpp and PdfWriter.cpp.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "AIFileFormat.h"
#include "ArtHostExport.h"
#include "HostImpl.h"
#include "PreferenceStore.h"

// Keeps a fixed table that pairs each format name with a writer function, and offers it to
// plug-ins as a suite of C functions. A format handle is the address of a table row, so it stays
// valid for the life of the process and is checked by comparing addresses. writeDocument does not
// use a handle: it finds the row by name, lets the writer build the file in memory and then puts
// it on disk.
struct _t_AIFileFormatOpaque {
    const char* name;
    bool (*write)(const arthost::Document&, const arthost::ExportOptions&, std::string&, std::string&);
};

namespace arthost {
namespace {

_t_AIFileFormatOpaque kFormats[] = {
    {"Adobe Illustrator EPSF", writeEpsDocument},
    {"PDF File Format", writePdfDocument},
};
constexpr int32_t kFormatCount = static_cast<int32_t>(sizeof kFormats / sizeof kFormats[0]);

// The pointer is compared and not followed, so a stale or foreign handle, or null, is simply
// rejected.
bool isFormat(const void* p) {
    for (const auto& f : kFormats)
        if (&f == p) return true;
    return false;
}

// The format the document was last given.
AIFileFormatHandle sDocumentFormat = nullptr;

SPErr countFileFormats(int32_t* count) {
    if (!count) return kBadParameterErr;
    *count = kFormatCount;
    return kNoErr;
}
SPErr getNthFileFormat(int32_t n, AIFileFormatHandle* format) {
    if (!format || n < 0 || n >= kFormatCount) return kBadParameterErr;
    *format = &kFormats[n];
    return kNoErr;
}
SPErr getFileFormatName(AIFileFormatHandle format, char* name, size_t len) {
    if (!isFormat(format)) return kBadHandleErr;
    return copyOut(format->name, name, len);
}
SPErr setDocumentFileFormat(AIFileFormatHandle format) {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    if (!isFormat(format)) return kBadHandleErr;
    sDocumentFormat = format;
    return kNoErr;
}
SPErr setDocumentFileFormatParameters(const void*) {
    HOST_OR_FAIL();
    return h->doc ? kNoErr : kNoDocumentErr;
}
SPErr writeDocument(const char* path, const char* formatName, AIBoolean) {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    if (!path || !*path || !formatName) return kBadParameterErr;
    const _t_AIFileFormatOpaque* format = nullptr;
    for (const auto& f : kFormats)
        if (std::strcmp(f.name, formatName) == 0) format = &f;
    if (!format) return kNotFoundErr;
    ExportOptions options;
    // Only the last part of the path becomes the title: "out/card.eps" gives "card.eps".
    options.title = std::filesystem::path(path).filename().string();
    options.tiffPreview = h->options.epsTiffPreview;
    std::string bytes, error;
    // The writer fills bytes before the target is touched, so a page that cannot be written leaves
    // a file already at that path as it was. The reason goes to stderr, as the suite can return
    // only a code.
    if (!format->write(*h->doc, options, bytes, error)) {
        std::fprintf(stderr, "arthost: %s: %s\n", path, error.c_str());
        return kWrongArtTypeErr;
    }
    if (!writeFileAtomically(path, bytes, error)) {
        std::fprintf(stderr, "arthost: %s\n", error.c_str());
        return kFileErr;
    }
    return kNoErr;
}

const AIFileFormatSuite kFileFormat = {
    countFileFormats, getNthFileFormat, getFileFormatName, setDocumentFileFormat, setDocumentFileFormatParameters,
    writeDocument};

}  // namespace

void registerFileFormatSuite(Host::Impl& h) {
    offerSuite(h, kAIFileFormatSuite, kAIFileFormatSuiteVersion, &kFileFormat);
}

}  // namespace arthost
