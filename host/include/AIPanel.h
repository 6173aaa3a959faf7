// "AI Panel Suite": host panels that hold a plug-in's own window. The host
// keeps each panel's title, minimum size, visibility and the window the
// plug-in put into it; the plug-in draws and runs that window itself.
#pragma once

#include "SPTypes.h"

#define kAIPanelSuite "AI Panel Suite"
#define kAIPanelSuiteVersion 1004

typedef struct _t_AIPanelOpaque* AIPanelRef;

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIPanelSuite {
    /** A hidden panel owned by `plugin`, named `id` (unique per host). */
    SPErr (*Create)(SPPluginRef plugin, const char* id, const char* title, int32_t states, int32_t minWidth,
                    int32_t minHeight, AIBoolean resizable, AIBoolean flyoutMenu, AIPanelRef* panel);
    SPErr (*Destroy)(AIPanelRef panel);
    SPErr (*Show)(AIPanelRef panel, AIBoolean show);
    SPErr (*IsShown)(AIPanelRef panel, AIBoolean* shown);
    SPErr (*SetTitle)(AIPanelRef panel, const char* title);
    SPErr (*GetTitle)(AIPanelRef panel, char* title, size_t len);
    /** The plug-in's window placed in the panel (null for none). */
    SPErr (*SetPlatformWindow)(AIPanelRef panel, void* window);
    SPErr (*GetPlatformWindow)(AIPanelRef panel, void** window);
} AIPanelSuite;

#ifdef __cplusplus
}
#endif
