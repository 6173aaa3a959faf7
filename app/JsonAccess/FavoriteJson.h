// "Favorite.json": the model's favourite cut settings, colour pairs and layer
// names each tied to a tool or a cut condition by name. The plug-in writes a
// group only when it has entries; the application only reads the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/ColorInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/SchemaVersion.h"

namespace JsonAccess::Data {

class ColorFavoriteList {
  public:
    std::shared_ptr<ColorInfo> FillColor;
    std::shared_ptr<ColorInfo> StrokeColor;
    std::optional<std::string> Tool{""};
    std::optional<std::string> Condition{""};

    static const ClassInfo<ColorFavoriteList>& JsonMembers();
};

class ColorFavorite {
  public:
    Common::ColorMode ColorMode = Common::ColorMode::CMYK;  // one-based in the file
    std::shared_ptr<std::vector<std::shared_ptr<ColorFavoriteList>>> FavoriteList;

    static const ClassInfo<ColorFavorite>& JsonMembers();
};

class LayerFavoriteList {
  public:
    std::optional<std::string> LayerName{""};
    std::optional<std::string> Tool{""};
    std::optional<std::string> Condition{""};

    static const ClassInfo<LayerFavoriteList>& JsonMembers();
};

class LayerFavorite {
  public:
    std::shared_ptr<std::vector<std::shared_ptr<LayerFavoriteList>>> FavoriteList;

    static const ClassInfo<LayerFavorite>& JsonMembers();
};

class FavoriteJson : public JsonDataBase {
  public:
    std::optional<std::string> FileVersion{SchemaVersion};
    Common::CautionType Caution = Common::CautionType::None;
    std::shared_ptr<ColorFavorite> ColorTool;
    std::shared_ptr<ColorFavorite> ColorCondition;
    std::shared_ptr<LayerFavorite> LayerTool;
    std::shared_ptr<LayerFavorite> LayerCondition;

    static std::shared_ptr<FavoriteJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<FavoriteJson>& JsonMembers();
};

class FavoriteJsonContext : public RootJsonContext<FavoriteJson> {
  public:
    static const FavoriteJsonContext& Default();
};

}  // namespace JsonAccess::Data
