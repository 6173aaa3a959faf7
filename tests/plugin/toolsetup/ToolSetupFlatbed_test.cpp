// The tool setup dialog on the flat-bed cutter: passes and the scroll bar,
// the tools a unit offers and the rows a tool enables, the divide-cut rule
// beside V-cut tools, the V-cut and divide-cut pictures, the perforation
// line type, and the pass limit.
#include "ToolSetupFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/DefaultTools.h"
#include "core/Preferences.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace tstest;

// Drives the tool setup dialog for one flat-bed model through simulated clicks, popup picks and
// typed values, then checks what the dialog shows and what it stores. Tests that need several
// passes build them in condition 0 before the dialog opens. Run then opens the dialog and performs
// the steps inside it, and stored conditions, globals or preferences are read either there or
// after it closes. Grid ids are computed from a row and one of three pass columns. A unit has to
// be picked before its tool, because the unit decides which tools the popup offers.
class Flatbed : public ToolSetupTest {
  protected:
    // The base SetUp comes first because it starts the plug-in folder that UseModel then reads
    // from. The tests pass the literal 16 to the condition calls, so the loaded model must report
    // that type.
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kKTWCutSeries>");
        ASSERT_EQ(GetCutConditionType(), 16);
    }
    // Condition 0 with exactly n passes.
    void Passes(int32_t n) {
        while (GetRepeatCount(16, 0) < n) ASSERT_EQ(CopyNodeInfo(16, 0, 0, 2), 0);
        while (GetRepeatCount(16, 0) > n) ASSERT_EQ(DeleteCondition(16, 0, GetRepeatCount(16, 0) - 1), 0);
    }
    static std::string Tool(const char* tag) { return English(tag); }
    // Finds the one visible item in an id range: its id, 0 when none is visible, or -1 when
    // several are. The -1 sticks, since it is non-zero and each further visible item sets it
    // again. Comparing with a single id therefore also proves that the other pictures are hidden.
    int Shown(ADMDialogRef d, int32_t first, int32_t last) {
        int shown = 0;
        for (int32_t id = first; id <= last; ++id)
            if (Visible(d, id)) shown = shown ? -1 : id;
        return shown;
    }
};

TEST_F(Flatbed, PassesScrollAndThePassButtonsKeepTheirLimits) {
    Passes(5);
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        for (int c = 1; c <= 3; ++c) EXPECT_TRUE(Visible(d, Value(1, c))) << c;
        EXPECT_TRUE(Visible(d, 166));
        // Five passes in three columns leave 5 - 3 = 2 scroll steps.
        EXPECT_EQ(sADMItem->GetMaxIntValue(Item(d, 166)), 2);
        EXPECT_TRUE(Visible(d, 83));
        EXPECT_FALSE(Visible(d, 84));  // the first pass is never deleted from column 1
        LookAt(d, "tool-setup-flatbed");
        // Passes 3-5, then delete pass 5: the columns show passes 2-4.
        sADMItem->SetIntValue(Item(d, 166), 2);
        // SetIntValue only moves the bar; the click sends the notification the dialog reacts to.
        // Position 2 puts pass 3 in column 1.
        Click(d, 166);
        EXPECT_EQ(ItemText(d, 82), "3");
        EXPECT_TRUE(Visible(d, 84));
        // Item 140 is column 3's delete button, 56 above column 1's item 84. With four passes left
        // the last scroll position is 4 - 3 = 1, so column 1 falls back from pass 3 to pass 2.
        Click(d, 140);
        EXPECT_EQ(GetRepeatCount(16, 0), 4);
        EXPECT_EQ(ItemText(d, 82), "2");
        EXPECT_EQ(ItemText(d, 138), "4");
        Click(d, 175);
    });
    // A condition of 100 passes takes no more.
    Passes(100);
    Run(&index, [&](ADMDialogRef d) {
        // Items 83 and 111 are the same button in columns 1 and 2, whose items lie 28 apart.
        // Neither may raise the count past 100.
        Click(d, 83);
        EXPECT_EQ(GetRepeatCount(16, 0), 100);
        Click(d, 111);
        EXPECT_EQ(GetRepeatCount(16, 0), 100);
        Click(d, 175);
    });
}

