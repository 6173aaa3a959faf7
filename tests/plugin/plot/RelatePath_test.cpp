// Linking each collected path with its twin on the other work layer.
#include "plot/ArtControl.h"

#include "PlotHostFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RelatePathTest : public PlotHostFixture {
 protected:
  void TearDown() override {
    DisposePathHandle();
    PlotHostFixture::TearDown();
  }
  // Colour-table records in table order whose bounds start at (left, top).
  std::vector<PathTableFormat*> ColourPathsAt(float left, float top) {
    std::vector<PathTableFormat*> found;
    for (int16_t c = 0; c < g->ColorTableCount; ++c)
      for (int32_t q = 0; q < g->ColorTable[c].pathCount; ++q) {
        PathTableFormat& r = g->ColorTable[c].paths[q];
        if (r.left == left && r.top == top) found.push_back(&r);
      }
    return found;
  }
  PathTableFormat* LayerPathAt(int16_t entry, float left, float top) {
    for (int32_t p = 0; p < g->LayerTable[entry].pathCount; ++p) {
      PathTableFormat& r = g->LayerTable[entry].paths[p];
      if (r.left == left && r.top == top) return &r;
    }
    return nullptr;
  }
};

TEST_F(RelatePathTest, EqualGeometryLinksTheFirstColourPathInTableOrder) {
  Open("twin-paths.svg");
  ASSERT_EQ(MakePathSet(), 0);
  ASSERT_EQ(g->LayerTableCount, 2);  // Front, then Back
  ASSERT_EQ(g->ColorTableCount, 2);

  // Document y runs up: the squares' tops lie at 100 - 10.
  const std::vector<PathTableFormat*> squares = ColourPathsAt(10, 90);
  ASSERT_EQ(squares.size(), 2u);
  PathTableFormat* front = LayerPathAt(0, 10, 90);
  PathTableFormat* back = LayerPathAt(1, 10, 90);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  // Both layer squares find the first equal square of the colour table; it
  // keeps the last layer path linked to it, and the second one stays alone.
  EXPECT_EQ(front->twin, squares[0]->art);
  EXPECT_EQ(back->twin, squares[0]->art);
  EXPECT_EQ(squares[0]->twin, back->art);
  EXPECT_EQ(squares[1]->twin, nullptr);

  // Paths of their own geometry link both ways.
  const struct {
    int16_t entry;
    float left, top;
  } alone[] = {{0, 120, 40}, {1, 60, 90}};
  for (const auto& a : alone) {
    SCOPED_TRACE(a.left);
    PathTableFormat* layerPath = LayerPathAt(a.entry, a.left, a.top);
    const std::vector<PathTableFormat*> colourPath = ColourPathsAt(a.left, a.top);
    ASSERT_NE(layerPath, nullptr);
    ASSERT_EQ(colourPath.size(), 1u);
    EXPECT_EQ(layerPath->twin, colourPath[0]->art);
    EXPECT_EQ(colourPath[0]->twin, layerPath->art);
  }
}

}  // namespace
