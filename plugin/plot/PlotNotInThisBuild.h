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

// The port layer, the device queries and the coating unit live in their own files.
#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "plot/ports/PortLayer.h"

// Plot dialog services.
#include "plotdialogs/SizeArithmetic.h"
