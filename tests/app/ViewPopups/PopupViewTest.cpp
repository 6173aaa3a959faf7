// The popups as a page sees them: shown over a window, modal, closed only by
// their own buttons, each handing back its one value.
#include "app/ViewMain/QuickHarness.h"

#include <QQmlComponent>

#include <optional>

#include "Common/LogOut.h"
#include "Translate/LocalizationManager.h"
#include "support/TempDir.h"

using namespace viewtest;

namespace {

// Shows the popups of a QML popup service over a real window and checks their texts, that a click
// beside them leaves them open, and the value handed to the callback. The fixture builds engine,
// host window and service. Shown() gives the popup once it is visible, and ClickIn and Type send
// mouse and key events to items found by name. Showing and answering may take effect after the
// call returns, so the tests wait for a popup before reading it and for the callback before
// comparing its value.
class PopupViewTest : public ::testing::Test {
  protected:
    // The language is set before the service exists, so popup texts looked up later come from the
    // fixture folder. A failed ASSERT here skips the test body, though TearDown still runs.
    void SetUp() override {
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_FIXTURES_DIR) + "/app/texts/lang");
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        QQmlComponent component(engine_.get());
        // The QML comes from the string; the URL only gives it a name and a base for relative
        // paths.
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\n"
            "ApplicationWindow { width: 460; height: 800; visible: true }",
            QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
        window_ = qobject_cast<QQuickWindow*>(component.create());
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, window_);
    }
    // The object made by create() belongs to the caller, so the window is deleted by hand while
    // the engine still lives. The text manager is static and would otherwise carry its folder and
    // dictionary into the next test.
    void TearDown() override {
        delete window_;
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }
    // Null both without a popup and while one is not yet visible, so wait on it before passing it
    // to Find.
    QObject* Shown() {
        QObject* p = popups_->CurrentPopup();
        return p && p->property("visible").toBool() ? p : nullptr;
    }
    // Looks the item up again on each poll, as the popup may still be opening. A failed ASSERT
    // leaves only this helper, not the calling test.
    void ClickIn(const char* item) {
        ASSERT_TRUE(WaitUntil([&] { return Shown() && Find(Shown(), item); })) << item;
        Click(Find(Shown(), item));
    }
    void ClickOutside() { QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); }
    // Keys go to the window, not to the entry, so the entry must hold the focus first. toLatin1
    // limits the text to Latin-1 characters.
    void Type(const QString& text) {
        QQuickItem* entry = Find(Shown(), "NameEntry");
        ASSERT_NE(entry, nullptr);
        Click(entry);
        entry->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
    }

    // Members are destroyed in reverse order: the service goes before the engine it was given, and
    // the temporary home goes last.
    trvtest::TempHome home_;
    std::unique_ptr<QQmlEngine> engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<View::QmlPopupService> popups_;
};

TEST_F(PopupViewTest, MessagePopupShowsItsTextOrTheGivenMessage) {
    struct Case {
        std::optional<QString> message;
        QString shown;
    };
    // An absent message differs from an empty one: nullopt selects the popup's own text, while
    // QString() counts as given and leaves just the line break.
    const Case cases[] = {
        {std::nullopt, "CreateLayerList"},  // its own text, no suffix
        {QString("Saved."), "Saved.\n"},
        {QString(), "\n"},
    };
    for (const auto& c : cases) {
        int closed = 0;
        popups_->ShowMessage(c.message, [&] { ++closed; });
        ASSERT_TRUE(WaitUntil([&] { return Shown() != nullptr; }));
        EXPECT_EQ(Text(Find(Shown(), "MessageLabel")), c.shown);
        // Even the row whose text is a bare line break must keep this minimum width.
        EXPECT_GE(Find(Shown(), "MessageLabel")->parentItem()->parentItem()->width(), 200);
        ClickOutside();
        EXPECT_EQ(closed, 0);
        ClickIn("btnOK");
        ASSERT_TRUE(WaitUntil([&] { return closed == 1; }));
    }
}

