// The default colour set window's code: the version question, the CMYK/RGB
// switch, the artwork and favourites imports (through the colour import
// window), adding, editing and deleting pairs, OK and Cancel. Cancel and
// closing the window take back the presets that favourites imports created.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "View/Services.h"
#include "ViewModel/DefaultColorSetPageModel.h"

namespace View {

// What the colour import window hands back; SelectedList is set only by Add.
class ImportColorResult : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // While this is false the page ignores the two fields below, so the import window has to set
    // it along with them.
    bool Added = false;
    // Guarded pointers, because the rows belong to the import window and may be gone when the page
    // reads them; null entries are skipped.
    std::vector<QPointer<ViewModel::ColorInportList>> SelectedList;
    // Read only after a favourites import, where it is passed on to CreatePreset.
    Common::ConditionSelectType SelectedConditionType = Common::ConditionSelectType::Unset;
};

// Joins the QML page to its model: handlers ask through the popup and window services, and their
// answers come back later in callbacks that first check that the page still exists.
class DefaultColorSetPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::DefaultColorSetPageModel* PageModel READ PageModel CONSTANT)
    Q_PROPERTY(bool FromFavoriteEnabled READ FromFavoriteEnabled CONSTANT)
    Q_PROPERTY(bool FromDesignEnabled READ FromDesignEnabled CONSTANT)
    Q_PROPERTY(int CurrentColorMode READ CurrentColorModeInt NOTIFY CurrentColorModeChanged)
    Q_PROPERTY(bool OverlayVisible READ OverlayVisible NOTIFY OverlayVisibleChanged)

  public:
    static constexpr const char* ImportDefaultPageName = "ImportDefaultPage";

    DefaultColorSetPage(IPopupService& popups, IWindowService& windows, QObject* parent = nullptr);
    ~DefaultColorSetPage() override;

    ViewModel::DefaultColorSetPageModel* PageModel() const { return model_; }
    bool FromFavoriteEnabled() const { return fromFavorite_; }
    bool FromDesignEnabled() const { return fromDesign_; }
    Common::ColorMode CurrentColorMode() const { return mode_; }
    bool OverlayVisible() const { return overlay_; }
    void SetView(QQuickItem* view) { view_ = view; }
    QObject* SubWindow() const { return subWindow_; }

    // Expects SetView to have been called, since a failed load or a refused version question
    // closes the window of that view.
    Q_INVOKABLE void OnAppearing();
    Q_INVOKABLE void rbtCmyk_CheckedChanged() { setMode(Common::ColorMode::CMYK); }
    Q_INVOKABLE void rbtRgb_CheckedChanged() { setMode(Common::ColorMode::RGB); }
    Q_INVOKABLE void btnFromDesgine_Clicked() { openImport(false); }
    Q_INVOKABLE void btnFromFavorite_Clicked() { openImport(true); }
    Q_INVOKABLE void btnPlus_Clicked();
    Q_INVOKABLE void btnLauncherMenu_Clicked(QObject* row);
    Q_INVOKABLE void btnOk_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    Q_INVOKABLE void ReorderRow(int from, int to);
    // The row is used at once to fill the popup and afterwards only through a guarded pointer, so
    // it may be deleted while the popup is open. It must not be null.
    void EditColor(ViewModel::DefaultColorSet* row);
    void DeleteColor(ViewModel::DefaultColorSet* row);
    void Close();

  signals:
    void CurrentColorModeChanged();
    void OverlayVisibleChanged();

  private:
    int CurrentColorModeInt() const { return Common::ToInt(mode_); }
    void setMode(Common::ColorMode mode);
    void setOverlay(bool visible);
    void openImport(bool favourites);
    void importClosed(ImportColorResult* result, bool favourites);

    // Held by reference and not owned; both services must outlive every handler call.
    IPopupService& popups_;
    IWindowService& windows_;
    // Owned through the QObject parent, so it is never deleted by hand.
    ViewModel::DefaultColorSetPageModel* model_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> subWindow_;
    Common::ColorMode mode_ = Common::ColorMode::CMYK;
    // finished_ is set by a successful OK, by Cancel and by refusing the version question. In each
    // other case the destructor deletes the presets that imports created.
    bool fromFavorite_ = false, fromDesign_ = false, overlay_ = false, loadFailed_ = false, finished_ = false;
};

class DefaultColorSetPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Returns null when the view is missing or has no QML engine.
    Q_INVOKABLE QObject* Create(QQuickItem* view);
};

}  // namespace View
