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

#include "Common/LogOut.h"
#include "Data/DataManager.h"
#include "Translate/LocalizationManager.h"
#include "View/App.h"
#include "View/MainPage.h"
#include "ViewModel/PresetEditInfo.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace viewtest;

namespace {

const fs::path Shell = fs::path(TRV_FIXTURES_DIR) / "app/shell";

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RecordingWindows : public View::QmlWindowService {
public:
    using QmlWindowService::QmlWindowService;
    void Quit() override { ++quits; }
    int quits = 0;
};

struct HandOver {
    std::string machineInfo = (fs::path(TRV_FIXTURES_DIR) / "shared/machineinfo/TestRollMachineInfo.json").string();
    bool machineInfoNull = false;
    std::string presetList = "presets/PresetList.json";  // copied into the preset folder
    std::string textFolder = std::string(TRV_FIXTURES_DIR) + "/app/texts/lang";
    std::string language = "EN";
};

class MainPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        presets_ = home_.path() / "presets";
        fs::create_directories(presets_);
        View::SubPages::Unregister(View::MainPage::EditPageName);
        View::SubPages::Unregister(View::MainPage::DefaultColorSetPageName);
        View::SubPages::Unregister(View::MainPage::LayerSettingPageName);
    }
    void TearDown() override {
        if (window_) window_->close();
        delete window_;
        window_ = nullptr;
        page_.reset();
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }

    void Start(const HandOver& h = {}) {
        fs::copy_file(Shell / h.presetList, presets_ / "PresetList.json");
        std::string text = slurp(Shell / "RavlinInput.json.in");
        text = std::regex_replace(text, std::regex("\"@MACHINE@\""),
                                  h.machineInfoNull ? std::string("null") : "\"" + h.machineInfo + "\"");
        text = std::regex_replace(text, std::regex("@LANG@"), h.language);
        text = std::regex_replace(text, std::regex("@PRESETS@"), presets_.string());
        const fs::path input = home_.path() / "RavlinInput.json";
        std::ofstream(input) << text;
        Translate::LocalizationManager::SetTextFolder(h.textFolder);
        auto& dm = Data::DataManager::Instance();
        dm.ModoInfo.reset();
        dm.InputFileList = std::make_shared<JsonAccess::Data::InputFileListJson>();
        ASSERT_TRUE(View::App::Start({"Ravlin", "-m", "rvl", "-f", input.string()}));

        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        windows_ = std::make_unique<RecordingWindows>(*engine_);
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        size_ = std::make_unique<View::QuickMainWindow>();
        page_ = std::make_unique<View::MainPage>(*popups_, *windows_, size_.get());
        window_ = View::CreateMainWindow(*engine_, *page_);
        ASSERT_NE(window_, nullptr);
        size_->Attach(window_);
        popups_->SetWindow(window_);
        window_->show();
        page_->OnAppearing();
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
        QCoreApplication::processEvents();
    }

    std::vector<QString> RowNames() {
        std::vector<std::pair<qreal, QString>> rows;
        for (QQuickItem* row : FindAll(window_, "PresetRow"))
            if (row->isVisible()) rows.emplace_back(row->y(), Text(Find(row, "RowName")));
        std::sort(rows.begin(), rows.end());
        std::vector<QString> names;
        for (auto& r : rows) names.push_back(r.second);
        return names;
    }
    bool Visible(const char* name) {
        QQuickItem* item = Find(window_, name);
        return item && item->isVisible();
    }
    QObject* Popup(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    QQuickItem* InPopup(const char* popup, const char* item) { return Find(Popup(popup), item); }

    trvtest::TempHome home_;
    fs::path presets_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<RecordingWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::QuickMainWindow> size_;
    std::unique_ptr<View::MainPage> page_;
    QQuickWindow* window_ = nullptr;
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
    ASSERT_TRUE(WaitUntil([&] { return RowNames().size() == 3; }));
    EXPECT_EQ(RowNames(), (std::vector<QString>{"Vinyl gloss", "Layers by tool", "Kiss cut"}));
    std::vector<QString> kinds;
    for (QQuickItem* row : FindAll(window_, "PresetRow"))
        kinds.push_back(Text(Find(row, "RowType")));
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
    EXPECT_EQ(shot.size(), QSize(460, 800));
    const QString dir = QString(TRV_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/main_window.png"));
}

// Two different kanji drawn in the style's font: missing glyphs would draw the
// same empty box twice.
QImage drawn(const QString& text) {
    QImage image(64, 32, QImage::Format_RGB32);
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
        std::string messageEnd;
    };
    HandOver noMachinePath;
    noMachinePath.machineInfoNull = true;
    HandOver newerList;
    newerList.presetList = "PresetListNewer.json";
    HandOver missingMachineFile;
    missingMachineFile.machineInfo = "/nonexistent/MachineInfo.json";
    const Case cases[] = {
        {"no machine-information path", noMachinePath, true, ""},
        {"a preset list of a newer format", newerList, true, "Newer list. Version 3.1"},
        {"a machine-information path naming no file", missingMachineFile, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        fs::remove_all(presets_);
        SetUp();
        Start(c.handOver);
        const std::string before = slurp(presets_ / "PresetList.json");
        EXPECT_EQ(Visible("LoadErrorLabel"), c.errorPanel);
        EXPECT_EQ(Visible("MainContentPanel"), !c.errorPanel);
        EXPECT_TRUE(Visible("btnOk"));
        EXPECT_EQ(window_->height(), c.errorPanel ? 200 : 800);
        EXPECT_EQ(window_->minimumHeight(), c.errorPanel ? 200 : 800);
        EXPECT_EQ(window_->width(), 460);
        const std::string message = Text(Find(window_, "LoadErrorLabel")).toStdString();
        if (!c.messageEnd.empty()) EXPECT_EQ(message, c.messageEnd);
        if (c.errorPanel) EXPECT_FALSE(message.empty());
        if (!c.errorPanel) EXPECT_EQ(Text(Find(window_, "ModelNameLabel")), "");
        page_->OnDisappearing();
        if (c.errorPanel) EXPECT_EQ(slurp(presets_ / "PresetList.json"), before) << "nothing is written after an error";
    }
}

TEST_F(MainPageTest, NewPresetOpensTheEditorBehindTheOverlayAndReReadsOnce) {
    View::SubPages::Register(View::MainPage::EditPageName,
                             QUrl::fromLocalFile(QString::fromStdString((Shell / "TestPage.qml").string())));
    Start();
    fs::remove(presets_ / "PresetList.json");
    Click(Find(window_, "btnPlus"));
    ASSERT_TRUE(WaitUntil([&] { return Popup("NewPopupView") != nullptr; }));
    EXPECT_TRUE(fs::exists(presets_ / "PresetList.json")) << "the list is written before the popup asks";
    EXPECT_FALSE(Visible("SubWindowOverlay"));

    Click(InPopup("NewPopupView", "rbColor"));
    Click(InPopup("NewPopupView", "rbRgb"));
    Click(InPopup("NewPopupView", "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() != nullptr; }));
    auto* sub = qobject_cast<QQuickWindow*>(page_->SubWindow());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), "Unnamed");
    EXPECT_EQ(sub->size(), QSize(1000, 800));
    EXPECT_EQ(sub->minimumSize(), QSize(1000, 800));
    EXPECT_EQ(sub->maximumSize(), QSize(1000, 800));
    EXPECT_TRUE(Visible("SubWindowOverlay"));
    QQuickItem* testPage = Find(sub, "TestPage");
    ASSERT_NE(testPage, nullptr);
    auto* info = qobject_cast<ViewModel::PresetEditInfo*>(testPage->property("editInfo").value<QObject*>());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsNew);
    EXPECT_EQ(info->PresetType(), Common::PresetType::Color);
    EXPECT_EQ(info->ColorMode(), Common::ColorMode::RGB);

    // While the editor is open, its "save" adds a preset to the list file.
    std::string list = slurp(presets_ / "PresetList.json");
    list.replace(list.find("\"presetList\": ["),
                 std::string("\"presetList\": [").size(),
                 R"("presetList": [{ "favoriteType": 1, "presetId": "20261218200000000", "presetName": "Fresh" },)");
    std::ofstream(presets_ / "PresetList.json") << list;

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
    const QPoint from = handle->mapToScene(QPointF(10, 17)).toPoint();
    const QPoint to = from + QPoint(0, 2 * 35);
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window_, from + QPoint(0, 30));
    QTest::mouseMove(window_, to);
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(WaitUntil([&] { return RowNames().front() == "Layers by tool"; }));
    EXPECT_EQ(RowNames(), (std::vector<QString>{"Layers by tool", "Kiss cut", "Vinyl gloss"}));
    const std::string saved = slurp(presets_ / "PresetList.json");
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
    page_->MainWindowDestroying();
    ASSERT_TRUE(WaitUntil([&] { return page_->SubWindow() == nullptr; }));
    EXPECT_FALSE(Visible("SubWindowOverlay"));
}

}  // namespace