TEST_F(PopupViewTest, QuestionAnswersTrueForOkAndFalseForCancel) {
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case c : {Case{"btnOK", true}, Case{"btnCancel", false}}) {
        // Optional, so that "not answered yet" stays distinct from the answer false.
        std::optional<bool> answer;
        popups_->ShowQuestion(QString("Title"), {"one", "two"}, [&](bool a) { answer = a; });
        ASSERT_TRUE(WaitUntil([&] { return Shown() != nullptr; }));
        EXPECT_EQ(Text(Find(Shown(), "MessageLabel")), "one\ntwo");
        EXPECT_TRUE(Find(Shown(), "TitleLabel")->isVisible());
        ClickOutside();
        EXPECT_FALSE(answer.has_value());
        ClickIn(c.button);
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
    }
    popups_->ShowQuestion(std::nullopt, {"only"}, [](bool) {});
    ASSERT_TRUE(WaitUntil([&] { return Shown() != nullptr; }));
    EXPECT_FALSE(Find(Shown(), "TitleLabel")->isVisible());
}

TEST_F(PopupViewTest, NameEntryRefusesInsideThePopupAndReturnsTheTrimmedName) {
    std::optional<QString> result;
    popups_->ShowNameEntry({"Preset name"}, {"Vinyl"}, "", [&](QString name) { result = name; });
    ASSERT_TRUE(WaitUntil([&] { return Shown() != nullptr; }));
    struct Refusal {
        QString typed;
        const char* error;
    };
    // One popup serves all three rows, since a refusal leaves it open: 101 characters, a name from
    // the list passed in, and spaces alone.
    const Refusal refusals[] = {
        {QString(101, 'n'), "too long"},
        {"Vinyl", "in use"},
        {"   ", "blank"},
    };
    for (const auto& r : refusals) {
        // Type adds to what the field holds, so the refused text is cleared first.
        Find(Shown(), "NameEntry")->setProperty("text", QString());
        Type(r.typed);
        ClickIn("btnOK");
        EXPECT_EQ(Text(Find(Shown(), "ErrorLabel")), r.error) << r.typed.toStdString();
        EXPECT_FALSE(result.has_value()) << "a refusal keeps the popup open";
    }
    Find(Shown(), "NameEntry")->setProperty("text", QString());
    Type("Fresh  ");
    ClickIn("btnOK");
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, "Fresh");

    // Emptied so that the wait below sees the second popup's callback, not the earlier "Fresh".
    result.reset();
    popups_->ShowNameEntry({"Preset name"}, {}, "Typed", [&](QString name) { result = name; });
    ClickIn("btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, "") << "Cancel gives the empty text";
}

TEST_F(PopupViewTest, NewPresetChoices) {
    struct Case {
        std::vector<const char*> clicks;
        std::optional<std::pair<Common::PresetType, Common::ColorMode>> result;
    };
    using PT = Common::PresetType;
    using CM = Common::ColorMode;
    // The fourth row picks RGB and then goes back to by layer, which yields CMYK again: the colour
    // mode counts only for a preset by colour.
    const Case cases[] = {
        {{"btnOK"}, std::make_pair(PT::Layer, CM::CMYK)},
        {{"rbColor", "btnOK"}, std::make_pair(PT::Color, CM::CMYK)},
        {{"rbColor", "rbRgb", "btnOK"}, std::make_pair(PT::Color, CM::RGB)},
        {{"rbColor", "rbRgb", "rbLayer", "btnOK"}, std::make_pair(PT::Layer, CM::CMYK)},
        {{"rbRgb", "btnOK"}, std::make_pair(PT::Layer, CM::CMYK)},  // disabled while by layer
        {{"rbColor", "btnCancel"}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A separate flag is needed because Cancel hands back nullopt, the value choice starts
        // with.
        bool done = false;
        std::optional<View::NewPresetChoice> choice;
        popups_->ShowNewPreset([&](std::optional<View::NewPresetChoice> r) {
            choice = r;
            done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return Shown() != nullptr; }));
        EXPECT_FALSE(Find(Shown(), "rbCmyk")->isEnabled());
        ClickOutside();
        for (const char* item : c.clicks) ClickIn(item);
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        ASSERT_EQ(choice.has_value(), c.result.has_value()) << c.clicks.size();
        if (choice) {
            EXPECT_EQ(choice->PresetType, c.result->first) << c.clicks.size();
            EXPECT_EQ(choice->ColorMode, c.result->second) << c.clicks.size();
        }
    }
}

}  // namespace
