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

TEST(PickersTest, FileDialogsFinishOnceWithThePathOrNothing) {
    App();
    trvtest::TempHome home;
    Common::LogOut::Instance().UseLogDir((home.path() / "logs").string());
    QQmlEngine engine;
    View::ConfigureEngine(engine);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 460; height: 800; visible: true }",
        QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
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

}  // namespace
