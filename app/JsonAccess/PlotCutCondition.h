// The "plotCutCondition" object of a preset: carried unchanged by the application.
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

#include <optional>
#include <string>

namespace JsonAccess::Data {

class PlotCutCondition {
  public:
    Common::CutConditionSetType CutConditionType = Common::CutConditionSetType::Plotter;
    std::optional<std::string> CutConditionName{""};
    std::optional<std::string> CutConditionTool{""};
    double CutConditionSpeed = 0;
    double CutConditionPress = 0;
    double CutConditionOffset = 0;
    double LaserSpeed = 0;
    double LaserPower = 0;
    double LaserFreq = 0;
    std::optional<std::string> LaserDpi{""};
    bool IsSetSpeed = false;
    bool IsSetPress = false;
    bool IsSetOffset = false;
    Common::IdCutOutputFormat IdCutOutputFormat = Common::IdCutOutputFormat::EPS;
    std::optional<std::string> IdCutHotFolder{""};

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PlotCutCondition>& JsonMembers();
};

}  // namespace JsonAccess::Data
