// The schema version every application file carries, and the one comparison that
// guards against files of a newer format. Versions are decimal numbers read with a
// "." whatever the process locale is.
#pragma once

#include <optional>
#include <string>

namespace JsonAccess {

inline constexpr const char* SchemaVersion = "1.00";

enum class SchemaCheck {
    Supported,  // not greater than SchemaVersion
    Newer,      // greater: refuse the file or ask the user
    Invalid,    // absent or not a decimal number: a load error, never a crash
};

// The version as a decimal number ("1.00" -> 1.0), or nothing when absent or not a
// plain decimal number (surrounding white space is allowed).
std::optional<double> ParseSchemaVersion(const std::optional<std::string>& version);

SchemaCheck CheckSchemaVersion(const std::optional<std::string>& version);

}  // namespace JsonAccess
