// The main window driven offscreen: what it shows for good and bad input, the
// new-preset road into a sub-window behind the overlay, the re-read when the
// sub-window closes, reordering, and a screenshot for people to look at.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Common/LogOut.h"
#include "Common/PathText.h"
#include "Common/ZipFolder.h"
#include "Data/DataManager.h"
#include "Translate/LocalizationManager.h"
#include "Translate/Resouce.h"
#include "View/App.h"
#include "View/MainPage.h"
#include "ViewModel/PresetEditInfo.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace viewtest;

namespace {

const fs::path Shell = fs::path(TRV_FIXTURES_DIR) / "app/shell";

// The real window service with only Quit replaced by a counter, so a test can press OK and go on
// checking the window.
class RecordingWindows : public View::QmlWindowService {
  public:
    using QmlWindowService::QmlWindowService;
    void Quit() override { ++quits; }
    int quits = 0;
};

// What Start writes into the hand-over file and which files it lays out. The defaults describe
// good input, so a test sets only the field it is about.
struct HandOver {
    std::string machineInfo = (fs::path(TRV_FIXTURES_DIR) / "shared/machineinfo/TestRollMachineInfo.json").string();
    // Wins over machineInfo: the path is then written as a JSON null.
    bool machineInfoNull = false;
    // Relative to the shell fixtures; not used when withPresetFiles is set.
    std::string presetList = "presets/PresetList.json";  // copied into the preset folder
    std::string textFolder = std::string(TRV_FIXTURES_DIR) + "/app/texts/lang";
    std::string language = "EN";
    bool withPresetFiles = false;  // the preset folder fixture instead of a bare list
};

// Scripted pickers: each answers with the next path given, or nothing.
class ScriptedPickers : public View::IPickerService {
  public:
    void PickFileAsync(const QStringList& extensions, std::function<void(std::optional<QString>)> done) override {
        // The request is kept as one line of text, for example "open .rvlp" or "save Presets.rvlp
        // .rvlp", so a test can check the suggested name and the extensions together. The folder
        // picker keeps no such line.
        asked.push_back("open " + extensions.join(","));
        done(next());
    }
    void SaveFileAsync(const QString& name, const QStringList& extensions,
                       std::function<void(std::optional<QString>)> done) override {
        asked.push_back("save " + name + " " + extensions.join(","));
        done(next());
    }
    void PickFolderAsync(const QString&, std::function<void(std::optional<QString>)> done) override { done(next()); }
    // Answers are used up from the front. An empty script and an empty entry both act as a
    // cancelled picker, so {nullopt, path} means cancel first, then choose the path.
    std::optional<QString> next() {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<std::optional<QString>> answers;
    std::vector<QString> asked;
};

// SetUp only prepares folders and registries; nothing is on screen until a test calls Start.
// Between the two a test can register sub-pages or point presets_ elsewhere.
class MainPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        presets_ = home_.path() / "presets";
        fs::create_directories(presets_);
        // The register of sub-pages is shared by the whole process. Without this a page registered
        // by an earlier test would still open here, and the tests for lacking pages would depend
        // on the order of the run.
        View::SubPages::Unregister(View::MainPage::EditPageName);
        View::SubPages::Unregister(View::MainPage::DefaultColorSetPageName);
        View::SubPages::Unregister(View::MainPage::LayerSettingPageName);
    }
    void TearDown() override {
        // The window was made from the page and the engine, so it goes before them. The pointer is
        // cleared and checked, which lets a test call TearDown itself in mid-run and the framework
        // call it again at the end.
        if (window_) window_->close();
        delete window_;
        window_ = nullptr;
        page_.reset();
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }

    // Lays out the files, runs the program's own start with a command line, then builds the window
    // as the fixture's members. A failed ASSERT in here ends only this function, not the test that
    // called it. A second call within one test needs the window, the page and the copied list
    // cleared away first.
    void Start(const HandOver& h = {}) {
        if (h.withPresetFiles)
            fs::copy(fs::path(TRV_FIXTURES_DIR) / "app/presetfolder", presets_,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        else fs::copy_file(Shell / h.presetList, presets_ / "PresetList.json");
        std::string text = trvtest::ReadFile(Shell / "RavlinInput.json.in");
        // The placeholder is matched together with its quotes, so that a missing path becomes a
        // bare null and not the string "null". A real path gets its quotes back.
        text = std::regex_replace(text, std::regex("\"@MACHINE@\""),
                                  h.machineInfoNull ? std::string("null") : "\"" + h.machineInfo + "\"");
        text = std::regex_replace(text, std::regex("@LANG@"), h.language);
        text = std::regex_replace(text, std::regex("@PRESETS@"), presets_.string());
        const fs::path input = home_.path() / "RavlinInput.json";
        std::ofstream(input) << text;
        Translate::LocalizationManager::SetTextFolder(h.textFolder);
        // The singleton is emptied before the start, so what the page shows later comes from this
        // hand-over file and not from an earlier test.
        auto& dm = Data::DataManager::Instance();
        dm.ModoInfo.reset();
        dm.InputFileList = std::make_shared<JsonAccess::Data::InputFileListJson>();
        ASSERT_TRUE(View::App::Start({"Ravlin", "-m", "rvl", "-f", input.string()}));

        // The order follows what each part is given: the services need the engine, the page needs
        // the services and the size object, and the window needs the page. The size object and the
        // popups learn of the window only afterwards, since it does not exist before.
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        windows_ = std::make_unique<RecordingWindows>(*engine_);
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        size_ = std::make_unique<View::QuickMainWindow>();
        page_ = std::make_unique<View::MainPage>(*popups_, *windows_, size_.get());
        page_->SetPickers(&pickers_);
        window_ = View::CreateMainWindow(*engine_, *page_);
        ASSERT_NE(window_, nullptr);
        size_->Attach(window_);
        popups_->SetWindow(window_);
        window_->show();
        page_->OnAppearing();
        // Clicks and screenshots need a window that is really on the screen, so wait for exposure
        // and then let the pending events run.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
        QCoreApplication::processEvents();
    }

    // Sorted by vertical position, because the order in the item tree need not be the order on
    // screen, above all after a drag. Hidden rows are left out.
    std::vector<QString> RowNames() {
        std::vector<std::pair<qreal, QString>> rows;
        for (QQuickItem* row : FindAll(window_, "PresetRow"))
            if (row->isVisible()) rows.emplace_back(row->y(), Text(Find(row, "RowName")));
        std::sort(rows.begin(), rows.end());
        std::vector<QString> names;
        for (auto& r : rows) names.push_back(r.second);
        return names;
    }
    // An item that does not exist counts as not visible, so a false result alone does not prove
    // that the item is there.
    bool Visible(const char* name) {
        QQuickItem* item = Find(window_, name);
        return item && item->isVisible();
    }
    // Gives the popup only when it is the current one, has this name and is visible. A null result
    // therefore means closed, hidden, or followed by a different popup.
    QObject* Popup(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    QQuickItem* InPopup(const char* popup, const char* item) { return Find(Popup(popup), item); }

    // Members are destroyed in reverse order, so the page goes before the services and the engine,
    // and the folder goes last. pickers_ is declared after page_, which was given its address;
    // TearDown resets page_ earlier, so the page does not outlive it.
    trvtest::TempHome home_;
    fs::path presets_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<RecordingWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::QuickMainWindow> size_;
    std::unique_ptr<View::MainPage> page_;
    // Owned by the fixture: TearDown deletes it, and a test that starts twice has to delete it
    // itself.
    QQuickWindow* window_ = nullptr;
    ScriptedPickers pickers_;
};

TEST_F(MainPageTest, ShowsTheModelAndThePresetsInFileOrder) {
    Start();
    EXPECT_EQ(window_->title(), "Presets");
    EXPECT_EQ(window_->width(), 460);
    EXPECT_EQ(window_->height(), 800);
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the main window cannot be resized";
    EXPECT_EQ(Text(Find(window_, "ModelNameLabel")), "Test Roll 60");
    EXPECT_TRUE(Visible("MainContentPanel"));
    EXPECT_FALSE(Visible("LoadErrorLabel"));
    EXPECT_FALSE(Visible("SubWindowOverlay"));
    // Rows may appear some time after the window is shown, so their number is waited for before
    // names are compared.
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 3; }));
    EXPECT_EQ(RowNames(), (std::vector<QString>{"Vinyl gloss", "Layers by tool", "Kiss cut"}));
    std::vector<QString> kinds;
    for (QQuickItem* row : FindAll(window_, "PresetRow")) kinds.push_back(Text(Find(row, "RowType")));
    // One layer row and two colour rows add up to the three rows, so no row shows any other kind.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Layer"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Colour"), 2);

    Click(Find(window_, "btnOk"));
    EXPECT_EQ(windows_->quits, 1) << "OK quits";
}

// A screenshot with the shipped English texts, for a person to look at.
TEST_F(MainPageTest, ScreenshotWithTheShippedTexts) {
    HandOver h;
    h.textFolder = std::string(TRV_DATA_DIR) + "/app";
    Start(h);
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 3; }));
    EXPECT_EQ(Text(Find(window_, "btnLayerSetting")), "Layer settings");
    const QImage shot = window_->grabWindow();
    ASSERT_FALSE(shot.isNull());
    // The image is measured in device pixels, so this also expects a pixel ratio of 1.
    EXPECT_EQ(shot.size(), QSize(460, 800));
    const QString dir = QString(TRV_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/main_window.png"));
}

// The shipped model file names its model by tag: the main window shows it in
// the user's language, as the plug-in does.
TEST_F(MainPageTest, TheShippedModelShowsInTheUsersLanguage) {
    // The expected model name is UTF-8 text and is decoded with fromUtf8 before the comparison.
    struct Case {
        const char* language;
        const char* model;
    };
    for (const Case& c : {Case{"EN", "VR Series"}, Case{"JP", "VR \u30B7\u30EA\u30FC\u30BA"}}) {
        SCOPED_TRACE(c.language);
        HandOver h;
        h.textFolder = std::string(TRV_DATA_DIR) + "/app";
        h.machineInfo = std::string(TRV_DATA_DIR) + "/plugin/QVInfo/VRSeriesMachineInfo.json";
        h.language = c.language;
        Start(h);
        EXPECT_EQ(Text(Find(window_, "ModelNameLabel")), QString::fromUtf8(c.model));
        // Start runs once per language within one test, so the former window and page are taken
        // down by hand. The list is removed as well, since the plain copy_file in Start throws
        // when its target exists.
        window_->close();
        delete window_;
        window_ = nullptr;
        page_.reset();
        fs::remove(presets_ / "PresetList.json");
    }
}

