// The colour import window's code: the pairs of the artwork colours (chosen
// one by one or all at once) or of the tool or condition colour favourites
// (all taken); Add hands the chosen rows and the favourites kind back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

#include "JsonAccess/FavoriteJson.h"
#include "View/DefaultColorSetPage.h"
#include "ViewModel/ObjectList.h"

namespace View {

// Holds the state of the colour window and the page that drives it. The view model owns the row
// list and the flags QML binds to; changing the favourite kind emits
// FavoriteSetConditionsSelected, which the page answers by refilling the list. The page keeps the
// parsed favourites, so switching kinds does not read the file again. QML calls the factory to
// build the page around a view.
class ImportColorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::ObjectList* DesignDataList READ DesignDataList CONSTANT)
    Q_PROPERTY(bool IsAllCheck READ IsAllCheck WRITE SetIsAllCheck NOTIFY IsAllCheckChanged)
    Q_PROPERTY(bool IsFavoriteToolSelected READ IsFavoriteToolSelected WRITE SetIsFavoriteToolSelected NOTIFY
                   IsFavoriteToolSelectedChanged)
    Q_PROPERTY(bool EnableToolSelected READ EnableToolSelected NOTIFY EnableChanged)
    Q_PROPERTY(bool EnableConditionSelected READ EnableConditionSelected NOTIFY EnableChanged)
    Q_PROPERTY(bool ListCheckVisible READ ListCheckVisible NOTIFY ListCheckVisibleChanged)

  public:
    explicit ImportColorViewModel(QObject* parent = nullptr);
    ViewModel::ObjectList* DesignDataList() const { return list_; }
    bool IsAllCheck() const { return allCheck_; }
    void SetIsAllCheck(bool value);
    bool IsFavoriteToolSelected() const { return tool_; }
    // The flag is stored before the first signal, so the page refills from the new kind; the
    // property's own notification follows after the refill.
    void SetIsFavoriteToolSelected(bool value) {
        if (value == tool_) return;
        tool_ = value;
        emit FavoriteSetConditionsSelected();
        emit IsFavoriteToolSelectedChanged();
    }
    bool EnableToolSelected() const { return enableTool_; }
    bool EnableConditionSelected() const { return enableCondition_; }
    // Both enable setters share one signal, so a call to either makes QML read both properties
    // again.
    void SetEnableToolSelected(bool v) {
        enableTool_ = v;
        emit EnableChanged();
    }
    void SetEnableConditionSelected(bool v) {
        enableCondition_ = v;
        emit EnableChanged();
    }
    bool ListCheckVisible() const { return listCheckVisible_; }
    void SetListCheckVisible(bool v) {
        if (v != listCheckVisible_) {
            listCheckVisible_ = v;
            emit ListCheckVisibleChanged();
        }
    }

    void SelectAllItems(bool value);
    // Returns the ticked rows in list order and leaves their ownership unchanged.
    std::vector<ViewModel::ColorInportList*> GetSelectedData() const;
    void UpdateCheckAll();

  signals:
    void FavoriteSetConditionsSelected();
    void IsAllCheckChanged();
    void IsFavoriteToolSelectedChanged();
    void EnableChanged();
    void ListCheckVisibleChanged();

  private:
    ViewModel::ObjectList* list_;
    bool allCheck_ = false, tool_ = false, enableTool_ = true, enableCondition_ = true, listCheckVisible_ = true;
    // True while SetIsAllCheck is setting the rows; UpdateCheckAll does nothing during that time.
    bool selecting_ = false;
};

class ImportDefaultPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(View::ImportColorViewModel* ViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(bool FavoritesMode READ FavoritesMode CONSTANT)

  public:
    // A startMode of zero means the artwork colours, any other value the favourites.
    ImportDefaultPage(int startMode, ImportColorResult* result, IWindowService& windows, QObject* parent = nullptr);
    ImportColorViewModel* ViewModel() const { return model_; }
    bool FavoritesMode() const { return favourites_; }
    void SetView(QQuickItem* view) { view_ = view; }
    bool LoadDesignDataColorsJson();
    bool LoadFavoriteColorsJson();
    void UpdateDesignDataList();
    Q_INVOKABLE void btnAdd_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    void Close();

  private:
    ImportColorViewModel* model_;
    // Reads null once the result object has been destroyed; Add then hands nothing back and only
    // closes.
    QPointer<ImportColorResult> result_;
    // A plain reference, so the window service must outlive the page.
    IWindowService& windows_;
    QPointer<QQuickItem> view_;
    // Null until LoadFavoriteColorsJson has read a file.
    std::shared_ptr<JsonAccess::Data::FavoriteJson> favorites_;
    bool favourites_ = false;
};

class ImportDefaultPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Q_INVOKABLE QObject* Create(QQuickItem* view, QObject* result, int startMode);
};

}  // namespace View
