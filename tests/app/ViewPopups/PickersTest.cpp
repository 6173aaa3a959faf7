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

namespace {

TEST(ColorPickerTest, ComponentsBecomeAColourWithoutFailing) {
    struct Case {
        const char* name;
        QList<double> components;
        QColor expected;
    };
    const Case cases[] = {
        {"three components are opaque", {1.0, 0.5, 0.0}, QColor::fromRgbF(1.0, 0.5, 0.0, 1.0)},
        {"the fourth is alpha", {0.0, 0.25, 1.0, 0.5}, QColor::fromRgbF(0.0, 0.25, 1.0, 0.5)},
        {"further components are ignored", {0.2, 0.4, 0.6, 0.8, 0.9}, QColor::fromRgbF(0.2, 0.4, 0.6, 0.8)},
        {"one component is a grey", {0.5}, QColor::fromRgbF(0.5, 0.5, 0.5, 1.0)},
        {"a grey with alpha", {0.25, 0.75}, QColor::fromRgbF(0.25, 0.25, 0.25, 0.75)},
        {"no component is black", {}, QColor::fromRgbF(0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor got = View::ColorPickerService::ColorFromComponents(c.components);
        EXPECT_TRUE(got.isValid());
        EXPECT_EQ(got.rgba(), c.expected.rgba());
    }
}

TEST(ColorPickerTest, FinishesOnceWithTheColourSelectedWhenItCloses) {
    App();
    trvtest::TempHome home;
    Common::LogOut::Instance().UseLogDir((home.path() / "logs").string());
    QQmlEngine engine;
    View::ConfigureEngine(engine);

    // No window to show it over: none at once.
    View::ColorPickerService nowhere(engine, nullptr);
    int calls = 0;
    std::optional<QColor> result = QColor("pink");
    nowhere.PickColorAsync(QColor(Qt::red), [&](std::optional<QColor> c) {
        ++calls;
        result = c;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.has_value());

    std::unique_ptr<QQuickWindow> window = HostWindow(engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->isExposed(); }));
    View::ColorPickerService picker(engine, window.get());
    struct Case {
        const char* name;
        std::optional<QColor> preselected;
        const char* close;
    };
    const Case cases[] = {
        {"accepted", QColor(255, 0, 0), "accept"},
        {"closed otherwise", QColor(0, 0, 255), "reject"},
        {"nothing preselected", std::nullopt, "accept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        result.reset();
        picker.PickColorAsync(c.preselected, [&](std::optional<QColor> got) {
            ++calls;
            result = got;
        });
        QObject* dialog = picker.CurrentPicker();
        ASSERT_NE(dialog, nullptr);
        if (c.preselected) {
            EXPECT_EQ(dialog->property("selectedColor").value<QColor>(), *c.preselected);
        }
        const QColor chosen = QColor::fromRgbF(0.0, 0.5, 1.0, 0.5);
        dialog->setProperty("selectedColor", chosen);
        QMetaObject::invokeMethod(dialog, c.close);
        ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->rgba(), chosen.rgba());
        QTest::qWait(20);
        EXPECT_EQ(calls, 1) << "the picker finishes once";
    }
}

}  // namespace
