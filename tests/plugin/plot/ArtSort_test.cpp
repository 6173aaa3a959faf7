// Cutting order of the paths of one pass.
#include "ArtSortReference.h"
#include "PlotJob_fixture.h"
#include "plot/ArtSort.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kBand = 141.73228;  // 50 mm

class ArtSortTest : public PlotJobFixture {
  protected:
    // Appends a record as the collection does, the block taken from the path.
    void Add(AIArtHandle art, int64_t group = 0, bool flatBed = false) {
        const AIRealMatrix m = Identity();
        SortData r;
        r.art = art;
        r.groupKey = group;
        r.sortBlock = GetSortBlockNumberFor(&m, art, flatBed, false, AIRealPoint{0, 0}, gPlotJob.SheetHeight);
        list_.push_back(r);
    }
    std::vector<AIArtHandle> Order() {
        std::vector<AIArtHandle> arts;
        for (const SortData& r : list_) arts.push_back(r.art);
        return arts;
    }
    void Sort(const ArtSortSettings& s) {
        const AIRealMatrix m = Identity();
        uint8_t cancelled = 9;
        ASSERT_EQ(SortRecords(&m, list_, s, AIRealPoint{0, 0}, &cancelled), 0);
        EXPECT_EQ(cancelled, 0);
    }
    // Sorts the list with the reference scan and with SortRecords from the same
    // segments, and expects the same order and the same starts.
    void ExpectSameAsReference(const ArtSortSettings& s) {
        const std::vector<SortData> collected = list_;
        // Moving starts rewrites the paths: both sorts start from the same segments.
        auto segmentsOf = [&] {
            std::vector<std::vector<AIPathSegment>> all;
            for (const SortData& r : collected) {
                int32_t count = 0;
                sAIPath->GetPathSegmentCount(r.art, &count);
                all.emplace_back(static_cast<size_t>(count));
                sAIPath->GetPathSegments(r.art, 0, count, all.back().data());
            }
            return all;
        };
        const auto before = segmentsOf();
        const AIRealMatrix m = Identity();
        uint8_t cancelled = 0;
        ASSERT_EQ(reference::SortRecords(&m, list_, s, AIRealPoint{0, 0}, &cancelled), 0);
        const std::vector<AIArtHandle> expected = Order();
        const auto expectedSegments = segmentsOf();
        for (size_t k = 0; k < collected.size(); ++k)
            sAIPath->SetPathSegments(collected[k].art, 0, static_cast<int32_t>(before[k].size()), before[k].data());
        list_ = collected;
        ASSERT_EQ(SortRecords(&m, list_, s, AIRealPoint{0, 0}, &cancelled), 0);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(Order(), expected);
        const auto segments = segmentsOf();
        for (size_t k = 0; k < collected.size(); ++k) {
            ASSERT_EQ(segments[k].size(), expectedSegments[k].size());
            for (size_t j = 0; j < segments[k].size(); ++j)
                ASSERT_TRUE(segments[k][j].p.h == expectedSegments[k][j].p.h &&
                            segments[k][j].p.v == expectedSegments[k][j].p.v &&
                            segments[k][j].in.h == expectedSegments[k][j].in.h &&
                            segments[k][j].out.v == expectedSegments[k][j].out.v)
                    << "path " << k << " segment " << j;
        }
    }
    AIArtHandle Line(double x0, double y0, double x1, double y1) { return MakePath({{x0, y0}, {x1, y1}}, false); }
    SortList list_;
};

