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
