// A stand-in host version 29.1.0 with a document, the suites the preset code
// calls bound to the plug-in's pointers, and a fresh Globals whose product
// version is that of the shared fixtures (5.10, online 5.10.2).
#pragma once

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <AIArtSet.h>
#include <AIColorConversion.h>
#include <AICustomColor.h>
#include <AIPathStyle.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Points the plug-in's global suite pointers and g at objects owned by the fixture for the length
// of one test, then puts the former values back. SetUp saves the old pointers before it overwrites
// them, and TearDown relies on that copy. A derived fixture that adds its own state has to call
// this SetUp first and this TearDown last, because g refers to the new Globals only in between.
class PresetHostFixture : public testing::Test {
  protected:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        arthost::Host::Options options;
        options.hostVersion = 29;
        options.hostMinorVersion = 1;
        host_ = std::make_unique<arthost::Host>(options);
        host_->newDocument();
        // The values fill Pointers by position, so this order must be that of its members. The
        // last four are untyped, and two of them swapped would still compile and be restored to
        // the wrong globals.
        saved_ = {sSPBasic,  sAIArt,       sAILayer,       sAIDocument,       sAIUser,
                  sAIArtSet, sAIPathStyle, sAICustomColor, sAIColorConversion};
        sSPBasic = host_->basicSuite();
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        sAIArtSet = host_->suite(kAIArtSetSuite, kAIArtSetSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAICustomColor = host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion);
        sAIColorConversion = host_->suite(kAIColorConversionSuite, kAIColorConversionSuiteVersion);
        savedGlobals_ = g;
        globals_ = std::make_unique<Globals>();
        globals_->HostMajorVersion = 29;
        globals_->BasicSuite = host_->basicSuite();
        std::strcpy(globals_->QVMajorVer, "5");
        std::strcpy(globals_->QVMinorVer, "10");
        std::strcpy(globals_->QVOnlineVer, "5.10.2");
        g = globals_.get();
    }
    void TearDown() override {
        sSPBasic = saved_.basic;
        sAIArt = saved_.art;
        sAILayer = saved_.layer;
        sAIDocument = saved_.document;
        sAIUser = saved_.user;
        sAIArtSet = saved_.artSet;
        sAIPathStyle = saved_.style;
        sAICustomColor = saved_.custom;
        sAIColorConversion = saved_.conversion;
        g = savedGlobals_;
        // The host goes last, once no global suite pointer refers to it any more.
        host_.reset();
    }

    static std::string ReadAll(const std::filesystem::path& p) { return trvtest::ReadFile(p); }
    static void WriteAll(const std::filesystem::path& p, const std::string& text) {
        // Binary mode keeps line ends as given, which the byte comparisons need. The unnamed
        // stream is closed at the end of the statement, so the file is complete when a loader
        // opens it.
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::filesystem::path Shared(const std::string& name) {
        return std::filesystem::path(TRV_FIXTURES_DIR) / "shared" / name;
    }

    struct Pointers {
        const SPBasicSuite* basic;
        const AIArtSuite* art;
        const AILayerSuite* layer;
        const AIDocumentSuite* document;
        const AIUserSuite* user;
        // These four are kept as untyped addresses; they are saved and restored here, never called
        // through.
        const void *artSet, *style, *custom, *conversion;
    };

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    trvtest::TempDir dir_;
    Pointers saved_{};
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
};
