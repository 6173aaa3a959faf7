// The export dialogs' preview: drawing the sheet and the job through the
// host's draw-art service into one offscreen image, the rulers and tabs, and
// the item procedures of the zoom buttons, scroll bars and resize box. The
// RIP and the laser dialog run the same code on states of their own.
// Not the arithmetic (ExportPreviewMath.cpp) nor the dialogs' other items.
#include "export/ExportPreview.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "export/ExportCommand.h"
#include "export/ExportSuites.h"
#include "export/LaserOutput.h"
#include "export/RipExportState.h"
#include "export/RipOutput.h"
#include "export/RipPreparation.h"
#include "plot/ArtSelector.h"
#include "plot/Matrix.h"
#include "toolkit/ViewDrawing.h"
#include "toolkit/DrawTabImage.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <AIDrawArt.h>
#include <AIPathStyle.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace exports;

namespace {

// Paints and steers a zoomable preview for two dialogs from one set of templates, with item ids
// and view state picked by family. The job is read afresh from the export settings through
// PreviewJobOf for each repaint or zoom. Control travels by notification: a zoom button sets the
// scroll bars and notifies them, the bars write viewH and viewV and notify the art view and
// rulers, and these redraw from the state. PreviewRestoreBounds has to come before InstallPreview,
// which takes the bar ranges from the preview size, and PreviewInitialZoom after it, since it
// works through the installed procedures.
struct PreviewItems {
    int32_t artView, hRuler, vRuler, hBar, vBar, zoomSheet, zoomWidth, zoomObject, tabs, resizeBox, cancel;
    DialogID layout;
};
// The values go by field position, with the cancel item and the layout last. A field put into the
// middle of PreviewItems shifts the later ids in both tables without a compile error.
constexpr PreviewItems kRipItems{78, 76, 77, 79, 80, 81, 82, 83, 84, 75, 5, 30};
constexpr PreviewItems kLaserItems{35, 33, 34, 36, 37, 38, 39, 40, 41, 32, 5, 37};

// Bits 0-3, 12, 17 and 19 of the host's drawing flags.
constexpr int32_t kPreviewDrawFlags = 0xF | (1 << 12) | (1 << 17) | (1 << 19);
constexpr int32_t kResizeCursor = 134;
constexpr ADMActionMask kResizeBoxMask = 0x60006u;  // left button down, up and moves

ExportPreviewState gRipPreview, gLaserPreview;

const PreviewItems& ItemsOf(PreviewFamily f) { return f == PreviewFamily::Rip ? kRipItems : kLaserItems; }

double Scale() { return ToolkitScaleFactor(); }

const AIDrawArtSuite& DrawSuite() { return Suite<AIDrawArtSuite>(sAIDrawArt); }

void White(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? 0 : 1); }

// An item drives another by sending it a user change, which runs that item's own notify procedure.
// An id the dialog does not have is passed over.
void Notify(ADMDialogRef d, int32_t id) {
    if (ADMItemRef i = dlgitem::Item(d, id)) sADMItem->SendNotify(i, kADMUserChangedNotifier);
}
void Report(int32_t code) {
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
}
bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

// A matrix that flips an axis hands back swapped edges. Afterwards left <= right and top <=
// bottom, which the widths and heights taken from the result depend on.
AIRealRect Ordered(const AIRealRect& r) {
    return AIRealRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                      std::max(r.top, r.bottom)};
}
// View coordinates for the drawer: far-off values are held where ints stay sane.
int32_t Pixel(double v) { return static_cast<int32_t>(std::clamp(v, -1.0e6, 1.0e6)); }

void ApplyBar(ADMItemRef bar, const PreviewBarRange& r) {
    if (!bar) return;
    sADMItem->Enable(bar, r.enabled);
    // A disabled bar keeps its former maximum and increments.
    if (!r.enabled) return;
    sADMItem->SetMaxFloatValue(bar, r.max);
    sADMItem->SetSmallIncrement(bar, r.small);
    sADMItem->SetLargeIncrement(bar, r.large);
}

