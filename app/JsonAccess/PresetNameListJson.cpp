// The preset list file.
#include "JsonAccess/PresetNameListJson.h"

#include "Data/DataManager.h"
#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// Runs the copy constructor, so changing the clone's own fields leaves this entry alone. A
// shared_ptr member added later would still point to the same object in both.
std::shared_ptr<PresetListInfo> PresetListInfo::Clone() const { return std::make_shared<PresetListInfo>(*this); }

const ClassInfo<PresetListInfo>& PresetListInfo::JsonMembers() {
    static const ClassInfo<PresetListInfo> info = [] {
        ClassInfo<PresetListInfo> c;
        // The type is stored as "favoriteType", the same key and converter that PresetInfo uses
        // for its FavoriteType, so the list and the preset file express a preset's kind in the
        // same way.
        c.Add("PresetID", "presetId", &PresetListInfo::PresetID)
            .Add("PresetName", "presetName", &PresetListInfo::PresetName)
            .Add("PresetType", "favoriteType", &PresetListInfo::PresetType, PresetTypeJsonConverter{});
        return c;
    }();
    return info;
}

// Takes the model type from the hand-over data, so InputFileList must be set before a list is
// constructed. The entries start as an empty vector, not null. No initialiser reads another
// member, so their order does not matter.
PresetNameListJson::PresetNameListJson()
    : ModelType(::Data::DataManager::Instance().InputFileList->ModelType),
      Application(std::make_shared<ApplicationInfo>()),
      PresetLists(std::make_shared<PresetListEntries>()) {}

// Both overloads differ only in the status pointer they hand to the reader.
std::shared_ptr<PresetNameListJson> PresetNameListJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<PresetNameListJson>(path, &PresetNameListJsonContext::Default());
}

std::shared_ptr<PresetNameListJson> PresetNameListJson::ReadFromJson(const std::string& path, ReadStatus& status) {
    return JsonAccessor::Read<PresetNameListJson>(path, &PresetNameListJsonContext::Default(), &status);
}

// Adds this class's context to the base call, as the preset file does, so callers need only a
// path.
bool PresetNameListJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &PresetNameListJsonContext::Default());
}

std::string PresetNameListJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&PresetNameListJsonContext::Default());
}

const ClassInfo<PresetNameListJson>& PresetNameListJson::JsonMembers() {
    static const ClassInfo<PresetNameListJson> info = [] {
        ClassInfo<PresetNameListJson> c;
        // Here the model type sits at the root of the file, whereas a preset file keeps it inside
        // its "preset" object. Both use the same converter.
        c.Add("FileVersion", "schemaVersion", &PresetNameListJson::FileVersion)
            .Add("ModelType", "modelType", &PresetNameListJson::ModelType, ModelTypeJsonConverter{})
            .Add("Application", "application", &PresetNameListJson::Application)
            .Add("PresetLists", "presetList", &PresetNameListJson::PresetLists);
        return c;
    }();
    return info;
}

// Created on first use and shared from then on; callers hold its address and must not delete it.
const PresetNameListJsonContext& PresetNameListJsonContext::Default() {
    static const PresetNameListJsonContext instance;
    return instance;
}

}  // namespace JsonAccess::Data
