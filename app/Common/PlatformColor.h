// The colour value of the windows: four single-precision channels in 0..1.
// Not QColor, which keeps 16-bit channels and would change the byte values
// that the colour names and the RGB/CMYK conversions are computed from.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Common {

struct PlatformColor {
    float Red = 0.0f;
    float Green = 0.0f;
    float Blue = 0.0f;
    float Alpha = 1.0f;

    PlatformColor() = default;
    PlatformColor(float r, float g, float b, float a = 1.0f)
        : Red(clamp(r)), Green(clamp(g)), Blue(clamp(b)), Alpha(clamp(a)) {}

    // From byte-like integers: each divided by 255 in single precision.
    static PlatformColor FromInts(int r, int g, int b) {
        return PlatformColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                             static_cast<float>(b) / 255.0f);
    }
    // From numbers: each converted to single precision.
    static PlatformColor FromNumbers(double r, double g, double b) {
        return PlatformColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
    }

    static int ToByte(float channel) { return static_cast<int>(channel * 255.0f); }
    int RedByte() const { return ToByte(Red); }
    int GreenByte() const { return ToByte(Green); }
    int BlueByte() const { return ToByte(Blue); }

    bool operator==(const PlatformColor&) const = default;

  private:
    static float clamp(float v) {
        // NaN compares false both ways and is kept out as 0.
        if (!(v >= 0.0f)) return 0.0f;
        return std::min(v, 1.0f);
    }
};

}  // namespace Common