// Two different kanji drawn in the style's font: missing glyphs would draw the
// same empty box twice.
QImage drawn(const QString& text) {
    QImage image(64, 32, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Without the fill two pictures of the same text could
    // differ.
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

TEST_F(MainPageTest, JapaneseTextsAreDrawnAndShown) {
    HandOver h;
    h.textFolder = std::string(TRV_DATA_DIR) + "/app";
    h.language = "JP";
    Start(h);
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 3; }));
    EXPECT_EQ(Text(Find(window_, "btnLayerSetting")), QString::fromUtf8("レイヤー設定"));
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no Japanese font installed";
    // QImage compares size and pixels, so any visible difference between the two characters is
    // enough. Both pictures use the same size, font and colours, which leaves the glyph as the
    // only thing that can differ.
    EXPECT_NE(drawn(QString::fromUtf8("設")), drawn(QString::fromUtf8("定"))) << "kanji draw as empty boxes";
    EXPECT_NE(drawn(QString::fromUtf8("レ")), drawn(QString::fromUtf8("イ")));
    const QImage shot = window_->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QString(TRV_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/main_window_ja.png"));
}

TEST_F(MainPageTest, UnusableInputShowsTheErrorPanel) {
    struct Case {
        const char* what;
        HandOver handOver;
        bool errorPanel;
        // Compared with the whole message, not just its end. Empty means the text is not compared,
        // though an error panel must still show some text.
        std::string messageEnd;
    };
    HandOver noMachinePath;
    noMachinePath.machineInfoNull = true;
    HandOver newerList;
    newerList.presetList = "PresetListNewer.json";
    // A path that names no file is not treated as an error: the page opens at full height with its
    // content, and only the model name stays empty.
    HandOver missingMachineFile;
    missingMachineFile.machineInfo = "/nonexistent/MachineInfo.json";
    const Case cases[] = {
        {"no machine-information path", noMachinePath, true, ""},
        {"a preset list of a newer format", newerList, true, "Newer list. Version 3.1"},
        {"a machine-information path naming no file", missingMachineFile, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a full fixture cycle. On the first pass there is no window yet and
        // TearDown just resets the texts. The folder is removed between the two calls because
        // Start needs an empty target and SetUp creates it again.
        TearDown();
        fs::remove_all(presets_);
        SetUp();
        Start(c.handOver);
        // Read after the start, so the later comparison covers what closing the page does, not
        // what opening it did.
        const std::string before = trvtest::ReadFile(presets_ / "PresetList.json");
        EXPECT_EQ(Visible("LoadErrorLabel"), c.errorPanel);
        EXPECT_EQ(Visible("MainContentPanel"), !c.errorPanel);
        EXPECT_TRUE(Visible("btnOk"));
        // The error panel comes with a low window of 200, the normal page with 800. The minimum
        // height has to follow, or the window could not shrink to 200.
        EXPECT_EQ(window_->height(), c.errorPanel ? 200 : 800);
        EXPECT_EQ(window_->minimumHeight(), c.errorPanel ? 200 : 800);
        EXPECT_EQ(window_->width(), 460);
        const std::string message = Text(Find(window_, "LoadErrorLabel")).toStdString();
        if (!c.messageEnd.empty()) {
            EXPECT_EQ(message, c.messageEnd);
        }
        if (c.errorPanel) {
            EXPECT_FALSE(message.empty());
        }
        if (!c.errorPanel) {
            EXPECT_EQ(Text(Find(window_, "ModelNameLabel")), "");
        }
        // The page is told it disappears, as at closing time. With a refused list it must not
        // write its own state over the file.
        page_->OnDisappearing();
        if (c.errorPanel) {
            EXPECT_EQ(trvtest::ReadFile(presets_ / "PresetList.json"), before) << "nothing is written after an error";
        }
    }
}

TEST_F(MainPageTest, NewPresetOpensTheEditorBehindTheOverlayAndReReadsOnce) {
    // Has to come after SetUp, which clears the register, and before the click that opens the
    // page.
    View::SubPages::Register(View::MainPage::EditPageName,
                             QUrl::fromLocalFile(QString::fromStdString((Shell / "TestPage.qml").string())));
    Start();
    // The page has read the list by now, so the file found again below was written by the click.
    fs::remove(presets_ / "PresetList.json");
    Click(Find(window_, "btnPlus"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("NewPopupView") != nullptr; }));
    EXPECT_TRUE(fs::exists(presets_ / "PresetList.json")) << "the list is written before the popup asks";
    EXPECT_FALSE(Visible("SubWindowOverlay"));

    // The popup starts with the layer kind chosen, so colour and RGB are picked here to show that
    // the choices reach the editor.
    Click(InPopup("NewPopupView", "rbColor"));
    Click(InPopup("NewPopupView", "rbRgb"));
    Click(InPopup("NewPopupView", "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() != nullptr; }));
    auto* sub = qobject_cast<QQuickWindow*>(page_->SubWindow());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), "Unnamed");
    EXPECT_EQ(sub->size(), QSize(1000, 800));
    // Equal minimum and maximum sizes fix the window at 1000 by 800.
    EXPECT_EQ(sub->minimumSize(), QSize(1000, 800));
    EXPECT_EQ(sub->maximumSize(), QSize(1000, 800));
    EXPECT_TRUE(Visible("SubWindowOverlay"));
    QQuickItem* testPage = Find(sub, "TestPage");
    ASSERT_NE(testPage, nullptr);
    // The test page exposes what it was given as a property, so the choices made in the popup can
    // be read back from inside the sub-window.
    auto* info = qobject_cast<ViewModel::PresetEditInfo*>(testPage->property("editInfo").value<QObject*>());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsNew);
    EXPECT_EQ(info->PresetType(), Common::PresetType::Color);
    EXPECT_EQ(info->ColorMode(), Common::ColorMode::RGB);

    // While the editor is open, its "save" adds a preset to the list file.
    std::string list = trvtest::ReadFile(presets_ / "PresetList.json");
    // The entry goes in right after the opening bracket, followed by a comma, so it becomes the
    // first of four. This needs a list that already has entries, otherwise the comma would break
    // the JSON.
    list.replace(list.find("\"presetList\": ["), std::string("\"presetList\": [").size(),
                 R"("presetList": [{ "favoriteType": 1, "presetId": "20261218200000000", "presetName": "Fresh" },)");
    std::ofstream(presets_ / "PresetList.json") << list;

    // Set up just before the closing, so it counts only rows added by the re-read. One read of the
    // changed list adds 1 + 3 = 4 rows; a second read would make it 8.
    QSignalSpy added(page_->ViewModel()->ConditionPresetLists(), SIGNAL(rowAdded(ViewModel::ConditionPresetList*)));
    QMetaObject::invokeMethod(testPage, "closeWindow");
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() == nullptr; }));
    EXPECT_FALSE(Visible("SubWindowOverlay"));
    QTest::qWait(150);  // past the closing step's pause: no second read follows
    EXPECT_EQ(added.count(), 4) << "the list is read again exactly once";
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 4; }));
    EXPECT_EQ(RowNames().front(), "Fresh");
}

