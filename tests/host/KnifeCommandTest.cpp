// The host's knife command: a closed path divides the shapes below it. Pieces
// are checked against the exact curves (a cubic sampled densely, the cut's
// lines) and the exact Bézier areas; shapes the cut does not cross keep their
// curves untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AIArt.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

using arthost::ArtRecord;
using arthost::Document;

// Builds small documents of squares and circles, runs the menu command "Knife Tool2" on them and
// inspects the art it leaves. The fixture puts each new shape on top of the last, so the order of
// the calls is the stacking order: shapes to be cut first, then the knife, then whatever must lie
// above it. The free functions work out outlines, areas and distances without the host, which
// gives the pieces something independent to be measured against. Results are read from the art
// records, from the selection and from the saved SVG text.
constexpr double kTolerance = 0.01 / 25.4 * 72;  // 0.01 mm in points
// Handle length as a fraction of the radius, 4/3 (√2 − 1), with which one cubic stands in for a
// quarter circle.
constexpr double kKappa = 0.5522847498307936;

// Both handles lie on the anchor, so the cubic between two such points is a straight line and its
// area and length can be worked out from the anchors alone.
AIPathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, 1}; }

// A circle of four cubics, centre (cx, cy), radius r, counter-clockwise from the right.
std::vector<AIPathSegment> Circle(double cx, double cy, double r) {
    const double k = r * kKappa;
    // Each point is anchor, incoming handle, outgoing handle. For Circle(200, 200, 100) the first
    // anchor is (300, 200) and its outgoing handle (300, 255.23), which leads up to the top point.
    return {{{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}, 0},
            {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}, 0},
            {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}, 0},
            {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}, 0}};
}

std::vector<AIPathSegment> Rect(double l, double b, double r, double t) {
    return {Corner(l, b), Corner(r, b), Corner(r, t), Corner(l, t)};
}

AIRealPoint Bezier(const AIPathSegment& a, const AIPathSegment& b, double t) {
    const double u = 1 - t;
    return {
        static_cast<AIReal>(u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h),
        static_cast<AIReal>(u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v)};
}

// The exact area a closed path of cubics encloses: Green's theorem, with
// Gauss-Legendre points that integrate the cubics' degree-5 terms exactly.
double ExactArea(const std::vector<AIPathSegment>& s) {
    // The usual nodes on −1..1 are moved to 0..1, and the weights add up to 1, so the sum needs no
    // factor for the interval's length.
    const double nodes[3] = {0.5 - std::sqrt(0.15), 0.5, 0.5 + std::sqrt(0.15)};
    const double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double area = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const AIPathSegment &a = s[i], &b = s[(i + 1) % s.size()];
        for (int k = 0; k < 3; ++k) {
            const double t = nodes[k], u = 1 - t;
            const AIRealPoint p = Bezier(a, b, t);
            const double dx =
                3 * (u * u * (a.out.h - a.p.h) + 2 * u * t * (b.in.h - a.out.h) + t * t * (b.p.h - b.in.h));
            const double dy =
                3 * (u * u * (a.out.v - a.p.v) + 2 * u * t * (b.in.v - a.out.v) + t * t * (b.p.v - b.in.v));
            // Half of x dy − y dx. It comes out negative for a clockwise path, hence the absolute
            // value at the end.
            area += weights[k] * (p.h * dy - p.v * dx) / 2;
        }
    }
    return std::fabs(area);
}

// The shoelace formula over the anchors only. Handles are ignored, so the result is the true area
// only for outlines with straight edges.
double PolygonArea(const ArtRecord* a) {
    double area = 0;
    const auto& s = a->d.segments();
    for (size_t i = 0; i < s.size(); ++i) {
        const AIRealPoint &p = s[i].p, &q = s[(i + 1) % s.size()].p;
        area += double(p.h) * q.v - double(q.h) * p.v;
    }
    return std::fabs(area) / 2;
}

// Distance from p to the closed outline of cubics, sampled finely enough to be exact here.
double DistanceToOutline(const std::vector<AIPathSegment>& s, const AIRealPoint& p) {
    // For the circle of radius 100 used here, a quarter arc of 157 pt in 20,000 steps puts samples
    // about 0.008 pt apart, well below the 0.028 pt tolerance.
    double best = 1e300;
    for (size_t i = 0; i < s.size(); ++i)
        for (int k = 0; k <= 20000; ++k) {
            const AIRealPoint q = Bezier(s[i], s[(i + 1) % s.size()], k / 20000.0);
            best = std::min(best, std::hypot(double(q.h) - p.h, double(q.v) - p.v));
        }
    return best;
}

