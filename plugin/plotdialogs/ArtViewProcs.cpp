// The rulers and tab strips around the art view, the arrow tool that moves
// and resizes the layout, and the hooking of all of them to the items.
#include "plotdialogs/ArtView.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/TileLines.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/DrawProcs.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "toolkit/DrawTabImage.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Serves both rulers and finds its direction from its own bounds: at least as tall as wide means
// vertical, so a square area counts as vertical.
void RulerDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    ADMRect b{};
    sADMDrawer->GetBoundsRect(drawer, &b);
    const bool vertical = (b.bottom - b.top) >= (b.right - b.left);
    RulerView v;
    // The matrix entry is negative when its axis runs against the screen, while the ruler needs a
    // plain distance per point. The direction is carried by originCorner instead.
    v.pixelsPerPoint = std::fabs(vertical ? g->PreviewSheet2Screen[3] : g->PreviewSheet2Screen[0]);
    v.start = vertical ? gPlotDlg.ViewOriginY : gPlotDlg.ViewOriginX;
    v.unit = g->Unit;
    v.originCorner = g->Model.OriginCorner;
    DrawRuler(drawer, v);
}

void ArtViewFrameDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    const char* labels[2] = {Tag2Msg("<kPreviewTabText>"), Tag2Msg("<kCutLineTabText>")};
    DrawTabImage(drawer, labels, 2, g->PlotDlgListTab, gArtView.DisplayTabEdges, true, 150);
}

// The order of the labels has to match PlotDlgTab: layout 0, tiling 1, tombo 2. Which labels
// appear depends on whether the model has tiling, tombo, both or neither.
void OptionTabDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    const char* layout = Tag2Msg("<kLayoutTabText>");
    const char* tiling = Tag2Msg("<kTilingTabText>");
    const char* tombo = Tag2Msg("<kTomboTabText>");
    if (IsModelTiling() && IsModelTombo()) {
        const char* labels[3] = {layout, tiling, tombo};
        DrawTabImage(drawer, labels, 3, g->PlotDlgTab, gArtView.OptionTabEdges,
                     IsGlobalValueNormalMode() || IsGlobalValueTileSetupMode(), 0);
    } else if (IsModelTiling()) {
        const char* labels[2] = {layout, tiling};
        DrawTabImage(drawer, labels, 2, g->PlotDlgTab, gArtView.OptionTabEdges, g->Separation != 2, 0);
    } else if (IsModelTombo()) {
        // Three places are passed here too, so tombo keeps index 2 as it does on a model with
        // tiling, and PlotDlgTab needs a single numbering.
        const char* labels[3] = {layout, "", tombo};
        DrawTabImage(drawer, labels, 3, g->PlotDlgTab, gArtView.OptionTabEdges, IsGlobalValueNormalMode(), 0);
    } else {
        const char* labels[1] = {layout};
        DrawTabImage(drawer, labels, 1, g->PlotDlgTab, gArtView.OptionTabEdges, false, 0);
    }
}

void SeparationTabDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    // The tile tab shows while tiles exist; then no tab can be chosen.
    const bool tiles = g->TileCount > 0;
    const char* labels[3] = {Tag2Msg("<kColorTabText>"), Tag2Msg("<kLayerTabText>"), Tag2Msg("<kTileTabText>")};
    // Separation is the index of the chosen tab. Its value 2, the tile tab, is also what
    // OptionTabDrawProc and ArrowTracker test for.
    DrawTabImage(drawer, labels, tiles ? 3 : 2, g->Separation, gArtView.SeparationTabEdges, !tiles,
                 IsModelFavorite() ? 98 : 17);
}

