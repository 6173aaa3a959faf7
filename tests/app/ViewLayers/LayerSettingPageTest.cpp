// The layer list and layer import windows driven like a user, with the real
// popups: deleting a layer that presets use, the editor's menu without delete,
// the favourites import and Cancel, the newer-file question, the empty-list refusal.
#include "app/ViewMain/QuickHarness.h"
#include "app/ViewModel/PresetFolderFixture.h"

#include <QDir>
#include <QQmlComponent>

#include "JsonAccess/LayerListJson.h"
#include "View/ColourLayerPages.h"
#include "View/LayerSettingPage.h"

using namespace viewtest;
using namespace folderfixture;

namespace {

// Real windows for the import page; closing hides, as a user's close does.
class LayerSettingPageTest : public PresetFolderTest {
  protected:
    void SetUp() override {
        // The application must exist before the engine, and the base class must have prepared its
        // folder before a page is opened on it.
        App();
        PresetFolderTest::SetUp();
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        // The import page is opened by the page under test through the window service, so its name
        // has to be registered beforehand.
        View::RegisterColourAndLayerSubPages();
        windows_ = std::make_unique<TrackedWindows>(*engine_);
    }
    void TearDown() override {
        // The window refers to the page and is deleted first. The base class cleans up last, when
        // no page can touch the folder any more.
        delete window_;
        page_.reset();
        PresetFolderTest::TearDown();
    }
    void Open(bool enabledDelete = true) {
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        page_ = std::make_unique<View::LayerSettingPage>(*popups_, *windows_);
        // Set before the QML is created, so the view sees the right value from the start. False
        // stands for the page as the preset editor opens it.
        page_->EnabledLayerDelete = enabledDelete;
        QQmlComponent component(engine_.get(), QUrl("qrc:/View/SubWindow.qml"));
        QVariantMap props{{"page", QVariant::fromValue<QObject*>(page_.get())}};
        window_ = qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"title", "Layer settings"},
                                                   {"pageSource", QUrl("qrc:/View/LayerSettingPage.qml")},
                                                   {"pageProperties", props}}));
        ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
        View::OpenSizedWindows(window_, 460, 600);
        popups_->SetWindow(window_);
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed() && Find(window_, "LayerSettingPage"); }));
        page_->SetView(Find(window_, "LayerSettingPage"));
        QTest::qWait(50);
    }
    // Null unless the current popup has this name and is visible, so it serves for waiting on both
    // opening and closing.
    QObject* Popup(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    QQuickItem* InPopup(const char* popup, const char* item) { return Find(Popup(popup), item); }
    // Waits for the popup, presses one of its buttons and then runs the event loop for 30 ms. The
    // pause matters when two questions follow each other: both are GeneralPurposePopupView, so the
    // name alone cannot tell the second from the first.
    void Answer(const char* popup, const char* button) {
        ASSERT_TRUE(WaitUntil([&] { return Popup(popup) != nullptr; })) << popup;
        Click(InPopup(popup, button));
        QTest::qWait(30);
    }
    // Both indexes start at 0. With deletion enabled, entry 0 edits and entry 1 deletes; without
    // it, entry 1 is Cancel. The buttons are looked up afresh on each call, as rows come and go
    // during a test.
    void RowMenu(int row, int entry) {
        auto buttons = FindAll(window_, "btnLayerMenu");
        ASSERT_GT(static_cast<int>(buttons.size()), row);
        Click(buttons[static_cast<std::size_t>(row)]);
        ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
        Click(InPopup("ActionSheetView", ("ActionEntry" + std::to_string(entry)).c_str()));
        QTest::qWait(30);
    }
    void Screenshot(QQuickWindow* window, const char* file) {
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(window->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }
    // Reads the names from disk in stored order, so it shows what was saved and not what the page
    // currently displays. A missing name becomes an empty string. The file has to exist.
    std::vector<std::string> Layers() {
        std::vector<std::string> names;
        auto list = jd::LayerListJson::ReadFromJson((folder_ / "LayerList.json").string());
        for (const auto& e : *list->LayerLists) names.push_back(e->LayerName.value_or(""));
        return names;
    }

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<TrackedWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::LayerSettingPage> page_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(LayerSettingPageTest, DeletingALayerUsedByTwoPresetsRemovesExactlyThoseOnOk) {
    const auto before = Snapshot(folder_);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 2; }));
    Screenshot(window_, "layer_list.png");
    // Row 0 is the layer "Cut", and entry 1 is its delete.
    RowMenu(0, 1);
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    EXPECT_TRUE(Text(InPopup("GeneralPurposePopupView", "MessageLabel")).contains("Cut"));
    Answer("GeneralPurposePopupView", "btnOK");
    // The second question lists both presets, one per line, in list order.
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    EXPECT_EQ(Text(InPopup("GeneralPurposePopupView", "MessageLabel")), "Both\nFirst");
    Screenshot(window_, "layer_delete_question.png");
    Answer("GeneralPurposePopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 1; }));
    EXPECT_EQ(Snapshot(folder_), before);  // nothing before OK
    Click(Find(window_, "btnOk"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    // Two preset files are gone and the list keeps the two other ids in their old order.
    auto after = Snapshot(folder_);
    EXPECT_EQ(Layers(), std::vector<std::string>{"Crease"});
    EXPECT_FALSE(after.count("20260101000000001.json"));
    EXPECT_FALSE(after.count("20260101000000004.json"));
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"20260101000000002", "20260101000000003"}));
    // The two list files are expected to change; the remaining files must be identical byte for
    // byte. A file that was not there before makes at() throw, which also fails the test.
    for (const auto& [name, content] : after)
        if (name != "PresetList.json" && name != "LayerList.json") {
            EXPECT_EQ(content, before.at(name)) << name;
        }
}

