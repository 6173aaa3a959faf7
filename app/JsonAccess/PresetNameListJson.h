// "PresetList.json": the presets of one preset folder with their IDs, names and
// kinds, in the order the main page shows them.
#pragma once

#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/SchemaVersion.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JsonAccess::Data {

class PresetListInfo {
  public:
    std::optional<std::string> PresetID{""};
    std::optional<std::string> PresetName{""};
    Common::PresetType PresetType = Common::PresetType::Unset;  // key "favoriteType"

    // An independent copy: changing either entry afterwards leaves the other as it was.
    std::shared_ptr<PresetListInfo> Clone() const;

    static const ClassInfo<PresetListInfo>& JsonMembers();
};

using PresetListEntries = std::vector<std::shared_ptr<PresetListInfo>>;

class PresetNameListJson : public JsonDataBase {
  public:
    // An empty list with the model type of the hand-over data.
    PresetNameListJson();

    std::optional<std::string> FileVersion{SchemaVersion};
    Common::ModelType ModelType = Common::ModelType::Type0;
    std::shared_ptr<ApplicationInfo> Application;
    std::shared_ptr<PresetListEntries> PresetLists;  // key "presetList"

    static std::shared_ptr<PresetNameListJson> ReadFromJson(const std::string& path);
    static std::shared_ptr<PresetNameListJson> ReadFromJson(const std::string& path, ReadStatus& status);

    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<PresetNameListJson>& JsonMembers();
};

class PresetNameListJsonContext : public RootJsonContext<PresetNameListJson> {
  public:
    static const PresetNameListJsonContext& Default();
};

}  // namespace JsonAccess::Data
