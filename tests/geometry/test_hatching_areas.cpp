// The areas the orders walk: merged bounding boxes, tangent positions of an
// outline, mesh cells, and which area holds a line.
#include "GeoTestSupport.h"

#include "ZrHatching.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

std::vector<ZRAPPROXIMATION> Outline(const std::vector<ZRPOINT>& pts) {
    std::vector<ZRAPPROXIMATION> out;
    for (ZRPOINT p : pts) {
        ZRAPPROXIMATION r;
        r.pt1 = p;
        out.push_back(r);
    }
    out.push_back(out.front());
    return out;
}

class HatchingAreas : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = CZrHatching::CreateInstance();
        ZRHATCHINGINGO info;
        ZrInitializeHatchingInfo(&info);
        engine_->SetHatchingInfo(&info);
        engine_->boxAreas.clear();
        engine_->tangents.clear();
        engine_->meshCells.clear();
    }
    void TearDown() override { SetUp(); }
    std::vector<double> TangentsOf(const std::vector<ZRPOINT>& outline) {
        const std::vector<ZRAPPROXIMATION> points = Outline(outline);
        EXPECT_EQ(engine_->AddTangentLineData(points.data(), static_cast<long>(points.size()), 0, engine_->tangents),
                  0u);
        std::vector<double> xs;
        for (const TANGENTDATA& t : engine_->tangents) xs.push_back(t.x0);
        return xs;
    }
    CZrHatching* engine_ = nullptr;
};

struct MergeCase {
    const char* name;
    double marginX;
    std::vector<ZRRECT> in;  // top, left, right, bottom
    std::vector<ZRRECT> out;
};

TEST_F(HatchingAreas, BoxesThatTouchWithinTheMarginMerge) {
    const MergeCase cases[] = {
        {"apart", 0, {{10, 0, 10, 0}, {10, 20, 30, 0}}, {{10, 0, 10, 0}, {10, 20, 30, 0}}},
        {"within the margin", 12, {{10, 0, 10, 0}, {10, 20, 30, 0}}, {{10, 0, 30, 0}}},
        {"one inside the other", 0, {{5, 4, 6, 4}, {10, 0, 10, 0}}, {{10, 0, 10, 0}}},
        {"crossing like a plus sign", 0, {{6, 0, 30, 4}, {20, 13, 17, -10}}, {{6, 0, 30, 4}, {20, 13, 17, -10}}},
        {"a chain grows", 0, {{10, 0, 10, 0}, {10, 10, 20, 0}, {10, 20, 30, 0}}, {{10, 0, 30, 0}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->info.areaMarginX = c.marginX;
        engine_->boxAreas = c.in;
        ASSERT_EQ(engine_->RoundBoundingBoxAreaData(), 0u);
        EXPECT_EQ(engine_->boxAreas, c.out);
    }
}

// The merge as a plain scan of every pair, each box against every other in
// order, for the fast one to be checked against.
std::vector<ZRRECT> ReferenceMerge(std::vector<ZRRECT> boxes, double mx, double my) {
    const auto removed = [](const ZRRECT& r) { return r == ZRRECT{}; };
    const auto within = [](double v, double lo, double hi) { return lo <= v && v <= hi; };
    for (size_t i = 0; i < boxes.size(); ++i) {
        ZRRECT& p = boxes[i];
        if (removed(p)) continue;
        for (size_t j = 0; j < boxes.size(); ++j) {
            if (j == i) continue;
            ZRRECT& q = boxes[j];
            if (removed(q)) continue;
            const bool vertical =
                within(p.bottom, q.bottom - my, q.top + my) || within(p.top, q.bottom - my, q.top + my);
            const bool horizontal =
                within(p.left, q.left - mx, q.right + mx) || within(p.right, q.left - mx, q.right + mx);
            if (!vertical || !horizontal) continue;
            p = {std::max(p.top, q.top), std::min(p.left, q.left), std::max(p.right, q.right),
                 std::min(p.bottom, q.bottom)};
            q = ZRRECT{};
        }
    }
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), removed), boxes.end());
    return boxes;
}