// The arrow tool.
namespace {

// What the press found and the layout's values at that moment. Every step of a drag is worked out
// from these and the total pointer distance, so limits met on the way do not distort the later
// steps.
struct ArrowStatics {
    // The zone pressed on: 0 inside, 1 to 4 corners, 5 to 8 edges, 9 and 10 division lines, 11
    // nothing. Starting at 11 makes a move without an earlier press do nothing.
    int16_t kind = 11;
    ADMPoint start{};
    float h = 0, v = 0, w = 0, ht = 0;
    int32_t tilLine = -1;  // the division line pressed on
    float tilStart = 0;    // its position at the press
} sArrow;

// A division line follows the drag; free lines keep 10 mm from their
// neighbours and the first one 10 mm from the sheet origin.
void TileLineTo(int32_t dir, float v) {
    const int32_t i = sArrow.tilLine;
    if (i < 0 || i > 19) return;
    if (g->TileAllSelected) {
        float& all = dir == 1 ? g->TileAllWidth : g->TileAllHeight;
        // With equal tiles, line i stands at i + 1 tile sizes from the origin. Dragging the line
        // with index 2 to 300 therefore makes each tile 100.
        all = v / static_cast<float>(i + 1);
        // The field shows the size rounded; read back, it would move the lines.
        if (ADMItemRef item = PlotDlgItem(dir == 1 ? 94 : 96)) SetValue(item, all);
        MakeTileLineAll(g->TileAllWidth, g->TileAllHeight);
        return;
    }
    float* lines = dir == 1 ? g->TileWidthTable : g->TileHeightTable;
    constexpr float d = MillimetresF(10);
    // The test on i keeps the neighbour's index at 19 or lower. The upper limit is applied before
    // the lower one, so where there is no room for both distances the lower limit decides.
    if (i <= 18) v = std::min(v, lines[i + 1] - d);
    if (i > 0) v = std::max(v, lines[i - 1] + d);
    else v = std::max(v, d);
    lines[i] = v;
}

// The borders are excluded, so a rectangle without extent, or one turned inside out, contains no
// point.
bool Inside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x > l && x < r && y > t && y < b;
}

void RefreshItems() {
    ShowPlacedValues();
    SetValue(PlotDlgItem(34), g->ObjectHScale);
    SetValue(PlotDlgItem(36), g->ObjectVScale);
    if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
}

constexpr float kLargest = static_cast<float>(kLargestCoordinate);

// Sets a width and lets CalcObjectSize bring the dependent values in line, the id 29 naming the
// side that changed; the height may change with it. With limit false the caller looks after the
// sheet limits itself, as the cases that move a near edge do.
void WidthTo(float w, bool limit) {
    gPlotDlg.ObjectWidth = w;
    CalcObjectSize(29);
    if (limit) LimitCheck2(29);
}
void HeightTo(float h, bool limit) {
    gPlotDlg.ObjectHeight = h;
    CalcObjectSize(31);
    if (limit) LimitCheck2(31);
}
// The near edge in y moves; the far edge stays; the height keeps 1 % at least.
void NearHeightStep(float Y) {
    float d = Y;
    // Y is cut back so that a hundredth of the unscaled height remains. With a height of 100 at
    // the press, an unscaled height of 200 and Y = 99, d becomes 98 and the height 2.
    if (sArrow.ht - Y < gPlotDlg.UnscaledHeight / 100) d = sArrow.ht - gPlotDlg.UnscaledHeight / 100;
    // Origin and height change by the same d in opposite directions, so their sum, the far edge,
    // stays where it was at the press.
    g->ObjectVOrigin = sArrow.v + d;
    gPlotDlg.ObjectHeight = sArrow.ht - d;
    CalcObjectSize(31);
    // A new height can widen the layout past the largest coordinate. The width is then cut, which
    // may shrink the height again, and the origin moves by that loss to hold the far edge: a
    // height going from 120 to 100 moves it by 20.
    if (g->ObjectHOrigin + gPlotDlg.ObjectWidth > kLargestCoordinate) {
        const float before = gPlotDlg.ObjectHeight;
        gPlotDlg.ObjectWidth = static_cast<float>(kLargestCoordinate - g->ObjectHOrigin);
        CalcObjectSize(29);
        g->ObjectVOrigin += before - gPlotDlg.ObjectHeight;
    }
}

}  // namespace

void ShowPlacedValues() {
    SetValue(PlotDlgItem(24), g->ObjectHOrigin);
    SetValue(PlotDlgItem(26), g->ObjectVOrigin);
    // Fields 29 and 31 are worked out from the percentage scales, while 58 and 60 show the stored
    // sizes. A scale of 50 on an unscaled width of 200 shows 100.
    SetValue(PlotDlgItem(29), g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth);
    SetValue(PlotDlgItem(31), g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight);
    SetValue(PlotDlgItem(58), gPlotDlg.ObjectWidth);
    SetValue(PlotDlgItem(60), gPlotDlg.ObjectHeight);
}

