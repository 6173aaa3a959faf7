// What the art view draws over the artwork besides frames and marks: the
// teaching points, the designated-layer mark and the separated mark area to
// be cut in mark mode, and the tiling's division lines with the tile numbers
// and sizes while the lines are set up. Lines and texts are black on the
// white sheet in both appearances.
#include "plotdialogs/ArtView.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/TileLines.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plot/TomboRecognition.h"
#include "plot/PlotDialogState.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <AIArt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kStdBlack = 0, kStdWhite = 1, kBackground = 5, kRed = 16;

void Black(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? kStdWhite : kStdBlack); }
void Red(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, kRed); }

// Both matrix helpers copy the six preview values on each call, so a draw uses the matrix as it
// stands at that moment. This one takes document coordinates, as the marks need; SheetToScreen
// takes sheet coordinates, as the tiling needs.
AIRealMatrix PathToScreen() {
    const double* f = g->PreviewPath2Screen;
    return AIRealMatrix{f[0], f[1], f[2], f[3], f[4], f[5]};
}
AIRealMatrix SheetToScreen() {
    const double* f = g->PreviewSheet2Screen;
    return AIRealMatrix{f[0], f[1], f[2], f[3], f[4], f[5]};
}

// Screen pixels stay well inside the drawer's range however far the zoom goes.
int32_t Pixel(double v) {
    // NaN is the one value unequal to itself. std::clamp would let it through, and converting it
    // to an integer is undefined.
    if (!(v == v)) return 0;
    // The clamp has to come before the cast, which is undefined for values outside the integer
    // range. Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int32_t>(std::floor(std::clamp(v, -100000.0, 100000.0) + 0.5));
}
// A matrix that flips an axis exchanges opposite edges, so the result goes through SwapRealRect
// before rounding; callers take right minus left and bottom minus top as sizes.
ADMRect ScreenRect(const AIRealMatrix& m, const AIRealRect& r) {
    AIRealRect s{};
    MatrixXformRect(m, r, s);
    SwapRealRect(s);
    return ADMRect{Pixel(s.left), Pixel(s.top), Pixel(s.right), Pixel(s.bottom)};
}
ADMPoint ScreenPoint(const AIRealMatrix& m, double h, double v) {
    const AIRealPoint p = MatrixXformPoint(m, AIRealPoint{h, v});
    return ADMPoint{Pixel(p.h), Pixel(p.v)};
}
void Line(ADMDrawerRef d, const ADMPoint& a, const ADMPoint& b) { sADMDrawer->DrawLine(d, &a, &b); }

}  // namespace

// Draws in the colour the caller has set. The sizes are in document points, so the mark grows with
// the zoom: at 72 points to the inch the square's half side is 2.5 mm and each arm of the cross 10
// mm.
void DrawTeachingImage(ADMDrawerRef drawer, const AIRealPoint& p) {
    constexpr double kHalfSide = 7.086614, kHalfCross = 28.346457;
    const AIRealMatrix m = PathToScreen();
    const ADMRect square =
        ScreenRect(m, AIRealRect{p.h - kHalfSide, p.v + kHalfSide, p.h + kHalfSide, p.v - kHalfSide});
    sADMDrawer->DrawRect(drawer, &square);
    Line(drawer, ScreenPoint(m, p.h - kHalfCross, p.v), ScreenPoint(m, p.h + kHalfCross, p.v));
    Line(drawer, ScreenPoint(m, p.h, p.v - kHalfCross), ScreenPoint(m, p.h, p.v + kHalfCross));
}

void TeachingLineDraw(ADMDrawerRef drawer) {
    if (!IsGlobalValueTombo() || !IsTeachingMode()) return;
    // 20 mm inside the marks' rectangle, less the teaching offset.
    const double inset = kTeachingInset - g->TeachingOffset;
    // Document v grows upwards, so moving inwards subtracts from the top and adds to the bottom. A
    // larger TeachingOffset makes the inset smaller and moves the four points outwards.
    const AIRealRect& t = gPlotDlg.TomboRect;
    const double l = t.left + inset, r = t.right - inset, top = t.top - inset, b = t.bottom + inset;
    Red(drawer);
    for (const AIRealPoint& p : {AIRealPoint{l, top}, AIRealPoint{r, top}, AIRealPoint{r, b}, AIRealPoint{l, b}})
        DrawTeachingImage(drawer, p);
}

