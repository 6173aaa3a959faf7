// A cut condition (or a tool) per entry of the plot dialog's colour or layer
// table: reading and writing the entry's name, the popup menu of choices,
// setting or resetting every entry, and the checks before plotting. The table
// in force follows the separation list kind (colours or layers); whether the
// names are conditions or tools follows the table's condition kind.
#pragma once

#include "core/ErrorCodes.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>

// The name of entry n of the table in force; nullptr for another list kind
// or an entry the table does not have.
const char* GetCutConditionName(int32_t n);
void SetCutConditionName(int32_t n, const char* name);
void SetCutConditionAll(const char* name);
void ResetCutConditionAll();
// Appends the conditions of the current type (or the model's tools) to the
// list, ids from nextId on; checks the entry whose name is `name`.
void AddCutConditionMenu(ADMListRef list, int32_t& nextId, bool check, const char* name);
int32_t SelectCutCondition(int32_t n, ADMPoint point);
// Entries whose name is no condition of the current type get the empty name.
void CheckCutConditionExist();
// False when, in condition mode, an entry selected for output has no condition.
bool CheckCutConditionSelect();
