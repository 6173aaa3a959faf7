// Start-up paths that end early or fall back: an old host, a missing version
// file, a broken model file. Each runs a copy of the plug-in folder that the
// test changes.
#include "core/Globals.h"
#include "support/TempDir.h"

#include "AINotifier.h"
#include "AIPreference.h"
#include "ArtHost.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <clocale>
#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Looks up the expected alert text in the shipped English file instead of repeating it in the
// tests. It takes what follows the first "tag=" up to the end of that line. If the file cannot be
// read or the tag is absent, the tag itself comes back, and a comparison with a real alert then
// fails visibly.
std::string EnglishText(const std::string& tag) {
    // Read from the data folder and not from the copy of the plug-in, so a test can change its
    // copy without changing what it expects.
    std::ifstream in(std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    size_t at = text.find(tag + "=");
    if (at == std::string::npos) return tag;
    at += tag.size() + 1;
    // On a last line without a line end, find_first_of gives npos. The length is then far too
    // large, and substr cuts it at the end of the text.
    return text.substr(at, text.find_first_of("\r\n", at) - at);
}

// Rewrites one model file of a plug-in folder through a change of its tree.
void EditModelFile(const fs::path& file, void (*change)(picojson::object&)) {
    std::ifstream in(file, std::ios::binary);
    picojson::value tree;
    in >> tree;
    // A fatal failure in a helper returns from the helper only. The calling test carries on with
    // the file unchanged.
    ASSERT_TRUE(tree.is<picojson::object>()) << file;
    change(tree.get<picojson::object>());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // plug-in is loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << tree.serialize(true);
}

struct ModelFault {
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, which a lambda converts to only if it captures nothing.
    void (*change)(picojson::object&);
};

// Four ways for a file to be valid JSON and still be no usable model: a missing key, a wrong type
// at the top level, a wrong type one level down, and a version of the right type that disagrees
// with the version file. The last two need a Machine object in the shipped file.
const ModelFault kModelFaults[] = {
    {"KeyRemoved", [](picojson::object& o) { o.erase("JobIDOption"); }},
    {"KeyOfAnotherKind", [](picojson::object& o) { o["CutArea"] = picojson::value("wide"); }},
    {"NestedKeyOfAnotherKind",
     [](picojson::object& o) { o["Machine"].get<picojson::object>()["Type"] = picojson::value(3.0); }},
    {"VersionOtherThanTheVersionFiles",
     [](picojson::object& o) { o["Machine"].get<picojson::object>()["Ver"] = picojson::value("0.99"); }},
};

// Each test changes its own copy of the plug-in folder as needed, creates the host with Make and
// then loads the plug-in. The host comes from Make, not from SetUp, because its options have to be
// fixed before it is built.
class StartupTest : public ::testing::Test {
  protected:
    // A private copy of the plug-in folder of host version 29.
    fs::path CopyPluginFolder() {
        const fs::path source = fs::path(TRV_PLUGIN_ROOT) / "AI29";
        const fs::path copy = folder_ / "AI29";
        // Without an overwrite option fs::copy throws when a target file exists, so a test that
        // copies more than once must remove AI29 in between.
        fs::copy(source, copy, fs::copy_options::recursive);
        return copy;
    }
    SPPluginRef Load(const fs::path& pluginFolder) {
        std::string error;
        SPPluginRef plugin = host_->loadPlugin(pluginFolder / "TrevaniAI29.aip", error);
        // A function that returns a value cannot use ASSERT, so this only records the failure.
        // Callers have to check the pointer themselves before using it.
        EXPECT_NE(plugin, nullptr) << error;
        return plugin;
    }
    // The new host is built before the old one is destroyed. A test that needs the old one gone
    // first has to reset host_ itself.
    void Make(arthost::Host::Options options = {}) { host_ = std::make_unique<arthost::Host>(options); }

    trvtest::TempHome home_;
    trvtest::TempDir folder_;
    // Declared last and therefore destroyed first, while the home folder and the plug-in copy it
    // was loaded from still exist.
    std::unique_ptr<arthost::Host> host_;
};

// A host without a suite the plug-in cannot run without: start-up stops and says which.
TEST_F(StartupTest, ARequiredSuiteMissingStopsStartupWithItsName) {
    Make();
    // Withdrawn before the plug-in loads, so no earlier acquisition can hide that it is missing.
    host_->withdrawSuite("AI Real Math Suite");
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), kSPSuiteNotFoundError);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "error");
    // The alert has to name the suite together with both versions that were tried, so the user
    // learns what the host lacks.
    EXPECT_NE(host_->alerts()[0].text.find("\"AI Real Math Suite\" (version 1005 or 1004)"), std::string::npos)
        << host_->alerts()[0].text;
    EXPECT_TRUE(host_->menuItems().empty()) << "nothing of the start-up ran";
}

