// The pickers for users: the Qt Quick file dialogs open over the window and
// finish once, with the chosen path or with nothing on Cancel.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QQmlComponent>
#include <QUrl>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Common/LogOut.h"
#include "Common/PathText.h"
#include "View/Pickers.h"
#include "support/TempDir.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

// The window the pickers open over.
std::unique_ptr<QQuickWindow> HostWindow(QQmlEngine& engine) {
    // The engine passed in must outlive the returned window, so the tests declare it first. The
    // component is a local and is gone once the window has been created.
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 460; height: 800; visible: true }",
        QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
    // The caller becomes the owner. The result is null if creation failed or the root is no
    // window, so each caller asserts on it.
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
    // Declared after the engine and the window, so it is destroyed before both.
    View::QmlPickerService pickers(engine, window.get());

    int calls = 0;
    // Starts with a value, so that the empty result after Cancel must have come from the callback.
    std::optional<QString> result = QString("unset");
    pickers.PickFileAsync({".rvlp"}, [&](std::optional<QString> p) {
        ++calls;
        result = p;
    });
    QObject* dialog = pickers.CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    // The bare extension ".rvlp" is turned into the wildcard form that the dialog's name filter
    // takes.
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"(*.rvlp)"});
    // Calls the dialog's own method by name, which stands in for the user pressing Cancel.
    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
    EXPECT_FALSE(result.has_value()) << "Cancel gives nothing";

    // This file is not created: a save picker answers with a path and does not need the file to
    // exist.
    const QString target = QString::fromStdString((home.path() / "Presets.rvlp").string());
    pickers.SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
        ++calls;
        result = p;
    });
    dialog = pickers.CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    // Leaves time for the dialog to be drawn before the window is grabbed for the image.
    QTest::qWait(100);
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(window->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/save_picker.png"));
    // The file has to be selected before accept, because accepting is what reads the selection and
    // reports it.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(target));
    QMetaObject::invokeMethod(dialog, "accept");
    // The counter goes on from the first picker, so 2 means one call from each of them.
    ASSERT_TRUE(WaitUntil([&] { return calls == 2; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, target);
    // Keeps the event loop going a little longer, so that a second call for the same dialog would
    // show up in the count.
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
    // Typed keys go to the window, so it has to be on screen before a field in it can hold the
    // keyboard focus.
    ASSERT_TRUE(WaitUntil([&] { return window->isExposed(); }));
    View::QmlPickerService pickers(engine, window.get());

    struct Case {
        const char* name;
        const char* typed;
        Qt::Key key;
        std::optional<QString> expected;
    };
    // The offered folder is expected to be the temporary home, so the plain names typed below
    // should end up in it.
    const QString folder = QString::fromStdString(home.path().string());
    // Kept in a named string because the case below stores its c_str() pointer, which must stay
    // valid through the loop. The "elsewhere" folder is not created, since the picker just names
    // the path.
    const std::string elsewhere = (home.path() / "elsewhere" / "mine.rvlp").string();
    // Return and Enter are different key codes, the second being the one on the number pad, and
    // both must save. Escape is given a typed name too, so Cancel is shown to drop it.
    for (const Case& c : {Case{"Return saves", "mine.rvlp", Qt::Key_Return, folder + "/mine.rvlp"},
                          Case{"a name with a space", "my presets.rvlp", Qt::Key_Enter, folder + "/my presets.rvlp"},
                          Case{"a whole path is saved where it points", elsewhere.c_str(), Qt::Key_Return,
                               QString::fromStdString(elsewhere)},
                          Case{"Escape cancels", "mine.rvlp", Qt::Key_Escape, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Set afresh in each round, so the Escape case cannot pass on a value left by the round
        // before.
        std::optional<QString> result = QString("unset");
        pickers.SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
            ++calls;
            result = p;
        });
        QObject* dialog = pickers.CurrentPicker();
        ASSERT_NE(dialog, nullptr);
        QQuickItem* field = nullptr;
        // Waits for the focus as well as the field, since keys sent earlier would be lost. The
        // assignment inside the condition keeps the found field for the checks below.
        ASSERT_TRUE(WaitUntil([&] { return (field = Find(dialog, "fileNameField")) && field->hasActiveFocus(); }))
            << "the name field has the keyboard";
        EXPECT_EQ(Text(field), "Presets.rvlp") << "the offered name";
        // Sends the text key by key without clicking into the field or clearing it, as a user
        // would who starts typing at once.
        for (const char* ch = c.typed; *ch; ++ch) QTest::keyClick(window.get(), *ch);
        // If the offered name were not selected when the dialog opens, the typed text would be
        // added to it and this would read differently.
        EXPECT_EQ(Text(field), c.typed) << "typing replaces the offered name";
        QTest::keyClick(window.get(), c.key);
        ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
        // Compares optionals, so for Escape the result must be empty and not an empty text.
        EXPECT_EQ(result, c.expected);
    }
}

// The folder a picker shows: its folders and the files of its extension, each
// row with its size and date apart; a click on a folder opens it, the path can
// be typed and stepped up, and the picked file is read on its own row.
class PickerFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        // The logs lie beside the home folder and not in it, otherwise they would turn up as a row
        // in the listing.
        Common::LogOut::Instance().UseLogDir((top_.path() / "logs").string());
        // Made once the application is: each test may run alone in its process.
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        // Made without a window; each test hands it over with SetWindow before it opens a picker.
        pickers_ = std::make_unique<View::QmlPickerService>(*engine_, nullptr);
        window_ = HostWindow(*engine_);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
        // A home of the test's own files only.
        home_ = top_.path() / "home";
        fs::create_directories(home_ / "Archives" / "Old");
        // Has the extension in capitals and 2048 bytes of content, for the checks on letter case
        // and on the size column. The stream is a temporary, so the file is written and closed at
        // the end of the statement.
        std::ofstream(home_ / "Archives" / "Shop.RVLP") << std::string(2048, 'x');
        // Another extension and, on the next line, a name with a leading dot: neither may appear
        // among the rows when Archives is opened.
        std::ofstream(home_ / "Archives" / "notes.txt") << "not an archive";
        std::ofstream(home_ / "Archives" / ".hidden.rvlp") << "";
        std::ofstream(home_ / "Top.rvlp") << "";
        // Must happen before a picker is opened, because the tests expect it to start in this
        // folder.
        ASSERT_EQ(setenv("HOME", home_.c_str(), 1), 0);
    }
    void TearDown() override {
        // The engine goes last, since the window and the picker service were both made with it.
        window_.reset();
        pickers_.reset();
        engine_.reset();
    }
    QString Path(const fs::path& p) { return QString::fromStdString(p.string()); }
    std::vector<QQuickItem*> Rows() {
        std::vector<QQuickItem*> rows;
        // Row items may exist without being shown, so invisible ones are left out.
        for (QQuickItem* r : FindAll(pickers_->CurrentPicker(), "FileRow"))
            if (r->isVisible()) rows.push_back(r);
        // The order of the item tree need not be the order on screen. Sorting by y makes the rows
        // read from top to bottom.
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }
    QStringList RowNames() {
        QStringList names;
        for (QQuickItem* r : Rows()) names << Text(Find(r, "FileName"));
        return names;
    }
    // Searches the rows as they are now and gives null for an unknown name. An item found earlier
    // should not be kept across a change of folder, as the list may make new rows.
    QQuickItem* Row(const QString& name) {
        for (QQuickItem* r : Rows())
            if (Text(Find(r, "FileName")) == name) return r;
        return nullptr;
    }
    void Type(const QString& text) {
        // Goes through Latin-1, so it can type just the characters of that set; any other would be
        // sent as a zero.
        for (const QChar c : text) QTest::keyClick(window_.get(), c.toLatin1());
    }

    trvtest::TempHome top_;
    fs::path home_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<View::QmlPickerService> pickers_;
    // Starts with a value that no picker gives, so a missing callback is not mistaken for Cancel.
    std::optional<QString> result_ = QString("unset");
    int calls_ = 0;
};