TEST_F(ArtSortTest, OrderTable) {
    struct Case {
        const char* name;
        ArtSortSettings settings;
        // Lines to add: start, end, group; the expected order by index of addition.
        std::vector<std::vector<double>> lines;
        std::vector<int> expected;
    };
    const ArtSortSettings roll{true, false, false, false, false};
    const ArtSortSettings rollEachGroup{true, false, true, false, false};
    const ArtSortSettings off{false, false, false, false, false};
    const Case cases[] = {
        // Starts at the same distance from the head: the earlier record first.
        {"tie keeps list order", roll, {{100, 0, 110, 0, 0}, {0, 100, 0, 110, 0}}, {0, 1}},
        {"tie keeps list order reversed", roll, {{0, 100, 0, 110, 0}, {100, 0, 110, 0, 0}}, {0, 1}},
        // The first step carries (5,0) past (0,6) on its way to (1,0); from
        // (2.5,3) the two are equally near and (0,6) is now the earlier place.
        {"an earlier exchange decides a later tie",
         roll,
         {{10, 0, 10, 1, 0}, {5, 0, 5, 1, 0}, {0, 6, 0, 7, 0}, {1, 0, 2.5, 3, 0}},
         {3, 2, 1, 0}},
        // Band 0 from the origin outward, band 1 from the far end back.
        {"zig-zag bands",
         roll,
         {{200, 50, 210, 50, 0}, {10, 500, 20, 500, 0}, {200, 500, 210, 500, 0}, {10, 50, 20, 50, 0}},
         {3, 1, 2, 0}},
        // Nearest start first across groups, unless each group is sorted alone.
        {"nearest first across groups",
         roll,
         {{120, 0, 125, 0, 0}, {10, 0, 20, 0, 0}, {1, 0, 5, 0, 1}, {130, 0, 135, 0, 1}},
         {2, 1, 0, 3}},
        {"each group stays together",
         rollEachGroup,
         {{120, 0, 125, 0, 0}, {10, 0, 20, 0, 0}, {1, 0, 5, 0, 1}, {130, 0, 135, 0, 1}},
         {1, 0, 3, 2}},  // group 1 starts from where group 0 ended
        {"sorting off keeps collection order", off, {{120, 0, 125, 0, 0}, {10, 0, 20, 0, 0}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_.clear();
        std::vector<AIArtHandle> arts;
        for (const auto& l : c.lines) {
            arts.push_back(Line(l[0], l[1], l[2], l[3]));
            Add(arts.back(), static_cast<int64_t>(l[4]));
        }
        Sort(c.settings);
        std::vector<AIArtHandle> expected;
        for (int i : c.expected) expected.push_back(arts[static_cast<size_t>(i)]);
        EXPECT_EQ(Order(), expected);
    }
}

TEST_F(ArtSortTest, SortBlockNumbers) {
    const float height = gPlotJob.SheetHeight;
    const int64_t v = static_cast<int64_t>(std::trunc(height / static_cast<float>(kBand))) + 1;
    const struct {
        double x, y;
        bool flatBed;
        int64_t block;
    } cases[] = {
        {0, 0, false, 0},
        {10, kBand + 1, false, 1},     // second cell of band 0
        {kBand + 1, 0, false, 2 * v},  // odd band counts from the far end
        {kBand + 1, 3 * kBand + 1, false, 2 * v - 3},
        {2 * kBand + 1, kBand + 1, false, 2 * v + 1},
        {10, 100000, false, v - 2},  // beyond the sheet: its last cell
        {10, -50, false, 0},         // below the origin: clamped to 0
        {5000, 5000, true, 0},       // one band for the whole table
    };
    const AIRealMatrix m = Identity();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        AIArtHandle art = Line(c.x, c.y, c.x + 1, c.y);
        EXPECT_EQ(GetSortBlockNumberFor(&m, art, c.flatBed, false, AIRealPoint{0, 0}, height), c.block);
    }
}

TEST_F(ArtSortTest, FlatbedCutsTheInnerShapeBeforeItsOutline) {
    AIArtHandle outline = MakeSquare(0, 0, 100);  // starts at the head
    AIArtHandle inner = MakeSquare(40, 40, 20);
    Add(outline, 0, true);
    Add(inner, 0, true);
    Sort(ArtSortSettings{true, false, false, true, false});
    EXPECT_EQ(Order(), (std::vector<AIArtHandle>{inner, outline}));
}

TEST_F(ArtSortTest, FlatbedCutsHigherGroupsFirst) {
    AIArtHandle a = Line(1, 0, 2, 0), b = Line(50, 0, 60, 0), c = Line(5, 0, 6, 0);
    Add(a, 0, true);
    Add(b, 2, true);
    Add(c, 1, true);
    Sort(ArtSortSettings{true, false, true, true, false});
    EXPECT_EQ(Order(), (std::vector<AIArtHandle>{b, c, a}));
}

TEST_F(ArtSortTest, ChangeCutStartMovesStartsTowardTheHead) {
    // A closed square listed from its far corner, and a line drawn toward the head.
    AIArtHandle square = MakePath({{20, 20}, {10, 20}, {10, 10}, {20, 10}}, true);
    AIArtHandle line = Line(60, 0, 25, 0);
    Add(square);
    Add(line);
    Sort(ArtSortSettings{true, true, false, false, false});
    ASSERT_EQ(Order(), (std::vector<AIArtHandle>{square, line}));
    EXPECT_EQ(Anchor(square, 0).h, 10);
    EXPECT_EQ(Anchor(square, 0).v, 10);
    // The square ends where it started (10,10); the line's start (25,0) is nearer than its end.
    EXPECT_EQ(Anchor(line, 0).h, 25);

    // One record alone is still turned toward the head.
    list_.clear();
    AIArtHandle alone = MakePath({{30, 30}, {30, 5}}, false);
    Add(alone);
    Sort(ArtSortSettings{true, true, false, false, false});
    EXPECT_EQ(Anchor(alone, 0).v, 5);
}

// Records that read a table's paths in place move starts on copies of their
// own, made when a start moves: the scan's own moves and the ones it makes
// through the host, on the roll and on the flatbed. The tables' paths stay.
TEST_F(ArtSortTest, MovedStartsOfSharedRecordsGoToTheirOwnCopies) {
    AILayerHandle work = nullptr;
    ASSERT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work), kNoErr);
    SetWorkLayer(work);
    const struct {
        const char* name;
        bool flatBed;
    } cases[] = {{"roll", false}, {"flatbed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list_.clear();
        AIArtHandle square = MakePath({{20, 20}, {10, 20}, {10, 10}, {20, 10}}, true);
        AIArtHandle line = Line(60, 0, 25, 0);
        AIArtHandle kept = Line(70, 0, 90, 0);  // starts nearest already
        for (AIArtHandle art : {square, line, kept}) {
            Add(art, 0, c.flatBed);
            list_.back().sharedArt = 1;
        }
        Sort(ArtSortSettings{true, true, false, c.flatBed, false});
        ASSERT_EQ(list_.size(), 3u);
        EXPECT_EQ(Anchor(square, 0).h, 20) << "the table's square was written";
        EXPECT_EQ(Anchor(line, 0).h, 60) << "the table's line was written";
        for (const SortData& r : list_) {
            const bool moved = r.art != kept;
            EXPECT_EQ(r.sharedArt, moved ? 0 : 1);
            if (!moved) continue;
            EXPECT_NE(r.art, square);
            EXPECT_NE(r.art, line);
            AILayerHandle layer = nullptr;
            ASSERT_EQ(sAIArt->GetLayerOfArt(r.art, &layer), kNoErr);
            EXPECT_EQ(layer, work);
        }
        EXPECT_EQ(Anchor(list_[0].art, 0).h, 10);
        EXPECT_EQ(Anchor(list_[0].art, 0).v, 10);
        EXPECT_EQ(Anchor(list_[1].art, 0).h, 25);
    }
    sAILayer->DeleteLayer(work);
    SetWorkLayer(nullptr);
}

