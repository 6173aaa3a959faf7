// Bringing the plug-in up on "Startup" and down on "Shutdown": the settings
// block, the host registrations (name, menus, tools, annotators, notifiers),
// the shipped version and model files, the language, the dialog toolkit and
// the preferences. Not here: routing of later messages (PluginMain.cpp).
#pragma once

#include "SPTypes.h"

#include <cstdint>

// The menu table: slot, key, group and text tag of every command item.
struct MenuItemSpec {
    int slot;
    const char* key;
    const char* group;
    const char* tag;
};
// In the order the items are added.
extern const MenuItemSpec kMenuItems[20];
inline constexpr int kLauncherSlot = 12;

SPErr StartupPlugin(SPInterfaceMessage* message);
int32_t pluginStartup(SPInterfaceMessage* message);
SPErr ShutdownPlugin(SPInterfaceMessage* message);
void pluginShutdown();

int32_t CreateMenu(SPInterfaceMessage* message);
int32_t CreateTool(SPInterfaceMessage* message);
int32_t CreateAnnotator(SPInterfaceMessage* message);
void SetPluginName();

// The process locale saved at start-up, before it was switched to "C".
const char* StartupSavedLocale();
