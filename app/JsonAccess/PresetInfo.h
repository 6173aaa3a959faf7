// The "preset" object (identity and kind of a preset) and the "favorite" object with
// its rows, as held in a preset file.
#pragma once

#include "JsonAccess/ColorInfo.h"
#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JsonAccess::Data {

class PresetInfo {
  public:
    Common::ModelType ModelType = Common::ModelType::Type0;
    std::optional<std::string> PresetId{""};
    std::optional<std::string> PresetName{""};
    Common::PresetType FavoriteType = Common::PresetType::Unset;
    Common::ColorMode ColorMode = Common::ColorMode::CMYK;
    bool IsJob = false;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PresetInfo>& JsonMembers();
};

// One favourite row: a colour pair or a layer, with the condition or tool it uses.
class PresetFavoriteList {
  public:
    std::optional<std::string> LayerId{""};
    std::optional<std::string> LayerName{""};
    std::shared_ptr<ColorInfo> FillColor;
    std::shared_ptr<ColorInfo> StrokeColor;
    std::optional<std::string> Tool{""};
    std::optional<std::string> Condition{""};

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PresetFavoriteList>& JsonMembers();
};

using PresetFavoriteRows = std::vector<std::shared_ptr<PresetFavoriteList>>;

class PresetFavorite {
  public:
    bool IsFavoriteSetting = true;
    Common::ConditionSelectType FavoriteConditionSelect = Common::ConditionSelectType::Unset;
    std::shared_ptr<PresetFavoriteRows> FavoriteList;  // rows in output order

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PresetFavorite>& JsonMembers();
};

}  // namespace JsonAccess::Data
