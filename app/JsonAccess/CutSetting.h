// The "cutSetting" object (layout of a preset) with its "tiling" and "tombo" objects.
// Lengths in millimetres, magnifications in percent.
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/Tombo.h"

#include <memory>
#include <vector>

namespace JsonAccess::Data {

// Carried unchanged by the application; only the plug-in sets and applies it.
class Tiling {
  public:
    bool IsTiling = false;
    bool IsTileAllSelected = true;
    double TileAllWidth = 0;
    double TileAllHeight = 0;
    std::shared_ptr<std::vector<double>> TileLineWidthTbl;  // line positions, kept at the length read
    std::shared_ptr<std::vector<double>> TileLineHeightTbl;
    bool TileShowSize = false;
    double TileOverlap = 0;
    Common::TileBuildOrder TileBuildOrder = Common::TileBuildOrder::Order0;
    bool IsTileMark = false;
    double TileMarkSize = 0;
    double TileCutMargin = 0;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<Tiling>& JsonMembers();
};

class CutSetting {
  public:
    bool IsSetCutSetting = true;
    double WidthOffset = 0;
    double HeightOffset = 0;
    double WidthMagnification = 100;
    double HeightMagnification = 100;
    bool UnLockRatioCheck = false;
    double WidthCopyCount = 1;
    double HeightCopyCount = 1;
    double WidthCopyMargin = 10;
    double HeightCopyMargin = 10;
    Common::Rotate Rotate = Common::Rotate::R0;
    Common::Move Move = Common::Move::None;
    bool IsFit = false;
    bool IsMirror = false;
    bool IsOriginLock = true;
    bool IsFrame = false;
    double WidthFrameMargin = 0;
    double HeightFrameMargin = 0;
    bool IsCenterMark = false;
    bool IsCornerMark = false;
    double MarkSize = 10;
    std::shared_ptr<Data::Tiling> Tiling;
    std::shared_ptr<Data::Tombo> Tombo;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<CutSetting>& JsonMembers();
};

}  // namespace JsonAccess::Data
