// Path property records (attribute, start segment, element fields) and the path walk.
#include "GeoTestSupport.h"

namespace {
using geotest::Code;
using geotest::Corner;

class PathProperties : public geotest::GeoDocTest {};

TEST_F(PathProperties, RecordsAreCreatedOnDemand) {
    void* p = MakePath({Corner(0, 0)});
    // Preset to something other than -1, so the check proves that the getter writes -1 when the
    // path has no record yet.
    int64_t id = 5;
    EXPECT_EQ(ZrGiGetPathPatternID(p, &id), 0u);
    EXPECT_EQ(id, -1);
    int32_t number = 9;
    char name[16] = "keep";
    // Unlike the pattern number and the flags, plot information has no default: the call fails and
    // leaves number and name as they were.
    EXPECT_EQ(ZrGiGetPathPlotInfo(p, &number, name, sizeof name), Code(6, 16));
    EXPECT_EQ(number, 9);
    EXPECT_STREQ(name, "keep");
    uint8_t flags = 0xFF;
    EXPECT_EQ(ZrGiGetPathAttrFlag(p, &flags), 0u);
    EXPECT_EQ(flags, 0);

    // The first setter creates the record. Fields it does not set hold their defaults, so the
    // pattern number still reads -1 and the flute direction 0.
    EXPECT_EQ(ZrGiSetPathElementAtVCut(p, 3, 4), 0u);
    EXPECT_EQ(ZrGiGetPathPatternID(p, &id), 0u);
    EXPECT_EQ(id, -1);
    int16_t direction = 8;
    EXPECT_EQ(ZrGiGetPathElementAtFluteDirection(p, &direction), 0u);
    EXPECT_EQ(direction, 0);
    int16_t first = 0, second = 0;
    EXPECT_EQ(ZrGiGetPathElementAtVCut(p, &first, &second), 0u);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(ZrGiSetPathPlotInfo(p, 12, "cut"), 0u);
    EXPECT_EQ(ZrGiGetPathPlotInfo(p, &number, name, sizeof name), 0u);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(name, "cut");
    EXPECT_EQ(ZrGiSetPathPatternID(p, 77), 0u);
    EXPECT_EQ(ZrGiGetPathPatternID(p, &id), 0u);
    EXPECT_EQ(id, 77);

    EXPECT_EQ(ZrGiSetPathProp(nullptr, 1), Code(6, 16));
    EXPECT_EQ(ZrGiGetPathAttrFlag(nullptr, &flags), Code(6, 16));
}

// Setting the flags also puts the start segment back to 0, so a start segment has to be set after
// them. With 3 set first and the flags second, 3 is lost; the other way round it stays.
TEST_F(PathProperties, AttributeAndStartSegmentOrder) {
    struct Case {
        const char* name;
        bool startFirst;
        int16_t expectedStart;
    } cases[] = {{"start then flags", true, 0}, {"flags then start", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* p = MakePath({Corner(0, 0)});
        if (c.startFirst) {
            ZrGiSetPathStartSegment(p, 3);
            ZrGiSetPathAttrFlag(p, 7);
        } else {
            ZrGiSetPathAttrFlag(p, 7);
            ZrGiSetPathStartSegment(p, 3);
        }
        int16_t start = -1;
        uint8_t flags = 0;
        ZrGiGetPathStartSegment(p, &start);
        ZrGiGetPathAttrFlag(p, &flags);
        EXPECT_EQ(start, c.expectedStart);
        EXPECT_EQ(flags, 7);
    }
    void* p = MakePath({Corner(0, 0)});
    // This setter adds bits to those already there: 2 and then 5 give 7, where replacing would
    // leave 5.
    ZrGiSetPathProp(p, 2);
    ZrGiSetPathProp(p, 5);
    uint8_t flags = 0;
    ZrGiGetPathAttrFlag(p, &flags);
    EXPECT_EQ(flags, 7);
}

struct Visits {
    std::vector<void*> seen;
    void* stopAt = nullptr;
};

// Any result other than 0 ends the walk, and the walk hands that value back to its own caller
// unchanged.
uint64_t Record(void* data, void* art) {
    auto* v = static_cast<Visits*>(data);
    v->seen.push_back(art);
    return art == v->stopAt ? gMakeErrCode(6, 99) : 0;
}

TEST_F(PathProperties, TracePathVisitsFlaggedPathsInChildOrder) {
    void* group = nullptr;
    ASSERT_EQ(ZrGiCreateArt(1, 0, nullptr, &group), 0u);
    void* inner = nullptr;
    ASSERT_EQ(ZrGiCreateArt(1, 5, group, &inner), 0u);
    void* a = MakePath({Corner(0, 0)}, 1, nullptr, group);
    void* b = MakePath({Corner(1, 0)}, 1, nullptr, inner);
    void* c = MakePath({Corner(2, 0)}, 1, nullptr, group);
    void* after = MakePath({Corner(3, 0)});
    // The mask 0x02 picks a, c and after, since c's 0x06 contains that bit, and passes over b with
    // 0x01. A mask of 0 matches no path at all.
    ZrGiSetPathAttrFlag(a, 0x02);
    ZrGiSetPathAttrFlag(b, 0x01);
    ZrGiSetPathAttrFlag(c, 0x06);
    ZrGiSetPathAttrFlag(after, 0x02);

    Visits none;
    EXPECT_EQ(ZrGiTracePath(layer_, 0, &none, Record), 0u);
    EXPECT_TRUE(none.seen.empty());

    Visits flagged;
    EXPECT_EQ(ZrGiTracePath(group, 0x02, &flagged, Record), 0u);
    EXPECT_EQ(flagged.seen, (std::vector<void*>{a, c}));

    Visits all;
    EXPECT_EQ(ZrGiTracePath(layer_, 0xFF, &all, Record), 0u);
    EXPECT_EQ(all.seen, (std::vector<void*>{b, a, c, after}));  // inner group is the first child

    Visits stopping;
    // The path after also carries 0x02 and comes later in the walk, so its absence from the list
    // proves that the walk ended at c.
    stopping.stopAt = c;
    EXPECT_EQ(ZrGiTracePath(layer_, 0x02, &stopping, Record), gMakeErrCode(6, 99));
    EXPECT_EQ(stopping.seen, (std::vector<void*>{a, c}));
    EXPECT_EQ(ZrGiTracePath(nullptr, 0x02, &stopping, Record), Code(6, 16));
}

}  // namespace
