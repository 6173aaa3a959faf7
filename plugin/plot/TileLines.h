// The tiling's division lines and tiles as the plot dialog and the pipeline
// read them: which lines cut the layout, the edges and numbers of the tiles
// between them, the side their overlap lies on, each tile's frame with its
// overlap and its corner marks, and the bounds and marks of the tiles of the
// tile list. Lines are sheet positions (points) from the origin corner in the
// settings' line tables; the layout spans from its position to its far edges.
// Not here: splitting the artwork into tiles (marks/TileSplit.h).
#pragma once

#include "plot/ArtControl.h"

#include <SPTypes.h>

#include <cstdint>

// dir 1: vertical line n (along x), 0: horizontal line n (along y); n 0 to 19.
bool IsValidTileLine(int32_t dir, int32_t n);
int32_t ValidTileLineCount(int32_t dir);
// The smallest line above v, or the layout's far edge when there is none or it is nearer.
float GetNextTileLine(int32_t dir, float v);
// The 1-based number of the tile in column col and row row (each -1 to 19).
int32_t GetTileNumber(int32_t col, int32_t row);
// Signed overlaps: positive puts the band on the far side of a tile.
void GetOverlap(float* ox, float* oy, bool* xPositive, bool* yPositive);
float TileLine(int32_t dir, int32_t n);
// Column (row) n, the band from line n (the sheet origin for n = -1) to the next, meets the layout.
bool IsValidTileLine2(int32_t dir, int32_t n);
// Every line at (i + 1) times the one tile size, for equal tiles.
void MakeTileLineAll(float width, float height);

// A tile's outline with its overlap, in sheet points: 4, 6 or 8 corners, the
// places after the last repeating it.
struct TileFrameInfo {
    AIRealPoint point[10];
};
// The frame and marks of the tile in column col and row row (each -1 to 19);
// the marks are in document coordinates. Raises conversion errors.
void GetTileFrame(int32_t col, int32_t row, TileFrameInfo& frame, TileMarkInfo& marks);
// The overlap squares cut out of the frame computed last, sheet points,
// each from the tile corner to the point diagonally opposite.
int32_t FrameCornerCount();
const AIRealRect& FrameCorner(int32_t i);

// False only when all four values of the mark are 0.
bool HaveTileMark(const AIDoubleRect& mark);
// The mark's square (TilMarkSize) from its corner towards its direction point.
void GetTileMarkRect(const AIDoubleRect& mark, AIRealRect& out);
// Tile entry n: its group's bounds, with marks on its frame and mark squares.
int32_t GetTileBounds(int32_t n, AIRealRect& out);
