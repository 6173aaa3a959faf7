// The pickers for users: the Qt Quick file dialogs open over the window and
// finish once, with the chosen path or with nothing on Cancel.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QQmlComponent>
#include <QUrl>

#include "Common/LogOut.h"
#include "View/Pickers.h"
#include "support/TempDir.h"

using namespace viewtest;

namespace {

// The window the pickers open over.
std::unique_ptr<QQuickWindow> HostWindow(QQmlEngine& engine) {
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 460; height: 800; visible: true }",
        QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(component.create()));
}

TEST(PickersTest, FileDialogsFinishOnceWithThePathOrNothing) {
    App();
    trvtest::TempHome home;
    Common::LogOut::Instance().UseLogDir((home.path() / "logs").string());
    QQmlEngine engine;
    View::ConfigureEngine(engine);
    std::unique_ptr<QQuickWindow> window = HostWindow(engine);
    ASSERT_NE(window, nullptr);
    View::QmlPickerService pickers(engine, window.get());

    int calls = 0;
    std::optional<QString> result = QString("unset");
    pickers.PickFileAsync({".rvlp"}, [&](std::optional<QString> p) {
        ++calls;
        result = p;
    });
    QObject* dialog = pickers.CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"(*.rvlp)"});
    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
    EXPECT_FALSE(result.has_value()) << "Cancel gives nothing";

    const QString target = QString::fromStdString((home.path() / "Presets.rvlp").string());
    pickers.SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
        ++calls;
        result = p;
    });
    dialog = pickers.CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    QTest::qWait(100);
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(window->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/save_picker.png"));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(target));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(WaitUntil([&] { return calls == 2; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, target);
    QTest::qWait(20);
    EXPECT_EQ(calls, 2) << "each picker finishes once";
}

// The save picker takes a typed name at once: its field has the focus, Return
// saves under the typed name in the offered folder, Escape cancels.
TEST(PickersTest, TheSavePickerTakesATypedNameWithReturnAndCancelsWithEscape) {
    App();
    trvtest::TempHome home;
    Common::LogOut::Instance().UseLogDir((home.path() / "logs").string());
    QQmlEngine engine;
    View::ConfigureEngine(engine);
    std::unique_ptr<QQuickWindow> window = HostWindow(engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->isExposed(); }));
    View::QmlPickerService pickers(engine, window.get());

    struct Case {
        const char* name;
        const char* typed;
        Qt::Key key;
        std::optional<QString> expected;
    };
    const QString folder = QString::fromStdString(home.path().string());
    for (const Case& c : {Case{"Return saves", "mine.rvlp", Qt::Key_Return, folder + "/mine.rvlp"},
                          Case{"a name with a space", "my presets.rvlp", Qt::Key_Enter, folder + "/my presets.rvlp"},
                          Case{"Escape cancels", "mine.rvlp", Qt::Key_Escape, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::optional<QString> result = QString("unset");
        pickers.SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
            ++calls;
            result = p;
        });
        QObject* dialog = pickers.CurrentPicker();
        ASSERT_NE(dialog, nullptr);
        QQuickItem* field = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (field = Find(dialog, "fileNameField")) && field->hasActiveFocus(); }))
            << "the name field has the keyboard";
        EXPECT_EQ(Text(field), "Presets.rvlp") << "the offered name";
        for (const char* ch = c.typed; *ch; ++ch) QTest::keyClick(window.get(), *ch);
        EXPECT_EQ(Text(field), c.typed) << "typing replaces the offered name";
        QTest::keyClick(window.get(), c.key);
        ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
        EXPECT_EQ(result, c.expected);
    }
}

}  // namespace