// Layouts of letters, scattered boxes large and small, boxes in one spot,
// lines of boxes and boxes that touch only on a grid line: the same merged
// boxes, in the same order, as the plain scan.
TEST_F(HatchingAreas, MergingGivesWhatThePlainScanGives) {
    std::mt19937 random(133);
    const struct {
        const char* name;
        int count;
        double spread, small, large;  // positions in [0, spread), sizes in [small, large)
        double marginX, marginY;
        bool onGrid;  // positions and sizes whole numbers
        bool oneRow;  // every box standing on y 0
    } layouts[] = {
        {"letters apart", 1200, 400, 6, 8, 1, 1, false, false},
        {"letters in touch", 1200, 300, 6, 12, 2, 0.5, false, false},
        {"small and large", 600, 500, 0, 150, 0, 0, false, false},
        {"all in one spot", 300, 5, 1, 3, 0, 0, false, false},
        {"a thin row", 500, 2000, 0, 5, 0.5, 0, false, true},
        {"edges on whole numbers", 800, 60, 0, 4, 0, 0, true, false},
        {"edges on whole numbers, margins", 800, 60, 0, 4, 1, 1, true, false},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        std::uniform_real_distribution<double> at(0, l.spread), size(l.small, l.large);
        std::vector<ZRRECT> boxes;
        for (int k = 0; k < l.count; ++k) {
            double x = at(random), y = l.oneRow ? 0 : at(random);
            double w = size(random), h = size(random);
            if (l.onGrid) x = std::floor(x), y = std::floor(y), w = std::floor(w), h = std::floor(h);
            boxes.push_back({y + h, x, x + w, y});
        }
        boxes[boxes.size() / 2] = ZRRECT{};  // one already merged away
        engine_->info.areaMarginX = l.marginX;
        engine_->info.areaMarginY = l.marginY;
        engine_->boxAreas = boxes;
        ASSERT_EQ(engine_->RoundBoundingBoxAreaData(), 0u);
        const std::vector<ZRRECT> expected = ReferenceMerge(boxes, l.marginX, l.marginY);
        EXPECT_LT(expected.size(), boxes.size());
        EXPECT_EQ(engine_->boxAreas, expected);
    }
    engine_->boxAreas = {ZRRECT{}, ZRRECT{}};
    ASSERT_EQ(engine_->RoundBoundingBoxAreaData(), 0u);
    EXPECT_TRUE(engine_->boxAreas.empty());
    // A box without finite bounds.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<ZRRECT> unbounded = {{10, 0, 10, 0}, {inf, -inf, 5, 0}, {20, 30, 40, 15}, {30, 50, 60, -inf}};
    engine_->info.areaMarginX = engine_->info.areaMarginY = 0;
    engine_->boxAreas = unbounded;
    ASSERT_EQ(engine_->RoundBoundingBoxAreaData(), 0u);
    EXPECT_EQ(engine_->boxAreas, ReferenceMerge(unbounded, 0, 0));
}

TEST_F(HatchingAreas, TangentsMarkTheEdgesAndWhereTheOutlineTurnsBack) {
    engine_->boxAreas = {{20, 0, 100, 0}};
    const std::vector<double> rect = TangentsOf({{0, 0}, {0, 20}, {100, 20}, {100, 0}});
    ASSERT_EQ(rect.size(), 2u);
    EXPECT_EQ(rect[0], 0);
    EXPECT_NEAR(rect[1], 100, 0.011);  // the scan's own step may stand for the edge

    engine_->tangents.clear();
    engine_->boxAreas = {{10, 0, 10, 0}};
    // A C open to the right, its inner back at x = 3.
    const std::vector<double> c = TangentsOf({{0, 0}, {0, 10}, {10, 10}, {10, 7}, {3, 7}, {3, 3}, {10, 3}, {10, 0}});
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], 0);
    // The first step past the back, counted in steps of 0.01 from the left edge.
    EXPECT_GE(c[1], 3.0 - 1e-9);
    EXPECT_LE(c[1], 3.011);
    EXPECT_NEAR(c[2], 10, 0.011);

    engine_->tangents.clear();
    // A U open at the top: every vertical line meets its outline twice.
    const std::vector<double> u = TangentsOf({{0, 0}, {0, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 10}, {10, 10}, {10, 0}});
    ASSERT_EQ(u.size(), 2u) << u[1];
    EXPECT_NEAR(u[1], 10, 0.011);
}

