// The pathfinder's trim and merge and the trap meet each shape only with the
// shapes near it (a box index over the sheet): on generated sheets and the
// shipped signs the saved document is the same, point for point and in the
// same order, as when every shape meets every other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AIArtKinds.h"
#include "ArtHost.h"
#include "BoxIndex.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnite = 0, kTrim = 7, kMerge = 8, kTrap = 12;

struct Random {
    uint64_t state;
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

const char* const kFills[] = {"cmyk 1 0 0 0", "cmyk 0 1 0 0", "cmyk 0 0 0 1", "cmyk 0 0 1 0", "cmyk 0.2 0.7 0 0"};
// The two fills the trapping command gives the shapes while it traps one colour.
const char* const kTrappingFills[] = {"cmyk 0 0 1 0", "gray 1"};

// A square CMYK page of `extent` pt and its one layer, opened.
void SheetHead(std::ostream& out, double extent) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" width=\"" << extent
        << "pt\" height=\"" << extent << "pt\" viewBox=\"0 0 " << extent << " " << extent
        << "\" ah:colorModel=\"cmyk\"><g ah:layer=\"1\" ah:title=\"Layer 1\">\n";
}

// A sheet of `count` shapes on a grid of `pitch` pt, each about `size` pt
// (larger than the pitch: neighbours overlap), in `colours` fills; `aligned`
// keeps every shape on whole points (equal heights along a row), `holes`
// makes every third shape a square with a hole, `lines` adds open lines
// below the shapes, as the weeding trims them; the trap is `trap` pt wide.
struct Sheet {
    const char* name;
    int count;
    double pitch, size;
    int colours;
    bool aligned, holes, lines;
    const char* const* fills = kFills;
    double trap = 0.8;
};

std::string SheetSvg(const Sheet& s, uint64_t seed) {
    Random random{seed};
    int side = 1;
    while (side * side < s.count) ++side;
    const double extent = side * s.pitch + 2 * s.size + 20;
    std::ostringstream out;
    SheetHead(out, extent);
    if (s.lines)
        for (int k = 1; k <= side; ++k) {
            const double at = 10 + k * s.pitch - s.pitch / 3;
            out << "<path d=\"M 0 " << at << " H " << extent << "\" fill=\"none\" stroke=\"#000\"/>\n"
                << "<path d=\"M " << at << " 0 V " << extent << "\" fill=\"none\" stroke=\"#000\"/>\n";
        }
    auto place = [&](double v) { return s.aligned ? std::round(v) : v; };
    for (int k = 0; k < s.count; ++k) {
        const double x = place(10 + (k % side) * s.pitch + random.next() * s.pitch / 4);
        const double y = place(10 + (k / side) * s.pitch + random.next() * s.pitch / 4);
        const double w = place(s.size * (0.6 + 0.4 * random.next())), h = place(s.size * (0.6 + 0.4 * random.next()));
        const std::string fill =
            std::string(" fill=\"#000\" ah:fill=\"") + s.fills[static_cast<int>(random.next() * s.colours)] + "\"";
        const int kind = s.holes && k % 3 == 0 ? 3 : static_cast<int>(random.next() * 3);
        switch (kind) {
            case 0:
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\"";
                break;
            case 1:
                out << "<ellipse cx=\"" << x + w / 2 << "\" cy=\"" << y + h / 2 << "\" rx=\"" << w / 2 << "\" ry=\""
                    << h / 2 << "\"";
                break;
            case 2:
                out << "<path d=\"M " << x << " " << y + h << " C " << x << " " << y << " " << x + w << " " << y << " "
                    << x + w << " " << y + h << " C " << x + w << " " << y + h * 1.3 << " " << x << " " << y + h * 1.3
                    << " " << x << " " << y + h << " Z\"";
                break;
            default:
                // A compound path: an outline and a hole, filled even-odd.
                out << "<path fill-rule=\"evenodd\" d=\"M " << x << " " << y << " h " << w << " v " << h << " h " << -w
                    << " Z M " << x + w / 4 << " " << y + h / 4 << " h " << w / 2 << " v " << h / 2 << " h " << -w / 2
                    << " Z\"";
        }
        out << fill << "/>\n";
    }
    out << "</g></svg>\n";
    return out.str();
}

