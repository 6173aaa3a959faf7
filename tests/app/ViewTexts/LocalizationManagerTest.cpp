// The text dictionary: reading the text files, lookups, the fallback to the
// default file, and the start-up that picks the language from the hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Data/DataManager.h"
#include "Translate/LocalizationManager.h"
#include "Translate/Resouce.h"
#include "Translate/TranslateExtension.h"
#include "View/App.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Translate::LocalizationManager;

namespace {

// Tests the text dictionary and the start-up that chooses its language, using small fixture files
// and, for one test, the shipped ones. The dictionary is static: SetTextFolder names a folder,
// SetCulture loads a language from it, and GetString then looks keys up, giving the key itself
// when there is no entry. The fixtures therefore reset it before and after each test. The start-up
// tests add a fresh argument and input record in the shared data manager and write small hand-over
// files for App::Start to read.
const std::string TextFixtures = std::string(TRV_FIXTURES_DIR) + "/app/texts";

// Joins the contents of all files below the folder in whatever order the iterator yields them, so
// search the result for a piece of text rather than rely on positions. The folder must exist, or
// the iterator throws.
std::string readLogs(const fs::path& dir) {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        all += ss.str();
    }
    return all;
}

class DictionaryTest : public ::testing::Test {
  protected:
    // Logs go to the test's own temporary home, so readLogs finds only this test's lines. Reset
    // drops a dictionary left by an earlier test; setting the folder loads nothing until
    // SetCulture is called.
    void SetUp() override {
        logDir_ = home_.path() / "logs";
        Common::LogOut::Instance().UseLogDir(logDir_.string());
        LocalizationManager::Reset();
        LocalizationManager::SetTextFolder(TextFixtures + "/lang");
    }
    void TearDown() override {
        LocalizationManager::SetTextFolder("");
        LocalizationManager::Reset();
    }
    trvtest::TempHome home_;
    fs::path logDir_;
};

TEST_F(DictionaryTest, LookupsAfterLoadingALanguage) {
    EXPECT_EQ(LocalizationManager::GetString("OK"), "OK") << "before any load a key stands for itself";
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    struct Case {
        const char* key;
        const char* text;
    };
    // Each row fixes one rule of reading or lookup. A key present without a value and a key not
    // present at all must stay distinct: the first gives the empty text, the second the key.
    const Case cases[] = {
        {"Nested", "found at any depth"},
        {"Twice", "second"},                 // the later entry wins
        {"NoValue", ""},                     // a key without value gives the empty text, not the key
        {"Lines", "one\ntwo\nthree"},        // every escape becomes a line break
        {"Spaced", "  padded  "},            // not trimmed
        {"ok", "ok"},                        // keys are case-sensitive
        {"Missing\\nKey", "Missing\\nKey"},  // a missing key comes back unprocessed
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizationManager::GetString(c.key), c.text) << c.key;
    // The lookup the data layer uses goes through the same dictionary.
    EXPECT_EQ(Common::TextLookup::GetString("Twice"), "second");
}

TEST_F(DictionaryTest, LanguageCodesAndFiles) {
    EXPECT_EQ(LocalizationManager::GetStr(LocalizationManager::Language::English), "EN");
    EXPECT_EQ(LocalizationManager::GetStr(LocalizationManager::Language::Japanese), "JP");
    // A value outside the enum is not an error; it gives the Japanese code.
    EXPECT_EQ(LocalizationManager::GetStr(static_cast<LocalizationManager::Language>(7)), "JP");
    LocalizationManager::SetCulture(LocalizationManager::Language::Japanese);
    EXPECT_EQ(LocalizationManager::GetString("OK"), "了解");
}

TEST_F(DictionaryTest, MissingLanguageFileReadsTheDefaultFile) {
    // This folder has no English file, so SetCulture has to fall back to Texts.xml in the same
    // folder.
    LocalizationManager::SetTextFolder(TextFixtures + "/defaultonly");
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    EXPECT_EQ(LocalizationManager::GetString("OK"), "default OK");
    EXPECT_NE(readLogs(logDir_).find("defaultonly/Texts.xml"), std::string::npos) << "the log names the file read";
}

