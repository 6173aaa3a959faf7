// Shared by the view tests: one offscreen GUI application per test program,
// engines set up like the executable's, and small helpers to find, click and
// wait for things in a window without a person.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <chrono>
#include <functional>

#include "View/QmlServices.h"

namespace viewtest {

inline QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "ravlin-view-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        auto* a = new QGuiApplication(argc, argv);
        View::ConfigureStyle();
        return a;
    }();
    return *app;
}

// The real window service, keeping the last window it opened and counting the
// closes. `hideOnClose` only hides a closed window, so that a test can still
// read it; the test then deletes `last` itself.
class TrackedWindows : public View::IWindowService {
  public:
    explicit TrackedWindows(QQmlEngine& engine, bool hideOnClose = false) : real(engine), hideOnClose_(hideOnClose) {}
    bool HasPage(const QString& name) const override { return real.HasPage(name); }
    QObject* OpenSizedWindow(const QString& n, const QVariantMap& p, const QString& t, int w, int h,
                             std::function<void()> d) override {
        last = real.OpenSizedWindow(n, p, t, w, h, d);
        return last;
    }
    void CloseWindow(QObject* window) override {
        ++closed;
        if (!hideOnClose_) real.CloseWindow(window);
        else if (auto* w = qobject_cast<QWindow*>(window)) w->hide();
    }
    void Quit() override {}
    void Delay(int, std::function<void()> then) override { then(); }
    View::QmlWindowService real;
    QPointer<QObject> last;
    int closed = 0;

  private:
    bool hideOnClose_;
};

// Spins the event loop until `done` holds, for at most five seconds.
inline bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// The visual root of a window, an item or a popup.
inline QQuickItem* VisualRoot(QObject* root) {
    if (auto* w = qobject_cast<QQuickWindow*>(root)) return w->contentItem();
    if (auto* i = qobject_cast<QQuickItem*>(root)) return i;
    return root ? root->property("contentItem").value<QQuickItem*>() : nullptr;
}

inline void CollectItems(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& out) {
    if (!item) return;
    if (item->objectName() == name) out.push_back(item);
    for (QQuickItem* child : item->childItems()) CollectItems(child, name, out);
}

// Every item of that name in the visual tree under root (list delegates included).
inline std::vector<QQuickItem*> FindAll(QObject* root, const char* name) {
    std::vector<QQuickItem*> out;
    CollectItems(VisualRoot(root), QString::fromLatin1(name), out);
    return out;
}

inline QQuickItem* Find(QObject* root, const char* name) {
    const auto all = FindAll(root, name);
    return all.empty() ? nullptr : all.front();
}

// A real left click in the middle of the item.
inline void Click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->window(), nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
}

inline QString Text(QObject* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

}  // namespace viewtest

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
