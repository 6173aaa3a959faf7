// Member tables of the auto cut and the long-X division cut.
#include "JsonAccess/AutoCut.h"

namespace JsonAccess::Data {

// Built once, on the first call, and then handed out by reference. The texts are not tied to the
// members by the compiler: renaming a member leaves both texts as they are.
const ClassInfo<AutoCut>& AutoCut::JsonMembers() {
    static const ClassInfo<AutoCut> info = [] {
        ClassInfo<AutoCut> c;
        c.Add("IsAutoCut", "isAutoCut", &AutoCut::IsAutoCut)
            .Add("AutoCutSize", "autoCutSize", &AutoCut::AutoCutSize)
            .Add("IsAutoCutDetailCut", "isAutoCutDetailCut", &AutoCut::IsAutoCutDetailCut);
        c.KeepOthers(&AutoCut::OtherMembers);
        return c;
    }();
    return info;
}

// A separate table with its own static object, built independently of the one for AutoCut. The
// type is spelled Divition while the entries say Division; the texts must keep their spelling to
// match existing data.
const ClassInfo<LongXDivitionCut>& LongXDivitionCut::JsonMembers() {
    static const ClassInfo<LongXDivitionCut> info = [] {
        ClassInfo<LongXDivitionCut> c;
        c.Add("IsLongXDivisionCut", "isLongXDivisionCut", &LongXDivitionCut::IsLongXDivisionCut)
            .Add("LongXDivDivisionLeng", "longXDivDivisionLeng", &LongXDivitionCut::LongXDivDivisionLeng)
            .Add("LongXDivCrossCutLeng", "longXDivCrossCutLeng", &LongXDivitionCut::LongXDivCrossCutLeng)
            .Add("IsLongXDivOriginRenewal", "isLongXDivOriginRenewal", &LongXDivitionCut::IsLongXDivOriginRenewal)
            .Add("LongXDivWidthAdder", "longXDivWidthAdder", &LongXDivitionCut::LongXDivWidthAdder);
        // Each class names its own OtherMembers, so unlisted keys stay with the object they were
        // read from.
        c.KeepOthers(&LongXDivitionCut::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
