// File names are bytes, while JSON text and Qt's strings hold only UTF-8. A
// byte of a name that is no UTF-8 travels in text as one private-use
// character (U+10FF80..U+10FFFF) and comes back as that byte.
#pragma once

#include <string>
#include <string_view>

namespace JsonAccess {

// Valid UTF-8 for any bytes. `ambiguous`, when given, is set when the bytes
// already hold one of the stand-in characters, which would not come back as written.
std::string EscapeNameBytes(std::string_view bytes, bool* ambiguous = nullptr);
// The bytes again: every stand-in character becomes its byte.
std::string UnescapeNameBytes(std::string_view text);
// True when the bytes are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

}  // namespace JsonAccess
