// PlotJobFixture with the plug-in's shipped condition files and version
// information in a plug-in folder of the test's own, and a model chosen by
// its information file: jobs that run on a shipped model's conditions and go
// to a file.
#pragma once

#include "PlotJob_fixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/CutConditionCommand.h"
#include "support/TempDir.h"

#include <AIPreference.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

// Layers the plug-in's own environment over PlotJobFixture: SetUp builds a plug-in folder and
// points the globals at it, then a test calls UseModel before it runs a job. The version and model
// information are process-wide, so each setup replaces what the last one left.
class ShippedConditionsJobFixture : public PlotJobFixture {
  protected:
    static SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }
    void SetUp() override {
        namespace fs = std::filesystem;
        // First, because host_ and home_ are used further down.
        PlotJobFixture::SetUp();
        plugins_ = std::make_unique<trvtest::TempDir>();
        // A copy, so changes a test makes under Media do not reach the data folder.
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnoreMessages);
        // Saved before it is replaced; TearDown puts it back.
        savedPref_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        std::strcpy(g->UILanguage, "ENGLISH");
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        // Static, so that the address given to SetGlobalVerInfo stays valid after SetUp returns.
        // The assignment below clears the values of an earlier test.
        static QVVerInformation ver;
        ver = QVVerInformation{};
        ASSERT_EQ(kInfoReadOK,
                  ReadVerInformation((fs::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
        SetGlobalVerInfo(&ver);
        ClearCurrentCutCondition();
        gPlotJob.FileOutput = true;
        out_ = home_->path() / "QVCommand.dat";
    }
    // Undoes this class's state before the base class takes down its own.
    void TearDown() override {
        DisposePathHandle();
        DeleteAllConditionDocuments();
        sAIPreference = savedPref_;
        ClearCurrentCutCondition();
        PlotJobFixture::TearDown();
    }
    // The model's information file and its shipped conditions.
    void UseModel(const std::string& id, const char* dialect) {
        // Static for the same reason as the version information.
        static QVMachineInformation m;
        m = QVMachineInformation{};
        const std::filesystem::path info =
            std::filesystem::path(TRV_DATA_DIR) / "plugin/QVInfo" / (id + "MachineInfo.json");
        // A failed assertion leaves only this method; the calling test goes on unless it checks
        // for it.
        ASSERT_EQ(kInfoReadOK, ReadMachineInformation(info.c_str(), &m));
        SetGlobalMachineInfo(&m);
        // Comes after the model is made global, since GetCutConditionType is given no model.
        ASSERT_EQ(0, ReadMediaFile(GetCutConditionType()));
        std::strcpy(g->Command, dialect);
    }

    // Lives until the fixture object is destroyed, which is after TearDown.
    std::unique_ptr<trvtest::TempDir> plugins_;
    const AIPreferenceSuite* savedPref_ = nullptr;
    std::filesystem::path out_;
};
