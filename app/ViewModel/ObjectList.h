// An observable list of row objects for the list views: the rows are owned by
// the list, the view sees each as the role "row", and a drag moves one row.
#pragma once

#include <QAbstractListModel>
#include <QObject>

#include <vector>

namespace ViewModel {

class ObjectList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

  public:
    enum Role {
        RowRole = Qt::UserRole + 1
    };
    explicit ObjectList(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{RowRole, "row"}}; }

    int Count() const { return static_cast<int>(rows_.size()); }
    Q_INVOKABLE QObject* Get(int index) const;
    template <class T>
    T* At(int index) const {
        return qobject_cast<T*>(Get(index));
    }
    // The position of that very object, or -1.
    int IndexOf(const QObject* row) const;
    void Append(QObject* row);  // takes ownership
    void RemoveAt(int index);   // deletes the row later
    void Clear();
    Q_INVOKABLE bool Move(int from, int to);
    const std::vector<QObject*>& Rows() const { return rows_; }

  signals:
    void countChanged();
    // After a row was added (its position) or before one goes.
    void rowAdded(QObject* row);
    void rowRemoved(QObject* row);

  private:
    std::vector<QObject*> rows_;
};

}  // namespace ViewModel