// Sizes of one copy and of all copies, for the zoom to object.
void Measure(ExportPreviewState& s, const PreviewJob& j) {
    float w = static_cast<float>(j.bounds.right - j.bounds.left),
          h = static_cast<float>(j.bounds.top - j.bounds.bottom);
    // A quarter turn exchanges the sides; 0 and 180 degrees leave them as they are.
    if (j.rotation == 90 || j.rotation == 270) std::swap(w, h);
    s.objectWidth = w;
    s.objectHeight = h;
    // Margins lie between copies, so the one after the last copy is taken off: 3 copies of width
    // 100 with margin 10 give 3 * 110 - 10 = 320.
    s.allWidth = j.hCount * (w + j.hMargin) - j.hMargin;
    s.allHeight = j.vCount * (h + j.vMargin) - j.vMargin;
}

// The cut layers' paths in the preview's black hairline (the RIP's copies;
// the output gives them their own style).
void StyleRipCutPaths(AILayerHandle cutLayer, float width) {
    AIArtHandle root = LayerGroupOf(cutLayer), a = nullptr;
    // Passing the root as the previous art starts the walk; after that each art found is the
    // cursor for the next, until null comes back.
    for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
        int16_t type = 0;
        Check(Art().GetArtType(a, &type));
        if (type != kPathArt) continue;
        AIPathStyle style{};
        style.fillPaint = false;
        style.strokePaint = true;
        style.stroke.color.kind = kFourColor;
        style.stroke.color.c.f = AIFourColorStyle{0, 0, 0, 1};
        style.stroke.width = width;
        style.stroke.miterLimit = 4;
        style.stroke.cap = 0;
        style.stroke.join = 0;
        Check(Styles().SetPathStyle(a, &style));
    }
}

// The groups one repaint draws, bottom layer first.
std::vector<AIArtHandle> GroupsToDraw(PreviewFamily f, int16_t dispType, float cutWidth) {
    std::vector<AIArtHandle> groups;
    const auto& layers = gRipExport.layers;
    // Print groups go in before cut groups, so cut lines are drawn over the print. A dispType that
    // is neither kShowCut nor kShowPrint takes both loops.
    if (dispType != kShowCut)
        for (size_t i = layers.size(); i-- > 0;)
            if (layers[i].print && IsValidLayer(layers[i].layer)) groups.push_back(LayerGroupOf(layers[i].layer));
    if (dispType != kShowPrint)
        for (size_t i = layers.size(); i-- > 0;) {
            const RipLayerRecord& r = layers[i];
            // Validity is tested before the layer is touched, because the records keep handles and
            // a layer may have been deleted since they were filled.
            if (!r.cut || !r.cutLayer || !IsValidLayer(r.cutLayer)) continue;
            // The styling is repeated for each repaint because cutWidth depends on the current
            // zoom. It changes the art in the document itself.
            if (f == PreviewFamily::Rip) StyleRipCutPaths(r.cutLayer, cutWidth);
            else SetLaserHairlines(r.cutLayer);
            groups.push_back(LayerGroupOf(r.cutLayer));
        }
    return groups;
}

// Each group through the data's port and matrix; a drawing the host stops
// early is not a failure.
void DrawGroups(AIDrawArtData& data, const std::vector<AIArtHandle>& groups) {
    for (AIArtHandle group : groups) {
        Check(DrawSuite().BeginDrawArt(&data, kAIDrawArtDisplayConversion));
        data.art = group;
        const SPErr drawn = DrawSuite().DrawArt(&data);
        // Ended before the result of DrawArt is judged, so that a failed drawing still closes what
        // BeginDrawArt opened.
        const SPErr ended = DrawSuite().EndDrawArt(&data);
        if (drawn != kAIDrawArtStopErr) Check(drawn);
        Check(ended);
    }
}

