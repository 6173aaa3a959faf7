// The condition database: the item table, new conditions with their default
// texts, unique names, sorting, the flat pass list, item readers, texts cut on
// a character boundary and the group items' texts.
#include "conditions/CutConditionDB.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/DefaultTools.h"
#include "core/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The helpers rebuild the document of one type and read names back from it, so a test can call
// Names several times and start from a known list each time.
class CutConditionDBTest : public condtest::ConditionsTest {
  protected:
    // DOMTreeInitialize drops the conditions of the type before the new ones are added in list
    // order, so a name's place in the list is its condition index. A failed ASSERT here leaves the
    // helper, not the calling test.
    void Names(std::initializer_list<const char*> names, int16_t type = 0) {
        ASSERT_EQ(0, DOMTreeInitialize(type));
        int32_t i = 0;
        for (const char* n : names) ASSERT_EQ(0, AddConditionItemValue(type, i++, 0, n));
    }
    std::string Name(int32_t n, int16_t type = 0) {
        char text[256];
        return GetCutConditionName(type, n, text, sizeof text);
    }
    // CheckCutConditionName edits the buffer in place and returns a code, which is kept in last_
    // for the test to look at afterwards. The size 65 is 64 bytes of name plus the terminator.
    // Names are checked against type 0.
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
        {0, 1, "Speed", "30", "1", "120", kItemInteger},    {4, 1, "Speed", "20", "1", "30", kItemInteger},
        {4, 2, "Press", "100", "10", "350", kItemInteger},  {8, 2, "Press", "100", "10", "450", kItemInteger},
        {14, 2, "Press", "100", "1", "550", kItemInteger},  {3, 20, "Limit", "30", "10", "1000", kItemFloat},
        {7, 1, "Speed", "20", "0.2", "30", kItemFloat},     {7, 2, "Press", "100", "1", "1500", kItemInteger},
        {2, 7, "CuttingDepth", "3", "0", "55", kItemFloat}, {15, 7, "ZPosition", "0", "-56", "1.5", kItemFloat},
        {16, 50, nullptr, nullptr, nullptr, nullptr, 0},    {13, 50, "Speed", "", "", "", kItemFloat},
        {12, 27, "LaserDpi", "500", "", "", kItemText},     {11, 27, nullptr, nullptr, nullptr, nullptr, 0},
    };
    // A case whose element is null states that the row lacks the item.
    for (const Expect& e : cases) {
        // A row is a list closed by kConditionItemEnd, so the search stops either on the item or
        // on the end marker. Row 16 without item 50 ends on the marker, which is what the null
        // cases expect.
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
    // Rows 0 and 5 are one and the same list, as are rows 6, 8 and 9, so a change to a shared list
    // reaches all the types that use it.
    EXPECT_EQ(eachCondition[0], eachCondition[5]);
    EXPECT_EQ(eachCondition[6], eachCondition[8]);
    EXPECT_EQ(eachCondition[6], eachCondition[9]);
    // Row 16 is the last one. A number beyond it gives null, so a caller must test the result
    // before walking the row.
    EXPECT_EQ(nullptr, ConditionItemRow(17));
}

TEST_F(CutConditionDBTest, NewConditionTakesTheDefaults) {
    Names({"Paper"});
    char text[256];
    ASSERT_EQ(0, GetConditionItemValue(0, 0, 0, 3, text));
    // The text reader hands out the default as stored, with its trailing F, while the float reader
    // below takes the same text as 0.3.
    EXPECT_STREQ("0.3F", text);
    float offset = 0;
    ASSERT_EQ(0, GetFloatConditionItemValue(0, 0, 0, 3, &offset));
    EXPECT_FLOAT_EQ(0.3f, offset);
    ASSERT_EQ(0, GetConditionItemValue(0, 0, 0, 62, text));
    EXPECT_STREQ("Available=0,[1][10][0][5.0]", text);
    EXPECT_EQ(kDOMNotFoundErr, GetConditionItemValue(0, 0, 0, 10, text));  // not in row 0

    // Type 16 has its own set of defaults. Item 10, which was not found for type 0, has a text
    // here.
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
    EXPECT_EQ(kDOMNotFoundErr, GetConditionItemValue(16, 0, 0, 11, text));  // inside the theta group
    // The level-1 thickness stands before the first pass.
    DOMElement root = nullptr;
    // The root's first child is the condition "Board". Its passes are the Condition elements after
    // Name and Thickness, so for this type pass 0 is child 2 and a pass index cannot be used as a
    // child index.
    GetConditionDocument(16)->GetDocumentElement(&root);
    const auto& children = root->children[0]->children;
    EXPECT_EQ("Name", children[0]->value.Tag());
    EXPECT_EQ("Thickness", children[1]->value.Tag());
    EXPECT_EQ("Condition", children[2]->value.Tag());
}

