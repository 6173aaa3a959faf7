// Rendering of the plot dialog's art view. The artwork's work paths carry a
// preview style only while the host draws them; every way out puts their own
// style back, so no path keeps the preview look.
#include "plotdialogs/ArtView.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/TileLines.h"
#include "plot/ArtControl.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <AIBlendStyle.h>
#include <AIDrawArt.h>
#include <AIPathStyle.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Drawing reads the drag rectangle from here and leaves the object's screen rectangle here.
ArtViewState gArtView;

namespace {

constexpr int32_t kStdBlack = 0, kStdWhite = 1;

// The suite pointers can be null, so they are tested before use. Without the draw or path style
// suite the work ends in kBadParameterErr; without the blend style suite only the opacity is left
// alone.
const AIDrawArtSuite* DrawSuite() { return static_cast<const AIDrawArtSuite*>(sAIDrawArt); }
const AIPathStyleSuite* PathStyleSuite() { return static_cast<const AIPathStyleSuite*>(sAIPathStyle); }
const AIBlendStyleSuite* BlendSuite() { return static_cast<const AIBlendStyleSuite*>(sAIBlendStyle); }

// Standard black and white trade places in the dark appearance; these ask for
// the colour that shows black or white in both.
void Black(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? kStdWhite : kStdBlack); }
void White(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? kStdBlack : kStdWhite); }
void Rgb(ADMDrawerRef d, uint16_t r, uint16_t g16, uint16_t b) {
    const ADMRGBColor c{r, g16, b};
    sADMDrawer->SetRGBColor(d, &c);
}

// Cuts off the fraction. NaN becomes 0 and the range is held to a billion either way, since
// converting a double that does not fit an int32_t is undefined; 1e12 gives 1000000000.
int32_t Saturate(double v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9));
}
ADMRect ToADM(const ArtViewRect& r) {
    // The drawer's coordinates stay well inside the toolkit's int range.
    auto c = [](int32_t v) { return std::clamp(v, -100000, 100000); };
    return ADMRect{c(r.left), c(r.top), c(r.right), c(r.bottom)};
}
void Line(ADMDrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const ADMPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawLine(d, &a, &b);
}

// The six fields are stored as a, b, c, d, tx, ty; ToFields must keep the same order.
AIRealMatrix FromFields(const double (&f)[6]) { return AIRealMatrix{f[0], f[1], f[2], f[3], f[4], f[5]}; }
void ToFields(const AIRealMatrix& m, double (&f)[6]) {
    f[0] = m.a, f[1] = m.b, f[2] = m.c, f[3] = m.d, f[4] = m.tx, f[5] = m.ty;
}

// Screen rectangles: left <= right, top <= bottom.
AIRealRect Normalised(const AIRealRect& r) {
    // Left 10, top 50, right 4, bottom 20 becomes left 4, top 20, right 10, bottom 50.
    return AIRealRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                      std::max(r.top, r.bottom)};
}
// A matrix that flips an axis swaps the edges, so the result is put in order again; the code below
// relies on that for widths and heights.
AIRealRect Through(const AIRealMatrix& m, const AIRealRect& r) {
    AIRealRect out{};
    MatrixXformRect(m, r, out);
    return Normalised(out);
}
// Taking the floor before the conversion rounds negative values properly too: -2.7 gives -3, where
// cutting off -2.2 would give -2.
ArtViewRect Rounded(const AIRealRect& r) {
    return ArtViewRect{Saturate(std::floor(r.left + 0.5)), Saturate(std::floor(r.top + 0.5)),
                       Saturate(std::floor(r.right + 0.5)), Saturate(std::floor(r.bottom + 0.5))};
}

// Separation 1 selects the layer table and 2 the tile table; any other value falls through to the
// colour table.
bool BySeparationLayer() { return g->Separation == 1; }
bool BySeparationTile() { return g->Separation == 2; }