// Draws the groups into a w x h port through m and copies what was drawn
// into the w x h image.
void DrawGroupsIntoImage(const std::vector<AIArtHandle>& groups, const AIRealMatrix& m, int32_t w, int32_t h,
                         unsigned char* image) {
    AIDrawArtPortRef port = nullptr;
    Check(DrawSuite().NewPort(w, h, &port));
    const int32_t code = QVGuard([&] {
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.flags = kPreviewDrawFlags;
        data.type = kAIDrawArtPortOutput;
        data.matrix = m;
        data.port = port;
        data.destClipRect = AIRealRect{0, 0, static_cast<double>(w), static_cast<double>(h)};
        data.eraseDestClipRect = false;
        DrawGroups(data, groups);
        const unsigned char* pixels = nullptr;
        int32_t rowBytes = 0;
        Check(DrawSuite().GetPortPixels(port, &pixels, &rowBytes));
        // The pixels belong to the port and have to be copied before DisposePort. The rows are
        // stepped by the port's own rowBytes, which need not equal the image's row length.
        CopyPortIntoImage(pixels, rowBytes, image, w, h);
    });
    DrawSuite().DisposePort(port);
    QVException(code);
}

// Owns an offscreen image and its open drawer. The destructor ends the drawer before it destroys
// the image, also when an exception leaves the scope. Make is meant for one call per guard: a
// second would overwrite the first image's handle and leak it.
struct ImageGuard {
    ADMImageRef image = nullptr;
    ADMDrawerRef drawer = nullptr;
    ~ImageGuard() {
        if (drawer) sADMImage->EndADMDrawer(image);
        if (image) sADMImage->Destroy(image);
    }
    ADMDrawerRef Make(int32_t w, int32_t h) {
        // A zero or negative size is not passed to the host; it ends in the same out-of-memory
        // error as a failed Create.
        image = w > 0 && h > 0 ? sADMImage->Create(w, h, 0) : nullptr;
        if (!image) QVException(kQVOutOfMemoryErr);
        drawer = sADMImage->BeginADMDrawer(image);
        if (!drawer) QVException(kQVOutOfMemoryErr);
        const ADMRect all{0, 0, w, h};
        White(drawer);
        sADMDrawer->FillRect(drawer, &all);
        return drawer;
    }
    // Stops drawing into the image, so that it can be drawn elsewhere.
    void EndDrawing() {
        if (drawer) sADMImage->EndADMDrawer(image);
        // Cleared so that the destructor does not end the drawer a second time; the image itself
        // lives on until the guard goes.
        drawer = nullptr;
    }
};

// The copies to the left and upward of the first, which stands at the job's
// own place; a row or column that starts beyond the view's top or left edge
// ends the stamping.
template <class F>
void ForEachCopy(const PreviewJob& j, const AIRealRect& r, float gapW, float gapH, F&& copy) {
    // With r.left 250, a job width of 100 and a gap of 10, the columns start at 250, 140, 30 and
    // -80. The copy at -80 is still handed over, since its right part may be in sight, and then
    // the loop ends.
    const double jw = r.right - r.left, jh = r.bottom - r.top;
    for (int32_t c = 0; c < j.hCount; ++c) {
        const double x = r.left - c * (jw + gapW);
        for (int32_t row = 0; row < j.vCount; ++row) {
            const double y = r.top - row * (jh + gapH);
            copy(x, y);
            if (std::trunc(y + 0.5) < 0) break;
        }
        if (std::trunc(x + 0.5) < 0) break;
    }
}