TEST_F(CutConditionDBTest, UniqueNames) {
    Names({"A", "B", "A-1"});
    // "A" is taken, so "-1" is added; "A-1" is taken too, so "-2" is added to that result. The
    // suffixes pile up, giving "A-1-2" and not "A-2".
    EXPECT_EQ("A-1-2", Checked("A"));
    // The overlap code is returned even though the buffer already holds a usable unique name, so
    // it tells the caller of a changed name.
    EXPECT_EQ(kQVOverlapedMediaNameErr, last_);
    EXPECT_EQ("C", Checked("C"));
    EXPECT_EQ(0, last_);
    // An empty name is reported with its own code and is not replaced.
    EXPECT_EQ("", Checked(""));
    EXPECT_EQ(kQVMediaNameErr, last_);
    // The clash with "X-1" is found although it stands before "X", so the result does not depend
    // on the order of the list.
    Names({"X-1", "X"});
    EXPECT_EQ("X-1-2", Checked("X"));
    // The name may hold 64 bytes. With "-1" a 63-byte name would need 65, so both lengths are
    // first cut to 62 bytes and end up at exactly 64.
    for (std::size_t length : {64u, 63u}) {
        const std::string longName(length, 'n');
        Names({longName.c_str()});
        EXPECT_EQ(std::string(62, 'n') + "-1", Checked(longName)) << length;
    }
}

TEST_F(CutConditionDBTest, SortCopyDeleteAndPassList) {
    Names({"b", "B", "a"});
    // The order follows byte values, not the alphabet: "B" is 0x42, "a" 0x61 and "b" 0x62, so
    // capitals come before small letters.
    ASSERT_EQ(0, SortCondition(0));
    EXPECT_EQ("B", Name(0));
    EXPECT_EQ("a", Name(1));
    EXPECT_EQ("b", Name(2));

    Names({"Paper", "Film"});
    // With 1 as the last argument the whole condition is copied. The copy goes right behind its
    // source under a unique name, which moves "Film" from index 1 to 2. With 2, as below, a pass
    // is added to the same condition instead.
    ASSERT_EQ(0, CopyNodeInfo(0, 0, 0, 1));
    EXPECT_EQ("Paper-1", Name(1));
    EXPECT_EQ("Film", Name(2));
    ASSERT_EQ(0, CopyNodeInfo(0, 0, 0, 2));  // a second pass of Paper
    ASSERT_EQ(0, CopyNodeInfo(0, 2, 0, 2));
    ASSERT_EQ(0, CopyNodeInfo(0, 2, 0, 2));  // Film has three passes
    EXPECT_EQ(2, GetRepeatCount(0, 0));
    EXPECT_EQ(3, GetRepeatCount(0, 2));
    ASSERT_EQ(0, DeleteCondition(0, 1, 0));  // Paper-1 whole
    // The flat list counts passes across conditions. Paper has two passes and Film three, so
    // entries 0 and 1 belong to Paper and 2 to 4 to Film; entry 4 is therefore condition 1, pass
    // 2.
    const struct { int32_t entry, n, m; } flat[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {4, 1, 2}};
    for (const auto& f : flat) {
        int32_t n = -1, m = -1;
        ASSERT_EQ(0, GetConditionIndexFromEntry(0, f.entry, &n, &m)) << f.entry;
        EXPECT_EQ(f.n, n);
        EXPECT_EQ(f.m, m);
    }
    int32_t n = 0, m = 0;
    // Two and three passes make five entries, so 5 is the first number past the end.
    EXPECT_EQ(kDOMNotFoundErr, GetConditionIndexFromEntry(0, 5, &n, &m));
    // Here the last argument is 1, and one pass goes while the condition stays: Film drops from
    // three passes to two.
    ASSERT_EQ(0, DeleteCondition(0, 1, 1));
    EXPECT_EQ(2, GetRepeatCount(0, 1));
    EXPECT_EQ(1, GetIndexFromCutConditionName(0, "Film"));
    // A missing name gives no negative value or error code. The caller must compare the result
    // with the condition count before using it as an index.
    EXPECT_EQ(2, GetIndexFromCutConditionName(0, "None"));  // the count
}

