// The main page's flows against scripted popups and windows: what is written
// and read when, the version check, and a page that stays usable when a
// window cannot be opened.
#include "app/ViewMain/QuickHarness.h"

#include <QSize>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Common/LogOut.h"
#include "Data/DataManager.h"
#include "Translate/LocalizationManager.h"
#include "View/MainPage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each method calls its callback before it returns, so a page flow that asks through popups runs
// straight on inside the click that started it and tests need no waiting. Messages are kept; a
// message without text is kept as "<built-in>", which lets a test tell it from a given text.
class FakePopups : public View::IPopupService {
  public:
    void ShowMessage(const std::optional<QString>& message, std::function<void()> closed) override {
        messages.push_back(message.value_or("<built-in>"));
        if (closed) closed();
    }
    void ShowQuestion(const std::optional<QString>&, const QStringList&, std::function<void(bool)> a) override {
        a(true);
    }
    void ShowNameEntry(const QStringList&, const std::vector<std::string>&, const QString&,
                       std::function<void(QString)> done) override {
        done({});
    }
    void ShowNewPreset(std::function<void(std::optional<View::NewPresetChoice>)> done) override {
        ++newPresetAsked;
        // The file check comes before the answer is handed over, so it records the disk as it was
        // when the page asked, not after whatever the answer sets off.
        listOnDiskWhenAsked = fs::exists(listPath);
        done(answer);
    }
    void ShowActionSheet(const QStringList&, int, std::function<void(std::optional<int>)> chosen) override {
        chosen(std::nullopt);
    }
    void ShowColorEdit(const QString&, Common::StartMode, const ViewModel::ColorSet&,
                       std::function<void(ViewModel::ColorSet*)> done) override {
        done(nullptr);
    }
    void ShowColorDelete(const ViewModel::ColorSet&, std::function<void(bool)> answered) override { answered(false); }
    void ShowOutputInfo(const Data::OutputInfo&, std::function<void()> closed) override { closed(); }
    std::vector<QString> messages;
    // The scripted reply to the new-preset popup. Left empty it stands for Cancel.
    std::optional<View::NewPresetChoice> answer;
    int newPresetAsked = 0;
    bool listOnDiskWhenAsked = false;
    // SetUp fills this in; ShowNewPreset checks this path.
    fs::path listPath;
};

// One QObject stands in for every sub-window and a single callback slot holds what runs at its
// closing, so it models one open window at a time. Tests close the window by calling Destroy.
class FakeWindows : public View::IWindowService {
  public:
    bool HasPage(const QString&) const override { return true; }
    QObject* OpenSizedWindow(const QString& page, const QVariantMap&, const QString& title, int w, int h,
                             std::function<void()> destroying) override {
        // The attempt is noted before the failure switch is looked at, so refused openings are
        // counted too. A refused opening also drops its callback, which then never runs.
        opened.push_back({page, title, w, h});
        if (failOpen) return nullptr;
        onDestroy = destroying;
        return &window;
    }
    void CloseWindow(QObject*) override { Destroy(); }
    void Quit() override {}
    // Runs the step at once and keeps only the length asked for, so tests can check the pause
    // without waiting for it.
    void Delay(int ms, std::function<void()> then) override {
        delays.push_back(ms);
        then();
    }
    void Destroy() {
        // The slot is emptied before the callback runs, because the callback may open the next
        // window and fill the slot again. Clearing it afterwards would lose that new callback. A
        // second Destroy with no window opened in between does nothing.
        auto fn = std::move(onDestroy);
        onDestroy = nullptr;
        if (fn) fn();
    }
    struct Opened {
        QString page, title;
        int width, height;
    };
    std::vector<Opened> opened;
    std::vector<int> delays;
    bool failOpen = false;
    QObject window;
    std::function<void()> onDestroy;
};

