// The main page's code: what it loads at construction, the error panel, the
// version check when it is shown, the buttons and the sub-windows it opens
// behind its overlay. The layout is MainPage.qml, which binds to this object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "View/Services.h"
#include "ViewModel/PresetListModel.h"

namespace View {

class MainPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::MainViewModel* ViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(bool MainContentVisible READ MainContentVisible NOTIFY MainContentVisibleChanged)
    Q_PROPERTY(bool LoadErrorVisible READ LoadErrorVisible NOTIFY LoadErrorVisibleChanged)
    Q_PROPERTY(bool SubWindowOverlayVisible READ SubWindowOverlayVisible NOTIFY SubWindowOverlayVisibleChanged)

  public:
    // The sub-windows, by page name, with their fixed sizes.
    static constexpr const char* EditPageName = "EditPage";
    static constexpr const char* DefaultColorSetPageName = "DefaultColorSetPage";
    static constexpr const char* LayerSettingPageName = "LayerSettingPage";
    // Shown when a page is opened that this build does not have.
    static constexpr const char* PageMissingKey = "M_PageNotInBuild";
    // The fixed message of the error panel when an input could not be loaded.
    static constexpr const char* LoadErrorKey = "M_LoadInputErr";

    MainPage(IPopupService& popups, IWindowService& windows, IMainWindow* mainWindow, QObject* parent = nullptr);

    ViewModel::MainViewModel* ViewModel() const { return viewModel_; }
    bool MainContentVisible() const { return mainContentVisible_; }
    bool LoadErrorVisible() const { return loadErrorVisible_; }
    bool SubWindowOverlayVisible() const { return overlayVisible_; }
    QObject* SubWindow() const { return subWindow_; }

    // The page's appearing and disappearing steps.
    Q_INVOKABLE void OnAppearing();
    Q_INVOKABLE void OnDisappearing();
    void loadErr(const QString& message);
    bool LoadMachineInfoJson();
    bool LoadCutConditionJson();

    Q_INVOKABLE void btnPlus_Clicked();
    Q_INVOKABLE void btnOk_Clicked();
    Q_INVOKABLE void btnLayerSetting_Clicked();
    Q_INVOKABLE void btnDefoultColorSet_Clicked();
    Q_INVOKABLE void btnFileOperation_Clicked();
    // The sender is the clicked row (the row's binding context).
    Q_INVOKABLE void btnPresetMenu_Clicked(QObject* sender);
    // What the list's drag does: move the row, then the reorder command.
    Q_INVOKABLE void ReorderRow(int from, int to);
    void AppFinish();
    void MainWindowDestroying();

    void EditWindowOpen(bool isNew, ViewModel::ConditionPresetList* row);
    // The row menu's operations; each ends when its last popup has closed.
    void RenamePriset(ViewModel::ConditionPresetList* row, int index);
    void CopyPriset(ViewModel::ConditionPresetList* row);
    void DeletePriset(ViewModel::ConditionPresetList* row, int index);
    // The file menu's operations, through the pickers.
    void InportPriset();
    void ExportPriset();
    // Without pickers the file menu's import and export only log.
    void SetPickers(IPickerService* pickers) { pickers_ = pickers; }
    // `done` runs once the layer list window is gone and its closing step ended.
    void LayerSettingOpen(std::function<void()> done);

  signals:
    void MainContentVisibleChanged();
    void LoadErrorVisibleChanged();
    void SubWindowOverlayVisibleChanged();

  private:
    enum class Opened {
        None,
        Editor,
        DefaultColorSet,
        LayerSetting
    };

    void setOverlay(bool visible);
    bool openSubWindow(const QString& pageName, const QVariantMap& properties, const QString& title, int width,
                       int height, Opened kind, bool newPreset, std::function<void()> afterClosing);
    void SubWindowDestroying(std::function<void()> done);
    void showPageMissing();
    void showRefusal(const std::string& errorText);
    void ViewModel_NotifyViewRecorderSorted();

    IPopupService& popups_;
    IWindowService& windows_;
    IMainWindow* mainWindow_;
    IPickerService* pickers_ = nullptr;
    ViewModel::MainViewModel* viewModel_;
    bool mainContentVisible_ = true;
    bool loadErrorVisible_ = false;
    bool overlayVisible_ = false;
    QPointer<QObject> subWindow_;
    Opened opened_ = Opened::None;
    bool openedForNewPreset_ = false;
};

}  // namespace View
