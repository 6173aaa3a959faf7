// The export preview's arithmetic: its transforms, zoom steps, scroll ranges,
// the resize box's sizes and the tabs' hit test. Pure functions on values,
// so they are tested without a dialog. No drawing here (ExportPreview.cpp).
#include "export/ExportPreview.h"

#include "plot/Matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a scroll position, a zoom and a job's placement into matrices, scroll bar ranges, dialog
// sizes and tab hits, working from the arguments alone. PreviewSheet2Screen and PreviewPath2Screen
// have to agree: both put the view point at the view's lower right corner and end in ConcatZoom,
// so the job keeps its spot on the sheet when the zoom changes. PreviewZoomFor yields the zoom
// they take, and PreviewBarForZoom the scroll range that goes with it.
constexpr double kMinObjectZoom = static_cast<double>(0.002f);
constexpr double kMaxObjectZoom = 64;

bool QuarterTurn(int32_t rotation) { return rotation == 90 || rotation == 270; }

// Zoom about the view's lower right corner, which shows the view point.
void ConcatZoom(AIRealMatrix& m, const ExportPreviewState& s) {
    const double W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    MatrixConcatTranslate(m, -W, -H);
    MatrixConcatScale(m, s.zoom, s.zoom);
    MatrixConcatTranslate(m, W, H);
}

// Job to sheet: mirror first, then the turn, then the origin.
AIRealMatrix JobToSheet(const PreviewJob& j) {
    const AIRealRect& r = j.bounds;
    const double w = r.right - r.left, h = r.top - r.bottom;
    AIRealMatrix m{};
    MatrixSetTranslate(m, -r.left, -r.bottom);
    // Mirroring before the turn flips the job's own left and right; after a quarter turn it would
    // flip top and bottom instead. Adding w brings the box back to 0..w.
    if (j.mirror) {
        MatrixConcatScale(m, -1, 1);
        MatrixConcatTranslate(m, w, 0);
    }
    // Each turn swings the box off the origin and the shift brings its lower left corner back to
    // 0,0. At 90 degrees a 100 by 50 job spans x -50..0 after the turn and 0..50 after adding h.
    // Other angles leave the job unturned.
    switch (j.rotation) {
        case 90:
            MatrixConcatRotate(m, kHalfPi);
            MatrixConcatTranslate(m, h, 0);
            break;
        case 180:
            MatrixConcatRotate(m, kPi);
            MatrixConcatTranslate(m, w, h);
            break;
        case 270:
            MatrixConcatRotate(m, kThreeHalfPi);
            MatrixConcatTranslate(m, 0, w);
            break;
        default: break;
    }
    MatrixConcatTranslate(m, j.hOrigin, j.vOrigin);
    return m;
}

PreviewResize ResizeForSize(double width, double height, double scale) {
    PreviewResize r;
    // The design size is the minimum, so a smaller dialog counts as no growth. The preview takes
    // the whole growth: at scale 1 a dialog 894 wide has grown by 100, and the preview goes from
    // 329 to 429.
    int32_t gw = static_cast<int32_t>(width - kExportDialogWidth * scale);
    int32_t gh = static_cast<int32_t>(height - kExportDialogHeight * scale);
    gw = std::max(gw, 0);
    gh = std::max(gh, 0);
    r.growth = ADMPoint{gw, gh};
    r.dialogWidth = static_cast<int32_t>(kExportDialogWidth * scale) + gw;
    r.dialogHeight = static_cast<int32_t>(kExportDialogHeight * scale) + gh;
    r.previewWidth = static_cast<int64_t>(gw + kPreviewDesignWidth * scale);
    r.previewHeight = static_cast<int64_t>(gh + kPreviewDesignHeight * scale);
    return r;
}

}  // namespace

AIRealMatrix PreviewSheet2Screen(const ExportPreviewState& s) {
    const double W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    AIRealMatrix m{};
    MatrixSetTranslate(m, -s.viewH, -s.viewV);
    // Both axes flip because sheet coordinates grow left and up while pixels grow right and down.
    // With the view at 0,0, a 329 by 421 view and zoom 2, sheet point 10,10 first falls on 319,411
    // and after the zoom on 309,401.
    MatrixConcatScale(m, -1, -1);
    MatrixConcatTranslate(m, W, H);
    ConcatZoom(m, s);
    return m;
}

AIRealMatrix PreviewPath2Screen(const ExportPreviewState& s, const PreviewJob& j) {
    const double w = j.bounds.right - j.bounds.left, h = j.bounds.top - j.bounds.bottom;
    // A quarter turn swaps the sides, so the job's width on the sheet is then its height.
    const double e = QuarterTurn(j.rotation) ? h : w;
    const double W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    AIRealMatrix m = JobToSheet(j);
    // The sheet's x grows to the left: the job is flipped back so that it
    // shows unmirrored.
    MatrixConcatTranslate(m, static_cast<float>(W - e) - 2 * j.hOrigin, 0);
    MatrixConcatTranslate(m, s.viewH, -s.viewV);
    MatrixConcatScale(m, 1, -1);
    MatrixConcatTranslate(m, 0, H);
    ConcatZoom(m, s);
    return m;
}

