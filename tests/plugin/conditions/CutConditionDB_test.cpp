// The condition database: the item table, new conditions with their default
// texts, unique names, sorting, the flat pass list, item readers and the
// favourites document.
#include "conditions/CutConditionDB.h"

#include "ConditionsFixture.h"
#include "core/Preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CutConditionDBTest : public condtest::ConditionsTest {
protected:
    void Names(std::initializer_list<const char*> names, int16_t type = 0) {
        ASSERT_EQ(0, DOMTreeInitialize(type));
        int32_t i = 0;
        for (const char* n : names) ASSERT_EQ(0, AddConditionItemValue(type, i++, 0, n));
    }
    std::string Name(int32_t n, int16_t type = 0) {
        char text[256];
        return GetCutConditionName(type, n, text, sizeof text);
    }
    std::string Checked(const std::string& name) {
        char text[256];
        std::strcpy(text, name.c_str());
        last_ = CheckCutConditionName(0, text, 65);
        return text;
    }
    int32_t last_ = 0;
};

TEST_F(CutConditionDBTest, ItemTableRows) {
    struct Expect {
        int16_t row;
        int16_t item;
        const char* element;
        const char* def;
        const char* min;
        const char* max;
        int16_t kind;
    } cases[] = {
        {0, 1, "Speed", "30", "1", "120", kItemInteger},  {4, 1, "Speed", "20", "1", "30", kItemInteger},
        {4, 2, "Press", "100", "10", "350", kItemInteger}, {8, 2, "Press", "100", "10", "450", kItemInteger},
        {14, 2, "Press", "100", "1", "550", kItemInteger}, {3, 20, "Limit", "30", "10", "1000", kItemFloat},
        {7, 1, "Speed", "20", "0.2", "30", kItemFloat},    {7, 2, "Press", "100", "1", "1500", kItemInteger},
        {2, 7, "CuttingDepth", "3", "0", "55", kItemFloat}, {15, 7, "ZPosition", "0", "-56", "1.5", kItemFloat},
        {16, 50, nullptr, nullptr, nullptr, nullptr, 0},    {13, 50, "Speed", "", "", "", kItemFloat},
        {12, 27, "LaserDpi", "500", "", "", kItemText},     {11, 27, nullptr, nullptr, nullptr, nullptr, 0},
    };
    for (const Expect& e : cases) {
        const ConditionItemRecord* r = ConditionItemRow(e.row);
        while (r->item != kConditionItemEnd && r->item != e.item) ++r;
        SCOPED_TRACE(std::to_string(e.row) + "/" + std::to_string(e.item));
        if (!e.element) {
            EXPECT_EQ(kConditionItemEnd, r->item);
            continue;
        }
        ASSERT_EQ(e.item, r->item);
        EXPECT_STREQ(e.element, r->element);
        EXPECT_STREQ(e.def, r->defaultValue);
        EXPECT_STREQ(e.min, r->minimum);
        EXPECT_STREQ(e.max, r->maximum);
        EXPECT_EQ(e.kind, r->kind);
    }
    EXPECT_EQ(eachCondition[0], eachCondition[5]);
    EXPECT_EQ(eachCondition[6], eachCondition[8]);
    EXPECT_EQ(eachCondition[6], eachCondition[9]);
    EXPECT_EQ(nullptr, ConditionItemRow(17));
}

TEST_F(CutConditionDBTest, NewConditionTakesTheDefaults) {
    Names({"Paper"});
    char text[256];
    ASSERT_EQ(0, GetConditionItemValue(0, 0, 0, 3, text));
    EXPECT_STREQ("0.3F", text);
    float offset = 0;
    ASSERT_EQ(0, GetFloatConditionItemValue(0, 0, 0, 3, &offset));
    EXPECT_FLOAT_EQ(0.3f, offset);
    ASSERT_EQ(0, GetConditionItemValue(0, 0, 0, 62, text));
    EXPECT_STREQ("Available=0,[1][10][0][5.0]", text);
    EXPECT_EQ(kDOMNotFoundErr, GetConditionItemValue(0, 0, 0, 10, text));   // not in row 0

    UseType(16, 16, 5);
    Names({"Board"}, 16);
    const struct {
        int16_t item;
        const char* text;
    } ktw[] = {{58, "Available=1,[0][16][45]"},
               {10, "Available=0,[0.0][0.0][0.0][0.0][0.0][0.0][0.0]"},
               {18, "Available=0,[1][30.0][20.0][1][10.0]"},
               {54, "<kMediaKTWUnitAText>"},
               {4, "3"}};
    for (const auto& k : ktw) {
        ASSERT_EQ(0, GetConditionItemValue(16, 0, 0, k.item, text)) << k.item;
        EXPECT_STREQ(k.text, text) << k.item;
    }
    EXPECT_EQ(kDOMNotFoundErr, GetConditionItemValue(16, 0, 0, 11, text));   // inside the theta group
    // The level-1 thickness stands before the first pass.
    DOMElement root = nullptr;
    GetConditionDocument(16)->GetDocumentElement(&root);
    const auto& children = root->children[0]->children;
    EXPECT_EQ("Name", children[0]->value.Tag());
    EXPECT_EQ("Thickness", children[1]->value.Tag());
    EXPECT_EQ("Condition", children[2]->value.Tag());
}

TEST_F(CutConditionDBTest, UniqueNames) {
    Names({"A", "B", "A-1"});
    EXPECT_EQ("A-1-2", Checked("A"));
    EXPECT_EQ(kOverlapedMediaNameErr, last_);
    EXPECT_EQ("C", Checked("C"));
    EXPECT_EQ(0, last_);
    EXPECT_EQ("", Checked(""));
    EXPECT_EQ(kMediaNameErr, last_);
    Names({"X-1", "X"});
    EXPECT_EQ("X-1-2", Checked("X"));
    for (std::size_t length : {64u, 63u}) {
        const std::string longName(length, 'n');
        Names({longName.c_str()});
        EXPECT_EQ(std::string(62, 'n') + "-1", Checked(longName)) << length;
    }
}