TEST_F(Flatbed, ASharedRowIsEditedInPassOneOnlyAndTheVCutOffsetKeepsItsSentinel) {
    Passes(3);
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        // RowOf turns item numbers into grid rows, so the ids follow the current dialog type's
        // layout. It gives -1 for an item that is not there, and Value(-1, 1) would then be 995,
        // outside the grid.
        const int thickness = RowOf(4), unit = RowOf(54), tool = RowOf(0), offset = RowOf(56);
        Type(d, Value(thickness, 1), 7);
        // The thickness typed in pass 1 appears in the other columns too, where it is shown but
        // disabled.
        for (int c = 2; c <= 3; ++c) {
            EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(d, Value(thickness, c))), 7) << c;
            EXPECT_FALSE(Enabled(d, Value(thickness, c))) << c;
        }
        // -1.0 is an ordinary V-cut offset; with its box off the offset is stored as -9.99.
        for (int c = 1; c <= 2; ++c) {
            Pick(d, Value(unit, c), English("<kMediaKTWUnitBText>"));
            Pick(d, Value(tool, c), English("<kMediaKTWToolVCut45Text>"));
        }
        Tick(d, Box(offset, 1), true);
        Type(d, Value(offset, 1), -1);
        // Switching the box off must store the sentinel and not a plausible offset, because -1 is
        // a value the user can really choose.
        Tick(d, Box(offset, 2), false);
        EXPECT_FALSE(Enabled(d, Value(offset, 2)));
        Click(d, 174);
    });
    EXPECT_EQ(Stored(0, 0, 56), "-1.000000");
    EXPECT_EQ(Stored(0, 1, 56), "-9.990000");
    // Only the leading characters are compared, so the number of stored decimals does not matter.
    EXPECT_EQ(Stored(0, 0, 4).substr(0, 3), "7.0");
    // Reopening proves the way back: -9.99 reads as an unticked box, while -1 keeps its box ticked
    // and its value.
    Run(&index, [&](ADMDialogRef d) {
        const int offset = RowOf(56);
        EXPECT_TRUE(sADMItem->GetBooleanValue(Item(d, Box(offset, 1))));
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(d, Value(offset, 1))), -1);
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, Box(offset, 2))));
        Click(d, 175);
    });
}

TEST_F(Flatbed, AUnitOffersItsToolsAndARollerSetsThePressRange) {
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const int unit = RowOf(54), tool = RowOf(0), press = RowOf(2);
        Pick(d, Value(unit, 1), English("<kMediaKTWUnitAText>"));
        EXPECT_EQ(Entries(d, Value(tool, 1)),
                  (std::vector<std::string>{Tool("<kMediaKTToolPenText>"), Tool("<kMediaKTWToolMarkerText>"),
                                            Tool("<kMediaKTWToolSwivelText>")}));
        Pick(d, Value(unit, 1), English("<kMediaKTWUnitBText>"));
        // The unit change also replaces the chosen tool: the popup now shows the tangential
        // cutter, which unit A does not offer.
        EXPECT_EQ(ItemText(d, Value(tool, 1)), Tool("<kMediaKTWToolTangentialText>"));
        EXPECT_EQ(Entries(d, Value(tool, 1)).size(), 17u);
        Tick(d, Box(press, 1), true);
        // 8 lies below the roller's minimum of 16, so picking the roller has to raise the value as
        // well as the limit.
        sADMItem->SetIntValue(Item(d, Value(press, 1)), 8);
        Pick(d, Value(tool, 1), Tool("<kMediaKTWToolRoller26T30Text>"));
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(press, 1))), 16);
        EXPECT_EQ(sADMItem->GetMinIntValue(Item(d, Value(press, 1))), 16);
        // 1000 + 7 * row is column 0 of the Value formula, the row's own label. It has to change
        // with the tool.
        EXPECT_EQ(ItemText(d, 1000 + 7 * press), English("<kMediaPressLevelText>"));
        Pick(d, Value(tool, 1), Tool("<kMediaKTWToolRoller26T15Text>"));
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(press, 1))), 16);
        // For this roller the maximum is 16 as well.
        EXPECT_EQ(sADMItem->GetMaxIntValue(Item(d, Value(press, 1))), 16);
        // The new tool is stored at once, in its stored form.
        EXPECT_EQ(Stored(0, 0, 0), "25");
        EXPECT_EQ(Stored(0, 0, 54), "2");
        // A tangential cutter has no press and a Z position.
        Pick(d, Value(tool, 1), Tool("<kMediaKTWToolTangentialText>"));
        EXPECT_FALSE(Enabled(d, Value(press, 1)));
        EXPECT_TRUE(Enabled(d, Value(RowOf(7), 1)));
        Click(d, 175);
    });
}