void DrawJob(PreviewFamily f, ExportPreviewState& s, const PreviewJob& j, ADMDrawerRef view) {
    if (gRipExport.layers.empty()) return;
    s.path2Screen = PreviewPath2Screen(s, j);
    AIRealRect r{};
    MatrixXformRect(s.path2Screen, j.bounds, r);
    r = Ordered(r);
    const double k = (r.bottom - r.top) + 1;
    const AIRealMatrix m = PreviewDrawArtMatrix(s, j, k);
    // The lengths of the matrix rows give the scale along each axis. They also hold for a quarter
    // turn, where a and d are zero and the scale sits in b and c.
    const double absH = std::hypot(m.a, m.b), absV = std::hypot(m.c, m.d);
    // The stroke width is in art units and is scaled by the matrix: at a scale of 2 it becomes
    // 0.2, which draws as 0.4 pixel. The 1e-9 keeps a zero matrix from dividing by zero.
    const float cutWidth = static_cast<float>(0.4 / std::max({absH, absV, 1e-9}));
    const std::vector<AIArtHandle> groups = GroupsToDraw(f, s.dispType, cutWidth);
    if (groups.empty()) return;
    const float gapW = PreviewSheet2ScreenSize(s.sheet2Screen, j.hMargin);
    const float gapH = PreviewSheet2ScreenSize(s.sheet2Screen, j.vMargin);
    const int32_t W = static_cast<int32_t>(s.width), H = static_cast<int32_t>(s.height);
    // Adding 2 before rounding down leaves more than one and at most two spare pixels: a width of
    // 99.3 gives 101.
    const double iw = std::floor(r.right - r.left + 2), ih = std::floor(r.bottom - r.top + 2);
    // A plain overlap test against the view; a copy that merely touches an edge from outside does
    // not count.
    auto visible = [&](double x, double y) { return x < W && y < H && x + iw > 0 && y + ih > 0; };
    // The 2 matches the spare pixels in iw and ih, so a copy exactly as wide as a 400 pixel view,
    // with iw 402, still takes this branch. Here the host draws once, however many copies are
    // stamped.
    if (iw <= W + 2 && ih <= H + 2) {
        // One copy drawn by the host, stamped at each place.
        ImageGuard copy;
        copy.Make(static_cast<int32_t>(iw), static_cast<int32_t>(ih));
        if (unsigned char* base = sADMImage->BeginBaseAddressAccess(copy.image)) {
            // The error is held until the base address access has been ended, then raised.
            const int32_t code = QVGuard(
                [&] { DrawGroupsIntoImage(groups, m, static_cast<int32_t>(iw), static_cast<int32_t>(ih), base); });
            sADMImage->EndBaseAddressAccess(copy.image);
            QVException(code);
        }
        copy.EndDrawing();
        ForEachCopy(j, r, gapW, gapH, [&](double x, double y) {
            if (!visible(x, y)) return;
            const ADMPoint at{Pixel(std::trunc(x + 0.5)), Pixel(std::trunc(y + 0.5))};
            sADMDrawer->DrawADMImage(view, copy.image, &at);
        });
        return;
    }
    // A copy larger than the view: only the few copies in sight are drawn,
    // each straight into a port of the view's size, never an image of the
    // whole copy at this zoom.
    ImageGuard layer;
    layer.Make(W, H);
    unsigned char* base = sADMImage->BeginBaseAddressAccess(layer.image);
    if (!base) QVException(kQVOutOfMemoryErr);
    // Two guards, because two things are open: the inner one lets the port be disposed, the outer
    // one lets the image access be ended, in the reverse order of opening.
    const int32_t code = QVGuard([&] {
        AIDrawArtPortRef port = nullptr;
        Check(DrawSuite().NewPort(W, H, &port));
        const int32_t drawn = QVGuard([&] {
            AIDrawArtData data{};
            data.version = kAIDrawArtVersion;
            data.flags = kPreviewDrawFlags;
            data.type = kAIDrawArtPortOutput;
            data.port = port;
            data.destClipRect = AIRealRect{0, 0, static_cast<double>(W), static_cast<double>(H)};
            ForEachCopy(j, r, gapW, gapH, [&](double x, double y) {
                if (!visible(x, y)) return;
                // Set back to m for each copy; otherwise the translations would add up from one
                // copy to the next.
                data.matrix = m;
                MatrixConcatTranslate(data.matrix, std::trunc(x + 0.5), std::trunc(y + 0.5));
                DrawGroups(data, groups);
            });
            const unsigned char* pixels = nullptr;
            int32_t rowBytes = 0;
            Check(DrawSuite().GetPortPixels(port, &pixels, &rowBytes));
            // Copied once after the loop, since all the copies share the one port.
            CopyPortIntoImage(pixels, rowBytes, base, W, H);
        });
        DrawSuite().DisposePort(port);
        QVException(drawn);
    });
    sADMImage->EndBaseAddressAccess(layer.image);
    QVException(code);
    layer.EndDrawing();
    const ADMPoint origin{0, 0};
    sADMDrawer->DrawADMImage(view, layer.image, &origin);
}

