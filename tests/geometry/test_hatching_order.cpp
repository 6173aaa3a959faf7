// The line orders: joins on a row, start and end offsets, zig-zag rows, the
// head travel, the cheapest of the three candidates and the log rotation.
#include "GeoTestSupport.h"

#include "ZrHatching.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

namespace {

// Builds a horizontal stroke at height y. The order of the arguments is the drawing direction, so
// Line(20, 10, 0) runs right to left. Fields other than start and end keep their defaults.
ZRHATCHINGLINE Line(double x0, double x1, double y) {
    ZRHATCHINGLINE l;
    l.start = {x0, y};
    l.end = {x1, y};
    return l;
}

// The engine comes from CreateInstance and is not deleted here. SetUp writes no bounds or origin
// itself, so a test that depends on them sets bounds first.
class HatchingOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = CZrHatching::CreateInstance();
        ZRHATCHINGINGO info;
        ZrInitializeHatchingInfo(&info);
        engine_->SetHatchingInfo(&info);
        engine_->boxAreas.clear();
        engine_->tangents.clear();
        engine_->candidates.clear();
        engine_->meshCells.clear();
    }
    // Repeats the reset so that settings and lists of one test do not stay behind in the engine
    // for the next user of the instance.
    void TearDown() override { SetUp(); }
    CZrHatching* engine_ = nullptr;
};

// Each pair in out is the start x and end x of a joined line, in drawing direction. A line running
// right to left therefore has the larger number first.
struct JoinCase {
    const char* name;
    double gap;
    std::vector<ZRHATCHINGLINE> in;
    std::vector<std::pair<double, double>> out;
};

TEST_F(HatchingOrder, PiecesOfOneRowJoinWhenTheyOverlapOrLieWithinTheGap) {
    // From 20 to 20.3 the distance is 0.3, which joins at a gap of 0.5 but not at 0. At gap 0
    // merely touching at 20 is not enough, while starting at 15 inside a line that ends at 20 is.
    const JoinCase cases[] = {
        {"within the gap", 0.5, {Line(10, 20, 0), Line(20.3, 30, 0)}, {{10, 30}}},
        {"beyond a zero gap", 0, {Line(10, 20, 0), Line(20.3, 30, 0)}, {{10, 20}, {20.3, 30}}},
        {"touching only, zero gap", 0, {Line(10, 20, 0), Line(20, 30, 0)}, {{10, 20}, {20, 30}}},
        {"overlapping, zero gap", 0, {Line(10, 20, 0), Line(15, 30, 0)}, {{10, 30}}},
        {"right to left within the gap", 0.5, {Line(20, 10, 0), Line(9.7, 5, 0)}, {{20, 5}}},
        {"other rows stay apart", 5, {Line(10, 20, 0), Line(21, 30, 1)}, {{10, 20}, {21, 30}}},
        {"empty lines are dropped", 0, {Line(10, 20, 0), ZRHATCHINGLINE{}}, {{10, 20}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->info.connectGap = c.gap;
        std::vector<ZRHATCHINGLINE> lines = c.in;
        engine_->CheckHatchingLineConnect(lines);
        // Stops the case on a wrong count, because the loop below indexes c.out by the size of
        // lines.
        ASSERT_EQ(lines.size(), c.out.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].start.x, c.out[i].first);
            EXPECT_EQ(lines[i].end.x, c.out[i].second);
        }
    }
}

// start and end are the expected x values after the shift. They are not read when kept is false.
struct OffsetCase {
    const char* name;
    ZRHATCHINGLINE in;
    bool kept;
    double start;
    double end;
};

