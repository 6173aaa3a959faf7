// The row list model: it owns its rows and tells the views of every insert,
// removal and move.
#include "ViewModel/ObjectList.h"

namespace ViewModel {

// Keeps the rows in a vector and wraps each change to it in the begin and end calls that Qt's
// model contract demands, so that attached views can follow. Listeners get rowAdded once the row
// is in place, but rowRemoved while the row is still in the list, so IndexOf still finds it then.
// Removed rows are deleted later, from the event loop, because a view or handler may still be
// using them.
int ObjectList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant ObjectList::data(const QModelIndex& index, int role) const {
    if (role != RowRole || !index.isValid() || index.row() >= Count()) return {};
    return QVariant::fromValue<QObject*>(rows_[static_cast<std::size_t>(index.row())]);
}

QObject* ObjectList::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

int ObjectList::IndexOf(const QObject* row) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row) return static_cast<int>(i);
    return -1;
}

void ObjectList::Append(QObject* row) {
    if (!row) return;
    row->setParent(this);
    beginInsertRows({}, Count(), Count());
    rows_.push_back(row);
    endInsertRows();
    emit countChanged();
    emit rowAdded(row);
}

void ObjectList::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    QObject* row = rows_[static_cast<std::size_t>(index)];
    emit rowRemoved(row);
    beginRemoveRows({}, index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
    emit countChanged();
    row->deleteLater();
}

void ObjectList::Clear() {
    if (rows_.empty()) return;
    for (QObject* row : rows_) emit rowRemoved(row);
    beginResetModel();
    std::vector<QObject*> old;
    // The list is already empty when countChanged goes out; the old pointers wait here for their
    // deletion.
    old.swap(rows_);
    endResetModel();
    emit countChanged();
    for (QObject* row : old) row->deleteLater();
}

bool ObjectList::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return false;
    // Qt counts the destination before the row is taken out, so a move down needs one more: in A B
    // C, moving 0 to 2 announces 3. The erase leaves B C, and inserting at 2 gives B C A.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to)) return false;
    QObject* row = rows_[static_cast<std::size_t>(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    endMoveRows();
    return true;
}

}  // namespace ViewModel
