// "AI Unicode String Suite": conversion between UTF-8 and the platform
// encoding. The platform encoding is the legacy encoding of the user-interface
// language: MACINTOSH (Mac Roman) by default, CP932 for Japanese, MAC-CYRILLIC for
// Russian, EUC-CN for simplified and BIG5 for traditional Chinese.
// Outputs are NUL-terminated. On any failure the output is left unchanged.
#pragma once

#include "SPTypes.h"

#define kAIUnicodeStringSuite "AI Unicode String Suite"
#define kAIUnicodeStringSuiteVersion 1009

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIUnicodeStringSuite {
    /** The iconv name of the platform encoding, for example "MACINTOSH". */
    SPErr (*GetPlatformEncoding)(char* name, size_t len);
    /** Platform bytes -> UTF-8. kConversionErr for bytes that do not decode,
        kBufferTooSmallErr when the result and its NUL do not fit; *written (may be
        null) gets the result's length without the NUL. */
    SPErr (*PlatformToUTF8)(const char* in, size_t inLen, char* out, size_t outLen, size_t* written);
    /** UTF-8 -> platform bytes; characters the encoding lacks are kConversionErr. */
    SPErr (*UTF8ToPlatform)(const char* in, size_t inLen, char* out, size_t outLen, size_t* written);
    /** Between any two iconv encodings, same rules. */
    SPErr (*Convert)(const char* fromEncoding, const char* toEncoding, const char* in, size_t inLen, char* out,
                     size_t outLen, size_t* written);
} AIUnicodeStringSuite;

#ifdef __cplusplus
}
#endif
