// "LayerList.json" in the preset folder: the layers that presets by layer refer
// to, each with an identifier that never changes and a name the user may
// change. Both deliverables read and write it, each replacing it whole.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/SchemaVersion.h"

namespace JsonAccess::Data {

class LayerList {
  public:
    std::optional<std::string> LayerId{""};
    std::optional<std::string> LayerName{""};

    std::shared_ptr<LayerList> Clone() const { return std::make_shared<LayerList>(*this); }

    static const ClassInfo<LayerList>& JsonMembers();
};

class LayerListJson : public JsonDataBase {
  public:
    // Takes the model type of the hand-over data.
    LayerListJson();

    std::optional<std::string> FileVersion{SchemaVersion};
    Common::ModelType ModelType = Common::ModelType::Type0;
    std::shared_ptr<ApplicationInfo> Application = std::make_shared<ApplicationInfo>();
    std::shared_ptr<std::vector<std::shared_ptr<LayerList>>> LayerLists =
        std::make_shared<std::vector<std::shared_ptr<LayerList>>>();  // key "layerList"

    static std::shared_ptr<LayerListJson> ReadFromJson(const std::string& path);
    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    static const ClassInfo<LayerListJson>& JsonMembers();
};

class LayerListJsonContext : public RootJsonContext<LayerListJson> {
  public:
    static const LayerListJsonContext& Default();
};

}  // namespace JsonAccess::Data
