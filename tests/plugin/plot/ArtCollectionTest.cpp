// Collection of a document's artwork into the layer and colour tables.
#include "plot/ArtControl.h"

#include "PlotHostFixture.h"
#include "entry/Exception.h"
#include "plot/ArtSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ArtCollectionTest : public PlotHostFixture {
 protected:
  void TearDown() override {
    DisposePathHandle();
    PlotHostFixture::TearDown();
  }
  std::vector<std::string> LayerTitles() {
    std::vector<std::string> t;
    for (int16_t i = 0; i < g->LayerTableCount; ++i) t.push_back(g->LayerTable[i].title);
    return t;
  }
  int CautionsShown(const std::string& tag) {
    int n = 0;
    for (const auto& a : host_->alerts()) n += a.text == tag;
    return n;
  }
};

TEST_F(ArtCollectionTest, TwoLayersAndTheirColours) {
  Open("collect-two-layers.svg");
  g->DispLayerOnly = true;
  ASSERT_EQ(MakePathSet(), 0);
  // Layer entries top to bottom; the path without paint is left out.
  EXPECT_EQ(LayerTitles(), (std::vector<std::string>{"Front", "Back"}));
  ASSERT_EQ(g->LayerTableCount, 2);
  EXPECT_EQ(g->LayerTable[0].pathCount, 1);
  EXPECT_EQ(g->LayerTable[1].pathCount, 2);
  EXPECT_EQ(g->LayerTable[1].color.red, 0xffff);
  EXPECT_EQ(g->LayerTable[0].on, 1);

  // One colour entry per fill and stroke pair: the CMYK fill (twice) and the gray stroke.
  ASSERT_EQ(g->ColorTableCount, 2);
  int cmyk = -1;
  for (int16_t i = 0; i < g->ColorTableCount; ++i)
    if (std::string(g->ColorTable[i].fillTitle) == "C=10 M=20 Y=30 K=40") cmyk = i;
  ASSERT_GE(cmyk, 0);
  EXPECT_STREQ(g->ColorTable[cmyk].strokeTitle, "<kNoneMsg>");
  EXPECT_EQ(g->ColorTable[cmyk].pathCount, 2);
  EXPECT_STREQ(g->ColorTable[1 - cmyk].strokeTitle, "Gray=100");

  // Every collected path knows its twin on the other work layer, and was thinned.
  for (int16_t i = 0; i < g->LayerTableCount; ++i)
    for (int32_t p = 0; p < g->LayerTable[i].pathCount; ++p) {
      const PathTableFormat& rec = g->LayerTable[i].paths[p];
      EXPECT_NE(rec.twin, nullptr);
      EXPECT_DOUBLE_EQ(rec.style.stroke.width, 0.001);
    }

  // The plot bounds cover the entries that are on.
  g->Separation = 1;
  AIRealRect r{};
  ASSERT_EQ(GetPlotArtBounds(&r), 1);
  EXPECT_DOUBLE_EQ(r.left, 10);
  EXPECT_DOUBLE_EQ(r.right, 90);

  // Nothing stays selected, and the work layers go with the tables.
  EXPECT_EQ(GetSelectedPathCount(), 0);
  int32_t layers = 0;
  sAILayer->CountLayers(&layers);
  EXPECT_EQ(layers, 4);
  ASSERT_EQ(DisposePathHandle(), 0);
  sAILayer->CountLayers(&layers);
  EXPECT_EQ(layers, 2);
}

TEST_F(ArtCollectionTest, HiddenLayerFollowsTheSetting) {
  const struct {
    bool displayedOnly;
    std::vector<std::string> titles;
  } cases[] = {{true, {"Shown"}}, {false, {"Shown", "Hidden"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.displayedOnly);
    Open("collect-hidden-layer.svg");
    g->DispLayerOnly = c.displayedOnly;
    ASSERT_EQ(MakePathSet(), 0);
    EXPECT_EQ(LayerTitles(), c.titles);
    ASSERT_EQ(DisposePathHandle(), 0);
  }
}

TEST_F(ArtCollectionTest, OpenPathsAndTheirCaution) {
  Open("collect-open-paths.svg");
  g->OpenPath = true;
  ASSERT_EQ(MakePathSet(), 0);
  ASSERT_EQ(g->LayerTableCount, 1);
  ASSERT_EQ(g->LayerTable[0].pathCount, 3);  // open paths are still collected
  // The path whose ends coincide was closed in the document, so its copy is closed.
  int closedCount = 0;
  for (int32_t p = 0; p < 3; ++p) {
    AIBoolean closed = false;
    ASSERT_EQ(sAIPath->GetPathClosed(g->LayerTable[0].paths[p].art, &closed), kNoErr);
    closedCount += closed;
  }
  EXPECT_EQ(closedCount, 1);
  // The two paths whose ends are 0.01 pt apart raise the caution once.
  EXPECT_EQ(CautionsShown("<kOpenPathMsg>"), 1);
}

TEST_F(ArtCollectionTest, CancelledCautionLeavesSilently) {
  Open("collect-open-paths.svg");
  g->OpenPath = true;
  host_->queueYesNo(false);
  EXPECT_EQ(MakePathSet(), kQVUserCanceledErr);
}

TEST_F(ArtCollectionTest, StrokeCautionOnceUnlessItIsOff) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    host_->clearAlerts();
    Open("collect-two-layers.svg");
    g->LineWidth = on;
    ASSERT_EQ(MakePathSet(), 0);
    EXPECT_EQ(CautionsShown("<kLineWidthMsg>"), on ? 1 : 0);
    ASSERT_EQ(DisposePathHandle(), 0);
  }
}