// Sorts a view pixel by the layout's screen rectangle, in screen terms: 1 top left, 2 top right, 3
// bottom left, 4 bottom right, then 5 left, 6 right, 7 top, 8 bottom. The comparisons are strict,
// so with the left edge at 100 the pixels 98 to 102 form its band, and 103 belongs to no zone.
// When a tiny layout makes bands overlap, the lower corner number wins.
int16_t ArrowZoneKind(int32_t x, int32_t y) {
    const ArtViewRect& o = gArtView.ObjectScreenRect;
    const int32_t L = o.left, T = o.top, R = o.right, B = o.bottom;
    if (Inside(x, y, L + 3, T + 3, R - 3, B - 3)) return 0;
    if (Inside(x, y, L - 3, T - 3, L + 3, T + 3)) return 1;
    if (Inside(x, y, R - 3, T - 3, R + 3, T + 3)) return 2;
    if (Inside(x, y, L - 3, B - 3, L + 3, B + 3)) return 3;
    if (Inside(x, y, R - 3, B - 3, R + 3, B + 3)) return 4;
    if (Inside(x, y, L - 3, T + 3, L + 3, B - 3)) return 5;
    if (Inside(x, y, R - 3, T + 3, R + 3, B - 3)) return 6;
    if (Inside(x, y, L + 3, T - 3, R - 3, T + 3)) return 7;
    if (Inside(x, y, L + 3, B - 3, R - 3, B + 3)) return 8;
    return 11;
}

// Turns a screen zone into one relative to the origin corner, so that in ArrowTracker kind 1 is
// the corner far from the origin on both axes. Unchanged numbers suit a right bottom origin. With
// the origin at the left bottom left and right swap; at the left top, top and bottom swap as well,
// so screen corner 4 becomes 1. Other kinds pass through.
int16_t TranslateZoneKind(int16_t kind) {
    static const int16_t kLB[9] = {0, 2, 1, 4, 3, 6, 5, 7, 8};
    static const int16_t kLT[9] = {0, 4, 3, 2, 1, 6, 5, 8, 7};
    if (kind < 1 || kind > 8) return kind;
    if (IsGlobalValueLeftBottomOrigin()) return kLB[kind];
    if (IsGlobalValueLeftTopOrigin()) return kLT[kind];
    return kind;
}

// Brings the layout back within the largest coordinate after a change to the value that id names:
// an origin is moved back, a size is cut. Call it after the new value has been stored, and after
// CalcObjectSize for a size, because it works on the globals.
void LimitCheck2(int32_t id) {
    if (!LimitCheck(false, 0)) {
        switch (id) {
            case 24: g->ObjectHOrigin = static_cast<float>(kLargestCoordinate - gPlotDlg.ObjectWidth); break;
            case 26: g->ObjectVOrigin = static_cast<float>(kLargestCoordinate - gPlotDlg.ObjectHeight); break;
            case 29:
            case 31: {
                auto width = [] {
                    // The 0.02 puts the far edge slightly inside the limit instead of exactly on
                    // it.
                    gPlotDlg.ObjectWidth = static_cast<float>(kLargestCoordinate - g->ObjectHOrigin - 0.02f);
                    CalcObjectSize(29);
                };
                auto height = [] {
                    gPlotDlg.ObjectHeight = static_cast<float>(kLargestCoordinate - g->ObjectVOrigin - 0.02f);
                    CalcObjectSize(31);
                };
                if (id == 29) width();
                else height();
                // Cutting the side that was changed may not be enough, as the other one can still
                // reach too far; it is then cut too.
                if (!LimitCheck(false, 0)) {
                    if (id == 29) height();
                    else width();
                }
                break;
            }
            default: break;
        }
    }
    // A layout that starts off the sheet on the negative side may stay there but not move further out.
    auto floorAt = [](float& value, float start) {
        // With a start of -50, a drag to -80 goes back to -50 and one to -20 stands. With a start
        // of 10, a drag to -5 gives 0.
        if (value < 0) {
            if (start >= 0) value = 0;
            else if (value < start) value = start;
        }
    };
    // Runs after the far limit, which gives a negative origin when the layout is larger than the
    // coordinate range. The start values are those of the last press in the art view.
    if (id == 24) floorAt(g->ObjectHOrigin, sArrow.h);
    if (id == 26) floorAt(g->ObjectVOrigin, sArrow.v);
}