TEST_F(DictionaryTest, BrokenFilesKeepThePreviousDictionary) {
    // A good load comes first, so that there is something to keep. Its "second" must survive both
    // a file that cannot be parsed and a folder that does not exist.
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    for (const char* folder : {"/malformed", "/nonexistent"}) {
        LocalizationManager::SetTextFolder(TextFixtures + folder);
        LocalizationManager::SetCulture(LocalizationManager::Language::English);
        EXPECT_EQ(LocalizationManager::GetString("Twice"), "second") << folder;
    }
    EXPECT_NE(readLogs(logDir_).find("[Error]"), std::string::npos);
    // With the dictionary emptied, the same broken file has nothing to fall back on, and the
    // lookup gives the bare key.
    LocalizationManager::Reset();
    LocalizationManager::SetTextFolder(TextFixtures + "/malformed");
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    EXPECT_EQ(LocalizationManager::GetString("OK"), "OK") << "a broken file at start leaves every text its key";
}

TEST_F(DictionaryTest, LayoutExtension) {
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    Translate::TranslateExtension extension;
    EXPECT_EQ(extension.ProvideValue("Lines").toStdString(), "one\ntwo\nthree");
    EXPECT_EQ(extension.ProvideValue("").toStdString(), "");
    EXPECT_EQ(extension.ProvideValue("Unknown").toStdString(), "Unknown");
}

TEST_F(DictionaryTest, ShippedFilesHoldTheSameKeys) {
    const std::string data = std::string(TRV_DATA_DIR) + "/app/";
    // The three files are loaded into separate maps, so they can be compared without switching the
    // language.
    const auto en = LocalizationManager::LoadResxFile(data + "Texts.EN.xml");
    const auto jp = LocalizationManager::LoadResxFile(data + "Texts.JP.xml");
    const auto def = LocalizationManager::LoadResxFile(data + LocalizationManager::DefaultFileName);
    for (const char* key : {"ConditionPresetSettings",
                            "ModelName",
                            "LayerSetting",
                            "DefaultColorSet",
                            "PresetName",
                            "ConditionApplyType",
                            "OK",
                            "Cancel",
                            "CreateLayerList",
                            "CreateNewPreset",
                            "PresetConditionApplicationType",
                            "Layer",
                            "Color",
                            "ColorMode",
                            "Color_CMYK",
                            "Color_RGB",
                            "M_NoStringErr",
                            "M_OverLengthErr",
                            "M_AlreadyRegisteredErr",
                            "M_RavlinStartJsonErr",
                            "M_FileCreateTrevaniVer",
                            "M_FileWriteErr",
                            "M_PresetVersionNameEditErr",
                            "M_PresetVersionCopyErr",
                            "NameNotSet",
                            "M_PageNotInBuild",
                            "M_LoadInputErr"}) {
        // at() throws for a key the file lacks, which ends the test as failed; the EXPECT catches
        // keys whose text is empty.
        EXPECT_FALSE(en.at(key).empty()) << key;
        EXPECT_FALSE(jp.at(key).empty()) << key;
        EXPECT_EQ(def.at(key), en.at(key)) << key;
    }
    EXPECT_EQ(en.size(), jp.size());
}

class StartUpTest : public DictionaryTest {
  protected:
    // The data manager is shared by the whole process. New records keep the arguments and input of
    // one test out of the next.
    void SetUp() override {
        DictionaryTest::SetUp();
        auto& dm = Data::DataManager::Instance();
        dm.ArgumentData = std::make_shared<Data::ArgumentData>();
        dm.InputFileList = std::make_shared<JsonAccess::Data::InputFileListJson>();
    }
    // The language is part of the file name, so each language gets its own file. It is pasted into
    // the JSON unescaped and must not contain quotes or backslashes. The temporary stream closes
    // at the end of its statement, so the file is complete before its path is returned.
    std::string handOver(const std::string& language) {
        const fs::path path = home_.path() / ("RavlinInput-" + language + ".json");
        std::ofstream(path) << R"({"schemaVersion":"1.00","language":")" << language
                            << R"(","presetFolderPath":"/nowhere","unit":"mm","modelType":4})";
        return path.string();
    }
};

