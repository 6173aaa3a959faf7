// Functions of the plot pipeline whose owners come later. Each does exactly
// what its owner will do for a plain job (one pass, no registration marks,
// no coating, file output) and refuses every other setting with
// kQVNotInThisVersionErr, so a job never writes wrong bytes silently.
// Defined in PlotNotInThisBuild.cpp; delete a declaration with its stand-in.
#pragma once

#include "conditions/CutConditionDB.h"
#include "plot/SortList.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <string>

// The code and message of a refused setting (also printed on stderr).
int32_t PlotNotInThisBuild(const char* feature);

// Hatching of coating models.
int32_t ConvertGroupToKIF(AIArtHandle group, int32_t* documentIndex);

// Tile marks.
int32_t WriteTileMarkCommand(const AIRealMatrix* matrix, int16_t dialect);

// Registration-mark commands.
int32_t TrotecProcessManualTomboSerch(AIRealPoint* p0, AIRealPoint* p1, AIRealPoint* p2);

// The port layer, the device queries and the coating unit live in their own files.
#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "plot/ports/PortLayer.h"

// Plot dialog services.
#include "plotdialogs/SizeArithmetic.h"