class MainPageFlowTest : public ::testing::Test {
  protected:
    // The data manager is a singleton, so the input list is replaced and the model information
    // dropped for each test; otherwise values from an earlier test would stay. The preset list is
    // a copy in the temporary home, which tests may change or delete freely.
    void SetUp() override {
        viewtest::App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        presets_ = home_.path() / "presets";
        fs::create_directories(presets_);
        fs::copy_file(fs::path(TRV_FIXTURES_DIR) / "app/shell/presets/PresetList.json", presets_ / "PresetList.json");
        auto list = std::make_shared<JsonAccess::Data::InputFileListJson>();
        list->PresetFolderPath = presets_.string();
        list->InputFilePaths->MachineInfo =
            (fs::path(TRV_FIXTURES_DIR) / "shared/machineinfo/TestRollMachineInfo.json").string();
        Data::DataManager::Instance().InputFileList = list;
        Data::DataManager::Instance().ModoInfo.reset();
        popups_.listPath = presets_ / "PresetList.json";
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_FIXTURES_DIR) + "/app/texts/lang");
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
    }
    void TearDown() override {
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }
    std::unique_ptr<View::MainPage> Page() { return std::make_unique<View::MainPage>(popups_, windows_, nullptr); }
    // Replaces the version member in the list file by plain text search. The file must still hold
    // the exact text with 1.00; if it does not, find returns npos and replace throws. A second
    // call therefore needs a fresh copy of the fixture first.
    void WriteVersion(const std::string& versionJson) {
        std::ifstream in(presets_ / "PresetList.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const std::string from = "\"schemaVersion\": \"1.00\"";
        text.replace(text.find(from), from.size(), versionJson);
        std::ofstream(presets_ / "PresetList.json") << text;
    }

    // Declared first and so destroyed last, after the members that point into the folder.
    trvtest::TempHome home_;
    fs::path presets_;
    FakePopups popups_;
    FakeWindows windows_;
};

TEST_F(MainPageFlowTest, VersionCheckWhenThePageIsShown) {
    struct Case {
        std::string version;
        bool refused;
    };
    const Case cases[] = {
        {R"("schemaVersion": "1.00")", false},
        {R"("schemaVersion": "0.90")", false},
        {R"("schemaVersion": null)", false},  // null counts as 0
        {R"("schemaVersion": "1.01")", true},
        {R"("schemaVersion": "1,50")", true},  // not a number: not known to be older
    };
    for (const auto& c : cases) {
        // copy_file throws when the target exists, so the list edited by the previous case has to
        // go first.
        fs::remove(presets_ / "PresetList.json");
        fs::copy_file(fs::path(TRV_FIXTURES_DIR) / "app/shell/presets/PresetList.json", presets_ / "PresetList.json");
        WriteVersion(c.version);
        auto page = Page();
        if (!page->ViewModel()->IsLoadSuccess) {
            EXPECT_TRUE(c.refused) << c.version << ": the list itself was refused";
            continue;
        }
        page->OnAppearing();
        EXPECT_EQ(page->LoadErrorVisible(), c.refused) << c.version;
        EXPECT_EQ(page->ViewModel()->IsLoadSuccess, !c.refused) << c.version;
    }
}

TEST_F(MainPageFlowTest, NewPresetWritesTheListFirstAndCancelOpensNothing) {
    auto page = Page();
    // Deleted after the page has read it, so the file can be there at the popup only if the click
    // wrote it again.
    fs::remove(presets_ / "PresetList.json");
    popups_.answer = std::nullopt;
    page->btnPlus_Clicked();
    EXPECT_EQ(popups_.newPresetAsked, 1);
    EXPECT_TRUE(popups_.listOnDiskWhenAsked);
    EXPECT_TRUE(windows_.opened.empty());
    EXPECT_FALSE(page->SubWindowOverlayVisible());
}