void DrawArtView(PreviewFamily f, ADMDrawerRef drawer) {
    ExportPreviewState& s = PreviewStateOf(f);
    const PreviewJob j = PreviewJobOf(f);
    // Has to be renewed before DrawJob, which takes the gaps between copies from it. The rulers
    // read the same matrix from the state.
    s.sheet2Screen = PreviewSheet2Screen(s);
    AIRealRect sheet{};
    MatrixXformRect(s.sheet2Screen, AIRealRect{0, j.sheetHeight, j.sheetWidth, 0}, sheet);
    sheet = Ordered(sheet);
    const int32_t W = static_cast<int32_t>(s.width), H = static_cast<int32_t>(s.height);
    // The picture is put together offscreen and reaches the dialog in one copy at the end.
    ImageGuard view;
    ADMDrawerRef d = view.Make(W, H);
    DrawJob(f, s, j, d);
    // Everything beyond the sheet's far edges, shown inverted.
    const int32_t left = std::clamp(Pixel(sheet.left), 0, W), top = std::clamp(Pixel(sheet.top), 0, H);
    sADMDrawer->SetDrawMode(d, 1);
    const ADMRGBColor teal{0x0000, 0xA000, 0xA000};
    sADMDrawer->SetRGBColor(d, &teal);
    // The upper strip starts at left, so the two do not overlap. In the inverting mode a corner
    // painted twice would turn back to its first colour.
    const ADMRect beside{0, 0, left, H}, above{left, 0, W, top};
    if (left > 0) sADMDrawer->FillRect(d, &beside);
    if (top > 0 && left < W) sADMDrawer->FillRect(d, &above);
    sADMDrawer->SetDrawMode(d, 0);
    view.EndDrawing();
    const ADMPoint origin{0, 0};
    sADMDrawer->DrawADMImage(drawer, view.image, &origin);
}

template <PreviewFamily F>
void ArtViewDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    // The host calls this procedure, so no exception may leave it; the guard turns one into a
    // code.
    const int32_t code = QVGuard([&] { DrawArtView(F, drawer); });
    if (code == kQVNoErr) return;
    Report(code);
    // A view that cannot be drawn closes the dialog as Cancel does.
    Notify(sADMItem->GetDialog(item), ItemsOf(F).cancel);
}

void ArtViewNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (UserChanged(item, notifier)) sADMItem->Invalidate(item);
}

void RulerNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    sADMItem->Invalidate(item);
}

template <PreviewFamily F>
void RulerDrawProc(ADMItemRef, ADMDrawerRef drawer) {
    const ExportPreviewState& s = PreviewStateOf(F);
    ADMRect b{};
    sADMDrawer->GetBoundsRect(drawer, &b);
    // One procedure serves both rulers and tells them apart by their shape; a square one would
    // count as vertical.
    const bool vertical = (b.bottom - b.top) >= (b.right - b.left);
    RulerView v;
    // The sign of the matrix entry only tells the direction of the axis, and the ruler needs the
    // bare scale.
    v.pixelsPerPoint = std::fabs(vertical ? s.sheet2Screen.d : s.sheet2Screen.a);
    v.start = static_cast<float>(vertical ? s.viewV : s.viewH);
    v.unit = g->LXOutputUnit;
    v.originCorner = 0;  // the sheet's origin is at the view's lower right
    DrawRuler(drawer, v);
}

template <PreviewFamily F>
void TabDrawProc(ADMItemRef, ADMDrawerRef drawer) {
    ExportPreviewState& s = PreviewStateOf(F);
    // The order of the labels is the numbering of dispType: TabTrackProc stores the index of the
    // clicked tab there unchanged.
    const char* labels[3] = {Tag2Msg("<kLXOutputPrintTip>"),
                             Tag2Msg(F == PreviewFamily::Rip ? "<kLXOutputCutTip>" : "<kTLOutputCutTip>"),
                             Tag2Msg("<kLXOutputPrintCutText>")};
    DrawTabImage(drawer, labels, 3, s.dispType, s.tabEdges, true, 0);
}

