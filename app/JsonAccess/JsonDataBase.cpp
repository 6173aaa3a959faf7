// The base-class file operations: failures are logged here and end as false or an
// empty text, never as an exception out of the layer.
#include "JsonAccess/JsonDataBase.h"

#include "Common/LogOut.h"
#include "JsonAccess/JsonAccessor.h"

namespace JsonAccess::Data {

std::string JsonDataBase::GetJsonString(const JsonContext* context) {
    try {
        return JsonAccessor::BuildText(*this, context);
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        return {};
    }
}

std::string JsonDataBase::GetJsonString() { return GetJsonString(nullptr); }

bool JsonDataBase::WriteToJson(const std::string& path, const JsonContext* context) {
    try {
        JsonAccessor::WriteText(path, *this, context);
        return true;
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        return false;
    }
}

bool JsonDataBase::WriteToJson(const std::string& path) { return WriteToJson(path, nullptr); }

}  // namespace JsonAccess::Data