TEST_F(ArtSortTest, CancelKeepsTheOrderReached) {
    for (int i = 0; i < 3; ++i) Add(Line(100 - 10 * i, 0, 101 - 10 * i, 0));
    const std::vector<AIArtHandle> before = Order();
    host_->setCancelRequested(true);
    const AIRealMatrix m = Identity();
    uint8_t cancelled = 0;
    EXPECT_EQ(SortRecords(&m, list_, ArtSortSettings{true, false, false, false, false}, AIRealPoint{0, 0}, &cancelled),
              0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(Order(), before);
}

// The faster selection against the reference scan on generated lists: grids of
// equal squares (many starts at equal distances), random open and closed
// paths, everything packed into one block, several groups, roll and flatbed.
TEST_F(ArtSortTest, SameOrderAsTheReferenceScan) {
    struct Layout {
        const char* name;
        int count;
        // 0 aligned squares, 1 random mix, 2 packed in one block, 3 nested squares,
        // 4 packed on fine steps (no equal distances), 5 the same with a few starts repeated
        // (the first equal pair comes part way through the run), 6 packed drops (a closed
        // path whose last anchor repeats its first), loops (open, both ends at one point),
        // squares and lines on fine steps, 7 the same shapes on an aligned grid, 8 rings
        // of ten anchors with a square, a drop or a line inside each (some rings a little
        // off the grid)
        int kind;
        int groups;
    };
    const Layout layouts[] = {
        {"aligned squares", 600, 0, 1},
        {"random mix", 600, 1, 1},
        {"packed", 700, 2, 1},
        {"packed, three groups", 500, 2, 3},
        {"nested squares", 300, 3, 2},
        {"random, four groups", 500, 1, 4},
        {"packed, fine", 800, 4, 1},
        {"packed, fine, repeated starts", 800, 5, 1},
        {"packed, fine, two groups", 600, 5, 2},
        {"packed drops and loops", 900, 6, 1},
        {"packed drops and loops, two groups", 700, 6, 2},
        {"aligned drops and loops", 400, 7, 1},
        {"rings with shapes inside", 450, 8, 1},
        {"rings with shapes inside, two groups", 300, 8, 2},
    };
    const ArtSortSettings settings[] = {
        {true, false, false, false, false},  // roll
        {true, false, true, false, false},   // roll, each group
        {true, false, false, true, false},   // flatbed
        {true, false, true, true, false},    // flatbed, each group
        {true, true, false, false, false},   // roll, starts moved toward the head
        {true, true, true, false, false},    // roll, each group, starts moved
        {true, true, false, true, false},    // flatbed, starts moved
        {true, true, true, true, false},     // flatbed, each group, starts moved
    };
    uint64_t seed = 7;
    auto random = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (const Layout& layout : layouts) {
        for (const ArtSortSettings& s : settings) {
            SCOPED_TRACE(testing::Message()
                         << layout.name << ", flatbed " << s.flatBed << ", each group " << s.eachGroup);
            list_.clear();
            std::vector<AIRealPoint> starts;
            for (int k = 0; k < layout.count; ++k) {
                const int64_t group = k % layout.groups;
                AIArtHandle art = nullptr;
                if (layout.kind == 0) {
                    art = MakeSquare(10 + (k % 30) * 20, 10 + (k / 30) * 20, 8);
                } else if (layout.kind == 3) {
                    const double size = 10 + (k % 3) * 10, corner = 10 + (k / 3 % 10) * 40 + (20 - size) / 2;
                    art = MakeSquare(corner, 10 + (k / 30) * 40 + (20 - size) / 2, size);
                } else if (layout.kind == 8) {
                    const int cell = k / 2;
                    const double cx = 10 + (cell % 12) * 20 + (cell % 7 == 3 ? random() : 0),
                                 cy = 10 + (cell / 12) * 20;
                    if (k % 2 == 0) {
                        std::vector<AIRealPoint> ring;
                        for (int a = 0; a < 10; ++a)
                            ring.push_back(
                                {cx + 8 * std::cos(a * 0.6283185307179586), cy + 8 * std::sin(a * 0.6283185307179586)});
                        art = MakePath(ring, true);
                    } else if (cell % 3 == 0) {
                        art = MakeSquare(cx - 2, cy - 2, 3);
                    } else if (cell % 3 == 1) {
                        art = MakePath({{cx - 2, cy}, {cx + 2, cy}, {cx, cy + 3}, {cx - 2, cy}}, true);
                    } else {
                        art = Line(cx - 3, cy - 1, cx + 3, cy + 1);
                    }
                } else if (layout.kind >= 6) {
                    const double x = layout.kind == 6 ? 10 + random() * 120 : 10 + (k % 20) * 6;
                    const double y = layout.kind == 6 ? 10 + random() * 120 : 10 + (k / 20) * 6;
                    const double w = layout.kind == 6 ? 0.2 + random() : 2;
                    const double pick = random();
                    if (pick < 0.4) art = MakePath({{x, y}, {x + w, y}, {x + w / 2, y + w}, {x, y}}, true);
                    else if (pick < 0.6) art = MakePath({{x, y}, {x + w, y + w / 2}, {x, y + w}, {x, y}}, false);
                    else if (pick < 0.8) art = MakeSquare(x, y, w);
                    else art = Line(x, y, x + w, y + w / 3);
                } else if (layout.kind >= 4) {
                    // Every 97th record starts where one 50 places earlier does.
                    const bool repeat = layout.kind == 5 && k % 97 == 96;
                    const double x = repeat ? starts[static_cast<size_t>(k - 50)].h : 10 + random() * 120;
                    const double y = repeat ? starts[static_cast<size_t>(k - 50)].v : 10 + random() * 120;
                    art = random() < 0.5 ? MakeSquare(x, y, 0.3 + random()) : Line(x, y, x + random() - 0.5, y + 0.5);
                } else {
                    const double extent = layout.kind == 2 ? 120 : 1500;
                    const double x = random() * extent, y = random() * extent;
                    // Coarse steps in the packed layout give exact ties.
                    const double qx = layout.kind == 2 ? std::floor(x / 4) * 4 : x,
                                 qy = layout.kind == 2 ? std::floor(y / 4) * 4 : y;
                    if (random() < 0.5) art = MakeSquare(qx, qy, 2 + std::floor(random() * 3));
                    else art = Line(qx, qy, qx + std::floor(random() * 6) - 3, qy + 4);
                }
                Add(art, group, s.flatBed);
                starts.push_back(Anchor(art, 0));
            }
            ExpectSameAsReference(s);
        }
    }
}

// Paths that start where the head stands after the first cut: equally near
// at distance 0, from a head that the single precision rounds. Scattered
// paths around them put the equal starts into different parts of the
// search's tree.
TEST_F(ArtSortTest, StartsAtTheHeadAreEquallyNear) {
    const AIRealPoint head{47.15646442, 18.24509031};
    const ArtSortSettings settings[] = {{true, false, false, false, false}, {true, true, false, false, false}};
    for (int shared = 2; shared <= 12; shared += 2)
        for (const int scattered : {10, 40})
            for (const ArtSortSettings& s : settings) {
                SCOPED_TRACE(testing::Message() << shared << " starts at the head, " << scattered
                                                << " scattered, starts moved " << s.changeCutStart);
                list_.clear();
                int left = shared;
                for (int k = 0; k < scattered + shared; ++k) {
                    if (k % (scattered / shared + 1) == 1 && left-- > 0) {
                        Add(Line(head.h, head.v, head.h + 3 * std::cos(k), head.v + 3 * std::sin(k)));
                        continue;
                    }
                    const double x = 5 + 120 * std::fmod(k * 0.6180339887, 1.0),
                                 y = 5 + 120 * std::fmod(k * 0.4142135623, 1.0);
                    Add(Line(x, y, x + 1.3, y + 0.7));
                }
                Add(Line(0.2, 0.2, head.h, head.v));
                ExpectSameAsReference(s);
            }
}

// Generated sheets, one per seed, against the reference scan: shapes on a grid
// of exact steps (equally near starts at nearly every step), some with a
// smaller shape inside, an outline over several cells, records starting where
// another does, rings of many anchors, starts a little off the grid, one to
// three groups, a sheet reaching into a second band.
TEST_F(ArtSortTest, SameOrderAsTheReferenceScanOnGeneratedSheets) {
    const ArtSortSettings settings[] = {
        {true, false, false, false, false}, {true, false, true, false, false}, {true, false, false, true, false},
        {true, false, true, true, false},   {true, true, false, false, false}, {true, true, true, false, false},
        {true, true, false, true, false},   {true, true, true, true, false},
    };
    const double pitches[] = {2, 3, 4, 14};
    for (uint64_t sheet = 1; sheet <= 40; ++sheet) {
        uint64_t seed = sheet * 0x9E3779B97F4A7C15ULL;
        auto random = [&seed] {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<double>(seed >> 11) / 9007199254740992.0;
        };
        const double pitch = pitches[sheet % 4];
        const int side = 8 + static_cast<int>(random() * 10);
        const double fill = 0.5 + 0.5 * random();
        const double offGrid = sheet % 3 == 0 ? 0.25 : 0.0;  // share of starts moved off the steps
        const int groups = 1 + static_cast<int>(random() * 3);
        struct Shape {
            std::vector<AIRealPoint> points;
            bool closed;
            int64_t group;
        };
        std::vector<Shape> shapes;
        for (int cell = 0; cell < side * side; ++cell) {
            if (random() >= fill) continue;
            double x = 10 + (cell % side) * pitch, y = 10 + (cell / side) * pitch;
            if (random() < offGrid) {
                x += random() * pitch * 0.3;
                y += random() * pitch * 0.3;
            }
            const int64_t group = static_cast<int64_t>(random() * groups);
            const double w = pitch * 0.6;
            const double pick = random();
            auto square = [](double l, double b, double size) {
                return std::vector<AIRealPoint>{{l, b}, {l + size, b}, {l + size, b + size}, {l, b + size}};
            };
            if (pick < 0.25) {
                shapes.push_back({square(x, y, w), true, group});
            } else if (pick < 0.4) {
                // A smaller square inside, listed before or after its outline.
                Shape outer{square(x, y, w), true, group}, inner{square(x + w / 4, y + w / 4, w / 2), true, group};
                if (random() < 0.5) std::swap(outer, inner);
                shapes.push_back(outer);
                shapes.push_back(inner);
            } else if (pick < 0.55) {
                const double dx = std::floor(random() * 3) - 1, dy = dx == 0 ? 1 : std::floor(random() * 3) - 1;
                shapes.push_back({{{x, y}, {x + dx * w, y + dy * w}}, false, group});
            } else if (pick < 0.7) {
                shapes.push_back({{{x, y}, {x + w, y}, {x + w / 2, y + w}, {x, y}}, true, group});
            } else if (pick < 0.8) {
                std::vector<AIRealPoint> ring;
                for (int a = 0; a < 6; ++a)
                    ring.push_back({x + w / 2 + w / 2 * std::cos(a * 1.0471975511965976),
                                    y + w / 2 + w / 2 * std::sin(a * 1.0471975511965976)});
                shapes.push_back({ring, true, group});
            } else if (pick < 0.9 && !shapes.empty()) {
                // Starts where an earlier record starts.
                const Shape& earlier = shapes[static_cast<size_t>(random() * static_cast<double>(shapes.size()))];
                const AIRealPoint p = earlier.points.front();
                shapes.push_back({{p, {p.h + w, p.v}}, false, group});
            } else if (pick < 0.93) {
                // An outline over the next few cells.
                shapes.push_back({square(x - pitch * 0.1, y - pitch * 0.1, pitch * 2.5), true, group});
            } else {
                shapes.push_back({square(x, y, w), true, group});
                shapes.push_back({{{x, y}, {x + w, y + w}}, false, group});
            }
        }
        for (const ArtSortSettings& s : settings) {
            SCOPED_TRACE(testing::Message()
                         << "sheet " << sheet << " (" << shapes.size() << " paths, pitch " << pitch << "), flatbed "
                         << s.flatBed << ", each group " << s.eachGroup << ", starts moved " << s.changeCutStart);
            list_.clear();
            for (const Shape& shape : shapes) Add(MakePath(shape.points, shape.closed), shape.group, s.flatBed);
            ExpectSameAsReference(s);
        }
    }
}

}  // namespace

