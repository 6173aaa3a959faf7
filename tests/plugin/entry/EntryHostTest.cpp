// The plug-in module in the stand-in host: start-up and shutdown, the menus it
// creates, unload and reload, and the commands this build does not have.
#include "support/TempDir.h"

#include "AILayer.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "ArtHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The English text of a tag in the shipped language file.
std::string EnglishText(const std::string& tag) {
    // The whole file is read in binary mode so that its line ends arrive unchanged. If it cannot
    // be opened the text is empty and the tag itself comes back.
    std::ifstream in(std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // The "=" is part of the search, so a tag is found where it is defined: for "<kPlotMenuText>"
    // the result is what follows "<kPlotMenuText>=" up to the end of that line.
    size_t at = text.find(tag + "=");
    if (at == std::string::npos) return tag;
    at += tag.size() + 1;
    size_t end = text.find_first_of("\r\n", at);
    // On a last line without a line end, `end` is npos; the length is then very large and substr
    // stops at the end of the text.
    return text.substr(at, end - at);
}

// Menu key names are matched with the language tag of their text. An empty tag means that the item
// must exist and be enabled but its text is not compared with the language file.
const std::map<std::string, std::string> kCommandTags = {
    {"Trevani About", "<kAboutMenuText>"},
    {"Trevani Setup", "<kSettingMenuText>"},
    {"Trevani Preset", "<kPresetMenuText>"},
    {"Trevani Plot", "<kPlotMenuText>"},
    {"Trevani Select Plot", "<kSelectPlotMenuText>"},
    {"Trevani Filter Overlap", "<kOverlapMenuText>"},
    {"Trevani Filter Trapping", "<kTrappingMenuText>"},
    {"Trevani Make Tombo", "<kTomboMenuText>"},
    {"Trevani Make Layer", "<kCreateLayerMenuText>"},
    {"Trevani Outline", "<kOutlineOffsetMenuText>"},
    {"Trevani Join Path", "<kJoinPathMenuText>"},
    {"Trevani Launcher", ""},  // named after the product
    {"Trevani Weed Tool", "<kWeedToolMenuText>"},
    {"Trevani Weed Remove", "<kWeedRemoveMenuText>"},
    {"Trevani Shadow", "<kShadowMenuText>"},
    {"Trevani Shadow Remove", "<kShadowRemoveMenuText>"},
    {"Trevani FilePlot", "<kFilePlotMenuText>"},
    {"Trevani Lumivex Output", "<kLumivexOutputMenuText>"},
    {"Trevani TrotecLaser Output", "<kTrotecLaserOutputMenuText>"},
    {"Trevani Move to Cut Layer", "<kMoveToCutLayerMenuText>"},
};

arthost::Host::Options ForVersion(int version) {
    arthost::Host::Options options;
    options.hostVersion = version;
    return options;
}

// The parameter is the host version. It is used both for the host itself and for choosing which
// build of the plug-in to load.
class HostVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(HostVersionTest, StartsWithItsMenusAndStopsCleanly) {
    trvtest::TempHome home;
    arthost::Host host(ForVersion(GetParam()));
    std::string error;
    SPPluginRef plugin = host.loadPluginVersion(GetParam(), error, TRV_PLUGIN_ROOT);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_EQ(host.startup(plugin), kNoErr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(host.alerts().empty()) << host.alerts().front().text;

    std::map<std::string, arthost::MenuItemInfo> items;
    for (const auto& item : host.menuItems()) items[item.keyName] = item;
    // Presence is asserted with count before operator[] is used, because operator[] would insert
    // an empty item for a missing key and hide the real reason for a failure.
    ASSERT_EQ(items.count("Trevani Group"), 1u);
    EXPECT_FALSE(items["Trevani Group"].submenu.empty());
    for (const auto& [key, tag] : kCommandTags) {
        ASSERT_EQ(items.count(key), 1u) << key;
        const auto& item = items[key];
        EXPECT_TRUE(item.enabled) << key;
        // A "<" left in the text means that a tag was shown instead of its translation. This also
        // covers the launcher item, which has no tag to compare.
        EXPECT_EQ(item.text.find('<'), std::string::npos) << key << ": " << item.text;
        if (!tag.empty()) {
            EXPECT_EQ(item.text, EnglishText(tag)) << key;
        }
    }
    EXPECT_EQ(items["Trevani Launcher"].group, kToolPalettesMenuGroup);
    // A search from position 0 with rfind can match only at the very start, so this checks the
    // prefix and leaves the rest of the name open.
    EXPECT_EQ(items["Trevani Launcher"].text.rfind("Tavoro ", 0), 0u);
    EXPECT_EQ(items["Trevani Plot"].cmdChar, 'F');
    EXPECT_EQ(items["Trevani Plot"].cmdModifiers, 2);
    EXPECT_EQ(items["Trevani Setup"].group, "Trevani Setup Group");
    EXPECT_EQ(items.count("Trevani Dummy Menu"), 0u);

    auto notifiers = host.notifierNames();
    EXPECT_NE(std::find(notifiers.begin(), notifiers.end(), "notifierName"), notifiers.end());
    EXPECT_NE(std::find(notifiers.begin(), notifiers.end(), "Trevani Open Document"), notifiers.end());
    EXPECT_EQ(host.toolTitles().size(), 3u);
    // The palette shows each tool by its picture, in either appearance.
    for (const arthost::ToolInfo& tool : host.tools()) {
        // Each tool needs four picture files. An icon id of 100, for example, would need 100.png
        // and 100-d.png, and its dark icon id needs the same pair.
        for (const int32_t id : {tool.icon, tool.darkIcon}) {
            for (const char* appearance : {"", "-d"}) {
                const std::filesystem::path picture = std::filesystem::path(tool.bundle) / "Contents" / "Resources" /
                                                      (std::to_string(id) + appearance + ".png");
                EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << tool.title << ": " << picture;
            }
        }
    }
    EXPECT_EQ(host.annotatorNames().size(), 3u);

    EXPECT_EQ(host.shutdown(plugin), kNoErr);
    // Shutdown must free the globals block and give back every acquisition of the two suites
    // checked below, so their open counts return to zero.
    EXPECT_EQ(host.pluginGlobals(plugin), nullptr);
    EXPECT_TRUE(host.alerts().empty());
    EXPECT_EQ(host.openAcquisitions("SP Blocks Suite", 2), 0);
    EXPECT_EQ(host.openAcquisitions("AI Menu Suite", 1011), 0);
}

// The generator turns the parameter into names such as AI27, so a failing version can be seen from
// the test name.
INSTANTIATE_TEST_SUITE_P(Versions, HostVersionTest, ::testing::Values(27, 28, 29),
                         [](const auto& info) { return "AI" + std::to_string(info.param); });

// Loading and starting are kept apart: SetUp only loads the plug-in, so a test can store
// preferences before it calls Start, which is when the plug-in acts on them.
class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<arthost::Host>();
        std::string error;
        plugin_ = host_->loadPluginVersion(29, error, TRV_PLUGIN_ROOT);
        ASSERT_NE(plugin_, nullptr) << error;
    }
    void TearDown() override {
        // Shutdown is sent only if start-up succeeded. Start leaves the flag false when its
        // assertion fails.
        if (started_) host_->shutdown(plugin_);
    }
    void Start() {
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        started_ = true;
        // Alerts from start-up are dropped, so a test that counts alerts sees only those caused by
        // its own calls.
        host_->clearAlerts();
    }
    std::string StoredText(const std::string& key) const {
        // The last write to a key wins, and a key that was never written gives an empty string.
        // Values stored by the test itself count as writes too.
        std::string value;
        for (const auto& w : host_->preferenceWrites())
            if (w.op == "put" && w.key == key) value = w.value;
        return value;
    }

    // Members are destroyed in reverse order, so declaring the temporary home first keeps it in
    // place until the host is gone.
    trvtest::TempHome home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    bool started_ = false;
};

