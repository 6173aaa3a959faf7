// The tiling's division lines as the art view reads them: which lines cut
// the layout, the edges and numbers of the tiles between them and the side
// their overlap lies on. Lines are sheet positions (points) from the origin
// corner in the settings' line tables; the layout spans from its position to
// its far edges.
#pragma once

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