// One row of the tile, layer or colour table in a common form. It borrows the table's pointers and
// owns nothing, so it must not outlive a change to the table.
struct Entry {
    uint8_t on;
    AIArtHandle group;
    PathTableFormat* paths;
    int32_t count;
    const AIPathStyle* styles;
    int32_t styleCount;
};
// A missing tile table counts as empty, so a loop over the entries does not touch it.
int32_t EntryCount() {
    if (BySeparationTile()) return g->TileTable ? g->TileCount : 0;
    return BySeparationLayer() ? g->LayerTableCount : g->ColorTableCount;
}
// The index is not checked here; it must lie between 0 and EntryCount() - 1.
Entry EntryAt(int32_t i) {
    if (BySeparationTile()) {
        const TileTableFormat& e = g->TileTable[i];
        return Entry{e.on, e.group, e.paths, e.pathCount, e.styles, e.styleCount};
    }
    if (BySeparationLayer()) {
        const LayerTableFormat& e = g->LayerTable[i];
        return Entry{e.on, e.group, e.paths, e.pathCount, e.styles, e.styleCount};
    }
    const ColorTableFormat& e = g->ColorTable[i];
    return Entry{e.on, e.group, e.paths, e.pathCount, e.styles, e.styleCount};
}

// One matrix per copy of the piece: M followed by the copy's shift.
int32_t DrawArtPiece(AIDrawArtData& data, const AIRealMatrix& m, double stepX, double stepY) {
    // The bounds are mapped once and then only shifted for each copy. This uses the stored
    // PreviewPath2Screen, so that matrix must be set, and agree with m, before any art is drawn.
    AIRealRect bounds{};
    if (SPErr e = sAIArt->GetArtBounds(data.art, &bounds)) return e;
    const AIRealRect onScreen = Through(FromFields(g->PreviewPath2Screen), bounds);
    const double w = g->PreviewWidth, h = g->PreviewHeight;
    for (int32_t j = 0; j < gPlotDlg.HeightCopyCount; ++j) {
        for (int32_t i = 0; i < gPlotDlg.WidthCopyCount; ++i) {
            // Rows are subtracted because a smaller y is higher on the screen. With steps of 100
            // and 80, the copy at i = 2, j = 1 is shifted by (200, -80); a negative step turns the
            // direction round.
            const double dx = stepX * i, dy = -stepY * j;
            // Copies outside the port are not handed to the host.
            if (onScreen.right + dx < 0 || onScreen.left + dx > w || onScreen.bottom + dy < 0 || onScreen.top + dy > h)
                continue;
            // The matrix is taken afresh for each copy, since the shift is worked into it in place
            // and would otherwise add up from copy to copy.
            data.matrix = m;
            MatrixConcatTranslate(data.matrix, dx, dy);
            const SPErr e = DrawSuite()->DrawArt(&data);
            // A stop reported by the host does not count as an error, and the loop goes on with
            // the next copy.
            if (e != kNoErr && e != kAIDrawArtStopErr) return e;
        }
    }
    return 0;
}

// The rubber-band rectangle of a drag, whichever way it was dragged.
void DragRectDraw(ADMDrawerRef d) {
    if (!gArtView.DragRectShown) return;
    // The corners are sorted in a copy, so the stored drag keeps its own direction.
    // DrawPatternRect would draw nothing along a side whose ends are reversed.
    ArtViewRect r = gArtView.DragRect;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    Black(d);
    DrawPatternRect(d, r, 2);
}

// Ends drawing into the off-screen image and puts it on the item; both
// handles are cleared so that the clean-up after a throw leaves them alone.
void ShowImage(ADMDrawerRef drawer, ADMImageRef& image, ADMDrawerRef& d) {
    sADMImage->EndADMDrawer(image);
    d = nullptr;
    const ADMPoint origin{0, 0};
    sADMDrawer->DrawADMImage(drawer, image, &origin);
    sADMImage->Destroy(image);
    image = nullptr;
}

}  // namespace

