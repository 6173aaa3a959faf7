// The per-entry cut condition of the colour and layer tables: the table in
// force, setting and resetting, and the checks before plotting.
#include "ConditionsFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionChoice.h"
#include "plot/ArtControl.h"

#include <string>
#include <vector>

namespace {

// Points the global layer and colour tables at three-entry arrays inside the fixture, all selected
// for output. Type 0 gets two conditions and the model two tools, so that a name can be a
// condition, a tool or neither.
class CutConditionChoice : public condtest::ConditionsTest {
  protected:
    void SetUp() override {
        condtest::ConditionsTest::SetUp();
        ASSERT_EQ(0, DOMTreeInitialize(0));
        int32_t i = 0;
        // The running index fixes the order: "Vinyl" lands at 0 and is therefore the first
        // condition that a reset picks.
        for (const char* n : {"Vinyl", "Paper 120g"}) ASSERT_EQ(0, AddConditionItemValue(0, i++, 0, n));
        for (int i = 0; i < 3; ++i) {
            std::snprintf(layers_[i].title, sizeof layers_[i].title, "Layer %d", i);
            layers_[i].on = 1;
            colours_[i].on = 1;
        }
        g->LayerTable = layers_;
        g->LayerTableCount = 3;
        g->ColorTable = colours_;
        g->ColorTableCount = 3;
        std::strcpy(g->Model.ToolList[0].Name, "<kCT1>");
        std::strcpy(g->Model.ToolList[1].Name, "<kPen>");
    }
    // The table pointers are cleared first, since the base TearDown puts the old g back and the
    // arrays die with the fixture.
    void TearDown() override {
        g->LayerTable = nullptr;
        g->ColorTable = nullptr;
        condtest::ConditionsTest::TearDown();
    }
    // Separation 1 puts the layer table in force, 0 the colour table and 2 neither. Kind 1 means
    // condition names, 2 tool names and 0 no names. Both kinds are set together, so a test need
    // not care which table is read.
    void Use(int32_t separation, int16_t kind) {
        g->Separation = separation;
        g->ColorConditionKind = g->LayerConditionKind = kind;
    }
    std::vector<std::string> Names(LayerTableFormat* t) {
        return {t[0].conditionName, t[1].conditionName, t[2].conditionName};
    }
    std::vector<std::string> Names(ColorTableFormat* t) {
        return {t[0].conditionName, t[1].conditionName, t[2].conditionName};
    }
    LayerTableFormat layers_[3];
    ColorTableFormat colours_[3];
};

TEST_F(CutConditionChoice, NamesGoToTheTableInForceOnly) {
    Use(1, 1);
    SetCutConditionName(1, "Vinyl");
    EXPECT_STREQ(GetCutConditionName(1), "Vinyl");
    // Index 3 is one past the last of the three entries and gives null, not an empty string.
    EXPECT_EQ(GetCutConditionName(3), nullptr);
    EXPECT_EQ(Names(colours_), (std::vector<std::string>{"", "", ""}));
    Use(0, 1);
    SetCutConditionAll("Paper 120g");
    EXPECT_EQ(Names(colours_), (std::vector<std::string>(3, "Paper 120g")));
    EXPECT_EQ(Names(layers_), (std::vector<std::string>{"", "Vinyl", ""}));
    // The tile list has no per-entry names.
    Use(2, 1);
    EXPECT_EQ(GetCutConditionName(0), nullptr);
    // With no table in force the call must leave the colour names from the step before untouched.
    SetCutConditionAll("Vinyl");
    EXPECT_EQ(Names(colours_), (std::vector<std::string>(3, "Paper 120g")));
    // Names are kept to 64 bytes.
    Use(1, 1);
    SetCutConditionName(0, std::string(100, 'n').c_str());
    EXPECT_EQ(std::string(GetCutConditionName(0)).size(), 64u);
}

TEST_F(CutConditionChoice, ResetGivesTheFirstConditionTheFirstToolOrNothing) {
    Use(1, 1);
    ResetCutConditionAll();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>(3, "Vinyl")));
    Use(1, 2);
    // In tool mode the name comes from ToolList[0], not from the condition document.
    ResetCutConditionAll();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>(3, "<kCT1>")));
    Use(1, 0);
    ResetCutConditionAll();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>(3, "")));
    // A type without conditions resets to the empty name.
    Use(1, 1);
    ASSERT_EQ(0, DOMTreeInitialize(0));
    // The names are already empty after the kind 0 reset, so "x" is written first to show that the
    // next reset really clears them.
    SetCutConditionAll("x");
    ResetCutConditionAll();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>(3, "")));
}

TEST_F(CutConditionChoice, ChecksBeforePlotting) {
    Use(1, 1);
    SetCutConditionAll("Vinyl");
    // Entry 1 names no existing condition, and entry 2 names a tool, which does not count as a
    // condition. Both are emptied below while "Vinyl" stays.
    SetCutConditionName(1, "Deleted meanwhile");
    SetCutConditionName(2, "<kPen>");
    CheckCutConditionExist();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>{"Vinyl", "", ""}));
    EXPECT_FALSE(CheckCutConditionSelect());
    // Only entries selected for output need a condition.
    layers_[1].on = layers_[2].on = 0;
    EXPECT_TRUE(CheckCutConditionSelect());
    // One selected entry without a name is enough to refuse, although entry 0 has "Vinyl" and
    // entry 2 stays off.
    layers_[1].on = 1;
    EXPECT_FALSE(CheckCutConditionSelect());
    // Tool mode: always true, and tool names that are no condition names are emptied.
    Use(1, 2);
    SetCutConditionAll("<kPen>");
    EXPECT_TRUE(CheckCutConditionSelect());
    CheckCutConditionExist();
    EXPECT_EQ(Names(layers_), (std::vector<std::string>(3, "")));
    EXPECT_TRUE(CheckCutConditionSelect());
    // Another list kind is never refused.
    Use(2, 1);
    // Layers 0 and 1 are still selected with empty names, which would be refused under Use(1, 1).
    EXPECT_TRUE(CheckCutConditionSelect());
}

}  // namespace