// Runs once per tracker event: it finds the zone under the pointer, sets the cursor while the
// button is up, takes a snapshot at the press, and changes the layout on moves with the button
// down.
void ArrowTracker(ADMItemRef item, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    const bool down = sADMTracker->GetMouseState(tracker);
    int16_t zone = 11;
    if (!gPlotDlg.NothingToPlot) {
        // Division lines are tested before the layout, so a line that crosses it can still be
        // picked up. They take no part while the tile tab is chosen.
        if (g->Separation != 2 && IsInTilLine(1, p)) zone = 9;
        else if (g->Separation != 2 && IsInTilLine(0, p)) zone = 10;
        else zone = ArrowZoneKind(p.h, p.v);
    }
    // The cursor follows the zone while the button is up; during a drag it stays as it was, even
    // when the pointer leaves the zone.
    if (!down) {
        static const int32_t kCursor[12] = {128, 134, 133, 133, 134, 136, 136, 135, 135, 140, 141, 128};
        sADMItem->SetCursorID(item, g->PluginRef, g->Separation == 2 ? 128 : kCursor[zone]);
    }
    const int32_t action = sADMTracker->GetAction(tracker);
    if (action == kADMButtonDownAction) {
        // On the tile tab the layout can be moved but not resized, so zones other than the inside
        // count as nothing.
        sArrow.kind = g->Separation == 2 && zone != 0 ? 11 : zone;
        sArrow.tilLine = sArrow.kind == 9 || sArrow.kind == 10 ? TilLineIndex() : -1;
        if (sArrow.kind == 9) sArrow.tilStart = g->TileWidthTable[sArrow.tilLine];
        if (sArrow.kind == 10) sArrow.tilStart = g->TileHeightTable[sArrow.tilLine];
        if (sArrow.kind == 0) sADMItem->SetCursorID(item, g->PluginRef, 132);
        sArrow.start = p;
        sArrow.h = g->ObjectHOrigin, sArrow.v = g->ObjectVOrigin;
        sArrow.w = gPlotDlg.ObjectWidth, sArrow.ht = gPlotDlg.ObjectHeight;
        return;
    }
    // From here the zone of the press counts, not the one now under the pointer, so a quick drag
    // does not lose its handle.
    if (action != kADMMouseMovedDownAction || sArrow.kind == 11) return;
    const float s = static_cast<float>(g->PreviewZoom);
    // X and Y are sheet distances that grow away from the origin corner. At zoom 2, 40 pixels to
    // the right are 20 with the origin on the left and -20 with a right bottom origin.
    const float X = IsGlobalValueRightBottomOrigin() ? (sArrow.start.h - p.h) / s : (p.h - sArrow.start.h) / s;
    const float Y = IsGlobalValueLeftTopOrigin() ? (p.v - sArrow.start.v) / s : (sArrow.start.v - p.v) / s;
    const int16_t chainBefore = g->ChainLock;
    // Shift keeps the proportions for this step; a ChainLock of 0 means locked. The user's own
    // setting returns at the end, after the fields have been refreshed.
    if (sADMTracker->TestModifier(tracker, kADMShiftKeyModifier)) g->ChainLock = 0;
    const bool locked = g->ChainLock == 0;
    const int16_t kind = TranslateZoneKind(sArrow.kind);
    switch (kind) {
        case 0:
            g->ObjectHOrigin = sArrow.h + X;
            LimitCheck2(24);
            g->ObjectVOrigin = sArrow.v + Y;
            LimitCheck2(26);
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            // A far edge makes the layout grow when the pointer moves away from the origin; a near
            // edge makes it shrink.
            const bool farX = kind == 1 || kind == 3, farY = kind == 1 || kind == 2;
            const float gx = farX ? X : -X, gy = farY ? Y : -Y;
            // With locked proportions a single side leads and the other follows from it. The lead
            // goes to the side with the larger growth weighted by its scale: at equal scales, 30
            // across and 10 up make the width lead. Unlocked, both sides are set.
            const bool doW = !locked || g->ObjectHScale * gx > g->ObjectVScale * gy;
            const bool doH = !locked || !doW;
            if (kind == 1) {
                if (doW) WidthTo(sArrow.w + X, true);
                if (doH) HeightTo(sArrow.ht + Y, true);
            } else if (kind == 2) {
                if (doW) WidthTo(sArrow.w - X, true);
                if (doH) HeightTo(sArrow.ht + Y, true);
                // Taken from the width actually reached, after any limit, so the far edge stays
                // put. Origin 100 and width 200 with X = 20 give width 180 and origin 120.
                g->ObjectHOrigin = sArrow.h - (gPlotDlg.ObjectWidth - sArrow.w);
            } else if (kind == 3) {
                if (doW) {
                    // The width is limited before it is set, because the vertical origin on the
                    // next line is worked out from the height that results.
                    WidthTo(std::min(sArrow.w + X, static_cast<float>(kLargestCoordinate - g->ObjectHOrigin)), false);
                    g->ObjectVOrigin = sArrow.v - (gPlotDlg.ObjectHeight - sArrow.ht);
                }
                if (doH) NearHeightStep(Y);
            } else {
                if (doW) WidthTo(sArrow.w - X, false);
                if (doH) HeightTo(sArrow.ht - Y, false);
                g->ObjectHOrigin = sArrow.h - (gPlotDlg.ObjectWidth - sArrow.w);
                g->ObjectVOrigin = sArrow.v - (gPlotDlg.ObjectHeight - sArrow.ht);
            }
            break;
        }
        case 5:
            WidthTo(sArrow.w + X, true);
            if (!locked) HeightTo(sArrow.ht, true);
            break;
        case 6:
            g->ObjectHOrigin = sArrow.h + X;
            WidthTo(sArrow.w - X, false);
            // The height can grow along with the width and pass the limit. It is then cut, and the
            // origin takes up the width lost by that, so the far edge holds.
            if (g->ObjectVOrigin + gPlotDlg.ObjectHeight > kLargestCoordinate) {
                const float before = gPlotDlg.ObjectWidth;
                HeightTo(static_cast<float>(kLargestCoordinate - g->ObjectVOrigin), false);
                g->ObjectHOrigin += before - gPlotDlg.ObjectWidth;
            }
            if (!locked) HeightTo(sArrow.ht, false);
            break;
        case 7:
            HeightTo(sArrow.ht + Y, true);
            if (!locked) WidthTo(sArrow.w, true);
            break;
        case 8:
            NearHeightStep(Y);
            if (!locked) WidthTo(sArrow.w, false);
            break;
        // Counted from the line's place at the press, so the line stays at the same distance from
        // the pointer even after its neighbours held it back.
        case 9: TileLineTo(1, sArrow.tilStart + X); break;
        case 10: TileLineTo(0, sArrow.tilStart + Y); break;
        default: break;
    }
    (void)kLargest;
    RefreshItems();
    g->ChainLock = chainBefore;
}

