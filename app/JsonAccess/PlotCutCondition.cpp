// Member table of the plot cut condition.
#include "JsonAccess/PlotCutCondition.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// The table is built on the first call and shared by all later ones. The lambda fills a local
// object completely before the static is initialised from it, so no caller, on whatever thread,
// sees a half-filled table.
const ClassInfo<PlotCutCondition>& PlotCutCondition::JsonMembers() {
    static const ClassInfo<PlotCutCondition> info = [] {
        ClassInfo<PlotCutCondition> c;
        // Each entry ties a member to its key in the file. The second string is the file format:
        // changing it would stop existing presets from matching, while the C++ member can be
        // renamed freely. The enumeration passes a converter so that an integer outside 0..2 is
        // replaced by a fallback.
        c.Add("CutConditionType", "cutConditionType", &PlotCutCondition::CutConditionType,
              CutConditionSetTypeJsonConverter{})
            .Add("CutConditionName", "cutConditionName", &PlotCutCondition::CutConditionName)
            .Add("CutConditionTool", "cutConditionTool", &PlotCutCondition::CutConditionTool)
            .Add("CutConditionSpeed", "cutConditionSpeed", &PlotCutCondition::CutConditionSpeed)
            .Add("CutConditionPress", "cutConditionPress", &PlotCutCondition::CutConditionPress)
            .Add("CutConditionOffset", "cutConditionOffset", &PlotCutCondition::CutConditionOffset)
            .Add("LaserSpeed", "laserSpeed", &PlotCutCondition::LaserSpeed)
            .Add("LaserPower", "laserPower", &PlotCutCondition::LaserPower)
            .Add("LaserFreq", "laserFreq", &PlotCutCondition::LaserFreq)
            .Add("LaserDpi", "laserDpi", &PlotCutCondition::LaserDpi)
            .Add("IsSetSpeed", "isSetSpeed", &PlotCutCondition::IsSetSpeed)
            .Add("IsSetPress", "isSetPress", &PlotCutCondition::IsSetPress)
            .Add("IsSetOffset", "isSetOffset", &PlotCutCondition::IsSetOffset)
            .Add("IdCutOutputFormat", "idCutOutputFormat", &PlotCutCondition::IdCutOutputFormat,
                 IdCutOutputFormatJsonConverter{})
            .Add("IdCutHotFolder", "idCutHotFolder", &PlotCutCondition::IdCutHotFolder);
        // OtherMembers has no key of its own; this call names it as the place for keys that match
        // no entry above.
        c.KeepOthers(&PlotCutCondition::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
