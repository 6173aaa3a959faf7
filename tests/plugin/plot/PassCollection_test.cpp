// Work groups and sort records of one pass.
#include "PlotJob_fixture.h"
#include "plot/ArtControl.h"
#include "plot/PassCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

class PassCollectionTest : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        g->Separation = 1;
    }
    void TearDown() override {
        if (GetWorkLayer() != nullptr) sAILayer->DeleteLayer(GetWorkLayer());
        SetWorkLayer(nullptr);
        DisposePathHandle();
        PlotJobFixture::TearDown();
    }
    void CollectTwoLayers() {
        Open("collect-two-layers.svg");
        g->DispLayerOnly = true;
        ASSERT_EQ(MakePathSet(), 0);
        AILayerHandle work = nullptr;
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work), kNoErr);
        SetWorkLayer(work);
    }
};

TEST_F(PassCollectionTest, EachLayerOnGivesItsOwnKeyedGroup) {
    CollectTwoLayers();
    ASSERT_EQ(g->LayerTableCount, 2);  // Front (0), Back (1)
    const AIRealMatrix m = Identity();
    SortList list;
    ASSERT_EQ(SetSortData(&m, list), 0);
    std::vector<int64_t> keys;
    for (SortData& r : list) {
        keys.push_back(r.groupKey);
        AILayerHandle layer = nullptr;
        sAIArt->GetLayerOfArt(r.art, &layer);
        EXPECT_EQ(layer, static_cast<AILayerHandle>(g->LayerWorkLayer)) << "records read the table's copies";
        EXPECT_EQ(r.sharedArt, 1);
        EXPECT_GT(RecordLength(r), 0);
        EXPECT_EQ(r.conditionName, nullptr);
    }
    // Entries are walked from the last to the first.
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 1, 0}));
    EXPECT_EQ(list.size(), 3u);

    g->LayerTable[1].on = 0;
    ASSERT_EQ(SetSortData(&m, list), 0);
    EXPECT_EQ(list.size(), 1u);
    g->LayerTable[0].on = 0;
    EXPECT_EQ(SetSortData(&m, list), 28692);
}

// A record that reads a table's copy gets a copy of its own on the job's
// work layer before a step writes it, once; the table's copy stays.
TEST_F(PassCollectionTest, ARecordOwnsACopyOfItsTablesPathOnce) {
    CollectTwoLayers();
    const AIRealMatrix m = Identity();
    SortList list;
    ASSERT_EQ(SetSortData(&m, list), 0);
    ASSERT_FALSE(list.empty());
    SortData& record = list.front();
    const AIArtHandle table = record.art;
    const AIRealPoint first = Anchor(table, 0);
    ASSERT_EQ(OwnRecordArt(record), 0);
    const AIArtHandle own = record.art;
    EXPECT_NE(own, table);
    EXPECT_EQ(record.sharedArt, 0);
    AILayerHandle layer = nullptr;
    ASSERT_EQ(sAIArt->GetLayerOfArt(own, &layer), kNoErr);
    EXPECT_EQ(layer, GetWorkLayer());
    EXPECT_EQ(RecordLength(record), PathLength(table));
    ASSERT_EQ(sAIPath->ReversePathSegments(own), kNoErr);
    EXPECT_EQ(Anchor(table, 0).h, first.h);
    EXPECT_EQ(Anchor(table, 0).v, first.v);
    ASSERT_EQ(OwnRecordArt(record), 0);
    EXPECT_EQ(record.art, own) << "an owned record is not copied again";
}

// In designated-layer mode the marks' layer (Back, two paths) is read, not
// cut, whether the job is separated by layer or by colour.
TEST_F(PassCollectionTest, TheDesignatedLayerIsNotCut) {
    const AIRealMatrix m = Identity();
    for (int16_t separation : {1, 0}) {
        SCOPED_TRACE(separation);
        g->Separation = separation;
        CollectTwoLayers();
        std::snprintf(g->DesignatedLayerName, sizeof g->DesignatedLayerName, "%s", "Back");
        SortList all, marked;
        ASSERT_EQ(SetSortData(&m, all), 0);
        g->DesignatedLayerMode = true;
        ASSERT_EQ(SetSortData(&m, marked), 0);
        g->DesignatedLayerMode = false;
        EXPECT_EQ(all.size(), 3u);
        EXPECT_EQ(marked.size(), 1u);
        sAILayer->DeleteLayer(GetWorkLayer());
        SetWorkLayer(nullptr);
        DisposePathHandle();
    }
}

