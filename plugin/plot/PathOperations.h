// The host's path operations for the artwork commands: pathfinder filters,
// the offset-path action and menu commands of other plug-ins. Each runs on the
// current selection; a user's cancel comes back as the silent kQVUserCanceledErr.
#pragma once

#include <AIArtKinds.h>

#include <cstdint>

/** Sends `caller`/`selector` to the plug-in owning the menu item keyed
    `menuKey`; kQVFileNotFoundErr when no plug-in registered one. */
int32_t OtherPluginCall(const char* menuKey, const char* caller, const char* selector);
/** Pathfinder `kind` (0 to 12; anything else does nothing) on the selection. */
int32_t PlayPathfinderWithParams(int16_t kind, const AIPathfinderParams* parameters);
/** The same with the commands' usual parameters (trap width from "TrapSize"). */
int32_t PlayPathfinder(int16_t kind);
int32_t PathUnite();
int32_t PathTrim();
int32_t PathMerge();
int32_t PathTrap();
/** Outlines the strokes of the selection with the host's "OffsetPath v22" command. */
int32_t PathOutline();
/** Offsets the selected paths by `offset` points with the host's offset action;
    `joinText` is the translated join name. */
int32_t PathOffsetAction(const char* joinText, float offset, float miterLimit);
