// Move to cut layer in a stand-in host document: what moves onto the new
// layer, the numbering of successive cut layers, and the refusals.
#include "entry/Commands.h"

#include "PlotHostFixture.h"

#include <AIPreference.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MoveToCutLayerTest : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        savedPreference_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        g->MoveToCutLayerCaution = false;
    }
    void TearDown() override {
        sAIPreference = savedPreference_;
        PlotHostFixture::TearDown();
    }
    const AIPreferenceSuite* savedPreference_ = nullptr;
    AIArtHandle NewArt(int16_t type, AIArtHandle parent) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(type, kPlaceInsideOnBottom, parent, &art), kNoErr);
        if (type == kPathArt) {
            const AIPathSegment s[2] = {{{0, 0}, {0, 0}, {0, 0}, 1}, {{10, 0}, {10, 0}, {10, 0}, 1}};
            EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, 2, s), kNoErr);
        }
        return art;
    }
    static void Select(AIArtHandle art) { EXPECT_EQ(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected), kNoErr); }
    static int32_t LayerCount() {
        int32_t n = 0;
        EXPECT_EQ(sAILayer->CountLayers(&n), kNoErr);
        return n;
    }
    static std::string TitleOf(AILayerHandle layer) {
        char title[256] = {};
        EXPECT_EQ(sAILayer->GetLayerTitle(layer, title, sizeof title), kNoErr);
        return title;
    }
    static AILayerHandle LayerOf(AIArtHandle art) {
        AILayerHandle layer = nullptr;
        EXPECT_EQ(sAIArt->GetLayerOfArt(art, &layer), kNoErr);
        return layer;
    }
    static AIArtHandle ParentOf(AIArtHandle art) {
        AIArtHandle parent = nullptr;
        EXPECT_EQ(sAIArt->GetArtParent(art, &parent), kNoErr);
        return parent;
    }
};

TEST_F(MoveToCutLayerTest, NothingSelectedSaysSoAndMakesNoLayer) {
    NewArt(kPathArt, Root(0));
    const int32_t before = LayerCount();
    EXPECT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(LayerCount(), before);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "<kPathNotSelectMsg>");
}

TEST_F(MoveToCutLayerTest, WholeGroupsMoveAndPartlySelectedOnesGiveUpTheirMembers) {
    AILayerHandle print = Layer(0);
    AIArtHandle whole = NewArt(kGroupArt, Root(0));
    AIArtHandle inWhole = NewArt(kPathArt, whole);
    AIArtHandle partly = NewArt(kGroupArt, Root(0));
    AIArtHandle chosen = NewArt(kPathArt, partly);
    AIArtHandle left = NewArt(kPathArt, partly);
    AIArtHandle loose = NewArt(kPathArt, Root(0));
    AIArtHandle unselected = NewArt(kPathArt, Root(0));
    Select(inWhole);
    Select(whole);
    Select(chosen);
    Select(loose);

    ASSERT_EQ(MoveToCutLayer(), 0);
    EXPECT_TRUE(host_->alerts().empty());
    AILayerHandle cut = LayerOf(whole);
    ASSERT_NE(cut, print);
    EXPECT_EQ(TitleOf(cut), "<kCutLayerName>1");
    EXPECT_EQ(ParentOf(inWhole), whole);
    EXPECT_EQ(LayerOf(chosen), cut);
    EXPECT_EQ(LayerOf(loose), cut);
    EXPECT_EQ(LayerOf(partly), print);
    EXPECT_EQ(ParentOf(left), partly);
    EXPECT_EQ(LayerOf(unselected), print);
    AIBoolean printed = true;
    ASSERT_EQ(sAILayer->GetLayerPrinted(cut, &printed), kNoErr);
    EXPECT_FALSE(printed);

    // A second run makes the next cut layer.
    Select(unselected);
    ASSERT_EQ(MoveToCutLayer(), 0);
    AILayerHandle next = LayerOf(unselected);
    EXPECT_NE(next, cut);
    EXPECT_EQ(TitleOf(next), "<kCutLayerName>2");
}

TEST_F(MoveToCutLayerTest, CancelInTheCautionMakesNoLayer) {
    g->MoveToCutLayerCaution = true;
    AIArtHandle path = NewArt(kPathArt, Root(0));
    Select(path);
    const int32_t before = LayerCount();
    host_->queueYesNo(false);
    EXPECT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(LayerCount(), before);
    EXPECT_EQ(LayerOf(path), Layer(0));
}

}  // namespace