// Dashes and gaps are equally long and the last dash is cut at the edge: from 0 to 9 with a dash
// of 2 the lines run 0-2, 4-6 and 8-9. A dash of 0 has to be refused, because the loops would not
// advance.
void DrawPatternRect(ADMDrawerRef drawer, const ArtViewRect& r, int32_t dash) {
    if (dash <= 0) return;
    const ADMRect a = ToADM(r);
    for (int32_t x = a.left; x < a.right; x += 2 * dash) {
        const int32_t e = std::min(x + dash, a.right);
        Line(drawer, x, a.top, e, a.top);
        Line(drawer, x, a.bottom, e, a.bottom);
    }
    for (int32_t y = a.top; y < a.bottom; y += 2 * dash) {
        const int32_t e = std::min(y + dash, a.bottom);
        Line(drawer, a.left, y, a.left, e);
        Line(drawer, a.right, y, a.right, e);
    }
}

void GetObjectScreenBounds(const AIRealRect& art, ArtViewRect& out) {
    AIRealRect r = Through(FromFields(g->PreviewPath2Screen), art);
    const int32_t wc = gPlotDlg.WidthCopyCount, hc = gPlotDlg.HeightCopyCount;
    // There is one gap fewer than there are copies. Three copies 100 pixels wide, with two gaps
    // that come to 20 pixels together, make W 320.
    double W = wc * (r.right - r.left) + Sheet2ScreenSize(wc * g->HorizontalSpace - g->HorizontalSpace);
    double H = hc * (r.bottom - r.top) + Sheet2ScreenSize(hc * g->VerticalSpace - g->VerticalSpace);
    // Each copy has a margin on both sides, so a margin of 5 pixels adds 30 to the width of three
    // copies. Only the edge at the origin is moved here; the opposite edge is worked out from W
    // and H below.
    if (g->Frame) {
        const double mw = Sheet2ScreenSize(g->FrameMarginWidth), mh = Sheet2ScreenSize(g->FrameMarginHeight);
        W += wc * 2 * mw;
        H += hc * 2 * mh;
        if (IsGlobalValueRightBottomOrigin()) r.right += mw;
        else r.left -= mw;
        if (IsGlobalValueLeftTopOrigin()) r.top -= mh;
        else r.bottom += mh;
    }
    // The layout grows away from the origin corner.
    if (IsGlobalValueRightBottomOrigin()) r.left = r.right - W;
    else r.right = r.left + W;
    if (IsGlobalValueLeftTopOrigin()) r.bottom = r.top + H;
    else r.top = r.bottom - H;
    out = ArtViewRect{Saturate(r.left + 0.5), Saturate(r.top + 0.5), Saturate(r.right + 0.5), Saturate(r.bottom + 0.5)};
}

void MarkDraw(ADMDrawerRef drawer, const ArtViewRect& f) {
    // The size on the screen is cut to whole pixels, while the tests below compare the sheet
    // sizes, so the zoom does not decide whether a mark appears.
    const int32_t s = static_cast<int32_t>(Sheet2ScreenSize(g->MarkSize));
    Black(drawer);
    // Marks are filled on list tab 0 and outlined on the others.
    const bool fill = g->PlotDlgListTab == 0;
    auto shape = [&](const ADMPoint* p, int32_t n) {
        if (fill) sADMDrawer->FillPolygon(drawer, p, n);
        else sADMDrawer->DrawPolygon(drawer, p, n);
    };
    // Each triangle has its tip on the frame's edge and its base s pixels further in: with x = 50,
    // top = 0 and s = 6 the corners are (50, 0), (44, 6) and (56, 6). A mark as large as the
    // margin is still drawn, a larger one is left out.
    if (g->CenterMark && g->MarkSize <= g->FrameMarginHeight) {
        const int32_t x = (f.left + f.right) / 2;
        const ADMPoint top[3] = {{x, f.top}, {x - s, f.top + s}, {x + s, f.top + s}};
        const ADMPoint bottom[3] = {{x, f.bottom}, {x - s, f.bottom - s}, {x + s, f.bottom - s}};
        shape(top, 3);
        shape(bottom, 3);
    }
    if (g->CenterMark && g->MarkSize <= g->FrameMarginWidth) {
        const int32_t y = (f.top + f.bottom) / 2;
        const ADMPoint left[3] = {{f.left, y}, {f.left + s, y - s}, {f.left + s, y + s}};
        const ADMPoint right[3] = {{f.right, y}, {f.right - s, y - s}, {f.right - s, y + s}};
        shape(left, 3);
        shape(right, 3);
    }
    // A corner square reaches into the margins of both directions, so it has to fit both.
    if (g->CornerMark && g->MarkSize <= g->FrameMarginWidth && g->MarkSize <= g->FrameMarginHeight) {
        const ADMRect sq[4] = {{f.left, f.top, f.left + s, f.top + s},
                               {f.right - s, f.top, f.right, f.top + s},
                               {f.left, f.bottom - s, f.left + s, f.bottom},
                               {f.right - s, f.bottom - s, f.right, f.bottom}};
        for (const ADMRect& r : sq) {
            if (fill) sADMDrawer->FillRect(drawer, &r);
            else sADMDrawer->DrawRect(drawer, &r);
        }
    }
}

