// The default tools of the condition types in Globals.
#include "conditions/DefaultTools.h"

#include "conditions/ConditionDocuments.h"
#include "core/Globals.h"
#include "core/Utilities.h"

namespace {
// Keeps one default tool per condition type in the arrays of Globals. The setters take the type as
// an argument, while the getters ask GetCutConditionType() for it, so their answers change with
// the current type. Both go through this check: without g, or with a type below 0 or from
// kConditionTypeCount up, nothing is written and the getters return zero or an empty string.
bool ValidDefaultSlot(int16_t type) { return g && type >= 0 && type < kConditionTypeCount; }
}  // namespace

int32_t SetDefaultToolName(int16_t type, const char* text) {
    if (ValidDefaultSlot(type))
        CopyTextField(g->DefaultToolName[type], sizeof g->DefaultToolName[type], text ? text : "");
    return 0;
}
int32_t SetDefaultToolSpeed(int16_t type, int32_t speed) {
    if (ValidDefaultSlot(type)) g->DefaultToolSpeed[type] = speed;
    return 0;
}
int32_t SetDefaultKTJToolSpeed(int16_t type, float speed) {
    if (ValidDefaultSlot(type)) g->DefaultKTJToolSpeed[type] = speed;
    return 0;
}
int32_t SetDefaultToolPress(int16_t type, int32_t press) {
    if (ValidDefaultSlot(type)) g->DefaultToolPress[type] = press;
    return 0;
}
int32_t SetDefaultToolOffset(int16_t type, float offset) {
    if (ValidDefaultSlot(type)) g->DefaultToolOffset[type] = offset;
    return 0;
}
// The result points into Globals, not to a copy, so a later SetDefaultToolName for the same type
// changes the text a caller still holds.
const char* GetDefaultToolName() {
    return ValidDefaultSlot(GetCutConditionType()) ? g->DefaultToolName[GetCutConditionType()] : "";
}
int32_t GetDefaultToolSpeed() {
    return ValidDefaultSlot(GetCutConditionType()) ? g->DefaultToolSpeed[GetCutConditionType()] : 0;
}
float GetDefaultKTJToolSpeed() {
    return ValidDefaultSlot(GetCutConditionType()) ? g->DefaultKTJToolSpeed[GetCutConditionType()] : 0;
}
int32_t GetDefaultToolPress() {
    return ValidDefaultSlot(GetCutConditionType()) ? g->DefaultToolPress[GetCutConditionType()] : 0;
}
float GetDefaultToolOffset() {
    return ValidDefaultSlot(GetCutConditionType()) ? g->DefaultToolOffset[GetCutConditionType()] : 0;
}
