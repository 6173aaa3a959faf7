// The "tombo" object: registration-mark settings of a preset's layout.
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

#include <optional>
#include <string>

namespace JsonAccess::Data {

class Tombo {
  public:
    bool IsTomboMode = false;
    Common::TomboDetectionType TomboDetectionType = Common::TomboDetectionType::Unset;
    std::optional<std::string> TomboLayerName{""};
    bool IsTomboSizeAdjust = true;
    bool IsPatternTombo = false;
    Common::TomboRepeatType TomboRepeatType = Common::TomboRepeatType::Multi;
    Common::TomboSearchPos TomboFirstSearchPos = Common::TomboSearchPos::None;
    Common::TomboSearchPos TomboContSearchPos = Common::TomboSearchPos::None;
    Common::TomboSearchPos TeachingSearchPos = Common::TomboSearchPos::None;
    // The reverse-cut block: carried unchanged by the application.
    bool IsReverseCut = false;
    Common::ReverseCutMethod ReverseCutMethod = Common::ReverseCutMethod::None;
    bool IsMultiCopyReverseCut = false;
    bool IsTomboEdgeMode = false;
    Common::EdgeCornerType TomboEdgeCornerType = Common::EdgeCornerType::Unset;
    Common::EdgeProcType TomboEdgeProcType = Common::EdgeProcType::Unset;
    double TeachingOffset = 0;  // mm
    bool IsTeachingAllFirst = false;

    // Keys without a member, kept as read and written back: among them the plug-in's
    // "mediaFlipType" of the reverse-cut block.
    Json OtherMembers;

    static const ClassInfo<Tombo>& JsonMembers();
};

}  // namespace JsonAccess::Data