TEST_F(PickerFolderTest, TheSavePickerOpensFoldersByClickAndByTypedPath) {
    pickers_->SetWindow(window_.get());
    pickers_->SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
        ++calls_;
        result_ = p;
    });
    QObject* dialog = pickers_->CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    QQuickItem* folderField = Find(dialog, "folderField");
    ASSERT_NE(folderField, nullptr);
    // The listing may fill in after the dialog opens, so the test waits for the exact rows.
    // Folders carry a trailing slash, which tells them from files.
    ASSERT_TRUE(WaitUntil([&] {
        return RowNames() == QStringList({"Archives/", "Top.rvlp"});
    })) << RowNames().join(",").toStdString();
    EXPECT_EQ(Text(folderField), Path(home_));

    Click(Row("Archives/"));
    // The path field follows the folder shown, so its text serves as the sign that the click has
    // opened the folder.
    ASSERT_TRUE(WaitUntil([&] { return Text(folderField) == Path(home_ / "Archives"); }));
    EXPECT_EQ(RowNames(), QStringList({"Old/", "Shop.RVLP"})) << "folders first, files of the extension in any case";
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(window_->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/save_picker_folder.png"));

    Click(Find(dialog, "btnUp"));
    ASSERT_TRUE(WaitUntil([&] { return Text(folderField) == Path(home_); }));

    // A folder typed into the path field opens; one that is not there leaves the field as it was.
    Click(folderField);
    folderField->forceActiveFocus();
    // Puts the cursor at the end, so the typed part is added to the home path and gives
    // home/Archives/Old.
    QTest::keyClick(window_.get(), Qt::Key_End);
    Type("/Archives/Old");
    QTest::keyClick(window_.get(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return Text(folderField) == Path(home_ / "Archives" / "Old"); }));
    // Old was made without files, so an empty list is right here.
    EXPECT_TRUE(RowNames().isEmpty());
    // Added to the path of Old, this names a folder that does not exist. Return then puts the
    // field back to the last folder that did open.
    Type("/missing");
    QTest::keyClick(window_.get(), Qt::Key_Return);
    EXPECT_EQ(Text(folderField), Path(home_ / "Archives" / "Old"));

    // The name is saved in the folder shown.
    QQuickItem* name = Find(dialog, "fileNameField");
    EXPECT_EQ(Text(name), "Presets.rvlp") << "the offered name stays while the folder changes";
    Click(Find(dialog, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return calls_ == 1; }));
    // Combines the folder reached by typing with the name offered at the start, so neither was
    // lost on the way.
    EXPECT_EQ(result_, Path(home_ / "Archives" / "Old" / "Presets.rvlp"));
}