TEST_F(ArtCollectionTest, DocumentWithoutArtGivesEmptyTables) {
  ASSERT_EQ(MakePathSet(), 0);
  EXPECT_EQ(g->LayerTableCount, 0);
  EXPECT_EQ(g->ColorTableCount, 0);
  AIRealRect r{1, 1, 1, 1};
  g->Separation = 1;
  EXPECT_EQ(GetPlotArtBounds(&r), 0);
  EXPECT_EQ(r.left, 0);
}

}  // namespace

namespace {

// Anchors of every path of the test-plot entry, in path order.
std::vector<std::vector<std::pair<double, double>>> TestShapes() {
  std::vector<std::vector<std::pair<double, double>>> shapes;
  for (int32_t p = 0; p < g->LayerTable[0].pathCount; ++p) {
    AIArtHandle art = g->LayerTable[0].paths[p].art;
    int32_t n = 0;
    sAIPath->GetPathSegmentCount(art, &n);
    std::vector<AIPathSegment> s(static_cast<size_t>(n));
    sAIPath->GetPathSegments(art, 0, n, s.data());
    std::vector<std::pair<double, double>> anchors;
    for (const auto& seg : s) anchors.emplace_back(seg.p.h, seg.p.v);
    shapes.push_back(anchors);
  }
  return shapes;
}

TEST_F(ArtCollectionTest, TestPlotShapes) {
  using Shape = std::vector<std::pair<double, double>>;
  const struct {
    const char* type;
    uint8_t direction;
    std::vector<Shape> shapes;
  } cases[] = {
      {"<kTestPlotFillTypeRadio>", 1, {{{0, 0}, {0, -20}, {30, -20}, {30, 0}}}},
      {"<kTestPlotLineTypeRadio>", 1, {{{0, 0}, {0, -1}, {50, -1}, {50, 0}}, {{0, -5}, {0, -6}, {50, -6}, {50, -5}}}},
      {"<kTestPlotLineTypeRadio>", 0, {{{0, 0}, {0, -50}, {1, -50}, {1, 0}}, {{5, 0}, {5, -50}, {6, -50}, {6, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << int(c.direction));
    std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", c.type);
    g->TestPlotWidth = 30;
    g->TestPlotHeight = 20;
    g->TestPlotSize = 50;
    g->TestPlotPitch = 5;
    g->Separation = 0;
    ASSERT_EQ(MakeTestPlotPath(c.direction), 0);
    EXPECT_EQ(g->Separation, 1);
    ASSERT_EQ(g->LayerTableCount, 1);
    EXPECT_STREQ(g->LayerTable[0].title, "TestPlot");
    EXPECT_EQ(TestShapes(), c.shapes);
    AIPathStyle style{};
    ASSERT_EQ(static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(g->LayerTable[0].paths[0].art, &style),
              kNoErr);
    EXPECT_FALSE(style.fillPaint);
    EXPECT_TRUE(style.strokePaint);
    EXPECT_EQ(style.stroke.color.kind, kGrayColor);
    ASSERT_EQ(DisposePathHandle(), 0);
  }
}

}  // namespace

namespace {

// Left edges of the collected paths of the only layer entry, in order.
std::vector<double> CollectedLefts() {
  std::vector<double> lefts;
  if (g->LayerTableCount != 1) return lefts;
  for (int32_t p = 0; p < g->LayerTable[0].pathCount; ++p) lefts.push_back(g->LayerTable[0].paths[p].left);
  std::sort(lefts.begin(), lefts.end());
  return lefts;
}

TEST_F(ArtCollectionTest, WhatIsLeftOutAndWhatIsPreparedFirst) {
  const struct {
    bool displayedOnly;
    std::vector<double> lefts;
  } cases[] = {
      // The compound of two members, the locked path (unlocked first) and the hidden one (shown first).
      {false, {50, 52, 90, 110}},
      // Hidden art stays out when only what is displayed is plotted.
      {true, {50, 52, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.displayedOnly);
    Open("collect-skipped.svg");
    g->DispLayerOnly = c.displayedOnly;
    ASSERT_EQ(MakePathSet(), 0);
    EXPECT_EQ(CollectedLefts(), c.lefts);
    ASSERT_EQ(DisposePathHandle(), 0);
  }
}

}  // namespace

namespace {

TEST_F(ArtCollectionTest, UnpaintedFillColoursStillSeparateColourEntries) {
  const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
  AIArtHandle root = Root(0);
  const double fills[][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    AIArtHandle path = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, root, &path), kNoErr);
    const double x = 20.0 * i;
    const AIPathSegment s[3] = {{{x, 0}, {x, 0}, {x, 0}, 1}, {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, 1},
                                {{x + 10, 10}, {x + 10, 10}, {x + 10, 10}, 1}};
    ASSERT_EQ(sAIPath->InsertPathSegments(path, 0, 3, s), kNoErr);
    ASSERT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
    AIPathStyle style{};
    ASSERT_EQ(styles->GetPathStyle(path, &style), kNoErr);
    style.fillPaint = false;
    style.fill.color.kind = kFourColor;
    style.fill.color.c.f = {fills[i][0], fills[i][1], fills[i][2], fills[i][3]};
    style.strokePaint = true;
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.c.g.gray = 1;
    ASSERT_EQ(styles->SetPathStyle(path, &style), kNoErr);
  }
  ASSERT_EQ(MakePathSet(), 0);
  ASSERT_EQ(g->ColorTableCount, 2);
  EXPECT_EQ(g->ColorTable[0].pathCount + g->ColorTable[1].pathCount, 3);
  EXPECT_STREQ(g->ColorTable[0].fillTitle, "<kNoneMsg>");
  EXPECT_STREQ(g->ColorTable[1].fillTitle, "<kNoneMsg>");
}

}  // namespace
