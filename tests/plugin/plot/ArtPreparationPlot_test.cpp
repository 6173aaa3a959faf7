// Plot jobs over art that is not plain paths: text is cut as its glyph
// outlines, a clipped shape as the part its clipping path leaves.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRunner = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

struct Pt {
    double x, y;
};
// The pen-down runs of an HP-GL file, each starting at its pen-up point.
std::vector<std::vector<Pt>> Runs(const std::string& text) {
    std::vector<std::vector<Pt>> runs;
    const std::regex cmd(R"((PU|PD)([-0-9.]+),([-0-9.]+);)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), cmd); it != std::sregex_iterator(); ++it) {
        const Pt p{std::stod((*it)[2]), std::stod((*it)[3])};
        if ((*it)[1] == "PU") runs.push_back({p});
        else if (!runs.empty()) runs.back().push_back(p);
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const auto& r) { return r.size() < 2; }), runs.end());
    return runs;
}

class ArtPreparationPlot : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
    }
    std::string Plot(const std::string& svg) {
        const auto doc = home_.path() / "doc.svg", out = home_.path() / "o.dat", log = home_.path() / "log";
        std::ofstream(doc) << svg;
        const std::string line = "timeout 60 '" + kRunner.string() + "' --open '" + doc.string() + "' --out '" +
                                 out.string() + "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    trvtest::TempHome home_;
};

TEST_F(ArtPreparationPlot, TextIsCutAsClosedGlyphOutlinesWithinItsBox) {
    // DejaVu Sans Mono: every advance is 0.602 em; A, B and C have 1, 2 and 1 contours.
    const auto runs =
        Runs(Plot("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"100\">"
                  "<text x=\"10\" y=\"60\" font-family=\"DejaVu Sans Mono\" font-size=\"40\">ABC</text></svg>"));
    ASSERT_EQ(runs.size(), 6u);  // A and its counter, B and its two counters, C
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (const auto& r : runs) {
        EXPECT_NEAR(r.front().x, r.back().x, 1e-6);
        EXPECT_NEAR(r.front().y, r.back().y, 1e-6);
        for (const Pt& p : r) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // The three glyphs' ink spans just under three advances (3 x 0.602 x 40 pt less the side bearings),
    // and capital height 0.729 em: the plotted box has the text's proportions within a step.
    const double width = maxX - minX, height = maxY - minY;
    EXPECT_NEAR(height / width, (0.729 * 40) / (3 * 0.602 * 40), 0.12);
}

TEST_F(ArtPreparationPlot, ACircleClippedByASquareIsCutAsTheSquaresPartOnly) {
    // The circle's centre is the square's corner: one quarter of it lies inside.
    const auto runs = Runs(
        Plot("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
             "<clipPath id=\"sq\"><rect x=\"50\" y=\"50\" width=\"50\" height=\"50\"/></clipPath>"
             "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"none\" stroke=\"black\" clip-path=\"url(#sq)\"/></svg>"));
    ASSERT_EQ(runs.size(), 1u);
    const auto& arc = runs[0];
    // Every point lies on the circle, inside the square's quarter: both ends 40 pt from the centre
    // along the axes, so the run spans 40 pt each way and no more.
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (const Pt& p : arc) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR((maxX - minX) / (maxY - minY), 1.0, 0.02);
    EXPECT_GT(std::hypot(arc.front().x - arc.back().x, arc.front().y - arc.back().y), 0.9 * (maxX - minX));
}

}  // namespace
