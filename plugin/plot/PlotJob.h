// The plot job driver: one job from its checks to the last byte sent, tile by
// tile or pass by pass, and the small job state the rest of the pipeline
// reads while a job runs (work layer, plotter origin, tile flags, the
// options the plot dialogs set for the job). Not here: collecting, sorting,
// writing and sending a pass (PassCollection, ArtSort, SpoolFile, JobSend).
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <string>

// Options a caller sets for the duration of one job. The plot dialogs own
// them; the settings block has no place for them yet.
struct PlotJobOptions {
  bool FileOutput = false;          // bytes go to a file instead of a port
  bool CutPreview = false;          // the cut preview makes its spool
  bool CutRangeCheck = false;       // the cut range is being computed
  bool IDCutOutput = false;         // the ID-cut output is running
  bool UnprocessedPreview = false;  // paths without tool offsets
  int32_t WidthCopyCount = 1;       // copies across
  int32_t HeightCopyCount = 1;      // copies down
  float SheetWidth = 0, SheetHeight = 0;  // points; 0 takes the initial sheet
  float ObjectWidth = 0, ObjectHeight = 0;  // placed artwork on the sheet, points; 0: from the art
  AIRealRect TomboArea{};           // registration-mark area, points
  std::string OutputPath;           // preview output file of the last job
  // Cut-range box grown by the cut-range replay (plotter units).
  bool CutRangeValid = false;
  float CutRangeMinX = 0, CutRangeMinY = 0, CutRangeMaxX = 0, CutRangeMaxY = 0;
};
extern PlotJobOptions gPlotJob;

// Runs one plot job; 0 or a plug-in error code (28679 when cancelled).
int32_t PlotProc(void* dialog);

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

// Sheet size of the job in points (the read or initial sheet).
// Whether art placed at (left, bottom) with this size leaves the sheet on any
// side; art that touches an edge (within 0.01 pt) is on it.
bool IsArtOffSheet(float left, float bottom, float width, float height, float sheetWidth, float sheetHeight);
float GetSheetWidth();
float GetSheetHeight();

// Progress window of the pipeline. The text is the tag's language text used
// as a format for the integer values when it holds exactly that many "%d"
// conversions, else the tag text followed by the values.
void PlotProgressText(const char* tag, int32_t count, const int32_t* values);
// A text shown past PlotProgressText: its next call sends its text again
// even when tag and values did not change.
void PlotProgressTextShownElsewhere();
void PlotProgressUpdate(int32_t current, int32_t maximum);
bool PlotProgressCancelled();
void PlotProgressClose();
