// The custom controls loaded as pages place them: the numeric field typed into
// and stepped, the icon buttons clicked and disabled, the colour swatch drawn;
// a screenshot of each for people to look at.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QQmlComponent>

#include <cmath>
#include <limits>
#include <tuple>

#include "Common/LogOut.h"
#include "ExControl/IconButtons.h"
#include "ExControl/NumericUpDownView.h"
#include "ExControl/SlashCellView.h"
#include "support/TempDir.h"

using namespace viewtest;
using ExControl::NumericUpDownView;

namespace {

// Show wraps a piece of QML in a window, Control and Find fetch its items by object name, and
// Click and TypeInto act on them as a user would. There is one window at a time, in window_, and
// tests that need only the C++ object build it directly without a window.
class ExControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        // The default locale decides how the fields print and read numbers, so it is fixed here
        // for the same results on every machine. It is shared by the process, hence the reset in
        // TearDown.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
    }
    void TearDown() override {
        delete window_;
        QLocale::setDefault(QLocale::c());
    }
    // A window holding the given QML body.
    QQuickWindow* Show(const QByteArray& body, int width = 300, int height = 120) {
        QQmlComponent component(engine_.get());
        // The body can use both module names: bare type names, and the Ex prefix needed for
        // Ex.IconPair and Ex.SlashCellView.
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport RavlinStyle\nimport ExControl\n"
            "import Ravlin.ExControl as Ex\n"
            "Window { width: " +
                QByteArray::number(width) + "; height: " + QByteArray::number(height) +
                "; visible: true; color: \"#F2F2F2\"\n" + body + "\n}",
            QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Controls.qml"));
        // A mistake in the QML is reported with its text here; the null result then stops the
        // caller, which checks it with ASSERT_NE.
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // Overwrites the pointer, so a test that shows several windows deletes the previous one
        // first.
        window_ = qobject_cast<QQuickWindow*>(component.create());
        EXPECT_TRUE(WaitUntil([&] { return window_ && window_->isExposed(); }));
        return window_;
    }
    template <typename T>
    T* Control(const char* name) {
        // Null when the name is not found and also when the item is of another type.
        return qobject_cast<T*>(Find(window_, name));
    }
    void Screenshot(const QString& file) {
        const QImage shot = window_->grabWindow();
        ASSERT_FALSE(shot.isNull());
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(shot.save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }
    void TypeInto(QQuickItem* entry, const QString& text) {
        // Selects and deletes the old content before typing; otherwise "5000" would be added to
        // the "7.0" already there.
        Click(entry);
        entry->forceActiveFocus();
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window_, Qt::Key_Delete);
        // Keys are sent one by one as Latin-1 characters, so the text must not contain others.
        for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
    }
    QString Colour(const char* file, QColor c) {
        // Makes a one-coloured picture in the temporary folder and returns its address as text, in
        // the form the tests compare with Source(). One pixel is then enough to recognise which
        // picture was drawn.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(c);
        const QString path = QString::fromStdString((home_.path() / file).string());
        image.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    trvtest::TempHome home_;
    std::unique_ptr<QQmlEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// ---------------------------------------------------------------------------

TEST_F(ExControlTest, NumericFieldRules) {
    NumericUpDownView n;
    EXPECT_EQ(n.Value(), 0);
    EXPECT_EQ(n.Minimum(), 0);
    EXPECT_EQ(n.Maximum(), 1000);
    EXPECT_EQ(n.Step(), 1);
    EXPECT_EQ(n.DecimalPlaces(), 0);

    // Steps clamp at the bounds; a binding's value is stored as it comes.
    n.StoreValue(999.5);
    n.OnIncreaseClicked();
    EXPECT_EQ(n.Value(), 1000);
    n.OnIncreaseClicked();
    EXPECT_EQ(n.Value(), 1000);
    // StoreValue is the path for bound values and leaves 5000 alone, whereas SetValue below goes
    // through the limits and turns -3 into 0.
    n.StoreValue(5000);
    EXPECT_EQ(n.Value(), 5000) << "a view-model's value is not clamped";
    EXPECT_EQ(n.EntryText(), "5000");
    n.SetValue(-3);
    EXPECT_EQ(n.Value(), 0);

    // The display keeps exactly the decimal count; the value keeps every digit.
    n.SetDecimalPlaces(2);
    // Rounding is for display only. Reading the value back from the text would lose digits: 12.35
    // instead of 12.3456.
    n.StoreValue(12.3456);
    EXPECT_EQ(n.EntryText(), "12.35");
    EXPECT_EQ(n.Value(), 12.3456);
    n.SetDecimalPlaces(0);
    EXPECT_EQ(n.EntryText(), "12.35") << "changing the decimals reformats nothing by itself";

    // With min above max the lower bound wins below it.
    NumericUpDownView odd;
    // The lower bound is tested first: 3 and 7 are below 10 and give 10, while 12 passes it,
    // exceeds 5 and gives 5. std::clamp is no substitute, being undefined when the bounds are
    // reversed.
    odd.SetMinimum(10);
    odd.SetMaximum(5);
    EXPECT_EQ(odd.CoerceValue(3), 10);
    EXPECT_EQ(odd.CoerceValue(7), 10);
    EXPECT_EQ(odd.CoerceValue(12), 5);
}

TEST_F(ExControlTest, NumericFieldTypedInput) {
    // pressReturn chooses between the two ways to finish an entry, Return or moving the focus
    // away. value and textAfter are checked separately because they can differ.
    struct Case {
        const char* locale;
        QString typed;
        bool pressReturn;
        double value;
        QString textAfter;
    };
    // Every case starts from the value 7 with one decimal. "12.34" therefore keeps 12.34 as the
    // value and shows "12.3". Infinity is brought down to the maximum, but NaN compares false with
    // both bounds, so clamping alone would let it through.
    const Case cases[] = {
        {"en_US", "5000", true, 1000, "1000.0"},  // past the maximum
        {"en_US", "-20", true, 0, "0.0"},         // past the minimum
        {"en_US", "12.34", true, 12.34, "12.3"},
        {"en_US", "abc", true, 7, "abc"},   // Return leaves unreadable text as typed
        {"en_US", "abc", false, 7, "7.0"},  // leaving the field restores the value
        {"en_US", "1,5", false, 7, "7.0"},  // a comma decimal is no English number
        {"en_US", "nan", false, 7, "7.0"},  // no file can hold NaN
        {"en_US", "inf", false, 1000, "1000.0"},
        {"de_DE", "1,5", true, 1.5, "1,5"},  // in German it is one and a half
        {"de_DE", "2.5", false, 7, "7,0"},
        {"en_US", "", false, 7, ""},  // an empty field stays empty
        {"en_US", " 3e1 ", true, 30, "30.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.typed.toStdString() + "\"");
        // Set before the field is created, so that both its first text and its reading of the
        // entry use the case's locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        delete window_;
        // Set to null at once: if Show fails before it assigns a new window, TearDown must not
        // find the deleted one.
        window_ = nullptr;
        // The second field is there to take the focus away from the first.
        ASSERT_NE(Show("Column { NumericUpDownView { objectName: \"Field\"; decimalPlaces: 1; value: 7 }\n"
                       "TextField { objectName: \"Other\"; width: 50 } }"),
                  nullptr);
        auto* field = Control<NumericUpDownView>("Field");
        ASSERT_NE(field, nullptr);
        QQuickItem* entry = Find(window_, "NumberEntry");
        TypeInto(entry, c.typed);
        EXPECT_TRUE(field->Editing());
        // The two endings treat unreadable text differently: after Return "abc" stays on show,
        // after leaving the field "7.0" returns. The value is 7 in both.
        if (c.pressReturn) QTest::keyClick(window_, Qt::Key_Return);
        else Find(window_, "Other")->forceActiveFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(field->Editing());
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(Text(entry), c.textAfter);
    }
}

TEST_F(ExControlTest, NumericFieldButtonsAndScreenshot) {
    ASSERT_NE(
        Show("Row { spacing: 20; x: 10; y: 10\n"
             "NumericUpDownView { objectName: \"Field\"; decimalPlaces: 2; value: 12.5; step: 0.25; maximum: 13 }\n"
             "NumericUpDownView { value: 300 } }",
             300, 50),
        nullptr);
    auto* field = Control<NumericUpDownView>("Field");
    EXPECT_EQ(Text(Find(window_, "NumberEntry")), "12.50");
    // 12.5 + 0.25 = 12.75. The next click reaches 13 and the third would be 13.25, which is held
    // at 13. Quarters are exact in binary, so plain equality is enough.
    Click(Find(window_, "btnIncrease"));
    EXPECT_EQ(field->Value(), 12.75);
    Click(Find(window_, "btnIncrease"));
    Click(Find(window_, "btnIncrease"));
    EXPECT_EQ(field->Value(), 13);
    EXPECT_EQ(Text(Find(window_, "NumberEntry")), "13.00");
    // Counts down from the held 13, not from 13.25, and so arrives at 12.75.
    Click(Find(window_, "btnDecrease"));
    EXPECT_EQ(field->Value(), 12.75);
    // Both arrows sit beside the entry, one above the other, fully inside the control.
    QQuickItem* up = Find(window_, "btnIncrease");
    QQuickItem* down = Find(window_, "btnDecrease");
    QQuickItem* entry = Find(window_, "NumberEntry");
    // Positions are compared in scene coordinates because each item's own x and y are relative to
    // its parent.
    EXPECT_GE(up->mapToScene({0, 0}).x(), entry->mapToScene({entry->width(), 0}).x());
    EXPECT_LT(up->mapToScene({0, 0}).y(), down->mapToScene({0, 0}).y());
    EXPECT_EQ(entry->width(), 80);
    Screenshot("numeric_up_down.png");
}

// ---------------------------------------------------------------------------

TEST_F(ExControlTest, CyclingIconButtonStepsThroughItsStates) {
    const QString red = Colour("red.png", Qt::red), green = Colour("green.png", Qt::green),
                  blue = Colour("blue.png", Qt::blue), grey = Colour("grey.png", Qt::gray),
                  dim = Colour("dim.png", Qt::darkGray);
    // Only the red pair has a picture for the disabled state; the other three leave it out to test
    // the fallback. Both buttons share this list.
    const QByteArray pairs = "iconPairs: [ Ex.IconPair { normal: \"" + red.toUtf8() + "\"; disabled: \"" +
                             dim.toUtf8() + "\" }, Ex.IconPair { normal: \"" + green.toUtf8() +
                             "\" }, Ex.IconPair { normal: \"" + blue.toUtf8() + "\" }, Ex.IconPair { normal: \"" +
                             grey.toUtf8() + "\" } ]";
    ASSERT_NE(Show("Row { x: 10; y: 10; spacing: 10\n"
                   "CyclingIconButton { objectName: \"Rotate\"; " +
                       pairs +
                       " }\n"
                       "CyclingIconButton { objectName: \"Mirror\"; currentIndex: 1; enabled: false; " +
                       pairs + " } }",
                   200, 60),
              nullptr);
    auto* rotate = Control<ExControl::CyclingIconButton>("Rotate");
    auto* mirror = Control<ExControl::CyclingIconButton>("Mirror");
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->Source().toString(), red);
    EXPECT_EQ(mirror->Source().toString(), green) << "a disabled pair without its own picture shows Normal";
    Screenshot("icon_buttons.png");
    // Drawn as the style draws image buttons: whole while enabled, at half opacity while disabled.
    {
        // Leaves time for the pictures to be drawn before the window is grabbed.
        QTest::qWait(50);
        const QImage shot = window_->grabWindow();
        // Must be the same colour as the window in Show, since the half-transparent button is
        // mixed with it.
        const QColor background("#F2F2F2");
        auto drawn = [&](QQuickItem* button) {
            return shot.pixelColor(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        };
        EXPECT_EQ(drawn(rotate).rgb(), QColor(Qt::red).rgb());
        const QColor half = drawn(mirror);
        // Green at half opacity over #F2F2F2 (242 each): red and blue (0 + 242)/2 = 121, green
        // (255 + 242)/2 = 248.5. The margin of 3 allows for rounding.
        for (const auto& [got, picture, behind] :
             {std::tuple{half.red(), 0, background.red()}, std::tuple{half.green(), 255, background.green()},
              std::tuple{half.blue(), 0, background.blue()}})
            EXPECT_NEAR(got, (picture + behind) / 2.0, 3) << half.name().toStdString();
    }
    // Starting at red, index 0, the fourth click has to wrap back to it, which is why red closes
    // the list.
    for (const QString& expected : {green, blue, grey, red}) {
        Click(rotate);
        EXPECT_EQ(rotate->Source().toString(), expected);
    }
    EXPECT_EQ(rotate->CurrentIndex(), 0);

    // Disabled: its Disabled picture, no stepping; enabled again: Normal.
    rotate->setEnabled(false);
    EXPECT_EQ(rotate->Source().toString(), dim);
    Click(rotate);
    EXPECT_EQ(rotate->CurrentIndex(), 0);
    rotate->setEnabled(true);
    EXPECT_EQ(rotate->Source().toString(), red);

    // An index past the list shows the last pair; the next click wraps.
    rotate->SetCurrentIndex(7);
    EXPECT_EQ(rotate->Source().toString(), grey);
    rotate->OnButtonClicked();
    EXPECT_EQ(rotate->CurrentIndex(), 0);
    // Adding 1 to the largest int is undefined in C++, so the step must not simply increase the
    // index and wrap afterwards.
    rotate->SetCurrentIndex(std::numeric_limits<int>::max());
    rotate->OnButtonClicked();
    EXPECT_GE(rotate->CurrentIndex(), 0) << "no overflow at the largest index";

    // Without pairs nothing happens.
    ExControl::CyclingIconButton bare;
    bare.OnButtonClicked();
    EXPECT_EQ(bare.CurrentIndex(), 0);
    EXPECT_TRUE(bare.Source().isEmpty());
}

TEST_F(ExControlTest, IconRadioButtonSwapsItsIconWhileDisabled) {
    const QString on = Colour("on.png", Qt::darkGreen), off = Colour("off.png", Qt::lightGray),
                  later = Colour("later.png", Qt::magenta);
    ASSERT_NE(Show("Row { x: 10; y: 10; spacing: 10\n"
                   "IconRadioButton { objectName: \"Pick\"; checked: true; iconState.icon: \"" +
                       on.toUtf8() + "\"; iconState.disabledIcon: \"" + off.toUtf8() +
                       "\" }\n"
                       "IconRadioButton { objectName: \"Plain\"; iconState.icon: \"" +
                       on.toUtf8() + "\" } }",
                   120, 60),
              nullptr);
    QObject* pick = Control<QObject>("Pick");
    ASSERT_NE(pick, nullptr);
    // The button is a QML item; the C++ object that swaps the icons sits in its iconState property
    // and has to be fetched from there.
    auto* state = pick->property("iconState").value<ExControl::IconRadioButton*>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(pick->property("iconSource").toUrl().toString(), on);
    Screenshot("icon_radio_buttons.png");
    pick->setProperty("enabled", false);
    EXPECT_EQ(pick->property("iconSource").toUrl().toString(), off);
    // Disabling stored the current icon for later. Enabling puts that one back, so the picture
    // written in between is lost.
    state->SetIcon(QUrl(later));  // written while disabled
    pick->setProperty("enabled", true);
    EXPECT_EQ(pick->property("iconSource").toUrl().toString(), on) << "the icon before disabling comes back";

    QObject* plain = Control<QObject>("Plain");
    // With no disabledIcon given there is nothing to swap to, and the normal icon must not be
    // replaced by an empty one.
    plain->setProperty("enabled", false);
    EXPECT_EQ(plain->property("iconSource").toUrl().toString(), on) << "no disabled icon: the picture stays";
}

// ---------------------------------------------------------------------------

QImage drawCell(const std::optional<QColor>& colour, int w, int h) {
    // Draws straight into an image, without a window or engine, so exact pixels can be compared.
    // An empty colour stands for "no colour", which is different from a transparent one.
    ExControl::SlashCellView cell;
    cell.SetCellColor(colour);
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);  // what lies behind the view
    QPainter painter(&image);
    cell.Draw(painter, QRectF(0, 0, w, h));
    return image;
}

