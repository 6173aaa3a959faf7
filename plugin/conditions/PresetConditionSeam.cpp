// The condition database as the preset exchange sees it (see the header).
#include "conditions/PresetConditionSeam.h"

#include "entry/Exception.h"
#include "entry/Globals.h"
#include "conditions/ModelInformation.h"
#include "plot/PlotNotInThisBuild.h"

#include <cstdio>
#include <cstring>

int16_t PresetConditionType() { return static_cast<int16_t>(GetCutConditionType()); }

int32_t PresetMachineConditionName(std::string& name) {
    name.clear();
    const int16_t type = PresetConditionType();
    if (!g || type < 0 || type >= kConditionTypeKeyCount) return kQVUnknownErr;
    for (const auto& pair : g->ModelTypeTable) {
        if (pair.TypeName[0] == '\0') break;
        if (std::strcmp(pair.TypeName, kConditionTypeKeys[type]) == 0) {
            name = pair.ConditionName;
            break;
        }
    }
    return name.empty() ? kQVUnknownErr : 0;
}

// Until the condition database is in this build: no document to load, no
// condition names and no favourite file, said once on the standard error
// stream. The preset application then offers no cut conditions.
int32_t PresetLoadConditionDocument() {
    static bool said = false;
    if (!said) std::fprintf(stderr, "Trevani: the cut-condition database is not in this build; no conditions are handed over\n");
    said = true;
    return 0;
}
int32_t PresetConditionNames(std::vector<std::string>& names) {
    names.clear();
    return 0;
}
int32_t PresetFavoriteFileExists(bool& exists) {
    exists = false;
    return 0;
}
int32_t PresetReadFavorites(std::vector<PresetFavoriteRow> (&lists)[4]) {
    for (auto& l : lists) l.clear();
    return 0;
}
