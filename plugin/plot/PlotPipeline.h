// The services the plot pipeline's steps share: conditions, sort lists, the
// port layer, the device queries and the plot dialog's size arithmetic.
#pragma once

#include "conditions/CutConditionDB.h"
#include "plot/SortList.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <string>

#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "ports/PortLayer.h"

// Plot dialog services.
#include "plot/SizeArithmetic.h"
