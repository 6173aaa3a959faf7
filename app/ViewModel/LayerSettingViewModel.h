// The layer list window's model: the layers as rows and as the file model, in
// step; the presets that use a layer, marked for deletion until OK; layers and
// one layer preset made from the layer favourites, taken back on Cancel.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "JsonAccess/FavoriteJson.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/ColorRows.h"
#include "ViewModel/ObjectList.h"

namespace ViewModel {

class LayerSettingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ModelName READ ModelNameQ NOTIFY ModelNameChanged)
    Q_PROPERTY(ViewModel::ObjectList* LayerLists READ LayerLists CONSTANT)

  public:
    explicit LayerSettingViewModel(QObject* parent = nullptr);

    const std::string& ModelName() const { return modelName_; }
    void SetModelName(const std::string& name);
    ObjectList* LayerLists() const { return layerLists_; }
    LayerList* Row(int index) const { return layerLists_->At<LayerList>(index); }

    std::shared_ptr<JsonAccess::Data::LayerListJson> LayerListData;
    std::shared_ptr<JsonAccess::Data::PresetNameListJson> PresetNameListData;
    std::shared_ptr<JsonAccess::Data::PresetInfoJson> PresetInfoData;
    std::shared_ptr<JsonAccess::Data::FavoriteJson> FavoriteData;
    std::vector<std::string> DeletePresetIDList;
    std::vector<std::string> FavoriteImportPresetIDList;
    std::shared_ptr<JsonAccess::Data::PresetInfoJson> CreatePresetData;

    bool LoadLayerDataJson();
    bool LoadPresetNameListDataJson();
    bool LoadPresetInfoDataJson(const std::string& presetId);
    bool LoadFavoriteDataJson();
    bool IsLayerFavoriteLoad();
    // False when the file could not be written (the caller must not go on).
    bool WriteLayerDataJson();
    bool WritePresetNameListDataJson();

    bool LayerAdd(const std::string& name);
    bool LayerEdit(const std::string& name, const std::string& layerId);
    bool DeleteLayer(const std::string& layerId);
    bool GetLayerListIndexByLayerID(const std::string& layerId, int& index) const;
    bool MakeErrNameList(std::vector<std::string>& names) const;
    bool FavoriteLayerAdd(const std::vector<std::string>& names);
    Q_INVOKABLE void OnReorderCompleted() { UpdateLayerListJson(); }
    bool UpdateLayerListJson();

    bool FindPresetIdsForLayer(const std::string& layerId, std::vector<std::string>& presetIds);
    bool AddDeletePresetIDList(const std::vector<std::string>& presetIds);
    bool CheckDeletePresetIDList(const std::string& presetId) const;
    bool ExecutDeletePresetIDList();
    bool DeletePreset(const std::vector<std::string>& presetIds);
    bool CreatePreset(Common::ConditionSelectType kind);
    bool DeleteFavoriteImportPreset();

  signals:
    void ModelNameChanged();

  private:
    QString ModelNameQ() const { return QString::fromStdString(modelName_); }
    std::string modelName_;
    ObjectList* layerLists_;
};

}  // namespace ViewModel
