// The plot dialog's art view: the sheet, every copy of the artwork through
// the host's draw-art service, frames, marks and the layout rectangle, drawn
// into one offscreen image and copied into the item at once; its zoom,
// scroll and tools; the rulers and tab strips around it.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/ViewDrawing.h"

#include <SPTypes.h>

#include <cstdint>

// Rectangles of the view in pixels. Kept in 32 bits: at high zoom on a long
// sheet 16-bit coordinates wrap around; drawing saturates instead.
struct ArtViewRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ArtViewState {
    ArtViewRect ObjectScreenRect;  // the whole layout, written by each redraw
    bool DragRectShown = false;
    ArtViewRect DragRect;
    int32_t DisplayTabEdges[3] = {};
    int32_t OptionTabEdges[4] = {};
    int32_t SeparationTabEdges[4] = {};
};
extern ArtViewState gArtView;

// Rendering.
void MakeOffscreen(ADMDrawerRef drawer);
void MakeOffscreenForNormal(ADMDrawerRef drawer);
// The tile list's view: the switched-on tiles stacked along the sheet.
void MakeOffscreenForTile(ADMDrawerRef drawer);
void DrawTileMark(ADMDrawerRef drawer);
int32_t DrawArt(const AIRealMatrix& m, double stepX, double stepY, void* port);
int32_t ChangePathStyle(int32_t index, float lineWidth);
int32_t ResetPathStyle(int32_t index);
void DrawPatternRect(ADMDrawerRef drawer, const ArtViewRect& r, int32_t dash);
void GetObjectScreenBounds(const AIRealRect& art, ArtViewRect& out);
void MarkDraw(ADMDrawerRef drawer, const ArtViewRect& frame);
// The placed art's origin and size into the plot dialog's boxes.
void ShowPlacedValues();
// Mark mode's aids: the four teaching points, the designated-layer mark, the
// separated mark area to be cut (its number and a red outline).
void DrawTeachingImage(ADMDrawerRef drawer, const AIRealPoint& point);
void TeachingLineDraw(ADMDrawerRef drawer);
void DesignatedLayerCircleDraw(ADMDrawerRef drawer);
void SeparatedAreaDraw(ADMDrawerRef drawer);
// Tile setup: the division lines with their overlap bands, tile numbers and sizes.
void TilingLineDraw(ADMDrawerRef drawer);
// Whether a point lies on a division line (dir 1 vertical, 0 horizontal);
// the line's index is then TilLineIndex().
bool IsInTilLine(int32_t dir, const ADMPoint& p);
int32_t TilLineIndex();

// Drawing procedures of the dialog's items.
void ArtDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void ArtViewFrameDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void OptionTabDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void SeparationTabDrawProc(ADMItemRef item, ADMDrawerRef drawer);
void RulerDrawProc(ADMItemRef item, ADMDrawerRef drawer);

// Navigation.
void ToolRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ZoomSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ScrollbarNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void RulerNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
ADMBoolean ArtViewTrackProc(ADMItemRef item, ADMTrackerRef tracker);
// The zoom factor after a zoom in (in = true) or out from `scale` by the zoom
// list; the factor itself when no entry lies beyond it.
double ZoomListStep(double scale, bool in);
void SetUpScrollbars();
void WriteScrollPosition(double x, double y);

// Editing with the arrow tool.
void ArrowTracker(ADMItemRef item, ADMTrackerRef tracker);
void LimitCheck2(int32_t id);
// The zone kind under a point of the view, as seen on the screen (0 to 8, 11).
int16_t ArrowZoneKind(int32_t x, int32_t y);
// The kind relative to the plotter's origin corner.
int16_t TranslateZoneKind(int16_t kind);

// Editing with the direct-selection tool: picking pieces of the artwork (the
// hit flags of the separation tables) and moving them in the document.
void DirectArrowTracker(ADMItemRef item, ADMTrackerRef tracker);
// A point of the view in document coordinates; 1 when the view's matrix has no inverse.
int32_t Screen2PathPoint(const ADMPoint& p, AIRealPoint& out);
// The first piece of the shown list whose bounds hold the tool's press point.
int32_t GetHitArt(bool& found, AIArtHandle& art, bool& alreadyHit);
void ResetHitInfo();
void SetHit(AIArtHandle art);
void SetHitInfo(AIArtHandle art);
int32_t SetHitArtByRange(const AIRealRect& range);
int32_t MoveLimitCheck(const AIRealPoint& offset);
int32_t MoveArt(const AIRealPoint& offset);

// The drawing procedures and the navigation hooked to the dialog's items.
void SetArtViewProcs();