TEST_F(HatchingOrder, StartAndEndOffsetsShiftBothEndsBackAgainstTheDirection) {
    engine_->info.startOffset = 2;
    engine_->info.endOffset = 2;
    // With both offsets at 2, a line from 10 to 20 becomes 8 to 18, and one from 20 to 10 becomes
    // 22 to 12. The length stays 10.
    const OffsetCase cases[] = {
        {"left to right", Line(10, 20, 5), true, 8, 18},
        {"right to left", Line(20, 10, 5), true, 22, 12},
        {"length zero is dropped", Line(10, 10, 5), false, 0, 0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZRHATCHINGLINE> lines{c.in};
        engine_->AddStartEndOffset(lines);
        // A dropped line is emptied in place, not erased, so lines[0] can still be read.
        EXPECT_EQ(!ZrIsEmptyLine(lines[0]), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(lines[0].start.x, c.start);
        EXPECT_EQ(lines[0].end.x, c.end);
        // Removing the offsets has to give back the original ends, 8 + 2 = 10 and 18 + 2 = 20.
        // These small whole numbers are exact in a double, so plain equality is enough.
        engine_->DelStartEndOffset(lines);
        EXPECT_EQ(lines[0].start.x, c.in.start.x);
        EXPECT_EQ(lines[0].end.x, c.in.end.x);
    }
    // A line shorter than the difference of the offsets runs backwards after them.
    engine_->info.startOffset = 0;
    engine_->info.endOffset = 5;
    // The start stays at 10 and the end goes from 13 to 8, left of the start. The direction would
    // flip, so the line is emptied.
    std::vector<ZRHATCHINGLINE> shortLine{Line(10, 13, 0)};
    engine_->AddStartEndOffset(shortLine);
    EXPECT_TRUE(ZrIsEmptyLine(shortLine[0]));
}

TEST_F(HatchingOrder, TwoRowsFromTheBottomLeftAreDrawnThereAndBack) {
    engine_->bounds = {10, 0, 20, 0};
    // Derives the origin from bounds, mirror and angle, so it has to come after bounds is set.
    // Here it gives the bottom left corner.
    engine_->CheckHatchingOrigin();
    // The upper row comes first and both rows run right to left, so the expected result needs the
    // rows swapped and the lower one turned round. The head then stands at x = 20, and the upper
    // row keeps its direction.
    std::vector<ZRHATCHINGLINE> lines{Line(20, 0, 7), Line(20, 0, 2)};
    const ZRPOINT origin = engine_->origin;
    ASSERT_EQ(engine_->SortOnSameLine(lines, &origin), 0u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, (ZRPOINT{0, 2}));
    EXPECT_EQ(lines[0].end, (ZRPOINT{20, 2}));
    EXPECT_EQ(lines[1].start, (ZRPOINT{20, 7}));
    EXPECT_EQ(lines[1].end, (ZRPOINT{0, 7}));
}

struct OriginCase {
    int32_t mirror;
    double angle;
    ZRPOINT origin;
};

TEST_F(HatchingOrder, TheOriginCornerFollowsMirrorAndAngle) {
    engine_->bounds = {10, 1, 20, 2};  // top, left, right, bottom
    // Unmirrored, the origin is bottom left, and a nonzero angle moves it to bottom right.
    // Mirrored, it is bottom right, and a nonzero angle moves it to top right.
    const OriginCase cases[] = {{0, 0, {1, 2}}, {0, 0.5, {20, 2}}, {1, 0, {20, 2}}, {1, 0.5, {20, 10}}};
    for (const OriginCase& c : cases) {
        // Gives the four cases the labels 0, 1, 10 and 11: the tens digit is the mirror, the units
        // digit says whether there is an angle.
        SCOPED_TRACE(c.mirror * 10 + (c.angle != 0));
        engine_->info.mirror = c.mirror;
        engine_->info.angle = c.angle;
        engine_->CheckHatchingOrigin();
        EXPECT_EQ(engine_->origin, c.origin);
    }
}

TEST_F(HatchingOrder, HeadTravelCountsOnlyTheMovesBetweenLines) {
    engine_->bounds = {10, 0, 20, 0};
    double travel = 0;
    // An empty list still succeeds but reports -1, which keeps it apart from the 0 of a single
    // line.
    ASSERT_EQ(engine_->CalcHeadMove({}, travel), 0u);
    EXPECT_EQ(travel, -1);
    // One line has no move between lines and counts 0. The way from the origin to the first start
    // is added only once there are two lines, as in the next call.
    ASSERT_EQ(engine_->CalcHeadMove({Line(5, 10, 3)}, travel), 0u);
    EXPECT_EQ(travel, 0);
    // Origin (0, 0) to (3, 4): 5; (10, 4) to (10, 8): 4.
    ASSERT_EQ(engine_->CalcHeadMove({Line(3, 10, 4), Line(10, 2, 8)}, travel), 0u);
    EXPECT_DOUBLE_EQ(travel, 9);
    // Offsets not kept on the output still count; the lengthening does too.
    engine_->info.keepStartEndOffset = 0;
    engine_->info.startOffset = 1;
    engine_->info.endOffset = 1;
    engine_->info.accelDistance = 0.5;
    engine_->info.decelDistance = 0.5;
    // Shifted and lengthened: [1.5, 9.5] at 4, then [10.5, 0.5] at 8.
    ASSERT_EQ(engine_->CalcHeadMove({Line(3, 10, 4), Line(10, 2, 8)}, travel), 0u);
    // The first term runs from the origin to (1.5, 4). The second line runs right to left, so its
    // start goes from 10 to 11 by the offset and to 11.5 by the lengthening. Seen from the first
    // line's end at 9.5, that is 2 across and 4 up.
    EXPECT_DOUBLE_EQ(travel, std::hypot(1.5, 4) + std::hypot(2, 4));
}

// Shapes whose candidates differ: the applied order is the cheapest, and its
// travel is the logged figure.
TEST_F(HatchingOrder, TheCheapestCandidateIsAppliedAndLogged) {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array.
    char folder[] = "/tmp/coating-order-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = std::string(folder) + "/";
    std::snprintf(engine_->info.logFolder, sizeof engine_->info.logFolder, "%s", dir.c_str());
    // Two legs joined below the lines, in one area: the two columns of type 5
    // draw one leg after the other, the single strip and the whole area
    // cross between the legs on every row.
    engine_->bounds = {20, 0, 60, 0};
    engine_->boxAreas = {{20, 0, 60, 0}};
    engine_->tangents = {{0, 0, 0, 20, 0}, {60, 0, 60, 20, 0}};
    std::vector<ZRHATCHINGLINE> lines;
    // Ten rows at y = 1, 3, up to 19, all inside the area of height 20. Each has two pieces of
    // length 10 with 40 between them, which makes 20 lines.
    for (int row = 0; row < 10; ++row) {
        const double y = 1 + 2 * row;
        lines.push_back(Line(50, 60, y));
        lines.push_back(Line(0, 10, y));
    }
    // Sorting works in place and leaves the engine's area list empty, so the input is copied here
    // for measuring the candidates again later.
    const std::vector<ZRHATCHINGLINE> unsorted = lines;
    const std::vector<ZRRECT> areas = engine_->boxAreas;
    const std::vector<TANGENTDATA> tangents = engine_->tangents;
    ASSERT_EQ(engine_->SortHatchingLine(lines), 0u);
    EXPECT_TRUE(engine_->boxAreas.empty());
    EXPECT_TRUE(engine_->candidates.empty());
    ASSERT_EQ(lines.size(), unsorted.size());
    // Every piece comes out once, either way round.
    for (const ZRHATCHINGLINE& u : unsorted) {
        // Compares the smaller and larger x of each piece, so a piece drawn in reverse still
        // counts as the same one.
        const auto same = [&](const ZRHATCHINGLINE& l) {
            return l.start.y == u.start.y && std::min(l.start.x, l.end.x) == std::min(u.start.x, u.end.x) &&
                   std::max(l.start.x, l.end.x) == std::max(u.start.x, u.end.x);
        };
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), same), 1);
    }
    // Measure each candidate again, apart.
    double travels[3] = {0, 0, 0};
    // min_element returns the first of equal values, so if two candidates tie, the type listed
    // earlier here is the one expected in the log.
    const int16_t types[3] = {5, 4, 6};
    for (int i = 0; i < 3; ++i) {
        // The areas are gone after SortHatchingLine, and the travels can only be compared if every
        // candidate starts from the same areas, tangents and unsorted lines.
        engine_->boxAreas = areas;
        engine_->tangents = tangents;
        std::vector<ZRHATCHINGLINE> copy = unsorted;
        ASSERT_EQ(engine_->SetSortData(copy, types[i], 1), 0u);
        ASSERT_EQ(engine_->CalcHeadMove(copy, travels[i]), 0u);
        EXPECT_EQ(copy.size(), unsorted.size()) << types[i];
    }
    // The shape makes the candidates differ, so the choice is a real one.
    EXPECT_FALSE(travels[0] == travels[1] && travels[1] == travels[2]);
    double applied = 0;
    ASSERT_EQ(engine_->CalcHeadMove(lines, applied), 0u);
    // Exact equality is meant: both figures come from CalcHeadMove, and the same sequence of lines
    // gives the same sum.
    EXPECT_EQ(applied, *std::min_element(travels, travels + 3));
    // The folder is new, and with nothing logged yet the second file is the one written, as in the
    // first case of the rotation test.
    std::ifstream in(dir + "HatchingLogFile2.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char figure[64];
    std::snprintf(figure, sizeof figure, "(%f)", applied);
    EXPECT_NE(log.find(figure), std::string::npos) << log;
    const size_t rule = log.find("MinCutOderRule: ");
    // Has to stop the test, because adding 16 to npos would wrap round and the substr below would
    // read an unrelated character.
    ASSERT_NE(rule, std::string::npos);
    const int best = static_cast<int>(std::min_element(travels, travels + 3) - travels);
    // The label is 16 characters long including its trailing space, so the single digit after it
    // is the type that was chosen.
    EXPECT_EQ(log.substr(rule + 16, 1), std::to_string(types[best]));
    // rmdir removes only an empty folder, so the log file goes first.
    std::remove((dir + "HatchingLogFile2.txt").c_str());
    rmdir(folder);
}

