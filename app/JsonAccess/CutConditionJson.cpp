/*
 * Ties the cut-condition classes to their JSON form. Reading, writing and text building are passed
 * on to the accessor and the base class, each time with the same context object. The member tables
 * pair C++ members with file keys and are nested: the root table leads to the sets, and the table
 * of a set leads to its Condition passes.
 */
#include "JsonAccess/CutConditionJson.h"

namespace JsonAccess::Data {

std::shared_ptr<CutConditionJson> CutConditionJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<CutConditionJson>(path, &CutConfitionJsonContext::Default());
}

bool CutConditionJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &CutConfitionJsonContext::Default());
}

std::string CutConditionJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&CutConfitionJsonContext::Default());
}

const ClassInfo<CutCondition>& CutCondition::JsonMembers() {
    static const ClassInfo<CutCondition> info = [] {
        ClassInfo<CutCondition> c;
        // The file key is the singular "Condition", although the member is a list.
        c.Add("Name", &CutCondition::Name).Add("Conditions", "Condition", &CutCondition::Conditions);
        return c;
    }();
    return info;
}

const ClassInfo<CutConditionJson>& CutConditionJson::JsonMembers() {
    static const ClassInfo<CutConditionJson> info = [] {
        ClassInfo<CutConditionJson> c;
        c.Add("FileVersion", "schemaVersion", &CutConditionJson::FileVersion)
            .Add("CutConditions", "CutCondition", &CutConditionJson::CutConditions);
        return c;
    }();
    return info;
}

const CutConfitionJsonContext& CutConfitionJsonContext::Default() {
    static const CutConfitionJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
