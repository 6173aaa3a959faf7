// The weeding command and its removal; the state and line editing the
// weeding dialog works with while it is open.
#pragma once

#include "marks/WeedGeometry.h"

#include <AIArt.h>

#include <cstdint>
#include <vector>

struct WeedCommandState {
    std::vector<AIArtHandle> originalArts;  // the user's art, grouped with the weeding art at the end
    std::vector<AIArtHandle> objectArts;    // prepared copies the lines are cut against
    AIRealRect objectBounds{};
    AIArtHandle baseArt = nullptr;  // the lowest copy; lines go below it
    AIArtHandle frameArt = nullptr;
    std::vector<AIArtHandle> horizontalLineArts, verticalLineArts;
};
extern WeedCommandState gWeed;

/** The frame's bounds; kQVUnknownErr without a frame. */
int32_t GetWeedFrameBounds(AIRealRect* frame);
/** The union of the bounds of the prepared copies. */
int32_t WeedBoundsOfObjects();
/** (Re)makes the frame for the margins of Globals. */
int32_t MakeFrameArt();
/** (Re)makes the lines for the line type of Globals; free lines are fitted to the frame. */
int32_t MakeLineArt();
/** A line through `p` across the frame (0 horizontal, 1 vertical); nothing
    when `p` is not strictly inside the frame. */
int32_t AddLineArt(const AIRealPoint& p, int32_t direction);
/** Moves a line parallel to itself through `p`; *outside tells whether it
    now lies on or outside the frame's edges (unchanged when it did not move). */
int32_t MoveLineArt(AIArtHandle line, const AIRealPoint& p, int32_t direction, bool* outside);
/** Disposes of a line of either list; kQVUnknownErr for one in neither. */
int32_t RemoveLineArt(AIArtHandle line);

int32_t WeedTool();
int32_t WeedRemove();
