// Reference maps: entries, the two orders, traces, roles, and arts that die.
#include "GeoTestSupport.h"

#include <string>

namespace {
using geotest::Code;
using geotest::Corner;

class RefMaps : public geotest::GeoDocTest {
  protected:
    int16_t NewMap() {
        int16_t map = -1;
        EXPECT_EQ(ZrGiCreateRefMapTable(&map), 0u);
        return map;
    }
    // The end of the order shows only in the key staying empty, since a position past the last
    // entry leaves both buffers alone. They must therefore be emptied on each turn. A key too long
    // for its buffer would also look like the end.
    std::vector<std::string> CutOrder(int16_t map) {
        std::vector<std::string> keys;
        for (int16_t i = 0;; ++i) {
            char key[32] = "";
            char text[32] = "";
            ZrGiGetInfoAtCutOrder(map, i, key, sizeof key, text, sizeof text);
            if (key[0] == 0) return keys;
            keys.push_back(key);
        }
    }
};

struct Seen {
    std::vector<void*> arts;
};
// Returning 0 lets the trace go on, so the list shows every art the trace offers, in order.
uint64_t Collect(void* data, void* art) {
    static_cast<Seen*>(data)->arts.push_back(art);
    return 0;
}

TEST_F(RefMaps, OrdersAndKeyOrder) {
    int16_t map = NewMap();
    void* a = MakePath({Corner(0, 0)});
    for (const char* key : {"b", "a", "c"}) ASSERT_EQ(ZrGiAddRefMapData(map, key, 7, a), 0u);
    // A new key goes to the front of the cut order: adding b, a, c gives c, a, b.
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"c", "a", "b"}));

    struct Move {
        // The key is taken out first and the position counts in what remains. Moving b to 1 in c,
        // a, b leaves c, a and gives c, b, a. Positions outside the list are clamped, so 9 means
        // the end and -4 the front.
        int32_t position;
        std::vector<std::string> expected;
    } moves[] = {{0, {"b", "c", "a"}}, {1, {"c", "b", "a"}}, {9, {"c", "a", "b"}}, {-4, {"b", "c", "a"}}};
    for (const Move& m : moves) {
        // Puts the default order back, so the moves do not build on each other. The call takes no
        // map number.
        ZrGiInitializeCutOrder();
        ASSERT_EQ(CutOrder(map), (std::vector<std::string>{"c", "a", "b"}));
        EXPECT_EQ(ZrGiChangeCutOrder(map, "b", m.position), 0);
        EXPECT_EQ(CutOrder(map), m.expected) << m.position;
    }
    ZrGiInitializeCutOrder();
    EXPECT_EQ(ZrGiChangeCutOrder(map, "zz", 0), -1);
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"c", "a", "b"}));
    // The result tells the state after the call: 1 when the order is now reversed, 0 when it is
    // back.
    EXPECT_EQ(ZrGiReverseRefMapCurOrder(map), 1);
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(ZrGiReverseRefMapCurOrder(map), 0);
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(RefMaps, SameKeyTwiceKeepsFirstFlagAndListsNewestFirst) {
    int16_t map = NewMap();
    void* a = MakePath({Corner(0, 0)});
    void* b = MakePath({Corner(1, 0)});
    ZrGiAddRefMapData(map, "k", 7, a);
    // The key exists already, so only the art is added; the flag 3 is dropped and 7 stays.
    ZrGiAddRefMapData(map, "k", 3, b);
    uint8_t flag = 0;
    EXPECT_EQ(ZrGiFindRefMapInfo(map, "k", &flag), 0u);
    EXPECT_EQ(flag, 7);
    // A missing key is no error. It shows only in the flag, which is written as 0.
    EXPECT_EQ(ZrGiFindRefMapInfo(map, "absent", &flag), 0u);
    EXPECT_EQ(flag, 0);
    // Keys are counted, not arts: two arts under k still give 1.
    EXPECT_EQ(ZrGiGetRefMapArtCount(map), 1);
    Seen seen;
    EXPECT_EQ(ZrGiRefMapTablePathTrace(map, 0, &seen, Collect), 0u);
    EXPECT_EQ(seen.arts, (std::vector<void*>{b, a}));
    Seen uniq;
    // This trace visits just one art for the key, the one added last.
    EXPECT_EQ(ZrGiRefMapTableUniqTrace(map, &uniq, Collect), 0u);
    EXPECT_EQ(uniq.arts, (std::vector<void*>{b}));
}

