// The plug-in in a stand-in host, as the plug-in's tests start it.
//
// PluginFolderTest: a private HOME, a private plug-in folder with a copy of
// the shipped model files, the host's preference and user suites in place of
// the plug-in's, a fresh Globals block in English and the English language
// table; the fixture adds what its dialog needs.
//
// StartPlugin: the built plug-in started in a fresh host with the given
// preferences, as the plot dialog's tests start it.
#pragma once

#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitEnv.h"

#include <AIPreference.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trvtest {

inline SPErr IgnorePluginMessages(const char*, const char*, void*) { return kNoErr; }

// The shipped version file, read as start-up reads it.
inline void UseShippedVerInfo() {
    static QVVerInformation ver;
    ver = QVVerInformation{};
    ASSERT_EQ(kInfoReadOK,
              ReadVerInformation((std::filesystem::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
    SetGlobalVerInfo(&ver);
}

// The model's machine file, read as start-up reads it.
inline void UseMachineInfo(const char* plotterTag) {
    std::snprintf(g->Plotter, sizeof g->Plotter, "%s", plotterTag);
    static QVMachineInformation info;
    std::memset(&info, 0, sizeof info);
    char name[64], path[1024];
    ASSERT_EQ(GetMachineInfoFileName(name, sizeof name), 0);
    ASSERT_EQ(GetInfoPath(name, path, sizeof path), 0);
    ASSERT_EQ(ReadMachineInformation(path, &info), kInfoReadOK) << path;
    SetGlobalMachineInfo(&info);
}

class PluginFolderTest : public ::testing::Test {
  protected:
    struct Folder {
        bool media = false;                  // a copy of the shipped Media/ too
        const char* minorVersion = nullptr;  // g->QVMinorVer, when given
        bool verInfo = false;                // the shipped version file read
    };

    // Call with ASSERT_NO_FATAL_FAILURE from SetUp.
    void StartPluginFolder(const Folder& folder) {
        namespace fs = std::filesystem;
        home_ = std::make_unique<TempHome>();
        plugins_ = std::make_unique<TempDir>();
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/QVInfo", plugins_->path() / "QVInfo", fs::copy_options::recursive);
        if (folder.media)
            fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        arthost::Host::Options options;
        options.prefsFile = plugins_->path() / "Preferences.ini";
        host_ = std::make_unique<arthost::Host>(options);
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnorePluginMessages);
        savedPref_ = sAIPreference;
        savedUser_ = sAIUser;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        InitGlobal(*g);
        g->HostMajorVersion = 29;
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        g->OSCode = 2;
        std::strcpy(g->UILanguage, "ENGLISH");
        if (folder.minorVersion) std::strcpy(g->QVMinorVer, folder.minorVersion);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries),
                  0);
        SetLanguageTable(entries);
        if (folder.verInfo) {
            ASSERT_NO_FATAL_FAILURE(UseShippedVerInfo());
        }
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        ToolkitSetDarkOverride(false);
    }
    // From TearDown, after the fixture's own clearing up.
    void StopPluginFolder() {
        FreeLanguageTable();
        g = saved_;
        sAIPreference = savedPref_;
        sAIUser = savedUser_;
        host_.reset();
    }

    std::unique_ptr<TempHome> home_;
    std::unique_ptr<TempDir> plugins_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    const AIPreferenceSuite* savedPref_ = nullptr;
    const AIUserSuite* savedUser_ = nullptr;
};

using Preferences = std::vector<std::pair<std::string, std::string>>;

// What the plot dialog's tests start from: set up, version 5.10, the open
// path, line width and other checks off; more after them.
inline Preferences PlotPreferences(const Preferences& more = {}) {
    Preferences all = {{"Setup", "true"},
                       {"VersionNumber", "\"5.10\""},
                       {"OpenPath", "false"},
                       {"LineWidth", "false"},
                       {"OtherCheck", "false"}};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// A fresh host with prefs in the plug-in's section and the built plug-in
// started in it, in the host's interface language `language`. Call with
// ASSERT_NO_FATAL_FAILURE.
inline void StartPlugin(std::unique_ptr<arthost::Host>& host, SPPluginRef& plugin, SPPluginMainProc main,
                        const Preferences& prefs, const std::string& language = "en_US") {
    arthost::Host::Options options;
    options.uiLanguage = language;
    host = std::make_unique<arthost::Host>(options);
    for (const auto& [key, value] : prefs)
        ASSERT_EQ(host->putPreferenceFromText("Trevani51", key, value), kNoErr) << key;
    plugin = host->addPlugin(arthost::Host::bundleForVersion(29, TRV_PLUGIN_ROOT), main);
    ASSERT_EQ(host->startup(plugin), kNoErr);
}

}  // namespace trvtest
