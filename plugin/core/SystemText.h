// Copies into fixed text fields that hold the system encoding of the
// interface language (the settings block's and the dialogs' texts): cut on a
// character of that encoding, never inside one, always terminated. And the
// way such a text goes to the host, whose names and titles are UTF-8.
#pragma once

#include "core/Utilities.h"

#include <cstddef>
#include <string>

inline void CopySystemText(char* field, std::size_t capacity, const char* text) {
    CopyTextField(field, capacity, text ? text : "", SystemEncodingForLanguage(CurrentUILanguage()));
}
template <std::size_t N>
void CopySystemText(char (&field)[N], const char* text) {
    CopySystemText(field, N, text);
}

// A system-encoding text as the host names things (layer titles): UTF-8. A
// text that does not convert goes as it is rather than not at all.
inline std::string SystemTextForHost(const char* text) {
    std::string utf8;
    if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text ? text : "";
    return utf8;
}
