// The test plot dialog, opened from the tool setup dialog on the coating
// model: the test's radio buttons enable their own fields and show their
// pattern for the condition's fill direction; OK stores the seven choices.
#include "ToolSetupFixture.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/Units.h"
#include "core/Utilities.h"
#include "plot/TestPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tstest;

constexpr int16_t kItemFillDirection = 35;
constexpr float kMm = static_cast<float>(kPointsPerMillimetre);

class TestPlotDialog : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kDKTSeries>");
    }
    void SetDirection(const char* direction) {
        ASSERT_EQ(SetConditionItemValue(GetCutConditionType(), 0, 0, kItemFillDirection, direction), 0);
    }
    // Opens the test plot of the first condition and runs body inside it.
    void InTestPlot(std::function<void(ADMDialogRef)> body) {
        bool opened = false;
        TheDriver().testPlot = [&](ADMDialogRef d) {
            opened = true;
            body(d);
        };
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            PickCondition(d, 0);
            ASSERT_TRUE(Visible(d, 183));
            ASSERT_TRUE(Enabled(d, 183));
            Click(d, 183);
            Click(d, 175);
        });
        EXPECT_TRUE(opened);
    }
    static int32_t Picture(ADMDialogRef d, int32_t id) { return sADMItem->GetPictureID(Item(d, id)); }
    static bool On(ADMDialogRef d, int32_t id) { return sADMItem->GetBooleanValue(Item(d, id)); }
};

// Each radio button, for each kind of direction: the line test's size and
// pitch, or the fill test's width and height with their pictures, and the
// pattern picture of that test and direction.
TEST_F(TestPlotDialog, TheRadioButtonsEnableTheirFields) {
    const struct {
        const char* name;
        const char* stored;  // "TestPlotType" when the dialog opens
        const char* direction;
        int32_t click;  // 0: none
        bool line;
        int32_t picture;
    } cases[] = {
        {"line opens along x", "<kTestPlotLineTypeRadio>", "0", 0, true, 504},
        {"line opens along y", "<kTestPlotLineTypeRadio>", "1", 0, true, 505},
        {"fill opens along x", "<kTestPlotFillTypeRadio>", "0", 0, false, 506},
        {"fill opens along y", "<kTestPlotFillTypeRadio>", "1", 0, false, 507},
        {"fill clicked", "<kTestPlotLineTypeRadio>", "0", 4, false, 506},
        {"line clicked along y", "<kTestPlotFillTypeRadio>", "1", 3, true, 505},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", c.stored);
        SetDirection(c.direction);
        InTestPlot([&](ADMDialogRef d) {
            if (c.click) Click(d, c.click);
            EXPECT_EQ(On(d, 3), c.line);
            EXPECT_EQ(On(d, 4), !c.line);
            for (int32_t id : {16, 17, 18}) EXPECT_EQ(Enabled(d, id), c.line) << id;
            for (int32_t id : {12, 13, 14, 15}) EXPECT_EQ(Enabled(d, id), !c.line) << id;
            for (int32_t id : {1, 2, 3, 4, 8, 10}) EXPECT_TRUE(Enabled(d, id)) << id;
            EXPECT_EQ(Picture(d, 19), c.picture);
        });
    }
}

// The fields show the stored lengths in millimetres and hold them within the
// model's sheet; OK writes the choice and the six lengths to the preference
// store. The test then runs: here its origin lies off the sheet, and
// declining the caution sends nothing.
TEST_F(TestPlotDialog, OKStoresTheSevenChoices) {
    g->TestPlotOriginH = 5 * kMm;
    g->TestPlotPitch = 30 * kMm;
    const float sheetWidth = g->Model.CutAreaWidth;
    ASSERT_GT(sheetWidth, 100 * kMm);
    host_->queueYesNo(false);
    InTestPlot([&](ADMDialogRef d) {
        EXPECT_EQ(ItemText(d, 8), "5 mm");
        EXPECT_EQ(ItemText(d, 18), "30 mm");
        sADMItem->SetFloatValue(Item(d, 18), 80 * kMm);
        EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, 18)), 50 * kMm, 0.01);
        const float values[][2] = {{8, sheetWidth}, {10, 12 * kMm}, {13, 40 * kMm},
                                   {15, 25 * kMm},  {16, 60 * kMm}, {18, 2.5f * kMm}};
        for (const auto& v : values) sADMItem->SetFloatValue(Item(d, static_cast<int32_t>(v[0])), v[1]);
        Click(d, 3);
        Click(d, 1);
    });
    char type[64] = {};
    GetStringPreference("TestPlotType", type);
    EXPECT_STREQ(type, "<kTestPlotLineTypeRadio>");
    const struct {
        const char* key;
        float expected;
    } stored[] = {{"TestPlotOriginH", sheetWidth}, {"TestPlotOriginV", 12 * kMm}, {"TestPlotWidth", 40 * kMm},
                  {"TestPlotHeight", 25 * kMm},    {"TestPlotSize", 60 * kMm},    {"TestPlotPitch", 2.5f * kMm}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.key);
        float value = -1;
        GetFloatPreference(s.key, value);
        EXPECT_NEAR(value, s.expected, 0.01);
    }
    EXPECT_NEAR(g->TestPlotSize, 60 * kMm, 0.01);
    const std::vector<std::string> alerts = AlertTexts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().find(Tag2Msg("<kOffscaleMsg2>")), std::string::npos) << alerts.back();
}

// As the user sees it, in each language: no raw tag, the pattern drawn.
TEST_F(TestPlotDialog, InEachLanguage) {
    const struct {
        const char* language;
        const char* file;
        const char* suffix;
    } cases[] = {{"ENGLISH", "MacEnglish.tfd", ""}, {"JAPANESE", "MacJapanese.tfd", "-japanese"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::strcpy(g->UILanguage, c.language);
        std::vector<LanguageEntry> table;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / c.file).c_str(), false, table,
                                   SystemEncodingForLanguage(c.language)),
                  0);
        SetLanguageTable(table);
        for (const char* stored : {"<kTestPlotLineTypeRadio>", "<kTestPlotFillTypeRadio>"}) {
            std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", stored);
            const bool line = std::strcmp(stored, "<kTestPlotLineTypeRadio>") == 0;
            InTestPlot([&](ADMDialogRef d) {
                for (int32_t id : {1, 2, 3, 4, 5, 6, 11, 17}) {
                    EXPECT_FALSE(ItemText(d, id).empty()) << id;
                    EXPECT_EQ(ItemText(d, id).find("<k"), std::string::npos) << id;
                }
                EXPECT_EQ(ItemText(d, 4), Tag2Msg("<kTestPlotFillTypeRadio>"));
                LookAt(d, std::string("test-plot-") + (line ? "line" : "fill") + c.suffix);
            });
        }
    }
}

}  // namespace