AIRealMatrix PreviewDrawArtMatrix(const ExportPreviewState& s, const PreviewJob& j, double k) {
    const AIRealRect& r = j.bounds;
    const double w = r.right - r.left, h = r.top - r.bottom;
    // Before the zoom the box is brought to lie just above y = 0, its height running from -h to 0
    // (or -w to 0 after a quarter turn), which is why the shifts below are negative in y.
    AIRealMatrix m{};
    // The port's y runs downward, so the turns go the other way.
    MatrixSetTranslate(m, -r.left, r.bottom);
    if (j.mirror) {
        MatrixConcatScale(m, -1, 1);
        MatrixConcatTranslate(m, w, 0);
    }
    switch (j.rotation) {
        case 90:
            MatrixConcatRotate(m, kThreeHalfPi);
            MatrixConcatTranslate(m, h, 0);
            break;
        case 180:
            MatrixConcatRotate(m, kPi);
            MatrixConcatTranslate(m, w, -h);
            break;
        case 270:
            MatrixConcatRotate(m, kHalfPi);
            MatrixConcatTranslate(m, 0, -w);
            break;
        default: break;
    }
    MatrixConcatTranslate(m, 0, k);
    MatrixConcatTranslate(m, 0, -k);
    MatrixConcatScale(m, s.zoom, s.zoom);
    // The zoom leaves the copy's bottom edge at y = 0, so this shift puts it on row k. With k one
    // more than the screen height, the top edge lands on row 1.
    MatrixConcatTranslate(m, 0, k);
    return m;
}

float PreviewSheet2ScreenSize(const AIRealMatrix& m, float length) {
    // Measuring between two transformed points cancels the matrix's shifts and leaves its scale.
    // The sign is put back afterwards: at zoom 2 a length of 10 gives 20 and -10 gives -20.
    const AIRealPoint a = MatrixXformPoint(m, AIRealPoint{0, 0});
    const AIRealPoint b = MatrixXformPoint(m, AIRealPoint{0, length});
    const float d = static_cast<float>(std::fabs(b.v - a.v));
    return length < 0 ? -d : d;
}

double PreviewZoomFor(int32_t button, const ExportPreviewState& s, const PreviewJob& j) {
    const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    switch (button) {
        case 0: return std::min(W / j.sheetWidth, H / j.sheetHeight);
        case 1: return W / j.sheetWidth;
        default: {
            // Uses the size of all copies kept in the state, which must be current before this
            // button is handled. A 329 by 421 view over copies of 329 by 842 gives the smaller of
            // 1 and 0.5. The limits apply here and not to buttons 0 and 1.
            const float z = std::min(W / s.allWidth, H / s.allHeight);
            // A job without a size divides by zero: the largest zoom shows it.
            if (std::isnan(z)) return kMaxObjectZoom;
            // NaN has to be caught before this, as std::clamp would pass it through; an infinite
            // ratio simply becomes 64.
            return std::clamp(static_cast<double>(z), kMinObjectZoom, kMaxObjectZoom);
        }
    }
}

PreviewBarRange PreviewBarForZoom(int64_t pixels, double zoom) {
    PreviewBarRange r;
    const float extent = static_cast<float>(static_cast<double>(pixels) / zoom);
    // Written as a negated "less than" so that a NaN extent disables the bar too. At zoom 2, 329
    // pixels show 164.5 points, giving a large step of 82.25.
    if (!(extent < kPreviewLargest)) {
        r.enabled = false;
        return r;
    }
    r.max = static_cast<float>(kPreviewLargest - extent);
    r.large = extent * 0.5f;
    r.small = extent / 30;
    return r;
}

PreviewBarRange PreviewBarForPixels(int64_t pixels) {
    PreviewBarRange r;
    const float size = static_cast<float>(pixels);
    r.max = static_cast<float>(kPreviewLargest - size);
    r.small = size / 30;
    r.large = size * 0.5f;
    return r;
}

PreviewResize PreviewResizeFor(const ADMRect& startRect, const ADMPoint& start, const ADMPoint& now, double scale) {
    // Measured from the drag's start rather than its last step, so repeated calls during one drag
    // do not add up rounding.
    const double width = (startRect.right - startRect.left) + (now.h - start.h);
    const double height = (startRect.bottom - startRect.top) + (now.v - start.v);
    return ResizeForSize(width, height, scale);
}

PreviewResize PreviewResizeForDialog(int32_t width, int32_t height, double scale) {
    return ResizeForSize(width, height, scale);
}

int16_t PreviewTabAt(const int32_t (&e)[4], int32_t x, int32_t y, double scale) {
    if (y > 15 * scale) return -1;
    for (int16_t t = 0; t < 3; ++t)
        if (x >= e[t] && x < e[t + 1]) return t;
    return -1;
}

void LaserCutTabOrigins(float sheetWidth, float sheetHeight, const AIRealRect& job, double& hOrigin, double& vOrigin) {
    const float w = static_cast<float>(job.right - job.left), h = static_cast<float>(job.top - job.bottom);
    // Sheet x grows from the right edge, so the left corner needs the largest origin: a 200 wide
    // job on a 700 wide bed gets 500. A job larger than the bed gets a negative origin and still
    // touches the top left.
    hOrigin = sheetWidth - w;
    vOrigin = sheetHeight - h;
}
