// Controls take their look, and their disabled look, from the style module
// without any page setting it.
#include "app/ViewMain/QuickHarness.h"

#include <QQmlComponent>

using namespace viewtest;

namespace {

// Builds single controls from short QML snippets and compares their colours and sizes with the
// expected look, enabled and disabled. Build compiles a snippet and keeps the control in the
// fixture, Find reaches its named inner items, and Colour reads a colour property from them.
// Several tests switch one control between states instead of building a new one, so they also
// check that the look follows each change. No window is opened; the values are read straight from
// the items.
class ControlStyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
    }
    // The body is appended after the imports, so it may start with further imports of its own. QML
    // errors are reported as a test failure and give null. Each successful build replaces item_
    // and destroys the previous control, so pointers from an earlier call must not be used
    // afterwards.
    QQuickItem* Build(const char* body) {
        QQmlComponent component(engine_.get());
        component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport RavlinStyle\n") + body,
                          QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Control.qml"));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        item_.reset(qobject_cast<QQuickItem*>(component.create()));
        return item_.get();
    }
    // Reads the property by name, so it also serves colours under other names, such as markColour.
    // A null item gives a default QColor instead of a crash.
    static QColor Colour(QQuickItem* item, const char* property = "color") {
        return item ? item->property(property).value<QColor>() : QColor();
    }
    std::unique_ptr<QQmlEngine> engine_;
    // Declared after the engine so that the control is destroyed before it.
    std::unique_ptr<QQuickItem> item_;
};

TEST_F(ControlStyleTest, BareButtonTakesThePaletteAndItsDisabledLook) {
    QQuickItem* button = Build("Button { text: \"Go\" }");
    ASSERT_NE(button, nullptr);
    QQuickItem* background = Find(button, "buttonBackground");
    QQuickItem* text = Find(button, "buttonText");
    struct Case {
        bool enabled;
        const char* background;
        const char* text;
    };
    // The third row enables the button again: the normal colours must come back after the disabled
    // ones.
    for (const Case c :
         {Case{true, "#512bd4", "#ffffff"}, Case{false, "#c8c8c8", "#141414"}, Case{true, "#512bd4", "#ffffff"}}) {
        button->setEnabled(c.enabled);
        EXPECT_EQ(Colour(background).name(), c.background) << c.enabled;
        EXPECT_EQ(Colour(text).name(), c.text) << c.enabled;
    }
    EXPECT_EQ(background->property("radius").toReal(), 2);
    EXPECT_EQ(button->property("font").value<QFont>().pixelSize(), 12);
}

TEST_F(ControlStyleTest, PageColoursGiveWayToTheDisabledLook) {
    // The page's colour is written in capitals but compared in small letters, because
    // QColor::name() returns lower-case hex.
    QQuickItem* button = Build("Button { text: \"Go\"; backgroundColor: \"#F2F2F2\"; textColor: \"black\" }");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Colour(Find(button, "buttonBackground")).name(), "#f2f2f2");
    // Disabling must win over both colours the page set, without the page doing anything.
    button->setEnabled(false);
    EXPECT_EQ(Colour(Find(button, "buttonBackground")).name(), "#c8c8c8");
    EXPECT_EQ(Colour(Find(button, "buttonText")).name(), "#141414");
}

TEST_F(ControlStyleTest, LabelAndCheckBoxColours) {
    struct Case {
        const char* qml;
        const char* property;
        const char* enabledColour;
        const char* disabledColour;
    };
    // Each row names the property that carries the colour: the label's own color, but markColour
    // for the check box.
    const Case cases[] = {
        {"Label { text: \"x\" }", "color", "#000000", "#acacac"},
        {"CheckBox {}", "markColour", "#404040", "#acacac"},
    };
    for (const auto& c : cases) {
        QQuickItem* item = Build(c.qml);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Colour(item, c.property).name(), c.enabledColour) << c.qml;
        item->setEnabled(false);
        EXPECT_EQ(Colour(item, c.property).name(), c.disabledColour) << c.qml;
    }
}

