// "DesignDataColors.json": the colour mode and the fill/stroke pairs found in
// the open design, written by the plug-in for the colour import. Only read.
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

class DesignDataColorsJson : public JsonDataBase {
  public:
    std::optional<std::string> FileVersion{SchemaVersion};
    Common::CautionType Caution = Common::CautionType::None;
    Common::ColorMode ColorMode = Common::ColorMode::CMYK;  // one-based in the file
    std::shared_ptr<std::vector<std::shared_ptr<Data::ColorSet>>> ColorSet =
        std::make_shared<std::vector<std::shared_ptr<Data::ColorSet>>>();

    static std::shared_ptr<DesignDataColorsJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<DesignDataColorsJson>& JsonMembers();
};

class DesignDataColorsJsonContext : public RootJsonContext<DesignDataColorsJson> {
  public:
    static const DesignDataColorsJsonContext& Default();
};

}  // namespace JsonAccess::Data
