/*
 * Works out the tile grid from two settings tables of 20 line positions and the layout's far
 * edges. Lines before the far edge give band indexes, and from these come a tile's number, its
 * outline with overlap and its corner marks. GetTileFrame also leaves the overlap squares in
 * file-level storage, where FrameCornerCount and FrameCorner read them until the next call. Its
 * marks hold a corner and a direction point, which GetTileMarkRect and GetTileBounds turn into
 * squares and bounds. Results follow g and gPlotDlg as they stand at the call, so both must be set
 * first.
 */
#include "plot/TileLines.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"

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

// The overlap squares of the frame computed last.
AIRealRect sFrameCorner[2];
int32_t sFrameCornerCount = 0;

constexpr float kMarkDirectionLength = 56.6929f;  // 20 mm: only its sign matters

// With no valid line in a direction, the tile is in both outer columns (or rows) at once.
struct Place {
    bool left, right, bottom, top;  // the tile is in the tiling's outer column or row
};

// The signs of a present mark's direction, by overlap side and the tile's place.
void MarkDirection(int32_t mark, bool xp, bool yp, const Place& at, int32_t& dx, int32_t& dy) {
    // The arrays are indexed by mark as in markCorner: top left, top right, bottom right, bottom
    // left; +1 points to larger x or y. With both overlaps positive, mark 3 of a bottom-row tile
    // gets dx 1 and dy -1; above that row its dy is 1.
    const bool L = at.left, R = at.right, B = at.bottom, T = at.top;
    auto s = [](bool plus) { return plus ? 1 : -1; };
    if (xp && yp) {
        const int32_t x[4] = {s(!L), 1, 1, B ? 1 : s(!L)}, y[4] = {1, 1, s(!B), s(!B)};
        dx = x[mark], dy = y[mark];
    } else if (!xp && yp) {
        const int32_t x[4] = {-1, s(R), B ? -1 : s(R), -1}, y[4] = {1, 1, s(!B), s(!B)};
        dx = x[mark], dy = y[mark];
    } else if (!xp && !yp) {
        const int32_t x[4] = {-1, T ? -1 : s(R), s(R), -1}, y[4] = {s(T), s(T), -1, -1};
        dx = x[mark], dy = y[mark];
    } else {
        const int32_t x[4] = {T ? 1 : s(!L), 1, 1, s(!L)}, y[4] = {s(T), s(T), -1, -1};
        dx = x[mark], dy = y[mark];
    }
}

AIRealPoint ToDocument(float x, float y) {
    const AIRealPoint in{x, y};
    AIRealPoint out{};
    QVException(Sheet2PathPoint(&in, &out));
    return out;
}

}  // namespace

// Outside 0 to 19 the answer is 0, the sheet origin, which suits the band n = -1. Since 0 could
// pass as a position before the far edge, IsValidTileLine tests the range itself.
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
    // Orders 0 to 3 count along rows, 4 to 7 along columns. With 3 columns, 2 rows and no index
    // reversed, the tile at x 0, y 0 is number 3 in order 0, 1 in order 1, 5 in order 4 and 2 in
    // order 7.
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
    // For orders 0 to 7 with a left-bottom or right-bottom origin, the band lies towards the
    // neighbour with the higher GetTileNumber, so the numbering and these signs have to change
    // together.
    const bool xp = IsGlobalValueRightBottomOrigin() ? !even : even;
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
    // The direction point gives only the side; the length is the mark size. Corner (100, 200),
    // direction point (80, 220) and size 10 give left 90, right 100, top 210 and bottom 200 after
    // the swaps.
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

bool IsValidTileLine2(int32_t dir, int32_t n) {
    if (n < -1 || n > 19) return false;
    const float nearEdge = dir == 1 ? g->ObjectHOrigin : g->ObjectVOrigin;
    const bool starts = n == -1 || TileLine(dir, n) < FarEdge(dir);
    // Line n + 1 is taken as the band's end, so the table has to ascend here, unlike in
    // GetNextTileLine. Band 19 has no next line and counts as reaching.
    const bool reaches = n >= 19 || TileLine(dir, n + 1) > nearEdge;
    return starts && reaches;
}

void MakeTileLineAll(float width, float height) {
    for (int32_t i = 0; i < 20; ++i) {
        g->TileWidthTable[i] = width * static_cast<float>(i + 1);
        g->TileHeightTable[i] = height * static_cast<float>(i + 1);
    }
}

int32_t FrameCornerCount() { return sFrameCornerCount; }
// Only places below FrameCornerCount belong to the current frame; the clamp just keeps the index
// within the array.
const AIRealRect& FrameCorner(int32_t i) { return sFrameCorner[std::clamp(i, 0, 1)]; }

