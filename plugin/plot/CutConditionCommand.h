// The commands that switch the plotter to a cut condition before the paths of a
// colour, a layer or a pass: tool, speed, pressure, offset, Z, V-cut, theta,
// milling, laser and coating rows of the current dialect, from whichever
// source the job's conditions come (a named condition per colour or layer, a
// tool per colour or layer, one condition by name, the custom settings or the
// model's defaults). The last condition written is remembered so that a run of
// paths in one condition gets its rows once. Also the names of the flatbed
// cutter's tools and the check of the tool mounted in a unit.
#pragma once

#include "core/ErrorCodes.h"

#include <cstdint>
#include <string>

// Passes a condition may have.
inline constexpr int32_t kConditionPassMax = 100;

struct TOOLSET {
    int16_t tool;
    int16_t unit;
};

// Flute mode of the segment being written and the one last written (1 along
// the flute, 2 across, 0 not yet set); the tool-pass writer sets both.
extern int16_t gCurrentFluteMode;
extern int16_t gPreviousFluteMode;

// Empties out, then appends the rows of the condition's pass (or nothing).
int32_t MakeCutConditionCommand(const char* conditionName, int32_t pass, std::string& out);
int32_t MakeCutConditionCommandForFlute(const char* conditionName, int32_t pass, std::string& out);
void ClearCurrentCutCondition();
void ClearToolSet();
int32_t ToolInstConfirm();
// The tag that names a tool number of the flatbed cutter, or null.
const char* GetToolTagName(int16_t tool);
int32_t GetCurrentConditionFluteAngle(const char* conditionName, int32_t pass, int16_t* angle);
// With named conditions per colour or layer, whether the current type has one
// of this name; otherwise true.
bool IsValidCutConditionName(const char* name);
// Item of a pass of the named condition of the current type.
int32_t GetFloatConditionItemValue(const char* conditionName, int32_t pass, int32_t item, float* value);

// The tool number of a condition's tool text (0 when the model has no such tool).
int16_t GetPenNumber(const char* text);
// The passes of the named condition of the current type, checked against the
// limits a condition may have; 1 without a name.
int32_t GetConditionRepeatCount(const char* conditionName, int32_t* count);

// The tools mounted in the units of the flatbed cutter (units 1 to 6).
void SetKTWMountedTool(int16_t unit, int16_t tool);
// The tool last read in a unit (0 for a unit out of range).
int16_t GetKTWMountedTool(int16_t unit);
