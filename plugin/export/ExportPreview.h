// The preview on the left of the two export dialogs: the sheet (or the
// laser's bed) with the job drawn by the host where it will be placed,
// rulers, scroll bars, zoom buttons, the print/cut/both tabs and the resize
// box. It reads the dialogs' settings and the layer records and changes
// none of them. Each dialog family has a state of its own.
// Not the dialogs themselves (RipExportDialog.h, LaserExportDialog.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <SPTypes.h>

#include <cstdint>

enum class PreviewFamily {
    Rip,
    Laser
};

inline constexpr double kPreviewLargest = 144566.92913385827;  // 51000 mm
inline constexpr int32_t kPreviewDesignWidth = 329, kPreviewDesignHeight = 421;
inline constexpr int32_t kExportDialogWidth = 794, kExportDialogHeight = 534;

// What is shown on the sheet: 0 print layers, 1 cut layers, 2 both.
inline constexpr int16_t kShowPrint = 0, kShowCut = 1, kShowBoth = 2;

struct ExportPreviewState {
    int16_t dispType = kShowBoth;
    int32_t tabEdges[4] = {};
    double viewH = 0, viewV = 0;  // sheet point at the view's lower right corner
    double zoom = 1;              // pixels per point
    int64_t width = kPreviewDesignWidth, height = kPreviewDesignHeight;
    AIRealMatrix sheet2Screen{1, 0, 0, 1, 0, 0};
    AIRealMatrix path2Screen{1, 0, 0, 1, 0, 0};
    float objectWidth = 0, objectHeight = 0, allWidth = 0, allHeight = 0;
    ADMPoint resizeStart{};
    ADMRect resizeStartRect{};
};
ExportPreviewState& PreviewStateOf(PreviewFamily family);

// The job as the preview places it, read from the dialog's settings.
struct PreviewJob {
    AIRealRect bounds{0, 0, 0, 0};  // document points, y upward
    int32_t rotation = 0;           // 0, 90, 180, 270
    bool mirror = false;
    double hOrigin = 0, vOrigin = 0;
    int32_t hCount = 1, vCount = 1;
    float hMargin = 0, vMargin = 0;
    float sheetWidth = 0, sheetHeight = 0;
};

// Sheet points to view pixels: x grows to the left from the view's right edge.
AIRealMatrix PreviewSheet2Screen(const ExportPreviewState& s);
// Job (document points) to view pixels.
AIRealMatrix PreviewPath2Screen(const ExportPreviewState& s, const PreviewJob& job);
// Job into an image of one copy, k = the copy's screen height + 1.
AIRealMatrix PreviewDrawArtMatrix(const ExportPreviewState& s, const PreviewJob& job, double k);
float PreviewSheet2ScreenSize(const AIRealMatrix& sheet2Screen, float length);

// The zoom buttons: 0 whole sheet, 1 sheet width, 2 object (all copies).
double PreviewZoomFor(int32_t button, const ExportPreviewState& s, const PreviewJob& job);
struct PreviewBarRange {
    bool enabled = true;
    float max = 0, small = 0, large = 0;
};
// After a zoom: the bar covers the sheet's largest length less the view's extent in points.
PreviewBarRange PreviewBarForZoom(int64_t pixels, double zoom);
// At the start and after a resize: from the view's size in pixels.
PreviewBarRange PreviewBarForPixels(int64_t pixels);

// The resize box's drag: the growth over the design size (never negative),
// the dialog's and the preview's new sizes.
struct PreviewResize {
    ADMPoint growth{};
    int32_t dialogWidth = 0, dialogHeight = 0;
    int64_t previewWidth = 0, previewHeight = 0;
};
PreviewResize PreviewResizeFor(const ADMRect& startRect, const ADMPoint& start, const ADMPoint& now, double scale);
// The preview size for a dialog of the given local size.
PreviewResize PreviewResizeForDialog(int32_t width, int32_t height, double scale);

// The display type a press at (x, y) of the tab strip chooses, or -1.
int16_t PreviewTabAt(const int32_t (&edges)[4], int32_t x, int32_t y, double scale);
// The laser's cut tab shows the job in the bed's corner at the view's top left.
void LaserCutTabOrigins(float sheetWidth, float sheetHeight, const AIRealRect& job, double& hOrigin, double& vOrigin);

// The dialog's side: the state reset before the layout is built, the
// procedures hooked and the first zoom after it.
void ResetPreview(PreviewFamily family);
// Restores the dialog's saved bounds (at least the design size) and lays the
// items out for its size.
void PreviewRestoreBounds(PreviewFamily family, ADMDialogRef dialog, const ADMRect& saved);
void InstallPreview(PreviewFamily family, ADMDialogRef dialog);
// Sends the zoom button the initial-view setting names.
void PreviewInitialZoom(PreviewFamily family, ADMDialogRef dialog);
// The job's sizes for the size displays.
PreviewJob PreviewJobOf(PreviewFamily family);
