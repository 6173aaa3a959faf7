/*
 * Maps the layer list document and its entries to JSON. The entry points for reading, writing and
 * text output pass the same shared context to the common JSON code, and the JsonMembers tables tie
 * each field to its key. Tables and context are built on first use and then live until the program
 * ends.
 */
#include "JsonAccess/LayerListJson.h"

#include "Data/DataManager.h"
#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

LayerListJson::LayerListJson() {
    // Without hand-over data the model type falls back to Type0, so a document can be created
    // before any input list exists.
    const auto& handOver = ::Data::DataManager::Instance().InputFileList;
    ModelType = handOver ? handOver->ModelType : Common::ModelType::Type0;
}

std::shared_ptr<LayerListJson> LayerListJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<LayerListJson>(path, &LayerListJsonContext::Default());
}

bool LayerListJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &LayerListJsonContext::Default());
}

std::string LayerListJson::GetJsonString() { return JsonDataBase::GetJsonString(&LayerListJsonContext::Default()); }

const ClassInfo<LayerList>& LayerList::JsonMembers() {
    static const ClassInfo<LayerList> info = [] {
        ClassInfo<LayerList> c;
        c.Add("LayerId", "layerId", &LayerList::LayerId).Add("LayerName", "layerName", &LayerList::LayerName);
        return c;
    }();
    return info;
}

const ClassInfo<LayerListJson>& LayerListJson::JsonMembers() {
    static const ClassInfo<LayerListJson> info = [] {
        ClassInfo<LayerListJson> c;
        // Where two strings are given, the second is the key in the file: FileVersion is stored as
        // "schemaVersion".
        c.Add("FileVersion", "schemaVersion", &LayerListJson::FileVersion)
            .Add("ModelType", "modelType", &LayerListJson::ModelType, Converter::ModelTypeJsonConverter{})
            .Add("Application", "application", &LayerListJson::Application)
            .Add("LayerLists", "layerList", &LayerListJson::LayerLists);
        return c;
    }();
    return info;
}

const LayerListJsonContext& LayerListJsonContext::Default() {
    static const LayerListJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