template <PreviewFamily F>
ADMBoolean TabTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    ExportPreviewState& s = PreviewStateOf(F);
    sADMItem->DefaultTrack(item, tracker);
    if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return false;
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    // Tested against the same tabEdges that are passed along when the strip is drawn. A negative
    // answer means the click hit no tab, and the state stays as it was.
    const int16_t t = PreviewTabAt(s.tabEdges, p.h, p.v, Scale());
    if (t < 0) return false;
    s.dispType = t;
    if (F == PreviewFamily::Laser) {
        // The laser job goes back to the zero origin on a click on any tab, and the cut tab then
        // works out its own. The RIP keeps the origins it has.
        gRipExport.horizontalOrigin = gRipExport.verticalOrigin = 0;
        if (t == kShowCut) {
            AIRealRect job{};
            GetMaxBounds(&job);
            const PreviewJob j = PreviewJobOf(F);
            LaserCutTabOrigins(j.sheetWidth, j.sheetHeight, job, gRipExport.horizontalOrigin,
                               gRipExport.verticalOrigin);
        }
    }
    // The click goes on to the strip's notification, which redraws.
    return true;
}

template <PreviewFamily F>
void TabNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    sADMItem->Invalidate(item);
    Notify(sADMItem->GetDialog(item), ItemsOf(F).artView);
}

template <PreviewFamily F>
void ScrollbarNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        ExportPreviewState& s = PreviewStateOf(F);
        const PreviewItems& ids = ItemsOf(F);
        // The bar runs against the offset: with a maximum of 500, a value of 500 means offset 0
        // and a value of 380 means offset 120. There is no test for a user change here, so each
        // notification is acted on.
        const double v = static_cast<double>(sADMItem->GetMaxFloatValue(item)) - sADMItem->GetFloatValue(item);
        const bool horizontal = sADMItem->GetID(item) == ids.hBar;
        (horizontal ? s.viewH : s.viewV) = v;
        ADMDialogRef d = sADMItem->GetDialog(item);
        Notify(d, ids.artView);
        Notify(d, horizontal ? ids.hRuler : ids.vRuler);
    }));
}

template <PreviewFamily F>
void ZoomSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        ExportPreviewState& s = PreviewStateOf(F);
        const PreviewItems& ids = ItemsOf(F);
        const PreviewJob j = PreviewJobOf(F);
        // Has to come before PreviewZoomFor, which is given the state with the object sizes stored
        // in it.
        Measure(s, j);
        const int32_t id = sADMItem->GetID(item);
        const int32_t button = id == ids.zoomSheet ? 0 : id == ids.zoomWidth ? 1 : 2;
        s.zoom = PreviewZoomFor(button, s, j);
        ADMDialogRef d = sADMItem->GetDialog(item);
        ADMItemRef h = dlgitem::Item(d, ids.hBar), v = dlgitem::Item(d, ids.vBar);
        // The ranges go in before the values, because the values below are counted back from the
        // new maximum.
        ApplyBar(h, PreviewBarForZoom(s.width, s.zoom));
        ApplyBar(v, PreviewBarForZoom(s.height, s.zoom));
        // Zooming to the object scrolls to the job's origin, the two sheet zooms to 0. With a
        // maximum of 800 and hOrigin 100 the bar is set to 700, which ScrollbarNotifyProc turns
        // back into 100.
        const double vh = button == 2 ? j.hOrigin : 0, vv = button == 2 ? j.vOrigin : 0;
        if (h) sADMItem->SetFloatValue(h, static_cast<float>(sADMItem->GetMaxFloatValue(h) - vh));
        if (v) sADMItem->SetFloatValue(v, static_cast<float>(sADMItem->GetMaxFloatValue(v) - vv));
        // Setting a value is not relied on to move the view: these notifications write viewH and
        // viewV and bring about the redraw.
        Notify(d, ids.hBar);
        Notify(d, ids.vBar);
    }));
}

