// Rulers along a view, in the unit each is given, and host drawing copied into a view's image.
#include "toolkit/ViewDrawing.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Draws rulers through the drawer suite and lays a host port's pixels over an RGB image. DrawRuler
// gets the unit's length in points from RulerUnitLength and lets RulerLabelStep choose how many
// units lie between two labels. It then walks along the view in tenths of that distance, with a
// tick at each step and a label at each tenth one. Vertical rulers hand their labels to
// DrawStacked. No state is kept here between calls, but the drawer is left with the last font and
// colour set.
void Line(ADMDrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const ADMPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawLine(d, &a, &b);
}
// The two colour numbers change places in the dark appearance, so Black stays the ink and White
// the ground it is drawn on.
void Black(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? 1 : 0); }
void White(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? 0 : 1); }

// A vertical ruler's label, one character above the next so that it reads
// downwards; a negative step stacks it upwards from y, its last character there.
void DrawStacked(ADMDrawerRef d, const char* text, int32_t x, int32_t y, int32_t step) {
    // "123" from y = 100 with step -9 starts at 100 - 18 = 82 and runs down: 1 at 82, 2 at 91, 3
    // at 100. The test for an empty text keeps strlen - 1 from wrapping.
    if (step < 0 && *text) {
        y += static_cast<int32_t>(std::strlen(text) - 1) * step;
        step = -step;
    }
    for (const char* c = text; *c; ++c, y += step) {
        const char one[2] = {*c, 0};
        const ADMPoint p{x, y};
        sADMDrawer->DrawText(d, one, &p);
    }
}

}  // namespace

// Points per unit, at 72 points to the inch. A null or unknown tag counts as points.
double RulerUnitLength(const char* unit) {
    if (unit && std::strcmp(unit, "<kUnitCm>") == 0) return 28.346457;
    if (unit && std::strcmp(unit, "<kUnitMm>") == 0) return 2.8346457;
    if (unit && std::strcmp(unit, "<kUnitInch>") == 0) return 72;
    return 1;
}

// Takes the first step whose tenth, the distance between two ticks, is more than 5.5 pixels. With
// s = 1 and u = 1, 50 gives 5 pixels and fails, 100 gives 10 and is taken.
int32_t RulerLabelStep(double s, double u) {
    static const int32_t kSteps[] = {1, 5, 10, 50, 100, 500, 1000, 5000, 10000};
    for (int32_t n : kSteps)
        if (n * u * s / 10 + 0.5 > 6) return n;
    // For very small scales the step doubles from 20000. The bound on n ends the loop even when
    // the product never grows large enough, and the result is clamped to fit 32 bits.
    int64_t n = 20000;
    while (n * u * s / 10 + 0.5 <= 6 && n < (int64_t{1} << 40)) n *= 2;
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

void DrawRuler(ADMDrawerRef drawer, const RulerView& v) {
    ADMRect b{};
    sADMDrawer->GetBoundsRect(drawer, &b);
    White(drawer);
    sADMDrawer->FillRect(drawer, &b);
    sADMDrawer->SetFont(drawer, 2);
    Black(drawer);
    const int32_t w = b.right - b.left, h = b.bottom - b.top;
    const bool vertical = h >= w;
    const double s = v.pixelsPerPoint;
    // Tested after the fill, so a scale of zero, below zero or NaN leaves a blank ruler and never
    // reaches the division below.
    if (!(s > 0)) return;
    const int32_t length = vertical ? h : w;
    const double start = v.start;
    // One point more than the view shows, so that the last tick is not lost to rounding.
    const double end = start + length / s + 1;
    const double u = RulerUnitLength(v.unit);
    const int32_t N = RulerLabelStep(s, u);
    const double L = N * u, minor = L / 10;
    const int16_t origin = v.originCorner;  // 0 right-bottom, 1 left-bottom, 2 left-top
    if (!vertical)
        Line(drawer, b.left, origin == 2 ? b.bottom - 1 : b.top, b.right, origin == 2 ? b.bottom - 1 : b.top);
    else if (origin == 0) Line(drawer, b.left, b.top, b.left, b.bottom);
    else Line(drawer, b.right - 1, b.top, b.right - 1, b.bottom);
    // k counts ticks from sheet coordinate 0, not from the view's edge. With start = 25 and minor
    // = 10 the first k is 3, the tick at 30.
    for (int64_t k = static_cast<int64_t>(std::ceil(start / minor)); k * minor <= end; ++k) {
        const int32_t off = static_cast<int16_t>(static_cast<int32_t>((k * minor - start) * s + 0.5));
        const bool label = k % 10 == 0, half = !label && k % 5 == 0;
        char text[24];
        // Exact for labelled ticks, where k is a multiple of 10: with N = 50, k = 20 gives 100.
        // The other ticks do not use the text.
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(k / 10 * N));
        if (!vertical) {
            const int32_t x = origin == 0 ? b.right - off : b.left + off;
            if (origin == 2) {
                const int32_t y0 = b.bottom - 1;
                Line(drawer, x, label ? b.top : y0 - (half ? 5 : 3), x, y0);
                const ADMPoint p{x + 2, b.top + 12};
                if (label) sADMDrawer->DrawText(drawer, text, &p);
            } else {
                // With the origin at left-bottom, a label falling right on the corner is dropped
                // together with its tick.
                if (label && off == 0 && origin == 1) continue;
                Line(drawer, x, b.top, x, label ? b.bottom : b.top + (half ? 4 : 2));
                if (label) {
                    const int32_t tw = sADMDrawer->GetTextWidth(drawer, text);
                    // From the right corner the ruler runs leftwards, so the label ends one pixel
                    // before its tick; that needs its measured width.
                    const ADMPoint p{origin == 0 ? x - 1 - tw : x + 2, b.top + 13};
                    sADMDrawer->DrawText(drawer, text, &p);
                }
            }
        } else {
            const int32_t y = origin == 2 ? b.top + off : b.bottom - off;
            if (origin == 0) {
                Line(drawer, b.left, y, label ? b.right : b.left + (half ? 4 : 2), y);
                if (label) DrawStacked(drawer, text, b.left + 6, y - 2, -9);
            } else {
                const int32_t x0 = b.right - 1;
                Line(drawer, label ? b.left : x0 - (half ? 5 : 3), y, x0, y);
                if (label) {
                    if (origin == 2) DrawStacked(drawer, text, b.left + 4, y + 14, 10);
                    else DrawStacked(drawer, text, b.left + 4, y - 2, -9);
                }
            }
        }
    }
}

// The port has four bytes per pixel and rows of rowBytes, which may be longer than w * 4. The
// image is packed, three bytes per pixel.
void CopyPortIntoImage(const unsigned char* port, int32_t rowBytes, unsigned char* image, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
        const unsigned char* src = port + static_cast<size_t>(y) * rowBytes;
        unsigned char* dst = image + static_cast<size_t>(y) * w * 3;
        for (int32_t x = 0; x < w; ++x, src += 4, dst += 3) {
            // There is no blending: alpha 0 keeps the image's pixel, and a pixel with another
            // alpha replaces it whole.
            if (src[0] == 0) continue;
            dst[0] = src[1];
            dst[1] = src[2];
            dst[2] = src[3];
        }
    }
}
