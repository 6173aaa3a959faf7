// Path boxes from segments and arcs, the three-point circle, and the signed area.
#include "GeoTestSupport.h"
#include "ZrInternal.h"

namespace {
using geotest::Code;
using geotest::Corner;
using geotest::Smooth;

ZRARCPOINT Arc(ZRPOINT s, ZRPOINT e, ZRPOINT c, int16_t direction) {
    ZRARCPOINT a;
    a.start = s;
    a.end = e;
    a.center = c;
    a.sweep = 180;
    a.direction = direction;
    return a;
}

struct BoxCase {
    const char* name;
    std::vector<ZRBEZIERPOINT> bezier;
    std::vector<ZRARCPOINT> arcs;
    ZRRECT expected;  // top, left, right, bottom
};

TEST(PathBounds, Table) {
    const BoxCase cases[] = {
        {"one Bézier point gives the sentinel", {Corner(3, 3)}, {}, {-32768, 32767, -32768, 32767}},
        {"control points do not count",
         {Smooth({0, 0}, {0, 0}, {2, 50}), Smooth({10, 0}, {8, 50}, {10, 0})},
         {},
         {0, 0, 10, 0}},
        {"half arc counter-clockwise", {}, {Arc({10, 0}, {-10, 0}, {0, 0}, 1)}, {10, -10, 10, 0}},
        {"half arc clockwise", {}, {Arc({10, 0}, {-10, 0}, {0, 0}, -1)}, {0, -10, 10, -10}},
        {"tiny arc adds only its ends", {}, {Arc({0.2, 0}, {0, 0.2}, {0, 0}, 1)}, {0.2, 0, 0.2, 0}},
        {"Bézier then arc joined by a span",
         {Corner(-5, -5), Corner(10, 0)},
         {Arc({10, 0}, {-10, 0}, {0, 0}, 1)},
         {10, -10, 10, -5}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZrPath path;
        if (!c.bezier.empty()) {
            auto* b = new CZrBezier;
            for (const ZRBEZIERPOINT& p : c.bezier) b->AddPoint(&p);
            path.AddChild(1, b);
        }
        if (!c.arcs.empty()) {
            auto* a = new CZrArc;
            for (const ZRARCPOINT& r : c.arcs) a->AddPoint(&r);
            path.AddChild(1, a);
        }
        ZRRECT box{};
        EXPECT_EQ(path.CalculateBoudingBox(&box), 0u);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
    }
}

TEST(PathBounds, PathWithoutComponentsFails) {
    CZrPath path;
    ZRRECT box{};
    EXPECT_EQ(path.CalculateBoudingBox(&box), Code(5, 8));
}

TEST(PathBounds, ThreePointCircle) {
    struct Case {
        ZRPOINT p1, p2, p3;
        int16_t answer;
    } cases[] = {
        {{10, 0}, {-10, 0}, {0, 10}, 1},
        {{10, 0}, {-10, 0}, {0, -10}, -1},
        {{10, 0}, {-10, 0}, {10, 0}, 0},     // P3 on an end
        {{0, 0}, {100, 0}, {50, 0.001}, 0},  // almost straight
        {{-20000, 0}, {20000, 0}, {0, 0.5}, 0},
        {{0, -15000}, {0, 15000}, {15000, 0}, 0},  // radius above 14000
        {{5, 5}, {5, 5}, {9, 5}, 1},
    };
    for (const Case& c : cases) {
        tagCenter t{c.p1, c.p2, c.p3, {}};
        EXPECT_EQ(ZrGetCenter(t), c.answer) << c.p3.x << "," << c.p3.y;
    }
    tagCenter t{{10, 0}, {-10, 0}, {0, 10}, {}};
    ZrGetCenter(t);
    EXPECT_NEAR(t.center.x, 0, 1e-12);
    EXPECT_NEAR(t.center.y, 0, 1e-12);
    tagCenter same{{5, 5}, {5, 5}, {9, 5}, {}};
    ZrGetCenter(same);
    EXPECT_EQ(same.center, (ZRPOINT{7, 5}));
}

class PathArea : public geotest::GeoDocTest {};

TEST_F(PathArea, SignFollowsTraversalAndStartSegmentDoesNotMatter) {
    void* ccw = MakePath({Corner(0, 0), Corner(10, 0), Corner(10, 10), Corner(0, 10)});
    void* cw = MakePath({Corner(0, 0), Corner(0, 10), Corner(10, 10), Corner(10, 0)});
    double area = 0;
    static_cast<CZrPath*>(static_cast<CZrArt*>(ccw))->GetPathArea(&area);
    EXPECT_DOUBLE_EQ(area, -100);
    static_cast<CZrPath*>(static_cast<CZrArt*>(cw))->GetPathArea(&area);
    EXPECT_DOUBLE_EQ(area, 100);
    ZrGiSetPathStartSegment(ccw, 2);
    static_cast<CZrPath*>(static_cast<CZrArt*>(ccw))->GetPathArea(&area);
    EXPECT_DOUBLE_EQ(area, -100);
    // The matrix maps the anchors.
    ZRKIFMATRIX scale{2, 0, 0, 3, 0, 0};
    ZrGiSetArtMatrix(cw, &scale);
    static_cast<CZrPath*>(static_cast<CZrArt*>(cw))->GetPathArea(&area);
    EXPECT_DOUBLE_EQ(area, 600);
}

TEST_F(PathArea, SegmentCountSumsComponents) {
    void* bezier = nullptr;
    void* path = MakePath({Corner(0, 0), Corner(1, 0), Corner(2, 0), Corner(3, 0)}, 0, &bezier);
    void* arc = nullptr;
    ZrGiCreateArt(5, 5, path, &arc);
    CZrPathCmd cmd;
    ZRARCPOINT r = Arc({3, 0}, {5, 0}, {4, 0}, 1);
    for (int i = 0; i < 3; ++i) cmd.SetArcPoint(arc, &r);
    int64_t count = 0;
    EXPECT_EQ(ZrGiGetPathSegmentCount(path, &count), 0u);
    EXPECT_EQ(count, 7);
}

}  // namespace
