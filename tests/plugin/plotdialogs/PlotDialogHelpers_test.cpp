// Small rules of the plot dialog: the title's file name cut on a character
// boundary, favourites ordering a separation table, and settings saved from
// the colour table and applied back.
#include "plotdialogs/PlotDialog.h"
#include "plotdialogs/PlotDialogPresets.h"

#include "conditions/PresetSettings.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/ArtControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(PlotDialogTitle, ALongNameIsCutAfterTheLastWholeCharacter) {
    std::string threeByte;
    for (int i = 0; i < 100; ++i) threeByte += "\xE6\x97\xA5";  // 300 bytes
    EXPECT_EQ(CutFileName(threeByte).size(), 255u);
    EXPECT_EQ(CutFileName(threeByte), threeByte.substr(0, 255));
    const std::string ascii(255, 'a');
    EXPECT_EQ(CutFileName(ascii), ascii);
    std::string mixed = std::string(254, 'b') + "\xC3\xA9" + "tail";  // a two-byte letter across byte 255
    EXPECT_EQ(CutFileName(mixed), std::string(254, 'b'));
    std::string four = std::string(253, 'c') + "\xF0\x9F\x98\x80";
    EXPECT_EQ(CutFileName(four), std::string(253, 'c'));
}

struct Row {
    char name;
    unsigned char on;
};

TEST(PlotDialogFavorites, MatchedEntriesEndTheTableInFavouriteOrder) {
    Row table[] = {{'B', 1}, {'C', 1}, {'A', 0}};
    const char favourites[] = {'A', 'B'};
    MatchFavoritesToTable(table, 3, 2, [&](const Row& r, int f) { return r.name == favourites[f]; });
    EXPECT_EQ(std::string({table[0].name, table[1].name, table[2].name}), "CAB");
    EXPECT_EQ(table[0].on, 0);
    EXPECT_EQ(table[1].on, 1);
    EXPECT_EQ(table[2].on, 1);
    // A favourite without a match changes nothing; a repeated one is placed once.
    Row again[] = {{'X', 1}, {'A', 1}};
    const char twice[] = {'A', 'Q', 'A'};
    MatchFavoritesToTable(again, 2, 3, [&](const Row& r, int f) { return r.name == twice[f]; });
    EXPECT_EQ(std::string({again[0].name, again[1].name}), "XA");
    EXPECT_EQ(again[0].on, 0);
    EXPECT_EQ(again[1].on, 1);
}

// Colours of the other model than the document's (an RGB stroke in a CMYK
// document), gray, spot and both whites must find their own entries again.
TEST(PlotDialogFavorites, ColoursSavedFromTheTableApplyBackToTheSameTable) {
    const std::string none = Tag2Msg("<kNoneMsg>");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"C=0 M=0 Y=0 K=50", none},  // switched off
        {"Gray=50", none},
        {"C=0 M=100 Y=100 K=0", "C=100 M=0 Y=0 K=0"},
        {"R=255 G=204 B=0", "C=0 M=0 Y=0 K=100"},
        {"PANTONE 123 C", "R=0 G=0 B=255"},
        {"C=0 M=0 Y=0 K=0", "R=255 G=204 B=0"},
        {"R=255 G=255 B=255", "R=255 G=204 B=0"},
        {"Gray=0", "PANTONE 123 C"},
    };
    for (uint32_t mode : {kPresetColorCMYK, kPresetColorRGB}) {
        SCOPED_TRACE(mode);
        Globals* saved = g;
        auto globals = std::make_unique<Globals>();
        g = globals.get();
        std::vector<ColorTableFormat> table(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            std::strcpy(table[i].fillTitle, rows[i].first.c_str());
            std::strcpy(table[i].strokeTitle, rows[i].second.c_str());
            table[i].on = i == 0 ? 0 : 1;
        }
        const std::vector<ColorTableFormat> before = table;
        g->ColorTable = table.data();
        g->ColorTableCount = static_cast<int16_t>(table.size());
        g->Separation = 0;
        PresetSet set;
        ASSERT_EQ(SetFavoriteSetFromParams(set, false), 0);
        ASSERT_EQ(set.favorite.color.list.size(), rows.size() - 1);
        EXPECT_EQ(SetPresetValueFavoriteToPlotDialog(set.favorite, false, kFavoriteByColor, mode), 0);
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_STREQ(table[i].fillTitle, before[i].fillTitle) << i;
            EXPECT_STREQ(table[i].strokeTitle, before[i].strokeTitle) << i;
            EXPECT_EQ(table[i].on, before[i].on) << i;
        }
        g->ColorTable = nullptr;
        g = saved;
    }
}

}  // namespace
