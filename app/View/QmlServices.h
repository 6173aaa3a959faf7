// The Qt Quick side of the page services: popups shown over a window,
// sub-windows made from QML pages, the main window's size, and the set-up that
// every engine showing our pages needs (style, texts, fonts).
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <optional>

#include "View/Services.h"

namespace View {

// Gives the engine the style module, the text lookup and the view-model types.
// Call once per engine, before the first page is loaded; the style itself is
// chosen once per process by ConfigureStyle, before any engine exists.
void ConfigureStyle();
void ConfigureEngine(QQmlEngine& engine);

// The pages a sub-window can show, by name. A page that is not registered is
// not in this build; opening it tells the user so.
class SubPages {
  public:
    static void Register(const QString& pageName, const QUrl& source);
    static void Unregister(const QString& pageName);
    static std::optional<QUrl> Find(const QString& pageName);
};

class QmlPopupService : public IPopupService {
  public:
    QmlPopupService(QQmlEngine& engine, QQuickWindow* window) : engine_(engine), window_(window) {}
    void SetWindow(QQuickWindow* window) { window_ = window; }

    void ShowMessage(const std::optional<QString>& message, std::function<void()> closed) override;
    void ShowQuestion(const std::optional<QString>& title, const QStringList& lines,
                      std::function<void(bool)> answered) override;
    void ShowNameEntry(const QStringList& promptLines, const std::vector<std::string>& namesInUse,
                       const QString& initialText, std::function<void(QString)> done) override;
    void ShowNewPreset(std::function<void(std::optional<NewPresetChoice>)> done) override;
    void ShowActionSheet(const QStringList& entries, int cancelIndex,
                         std::function<void(std::optional<int>)> chosen) override;
    void ShowColorEdit(const QString& title, Common::StartMode mode, const ViewModel::ColorSet& pair,
                       std::function<void(ViewModel::ColorSet*)> done) override;
    void ShowColorDelete(const ViewModel::ColorSet& pair, std::function<void(bool)> answered) override;
    void ShowOutputInfo(const Data::OutputInfo& info, std::function<void()> closed) override;
    // The windows the colour-pair editor opens its colour choice in.
    void SetWindows(IWindowService* windows) { windows_ = windows; }

    // The popup shown last and not yet closed (tests drive it).
    QObject* CurrentPopup() const { return current_; }

  private:
    QObject* show(const char* file, const QVariantMap& properties, std::function<void(const QVariant&)> finished);

    QQmlEngine& engine_;
    QPointer<QQuickWindow> window_;
    QPointer<QObject> current_;
    IWindowService* windows_ = nullptr;
};

class QmlWindowService : public IWindowService {
  public:
    explicit QmlWindowService(QQmlEngine& engine) : engine_(engine) {}

    bool HasPage(const QString& pageName) const override;
    QObject* OpenSizedWindow(const QString& pageName, const QVariantMap& pageProperties, const QString& title,
                             int width, int height, std::function<void()> destroying) override;
    void CloseWindow(QObject* window) override;
    void Quit() override;
    void Delay(int ms, std::function<void()> then) override;

  private:
    QQmlEngine& engine_;
};

// Sets the width, height, minimum and maximum of a window to one size, so that
// the user cannot resize it, then shows it.
void OpenSizedWindows(QWindow* window, int width, int height);

class MainPage;

// Builds the main window (460 by 800, fixed) around the page; not yet shown.
// Null, with the reasons logged, when the layout cannot be loaded.
QQuickWindow* CreateMainWindow(QQmlEngine& engine, MainPage& page);

class QuickMainWindow : public IMainWindow {
  public:
    // Sizes asked for before the window exists are applied when it is attached.
    void Attach(QQuickWindow* window);
    void SetMinimumHeight(int height) override;
    void SetHeight(int height) override;

  private:
    QPointer<QQuickWindow> window_;
    std::optional<int> minimumHeight_, height_;
};

}  // namespace View