void GetTileFrame(int32_t col, int32_t row, TileFrameInfo& frame, TileMarkInfo& marks) {
    sFrameCornerCount = 0;
    const int32_t NX = ValidTileLineCount(1), NY = ValidTileLineCount(0);
    const int32_t ix = BandIndex(1, col), iy = BandIndex(0, row);
    const float x0 = col < 0 ? 0 : TileLine(1, col), x1 = GetNextTileLine(1, x0);
    const float y0 = row < 0 ? 0 : TileLine(0, row), y1 = GetNextTileLine(0, y0);
    float ox = 0, oy = 0;
    bool xp = false, yp = false;
    GetOverlap(&ox, &oy, &xp, &yp);
    const float v = g->TilOverlap;
    // The tile grows on one side per axis: 100 to 200 with overlap 10 becomes 100 to 210, or 90 to
    // 200 when the band is on the near side.
    const float ex0 = xp ? x0 : x0 + ox, ex1 = xp ? x1 + ox : x1;
    const float ey0 = yp ? y0 : y0 + oy, ey1 = yp ? y1 + oy : y1;
    const bool hasLeft = ix > 0, hasRight = ix<NX, hasBelow = iy> 0, hasAbove = iy < NY;
    // The two corners where only one overlap band ends.
    const bool diagonal = xp == yp;
    // At most one opposite pair of corners can be notched, which bounds the frame at 8 points and
    // sFrameCorner at 2 squares.
    const bool notch[4] = {diagonal && hasLeft && hasAbove, !diagonal && hasRight && hasAbove,
                           diagonal && hasRight && hasBelow, !diagonal && hasLeft && hasBelow};
    const AIRealPoint corner[4] = {{ex0, ey1}, {ex1, ey1}, {ex1, ey0}, {ex0, ey0}};
    // From each corner: towards the previous corner along the incoming edge, and
    // towards the next one along the outgoing edge, clockwise.
    const float inDx[4] = {0, -v, 0, v}, inDy[4] = {-v, 0, v, 0};
    const float outDx[4] = {v, 0, -v, 0}, outDy[4] = {0, -v, 0, v};
    int32_t n = 0;
    for (int32_t c = 0; c < 4; ++c) {
        const AIRealPoint p = corner[c];
        if (!notch[c]) {
            frame.point[n++] = p;
            continue;
        }
        // A top left notch at (100, 210) with overlap 10 becomes (100, 200), (110, 200), (110,
        // 210), in clockwise order like the rest of the outline.
        const AIRealPoint inner{p.h + inDx[c] + outDx[c], p.v + inDy[c] + outDy[c]};
        frame.point[n++] = AIRealPoint{p.h + inDx[c], p.v + inDy[c]};
        frame.point[n++] = inner;
        frame.point[n++] = AIRealPoint{p.h + outDx[c], p.v + outDy[c]};
        sFrameCorner[sFrameCornerCount++] = AIRealRect{p.h, p.v, inner.h, inner.v};
    }
    for (int32_t i = n; i < 10; ++i) frame.point[i] = frame.point[n - 1];
    // Trims overlap that runs past the layout or the sheet origin. The squares in sFrameCorner
    // were stored before this and are not trimmed.
    const float XE = FarEdge(1), YE = FarEdge(0);
    for (AIRealPoint& p : frame.point) {
        p.h = std::clamp<float>(static_cast<float>(p.h), 0, XE);
        p.v = std::clamp<float>(static_cast<float>(p.v), 0, YE);
    }

    const Place at{ix == 0, ix == NX, iy == 0, iy == NY};
    const float mx0 = at.left ? x0 : x0 + ox, mx1 = at.right ? x1 : x1 + ox;
    const float my0 = at.bottom ? y0 : y0 + oy, my1 = at.top ? y1 : y1 + oy;
    const AIRealPoint markCorner[4] = {{mx0, my1}, {mx1, my1}, {mx1, my0}, {mx0, my0}};
    for (int32_t m = 0; m < 4; ++m) {
        const AIRealPoint d = ToDocument(static_cast<float>(markCorner[m].h), static_cast<float>(markCorner[m].v));
        marks.mark[m] = AIDoubleRect{d.h, d.v, d.h, d.v};
    }
    bool dropped[4] = {false, false, false, false};
    auto drop = [&](int32_t m) {
        marks.mark[m] = AIDoubleRect{};
        dropped[m] = true;
    };
    // The outer corner of the whole tiling.
    if (at.left) {
        if (at.bottom) drop(3);
        else if (at.top) drop(0);
    } else if (at.right) {
        if (at.bottom) drop(2);
        else if (at.top) drop(1);
    }
    // The corner away from both overlaps, where the neighbours' marks lie.
    if (xp && yp && !at.left && !at.bottom) drop(3);
    if (!xp && yp && !at.right && !at.bottom) drop(2);
    if (!xp && !yp && !at.right && !at.top) drop(1);
    if (xp && !yp && !at.left && !at.top) drop(0);
    // A kept mark whose corner falls on the document's origin is still a mark:
    // its direction point tells it from an absent one.
    for (int32_t m = 0; m < 4; ++m) {
        if (dropped[m]) continue;
        int32_t dx = 0, dy = 0;
        MarkDirection(m, xp, yp, at, dx, dy);
        // The direction is added in sheet coordinates and converted like the corner, so it follows
        // any turn or mirror in that conversion.
        const AIRealPoint d = ToDocument(static_cast<float>(markCorner[m].h) + dx * kMarkDirectionLength,
                                         static_cast<float>(markCorner[m].v) + dy * kMarkDirectionLength);
        marks.mark[m].right = d.h;
        marks.mark[m].bottom = d.v;
    }
}