TEST_F(MainPageTest, CancelInTheNewPresetPopupOpensNothing) {
    View::SubPages::Register(View::MainPage::EditPageName,
                             QUrl::fromLocalFile(QString::fromStdString((Shell / "TestPage.qml").string())));
    Start();
    // Watches every change of the overlay, so even a short flash would be seen, which a look at
    // the end state would miss.
    QSignalSpy overlay(page_.get(), &View::MainPage::SubWindowOverlayVisibleChanged);
    Click(Find(window_, "btnPlus"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("NewPopupView") != nullptr; }));
    Click(InPopup("NewPopupView", "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("NewPopupView") == nullptr; }));
    EXPECT_EQ(page_->SubWindow(), nullptr);
    EXPECT_EQ(overlay.count(), 0) << "the overlay is never shown";
}

TEST_F(MainPageTest, APageThisBuildLacksIsReportedAndLeavesThePageUsable) {
    Start();
    // No test page is registered here, and SetUp has cleared the register, so both buttons ask for
    // a page that is lacking. Going through the second button after the first also shows that the
    // page still reacts.
    for (const char* button : {"btnDefoultColorSet", "btnLayerSetting"}) {
        SCOPED_TRACE(button);
        Click(Find(window_, button));
        ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
        EXPECT_EQ(Text(InPopup("CheckMessagePopupView", "MessageLabel")), "Not in this build.\n");
        // Only the popup's own button closes it.
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_NE(Popup("CheckMessagePopupView"), nullptr);
        Click(InPopup("CheckMessagePopupView", "btnOK"));
        ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") == nullptr; }));
        EXPECT_FALSE(Visible("SubWindowOverlay"));
    }
}

TEST_F(MainPageTest, LayerPresetWithoutLayerListGoesThroughTheLayerWindow) {
    // The same test page serves as layer window and as editor, so further down the two are told
    // apart by size: 460 by 600 against 1000 by 800.
    const QUrl testPage = QUrl::fromLocalFile(QString::fromStdString((Shell / "TestPage.qml").string()));
    View::SubPages::Register(View::MainPage::EditPageName, testPage);
    View::SubPages::Register(View::MainPage::LayerSettingPageName, testPage);
    Start();
    Click(Find(window_, "btnPlus"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("NewPopupView") != nullptr; }));
    Click(InPopup("NewPopupView", "btnOK"));  // by layer, the preselected kind
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    Click(InPopup("CheckMessagePopupView", "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() != nullptr; }));
    auto* layers = qobject_cast<QQuickWindow*>(page_->SubWindow());
    EXPECT_EQ(layers->size(), QSize(460, 600));
    EXPECT_EQ(layers->maximumSize(), QSize(460, 600));
    // The layer window creates the layer list, so the editor follows.
    std::ofstream(presets_ / "LayerList.json") << R"({"schemaVersion":"1.00","layerList":[]})";
    QMetaObject::invokeMethod(Find(layers, "TestPage"), "closeWindow");
    // Between the two windows SubWindow may be null or still the old one, so the wait is for a
    // window of the editor's size and not just for any window.
    ASSERT_TRUE(WaitUntil([&] {
        auto* w = qobject_cast<QQuickWindow*>(page_->SubWindow());
        return w && w->size() == QSize(1000, 800);
    }));
    EXPECT_TRUE(Visible("SubWindowOverlay"));
}

TEST_F(MainPageTest, DraggingARowReordersAndPersistsTheList) {
    Start();
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 3; }));
    QQuickItem* first = nullptr;
    for (QQuickItem* row : FindAll(window_, "PresetRow"))
        if (Text(Find(row, "RowName")) == "Vinyl gloss") first = row;
    ASSERT_NE(first, nullptr);
    QQuickItem* handle = Find(first, "DragHandle");
    // Mouse events are sent in window coordinates, so the point inside the handle is mapped from
    // the handle's own ones.
    const QPoint from = handle->mapToScene(QPointF(10, 17)).toPoint();
    // 2 * 35 = 70 pixels down carries the first row past the other two: Vinyl gloss, Layers by
    // tool, Kiss cut becomes Layers by tool, Kiss cut, Vinyl gloss.
    const QPoint to = from + QPoint(0, 2 * 35);
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    // A step in between gives the drag a chance to begin before the pointer reaches its goal.
    QTest::mouseMove(window_, from + QPoint(0, 30));
    QTest::mouseMove(window_, to);
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(WaitUntil([&] { return RowNames().front() == "Layers by tool"; }));
    EXPECT_EQ(RowNames(), (std::vector<QString>{"Layers by tool", "Kiss cut", "Vinyl gloss"}));
    // The order of the names in the text is the order of the entries, so comparing their positions
    // shows that the new order was saved and not only drawn.
    const std::string saved = trvtest::ReadFile(presets_ / "PresetList.json");
    EXPECT_LT(saved.find("Layers by tool"), saved.find("Kiss cut"));
    EXPECT_LT(saved.find("Kiss cut"), saved.find("Vinyl gloss"));
}