TEST_F(LayerSettingPageTest, DeclinedDeleteAndCancelChangeNothing) {
    const auto before = Snapshot(folder_);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 2; }));
    // First round: the layer's own question is confirmed and the one about its presets is
    // declined, so the row must stay.
    RowMenu(0, 1);
    Answer("GeneralPurposePopupView", "btnOK");
    Answer("GeneralPurposePopupView", "btnCancel");  // the presets' question
    EXPECT_EQ(FindAll(window_, "LayerRow").size(), 2u);
    // Second round on the other layer: both questions are confirmed and the row disappears, but
    // Cancel must then discard this, leaving the folder untouched.
    RowMenu(1, 1);
    Answer("GeneralPurposePopupView", "btnOK");
    Answer("GeneralPurposePopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 1; }));
    Click(Find(window_, "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(LayerSettingPageTest, FromTheEditorTheRowMenuHasNoDeleteAndNamesAreChecked) {
    Open(false);
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 2; }));
    Click(FindAll(window_, "btnLayerMenu")[0]);
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    EXPECT_EQ(Text(InPopup("ActionSheetView", "ActionEntry0")), "Edit");
    EXPECT_EQ(Text(InPopup("ActionSheetView", "ActionEntry1")), "Cancel");
    EXPECT_EQ(InPopup("ActionSheetView", "ActionEntry2"), nullptr);
    Click(InPopup("ActionSheetView", "ActionEntry0"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
    // Rename to the other layer's name: refused in the popup.
    auto type = [&](const QString& text) {
        auto* entry = InPopup("GeneralPurpose1EntryPopupView", "NameEntry");
        entry->setProperty("text", QString());
        Click(entry);
        entry->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
        Click(InPopup("GeneralPurpose1EntryPopupView", "btnOK"));
    };
    // The refused name leaves the popup open with its error shown, which is why the next call can
    // type into the same popup.
    type("Crease");
    EXPECT_FALSE(Text(InPopup("GeneralPurpose1EntryPopupView", "ErrorLabel")).isEmpty());
    type("Through");
    ASSERT_TRUE(WaitUntil([&] { return Text(FindAll(window_, "RowName")[0]) == "Through"; }));
    Click(Find(window_, "btnOk"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    EXPECT_EQ(Layers(), (std::vector<std::string>{"Through", "Crease"}));
}

TEST_F(LayerSettingPageTest, ImportedLayersAndTheirPresetGoWithCancel) {
    const auto before = Snapshot(folder_);
    Open();
    ASSERT_TRUE(Find(window_, "btnFromFavorite")->isEnabled());
    Click(Find(window_, "btnFromFavorite"));
    Answer("GeneralPurposePopupView", "btnOK");
    // The import window is created by the service, not by Open, so it is picked up through last.
    ASSERT_TRUE(WaitUntil([&] { return windows_->last != nullptr; }));
    auto* importWindow = qobject_cast<QQuickWindow*>(windows_->last.data());
    ASSERT_TRUE(
        WaitUntil([&] { return importWindow->isExposed() && FindAll(importWindow, "PreviewRow").size() == 2; }));
    EXPECT_TRUE(Find(window_, "OverlayBox")->isVisible());
    // Only condition favourites: the tool choice is off.
    EXPECT_FALSE(Find(importWindow, "rbTool")->isEnabled());
    Screenshot(importWindow, "layer_import.png");
    Click(Find(importWindow, "btnRoad"));
    // The import adds one row to the two existing ones although the preview lists two.
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 3; }));
    EXPECT_FALSE(Find(window_, "OverlayBox")->isVisible());
    EXPECT_EQ(Snapshot(folder_).size(), before.size() + 1);  // the preset file, written at once
    Click(Find(window_, "btnCancel"));
    // At least one, not exactly one: the import window's closing may have been counted as well.
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed >= 1; }));
    auto after = Snapshot(folder_);
    EXPECT_EQ(after.size(), before.size());
    // The preset list is left out because the import and its undoing may have rewritten it with
    // different formatting; its four ids are counted below instead. A file that vanished appears
    // as empty content through operator[] and so fails the comparison.
    for (const auto& [name, content] : before)
        if (name != "PresetList.json") {
            EXPECT_EQ(after[name], content) << name;
        }
    EXPECT_EQ(ListedIds().size(), 4u);
    EXPECT_EQ(Layers(), (std::vector<std::string>{"Cut", "Crease"}));
}

