// A fresh Globals block for the condition files: the shipped version file's
// machine-condition names, a private HOME (the work folder) and a private
// plug-in folder holding a copy of the shipped Media/ and favourites, reached
// through a stand-in host as the plug-in reaches its own folder.
#pragma once

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/ModelInformation.h"
#include "conditions/PerfCondition.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <AIPreference.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace condtest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) { return trvtest::ReadFile(p); }

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. Binary mode keeps line endings exactly as given.
inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline fs::path Fixture(const std::string& name) { return fs::path(TRV_FIXTURES_DIR) / "conditions" / name; }

inline SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }

// SetUp swaps the process-wide g and sAIPreference for ones owned by the fixture, and TearDown
// puts the saved pointers back. A derived fixture that overrides them must call the base SetUp
// first and the base TearDown last.
class ConditionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        plugins_ = std::make_unique<trvtest::TempDir>();
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::copy_file(fs::path(TRV_DATA_DIR) / "plugin/FavoriteCondition.xml",
                      plugins_->path() / "FavoriteCondition.xml");
        // The plug-in is registered under a path inside the private folder, so the folder that
        // holds it is also the one with Media and FavoriteCondition.xml.
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        host_ = std::make_unique<arthost::Host>();
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnoreMessages);
        savedPref_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        g->HostMajorVersion = 29;
        std::strcpy(g->UILanguage, "ENGLISH");
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        // Static storage keeps the address passed to SetGlobalVerInfo valid after SetUp returns.
        // It is shared between tests, so it is emptied before each read.
        static QVVerInformation ver;
        ver = QVVerInformation{};
        ASSERT_EQ(kInfoReadOK,
                  ReadVerInformation((fs::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
        SetGlobalVerInfo(&ver);
        // Must come after g points at the new block, because UseType writes through g.
        UseType(0, 0, 5);
    }
    // The trees are deleted while g and the host still belong to this test. The pointers go back
    // before the host is released, so sAIPreference never refers to a dead host; block_ and the
    // temporary folders last until the fixture object is destroyed.
    void TearDown() override {
        DeleteAllConditionDocuments();
        DeletePerfDOMTree();
        g = saved_;
        sAIPreference = savedPref_;
        host_.reset();
    }
    // The current model's condition type, dialog type and condition-file version.
    void UseType(int16_t type, int16_t dialog, int16_t version) {
        g->Model.CurrentConditionType = type;
        g->Model.ConditionDialogType = dialog;
        g->Model.CutConditionFileVer = version;
    }
    fs::path WorkFolder() const { return home_->path() / "Tavoro/Trevani/AI29/ENGLISH"; }
    fs::path PluginFolder() const { return plugins_->path(); }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<trvtest::TempDir> plugins_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    const AIPreferenceSuite* savedPref_ = nullptr;
};

}  // namespace condtest