TEST_F(MainPageTest, ClosingTheMainWindowClosesTheSubWindow) {
    View::SubPages::Register(View::MainPage::DefaultColorSetPageName,
                             QUrl::fromLocalFile(QString::fromStdString((Shell / "TestPage.qml").string())));
    Start();
    Click(Find(window_, "btnDefoultColorSet"));
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() != nullptr; }));
    EXPECT_EQ(qobject_cast<QQuickWindow*>(page_->SubWindow())->size(), QSize(460, 600));
    // Called directly instead of closing the main window, which stays alive so that its overlay
    // can still be checked afterwards.
    page_->MainWindowDestroying();
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() == nullptr; }));
    EXPECT_FALSE(Visible("SubWindowOverlay"));
}

// ---------------------------------------------------------------------------
// The row menu and the file menu, through the real popups.

class RowMenuTest : public MainPageTest {
  protected:
    void StartWithFiles() {
        HandOver h;
        h.withPresetFiles = true;
        Start(h);
        ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 4; }));
    }
    // Gives the first visible row with this name. Names need not be unique, as Vinyl is there
    // twice, so tests pick rows whose name occurs once.
    QQuickItem* RowNamed(const QString& name) {
        for (QQuickItem* row : FindAll(window_, "PresetRow"))
            if (row->isVisible() && Text(Find(row, "RowName")) == name) return row;
        return nullptr;
    }
    // Entries are numbered from 0 without gaps, so the first number not found marks the end of the
    // sheet.
    QStringList SheetEntries() {
        QStringList entries;
        for (int i = 0;; ++i) {
            QQuickItem* e = InPopup("ActionSheetView", ("ActionEntry" + std::to_string(i)).c_str());
            if (!e) break;
            entries << Text(e);
        }
        return entries;
    }
    void OpenRowMenu(const QString& rowName) {
        QQuickItem* row = RowNamed(rowName);
        ASSERT_NE(row, nullptr) << rowName.toStdString();
        Click(Find(row, "btnPresetMenu"));
        ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    }
    // The entry counts from 0 in the sheet as shown now; an entry that comes and goes shifts the
    // ones after it. The wait also ends when another popup has taken the sheet's place, so a
    // caller may look for the follow-up popup right away.
    void Choose(int entry) {
        QQuickItem* e = InPopup("ActionSheetView", ("ActionEntry" + std::to_string(entry)).c_str());
        ASSERT_NE(e, nullptr);
        Click(e);
        ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") == nullptr; }));
    }
    void TypeName(const QString& text) {
        ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
        QQuickItem* entry = InPopup("GeneralPurpose1EntryPopupView", "NameEntry");
        ASSERT_NE(entry, nullptr);
        Click(entry);
        entry->forceActiveFocus();
        // The field may hold an offered name or an earlier try, so everything is selected and
        // deleted before typing.
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window_, Qt::Key_Delete);
        // Each character is sent as a Latin-1 key, so only names made of such characters can be
        // typed.
        for (const QChar c : text) QTest::keyClick(window_, c.toLatin1());
    }
    // Waits for the item and not just the popup, so it can be called right after the step that
    // should open the popup.
    void ClickIn(const char* popup, const char* item) {
        ASSERT_TRUE(WaitUntil([&] { return InPopup(popup, item) != nullptr; })) << item;
        Click(InPopup(popup, item));
    }
    // Throws when the text is not valid JSON, so a damaged file fails the test instead of giving
    // empty values.
    nlohmann::ordered_json Json(const fs::path& p) { return nlohmann::ordered_json::parse(trvtest::ReadFile(p)); }
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        const auto list = Json(presets_ / "PresetList.json");
        for (const auto& e : list["presetList"]) names.push_back(e["presetName"]);
        return names;
    }
};