// The sizes are bytes in each file before opening. keeps1 and keeps2 say whether that old content
// survives, and written names the file that receives the new byte.
struct RotationCase {
    const char* name;
    long size1;
    long size2;
    bool keeps1;
    bool keeps2;
    int written;  // 1 or 2
};

TEST_F(HatchingOrder, TheLogRotatesBetweenItsTwoFiles) {
    // The file not in use is emptied only once the one in use is past half. With 120000 and 60000
    // bytes, writing goes on in the second file and the first is emptied; with 100000 and 10 the
    // first is still kept. If both are full, both are emptied and the first is used.
    const RotationCase cases[] = {
        {"two fresh files", 0, 0, true, true, 2},
        {"the first still has room", 50, 0, true, true, 1},
        {"both full", 100000, 100000, false, false, 1},
        {"first full, second past half", 120000, 60000, false, true, 2},
        {"first past half, second full", 60000, 100000, true, false, 1},
        {"first empty, second full", 0, 100000, true, true, 1},
        {"first full, second small", 100000, 10, true, true, 2},
    };
    char folder[] = "/tmp/coating-rotate-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = std::string(folder) + "/";
    const std::string p1 = dir + "HatchingLogFile.txt", p2 = dir + "HatchingLogFile2.txt";
    std::snprintf(engine_->info.logFolder, sizeof engine_->info.logFolder, "%s", dir.c_str());
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Opening truncates what the previous case left, and the temporary stream closes at
            // the end of the statement, so the bytes are in the file before the engine looks at
            // its size.
            std::ofstream(p1, std::ios::binary) << std::string(static_cast<size_t>(c.size1), 'a');
            std::ofstream(p2, std::ios::binary) << std::string(static_cast<size_t>(c.size2), 'b');
        }
        ASSERT_EQ(engine_->OpenHatchingLogFile(), 0);
        // Exactly one byte is written, so the file sizes alone show which file was used. For 50
        // and 0 bytes the result is 51 and 0.
        ASSERT_EQ(engine_->WriteHatchingLogData("X", 1), 0);
        // The log is closed before the files are read back, so that the byte is not still sitting
        // in a buffer.
        engine_->CloseHatchingLogFile();
        std::ifstream f1(p1, std::ios::binary), f2(p2, std::ios::binary);
        const std::string s1((std::istreambuf_iterator<char>(f1)), std::istreambuf_iterator<char>());
        const std::string s2((std::istreambuf_iterator<char>(f2)), std::istreambuf_iterator<char>());
        const size_t kept1 = c.keeps1 ? static_cast<size_t>(c.size1) : 0;
        const size_t kept2 = c.keeps2 ? static_cast<size_t>(c.size2) : 0;
        EXPECT_EQ(s1.size(), kept1 + (c.written == 1 ? 1 : 0));
        EXPECT_EQ(s2.size(), kept2 + (c.written == 2 ? 1 : 0));
    }
    std::remove(p1.c_str());
    std::remove(p2.c_str());
    rmdir(folder);
    // Without a log folder, opening is expected to report -1.
    engine_->info.logFolder[0] = 0;
    EXPECT_EQ(engine_->OpenHatchingLogFile(), -1);
}

