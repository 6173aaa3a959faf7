// The layer list window's code: add, rename, delete (with the presets that use
// the layer) and reorder layers, take layers from the layer favourites, OK and
// Cancel. Cancel and closing the window take back what the import created.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

#include "View/Services.h"
#include "ViewModel/LayerSettingViewModel.h"

namespace View {

// What the layer import window hands back; LoadLayerNameList is set only by Load.
class ImportLayerResult : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    std::optional<std::vector<std::string>> LoadLayerNameList;
    Common::ConditionSelectType LoadConditionSelectType = Common::ConditionSelectType::Unset;
};

class LayerSettingPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::LayerSettingViewModel* PageModel READ PageModel CONSTANT)
    Q_PROPERTY(bool FromFavoriteEnabled READ FromFavoriteEnabled CONSTANT)
    Q_PROPERTY(bool OverlayVisible READ OverlayVisible NOTIFY OverlayVisibleChanged)

  public:
    static constexpr const char* ImportLayerPageName = "ImportLayerPage";
    // Between the two parts of a sub-window's title.
    static constexpr const char* TitleSeparator = " - ";

    LayerSettingPage(IPopupService& popups, IWindowService& windows, QObject* parent = nullptr);
    ~LayerSettingPage() override;

    ViewModel::LayerSettingViewModel* PageModel() const { return model_; }
    bool FromFavoriteEnabled() const { return fromFavoriteEnabled_; }
    bool OverlayVisible() const { return overlayVisible_; }
    bool EnabledLayerDelete = true;
    void SetView(QQuickItem* view) { view_ = view; }
    QObject* SubWindow() const { return subWindow_; }

    Q_INVOKABLE void OnAppearing();
    Q_INVOKABLE void btnFromFavorite_Clicked();
    Q_INVOKABLE void btnPlus_Clicked();
    Q_INVOKABLE void btnMenu_Clicked();
    Q_INVOKABLE void btnLayerMenu_Clicked(QObject* row);
    Q_INVOKABLE void btnOk_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    Q_INVOKABLE void ReorderRow(int from, int to);
    void MenuLayerAdd();
    void MenuEditLayer(ViewModel::LayerList* row);
    void MenuDeleteLayer(ViewModel::LayerList* row);
    void InportFavorites();
    void Close();

  signals:
    void OverlayVisibleChanged();

  private:
    void setOverlay(bool visible);
    void importClosed(ImportLayerResult* result);

    IPopupService& popups_;
    IWindowService& windows_;
    ViewModel::LayerSettingViewModel* model_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> subWindow_;
    bool fromFavoriteEnabled_ = false;
    bool overlayVisible_ = false;
    bool loadFailed_ = false;
    bool finished_ = false;  // OK or Cancel ran
};

class LayerSettingPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Q_INVOKABLE QObject* Create(QQuickItem* view, bool enabledLayerDelete);
};

}  // namespace View