// Writes the preview style straight onto the artwork's paths and stops at the first error, which
// can leave some paths changed and others not. ResetPathStyle must therefore follow for the same
// index whatever this returns.
int32_t ChangePathStyle(int32_t index, float lineWidth) {
    if (!PathStyleSuite()) return kBadParameterErr;
    const Entry e = EntryAt(index);
    const bool direct = IsGlobalValueDirectArrowTool();
    for (int32_t k = 0; k < e.count; ++k) {
        const PathTableFormat& p = e.paths[k];
        AIPathStyle style{};
        float opacity = 1.0f;
        if (g->PlotDlgListTab == 0) {
            // On list tab 0 a path keeps its own colours and opacity, and only the stroke width is
            // replaced.
            style = PathStyleOf(e.styles, e.styleCount, p);
            style.stroke.width = lineWidth;
            opacity = p.opacity;
        } else {
            // The other tabs show bare outlines. The style is built from nothing, so neither the
            // fill nor the opacity of the path itself comes through.
            style.fillPaint = false;
            style.strokePaint = true;
            style.stroke.color.kind = kGrayColor;
            style.stroke.color.c.g.gray = 1.0f;
            style.stroke.width = lineWidth;
            style.stroke.miterLimit = 4;
        }
        // A highlighted path is marked on every tab while the direct arrow tool is active, with a
        // stroke four times as wide, such as 1.6 for a line width of 0.4.
        if (direct && p.highlight) {
            style.strokePaint = true;
            style.stroke.color.kind = kThreeColor;
            style.stroke.color.c.rgb = AIThreeColorStyle{0.3f, 0.5f, 1.0f};
            style.stroke.width = 4 * lineWidth;
        }
        if (SPErr err = PathStyleSuite()->SetPathStyle(p.art, &style)) return err;
        if (BlendSuite())
            if (SPErr err = BlendSuite()->SetOpacity(p.art, opacity)) return err;
    }
    return 0;
}

// Undoes ChangePathStyle from the styles saved in the table, including for paths that were not
// reached before an error.
int32_t ResetPathStyle(int32_t index) {
    if (!PathStyleSuite()) return kBadParameterErr;
    const Entry e = EntryAt(index);
    int32_t first = 0;
    for (int32_t k = 0; k < e.count; ++k) {
        const PathTableFormat& p = e.paths[k];
        // Every path gets its style back even when one fails.
        SPErr err = PathStyleSuite()->SetPathStyle(p.art, &PathStyleOf(e.styles, e.styleCount, p));
        // Opacity is put back only where the style went through. Of several errors the first one
        // is returned.
        if (!err && BlendSuite()) err = BlendSuite()->SetOpacity(p.art, p.opacity);
        if (err && !first) first = err;
    }
    return first;
}

