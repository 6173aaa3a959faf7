// The tiling tool's work that the plot dialog's tiling page reaches: cutting
// the artwork into tiles and discarding them. The tiling tool is not in this
// build; its owner deletes these when the real functions land.
#pragma once

#include <cstdint>

// Says so on stderr and returns kQVFunctionNotSupportErr: no tiles are made.
int32_t SeparateTileImage();
// No tiles are ever made here, so there is nothing to discard.
int32_t DisposeTile();