TEST_F(RowMenuTest, TheRowMenuOffersTheSameEntriesForEveryRowAndCancelChangesNothing) {
    StartWithFiles();
    // Taken after the start, since that is what sets the text folder and the language.
    const auto& t = Translate::Resouce::Texts();
    const QStringList expected{QString::fromStdString(t.Edit), QString::fromStdString(t.NameChange),
                               QString::fromStdString(t.Copy), QString::fromStdString(t.Delete),
                               QString::fromStdString(t.Cancel)};
    // Layers is ticked and Future is not, so the loop covers a selected and an unselected row.
    // Both must offer the same five entries.
    Click(Find(RowNamed("Layers"), "RowCheck"));
    for (const char* name : {"Layers", "Future"}) {
        SCOPED_TRACE(name);
        const std::string before = trvtest::ReadFile(presets_ / "PresetList.json");
        OpenRowMenu(name);
        EXPECT_EQ(SheetEntries(), expected);
        // Entry 4 is Cancel, the last of Edit, NameChange, Copy, Delete and Cancel.
        Choose(4);
        EXPECT_EQ(trvtest::ReadFile(presets_ / "PresetList.json"), before);
        EXPECT_EQ(RowNames().size(), 4u);
    }
}

TEST_F(RowMenuTest, RenameCopyAndDeleteThroughTheRowMenu) {
    StartWithFiles();
    const fs::path layersFile = presets_ / "20261218103016001.json";

    // Rename: the row's own name is refused; trailing blanks are trimmed.
    OpenRowMenu("Layers");
    Choose(1);
    TypeName("Layers");
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    EXPECT_EQ(Text(InPopup("GeneralPurpose1EntryPopupView", "ErrorLabel")), "in use");
    // The refusal leaves the popup open, so the next name goes into the same field. The two
    // trailing blanks must be gone in the saved file.
    TypeName("By tool  ");
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") == nullptr; }));
    EXPECT_EQ(Json(layersFile)["preset"]["presetName"], "By tool");
    // The new name must be in the preset's own file and in the list, and only its own entry may
    // change: both Vinyl entries and Future stay in place.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Vinyl", "By tool", "Vinyl", "Future"}));
    EXPECT_NE(RowNamed("By tool"), nullptr);
    EXPECT_EQ(popups_->CurrentPopup(), nullptr) << "no message follows a rename";

    // Copy: the source name is offered and refused; the copy lands at the end.
    OpenRowMenu("By tool");
    Choose(2);
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") != nullptr; }));
    EXPECT_EQ(Text(InPopup("GeneralPurpose1EntryPopupView", "NameEntry")), "By tool");
    EXPECT_TRUE(Text(InPopup("GeneralPurpose1EntryPopupView", "PromptLabel")).contains("By tool"));
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    EXPECT_EQ(Text(InPopup("GeneralPurpose1EntryPopupView", "ErrorLabel")), "in use");
    TypeName("By tool 2");
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 5; }));
    EXPECT_EQ(RowNames().back(), "By tool 2");
    // The copy is the fifth entry, index 4. Its id is made at run time, so it is read from the
    // list and then leads to the file, which is named after the id.
    const std::string copyId = Json(presets_ / "PresetList.json")["presetList"][4]["presetId"];
    EXPECT_EQ(Json(presets_ / (copyId + ".json"))["preset"]["presetName"], "By tool 2");
    // The copy takes over the content of its source; only the name was expected to differ in what
    // is checked here.
    EXPECT_EQ(Json(presets_ / (copyId + ".json"))["favorite"], Json(layersFile)["favorite"]);

    // Delete: Cancel keeps all three, OK removes the row, its entry and its file.
    OpenRowMenu("By tool 2");
    Choose(3);
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    EXPECT_TRUE(Text(InPopup("GeneralPurposePopupView", "MessageLabel")).startsWith("By tool 2"));
    // This popup is used without a title here, so the label exists but must not show.
    EXPECT_FALSE(InPopup("GeneralPurposePopupView", "TitleLabel")->isVisible());
    ClickIn("GeneralPurposePopupView", "btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") == nullptr; }));
    EXPECT_TRUE(fs::exists(presets_ / (copyId + ".json")));
    EXPECT_EQ(RowNames().size(), 5u);
    OpenRowMenu("By tool 2");
    Choose(3);
    ClickIn("GeneralPurposePopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 4; }));
    EXPECT_FALSE(fs::exists(presets_ / (copyId + ".json")));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Vinyl", "By tool", "Vinyl", "Future"}));
}

// The name can still be typed for a preset of a newer format; the refusal comes after OK. Neither
// the preset's file nor its entry in the list may change then.
TEST_F(RowMenuTest, ANewerPresetIsNotRenamedAndTheUserIsTold) {
    StartWithFiles();
    const std::string before = trvtest::ReadFile(presets_ / "20261218103018003.json");
    OpenRowMenu("Future");
    Choose(1);
    TypeName("Past");
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_EQ(Text(InPopup("CheckMessagePopupView", "MessageLabel")), "M_PresetVersionNameEditErr\n");
    ClickIn("CheckMessagePopupView", "btnOK");
    EXPECT_EQ(trvtest::ReadFile(presets_ / "20261218103018003.json"), before);
    EXPECT_EQ(ListedNames().back(), "Future");
}