// The bounding box order as first built: every area is taken from the finder,
// with lines or without.
ZrHatchingLines TakingEveryArea(CZrHatching& engine, ZrHatchingLines work, int16_t type) {
    engine.CheckHatchingOrigin();
    EXPECT_EQ(engine.SetSortAreaNum(work, 1), 0u);
    // A copy, because areas are blanked below as they are taken, while the engine's own list is
    // needed again for the sort under test.
    std::vector<ZRRECT> areas = engine.boxAreas;
    std::vector<ZrHatchingLines> byArea(areas.size());
    // Groups the lines by area number in their input order. Negative numbers, given to lines in no
    // area and to empty lines, are left out.
    for (const ZRHATCHINGLINE& l : work)
        if (l.boxArea >= 0 && static_cast<size_t>(l.boxArea) < byArea.size())
            byArea[static_cast<size_t>(l.boxArea)].push_back(l);
    ZrHatchingLines list;
    ZRPOINT at = engine.origin;
    ZrNearAreaFinder nearest(areas);
    for (size_t k = 0; k < areas.size(); ++k) {
        // Takes the nearest area still left, measured from the current head position. A negative
        // index means none remains.
        const int32_t index = nearest.Take(at);
        if (index < 0) break;
        ZrHatchingLines collected;
        collected.swap(byArea[static_cast<size_t>(index)]);
        if (!collected.empty()) {
            if (type == kZrSortMeshAndBoundingBox || type == kZrSortTangentAndBoundingBox) {
                EXPECT_EQ(engine.SortMeshArea(collected, areas[static_cast<size_t>(index)], &at, type), 0u);
            } else {
                // For the plain bounding box order, pieces of a row are joined before the rows are
                // ordered.
                engine.CheckHatchingLineConnect(collected);
                EXPECT_EQ(engine.SortOnSameLine(collected, &at), 0u);
            }
            list.insert(list.end(), collected.begin(), collected.end());
            // The head moves only when an area had lines. An area without lines uses up a turn but
            // leaves the position alone, so the next distances are unchanged. That is why passing
            // over such areas must give the same order.
            at = list.back().end;
        }
        areas[static_cast<size_t>(index)] = ZRRECT{};
    }
    return list;
}