TEST_F(EntryTest, UnknownStoredModelIsReplacedByTheDefault) {
    // String preferences carry their own quotes inside the text, while a bool such as "true" is
    // written without them.
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kNoSuchModel>\""), kNoErr);
    Start();
    EXPECT_EQ(StoredText("Plotter"), "<kVRSeries>");
    EXPECT_EQ(StoredText("Language"), "ENGLISH");
}

TEST_F(EntryTest, NewVersionTurnsSetupOff) {
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Setup", "true"), kNoErr);
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "VersionNumber", "\"5.9\""), kNoErr);
    Start();
    // The stored 5.9 differs from the running 5.10, so start-up stores the new number and switches
    // Setup back to false, although it was true.
    EXPECT_EQ(StoredText("VersionNumber"), "5.10");
    EXPECT_EQ(StoredText("Setup"), "false");
}

TEST_F(EntryTest, SameVersionKeepsSetup) {
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Setup", "true"), kNoErr);
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "VersionNumber", "\"5.10\""), kNoErr);
    Start();
    EXPECT_EQ(StoredText("Setup"), "true");  // only the seeding write
}

TEST_F(EntryTest, UnloadAndReloadKeepTheSameBlock) {
    Start();
    void* block = host_->pluginGlobals(plugin_);
    ASSERT_NE(block, nullptr);
    // This total counts every acquisition so far, including those already released. Comparing it
    // before and after a call shows how many that call made.
    const int before = host_->totalAcquisitions("AI Menu Suite");
    ASSERT_EQ(host_->unload(plugin_), kNoErr);
    // The globals block stays at the same address while the module is out of memory, so the
    // reloaded code finds its earlier state there.
    EXPECT_EQ(host_->pluginGlobals(plugin_), block);
    EXPECT_EQ(host_->totalAcquisitions("AI Menu Suite"), before);  // Unload acquires nothing
    ASSERT_EQ(host_->reload(plugin_), kNoErr);
    EXPECT_EQ(host_->pluginGlobals(plugin_), block);

    // The next call acquires afresh and finds the block's menu handles.
    EXPECT_EQ(host_->runMenu("Trevani Filter Trapping"), kNoErr);
    // The command acquires the menu suite exactly once and releases it again, which leaves no open
    // acquisition. The alert below shows that the command itself was reached.
    EXPECT_EQ(host_->totalAcquisitions("AI Menu Suite"), before + 1);
    EXPECT_EQ(host_->openAcquisitions("AI Menu Suite", 1011), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "No document is open.");
}

