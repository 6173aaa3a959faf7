// A favourites row (its swatch colours, tool and cut condition) and the table
// model of rows with its insert, remove and move.
#include "ViewModel/FavoritesSettingsList.h"

#include <QColor>

namespace ViewModel {

namespace {
// Both a missing item and an item without a colour give an invalid QVariant, so a view can tell
// "no colour" from black. Channels go to fromRgbF unscaled, as fractions from 0 to 1.
QVariant CellColor(const Common::ColorItem* item) {
    if (!item || !item->Color()) return {};
    const auto& c = *item->Color();
    return QColor::fromRgbF(c.Red, c.Green, c.Blue, c.Alpha);
}
}  // namespace

FavoritesSettingsList::FavoritesSettingsList(QObject* parent) : ColorSet(parent) {
    // A new paint or line item means the old watch points at the wrong object, so both signals
    // lead back to watchItems.
    connect(this, &ColorSet::PaintChanged, this, &FavoritesSettingsList::watchItems);
    connect(this, &ColorSet::LineChanged, this, &FavoritesSettingsList::watchItems);
    watchItems();
}

// The old connections go first; otherwise a replaced item that lives on would still trigger
// updates, and repeated calls would stack connections. On the first call the handles are empty and
// disconnecting them does nothing. The final emit is unconditional because swapping the item can
// change the colour by itself.
void FavoritesSettingsList::watchItems() {
    disconnect(paintWatch_);
    disconnect(lineWatch_);
    if (Paint())
        paintWatch_ =
            connect(Paint(), &Common::ColorItem::ColorChanged, this, &FavoritesSettingsList::CellColorsChanged);
    if (Line())
        lineWatch_ = connect(Line(), &Common::ColorItem::ColorChanged, this, &FavoritesSettingsList::CellColorsChanged);
    emit CellColorsChanged();
}

QVariant FavoritesSettingsList::PaintCellColor() const { return CellColor(Paint()); }
QVariant FavoritesSettingsList::LineCellColor() const { return CellColor(Line()); }

void FavoritesSettingsList::SetOutputOrder(int value) {
    if (value == outputOrder_) return;
    outputOrder_ = value;
    emit OutputOrderChanged();
}

// Absent and empty text compare as different, so going from no value to "" still emits.
void FavoritesSettingsList::SetTool(const std::optional<std::string>& value) {
    if (value == tool_) return;
    tool_ = value;
    emit ToolChanged();
}

void FavoritesSettingsList::SetOutputCondition(const std::optional<std::string>& value) {
    if (value == outputCondition_) return;
    outputCondition_ = value;
    emit OutputConditionChanged();
}

FavoritesSettingsListCollection::FavoritesSettingsListCollection(QObject* parent) : QAbstractListModel(parent) {}

// The list is flat: a valid parent is a row, and rows have no children.
int FavoritesSettingsListCollection::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant FavoritesSettingsListCollection::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= Count() || role != RowRole) return {};
    return QVariant::fromValue<QObject*>(rows_[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> FavoritesSettingsListCollection::roleNames() const { return {{RowRole, "row"}}; }

FavoritesSettingsList* FavoritesSettingsListCollection::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

int FavoritesSettingsListCollection::IndexOf(const FavoritesSettingsList* row) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row) return static_cast<int>(i);
    return -1;
}

void FavoritesSettingsListCollection::Append(FavoritesSettingsList* row) { Insert(Count(), row); }

// Out-of-range positions are clamped: with 3 rows, -2 becomes 0 and 9 becomes 3, which appends.
// Parenting the row to the model ties its lifetime to the model's.
void FavoritesSettingsListCollection::Insert(int index, FavoritesSettingsList* row) {
    if (!row) return;
    if (index < 0) index = 0;
    if (index > Count()) index = Count();
    row->setParent(this);
    beginInsertRows({}, index, index);
    rows_.insert(rows_.begin() + index, row);
    endInsertRows();
    emit countChanged();
}

void FavoritesSettingsListCollection::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    beginRemoveRows({}, index, index);
    FavoritesSettingsList* row = rows_[static_cast<std::size_t>(index)];
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
    // Deletion waits for the event loop, so handlers of the removal signals can still hold the
    // pointer.
    row->deleteLater();
    emit countChanged();
}

void FavoritesSettingsListCollection::Clear() {
    if (rows_.empty()) return;
    beginResetModel();
    for (auto* row : rows_) row->deleteLater();
    rows_.clear();
    endResetModel();
    emit countChanged();
}

// The count stays the same, so countChanged is not emitted. With A B C D, moving 1 to 3 announces
// destination 4; erasing leaves A C D, and inserting at 3 gives A C D B.
bool FavoritesSettingsListCollection::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return false;
    // Qt counts the destination before the move.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to)) return false;
    FavoritesSettingsList* row = rows_[static_cast<std::size_t>(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    endMoveRows();
    return true;
}

}  // namespace ViewModel
