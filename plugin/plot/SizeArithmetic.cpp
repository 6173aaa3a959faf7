// The layout arithmetic of the plot dialog, in single precision as the
// fields are kept; only the off-sheet comparison is made in double.
#include "plot/SizeArithmetic.h"

#include "toolkit/CautionDialogs.h"
#include "core/Globals.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"

#include <utility>

namespace {

// Without a tile table the count is 0, since the pointer is tested before each entry is read.
int32_t TilesSwitchedOn() {
    int32_t n = 0;
    for (int16_t i = 0; g->TileTable && i < g->TileCount; ++i) n += g->TileTable[i].on != 0;
    return n;
}

// A copy count below 1 (possible only through a preset) divides as 1; the
// limit check refuses such a layout anyway.
float Divisor(int32_t count) { return count < 1 ? 1.0f : static_cast<float>(count); }

// The art's bounds as the current origin-lock box says: every entry when it
// is ticked. The collection reads the stored setting, so it is lent the
// dialog's value for the call.
AIRealRect PlotArtBounds() {
    const bool stored = g->OriginLock;
    g->OriginLock = gPlotDlg.CurrentOriginLock;
    AIRealRect r{};
    GetPlotArtBounds(&r);
    g->OriginLock = stored;
    return r;
}

// Heights come from top minus bottom because y grows upwards in art coordinates. The sizes are
// kept as they lie on the sheet: art 200 wide and 100 high, turned by 90, gives an UnscaledWidth
// of 100 and an UnscaledHeight of 200.
void TakeUnscaledFromArt(const AIRealRect& r) {
    gPlotDlg.UnscaledWidth = static_cast<float>(r.right - r.left);
    gPlotDlg.UnscaledHeight = static_cast<float>(r.top - r.bottom);
    if (g->Rotation == 90 || g->Rotation == 270) std::swap(gPlotDlg.UnscaledWidth, gPlotDlg.UnscaledHeight);
}

void WidthFromMagnification() { gPlotDlg.ObjectWidth = ConvertSize(2, gPlotDlg.UnscaledWidth * g->ObjectHScale / 100); }
void HeightFromMagnification() {
    gPlotDlg.ObjectHeight = ConvertSize(3, gPlotDlg.UnscaledHeight * g->ObjectVScale / 100);
}

// The height follows a changed width while the chain is locked, and back.
void HeightFollows() {
    // ChainRatio is horizontal scale over vertical scale, so this divides by it and WidthFollows
    // multiplies. With a ratio of 2, a horizontal scale of 50 gives a vertical scale of 25.
    if (!IsGlobalValueChainLock()) return;
    g->ObjectVScale = g->ObjectHScale / gPlotDlg.ChainRatio;
    gPlotDlg.ObjectHeight = ConvertSize(3, g->ObjectVScale * gPlotDlg.UnscaledHeight / 100);
}
void WidthFollows() {
    if (!IsGlobalValueChainLock()) return;
    g->ObjectHScale = g->ObjectVScale * gPlotDlg.ChainRatio;
    gPlotDlg.ObjectWidth = ConvertSize(2, g->ObjectHScale * gPlotDlg.UnscaledWidth / 100);
}

// The position in mark mode: the marks' rectangle is the sheet, so the
// layout sits at the gaps between the art and the marks.
void PositionFromMarks(const AIRealRect& r) {
    const AIRealRect& t = gPlotDlg.TomboRect;
    // Each gap is positive where the art reaches beyond the marks on that side and negative where
    // it stops short of them.
    double gL = t.left - r.left, gR = r.right - t.right, gT = r.top - t.top, gB = t.bottom - r.bottom;
    const int16_t turn = g->Rotation;
    // Mirroring exchanges the two art edges that end up left and right on the sheet. After a
    // quarter turn those are the art's top and bottom.
    if (g->Mirror) {
        if (turn == 0 || turn == 180) std::swap(gL, gR);
        else std::swap(gT, gB);
    }
    double x = 0, y = 0;
    if (IsGlobalValueLeftBottomOrigin()) {
        // x takes the gap of the art edge that the turn brings to the sheet's left, y that of the
        // edge brought to the bottom. At 90 these are the art's bottom and right edges.
        switch (turn) {
            case 90:
                x = gB;
                y = gR;
                break;
            case 180:
                x = gR;
                y = gT;
                break;
            case 270:
                x = gT;
                y = gL;
                break;
            default:
                x = gL;
                y = gB;
                break;
        }
    } else if (IsGlobalValueRightBottomOrigin()) {
        // Only x differs from the left-bottom origin: it takes the opposite edge, as the distance
        // now runs from the right.
        switch (turn) {
            case 90:
                x = gT;
                y = gR;
                break;
            case 180:
                x = gL;
                y = gT;
                break;
            case 270:
                x = gB;
                y = gL;
                break;
            default:
                x = gR;
                y = gB;
                break;
        }
    } else {
        switch (turn) {
            case 90:
                x = gB;
                y = gR;
                break;
            case 180:
                x = gR;
                y = gB;
                break;
            case 270:
                x = gT;
                y = gR;
                break;
            default:
                x = gL;
                y = gT;
                break;
        }
    }
    // The sign turns because the marks' corner is the zero point: art reaching 3 beyond the marks
    // starts at -3.
    g->ObjectHOrigin = static_cast<float>(-x);
    g->ObjectVOrigin = static_cast<float>(-y);
}

// The unscaled sizes must be taken first, as both magnification steps multiply them. Outside mark
// mode the origin is left as it was.
void FullRecomputation() {
    const AIRealRect r = PlotArtBounds();
    TakeUnscaledFromArt(r);
    WidthFromMagnification();
    HeightFromMagnification();
    if (IsGlobalValueTombo()) PositionFromMarks(r);
}

}  // namespace