// Path commands with nothing selected say so and make nothing.
TEST_F(EntryTest, PathCommandsWithoutASelectionSaySo) {
    Start();
    // A document is opened so that the commands get past the check for one and stop at the empty
    // selection instead.
    host_->newDocument();
    const std::pair<const char*, const char*> cases[] = {
        {"Trevani Join Path", "No path is selected."},
        {"Trevani Move to Cut Layer", "Please select a path."},
    };
    for (const auto& [key, message] : cases) {
        SCOPED_TRACE(key);
        host_->clearAlerts();
        const auto* layers = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        ASSERT_NE(layers, nullptr);
        int32_t before = 0, after = 0;
        // Layers are counted before and after the command, because the move command could
        // otherwise leave a new cut layer behind while still showing its message.
        ASSERT_EQ(layers->CountLayers(&before), kNoErr);
        EXPECT_EQ(host_->runMenu(key), kNoErr);
        ASSERT_EQ(host_->alerts().size(), 1u);
        EXPECT_EQ(host_->alerts()[0].text, message);
        ASSERT_EQ(layers->CountLayers(&after), kNoErr);
        EXPECT_EQ(after, before);
    }
}

TEST_F(EntryTest, TrotecExportOnAModelWithoutItIsNotSupported) {
    Start();
    // No model is stored, so start-up has chosen the default one. The refusal is an alert of kind
    // "error"; the menu call still returns kNoErr.
    EXPECT_EQ(host_->runMenu("Trevani TrotecLaser Output"), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "error");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kFunctionNotSupportMsg>"));
}

TEST_F(EntryTest, LumivexExportOnAModelWithoutItIsNotSupported) {
    // The model must be stored before Start. Without this the test would run on the default model.
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kKTWCutSeries>\""), kNoErr);
    Start();
    EXPECT_EQ(host_->runMenu("Trevani Lumivex Output"), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "error");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kFunctionNotSupportMsg>"));
}

TEST_F(EntryTest, LumivexItemRunsTheTrotecExportOnTrotecModels) {
    // Model and command language are both needed: together they make the Lumivex item run the
    // laser export.
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kBOSWSeries>\""), kNoErr);
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Command", "\"<Trotec_HP-GL>\""), kNoErr);
    Start();
    EXPECT_EQ(host_->runMenu("Trevani Lumivex Output"), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    // The laser export got past its check and found no document; the RIP
    // export would have refused the Trotec command language.
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kNoDocumentErrMsg>"));
}

TEST_F(EntryTest, IntroComesOnTheFirstOpenedDocumentOnly) {
    Start();  // first run of this version: "Setup" is off
    EXPECT_EQ(host_->notify(kAIDocumentOpenedNotifier), kNoErr);
    ASSERT_FALSE(host_->alerts().empty());
    // Nobody can answer it here: the dialog fails at once, naming itself.
    EXPECT_NE(host_->alerts()[0].text.find("\"Trevani Intro Dialog\""), std::string::npos) << host_->alerts()[0].text;
    host_->clearAlerts();
    // The second notification must stay silent even though Setup is still off, so the intro is
    // tied to the first document of the session.
    EXPECT_EQ(host_->notify(kAIDocumentOpenedNotifier), kNoErr);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(EntryTest, NoIntroOnceSetUp) {
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Setup", "true"), kNoErr);
    // The version has to match as well. With another stored version, start-up would turn Setup off
    // and the intro would come up.
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "VersionNumber", "\"5.10\""), kNoErr);
    Start();
    EXPECT_EQ(host_->notify(kAIDocumentOpenedNotifier), kNoErr);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(EntryTest, LauncherItemShowsWhetherThePanelIsVisible) {
    Start();
    auto checked = [&] {
        for (const auto& item : host_->menuItems())
            if (item.keyName == "Trevani Launcher") return item.checked;
        // A missing launcher item counts as checked, so the EXPECT_FALSE below fails instead of
        // passing by accident.
        return true;
    };
    EXPECT_EQ(host_->updateMenu("Trevani Launcher"), kNoErr);
    EXPECT_FALSE(checked());  // no panel in this build
    EXPECT_EQ(host_->updateMenu("Trevani Plot"), kNoErr);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(EntryTest, UnknownMessagesAnswerZero) {
    Start();
    SPMessageData data{};
    // Three cases are tried: a known caller with an unknown selector, an unknown caller, and an
    // unknown selector under the access caller. Each must return kNoErr without an alert.
    EXPECT_EQ(host_->send(plugin_, "SP Interface", "Nothing", &data), kNoErr);
    EXPECT_EQ(host_->send(plugin_, "Some Caller", "Some Selector", &data), kNoErr);
    EXPECT_EQ(host_->send(plugin_, "SP Access", "Other", &data), kNoErr);
    EXPECT_TRUE(host_->alerts().empty());
}

}  // namespace