TEST_F(HatchingAreas, TheTangentScanEndsFarFromZero) {
    const double far = 1e15;  // where adding 0.01 no longer moves x
    engine_->boxAreas = {{10, far, far + 1000, 0}};
    const std::vector<double> xs = TangentsOf({{far, 0}, {far, 10}, {far + 1000, 10}, {far + 1000, 0}});
    EXPECT_EQ(xs.front(), far);
    EXPECT_EQ(xs.back(), far + 1000);
}

struct CellCase {
    const char* name;
    int16_t type;
    double meshHeight;
    ZRPOINT from;
    std::vector<ZRRECT> cells;
};

TEST_F(HatchingAreas, CellsFollowOneAnotherFromTheNearestCorner) {
    const ZRRECT area{10, 0, 10, 0};
    engine_->boxAreas = {area};
    engine_->tangents = {{0, 0, 0, 10, 0}, {3.01, 0, 3.01, 10, 0}, {10, 0, 10, 10, 0}};
    const CellCase cases[] = {
        {"two columns from the left", 5, 0, {-5, 0}, {{10, -1, 5, 0}, {10, 5, 11, 0}}},
        {"two columns from the right", 5, 0, {15, 0}, {{10, 5, 11, 0}, {10, -1, 5, 0}}},
        {"rows of 4 upwards", 3, 4, {0, 0}, {{4, -1, 11, 0}, {8, -1, 11, 4}, {12, -1, 11, 8}}},
        {"rows of 4 downwards", 3, 4, {0, 20}, {{10, -1, 11, 6}, {6, -1, 11, 2}, {2, -1, 11, -2}}},
        {"tangent strips from the left", 6, 0, {0, 0}, {{10, -1, 3.01, 0}, {10, 3.01, 10, 0}}},
        {"tangent strips from the right", 6, 0, {20, 0}, {{10, 3.01, 11, 0}, {10, 0, 3.01, 0}}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->info.meshHeight = c.meshHeight;
        ASSERT_EQ(engine_->SetSortAreaData(area, &c.from, c.type), 0u);
        EXPECT_EQ(engine_->meshCells, c.cells);
    }
}

TEST_F(HatchingAreas, ALineBelongsToTheFirstAreaHoldingItsStartRowAndAnEnd) {
    engine_->meshCells = {{10, -1, 5, 0}, {10, 5, 11, 0}};
    std::vector<ZRHATCHINGLINE> lines(4);
    lines[0].start = {5, 2};  // on the boundary: the first cell
    lines[0].end = {9, 2};
    lines[1].start = {8, 3};
    lines[1].end = {6, 3};
    lines[2].start = {30, 3};  // in no cell
    lines[2].end = {40, 3};
    // lines[3] is empty
    ASSERT_EQ(engine_->SetSortAreaNum(lines, 0), 0u);
    EXPECT_EQ(lines[0].meshArea, 0);
    EXPECT_EQ(lines[1].meshArea, 1);
    EXPECT_EQ(lines[2].meshArea, -1);
    EXPECT_EQ(lines[3].meshArea, -2);
    EXPECT_EQ(lines[0].boxArea, -1);
}

// The plain rule: for each area in list order, every line still unnumbered.
std::vector<int16_t> ReferenceNumbers(const std::vector<ZRRECT>& areas, const std::vector<ZRHATCHINGLINE>& lines) {
    std::vector<int16_t> out(lines.size(), -1);
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t k = 0; k < lines.size(); ++k) {
            if (out[k] != -1) continue;
            const ZRRECT& a = areas[i];
            const ZRHATCHINGLINE& l = lines[k];
            if (ZrIsEmptyLine(l)) out[k] = -2;
            else if (a.bottom <= l.start.y && l.start.y <= a.top &&
                     ((a.left <= l.start.x && l.start.x <= a.right) || (a.left <= l.end.x && l.end.x <= a.right)))
                out[k] = static_cast<int16_t>(i);
        }
    return out;
}