void LayOut(PreviewFamily f, ADMDialogRef d, const PreviewResize& r) {
    ExportPreviewState& s = PreviewStateOf(f);
    const PreviewItems& ids = ItemsOf(f);
    // The state takes the new size first, since the bar ranges below and the next repaint are
    // worked out from it.
    s.width = r.previewWidth;
    s.height = r.previewHeight;
    ResizeDialog(d, ids.layout, r.growth);
    ApplyBar(dlgitem::Item(d, ids.hBar), PreviewBarForPixels(s.width));
    ApplyBar(dlgitem::Item(d, ids.vBar), PreviewBarForPixels(s.height));
}

// The tracker's point on the screen: the box itself moves while it is dragged.
ADMPoint ScreenPoint(ADMItemRef item, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    ADMRect b{};
    sADMItem->GetBoundsRect(item, &b);
    // From the box to the dialog to the screen: a point at 4, 5 in a box placed at 600, 400 is
    // 604, 405 in the dialog, which the host then converts.
    p.h += b.left;
    p.v += b.top;
    sADMDialog->LocalToScreenPoint(sADMItem->GetDialog(item), &p);
    return p;
}

template <PreviewFamily F>
ADMBoolean ResizeBoxTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    ExportPreviewState& s = PreviewStateOf(F);
    sADMItem->SetCursorID(item, g->PluginRef, kResizeCursor);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t action = sADMTracker->GetAction(tracker);
    if (action == kADMButtonDownAction) {
        // Start point and start rectangle stay fixed for the whole drag, and each move is measured
        // from them, so rounding does not pile up from step to step.
        s.resizeStart = ScreenPoint(item, tracker);
        sADMDialog->GetLocalRect(d, &s.resizeStartRect);
        return false;
    }
    const bool dragging = action == kADMMouseMovedDownAction;
    if (action != kADMButtonUpAction && !dragging) return false;
    const PreviewResize r = PreviewResizeFor(s.resizeStartRect, s.resizeStart, ScreenPoint(item, tracker), Scale());
    // A move that leaves the preview size unchanged skips the new layout and the redraw of the
    // whole dialog.
    if (r.previewWidth == s.width && r.previewHeight == s.height) return false;
    LayOut(F, d, r);
    sADMDialog->Size(d, r.dialogWidth, r.dialogHeight);
    sADMDialog->Invalidate(d);
    return false;
}

template <PreviewFamily F>
void Install(ADMDialogRef d) {
    const PreviewItems& ids = ItemsOf(F);
    ExportPreviewState& s = PreviewStateOf(F);
    const PreviewBarRange h = PreviewBarForPixels(s.width), v = PreviewBarForPixels(s.height);
    for (const auto& [id, range] : {std::pair{ids.hBar, h}, std::pair{ids.vBar, v}})
        if (ADMItemRef bar = dlgitem::Item(d, id)) {
            sADMItem->SetMinFloatValue(bar, 0);
            ApplyBar(bar, range);
            // The maximum stands for offset 0, so the view opens unscrolled.
            sADMItem->SetFloatValue(bar, range.max);
            sADMItem->SetNotifyProc(bar, ScrollbarNotifyProc<F>);
        }
    if (ADMItemRef view = dlgitem::Item(d, ids.artView)) {
        sADMItem->SetDrawProc(view, ArtViewDrawProc<F>);
        sADMItem->SetNotifyProc(view, ArtViewNotifyProc);
    }
    for (int32_t id : {ids.hRuler, ids.vRuler})
        if (ADMItemRef ruler = dlgitem::Item(d, id)) {
            sADMItem->SetDrawProc(ruler, RulerDrawProc<F>);
            sADMItem->SetNotifyProc(ruler, RulerNotifyProc);
        }
    for (int32_t id : {ids.zoomSheet, ids.zoomWidth, ids.zoomObject}) dlgitem::SetNotify(d, id, ZoomSizeNotifyProc<F>);
    if (ADMItemRef tabs = dlgitem::Item(d, ids.tabs)) {
        sADMItem->SetDrawProc(tabs, TabDrawProc<F>);
        sADMItem->SetMask(tabs, 0x4u);
        sADMItem->SetTrackProc(tabs, TabTrackProc<F>);
        sADMItem->SetNotifyProc(tabs, TabNotifyProc<F>);
    }
    if (ADMItemRef box = dlgitem::Item(d, ids.resizeBox)) {
        sADMItem->SetMask(box, kResizeBoxMask);
        sADMItem->SetTrackProc(box, ResizeBoxTrackProc<F>);
        sADMItem->SetCursorID(box, g->PluginRef, kResizeCursor);
    }
    // Runs TabNotifyProc, which asks for a redraw of the strip and of the art view.
    Notify(d, ids.tabs);
}

}  // namespace

