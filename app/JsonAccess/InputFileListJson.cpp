#include "JsonAccess/InputFileListJson.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

InputFileListJson::InputFileListJson()
    : InputFilePaths(std::make_shared<InputFilePathInfo>()), Application(std::make_shared<ApplicationInfo>()) {
    // Stands in the files the application writes only when no hand-over file was read.
    Application->SoftwareName = "Ravlin";
    Application->SoftwareVersion = "5.10.0";
    Application->MajorVersion = "5";
    Application->MinorVersion = "10";
    Application->OnlineVersion = "0";
}

std::shared_ptr<InputFileListJson> InputFileListJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<InputFileListJson>(path, &InputFileListJsonContext::Default());
}

bool InputFileListJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &InputFileListJsonContext::Default());
}

std::string InputFileListJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&InputFileListJsonContext::Default());
}

const ClassInfo<InputFilePathInfo>& InputFilePathInfo::JsonMembers() {
    static const ClassInfo<InputFilePathInfo> info = [] {
        ClassInfo<InputFilePathInfo> c;
        c.Add("MachineInfo", "machineInfo", &InputFilePathInfo::MachineInfo)
            .Add("CutCondition", "cutCondition", &InputFilePathInfo::CutCondition)
            .Add("DesignDataColors", "designDataColors", &InputFilePathInfo::DesignDataColors)
            .Add("Favorite", "favorite", &InputFilePathInfo::Favorite)
            .Add("ColorList", "colorList", &InputFilePathInfo::ColorList);
        return c;
    }();
    return info;
}

const ClassInfo<InputFileListJson>& InputFileListJson::JsonMembers() {
    static const ClassInfo<InputFileListJson> info = [] {
        ClassInfo<InputFileListJson> c;
        c.Add("FileVersion", "schemaVersion", &InputFileListJson::FileVersion)
            .Add("ModelType", "modelType", &InputFileListJson::ModelType, Converter::ModelTypeJsonConverter{})
            .Add("Language", "language", &InputFileListJson::Language)
            .Add("Unit", "unit", &InputFileListJson::Unit, Converter::UnitJsonConverter{})
            .Add("InputFilePaths", "imputFilePath", &InputFileListJson::InputFilePaths)
            .Add("PresetFolderPath", "presetFolderPath", &InputFileListJson::PresetFolderPath)
            .Add("Application", "application", &InputFileListJson::Application);
        return c;
    }();
    return info;
}

const InputFileListJsonContext& InputFileListJsonContext::Default() {
    static const InputFileListJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
