// The default tool of each condition type, held in Globals: its name, speed
// (a decimal speed for the KTJ family), pressure and offset, which a pass
// without a tool of its own is plotted with. The getters answer for the
// current condition type. Not here: the tools of the conditions themselves
// (CutConditionDB.h).
#pragma once

#include <cstdint>

// A type outside Globals' slots is ignored; these always return 0.
int32_t SetDefaultToolName(int16_t type, const char* text);
int32_t SetDefaultToolSpeed(int16_t type, int32_t speed);
int32_t SetDefaultKTJToolSpeed(int16_t type, float speed);
int32_t SetDefaultToolPress(int16_t type, int32_t press);
int32_t SetDefaultToolOffset(int16_t type, float offset);
// Empty and zero for a type outside Globals' slots.
const char* GetDefaultToolName();
int32_t GetDefaultToolSpeed();
float GetDefaultKTJToolSpeed();
int32_t GetDefaultToolPress();
float GetDefaultToolOffset();
