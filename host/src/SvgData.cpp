// Text forms of our namespace's host data (see SvgData.h).
#include "SvgData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace arthost {

namespace {

// At most `maxWords` words split at spaces; the last holds the rest (a spot colour's name).
// Up to eight words fit, as every caller asks.
struct Words {
    std::string_view w[8];
    size_t n = 0;
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    const std::string_view& operator[](size_t i) const { return w[i]; }
};
// The loop stops one word short of `maxWords`, and what remains goes in whole as the last word,
// inner spaces included. "spot 0.25 PANTONE 185 C" with 3 gives "spot", "0.25" and "PANTONE 185
// C". A run of spaces counts as one separator; tabs do not separate. The words are views into `s`,
// so its text must outlive them.
Words words(std::string_view s, size_t maxWords) {
    Words out;
    size_t i = 0;
    while (i < s.size() && out.n + 1 < maxWords) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        size_t j = s.find(' ', i);
        if (j == std::string_view::npos) j = s.size();
        out.w[out.n++] = s.substr(i, j - i);
        i = j;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size()) out.w[out.n++] = s.substr(i);
    return out;
}

// The whole of `s` has to be one number: "1.5x", an empty word and a leading '+' fail. from_chars
// also reads "inf" and "nan", which the last test turns away.
bool number(std::string_view s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

std::string formatNumber(double v) {
    char buf[64];
    // Given no format or precision, to_chars writes the shortest digits that read back the same,
    // and 64 bytes hold them with room to spare.
    auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v);  // no "-0"
    return std::string(buf, r.ptr);
}

std::string formatColor(const AIColor& c) {
    switch (c.kind) {
        case kGrayColor: return "gray " + formatNumber(c.c.g.gray);
        case kFourColor:
            return "cmyk " + formatNumber(c.c.f.cyan) + " " + formatNumber(c.c.f.magenta) + " " +
                   formatNumber(c.c.f.yellow) + " " + formatNumber(c.c.f.black);
        case kThreeColor:
            return "rgb " + formatNumber(c.c.rgb.red) + " " + formatNumber(c.c.rgb.green) + " " +
                   formatNumber(c.c.rgb.blue);
        // parseColor wants three words for a spot, so the caller has to add the name after the
        // tint before this text can be read back.
        case kCustomColor: return "spot " + formatNumber(c.c.c.tint);
        case kPattern: return "pattern";
        case kGradient: return "gradient";
        default: return "none";
    }
}

// `c` is reset before anything is read, so a false result does not leave the caller's old colour
// in it; `spotName` changes for a spot colour alone.
bool parseColor(std::string_view text, AIColor& c, std::string& spotName) {
    c = AIColor{};
    // A spot name may hold spaces, so the split stops at three words there. The other forms have
    // at most five, so with eight a surplus word shows up in the count and is refused.
    const Words w = words(text, text.rfind("spot", 0) == 0 ? 3 : 8);
    if (w.empty()) return false;
    // Wants exactly `n` numbers after the keyword: "rgb 1 0 0" has four words and passes for n =
    // 3, "rgb 1 0" does not.
    auto nums = [&](size_t n, double* out) {
        if (w.size() != n + 1) return false;
        for (size_t i = 0; i < n; ++i)
            if (!number(w[i + 1], out[i])) return false;
        return true;
    };
    double v[4];
    if (w[0] == "none" && w.size() == 1) c.kind = kNoneColor;
    else if (w[0] == "pattern" && w.size() == 1) c.kind = kPattern;
    else if (w[0] == "gradient" && w.size() == 1) c.kind = kGradient;
    else if (w[0] == "gray" && nums(1, v)) {
        c.kind = kGrayColor;
        c.c.g.gray = v[0];
    } else if (w[0] == "cmyk" && nums(4, v)) {
        c.kind = kFourColor;
        c.c.f = {v[0], v[1], v[2], v[3]};
    } else if (w[0] == "rgb" && nums(3, v)) {
        c.kind = kThreeColor;
        c.c.rgb = {v[0], v[1], v[2]};
    } else if (w[0] == "spot" && w.size() == 3 && number(w[1], v[0])) {
        c.kind = kCustomColor;
        c.c.c.tint = v[0];
        spotName = std::string(w[2]);
    } else {
        return false;
    }
    return true;
}

