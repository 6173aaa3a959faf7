// The small state of the running plot job that the stages of the pipeline
// read and set: the options the plot dialogs set for a job, the work layer,
// the plotter origin, the tile flags and the sheet size. Not here: running
// the job (PlotJob), its progress window (PlotProgress) or the sort list,
// which the job owns and hands to its stages.
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <string>

// Options a caller sets for the duration of one job. The plot dialogs own
// them; the settings block has no place for them yet.
struct PlotJobOptions {
    bool FileOutput = false;                  // bytes go to a file instead of a port
    bool CutPreview = false;                  // the cut preview makes its spool
    bool CutRangeCheck = false;               // the cut range is being computed
    bool IDCutOutput = false;                 // the ID-cut output is running
    bool UnprocessedPreview = false;          // paths without tool offsets
    int32_t WidthCopyCount = 1;               // copies across
    int32_t HeightCopyCount = 1;              // copies down
    float SheetWidth = 0, SheetHeight = 0;    // points; 0 takes the initial sheet
    float ObjectWidth = 0, ObjectHeight = 0;  // placed artwork on the sheet, points; 0: from the art
    AIRealRect TomboArea{};                   // registration-mark area, points
    std::string OutputPath;                   // preview output file of the last job
    // Top and bottom of the ID-cut output's bounds (points); the auto cut follows them.
    float IDCutBoundsTop = 0, IDCutBoundsBottom = 0;
    // Cut-range box grown by the cut-range replay (plotter units).
    bool CutRangeValid = false;
    float CutRangeMinX = 0, CutRangeMinY = 0, CutRangeMaxX = 0, CutRangeMaxY = 0;
};
extern PlotJobOptions gPlotJob;

void SetTileFirst(uint8_t flag);
void SetTileLast(uint8_t flag);
uint8_t IsTileFirst();
uint8_t IsTileLast();
void SetPlotterOrigin(const AIRealPoint& point);
float GetPlotterOriginH();
float GetPlotterOriginV();
AIRealPoint GetPlotterOrigin();

// The temporary layer of the running job (null outside a job).
AILayerHandle GetWorkLayer();
// For callers that collect outside a job (tests, tools).
void SetWorkLayer(AILayerHandle layer);
float GetTileFeedSize();
void SetTileFeedSize(float size);

// Sheet size of the job in points (the read or initial sheet).
// Whether art placed at (left, bottom) with this size leaves the sheet on any
// side; art that touches an edge (within 0.01 pt) is on it.
bool IsArtOffSheet(float left, float bottom, float width, float height, float sheetWidth, float sheetHeight);
float GetSheetWidth();
float GetSheetHeight();
