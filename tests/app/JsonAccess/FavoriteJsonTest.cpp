// The favourites file: four optional groups, one-based colour mode per group.
#include <gtest/gtest.h>

#include <fstream>

#include "JsonAccess/FavoriteJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::FavoriteJson;

namespace {

// Writes the text to one fixed file name in dir and reads it back by path, so the tests go through
// the real file reading. The stream is a temporary that closes at the end of its statement, so the
// bytes are on disk before ReadFromJson opens the file. A refused text comes back as an empty
// pointer.
std::shared_ptr<FavoriteJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "Favorite.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return FavoriteJson::ReadFromJson(path);
}

TEST(FavoriteJson, ReadsThePlugInsFile) {
    trvtest::TempHome home;
    auto file = FavoriteJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/handover/Favorite.json");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ColorTool && file->ColorCondition && file->LayerTool && file->LayerCondition);
    EXPECT_EQ(file->ColorTool->ColorMode, Common::ColorMode::RGB);
    EXPECT_EQ(file->ColorCondition->ColorMode, Common::ColorMode::CMYK);
    ASSERT_EQ(file->ColorTool->FavoriteList->size(), 2u);
    const auto& first = (*file->ColorTool->FavoriteList)[0];
    EXPECT_EQ(first->Tool, "<kTool-Cutter>");
    EXPECT_EQ(first->Condition, "");  // the plug-in writes one name only
    EXPECT_TRUE(first->StrokeColor->NoneColor);
    const auto& byCondition = (*file->ColorCondition->FavoriteList)[0];
    EXPECT_EQ(byCondition->Condition, "Vinyl");
    EXPECT_EQ(byCondition->Tool, "");
    EXPECT_DOUBLE_EQ(byCondition->FillColor->ColorC, 30.000001192092896);
    std::vector<std::string> layers;
    for (const auto& entry : *file->LayerTool->FavoriteList) layers.push_back(*entry->LayerName);
    // Repeated and empty layer names both stay in the list, in file order.
    EXPECT_EQ(layers, (std::vector<std::string>{"A", "", "A"}));
    EXPECT_EQ((*file->LayerCondition->FavoriteList)[0]->LayerName, "Kiss cut");
}

TEST(FavoriteJson, GroupsAndNulls) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    auto onlyLayers = readText(dir, R"({"caution": 0, "layerTool": {"favoriteList": [{"layerName": "A",
        "layerId": "L1", "tool": "T"}]}, "schemaVersion": "1.00"})");
    ASSERT_TRUE(onlyLayers);
    // A group whose key is not in the file stays an empty pointer, so a reader must test a group
    // before using it.
    EXPECT_FALSE(onlyLayers->ColorTool);
    EXPECT_FALSE(onlyLayers->ColorCondition);
    EXPECT_FALSE(onlyLayers->LayerCondition);
    EXPECT_EQ((*onlyLayers->LayerTool->FavoriteList)[0]->Tool, "T");

    auto nullColour = readText(dir, R"({"colorTool": {"favoriteList": [{"fillColor": null, "tool": "T"}, null]}})");
    ASSERT_TRUE(nullColour);
    // A null colour leaves its entry in place without a colour, while a null entry keeps its
    // position as an empty pointer. The list therefore still has index 1.
    EXPECT_FALSE((*nullColour->ColorTool->FavoriteList)[0]->FillColor);
    EXPECT_FALSE((*nullColour->ColorTool->FavoriteList)[1]);
    // This group has no colorMode key, so the mode is the member's default.
    EXPECT_EQ(nullColour->ColorTool->ColorMode, Common::ColorMode::CMYK);

    auto caution = readText(dir, R"({"caution": 1})");
    ASSERT_TRUE(caution);
    EXPECT_EQ(caution->Caution, Common::CautionType::ColorModeMixed);

    // One value of the wrong kind, even deep inside a list entry, costs the whole file: no partly
    // filled object is returned.
    EXPECT_FALSE(readText(dir, R"({"colorTool": {"colorMode": 1.5}})"));
    EXPECT_FALSE(readText(dir, R"({"caution": "0"})"));
    EXPECT_FALSE(readText(dir, R"({"layerTool": {"favoriteList": [{"layerName": 1}]}})"));
    // Keys are matched with their case, so this one is skipped as unknown and its colour mode is
    // not applied.
    auto caseDiffers = readText(dir, R"({"ColorTool": {"colorMode": 2}})");
    ASSERT_TRUE(caseDiffers);
    EXPECT_FALSE(caseDiffers->ColorTool);
}

}  // namespace
