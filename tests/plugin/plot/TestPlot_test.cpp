// The line test of a coating condition: the unit's G-code with its two
// strokes, exactly, with and without a misalignment correction.
#include "plot/TestPlot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the G-code of the two-stroke line test from a settings struct and compares the whole
// text. Positions, size and pitch go in as points, hence this factor, while thickness, gap,
// misalignment and step size stay in mm.
constexpr float kPt = 2.834645669291339f;  // points per mm

TEST(TestPlotLine, TheTwoStrokes) {
    // With 0.025 mm steps, 50 mm is 2000 and the 5 mm pitch is 200. The second stroke runs back,
    // so a misalignment of 0.3 mm adds 12 to the first and takes 12 from the second. In the last
    // case, (10 + 2) / 0.025 - 20 = 460.
    const struct {
        const char* name;
        int16_t direction;
        float misalignment;
        const char* rotation;
        float originH, adjustH;  // mm
        const char* nozzle;      // the angle row, or ""
        const char* first;
        const char* second;
    } cases[] = {
        {"along x, no correction", 0, 0, "<OFF>", 0, 0, "", "G100 X0 Y0 U2000 V0 F7200\n",
         "G100 X2000 Y200 U0 V200 F7200\n"},
        {"along x, corrected", 0, 0.3f, "<OFF>", 0, 0, "", "G100 X12 Y0 U2012 V0 F7200\n",
         "G100 X1988 Y200 U-12 V200 F7200\n"},
        {"along y, corrected, nozzle turned", 1, 0.3f, "<ON>", 0, 0, "G01 C90.00\n", "G100 X0 Y12 U0 V2012 F7200\n",
         "G100 X200 Y1988 U200 V-12 F7200\n"},
        {"along y, direction 2 turns no nozzle", 2, 0, "<ON>", 0, 0, "", "G100 X0 Y0 U0 V2000 F7200\n",
         "G100 X200 Y2000 U200 V0 F7200\n"},
        {"origin and the unit's offset", 0, -0.5f, "<OFF>", 10, 2, "", "G100 X460 Y0 U2460 V0 F7200\n",
         "G100 X2500 Y200 U500 V200 F7200\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlotLineSettings s;
        s.originH = c.originH * kPt;
        s.originAdjustH = c.adjustH * kPt;
        s.size = 50 * kPt;
        s.pitch = 5 * kPt;
        s.direction = c.direction;
        s.mediaThickness = 0.3f;
        s.gap = 1;
        s.misalignment = c.misalignment;
        // 150 - 30 = 120, times 60 gives the F7200 of both strokes.
        s.speed = 150;
        s.speedAdjust = -30;
        s.nozzleRotation = c.rotation;
        s.stepSize = 0.025f;
        // Z1.30 is the media thickness of 0.3 plus the gap of 1.
        const std::string expected = std::string("%\nT1\nG01 X0 Y0\n") + "G01 Z1.30\nF18000.00\n" + c.nozzle + c.first +
                                     "F18000.00\n" + c.second + "F18000.00\nG04 P1.0\nM30\n%\n";
        EXPECT_EQ(MakeTestPlotLineCommandFor(s), expected);
    }
}

}  // namespace