void DesignatedLayerCircleDraw(ADMDrawerRef drawer) {
    if (!IsGlobalValueTombo() || !IsDesignatedLayerMode()) return;
    AIArtHandle art = gTomboRecog.DesignatedLayerOriginTombo;
    AIRealRect bounds{};
    // Without an art handle, the suite or readable bounds, no mark is drawn and no error is
    // raised.
    if (!art || !sAIArt || sAIArt->GetArtBounds(art, &bounds) != kNoErr) return;
    ADMRect r = ScreenRect(PathToScreen(), bounds);
    // A circle on the longer side of the mark.
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // Widens the shorter side about its centre: 30 by 20 pixels gains 5 above and 5 below. An odd
    // difference loses a pixel to the integer division, so 25 by 20 becomes 25 by 24.
    if (w > h) {
        r.top -= (w - h) / 2;
        r.bottom += (w - h) / 2;
    } else {
        r.left -= (h - w) / 2;
        r.right += (h - w) / 2;
    }
    // The extra pixel on each side comes after the squaring, so even bounds that round to a single
    // point give a 2 by 2 oval.
    r.left -= 1, r.top -= 1, r.right += 1, r.bottom += 1;
    Red(drawer);
    sADMDrawer->FillOval(drawer, &r);
}

void SeparatedAreaDraw(ADMDrawerRef drawer) {
    const int32_t n = gPlotDlg.CutAreaNumber;
    if (!IsStatePlotSeparationTombo() || !IsGlobalValueTombo() || g->Tombo.TomboSepAreaCount <= 0) return;
    // The area number counts from 1. This check keeps the index n - 1 within 0 to 4 and the
    // picture number within 401 to 405.
    if (n < 1 || n > 5) return;
    const ADMRect r = ScreenRect(PathToScreen(), gTomboRecog.TomboSepAreaRect[n - 1]);
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, 400 + n, &r);
    Red(drawer);
    sADMDrawer->DrawRect(drawer, &r);
}

