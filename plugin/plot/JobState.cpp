// The running job's state, held here so that every stage reads it without
// reaching up into the job driver.
#include "plot/JobState.h"

#include "core/Globals.h"
#include "ports/PortLayer.h"

// Holds the running job's options, work layer, plotter origin, tile flags and feed size as
// file-level variables, reached through plain getters and setters with no locking. The sheet size
// is the one derived value: the job's own size wins, and the initial size in g stands in for it.
PlotJobOptions gPlotJob;

namespace {

AILayerHandle sWorkLayer = nullptr;
AIRealPoint sPlotterOrigin{0, 0};
uint8_t sTileFirst = 1, sTileLast = 1;
float sTileFeedSize = 0;

// Runs at static initialization to register a callback; the comma expression yields true so that a
// constant can hold it. The lambda reads FileOutput at each call, so a later change of the option
// is seen.
[[maybe_unused]] const bool sTellsThePorts = (SetFileOutputCheck([] { return gPlotJob.FileOutput; }), true);

}  // namespace

void SetTileFirst(uint8_t flag) { sTileFirst = flag; }
void SetTileLast(uint8_t flag) { sTileLast = flag; }
uint8_t IsTileFirst() { return sTileFirst; }
uint8_t IsTileLast() { return sTileLast; }
void SetPlotterOrigin(const AIRealPoint& point) { sPlotterOrigin = point; }
float GetPlotterOriginH() { return static_cast<float>(sPlotterOrigin.h); }
float GetPlotterOriginV() { return static_cast<float>(sPlotterOrigin.v); }
AIRealPoint GetPlotterOrigin() { return sPlotterOrigin; }
AILayerHandle GetWorkLayer() { return sWorkLayer; }
void SetWorkLayer(AILayerHandle layer) { sWorkLayer = layer; }
float GetTileFeedSize() { return sTileFeedSize; }
void SetTileFeedSize(float size) { sTileFeedSize = size; }

bool IsArtOffSheet(float left, float bottom, float width, float height, float sheetWidth, float sheetHeight) {
    // Sums in single precision, compared with the sheet plus 0.01 pt in double.
    const float right = left + width;
    const float top = bottom + height;
    return static_cast<double>(right) > static_cast<double>(sheetWidth) + 0.01 ||
           static_cast<double>(top) > static_cast<double>(sheetHeight) + 0.01 || left < 0 || bottom < 0;
}

float GetSheetWidth() {
    // Width and height fall back separately, so a job may set just one of them; without g the
    // result is 0.
    if (gPlotJob.SheetWidth > 0) return gPlotJob.SheetWidth;
    return g != nullptr ? g->InitSheetWidth : 0;
}

float GetSheetHeight() {
    if (gPlotJob.SheetHeight > 0) return gPlotJob.SheetHeight;
    return g != nullptr ? g->InitSheetHeight : 0;
}