TEST_F(PassCollectionTest, RecordLength) {
    AIArtHandle square = MakeSquare(0, 0, 10);
    AIArtHandle open = MakePath({{0, 0}, {30, 40}}, false);
    EXPECT_NEAR(PathLength(square), 40, 1e-6);
    EXPECT_NEAR(PathLength(open), 50, 1e-6);
}

TEST_F(PassCollectionTest, OptimizedStartSegment) {
    const AIRealMatrix m = Identity();
    auto curve = [](AIRealPoint p, AIRealPoint in, AIRealPoint out) { return AIPathSegment{p, in, out, 1}; };
    // Four equal sides: the first corner.
    AIArtHandle square = MakeSquare(0, 0, 10);
    // Only the side from anchor 2 to anchor 3 is straight.
    AIArtHandle rounded = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, Root(0), &rounded), kNoErr);
    const AIPathSegment segments[] = {
        curve({0, 0}, {-40, 30}, {30, -40}),
        curve({100, 0}, {70, -40}, {140, 30}),
        curve({100, 100}, {140, 70}, {100, 100}),
        curve({0, 100}, {0, 100}, {-40, 70}),
    };
    ASSERT_EQ(sAIPath->InsertPathSegments(rounded, 0, 4, segments), kNoErr);
    sAIPath->SetPathClosed(rounded, true);
    AIArtHandle open = MakePath({{0, 0}, {10, 0}, {10, 10}}, false);
    const struct {
        AIArtHandle art;
        int16_t start;
    } cases[] = {{square, 0}, {rounded, 2}, {open, 0}};
    for (const auto& c : cases) {
        int16_t start = -1;
        ASSERT_EQ(OptimizeStartSegment(c.art, &m, &start), 0);
        EXPECT_EQ(start, c.start);
    }
}

// Coordinates the plotter cannot take stop the collection before the order
// computes block numbers or distances from them: the anchors and handles of
// every segment, in the plot matrix's space, within 32-bit plotter steps.
TEST_F(PassCollectionTest, CoordinatesBeyondThePlottersRangeStopTheCollection) {
    // In points, at the factory step of 0.025 mm (as the plug-in reads it, in single precision).
    const double limit = 2147483647.0 * static_cast<double>(0.025f) / (25.4 / 72);
    const AIRealMatrix identity = Identity();
    const AIRealMatrix enlarged{1e10, 0, 0, 1e10, 0, 0};
    auto corner = [](AIRealPoint p) { return AIPathSegment{p, p, p, 1}; };
    const struct {
        const char* name;
        std::vector<AIPathSegment> segments;
        AIRealMatrix matrix;
        int32_t result;
    } cases[] = {
        {"in range", {corner({20, 20}), corner({50, 20})}, identity, 0},
        {"just inside the range", {corner({limit * (1 - 1e-9), 20}), corner({50, 20})}, identity, 0},
        {"first anchor just outside", {corner({limit * (1 + 1e-9), 20}), corner({50, 20})}, identity, 28674},
        {"first anchor where its block number overflows", {corner({1e20, 20}), corner({20, 20})}, identity, 28674},
        {"first anchor beyond any block number", {corner({1e300, 20}), corner({20, 20})}, identity, 28674},
        {"last anchor far out", {corner({20, 20}), corner({1e12, 20})}, identity, 28674},
        {"anchor at the top of the doubles", {corner({20, 20}), corner({1e308, -1e308})}, identity, 28674},
        {"a handle far out", {corner({20, 20}), AIPathSegment{{50, 20}, {50, 1e15}, {50, 20}, 0}}, identity, 28674},
        {"not a number", {corner({20, 20}), corner({std::nan(""), 20})}, identity, 28674},
        {"in range until enlarged", {corner({20, 20}), corner({50, 20})}, enlarged, 28674},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle art = nullptr;
        ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, Root(0), &art), kNoErr);
        ASSERT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(c.segments.size()), c.segments.data()),
                  kNoErr);
        SortList list;
        EXPECT_EQ(StoreSortList(Root(0), nullptr, &c.matrix, 0, list), c.result);
        EXPECT_EQ(list.size(), c.result == 0 ? 1u : 0u);
        ASSERT_EQ(sAIArt->DisposeArt(art), kNoErr);
    }
}

}  // namespace