// Fills of eight lightnesses: most shapes of a sheet in them are darker
// than some of their neighbours and lighter than others.
const char* const kManyFills[] = {"cmyk 0.1 0 0 0",   "cmyk 0 0.25 0 0",  "cmyk 0 0 0.4 0.1",   "cmyk 0.5 0 0.2 0",
                                  "cmyk 0 0.6 0.3 0", "cmyk 0.7 0.7 0 0", "cmyk 0.2 0.9 0.9 0", "cmyk 0 0 0 1"};

// A sheet of squares and rectangles on a grid of `pitch` pt whose rows share
// their bottom edge: the sweep starts every shape of a row at one height.
// Each is `size` pt across at most (apart from its neighbours by the rest of
// the pitch, or overlapping them when larger); `aligned` keeps the sides
// on whole points; `colours` fills of `fills`; the trap is `trap` pt wide.
struct LevelSheet {
    const char* name;
    int count;
    double pitch, size;
    int colours;
    bool aligned;
    double trap;
    const char* const* fills = kManyFills;
};

std::string LevelSheetSvg(const LevelSheet& s, uint64_t seed) {
    Random random{seed};
    int side = 1;
    while (side * side < s.count) ++side;
    const double extent = side * s.pitch + 2 * s.size + 20;
    std::ostringstream out;
    SheetHead(out, extent);
    auto place = [&](double v) { return s.aligned ? std::round(v) : v; };
    for (int k = 0; k < s.count; ++k) {
        const double bottom = std::round(10 + (k / side + 1) * s.pitch);
        const double w = place(s.size * (0.5 + 0.5 * random.next()));
        // Within its cell where it fits: apart from the neighbours by the rest.
        const double x = place(10 + (k % side) * s.pitch + random.next() * std::max(s.pitch - w, s.pitch / 4));
        const double h = random.next() < 0.5 ? w : place(s.size * (0.5 + 0.5 * random.next()));
        out << "<rect x=\"" << x << "\" y=\"" << bottom - h << "\" width=\"" << w << "\" height=\"" << h
            << "\" fill=\"#000\" ah:fill=\"" << s.fills[static_cast<int>(random.next() * s.colours)] << "\"/>\n";
    }
    out << "</g></svg>\n";
    return out.str();
}

// A dense field of overlapping shapes with islands: every third cell of a
// grid of `pitch` pt, either way, holds one small shape apart from all
// others, which its trap reaches; the field's shapes (rectangles on rows
// with shared bottoms, ellipses and closed curves) overlap one another and
// keep out of the islands' middle thirds. `aligned` keeps them on whole
// points; `colours` fills of kManyFills; the trap is `trap` pt wide.
struct IslandSheet {
    const char* name;
    int count;
    double pitch;
    int colours;
    bool aligned;
    double trap;
    int period = 0;  // columns after which the shapes repeat, a multiple of 3; 0: never
    // The field's shapes rectangles a pitch wide, each touching the next,
    // their row's bottom its cells' bottom.
    bool tiled = false;
    bool diamonds = false;  // every shape a diamond: crossings in pairs at one height
    bool framed = false;    // each island in the hole of a frame that fills its cell
};

