// Linking each collected path with its twin on the other work layer.
#include "plot/ArtControl.h"

#include "PlotHostFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

std::vector<AIPathSegment> SegmentsOf(AIArtHandle art) {
    int32_t n = 0;
    EXPECT_EQ(sAIPath->GetPathSegmentCount(art, &n), kNoErr);
    std::vector<AIPathSegment> s(static_cast<size_t>(n));
    if (n > 0) {
        EXPECT_EQ(sAIPath->GetPathSegments(art, 0, n, s.data()), kNoErr);
    }
    return s;
}

bool SameGeometry(AIArtHandle a, AIArtHandle b) {
    const std::vector<AIPathSegment> x = SegmentsOf(a), y = SegmentsOf(b);
    if (x.size() != y.size()) return false;
    auto same = [](const AIRealPoint& p, const AIRealPoint& q) { return p.h == q.h && p.v == q.v; };
    for (size_t i = 0; i < x.size(); ++i)
        if (!same(x[i].p, y[i].p) || !same(x[i].in, y[i].in) || !same(x[i].out, y[i].out)) return false;
    return true;
}

// Every link of the collected tables is the one a scan of the colour table
// in order makes: a layer path's twin is the first colour path of its
// geometry, and a colour path's twin the last layer path that found it.
// A sheet of two layers, Back and Front, each of `shapes` shapes that
// write(out, layer, i) writes.
template <class Write>
void WriteTwoLayerSheet(const std::string& svg, int shapes, Write&& write) {
    std::ofstream out(svg);
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="2000pt" height="2000pt" viewBox="0 0 2000 2000" ah:colorModel="cmyk">
)";
    for (const char* layer : {"Back", "Front"}) {
        out << "<g ah:layer=\"1\" ah:title=\"" << layer << "\">\n";
        for (int i = 0; i < shapes; ++i) write(out, layer, i);
        out << "</g>\n";
    }
    out << "</svg>\n";
}

void ExpectLinksOfAFullScan(size_t colourPaths) {
    std::vector<std::pair<PathTableFormat*, std::vector<AIPathSegment>>> colour;
    for (int16_t c = 0; c < g->ColorTableCount; ++c)
        for (int32_t q = 0; q < g->ColorTable[c].pathCount; ++q)
            colour.emplace_back(&g->ColorTable[c].paths[q], SegmentsOf(g->ColorTable[c].paths[q].art));
    ASSERT_EQ(colour.size(), colourPaths);
    auto same = [](const std::vector<AIPathSegment>& x, const std::vector<AIPathSegment>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].p.h != y[i].p.h || x[i].p.v != y[i].p.v || x[i].in.h != y[i].in.h || x[i].in.v != y[i].in.v ||
                x[i].out.h != y[i].out.h || x[i].out.v != y[i].out.v)
                return false;
        return true;
    };
    std::vector<AIArtHandle> expectedColourTwin(colour.size(), nullptr);
    for (int16_t l = 0; l < g->LayerTableCount; ++l)
        for (int32_t p = 0; p < g->LayerTable[l].pathCount; ++p) {
            const PathTableFormat& layerPath = g->LayerTable[l].paths[p];
            const std::vector<AIPathSegment> mine = SegmentsOf(layerPath.art);
            size_t first = 0;
            while (first < colour.size() && !same(mine, colour[first].second)) ++first;
            ASSERT_LT(first, colour.size());
            EXPECT_EQ(layerPath.twin, colour[first].first->art) << "layer " << l << " path " << p;
            expectedColourTwin[first] = layerPath.art;
        }
    for (size_t q = 0; q < colour.size(); ++q) EXPECT_EQ(colour[q].first->twin, expectedColourTwin[q]) << q;
}

// Paths on the same anchors that curve differently are different paths: each
// layer path links the colour path of its own shape, whichever comes first.
TEST_F(RelatePathTest, TheSameAnchorsWithOtherHandlesAreNotTwins) {
    const trvtest::TempDir folder;
    const std::string svg = (folder.path() / "handles.svg").string();
    {
        std::ofstream out(svg);
        out << R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="200pt" height="100pt" viewBox="0 0 200 100" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Back">
    <path d="M 10 10 C 15 0 25 0 30 10 L 30 30 L 10 30 Z" fill="none" stroke="#000000" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Front">
    <path d="M 10 10 L 30 10 L 30 30 L 10 30 Z" fill="none" stroke="#000000" ah:stroke="gray 1"/>
    <path d="M 10 10 C 15 20 25 20 30 10 L 30 30 L 10 30 Z" fill="none" stroke="#000000" ah:stroke="gray 1"/>
  </g>
</svg>
)";
    }
    std::string error;
    ASSERT_TRUE(host_->openDocument(svg, error)) << error;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->ColorTableCount, 1);
    ASSERT_EQ(g->ColorTable[0].pathCount, 3);
    int linked = 0;
    for (int16_t l = 0; l < g->LayerTableCount; ++l)
        for (int32_t p = 0; p < g->LayerTable[l].pathCount; ++p) {
            const PathTableFormat& layerPath = g->LayerTable[l].paths[p];
            ASSERT_NE(layerPath.twin, nullptr);
            EXPECT_TRUE(SameGeometry(layerPath.art, layerPath.twin));
            ++linked;
        }
    EXPECT_EQ(linked, 3);
    for (int32_t q = 0; q < 3; ++q) {
        const PathTableFormat& colourPath = g->ColorTable[0].paths[q];
        ASSERT_NE(colourPath.twin, nullptr);
        EXPECT_TRUE(SameGeometry(colourPath.art, colourPath.twin));
    }
}

