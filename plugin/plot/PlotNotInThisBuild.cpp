// Stand-ins for the later parts of the plot pipeline. Each does what its owner
// will do for a plain job and refuses any setting it cannot serve yet.
#include "plot/PlotNotInThisBuild.h"

#include "conditions/ConditionDocuments.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "core/SettingPredicates.h"
#include "plot/SortList.h"
#include "plot/SpoolFile.h"

#include <AITag.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int32_t PlotNotInThisBuild(const char* feature) {
    std::fprintf(stderr, "trevani: %s is not available in this build\n", feature);
    // The plotter may well have it; this version does not.
    return kQVNotInThisVersionErr;
}