TEST_F(StartupTest, HostOlderThan14StopsSilently) {
    arthost::Host::Options options;
    options.hostVersion = 13;
    Make(options);
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28679);
    // The host's version is refused by the result code alone. This is the one failing start-up in
    // this fixture that must show no alert.
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

TEST_F(StartupTest, MissingVersionFileIsShownInTheBuiltInLanguage) {
    Make();
    const fs::path folder = CopyPluginFolder();
    // The language files stay in place, so the alert can still use the translated text and not a
    // built-in sentence.
    fs::remove(folder / "QVInfo" / "QVVerInfo.json");
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28723);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "error");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

TEST_F(StartupTest, MissingLanguageFileHasAPlainEnglishAlert) {
    Make();
    const fs::path folder = CopyPluginFolder();
    // With the whole folder gone there is no table to take a text from, so the expected sentence
    // is spelled out here instead of coming from EnglishText.
    fs::remove_all(folder / "Language");
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28702);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "The language file used by Trevani is not found.");
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

TEST_F(StartupTest, BrokenModelFileFallsBackToTheDefaultModel) {
    Make();
    const fs::path folder = CopyPluginFolder();
    // An unclosed brace makes the file unreadable as JSON, unlike the faults in kModelFaults,
    // which parse correctly.
    std::ofstream(folder / "QVInfo" / "KTWCutSeriesMachineInfo.json") << "{";
    // The value is given as preference text, so its quotation marks are part of the syntax that
    // makes it a string.
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kKTWCutSeries>\""), kNoErr);
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    // A "message" and not an "error": start-up succeeded with the default model, and the user is
    // only told about it.
    EXPECT_EQ(host_->alerts()[0].kind, "message");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

// No model is stored here, so start-up goes straight to the default one. Nothing is left to fall
// back on when that file is broken, so the same text now comes as an error and start-up fails.
TEST_F(StartupTest, BrokenDefaultModelFileStopsStartUp) {
    Make();
    const fs::path folder = CopyPluginFolder();
    std::ofstream(folder / "QVInfo" / "VRSeriesMachineInfo.json") << "{";
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28723);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from StartupTest.
class ModelFaultTest : public StartupTest, public ::testing::WithParamInterface<ModelFault> {};

TEST_P(ModelFaultTest, ChosenModelFallsBackToTheDefaultAndKeepsTheUsersChoice) {
    Make();
    const fs::path folder = CopyPluginFolder();
    EditModelFile(folder / "QVInfo" / "KTWCutSeriesMachineInfo.json", GetParam().change);
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kKTWCutSeries>\""), kNoErr);
    // Storing the choice above may itself count as a write, so the check below starts after it and
    // sees only what start-up wrote.
    const size_t seeded = host_->preferenceWrites().size();
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "message");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    // The fallback lives in this run only: the stored choice is not overwritten.
    const auto& writes = host_->preferenceWrites();
    for (size_t i = seeded; i < writes.size(); ++i)
        if (writes[i].op == "put") {
            EXPECT_NE(writes[i].key, "Plotter") << writes[i].value;
        }
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

// The same faults in the default model's file are fatal, because the fallback would lead back to
// that very file.
TEST_P(ModelFaultTest, DefaultModelStopsStartUp) {
    Make();
    const fs::path folder = CopyPluginFolder();
    EditModelFile(folder / "QVInfo" / "VRSeriesMachineInfo.json", GetParam().change);
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28723);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "error");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

INSTANTIATE_TEST_SUITE_P(Faults, ModelFaultTest, ::testing::ValuesIn(kModelFaults),
                         [](const ::testing::TestParamInfo<ModelFault>& info) { return info.param.name; });

class MissingSuiteTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

