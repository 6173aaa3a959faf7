// The menu of cut conditions or tools for one entry, in a real popup menu.
#include "PresetDialogsFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionChoice.h"

namespace {

using namespace presetdlg;

class CutConditionMenu : public PresetDialogsTest {};

// Texts and ids are collected as pairs in menu order, so one comparison checks the order, the
// wording and the numbering together.
std::vector<std::pair<std::string, int32_t>> MenuEntries(ADMListRef list) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
        ADMEntryRef e = sADMList->IndexEntry(list, i);
        char text[256] = {};
        sADMEntry->GetText(e, text, sizeof text);
        out.emplace_back(text, sADMEntry->GetID(e));
    }
    return out;
}

TEST_F(CutConditionMenu, ConditionsOrToolsWithRunningIdsAndAnUnansweredMenuChangesNothing) {
    ASSERT_EQ(0, DOMTreeInitialize(0));
    int32_t i = 0;
    // The index counts up from 0, which puts the two names in the order the menu is expected to
    // show them.
    for (const char* n : {"Vinyl", "Paper 120g"}) ASSERT_EQ(0, AddConditionItemValue(0, i++, 0, n));
    std::strcpy(g->Model.ToolList[0].Name, "<kNoneMsg>");
    std::strcpy(g->Model.ToolList[1].Name, "Pen");
    LayerTableFormat layers[1];
    layers[0].on = 1;
    std::strcpy(layers[0].conditionName, "Paper 120g");
    // The table only borrows this local array; TearDown clears the pointer before the base
    // fixture's own teardown runs.
    g->LayerTable = layers;
    g->LayerTableCount = 1;
    g->Separation = 1;

    using Entries = std::vector<std::pair<std::string, int32_t>>;
    // Kind 1 lists the conditions, kind 2 the tools, and kind 0 adds nothing.
    const struct {
        int16_t kind;
        Entries expected;
    } cases[] = {
        {1, {{"Vinyl", 5}, {"Paper 120g", 6}}},
        {2, {{"None", 5}, {"Pen", 6}}},  // tool tags shown as their texts
        {0, {}},
    };
    for (const auto& c : cases) {
        g->LayerConditionKind = c.kind;
        ADMListRef menu = nullptr;
        ASSERT_EQ(sADMBasic->CreateMenu(&menu), 0);
        // Starting at 5 shows that ids continue from the caller's number. Two entries take 5 and 6
        // and leave next at 7; an empty menu leaves it at 5.
        int32_t next = 5;
        AddCutConditionMenu(menu, next, true, "Paper 120g");
        EXPECT_EQ(MenuEntries(menu), c.expected);
        EXPECT_EQ(next, 5 + static_cast<int32_t>(c.expected.size()));
        sADMBasic->DestroyMenu(menu);
    }
    // Nobody answers the menu in this run: the entry keeps its condition.
    g->LayerConditionKind = 1;
    // The result is 0 and the name stays as it was.
    EXPECT_EQ(SelectCutCondition(0, ADMPoint{10, 10}), 0);
    EXPECT_STREQ(layers[0].conditionName, "Paper 120g");
}

}  // namespace
