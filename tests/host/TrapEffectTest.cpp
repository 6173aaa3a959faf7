// The pathfinder's trap effect: a lighter fill spreads under a darker one by
// the trap thickness, as new selected shapes of the lighter colour; the
// shapes themselves stay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AIArt.h"
#include "AIArtKinds.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

using arthost::ArtRecord;

// The shoelace formula over the segment points: half the absolute sum of the cross products of
// neighbouring corners. It reads only `p`, not the curve handles, so the result is exact for
// straight edges only. For the square (0,0), (100,0), (100,100), (0,100) the terms are 0, 10000,
// 10000 and 0, which gives 10000.
double Area(const ArtRecord* a) {
    double area = 0;
    const auto& s = a->d.segments();
    for (size_t i = 0; i < s.size(); ++i) {
        // The modulo pairs the last point with the first, so the closing edge counts too.
        const AIRealPoint &p = s[i].p, &q = s[(i + 1) % s.size()].p;
        area += double(p.h) * q.v - double(q.h) * p.v;
    }
    // The sum is negative for a clockwise outline; the absolute value makes the direction
    // irrelevant.
    return std::fabs(area) / 2;
}

class TrapEffect : public ::testing::Test {
  protected:
    void SetUp() override { host_.newDocument(400, 400); }
    // A filled square on top of the layer, selected.
    ArtRecord* Square(double left, double bottom, double size, const AIColor& fill) {
        arthost::Document& doc = *host_.document();
        ArtRecord* a = doc.newArt(kPathArt);
        const double r = left + size, t = bottom + size;
        // The three points of each segment coincide, so the edges are straight and Area is exact
        // for these squares.
        a->d.segmentsForWrite() = std::vector<AIPathSegment>{{{left, bottom}, {left, bottom}, {left, bottom}, 1},
                                                             {{r, bottom}, {r, bottom}, {r, bottom}, 1},
                                                             {{r, t}, {r, t}, {r, t}, 1},
                                                             {{left, t}, {left, t}, {left, t}, 1}};
        a->d.closed = true;
        AIPathStyle style{};
        style.fillPaint = true;
        style.fill.color = fill;
        a->d.style = style;
        // Each new square goes above those placed before it, so the order of the calls decides
        // which one covers the other.
        EXPECT_TRUE(doc.placeArt(a, kPlaceInsideOnTop, doc.layers()[0]->d.root));
        doc.setSelected(a, true);
        return a;
    }
    // No art is passed in: the effect has to find the shapes through the document, which is why
    // Square selects what it makes.
    SPErr Trap(double thickness) {
        const auto* suite = host_.suiteAs<AIPathfinderSuite>(kAIPathfinderSuite, kAIPathfinderSuiteVersion);
        AIPathfinderParams params{};
        params.trapThickness = thickness;
        return suite->PlayPathfinder(12, &params);
    }
    // The whole document as text, so that two calls can be compared to show that nothing changed
    // in between.
    std::string Saved() {
        std::string error;
        EXPECT_TRUE(host_.saveDocument(dir_ / "doc.svg", error)) << error;
        return trvtest::ReadFile(dir_ / "doc.svg");
    }
    static AIColor Yellow() {
        AIColor c{};
        c.kind = kFourColor;
        c.c.f.yellow = 1;
        return c;
    }
    static AIColor Grey(double g) {
        AIColor c{};
        c.kind = kGrayColor;
        c.c.g.gray = static_cast<AIReal>(g);
        return c;
    }
    // Declared before host_, since members are built in order and destroyed in reverse: the home
    // is there before the host starts and outlasts it.
    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    arthost::Host host_;
};

TEST_F(TrapEffect, TheLighterColourReachesUnderTheDarkerByTheThickness) {
    ArtRecord* light = Square(0, 0, 100, Yellow());
    ArtRecord* dark = Square(50, 0, 100, Grey(1));
    ASSERT_EQ(Trap(5), kNoErr);
    std::vector<ArtRecord*> traps;
    // Whatever path is neither of the two squares was made by the effect.
    for (ArtRecord* a : host_.document()->allArt())
        if (a->d.type == kPathArt && a != light && a != dark) traps.push_back(a);
    ASSERT_EQ(traps.size(), 1u);
    // The squares overlap from x = 50 to 100 over a height of 100, so a trap of thickness 5 covers
    // 5 * 100 = 500.
    EXPECT_NEAR(Area(traps[0]), 5 * 100, 0.5) << "a band 5 pt wide along the lighter square's edge under the darker";
    EXPECT_EQ(traps[0]->d.style->fill.color.kind, kFourColor);
    for (ArtRecord* a : {light, dark, traps[0]}) EXPECT_TRUE(host_.document()->isSelected(a));
}

TEST_F(TrapEffect, OneColourOrNoThicknessMakesNoTrap) {
    struct Case {
        const char* name;
        double thickness;
        AIColor second;
        SPErr code;
    };
    // With one colour there is nothing to trap, which is still a success; a thickness of zero is
    // refused as a parameter. Neither may alter the document.
    const Case cases[] = {{"one colour", 5, Yellow(), kNoErr}, {"no thickness", 0, Grey(1), kBadParameterErr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that the squares of the last one take no part.
        host_.newDocument(400, 400);
        Square(0, 0, 100, Yellow());
        Square(50, 0, 100, c.second);
        const std::string before = Saved();
        EXPECT_EQ(Trap(c.thickness), c.code);
        EXPECT_EQ(Saved(), before);
    }
}

}  // namespace
