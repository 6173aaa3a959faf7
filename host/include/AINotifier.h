// "AI Notifier Suite": subscriptions to host events. The host sends
// "AI Notifier"/"AI Notify" with an AINotifierMessage to every active notifier
// of the event's type, in registration order.
#pragma once

#include "SPTypes.h"

#define kAINotifierSuite "AI Notifier Suite"
#define kAINotifierSuiteVersion 1004

#define kAIApplicationStartedNotifier "AI Application Started Notifier"
#define kAIDocumentOpenedNotifier "AI Document Opened Notifier"
#define kAIArtSelectionChangedNotifier "AI Art Selection Changed Notifier"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AINotifierSuite {
    /** Register `plugin` for events of `type` under the name `name`. New notifiers are active. */
    SPErr (*AddNotifier)(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* notifier);
    /** Switch a notifier on or off; an inactive notifier receives nothing. */
    SPErr (*SetNotifierActive)(AINotifierHandle notifier, AIBoolean active);
    SPErr (*IsNotifierActive)(AINotifierHandle notifier, AIBoolean* active);
    /** Send event `type` with `notifyData` to every active notifier of that type. */
    SPErr (*Notify)(const char* type, void* notifyData);
} AINotifierSuite;

#ifdef __cplusplus
}
#endif
