// Start-up paths that end early or fall back: an old host, a missing version
// file, a broken model file. Each runs a copy of the plug-in folder that the
// test changes.
#include "support/TempDir.h"

#include "ArtHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string EnglishText(const std::string& tag) {
    std::ifstream in(std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    size_t at = text.find(tag + "=");
    if (at == std::string::npos) return tag;
    at += tag.size() + 1;
    return text.substr(at, text.find_first_of("\r\n", at) - at);
}

class StartupTest : public ::testing::Test {
protected:
    // A private copy of the plug-in folder of host version 29.
    fs::path CopyPluginFolder() {
        const fs::path source = fs::path(TRV_PLUGIN_ROOT) / "AI29";
        const fs::path copy = folder_ / "AI29";
        fs::copy(source, copy, fs::copy_options::recursive);
        return copy;
    }
    SPPluginRef Load(const fs::path& pluginFolder) {
        std::string error;
        SPPluginRef plugin = host_->loadPlugin(pluginFolder / "TrevaniAI29.aip", error);
        EXPECT_NE(plugin, nullptr) << error;
        return plugin;
    }
    void Make(arthost::Host::Options options = {}) { host_ = std::make_unique<arthost::Host>(options); }

    trvtest::TempHome home_;
    trvtest::TempDir folder_;
    std::unique_ptr<arthost::Host> host_;
};

TEST_F(StartupTest, HostOlderThan14StopsSilently) {
    arthost::Host::Options options;
    options.hostVersion = 13;
    Make(options);
    SPPluginRef plugin = Load(CopyPluginFolder());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), 28679);
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

TEST_F(StartupTest, MissingVersionFileIsShownInTheBuiltInLanguage) {
    Make();
    const fs::path folder = CopyPluginFolder();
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
    std::ofstream(folder / "QVInfo" / "KTWCutSeriesMachineInfo.json") << "{";
    ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", "\"<kKTWCutSeries>\""), kNoErr);
    SPPluginRef plugin = Load(folder);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(host_->startup(plugin), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "message");
    EXPECT_EQ(host_->alerts()[0].text, EnglishText("<kJsonFileReadingErrMsg>"));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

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

}  // namespace
