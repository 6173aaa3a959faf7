// A stand-in host with a document, its suites bound to the plug-in's suite
// pointers and a fresh Globals block, for the tests of the plot pipeline.
// Everything is restored afterwards.
#pragma once

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AIBlendStyle.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathConstruction.h>
#include <AIPathStyle.h>
#include <AIRealBezier.h>
#include <AITag.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Base for tests that call the suites through the global pointers. GoogleTest builds a new object
// for each test, so each one starts with its own host, document and Globals block. A test can work
// on the new document or load a fixture with Open, then reach its art through Layer and Root.
class PlotHostFixture : public testing::Test {
  protected:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        host_->newDocument();
        // Must come before the first assignment below, or the snapshot would hold this host's
        // pointers instead of the earlier ones.
        saved_ = Pointers::Current();
        sSPBasic = host_->basicSuite();
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIPath = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAINotifier = host_->suiteAs<AINotifierSuite>(kAINotifierSuite, kAINotifierSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        // From here on the globals are untyped const void pointers, so the plain suite() call is
        // enough and no type is named.
        sAIArtSet = host_->suite(kAIArtSetSuite, kAIArtSetSuiteVersion);
        sAIRealBezier = host_->suite(kAIRealBezierSuite, kAIRealBezierSuiteVersion);
        sAIPathConstruction = host_->suite(kAIPathConstructionSuite, kAIPathConstructionSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAITag = host_->suite(kAITagSuite, kAITagSuiteVersion);
        sAICustomColor = host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion);
        sAIBlendStyle = host_->suite(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a suite missing here is
        // reported at once and not as a call through null.
        ASSERT_NE(sAIArt, nullptr);
        ASSERT_NE(sAIArtSet, nullptr);
        ASSERT_NE(sAIPathConstruction, nullptr);
        ASSERT_NE(sAIPathStyle, nullptr);
        savedGlobals_ = g;
        globals_ = std::make_unique<Globals>();
        globals_->HostMajorVersion = 29;
        g = globals_.get();
    }
    void TearDown() override {
        // The suite pointers go back before the host is destroyed, so that none of them is left
        // referring to it.
        saved_.Restore();
        g = savedGlobals_;
        host_.reset();
    }

    // An ASSERT leaves only this helper. A test that must not go on without its document has to
    // check HasFatalFailure or wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Open(const std::string& fixture) {
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/" + fixture, error)) << error;
    }

    // Uses EXPECT because ASSERT needs a function returning void. The handle starts as null, so a
    // failed lookup does not return an uninitialised value.
    AILayerHandle Layer(int32_t index) {
        AILayerHandle layer = nullptr;
        EXPECT_EQ(sAILayer->GetNthLayer(index, &layer), kNoErr);
        return layer;
    }
    AIArtHandle Root(int32_t layerIndex) {
        AIArtHandle root = nullptr;
        EXPECT_EQ(sAIArt->GetFirstArtOfLayer(Layer(layerIndex), &root), kNoErr);
        return root;
    }

    // Snapshot of the suite globals. A suite added to SetUp also needs a field here, an entry in
    // Current and a line in Restore, or its pointer would outlast the test.
    struct Pointers {
        const SPBasicSuite* basic;
        const AIArtSuite* art;
        const AILayerSuite* layer;
        const AIPathSuite* path;
        const AIDocumentSuite* document;
        const AINotifierSuite* notifier;
        const AIUserSuite* user;
        const void *artSet, *bezier, *construction, *style, *tag, *custom, *blend;
        static Pointers Current() {
            // Filled by position, so the order must follow the field declarations. The last seven
            // share one type, and swapping two of them would still compile.
            return {sSPBasic,     sAIArt,  sAILayer,       sAIPath,       sAIDocument,
                    sAINotifier,  sAIUser, sAIArtSet,      sAIRealBezier, sAIPathConstruction,
                    sAIPathStyle, sAITag,  sAICustomColor, sAIBlendStyle};
        }
        void Restore() const {
            sSPBasic = basic;
            sAIArt = art;
            sAILayer = layer;
            sAIPath = path;
            sAIDocument = document;
            sAINotifier = notifier;
            sAIUser = user;
            sAIArtSet = artSet;
            sAIRealBezier = bezier;
            sAIPathConstruction = construction;
            sAIPathStyle = style;
            sAITag = tag;
            sAICustomColor = custom;
            sAIBlendStyle = blend;
        }
    };

    // Members are destroyed in reverse order, so the temporary home, declared first, outlives the
    // host and the Globals block.
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    Pointers saved_{};
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
};