// Pages where most areas hold no line: the areas with lines come in the same
// order, with the same strokes, as when every area was taken.
TEST_F(HatchingOrder, AreasWithoutLinesDoNotChangeTheBoundingBoxOrder) {
    // The number of areas holding lines is 150 (1350 to 1499), 75 (every 20th of 1500), 172 (every
    // 7th of 1200), 4 (0, 500, 1000 and 1500) and 0.
    const struct {
        const char* name;
        int areas;
        int columns;    // 0: scattered at random over the page
        int linesFrom;  // areas from this index on hold lines...
        int everyNth;   // ...and every nth one before it (0: none)
        double pitch;   // grid step; equal to the size, areas touch
    } cases[] = {{"lines only at the far end", 1500, 50, 1350, 0, 10},
                 {"one in twenty, scattered", 1500, 0, 1500, 20, 10},
                 {"touching, many equal distances", 1200, 40, 1200, 7, 6},
                 {"a few far apart", 2000, 60, 2000, 500, 10},
                 {"none", 300, 20, 300, 0, 10}};
    const int16_t types[] = {kZrSortBoundingBox, kZrSortMeshAndBoundingBox, kZrSortTangentAndBoundingBox};
    std::mt19937 random(45);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> at(0, 600);
        std::bernoulli_distribution split(0.3), backwards(0.5);
        engine_->boxAreas.clear();
        engine_->tangents.clear();
        ZrHatchingLines lines;
        for (int i = 0; i < c.areas; ++i) {
            // Zero columns selects random positions and also keeps the modulo and the division
            // from running with zero. Rounding to whole numbers makes equal distances likely.
            const double x = c.columns ? (i % c.columns) * c.pitch : std::round(at(random));
            const double y = c.columns ? (i / c.columns) * c.pitch : std::round(at(random));
            engine_->boxAreas.push_back({y + 6, x, x + 6, y});
            // Tangents at both sides and at x + 2.5. That middle one falls in the space between
            // the two pieces of a split row, which puts them in different strips, whereas an
            // unsplit piece crosses it.
            for (double t : {x, x + 2.5, x + 6}) engine_->tangents.push_back({t, y, t, y + 6, i});
            if (i < c.linesFrom && (c.everyNth == 0 || i % c.everyNth != 0)) continue;
            // Rows and pieces stay off the edges of the 6 by 6 area, so on the grids, even where
            // areas touch, no line lies on a shared border.
            for (double row : {y + 1, y + 3, y + 5}) {
                const bool twoPieces = split(random);
                for (auto piece : twoPieces ? std::vector<std::pair<double, double>>{{x + 0.5, x + 2}, {x + 3, x + 5.5}}
                                            : std::vector<std::pair<double, double>>{{x + 0.5, x + 5.5}}) {
                    if (backwards(random)) std::swap(piece.first, piece.second);
                    lines.push_back(Line(piece.first, piece.second, row));
                }
            }
        }
        // The areas are not filled again between types, so this loop relies on SortBoundingBox
        // leaving them in place.
        for (int16_t type : types) {
            SCOPED_TRACE(type);
            const ZrHatchingLines expected = TakingEveryArea(*engine_, lines, type);
            ZrHatchingLines sorted = lines;
            ASSERT_EQ(engine_->SortBoundingBox(sorted, type), 0u);
            ASSERT_EQ(sorted.size(), expected.size());
            // Two empty lists would agree without showing anything, so every case except the one
            // without lines must produce output.
            if (c.linesFrom < c.areas || c.everyNth) {
                ASSERT_FALSE(sorted.empty());
            }
            // Area numbers are compared along with the ends, so a stroke with the right
            // coordinates but credited to another area or cell also fails.
            for (size_t k = 0; k < sorted.size(); ++k) {
                ASSERT_EQ(sorted[k].start, expected[k].start) << k;
                ASSERT_EQ(sorted[k].end, expected[k].end) << k;
                ASSERT_EQ(sorted[k].boxArea, expected[k].boxArea) << k;
                ASSERT_EQ(sorted[k].meshArea, expected[k].meshArea) << k;
            }
        }
    }
}

}  // namespace
