/*
 * Answers the tiling calls without tiling: cutting reports an error, discarding returns 0.
 */
#include "plotdialogs/TilingStandIns.h"

#include "plot/PlotNotInThisBuild.h"

int32_t SeparateTileImage() { return PlotNotInThisBuild("tiling"); }
int32_t DisposeTile() { return 0; }