TEST_F(HatchingAreas, ManyAreasNumberTheLinesAsThePlainScanDoes) {
    std::mt19937 random(45);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::uniform_real_distribution<double> at(0, 200), size(0, round % 2 ? 120 : 15);
        engine_->boxAreas.clear();
        for (int i = 0; i < 300; ++i) {
            const double l = at(random), b = at(random);
            engine_->boxAreas.push_back({b + size(random), l, l + size(random), b});
        }
        std::vector<ZRHATCHINGLINE> lines(2000);
        for (ZRHATCHINGLINE& line : lines) {
            const double y = round == 3 ? engine_->boxAreas[random() % 300].top : at(random);
            line.start = {at(random), y};
            line.end = {at(random), y};
        }
        lines[7] = ZRHATCHINGLINE{};
        const std::vector<int16_t> expected = ReferenceNumbers(engine_->boxAreas, lines);
        ASSERT_EQ(engine_->SetSortAreaNum(lines, 1), 0u);
        for (size_t k = 0; k < lines.size(); ++k) ASSERT_EQ(lines[k].boxArea, expected[k]) << k;
    }
}

// A page of more areas than 16 bits count: the lines are numbered by their
// own areas, the nearest-area order reaches the last one, and the bounding
// box order keeps every line.
TEST_F(HatchingAreas, AreaNumbersPastSixteenBits) {
    constexpr int kAreas = 40000;
    std::vector<ZRHATCHINGLINE> lines;
    for (int i = 0; i < kAreas; ++i) {
        const double x = (i % 300) * 10.0, y = (i / 300) * 10.0;
        engine_->boxAreas.push_back({y + 5, x, x + 5, y});
        ZRHATCHINGLINE line;
        line.start = {x + 1, y + 1};
        line.end = {x + 4, y + 1};
        lines.push_back(line);
    }
    engine_->meshCells = engine_->boxAreas;
    ASSERT_EQ(engine_->SetSortAreaNum(lines, 0), 0u);
    ASSERT_EQ(engine_->SetSortAreaNum(lines, 1), 0u);
    for (int k = 0; k < kAreas; ++k) {
        ASSERT_EQ(lines[static_cast<size_t>(k)].meshArea, k);
        ASSERT_EQ(lines[static_cast<size_t>(k)].boxArea, k);
    }

    const ZRRECT& last = engine_->boxAreas.back();
    const ZRPOINT beyond{last.right + 1, last.top + 1};
    EXPECT_EQ(CZrHatching::GetNearAreaNum(&beyond, engine_->boxAreas), kAreas - 1);
    ZrNearAreaFinder finder(engine_->boxAreas);
    EXPECT_EQ(finder.Take(beyond), kAreas - 1);

    for (ZRHATCHINGLINE& line : lines) line.meshArea = line.boxArea = -1;
    ASSERT_EQ(engine_->SortBoundingBox(lines, kZrSortBoundingBox), 0u);
    EXPECT_EQ(lines.size(), static_cast<size_t>(kAreas));
}

TEST_F(HatchingAreas, TheNearestAreaIsFoundByItsCornersAndEqualDistancesKeepTheEarlier) {
    const std::vector<ZRRECT> areas = {{10, 20, 30, 0}, {10, -30, -20, 0}, {50, 0, 10, 40}};
    const ZRPOINT origin{0, 0};
    EXPECT_EQ(CZrHatching::GetNearAreaNum(&origin, areas), 0);
    const ZRPOINT high{5, 45};
    EXPECT_EQ(CZrHatching::GetNearAreaNum(&high, areas), 2);
    EXPECT_EQ(CZrHatching::GetNearAreaNum(&origin, {ZRRECT{}, ZRRECT{}}), -1);
    EXPECT_EQ(CZrHatching::GetNearAreaNum(&origin, {}), -1);
}