// Connects the procedures to the dialog's items by number, so the items must have been made
// before; a number that is missing is passed over. The connections form a chain: tools and zoom
// buttons notify the scroll bars 198 and 199, these notify the view 197 and the rulers 195 and
// 196, and those redraw.
void SetArtViewProcs() {
    auto item = [](int32_t id) { return PlotDlgItem(id); };
    auto draw = [&](int32_t id, ADMItemDrawProc proc) {
        if (ADMItemRef i = item(id)) sADMItem->SetDrawProc(i, proc);
    };
    auto notify = [&](int32_t id, ADMItemNotifyProc proc) {
        if (ADMItemRef i = item(id)) sADMItem->SetNotifyProc(i, proc);
    };
    draw(197, ArtDrawProc);
    draw(195, RulerDrawProc);
    draw(196, RulerDrawProc);
    draw(204, ArtViewFrameDrawProc);
    draw(177, OptionTabDrawProc);
    draw(181, SeparationTabDrawProc);
    // Picture buttons and statics around the view and the layout inputs. The
    // separation list's buttons (185 to 187) are hooked with the list.
    for (int32_t id : {8,  10, 12, 14, 17, 19, 23, 25, 28, 30, 33, 35, 41, 43,  46,  48,  52,  54, 57,
                       59, 65, 67, 68, 69, 70, 71, 72, 73, 74, 75, 77, 79, 191, 192, 193, 194, 210})
        draw(id, IconDrawProc);
    if (ADMItemRef view = item(197)) sADMItem->SetTrackProc(view, ArtViewTrackProc);
    for (int32_t id = 191; id <= 194; ++id) notify(id, ToolRadioNotifyProc);
    for (int32_t id : {200, 201, 202, 203, 211, 212}) notify(id, ZoomSizeNotifyProc);
    notify(198, ScrollbarNotifyProc);
    notify(199, ScrollbarNotifyProc);
    notify(195, RulerNotifyProc);
    notify(196, RulerNotifyProc);
}
