// The host's SVG reader. A document that opens must hold only finite numbers,
// must save, and the saved text must open again.
#include <fstream>
#include <string>

#include "ArtHostDocument.h"
#include "DocumentCheck.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = trvfuzz::WriteScratchFile("doc.svg", data, size);
    std::string error;
    std::unique_ptr<arthost::Document> doc = arthost::readSvgDocument(path, error);
    if (!doc) {
        if (error.empty()) trvfuzz::Fail("a refused document without a reason");
        return 0;
    }
    if (!arthost::firstNonFiniteNumber(*doc).empty())
        trvfuzz::Fail("an opened document holds a number that is not finite");
    const std::string text = arthost::writeSvgDocument(*doc);
    const std::string again =
        trvfuzz::WriteScratchFile("saved.svg", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!arthost::readSvgDocument(again, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        trvfuzz::Fail("a saved document does not open again");
    }
    return 0;
}
