// "ColorList.json": the user's default colour pairs, one list for CMYK and one
// for RGB presets. Only the application reads and writes its content.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/ColorInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/SchemaVersion.h"

namespace JsonAccess::Data {

using ColorSetList = std::vector<std::shared_ptr<ColorSet>>;

class ColorListJson : public JsonDataBase {
  public:
    std::optional<std::string> FileVersion{SchemaVersion};
    std::shared_ptr<ApplicationInfo> Application = std::make_shared<ApplicationInfo>();
    std::shared_ptr<ColorSetList> CMYKcolorSet = std::make_shared<ColorSetList>();
    std::shared_ptr<ColorSetList> RGBcolorSet = std::make_shared<ColorSetList>();

    static std::shared_ptr<ColorListJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<ColorListJson>& JsonMembers();
};

class ColorListJsonContext : public RootJsonContext<ColorListJson> {
  public:
    static const ColorListJsonContext& Default();
};

}  // namespace JsonAccess::Data
