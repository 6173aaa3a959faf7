// Order of free registration-mark points about their centre.
#include "GeoTestSupport.h"

#include <memory>

namespace {

struct SortCase {
    const char* name;
    std::vector<ZRPOINT> in;
    std::vector<ZRPOINT> out;
};

// The count is taken from the list, and the points are copied into the record's own storage, which
// must be large enough for them.
std::unique_ptr<ZrPOINTINFO> Info(const std::vector<ZRPOINT>& points) {
    auto info = std::make_unique<ZrPOINTINFO>();
    info->count = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) info->points[i] = points[i];
    return info;
}

TEST(FreeMarkOrder, Table) {
    // The first input point stays first and fixes where the circle starts. From {0, 0} the square
    // goes on to {0, 10}, {10, 10} and {10, 0}, whatever order the other three came in.
    const SortCase cases[] = {
        {"square from the origin", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"crossed input", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"starts with the first input", {{10, 0}, {0, 0}, {0, 10}, {10, 10}}, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}},
        {"one point", {{3, 4}}, {{3, 4}}},
        {"equal points keep their order", {{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {0, 0}, {10, 0}}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = Info(c.in);
        auto out = std::make_unique<ZrPOINTINFO>();
        out->count = -5;
        ASSERT_EQ(ZrFreeTomboSort(in.get(), out.get()), 0u);
        EXPECT_EQ(out->count, -5);  // never written
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(out->points[i], c.out[i]) << i;
        // One record as input and output gives the same order.
        auto same = Info(c.in);
        // Sorting in place needs each input point read before its slot is overwritten: in the
        // first case slot 1 receives {0, 10} while its old value {10, 0} is still needed for slot
        // 3.
        ASSERT_EQ(ZrFreeTomboSort(same.get(), same.get()), 0u);
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(same->points[i], c.out[i]) << i;
    }
}

TEST(FreeMarkOrder, EmptyAndOverfullLists) {
    auto in = Info({});
    auto out = Info({{7, 7}});
    EXPECT_EQ(ZrFreeTomboSort(in.get(), out.get()), 0u);
    EXPECT_EQ(out->points[0], (ZRPOINT{7, 7}));
    // Only the count is raised, and the output point keeps its {7, 7}, so a refused list writes
    // nothing.
    in->count = kZrPointInfoMax + 1;  // a count the list cannot hold is refused
    EXPECT_EQ(ZrFreeTomboSort(in.get(), out.get()), kZrErrTooManyPoints);
    EXPECT_EQ(out->points[0], (ZRPOINT{7, 7}));
}

}  // namespace
