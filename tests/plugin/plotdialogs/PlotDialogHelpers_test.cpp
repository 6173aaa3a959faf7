// Small rules of the plot dialog: the title's file name cut on a character
// boundary, and favourites ordering a separation table.
#include "plotdialogs/PlotDialog.h"
#include "plotdialogs/PlotDialogPresets.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
