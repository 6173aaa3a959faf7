/*
 * Prints a note to stderr the first time only, and returns 1 on each call.
 */
#include "plotdialogs/PlotParamDialogStandIn.h"

#include <cstdio>

int32_t RunPlotParamDialogStandIn() {
    static bool said = false;
    if (!said) std::fprintf(stderr, "Trevani: the plot parameter dialog: not in this build, plotting with the current settings\n");
    said = true;
    return 1;
}
