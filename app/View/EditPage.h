// The preset editor page's code: opens what the main page hands over in its
// view-model, and runs the page's handlers (opening check, OK, Cancel, the
// favourites row actions, the layer list window). Popups and windows go
// through the services, so tests drive the real page with the real popups.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

#include "View/Services.h"
#include "ViewModel/EditViewModel.h"
#include "ViewModel/PresetEditInfo.h"

namespace View {

class QmlPopupService;
class QmlWindowService;

class EditPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::EditViewModel* ViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(bool IsNew READ IsNew CONSTANT)
    Q_PROPERTY(bool OverlayVisible READ OverlayVisible NOTIFY OverlayVisibleChanged)
    Q_PROPERTY(QString PresetName READ PresetNameQ NOTIFY PresetNameChanged)

  public:
    static constexpr const char* LayerSettingPageName = "LayerSettingPage";

    EditPage(const ViewModel::PresetEditInfo& info, IPopupService& popups, IWindowService& windows,
             QObject* parent = nullptr);
    ~EditPage() override;

    ViewModel::EditViewModel* ViewModel() const { return viewModel_; }
    bool IsNew() const { return isNew_; }
    bool OverlayVisible() const { return overlayVisible_; }
    // The open preset could not be read; the page only tells the user and closes.
    bool LoadFailed() const { return loadFailed_; }
    // The item that shows the page; its window is the one Close closes.
    void SetView(QQuickItem* view) { view_ = view; }
    QObject* LayerWindow() const { return layerWindow_; }

    Q_INVOKABLE void OnAppearing();
    Q_INVOKABLE void OnDisappearing();
    Q_INVOKABLE void CheckBoxParamChanged();
    Q_INVOKABLE void btnOK_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    Q_INVOKABLE void btnLayerListSettings_Clicked();
    Q_INVOKABLE void btnAddColor_Clicked();
    Q_INVOKABLE void btnFavoriteMenu_Clicked(QObject* row);
    void AddColor(const ViewModel::ColorSet& colours);
    void EditColor(ViewModel::FavoritesSettingsList* row, int index);
    void DeleteColor(ViewModel::FavoritesSettingsList* row, int index);
    void Close();

  signals:
    void OverlayVisibleChanged();
    void PresetNameChanged();

  private:
    QString PresetNameQ() const { return QString::fromStdString(viewModel_->PresetName); }
    void setOverlayVisible(bool value);
    void save();

    IPopupService& popups_;
    IWindowService& windows_;
    ViewModel::EditViewModel* viewModel_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> layerWindow_;
    bool isNew_ = false;
    bool overlayVisible_ = false;
    bool loadFailed_ = false;
    bool closing_ = false;
};

// Makes the page for the QML side: the page file asks for its code with the
// record the main page handed over, and the code's popups show over its window.
class EditPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Q_INVOKABLE QObject* Create(QObject* editInfo, QQuickItem* view);
};

}  // namespace View
