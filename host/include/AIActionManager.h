// "AI Action Manager Suite": playing the host's recorded actions by event
// name with a parameter block. Parameters are keyed by four-character codes.
#pragma once

#include "SPTypes.h"

#define kAIActionManagerSuite "AI Action Manager Suite"
#define kAIActionManagerSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIActionParamValue* AIActionParamValueRef;

/** Dialog status of PlayActionEvent: 3 plays without showing a dialog. */
enum {
    kDialogNone = 3
};

typedef struct AIActionManagerSuite {
    SPErr (*AINewActionParamValue)(AIActionParamValueRef* param);
    SPErr (*AIDeleteActionParamValue)(AIActionParamValueRef param);
    SPErr (*AIActionSetInteger)(AIActionParamValueRef param, uint32_t key, int32_t value);
    SPErr (*AIActionSetReal)(AIActionParamValueRef param, uint32_t key, AIReal value);
    SPErr (*AIActionSetEnumerated)(AIActionParamValueRef param, uint32_t key, const char* name, int32_t value);
    /** Play the action `eventName`; kNotFoundErr for an action the host does not have. */
    SPErr (*PlayActionEvent)(const char* eventName, int32_t dialogStatus, AIActionParamValueRef param);
} AIActionManagerSuite;

#ifdef __cplusplus
}
#endif