TEST_F(StartUpTest, CommandLineOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string path;
        Common::AppMode mode;
    };
    // The first argument is the program name. In the row with "-m", "-f", "x" the mode takes "-f"
    // as its value, so "x" follows no option and the path stays empty. An unknown mode leaves Rvl.
    const Case cases[] = {
        {{"Ravlin", "-m", "rvl", "-f", "/a/b.json"}, "/a/b.json", Common::AppMode::Rvl},
        {{"Ravlin", "-M", "none", "-f", "x"}, "x", Common::AppMode::Rvl},  // options are case-sensitive
        {{"Ravlin", "-m", "NONE"}, "", Common::AppMode::None},             // values are not
        {{"Ravlin", "-m", "bogus"}, "", Common::AppMode::Rvl},
        {{"Ravlin", "-f"}, "", Common::AppMode::Rvl},                         // no value: ignored
        {{"Ravlin", "-f", "one", "-f", "two"}, "two", Common::AppMode::Rvl},  // the later one wins
        {{"Ravlin", "-m", "-f", "x"}, "", Common::AppMode::Rvl},              // "-f" taken as the mode
        {{"Ravlin", "-f", " spaced path "}, " spaced path ", Common::AppMode::Rvl},
    };
    for (const auto& c : cases) {
        // A fresh record for each row: the third row expects an empty path and would otherwise
        // still see the "x" of the second.
        Data::DataManager::Instance().ArgumentData = std::make_shared<Data::ArgumentData>();
        View::App::ArgAnalysis(c.args);
        const auto& parsed = *Data::DataManager::Instance().ArgumentData;
        EXPECT_EQ(parsed.DataFilePath, c.path) << c.args.size();
        EXPECT_EQ(parsed.AppMode, c.mode) << c.args.size();
    }
}

TEST_F(StartUpTest, HandOverLanguageSelectsTheTexts) {
    struct Case {
        const char* language;
        const char* ok;
    };
    // Only the exact code "JP" gives the Japanese text; "jp" and an empty language do not.
    for (const Case& c : {Case{"JP", "了解"}, Case{"EN", "OK"}, Case{"jp", "OK"}, Case{"", "OK"}}) {
        // Without this the Japanese dictionary of the first row could still answer in the later
        // ones.
        LocalizationManager::Reset();
        ASSERT_TRUE(View::App::Start({"Ravlin", "-m", "rvl", "-f", handOver(c.language)}));
        EXPECT_EQ(LocalizationManager::GetString("OK"), c.ok) << c.language;
    }
}

TEST_F(StartUpTest, WithoutHandOverFile) {
    EXPECT_FALSE(View::App::Start({"Ravlin", "-m", "rvl"})) << "nothing to show without -f";
    LocalizationManager::Reset();
    // A path that leads nowhere differs from no path: Start still returns true and goes on without
    // a chosen language.
    EXPECT_TRUE(View::App::Start({"Ravlin", "-f", (home_.path() / "missing.json").string()}));
    EXPECT_EQ(LocalizationManager::GetString("OK"), "OK") << "no language chosen after a failed load";
    // The "?" tells an absent value from an empty one: after the failed load the folder path must
    // be set, and empty.
    EXPECT_EQ(Data::DataManager::Instance().InputFileList->PresetFolderPath.value_or("?"), "");
}

}  // namespace

namespace {

// The fixed-text table takes its texts once, from the dictionary in force then.
TEST_F(DictionaryTest, FixedTextsAreLookedUpAtFirstUse) {
    // The language has to be loaded before the first call of Texts() in this process, because the
    // table keeps whatever it finds then.
    LocalizationManager::SetCulture(LocalizationManager::Language::English);
    const auto& texts = Translate::Resouce::Texts();
    EXPECT_EQ(texts.NameNotSet, "Unnamed");
    EXPECT_EQ(texts.Export, "Export") << "a key the file lacks stays the key";
    // With the dictionary emptied, a new lookup would give the key "NameNotSet", so "Unnamed"
    // shows that the table kept its text.
    LocalizationManager::Reset();
    EXPECT_EQ(Translate::Resouce::Texts().NameNotSet, "Unnamed") << "never refilled";
}

}  // namespace
