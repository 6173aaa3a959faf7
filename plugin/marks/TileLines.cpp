/*
 * Answers questions about the tiling from the settings' line tables, whose entries need not be
 * sorted: positions are compared on every call instead. A line counts only while it lies short of
 * the layout's far edge, and the column and row counts, tile numbers and next-line search build on
 * that. The overlap signs follow the same build order as the numbers, and tile bounds come from
 * the tile table.
 */
#include "marks/TileLines.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/PlotDialogState.h"

#include <AIArt.h>

#include <algorithm>
#include <cmath>

namespace {

float FarEdge(int32_t dir) {
    return dir == 1 ? g->ObjectHOrigin + gPlotDlg.ObjectWidth : g->ObjectVOrigin + gPlotDlg.ObjectHeight;
}

// The column (row) index: 0 for the band from the sheet origin, else one
// more than the cutting lines below this one.
int32_t BandIndex(int32_t dir, int32_t n) {
    if (n < 0) return 0;
    const float v = TileLine(dir, n);
    int32_t below = 0;
    for (int32_t k = 0; k < 20; ++k)
        if (k != n && IsValidTileLine(dir, k) && TileLine(dir, k) < v) ++below;
    return below + 1;
}

}  // namespace

float TileLine(int32_t dir, int32_t n) {
    if (n < 0 || n > 19) return 0;
    return dir == 1 ? g->TileWidthTable[n] : g->TileHeightTable[n];
}

bool IsValidTileLine(int32_t dir, int32_t n) { return n >= 0 && n <= 19 && TileLine(dir, n) < FarEdge(dir); }

int32_t ValidTileLineCount(int32_t dir) {
    int32_t count = 0;
    for (int32_t n = 0; n < 20; ++n) count += IsValidTileLine(dir, n);
    return count;
}

float GetNextTileLine(int32_t dir, float v) {
    const float edge = FarEdge(dir);
    bool any = false;
    float next = 0;
    for (int32_t n = 0; n < 20; ++n) {
        const float l = TileLine(dir, n);
        // Strictly above v, so a caller can pass each result back in: with lines at 100 and 250
        // and the edge at 400, 100 gives 250 and 250 gives 400.
        if (l > v && (!any || l < next)) next = l, any = true;
    }
    if (!any || edge < next) return edge;
    return next;
}

int32_t GetTileNumber(int32_t col, int32_t row) {
    const int32_t NX = ValidTileLineCount(1), NY = ValidTileLineCount(0);
    int32_t x = BandIndex(1, col), y = BandIndex(0, row);
    // Bands count from the origin corner, so they are mirrored here to count from the same side
    // for every origin.
    if (IsGlobalValueLeftBottomOrigin() || IsGlobalValueLeftTopOrigin()) x = NX - x;
    if (IsGlobalValueLeftTopOrigin()) y = NY - y;
    const int32_t C = NX + 1, R = NY + 1;
    // Orders 0 to 3 number row by row, 4 to 7 column by column. With three columns and two rows, x
    // = 0 and y = 1 give 6 in order 0, 4 in order 1 and 2 in order 5.
    switch (g->TilBuildOrder) {
        case 0: return y * C + (C - x);
        case 1: return y * C + x + 1;
        case 2: return (NY - y) * C + (C - x);
        case 3: return (NY - y) * C + x + 1;
        case 4: return (NX - x) * R + y + 1;
        case 5: return x * R + y + 1;
        case 6: return (NX - x) * R + (R - y);
        case 7: return x * R + (R - y);
        default: return y * C + (C - x);
    }
}

void GetOverlap(float* ox, float* oy, bool* xPositive, bool* yPositive) {
    const int32_t order = g->TilBuildOrder;
    const bool even = order % 2 == 0;
    const bool xp = IsGlobalValueRightBottomOrigin() ? !even : even;
    // These are the orders in which GetTileNumber counts y upwards.
    const bool yp = order == 0 || order == 1 || order == 4 || order == 5;
    if (ox) *ox = xp ? g->TilOverlap : -g->TilOverlap;
    if (oy) *oy = yp ? g->TilOverlap : -g->TilOverlap;
    if (xPositive) *xPositive = xp;
    if (yPositive) *yPositive = yp;
}

bool HaveTileMark(const AIDoubleRect& m) { return m.left != 0 || m.top != 0 || m.right != 0 || m.bottom != 0; }

void GetTileMarkRect(const AIDoubleRect& m, AIRealRect& out) {
    float sx = 0, sy = 0;
    Sheet2PathSize(g->TilMarkSize, &sx, &sy);
    sx = std::fabs(sx), sy = std::fabs(sy);
    out.left = m.left;
    out.top = m.top;
    // The second point gives only the direction: left 100, right 90 and size 20 give 80, and the
    // swap below then makes the square run from 80 to 100.
    out.right = m.right < m.left ? m.left - sx : m.left + sx;
    out.bottom = m.bottom < m.top ? m.top - sy : m.top + sy;
    if (out.right < out.left) std::swap(out.left, out.right);
    if (out.bottom > out.top) std::swap(out.top, out.bottom);
}

int32_t GetTileBounds(int32_t n, AIRealRect& out) {
    out = AIRealRect{0, 0, 0, 0};
    if (!g->TileTable || n < 0 || n >= g->TileCount) return kBadParameterErr;
    const TileTableFormat& t = g->TileTable[n];
    if (!g->TilMark) {
        if (!sAIArt) return kSPSuiteNotFoundError;
        return sAIArt->GetArtBounds(t.group, &out);
    }
    const AIDoubleRect& f = t.frameBounds;
    out = AIRealRect{f.left, f.top, f.right, f.bottom};
    for (const AIDoubleRect& m : t.marks.mark) {
        // An unset mark would stretch the bounds towards the zero point.
        if (!HaveTileMark(m)) continue;
        AIRealRect r{};
        GetTileMarkRect(m, r);
        out.left = std::min(out.left, r.left);
        out.right = std::max(out.right, r.right);
        out.top = std::max(out.top, r.top);
        out.bottom = std::min(out.bottom, r.bottom);
    }
    return 0;
}
