// The cut-condition types: their fixed names, as the model files and the
// preference keys spell them. Reading the model files is in
// conditions/ModelInformation.cpp.
#pragma once

#include <cstdint>

// The condition types, named as their keys below.
enum : int16_t {
    kVRType = 0,
    kKTType = 1,
    kKT6CutType = 2,
    kKT6PType = 3,
    kPZNType = 4,
    kVR4Type = 5,
    kVRHSType = 6,
    kKTJType = 7,
    kEVRHSType = 8,
    kVRHS4Type = 9,
    kKT48Type = 10,
    kBOSWType = 11,
    kBOFQType = 12,
    kDKTType = 13,
    kVRNBType = 14,
    kKTWPType = 15,
    kKTWCutType = 16,
};

// Where a job's conditions come from (the setting CutConditionType): the
// plotter's own, one named condition, or the custom values.
enum : int32_t {
    kPlotterCutCondition = 0,
    kNameSelectCutCondition = 1,
    kCustomCutCondition = 2,
};

inline constexpr int kConditionTypeKeyCount = 17;

// The fixed cut-condition type names, index = condition type 0..16.
extern const char* const kConditionTypeKeys[kConditionTypeKeyCount];
// The condition type of a name, or -1 when the name is none of them.
int ConditionTypeFromKey(const char* key);
