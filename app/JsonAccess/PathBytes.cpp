#include "JsonAccess/PathBytes.h"

namespace JsonAccess {

namespace {

constexpr char32_t kStandInBase = 0x10FF00;  // + the byte, for bytes 0x80..0xFF

// Length of the valid UTF-8 sequence that starts at `i`; 0 when none does.
std::size_t validLength(std::string_view s, std::size_t i) {
    // Plain char may be signed, in which case a byte such as 0xE9 would be negative and fail the
    // range tests below.
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    else return 0;
    // Four leads narrow the range of the second byte. E0 80 80, for example, is an overlong form
    // and fails because 0x80 is below 0xA0.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no surrogates
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    // The length test comes first, so a sequence cut off by the end of the input returns 0 before
    // any later byte is read.
    if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// The byte a valid four-byte sequence stands in for, or -1.
int standInByte(std::string_view s, std::size_t i) {
    if (i + 4 > s.size()) return -1;
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]), b3 = static_cast<unsigned char>(s[i + 3]);
    // Bytes 0x80..0xBF have BE as third byte and 0xC0..0xFF have BF, so the result lies in
    // 0x80..0xFF and cannot be mistaken for -1.
    if (b0 != 0xF4 || b1 != 0x8F || (b2 != 0xBE && b2 != 0xBF) || (b3 & 0xC0) != 0x80) return -1;
    const char32_t cp = 0x100000 | (char32_t(b1 & 0x3F) << 12) | (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
    return static_cast<int>(cp - kStandInBase);
}

}  // namespace

std::string EscapeNameBytes(std::string_view bytes, bool* ambiguous) {
    if (ambiguous) *ambiguous = false;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t n = validLength(bytes, i)) {
            if (ambiguous && n == 4 && standInByte(bytes, i) >= 0) *ambiguous = true;
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        const char32_t cp = kStandInBase + static_cast<unsigned char>(bytes[i++]);
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string UnescapeNameBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Escaped text has F4 only at the start of a character, so stepping byte by byte through
        // other characters cannot match in the middle of one.
        if (const int byte = standInByte(text, i); byte >= 0) {
            out.push_back(static_cast<char>(byte));
            i += 4;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = validLength(bytes, i);
        // Stopping here also keeps the loop from standing still on a length of 0. Empty input
        // never enters the loop and counts as valid.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace JsonAccess
