// The copy of a host EPS or PDF into the hot folder with the raster
// workflow's comment block. A PDF takes the block in place of its final
// "%%EOF" line, which follows it again. The header comments are copied line by line (a line ends at
// its first carriage return or line feed), "%%Title:" lines are replaced by
// the document's name, the block follows the "%%EndComments" line, and the
// rest is copied as it is. A DOS EPS keeps its binary header: the PostScript
// section grows by the insertion, sections behind it move, and the checksum
// is set to "none" (0xFFFF) because the header changed.
#include "export/InsertPSComment.h"

#include "core/ErrorCodes.h"
#include "core/Utilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr unsigned char kDosMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kDosHeaderSize = 30;  // magic, six offsets and lengths, checksum
constexpr size_t kTitleBytes = 127;

uint32_t ReadLE32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}
void WriteLE32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The name as one header line holds it: no control characters (a line break
// would start comment lines of its own), at most 127 bytes, whole characters.
std::string TitleText(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    s.resize(CharBoundaryPrefix(s.c_str(), kTitleBytes));
    return s;
}

// The PostScript part with the block inserted; false when the header comments
// do not end.
bool InsertIntoPostScript(const std::string& ps, const std::string& block, const std::string& title, std::string& out) {
    size_t at = 0;
    while (at < ps.size()) {
        size_t end = ps.find_first_of("\r\n", at);
        end = end == std::string::npos ? ps.size() : end + 1;
        const std::string_view line(ps.data() + at, end - at);
        if (line.substr(0, 8) == "%%Title:") out += "%%Title: " + title + "\r";
        else out.append(line);
        at = end;
        if (line.substr(0, 13) == "%%EndComments") {
            out += block;
            out.append(ps, at, std::string::npos);
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t InsertPSCommentBytes(const std::string& input, const std::string& block, const char* documentName,
                             std::string& output) {
    output.clear();
    const std::string title = TitleText(documentName);
    if (input.empty()) return kQVUnknownErr;
    if (input[0] == '%') {
        if (InsertIntoPostScript(input, block, title, output)) return kQVNoErr;
        output.clear();
        return kQVUnknownErr;
    }
    // A DOS EPS: the magic, then the PostScript and preview sections by offset and length.
    if (input.size() < kDosHeaderSize || std::memcmp(input.data(), kDosMagic, 4) != 0) return kQVUnknownErr;
    const uint32_t psStart = ReadLE32(input, 4), psLength = ReadLE32(input, 8);
    if (psStart < kDosHeaderSize || psStart > input.size() || psLength > input.size() - psStart) return kQVUnknownErr;
    std::string ps;
    if (!InsertIntoPostScript(input.substr(psStart, psLength), block, title, ps)) return kQVUnknownErr;
    const uint32_t delta = static_cast<uint32_t>(ps.size() - psLength);
    output = input.substr(0, psStart) + ps + input.substr(psStart + psLength);
    WriteLE32(output, 8, psLength + delta);
    for (size_t field : {size_t{12}, size_t{20}}) {  // the WMF and TIFF starts
        const uint32_t start = ReadLE32(input, field);
        if (start != 0 && start >= psStart + psLength) WriteLE32(output, field, start + delta);
    }
    output[28] = static_cast<char>(0xFF);
    output[29] = static_cast<char>(0xFF);
    return kQVNoErr;
}

int32_t InsertPDFCommentBytes(const std::string& input, const std::string& block, std::string& output) {
    output.clear();
    size_t trailer = 0;
    auto endsWith = [&](const char* tail, size_t n) {
        return input.size() >= n && input.compare(input.size() - n, n, tail) == 0;
    };
    if (endsWith("%%EOF\r\n", 7)) trailer = 7;
    else if (endsWith("%%EOF\r", 6)) trailer = 6;
    else return kQVUnknownErr;
    output.reserve(input.size() - trailer + block.size() + 6);
    output.append(input, 0, input.size() - trailer);
    output += block;
    output += "%%EOF\r";
    return kQVNoErr;
}

namespace {

// Reads the host's temporary file, makes the final file's bytes and drops them
// into the hot folder beside their place, renamed there only when whole.
template <class Make>
int32_t CopyIntoHotFolder(const char* temporaryPath, const char* finalPath, Make&& make) {
    std::string input;
    {
        std::ifstream in(temporaryPath, std::ios::binary);
        if (in) input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        else input.clear();
        if (!in && !in.eof()) input.clear();
    }
    std::string output;
    int32_t code = make(input, output);
    // Another job's file of the same name stays; a link planted there is
    // neither followed nor replaced.
    if (code == kQVNoErr &&
        !CreateNewFileWith(finalPath, 0644, [&](int fd) { return WriteAllBytes(fd, output.data(), output.size()); }))
        code = kQVUnknownErr;
    ::unlink(temporaryPath);
    return code;
}

}  // namespace

int32_t InsertPSComment(const char* temporaryPath, const char* finalPath, const std::string& block,
                        const char* documentName) {
    return CopyIntoHotFolder(temporaryPath, finalPath, [&](const std::string& input, std::string& output) {
        return InsertPSCommentBytes(input, block, documentName, output);
    });
}

int32_t InsertPDFComment(const char* temporaryPath, const char* finalPath, const std::string& block) {
    return CopyIntoHotFolder(temporaryPath, finalPath, [&](const std::string& input, std::string& output) {
        return InsertPDFCommentBytes(input, block, output);
    });
}
