// The cut-condition types: their fixed names, as the model files and the
// preference keys spell them. Reading the model files is in
// conditions/ModelInformation.cpp.
#pragma once

inline constexpr int kConditionTypeKeyCount = 17;

// The fixed cut-condition type names, index = condition type 0..16.
extern const char* const kConditionTypeKeys[kConditionTypeKeyCount];
// The condition type of a name, or -1 when the name is none of them.
int ConditionTypeFromKey(const char* key);
