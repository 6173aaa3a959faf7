// The mark pieces for a fixed rectangle and size: where their anchors lie,
// which spot colour names them, and what gathers into the compound path.
#include "MarksFixture.h"

#include "marks/TomboStyle.h"
#include "plot/TomboTags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// R = (0, 0, 100, 50) mm.
const TomboRect kR{0, 0, 100 * kMM, 50 * kMM};

// One mark of three points in path order: the end of one arm, the corner, the end of the other
// arm.
struct L {
    double x0, y0, x1, y1, x2, y2;  // mm
};

// Coordinates are held as floats in points, so values turned back into mm are compared to within a
// thousandth.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-3; }

// Paths without exactly three points are dropped silently, so the sizes checked afterwards count
// three-point pieces, not all paths of the colour.
std::vector<L> Ls(const std::vector<AIArtHandle>& paths) {
    std::vector<L> out;
    for (AIArtHandle p : paths) {
        auto s = MarksFixture::Segments(p);
        if (s.size() != 3) continue;
        out.push_back({s[0].p.h / kMM, s[0].p.v / kMM, s[1].p.h / kMM, s[1].p.v / kMM, s[2].p.h / kMM, s[2].p.v / kMM});
    }
    return out;
}

// Points must match in path order: an L drawn from its other end is not found.
bool Contains(const std::vector<L>& ls, const L& want) {
    for (const L& l : ls)
        if (Near(l.x0, want.x0) && Near(l.y0, want.y0) && Near(l.x1, want.x1) && Near(l.y1, want.y1) &&
            Near(l.x2, want.x2) && Near(l.y2, want.y2))
            return true;
    return false;
}

using MarkGeometry = MarksFixture;

