// The tiling's division lines and tiles as the plot dialog and the pipeline
// read them: which lines cut the layout, the edges and numbers of the tiles
// between them, the side their overlap lies on, and the bounds and marks of
// the tiles of the tile list. Lines are sheet positions (points) from the
// origin corner in the settings' line tables; the layout spans from its
// position to its far edges.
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

// False only when all four values of the mark are 0.
bool HaveTileMark(const AIDoubleRect& mark);
// The mark's square (TilMarkSize) from its corner towards its direction point.
void GetTileMarkRect(const AIDoubleRect& mark, AIRealRect& out);
// Tile entry n: its group's bounds, with marks on its frame and mark squares.
int32_t GetTileBounds(int32_t n, AIRealRect& out);