TEST_F(Flatbed, AVCutToolInAnotherPassRulesOutTheDivideCut) {
    Passes(2);
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const int unit = RowOf(54), tool = RowOf(0), divide = RowOf(18);
        // Pass 2 needs unit B before the V-cut tool can be picked. Pass 1's divide cut is ticked
        // first so that there is something for the rule to clear.
        Pick(d, Value(unit, 2), English("<kMediaKTWUnitBText>"));
        Tick(d, Box(divide, 1), true);
        EXPECT_TRUE(Enabled(d, Box(divide, 1)));
        Pick(d, Value(tool, 2), Tool("<kMediaKTWToolVCut45Text>"));
        EXPECT_EQ(Stored(0, 1, 0), "17");
        // The rule reaches across columns: a tool chosen in pass 2 both unticks and disables the
        // box in pass 1, and the divide-cut picture goes with it.
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, Box(divide, 1))));
        EXPECT_FALSE(Enabled(d, Box(divide, 1)));
        EXPECT_EQ(Shown(d, 170, 173), 0);
        // Back to a cutter in pass 2 (its own column is left out of the rule).
        Pick(d, Value(tool, 2), Tool("<kMediaKTWToolTangentialText>"));
        EXPECT_TRUE(Enabled(d, Box(divide, 1)));
        Click(d, 175);
    });
}

TEST_F(Flatbed, TheVCutAndDivideCutPicturesFollowTheirSettings) {
    g->Model.Function.LineDivideCut = true;  // the divide-cut pictures serve models that cut both sides
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const int unit = RowOf(54), tool = RowOf(0), type = RowOf(55), z = RowOf(57), divide = RowOf(18);
        Pick(d, Value(unit, 1), English("<kMediaKTWUnitBText>"));
        Pick(d, Value(tool, 1), Tool("<kMediaKTWToolVCut45Text>"));
        Pick(d, Value(type, 1), English("<kMediaVCutDoubleText>"));
        Type(d, Value(z, 1), 0);
        // With the double V-cut, the Z value selects the picture: 0 gives 192 together with item
        // 195, and 0.5 gives 191 without it.
        EXPECT_EQ(Shown(d, 189, 194), 192);
        EXPECT_TRUE(Visible(d, 195));
        Type(d, Value(z, 1), 0.5f);
        EXPECT_EQ(Shown(d, 189, 194), 191);
        EXPECT_FALSE(Visible(d, 195));
        Pick(d, Value(type, 1), English("<kMediaVCutSingleRightText>"));
        EXPECT_EQ(Shown(d, 189, 194), 189);
        // A pen: no V-cut, no picture.
        Pick(d, Value(unit, 1), English("<kMediaKTWUnitAText>"));
        EXPECT_EQ(Shown(d, 189, 194), 0);
        // Divide cut on: the picture of its direction and position.
        Tick(d, Box(divide, 1), true);
        // The direction and position settings sit one and four rows below the divide-cut row, so
        // their ids are derived from it.
        Pick(d, Value(divide + 1, 1), English("<kMediaInToOutText>"));
        Pick(d, Value(divide + 4, 1), English("<kMediaFromStartText>"));
        EXPECT_EQ(Shown(d, 170, 173), 173);
        Tick(d, Box(divide, 1), false);
        EXPECT_EQ(Shown(d, 170, 173), 0);
        Click(d, 175);
    });
}

TEST_F(Flatbed, ALineTypeIsStoredInEveryPassWithItsOwnFlag) {
    Passes(2);
    // Only pass 2 is given Available=1, so the two passes differ in their flag and a save that
    // copied one pass over the other would show.
    ASSERT_EQ(SetConditionItemValue(16, 0, 1, 62, "Available=1,[1][10][0][5.0]"), 0);
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        ASSERT_TRUE(Visible(d, 23));
        std::vector<std::string> types = Entries(d, 23);
        ASSERT_GE(types.size(), 2u);
        int32_t dashDot = -1;
        // Looks for the first perforation entry with line type 2. Its index is then used on the
        // popup's texts, which relies on the popup listing the entries in document order.
        for (int32_t i = 0; i < GetPerfInfoCount(); ++i) {
            DOMElement root = nullptr;
            g->PerfDoc->GetDocumentElement(&root);
            PerfLineParams p;
            GetPerfConditionItem(root, i, &p);
            if (p.lineType == 2 && dashDot < 0) dashDot = i;
        }
        ASSERT_GE(dashDot, 0);
        Pick(d, 23, types[dashDot]);
        EXPECT_TRUE(Visible(d, 25));
        EXPECT_FALSE(Visible(d, 24));
        Click(d, 174);
    });
    // The first 14 characters cover the flag and the line type: both passes take type 2, yet each
    // keeps its own Available value.
    EXPECT_EQ(Stored(0, 0, 62).substr(0, 14), "Available=0,[2");
    EXPECT_EQ(Stored(0, 1, 62).substr(0, 14), "Available=1,[2");
}

