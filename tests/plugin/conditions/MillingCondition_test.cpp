// A milling condition built from the Make Condition settings: one pass per
// cut, each a share deeper, the finishing allowance on the passes before the
// last, and the switched-off speeds written as -1.
#include "conditions/CutConditionDB.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class MillingConditionTest : public condtest::ConditionsTest {
  protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        UseType(kKTWP, kKTWP, 5);
        // The document starts without conditions. The first test relies on this when it expects n
        // + 1 of them after each addition.
        ASSERT_EQ(0, DOMTreeInitialize(kKTWP));
    }
    // Reads one item of one pass as stored text. The buffer is zeroed, and a failure names the
    // pass and the item, since the loops below call this many times.
    std::string Text(int32_t n, int32_t pass, int16_t item) {
        char text[256] = {};
        EXPECT_EQ(0, GetConditionItemValue(kKTWP, n, pass, item, text)) << pass << "/" << item;
        return text;
    }
    // std::stof throws when the text is no number, so an empty or odd value fails the test instead
    // of passing as 0.
    float Float(int32_t n, int32_t pass, int16_t item) { return std::stof(Text(n, pass, item)); }
    static constexpr int16_t kKTWP = 15;
};

TEST_F(MillingConditionTest, EachCutGoesAShareDeeperAndTheLastIsFinished) {
    // Depths count from the bottom of the work, so the last pass is at 0. Four cuts in 10 mm take
    // 2.5 each: after the first, 7.5 remain, hence -7.5, -5, -2.5, 0. Widths are the tool's 3 plus
    // the offset of 0.3 on both sides, 3.6, on passes before the last. A single cut is its own
    // last pass and stays at 3.
    struct Case {
        const char* name;
        int32_t cuts;
        float thickness;
        const char* finishing;
        std::vector<float> depths, widths;
    } cases[] = {
        {"three cuts in 3 mm", 3, 3, "<kMakeCdnFinishingOnText>", {-2, -1, 0}, {3.6f, 3.6f, 3}},
        {"finishing off", 3, 3, "<kMakeCdnFinishingOffText>", {-2, -1, 0}, {3, 3, 3}},
        {"one cut", 1, 6, "<kMakeCdnFinishingOnText>", {0}, {3}},
        {"four cuts in 10 mm", 4, 10, "<kMakeCdnFinishingOnText>", {-7.5f, -5, -2.5f, 0}, {3.6f, 3.6f, 3.6f, 3}},
    };
    // Serves as the index of the next condition and as the number already there, so each addition
    // lands at the end and earlier ones keep their places.
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings must be in Globals before the condition is added, because
        // AddConditionForMilling receives just the type, the index and the name.
        g->MakeCdnCutCount = c.cuts;
        g->MakeCdnWorkThickness = c.thickness;
        g->MakeCdnMilling = 3;
        g->MakeCdnFinishingOffset = 0.3f;
        std::strcpy(g->MakeCdnFinishing, c.finishing);
        const std::string name = std::string("Routed ") + std::to_string(n);
        ASSERT_EQ(0, AddConditionForMilling(kKTWP, n, name.c_str()));
        ASSERT_EQ(GetCutConditionCount(kKTWP), n + 1);
        char stored[256] = {};
        EXPECT_STREQ(GetCutConditionName(kKTWP, n, stored, sizeof stored), name.c_str());
        ASSERT_EQ(GetRepeatCount(kKTWP, n), c.cuts);
        for (int32_t p = 0; p < c.cuts; ++p) {
            SCOPED_TRACE(p);
            EXPECT_FLOAT_EQ(Float(n, p, 7), c.depths[static_cast<size_t>(p)]);
            EXPECT_FLOAT_EQ(Float(n, p, 9), c.widths[static_cast<size_t>(p)]);
        }
        // Item 4 holds the whole thickness, not the share of one pass.
        EXPECT_FLOAT_EQ(Float(n, 0, 4), c.thickness);
        ++n;
    }
    // The texts as "%f" writes them.
    EXPECT_EQ(Text(0, 0, 7), "-2.000000");
}

TEST_F(MillingConditionTest, SwitchedOffSpeedsAreMinusOneAndThePopupsAreStoredAsTheirValues) {
    // The numbers stay the same for every case and just the switches change, so a -1 below must
    // come from the switch and not from a missing value.
    g->MakeCdnCutCount = 2;
    g->MakeCdnSpeed = 4.5f;
    g->MakeCdnRpm = 25;
    g->MakeCdnZSpeed = 12;
    // The popups hold texts, while the condition stores numbers: these three are expected as 1, 4
    // and 16.
    std::strcpy(g->MakeCdnCutDirection, "<kMediaDownCutText>");
    std::strcpy(g->MakeCdnUnit, "<kMediaKTWUnitDText>");
    std::strcpy(g->MakeCdnTool, "<kMediaKTWToolRouterText>");
    struct Case {
        bool speed, rpm, zSpeed;
        const char *speedText, *rpmText, *zSpeedText;
    } cases[] = {
        {true, true, true, "4.500000", "25", "12"},
        {false, true, false, "-1.000000", "25", "-1"},
        {true, false, true, "4.500000", "-1", "12"},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        g->MakeCdnSpeedEnable = c.speed;
        g->MakeCdnRpmEnable = c.rpm;
        g->MakeCdnZSpeedEnable = c.zSpeed;
        ASSERT_EQ(0, AddConditionForMilling(kKTWP, n, ("Speeds " + std::to_string(n)).c_str()));
        for (int32_t p = 0; p < 2; ++p) {
            // Speed is stored as a float text, so switched off it reads "-1.000000". The other two
            // are whole numbers and read "-1".
            EXPECT_EQ(Text(n, p, 1), c.speedText);
            EXPECT_EQ(Text(n, p, 6), c.rpmText);
            EXPECT_EQ(Text(n, p, 8), c.zSpeedText);
            EXPECT_EQ(Text(n, p, 5), "1");   // down cut
            EXPECT_EQ(Text(n, p, 54), "4");  // unit D
            EXPECT_EQ(Text(n, p, 0), "16");  // the router
        }
        ++n;
    }
}

TEST_F(MillingConditionTest, ANewConditionGoesBeforeTheOneAtItsIndex) {
    ASSERT_EQ(0, AddConditionItemValue(kKTWP, 0, 0, "Plain"));
    // Index 0 is already taken by "Plain". The new condition is inserted there and the old one
    // moves to index 1, not overwritten.
    ASSERT_EQ(0, AddConditionForMilling(kKTWP, 0, "Routed"));
    char name[256] = {};
    EXPECT_STREQ(GetCutConditionName(kKTWP, 0, name, sizeof name), "Routed");
    EXPECT_STREQ(GetCutConditionName(kKTWP, 1, name, sizeof name), "Plain");
}

}  // namespace