std::string IslandSheetSvg(const IslandSheet& s, uint64_t seed) {
    Random random{seed}, colours{seed + 1};
    int side = 1;
    while (side * side < s.count) ++side;
    const double p = s.pitch, extent = side * p + 2 * p + 20;
    std::ostringstream out;
    SheetHead(out, extent);
    auto place = [&](double v) { return s.aligned ? std::round(v) : v; };
    for (int k = 0; k < s.count; ++k) {
        const int col = k % side, row = k / side;
        const double cellX = 10 + p + col * p, cellY = 10 + p + row * p;
        // Repeated shapes meet their neighbours at the same heights across the sheet.
        if (s.period > 0) random.state = seed * 7919 + static_cast<uint64_t>(row * s.period + col % s.period);
        double x, y, w, h;
        int kind = s.diamonds ? 3 : static_cast<int>(random.next() * 3);
        if (col % 3 == 1 && row % 3 == 1) {
            if (s.framed) {
                const double in = place(p / 4), across = place(p / 2);
                out << "<path fill-rule=\"evenodd\" d=\"M " << cellX << " " << cellY << " h " << p << " v " << p
                    << " h " << -p << " Z M " << cellX + in << " " << cellY + in << " h " << across << " v " << across
                    << " h " << -across << " Z\" fill=\"#000\" ah:fill=\""
                    << kManyFills[static_cast<int>(colours.next() * s.colours)] << "\"/>\n";
            }
            w = place(p / 3 * (0.5 + 0.5 * random.next()));
            h = place(p / 3 * (0.5 + 0.5 * random.next()));
            x = place(cellX + p / 3 + random.next() * (p / 3 - w));
            y = place(cellY + p / 3 + random.next() * (p / 3 - h));
        } else if (s.tiled) {
            kind = 0;
            w = p;
            h = place(p * (0.5 + 0.8 * random.next()));
            x = cellX;
            y = cellY + p - h;
        } else {
            // At most a sixth of the pitch into the cell before, three tenths into the next.
            w = place(p * (0.8 + 0.5 * random.next()));
            h = place(p * (0.8 + 0.5 * random.next()));
            x = place(cellX - p / 6 + random.next() * p / 6);
            y = kind == 0 ? std::round(cellY + p * 1.3) - h : place(cellY - p / 6 + random.next() * p / 6);
            if (x + w > cellX + 1.3 * p) w = cellX + 1.3 * p - x;
            if (y + h > cellY + 1.3 * p) y = cellY + 1.3 * p - h;
        }
        const std::string fill =
            std::string(" fill=\"#000\" ah:fill=\"") + kManyFills[static_cast<int>(colours.next() * s.colours)] + "\"";
        switch (kind) {
            case 0:
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\"";
                break;
            case 1:
                out << "<ellipse cx=\"" << x + w / 2 << "\" cy=\"" << y + h / 2 << "\" rx=\"" << w / 2 << "\" ry=\""
                    << h / 2 << "\"";
                break;
            case 3:
                out << "<path d=\"M " << place(x + w / 2) << " " << y << " L " << x + w << " " << place(y + h / 2)
                    << " L " << place(x + w / 2) << " " << y + h << " L " << x << " " << place(y + h / 2) << " Z\"";
                break;
            default:
                out << "<path d=\"M " << x << " " << y + h * 0.75 << " C " << x << " " << y << " " << x + w << " " << y
                    << " " << x + w << " " << y + h * 0.75 << " C " << x + w << " " << y + h << " " << x << " " << y + h
                    << " " << x << " " << y + h * 0.75 << " Z\"";
        }
        out << fill << "/>\n";
    }
    out << "</g></svg>\n";
    return out.str();
}

// A checkerboard: squares on every other cell of a grid of `pitch` pt, each
// touching its diagonal neighbours at its corners only (to Clipper, apart),
// the squares of a row level at the bottom; now and then a cell is left
// empty or its square is a smaller rectangle touching nothing. `colours`
// fills of kManyFills; the trap is `trap` pt wide.
struct CheckerSheet {
    const char* name;
    int count;
    double pitch;
    int colours;
    double trap;
};