// The readers return 0 when the item exists, even if its text cannot be parsed, and leave the
// output as it was. A caller must therefore set its outputs to sensible values beforehand; the
// tests use odd ones such as 42 and 9 to make an untouched output visible.
TEST_F(CutConditionDBTest, ReadersKeepOutputsOnTextsThatDoNotParse) {
    UseType(1, 1, 5);
    Names({"K"}, 1);
    SetConditionItemValue(1, 0, 0, 1, "fast");
    int16_t speed = 42;
    EXPECT_EQ(0, GetShortConditionItemValue(1, 0, 0, 1, &speed));
    EXPECT_EQ(42, speed);
    // Two bracketed values for a group with more bands: the first two outputs are filled and the
    // third keeps its 9.
    SetConditionItemValue(1, 0, 0, 10, "Available=3,[1.5][2.5]");
    bool on = true;
    float values[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(0, GetThetaConditionItemValue(1, 0, 0, 10, &on, values));
    EXPECT_TRUE(on);  // flag 3 is neither on nor off
    EXPECT_FLOAT_EQ(1.5f, values[0]);
    EXPECT_FLOAT_EQ(2.5f, values[1]);
    EXPECT_FLOAT_EQ(9.0f, values[2]);
    char direction[12] = "", position[12] = "";
    float limit = 0, angle = 0, length = 0;
    // The flag is still true from the read above, so the false below shows that the default divide
    // text, with flag 0, was really parsed.
    EXPECT_EQ(0, GetDivideConditionItemValue(1, 0, 0, 18, &on, direction, &limit, &angle, position, &length));
    EXPECT_FALSE(on);
    EXPECT_STREQ("1", direction);
    EXPECT_FLOAT_EQ(20.0f, angle);
    char tool[32];
    EXPECT_STREQ("1", GetToolName(1, 0, 0, tool, sizeof tool));
    // Condition 5 does not exist, since the document holds one condition, so GetToolName falls
    // back to the default tool name of the type.
    SetDefaultToolName(1, "CT9");
    EXPECT_STREQ("CT9", GetToolName(1, 5, 0, tool, sizeof tool));
    EXPECT_STREQ("500", GetLaserDpi(1, 0, 0, tool, sizeof tool));
}

// Document texts are in the system encoding of the UI language; every copy
// into a caller's buffer is cut before a double-byte character it would split.
TEST_F(CutConditionDBTest, TextsAreCutOnACharacterBoundary) {
    // The size counts the terminator. Size 4 leaves three bytes, and of "AB" plus a two-byte
    // character the third would be a lone lead byte, so the result is "AB"; size 5 takes the whole
    // text. In the case of 0x88 0x9F twice, the trail byte 0x9F could itself start a character, so
    // the boundary is found only by stepping through the text from its start.
    const struct {
        const char* name;
        const char* language;
        const char* text;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"CP932 character across the cut", "JAPANESE", "AB\x82\xA0", 4, "AB"},
        {"CP932 character just fits", "JAPANESE", "AB\x82\xA0", 5, "AB\x82\xA0"},
        {"CP932 half-width kana are one byte", "JAPANESE", "AB\xB1\xB2", 4, "AB\xB1"},
        {"CP932 trail byte in the lead range", "JAPANESE", "\x88\x9F\x88\x9F", 4, "\x88\x9F"},
        {"EUC-CN character across the cut", "SIMPLIFIEDCHINESE", "A\xC4\xE3\xBA\xC3", 5, "A\xC4\xE3"},
        {"Big5 character across the cut", "TRADITIONALCHINESE", "\xA4\xA4\xA4\xE5", 3, "\xA4\xA4"},
        {"Mac Roman cuts between any bytes", "ENGLISH", "AB\x8A\x8B", 4, "AB\x8A"},
        {"Mac Cyrillic cuts between any bytes", "RUSSIAN", "\x8F\x80\x8E", 3, "\x8F\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The language decides which bytes count as double-byte characters, so it is set before
        // the texts are stored and read.
        std::strcpy(g->UILanguage, c.language);
        Names({"x"});
        ASSERT_EQ(0, SetCutConditionName(0, 0, c.text));
        // The same text goes into the Tool tag, so that GetToolName and GetTagValue are put to the
        // same test as the name readers.
        ASSERT_EQ(0, SetTagValue(0, 0, 0, 2, "Tool", c.text));
        char buffer[32];
        // Filling the buffer with '#' removes both the previous result and any zero byte, so a
        // reader passes only if it writes its own text and terminator.
        const auto fresh = [&buffer] {
            std::memset(buffer, '#', sizeof buffer);
            return buffer;
        };
        const int size = static_cast<int>(c.size);
        EXPECT_STREQ(c.expected, GetCutConditionName(0, 0, fresh(), size));
        EXPECT_STREQ(c.expected, GetToolName(0, 0, 0, fresh(), size));
        EXPECT_EQ(0, GetConditionItemValue(0, 0, 0, 0, fresh(), c.size));
        EXPECT_STREQ(c.expected, buffer);
        EXPECT_EQ(0, GetCharConditionItemValue(0, 0, 0, 0, fresh(), c.size));
        EXPECT_STREQ(c.expected, buffer);
        EXPECT_EQ(0, GetTagValue(0, 0, 0, 2, "Tool", fresh(), c.size));
        EXPECT_STREQ(c.expected, buffer);
    }
}

// Each group kind's text read by its reader gives the values that, printed
// with the same kind's format, give the text back byte for byte.
TEST_F(CutConditionDBTest, GroupItemTextsReadBackToTheSameBytes) {
    g->Model.Function.LineDivideCut = true;
    // The values list is the expected reading, with the flag first. Theta has six bands for type 1
    // and seven for type 16, which is why the type takes part in choosing the format.
    const struct {
        const char* name;
        int16_t type;
        int16_t item;
        int16_t kind;
        const char* text;
        std::vector<double> values;  // the flag, then the bracketed values
    } cases[] = {
        {"theta, six bands",
         1,
         10,
         kItemThetaGroup,
         "Available=1,[0.5][1.0][-0.4][0.3][0.2][0.1]",
         {1, 0.5, 1.0, -0.4, 0.3, 0.2, 0.1}},
        {"theta, seven bands of type 16",
         16,
         10,
         kItemThetaGroup,
         "Available=0,[0.5][1.0][0.4][0.4][0.2][0.1][-9.8]",
         {0, 0.5, 1.0, 0.4, 0.4, 0.2, 0.1, -9.8}},
        {"divide", 1, 18, kItemDivideGroup, "Available=1,[2][30.0][45.5][1][12.5]", {1, 2, 30.0, 45.5, 1, 12.5}},
        {"flute", 16, 58, kItemFluteGroup, "Available=1,[-0.5][150][45]", {1, -0.5, 150, 45}},
        {"perforation", 1, 62, kItemPerfGroup, "Available=1,[2][10][3][5.5]", {1, 2, 10, 3, 5.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(c.type, c.type, 5);
        Names({"G"}, c.type);
        ASSERT_EQ(0, SetConditionItemValue(c.type, 0, 0, c.item, c.text));
        const GroupItemFormat* format = GroupItemFormatOf(c.kind, c.type);
        ASSERT_NE(nullptr, format);
        const std::vector<double>& v = c.values;
        std::vector<double> read;
        std::string written;
        switch (c.kind) {
            case kItemThetaGroup: {
                bool on = false;
                float t[7] = {};
                ASSERT_EQ(0, GetThetaConditionItemValue(c.type, 0, 0, c.item, &on, t));
                read.push_back(on ? 1 : 0);
                // The number of bands is taken from the expected list: six for type 1, so the
                // unused seventh element is left out of the comparison.
                read.insert(read.end(), t, t + (v.size() - 1));
                // All seven bands are passed for either type; the six-band format leaves the last
                // one unused.
                written = ConditionFormat(format->print, on ? 1 : 0, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
                break;
            }
            case kItemDivideGroup: {
                bool on = false;
                char direction[12] = "", position[12] = "";
                float limit = 0, angle = 0, length = 0;
                ASSERT_EQ(0, GetDivideConditionItemValue(c.type, 0, 0, c.item, &on, direction, &limit, &angle, position,
                                                         &length));
                // Direction and position come back as texts and are turned into numbers just for
                // the comparison; the print format below takes them as texts. std::stod throws if
                // the reader left them empty.
                read = {on ? 1.0 : 0.0, std::stod(direction), limit, angle, std::stod(position), length};
                written = ConditionFormat(format->print, on ? 1 : 0, direction, limit, angle, position, length);
                break;
            }
            case kItemFluteGroup: {
                uint8_t on = 0;
                float z = 0;
                int16_t press = 0, angle = 0;
                ASSERT_EQ(0, GetFluteConditionItemValue(c.type, 0, 0, c.item, &on, &z, &press, &angle));
                // The casts are required, because list initialisation does not allow a run-time
                // integer to become a double implicitly. The float needs none.
                read = {static_cast<double>(on), z, static_cast<double>(press), static_cast<double>(angle)};
                // The flute is written from texts: the table's defaults.
                written =
                    ConditionFormat(format->print, ConditionFormat("%d", on).c_str(), ConditionFormat("%g", z).c_str(),
                                    ConditionFormat("%d", press).c_str(), ConditionFormat("%d", angle).c_str());
                break;
            }
            case kItemPerfGroup: {
                uint8_t on = 0;
                int16_t lineType = 0;
                float a = 0, b = 0, spacing = 0;
                ASSERT_EQ(0, GetPerfCutConditionItemValue(c.type, 0, 0, c.item, &on, &lineType, &a, &b, &spacing));
                read = {static_cast<double>(on), static_cast<double>(lineType), a, b, spacing};
                written = ConditionFormat(format->print, static_cast<int>(on), lineType, a, b, spacing);
                break;
            }
        }
        // The loop below indexes both lists by the length of the expected one, so differing
        // lengths must end the test first.
        ASSERT_EQ(v.size(), read.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_FLOAT_EQ(static_cast<float>(v[i]), static_cast<float>(read[i])) << i;
        // The comparison is by content, since one side is a std::string. It also catches changes
        // that the numbers hide, such as "1" written for "1.0".
        EXPECT_EQ(c.text, written);
    }
    // Plain kinds have no group format, so callers get null for them.
    EXPECT_EQ(nullptr, GroupItemFormatOf(kItemFloat, 0));
}

// A condition written from a legacy record reads back through the same kinds.
TEST_F(CutConditionDBTest, ConditionFromARecordReadsBack) {
    g->Model.Function.LineDivideCut = true;
    for (int16_t type : {1, 16}) {
        SCOPED_TRACE(type);
        UseType(type, type, 5);
        ASSERT_EQ(0, DOMTreeInitialize(type));
        MediaSet media{};
        std::strcpy(media.name, "Record");
        std::strcpy(media.tool, "CT2");
        media.thetaOn = 1;
        // The seventh band is given for both types, but type 1 writes only the first six, so 2.5
        // appears in the text of type 16 alone.
        const float theta[7] = {0.5f, 1.0f, -0.4f, 0.3f, 0.2f, 0.1f, 2.5f};
        std::copy(theta, theta + 7, media.theta);
        media.divideOn = 1;
        std::strcpy(media.divideDirection, "2");
        media.divideLimit = 40.0f;
        media.divideAngle = 25.5f;
        std::strcpy(media.dividePosition, "1");
        media.divideLength = 7.5f;
        // The record fields are turned into the tag texts of the first pass, which are checked
        // first as text and then through the readers.
        ASSERT_EQ(0, AddCondition(type, 0, 0, &media));
        char text[256];
        GetTagValue(type, 0, 0, 2, "Theta", text);
        EXPECT_STREQ(type == 16 ? "Available=1,[0.5][1.0][-0.4][0.3][0.2][0.1][2.5]"
                                : "Available=1,[0.5][1.0][-0.4][0.3][0.2][0.1]",
                     text);
        GetTagValue(type, 0, 0, 2, "DivideCut", text);
        EXPECT_STREQ("Available=1,[2][40.0][25.5][1][7.5]", text);
        bool on = false;
        float back[7] = {};
        ASSERT_EQ(0, GetThetaConditionItemValue(type, 0, 0, 10, &on, back));
        EXPECT_TRUE(on);
        for (int i = 0; i < (type == 16 ? 7 : 6); ++i) EXPECT_FLOAT_EQ(theta[i], back[i]) << i;
        char direction[12] = "", position[12] = "";
        float limit = 0, angle = 0, length = 0;
        // The theta read left the flag true. Without clearing it, a divide reader that did not
        // touch the flag would pass unnoticed.
        on = false;
        ASSERT_EQ(0, GetDivideConditionItemValue(type, 0, 0, 18, &on, direction, &limit, &angle, position, &length));
        EXPECT_TRUE(on);
        EXPECT_STREQ("2", direction);
        EXPECT_FLOAT_EQ(40.0f, limit);
        EXPECT_FLOAT_EQ(25.5f, angle);
        EXPECT_STREQ("1", position);
        EXPECT_FLOAT_EQ(7.5f, length);
    }
}

TEST_F(CutConditionDBTest, LegacyPreferencesBecomeConditions) {
    LegacyMediaRecord records[2] = {};
    std::strcpy(records[0].name, "Old Vinyl");
    std::strcpy(records[0].tool, "CT1");
    records[0].speed = 25;
    records[0].press = 90;
    records[0].offset = 0.25f;
    // Fills the field to its last byte, so the conversion cannot rely on finding a terminator and
    // must stop at the field size.
    std::memset(records[1].name, 'z', sizeof records[1].name);  // unterminated
    std::strcpy(records[1].tool, "CT2");
    // The records are stored as two preferences, a count and one raw block. Both are needed, and
    // the count says how many records to take from the block.
    PutIntegerPreference("VRMediaCount", 2);
    PutBlockPreference("VRMediaData", records, sizeof records);
    ASSERT_EQ(0, ConvertPrefs2DOMTree(0));
    ASSERT_EQ(2, GetCutConditionCount(0));
    EXPECT_EQ("Old Vinyl", Name(0));
    EXPECT_EQ(std::string(64, 'z'), Name(1));  // the whole field, terminated
    char text[256];
    GetTagValue(0, 0, 0, 2, "Speed", text);
    EXPECT_STREQ("25", text);
    // The theta fields of the zeroed record become a full text with flag 0 and six zero bands; the
    // tag is not left out.
    GetTagValue(0, 0, 0, 2, "Theta", text);
    EXPECT_STREQ("Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]", text);
    // A count of 51 is refused as a whole even though the block still holds two good records. The
    // conditions from the first conversion are gone afterwards too, so a caller must be ready for
    // a null document.
    PutIntegerPreference("VRMediaCount", 51);
    EXPECT_EQ(kDOMNotFoundErr, ConvertPrefs2DOMTree(0));
    EXPECT_EQ(nullptr, GetConditionDocument(0));
}

}  // namespace
