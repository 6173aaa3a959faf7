/*
 * Ties the colour list to its own JSON context: reading, writing and turning it into text all pass
 * ColorListJsonContext::Default() to the shared base code, and JsonMembers supplies the member
 * table.
 */
#include "JsonAccess/ColorListJson.h"

namespace JsonAccess::Data {

std::shared_ptr<ColorListJson> ColorListJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<ColorListJson>(path, &ColorListJsonContext::Default());
}

// Overrides the form without a context, so a call through a JsonDataBase pointer also uses this
// class's context.
bool ColorListJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &ColorListJsonContext::Default());
}

std::string ColorListJson::GetJsonString() { return JsonDataBase::GetJsonString(&ColorListJsonContext::Default()); }

const ClassInfo<ColorListJson>& ColorListJson::JsonMembers() {
    static const ClassInfo<ColorListJson> info = [] {
        ClassInfo<ColorListJson> c;
        // FileVersion goes by schemaVersion, while the two colour lists below are given a single
        // name, equal to the member's.
        c.Add("FileVersion", "schemaVersion", &ColorListJson::FileVersion)
            .Add("Application", "application", &ColorListJson::Application)
            .Add("CMYKcolorSet", &ColorListJson::CMYKcolorSet)
            .Add("RGBcolorSet", &ColorListJson::RGBcolorSet);
        return c;
    }();
    return info;
}

const ColorListJsonContext& ColorListJsonContext::Default() {
    // Static, so the pointers passed on above do not dangle after the call.
    static const ColorListJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