std::string CheckerSheetSvg(const CheckerSheet& s, uint64_t seed) {
    Random random{seed};
    int side = 1;
    while (side * side < 2 * s.count) ++side;
    const double p = s.pitch, extent = side * p + 20;
    std::ostringstream out;
    SheetHead(out, extent);
    int placed = 0;
    for (int cell = 0; placed < s.count && cell < side * side; ++cell) {
        const int col = cell % side, row = cell / side;
        if ((col + row) % 2 != 0 || random.next() < 0.15) continue;
        double x = 10 + col * p, y = 10 + row * p, w = p, h = p;
        if (random.next() < 0.3) {
            const double left = std::round(random.next() * p / 4), top = std::round(random.next() * p / 4);
            x += left + 1;
            y += top + 1;
            w -= left + 2 + std::round(random.next() * p / 4);
            h -= top + 2;
        }
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
            << "\" fill=\"#000\" ah:fill=\"" << kManyFills[static_cast<int>(random.next() * s.colours)] << "\"/>\n";
        ++placed;
    }
    out << "</g></svg>\n";
    return out.str();
}

// A box shadow's sheet as the shadow command hands it to the merge, all in
// one grey: `count` polygons (rectangles, triangles and octagons, on whole
// points with `aligned`) on a grid of `pitch` pt, each about `size` pt, over
// side faces joining each edge to its copy moved by (`dx`, `dy`), over the
// moved copies. Every face touches its shape and its copy.
struct BoxShadowSheet {
    const char* name;
    int count;
    double pitch, size;
    bool aligned;
    double dx = 6, dy = 6;
};

std::string BoxShadowSvg(const BoxShadowSheet& s, uint64_t seed) {
    Random random{seed};
    int side = 1;
    while (side * side < s.count) ++side;
    const double extent = side * s.pitch + 2 * s.size + 20 + std::fabs(s.dx) + std::fabs(s.dy);
    auto place = [&](double v) { return s.aligned ? std::round(v) : v; };
    std::vector<std::vector<std::pair<double, double>>> shapes;
    for (int k = 0; k < s.count; ++k) {
        const double x = place(10 + (k % side) * s.pitch + random.next() * s.pitch / 4);
        const double y = place(10 + (k / side) * s.pitch + random.next() * s.pitch / 4);
        const double w = place(s.size * (0.6 + 0.4 * random.next())), h = place(s.size * (0.6 + 0.4 * random.next()));
        std::vector<std::pair<double, double>> p;
        switch (static_cast<int>(random.next() * 3)) {
            case 0: p = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; break;
            case 1: p = {{x + place(w / 2), y}, {x + w, y + h}, {x, y + h}}; break;
            default:
                for (int i = 0; i < 8; ++i) {
                    const double a = 3.14159265358979 * (i + 0.5) / 4;
                    p.push_back({place(x + w / 2 + w / 2 * std::cos(a)), place(y + h / 2 + h / 2 * std::sin(a))});
                }
        }
        shapes.push_back(p);
    }
    std::ostringstream out;
    SheetHead(out, extent);
    const char* const grey = " fill=\"#000\" ah:fill=\"cmyk 0 0 0 0.5\"/>\n";
    auto polygon = [&](const std::vector<std::pair<double, double>>& p, double dx, double dy) {
        out << "<path d=\"M";
        for (const auto& [x, y] : p) out << " " << x + dx << " " << y + dy;
        out << " Z\"" << grey;
    };
    // Bottom to top, as the document holds them: the copies, the faces, the shapes.
    for (const auto& p : shapes) polygon(p, s.dx, s.dy);
    for (const auto& p : shapes)
        for (size_t i = 0; i < p.size(); ++i) {
            const auto a = p[i], b = p[(i + 1) % p.size()];
            polygon({a, b, {b.first + s.dx, b.second + s.dy}, {a.first + s.dx, a.second + s.dy}}, 0, 0);
        }
    for (const auto& p : shapes) polygon(p, 0, 0);
    out << "</g></svg>\n";
    return out.str();
}