// Draws the entries that are switched on through the host into the given port. Once BeginDrawArt
// has succeeded, errors are kept in result instead of being returned at once, so that EndDrawArt
// is still reached.
int32_t DrawArt(const AIRealMatrix& m, double stepX, double stepY, void* port) {
    if (!DrawSuite()) return kBadParameterErr;
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.flags = kAIDrawArtPreviewMask;
    data.type = kAIDrawArtPortOutput;
    data.greekThreshold = 10;
    data.eraseDestClipRect = true;
    data.port = static_cast<AIDrawArtPortRef>(port);
    if (SPErr e = DrawSuite()->BeginDrawArt(&data, kAIDrawArtDisplayConversion)) return e;
    const AIRealMatrix p2s = FromFields(g->PreviewPath2Screen);
    // The stroke width is given in the artwork's units, so it is divided by the larger of the two
    // axis scales to come out about 0.4 pixels wide. A scale of 2 gives 0.2; a scale of 0 leaves
    // 0.4 rather than dividing by zero.
    const double scale = std::max(std::hypot(p2s.a, p2s.b), std::hypot(p2s.c, p2s.d));
    const float w = static_cast<float>(scale > 0 ? 0.4 / scale : 0.4);
    std::vector<int32_t> order;
    // For tiles only the current one is drawn, and an index outside the table draws nothing.
    // MakeOffscreenForTile relies on this when it steps CurrentTile.
    if (g->Separation == 2) {
        if (gPlotDlg.CurrentTile >= 0 && gPlotDlg.CurrentTile < EntryCount()) order.push_back(gPlotDlg.CurrentTile);
    } else {
        // Going backwards draws entry 0 last, so it lies on top.
        for (int32_t i = EntryCount() - 1; i >= 0; --i) order.push_back(i);
    }
    int32_t result = 0;
    for (int32_t i : order) {
        const Entry e = EntryAt(i);
        if (!e.on || !e.group) continue;
        result = ChangePathStyle(i, w);
        if (!result) {
            data.art = e.group;
            result = DrawArtPiece(data, m, stepX, stepY);
        }
        // This runs even when the style change or the drawing failed, because some paths may
        // already carry the preview style. The earlier error takes precedence over one from the
        // reset.
        const int32_t reset = ResetPathStyle(i);
        if (!result) result = reset;
        if (result) break;
    }
    const SPErr end = DrawSuite()->EndDrawArt(&data);
    return result ? result : end;
}

namespace {

// The art drawn through a W x H host port and copied into the image. The
// port is the caller's, so that after a throw the caller disposes of it.
void DrawArtIntoImage(const AIRealMatrix& m, double stepX, double stepY, int32_t W, int32_t H, ADMImageRef image,
                      AIDrawArtPortRef& port) {
    // QVException throws on a code other than 0, so each step here runs only after the one before
    // it succeeded.
    if (!DrawSuite()) QVException(kBadParameterErr);
    if (SPErr e = DrawSuite()->NewPort(W, H, &port)) QVException(e);
    QVException(DrawArt(m, stepX, stepY, port));
    // The pixels belong to the port, so they have to be copied before it is disposed of.
    const unsigned char* pixels = nullptr;
    int32_t rowBytes = 0;
    QVException(DrawSuite()->GetPortPixels(port, &pixels, &rowBytes));
    // When the image gives no base address the copy is skipped without an error.
    if (unsigned char* base = sADMImage->BeginBaseAddressAccess(image)) {
        CopyPortIntoImage(pixels, rowBytes, base, W, H);
        sADMImage->EndBaseAddressAccess(image);
    }
    DrawSuite()->DisposePort(port);
    // Cleared so that the caller's clean-up does not dispose of the port a second time.
    port = nullptr;
}

}  // namespace

