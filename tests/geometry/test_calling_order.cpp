// One use of the library in the order the plot pipeline runs it: build a
// document, register work, read the flagged paths back, delete everything.
#include "GeoTestSupport.h"

#include <cstring>

namespace {
using geotest::Corner;

// The test works without the fixture, so it clears leftovers itself and resets the map indices at
// the end. ASSERT stops at the first failed step, because later calls use the handles the earlier
// ones filled in.
TEST(CallingOrder, BuildRegisterReadBackAndDelete) {
    ZrGiDeleteAllDocuments();
    ZrGiDeleteRefMapTable();
    int16_t doc = -1, map = -1;
    ASSERT_EQ(ZrGiCreateDocument(0, &doc), 0u);
    ASSERT_EQ(ZrGiCreateRefMapTable(&map), 0u);
    // The braced list only compiles while all the setters share one signature. Only the last index
    // set is read back below.
    for (auto setter :
         {ZrGiSetRefMapIndex, ZrGiSetRefMapHatchingSIndex, ZrGiSetRefMapHatchingEIndex, ZrGiSetRefMapHatchingPlotIndex})
        ASSERT_EQ(setter(map), 0u);
    EXPECT_EQ(ZrGiGetRefMapHatchingPlotIndex(), map);
    ZRRECT docBox{100, 0, 100, 0};
    ASSERT_EQ(ZrGiSetDocBoundingBox(&docBox), 0u);
    void* layer = nullptr;
    ASSERT_EQ(ZrGiCreateLayer(0, nullptr, &layer), 0u);
    ASSERT_EQ(ZrGiSetLayerName(layer, "Work"), 0u);

    void* compound = nullptr;
    ASSERT_EQ(ZrGiCreateArt(3, 4, layer, &compound), 0u);
    // The second square, 10 to 20, lies inside the first, 0 to 40, so the bounds checked later are
    // those of the first alone.
    const double squares[2][2] = {{0, 40}, {10, 20}};
    for (const auto& sq : squares) {
        void* path = nullptr;
        void* bezier = nullptr;
        ASSERT_EQ(ZrGiCreateArt(4, 4, compound, &path), 0u);
        ASSERT_EQ(ZrGiCreateArt(2, 4, path, &bezier), 0u);
        const double lo = sq[0], hi = sq[1];
        // The fifth corner repeats the first. Index 2 is the (hi, hi) corner, which the final
        // checks compare.
        for (ZRBEZIERPOINT p : {Corner(lo, lo), Corner(hi, lo), Corner(hi, hi), Corner(lo, hi), Corner(lo, lo)})
            ASSERT_EQ(ZrGiSetBezierPoint(bezier, &p), 0u);
        ZRRECT box{hi, lo, hi, lo};
        ZRCOLOR colour;
        colour.kind = 0;
        ASSERT_EQ(ZrGiSetBoundingBox(path, &box), 0u);
        ASSERT_EQ(ZrGiSetPathColor(2, path, &colour, "K"), 0u);
        // 7 has bit 0x02 set, which both the bounds query and the read-back loop filter on.
        ASSERT_EQ(ZrGiSetPathProp(path, 7), 0u);
        ASSERT_EQ(ZrGiSetPathClosed(path, 1), 0u);
        ZRKIFMATRIX identity;
        ASSERT_EQ(ZrGiSetArtMatrix(path, &identity), 0u);
        ASSERT_EQ(ZrGiAddRefMapData(map, "work", 7, path), 0u);
    }
    ZRRECT bounds{};
    ASSERT_EQ(ZrGiGetArtsBoundsByFlag(&bounds, 0x02, 1), 0u);
    EXPECT_EQ(bounds, (ZRRECT{40, 0, 40, 0}));

    // Read back: every path whose flag byte has bit 0x02, with its points.
    void* found = nullptr;
    ASSERT_EQ(ZrGiGetLayerFromName(&found, "Work"), 0u);
    ASSERT_EQ(found, layer);
    std::vector<std::vector<ZRPOINT>> outlines;
    // The stack replaces recursion. The layer comes off first and its compound is pushed, then the
    // compound yields the two paths.
    std::vector<void*> stack{layer};
    while (!stack.empty()) {
        void* art = stack.back();
        stack.pop_back();
        void* child = nullptr;
        ASSERT_EQ(ZrGiGetArtFirstChild(art, &child), 0u);
        // The sibling call overwrites the variable it reads from, and the loop ends once that
        // becomes null.
        for (; child; ZrGiGetArtSibling(child, &child)) {
            int16_t type = -1;
            ASSERT_EQ(ZrGiGetArtType(child, &type), 0u);
            if (type != 4) {
                stack.push_back(child);
                continue;
            }
            uint8_t flags = 0;
            ZrGiGetPathAttrFlag(child, &flags);
            int32_t closed = 0;
            ZrGiGetPathClosed(child, &closed);
            EXPECT_EQ(closed, 1);
            if (!(flags & 0x02)) continue;
            // The points hang on the path's first child, not on the path, so the count is asked of
            // the component.
            void* component = nullptr;
            ZrGiGetArtFirstChild(child, &component);
            int64_t count = 0;
            ASSERT_EQ(ZrGiGetPathSegmentCount(component, &count), 0u);
            std::vector<ZRPOINT> points;
            for (int64_t i = 0; i < count; ++i) {
                ZRBEZIERPOINT p;
                ASSERT_EQ(ZrGiGetPathSegment(component, i, &p), 0u);
                points.push_back(p.anchor);
            }
            outlines.push_back(points);
        }
    }
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0][2], (ZRPOINT{20, 20}));  // placement 4: the last made comes first
    EXPECT_EQ(outlines[1][2], (ZRPOINT{40, 40}));

    ASSERT_EQ(ZrGiDeleteAllDocuments(), 0u);
    // The documents go first, while the map still has entries for their paths. Afterwards the
    // count of the deleted map reads -1.
    ASSERT_EQ(ZrGiDeleteSpecificRefMapTable(map), 0u);
    EXPECT_EQ(ZrGiGetRefMapArtCount(map), -1);
    // These indices outlive the test, and without the reset they would still name the deleted map.
    ZrGiSetRefMapIndex(-1);
    ZrGiSetRefMapHatchingSIndex(-1);
    ZrGiSetRefMapHatchingEIndex(-1);
    ZrGiSetRefMapHatchingPlotIndex(-1);
}

}  // namespace