// The finder takes the areas in the order of the plain scan: nearest corner
// first, the lower index among equally near ones, from points inside and far
// outside the page, with removed areas left out from the start.
TEST_F(HatchingAreas, TheFinderTakesAreasInThePlainScansOrder) {
    const struct {
        const char* name;
        int areas;
        double spread;  // mm of the page; small pages give many equal distances
        bool wholeNumbers;
    } cases[] = {{"few", 5, 50, false},
                 {"page of letters", 600, 400, false},
                 {"equal distances", 300, 20, true},
                 {"one row", 200, 2000, false}};
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> at(0, c.spread), size(0.5, 12);
        auto value = [&](double v) { return c.wholeNumbers ? std::round(v) : v; };
        std::vector<ZRRECT> areas;
        for (int i = 0; i < c.areas; ++i) {
            const double left = value(at(random)), bottom = std::string(c.name) == "one row" ? 0 : value(at(random));
            areas.push_back({bottom + value(size(random)), left, left + value(size(random)), bottom});
        }
        areas[c.areas / 2] = ZRRECT{};
        ZrNearAreaFinder finder(areas);
        std::vector<ZRRECT> plain = areas;
        std::uniform_real_distribution<double> jump(-c.spread, 2 * c.spread);
        ZRPOINT from{-c.spread, -c.spread};
        for (int k = 0; k <= c.areas; ++k) {
            const int16_t expected = CZrHatching::GetNearAreaNum(&from, plain);
            ASSERT_EQ(finder.Take(from), expected) << "step " << k;
            if (expected < 0) break;
            plain[static_cast<size_t>(expected)] = ZRRECT{};
            // Mostly on from the area just taken, now and then a long way off.
            from = k % 7 == 0
                       ? ZRPOINT{value(jump(random)), value(jump(random))}
                       : ZRPOINT{areas[static_cast<size_t>(expected)].right, areas[static_cast<size_t>(expected)].top};
        }
        EXPECT_EQ(finder.Take(from), -1);
    }
}

// The tangent records kept after each addition are those of the plain form:
// the whole list sorted again (stably, by x) and every record of the added
// area dropping the later ones of the same height within the merge gap.
std::vector<TANGENTDATA> ReferenceTangents(std::vector<TANGENTDATA> list, const ZRRECT& a,
                                           const std::vector<ZRAPPROXIMATION>& points, int16_t area) {
    const double t = a.top, l = a.left, r = a.right, b = a.bottom;
    list.push_back({l, b, l, t, area});
    long previous = 0;
    for (double x = l; x <= r; x += 0.01) {
        long k = 0;
        for (size_t j = 1; j < points.size(); ++j)
            if (CZrHatching::Intersection({x, b}, {x, t}, points[j - 1].pt1, points[j].pt1)) ++k;
        if (k != previous) list.push_back({x, b, x, t, area});
        previous = k;
    }
    list.push_back({r, b, r, t, area});
    std::stable_sort(list.begin(), list.end(), [](const TANGENTDATA& p, const TANGENTDATA& q) { return p.x0 < q.x0; });
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].area != area) continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            TANGENTDATA& later = list[j];
            if (later.area < 0) continue;
            const bool same =
                later.x0 == list[i].x0 && later.y0 == list[i].y0 && later.x1 == list[i].x1 && later.y1 == list[i].y1;
            const bool close = later.x0 - list[i].x0 <= 0.011 && later.y0 == list[i].y0 && later.y1 == list[i].y1;
            if (same || close) later.area = -1;
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const TANGENTDATA& d) { return d.area < 0; }), list.end());
    return list;
}

TEST_F(HatchingAreas, TangentRecordsMatchThePlainForm) {
    std::mt19937 random(11);
    // Rows of boxes of one height side by side, some touching within the
    // merge gap, each added once or twice (a compound's contours).
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        engine_->boxAreas.clear();
        engine_->tangents.clear();
        std::uniform_int_distribution<int> width(2, 12), gap(0, 3);
        double x = 0;
        for (int i = 0; i < 40; ++i) {
            const double bottom = (i / 10) * 6.0, w = width(random) * 0.25;
            if (i % 10 == 0) x = 0;
            engine_->boxAreas.push_back({bottom + 5, x, x + w, bottom});
            x += w + gap(random) * 0.005;
        }
        std::vector<TANGENTDATA> expected;
        std::uniform_int_distribution<int> pick(0, 39), twice(0, 2);
        for (int call = 0; call < 60; ++call) {
            const auto area = static_cast<int16_t>(pick(random));
            const ZRRECT& a = engine_->boxAreas[static_cast<size_t>(area)];
            // A zigzag outline across the box: several turning points.
            const double mid = (a.left + a.right) / 2;
            const std::vector<ZRAPPROXIMATION> points = Outline(
                {{a.left, a.bottom}, {mid, a.top}, {mid + 0.1, a.bottom + 1}, {a.right, a.top}, {a.right, a.bottom}});
            for (int k = 0; k <= (twice(random) == 0 ? 1 : 0); ++k) {
                expected = ReferenceTangents(expected, a, points, area);
                ASSERT_EQ(engine_->AddTangentLineData(points.data(), static_cast<long>(points.size()), area,
                                                      engine_->tangents),
                          0u);
                ASSERT_EQ(engine_->tangents.size(), expected.size()) << "call " << call;
                for (size_t n = 0; n < expected.size(); ++n) {
                    const TANGENTDATA& got = engine_->tangents[n];
                    ASSERT_EQ(got.x0, expected[n].x0) << n;
                    ASSERT_EQ(got.y0, expected[n].y0) << n;
                    ASSERT_EQ(got.y1, expected[n].y1) << n;
                    ASSERT_EQ(got.area, expected[n].area) << n;
                }
            }
        }
    }
}