TEST_F(RefMaps, TraceMasksAndExpansion) {
    int16_t map = NewMap();
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    void* inGroup1 = MakePath({Corner(0, 0)}, 1, nullptr, group);
    void* inGroup2 = MakePath({Corner(1, 0)}, 1, nullptr, group);
    void* loose = MakePath({Corner(2, 0)});
    ZrGiAddRefMapData(map, "g", 0x04, group);
    ZrGiAddRefMapData(map, "p", 0x02, loose);
    struct Case {
        // Mask 0 means no filter here and gives both entries, newest first. With expansion the
        // children of a group are visited in place of the group itself. A mask that fits no entry
        // visits nothing and still returns 0.
        uint8_t mask;
        int32_t expand;
        std::vector<void*> expected;
    } cases[] = {
        {0, 0, {loose, group}}, {0x04, 0, {group}}, {0x04, 1, {inGroup1, inGroup2}}, {0x02, 1, {loose}}, {0x08, 1, {}},
    };
    for (const Case& c : cases) {
        Seen seen;
        EXPECT_EQ(ZrGiRefMapTableTrace(map, c.mask, &seen, Collect, c.expand), 0u);
        EXPECT_EQ(seen.arts, c.expected) << int(c.mask) << "/" << c.expand;
    }
    Seen match;
    // Here mask 0 is refused, unlike in the trace above, where it takes everything.
    EXPECT_EQ(ZrGiRefMapTableMatchTrace(map, "g", 0, &match, Collect, 1), Code(5, 16));
    EXPECT_EQ(ZrGiRefMapTableMatchTrace(map, "none", 0xFF, &match, Collect, 1), 0u);
    EXPECT_EQ(ZrGiRefMapTableMatchTrace(map, "g", 0x04, &match, Collect, 1), 0u);
    // The list was shared by all three calls, so holding just the two children also proves that
    // the refused call and the unknown key visited nothing.
    EXPECT_EQ(match.arts, (std::vector<void*>{inGroup1, inGroup2}));
}

TEST_F(RefMaps, OrderTraceStepsOneEntryPerCall) {
    int16_t map = NewMap();
    void* a = MakePath({Corner(0, 0)});
    void* b = MakePath({Corner(1, 0)});
    void* c = MakePath({Corner(2, 0)});
    ZrGiAddRefMapData(map, "c", 0x01, c);
    ZrGiAddRefMapData(map, "b", 0x02, b);
    ZrGiAddRefMapData(map, "a", 0x02, a);  // cut order: a, b, c
    int16_t state = 0;
    Seen seen;
    // The second and third calls pass the same arguments, with state 1 both times, yet one returns
    // 0 and the other an error, so progress is not held in the state alone. An error does not mean
    // the end either, and the fourth call returns 0 without adding an art.
    EXPECT_EQ(ZrGiRefMapTableOrderTrace(map, 0x02, &state, &seen, Collect, 0), 0u);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ZrGiRefMapTableOrderTrace(map, 0x02, &state, &seen, Collect, 0), 0u);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ZrGiRefMapTableOrderTrace(map, 0x02, &state, &seen, Collect, 0), Code(6, 16));  // c passed over
    EXPECT_EQ(state, 2);
    EXPECT_EQ(ZrGiRefMapTableOrderTrace(map, 0x02, &state, &seen, Collect, 0), 0u);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(seen.arts, (std::vector<void*>{a, b}));
}

TEST_F(RefMaps, UserTextAndMapNumbers) {
    int16_t m0 = NewMap(), m1 = NewMap(), m2 = NewMap();
    (void)m2;
    void* a = MakePath({Corner(0, 0)});
    ZrGiAddRefMapData(m1, "key", 2, a);
    // With 2 as third argument the text is not stored, as the read below leaves its buffer alone;
    // with 1 it is.
    ZrGiSetRefMapUserInfo(m1, "key", 2, "ignored");
    char key[8] = "", text[8] = "untouch";
    ZrGiGetInfoAtCutOrder(m1, 0, key, sizeof key, text, sizeof text);
    EXPECT_STREQ(key, "key");
    EXPECT_STREQ(text, "untouch");
    ZrGiSetRefMapUserInfo(m1, "key", 1, "note");
    ZrGiGetInfoAtCutOrder(m1, 0, key, sizeof key, text, sizeof text);
    EXPECT_STREQ(text, "note");
    // The field comes back as an integer that holds the address of the text, hence the cast before
    // it is compared.
    int64_t field = 0;
    EXPECT_EQ(ZrGiGetRefMapUserInfo(m1, "key", &field), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(field), "note");

    ZrGiSetRefMapIndex(m1);
    // Deleting a map moves the later ones down by one. Numbers kept by the caller go stale: m1 now
    // answers to 0, and 2 is out of range.
    EXPECT_EQ(ZrGiDeleteSpecificRefMapTable(m0), 0u);
    EXPECT_EQ(ZrGiGetRefMapArtCount(0), 1);  // former map 1
    EXPECT_EQ(ZrGiGetRefMapArtCount(2), -1);
    EXPECT_EQ(ZrGiAddRefMapData(2, "x", 1, a), kZrErrMapRange);
    // The range is checked before any visit, so the null data pointer never reaches the visitor.
    EXPECT_EQ(ZrGiRefMapTableTrace(-1, 0, nullptr, Collect, 0), kZrErrMapRange);
    EXPECT_EQ(ZrGiChangeCutOrder(9, "key", 0), -1);
}