// Kinds of box-shadow sheet, for the wide searches at many seeds and for
// the sheets they found.
const BoxShadowSheet kBoxShadowKinds[] = {
    {"apart", 100, 20, 10, false},
    {"apart, on whole points", 100, 20, 10, true},
    {"overlapping, on whole points", 100, 20, 24, true},
    {"overlapping", 80, 20, 24, false},
    {"touching their neighbours' shadows, on whole points", 100, 14, 10, true, 4, 4},
    {"dense, moved up and left", 150, 10, 14, true, -5, 7},
};

class PathfinderIndex : public ::testing::Test {
  protected:
    void TearDown() override { arthost::setWholeSheetClipping(false); }

    // The document saved after the pathfinder `kind` on all of it, with
    // every shape meeting every other (`whole`) or only those near it.
    std::string Result(const fs::path& doc, int kind, bool whole, double trap) {
        arthost::setWholeSheetClipping(whole);
        arthost::Host host;
        std::string error;
        EXPECT_TRUE(host.openDocument(doc, error)) << error;
        host.selectAll(true);
        const auto* suite = host.suiteAs<AIPathfinderSuite>(kAIPathfinderSuite, kAIPathfinderSuiteVersion);
        AIPathfinderParams params{};
        params.trapThickness = trap;
        EXPECT_EQ(suite->PlayPathfinder(static_cast<int16_t>(kind), &params), kNoErr);
        const fs::path out = dir_ / "out.svg";
        EXPECT_TRUE(host.saveDocument(out, error)) << error;
        return trvtest::ReadFile(out);
    }

    void ExpectSameAsWholeSheet(const fs::path& doc, int kind, double trap = 0.8) {
        const std::string near = Result(doc, kind, false, trap), whole = Result(doc, kind, true, trap);
        EXPECT_GT(whole.size(), 0u);
        // The first difference, not two whole documents.
        size_t at = 0;
        while (at < near.size() && at < whole.size() && near[at] == whole[at]) ++at;
        EXPECT_EQ(near.size(), whole.size());
        EXPECT_TRUE(near == whole) << "differs at byte " << at << ":\n  near: " << near.substr(at, 160)
                                   << "\n  whole: " << whole.substr(at, 160);
    }

    // The same for the sheet `svg`, named in a failure by `name` and `seed`.
    void ExpectSheetSameAsWholeSheet(const char* name, uint64_t seed, const std::string& svg, int kind,
                                     double trap = 0.8) {
        SCOPED_TRACE(testing::Message() << name << ", seed " << seed);
        const fs::path doc = dir_ / "sheet.svg";
        std::ofstream(doc) << svg;
        ExpectSameAsWholeSheet(doc, kind, trap);
    }

    trvtest::TempHome home_;
    trvtest::TempDir dir_;
};

TEST_F(PathfinderIndex, GeneratedSheetsComeOutAsWhenEveryShapeMeetsEveryOther) {
    const Sheet sheets[] = {
        {"apart", 150, 20, 14, 4, false, false, true},
        {"overlapping", 150, 20, 26, 4, false, false, true},
        {"overlapping, one colour", 120, 20, 26, 1, false, false, false},
        {"aligned on whole points, touching", 150, 10, 10, 3, true, false, true},
        // Overlapping shapes whose bottoms often lie at one height: the sweep
        // starts them in an order that depends on the whole sheet.
        {"overlapping, aligned on whole points", 150, 20, 26, 3, true, false, true},
        {"overlapping, aligned, as the trapping colours them", 150, 20, 26, 2, true, true, false, kTrappingFills},
        {"with holes", 120, 20, 24, 3, false, true, true},
        {"apart, aligned, with holes", 150, 20, 12, 5, true, true, true},
        {"overlapping, as the trapping colours them", 150, 20, 26, 2, false, false, false, kTrappingFills},
        // Apart, but traps as wide as the trapping's reach the neighbours,
        // which meet each other with bottoms at one height.
        {"apart, aligned, with holes, trapped 5 mm wide", 50, 20, 14, 2, true, true, false, kTrappingFills,
         5 * 72 / 25.4},
    };
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"unite", kUnite}, {"trim", kTrim}, {"merge", kMerge}, {"trap", kTrap}};
    for (const Sheet& s : sheets)
        for (uint64_t seed : {3u, 17u}) {
            const fs::path doc = dir_ / "sheet.svg";
            std::ofstream(doc) << SheetSvg(s, seed);
            for (const auto& k : kinds) {
                SCOPED_TRACE(testing::Message() << s.name << ", seed " << seed << ", " << k.name);
                ExpectSameAsWholeSheet(doc, k.kind, s.trap);
            }
        }
}