// Builds the whole view in an off-screen image and then shows it in one step. The guard turns a
// throw into a code, which lets the handles be released before the error is passed on.
void MakeOffscreenForNormal(ADMDrawerRef drawer) {
    const int32_t W = g->PreviewWidth, H = g->PreviewHeight;
    ADMImageRef image = nullptr;
    ADMDrawerRef d = nullptr;
    AIDrawArtPortRef port = nullptr;
    const int32_t code = QVGuard([&] {
        g->PreviewViewH = gPlotDlg.ViewOriginX;
        g->PreviewViewV = gPlotDlg.ViewOriginY;
        AIRealMatrix p2s{}, s2s{}, m{};
        AIRealRect A{};
        QVException(MakePath2ScreenMatrix(&p2s, &A));
        MakeSheet2ScreenMatrix(&s2s);
        // Both matrices are stored before anything is measured or drawn: GetObjectScreenBounds on
        // the lines below and later DrawArt read PreviewPath2Screen from the globals.
        ToFields(p2s, g->PreviewPath2Screen);
        ToFields(s2s, g->PreviewSheet2Screen);
        MakeDrawArtMatrixOver(A, &m);  // over the bounds the screen matrix was made from
        GetObjectScreenBounds(A, gArtView.ObjectScreenRect);

        ArtViewRect sheet = Rounded(Through(s2s, AIRealRect{0, 0, g->CanNotReadSheetWidth, g->CanNotReadSheetHeight}));
        // Edges beyond the left or top of the view are pulled to 0. A sheet from -50 to -10 thus
        // shrinks to an empty rectangle at the border.
        sheet.left = std::max(sheet.left, 0), sheet.top = std::max(sheet.top, 0);
        sheet.right = std::max(sheet.right, 0), sheet.bottom = std::max(sheet.bottom, 0);
        const ArtViewRect largest = Rounded(Through(s2s, AIRealRect{0, 0, kLargestCoordinate, kLargestCoordinate}));
        AIRealRect R = Through(p2s, A);

        // A view without area ends with the same code as an image that could not be made.
        if (W <= 0 || H <= 0) QVException(kQVOutOfMemoryErr);
        image = sADMImage->Create(W, H, 0);
        if (!image) QVException(kQVOutOfMemoryErr);
        d = sADMImage->BeginADMDrawer(image);
        if (!d) QVException(kQVOutOfMemoryErr);

        const ADMRect all{0, 0, W, H};
        if (IsGlobalValueTombo()) {
            Rgb(d, 0x7400, 0x7800, 0xB200);
            sADMDrawer->FillRect(d, &all);
        } else {
            Rgb(d, 0x0000, 0xA000, 0xA000);
            sADMDrawer->FillRect(d, &all);
            Rgb(d, 0xA000, 0xA000, 0xA000);
            const ADMRect l = ToADM(largest);
            sADMDrawer->FillRect(d, &l);
        }
        White(d);
        const ADMRect s = ToADM(sheet);
        sADMDrawer->FillRect(d, &s);

        if (g->Frame) {
            const double mw = Sheet2ScreenSize(g->FrameMarginWidth), mh = Sheet2ScreenSize(g->FrameMarginHeight);
            // The frame belongs to the copy, so R grows by the margins before the steps are taken
            // from it.
            R.left -= mw, R.right += mw, R.top -= mh, R.bottom += mh;
        }
        // A step is one copy with its frame plus the spacing. Art 100 pixels wide with margins of
        // 5 and a spacing of 10 gives a stepX of 120.
        double stepX = (R.right - R.left) + Sheet2ScreenSize(g->HorizontalSpace);
        double stepY = (R.bottom - R.top) + Sheet2ScreenSize(g->VerticalSpace);
        // Copies run away from the origin corner. DrawArtPiece subtracts stepY, so a positive step
        // stacks the rows upwards and the negative one for a top origin stacks them downwards.
        if (IsGlobalValueRightBottomOrigin()) stepX = -stepX;
        if (IsGlobalValueLeftTopOrigin()) stepY = -stepY;

        DrawArtIntoImage(m, stepX, stepY, W, H, image, port);

        if (g->Frame && gPlotDlg.WidthCopyCount > 0) {
            for (int32_t i = 0; i < gPlotDlg.WidthCopyCount; ++i) {
                for (int32_t j = 0; j < gPlotDlg.HeightCopyCount; ++j) {
                    const double l = R.left + i * stepX + 0.5, r = R.right + i * stepX + 0.5;
                    const double t = R.top - j * stepY + 0.5, b = R.bottom - j * stepY + 0.5;
                    // Frames with an edge outside the 16-bit range are left out, for instance when
                    // a large zoom puts an edge at 40000. The same signs as in DrawArtPiece keep
                    // each frame on its copy.
                    auto in16 = [](double v) { return v >= -32768 && v <= 32767; };
                    if (!in16(l) || !in16(r) || !in16(t) || !in16(b)) continue;
                    const ArtViewRect f{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                                        static_cast<int32_t>(b)};
                    Black(d);
                    const ADMRect fr = ToADM(f);
                    sADMDrawer->DrawRect(d, &fr);
                    MarkDraw(d, f);
                }
            }
        }
        TilingLineDraw(d);
        TeachingLineDraw(d);
        DesignatedLayerCircleDraw(d);
        // The outline around all copies is left out in teaching mode.
        if (!IsTeachingMode()) {
            Rgb(d, 0x5000, 0x8000, 0xFF00);
            DrawPatternRect(d, gArtView.ObjectScreenRect, 2);
        }
        SeparatedAreaDraw(d);
        DragRectDraw(d);
        ShowImage(drawer, image, d);
    });
    // After a normal run all three handles are null and nothing happens here. After a throw the
    // drawer is ended before the image it draws into is destroyed.
    if (port && DrawSuite()) DrawSuite()->DisposePort(port);
    if (d) sADMImage->EndADMDrawer(image);
    if (image) sADMImage->Destroy(image);
    QVException(code);
}

