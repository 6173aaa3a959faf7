// The layer import window's code: the layer names of the tool or the condition
// layer favourites, previewed; Load hands the shown names and the kind back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

#include "JsonAccess/FavoriteJson.h"
#include "View/LayerSettingPage.h"
#include "View/Services.h"
#include "ViewModel/ObjectList.h"

namespace View {

// Carries the state of the layer window and the page that fills it. Two separate flags tell which
// favourite kind is chosen; the page listens for changes of the tool flag and rebuilds the name
// rows from the favourites it keeps in memory. Load writes the names shown and the kind into the
// opener's result object, and both buttons close the window. QML obtains the page from the
// factory.
class ImportLayerViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ModelName READ ModelName NOTIFY ModelNameChanged)
    Q_PROPERTY(ViewModel::ObjectList* LayerLists READ LayerLists CONSTANT)
    Q_PROPERTY(bool IsFavoriteToolSelected READ IsFavoriteToolSelected WRITE SetIsFavoriteToolSelected NOTIFY
                   IsFavoriteToolSelectedChanged)
    Q_PROPERTY(bool IsFavoriteConditionSelected READ IsFavoriteConditionSelected WRITE SetIsFavoriteConditionSelected
                   NOTIFY IsFavoriteConditionSelectedChanged)
    Q_PROPERTY(bool EnableToolSelected READ EnableToolSelected NOTIFY EnableToolSelectedChanged)
    Q_PROPERTY(bool EnableConditionSelected READ EnableConditionSelected NOTIFY EnableConditionSelectedChanged)

  public:
    // The list is made with the view model as its parent and goes when the view model does.
    explicit ImportLayerViewModel(QObject* parent = nullptr)
        : QObject(parent), layerLists_(new ViewModel::ObjectList(this)) {}
    QString ModelName() const { return modelName_; }
    void SetModelName(const QString& v) {
        if (v != modelName_) {
            modelName_ = v;
            emit ModelNameChanged();
        }
    }
    ViewModel::ObjectList* LayerLists() const { return layerLists_; }
    bool IsFavoriteToolSelected() const { return tool_; }
    // FavoriteSetConditionsSelected is emitted here after tool_ has changed, so the handler sees
    // the new value; the property's own signal follows once the handler has refilled the list.
    void SetIsFavoriteToolSelected(bool v) {
        if (v == tool_) return;
        tool_ = v;
        emit FavoriteSetConditionsSelected();
        emit IsFavoriteToolSelectedChanged();
    }
    bool IsFavoriteConditionSelected() const { return condition_; }
    // Announces its own property alone; the refill hangs on the tool flag.
    void SetIsFavoriteConditionSelected(bool v) {
        if (v != condition_) {
            condition_ = v;
            emit IsFavoriteConditionSelectedChanged();
        }
    }
    bool EnableToolSelected() const { return enableTool_; }
    void SetEnableToolSelected(bool v) {
        if (v != enableTool_) {
            enableTool_ = v;
            emit EnableToolSelectedChanged();
        }
    }
    bool EnableConditionSelected() const { return enableCondition_; }
    void SetEnableConditionSelected(bool v) {
        if (v != enableCondition_) {
            enableCondition_ = v;
            emit EnableConditionSelectedChanged();
        }
    }

  signals:
    void FavoriteSetConditionsSelected();
    void ModelNameChanged();
    void IsFavoriteToolSelectedChanged();
    void IsFavoriteConditionSelectedChanged();
    void EnableToolSelectedChanged();
    void EnableConditionSelectedChanged();

  private:
    QString modelName_;
    ViewModel::ObjectList* layerLists_;
    // The start state is condition chosen and both kinds enabled; the page's constructor narrows
    // this once the file has been read.
    bool tool_ = false, condition_ = true, enableTool_ = true, enableCondition_ = true;
};

class ImportLayerPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(View::ImportLayerViewModel* ViewModel READ ViewModel CONSTANT)

  public:
    ImportLayerPage(ImportLayerResult* result, IWindowService& windows, QObject* parent = nullptr);

    ImportLayerViewModel* ViewModel() const { return model_; }
    void SetView(QQuickItem* view) { view_ = view; }
    void LoadFavoriteColorsJson();
    void UpdateLayerList();
    // Takes the names from the rows, not from the favourites, so it returns what the user sees.
    std::vector<std::string> GetLoadData() const;
    Q_INVOKABLE void btnRoad_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    void Close();

  private:
    ImportLayerViewModel* model_;
    // Reads null if the opener's result object has gone; Load then only closes the window.
    QPointer<ImportLayerResult> result_;
    // Must outlive the page, which needs it to close the window.
    IWindowService& windows_;
    QPointer<QQuickItem> view_;
    // Stays null when there is no favourites file; both groups then count as empty.
    std::shared_ptr<JsonAccess::Data::FavoriteJson> favorites_;
};

class ImportLayerPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Q_INVOKABLE QObject* Create(QQuickItem* view, QObject* result);
};

}  // namespace View
