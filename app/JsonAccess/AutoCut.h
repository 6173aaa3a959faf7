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

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<AutoCut>& JsonMembers();
};

class LongXDivitionCut {
  public:
    bool IsLongXDivisionCut = false;
    double LongXDivDivisionLeng = 0;
    double LongXDivCrossCutLeng = 0;
    bool IsLongXDivOriginRenewal = false;
    double LongXDivWidthAdder = 0;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<LongXDivitionCut>& JsonMembers();
};

}  // namespace JsonAccess::Data
