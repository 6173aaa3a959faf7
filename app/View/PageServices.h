// The services of a sub-window's page made by its QML file: popups over the
// page's own window and windows opened from it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "View/QmlServices.h"
#include "ViewModel/ColorSet.h"

namespace View {

// Gives a page's code one object for both services. Each popup request passes through at(), which
// first points the popup service at the window the view is in now, so callers never have to set a
// window themselves.
class PageServices : public QObject, public IPopupService {
  public:
    // The view is the Qt parent, so this object is deleted with it. The popups start without a
    // window because the view may not be in one yet.
    PageServices(QQmlEngine& engine, QQuickItem* view)
        : QObject(view), view_(view), popups_(engine, nullptr), windows_(engine) {
        popups_.SetWindows(&windows_);
    }
    IWindowService& Windows() { return windows_; }
    // Also goes through at(), so the service returned here has the current window set. A caller
    // that keeps the reference does not get later window changes by itself.
    QmlPopupService& Popups() { return at(); }

    void ShowMessage(const std::optional<QString>& m, std::function<void()> c) override { at().ShowMessage(m, c); }
    void ShowQuestion(const std::optional<QString>& t, const QStringList& l, std::function<void(bool)> a) override {
        at().ShowQuestion(t, l, a);
    }
    void ShowNameEntry(const QStringList& p, const std::vector<std::string>& n, const QString& i,
                       std::function<void(QString)> d) override {
        at().ShowNameEntry(p, n, i, d);
    }
    void ShowNewPreset(std::function<void(std::optional<NewPresetChoice>)> d) override { at().ShowNewPreset(d); }
    void ShowActionSheet(const QStringList& e, int c, std::function<void(std::optional<int>)> d) override {
        at().ShowActionSheet(e, c, d);
    }
    void ShowColorEdit(const QString& t, Common::StartMode m, const ViewModel::ColorSet& p,
                       std::function<void(ViewModel::ColorSet*)> d) override {
        at().ShowColorEdit(t, m, p, d);
    }
    void ShowColorDelete(const ViewModel::ColorSet& p, std::function<void(bool)> a) override {
        at().ShowColorDelete(p, a);
    }
    void ShowOutputInfo(const Data::OutputInfo& i, std::function<void()> c) override { at().ShowOutputInfo(i, c); }

  private:
    // The window is looked up at every call because an item has none until it is placed in a
    // scene, and may change windows later. A deleted view gives null.
    QmlPopupService& at() {
        popups_.SetWindow(view_ ? view_->window() : nullptr);
        return popups_;
    }
    QPointer<QQuickItem> view_;
    QmlPopupService popups_;
    QmlWindowService windows_;
};

// Closes the window that shows `view`; nothing when it is in none.
inline void CloseViewWindow(QQuickItem* view, IWindowService& windows) {
    // An item that is not in a scene has a null window, so the view and its window are both
    // tested.
    QQuickWindow* window = view ? view->window() : nullptr;
    if (window) windows.CloseWindow(window);
}

}  // namespace View
