// Art preparation on a document with text, a clipped group and symbol
// instances: afterwards only paths remain, the clipped circle is the part its
// square leaves, and images are refused by the strict and the plain check.
#include "entry/Commands.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/ArtPreparation.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AIArtKinds.h>
#include <AIBlendStyle.h>
#include <AILayer.h>
#include <AIPathStyle.h>
#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Runs the art preparation steps on documents opened in a host of the test's own. The code under
// test reaches the host through global suite pointers, so SetUp saves them, Open loads a document
// and calls Bind to point them at this host, and TearDown puts the old values back before the host
// is destroyed. One test runs the whole preparation and inspects every piece of art left in the
// document; the other selects certain art and compares the codes of the strict and the plain
// check.
class ArtPreparation : public testing::Test {
  protected:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        // The order here is the contract with TearDown, which restores by index: slot 0 is sAIArt
        // and slot 8 is sAIPathfinder. A pointer added in one place needs the same slot in the
        // other.
        saved_ = {sAIArt,       sAILayer,  sAIPathStyle, sAIBlendStyle, sAIGroup,
                  sAITextFrame, sAISymbol, sAIExpand,    sAIPathfinder};
    }
    void Bind() {
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAIBlendStyle = host_->suite(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
        sAIGroup = host_->suite(kAIGroupSuite, kAIGroupSuiteVersion);
        sAITextFrame = host_->suite(kAITextFrameSuite, kAITextFrameSuiteVersion);
        sAISymbol = host_->suite(kAISymbolSuite, kAISymbolSuiteVersion);
        sAIExpand = host_->suite(kAIExpandSuite, kAIExpandSuiteVersion);
        sAIPathfinder = host_->suite(kAIPathfinderSuite, kAIPathfinderSuiteVersion);
        // Stops here with a clear failure if one of these suites was not supplied, instead of
        // letting a preparation step run into a null pointer.
        ASSERT_TRUE(sAIGroup && sAITextFrame && sAISymbol && sAIExpand && sAIPathfinder);
    }
    void TearDown() override {
        sAIArt = static_cast<const AIArtSuite*>(saved_[0]);
        sAILayer = static_cast<const AILayerSuite*>(saved_[1]);
        sAIPathStyle = saved_[2];
        sAIBlendStyle = saved_[3];
        sAIGroup = saved_[4];
        sAITextFrame = saved_[5];
        sAISymbol = saved_[6];
        sAIExpand = saved_[7];
        sAIPathfinder = saved_[8];
        // Destroyed last, once the globals no longer point at suites obtained from this host.
        host_.reset();
    }
    void Open(const char* name) {
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/host/" + name, error)) << error;
        Bind();
    }
    // Runs the steps in sequence, each required to return 0. Clipping comes last, when styles,
    // plug-in art and text have already been turned into art it can work on.
    void Prepare(bool selectedOnly) {
        ASSERT_EQ(ExpandArtStyle(selectedOnly), 0);
        // Starts at 1 so that the loop runs at least once. It repeats until a round reports
        // nothing expanded, since expanding one object may uncover another; after ten rounds the
        // assertion ends it, so art that never settles cannot hang the test.
        int32_t expanded = 1;
        for (int rounds = 0; expanded != 0; ++rounds) {
            ASSERT_LT(rounds, 10);
            ASSERT_EQ(ExpandPluginArt(selectedOnly, &expanded), 0);
        }
        // The second pass covers art that the plug-in expansion brought out after the first one.
        ASSERT_EQ(ExpandArtStyle(selectedOnly), 0);
        ASSERT_EQ(OutlineOfText(selectedOnly), 0);
        ASSERT_EQ(ClippingManagement(selectedOnly), 0);
    }
    static void Shot(const std::filesystem::path& svg, const char* png) {
        const std::filesystem::path dir = std::filesystem::path(TRV_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        // The single quotes keep paths with spaces whole in the shell. A picture is a by-product:
        // when the command fails, a log line is written and the test still passes.
        const std::string line =
            "rsvg-convert -w 640 -o '" + (dir / png).string() + "' '" + svg.string() + "' 2>/dev/null";
        if (std::system(line.c_str()) != 0) GTEST_LOG_(INFO) << "no rsvg-convert: screenshot " << png << " skipped";
    }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    std::array<const void*, 9> saved_{};
};

TEST_F(ArtPreparation, TextSymbolsAndClippingBecomePlainPaths) {
    testing::internal::CaptureStderr();
    Open("text-clip-symbol.svg");
    const auto before = home_->path() / "before.svg", after = home_->path() / "after.svg";
    std::string error;
    // Saved before Prepare, which changes the open document itself.
    ASSERT_TRUE(host_->saveDocument(before, error)) << error;
    Shot(before, "art-preparation-before.png");
    Prepare(false);
    // Ends the capture begun at the top of the test, so the messages of opening and preparing stay
    // out of the test output.
    testing::internal::GetCapturedStderr();
    for (arthost::ArtRecord* a : host_->document()->allArt()) {
        SCOPED_TRACE(a->d.type);
        EXPECT_TRUE(a->d.type == kPathArt || a->d.type == kCompoundPathArt || a->d.type == kGroupArt);
        EXPECT_FALSE(a->d.clipped);
        EXPECT_FALSE(a->d.style->clip);
        if (a->d.type == kPathArt)
            for (const AIPathSegment& s : a->d.segments()) {
                // The clipped circle (centre 150, 140 in artwork) keeps only the square's part.
                const bool circle = a->d.style->fill.color.kind == kThreeColor &&
                                    a->d.style->fill.color.c.rgb.green > 0.6 && a->d.style->fill.color.c.rgb.red < 0.3;
                // The circle is recognised by its fill, green above 0.6 with red below 0.3,
                // because clipping may replace the original object and leave no handle to follow.
                if (circle) {
                    // With the centre at (150, 140), these bounds leave one quarter: 60 to the
                    // right, from 150 to 210, and 60 downwards, from 140 to 80, as v grows
                    // upwards. The 1e-6 allows for rounding in the computed intersections.
                    EXPECT_GE(s.p.h, 150 - 1e-6);
                    EXPECT_LE(s.p.h, 210 + 1e-6);
                    EXPECT_GE(s.p.v, 80 - 1e-6);
                    EXPECT_LE(s.p.v, 140 + 1e-6);
                }
            }
    }
    ASSERT_TRUE(host_->saveDocument(after, error)) << error;
    Shot(after, "art-preparation-after.png");
}

TEST_F(ArtPreparation, ImagesAreRefusedStrictlyOrPlainly) {
    testing::internal::CaptureStderr();
    Open("art-kinds.svg");
    testing::internal::GetCapturedStderr();
    for (arthost::ArtRecord* a : host_->document()->allArt())
        if (a->d.type == kPlacedArt) host_->document()->setSelected(a, true);
    // The same selected image gives a different code in each mode, so the strict flag can be told
    // from the result: 28699 when strict, 28698 when plain.
    EXPECT_EQ(CheckImpossibleArt(true), 28699);
    EXPECT_EQ(CheckImpossibleArt(false), 28698);
    host_->document()->setSelected(host_->document()->allArt().front(), false);
    // The selection is emptied first; an image still selected would decide the next two results.
    for (arthost::ArtRecord* a : host_->document()->allArt()) host_->document()->setSelected(a, false);
    // A plain opaque path passes; a gradient or half-opaque one only the plain check.
    for (arthost::ArtRecord* a : host_->document()->allArt())
        if (a->d.type == kPathArt && a->d.style->fill.color.kind == kGradient) host_->document()->setSelected(a, true);
    // A gradient separates the modes: the strict check returns the same code as for an image,
    // while the plain one returns 0.
    EXPECT_EQ(CheckImpossibleArt(true), 28699);
    EXPECT_EQ(CheckImpossibleArt(false), 0);
}

}  // namespace
