// The locale-free number helpers of the condition texts. The "C" locale is
// switched in for the calling thread only, so other threads keep theirs.
#include "conditions/ConditionNumbers.h"

#include <clocale>
#include <locale.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace {

// Switches the calling thread to one shared "C" locale for the length of a scan or print, and puts
// the previous locale back in a destructor, so that early returns restore it too.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

struct InCLocale {
    locale_t previous;
    InCLocale() : previous(uselocale(CLocale())) {}
    ~InCLocale() { uselocale(previous); }
};

}  // namespace

int ConditionScan(const char* text, const char* format, ...) {
    if (!text) return 0;
    InCLocale c;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text, format, args);
    va_end(args);
    return n;
}

std::string ConditionFormat(const char* format, ...) {
    InCLocale c;
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length it wanted, so a longer result is cut here to the 511 characters
    // the buffer holds.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

bool ParseConditionShort(const char* text, int16_t* value) {
    int16_t v = 0;
    if (ConditionScan(text, "%hd", &v) != 1) return false;
    if (value) *value = v;
    return true;
}

bool ParseConditionFloat(const char* text, float* value) {
    float v = 0;
    // "0.3F" gives 0.3, as the scan stops at the F. The local v keeps a failed read away from the
    // caller's value.
    if (ConditionScan(text, "%f", &v) != 1) return false;
    if (value) *value = v;
    return true;
}
