// The ID-cut output's mark area check: the rectangle through the marks less
// the marks' allowance against 69.999 mm, on layouts worked out by hand and
// on marked documents found by the recognition in mark mode.
#include "plugin/marks/ArtworkToolFixture.h"

#include "core/Exception.h"
#include "plot/ArtControl.h"
#include "plot/TomboRecognition.h"
#include "plotdialogs/IDCutTomboArea.h"

#include <string>

namespace {

constexpr double kMm = 2.834645669291339;

TEST(IDCutTomboArea, TheMarksAllowanceAndTheAxisDecide) {
    // 10 mm marks: S = 28.35 pt; the limit is 198.42 pt.
    const float s = static_cast<float>(10 * kMm);
    const struct {
        const char* name;
        // artWidth alone sets the allowance for both directions. At 200 x 200, art more than 2 S
        // wider than the marks leaves the height at 200 as well, which passes; with the allowance
        // it would be 143.3.
        float width, height, artWidth;
        // Matters only when the art is between one and two S wider: at 240, square marks lose one
        // S (211.65, passes) and L marks lose two (183.3, too small).
        bool square;
        // 1 tests the width and 2 the height; 0, like the unknown 3, fails when either is too
        // small.
        int16_t axis;
        bool tooSmall;
    } cases[] = {
        {"roomy, art no wider than the marks", 300, 300, 300, false, 0, false},
        {"two marks' width off leaves too little", 250, 250, 250, false, 0, true},
        {"just the limit after the allowance", 198.5f + 2 * s, 198.5f + 2 * s, 0, false, 0, false},
        {"just under the limit after the allowance", 198.3f + 2 * s, 198.3f + 2 * s, 0, false, 0, true},
        {"art holding both marks beyond: no allowance", 200, 200, 200 + 2 * s + 1, false, 0, false},
        {"no allowance still under the limit", 198, 300, 198 + 2 * s + 1, false, 0, true},
        {"art holding one mark beyond, L marks: both off", 240, 240, 240 + s + 1, false, 0, true},
        {"art holding one mark beyond, square marks: one off", 240, 240, 240 + s + 1, true, 0, false},
        {"square marks without the art beyond: both off", 240, 240, 240, true, 0, true},
        {"narrow, either axis", 200, 300, 200, false, 0, true},
        {"narrow, the width decides", 200, 300, 200, false, 1, true},
        {"narrow, the height decides", 200, 300, 200, false, 2, false},
        {"low, the width decides", 300, 200, 300, false, 1, false},
        {"low, the height decides", 300, 200, 300, false, 2, true},
        {"low, an unknown axis is either", 300, 200, 300, false, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDCutTomboLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.markSizeMm = 10;
        layout.artWidth = c.artWidth;
        layout.squareFound = c.square;
        layout.sepAxis = c.axis;
        EXPECT_EQ(IsIDCutTomboAreaTooSmall(layout), c.tooSmall);
    }
}

using namespace artworktool;

// An L mark of 10 mm arms with its corner at (x, y) in document points (y up).
std::string Mark(double x, double y, double dx, double dy) {
    // SVG's y runs down, so v is turned over within the 400 pt page height that MarkedDocument
    // declares.
    auto p = [](double h, double v) { return std::to_string(h) + "," + std::to_string(400 - v); };
    // The path runs from one arm's end through the corner to the other's, so the signs of dx and
    // dy choose which way the L opens. The spot name has to match the swatch in MarkedDocument.
    return "    <path d=\"M" + p(x, y + dy) + " L" + p(x, y) + " L" + p(x + dx, y) +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\" ah:fill=\"none\""
           " ah:stroke=\"spot 1 TavoroQVRM\"/>\n";
}

// Four marks through 50..50+w by 50..50+h and a printed rectangle as wide as
// the marks' rectangle and `beyond` more, half on either side.
std::string MarkedDocument(double w, double h, double beyond) {
    const double a = 10 * kMm;
    // Counterclockwise from the lower left, with the arms pointing inwards, so the corners
    // themselves span exactly w by h.
    const double corners[4][4] = {{50, 50, a, a}, {50 + w, 50, -a, a}, {50 + w, 50 + h, -a, -a}, {50, 50 + h, a, -a}};
    std::string body;
    for (const auto& c : corners) body += Mark(c[0], c[1], c[2], c[3]);
    // Widening by 2 S + 1 = 57.7 puts the left edge at 50 - 28.85 = 21.15, still on the page.
    const double left = 50 - beyond / 2;
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="600pt" height="400pt" viewBox="0 0 600 400" ah:rulerUnits="5" ah:colorModel="cmyk">
  <metadata><ah:swatches><ah:spot name="TavoroQVRM" color="cmyk 0 0 0 1 1"/></ah:swatches></metadata>
  <g ah:layer="1" ah:title="Print">
    <rect x=")" +
           std::to_string(left) + R"(" y=")" + std::to_string(400 - 50 - h) + R"(" width=")" +
           std::to_string(w + beyond) + R"(" height=")" + std::to_string(h) +
           R"(" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
)" + body + "  </g>\n</svg>\n";
}

class IDCutTomboAreaDocument : public Fixture {};

TEST_F(IDCutTomboAreaDocument, TheRecognisedMarksAndThePlottedArtGiveTheLayout) {
    const double s = 10 * kMm;
    const struct {
        const char* name;
        double w, h, beyond;
        int16_t axis;
        bool tooSmall;
    } cases[] = {
        {"roomy", 300, 300, 0, 0, false},
        {"close marks", 250, 250, 0, 0, true},
        {"close marks, the art holding them beyond", 250, 250, 2 * s + 1, 0, false},
        {"close marks, the art holding one beyond", 250, 250, s + 1, 0, true},
        {"low marks", 300, 240, 0, 0, true},
        {"low marks, the width decides", 300, 240, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = plugins_->path() / "marks.svg";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Open reads it.
        std::ofstream(file, std::ios::binary) << MarkedDocument(c.w, c.h, c.beyond);
        Open(file.c_str());
        g->Separation = 1;
        ASSERT_EQ(MakePathSet(), 0);
        g->PlotMode = 1;
        // Clears what the previous row's recognition left behind; the axis has to be set after
        // this, or the reset would wipe it.
        gTomboRecog = TomboRecognitionState{};
        gTomboRecog.TomboSepAxis = c.axis;
        // Starts as the wrong answer, so a check that raises before assigning can't pass by
        // chance.
        bool tooSmall = !c.tooSmall;
        EXPECT_EQ(QVGuard([&] { tooSmall = IdCutMinimumTomboAreaCheck(); }), 0);
        EXPECT_EQ(tooSmall, c.tooSmall);
        DisposePathHandle();
    }
}

// The page holds a plain rectangle and no mark paths, so the check has to raise an error, which
// QVGuard hands back as its code, instead of returning an answer.
TEST_F(IDCutTomboAreaDocument, AFailedRecognitionIsRaised) {
    const fs::path file = plugins_->path() / "nomarks.svg";
    std::ofstream(file, std::ios::binary) << R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="600pt" height="400pt" viewBox="0 0 600 400" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Print">
    <rect x="40" y="40" width="300" height="300" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
  </g>
</svg>
)";
    Open(file.c_str());
    g->Separation = 1;
    ASSERT_EQ(MakePathSet(), 0);
    g->PlotMode = 1;
    EXPECT_EQ(QVGuard([] { IdCutMinimumTomboAreaCheck(); }), kQVTomboNotFoundErr);
    DisposePathHandle();
}

}  // namespace