TEST_F(Flatbed, TheZPositionAtTheWorkTopIsStoredBelowTheThicknessAndClamped) {
    // The origin is switched before the dialog opens, so that Z is entered relative to the work
    // top and converted with the thickness on saving.
    std::strcpy(g->KTWZOriginType, "<kKTWZOriginWorkRadio>");
    ASSERT_TRUE(IsGlobalValueWorkTopZOrigin());
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const int unit = RowOf(54), tool = RowOf(0), thickness = RowOf(4), zRow = RowOf(7);
        Pick(d, Value(unit, 1), English("<kMediaKTWUnitBText>"));
        Pick(d, Value(tool, 1), Tool("<kMediaKTWToolTangentialText>"));
        Type(d, Value(thickness, 1), 3);
        // Z equals the thickness here, so 3 - 3 = 0 is stored.
        Type(d, Value(zRow, 1), 3);
        Click(d, 174);
    });
    EXPECT_EQ(Stored(0, 0, 7).substr(0, 4), "0.00");
    index = 0;
    Run(&index, [&](ADMDialogRef d) {
        Type(d, Value(RowOf(7), 1), 5);  // 5 - 3 = 2, above the row's 1.5
        Click(d, 174);
    });
    EXPECT_EQ(Stored(0, 0, 7).substr(0, 4), "1.50");
    // The driver records the text of each small dialog and presses OK, so the last entry is the
    // message about the clamped value.
    ASSERT_FALSE(TheDriver().shown.empty());
    EXPECT_NE(TheDriver().shown.back().find(English("<kKTWZPosErrMsg>")), std::string::npos);
}

TEST_F(Flatbed, InJapaneseTheChosenUnitAndToolAreStoredInTheirCodedForm) {
    std::strcpy(g->UILanguage, "JAPANESE");
    std::vector<LanguageEntry> ja;
    ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacJapanese.tfd").c_str(), false, ja,
                               SystemEncodingForLanguage("JAPANESE")),
              0);
    // The table has to be in place before the dialog opens. The picks below use Tag2Msg, so that
    // they match the Japanese popup texts.
    SetLanguageTable(ja);
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const int unit = RowOf(54), tool = RowOf(0);
        Pick(d, Value(unit, 1), Tag2Msg("<kMediaKTWUnitDText>"));
        EXPECT_EQ(Entries(d, Value(tool, 1)).size(), 14u);  // tangential, rollers and V-cut
        Pick(d, Value(tool, 1), Tag2Msg("<kMediaKTWToolRoller60ZText>"));
        LookAt(d, "tool-setup-flatbed-japanese");
        Click(d, 174);
    });
    // The stored codes carry no display text: unit D is 4, and this roller's code is negative.
    EXPECT_EQ(Stored(0, 0, 54), "4");
    EXPECT_EQ(Stored(0, 0, 0), "-35");
}

TEST_F(Flatbed, TheDefaultToolGroupGoesToGlobalsAndThePreferences) {
    // Index -1 opens the dialog with no condition chosen, and the default tool group is then
    // visible.
    int16_t index = -1;
    Run(&index, [&](ADMDialogRef d) {
        ASSERT_TRUE(Visible(d, 14));
        EXPECT_EQ(sADMItem->GetPrecision(Item(d, 14)), 1);  // decimal speed
        // These values are set without notifying the items, so the dialog has to read them when
        // 174 is pressed.
        sADMItem->SetFloatValue(Item(d, 14), 12.5f);
        sADMItem->SetIntValue(Item(d, 17), 90);
        sADMItem->SetFloatValue(Item(d, 20), 0.5f);
        Click(d, 174);
    });
    EXPECT_FLOAT_EQ(GetDefaultKTJToolSpeed(), 12.5f);
    EXPECT_EQ(GetDefaultToolPress(), 90);
    EXPECT_FLOAT_EQ(GetDefaultToolOffset(), 0.5f);
    // Both variables start at 0, so the expected numbers can only come from the preferences and
    // not from the globals checked above.
    float speed = 0;
    int32_t press = 0;
    GetFloatPreference("KTWCutDefaultSpeed", speed);
    GetIntegerPreference("KTWCutDefaultPress", press);
    EXPECT_FLOAT_EQ(speed, 12.5f);
    EXPECT_EQ(press, 90);
}

}  // namespace
