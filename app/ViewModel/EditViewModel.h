// The preset editor's view-model: opening the preset the main page hands over,
// the open preset with the files the editor needs, its kind and the favourites
// columns that kind and the condition choice show, the favourites table and its
// picker lists, the switches the page binds to, the layout, registration-mark
// and output tab models, filling the editor from the preset, the enabling pass
// and writing it back. Not here: popups, windows and the user's answers (the
// page's code, View/EditPage).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "JsonAccess/ColorListJson.h"
#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/MachineInfoJson.h"
#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/FavoritesSettingsList.h"
#include "ViewModel/LayoutTabModel.h"
#include "ViewModel/OutputTabModel.h"
#include "ViewModel/PresetEditInfo.h"
#include "ViewModel/TomboTabModel.h"

namespace ViewModel {

#define RAVLIN_EDIT_FLAG(Name)             \
  public:                                  \
    bool Name() const { return m_##Name; } \
    void Set##Name(bool value) {           \
        if (value == m_##Name) return;     \
        m_##Name = value;                  \
        emit Name##Changed();              \
    }                                      \
    Q_SIGNAL void Name##Changed();         \
                                           \
  private:                                 \
    bool m_##Name = true;

class EditViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Unit READ Unit NOTIFY UnitChanged)
    Q_PROPERTY(ViewModel::LayoutTabModel* LayoutTabModel READ LayoutTabModel CONSTANT)
    Q_PROPERTY(ViewModel::TomboTabModel* TomboTabModel READ TomboTabModel CONSTANT)
    Q_PROPERTY(ViewModel::OutputTabModel* OutputTabModel READ OutputTabModel CONSTANT)
    Q_PROPERTY(QString StrFavoriteSettings READ StrFavoriteSettings WRITE SetStrFavoriteSettings NOTIFY
                   StrFavoriteSettingsChanged)
    Q_PROPERTY(ViewModel::FavoritesSettingsListCollection* FavoritesSettingsLists READ FavoritesSettingsLists CONSTANT)
    Q_PROPERTY(QStringList ToolList READ ToolList NOTIFY ToolListChanged)
    Q_PROPERTY(QStringList OutputConditionsList READ OutputConditionsList NOTIFY OutputConditionsListChanged)
    Q_PROPERTY(bool VisibleSetConditions READ VisibleSetConditions NOTIFY VisibleSetConditionsChanged)
    Q_PROPERTY(bool VisibleToolSpecification READ VisibleToolSpecification NOTIFY VisibleToolSpecificationChanged)
    Q_PROPERTY(bool VisibleConditionNameSpecification READ VisibleConditionNameSpecification NOTIFY
                   VisibleConditionNameSpecificationChanged)
    Q_PROPERTY(bool VisibleTomboTab READ VisibleTomboTab NOTIFY VisibleTomboTabChanged)
    Q_PROPERTY(bool EnabledFavorite READ EnabledFavorite NOTIFY EnabledFavoriteChanged)
    Q_PROPERTY(bool EnabledOKBtn READ EnabledOKBtn NOTIFY EnabledOKBtnChanged)
    Q_PROPERTY(bool EnabledCancelBtn READ EnabledCancelBtn NOTIFY EnabledCancelBtnChanged)
    Q_PROPERTY(bool FavoriteSettings READ FavoriteSettings WRITE SetFavoriteSettings NOTIFY FavoriteSettingsChanged)
    Q_PROPERTY(bool CutConditionSettings READ CutConditionSettings WRITE SetCutConditionSettings NOTIFY
                   CutConditionSettingsChanged)
    Q_PROPERTY(bool FavoriteConditionSelectTool READ FavoriteConditionSelectTool WRITE SetFavoriteConditionSelectTool
                   NOTIFY FavoriteConditionSelectToolChanged)
    Q_PROPERTY(bool FavoriteConditionSelectCondition READ FavoriteConditionSelectCondition WRITE
                   SetFavoriteConditionSelectCondition NOTIFY FavoriteConditionSelectConditionChanged)
    Q_PROPERTY(bool FavoriteConditionSelectNot READ FavoriteConditionSelectNot WRITE SetFavoriteConditionSelectNot
                   NOTIFY FavoriteConditionSelectNotChanged)
    Q_PROPERTY(bool ColorPreset READ ColorPreset NOTIFY ColorPresetChanged)
    Q_PROPERTY(bool VisibleColorColumns READ VisibleColorColumns NOTIFY VisibleColorColumnsChanged)
    Q_PROPERTY(bool VisibleLayerColumn READ VisibleLayerColumn NOTIFY VisibleLayerColumnChanged)
    Q_PROPERTY(bool VisibleToolColumn READ VisibleToolColumn NOTIFY VisibleToolColumnChanged)
    Q_PROPERTY(bool VisibleConditionColumn READ VisibleConditionColumn NOTIFY VisibleConditionColumnChanged)

