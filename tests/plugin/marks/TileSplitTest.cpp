// Making tiles of generated sheets through the host's knife: the document
// afterwards (every layer, art, order, style and selection, as saved) and the
// tile table are the ones recorded from the split that copied all the artwork
// for every tile and let the host walk the whole document.
#include "MarksFixture.h"

#include "core/ArtTables.h"
#include "marks/TileSplit.h"
#include "plot/ArtControl.h"
#include "plot/PlotDialogState.h"
#include "plot/TileLines.h"

#include <AIDocument.h>
#include <AIMenu.h>
#include <AINotifier.h>
#include <AIUser.h>
#include <ArtHostDocument.h>
#include <SPInterface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Handle length over radius for a quarter circle drawn as one cubic curve, 4/3 * (sqrt(2) - 1): a
// circle of radius 10 gets handles 5.52 long.
constexpr double kKappa = 0.5522847498307936;

// Xors each byte in, then multiplies modulo 2^64, so the order of the bytes counts too. The
// unsigned char keeps bytes above 127 from being sign-extended. The hashes in kSheets hold only
// for these two constants.
uint64_t Fnv(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// The seed is the whole state and the 64-bit arithmetic wraps the same everywhere, so a seed gives
// the same sheet with every standard library; the standard distributions do not promise that.
struct Random {
    uint64_t seed;
    double Next() {  // [0, 1)
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits over 2^53: each value fits a double exactly and the largest stays below
        // 1, so Next() * 10 cut to an int is at most 9.
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    }
};

AIPathSegment Corner(double x, double y) {
    const AIRealPoint p{static_cast<AIReal>(x), static_cast<AIReal>(y)};
    return {p, p, p, 1};
}

std::vector<AIPathSegment> Rect(double l, double b, double r, double t) {
    return {Corner(l, b), Corner(r, b), Corner(r, t), Corner(l, t)};
}

// Anticlockwise from the rightmost point, y upwards; the handles must run the same way or the
// curve loops at its anchors. With centre 0, 0 and radius 10 the first anchor is 10, 0, its
// incoming handle 10, -5.52 and its outgoing one 10, 5.52.
std::vector<AIPathSegment> Circle(double cx, double cy, double r) {
    const double k = r * kKappa;
    auto seg = [](double x, double y, double ix, double iy, double ox, double oy) {
        return AIPathSegment{{static_cast<AIReal>(x), static_cast<AIReal>(y)},
                             {static_cast<AIReal>(ix), static_cast<AIReal>(iy)},
                             {static_cast<AIReal>(ox), static_cast<AIReal>(oy)},
                             0};
    };
    return {seg(cx + r, cy, cx + r, cy - k, cx + r, cy + k), seg(cx, cy + r, cx + k, cy + r, cx - k, cy + r),
            seg(cx - r, cy, cx - r, cy + k, cx - r, cy - k), seg(cx, cy - r, cx - k, cy - r, cx + k, cy - r)};
}

struct SheetCase {
    const char* name;
    uint64_t seed;
    int shapes;       // per entry
    int entries;      // layer entries; the last is off when there are several
    float tileWidth;  // the layout is 2820 x 4220 pt
    float tileHeight;
    float overlap;
    int lockedAndHidden;    // 1: every 7th member locked, every 11th hidden; 2: also the first group locked
    // Taken over the text of Result(), so a change in the tile table moves it as well as one in
    // the artwork.
    uint64_t documentHash;  // of the saved document afterwards
    int32_t tiles;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class TileSplitTest : public MarksFixture, public testing::WithParamInterface<SheetCase> {
  public:
    void SetUp() override {
        MarksFixture::SetUp();
        savedMenu_ = sAIMenu;
        savedInterface_ = sSPInterface;
        savedDocument_ = sAIDocument;
        savedNotifier_ = sAINotifier;
        savedUser_ = sAIUser;
        sAIMenu = host_->suiteAs<AIMenuSuite>(kAIMenuSuite, kAIMenuSuiteVersion);
        sSPInterface = host_->suiteAs<SPInterfaceSuite>(kSPInterfaceSuite, kSPInterfaceSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAINotifier = host_->suiteAs<AINotifierSuite>(kAINotifierSuite, kAINotifierSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        InitGlobal(*g);
        g->HostMajorVersion = 29;
    }
    void TearDown() override {
        DisposeTile();
        // The table points into vectors local to the test body, which are gone by the time
        // TearDown() runs.
        g->LayerTable = nullptr;
        g->LayerTableCount = 0;
        sAIMenu = savedMenu_;
        sSPInterface = savedInterface_;
        sAIDocument = savedDocument_;
        sAINotifier = savedNotifier_;
        sAIUser = savedUser_;
        MarksFixture::TearDown();
    }

    // Each new path goes under its earlier siblings, so the order of creation is the order from
    // top to bottom. The checks are EXPECT because ASSERT returns without a value and would not
    // compile here.
    AIArtHandle NewPath(AIArtHandle parent, const std::vector<AIPathSegment>& s) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, parent, &art), kNoErr);
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int16_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, true), kNoErr);
        return art;
    }

    // One entry's group: squares, circles, rings (compound paths), groups of
    // two, shapes across the tile lines and a few that span several tiles.
    void BuildEntry(LayerTableFormat& entry, std::vector<PathTableFormat>& paths, const SheetCase& c, Random& r,
                    bool first) {
        AILayerHandle layer = nullptr;
        AIArtHandle root = nullptr, group = nullptr;
        ASSERT_EQ(sAILayer->GetNthLayer(0, &layer), kNoErr);
        ASSERT_EQ(sAIArt->GetFirstArtOfLayer(layer, &root), kNoErr);
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnBottom, root, &group), kNoErr);
        // Lists paths only: a ring or a pair gives two entries and its container none, so
        // pathCount can exceed the number of shapes.
        auto list = [&paths](AIArtHandle art) {
            PathTableFormat p{};
            p.art = art;
            paths.push_back(p);
        };
        // The draws come in a fixed order: x, y, size, kind, then one more for kind 0 and two for
        // kind 9. One draw added or moved changes the shapes after it, and with them the recorded
        // hash.
        for (int i = 0; i < c.shapes; ++i) {
            double x = 10 + r.Next() * 2780, y = 10 + r.Next() * 4180;
            const double size = 3 + r.Next() * 57;
            const int kind = static_cast<int>(r.Next() * 10);
            if (kind == 0) {  // on a tile line
                x = c.tileWidth * std::floor(r.Next() * 2820 / c.tileWidth) - size / 2;
                if (x < 10) x += c.tileWidth;
            }
            if (kind <= 3) {
                list(NewPath(group, Rect(x, y, x + size, y + size * 0.7)));
            } else if (kind <= 5) {
                list(NewPath(group, Circle(x, y, size / 2)));
            } else if (kind <= 7) {
                AIArtHandle ring = nullptr;
                ASSERT_EQ(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnBottom, group, &ring), kNoErr);
                list(NewPath(ring, Circle(x, y, size / 2)));
                // The inner circle stays wholly within the outer one but off centre: for size 50
                // the radii are 25 and 10 and the shift 5, so it reaches 15 of 25 on the right.
                list(NewPath(ring, Circle(x + size / 10, y, size / 5)));
            } else if (kind == 8) {
                AIArtHandle pair = nullptr;
                ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnBottom, group, &pair), kNoErr);
                list(NewPath(pair, Rect(x, y, x + size, y + size)));
                list(NewPath(pair, Circle(x + size * 1.5, y + size / 2, size / 3)));
            } else {
                const double w = 200 + r.Next() * 700, h = 100 + r.Next() * 500;
                // x is at most 2790 and y at most 4190 here, so clamping 10 pt inside the sheet
                // still leaves at least 20 pt each way.
                list(NewPath(group, Rect(x, y, std::min(x + w, 2810.0), std::min(y + h, 4210.0))));
            }
        }
        if (c.lockedAndHidden > 0) {
            AIArtHandle member = nullptr;
            ASSERT_EQ(sAIArt->GetArtFirstChild(group, &member), kNoErr);
            // Only direct children count, so a ring or pair is locked or hidden as a whole.
            // Members 3, 10, 17 are locked and 5, 16, 27 hidden; member 38 is the first that is
            // both.
            for (int i = 0; member; ++i, sAIArt->GetArtSibling(member, &member)) {
                if (i % 7 == 3) {
                    ASSERT_EQ(sAIArt->SetArtUserAttr(member, kArtLocked, kArtLocked), kNoErr);
                }
                if (i % 11 == 5) {
                    ASSERT_EQ(sAIArt->SetArtUserAttr(member, kArtHidden, kArtHidden), kNoErr);
                }
            }
            if (c.lockedAndHidden > 1 && first) {
                ASSERT_EQ(sAIArt->SetArtUserAttr(group, kArtLocked, kArtLocked), kNoErr);
            }
        }
        entry.on = 1;
        entry.group = group;
    }

    // The saved document and the tile table, as text.
    std::string Result() {
        std::string out = arthost::writeSvgDocument(*host_->document());
        char line[256];
        for (int32_t i = 0; i < g->TileCount; ++i) {
            const TileTableFormat& t = g->TileTable[i];
            // %a writes the floats in hexadecimal without rounding, so a frame edge that differs
            // in its last bit changes the hash.
            std::snprintf(line, sizeof line, "tile %d %s %d paths %d styles %d frame %a %a %a %a\n", t.number, t.name,
                          t.on, t.pathCount, t.styleCount, t.frameBounds.left, t.frameBounds.top, t.frameBounds.right,
                          t.frameBounds.bottom);
            out += line;
        }
        return out;
    }

  private:
    const AIMenuSuite* savedMenu_ = nullptr;
    const SPInterfaceSuite* savedInterface_ = nullptr;
    const AIDocumentSuite* savedDocument_ = nullptr;
    const AINotifierSuite* savedNotifier_ = nullptr;
    const AIUserSuite* savedUser_ = nullptr;
};

