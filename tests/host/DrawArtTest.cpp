// The draw-art service: a small port drawn with the view moved onto one part
// of the art shows exactly the pixels of that part in a port that holds all
// of it, also where only a stroke's width, a miter, a square cap or a curve's
// bulge reaches from art lying outside the small port; a tall port, drawn in
// bands of rows side by side, shows what short ports stacked show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AIArt.h"
#include "AIDrawArt.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "ArtHost.h"

namespace {

AIPathSegment Corner(double h, double v) { return {{h, v}, {h, v}, {h, v}, 1}; }

AIPathStyle Stroke(double width, int16_t cap, int16_t join, double miterLimit) {
    AIPathStyle s{};
    s.strokePaint = true;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.c.g.gray = 1;
    s.stroke.width = width;
    s.stroke.cap = cap;
    s.stroke.join = join;
    s.stroke.miterLimit = miterLimit;
    return s;
}

AIPathStyle Fill() {
    AIPathStyle s{};
    s.fillPaint = true;
    s.fill.color.kind = kGrayColor;
    s.fill.color.c.g.gray = 0.5;
    return s;
}

class DrawArt : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.newDocument(400, 400);
        AILayerHandle layer = nullptr;
        ASSERT_EQ(layers_->GetNthLayer(0, &layer), kNoErr);
        ASSERT_EQ(art_->GetFirstArtOfLayer(layer, &root_), kNoErr);
    }
    AIArtHandle Path(AIArtHandle parent, const std::vector<AIPathSegment>& s, bool closed, const AIPathStyle& style) {
        AIArtHandle p = nullptr;
        EXPECT_EQ(art_->NewArt(kPathArt, kPlaceInsideOnTop, parent, &p), kNoErr);
        EXPECT_EQ(paths_->InsertPathSegments(p, 0, static_cast<int16_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(paths_->SetPathClosed(p, closed), kNoErr);
        EXPECT_EQ(styles_->SetPathStyle(p, &style), kNoErr);
        return p;
    }
    // The port's pixels, four bytes each, row after row.
    std::vector<unsigned char> Draw(int32_t w, int32_t h, const AIRealMatrix& m) {
        AIDrawArtPortRef port = nullptr;
        EXPECT_EQ(draw_->NewPort(w, h, &port), kNoErr);
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.type = kAIDrawArtPortOutput;
        data.matrix = m;
        data.art = root_;
        data.port = port;
        EXPECT_EQ(draw_->BeginDrawArt(&data, kAIDrawArtDisplayConversion), kNoErr);
        EXPECT_EQ(draw_->DrawArt(&data), kNoErr);
        EXPECT_EQ(draw_->EndDrawArt(&data), kNoErr);
        const unsigned char* px = nullptr;
        int32_t rowBytes = 0;
        EXPECT_EQ(draw_->GetPortPixels(port, &px, &rowBytes), kNoErr);
        std::vector<unsigned char> out;
        for (int32_t y = 0; px && y < h; ++y) out.insert(out.end(), px + y * rowBytes, px + y * rowBytes + 4 * w);
        draw_->DisposePort(port);
        return out;
    }

    arthost::Host host_;
    const AIArtSuite* art_ = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    const AILayerSuite* layers_ = host_.suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
    const AIPathSuite* paths_ = host_.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    const AIPathStyleSuite* styles_ = host_.suiteAs<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    const AIDrawArtSuite* draw_ = host_.suiteAs<AIDrawArtSuite>(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    AIArtHandle root_ = nullptr;
};

TEST_F(DrawArt, APortOnPartOfTheArtShowsWhatReachesItFromOutside) {
    // The small port looks at document points 100..140 across, 100..130 up;
    // each shape's anchors and handles lie outside it, and its paint reaches in.
    Path(root_, {Corner(96, 105), Corner(96, 125)}, false, Stroke(12, 0, 0, 4));  // stroke width
    Path(root_, {Corner(70, 135), Corner(98, 120), Corner(70, 105)}, false,       // miter tip
         Stroke(4, 0, 0, 10));
    Path(root_, {Corner(145, 134), Corner(145, 150)}, false, Stroke(20, 2, 0, 4));                     // square cap
    Path(root_, {{{110, 90}, {110, 90}, {110, 140}, 1}, {{130, 90}, {130, 140}, {130, 90}, 1}}, true,  // bulge
         Fill());
    AIArtHandle compound = nullptr;
    ASSERT_EQ(art_->NewArt(kCompoundPathArt, kPlaceInsideOnTop, root_, &compound), kNoErr);
    Path(compound, {Corner(105, 90), Corner(115, 90), Corner(115, 85)}, true, Stroke(24, 0, 1, 4));
    Path(compound, {Corner(120, 90), Corner(130, 90), Corner(130, 85)}, true, Stroke(24, 0, 1, 4));
    Path(root_, {Corner(300, 300), Corner(320, 300), Corner(320, 320)}, true, Fill());  // far away

    struct Case {
        const char* name;
        double a, b, c, d;  // the view's scale and turn
    };
    const Case cases[] = {
        {"scale 1", 1, 0, 0, 1},
        {"scale 2", 2, 0, 0, 2},
        {"turned a quarter", 0, 1, -1, 0},
    };
    constexpr int32_t kAll = 1400;
    // The same edge moved by whole pixels may shade a level or two apart; a
    // shape left out differs by far more.
    constexpr int kLevels = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pixels of document point (h, v): the record's matrix takes (h, -v).
        const double tx = 700, ty = 700;
        auto x = [&](double h, double v) { return c.a * h - c.c * v + tx; };
        auto y = [&](double h, double v) { return c.b * h - c.d * v + ty; };
        const double xs[4] = {x(100, 100), x(140, 100), x(140, 130), x(100, 130)};
        const double ys[4] = {y(100, 100), y(140, 100), y(140, 130), y(100, 130)};
        const int ox = static_cast<int>(*std::min_element(xs, xs + 4));
        const int oy = static_cast<int>(*std::min_element(ys, ys + 4));
        const int32_t W = static_cast<int32_t>(*std::max_element(xs, xs + 4)) - ox;
        const int32_t H = static_cast<int32_t>(*std::max_element(ys, ys + 4)) - oy;
        const std::vector<unsigned char> all = Draw(kAll, kAll, AIRealMatrix{c.a, c.b, c.c, c.d, tx, ty});
        const std::vector<unsigned char> part = Draw(W, H, AIRealMatrix{c.a, c.b, c.c, c.d, tx - ox, ty - oy});
        ASSERT_EQ(part.size(), static_cast<size_t>(4 * W * H));
        ASSERT_EQ(all.size(), static_cast<size_t>(4 * kAll * kAll));
        int painted = 0, differing = 0;
        for (int32_t j = 0; j < H; ++j)
            for (int32_t i = 0; i < W; ++i)
                for (int k = 0; k < 4; ++k) {
                    const int p = part[4 * (j * W + i) + k];
                    const int q = all[4 * ((j + oy) * kAll + i + ox) + k];
                    if (k == 0 && p != 0) ++painted;
                    if (std::abs(p - q) > kLevels) ++differing;
                }
        EXPECT_GT(painted, W * H / 4);
        EXPECT_EQ(differing, 0);
    }
}

// Shapes across every row where one band of a tall port meets the next, and
// a compound path and a curve spanning several bands: the tall port matches
// short ports, each drawn in one pass, stacked.
TEST_F(DrawArt, ATallPortDrawnInBandsShowsWhatShortPortsStackedShow) {
    constexpr int32_t kSide = 400, kSlice = 40;
    // Enough shapes that the port is drawn in bands at all.
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col) {
            const double h = 2 + 10 * col + 0.19 * row, v = 1.5 + 10 * row + 0.11 * col;
            if ((row + col) % 3 == 0)
                Path(root_, {Corner(h, v), Corner(h + 6.7, v), Corner(h + 6.7, v + 5.6), Corner(h, v + 5.6)}, true,
                     Fill());
            else
                Path(root_, {{{h, v}, {h, v}, {h, v + 7}, 1}, {{h + 6, v}, {h + 6, v + 7}, {h + 6, v}, 1}},
                     (row + col) % 3 == 1, Stroke(1 + 0.5 * (row % 4), row % 3, col % 3, 4));
        }
    AIArtHandle compound = nullptr;
    ASSERT_EQ(art_->NewArt(kCompoundPathArt, kPlaceInsideOnTop, root_, &compound), kNoErr);
    Path(compound, {Corner(30, 20), Corner(60, 380), Corner(90, 20)}, true, Stroke(6, 0, 1, 4));
    Path(compound, {Corner(45, 60), Corner(60, 300), Corner(75, 60)}, true, Stroke(6, 0, 1, 4));
    Path(root_, {{{200, 10}, {200, 10}, {390, 200}, 1}, {{200, 390}, {390, 200}, {200, 390}, 1}}, false,
         Stroke(9, 1, 1, 4));

    const double m[4] = {1, 0, 0, 1};
    const std::vector<unsigned char> tall = Draw(kSide, kSide, AIRealMatrix{m[0], m[1], m[2], m[3], 0, kSide});
    ASSERT_EQ(tall.size(), static_cast<size_t>(4 * kSide * kSide));
    int painted = 0, differing = 0;
    for (int32_t top = 0; top < kSide; top += kSlice) {
        const std::vector<unsigned char> slice =
            Draw(kSide, kSlice, AIRealMatrix{m[0], m[1], m[2], m[3], 0, static_cast<double>(kSide - top)});
        ASSERT_EQ(slice.size(), static_cast<size_t>(4 * kSide * kSlice));
        for (size_t i = 0; i < slice.size(); ++i) {
            if (i % 4 == 0 && slice[i] != 0) ++painted;
            if (slice[i] != tall[static_cast<size_t>(4 * kSide * top) + i]) ++differing;
        }
    }
    EXPECT_GT(painted, kSide * kSide / 4);
    EXPECT_EQ(differing, 0);
}

