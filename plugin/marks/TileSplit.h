// Splitting the collected artwork into tiles for the tile list, and the
// pieces of it the plot dialog and its tests reach. Not here: the tile
// geometry (plot/TileLines.h), freeing the tiles (DisposeTile, plot/ArtControl.h).
#pragma once

#include "plot/TileLines.h"

#include <AIArt.h>

#include <cstdint>

// Splits the switched-on entries of the separation table into one group per
// tile on a tile layer of their own and fills the tile table; 0 on success.
// 28694 for an open path, 28703 when no tile received a piece, 28695 when the
// plot dialog's work layer went away; after any failure the user's layers are
// editable again and no tile is left.
int32_t SeparateTileImage();
// The frame as a closed path without paint, on top of the current layer.
int32_t CreateDividePath(const TileFrameInfo& frame, AIArtHandle* art);
// The art lies within the frame's bounds (grown by 0.1 pt) and in none of its notch squares.
bool IsInsidePath(AIArtHandle art, const TileFrameInfo& frame);
// Runs the host's knife command on the selection.
int32_t MenuExecute();
// Every editable layer but the work layers is tagged and made not editable; and back.
int32_t LockAllLayer();
int32_t UnlockAllLayer();
// The selected art as a list made with SetMemory; the caller frees it.
int32_t GetSelectedPathAll(AIArtHandle** list, int32_t* count);
