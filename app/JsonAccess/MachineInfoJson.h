// The model information file ("<model>MachineInfo.json") of the selected
// plotter model, as far as the application maps it: the model's name, the
// capability groups and the tool list. Shipped with the plug-in; only read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/ModelCapability.h"
#include "JsonAccess/PresetEnums.h"

namespace JsonAccess::Data {

class Machine {
  public:
    std::optional<std::string> Version{""};  // key "Ver"
    std::optional<std::string> Name{""};     // a text tag, e.g. "<kModelX>"

    static const ClassInfo<Machine>& JsonMembers();
};

class OutputParameter {
  public:
    Common::ModelType ModelType = Common::ModelType::Type0;  // key "ConditionType"

    static const ClassInfo<OutputParameter>& JsonMembers();
};

class FunctionInfo {
  public:
    bool CreateFrame = false;
    bool Favorite = false;
    bool EdgeMode = false;

    static const ClassInfo<FunctionInfo>& JsonMembers();
};

// One object of the tool list: tool keys to numbers, in the order read.
class DictionaryStringInt32 {
  public:
    std::vector<std::pair<std::string, std::int32_t>> Entries;
};

class MachineInfoJson : public JsonDataBase {
  public:
    MachineInfoJson();

    std::shared_ptr<Data::Machine> Machine;
    std::shared_ptr<Data::Attribute> Attribute;
    std::shared_ptr<Data::OutputCondition> OutputCondition;
    std::shared_ptr<Data::OutputOption> OutputOption;
    std::shared_ptr<Data::OutputParameter> OutputParameter;
    std::shared_ptr<Data::TomboType> TomboType;
    std::shared_ptr<Data::TomboFunction> TomboFunction;
    std::shared_ptr<Data::TomboDetectType> TomboDetectType;
    std::shared_ptr<Data::TomboDetectInfo> TomboDetectInfo;
    std::shared_ptr<Data::FunctionInfo> FunctionInfo;  // key "Function"
    std::shared_ptr<std::vector<std::shared_ptr<DictionaryStringInt32>>> ToolList;

    static std::shared_ptr<MachineInfoJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<MachineInfoJson>& JsonMembers();
};

class ModelInformationJsonContext : public RootJsonContext<MachineInfoJson> {
  public:
    static const ModelInformationJsonContext& Default();
};

}  // namespace JsonAccess::Data

namespace JsonAccess {

// A tool-list map: an object whose values are 32-bit integers, keys kept as written.
template <>
struct Codec<std::shared_ptr<Data::DictionaryStringInt32>> {
    static std::shared_ptr<Data::DictionaryStringInt32> Read(const Json& j);
    static void Write(JsonWriter& w, const std::shared_ptr<Data::DictionaryStringInt32>& v);
};

}  // namespace JsonAccess
