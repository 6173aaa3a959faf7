// Sends one tile or pass: opens the port (or the output file), the job header
// the model, dialect, mark mode and options call for, the spool replay, the
// trailer, and closes the port. Not here: the replay itself (OutputEngine).
#pragma once

#include "plot/SortList.h"

#include <SPTypes.h>

#include <cstdint>

// list: the sort list of the pass, whose paths the spool holds.
int32_t PlotArt(const AIRealMatrix* matrix, const SortList& list);
// The same for a pass whose spool holds paths or not (paths: the list had some).
int32_t PlotArt(const AIRealMatrix* matrix, bool paths);
