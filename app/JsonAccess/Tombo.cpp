// Member table of the registration-mark settings.
#include "JsonAccess/Tombo.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// The table is built on the first call and shared by later ones. The static local is initialised
// once even with several threads calling, and the returned reference stays valid until the process
// ends.
const ClassInfo<Tombo>& Tombo::JsonMembers() {
    static const ClassInfo<Tombo> info = [] {
        ClassInfo<Tombo> c;
        // An entry ties a member's name and its camelCase key to a pointer to the member. The enum
        // members also pass a converter, while the bool, string and double members go without one.
        // A new member needs its own entry here, or the table does not know it.
        c.Add("IsTomboMode", "isTomboMode", &Tombo::IsTomboMode)
            .Add("TomboDetectionType", "tomboDetectionType", &Tombo::TomboDetectionType,
                 TomboDetectionTypeJsonConverter{})
            .Add("TomboLayerName", "tomboLayerName", &Tombo::TomboLayerName)
            .Add("IsTomboSizeAdjust", "isTomboSizeAdjust", &Tombo::IsTomboSizeAdjust)
            .Add("IsPatternTombo", "isPatternTombo", &Tombo::IsPatternTombo)
            .Add("TomboRepeatType", "tomboRepeatType", &Tombo::TomboRepeatType, TomboRepeatTypeJsonConverter{})
            .Add("TomboFirstSearchPos", "tomboFirstSearchPos", &Tombo::TomboFirstSearchPos,
                 TomboSearchPosJsonConverter{})
            .Add("TomboContSearchPos", "tomboContSearchPos", &Tombo::TomboContSearchPos, TomboSearchPosJsonConverter{})
            .Add("TeachingSearchPos", "teachingSearchPos", &Tombo::TeachingSearchPos, TomboSearchPosJsonConverter{})
            .Add("IsReverseCut", "isReverseCut", &Tombo::IsReverseCut)
            .Add("ReverseCutMethod", "reverseCutMethod", &Tombo::ReverseCutMethod, ReverseCutMethodJsonConverter{})
            .Add("IsMultiCopyReverseCut", "isMultiCopyReverseCut", &Tombo::IsMultiCopyReverseCut)
            .Add("IsTomboEdgeMode", "isTomboEdgeMode", &Tombo::IsTomboEdgeMode)
            .Add("TomboEdgeCornerType", "tomboEdgeCornerType", &Tombo::TomboEdgeCornerType,
                 EdgeCornerTypeJsonConverter{})
            .Add("TomboEdgeProcType", "tomboEdgeProcType", &Tombo::TomboEdgeProcType, EdgeProcTypeJsonConverter{})
            .Add("TeachingOffset", "teachingOffset", &Tombo::TeachingOffset)
            .Add("IsTeachingAllFirst", "isTeachingAllFirst", &Tombo::IsTeachingAllFirst);
        // Names the member that takes the keys no entry above claims. A key given its own entry
        // later is no longer one of those.
        c.KeepOthers(&Tombo::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
