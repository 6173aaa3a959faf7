/*
 * Maps the colours found in the design to and from JSON. The read, write and text methods add the
 * shared context and leave the work to the accessor and the base class, while the member table
 * supplies the file keys and the enum conversions.
 */
#include "JsonAccess/DesignDataColorsJson.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

std::shared_ptr<DesignDataColorsJson> DesignDataColorsJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<DesignDataColorsJson>(path, &DesignDataColorsJsonContext::Default());
}

bool DesignDataColorsJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &DesignDataColorsJsonContext::Default());
}

std::string DesignDataColorsJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&DesignDataColorsJsonContext::Default());
}

const ClassInfo<DesignDataColorsJson>& DesignDataColorsJson::JsonMembers() {
    static const ClassInfo<DesignDataColorsJson> info = [] {
        ClassInfo<DesignDataColorsJson> c;
        // ColorMode needs its converter because the file counts the modes from one, so the enum's
        // own value cannot be relied on to match the number in the file.
        c.Add("FileVersion", "schemaVersion", &DesignDataColorsJson::FileVersion)
            .Add("Caution", "caution", &DesignDataColorsJson::Caution, Converter::CautionTypeJsonConverter{})
            .Add("ColorMode", "colorMode", &DesignDataColorsJson::ColorMode, Converter::ColorModeJsonConverter{})
            .Add("ColorSet", "colorSet", &DesignDataColorsJson::ColorSet);
        return c;
    }();
    return info;
}

const DesignDataColorsJsonContext& DesignDataColorsJsonContext::Default() {
    static const DesignDataColorsJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
