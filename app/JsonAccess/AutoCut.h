// The "autoCut" and "longXDivitionCut" objects of a preset's plot options.
// Lengths in millimetres.
#pragma once

#include "JsonAccess/JsonMembers.h"

namespace JsonAccess::Data {

class AutoCut {
public:
    bool IsAutoCut = false;
    double AutoCutSize = 0;
    bool IsAutoCutDetailCut = false;

    static const ClassInfo<AutoCut>& JsonMembers();
};

class LongXDivitionCut {
public:
    bool IsLongXDivisionCut = false;
    double LongXDivDivisionLeng = 0;
    double LongXDivCrossCutLeng = 0;
    bool IsLongXDivOriginRenewal = false;
    double LongXDivWidthAdder = 0;

    static const ClassInfo<LongXDivitionCut>& JsonMembers();
};

}  // namespace JsonAccess::Data
