// The test plot of a coating condition: the settings both tests plot with,
// the fill test (a rectangle through the ordinary plot job) and the line test
// (two strokes in opposite senses shifted by the condition's misalignment
// correction, sent straight to the unit), and putting every setting back.
// Not here: the dialog that asks for the test (TestPlotDialog).
#pragma once

#include <cstdint>
#include <string>

// What the line test reads of the settings and the condition, read once.
struct TestPlotLineSettings {
    float originH = 0, originV = 0;              // points
    float originAdjustH = 0, originAdjustV = 0;  // the unit's origin offsets, points
    float size = 0, pitch = 0;                   // points
    int16_t direction = 0;                       // the condition's fill direction
    float mediaThickness = 0, gap = 0;           // mm
    float misalignment = 0;                      // mm
    float speed = 0, speedAdjust = 0;
    std::string nozzleRotation;
    float stepSize = 0.025f;  // mm per plotter unit
};

// Pass 0 of the named condition of the current type and the test's settings.
int32_t TestPlotLineSettingsFor(const char* conditionName, TestPlotLineSettings* settings);
// The G-code of the line test.
std::string MakeTestPlotLineCommandFor(const TestPlotLineSettings& settings);
// The same for the condition named by "CutConditionName".
int32_t MakeTestPlotLineCommand(std::string& out);

// The condition's fill direction (pass 0): 0 strokes along x, else along y.
int32_t TestPlotDirection(const char* conditionName, int16_t* direction);
// The plot settings of a test of the named condition, from the test's
// preferences in the settings block. The table counts become 0 with the
// tables kept: ExecuteTestPlot sets an open plot dialog's tables aside first.
int32_t InitialPlotParamsForTestPlot(const char* conditionName);
// Runs the test "TestPlotType" names. Every plot setting it changes is put
// back however it ends; a declined question ends it with 0. The caller
// shows the error.
int32_t ExecuteTestPlot(const char* conditionName);
