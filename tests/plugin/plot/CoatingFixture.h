// The plot host of PlotJobFixture on the sample coating model: its
// information file, its shipped conditions (the first, "Gloss Varnish", is
// the one the tests change) and the G-code dialect.
#pragma once

#include "PlotJob_fixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "support/TempDir.h"

#include <AIPreference.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

// Builds on the base plot host a plug-in with its own temporary copy of the media data, then fills
// the global state: preference suite, language, version and machine information, and the media
// file. Tests then change single items of the named condition through Set. TearDown drops the
// condition documents and restores the preference pointer before the base fixture is torn down.
inline constexpr const char* kCondition = "Gloss Varnish";

class CoatingFixture : public PlotJobFixture {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        PlotJobFixture::SetUp();
        plugins_ = std::make_unique<trvtest::TempDir>();
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip",
                                            [](const char*, const char*, void*) -> SPErr { return kNoErr; });
        // Saved ahead of the assertions below, because googletest runs TearDown even after a fatal
        // failure in SetUp.
        savedPref_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        std::strcpy(g->UILanguage, "ENGLISH");
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        // Static because SetGlobalVerInfo is given its address, which must outlast SetUp; the
        // assignment below clears what an earlier test left.
        static QVVerInformation ver;
        ver = QVVerInformation{};
        ASSERT_EQ(kInfoReadOK,
                  ReadVerInformation((fs::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
        SetGlobalVerInfo(&ver);
        static QVMachineInformation m;
        m = QVMachineInformation{};
        const fs::path info = fs::path(TRV_DATA_DIR) / "plugin/QVInfo/DKTSeriesMachineInfo.json";
        ASSERT_EQ(kInfoReadOK, ReadMachineInformation(info.c_str(), &m));
        SetGlobalMachineInfo(&m);
        ASSERT_EQ(0, ReadMediaFile(GetCutConditionType()));
        std::strcpy(g->Command, "<G_Code>");
    }
    void TearDown() override {
        DeleteAllConditionDocuments();
        sAIPreference = savedPref_;
        PlotJobFixture::TearDown();
    }
    // An item of pass 0 of the test condition.
    void Set(int16_t item, const char* text) {
        // A failed ASSERT returns from Set only, so the calling test carries on unless it checks
        // for fatal failures.
        const int16_t type = GetCutConditionType();
        ASSERT_EQ(0, SetConditionItemValue(type, GetIndexFromCutConditionName(type, kCondition), 0, item, text));
    }

    std::unique_ptr<trvtest::TempDir> plugins_;
    const AIPreferenceSuite* savedPref_ = nullptr;
};