std::string formatCustomColor(const AICustomColor& c) {
    if (c.kind == kCustomThreeColor)
        return "rgb " + formatNumber(c.c.rgb.red) + " " + formatNumber(c.c.rgb.green) + " " +
               formatNumber(c.c.rgb.blue) + " " + std::to_string(c.flags);
    return "cmyk " + formatNumber(c.c.f.cyan) + " " + formatNumber(c.c.f.magenta) + " " + formatNumber(c.c.f.yellow) +
           " " + formatNumber(c.c.f.black) + " " + std::to_string(c.flags);
}

bool parseCustomColor(std::string_view text, AICustomColor& c) {
    const Words w = words(text, 8);
    c = AICustomColor{};
    double v[4];
    double flags = 0;
    if (w.size() == 6 && w[0] == "cmyk") {
        for (int i = 0; i < 4; ++i)
            if (!number(w[static_cast<size_t>(i) + 1], v[i])) return false;
        if (!number(w[5], flags)) return false;
        c.kind = kCustomFourColor;
        c.c.f = {v[0], v[1], v[2], v[3]};
    } else if (w.size() == 5 && w[0] == "rgb") {
        for (int i = 0; i < 3; ++i)
            if (!number(w[static_cast<size_t>(i) + 1], v[i])) return false;
        if (!number(w[4], flags)) return false;
        c.kind = kCustomThreeColor;
        c.c.rgb = {v[0], v[1], v[2]};
    } else {
        return false;
    }
    // The flags are a 32-bit integer; anything outside that range is no colour of ours.
    if (!(flags >= INT32_MIN && flags <= INT32_MAX)) return false;
    // The cast drops a fraction, so 2.7 becomes 2. The range test has to come first, as converting
    // a double outside int32_t's range is undefined.
    c.flags = static_cast<int32_t>(flags);
    return true;
}

std::string pctEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, bytes from 0x80 up stay positive and `ch >> 4` stays within the 16 digits.
    // A ';' (0x3B) comes out as "%3B".
    for (unsigned char ch : s) {
        if (ch < 0x20 || ch >= 0x7f || ch == '%' || ch == '=' || ch == ';' || ch == '"') {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

bool pctDecode(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow the '%': in "%41" i is 0 and the size 3, so 2 >= 3 is false and
        // decoding goes on, while "%4" is refused.
        if (i + 2 >= s.size()) return false;
        unsigned v = 0;
        auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + i + 3) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

std::string formatTags(const std::map<std::string, std::string>& tags) {
    std::string out;
    for (const auto& [k, v] : tags) {
        if (!out.empty()) out += ';';
        // Name and value are encoded apart, so the '=' and ';' added here are the sole bare ones
        // and parseTags can split on them before it decodes.
        out += pctEncode(k) + "=" + pctEncode(v);
    }
    return out;
}

// Adds to `tags` without clearing it; a repeated name takes the later value. A failure keeps the
// items read before it: "a=1;b" stores a and returns false. Empty text gives true and no tags, and
// one trailing ';' is accepted.
bool parseTags(std::string_view text, std::map<std::string, std::string>& tags) {
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(';', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view item = text.substr(i, j - i);
        size_t eq = item.find('=');
        std::string k, v;
        if (eq == std::string_view::npos || !pctDecode(item.substr(0, eq), k) || !pctDecode(item.substr(eq + 1), v) ||
            k.empty())
            return false;
        tags[k] = v;
        i = j + 1;
    }
    return true;
}

std::string formatLayerColor(const AIRGBColor& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04x %04x %04x", c.red, c.green, c.blue);
    return buf;
}

bool parseLayerColor(std::string_view text, AIRGBColor& c) {
    const Words w = words(text, 3);
    if (w.size() != 3) return false;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        const std::string_view s = w[static_cast<size_t>(i)];
        auto r = std::from_chars(s.data(), s.data() + s.size(), v[i], 16);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v[i] > 0xffff) return false;
    }
    // Assigned once the three channels have passed, so a failure leaves `c` as it was. Leading
    // zeros are not needed: "ff" reads as 255, while "10000" is above 0xffff and refused.
    c = AIRGBColor{static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2])};
    return true;
}

}  // namespace arthost
