// A preset file ("<presetId>.json", also a replot job's "output_setting.json"): the
// root class, its serializer description, and the default preset that the
// parameterless constructor builds and from which every new preset starts.
#pragma once

#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/CutSetting.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/PlotCutCondition.h"
#include "JsonAccess/PlotOption.h"
#include "JsonAccess/PresetInfo.h"
#include "JsonAccess/SchemaVersion.h"

#include <memory>
#include <optional>
#include <string>

namespace JsonAccess::Data {

class PresetInfoJson : public JsonDataBase {
  public:
    // The default preset, with the model type of the hand-over data.
    PresetInfoJson();

    std::optional<std::string> FileVersion{SchemaVersion};
    std::shared_ptr<ApplicationInfo> Application;
    std::shared_ptr<PresetInfo> Preset;
    std::shared_ptr<PresetFavorite> Favorite;
    std::shared_ptr<Data::CutSetting> CutSetting;
    std::shared_ptr<Data::PlotCutCondition> PlotCutCondition;
    std::shared_ptr<Data::PlotOption> PlotOption;

    // The preset, or nothing when there is no file or it does not fit (logged).
    static std::shared_ptr<PresetInfoJson> ReadFromJson(const std::string& path);
    static std::shared_ptr<PresetInfoJson> ReadFromJson(const std::string& path, ReadStatus& status);

    using JsonDataBase::GetJsonString;
    using JsonDataBase::WriteToJson;
    bool WriteToJson(const std::string& path) override;
    std::string GetJsonString() override;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PresetInfoJson>& JsonMembers();
};

class PresetInformationJsonContext : public RootJsonContext<PresetInfoJson> {
  public:
    static const PresetInformationJsonContext& Default();
};

}  // namespace JsonAccess::Data
