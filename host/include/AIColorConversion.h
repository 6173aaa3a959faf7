// "AI Color Conversion Suite": colour values from one colour space to another
// with the host's default options (no colour management). Gray here is a
// lightness (0 black, 1 white), unlike the ink sense of an AIGrayColorStyle.
#pragma once

#include "SPTypes.h"

#define kAIColorConversionSuite "AI Color Conversion Suite"
#define kAIColorConversionSuiteVersion 1010

#ifdef __cplusplus
extern "C" {
#endif

/** Colour spaces and their component counts: gray 1, RGB 3, CMYK 4. */
enum {
    kAIGrayColorSpace = 0,
    kAIRGBColorSpace = 1,
    kAICMYKColorSpace = 2
};

typedef struct AIColorConversionSuite {
    /** Converts the components of `src` into `dst` (room for the destination
        space's count). Components run 0..1. kBadParameterErr for an unknown
        space. *inGamut (may be null) is true when no component was clipped. */
    SPErr (*ConvertSampleColor)(int16_t srcSpace, const AIReal* src, int16_t dstSpace, AIReal* dst, AIBoolean* inGamut);
} AIColorConversionSuite;

#ifdef __cplusplus
}
#endif