// Outlines that fill only part of their merged area, and odd ones: the same
// records as the plain scan over the whole area.
TEST_F(HatchingAreas, TangentsOfAShapeInAWideAreaMatchThePlainScan) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        ZRRECT area;
        std::vector<ZRPOINT> outline;
    } cases[] = {
        {"a small shape in the middle", {10, 0, 30, 0}, {{12, 2}, {14, 8}, {14.5, 3}, {16, 8}, {16, 2}, {12, 2}}},
        {"at the area's left edge", {10, 0, 30, 0}, {{0, 2}, {3, 8}, {3, 2}, {0, 2}}},
        {"at its right edge", {10, 0, 30, 0}, {{27, 2}, {30, 8}, {30, 2}, {27, 2}}},
        {"an area of no height", {5, 0, 20, 5}, {{4, 5}, {6, 5}, {6, 5.0}, {4, 5}}},
        {"an anchor not a number", {10, 0, 20, 0}, {{4, 2}, {nan, 8}, {6, 8}, {6, 2}, {4, 2}}},
        {"across zero, very near it",
         {1, -0.5, 0.5, 0},
         {{-1e-300, 0.2}, {1e-300, 0.8}, {2e-300, 0.2}, {-1e-300, 0.2}}},
        {"an edge to infinity", {10, 0, 20, 0}, {{4, 2}, {INFINITY, 8}, {6, 2}}},
        {"one point", {10, 0, 20, 0}, {{7, 7}}},
        // Shapes of one wide area take up the stepping where an earlier one left off.
        {"far right in a panel-wide area", {10, 0, 2835, 0}, {{2800, 2}, {2805, 8}, {2810, 2}, {2800, 2}}},
        {"then in its middle", {10, 0, 2835, 0}, {{1400, 2}, {1401, 8}, {1402, 3}, {1403, 8}, {1404, 2}, {1400, 2}}},
        {"then at its left edge", {10, 0, 2835, 0}, {{0, 2}, {1, 8}, {2, 2}, {0, 2}}},
        {"a step past a whole run of steps", {10, 0, 200, 0}, {{41.5, 2}, {42, 8}, {45, 2}, {41.5, 2}}},
        {"an area far from zero",
         {10, 1e6, 1e6 + 3000, 0},
         {{1e6 + 2500, 2}, {1e6 + 2501, 8}, {1e6 + 2502, 2}, {1e6 + 2500, 2}}},
        {"a shape past the area's right side", {10, 0, 100, 0}, {{150, 2}, {151, 8}, {152, 2}, {150, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->boxAreas = {c.area};
        engine_->tangents.clear();
        const std::vector<ZRAPPROXIMATION> points = Outline(c.outline);
        const std::vector<TANGENTDATA> expected = ReferenceTangents({}, c.area, points, 0);
        ASSERT_EQ(engine_->AddTangentLineData(points.data(), static_cast<long>(points.size()), 0, engine_->tangents),
                  0u);
        ASSERT_EQ(engine_->tangents.size(), expected.size());
        for (size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(engine_->tangents[n].x0, expected[n].x0) << n;
            EXPECT_EQ(engine_->tangents[n].y1, expected[n].y1) << n;
        }
    }
}

}  // namespace