TEST_F(RowMenuTest, TheFileMenuExportsTheSelectionAndImportsAnArchive) {
    StartWithFiles();
    const auto& t = Translate::Resouce::Texts();
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    // With nothing selected there is no Export entry. Once rows are ticked it comes in at index 1
    // and moves the rest down, so index 1 means select all here and export further below.
    EXPECT_EQ(SheetEntries(), (QStringList{q(t.Inport), q(t.SelectAll), q(t.DeselectAll), q(t.Cancel)}));
    Choose(1);  // select all
    for (QQuickItem* row : FindAll(window_, "PresetRow"))
        if (row->isVisible()) {
            EXPECT_TRUE(Find(row, "RowCheck")->property("checked").toBool());
        }
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    EXPECT_EQ(SheetEntries(), (QStringList{q(t.Inport), q(t.Export), q(t.SelectAll), q(t.DeselectAll), q(t.Cancel)}));
    const QImage sheet = window_->grabWindow();
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(sheet.save(QString(TRV_BINARY_DIR) + "/screenshots/file_menu.png"));
    Choose(3);  // deselect all
    // After deselecting all, only this row is ticked, so the archive holds a single preset and its
    // import adds exactly one row.
    Click(Find(RowNamed("Layers"), "RowCheck"));

    // Export: a cancelled picker writes nothing; a chosen path gets the archive.
    const fs::path archive = home_.path() / "out.rvlp";
    // The first attempt meets a cancelled picker and the second gets the path, so the archive must
    // be missing after attempt 0 and present after attempt 1.
    pickers_.answers = {std::nullopt, QString::fromStdString(archive.string())};
    for (int attempt = 0; attempt < 2; ++attempt) {
        Click(Find(window_, "btnFileOperation"));
        ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
        Choose(1);
        EXPECT_EQ(fs::exists(archive), attempt == 1);
    }
    EXPECT_EQ(pickers_.asked.back(), "save Presets.rvlp .rvlp");

    // Import of that archive adds the preset under a unique name.
    pickers_.answers = {QString::fromStdString(archive.string())};
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    Choose(0);
    EXPECT_EQ(pickers_.asked.back(), "open .rvlp");
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 5; }));
    // The name Layers is still taken by the exported preset itself, so the imported one gets "-1"
    // added and goes to the end.
    EXPECT_EQ(RowNames().back(), "Layers-1");
    EXPECT_EQ(ListedNames().back(), "Layers-1");
    EXPECT_EQ(popups_->CurrentPopup(), nullptr) << "a good import shows nothing";

    // An archive of another model is refused with the message.
    std::ofstream(presets_ / "LayerList.json") << R"({"schemaVersion": "1.00", "modelType": 9, "layerList": []})";
    fs::path other = home_.path() / "other.rvlp";
    page_->ViewModel()->ConditionPresetLists()->At(0)->SetIsSelect(true);
    // Exported through the view model, without menu and picker, as this step only prepares the
    // archive.
    page_->ViewModel()->PresetExport(other.string());
    std::ofstream(presets_ / "LayerList.json")
        << trvtest::ReadFile(fs::path(TRV_FIXTURES_DIR) / "app/presetfolder/LayerList.json");
    pickers_.answers = {QString::fromStdString(other.string())};
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    Choose(0);
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    EXPECT_EQ(Text(InPopup("CheckMessagePopupView", "MessageLabel")), "M_DifferentMachineImportErr\n");
    EXPECT_EQ(RowNames().size(), 5u);
}

}  // namespace