// A stroke thinner than a pixel, such as the weeding lines' 0.00001 pt, is
// drawn a pixel wide at every zoom: each column it crosses shows it.
TEST_F(DrawArt, AHairlineShowsAPixelWideAtEveryZoom) {
    Path(root_, {Corner(5, 20), Corner(35, 20)}, false, Stroke(1e-5, 0, 0, 4));
    for (double scale : {0.25, 1.0, 4.0}) {
        SCOPED_TRACE(scale);
        const int32_t side = static_cast<int32_t>(40 * scale);
        const std::vector<unsigned char> px = Draw(side, side, AIRealMatrix{scale, 0, 0, scale, 0, 40 * scale});
        ASSERT_EQ(px.size(), static_cast<size_t>(4 * side * side));
        int shown = 0;
        const int first = static_cast<int>(std::ceil(6 * scale)), last = static_cast<int>(34 * scale);
        for (int i = first; i < last; ++i) {
            int strongest = 0;
            for (int32_t j = 0; j < side; ++j)
                for (int k = 0; k < 4; ++k)
                    strongest = std::max(strongest, static_cast<int>(px[4 * (j * side + i) + k]));
            if (strongest >= 96) ++shown;
        }
        EXPECT_EQ(shown, last - first);
    }
}

}  // namespace
