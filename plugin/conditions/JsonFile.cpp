// The JSON file layer: written form, whole-file read and write, getters and
// field conversions shared by every JSON file of the plug-in.
#include "conditions/JsonFile.h"

#include "core/JsonParse.h"

#include "core/Globals.h"
#include "core/Utilities.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries JSON between picojson trees and files and gives callers tolerant access to the parsed
// members. Writing runs from OutputJsonFile through SerializeJson to the recursive AppendValue,
// which adds to one string that is written only when complete. Loading reads the whole file and
// hands it to the parser; the getters then replace missing or wrongly typed members with defaults,
// and the conversion helpers fit values into fixed record fields. Utf8Length is shared by the
// writer and JsonTextOf, so both agree on which bytes count as UTF-8.
void AppendNumber(std::string& out, double v) {
    char buf[64];
    std::to_chars_result r;
    double whole;
    // 9007199254740992 is 2^53, below which a double holds every integer exactly. Thus 3.0 becomes
    // 3, while 0.1 takes the other branch and becomes 0.10000000000000001. NaN and infinity fail
    // the size test before modf is reached.
    if (std::fabs(v) < 9007199254740992.0 && std::modf(v, &whole) == 0.0)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    else r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    // to_chars writes no terminator, so the length comes from r.ptr.
    out.append(buf, r.ptr);
}

// Bytes of the well-formed UTF-8 character at `p`, or 0 when it starts none.
std::size_t Utf8Length(const unsigned char* p, std::size_t left) {
    // The bounds test comes first, so a character cut off by the end of the text counts as
    // malformed and nothing past the end is read.
    auto trail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms; 0x80 to 0xBF are
    // trail bytes and start nothing.
    if (c >= 0xC2 && c <= 0xDF) return trail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 the second byte starts at 0xA0 to exclude overlong forms. After 0xED it ends
        // at 0x9F to exclude the surrogates U+D800 to U+DFFF.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return trail(1, lo, hi) && trail(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // The raised lower bound after 0xF0 excludes overlong forms, and the lowered upper bound
        // after 0xF4 stops at U+10FFFF, the last code point.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return trail(1, lo, hi) && trail(2) && trail(3) ? 4 : 0;
    }
    return 0;
}

void AppendString(std::string& out, const std::string& s, JsonBytes bytesOut) {
    out += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // With kAsGiven, high bytes skip this block and reach the default case below, which copies
        // them unchanged.
        if (static_cast<unsigned char>(c) >= 0x80 && bytesOut == JsonBytes::kUnicode) {
            // A JSON text is Unicode: a byte that starts no UTF-8 character
            // (a file name in another encoding) is written as its Latin-1 one.
            const std::size_t n = Utf8Length(bytes + i, s.size() - i);
            if (n == 0) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += esc;
            } else {
                out.append(s, i, n);
                // The loop's own increment adds the last step, so a three-byte character advances
                // i by 2 here.
                i += n - 1;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Catches the control characters without a short escape, and DEL as well, although
                // JSON would allow DEL unescaped.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void NewLine(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// The depth is that of the line the value starts on: members go one level deeper and the closing
// bracket returns to it. An empty object or array skips both line breaks and is written as {} or
// []. Keys pass through AppendString too, so bytesOut applies to them as well as to the values.
void AppendValue(std::string& out, const picojson::value& v, int depth, JsonBytes bytesOut) {
    if (v.is<picojson::object>()) {
        const auto& o = v.get<picojson::object>();
        out += '{';
        bool first = true;
        for (const auto& [key, member] : o) {  // std::map: byte order of the keys
            if (!first) out += ',';
            first = false;
            NewLine(out, depth + 1);
            AppendString(out, key, bytesOut);
            out += ": ";
            AppendValue(out, member, depth + 1, bytesOut);
        }
        if (!o.empty()) NewLine(out, depth);
        out += '}';
    } else if (v.is<picojson::array>()) {
        const auto& a = v.get<picojson::array>();
        out += '[';
        bool first = true;
        for (const auto& element : a) {
            if (!first) out += ',';
            first = false;
            NewLine(out, depth + 1);
            AppendValue(out, element, depth + 1, bytesOut);
        }
        if (!a.empty()) NewLine(out, depth);
        out += ']';
    } else if (v.is<std::string>()) {
        AppendString(out, v.get<std::string>(), bytesOut);
    } else if (v.is<double>()) {
        AppendNumber(out, v.get<double>());
    } else if (v.is<bool>()) {
        out += v.get<bool>() ? "true" : "false";
    } else {
        // Reached by null, and by any kind not tested above.
        out += "null";
    }
}

}  // namespace

// Gives the text to compare with a string read back from a file written as kUnicode; the original
// bytes may differ from it.
std::string JsonTextOf(const std::string& bytes) {
    std::string text;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Length(p + i, bytes.size() - i);
        if (n > 0) {
            text.append(bytes, i, n);
            i += n;
        } else {
            // Only bytes from 0x80 up arrive here, since lower ones have length 1. Such a byte
            // becomes a two-byte character: 0xE9 gives 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (p[i] >> 6));
            text += static_cast<char>(0x80 | (p[i] & 0x3F));
            ++i;
        }
    }
    return text;
}