TEST_F(LayerSettingPageTest, ANewerLayerListAsksAndDecliningClosesWithoutWriting) {
    std::string text = Slurp(folder_ / "LayerList.json");
    // Each replacement has to match text in the fixture. If the text is not found, replace throws,
    // so a changed fixture cannot slip through as an ordinary list. The second pattern is 18
    // characters long, quotes included.
    text.replace(text.find("1.00"), 4, "7.00");
    text.replace(text.find("\"majorVersion\": \"\""), 18, "\"majorVersion\": \"8\"");
    Write(folder_ / "LayerList.json", text);
    // Taken after the edit, so the altered list is the baseline that declining must preserve.
    const auto before = Snapshot(folder_);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    // The question quotes the major version, 8, followed by a dot, and not just the 7.00 also
    // written into the file.
    EXPECT_TRUE(Text(InPopup("GeneralPurposePopupView", "MessageLabel")).contains("8."));
    Answer("GeneralPurposePopupView", "btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(LayerSettingPageTest, OkWithNoLayersIsRefused) {
    // Without a list file the page starts with no layers, and without the favourites the import
    // button has nothing to offer.
    fs::remove(folder_ / "LayerList.json");
    fs::remove(root_.path() / "Favorite.json");
    Open();
    EXPECT_FALSE(Find(window_, "btnFromFavorite")->isEnabled());
    Click(Find(window_, "btnOk"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_EQ(windows_->closed, 0);
    // The refusal must not leave an empty list file behind.
    EXPECT_FALSE(fs::exists(folder_ / "LayerList.json"));
}

}  // namespace

namespace {

// The layer name popup takes the keyboard at once; Escape leaves the name, Return renames.
TEST_F(LayerSettingPageTest, TheLayerNamePopupTakesTypingAtOnceEscapeCancelsAndReturnRenames) {
    Open(false);
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window_, "LayerRow").size() == 2; }));
    const QString before = Text(FindAll(window_, "RowName")[0]);
    // Escape goes first, so the original name is still there to compare with. Key_Enter is the
    // keypad key, which Qt reports separately from Key_Return.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        RowMenu(0, 0);
        ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
        QQuickItem* entry = InPopup("GeneralPurpose1EntryPopupView", "NameEntry");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return entry->hasActiveFocus(); })) << "the field has the keyboard";
        // Emptied first, so the typed letters are the whole name and the check below can be exact.
        entry->setProperty("text", QString());
        for (const char c : std::string("Fold")) QTest::keyClick(window_, c);
        EXPECT_EQ(Text(entry), "Fold");
        QTest::keyClick(window_, key);
        ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") == nullptr; }));
        // After Escape the row keeps its old name although "Fold" had been typed; after Enter it
        // shows "Fold".
        EXPECT_EQ(Text(FindAll(window_, "RowName")[0]), key == Qt::Key_Escape ? before : QString("Fold"));
    }
}

}  // namespace
