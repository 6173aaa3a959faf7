/*
 * Turns the settings' tables of line positions into tiles: it counts the lines that cut the
 * layout, steps from one edge to the next, numbers the tiles and signs their overlap. The tables
 * may be in any order, since counts, band indexes and next edges come from scanning all 20 slots.
 * Settings and dialog state are read afresh on each call and nothing is kept.
 */
#include "plotdialogs/TileLines.h"

#include "entry/Globals.h"
#include "plot/SettingPredicates.h"
#include "plotdialogs/PlotDialogState.h"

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

// Only the far edge is tested, so a slot counts as cutting unless its position reaches that edge.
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
        // With lines at 300, 100 and 200 and v at 100, this settles on 200.
        if (l > v && (!any || l < next)) next = l, any = true;
    }
    if (!any || edge < next) return edge;
    return next;
}

int32_t GetTileNumber(int32_t col, int32_t row) {
    const int32_t NX = ValidTileLineCount(1), NY = ValidTileLineCount(0);
    int32_t x = BandIndex(1, col), y = BandIndex(0, row);
    if (IsGlobalValueLeftBottomOrigin() || IsGlobalValueLeftTopOrigin()) x = NX - x;
    if (IsGlobalValueLeftTopOrigin()) y = NY - y;
    const int32_t C = NX + 1, R = NY + 1;
    // With two vertical lines and one horizontal, C is 3 and R is 2: x 0, y 1 gives 3 + 0 + 1 = 4
    // in order 1 and 3 + 3 = 6 in order 0.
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
    // These are the orders whose numbers grow with y in GetTileNumber.
    const bool yp = order == 0 || order == 1 || order == 4 || order == 5;
    if (ox) *ox = xp ? g->TilOverlap : -g->TilOverlap;
    if (oy) *oy = yp ? g->TilOverlap : -g->TilOverlap;
    if (xPositive) *xPositive = xp;
    if (yPositive) *yPositive = yp;
}