std::string SerializeJson(const picojson::value& value, JsonBytes bytesOut) {
    std::string out;
    AppendValue(out, value, 0, bytesOut);
    out += '\n';
    return out;
}

// The text is complete before the file layer is called, so a path that is null or empty is refused
// without any file work. The file is created with mode 0644, writable by its owner and readable by
// others.
int OutputJsonFile(const picojson::value& value, const char* path, JsonBytes bytesOut) {
    if (!path || !*path) return kQVUnknownErr;
    const std::string text = SerializeJson(value, bytesOut);
    const bool ok =
        ReplaceFileWith(path, 0644, [&text](int fd) { return WriteAllBytes(fd, text.data(), text.size()); });
    return ok ? 0 : kQVUnknownErr;
}

int LoadAndParseJsonFile(const char* path, picojson::value& value) {
    // A null path becomes the empty name, which fails to open and ends in the same error as a
    // missing file.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) return kQVUnknownErr;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kQVUnknownErr;
    // The parser returns its error message, so an empty string means success.
    if (!ParseJsonText(text, value).empty()) return kQVUnknownErr;
    return 0;
}

// A member of another type counts as absent: a number under the key gives an empty string, not its
// digits. The other getters follow the same rule.
std::string GetString(const picojson::object& members, const std::string& key) {
    const auto it = members.find(key);
    return it != members.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

std::string GetString(const picojson::value& object, const std::string& key) {
    return object.is<picojson::object>() ? GetString(object.get<picojson::object>(), key) : std::string();
}

double GetDouble(const picojson::object& members, const std::string& key) {
    const auto it = members.find(key);
    return it != members.end() && it->second.is<double>() ? it->second.get<double>() : 0.0;
}

double GetDouble(const picojson::value& object, const std::string& key) {
    return object.is<picojson::object>() ? GetDouble(object.get<picojson::object>(), key) : 0.0;
}

bool GetBool(const picojson::object& members, const std::string& key) {
    const auto it = members.find(key);
    return it != members.end() && it->second.is<bool>() ? it->second.get<bool>() : false;
}

// Returns a copy, so the result stays valid after the parsed tree is gone, at the cost of copying
// all elements.
picojson::array GetArray(const picojson::object& members, const std::string& key) {
    const auto it = members.find(key);
    return it != members.end() && it->second.is<picojson::array>() ? it->second.get<picojson::array>()
                                                                   : picojson::array();
}

picojson::array GetArray(const picojson::value& object, const std::string& key) {
    return object.is<picojson::object>() ? GetArray(object.get<picojson::object>(), key) : picojson::array();
}

picojson::object GetObject(const picojson::object& members, const std::string& key) {
    const auto it = members.find(key);
    return it != members.end() && it->second.is<picojson::object>() ? it->second.get<picojson::object>()
                                                                    : picojson::object();
}

picojson::object GetObject(const picojson::value& object, const std::string& key) {
    return object.is<picojson::object>() ? GetObject(object.get<picojson::object>(), key) : picojson::object();
}

// Looks only for presence. A key holding null passes, and the typed getters then give their
// default for it.
int ValidateRequiredKeys(const picojson::value& root, std::initializer_list<const char*> keys) {
    if (!root.is<picojson::object>()) return kQVUnknownErr;
    const auto& o = root.get<picojson::object>();
    for (const char* key : keys)
        if (o.find(key) == o.end()) return kQVUnknownErr;
    return 0;
}

void CopyJsonText(char* field, std::size_t width, const std::string& text) {
    CopyTextField(field, width, text.c_str(), "UTF-8");
}

// Clamping comes before the cast because converting a double outside the float range is undefined.
// 1e39 becomes the largest float, while NaN fails both comparisons and stays NaN.
float JsonToFloat(double v) {
    constexpr double hi = static_cast<double>(std::numeric_limits<float>::max());
    if (v > hi) return std::numeric_limits<float>::max();
    if (v < -hi) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

// Overwrites all five fields: a member missing from the block empties its field instead of keeping
// the earlier text.
int SetApplicationItem(PresetAppInfo* info, const picojson::object& members) {
    if (!info) return kQVUnknownErr;
    CopyJsonText(info->softwareName, GetString(members, "softwareName"));
    CopyJsonText(info->softwareVersion, GetString(members, "softwareVersion"));
    CopyJsonText(info->majorVersion, GetString(members, "majorVersion"));
    CopyJsonText(info->minorVersion, GetString(members, "minorVersion"));
    CopyJsonText(info->onlineVersion, GetString(members, "onlineVersion"));
    return 0;
}

picojson::value MakeApplicationItem() {
    char hostVersion[10] = {};  // "%d.%d.%d" cut to 9 characters
    // On failure the buffer is emptied, so no partial version text reaches the file.
    if (GetHostVersionText(hostVersion, sizeof hostVersion) != 0) hostVersion[0] = '\0';
    picojson::object o;
    o["softwareName"] = picojson::value("Illustrator");
    o["softwareVersion"] = picojson::value(std::string(hostVersion));
    o["majorVersion"] = picojson::value(std::string(g ? g->QVMajorVer : ""));
    o["minorVersion"] = picojson::value(std::string(g ? g->QVMinorVer : ""));
    o["onlineVersion"] = picojson::value(std::string(g ? g->QVOnlineVer : ""));
    return picojson::value(o);
}
