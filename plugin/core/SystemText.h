// Copies into fixed text fields that hold the system encoding of the
// interface language (the settings block's and the dialogs' texts): cut on a
// character of that encoding, never inside one, always terminated.
#pragma once

#include "core/Utilities.h"

#include <cstddef>

inline void CopySystemText(char* field, std::size_t capacity, const char* text) {
    CopyTextField(field, capacity, text ? text : "", SystemEncodingForLanguage(CurrentUILanguage()));
}
template <std::size_t N>
void CopySystemText(char (&field)[N], const char* text) {
    CopySystemText(field, N, text);
}