// Kinds 0 and 1 turn a whole layout's width or height into that of a single copy; 2 and 3 go the
// other way. With 3 copies, spacing 5 and a frame margin of 2, a copy of 50 gives (50 + 5) * 3 - 5
// + 12 = 172, and kind 0 leads back from 172 to 50.
float ConvertSize(int16_t kind, float v) {
    const float cx = static_cast<float>(gPlotDlg.WidthCopyCount), cy = static_cast<float>(gPlotDlg.HeightCopyCount);
    const float sx = g->HorizontalSpace, sy = g->VerticalSpace;
    const float fx = g->FrameMarginWidth, fy = g->FrameMarginHeight;
    const bool frame = g->Frame;
    switch (kind) {
        case 0: {
            const float w = frame ? v - 2 * fx * cx : v;
            return (w + sx) / Divisor(gPlotDlg.WidthCopyCount) - sx;
        }
        case 1: {
            const float h = frame ? v - 2 * fy * cy : v;
            return (h + sy) / Divisor(gPlotDlg.HeightCopyCount) - sy;
        }
        case 2: return (v + sx) * cx - sx + (frame ? 2 * fx * cx : 0.0f);
        case 3:
            if (IsGlobalValueTileList()) {
                // A single chosen tile stands alone, so it gets its frame but no cut margin.
                if (gPlotDlg.CurrentTile != -1) return v + (frame ? 2 * fy : 0.0f);
                // Here v already spans the art of all the tiles, so only margins and frames are
                // added per tile, less the margin after the last. With v at 300, three tiles on, a
                // margin of 10 and no frame, the result is 320.
                float h = v;
                for (int32_t i = TilesSwitchedOn(); i > 0; --i) h += g->TilCutMargin + (frame ? 2 * fy : 0.0f);
                return h - g->TilCutMargin;
            }
            return (v + sy) * cy - sy + (frame ? 2 * fy * cy : 0.0f);
        default: return v;
    }
}