class KnifeCommand : public ::testing::Test {
  protected:
    void SetUp() override { host_.newDocument(400, 400); }
    Document& doc() { return *host_.document(); }
    ArtRecord* layerRoot() { return doc().layers()[0]->d.root; }
    // The path gets its points and style before it is placed in the first layer. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value.
    ArtRecord* Shape(const std::vector<AIPathSegment>& segs, double gray = 0.5) {
        ArtRecord* a = doc().newArt(kPathArt);
        a->d.segmentsForWrite() = segs;
        a->d.closed = true;
        AIPathStyle style{};
        style.fillPaint = true;
        style.fill.color.kind = kGrayColor;
        style.fill.color.c.g.gray = static_cast<AIReal>(gray);
        a->d.style = style;
        EXPECT_TRUE(doc().placeArt(a, kPlaceInsideOnTop, layerRoot()));
        return a;
    }
    // The divide path on top, the only selected art.
    ArtRecord* Knife(const std::vector<AIPathSegment>& segs) {
        ArtRecord* k = Shape(segs);
        // An empty style takes away the grey fill that Shape gave the path.
        AIPathStyle none{};
        k->d.style = none;
        doc().setSelected(k, true);
        return k;
    }
    std::vector<ArtRecord*> Paths() {
        std::vector<ArtRecord*> out;
        for (ArtRecord* a : doc().allArt())
            if (a->d.type == kPathArt) out.push_back(a);
        return out;
    }
    // Each call overwrites the same file and returns its text, so comparing two results compares
    // everything the document saves.
    std::string Saved() {
        std::string error;
        const std::filesystem::path file = dir_ / "doc.svg";
        EXPECT_TRUE(host_.saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }
    static AIRealRect Box(const ArtRecord* a) {
        // Starts inside out, so the first anchor sets all four sides. Only anchors count: a curve
        // bulging past them is not measured.
        AIRealRect r{1e9, -1e9, -1e9, 1e9};
        for (const AIPathSegment& s : a->d.segments()) {
            r.left = std::min(r.left, s.p.h), r.right = std::max(r.right, s.p.h);
            r.bottom = std::min(r.bottom, s.p.v), r.top = std::max(r.top, s.p.v);
        }
        return r;
    }
    // Members are destroyed in reverse order, so the host goes before the two directories declared
    // ahead of it.
    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    arthost::Host host_;
};

TEST_F(KnifeCommand, ACutThroughACircleLiesOnTheCurveAndTheCutWithinAHundredthOfAMillimetre) {
    const std::vector<AIPathSegment> circle = Circle(200, 200, 100);
    Shape(circle);
    Knife(Rect(200, 50, 350, 350));  // the right half
    ASSERT_EQ(host_.runMenu("Knife Tool2"), kNoErr);
    const std::vector<ArtRecord*> pieces = Paths();
    // Two paths in all means that the knife itself is gone as well as the circle having been
    // split.
    ASSERT_EQ(pieces.size(), 2u);
    // The knife's left edge, x = 200, runs through the centre, so each piece should hold half the
    // circle.
    const double half = ExactArea(circle) / 2;
    for (const ArtRecord* p : pieces) {
        EXPECT_TRUE(doc().isSelected(p));
        EXPECT_TRUE(p->d.closed);
        const AIRealRect box = Box(p);
        const bool right = box.left >= 200 - kTolerance;
        EXPECT_TRUE(right || box.right <= 200 + kTolerance);
        double perimeter = 0;
        for (size_t i = 0; i < p->d.segments().size(); ++i) {
            const AIRealPoint &a = p->d.segments()[i].p, &b = p->d.segments()[(i + 1) % p->d.segments().size()].p;
            perimeter += std::hypot(double(b.h) - a.h, double(b.v) - a.v);
            // Every corner, and the middle of every edge, lies on the circle's curve or on the cut line.
            const AIRealPoint mid{(a.h + b.h) / 2, (a.v + b.v) / 2};
            // The midpoint limits how coarsely the curve may be flattened. A chord of length c
            // strays c²/8r from the arc, so with r = 100 chords longer than about 4.8 pt would
            // fail.
            for (const AIRealPoint& q : {a, mid})
                EXPECT_LT(std::min(std::fabs(q.h - 200.0), DistanceToOutline(circle, q)), kTolerance)
                    << q.h << "," << q.v;
        }
        // An outline that strays by at most the tolerance changes the area by about its length
        // times that: here 514 × 0.028, or some 15 pt² out of 15,700.
        EXPECT_NEAR(PolygonArea(p), half, perimeter * kTolerance);
    }
}

TEST_F(KnifeCommand, ShapesTheCutDoesNotCrossKeepTheirCurves) {
    struct Case {
        const char* name;
        std::vector<AIPathSegment> knife;
        bool selected;  // the whole circle counts as a piece when inside
    };
    const Case cases[] = {
        {"wholly inside the cut", Rect(50, 50, 350, 350), true},
        {"wholly outside the cut", Rect(320, 320, 390, 390), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so nothing from the previous one is left to be cut or
        // selected.
        host_.newDocument(400, 400);
        const std::vector<AIPathSegment> circle = Circle(200, 200, 100);
        ArtRecord* shape = Shape(circle);
        Shape(Rect(0, 300, 10, 310));  // far from both cuts
        ArtRecord* knife = Knife(c.knife);
        ASSERT_EQ(host_.runMenu("Knife Tool2"), kNoErr);
        ASSERT_TRUE(shape->d.alive);
        ASSERT_EQ(shape->d.segments().size(), circle.size());
        // Compares bytes, so even a rounding of one coordinate fails. The size check before it
        // keeps the comparison within both arrays.
        EXPECT_EQ(std::memcmp(shape->d.segments().data(), circle.data(), circle.size() * sizeof circle[0]), 0);
        EXPECT_EQ(doc().isSelected(shape), c.selected);
        // A cut that meets nothing stays, still selected.
        EXPECT_EQ(knife->d.alive, !c.selected);
    }
}

TEST_F(KnifeCommand, ShapesOnLockedLayersAndAboveTheCutStayWhole) {
    ArtRecord* below = Shape(Rect(0, 0, 100, 100));
    arthost::LayerRecord* locked = doc().insertLayer(1, "Locked");
    ArtRecord* other = doc().newArt(kPathArt);
    other->d.segmentsForWrite() = Rect(0, 0, 100, 100);
    other->d.closed = true;
    ASSERT_TRUE(doc().placeArt(other, kPlaceInsideOnTop, locked->d.root));
    // The layer is locked only after its path is in place.
    locked->d.editable = false;
    ArtRecord* knife = Knife(Rect(50, -10, 150, 110));
    // Placed after the knife and therefore above it, though it covers the same square as the shape
    // below.
    ArtRecord* above = Shape(Rect(0, 0, 100, 100));
    ASSERT_EQ(host_.runMenu("Knife Tool2"), kNoErr);
    // The record of removed art can still be read here; its alive flag tells that it has left the
    // document.
    EXPECT_FALSE(below->d.alive);
    EXPECT_FALSE(knife->d.alive);
    EXPECT_TRUE(other->d.alive);
    EXPECT_TRUE(above->d.alive);
    EXPECT_FALSE(doc().isSelected(above));
    double area = 0;
    for (const ArtRecord* p : Paths())
        if (p != other && p != above) area += PolygonArea(p);
    EXPECT_NEAR(area, 100 * 100, 1e-6);
}

TEST_F(KnifeCommand, AShapeWithAHoleKeepsItsHoleInThePieces) {
    ArtRecord* compound = doc().newArt(kCompoundPathArt);
    ASSERT_TRUE(doc().placeArt(compound, kPlaceInsideOnTop, layerRoot()));
    for (const auto& r : {Rect(0, 0, 100, 100), Rect(25, 25, 75, 75)}) {
        ArtRecord* p = doc().newArt(kPathArt);
        p->d.segmentsForWrite() = r;
        p->d.closed = true;
        AIPathStyle style{};
        style.fillPaint = true;
        style.fill.color.kind = kGrayColor;
        style.evenodd = true;
        p->d.style = style;
        ASSERT_TRUE(doc().placeArt(p, kPlaceInsideOnBottom, compound));
    }
    Knife(Rect(50, -10, 150, 110));
    ASSERT_EQ(host_.runMenu("Knife Tool2"), kNoErr);
    double area = 0;
    // Contours narrower than 40 count as holes: halves of the outer square are 50 wide, halves of
    // the hole 25. The sum is 7,500 whether a half hole stays its own contour (2 × 5,000 − 2 ×
    // 1,250) or becomes a notch in the outline (2 × 3,750).
    for (const ArtRecord* p : Paths()) area += PolygonArea(p) * (Box(p).right - Box(p).left < 40 ? -1 : 1);
    EXPECT_NEAR(area, 100 * 100 - 50 * 50, 1e-6);
}

TEST_F(KnifeCommand, TheCutIsOneUndoStep) {
    Shape(Circle(200, 200, 100));
    Shape(Rect(150, 150, 300, 250), 0.2);
    const std::string before = Saved();
    Knife(Rect(200, 50, 350, 350));
    const std::string withKnife = Saved();
    ASSERT_EQ(host_.runMenu("Knife Tool2"), kNoErr);
    // Shows that the cut does alter the saved text, without which the comparison after the undo
    // would prove nothing.
    EXPECT_NE(Saved(), withKnife);
    ASSERT_TRUE(host_.undo());
    // Undo brings back the state just before the command, with the knife still in the document,
    // not the state before the knife was drawn.
    EXPECT_EQ(Saved(), withKnife);
    EXPECT_NE(before, withKnife);
}

// Tries two closed paths selected together. The command must report the error and leave the saved
// text as it was.
TEST_F(KnifeCommand, ASelectionThatIsNotOneClosedPathIsRefused) {
    ArtRecord* a = Shape(Rect(0, 0, 100, 100));
    ArtRecord* b = Shape(Rect(50, 0, 150, 100));
    doc().setSelected(a, true);
    doc().setSelected(b, true);
    const std::string before = Saved();
    EXPECT_EQ(host_.runMenu("Knife Tool2"), kBadParameterErr);
    EXPECT_EQ(Saved(), before);
}

}  // namespace