namespace {

// Import through the file menu says why it refuses and never leaves its
// working folder: a damaged archive, another extension, an archive with layers
// for a folder without a layer list; one without a layer list is imported.
TEST_F(RowMenuTest, ImportSaysWhyItRefusesAndTakesAnArchiveWithoutLayers) {
    StartWithFiles();
    const fs::path fixture = fs::path(TRV_FIXTURES_DIR) / "app/presetfolder";
    // Builds an archive from one preset file, with or without the layer list, in a folder of its
    // own so that files of one archive cannot get into another.
    auto pack = [&](const char* name, bool withLayers) {
        const fs::path dir = home_.path() / (std::string(name) + "-files");
        fs::create_directories(dir);
        fs::copy_file(fixture / "20261218103015123.json", dir / "20261218103015123.json");
        if (withLayers) fs::copy_file(fixture / "LayerList.json", dir / "LayerList.json");
        const fs::path archive = home_.path() / (std::string(name) + ".rvlp");
        Common::CreateZipFromFolder(dir.string(), archive.string());
        return archive;
    };
    const fs::path withLayers = pack("with-layers", true);
    const fs::path withoutLayers = pack("without-layers", false);
    const fs::path damaged = home_.path() / "damaged.rvlp";
    // Starts with the letters of a zip file but has no valid content, and its extension is the
    // right one, so the refusal has to come from reading it.
    std::ofstream(damaged) << "PK not a zip archive";
    const fs::path zip = home_.path() / "presets.zip";
    // The content is the same as in the good archive, which leaves the extension as the only
    // reason to refuse it.
    fs::copy_file(withLayers, zip);

    // Drives the import through the menu, where Import is entry 0 whether rows are selected or
    // not.
    auto import = [&](const fs::path& archive) {
        pickers_.answers = {QString::fromStdString(archive.string())};
        Click(Find(window_, "btnFileOperation"));
        ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
        Choose(0);
    };
    struct Case {
        const char* what;
        fs::path archive;
        std::function<void()> prepare;
        QString message;  // empty: imported without a word
    };
    // The order matters: the third case deletes the folder's layer list and nothing puts it back.
    // The last case therefore imports an archive without layers into a folder that has none
    // either.
    const Case cases[] = {
        {"a damaged archive", damaged, [] {}, "M_ImportReadErr\n"},
        {"another extension", zip, [] {}, "M_ImportExtensionErr\n"},
        {"layers for a folder without a layer list", withLayers, [&] { fs::remove(presets_ / "LayerList.json"); },
         "M_ImportNoLayerListErr\n"},
        {"an archive without a layer list", withoutLayers, [] {}, ""},
    };
    // Grows only after a good import; after a refusal the same number of rows must still be there.
    std::size_t rows = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        import(c.archive);
        if (c.message.isEmpty()) {
            ++rows;
            ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == rows; }));
            // The packed preset is called Vinyl, a name already in use, so it arrives as
            // "Vinyl-1".
            EXPECT_EQ(RowNames().back(), "Vinyl-1");
            EXPECT_EQ(popups_->CurrentPopup(), nullptr);
        } else {
            ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
            EXPECT_EQ(Text(InPopup("CheckMessagePopupView", "MessageLabel")), c.message);
            ClickIn("CheckMessagePopupView", "btnOK");
            ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") == nullptr; }));
            EXPECT_EQ(RowNames().size(), rows);
        }
        // Checked after refusals as well as after the good import, so the clean-up must not depend
        // on how the import ends.
        EXPECT_FALSE(fs::exists(presets_ / ViewModel::MainViewModel::ImportFolderName)) << "the working folder goes";
    }
}

// A home whose name is no UTF-8 (café in Latin-1): the hand-over file's paths
// still name the real folders, so the model and the presets show, a rename is
// saved there and an export lands there.
TEST_F(RowMenuTest, AHomeNamedInLatin1ShowsAndSavesThePresets) {
    // The single byte 0xE9 is é in Latin-1 but no valid UTF-8 at this place, so any step that
    // passes the path through UTF-8 text would lose the folder.
    const fs::path latin1 = home_.path() / "caf\xe9";
    // Start copies the files to presets_ and writes that path into the hand-over file, so changing
    // it here moves the whole test under the odd folder name.
    presets_ = latin1 / "Preset";
    fs::create_directories(presets_);
    HandOver h;
    h.withPresetFiles = true;
    h.machineInfo = (latin1 / "MachineInfo.json").string();
    // The machine information is copied there too, so reading the model also depends on the byte
    // surviving.
    fs::copy_file(HandOver().machineInfo, h.machineInfo);
    Start(h);
    EXPECT_EQ(Text(Find(window_, "ModelNameLabel")), "Test Roll 60");
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 4; }));
    EXPECT_FALSE(Visible("LoadErrorLabel"));

    OpenRowMenu("Layers");
    Choose(1);
    TypeName("By tool");
    ClickIn("GeneralPurpose1EntryPopupView", "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurpose1EntryPopupView") == nullptr; }));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Vinyl", "By tool", "Vinyl", "Future"}));
    EXPECT_EQ(popups_->CurrentPopup(), nullptr) << "saved without a message";

    Click(Find(RowNamed("By tool"), "RowCheck"));
    const fs::path archive = latin1 / "out.rvlp";
    // fromStdString would decode the path as UTF-8 and replace the odd byte. QStringFromPath is
    // used so that the chosen path still leads to the real folder.
    pickers_.answers = {Common::QStringFromPath(archive.string())};
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    Choose(1);  // export
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_EQ(popups_->CurrentPopup(), nullptr);
}

// An archive that cannot be written is told with its path, and nothing is left there.
TEST_F(RowMenuTest, AnExportThatCannotBeWrittenTellsTheUser) {
    StartWithFiles();
    Click(Find(RowNamed("Layers"), "RowCheck"));
    // The parent folder is never created, so the archive cannot be opened for writing.
    const fs::path archive = home_.path() / "missing-folder" / "out.rvlp";
    pickers_.answers = {QString::fromStdString(archive.string())};
    Click(Find(window_, "btnFileOperation"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("ActionSheetView") != nullptr; }));
    Choose(1);  // export
    ASSERT_TRUE(WaitUntil([&] { return Popup("CheckMessagePopupView") != nullptr; }));
    // The text is the message, a line break, the full path and another line break, so the user can
    // see which file was meant.
    EXPECT_EQ(Text(InPopup("CheckMessagePopupView", "MessageLabel")),
              "M_FileWriteErr\n" + QString::fromStdString(archive.string()) + "\n");
    EXPECT_FALSE(fs::exists(archive));
}

}  // namespace