void CalcObjectSize(int16_t id) {
    if (!g) return;
    // This comes before the switch because ConvertSize reads CurrentTile for heights in tile list
    // mode. Only id 12 keeps the chosen tile, and it then runs the full recomputation.
    if (id != 12) gPlotDlg.CurrentTile = -1;
    switch (id) {
        case 29: {
            float v = ConvertSize(0, gPlotDlg.ObjectWidth);
            // The smallest size accepted is one percent of the art plus 0.1, which keeps the scale
            // above 1. For art 200 wide that is 2.1, a scale of 1.05.
            const float m = gPlotDlg.UnscaledWidth / 100 + 0.1f;
            if (v < m) {
                v = m;
                // The layout width is written back so that it agrees with the raised copy width.
                gPlotDlg.ObjectWidth = ConvertSize(2, m);
            }
            // Art without width keeps its scale: there is nothing to scale by.
            if (gPlotDlg.UnscaledWidth > 0) g->ObjectHScale = v / gPlotDlg.UnscaledWidth * 100;
            HeightFollows();
            break;
        }
        case 31: {
            float v = ConvertSize(1, gPlotDlg.ObjectHeight);
            const float m = gPlotDlg.UnscaledHeight / 100 + 0.1f;
            if (v < m) {
                v = m;
                gPlotDlg.ObjectHeight = ConvertSize(3, m);
            }
            if (gPlotDlg.UnscaledHeight > 0) g->ObjectVScale = v / gPlotDlg.UnscaledHeight * 100;
            WidthFollows();
            break;
        }
        case 34:
            WidthFromMagnification();
            HeightFollows();
            break;
        case 36:
            HeightFromMagnification();
            WidthFollows();
            break;
        // The scale is unchanged in these cases, so the other dimension need not follow even when
        // the chain is locked.
        case 42:
        case 47: WidthFromMagnification(); break;
        case 44:
        case 49: HeightFromMagnification(); break;
        case 51:
        case 53:
        case 55:
            WidthFromMagnification();
            HeightFromMagnification();
            break;
        case 65:
            // Scales and unscaled sizes change places together, so each art dimension keeps its
            // own scale. The ratio is inverted to match: scales 100 and 50 with ratio 2 become 50
            // and 100 with ratio 0.5.
            std::swap(g->ObjectHScale, g->ObjectVScale);
            std::swap(gPlotDlg.UnscaledWidth, gPlotDlg.UnscaledHeight);
            if (IsGlobalValueChainLock()) gPlotDlg.ChainRatio = 1 / gPlotDlg.ChainRatio;
            if (IsGlobalValueTileList()) {
                gPlotDlg.CurrentTile = -1;
                // With a tile list the sizes are measured afresh, replacing the swapped ones. The
                // measurement applies g->Rotation itself.
                TakeUnscaledFromArt(PlotArtBounds());
            }
            WidthFromMagnification();
            HeightFromMagnification();
            break;
        default: FullRecomputation(); break;
    }
}

bool IsOffscale() {
    if (!g) return false;
    return IsArtOffSheet(g->ObjectHOrigin, g->ObjectVOrigin, gPlotDlg.ObjectWidth, gPlotDlg.ObjectHeight,
                         g->CanNotReadSheetWidth, g->CanNotReadSheetHeight);
}

bool LimitCheck(bool show, int32_t cautionID) {
    // Only the far edges are tested, so a negative origin leaves room for a larger layout. The
    // result does not depend on show, which only decides whether a refusal is reported.
    const bool fits = static_cast<double>(g->ObjectHOrigin + gPlotDlg.ObjectWidth) <= kLargestCoordinate &&
                      static_cast<double>(g->ObjectVOrigin + gPlotDlg.ObjectHeight) <= kLargestCoordinate &&
                      gPlotDlg.WidthCopyCount > 0 && gPlotDlg.HeightCopyCount > 0;
    if (!fits && show) Message(static_cast<CautionID>(cautionID));
    return fits;
}