// The tiling.
namespace {
// Slot of the line last hit, -1 until the first hit. A miss leaves the old value, so read it only
// after IsInTilLine has returned true.
int32_t sTilLineIndex = -1;

bool LeftOrigin() { return IsGlobalValueLeftBottomOrigin() || IsGlobalValueLeftTopOrigin(); }

void Background(ADMDrawerRef d) {
    if (ToolkitIsDark()) {
        const ADMRGBColor grey{0x8080, 0x8080, 0x8080};
        sADMDrawer->SetRGBColor(d, &grey);
    } else {
        sADMDrawer->SetADMColor(d, kBackground);
    }
}

// A band of the sheet in whole pixels, negative values at 0.
ADMRect Band(double x0, double y0, double x1, double y1) {
    // Sorting the corners lets a negative overlap, where L + ox lies before L, still give a proper
    // band.
    ADMRect r =
        ScreenRect(SheetToScreen(), AIRealRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    // Each edge is limited separately, so a band from -40 to -10 collapses to zero width at 0.
    r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
    r.right = std::max(r.right, 0), r.bottom = std::max(r.bottom, 0);
    return r;
}
}  // namespace

int32_t TilLineIndex() { return sTilLineIndex; }

// Bands and their lines come first and the texts last, so that no band covers a number. Black is
// set again after each band because the fill changes the drawer's colour.
void TilingLineDraw(ADMDrawerRef drawer) {
    if (!IsGlobalValueTileSetupMode()) return;
    float ox = 0, oy = 0;
    bool xp = false, yp = false;
    GetOverlap(&ox, &oy, &xp, &yp);
    for (int32_t n = 0; n < 20; ++n) {
        // Valid lines may have empty slots between them, so the loop skips a slot instead of
        // stopping there.
        if (!IsValidTileLine(1, n)) continue;
        const float L = TileLine(1, n);
        const ADMRect r = Band(L, 0, L + ox, kLargestCoordinate);
        Background(drawer);
        sADMDrawer->FillRect(drawer, &r);
        // Chooses which edge of the band carries the line. With xp set it is the right edge only
        // for the right-bottom origin; with xp clear, only for the two left origins. Otherwise it
        // is the left edge.
        const bool larger = (xp && IsGlobalValueRightBottomOrigin()) || (!xp && LeftOrigin());
        const int32_t x = larger ? r.right : r.left;
        Black(drawer);
        Line(drawer, ADMPoint{x, r.top}, ADMPoint{x, r.bottom});
    }
    for (int32_t n = 0; n < 20; ++n) {
        if (!IsValidTileLine(0, n)) continue;
        const float L = TileLine(0, n);
        const ADMRect r = Band(0, L, kLargestCoordinate, L + oy);
        Background(drawer);
        sADMDrawer->FillRect(drawer, &r);
        const int32_t y = yp ? r.bottom : r.top;
        Black(drawer);
        Line(drawer, ADMPoint{r.left, y}, ADMPoint{r.right, y});
    }
    Black(drawer);
    const AIRealMatrix s2s = SheetToScreen();
    // Index -1 stands for the tile that starts at the sheet's 0 instead of at a line, so one valid
    // line in each direction gives four tiles.
    for (int32_t col = -1; col < 20; ++col) {
        if (col != -1 && !IsValidTileLine(1, col)) continue;
        const float x0 = col == -1 ? 0 : TileLine(1, col), x1 = GetNextTileLine(1, x0);
        for (int32_t row = -1; row < 20; ++row) {
            if (row != -1 && !IsValidTileLine(0, row)) continue;
            const float y0 = row == -1 ? 0 : TileLine(0, row), y1 = GetNextTileLine(0, y0);
            char text[64];
            std::snprintf(text, sizeof text, "%d", GetTileNumber(col, row));
            ADMPoint at = ScreenPoint(s2s, x0, y0);
            // These offsets are in pixels, so the number keeps its distance from the tile's corner
            // at any zoom.
            at.h += IsGlobalValueRightBottomOrigin() ? -12 : 12;
            at.v += IsGlobalValueLeftTopOrigin() ? 20 : -10;
            sADMDrawer->DrawText(drawer, text, &at);
            if (g->TilShowSize) {
                // The size runs from the tile's start to the position GetNextTileLine returns; ox
                // and oy are not added here.
                std::snprintf(text, sizeof text, "%.2f x %.2f", Point2Unit(x1 - x0), Point2Unit(y1 - y0));
                // Only the top edge is moved below: for a tile from 100 to 200 it becomes 180 with
                // the left-top origin and 143 otherwise.
                ADMRect r = ScreenRect(s2s, AIRealRect{x0, y0, x1, y1});
                // The drawer centres across; the line of text goes to the middle itself.
                if (IsGlobalValueLeftTopOrigin()) r.top = r.bottom - 20;
                else r.top = (r.top + r.bottom) / 2 - 7;
                sADMDrawer->DrawTextCentered(drawer, text, &r);
            }
        }
    }
}

bool IsInTilLine(int32_t dir, const ADMPoint& p) {
    if (!IsGlobalValueTileSetupMode()) return false;
    const AIRealMatrix s2s = SheetToScreen();
    for (int32_t n = 0; n < 20; ++n) {
        if (!IsValidTileLine(dir, n)) continue;
        const float L = TileLine(dir, n);
        // The line from the far end of the sheet to its origin.
        const ADMPoint a = dir == 1 ? ScreenPoint(s2s, L, kLargestCoordinate) : ScreenPoint(s2s, kLargestCoordinate, L);
        const ADMPoint b = dir == 1 ? ScreenPoint(s2s, L, 0) : ScreenPoint(s2s, 0, L);
        // The comparisons below are strict, so the margin of 3 catches two pixels either side: a
        // vertical line at 100 is hit from 98 to 102. Where lines lie closer together, the lowest
        // slot wins.
        const int32_t l = std::min(a.h, b.h) - 3, r = std::max(a.h, b.h) + 3;
        const int32_t t = std::min(a.v, b.v) - 3, bo = std::max(a.v, b.v) + 3;
        if (p.h > l && p.h < r && p.v > t && p.v < bo) {
            sTilLineIndex = n;
            return true;
        }
    }
    return false;
}
