// Locale-free schema version comparison.
#include "JsonAccess/SchemaVersion.h"

#include <charconv>
#include <cmath>

namespace JsonAccess {

std::optional<double> ParseSchemaVersion(const std::optional<std::string>& version) {
    if (!version) return std::nullopt;
    const std::string& s = *version;
    std::size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::nullopt;
    std::size_t end = s.find_last_not_of(" \t\r\n") + 1;
    const char* first = s.data() + begin;
    const char* last = s.data() + end;
    // std::from_chars takes a leading minus but no leading plus, so the plus is stepped over here:
    // "+1.5" reads as 1.5.
    if (*first == '+') ++first;
    // Plain decimal only: digits with at most one point.
    bool digit = false;
    int points = 0;
    for (const char* p = (*first == '-' ? first + 1 : first); p < last; ++p) {
        // The scan also shuts out forms from_chars would take, such as "inf" and "nan"; a second
        // point ends it, so "1.0.0" gives nothing.
        if (*p >= '0' && *p <= '9') digit = true;
        else if (*p == '.' && ++points == 1) continue;
        else return std::nullopt;
    }
    // Without this, "-" and "." would pass the scan, having no wrong character in them.
    if (!digit) return std::nullopt;
    double value = 0;
    auto res = std::from_chars(first, last, value, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

SchemaCheck CheckSchemaVersion(const std::optional<std::string>& version) {
    const auto v = ParseSchemaVersion(version);
    if (!v) return SchemaCheck::Invalid;
    // The inner dereference holds only while the SchemaVersion constant is itself a plain decimal.
    // Numbers are compared, not text: "1.0" equals "1.00" and is Supported, "1.01" is Newer.
    return *v > *ParseSchemaVersion(std::string(SchemaVersion)) ? SchemaCheck::Newer : SchemaCheck::Supported;
}

}  // namespace JsonAccess
