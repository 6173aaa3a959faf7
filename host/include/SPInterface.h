// "SP Interface Suite": sending a message to another loaded plug-in.
#pragma once

#include "SPTypes.h"

#define kSPInterfaceSuite "SP Interface Suite"
#define kSPInterfaceSuiteVersion 2

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SPInterfaceSuite {
    /** Fill the common part of a message record for `target` (check word, self,
        the target's globals, the basic suite). Call before SendMessage. */
    SPErr (*SetupMessageData)(SPPluginRef target, SPMessageData* data);
    /** Call `target`'s PluginMain with caller/selector and `message` (which starts
        with an SPMessageData set up above). *result receives the target's answer
        (may be null); the return value is the host's own error (kBadHandleErr for an
        unknown target). */
    SPErr (*SendMessage)(SPPluginRef target, const char* caller, const char* selector, void* message, SPErr* result);
    /** Take back what SetupMessageData set up: keeps any globals the target
        wrote, then clears the record. */
    SPErr (*EmptyMessageData)(SPPluginRef target, SPMessageData* data);
} SPInterfaceSuite;

#ifdef __cplusplus
}
#endif
