// The main page's preset list: the rows the page shows and the in-memory
// "PresetList.json" behind them, kept in the same order, with the file
// operations on the preset folder (rename, copy, delete, reorder) and the
// select-all box. Rows and list entries are matched by preset id, never by name.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/PresetEnums.h"
#include "JsonAccess/PresetNameListJson.h"

namespace ViewModel {

// The preset shown in one row.
class PresetNameInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString PresetName READ PresetNameQ NOTIFY PresetNameChanged)
    Q_PROPERTY(int PresetType READ PresetTypeInt NOTIFY PresetTypeChanged)

  public:
    explicit PresetNameInfo(QObject* parent = nullptr);

    const std::optional<std::string>& PresetName() const { return presetName_; }
    void SetPresetName(const std::optional<std::string>& name);
    Common::PresetType PresetType() const { return presetType_; }
    void SetPresetType(Common::PresetType type);

    // The preset file is this id followed by ".json"; no notification.
    std::optional<std::string> PresetID{""};

  signals:
    void PresetNameChanged();
    void PresetTypeChanged();

  private:
    QString PresetNameQ() const { return QString::fromStdString(presetName_.value_or(std::string())); }
    int PresetTypeInt() const { return Common::ToInt(presetType_); }

    std::optional<std::string> presetName_{""};
    Common::PresetType presetType_ = Common::PresetType::Unset;
};

// One row: the preset and its selection box.
class ConditionPresetList : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::PresetNameInfo* PresetInfo READ PresetInfo NOTIFY PresetInfoChanged)
    Q_PROPERTY(bool IsSelect READ IsSelect WRITE SetIsSelect NOTIFY IsSelectChanged)

  public:
    explicit ConditionPresetList(QObject* parent = nullptr);

    PresetNameInfo* PresetInfo() const { return presetInfo_; }
    // Takes ownership.
    void SetPresetInfo(PresetNameInfo* info);
    bool IsSelect() const { return isSelect_; }
    void SetIsSelect(bool value);

  signals:
    void PresetInfoChanged();
    void IsSelectChanged();

  private:
    PresetNameInfo* presetInfo_ = nullptr;
    bool isSelect_ = false;
};

// The observable row collection the preset list view binds to. It owns its rows.
class ConditionPresetListCollection : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

  public:
    enum Role {
        PresetNameRole = Qt::UserRole + 1,
        PresetTypeRole,
        PresetIdRole,
        IsSelectRole,
        RowRole
    };

    explicit ConditionPresetListCollection(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    int Count() const { return static_cast<int>(rows_.size()); }
    ConditionPresetList* At(int index) const;
    int IndexOf(const ConditionPresetList* row) const;
    void Append(ConditionPresetList* row);  // takes ownership
    void RemoveAt(int index);
    void Clear();
    // What the view's drag does to the rows; the page then runs the reorder command.
    Q_INVOKABLE bool Move(int from, int to);

  signals:
    void countChanged();
    void rowAdded(ViewModel::ConditionPresetList* row);
    void rowRemoving(ViewModel::ConditionPresetList* row);
    void collectionChanged();

  private:
    void watchRow(ConditionPresetList* row);
    std::vector<ConditionPresetList*> rows_;
};

class MainViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ModelName READ ModelName WRITE SetModelName NOTIFY ModelNameChanged)
    Q_PROPERTY(QString LoadFileErrMsg READ LoadFileErrMsg WRITE SetLoadFileErrMsg NOTIFY LoadFileErrMsgChanged)
    Q_PROPERTY(ViewModel::ConditionPresetListCollection* ConditionPresetLists READ ConditionPresetLists CONSTANT)
    Q_PROPERTY(bool IsAllCheck READ IsAllCheck WRITE SetIsAllCheck NOTIFY IsAllCheckChanged)

  public:
    // Text key of the message for a preset or list file that could not be written.
    static constexpr const char* WriteErrorKey = "M_FileWriteErr";

    explicit MainViewModel(QObject* parent = nullptr);

    QString ModelName() const { return modelName_; }
    void SetModelName(const QString& name);
    QString LoadFileErrMsg() const { return loadFileErrMsg_; }
    void SetLoadFileErrMsg(const QString& text);
    ConditionPresetListCollection* ConditionPresetLists() const { return rows_; }
    bool IsAllCheck() const { return isAllCheck_; }
    void SetIsAllCheck(bool value);

    // The contents of "PresetList.json".
    std::shared_ptr<JsonAccess::Data::PresetNameListJson> PresetNameList;
    // False once the page found its input unreadable; the list file is then never written.
    bool IsLoadSuccess = true;

    bool LoadPrisetListJson();
    bool WritePrisetListJson();
    bool CheckLayerSetting() const;
    bool PresetAdd(const PresetNameInfo* preset);
    bool PresetEdit(int index, const std::optional<std::string>& newName, std::string& errorText);
    bool PresetDelete(int index);
    bool PresetDelete(int index, std::string& errorText);
    bool MakeErrNameList(std::vector<std::string>& names) const;
    bool PresetDuplicate(const PresetNameInfo* source, const std::optional<std::string>& newName,
                         std::string& errorText);
    bool UpdatePresetNameListJson();
    // The selected rows' preset files and the layer list, packed into the archive
    // at `path`. True when written; file errors throw (the page tells the user).
    bool PresetExport(const std::string& path);
    // Adds the presets of the archive at `path` under new ids and unique names.
    // False when refused, with the reason in `errorText` (none without a path or
    // a preset folder). Damaged or unsafe archives throw before anything in the
    // preset folder changes. The working folder never stays behind.
    bool PresetImport(const std::optional<std::string>& path, std::string& errorText);
    Q_INVOKABLE void SelectAllItems(bool value);
    void UpdateCheckAll();
    void RemoveConditionPreset(ConditionPresetList* row);
    void CopyPreset(const ConditionPresetList* source, const std::optional<std::string>& newName);

    // The preset folder of the hand-over data, or nothing when it names none
    // (an empty or relative path is no folder: nothing is read or written there).
    static std::optional<std::string> PresetFolder();

    // The preset archive's extension and the name export suggests.
    static constexpr const char* ArchiveExtension = ".rvlp";
    static constexpr const char* ArchiveDefaultName = "Presets.rvlp";
    // Working folders in the preset folder; no preset file can have these names.
    static constexpr const char* ExportFolderName = ".RavlinExport";
    static constexpr const char* ImportFolderName = ".RavlinImport";

  public slots:
    // The reorder command of the preset list view.
    void OnReorderCompleted();

  signals:
    void ModelNameChanged();
    void LoadFileErrMsgChanged();
    void IsAllCheckChanged();
    void NotifyViewRecorderSorted();

  private:
    void ConditionPresetListsCollectionChanged();
    bool writeListOrLog();
    std::string freshPresetId(const std::string& folder) const;

    QString modelName_;
    QString loadFileErrMsg_;
    ConditionPresetListCollection* rows_;
    bool isAllCheck_ = false;
    bool selectAllGuard_ = false;
};

}  // namespace ViewModel