TEST_F(PickerFolderTest, TheOpenPickerTakesTheClickedFileAndShowsItsRowReadably) {
    pickers_->SetWindow(window_.get());
    pickers_->PickFileAsync({".rvlp"}, [&](std::optional<QString> p) {
        ++calls_;
        result_ = p;
    });
    QObject* dialog = pickers_->CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Row("Archives/") != nullptr; }));
    Click(Row("Archives/"));
    ASSERT_TRUE(WaitUntil([&] { return Row("Shop.RVLP") != nullptr; }));
    // Looked up after Archives has opened, and kept for the rest of the test because the folder
    // does not change again.
    QQuickItem* row = Row("Shop.RVLP");
    Click(row);
    EXPECT_EQ(Text(Find(dialog, "fileNameField")), "Shop.RVLP");

    // Size and date each in a column of their own, neither over the other nor over the name.
    QQuickItem* fileName = Find(row, "FileName");
    QQuickItem* size = Find(row, "FileSize");
    QQuickItem* date = Find(row, "FileDate");
    EXPECT_FALSE(Text(size).isEmpty());
    EXPECT_FALSE(Text(date).isEmpty());
    // The labels are the row's own children: their places are in the row's coordinates.
    const qreal nameRight = fileName->x() + std::min(fileName->width(), fileName->property("contentWidth").toReal());
    const qreal sizeRight = size->x() + size->width();
    // Size and date are measured from their right edge, as texts set to the right: a label ending
    // at 300 with 40 of content begins at 260.
    const qreal sizeLeft = sizeRight - size->property("contentWidth").toReal();
    const qreal dateRight = date->x() + date->width();
    const qreal dateLeft = dateRight - date->property("contentWidth").toReal();
    EXPECT_LE(nameRight, sizeLeft);
    EXPECT_LE(sizeRight, dateLeft);
    EXPECT_LE(dateRight, row->width());
    // Equal y values mean that the date has not slipped onto a second line under the name.
    EXPECT_EQ(fileName->y(), date->y()) << "one line per row";

    // The picked row is drawn in colours that read: its text stands out from its background.
    QTest::qWait(50);
    const QImage shot = window_->grabWindow();
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(shot.save(QString(TRV_BINARY_DIR) + "/screenshots/open_picker.png"));
    const QColor text = fileName->property("color").value<QColor>();
    const QColor background = row->property("color").value<QColor>();
    // Works out the relative luminance of an sRGB colour: each channel is made linear, then
    // weighted, with green counting most. Black gives 0 and white gives 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double l1 = luminance(text), l2 = luminance(background);
    // The lighter colour goes on top, so the order of text and background does not matter. White
    // on black gives 1.05 / 0.05 = 21, equal colours give 1, and 4.5 is the least accepted here.
    EXPECT_GE((std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05), 4.5)
        << text.name().toStdString() << " on " << background.name().toStdString();
    // A point 4 from the right edge and 2 from the top, chosen to hit the background and miss the
    // text. It is used directly as a pixel position, which holds while one scene unit is one
    // pixel.
    const QPoint inRow = row->mapToScene(QPointF(row->width() - 4, 2)).toPoint();
    EXPECT_EQ(shot.pixelColor(inRow).rgb(), background.rgb()) << "the row is drawn in its colour";

    Click(Find(dialog, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return calls_ == 1; }));
    EXPECT_EQ(result_, Path(home_ / "Archives" / "Shop.RVLP"));
}