TEST_F(CutConditionDBTest, SortCopyDeleteAndPassList) {
    Names({"b", "B", "a"});
    ASSERT_EQ(0, SortCondition(0));
    EXPECT_EQ("B", Name(0));
    EXPECT_EQ("a", Name(1));
    EXPECT_EQ("b", Name(2));

    Names({"Paper", "Film"});
    ASSERT_EQ(0, CopyNodeInfo(0, 0, 0, 1));
    EXPECT_EQ("Paper-1", Name(1));
    EXPECT_EQ("Film", Name(2));
    ASSERT_EQ(0, CopyNodeInfo(0, 0, 0, 2));   // a second pass of Paper
    ASSERT_EQ(0, CopyNodeInfo(0, 2, 0, 2));
    ASSERT_EQ(0, CopyNodeInfo(0, 2, 0, 2));   // Film has three passes
    EXPECT_EQ(2, GetRepeatCount(0, 0));
    EXPECT_EQ(3, GetRepeatCount(0, 2));
    ASSERT_EQ(0, DeleteCondition(0, 1, 0));   // Paper-1 whole
    const struct {
        int32_t entry, n, m;
    } flat[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {4, 1, 2}};
    for (const auto& f : flat) {
        int32_t n = -1, m = -1;
        ASSERT_EQ(0, GetConditionIndexFromEntry(0, f.entry, &n, &m)) << f.entry;
        EXPECT_EQ(f.n, n);
        EXPECT_EQ(f.m, m);
    }
    int32_t n = 0, m = 0;
    EXPECT_EQ(kDOMNotFoundErr, GetConditionIndexFromEntry(0, 5, &n, &m));
    ASSERT_EQ(0, DeleteCondition(0, 1, 1));
    EXPECT_EQ(2, GetRepeatCount(0, 1));
    EXPECT_EQ(1, GetIndexFromCutConditionName(0, "Film"));
    EXPECT_EQ(2, GetIndexFromCutConditionName(0, "None"));   // the count
}

TEST_F(CutConditionDBTest, ReadersKeepOutputsOnTextsThatDoNotParse) {
    UseType(1, 1, 5);
    Names({"K"}, 1);
    SetConditionItemValue(1, 0, 0, 1, "fast");
    int16_t speed = 42;
    EXPECT_EQ(0, GetShortConditionItemValue(1, 0, 0, 1, &speed));
    EXPECT_EQ(42, speed);
    SetConditionItemValue(1, 0, 0, 10, "Available=3,[1.5][2.5]");
    bool on = true;
    float values[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(0, GetThetaConditionItemValue(1, 0, 0, 10, &on, values));
    EXPECT_TRUE(on);   // flag 3 is neither on nor off
    EXPECT_FLOAT_EQ(1.5f, values[0]);
    EXPECT_FLOAT_EQ(2.5f, values[1]);
    EXPECT_FLOAT_EQ(9.0f, values[2]);
    char direction[12] = "", position[12] = "";
    float limit = 0, angle = 0, length = 0;
    EXPECT_EQ(0, GetDivideConditionItemValue(1, 0, 0, 18, &on, direction, &limit, &angle, position, &length));
    EXPECT_FALSE(on);
    EXPECT_STREQ("1", direction);
    EXPECT_FLOAT_EQ(20.0f, angle);
    char tool[32];
    EXPECT_STREQ("1", GetToolName(1, 0, 0, tool, sizeof tool));
    SetDefaultToolName(1, "CT9");
    EXPECT_STREQ("CT9", GetToolName(1, 5, 0, tool, sizeof tool));
    EXPECT_STREQ("500", GetLaserDpi(1, 0, 0, tool, sizeof tool));
}

TEST_F(CutConditionDBTest, Favourites) {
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
    EXPECT_STREQ("", back.SecondTitle);   // layer entries have no second title
    EXPECT_STREQ("Vinyl", back.Name);
    EXPECT_EQ(kDOMNotFoundErr, GetFavorite(3, 1, &back));
}

TEST_F(CutConditionDBTest, LegacyPreferencesBecomeConditions) {
    LegacyMediaRecord records[2] = {};
    std::strcpy(records[0].name, "Old Vinyl");
    std::strcpy(records[0].tool, "CT1");
    records[0].speed = 25;
    records[0].press = 90;
    records[0].offset = 0.25f;
    std::memset(records[1].name, 'z', sizeof records[1].name);   // unterminated
    std::strcpy(records[1].tool, "CT2");
    PutIntegerPreference("VRMediaCount", 2);
    PutBlockPreference("VRMediaData", records, sizeof records);
    ASSERT_EQ(0, ConvertPrefs2DOMTree(0));
    ASSERT_EQ(2, GetCutConditionCount(0));
    EXPECT_EQ("Old Vinyl", Name(0));
    EXPECT_EQ(std::string(64, 'z'), Name(1));   // the whole field, terminated
    char text[256];
    GetTagValue(0, 0, 0, 2, "Speed", text);
    EXPECT_STREQ("25", text);
    GetTagValue(0, 0, 0, 2, "Theta", text);
    EXPECT_STREQ("Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]", text);
    PutIntegerPreference("VRMediaCount", 51);
    EXPECT_EQ(kDOMNotFoundErr, ConvertPrefs2DOMTree(0));
    EXPECT_EQ(nullptr, GetConditionDocument(0));
}

}  // namespace