TEST_F(ExControlTest, SwatchDrawsTheColourOrTheNoColourSign) {
    const QImage filled = drawCell(QColor(10, 200, 30), 25, 20);
    // The corner pixel is where a frame would show, so it must have the cell's colour as well.
    EXPECT_EQ(filled.pixelColor(0, 0), QColor(10, 200, 30)) << "no frame around a colour";
    EXPECT_EQ(filled.pixelColor(12, 10), QColor(10, 200, 30));

    const QImage clear = drawCell(QColor(255, 0, 0, 0), 25, 20);
    EXPECT_EQ(clear.pixelColor(12, 10), QColor(Qt::blue)) << "alpha 0 is a colour: what lies behind shows";

    // No colour: white, a slash from top right to bottom left, a black frame; also when wide.
    for (const QSize size : {QSize(25, 20), QSize(60, 20)}) {
        const QImage none = drawCell(std::nullopt, size.width(), size.height());
        const int w = size.width(), h = size.height();
        EXPECT_EQ(none.pixelColor(0, h / 2), QColor(Qt::black)) << "frame";
        // For 25 × 20 this is the point (6, 5). At x = 6 the slash is down at about y = 15, so the
        // cell's white shows here.
        EXPECT_EQ(none.pixelColor(w / 4, h / 4), QColor(Qt::white)) << "above the slash";
        const QColor onSlash = none.pixelColor(w / 2, h / 2);
        EXPECT_GT(onSlash.red(), 150);
        EXPECT_LT(onSlash.green(), 120) << "the slash crosses the middle";
        // For 25 × 20 this is (18, 5), where the slash passes at y = 5.6. The point can lie
        // slightly beside the line, so green may go up to 200 here against 120 in the middle.
        const QColor nearTopRight = none.pixelColor(w * 3 / 4, h / 4);
        EXPECT_GT(nearTopRight.red(), 150);
        EXPECT_LT(nearTopRight.green(), 200) << "it runs to the top right";
    }
}

TEST_F(ExControlTest, SwatchFollowsItsBindingAndScreenshot) {
    // B sets no cellColor and so shows the state a cell starts in: no colour.
    ASSERT_NE(Show("Row { x: 10; y: 10; spacing: 10\n"
                   "Ex.SlashCellView { objectName: \"A\"; width: 25; height: 20; cellColor: \"#00A0E0\" }\n"
                   "Ex.SlashCellView { objectName: \"B\"; width: 25; height: 20 }\n"
                   "Ex.SlashCellView { width: 60; height: 20 } }",
                   150, 40),
              nullptr);
    auto* a = Control<ExControl::SlashCellView>("A");
    auto* b = Control<ExControl::SlashCellView>("B");
    ASSERT_TRUE(a->CellColor());
    EXPECT_FALSE(b->CellColor());
    Screenshot("colour_swatch.png");
    // An invalid QVariant is how a binding reports "no colour"; it has to clear the colour and not
    // turn into black.
    a->setProperty("cellColor", QVariant());
    EXPECT_FALSE(a->CellColor()) << "a colour changed to none";
}

}  // namespace
