// The test plot of a coating condition: the line test's commands, two
// strokes in opposite senses shifted by the condition's misalignment
// correction. Not here: the fill test, which is an ordinary plot job, nor
// the dialog that asks for the test.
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
