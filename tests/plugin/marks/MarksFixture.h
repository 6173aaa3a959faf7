// A stand-in host with a document, the suites the mark code uses bound to
// the plug-in's pointers, and a fresh Globals block; restored afterwards.
#pragma once

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "marks/TomboGeometry.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AIPreference.h>
#include <AIShapeConstruction.h>
#include <AITag.h>
#include <AITransformArt.h>
#include <AIUndo.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Points per millimetre, 72 / 25.4. Tests give sizes in millimetres and multiply: 10 * kMM is
// about 28.35 points.
inline constexpr double kMM = 2.834645669291339;

// Gives each test a new host document and its own Globals, and puts the plug-in's pointers back
// afterwards. A test adjusts g->Tombo, calls Build to make the marks as host art, then inspects
// them: Paths walks the tree, PathsColored filters it by ink, and Segments and ColorName read a
// single path. These readers go through the bound suite pointers, so they work only between SetUp
// and TearDown.
class MarksFixture : public testing::Test {
  public:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        host_->newDocument();
        // Filled by position in the member order of Saved. Its last seven members are untyped, so
        // the compiler would not notice two of them exchanged.
        saved_ = {sSPBasic,        sAIArt,       sAILayer, sAIPath,        sAIPreference,
                  sAIArtSet,       sAIPathStyle, sAITag,   sAICustomColor, sAIShapeConstruction,
                  sAITransformArt, sAIUndo};
        sSPBasic = host_->basicSuite();
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIPath = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        sAIArtSet = host_->suite(kAIArtSetSuite, kAIArtSetSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAITag = host_->suite(kAITagSuite, kAITagSuiteVersion);
        sAICustomColor = host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion);
        sAIShapeConstruction = host_->suite(kAIShapeConstructionSuite, kAIShapeConstructionSuiteVersion);
        sAITransformArt = host_->suite(kAITransformArtSuite, kAITransformArtSuiteVersion);
        sAIUndo = host_->suite(kAIUndoSuite, kAIUndoSuiteVersion);
        ASSERT_NE(sAIShapeConstruction, nullptr);
        // g is pointed at a block owned by the fixture, so a test may change any setting without
        // affecting the next one.
        savedGlobals_ = g;
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
        // A reference into the new block, not a copy. The starting values are 10 mm marks drawn
        // with a line of 0.4 mm (about 1.13 points) and two separations in both places; a test
        // overrides what it needs before calling Build.
        TomboParams& t = g->Tombo;
        t.TomboSize = t.TomboSquareSize = static_cast<float>(10 * kMM);
        t.TomboLineWidth = static_cast<float>(0.4 * kMM);
        t.TomboSeparationCount = t.TomboMidSeparationCount = 2;
        t.TomboSepDirection = t.TomboMidSepDirection = true;
    }
    void TearDown() override {
        sSPBasic = saved_.basic;
        sAIArt = saved_.art;
        sAILayer = saved_.layer;
        sAIPath = saved_.path;
        sAIPreference = saved_.preference;
        sAIArtSet = saved_.artSet;
        sAIPathStyle = saved_.style;
        sAITag = saved_.tag;
        sAICustomColor = saved_.custom;
        sAIShapeConstruction = saved_.shapes;
        sAITransformArt = saved_.transform;
        sAIUndo = saved_.undo;
        // g leaves the fixture's block here; the block itself is freed later, with the fixture
        // object. The host is released last, once the pointers above no longer name its suites.
        g = savedGlobals_;
        host_.reset();
    }

    // Every path below art, top-down.
    static void Paths(AIArtHandle art, std::vector<AIArtHandle>& out) {
        int16_t type = 0;
        sAIArt->GetArtType(art, &type);
        // The art is added before its children are visited, and out is appended to, never cleared.
        // Groups are walked through but not listed, so a group holding two paths yields two
        // entries.
        if (type == kPathArt) out.push_back(art);
        AIArtHandle child = nullptr;
        sAIArt->GetArtFirstChild(art, &child);
        // The handle is passed by value, so child can be both the argument and the place for the
        // answer. A null sibling ends the level.
        for (; child; sAIArt->GetArtSibling(child, &child)) Paths(child, out);
    }
    static std::vector<AIPathSegment> Segments(AIArtHandle path) {
        // Starts at 0, so a path without segments, or a count that is not delivered, gives an
        // empty vector.
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(n);
        if (n) sAIPath->GetPathSegments(path, 0, n, s.data());
        return s;
    }
    // The spot colour name that paints the fill, else the stroke ("" for none).
    static std::string ColorName(AIArtHandle path) {
        AIPathStyle style{};
        if (static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(path, &style)) return "";
        AICustomColorHandle c = nullptr;
        // A fill counts only if it is painted and in a custom colour. A path with a process-colour
        // fill and a spot-colour stroke therefore reports the stroke's name.
        if (style.fillPaint && style.fill.color.kind == kCustomColor) c = style.fill.color.c.c.color;
        else if (style.strokePaint && style.stroke.color.kind == kCustomColor) c = style.stroke.color.c.c.color;
        if (!c) return "";
        // Zeroed beforehand, so the result is "" if the suite writes no name.
        char name[256] = {};
        static_cast<const AICustomColorSuite*>(sAICustomColor)->GetCustomColorName(c, name, sizeof name);
        return name;
    }
    std::vector<AIArtHandle> PathsColored(AIArtHandle group, const std::string& name) {
        std::vector<AIArtHandle> all, out;
        // Takes paths at any depth below group and keeps their top-down order. An empty name
        // selects the paths that carry no spot colour.
        Paths(group, all);
        for (AIArtHandle p : all)
            if (ColorName(p) == name) out.push_back(p);
        return out;
    }
    AIArtHandle Build(const TomboRect& r) {
        AIArtHandle group = nullptr;
        // A failure is recorded but does not stop the test, and the group returned may then still
        // be null.
        EXPECT_EQ(MakeTomboForRect(r, &group), 0);
        return group;
    }

    // The suite pointers found by SetUp, in the order its initialiser lists them.
    struct Saved {
        const SPBasicSuite* basic;
        const AIArtSuite* art;
        const AILayerSuite* layer;
        const AIPathSuite* path;
        const AIPreferenceSuite* preference;
        const void *artSet, *style, *tag, *custom, *shapes, *transform, *undo;
    };
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    Saved saved_{};
    // Whatever g pointed to before the test, possibly nothing. The fixture does not own it and
    // only puts it back.
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
};