TEST_F(ControlStyleTest, EveryRadioHasTheSameMarkInEachState) {
    struct State {
        bool checked;
        bool enabled;
        const char* colour;
    };
    // The states run in this order on one radio, so each row also tests the change from the row
    // before, such as a checked radio being disabled.
    const State states[] = {
        {false, true, "#000000"}, {true, true, "#000000"}, {true, false, "#acacac"}, {false, false, "#acacac"}};
    // Both radio types must pass the same expectations, which keeps their marks alike.
    for (const char* qml : {"RadioButton { text: \"Colour\" }", "RadioCircleTemplate { text: \"Colour\" }"}) {
        SCOPED_TRACE(qml);
        QQuickItem* radio = Build(qml);
        ASSERT_NE(radio, nullptr);
        QQuickItem* ring = Find(radio, "Ring");
        QQuickItem* dot = Find(radio, "CheckDot");
        ASSERT_TRUE(ring && dot);
        for (const State& st : states) {
            SCOPED_TRACE(std::string(st.checked ? "checked" : "unchecked") + (st.enabled ? " enabled" : " disabled"));
            radio->setProperty("checked", st.checked);
            radio->setEnabled(st.enabled);
            EXPECT_EQ(ring->width(), 16);
            // name() leaves out the alpha value, so transparency needs a check of its own.
            EXPECT_EQ(Colour(ring).alpha(), 0) << "a ring, not a filled disc";
            // The border is a grouped property: it is read as an object first, and its color from
            // that.
            EXPECT_EQ(ring->property("border").value<QObject*>()->property("color").value<QColor>().name(), st.colour);
            EXPECT_EQ(dot->isVisible(), st.checked);
            EXPECT_EQ(dot->width(), 8);
            EXPECT_EQ(Colour(dot).name(), st.colour);
        }
    }
}

TEST_F(ControlStyleTest, ButtonHeightDoesNotFollowTheCaptionsScript) {
    // The escapes spell one caption in katakana and one in kanji. Such scripts may be drawn with
    // another font whose line height differs, and a height taken from the text would then make the
    // buttons in a row uneven.
    QQuickItem* row = Build(
        "Row { Button { text: \"OK\" } Button { text: \"\u30AD\u30E3\u30F3\u30BB\u30EB\" } "
        "Button { text: \"\u9069\u7528\" } }");
    ASSERT_NE(row, nullptr);
    const auto buttons = row->childItems();
    ASSERT_EQ(buttons.size(), 3);
    for (QQuickItem* b : buttons)
        EXPECT_EQ(b->height(), buttons[0]->height()) << b->property("text").toString().toStdString();
}

TEST_F(ControlStyleTest, DisabledNumberFieldLooksDisabled) {
    // The extra import is allowed here because Build puts only imports before the body.
    QQuickItem* field = Build("import ExControl\nNumericUpDownView { value: 12 }");
    ASSERT_NE(field, nullptr);
    QQuickItem* entry = Find(field, "NumberEntry");
    QQuickItem* box = Find(field, "NumberEntryBackground");
    ASSERT_TRUE(entry && box);
    struct Case {
        bool enabled;
        const char* text;
        const char* box;
        const char* border;
    };
    // Enabled, disabled, enabled again: text, box and border must all change together and all
    // return.
    for (const Case c : {Case{true, "#000000", "#ffffff", "#808080"}, Case{false, "#acacac", "#f2f2f2", "#c8c8c8"},
                         Case{true, "#000000", "#ffffff", "#808080"}}) {
        SCOPED_TRACE(c.enabled);
        field->setEnabled(c.enabled);
        EXPECT_EQ(Colour(entry).name(), c.text);
        EXPECT_EQ(Colour(box).name(), c.box);
        EXPECT_EQ(box->property("border").value<QObject*>()->property("color").value<QColor>().name(), c.border);
    }
}

TEST_F(ControlStyleTest, IconRadioFrameDarkensWhenChecked) {
    QQuickItem* radio = Build("IconRadioTemplate {}");
    ASSERT_NE(radio, nullptr);
    QQuickItem* frame = Find(radio, "IconFrame");
    EXPECT_EQ(Colour(frame).name(), "#f2f2f2");
    // Checked is set as a property, without a click, so the frame has to follow the state itself.
    radio->setProperty("checked", true);
    EXPECT_EQ(Colour(frame).name(), "#b0b0b0");
}

}  // namespace