    RAVLIN_EDIT_FLAG(VisibleSetConditions)
    RAVLIN_EDIT_FLAG(VisibleToolSpecification)
    RAVLIN_EDIT_FLAG(VisibleConditionNameSpecification)
    RAVLIN_EDIT_FLAG(VisibleTomboTab)
    RAVLIN_EDIT_FLAG(EnabledFavoriteCheck)
    RAVLIN_EDIT_FLAG(EnabledFavorite)
    RAVLIN_EDIT_FLAG(EnabledOKBtn)
    RAVLIN_EDIT_FLAG(EnabledCancelBtn)
    RAVLIN_EDIT_FLAG(FavoriteSettings)
    RAVLIN_EDIT_FLAG(CutConditionSettings)
    RAVLIN_EDIT_FLAG(FavoriteConditionSelectTool)
    RAVLIN_EDIT_FLAG(FavoriteConditionSelectCondition)
    RAVLIN_EDIT_FLAG(FavoriteConditionSelectNot)

  public:
    explicit EditViewModel(QObject* parent = nullptr);

    // Opens what the main page handed over, in the one order the editor needs:
    // the model's and the conditions' files, the preset (new, or read from its
    // file and completed), the layer list of a layer preset, the kind and colour
    // mode the file has, what the model offers, the picker lists, and the editor
    // filled from the preset. False when the preset could not be read; the editor
    // then holds no preset and the page only tells the user.
    Q_INVOKABLE bool OpenPreset(const ViewModel::PresetEditInfo* info);

    // What OpenPreset took from the hand-over record, then from the preset's file.
    std::string PresetName;
    std::string PresetID;
    bool IsNew = false;
    Common::PresetType PresetType = Common::PresetType::Unset;
    Common::ColorMode ColorMode = Common::ColorMode::CMYK;
    Common::Unit DisplayUnit = Common::Unit::Millimeter;
    bool IsLoading = false;

    std::shared_ptr<JsonAccess::Data::PresetInfoJson> PresetData;
    std::shared_ptr<JsonAccess::Data::LayerListJson> LayerListData;
    std::shared_ptr<JsonAccess::Data::ColorListJson> ColorListData;
    std::shared_ptr<JsonAccess::Data::MachineInfoJson> MachineInfoData;
    std::shared_ptr<JsonAccess::Data::CutConditionJson> CutConditionData;

    QString Unit() const { return unit_; }
    ViewModel::LayoutTabModel* LayoutTabModel() const { return layoutTab_; }
    ViewModel::TomboTabModel* TomboTabModel() const { return tomboTab_; }
    ViewModel::OutputTabModel* OutputTabModel() const { return outputTab_; }
    QString StrFavoriteSettings() const { return strFavoriteSettings_; }
    void SetStrFavoriteSettings(const QString& text);
    FavoritesSettingsListCollection* FavoritesSettingsLists() const { return rows_; }
    QStringList ToolList() const { return toolList_; }
    QStringList OutputConditionsList() const { return outputConditionsList_; }

    // The open preset's favourites are colour pairs; otherwise layers (any other
    // kind). Until a preset is open the editor lays out for colour pairs.
    bool ColorPreset() const { return colorPreset_; }
    // Which favourites columns show: the swatches, colour names and row menu for
    // colour pairs, the layer name otherwise; the tool or the cut condition
    // picker as the condition choice says.
    bool VisibleColorColumns() const { return visibleColorColumns_; }
    bool VisibleLayerColumn() const { return visibleLayerColumn_; }
    bool VisibleToolColumn() const { return visibleToolColumn_; }
    bool VisibleConditionColumn() const { return visibleConditionColumn_; }