TEST_P(TileSplitTest, SameTilesAsTheWholeCopySplit) {
    const SheetCase& c = GetParam();
    Random r{c.seed};
    std::vector<LayerTableFormat> entries(static_cast<size_t>(c.entries));
    std::vector<std::vector<PathTableFormat>> paths(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        BuildEntry(entries[e], paths[e], c, r, e == 0);
        // Taken only once the entry's list is complete, since a push_back may move the storage.
        entries[e].paths = paths[e].data();
        entries[e].pathCount = static_cast<int32_t>(paths[e].size());
    }
    if (entries.size() > 1) entries.back().on = 0;
    g->LayerTable = entries.data();
    g->LayerTableCount = static_cast<int16_t>(entries.size());
    g->Separation = 1;
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, g->PreviewPath2Screen);
    std::copy(identity, identity + 6, g->PreviewSheet2Screen);
    g->Model.OriginCorner = 1;
    g->ObjectHOrigin = 0;
    g->ObjectVOrigin = 0;
    gPlotDlg.ObjectWidth = 2820;
    gPlotDlg.ObjectHeight = 4220;
    g->TilOverlap = c.overlap;
    MakeTileLineAll(c.tileWidth, c.tileHeight);
    ASSERT_EQ(SeparateTileImage(), 0);
    const std::string result = Result();
    EXPECT_EQ(g->TileCount, c.tiles);
    EXPECT_EQ(Fnv(result), c.documentHash)
        << std::hex << "0x" << Fnv(result) << std::dec << ", " << result.size() << " bytes";
}

// The tile counts follow from the 2820 x 4220 layout without regard to the overlap: 470 x 603
// gives 6 columns and 4220 / 603 = 6.998, rounded up to 7 rows, so 42.
const SheetCase kSheets[] = {
    {"TenByTenWithOverlap", 7, 500, 1, 282, 422, 10, 0, 0x0a41f53b725ad951, 100},
    {"ThreeByTwoWithoutOverlap", 11, 300, 1, 940, 2110, 0, 0, 0x1fcbf9e14eb6af19, 6},
    {"TwoEntriesTheSecondOff", 23, 250, 2, 564, 844, 5, 0, 0x31c00c486f4ef1b3, 25},
    {"LockedAndHiddenMembers", 31, 400, 1, 470, 603, 8, 1, 0xfb443616fd7baed3, 42},
    {"AGroupLockedAndOneOff", 37, 250, 3, 705, 1055, 3, 2, 0x39b3fb7f3b9d4459, 16},
};
INSTANTIATE_TEST_SUITE_P(Sheets, TileSplitTest, testing::ValuesIn(kSheets),
                         [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

}  // namespace