TEST_F(PathfinderIndex, BoxShadowSheetsMergeAsWhenEveryShapeMeetsEveryOther) {
    const BoxShadowSheet sheets[] = {
        {"apart", 100, 20, 10, false},
        {"apart, on whole points", 100, 20, 10, true},
        {"overlapping, on whole points", 100, 20, 24, true},
        // A face's bottom is its shape's bottom: the join on every part
        // sorts those starts as the whole union does only if it takes the
        // rings in the order the whole union holds them, holes in place.
        {"overlapping", 80, 20, 24, false},
        {"touching their neighbours' shadows, on whole points", 100, 14, 10, true, 4, 4},
    };
    for (const BoxShadowSheet& s : sheets)
        for (uint64_t seed : {3u, 17u}) ExpectSheetSameAsWholeSheet(s.name, seed, BoxShadowSvg(s, seed), kMerge);
}

// Sheets where a shape with a bottom level with its neighbours' was cut by
// them with its level starts ordered as the whole union orders its own, while
// the near joins had left the rings in another order than the whole union's.
TEST_F(PathfinderIndex, BoxShadowSheetsWithLevelBottomsAmongDenseNeighboursMergeAsWhenEveryShapeMeetsEveryOther) {
    const BoxShadowSheet& onWholePoints = kBoxShadowKinds[2];
    const BoxShadowSheet& overlapping = kBoxShadowKinds[3];
    const BoxShadowSheet& dense = kBoxShadowKinds[5];
    // Off whole points: a join on near parts rounded a crossing otherwise
    // than the whole union's, and a later cut kept a sliver.
    const BoxShadowSheet denser{"200 dense, off whole points", 200, 10, 14, false, -5, 7};
    const struct {
        const BoxShadowSheet& sheet;
        uint64_t seed;
    } cases[] = {{overlapping, 2}, {overlapping, 7}, {overlapping, 12}, {onWholePoints, 11}, {dense, 4}, {denser, 10}};
    for (const auto& c : cases)
        ExpectSheetSameAsWholeSheet(c.sheet.name, c.seed, BoxShadowSvg(c.sheet, c.seed), kMerge);
}

// The wide searches over box-shadow sheets, run on demand
// (--gtest_also_run_disabled_tests; minutes each): each differing sheet fails
// on its own, with its name and seed.
TEST_F(PathfinderIndex, DISABLED_ManyBoxShadowSheetsMergeAsWhenEveryShapeMeetsEveryOther) {
    for (const BoxShadowSheet& s : kBoxShadowKinds)
        for (uint64_t seed = 1; seed <= 12; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, BoxShadowSvg(s, seed), kMerge);
}

TEST_F(PathfinderIndex, DISABLED_SmallerAndLargerBoxShadowSheetsMergeAsWhenEveryShapeMeetsEveryOther) {
    const BoxShadowSheet sheets[] = {
        {"49 overlapping, on whole points", 49, 20, 24, true},
        {"300 overlapping, on whole points", 300, 20, 24, true},
        {"300 overlapping", 300, 20, 24, false},
        {"200 dense", 200, 10, 14, false, -5, 7},
        {"300 dense, on whole points", 300, 10, 14, true, 3, -6},
    };
    for (const BoxShadowSheet& s : sheets)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, BoxShadowSvg(s, seed), kMerge);
}