TEST_F(MarkGeometry, CornerMarksOfEachKindSitWhereTheShapePutsThem) {
    struct Case {
        const char* name;
        int16_t shape;
        std::vector<L> corners;
    };
    // For the corner at 0, 50 the outside arms end at -10, 50 and 0, 60, pointing away from the
    // rectangle; the inside arms end at 10, 50 and 0, 40, lying on its edges.
    const Case cases[] = {
        {"outside",
         1,
         {{-10, 50, 0, 50, 0, 60}, {110, 50, 100, 50, 100, 60}, {-10, 0, 0, 0, 0, -10}, {110, 0, 100, 0, 100, -10}}},
        {"inside",
         0,
         {{10, 50, 0, 50, 0, 40}, {90, 50, 100, 50, 100, 40}, {10, 0, 0, 0, 0, 10}, {90, 0, 100, 0, 100, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->Tombo.TomboShape = c.shape;
        AIArtHandle group = Build(kR);
        const auto ls = Ls(PathsColored(group, "TavoroQVRM"));
        // With exactly four pieces and four different corners to be found, no piece can be doubled
        // or stray.
        ASSERT_EQ(ls.size(), 4u);
        for (const L& want : c.corners) EXPECT_TRUE(Contains(ls, want)) << want.x0 << "," << want.y0;
        // Every L is a stroke of the chosen width, butt caps, mitre joins.
        for (AIArtHandle p : PathsColored(group, "TavoroQVRM")) {
            AIPathStyle style{};
            static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(p, &style);
            EXPECT_TRUE(style.strokePaint);
            EXPECT_FALSE(style.fillPaint);
            EXPECT_FLOAT_EQ(style.stroke.width, g->Tombo.TomboLineWidth);
            EXPECT_EQ(style.stroke.cap, 0);
            EXPECT_EQ(style.stroke.join, 0);
            // A right-angled corner has a mitre ratio of 1.414, below this limit, so the point of
            // the L is not cut to a bevel.
            EXPECT_EQ(style.stroke.miterLimit, 2);
        }
    }
}

TEST_F(MarkGeometry, SquareAndEngraverMarksAreCentredOnTheCorners) {
    struct Case {
        const char* name;
        int16_t shape;
        const char* outer;  // colour of the main piece
        const char* inner;  // colour of the second piece ("" none)
        double innerSide;   // mm
    };
    const Case cases[] = {
        {"square", 2, "TavoroQVRM", "TavoroQVCrsRM", 10},
        {"engraver", 3, "TavoroQVCirBRM", "TavoroQVCirBInRM", 1},
        {"engraver camera", 4, "TavoroQVCirARM", "TavoroQVCirAInRM", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->Tombo.TomboShape = c.shape;
        AIArtHandle group = Build(kR);
        const auto outer = PathsColored(group, c.outer);
        ASSERT_EQ(outer.size(), 4u);
        // Rounded to whole mm, so float noise cannot split one centre into two. Four outer pieces
        // and four different centres mean one piece per corner.
        std::set<std::pair<long, long>> centres;
        for (AIArtHandle p : outer) {
            AIRealRect b{};
            sAIArt->GetArtBounds(p, &b);
            EXPECT_NEAR((b.right - b.left) / kMM, 10, 1e-3);
            EXPECT_NEAR((b.top - b.bottom) / kMM, 10, 1e-3);
            centres.insert({std::lround((b.left + b.right) / 2 / kMM), std::lround((b.top + b.bottom) / 2 / kMM)});
        }
        EXPECT_EQ(centres, (std::set<std::pair<long, long>>{{0, 0}, {100, 0}, {0, 50}, {100, 50}}));
        for (AIArtHandle p : PathsColored(group, c.inner)) {
            AIRealRect b{};
            sAIArt->GetArtBounds(p, &b);
            EXPECT_NEAR((b.right - b.left) / kMM, c.innerSide, 1e-3);
        }
        // The loop above also passes when there is no inner piece; this count rules that out. The
        // square marks have eight for the four corners, the engraver marks four.
        EXPECT_EQ(PathsColored(group, c.inner).size(), c.shape == 2 ? 8u : 4u);
    }
}

TEST_F(MarkGeometry, SeparationAddsTeesAtTheDivisionPointsInBothColours) {
    g->Model.TomboFunction.DivideTombo = true;
    g->Model.ReverseTomboKinds = 0;
    g->Model.DvideTomboKinds = 2;  // outside marks may divide
    g->Tombo.TomboShape = 1;
    g->Tombo.TomboSeparation = true;
    g->Tombo.TomboSeparationCount = 3;
    AIArtHandle group = Build(kR);
    const auto plain = Ls(PathsColored(group, "TavoroQVRM"));
    const auto mid = Ls(PathsColored(group, "TavoroQVMidRM"));
    ASSERT_EQ(plain.size(), 8u) << "four corners and the first halves of four tees";
    ASSERT_EQ(mid.size(), 4u);
    // Three parts make two division points, 33.3 and 66.7 mm, on the top and the bottom edge: four
    // tees. Each tee is two Ls sharing a stem: at 33.3 on the bottom edge the plain one comes from
    // 23.3 and the other colour from 43.3, both running down to -10.
    const double x = 100.0 / 3;
    EXPECT_TRUE(Contains(plain, {x - 10, 0, x, 0, x, -10}));
    EXPECT_TRUE(Contains(mid, {x + 10, 0, x, 0, x, -10}));
    EXPECT_TRUE(Contains(mid, {2 * x + 10, 50, 2 * x, 50, 2 * x, 60}));
}

TEST_F(MarkGeometry, TriangleApexLiesOnTheBaseLineUnderTheMiddle) {
    g->Model.CreateTomboOption.AddMark = true;
    g->Tombo.TomboShape = 1;
    g->Tombo.TomboAddMark = true;
    AIArtHandle group = Build(kR);
    const auto triangles = PathsColored(group, "TavoroQVRMDir");
    ASSERT_EQ(triangles.size(), 1u);
    const auto s = Segments(triangles[0]);
    ASSERT_EQ(s.size(), 3u);
    double lowest = 1e9, cy = 0, cx = 0;
    for (const auto& seg : s) {
        lowest = std::min<double>(lowest, seg.p.v);
        cx += seg.p.h / 3;
        cy += seg.p.v / 3;
    }
    EXPECT_NEAR(lowest / kMM, -10, 1e-4);
    // The centroid lies 1.73 mm above the lowest point. In a triangle standing on its apex with a
    // level base that is two thirds of the height, so the height is 2.595 mm; the other way up it
    // would be one third.
    EXPECT_NEAR(cy / kMM, -8.27, 1e-4);
    EXPECT_NEAR(cx / kMM, 50, 1e-4);
}

TEST_F(MarkGeometry, OnlyThePlainPiecesGatherIntoOneCompoundPath) {
    g->Model.CreateTomboOption.AddMark = true;
    g->Model.CreateTomboOption.AddRoundFill = true;
    g->Tombo.TomboShape = 1;
    g->Tombo.TomboAddMark = true;
    g->Tombo.TomboRoundFill = true;
    g->Tombo.TomboRoundFillType = 1;
    AIArtHandle group = Build(kR);
    int compounds = 0;
    AIArtHandle child = nullptr;
    // Walks direct children only: pieces inside the compound are met through Paths(), and a plain
    // piece left beside it fails the colour check.
    for (sAIArt->GetArtFirstChild(group, &child); child; sAIArt->GetArtSibling(child, &child)) {
        int16_t type = 0;
        sAIArt->GetArtType(child, &type);
        if (type != kCompoundPathArt) {
            EXPECT_NE(ColorName(child), "TavoroQVRM");
            continue;
        }
        ++compounds;
        std::vector<AIArtHandle> members;
        Paths(child, members);
        EXPECT_EQ(members.size(), 4u);
        for (AIArtHandle m : members) EXPECT_EQ(ColorName(m), "TavoroQVRM");
        // The host paints a compound as its members, so the plot takes it for marks.
        EXPECT_EQ(ColorName(child), "TavoroQVRM");
    }
    // Without separation marks the four corners are all the plain pieces; the four fills and the
    // triangle keep their own colours and stay outside the compound.
    EXPECT_EQ(compounds, 1);
    EXPECT_EQ(PathsColored(group, "TavoroQVRMRnd").size(), 4u);
    EXPECT_EQ(PathsColored(group, "TavoroQVRMDir").size(), 1u);
}

TEST_F(MarkGeometry, SurroundingFillsCoverEachMarkAsItsShapeWants) {
    g->Model.CreateTomboOption.AddRoundFill = true;
    g->Tombo.TomboRoundFill = true;
    g->Tombo.TomboRoundFillType = 1;
    struct Case {
        const char* name;
        int16_t shape;
        AIRealRect c1;  // mm bounds of the fill at C1 = (0, 50)
    };
    // Bounds are left, top, right, bottom. The outside L takes up -10 to 0 by 50 to 60, and its
    // fill reaches 20 mm further right and down. The 10 mm square spans -5 to 5 across the corner;
    // its fill goes 10 mm beyond it on the left and top, 20 mm on the right and bottom.
    const Case cases[] = {
        {"outside L", 1, {-10, 60, 20, 30}},
        {"inside plus", 0, {-10, 60, 20, 30}},
        {"square plus", 2, {-15, 65, 25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->Tombo.TomboShape = c.shape;
        AIArtHandle group = Build(kR);
        bool found = false;
        for (AIArtHandle p : PathsColored(group, "TavoroQVRMRnd")) {
            AIRealRect b{};
            sAIArt->GetArtBounds(p, &b);
            if (Near(b.left / kMM, c.c1.left) && Near(b.top / kMM, c.c1.top) && Near(b.right / kMM, c.c1.right) &&
                Near(b.bottom / kMM, c.c1.bottom))
                found = true;
        }
        EXPECT_TRUE(found);
    }
    // Camera fills on the KTW models: 12 mm squares round 10 mm square marks, and the options follow.
    g->Model.CurrentConditionType = 16;
    g->Tombo.TomboShape = 2;
    g->Tombo.TomboRoundFillType = 2;
    AIArtHandle group = Build(kR);
    for (AIArtHandle p : PathsColored(group, "TavoroQVRMRnd")) {
        AIRealRect b{};
        sAIArt->GetArtBounds(p, &b);
        EXPECT_NEAR((b.right - b.left) / kMM, 12, 1e-3);
    }
    EXPECT_EQ(PathsColored(group, "TavoroQVRM 12_00_12_00").size(), 4u);
}

TEST_F(MarkGeometry, ASecondRunTakesTheNextLayerAndKeepsOneColourPerName) {
    g->Tombo.TomboShape = 1;
    Build(kR);
    int32_t colours = 0;
    // Counted after the first run; a second run that made a colour again under the same name would
    // raise the count.
    static_cast<const AICustomColorSuite*>(sAICustomColor)->CountCustomColors(&colours);
    Build(kR);
    int32_t again = 0;
    static_cast<const AICustomColorSuite*>(sAICustomColor)->CountCustomColors(&again);
    EXPECT_EQ(again, colours);
    AILayerHandle layer = nullptr;
    // Either form of the title will do, the translated one or the one with the raw key. The second
    // lookup runs only if the first fails.
    EXPECT_EQ(sAILayer->GetLayerByTitle("Registration Marks 2", &layer) == kNoErr ||
                  sAILayer->GetLayerByTitle("<kTomboLayerName>2", &layer) == kNoErr,
              true);
}

}  // namespace

namespace {

// Engraver-camera marks with their surrounding fills, saved as the host saves
// a document: four light-grey 9 mm rounded squares under the circles.
TEST_F(MarkGeometry, EngraverCameraFillsLieUnderTheCirclesInLightGrey) {
    g->Model.CreateTomboOption.AddRoundFill = true;
    g->Tombo.TomboShape = 4;
    g->Tombo.TomboRoundFill = true;
    AIArtHandle group = Build(kR);
    const auto fills = PathsColored(group, "TavoroQVRMRndGry");
    ASSERT_EQ(fills.size(), 4u);
    std::set<std::pair<long, long>> centres;
    for (AIArtHandle p : fills) {
        AIRealRect b{};
        sAIArt->GetArtBounds(p, &b);
        EXPECT_NEAR((b.right - b.left) / kMM, 9, 1e-3);
        EXPECT_NEAR((b.top - b.bottom) / kMM, 9, 1e-3);
        centres.insert({std::lround((b.left + b.right) / 2 / kMM), std::lround((b.top + b.bottom) / 2 / kMM)});
        AIPathStyle style{};
        static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(p, &style);
        EXPECT_TRUE(style.fillPaint);
        EXPECT_FALSE(style.strokePaint);
        AICustomColor def{};
        static_cast<const AICustomColorSuite*>(sAICustomColor)->GetCustomColor(style.fill.color.c.c.color, &def);
        EXPECT_EQ(def.kind, kCustomThreeColor);
        // 240 / 255 rounded to four places, the same grey the saved file writes as #f0f0f0.
        EXPECT_FLOAT_EQ(def.c.rgb.red, 0.9412f);
    }
    EXPECT_EQ(centres, (std::set<std::pair<long, long>>{{0, 0}, {100, 0}, {0, 50}, {100, 50}}));
    // Under every other piece: the fills are the group's last children.
    std::vector<AIArtHandle> children;
    AIArtHandle child = nullptr;
    for (sAIArt->GetArtFirstChild(group, &child); child; sAIArt->GetArtSibling(child, &child))
        children.push_back(child);
    // Fatal, because with fewer than four children the unsigned size() - 4 below would wrap round.
    ASSERT_GE(children.size(), 4u);
    for (size_t i = children.size() - 4; i < children.size(); ++i)
        EXPECT_EQ(ColorName(children[i]), "TavoroQVRMRndGry") << "child " << i;
    // Saved, a viewer draws them: the file paints them light grey, first in the group.
    std::string error;
    trvtest::TempDir dir;
    ASSERT_TRUE(host_->saveDocument(dir.path() / "camera.svg", error)) << error;
    std::ifstream in(dir.path() / "camera.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both searches start at the artwork, so a name met earlier in the file does not count. If the
    // group is missing, art is npos and both finds fail too.
    const size_t art = svg.find("<g ah:page");
    const size_t fill = svg.find("TavoroQVRMRndGry\"", art), circle = svg.find("TavoroQVCirARM\"", art);
    ASSERT_NE(fill, std::string::npos);
    ASSERT_NE(circle, std::string::npos);
    // SVG paints in file order, so the saved order is the reverse of the child list: last child,
    // first drawn.
    EXPECT_LT(fill, circle) << "a viewer draws the fills first, under the circles";
    EXPECT_NE(svg.find("fill=\"#f0f0f0\""), std::string::npos);
    // A look at one corner: the 9 mm square shows only at its corners round a 10 mm circle.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) return;
    const std::string page = "width=\"595pt\" height=\"842pt\" viewBox=\"0 0 595 842\"";
    std::string corner = svg;
    // If the page size is written differently the replacement is skipped and the whole page is
    // drawn. The new view is 60 pt wide round 0, 842, which is the document's 0, 0 seen with y
    // downwards on an 842 pt page.
    if (const size_t at = corner.find(page); at != std::string::npos)
        corner.replace(at, page.size(), "width=\"60pt\" height=\"60pt\" viewBox=\"-30 812 60 60\"");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // converter reads it.
    std::ofstream(dir.path() / "corner.svg") << corner;
    const std::filesystem::path out = std::filesystem::path(TRV_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    const std::string command = "rsvg-convert -b white -z 6 -o '" + (out / "marks-engraver-camera-fills.png").string() +
                                "' '" + (dir.path() / "corner.svg").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
