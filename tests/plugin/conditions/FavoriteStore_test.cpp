// The favourites document: the four lists, entries added and read back, and
// the answers for a missing list or entry.
#include "conditions/FavoriteStore.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FavoriteStoreTest : public condtest::ConditionsTest {};

TEST_F(FavoriteStoreTest, Favourites) {
    ASSERT_EQ(0, DOMTreeInitialize(kFavoriteDocument));
    FavoriteSet entry{};
    EXPECT_EQ(1, GetFavorite(0, 0, &entry));
    std::strcpy(entry.FirstTitle, "C=0 M=100 Y=0 K=0");
    std::strcpy(entry.SecondTitle, "None & <stroke>");
    std::strcpy(entry.Name, "CT1");
    ASSERT_EQ(0, AddFavorite(0, 0, &entry));
    std::strcpy(entry.FirstTitle, "Layer 1");
    std::strcpy(entry.Name, "Vinyl");
    ASSERT_EQ(0, AddFavorite(3, 0, &entry));
    EXPECT_EQ(1, GetFavoriteCount(0));
    EXPECT_EQ(0, GetFavoriteCount(1));
    FavoriteSet back{};
    ASSERT_EQ(0, GetFavorite(3, 0, &back));
    EXPECT_STREQ("Layer 1", back.FirstTitle);
    EXPECT_STREQ("", back.SecondTitle);  // layer entries have no second title
    EXPECT_STREQ("Vinyl", back.Name);
    EXPECT_EQ(kDOMNotFoundErr, GetFavorite(3, 1, &back));
}

}  // namespace