namespace {

// A flatbed sheet with closed paths round all the others (a frame drawn
// round the job, the rectangle an ID-cut output adds), listed first, among
// the others or last, against the reference scan. The others stand on exact
// steps, so most steps have equally near starts.
TEST_F(ArtSortTest, FramesRoundTheSheetOrderAsTheScanOrdersThem) {
    struct Case {
        const char* name;
        // Frames as left, bottom, size; at: the place each is listed at (-1 last).
        std::vector<std::array<double, 3>> frames;
        std::vector<int> at;
        bool openOfTheFrame = false;  // an open path over the whole first frame
        bool squareInside = false;    // a square inside one of the others
        bool twin = false;            // a second closed path of the first frame's extent
        bool outside = false;         // a path reaching out of every frame
    };
    const Case cases[] = {
        {"one frame, first", {{0, 0, 400}}, {0}},
        {"one frame, among the others", {{0, 0, 400}}, {57}},
        {"one frame, last", {{0, 0, 400}}, {-1}},
        {"two frames, the outer first", {{-10, -10, 420}, {0, 0, 400}}, {0, 30}},
        {"two frames, the inner first", {{-10, -10, 420}, {0, 0, 400}}, {90, 3}},
        {"three frames with sides in common", {{0, 0, 400}, {0, 0, 399}, {1, 0, 398}}, {-1, 12, 0}},
        {"a frame and an open path over it", {{0, 0, 400}}, {20}, true},
        {"a frame round a nested square", {{0, 0, 400}}, {10}, false, true},
        {"a frame and its twin", {{0, 0, 400}}, {5}, false, false, true},
        {"a frame and its twin, the twin first", {{0, 0, 400}}, {-1}, false, false, true},
        {"a frame, its twin and an inner frame", {{-10, -10, 420}, {0, 0, 400}}, {0, 70}, false, false, true},
        {"a frame with a path outside it", {{0, 0, 400}}, {0}, false, false, false, true},
    };
    const ArtSortSettings settings[] = {
        {true, false, false, true, false},  // flatbed
        {true, false, true, true, false},   // flatbed, each group
        {true, true, false, true, false},   // flatbed, starts moved
    };
    for (const Case& c : cases) {
        for (const ArtSortSettings& s : settings) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", each group " << s.eachGroup << ", starts moved " << s.changeCutStart);
            list_.clear();
            std::vector<AIArtHandle> arts;
            for (int k = 0; k < 150; ++k) {
                const double x = 10 + (k % 15) * 24, y = 10 + (k / 15) * 24;
                arts.push_back(k % 4 == 3 ? Line(x, y, x + 12, y + 6) : MakeSquare(x, y, 12));
            }
            if (c.squareInside) arts.push_back(MakeSquare(13, 13, 4));
            if (c.outside) arts.push_back(Line(380, 380, 450, 390));
            if (c.openOfTheFrame) {
                const auto& f = c.frames.front();
                arts.push_back(Line(f[0], f[1], f[0] + f[2], f[1] + f[2]));
            }
            if (c.twin) {
                const auto& f = c.frames.front();
                arts.push_back(MakePath(
                    {{f[0], f[1]}, {f[0], f[1] + f[2]}, {f[0] + f[2], f[1] + f[2]}, {f[0] + f[2], f[1]}}, true));
            }
            for (size_t k = 0; k < c.frames.size(); ++k) {
                const auto& f = c.frames[k];
                const AIArtHandle frame = MakeSquare(f[0], f[1], f[2]);
                const int at = c.at[k];
                arts.insert(at < 0 ? arts.end() : arts.begin() + at, frame);
            }
            for (size_t k = 0; k < arts.size(); ++k) Add(arts[k], static_cast<int64_t>(k % 2), true);
            ExpectSameAsReference(s);
        }
    }
}

}  // namespace