ExportPreviewState& PreviewStateOf(PreviewFamily f) { return f == PreviewFamily::Rip ? gRipPreview : gLaserPreview; }

PreviewJob PreviewJobOf(PreviewFamily f) {
    PreviewJob j;
    GetMaxBounds(&j.bounds);
    j.hOrigin = gRipExport.horizontalOrigin;
    j.vOrigin = gRipExport.verticalOrigin;
    // The laser job returns early and keeps PreviewJob's own defaults for rotation, mirroring,
    // counts and margins; the RIP settings for these do not reach it.
    if (f == PreviewFamily::Laser) {
        j.sheetWidth = g->CanNotReadSheetWidth;
        j.sheetHeight = g->CanNotReadSheetHeight;
        return j;
    }
    j.rotation = gRipExport.rotation;
    j.mirror = gRipExport.mirror;
    j.hCount = gRipExport.horizontalCount;
    j.vCount = gRipExport.verticalCount;
    j.hMargin = g->LXOutputWidthMargin;
    j.vMargin = g->LXOutputHeightMargin;
    j.sheetWidth = g->LXOutputSheetWidth;
    j.sheetHeight = g->LXOutputSheetHeight;
    return j;
}

// The states are globals and outlast a dialog, so without this the zoom, scroll offsets and tab of
// the last run would carry over.
void ResetPreview(PreviewFamily f) { PreviewStateOf(f) = ExportPreviewState{}; }

void PreviewRestoreBounds(PreviewFamily f, ADMDialogRef d, const ADMRect& saved) {
    const double s = Scale();
    RestoreDialogBounds(d, saved, kExportDialogWidth, kExportDialogHeight);
    ADMRect local{};
    // The size is read back from the dialog instead of being taken from saved, so the preview fits
    // whatever size the restoring really gave.
    sADMDialog->GetLocalRect(d, &local);
    const PreviewResize r = PreviewResizeForDialog(local.right - local.left, local.bottom - local.top, s);
    PreviewStateOf(f).width = r.previewWidth;
    PreviewStateOf(f).height = r.previewHeight;
    ResizeDialog(d, ItemsOf(f).layout, r.growth);
}

// The family becomes a template argument here because the host takes plain function pointers,
// which cannot carry it along.
void InstallPreview(PreviewFamily f, ADMDialogRef d) {
    if (f == PreviewFamily::Rip) Install<PreviewFamily::Rip>(d);
    else Install<PreviewFamily::Laser>(d);
}

void PreviewInitialZoom(PreviewFamily f, ADMDialogRef d) {
    const PreviewItems& ids = ItemsOf(f);
    const char* initial = g->InitDispType;
    // The setting is kept as a tag and compared as one. A value that matches none of the three
    // sends nothing, and the zoom stays as the state has it.
    if (std::strcmp(initial, "<kInitDispSheetSizeRadio>") == 0) Notify(d, ids.zoomSheet);
    else if (std::strcmp(initial, "<kInitDispSheetWidthRadio>") == 0) Notify(d, ids.zoomWidth);
    else if (std::strcmp(initial, "<kInitDispObjectSizeRadio>") == 0) Notify(d, ids.zoomObject);
}
