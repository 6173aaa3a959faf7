// The hand-over file "RavlinInput.json" that the plug-in writes before it starts
// the application: where the input files are, the preset folder, the model
// type, the language, the unit and the host side's application block.
// Read once at start-up; the application never writes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/SchemaVersion.h"

namespace JsonAccess::Data {

class InputFilePathInfo {
  public:
    std::optional<std::string> MachineInfo{""};
    std::optional<std::string> CutCondition{""};
    std::optional<std::string> DesignDataColors{""};
    std::optional<std::string> Favorite{""};
    std::optional<std::string> ColorList{""};

    static const ClassInfo<InputFilePathInfo>& JsonMembers();
};

class InputFileListJson : public JsonDataBase {
  public:
    InputFileListJson();

    std::optional<std::string> FileVersion{SchemaVersion};
    Common::ModelType ModelType = Common::ModelType::Type0;
    std::optional<std::string> Language{""};
    Common::Unit Unit = Common::Unit::Millimeter;
    // Under the key "imputFilePath", as the plug-in spells it.
    std::shared_ptr<InputFilePathInfo> InputFilePaths;
    std::optional<std::string> PresetFolderPath{""};
    std::shared_ptr<ApplicationInfo> Application;

    static std::shared_ptr<InputFileListJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<InputFileListJson>& JsonMembers();
};

class InputFileListJsonContext : public RootJsonContext<InputFileListJson> {
  public:
    static const InputFileListJsonContext& Default();
};

}  // namespace JsonAccess::Data
