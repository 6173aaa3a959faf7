// The cut-condition type names and the lookup by name.
#include "core/ConditionTypes.h"

#include <cstring>

// The position is the type number, so the order must follow the enum: index 15 is "KTWPType", and
// kKTWPType is 15.
const char* const kConditionTypeKeys[kConditionTypeKeyCount] = {
    "VRType",    "KTType",   "KT6CutType", "KT6PType", "PZNType", "VR4Type",  "VRHSType", "KTJType",    "EVRHSType",
    "VRHS4Type", "KT48Type", "BOSWType",   "BOFQType", "DKTType", "VRNBType", "KTWPType", "KTWCutType",
};

// The match is exact, including upper and lower case.
int ConditionTypeFromKey(const char* key) {
    if (!key) return -1;
    for (int i = 0; i < kConditionTypeKeyCount; ++i)
        if (std::strcmp(kConditionTypeKeys[i], key) == 0) return i;
    return -1;
}
