// "CutCondition.json": the names of the cut-condition sets of the model's
// current condition type, which the preset editor offers in its favourites.
// The plug-in writes only the names; the application only reads the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/Condition.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/SchemaVersion.h"

namespace JsonAccess::Data {

class CutCondition {
  public:
    std::optional<std::string> Name{""};
    std::shared_ptr<std::vector<std::shared_ptr<Condition>>> Conditions =
        std::make_shared<std::vector<std::shared_ptr<Condition>>>();  // key "Condition"

    static const ClassInfo<CutCondition>& JsonMembers();
};

class CutConditionJson : public JsonDataBase {
  public:
    std::optional<std::string> FileVersion{SchemaVersion};
    std::shared_ptr<std::vector<std::shared_ptr<CutCondition>>> CutConditions =
        std::make_shared<std::vector<std::shared_ptr<CutCondition>>>();  // key "CutCondition"

    static std::shared_ptr<CutConditionJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<CutConditionJson>& JsonMembers();
};

class CutConfitionJsonContext : public RootJsonContext<CutConditionJson> {
  public:
    static const CutConfitionJsonContext& Default();
};

}  // namespace JsonAccess::Data
