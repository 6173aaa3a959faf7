// Shared helpers of the geometry tests: a fresh document with one layer, and
// small builders for paths and points.
#pragma once

#include <gtest/gtest.h>

#include <ZrGeometry.h>

#include <vector>

namespace geotest {

inline uint64_t Code(uint32_t cls, uint32_t reason) { return gMakeErrCode(cls, reason); }

inline ZRBEZIERPOINT Corner(double x, double y) {
    ZRBEZIERPOINT p;
    p.anchor = p.in = p.out = {x, y};
    return p;
}

inline ZRBEZIERPOINT Smooth(ZRPOINT anchor, ZRPOINT in, ZRPOINT out) {
    ZRBEZIERPOINT p;
    p.anchor = anchor;
    p.in = in;
    p.out = out;
    return p;
}

// Every test starts from no documents and no reference maps and leaves none.
class GeoDocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZrGiDeleteAllDocuments();
        ZrGiDeleteRefMapTable();
        ASSERT_EQ(ZrGiCreateDocument(0, &doc_), 0u);
        ASSERT_EQ(ZrGiCreateLayer(0, nullptr, &layer_), 0u);
    }
    void TearDown() override {
        ZrGiDeleteAllDocuments();
        ZrGiDeleteRefMapTable();
        ZrGiSetRefMapIndex(-1);
        ZrGiSetRefMapTileIndex(-1);
    }

    // A path with one Bézier component holding the given points, first in the layer.
    void* MakePath(const std::vector<ZRBEZIERPOINT>& points, int32_t closed = 1, void** bezierOut = nullptr,
                   void* parent = nullptr) {
        void* path = nullptr;
        void* bezier = nullptr;
        EXPECT_EQ(ZrGiCreateArt(4, parent ? 5 : 3, parent, &path), 0u);
        EXPECT_EQ(ZrGiCreateArt(2, 5, path, &bezier), 0u);
        for (const ZRBEZIERPOINT& p : points) EXPECT_EQ(ZrGiSetBezierPoint(bezier, &p), 0u);
        ZrGiSetPathClosed(path, closed);
        if (bezierOut) *bezierOut = bezier;
        return path;
    }

    int16_t doc_ = -1;
    void* layer_ = nullptr;
};

}  // namespace geotest