    // Loading: false when no file exists there (the field is kept); otherwise the
    // field takes what the reader gives, none for an unreadable file.
    bool LoadMachineInfoJson();
    bool LoadCutConditionJson();
    bool LoadPresetInfoJson(const std::string& presetId);
    bool LoadLayerListJson();
    bool LoadColorListJson();
    void InitializePresetData();
    // An open preset whose file left out a part the editor fills or writes gets
    // that part from the default preset (the file's null would stop the editor).
    void CompletePresetParts();

    bool PresetComboSetJson();
    bool ToolListComboSet();
    bool CutConditionListComboSet();

    // Filling the editor.
    bool PresetDataSetJson();
    bool PresetDataSetJsonFavorite();
    bool PresetDataSetJsonLayout();
    bool PresetDataSetJsonTombo();
    bool PresetDataSetJsonOutput();
    static bool IsLayerIdRegistered(const std::vector<FavoritesSettingsList*>& rows, const std::string& layerId);

    // Writing back.
    bool CheckTomboLayerName(std::string& message) const;
    bool MakeErrNameList(std::vector<std::string>& names) const;
    bool PresetListAdd(const JsonAccess::Data::PresetListInfo& entry);
    bool JsonSetPresetData();
    bool JsonFavoriteSetPresetData();
    bool JsonLayoutSetPresetData();
    bool JsonTomboSetPresetData();
    bool JsonOutputSetPresetData();
    bool WritePresetInfoJson(const std::string& presetId);

    // Enable rules.
    Q_INVOKABLE void ChangeUI();
    void ChangeEnable();
    void ChangeThreshold();

    // What replaces a copy count past its limit while marks are recognised.
    static constexpr int RecognizedWidthCopyMaximum = 99;
    static constexpr int RecognizedHeightCopyMaximum = 9999;
    static constexpr int CopyMaximum = 5100;
    static constexpr int TomboLayerNameMaxLength = 100;

    // Favourites table.
    Q_INVOKABLE void OnReorderCompleted();
    bool CheckColorSetConflict(int index, const ColorSet& pair) const;
    bool AddColorFacoriteLists(ColorSet& pair);
    bool EditColorFacoriteLists(int index, ColorSet& pair);
    bool DeleteColorFacoriteLists(int index);

    // The preset folder's file for an id; empty when the id could name another place.
    static std::string PresetFilePath(const std::string& presetId);

  signals:
    void UnitChanged();
    void StrFavoriteSettingsChanged();
    void ToolListChanged();
    void OutputConditionsListChanged();
    void ColorPresetChanged();
    void VisibleColorColumnsChanged();
    void VisibleLayerColumnChanged();
    void VisibleToolColumnChanged();
    void VisibleConditionColumnChanged();

  private:
    void setFlag(bool& flag, bool value, void (EditViewModel::*changed)());
    void setColorPreset(bool value);
    void showColumns();
    void showModelChoices();

    FavoritesSettingsList* newRow(const std::shared_ptr<JsonAccess::Data::PresetFavoriteList>& favourite);
    Common::ColorMode presetColorMode() const;
    Common::PresetType presetFavoriteType() const;

    double toDisplay(double millimetres) const;
    double toMillimetres(double value) const;
    QString lengthText(double millimetres) const;
    // A length text to millimetres; a text that is no number keeps the stored value.
    double textLength(const QString& text, double stored) const;

    ViewModel::LayoutTabModel* layoutTab_;
    ViewModel::TomboTabModel* tomboTab_;
    ViewModel::OutputTabModel* outputTab_;
    QString unit_;
    QString strFavoriteSettings_;
    FavoritesSettingsListCollection* rows_;
    QStringList toolList_;
    QStringList outputConditionsList_;
    bool colorPreset_ = true;
    bool visibleColorColumns_ = true;
    bool visibleLayerColumn_ = false;
    bool visibleToolColumn_ = true;
    bool visibleConditionColumn_ = true;
};

#undef RAVLIN_EDIT_FLAG

}  // namespace ViewModel
