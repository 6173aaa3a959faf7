// "AI Menu Suite": the host's menus. Items live in groups; a group may hang
// below an item as its submenu. The host's own groups "Export Document" and
// "Tool Palettes" always exist. Items are kept in the order they were added;
// GetNthMenuItem walks that order (0 = first added).
#pragma once

#include "SPTypes.h"

#define kAIMenuSuite "AI Menu Suite"
#define kAIMenuSuiteVersion 1011

#define kExportDocumentMenuGroup "Export Document"
#define kToolPalettesMenuGroup "Tool Palettes"

#ifdef __cplusplus
extern "C" {
#endif

/** Modifier bits for SetItemCmd. The host keeps the value it is given. */
enum {
    kMenuItemCmdShiftModifier = 1,
    kMenuItemCmdOptionModifier = 2,
    kMenuItemCmdControlModifier = 4
};

typedef struct AIMenuSuite {
    /** Add an item with key name `keyName` (unique per plug-in is expected, not
        enforced) and text `itemText` to the existing group `groupName`; `options`
        are kept unread. New items are enabled and unchecked. kNotFoundErr when the
        group does not exist. */
    SPErr (*AddMenuItem)(SPPluginRef plugin, const char* keyName, const char* groupName, const char* itemText,
                         int32_t options, AIMenuItemHandle* item);
    /** Add group `name` placed near the existing group `nearGroup` (kNotFoundErr
        when that does not exist); adding an existing name answers that group. */
    SPErr (*AddMenuGroup)(const char* name, int32_t options, const char* nearGroup, AIMenuGroup* group);
    /** Make group `name` the submenu of `item`; the item then opens the group. */
    SPErr (*AddMenuGroupAsSubMenu)(const char* name, int32_t options, AIMenuItemHandle item, AIMenuGroup* group);
    /** The submenu group of an item, or null (kNoErr either way). */
    SPErr (*GetItemSubMenu)(AIMenuItemHandle item, AIMenuGroup* group);
    /** Find a group by name; kNotFoundErr when there is none. */
    SPErr (*GetMenuGroupByName)(const char* name, AIMenuGroup* group);
    SPErr (*EnableItem)(AIMenuItemHandle item);
    SPErr (*DisableItem)(AIMenuItemHandle item);
    SPErr (*IsItemEnabled)(AIMenuItemHandle item, AIBoolean* enabled);
    /** Replace the item's text. */
    SPErr (*SetItemText)(AIMenuItemHandle item, const char* text);
    SPErr (*GetItemText)(AIMenuItemHandle item, char* text, size_t len);
    /** Set or clear the check mark. */
    SPErr (*CheckItem)(AIMenuItemHandle item, AIBoolean checked);
    SPErr (*IsItemChecked)(AIMenuItemHandle item, AIBoolean* checked);
    /** Set the command key: a character (0 clears it) and modifier bits. */
    SPErr (*SetItemCmd)(AIMenuItemHandle item, char cmdChar, int16_t modifiers);
    SPErr (*GetItemCmd)(AIMenuItemHandle item, char* cmdChar, int16_t* modifiers);
    /** Number of items of all plug-ins (and the host) in adding order. */
    SPErr (*CountMenuItems)(int32_t* count);
    /** The n-th item (0-based) of that order; kNotFoundErr out of range. */
    SPErr (*GetNthMenuItem)(int32_t n, AIMenuItemHandle* item);
    /** The item's key name; the pointer stays valid while the item exists. */
    SPErr (*GetItemKeyName)(AIMenuItemHandle item, const char** keyName);
    /** The plug-in that added the item (null for the host's own items). */
    SPErr (*GetMenuItemPlugin)(AIMenuItemHandle item, SPPluginRef* plugin);
    /** Remove the item (and its submenu group); its handle becomes invalid. */
    SPErr (*RemoveMenuItem)(AIMenuItemHandle item);
} AIMenuSuite;

#ifdef __cplusplus
}
#endif