TEST_F(RefMaps, TileOrderStopsWhenKeysRunOut) {
    int16_t map = NewMap();
    void* a = MakePath({Corner(0, 0)});
    EXPECT_EQ(ZrGiRegistTileCutOrder("T", 2), ~uint64_t{0});  // no tile map yet
    // Keys are matched as prefix and plain number, so T05 does not pass for T5, and X has the
    // wrong prefix.
    for (const char* key : {"T1", "T2", "T3", "X", "T05"}) ZrGiAddRefMapData(map, key, 2, a);
    ZrGiSetRefMapTileIndex(map);
    // Each call replaces the cut order with the keys numbered up to the given limit, the highest
    // in front. The limit 2 gives T2, T1; the limit 0 leaves the order empty.
    EXPECT_EQ(ZrGiRegistTileCutOrder("T", 2), 0u);
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"T2", "T1"}));
    // Asking for more keys than exist ends instead of searching forever.
    EXPECT_EQ(ZrGiRegistTileCutOrder("T", 10), 0u);
    EXPECT_EQ(CutOrder(map), (std::vector<std::string>{"T3", "T2", "T1"}));
    EXPECT_EQ(ZrGiRegistTileCutOrder("T", 0), 0u);
    EXPECT_EQ(CutOrder(map), std::vector<std::string>{});
}

// A map outlives the documents its arts belong to. The arts drop out when they are deleted, while
// the key remains and is still counted.
TEST_F(RefMaps, ArtsThatDieLeaveTheirEntries) {
    int16_t map = NewMap();
    void* a = MakePath({Corner(0, 0)});
    ZrGiAddRefMapData(map, "k", 2, a);
    ASSERT_EQ(ZrGiDeleteAllDocuments(), 0u);
    Seen seen;
    EXPECT_EQ(ZrGiRefMapTableTrace(map, 0, &seen, Collect, 1), 0u);  // no dangling visit
    EXPECT_TRUE(seen.arts.empty());
    EXPECT_EQ(ZrGiGetRefMapArtCount(map), 1);  // the key stays
}

class BoundsQueries : public RefMaps {};

TEST_F(BoundsQueries, BoundsByFlagAndKeyAndMarkCheck) {
    int16_t map = NewMap();
    // The bounds queries take no map number; they work on the map chosen here.
    ZrGiSetRefMapIndex(map);
    ZRRECT bounds{1, 1, 1, 1};
    EXPECT_EQ(ZrGiGetArtsBoundsByFlag(&bounds, 0, 1), 0u);
    EXPECT_EQ(bounds, (ZRRECT{0, 0, 0, 0}));

    void* p1 = MakePath({Corner(0, 0)});
    void* p2 = MakePath({Corner(0, 0)});
    // The union takes the larger of the first and third fields and the smaller of the second and
    // fourth: 10 and 4 give 10, 0 and -3 give -3, 5 and 1 give 5, 2 and -1 give -1.
    ZRRECT b1{10, 0, 5, 2}, b2{4, -3, 1, -1};
    ZrGiSetBoundingBox(p1, &b1);
    ZrGiSetBoundingBox(p2, &b2);
    ZrGiSetPathAttrFlag(p1, 0x02);
    ZrGiSetPathAttrFlag(p2, 0x12);
    ZrGiAddRefMapData(map, "one", 0x02, p1);
    ZrGiAddRefMapData(map, "two", 0x02, p2);
    EXPECT_EQ(ZrGiGetArtsBoundsByFlag(&bounds, 0x02, 1), 0u);
    EXPECT_EQ(bounds, (ZRRECT{10, -3, 5, -1}));
    EXPECT_EQ(ZrGiGetArtsBoundsByFlag(&bounds, 0x02, 0), 0u);  // bit 0x10 excluded
    EXPECT_EQ(bounds, b1);
    EXPECT_EQ(ZrGiGetArtsBoundsByKey(&bounds, "two"), 0u);
    EXPECT_EQ(bounds, b2);
    // The path is the same one that counted under "one"; this entry's own flag is 0x01, and the
    // key is refused.
    ZrGiAddRefMapData(map, "off", 0x01, p1);
    EXPECT_EQ(ZrGiGetArtsBoundsByKey(&bounds, "off"), Code(5, 16));

    int16_t marks = NewMap();
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    void* mark = MakePath({Corner(0, 0), Corner(1, 0), Corner(1, 1)}, 0, nullptr, group);
    ZrGiAddRefMapData(marks, "m", 0x02, group);
    // The check passes while the three-corner path in the group is open and fails with all bits
    // set once it is closed.
    EXPECT_EQ(ZrGiCheckTombo(marks), 0u);
    ZrGiSetPathClosed(mark, 1);
    EXPECT_EQ(ZrGiCheckTombo(marks), ~uint64_t{0});
}

}  // namespace

