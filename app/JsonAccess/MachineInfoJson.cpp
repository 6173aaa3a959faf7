/*
 * Maps the model information document to JSON and converts the maps in its tool list by hand.
 * Reading and writing go through one shared context; the JsonMembers tables tie the fields of the
 * document and of its smaller groups to their keys, while the larger capability groups bring
 * tables of their own. The Codec specialization handles one tool-list map, whose keys are data and
 * so cannot be listed in a table.
 */
#include "JsonAccess/MachineInfoJson.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess {

// Turns a JSON object into a list of pairs, in the order in which the object is iterated. Null
// gives a null pointer, which differs from an empty object: that gives a map without entries.
// Other JSON types are refused.
std::shared_ptr<Data::DictionaryStringInt32> Codec<std::shared_ptr<Data::DictionaryStringInt32>>::Read(const Json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) detail::ThrowWrongType("an object or null", j);
    auto map = std::make_shared<Data::DictionaryStringInt32>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        try {
            map->Entries.emplace_back(it.key(), Converter::ReadInt32(it.value()));
        } catch (const JsonReadError& e) {
            // Puts the key in front of the message, so the error tells which entry failed: for a
            // key "T1" the text begins with ".T1". The first bad value ends the whole read, and
            // the partly filled map is dropped.
            throw JsonReadError("." + it.key() + e.what());
        }
    }
    return map;
}

// Mirrors Read: a null pointer becomes null and an empty map becomes "{}". Entries are written in
// vector order, and nothing here sorts them or merges equal keys.
void Codec<std::shared_ptr<Data::DictionaryStringInt32>>::Write(JsonWriter& w,
                                                                const std::shared_ptr<Data::DictionaryStringInt32>& v) {
    if (!v) {
        w.Null();
        return;
    }
    w.BeginObject();
    for (const auto& [key, number] : v->Entries) {
        w.Key(key);
        w.Integer(number);
    }
    w.EndObject();
}

}  // namespace JsonAccess

namespace JsonAccess::Data {

// Gives each group an object of its own, so a new document has no null group and an empty,
// non-null tool list. The Data:: prefix is needed because members such as Machine have the same
// name as their type and would hide it here.
MachineInfoJson::MachineInfoJson()
    : Machine(std::make_shared<Data::Machine>()),
      Attribute(std::make_shared<Data::Attribute>()),
      OutputCondition(std::make_shared<Data::OutputCondition>()),
      OutputOption(std::make_shared<Data::OutputOption>()),
      OutputParameter(std::make_shared<Data::OutputParameter>()),
      TomboType(std::make_shared<Data::TomboType>()),
      TomboFunction(std::make_shared<Data::TomboFunction>()),
      TomboDetectType(std::make_shared<Data::TomboDetectType>()),
      TomboDetectInfo(std::make_shared<Data::TomboDetectInfo>()),
      FunctionInfo(std::make_shared<Data::FunctionInfo>()),
      ToolList(std::make_shared<std::vector<std::shared_ptr<DictionaryStringInt32>>>()) {}

std::shared_ptr<MachineInfoJson> MachineInfoJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<MachineInfoJson>(path, &ModelInformationJsonContext::Default());
}

bool MachineInfoJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &ModelInformationJsonContext::Default());
}

std::string MachineInfoJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&ModelInformationJsonContext::Default());
}

const ClassInfo<Machine>& Machine::JsonMembers() {
    static const ClassInfo<Machine> info = [] {
        ClassInfo<Machine> c;
        // Version is stored under "Ver", whereas Name is registered with a single string that
        // serves as its key too.
        c.Add("Version", "Ver", &Machine::Version).Add("Name", &Machine::Name);
        return c;
    }();
    return info;
}

const ClassInfo<OutputParameter>& OutputParameter::JsonMembers() {
    static const ClassInfo<OutputParameter> info = [] {
        ClassInfo<OutputParameter> c;
        // The model type is stored under "ConditionType" and passes through the same converter as
        // in the layer list, so a change to that converter affects both files.
        c.Add("ModelType", "ConditionType", &OutputParameter::ModelType, Converter::ModelTypeJsonConverter{});
        return c;
    }();
    return info;
}

const ClassInfo<FunctionInfo>& FunctionInfo::JsonMembers() {
    static const ClassInfo<FunctionInfo> info = [] {
        ClassInfo<FunctionInfo> c;
        c.Add("CreateFrame", &FunctionInfo::CreateFrame)
            .Add("Favorite", &FunctionInfo::Favorite)
            .Add("EdgeMode", &FunctionInfo::EdgeMode);
        return c;
    }();
    return info;
}

// Ties the groups to their top-level keys. FunctionInfo is the one whose key differs from the
// member name: it is stored as "Function".
const ClassInfo<MachineInfoJson>& MachineInfoJson::JsonMembers() {
    static const ClassInfo<MachineInfoJson> info = [] {
        ClassInfo<MachineInfoJson> c;
        c.Add("Machine", &MachineInfoJson::Machine)
            .Add("Attribute", &MachineInfoJson::Attribute)
            .Add("OutputCondition", &MachineInfoJson::OutputCondition)
            .Add("OutputOption", &MachineInfoJson::OutputOption)
            .Add("OutputParameter", &MachineInfoJson::OutputParameter)
            .Add("TomboType", &MachineInfoJson::TomboType)
            .Add("TomboFunction", &MachineInfoJson::TomboFunction)
            .Add("TomboDetectType", &MachineInfoJson::TomboDetectType)
            .Add("TomboDetectInfo", &MachineInfoJson::TomboDetectInfo)
            .Add("FunctionInfo", "Function", &MachineInfoJson::FunctionInfo)
            .Add("ToolList", &MachineInfoJson::ToolList);
        return c;
    }();
    return info;
}

const ModelInformationJsonContext& ModelInformationJsonContext::Default() {
    static const ModelInformationJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
