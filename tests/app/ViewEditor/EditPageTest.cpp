// The preset editor page in its window, driven like a user with the real popups:
// what a colour and a layer preset show, the row menu's refused duplicate, OK for
// a new preset, Cancel, a failed save, and the question for a newer preset file.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QQmlComponent>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Common/LogOut.h"
#include "Data/DataManager.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "Translate/LocalizationManager.h"
#include "View/EditPage.h"
#include "ViewModel/PresetEditInfo.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

using namespace viewtest;
namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

namespace {

const fs::path Fixtures = fs::path(TRV_FIXTURES_DIR);

// Maps the name of each regular file in the folder to its full content, so comparing two snapshots
// catches added, removed and changed files at once. Subfolders are skipped rather than entered, so
// a change inside one would go unnoticed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = trvtest::ReadFile(e.path());
    return files;
}

// Closing is all the page asks of windows here.
class Windows : public View::IWindowService {
  public:
    bool HasPage(const QString&) const override { return false; }
    // Gives no window and drops the callback, so a test that needs a second window has to use a
    // real window service instead of this one.
    QObject* OpenSizedWindow(const QString&, const QVariantMap&, const QString&, int, int,
                             std::function<void()>) override {
        return nullptr;
    }
    // Counts the request and only hides the window. The object stays alive, so window_ remains
    // valid until the test or TearDown deletes it, and the page is not torn down in the middle of
    // its own close call. The count rises even when the object is not a QWindow.
    void CloseWindow(QObject* window) override {
        ++closed;
        if (auto* w = qobject_cast<QWindow*>(window)) w->hide();
    }
    void Quit() override {}
    // Runs the callback inside the call, so delayed work is already finished when Delay returns
    // and no test has to wait for it.
    void Delay(int, std::function<void()> then) override { then(); }
    int closed = 0;
};