// Enough paths that hashes share slots of the lookup, each shape on both
// layers in both colours: every link is the one a scan of the table makes.
TEST_F(RelatePathTest, ManyPathsLinkAsAFullScanWould) {
    const trvtest::TempDir folder;
    const std::string svg = (folder.path() / "many.svg").string();
    WriteTwoLayerSheet(svg, 400, [](std::ofstream& out, const char*, int i) {
        char line[256];
        const int x = 10 + (i % 20) * 90, y = 10 + (i / 20) * 90, w = 5 + i % 7;
        std::snprintf(line, sizeof line,
                      "<path d=\"M %d %d L %d %d L %d %d L %d %d Z\" fill=\"none\" stroke=\"#000000\" "
                      "ah:stroke=\"gray %s\"/>\n",
                      x, y, x + w, y, x + w, y + w, x, y + w, (i / 3) % 2 ? "1" : "0.5");
        out << line;
    });
    std::string error;
    ASSERT_TRUE(host_->openDocument(svg, error)) << error;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->ColorTableCount, 2);

    ExpectLinksOfAFullScan(800);
}

// Compound paths are copied to the colour layer whole, their members read as
// paths of their own, among plain paths of the same shapes: the links stay
// those of a full scan however the two kinds mix.
TEST_F(RelatePathTest, CompoundPathsAmongPlainPathsLinkAsAFullScanWould) {
    const trvtest::TempDir folder;
    const std::string svg = (folder.path() / "compound.svg").string();
    WriteTwoLayerSheet(svg, 60, [](std::ofstream& out, const char* layer, int i) {
        char line[320];
        const int x = 10 + (i % 10) * 90, y = 10 + (i / 10) * 90, w = 20 + i % 4;
        // Every third shape a square with a hole, one with the
        // outer square alone beside it on the Front layer.
        if (i % 3 == 0)
            std::snprintf(line, sizeof line,
                          "<path d=\"M %d %d L %d %d L %d %d L %d %d Z M %d %d L %d %d L %d %d L %d %d Z\" "
                          "fill=\"none\" stroke=\"#000000\" ah:stroke=\"gray 1\"/>\n",
                          x, y, x + w, y, x + w, y + w, x, y + w, x + 5, y + 5, x + 10, y + 5, x + 10, y + 10, x + 5,
                          y + 10);
        else
            std::snprintf(line, sizeof line,
                          "<path d=\"M %d %d L %d %d L %d %d L %d %d Z\" fill=\"none\" stroke=\"#000000\" "
                          "ah:stroke=\"gray %s\"/>\n",
                          x, y, x + w, y, x + w, y + w, x, y + w, i % 2 ? "1" : "0.5");
        out << line;
        if (i % 3 == 0 && layer[0] == 'F') {
            std::snprintf(line, sizeof line,
                          "<path d=\"M %d %d L %d %d L %d %d L %d %d Z\" fill=\"none\" stroke=\"#000000\" "
                          "ah:stroke=\"gray 1\"/>\n",
                          x, y, x + w, y, x + w, y + w, x, y + w);
            out << line;
        }
    });
    std::string error;
    ASSERT_TRUE(host_->openDocument(svg, error)) << error;
    ASSERT_EQ(MakePathSet(), 0);
    // The squares with holes reach the colour table as members of compound paths.
    int members = 0;
    for (int16_t c = 0; c < g->ColorTableCount; ++c)
        for (int32_t q = 0; q < g->ColorTable[c].pathCount; ++q) {
            AIArtHandle parent = nullptr;
            int16_t type = 0;
            ASSERT_EQ(sAIArt->GetArtParent(g->ColorTable[c].paths[q].art, &parent), kNoErr);
            ASSERT_EQ(sAIArt->GetArtType(parent, &type), kNoErr);
            members += type == kCompoundPathArt;
        }
    EXPECT_EQ(members, 2 * 20 * 2);
    // 40 plain shapes a layer, 20 compounds of two members, 20 outer squares.
    ExpectLinksOfAFullScan(2 * (40 + 20 * 2) + 20);
}

}  // namespace