// Draws the marks of the current tile through the stored PreviewPath2Screen, so both must be set
// for that tile first. Without a tile table or a valid index it draws nothing.
void DrawTileMark(ADMDrawerRef drawer) {
    const int32_t n = gPlotDlg.CurrentTile;
    if (!g->TileTable || n < 0 || n >= g->TileCount) return;
    const AIRealMatrix p2s = FromFields(g->PreviewPath2Screen);
    Black(drawer);
    for (const AIDoubleRect& mark : g->TileTable[n].marks.mark) {
        if (!HaveTileMark(mark)) continue;
        AIRealRect r{};
        GetTileMarkRect(mark, r);
        const ADMRect s = ToADM(Rounded(Through(p2s, r)));
        if (IsGlobalValuePreviewTab()) sADMDrawer->FillRect(drawer, &s);
        else sADMDrawer->DrawRect(drawer, &s);
    }
}

// The tile list: the tiles switched on, one above the other along the sheet's
// length with the tiles' spacing between them, each with its number.
void MakeOffscreenForTile(ADMDrawerRef drawer) {
    const int32_t W = g->PreviewWidth, H = g->PreviewHeight;
    ADMImageRef image = nullptr;
    ADMDrawerRef d = nullptr;
    AIDrawArtPortRef port = nullptr;
    // The loop below moves CurrentTile, because DrawArt, DrawTileMark and possibly a throw in
    // between all work with that global; the value is put back after the guard in either case.
    const int32_t tileBefore = gPlotDlg.CurrentTile;
    const int32_t code = QVGuard([&] {
        g->PreviewViewH = gPlotDlg.ViewOriginX;
        g->PreviewViewV = gPlotDlg.ViewOriginY;
        AIRealMatrix s2s{};
        MakeSheet2ScreenMatrix(&s2s);
        ToFields(s2s, g->PreviewSheet2Screen);
        if (W <= 0 || H <= 0) QVException(kQVOutOfMemoryErr);
        image = sADMImage->Create(W, H, 0);
        if (!image) QVException(kQVOutOfMemoryErr);
        d = sADMImage->BeginADMDrawer(image);
        if (!d) QVException(kQVOutOfMemoryErr);

        const ADMRect all{0, 0, W, H};
        Rgb(d, 0x0000, 0xA000, 0xA000);
        sADMDrawer->FillRect(d, &all);
        Rgb(d, 0xA000, 0xA000, 0xA000);
        const ADMRect largest = ToADM(Rounded(Through(s2s, AIRealRect{0, 0, kLargestCoordinate, kLargestCoordinate})));
        sADMDrawer->FillRect(d, &largest);
        White(d);
        const ADMRect sheet =
            ToADM(Rounded(Through(s2s, AIRealRect{0, 0, g->CanNotReadSheetWidth, g->CanNotReadSheetHeight})));
        sADMDrawer->FillRect(d, &sheet);

        const bool leftTop = IsGlobalValueLeftTopOrigin();
        const int32_t count = EntryCount();
        double offset = 0;
        bool any = false;
        AIRealRect layout{};
        for (int32_t k = 0; k < count; ++k) {
            // With a top origin the tiles are taken in order and placed downwards, otherwise from
            // the last to the first and placed upwards: for three tiles 2, 1, 0. Either way the
            // lowest index ends up at the top.
            const int32_t i = leftTop ? k : count - 1 - k;
            // A tile that is switched off leaves the offset alone, so it leaves no gap in the
            // list.
            if (!g->TileTable[i].on) continue;
            gPlotDlg.CurrentTile = i;
            AIRealMatrix p2s{}, m{};
            AIRealRect A{};
            QVException(MakePath2ScreenMatrix(&p2s, &A));
            MakeDrawArtMatrixOver(A, &m);  // over the bounds the screen matrix was made from
            const double shift = leftTop ? offset : -offset;
            // Both matrices get the same shift, so that marks, frame and art of a tile stay
            // together. The shifted one is stored because the marks and the test for copies
            // outside the port read it.
            MatrixConcatTranslate(p2s, 0, shift);
            MatrixConcatTranslate(m, 0, shift);
            ToFields(p2s, g->PreviewPath2Screen);
            if (g->TilMark) DrawTileMark(d);

            // With steps of 0 any copies fall on the same spot; the tiles are spread by the shift
            // instead.
            DrawArtIntoImage(m, 0, 0, W, H, image, port);

            AIRealRect r = Through(p2s, A);
            if (g->Frame) {
                const double mw = Sheet2ScreenSize(g->FrameMarginWidth), mh = Sheet2ScreenSize(g->FrameMarginHeight);
                r.left -= mw, r.right += mw, r.top -= mh, r.bottom += mh;
                Black(d);
                const ADMRect f = ToADM(Rounded(r));
                sADMDrawer->DrawRect(d, &f);
            }
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(g->TileTable[i].number));
            const ADMRect box = ToADM(Rounded(r));
            // The number stands just inside the box, at the corner where the origin lies.
            const ADMPoint at{IsGlobalValueRightBottomOrigin() ? box.right - 12 : box.left + 12,
                              leftTop ? box.top + 20 : box.bottom - 10};
            Black(d);
            sADMDrawer->DrawText(d, number, &at);
            // The first tile sets the layout by itself. Joining it to the initial empty rectangle
            // would stretch the outline to the point (0, 0).
            if (!any) layout = r;
            else
                layout = AIRealRect{std::min(layout.left, r.left), std::min(layout.top, r.top),
                                    std::max(layout.right, r.right), std::max(layout.bottom, r.bottom)};
            any = true;
            // The offset grows by the tile's height, frame included, plus the spacing. Heights of
            // 200 and 150 with a spacing of 10 pixels place the tiles at 0 and 210 and the next
            // one at 370.
            offset += (r.bottom - r.top) + Sheet2ScreenSize(g->TilCutMargin);
        }
        // With no tile switched on the rectangle is empty and no outline appears.
        gArtView.ObjectScreenRect = any ? Rounded(layout) : ArtViewRect{};
        Rgb(d, 0x5000, 0x8000, 0xFF00);
        DrawPatternRect(d, gArtView.ObjectScreenRect, 2);
        DragRectDraw(d);
        ShowImage(drawer, image, d);
    });
    // Drawing walks the tiles; the dialog's own current tile stays as it was.
    gPlotDlg.CurrentTile = tileBefore;
    if (port && DrawSuite()) DrawSuite()->DisposePort(port);
    if (d) sADMImage->EndADMDrawer(image);
    if (image) sADMImage->Destroy(image);
    QVException(code);
}

void MakeOffscreen(ADMDrawerRef drawer) {
    if (BySeparationTile()) MakeOffscreenForTile(drawer);
    else MakeOffscreenForNormal(drawer);
}

void ArtDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    // The guard ends the throws of the drawing here, so that none passes through the toolkit that
    // called this procedure.
    const int32_t code = QVGuard([&] { MakeOffscreen(drawer); });
    if (code == 0) return;
    // A cancel shows no alert, but like any other error it still sends the notification to item 14
    // if the dialog has that item.
    if (code != kQVUserCanceledErr) ErrorAlert(code, true);
    if (ADMItemRef end = PlotDlgItem(14)) sADMItem->SendNotify(end, kADMUserChangedNotifier);
}
