// The host's "AI Color Conversion Suite": the plain device formulas between
// gray, RGB and CMYK, with no colour management.
#include "../include/AIColorConversion.h"

#include <algorithm>

namespace {

// Zero doubles as the answer for an unsupported space, which the caller refuses.
int ComponentCount(int16_t space) {
    switch (space) {
        case kAIGrayColorSpace: return 1;
        case kAIRGBColorSpace: return 3;
        case kAICMYKColorSpace: return 4;
        default: return 0;
    }
}

double Clip(double v, bool& clipped) {
    const double c = std::clamp(v, 0.0, 1.0);
    if (c != v) clipped = true;
    return c;
}

// Clips the input to 0..1, goes through RGB and writes as many values as dstSpace has components.
// inGamut tells only whether an input had to be clipped.
SPErr ConvertSampleColor(int16_t srcSpace, const AIReal* src, int16_t dstSpace, AIReal* dst, AIBoolean* inGamut) {
    const int n = ComponentCount(srcSpace);
    if (n == 0 || ComponentCount(dstSpace) == 0 || src == nullptr || dst == nullptr) return kBadParameterErr;
    bool clipped = false;
    double in[4] = {};
    // src is read completely here, before dst is written, so both may be the same array.
    for (int i = 0; i < n; ++i) in[i] = Clip(src[i], clipped);
    // Through RGB.
    double r, g, b;
    if (srcSpace == kAIGrayColorSpace) {
        r = g = b = in[0];
    } else if (srcSpace == kAIRGBColorSpace) {
        r = in[0], g = in[1], b = in[2];
    } else {
        r = (1 - in[0]) * (1 - in[3]);
        g = (1 - in[1]) * (1 - in[3]);
        b = (1 - in[2]) * (1 - in[3]);
    }
    if (dstSpace == kAIGrayColorSpace) {
        dst[0] = 0.30 * r + 0.59 * g + 0.11 * b;
    } else if (dstSpace == kAIRGBColorSpace) {
        dst[0] = r, dst[1] = g, dst[2] = b;
    } else {
        // Black takes what the three inks share: RGB 0.2, 0.5, 0.4 gives k 0.5, then 0.6, 0 and
        // 0.2. Pure black leaves rest at 0, so the inks are set to 0 instead of dividing.
        const double k = 1 - std::max({r, g, b});
        const double rest = 1 - k;
        dst[0] = rest > 0 ? (1 - r - k) / rest : 0;
        dst[1] = rest > 0 ? (1 - g - k) / rest : 0;
        dst[2] = rest > 0 ? (1 - b - k) / rest : 0;
        dst[3] = k;
    }
    if (inGamut != nullptr) *inGamut = !clipped;
    return kNoErr;
}

const AIColorConversionSuite kColorConversionSuite = {ConvertSampleColor};

}  // namespace

extern "C" const AIColorConversionSuite* ArtworkColorConversionSuite(void) { return &kColorConversionSuite; }
