// The registration marks the ID-cut output finds on its layers: four to
// twelve marks give the comment block its mark lines, from the output box's
// lower left; fewer give none, a thirteenth is refused, and outside mark mode
// marks are not counted.
#include "plugin/marks/ArtworkToolFixture.h"

#include "core/ErrorCodes.h"
#include "export/RipExportState.h"
#include "export/RipOutput.h"
#include "plotdialogs/IDCutOutput.h"

#include <string>

namespace {

using namespace artworktool;

// An L mark with its corner at (x, y) in document points (y up), arms of 10 pt inward.
std::string Mark(double x, double y, double dx, double dy) {
    auto p = [](double h, double v) { return std::to_string(h) + "," + std::to_string(200 - v); };
    return "    <path d=\"M" + p(x, y + dy) + " L" + p(x, y) + " L" + p(x + dx, y) +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\" ah:fill=\"none\""
           " ah:stroke=\"spot 1 TavoroQVRM\"/>\n";
}

// A printed rectangle with `marks` L marks on the layer: the four corners of
// 50..250 by 50..150 first, then more inside.
std::string MarkedDocument(int marks) {
    const double corners[4][4] = {{50, 50, 10, 10}, {250, 50, -10, 10}, {250, 150, -10, -10}, {50, 150, 10, -10}};
    std::string body;
    for (int i = 0; i < marks; ++i) {
        if (i < 4) body += Mark(corners[i][0], corners[i][1], corners[i][2], corners[i][3]);
        else body += Mark(100 + 5 * i, 100, 10, 10);
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <metadata><ah:swatches><ah:spot name="TavoroQVRM" color="cmyk 0 0 0 1 1"/></ah:swatches></metadata>
  <g ah:layer="1" ah:title="Print">
    <rect x="40" y="40" width="220" height="120" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
)" + body + "  </g>\n</svg>\n";
}

class IDCutMarks : public Fixture {};

int32_t FindMarks() {
    if (const int32_t e = MakeLayerList()) return e;
    if (const int32_t e = GetMaxBounds(&gIDCut.outputBounds)) return e;
    return GetTomboOnIDCutLayers();
}

TEST_F(IDCutMarks, FourToTwelveMarksInMarkModeGiveTheMarkLines) {
    const struct {
        const char* name;
        int marks;
        int16_t plotMode;
        int32_t code;
        bool found;
    } cases[] = {
        {"four", 4, 1, kQVNoErr, true},
        {"twelve", 12, 1, kQVNoErr, true},
        {"three", 3, 1, kQVNoErr, false},
        {"thirteen", 13, 1, kQVTooManyTomboErr, false},
        {"outside mark mode", 4, 0, kQVNoErr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = plugins_->path() / "marks.svg";
        std::ofstream(file, std::ios::binary) << MarkedDocument(c.marks);
        Open(file.c_str());
        g->PlotMode = c.plotMode;
        EXPECT_EQ(AsCommand(FindMarks), c.code);
        EXPECT_EQ(gRipExport.markFound, c.found);
        if (!c.found) continue;
        // The box: the layer's art and half a millimetre round.
        EXPECT_NEAR(gIDCut.outputBounds.left, 40 - 1.4173228, 1e-4);
        EXPECT_NEAR(gIDCut.outputBounds.bottom, 40 - 1.4173228, 1e-4);
        EXPECT_EQ(gRipExport.markType, 0);
        EXPECT_NEAR(gRipExport.markSize, 10 - 0.25, 1e-4);
        EXPECT_NEAR(gRipExport.markWidth, 0.5, 1e-4);
        // The marks' corners from the box's lower left.
        EXPECT_NEAR(gRipExport.comment.left, 10 + 1.4173228, 1e-4);
        EXPECT_NEAR(gRipExport.comment.bottom, 10 + 1.4173228, 1e-4);
        EXPECT_NEAR(gRipExport.comment.right, 210 + 1.4173228, 1e-4);
        EXPECT_NEAR(gRipExport.comment.top, 110 + 1.4173228, 1e-4);
    }
}

}  // namespace