// Each test works on its own temporary copy of the preset folder and its own engine. The data
// manager and the localization are process-wide, so SetUp replaces their state and TearDown has to
// put it back, or later tests would inherit it.
class EditPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application object must exist before the QML engine and any window are created.
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_DATA_DIR) + "/app");
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
        folder_ = root_.path() / "presets";
        // A recursive copy lets the tests overwrite and remove presets while the shared fixtures
        // stay as they are.
        fs::copy(Fixtures / "app/editor", folder_, fs::copy_options::recursive);
        // Only the pointer is kept. SetUp installs a new object instead of editing the current
        // one, so putting the old pointer back restores everything.
        saved_ = Data::DataManager::Instance().InputFileList;
        auto input = std::make_shared<jd::InputFileListJson>();
        input->ModelType = static_cast<Common::ModelType>(5);
        input->PresetFolderPath = folder_.string();
        input->Application->SoftwareName = "Illustrator";
        input->Application->SoftwareVersion = "29.1.0";
        input->Application->MajorVersion = "5";
        input->Application->MinorVersion = "10";
        input->InputFilePaths->MachineInfo = (Fixtures / "shared/machineinfo/TestRollMachineInfo.json").string();
        input->InputFilePaths->CutCondition = (Fixtures / "shared/handover/CutCondition.json").string();
        input->InputFilePaths->ColorList = (Fixtures / "shared/ColorList.json").string();
        Data::DataManager::Instance().InputFileList = input;
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
    }
    // The window goes first because its items still refer to page_. Deleting a null window_ is
    // harmless, which covers tests that closed theirs early and the one that never calls Open.
    // popups_ and engine_ follow later as members.
    void TearDown() override {
        delete window_;
        page_.reset();
        Data::DataManager::Instance().InputFileList = saved_;
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }

    // The editor window as the main page opens it: 1000 by 800 around the page.
    void Open(bool isNew, const QString& id, Common::PresetType type,
              Common::ColorMode mode = Common::ColorMode::CMYK) {
        // Builds the page, then the window around it, then connects the two. window_ is simply
        // overwritten, so a test that opens twice must first delete the old window and null the
        // pointer.
        ViewModel::PresetEditInfo info;
        info.IsNew = isNew;
        info.PresetID = id;
        info.PresetName = isNew ? "Unnamed" : "Preset";
        info.SetPresetType(type);
        info.SetColorMode(mode);
        // The popup service starts without a window because none exists yet. It gets one through
        // SetWindow below, before the test can trigger a popup that it wants to see.
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        page_ = std::make_unique<View::EditPage>(info, *popups_, windows_);
        QQmlComponent component(engine_.get(), QUrl("qrc:/View/SubWindow.qml"));
        // The page travels as a plain QObject pointer inside pageProperties. QML does not take it
        // over: page_ keeps the ownership, which is why the window must die before it.
        QVariantMap props{{"page", QVariant::fromValue<QObject*>(page_.get())}};
        // The created object belongs to the caller. If the component fails to load, the cast
        // yields null and the assertion prints the component's own error text.
        window_ = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{"title", info.PresetName}, {"pageSource", QUrl("qrc:/View/EditPage.qml")}, {"pageProperties", props}}));
        ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
        View::OpenSizedWindows(window_, 1000, 800);
        popups_->SetWindow(window_);
        // Both conditions are needed: an unexposed window does not render or take input properly,
        // and SetView below needs the page item to exist.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed() && Find(window_, "EditPage"); }));
        page_->SetView(Find(window_, "EditPage"));
        // Gives the event loop another 50 ms, so work queued while opening can run before the test
        // looks or clicks.
        QTest::qWait(50);
    }
    // Returns the current popup only if it has this name and is visible. Null therefore stands for
    // no popup, another popup or one already closed, and the tests use it both to wait for opening
    // and to wait for closing.
    QObject* Popup(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    // Hands Find whatever Popup returns, null included, so tests wait for the popup before they
    // reach into it.
    QQuickItem* InPopup(const char* popup, const char* item) { return Find(Popup(popup), item); }
    // A missing item counts as not visible. EXPECT_FALSE(Visible(...)) thus passes for a hidden
    // item and for one that was never created, and would also pass after the item was renamed in
    // QML. Where rows repeat a name, the answer concerns the one item that Find returns.
    bool Visible(const char* name) {
        QQuickItem* item = Find(window_, name);
        return item && item->isVisible();
    }
    // The picture is not compared with anything; the check is only that it could be written.
    // mkpath also succeeds when the folder is already there.
    void Screenshot(const char* file) {
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(window_->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }

    // Members are destroyed in reverse order, so the page goes before the popup service it refers
    // to, that service before its engine, and the temporary folders last.
    trvtest::TempHome home_;
    trvtest::TempDir root_;
    fs::path folder_;
    std::shared_ptr<jd::InputFileListJson> saved_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::EditPage> page_;
    Windows windows_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(EditPageTest, ColourAndLayerPresetsShowTheirColumnsAndButtons) {
    Open(false, "20261218103015123", Common::PresetType::Color);
    EXPECT_EQ(window_->size(), QSize(1000, 800));
    EXPECT_EQ(FindAll(window_, "FavoriteRow").size(), 2u);
    EXPECT_TRUE(Visible("btnAddColor"));
    EXPECT_FALSE(Visible("btnLayerListSettings"));
    EXPECT_TRUE(Visible("PaintSwatch"));
    EXPECT_TRUE(Visible("ToolPicker")) << "the preset names tools";
    EXPECT_FALSE(Visible("ConditionPicker"));
    EXPECT_FALSE(Visible("LayerNameField"));
    EXPECT_TRUE(Visible("RowMenuButton"));
    // "CT1" is no tool of this model: the picker shows no choice, the row keeps it.
    EXPECT_EQ(Find(window_, "ToolPicker")->property("currentIndex").toInt(), -1);
    EXPECT_EQ(page_->ViewModel()->FavoritesSettingsLists()->At(0)->Tool(), std::optional<std::string>("CT1"));
    EXPECT_TRUE(Visible("expTombo"));
    Screenshot("editor_colour_preset.png");
    // Choosing cut conditions switches every row's picker.
    Click(Find(window_, "rbOutputConditions"));
    EXPECT_FALSE(Visible("ToolPicker"));
    EXPECT_TRUE(Visible("ConditionPicker"));
    EXPECT_TRUE(page_->ViewModel()->FavoriteConditionSelectCondition());
    // The second Open replaces both page_ and window_, so the first window has to go now, while
    // its page still lives.
    delete window_;
    window_ = nullptr;

    // Color is handed over on purpose although the stored file is a layer preset. The checks that
    // follow are the mirror image of those for the colour preset above.
    Open(false, "20261218120000001", Common::PresetType::Color);
    EXPECT_FALSE(page_->ViewModel()->ColorPreset()) << "the file's kind wins over what was handed over";
    EXPECT_EQ(FindAll(window_, "FavoriteRow").size(), 3u);
    EXPECT_FALSE(Visible("btnAddColor"));
    EXPECT_TRUE(Visible("btnLayerListSettings"));
    EXPECT_TRUE(Visible("LayerNameField"));
    EXPECT_FALSE(Visible("PaintSwatch"));
    EXPECT_FALSE(Visible("RowMenuButton"));
    EXPECT_TRUE(Visible("ConditionPicker"));
    EXPECT_EQ(Text(Find(window_, "LayerNameField")), "Crease");
    Screenshot("editor_layer_preset.png");
}

TEST_F(EditPageTest, AddingAPairEqualToARowIsRefusedAndChangesNothing) {
    Open(false, "20261218103015123", Common::PresetType::Color);
    Click(Find(window_, "RowMenuButton"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    Click(InPopup("ActionSheetView", "ActionEntry0"));  // add, from this row's pair
    ASSERT_TRUE(WaitUntil([&] { return Popup("ColorEditPopupView") != nullptr; }));
    // The popup starts with the pair of the row it was opened from. Accepting it untouched
    // therefore offers an exact duplicate.
    Click(InPopup("ColorEditPopupView", "btnApplicable"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_TRUE(
        Text(InPopup("CheckMessagePopupView", "MessageLabel")).startsWith("This colour pair is already registered."));
    Click(InPopup("CheckMessagePopupView", "btnOK"));
    // Still the two rows the preset was opened with.
    EXPECT_EQ(page_->ViewModel()->FavoritesSettingsLists()->Count(), 2);
}

TEST_F(EditPageTest, OkNamesAndListsANewPresetAndCancelWritesNothing) {
    // Taken before the first Open, so that a file written merely by opening a new preset would
    // also show up as a difference.
    const auto before = snapshot(folder_);
    Open(true, "", Common::PresetType::Color, Common::ColorMode::RGB);
    Click(Find(window_, "btnCancel"));
    EXPECT_EQ(windows_.closed, 1);
    EXPECT_EQ(snapshot(folder_), before);
    delete window_;
    window_ = nullptr;

    Open(true, "", Common::PresetType::Color, Common::ColorMode::RGB);
    Click(Find(window_, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
    Click(InPopup("GeneralPurpose1EntryPopupView", "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") == nullptr; }));
    EXPECT_EQ(snapshot(folder_), before) << "no name, nothing written";
    // Still 1 from the first editor: windows_ outlives the pages, so its count runs on through the
    // whole test. The final save below brings it to 2.
    EXPECT_EQ(windows_.closed, 1);

    // Declining the name must leave the editor usable, so a second OK has to ask again.
    Click(Find(window_, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
    QQuickItem* entry = InPopup("GeneralPurpose1EntryPopupView", "NameEntry");
    ASSERT_NE(entry, nullptr);
    Click(entry);
    // Keys are sent to the window, which passes them to the item with active focus. Forcing the
    // focus makes sure that the letter lands in the name field.
    entry->forceActiveFocus();
    QTest::keyClick(window_, 'P');
    Click(InPopup("GeneralPurpose1EntryPopupView", "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return windows_.closed == 2; }));
    // The page was opened with an empty id, so this one was made during the save. It has 17
    // characters, like the stored id 20261218103015123.
    const std::string id = page_->ViewModel()->PresetID;
    EXPECT_EQ(id.size(), 17u);
    // Reads the list back from disk rather than from the model. The new preset must be appended,
    // hence the checks on the last of three entries, and the same id must name the preset's own
    // file.
    auto list = jd::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
    ASSERT_EQ(list->PresetLists->size(), 3u);
    EXPECT_EQ(list->PresetLists->back()->PresetID, std::optional<std::string>(id));
    EXPECT_EQ(list->PresetLists->back()->PresetName, std::optional<std::string>("P"));
    EXPECT_EQ(list->PresetLists->back()->PresetType, Common::PresetType::Color);
    auto preset = jd::PresetInfoJson::ReadFromJson((folder_ / (id + ".json")).string());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->Preset->PresetName, std::optional<std::string>("P"));
    EXPECT_EQ(preset->Preset->ColorMode, Common::ColorMode::RGB);
    EXPECT_EQ(preset->Favorite->FavoriteList->size(), 2u) << "the RGB pairs of the colour list";
}

TEST_F(EditPageTest, AFailedSaveKeepsTheEditorOpenAndTellsTheUser) {
    Open(false, "20261218103015123", Common::PresetType::Color);
    // Sabotaged only after Open, because the page must first load the preset normally. A directory
    // now stands where the file was, and the entry inside it matters: an empty directory could
    // still be removed to make room.
    const fs::path file = folder_ / "20261218103015123.json";
    fs::remove(file);
    fs::create_directory(file);  // the file can no longer be replaced
    fs::create_directory(file / "keep");
    Click(Find(window_, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_TRUE(Text(InPopup("CheckMessagePopupView", "MessageLabel")).startsWith("The file could not be written."));
    EXPECT_EQ(windows_.closed, 0);
}

TEST_F(EditPageTest, ANewerPresetAsksAndCancelClosesWithoutWriting) {
    const auto before = snapshot(folder_);
    Open(false, "20261218120000009", Common::PresetType::Layer);
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    const QString message = Text(InPopup("GeneralPurposePopupView", "MessageLabel"));
    // The question must tell the user which version the file has, so the number has to appear in
    // its text.
    EXPECT_TRUE(message.contains("7")) << message.toStdString();
    Click(InPopup("GeneralPurposePopupView", "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return windows_.closed == 1; }));
    EXPECT_EQ(snapshot(folder_), before);
}

// As the executable opens it: the page file makes its own code from the record.
TEST_F(EditPageTest, TheRegisteredPageOpensFromTheHandedOverRecord) {
    // Registration is process-wide and is undone at the end of the test. Open is not used here, so
    // page_ and window_ stay null and the real window service creates everything.
    View::SubPages::Register("EditPage", QUrl("qrc:/View/EditPage.qml"));
    View::QmlWindowService windows(*engine_);
    ViewModel::PresetEditInfo info;
    info.PresetID = "20261218120000001";
    info.PresetName = "Layers";
    info.SetPresetType(Common::PresetType::Layer);
    // The record and this flag are locals that the window refers to. Waiting for the flag at the
    // end keeps both alive until the window is gone.
    bool destroyed = false;
    QObject* window = windows.OpenSizedWindow("EditPage", {{"editInfo", QVariant::fromValue<QObject*>(&info)}},
                                              "Layers", 1000, 800, [&] { destroyed = true; });
    ASSERT_NE(window, nullptr);
    // Three rows is the count this same preset shows when opened through Open, so the record was
    // read and its file loaded.
    ASSERT_TRUE(WaitUntil([&] { return FindAll(window, "FavoriteRow").size() == 3; }));
    Click(Find(window, "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return destroyed; }));
    View::SubPages::Unregister("EditPage");
}

}  // namespace

namespace {
// Opens one section alone and scrolls it to the top of the editor.
QQuickItem* ShowSection(QQuickWindow* window, const char* name) {
    // Expands the wanted section and collapses the others. For "expTombo" the three turns set
    // false, true, false. The property sits two parents above the named header. Any missing header
    // ends the function with null, which the callers assert on.
    for (const char* other : {"expLayout", "expTombo", "expOutput"}) {
        QQuickItem* header = Find(window, other);
        if (!header) return nullptr;
        header->parentItem()->parentItem()->setProperty("expanded", std::strcmp(other, name) == 0);
    }
    QQuickItem* section = Find(window, name)->parentItem()->parentItem();
    // Lets the layout react to the new heights. Mapped earlier, the position would still be that
    // of the old arrangement.
    QCoreApplication::processEvents();
    // The scroll view's content item is the flickable, and the flickable's own content item is the
    // surface that moves. Mapping onto that surface gives a y that does not depend on the current
    // scroll position, so it can be used directly as contentY.
    auto* flick = Find(window, "EditScroll")->property("contentItem").value<QQuickItem*>();
    if (flick) {
        const QPointF at = section->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        flick->setProperty("contentY", at.y());
    }
    QTest::qWait(50);
    // The body of a section is named after its header, for example "expLayoutContent" for
    // "expLayout".
    return Find(window, (std::string(name) + "Content").c_str());
}
}  // namespace

// The three tabs on a stored preset, as a user sees them: values shown, the
// reporting switches recompute what is usable, the buttons and radios write the
// model, and the save writes what the tabs hold.
TEST_F(EditPageTest, TheThreeTabsShowThePresetAndTheirSwitchesRecomputeWhatIsUsable) {
    // The main page's machine information decides what the tabs show.
    auto& shown = Data::DataManager::Instance().ModoInfo;
    // shown is a reference to the shared slot, so the old pointer must be copied before the slot
    // is overwritten.
    const auto savedMachine = shown;
    shown = jd::MachineInfoJson::ReadFromJson((Fixtures / "shared/machineinfo/TestRollMachineInfo.json").string());
    ASSERT_TRUE(shown && shown->FunctionInfo);
    shown->FunctionInfo->CreateFrame = shown->FunctionInfo->EdgeMode = true;  // every group of the tabs
    // A failed ASSERT returns from the test at once, so the slot is restored by a destructor.
    // TearDown would not do it, since it only puts InputFileList back.
    struct Restore {
        std::shared_ptr<jd::MachineInfoJson>& slot;
        std::shared_ptr<jd::MachineInfoJson> value;
        ~Restore() { slot = value; }
    } restore{shown, savedMachine};
    Open(false, "20261218103015123", Common::PresetType::Color);
    auto* vm = page_->ViewModel();
    auto* layout = vm->LayoutTabModel();
    auto* marks = vm->TomboTabModel();
    auto* output = vm->OutputTabModel();
    vm->SetCutConditionSettings(true);
    marks->SetTomboRecognize(false);  // recognition would disable the frame and the plot edge
    // Values set from the test need this explicit call to recompute what is enabled. The clicks
    // further down go without it, because there the view itself has to report the change.
    vm->ChangeUI();

    ASSERT_NE(ShowSection(window_, "expLayout"), nullptr);
    EXPECT_EQ(Find(window_, "numWidthMagnification")->property("value").toDouble(),
              layout->TextToNumber(layout->WidthMagnification()));
    // The old value is read first and the checks are relative to it, so they hold whatever the
    // preset stores. If it was false, the click makes it true and the margin is enabled exactly
    // when the frame is.
    const bool frame = layout->Frame();
    Click(Find(window_, "chkFrame"));
    EXPECT_EQ(layout->Frame(), !frame);
    EXPECT_EQ(layout->EnabledFrameMargin(), !frame && layout->EnabledFrame()) << "the switch reported its change";
    const int rotation = layout->Rotation();
    Click(Find(window_, "btnRotation"));
    // The button steps through four values and wraps around: 2 becomes 3, and 3 becomes 0.
    EXPECT_EQ(layout->Rotation(), (rotation + 1) % 4);
    Screenshot("editor_layout_tab.png");

    ASSERT_NE(ShowSection(window_, "expTombo"), nullptr);
    // The detection radios are tested with recognition on. It is switched off again after this
    // section, because the plot edge radios of the output section need it off.
    marks->SetTomboRecognize(true);
    vm->ChangeUI();
    Click(Find(window_, "rbTomboTeaching"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(marks->TomboTeaching());
    EXPECT_FALSE(marks->TomboLayer());
    EXPECT_TRUE(marks->EnabledTeachingOffset()) << "the teaching radio reported its change";
    Click(Find(window_, "rbTomboNormal"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(marks->EnabledTeachingOffset()) << "leaving teaching reports through the teaching radio";
    EXPECT_TRUE(marks->EnabledDetectionSection());
    Screenshot("editor_tombo_tab.png");
    marks->SetTomboRecognize(false);
    vm->ChangeUI();

    ASSERT_NE(ShowSection(window_, "expOutput"), nullptr);
    const bool sort = output->Sort();
    Click(Find(window_, "chkSort"));
    // The dependent option follows the new state: sort false before the click means it is enabled
    // after it.
    EXPECT_EQ(output->EnabledSortAll(), !sort);
    Click(Find(window_, "rbEdgeXCorner"));
    EXPECT_TRUE(output->EdgeXCorner());
    EXPECT_FALSE(output->EdgeYCorner() || output->EdgeXYCorner() || output->EdgeCorner());
    Screenshot("editor_output_tab.png");

    // OK writes what the tabs hold.
    Click(Find(window_, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return windows_.closed == 1; }));
    // Reads the file back and compares it with the values clicked above. The detection type is
    // still expected to be Normal although recognition was switched off before the save, so the
    // choice is stored and not dropped.
    auto saved = jd::PresetInfoJson::ReadFromJson((folder_ / "20261218103015123.json").string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CutSetting->IsFrame, !frame);
    EXPECT_EQ(static_cast<int>(saved->CutSetting->Rotate), (rotation + 1) % 4);
    EXPECT_EQ(saved->CutSetting->Tombo->TomboDetectionType, Common::TomboDetectionType::Normal);
    EXPECT_EQ(saved->PlotOption->IsSort, !sort);
    EXPECT_EQ(saved->PlotOption->PlotEdge->PlotEdgeProcType, Common::EdgeProcType::X);
}

TEST_F(EditPageTest, ABlankMarkLayerNameStopsTheSave) {
    Open(false, "20261218103015123", Common::PresetType::Color);
    auto* vm = page_->ViewModel();
    vm->SetCutConditionSettings(true);
    vm->TomboTabModel()->SetTomboRecognize(true);
    vm->ChangeUI();
    // Makes sure that the layer name is in use in this state before it is blanked.
    ASSERT_TRUE(vm->TomboTabModel()->EnabledTomboLayerName());
    const std::string before = trvtest::ReadFile(folder_ / "20261218103015123.json");
    ASSERT_NE(ShowSection(window_, "expTombo"), nullptr);
    QQuickItem* field = Find(window_, "txtTomboLayerName");
    EXPECT_EQ(Text(field), "Marks/Layer 1");
    // Three spaces rather than an empty string, so a plain test for emptiness would not be enough
    // to stop the save. It is set on the model directly, without typing.
    vm->TomboTabModel()->SetTomboLayerName("   ");
    Click(Find(window_, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_EQ(trvtest::ReadFile(folder_ / "20261218103015123.json"), before);
    EXPECT_EQ(windows_.closed, 0);
}

namespace {

// The name popup of a new preset takes the keyboard at once: typing goes into its
// field without a click, Escape is Cancel and Return is OK.
TEST_F(EditPageTest, TheNamePopupTakesTypingAtOnceEscapeCancelsAndReturnSaves) {
    const auto before = snapshot(folder_);
    Open(true, "", Common::PresetType::Color, Common::ColorMode::RGB);
    // Escape has to come first, because Return saves and closes the editor. The second turn also
    // proves that the popup can be opened again after a cancel.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
        Click(Find(window_, "btnOK"));
        ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
        QQuickItem* entry = InPopup("GeneralPurpose1EntryPopupView", "NameEntry");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return entry->hasActiveFocus(); })) << "the field has the keyboard";
        // Clears any text already in the field, so the single key below makes up the whole name.
        entry->setProperty("text", QString());
        QTest::keyClick(window_, 'Q');
        EXPECT_EQ(Text(entry), "Q");
        QTest::keyClick(window_, key);
        ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") == nullptr; }));
    }
    // Exactly one close in total, so Escape dismissed only the popup and not the editor behind it.
    ASSERT_TRUE(WaitUntil([&] { return windows_.closed == 1; })) << "Return saved and closed the editor";
    const std::string id = page_->ViewModel()->PresetID;
    auto list = jd::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
    // Three entries, the last one named Q: the cancelled first turn added none.
    ASSERT_EQ(list->PresetLists->size(), 3u);
    EXPECT_EQ(list->PresetLists->back()->PresetID, std::optional<std::string>(id));
    EXPECT_EQ(list->PresetLists->back()->PresetName, std::optional<std::string>("Q"));
}

}  // namespace