#include "ZrInternal.h"

namespace {

TEST_F(RefMaps, ArtRecordsInKeyOrderWithGroupsExpanded) {
    int16_t map = NewMap();
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    void* g1 = MakePath({geotest::Corner(0, 0)}, 1, nullptr, group);
    void* g2 = MakePath({geotest::Corner(1, 0)}, 1, nullptr, group);
    void* lone = MakePath({geotest::Corner(2, 0)});
    void* skipped = MakePath({geotest::Corner(3, 0)});
    // Added as c, a, b but returned by key: the two members of group a first, then c. Entry b is
    // left out because its flag lacks 0x02, which 0x03 under a contains.
    ZrGiAddRefMapData(map, "c", 0x02, lone);
    ZrGiAddRefMapData(map, "a", 0x03, group);
    ZrGiAddRefMapData(map, "b", 0x01, skipped);
    std::vector<ZRINOUTSTORE> out;
    ASSERT_EQ(CZrRefTable::ReferInstance()->GetRefMapArt(map, out), 0u);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].art, g1);
    EXPECT_EQ(out[1].art, g2);
    EXPECT_EQ(out[2].art, lone);
    std::vector<ZRINOUTSTORE> one;
    // A key whose entry is left out is not an error: the call returns 0 and the list stays empty.
    ASSERT_EQ(CZrRefTable::ReferInstance()->GetRefMapArt(map, "b", one), 0u);
    EXPECT_TRUE(one.empty());
    ASSERT_EQ(CZrRefTable::ReferInstance()->GetRefMapArt(map, "c", one), 0u);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].art, lone);
}

}  // namespace

namespace {

struct FieldSeen {
    std::vector<std::string> texts;
};
// A missing field is recorded as "-", so it cannot be mistaken for an empty text.
uint64_t CollectField(void* data, void*, void* field) {
    static_cast<FieldSeen*>(data)->texts.push_back(field ? static_cast<const char*>(field) : "-");
    return 0;
}

TEST_F(RefMaps, UserFieldsReachTheVisitorAndSmallBuffersGetNothing) {
    int16_t map = NewMap();
    void* a = MakePath({geotest::Corner(0, 0)});
    ZrGiAddRefMapData(map, "b", 2, a);
    ZrGiAddRefMapData(map, "a", 2, a);
    // This writes the text to both keys, so it has to come before the text for a alone, which it
    // would otherwise replace.
    ZrGiSetAllRefMapUserInfo(map, 1, "all");
    ZrGiSetRefMapUserInfo(map, "a", 1, "first");
    FieldSeen seen;
    EXPECT_EQ(ZrGiRefMapTableTraceWithInfo(map, 0, &seen, CollectField, 0), 0u);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"first", "all"}));  // cut order: a, b

    char key[2] = "k", text[16] = "t";
    ZrGiGetInfoAtCutOrder(map, 0, key, sizeof key, text, sizeof text);  // "a" fits, "first" fits
    EXPECT_STREQ(key, "a");
    EXPECT_STREQ(text, "first");
    char smallText[3] = "t";
    // Both buffers are filled or neither is. The key b would fit, but the text "all" needs four
    // bytes with its terminator and has three, so the key still reads a.
    ZrGiGetInfoAtCutOrder(map, 1, key, sizeof key, smallText, sizeof smallText);  // "all" needs 4
    EXPECT_STREQ(key, "a");
    EXPECT_STREQ(smallText, "t");
    ZrGiGetInfoAtCutOrder(map, 5, key, sizeof key, text, sizeof text);
    EXPECT_STREQ(key, "a");
}

}  // namespace
