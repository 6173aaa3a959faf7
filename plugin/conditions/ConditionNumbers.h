// Numbers in condition texts, read and written in the "C" locale whatever the
// process locale is, so that a file means the same under every language.
// Every condition file uses these. Not here: what the numbers are (the item
// table in CutConditionDB.h) or which texts hold them.
#pragma once

#include <cstdint>
#include <string>

// The readers parse the leading number and ignore the rest; false (and
// `value` unchanged) when there is none.
bool ParseConditionShort(const char* text, int16_t* value);
bool ParseConditionFloat(const char* text, float* value);
// sscanf and snprintf in the "C" locale.
int ConditionScan(const char* text, const char* format, ...);
std::string ConditionFormat(const char* format, ...);