// A small shape apart from the others, whose trap reaches across a field of
// overlapping shapes: without the stops of the shapes level with it but
// outside its reach, its cut rounds crossings otherwise than the whole
// sheet's.
TEST_F(PathfinderIndex, AnIslandTrappedAcrossAFieldOfOverlappingShapesComesOutAsWhenEveryShapeMeetsEveryOther) {
    const IslandSheet sheet{"144 on whole points, trapped to the field's far side", 144, 30, 8, true, 12};
    ExpectSheetSameAsWholeSheet(sheet.name, 2, IslandSheetSvg(sheet, 2), kTrap, sheet.trap);
}

// The wide searches over trapped sheets, run on demand as the box shadows'
// are: traps wide enough to reach the neighbours, which meet one another.
// Traps of a whole pitch end level with the next row's bottoms.
const LevelSheet kLevelKinds[] = {
    {"49 apart, on whole points", 49, 20, 16, 8, true, 3},
    {"49 apart, on whole points, trapped half a pitch", 49, 20, 16, 8, true, 10},
    {"100 apart, trapped a pitch", 100, 20, 16, 8, false, 20},
    {"100 apart, on whole points, trapped a pitch", 100, 20, 16, 8, true, 20},
    {"150 some touching, on whole points", 150, 12, 12, 8, true, 1.5},
    {"150 some touching, on whole points, trapped a pitch", 150, 12, 12, 8, true, 12},
    {"200 overlapping, on whole points", 200, 10, 14, 8, true, 1},
    {"300 apart, off whole points", 300, 14, 12, 8, false, 7},
    {"300 apart, on whole points, trapped a pitch", 300, 14, 12, 8, true, 14},
    {"300 apart, on whole points, as the trapping colours them", 300, 14, 12, 2, true, 7, kTrappingFills},
};

TEST_F(PathfinderIndex, DISABLED_ManyLevelSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    for (const LevelSheet& s : kLevelKinds)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, LevelSheetSvg(s, seed), kTrap, s.trap);
}

TEST_F(PathfinderIndex, DISABLED_ManyColouredSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    const Sheet sheets[] = {
        {"150 overlapping, on whole points", 150, 20, 26, 8, true, false, false, kManyFills, 1},
        {"150 overlapping", 150, 20, 26, 8, false, false, false, kManyFills, 1},
        {"100 apart, on whole points, with holes", 100, 20, 14, 8, true, true, false, kManyFills, 3},
        {"100 apart, with holes", 100, 20, 14, 8, false, true, false, kManyFills, 3},
        {"300 dense, on whole points", 300, 10, 9, 8, true, false, false, kManyFills, 1.5},
        {"300 dense", 300, 10, 9, 8, false, false, false, kManyFills, 1.5},
    };
    for (const Sheet& s : sheets)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, SheetSvg(s, seed), kTrap, s.trap);
}

TEST_F(PathfinderIndex, DISABLED_ManyIslandSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    const IslandSheet sheets[] = {
        {"81 on whole points", 81, 30, 8, true, 4},
        {"81", 81, 30, 8, false, 4},
        {"144 on whole points, trapped to the field's far side", 144, 30, 8, true, 12},
        {"144, trapped to the field's far side", 144, 30, 8, false, 12},
        {"300 on whole points, four colours", 300, 24, 4, true, 3},
        {"300, four colours", 300, 24, 4, false, 3},
        {"300 on whole points, repeated every 3 columns", 300, 24, 8, true, 3, 3},
        {"300 repeated every 6 columns", 300, 24, 8, false, 3, 6},
        {"300 on whole points, repeated every 3 columns, trapped to the field's far side", 300, 24, 8, true, 10, 3},
        {"150 tiled, on whole points", 150, 24, 8, true, 3, 0, true},
        {"150 tiled", 150, 24, 8, false, 3, 0, true},
        {"300 tiled, on whole points, trapped beyond the field", 300, 24, 8, true, 20, 0, true},
        {"300 tiled, on whole points, repeated every 3 columns", 300, 24, 8, true, 5, 3, true},
        {"300 diamonds, on whole points, repeated every 3 columns", 300, 24, 8, true, 3, 3, false, true},
        {"300 diamonds, on whole points, repeated every 3 columns, trapped wide", 300, 24, 8, true, 9, 3, false, true},
        {"300 diamonds", 300, 24, 8, false, 3, 0, false, true},
        {"150 tiled, framed, on whole points", 150, 24, 8, true, 4, 0, true, false, true},
        {"300 tiled, framed, on whole points, repeated every 3 columns", 300, 24, 8, true, 4, 3, true, false, true},
        {"150 framed", 150, 24, 8, false, 4, 0, false, false, true},
    };
    for (const IslandSheet& s : sheets)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, IslandSheetSvg(s, seed), kTrap, s.trap);
}

