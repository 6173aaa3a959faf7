// The cut preview ("Trevani Cut Preview Dialog", 16072): the tool path the
// plotter would follow for the current settings, read back from the plot
// job's preview output (the same command stream a plot would send, in cut
// order), drawn with its direction, start and end points, tool-up moves,
// flute runs and V-cut marks, and played back over time by a timer.
// Nothing is sent and no plot file is kept: the preview output lives in the
// temporary folder only while it is read.
// The dialog and its data are in CutPreview.cpp, the reading of the preview
// output in PreviewSpoolImport.cpp, drawing and simulation in CutPreviewDraw.cpp.
#pragma once

#include "toolkit/ADMSuites.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kCutPreviewDialogResource = 16072;
inline constexpr int16_t kCutPreviewLayout = 14;

// One path of the preview output, in document points (y up).
struct PreviewPath {
    std::vector<AIRealPoint> points;
    // Per point from the second on: the segment ending there is in a flute run.
    std::vector<uint8_t> fluteRun;
    bool closed = false;
    int32_t vCutKind = 0;  // 0 none, 1 single left, 2 single right, 3 double or triple
    bool fluteCut = false;
};

// Reads the command text of the preview output (ZRL dialects: PU/PD, the
// V-cut lines VA, the flute state FL and the V-cut type VT) into paths.
// stepMillimetres converts plotter units to points.
std::vector<PreviewPath> ImportPreviewSpool(const std::string& text, double stepMillimetres);

// One drawable piece of a path, in preview-area pixels.
struct PathElement {
    int64_t pointCount = 0;
    std::vector<ADMPoint> points;
    uint8_t clockwise = 0;
    int32_t vCutKind = 0;
    int32_t flute = 0;
    int32_t piece = 0;  // 0 whole path; flute pieces: 1 first, 2 middle, 3 last, 4 only
};

// A 2-D affine map (h' = a h + c v + tx, v' = b h + d v + ty).
struct PreviewMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct CutPreviewState {
    std::vector<PreviewPath> previewPaths, originalPaths;  // the two imports
    std::vector<PathElement> previewData, originalData;    // their screen polygons
    float previewLength = 0;
    float previewLimit = 0;
    ADMTimerRef timer = nullptr;
    ADMDialogRef dialog = nullptr;
};
extern CutPreviewState gCutPreview;

// Runs the preview for the current plot settings; 0 or an error code.
int32_t CutPreview(ADMDialogRef parent);
// Runs the plot job in preview mode (kind 0 the tool path, 1 the original
// outline) and reads its output back into paths.
int32_t CreatePreviewArt(int32_t kind, std::vector<PreviewPath>& paths);

ADMErr CutPreviewDlgInitProc(ADMDialogRef dialog);
int32_t CreatePreviewData(const ADMRect& previewArea);
int32_t MakeCPPath2ScreenMatrix(const std::vector<PreviewPath>& preview, const std::vector<PreviewPath>& original,
                                PreviewMatrix& matrix, const ADMRect& previewArea);
int32_t CreatePolygonData(std::vector<PathElement>& vector, const std::vector<PreviewPath>& paths,
                          const PreviewMatrix& matrix);
void DisposePreviewData(std::vector<PathElement>& vector);
float PreviewDataLength(const std::vector<PathElement>& vector);

void CPDummyNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPCloseNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPPreviewNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPDrawingParamsNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPDrawingColorsNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
ADMBoolean CPDrawingColorsTrackProc(ADMItemRef item, ADMTrackerRef tracker);

// Drawing and simulation.
void CPPreviewDrawProc(ADMItemRef item, ADMDrawerRef drawer);
int32_t DrawPreviewArt(int32_t kind, ADMDrawerRef drawer, const std::vector<PathElement>& vector);
void CPDrawingColorsDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void CPSimulationButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPRateEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CPSliderNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
ADMBoolean CPSliderTrackProc(ADMItemRef item, ADMTrackerRef tracker);
ADMBoolean CPTimerProc(ADMItemRef item, ADMTimerRef timer);
void CPTimerAbortProc(ADMItemRef item, ADMTimerRef timer, ADMActionMask action);
// Whether start/end marks and tool-up moves of ordinary paths give way to the flute runs.
bool IsFluteSuppression();
