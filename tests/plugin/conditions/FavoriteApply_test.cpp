// Favourites applied to the plot dialog's colour and layer tables: matched
// rows take the favourite's condition or tool and move to the end in
// favourite order, the rest keep their order, conditions that do not exist
// fall back to the first one.
#include "ConditionsFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/FavoriteApply.h"
#include "entry/Commands.h"
#include "plot/ArtControl.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class FavoriteApply : public condtest::ConditionsTest {
  protected:
    void SetUp() override {
        condtest::ConditionsTest::SetUp();
        ASSERT_EQ(0, DOMTreeInitialize(0));
        int32_t i = 0;
        for (const char* n : {"Vinyl", "Paper 120g", "Reflective Film"})
            ASSERT_EQ(0, AddConditionItemValue(0, i++, 0, n));
        const char* names[4] = {"A", "B", "C", "D"};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(colours_[k].fillTitle, sizeof colours_[k].fillTitle, "%s", names[k]);
            std::snprintf(colours_[k].strokeTitle, sizeof colours_[k].strokeTitle, "None");
            std::snprintf(layers_[k].title, sizeof layers_[k].title, "%s", names[k]);
            colours_[k].on = layers_[k].on = k % 2;  // B and D on
        }
        g->ColorTable = colours_;
        g->ColorTableCount = 4;
        g->LayerTable = layers_;
        g->LayerTableCount = 4;
        std::strcpy(g->Model.ToolList[0].Name, "<kCT1>");
        g->Separation = 0;
    }
    void TearDown() override {
        g->ColorTable = nullptr;
        g->LayerTable = nullptr;
        for (FavoriteList& l : g->FavoriteLists) l.count = 0;
        condtest::ConditionsTest::TearDown();
    }
    void Favourites(int list, std::vector<std::vector<const char*>> rows) {
        g->FavoriteLists[list].count = static_cast<int64_t>(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            FavoriteSet& f = g->FavoriteLists[list].entries[i];
            f = FavoriteSet{};
            std::snprintf(f.FirstTitle, sizeof f.FirstTitle, "%s", rows[i][0]);
            std::snprintf(f.SecondTitle, sizeof f.SecondTitle, "%s", rows[i][1]);
            std::snprintf(f.Name, sizeof f.Name, "%s", rows[i][2]);
        }
    }
    static const char* Title(const ColorTableFormat& r) { return r.fillTitle; }
    static const char* Title(const LayerTableFormat& r) { return r.title; }
    template <class Row>
    std::vector<std::string> Rows(const Row* t) {
        std::vector<std::string> out;
        for (int k = 0; k < 4; ++k)
            out.push_back(std::string(Title(t[k])) + ":" + t[k].conditionName + ":" + (t[k].on ? "on" : "off"));
        return out;
    }
    ColorTableFormat colours_[4];
    LayerTableFormat layers_[4];
};

TEST_F(FavoriteApply, MatchedColoursMoveToTheEndInFavouriteOrderAndOnlyTheyArePlotted) {
    // C then A; a favourite whose stroke differs matches nothing; a missing
    // condition falls back to the first one.
    Favourites(1, {{"C", "None", "Paper 120g"}, {"B", "Magenta", "Vinyl"}, {"A", "None", "Gone"}});
    g->ColorConditionKind = 0;
    EXPECT_EQ(ApplyFavoriteMedia(0, true), 0);
    EXPECT_EQ(g->ColorConditionKind, 1);
    EXPECT_EQ(Rows(colours_),
              (std::vector<std::string>{"B:Vinyl:off", "D:Vinyl:off", "C:Paper 120g:on", "A:Vinyl:on"}));
}

TEST_F(FavoriteApply, WithoutMarkTheOnFlagsStayAndAFavouriteListedTwiceTakesOneRow) {
    Favourites(3, {{"D", "", "Reflective Film"}, {"A", "", "Paper 120g"}, {"D", "", "Vinyl"}});
    EXPECT_EQ(ApplyFavoriteMedia(1, false), 0);
    EXPECT_EQ(g->LayerConditionKind, 1);
    // The last D placed D at the end; the first D finds no row left to take.
    EXPECT_EQ(Rows(layers_), (std::vector<std::string>{"B:Vinyl:on", "C:Vinyl:off", "A:Paper 120g:off", "D:Vinyl:on"}));
}

TEST_F(FavoriteApply, ToolsGoToTheirTableWithTheModelsFirstToolAsDefault) {
    Favourites(2, {{"B", "", "<kPen>"}});
    EXPECT_EQ(ApplyFavoriteTool(1, true), 0);
    EXPECT_EQ(g->LayerConditionKind, 2);
    EXPECT_EQ(Rows(layers_), (std::vector<std::string>{"A:<kCT1>:off", "C:<kCT1>:off", "D:<kCT1>:off", "B:<kPen>:on"}));
    // Another table number changes nothing.
    EXPECT_EQ(ApplyFavoriteTool(5, true), 0);
    EXPECT_EQ(Rows(colours_)[0], "A::off");
}

}  // namespace