TEST_F(PathfinderIndex, DISABLED_ManyCheckerSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    const CheckerSheet sheets[] = {
        {"49, on whole points", 49, 10, 8, 1},
        {"49, on whole points, trapped half a cell", 49, 10, 8, 5},
        {"100, on whole points, trapped a cell", 100, 10, 8, 10},
        {"100, off whole points", 100, 10.37, 8, 2},
        {"300, on whole points", 300, 12, 8, 3},
        {"300, off whole points, trapped a cell", 300, 9.71, 8, 9.71},
        {"300, on whole points, as the trapping colours them", 300, 12, 2, 4},
    };
    for (const CheckerSheet& s : sheets)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            ExpectSheetSameAsWholeSheet(s.name, seed, CheckerSheetSvg(s, seed), kTrap, s.trap);
}

// The trapping's own size, 3,000 paths: level sheets (seconds each), and
// sheets of curves (minutes each: every shape's cut on the whole sheet).
TEST_F(PathfinderIndex, DISABLED_TrappingSizedLevelSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    const LevelSheet sheets[] = {
        {"3000 apart, on whole points", 3000, 14, 12, 8, true, 2},
        {"3000 apart, on whole points, trapped a pitch", 3000, 14, 12, 8, true, 14},
    };
    const CheckerSheet checker{"3000 checkerboard squares, on whole points", 3000, 10, 8, 5};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        for (const LevelSheet& s : sheets)
            ExpectSheetSameAsWholeSheet(s.name, seed, LevelSheetSvg(s, seed), kTrap, s.trap);
        ExpectSheetSameAsWholeSheet(checker.name, seed, CheckerSheetSvg(checker, seed), kTrap, checker.trap);
    }
}

TEST_F(PathfinderIndex, DISABLED_TrappingSizedSheetsTrapAsWhenEveryShapeMeetsEveryOther) {
    const Sheet sheets[] = {
        {"3000 apart, on whole points", 3000, 20, 14, 8, true, false, false, kManyFills, 4},
        {"3000 apart, as the trapping colours them", 3000, 20, 14, 2, false, false, false, kTrappingFills, 4},
    };
    // Seed by seed, so that a run stopped early has tried both kinds.
    for (uint64_t seed = 1; seed <= 20; ++seed)
        for (const Sheet& s : sheets) ExpectSheetSameAsWholeSheet(s.name, seed, SheetSvg(s, seed), kTrap, s.trap);
}

TEST_F(PathfinderIndex, TheShippedSignsComeOutAsWhenEveryShapeMeetsEveryOther) {
    for (const char* sign : {"sign.svg", "sign-two-colours.svg"})
        for (int kind : {kTrim, kMerge, kTrap}) {
            SCOPED_TRACE(testing::Message() << sign << ", kind " << kind);
            ExpectSameAsWholeSheet(fs::path(TRV_SOURCE_DIR) / "examples" / sign, kind);
        }
}

}  // namespace
