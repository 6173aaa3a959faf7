// The document's design colours: one pair per distinct fill and stroke, in
// order of first appearance, hidden layers included, converted per kind.
#include "PresetHostFixture.h"

#include "conditions/DesignDataColors.h"

#include <gtest/gtest.h>

namespace {

class DesignDataColors : public PresetHostFixture {};

struct Expected {
    bool none;
    int c, m, y, k, r, gr, b;
    bool custom;
    const char* name;
};

void ExpectColor(const PresetColorFormat& got, const Expected& e) {
    EXPECT_EQ(got.noneColor, e.none);
    EXPECT_EQ(got.colorC, e.c);
    EXPECT_EQ(got.colorM, e.m);
    EXPECT_EQ(got.colorY, e.y);
    EXPECT_EQ(got.colorK, e.k);
    EXPECT_EQ(got.colorR, e.r);
    EXPECT_EQ(got.colorG, e.gr);
    EXPECT_EQ(got.colorB, e.b);
    EXPECT_EQ(got.isCustomColor, e.custom);
    EXPECT_STREQ(got.colorName, e.name);
}

TEST_F(DesignDataColors, EveryDistinctPairOnceInOrderWithTheConversionOfItsKind) {
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plugin/presets/design-colours.svg", error))
        << error;
    ASSERT_EQ(MakeDesignDataColorSet(), 0);
    const auto& list = g->Preset.designDataColor.list;
    const Expected none = {true, 0, 0, 0, 0, 0, 0, 0, false, ""};
    // Layers in the host's order (the hidden top layer first); within a layer
    // the host's art order decides, so those four are matched by their fill.
    const struct {
        Expected fill, stroke;
    } want[] = {
        {none, {false, 0, 0, 0, 0, 0, 0, 0, true, "Gray=100"}},        // the hidden layer's stroke
        {{false, 0, 0, 0, 0, 128, 128, 128, true, "Gray=50"}, none},   // 127.5 rounds up
        {{false, 10, 20, 30, 40, 138, 122, 107, false, ""}, none},     // CMYK and its RGB
        {{false, 0, 50, 100, 0, 255, 128, 0, false, ""}, none},        // RGB kept in a CMYK document
        {{false, 0, 0, 0, 0, 255, 0, 255, true, "CutContour"}, none},  // spot: RGB only, tint ignored
    };
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t w = 0; w < std::size(want); ++w) {
        SCOPED_TRACE(w);
        size_t i = 0;
        if (w > 0) {
            for (i = 1; i < list.size(); ++i)
                if (list[i].fillColor.colorR == want[w].fill.r && list[i].fillColor.colorG == want[w].fill.gr) break;
            ASSERT_LT(i, list.size());
        }
        ExpectColor(list[i].fillColor, want[w].fill);
        ExpectColor(list[i].strokeColor, want[w].stroke);
    }
    // Walking again adds nothing: every pair is known.
    ASSERT_EQ(MakeDesignDataColorSet(), 0);
    EXPECT_EQ(list.size(), std::size(want));
}

TEST_F(DesignDataColors, UnpaintedDocumentGivesNoPairAndEqualityComparesEveryField) {
    ASSERT_EQ(MakeDesignDataColorSet(), 0);  // the new document's one empty layer
    EXPECT_TRUE(g->Preset.designDataColor.list.empty());
    PresetDesignColorSet a, b;
    EXPECT_TRUE(IsEqualDesignColorSet(a, b));
    std::strcpy(b.strokeColor.colorName, "x");
    EXPECT_FALSE(IsEqualDesignColorSet(a, b));
    b = a;
    b.fillColor.colorK = 1;
    EXPECT_FALSE(IsEqualDesignColorSet(a, b));
}

}  // namespace