TEST_F(MainPageFlowTest, ReReadsAfterTheWindowsThatMayChangeTheList) {
    auto page = Page();
    const auto rowCount = [&] { return page->ViewModel()->ConditionPresetLists()->Count(); };
    ASSERT_EQ(rowCount(), 3);
    // Each case: open, let the window add a preset to the file, close, count the rows.
    struct Case {
        const char* what;
        std::function<void()> open;
        // Whether closing this window must make the page read the list again.
        bool reread;
        QSize size;
    };
    ViewModel::ConditionPresetList* row = page->ViewModel()->ConditionPresetLists()->At(0);
    const Case cases[] = {
        {"editor for an existing preset", [&] { page->EditWindowOpen(false, row); }, false, {1000, 800}},
        {"editor for a new preset",
         [&] {
             popups_.answer = View::NewPresetChoice{Common::PresetType::Color, Common::ColorMode::CMYK};
             page->btnPlus_Clicked();
         },
         true,
         {1000, 800}},
        {"default colour set", [&] { page->btnDefoultColorSet_Clicked(); }, true, {460, 600}},
        {"layer list", [&] { page->btnLayerSetting_Clicked(); }, true, {460, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left a shortened file. Restoring and loading it puts the model back to
        // three rows, so a later count of 2 can come only from a re-read.
        fs::copy_file(fs::path(TRV_FIXTURES_DIR) / "app/shell/presets/PresetList.json", presets_ / "PresetList.json",
                      fs::copy_options::overwrite_existing);
        page->ViewModel()->LoadPrisetListJson();
        c.open();
        ASSERT_FALSE(windows_.opened.empty());
        EXPECT_EQ(QSize(windows_.opened.back().width, windows_.opened.back().height), c.size);
        EXPECT_TRUE(page->SubWindowOverlayVisible());
        const int before = rowCount();
        {
            // The window drops a preset from the file, so a re-read shows.
            std::ifstream in(fs::path(TRV_FIXTURES_DIR) / "app/shell/presets/PresetList.json");
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            // The cut starts at the comma before the entry and ends with its closing brace, so the
            // array stays valid JSON.
            const auto cut = text.find(",\n    { \"favoriteType\": 1, \"presetId\": \"20261218103017002\"");
            text.erase(cut, text.find('}', cut) + 1 - cut);
            std::ofstream(presets_ / "PresetList.json") << text;
        }
        // Runs the page's closing step. As the fake delay does not wait, everything that follows
        // the pause is finished when this returns.
        windows_.Destroy();
        EXPECT_FALSE(page->SubWindowOverlayVisible());
        EXPECT_EQ(page->SubWindow(), nullptr);
        EXPECT_EQ(rowCount(), c.reread ? 2 : before);
        EXPECT_EQ(windows_.delays.back(), 100);
    }
    // The windows were recorded in the order of the cases: the existing preset gives its name as
    // the title, the new one has none yet.
    EXPECT_EQ(windows_.opened[0].title.toStdString(), "Vinyl gloss");
    EXPECT_EQ(windows_.opened[1].title.toStdString(), "Unnamed");
}

TEST_F(MainPageFlowTest, AWindowThatCannotOpenLeavesThePageUsable) {
    auto page = Page();
    windows_.failOpen = true;
    page->btnDefoultColorSet_Clicked();
    EXPECT_FALSE(page->SubWindowOverlayVisible());
    EXPECT_EQ(page->SubWindow(), nullptr);
    popups_.answer = View::NewPresetChoice{Common::PresetType::Color, Common::ColorMode::RGB};
    page->btnPlus_Clicked();
    EXPECT_FALSE(page->SubWindowOverlayVisible());
    // Two recorded attempts show that the first failure did not keep the page from trying again.
    EXPECT_EQ(windows_.opened.size(), 2u);
}

// SetUp copies only the preset list, so the folder has no LayerList.json. The fake message closes
// at once, and the layer window is therefore already open when the click returns.
TEST_F(MainPageFlowTest, NewLayerPresetWithoutLayerListEndsQuietly) {
    auto page = Page();
    popups_.answer = View::NewPresetChoice{Common::PresetType::Layer, Common::ColorMode::CMYK};
    page->btnPlus_Clicked();
    ASSERT_EQ(popups_.messages.size(), 1u);
    EXPECT_EQ(popups_.messages[0], "<built-in>");
    ASSERT_EQ(windows_.opened.size(), 1u);
    EXPECT_EQ(windows_.opened[0].page, View::MainPage::LayerSettingPageName);
    windows_.Destroy();  // closed without creating the layer list
    EXPECT_EQ(windows_.opened.size(), 1u) << "no editor follows";
    EXPECT_FALSE(page->SubWindowOverlayVisible());
}

}  // namespace
