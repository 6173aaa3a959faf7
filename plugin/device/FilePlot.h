// The file plot menu command: a ready file sent to the plotter unchanged.
#pragma once

#include <cstdint>

int32_t FilePlot();
