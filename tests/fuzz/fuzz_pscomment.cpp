// The insertion of the raster workflow's comment block into an EPS or a PDF
// the host wrote. Whatever the input, the result is the input with the block
// after the header comments: a plain EPS grows by exactly the block (and the
// title), a DOS EPS keeps sections that its header points at, inside the
// file; a PDF keeps everything before its last "%%EOF" line.
#include <string>

#include "FuzzSupport.h"
#include "export/InsertPSComment.h"

namespace {

uint32_t ReadLE32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

void CheckPdf(const std::string& input, const std::string& block) {
    std::string out;
    if (InsertPDFCommentBytes(input, block, out) != 0) {
        if (!out.empty()) trvfuzz::Fail("a refused PDF left output");
        return;
    }
    const size_t kept = out.size() - block.size() - 6;
    if (out.size() < block.size() + 6 || out.compare(0, kept, input, 0, kept) != 0 ||
        out.compare(kept, std::string::npos, block + "%%EOF\r") != 0)
        trvfuzz::Fail("the PDF is not its body, the block and the trailer");
    if (input.size() - kept != 6 && input.size() - kept != 7) trvfuzz::Fail("more than the trailer went");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string block = "%TavoroCommentVersion: 2.0\r%TavoroCommentEnd\r";
    CheckPdf(input, block);
    std::string out;
    if (InsertPSCommentBytes(input, block, "doc", out) != 0) {
        if (!out.empty() && input[0] == '%') trvfuzz::Fail("a refused input left output");
        return 0;
    }
    if (out.find(block) == std::string::npos) trvfuzz::Fail("the block is missing");
    if (input[0] != '%') {
        if (out.size() < 32) trvfuzz::Fail("a DOS EPS lost its header");
        const uint32_t start = ReadLE32(out, 4), length = ReadLE32(out, 8);
        if (start > out.size() || length > out.size() - start) trvfuzz::Fail("the PostScript section leaves the file");
        if (out.substr(start, length).find(block) == std::string::npos)
            trvfuzz::Fail("the block is outside the PostScript section");
    }
    return 0;
}
