// One row of the preset editor's favourites table (a colour pair or a layer, with
// the tool or cut condition it uses), and the observable table of rows.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/PresetInfo.h"
#include "ViewModel/ColorSet.h"

namespace ViewModel {

class FavoritesSettingsList : public ColorSet {
    Q_OBJECT
    // Output and LayerName announce nothing: they are set on fresh rows only.
    Q_PROPERTY(bool Output READ Output WRITE SetOutput)
    Q_PROPERTY(QString LayerName READ LayerNameQ CONSTANT)
    Q_PROPERTY(int OutputOrder READ OutputOrder WRITE SetOutputOrder NOTIFY OutputOrderChanged)
    Q_PROPERTY(QString Tool READ ToolQ WRITE SetToolQ NOTIFY ToolChanged)
    Q_PROPERTY(QString OutputCondition READ OutputConditionQ WRITE SetOutputConditionQ NOTIFY OutputConditionChanged)
    // The swatches' colours, null for an item without colour.
    Q_PROPERTY(QVariant PaintCellColor READ PaintCellColor NOTIFY CellColorsChanged)
    Q_PROPERTY(QVariant LineCellColor READ LineCellColor NOTIFY CellColorsChanged)

  public:
    explicit FavoritesSettingsList(QObject* parent = nullptr);

    bool Output() const { return output_; }
    void SetOutput(bool value) { output_ = value; }
    std::string LayerName;
    std::string LayerID;
    // The preset's row this one was filled from (none for a new row): its keys
    // without a member go back into the file with it.
    std::shared_ptr<const JsonAccess::Data::PresetFavoriteList> ReadFrom;

    int OutputOrder() const { return outputOrder_; }
    void SetOutputOrder(int value);
    const std::optional<std::string>& Tool() const { return tool_; }
    void SetTool(const std::optional<std::string>& value);
    const std::optional<std::string>& OutputCondition() const { return outputCondition_; }
    void SetOutputCondition(const std::optional<std::string>& value);

    QVariant PaintCellColor() const;
    QVariant LineCellColor() const;

  signals:
    void CellColorsChanged();
    void OutputOrderChanged();
    void ToolChanged();
    void OutputConditionChanged();

  private:
    QString LayerNameQ() const { return QString::fromStdString(LayerName); }
    QString ToolQ() const { return QString::fromStdString(tool_.value_or(std::string())); }
    void SetToolQ(const QString& v) { SetTool(v.toStdString()); }
    QString OutputConditionQ() const { return QString::fromStdString(outputCondition_.value_or(std::string())); }
    void SetOutputConditionQ(const QString& v) { SetOutputCondition(v.toStdString()); }

    void watchItems();
    QMetaObject::Connection paintWatch_, lineWatch_;
    bool output_ = false;
    int outputOrder_ = 0;
    std::optional<std::string> tool_;
    std::optional<std::string> outputCondition_;
};

// The table the favourites list binds to; owns its rows.
class FavoritesSettingsListCollection : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

  public:
    enum Role {
        RowRole = Qt::UserRole + 1
    };

    explicit FavoritesSettingsListCollection(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int Count() const { return static_cast<int>(rows_.size()); }
    Q_INVOKABLE ViewModel::FavoritesSettingsList* At(int index) const;
    // The first position holding that very row, or -1.
    int IndexOf(const FavoritesSettingsList* row) const;
    void Append(FavoritesSettingsList* row);  // takes ownership
    void Insert(int index, FavoritesSettingsList* row);
    void RemoveAt(int index);
    void Clear();
    // What the view's drag does; the page then runs the reorder command.
    Q_INVOKABLE bool Move(int from, int to);

  signals:
    void countChanged();

  private:
    std::vector<FavoritesSettingsList*> rows_;
};

}  // namespace ViewModel
