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
    return kQVFunctionNotSupportErr;
}

int32_t ChangeBothSidesCutData(const AIRealMatrix*, const SortList& list) {
    if (!IsStateAvailableBothSideCut()) return 0;
    // Only closed paths whose condition asks for it get a both-sides cut; the
    // inside and outside tags it would set are read by nothing else.
    const int16_t type = GetCutConditionType();
    for (const SortData& record : list) {
        if (record.conditionName == nullptr) continue;
        AIBoolean closed = false;
        if (sAIPath->GetPathClosed(record.art, &closed) != kNoErr || !closed) continue;
        bool available = false;
        const int32_t n = GetIndexFromCutConditionName(type, record.conditionName);
        // A condition without the item does not ask for it.
        GetDivideConditionItemValue(type, n, 0, 18, &available, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (available) return PlotNotInThisBuild("both-sides cut");
    }
    return 0;
}