// A host without one of the suites start-up needs: start-up stops with an
// error (or does without it), and nothing crashes on the way in or out.
TEST_P(MissingSuiteTest, StartAndStopWithoutIt) {
    Make();
    host_->withdrawSuite(GetParam());
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    // Both outcomes are allowed, since start-up can do without some of these suites. The checks
    // that follow depend on which one it was.
    const SPErr started = host_->startup(plugin);
    // A plug-in that started without the suite must also survive a command and a notifier, where a
    // missing suite might be used for the first time.
    if (started == kNoErr) {
        EXPECT_EQ(host_->runMenu("Trevani FilePlot"), kNoErr);
        EXPECT_EQ(host_->notify(kAIDocumentOpenedNotifier), kNoErr);
    }
    // Called after a failed start-up too, because the way out must not crash either. Its result is
    // left open.
    host_->shutdown(plugin);
    // Whatever was acquired of this suite has to be given back on both paths, including a start-up
    // that stopped halfway.
    EXPECT_EQ(host_->openAcquisitions("SP Blocks Suite", 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Suites, MissingSuiteTest,
                         ::testing::Values("SP Blocks Suite", "SP Access Suite", "SP Plugins Suite", "AI Plugin Suite",
                                           "AI Runtime Suite", "AI Menu Suite", "AI Notifier Suite", "AI Tool Suite",
                                           "AI Annotator Suite", "AI Preference Suite", "AI User Suite",
                                           "AI Folders Suite", "AI Unicode String Suite", "AI File Path Suite"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain spaces, so "SP Blocks Suite" becomes
                             // SPBlocksSuite.
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// The menus of a Japanese host come from the Japanese file, handed to the
// host as UTF-8, and the language is stored.
TEST_F(StartupTest, JapaneseHostGetsJapaneseMenus) {
    arthost::Host::Options options;
    options.uiLanguage = "ja_JP";
    Make(options);
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(host_->startup(plugin), kNoErr);
    EXPECT_TRUE(host_->alerts().empty());
    std::map<std::string, std::string> texts;
    // Keyed by the item's internal name, which is the same in every language, so only the
    // displayed text varies.
    for (const auto& item : host_->menuItems()) texts[item.keyName] = item.text;
    EXPECT_EQ(texts["Trevani Plot"], "\u30d7\u30ed\u30c3\u30c8...");
    EXPECT_EQ(texts["Trevani About"], "Trevani \u306b\u3064\u3044\u3066...");
    std::string language;
    // Keeps the last value put, which is the one in force if start-up stores the language more
    // than once.
    for (const auto& w : host_->preferenceWrites())
        if (w.op == "put" && w.key == "Language") language = w.value;
    EXPECT_EQ(language, "JAPANESE");
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

// A command's alert is in the host's language.
TEST_F(StartupTest, ACommandsAlertIsInTheHostsLanguage) {
    const struct {
        const char* language;
        const char* expected;
    } cases[] = {
        {"en_US", "No document is open."},
        {"ja_JP", "\u30c9\u30ad\u30e5\u30e1\u30f3\u30c8\u304c\u958b\u304b\u308c\u3066\u3044\u307e\u305b\u3093\u3002"},
    };
    // One copy serves both languages, because nothing in this test changes the folder.
    const fs::path folder = CopyPluginFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        arthost::Host::Options options;
        options.uiLanguage = c.language;
        Make(options);
        SPPluginRef plugin = Load(folder);
        ASSERT_NE(plugin, nullptr);
        ASSERT_EQ(host_->startup(plugin), kNoErr);
        // Drops anything shown during start-up, so the count below covers the command alone.
        host_->clearAlerts();
        // No document was created in this host, which is what the command complains about. The
        // call still returns kNoErr, as the alert is the command's whole answer.
        EXPECT_EQ(host_->runMenu("Trevani Filter Trapping"), kNoErr);
        ASSERT_EQ(host_->alerts().size(), 1u);
        EXPECT_EQ(host_->alerts()[0].text, c.expected);
        EXPECT_EQ(host_->shutdown(plugin), kNoErr);
    }
}

// A known stored model is read first and the preferences over it, so the
// user's port stays; an unknown one makes start-up read the preferences
// first, and the default model's own port then takes over.
TEST_F(StartupTest, PreferencesAreReadBeforeOrAfterTheModelAsTheStoredModelIsKnown) {
    // Both cases store port 0 and both end with the default model. With <kVRSeries> the model sets
    // its port first and the stored 0 replaces it. With <kNoSuchModel> the stored 0 comes first
    // and the default model's 1 replaces it.
    const struct {
        const char* plotter;
        int32_t portType;
    } cases[] = {{"\"<kVRSeries>\"", 0}, {"\"<kNoSuchModel>\"", 1}};
    for (const auto& c : cases) {
        // A new home for each case, so preferences written in the first cannot reach the second.
        trvtest::TempHome home;
        Make();
        ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", c.plotter), kNoErr);
        ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "PortType", "0"), kNoErr);  // serial
        SPPluginRef plugin = Load(CopyPluginFolder());
        ASSERT_NE(plugin, nullptr);
        ASSERT_EQ(host_->startup(plugin), kNoErr);
        const auto* block = static_cast<const Globals*>(host_->pluginGlobals(plugin));
        ASSERT_NE(block, nullptr);
        EXPECT_STREQ(block->Plotter, "<kVRSeries>") << c.plotter;
        EXPECT_EQ(block->PortType, c.portType) << c.plotter;  // the default model's own is USB
        EXPECT_EQ(host_->shutdown(plugin), kNoErr);
        // Clears the way for the next round, where CopyPluginFolder would otherwise meet existing
        // files.
        fs::remove_all(folder_ / "AI29");
    }
}

// Where the preferences file cannot be written (its folder lies below a
// regular file, so this holds for root too), the plug-in starts, its settings
// are kept for the run, and the user is told once which file and why.
TEST_F(StartupTest, UnwritablePreferencesKeepTheSettingsForTheRunAndSaySoOnce) {
    const struct {
        const char* name;
        bool homeToo;  // nothing below the home folder can be made either
    } cases[] = {{"configuration folder", false}, {"home folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trvtest::TempHome home;
        const fs::path blocker = home.path() / "blocker";
        std::ofstream(blocker) << "a file, not a folder";
        // A path that runs through a regular file fails with ENOTDIR whatever the user's rights,
        // whereas a folder without write permission would not stop root.
        setenv("XDG_CONFIG_HOME", (blocker / "config").c_str(), 1);
        if (c.homeToo) setenv("HOME", (blocker / "home").c_str(), 1);
        Make();
        SPPluginRef plugin = Load(CopyPluginFolder());
        ASSERT_NE(plugin, nullptr);
        ASSERT_EQ(host_->startup(plugin), kNoErr);
        ASSERT_EQ(host_->alerts().size(), 1u);
        const std::string& said = host_->alerts()[0].text;
        EXPECT_EQ(host_->alerts()[0].kind, "warning");
        // The alert has to give the path that was tried and the system's own reason, so both are
        // compared with values worked out here.
        EXPECT_NE(said.find((blocker / "config").string()), std::string::npos) << said;
        EXPECT_NE(said.find(std::generic_category().message(ENOTDIR)), std::string::npos) << said;
        EXPECT_NE(said.find("will not be kept"), std::string::npos) << said;

        // What start-up stored is there for the rest of the run.
        const auto* prefs = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        ASSERT_NE(prefs, nullptr);
        char language[32] = {};
        EXPECT_EQ(prefs->GetStringPreference("Trevani51", "Language", language, sizeof language), kNoErr);
        EXPECT_STREQ(language, "ENGLISH");
        // Later changes are kept too, without another alert.
        EXPECT_EQ(prefs->PutIntegerPreference("Trevani51", "PortType", 2), kFileErr);
        int32_t port = 0;
        // The write above reported kFileErr and yet the new value is read back. The error means
        // only that it did not reach the disk, and the count below shows that it raised no second
        // alert.
        EXPECT_EQ(prefs->GetIntegerPreference("Trevani51", "PortType", &port), kNoErr);
        EXPECT_EQ(port, 2);
        EXPECT_EQ(host_->alerts().size(), 1u);
        EXPECT_EQ(host_->shutdown(plugin), kNoErr);
        // The host goes before its plug-in folder is removed and before this round's home ends
        // with the loop body. Left to the fixture, it would outlive both.
        host_.reset();
        fs::remove_all(folder_ / "AI29");
    }
}

TEST_F(StartupTest, ProcessLocaleBecomesCForThePluginsLife) {
    // Copied into a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A locale with a decimal comma, so the expected "C" cannot simply be what was set before.
    // Where it is not installed there is nothing to change from, and the test is skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    Make();
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), kNoErr);
    // Taken between start-up and shutdown, because the claim concerns the time the plug-in is
    // running.
    const std::string during = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(during, "C");
}

}  // namespace