// A home named in Latin-1: the save picker offers that very folder, lists it,
// and its answer names the file there, byte for byte.
TEST_F(PickerFolderTest, AHomeNamedInLatin1IsOfferedAndKept) {
    // The single byte E9 is "é" in Latin-1 but is not valid UTF-8, so a plain conversion to
    // QString would not keep it.
    const fs::path latin1 = home_ / "caf\xe9";
    fs::create_directories(latin1);
    std::ofstream(latin1 / "Old.rvlp") << "";
    // Replaces the home set in SetUp, again before the picker opens and reads it.
    ASSERT_EQ(setenv("HOME", latin1.c_str(), 1), 0);
    pickers_->SetWindow(window_.get());
    pickers_->SaveFileAsync("Presets.rvlp", {".rvlp"}, [&](std::optional<QString> p) {
        ++calls_;
        result_ = p;
    });
    QObject* dialog = pickers_->CurrentPicker();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return RowNames() == QStringList({"Old.rvlp"}); }));
    // Sent to the window without touching the dialog first, so the offered name is accepted as it
    // stands.
    QTest::keyClick(window_.get(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return calls_ == 1; }));
    ASSERT_TRUE(result_.has_value());
    // The answer is turned back into bytes and compared as a std::string. Going through the Path
    // helper instead would replace the E9 byte on the expected side and hide a changed name.
    EXPECT_EQ(Common::PathFromQString(*result_), (latin1 / "Presets.rvlp").string());
}

}  // namespace

namespace {

TEST(ColorPickerTest, ComponentsBecomeAColourWithoutFailing) {
    struct Case {
        const char* name;
        QList<double> components;
        QColor expected;
    };
    // Covers counts from none to five: one or two are grey, with the second as alpha; three or
    // more are red, green and blue, with the fourth as alpha. Where no alpha is given the colour
    // is opaque.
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
        // A static function, so this test needs no application, engine or window.
        const QColor got = View::ColorPickerService::ColorFromComponents(c.components);
        EXPECT_TRUE(got.isValid());
        // Compares 8 bits per channel including alpha, so differences finer than that do not
        // count.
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
    // Starts with a colour, so the empty result below must have been set by the callback.
    std::optional<QColor> result = QColor("pink");
    nowhere.PickColorAsync(QColor(Qt::red), [&](std::optional<QColor> c) {
        ++calls;
        result = c;
    });
    // Checked without waiting: with no window the callback has to run before PickColorAsync
    // returns.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.has_value());

    std::unique_ptr<QQuickWindow> window = HostWindow(engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->isExposed(); }));
    // One picker serves all the cases below, so each round also shows that it can be opened again
    // after closing.
    View::ColorPickerService picker(engine, window.get());
    struct Case {
        const char* name;
        std::optional<QColor> preselected;
        const char* close;
    };
    // The last field is the name of the dialog method that closes it, invoked as a string. Unlike
    // the file pickers, closing by reject is expected to give a colour as well.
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
        // Without a preselected colour there is nothing to compare, so the dialog's starting
        // colour is left unchecked.
        if (c.preselected) {
            EXPECT_EQ(dialog->property("selectedColor").value<QColor>(), *c.preselected);
        }
        // Differs from both preselected colours and is half transparent, so the check shows that
        // the new selection is returned and that its alpha survives.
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
