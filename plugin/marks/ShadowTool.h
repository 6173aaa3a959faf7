// The shadow command and its removal; the state the shadow dialog reads and
// moves while it is open.
#pragma once

#include "marks/ShadowGeometry.h"

#include <AIArt.h>

#include <array>
#include <cstdint>
#include <vector>

struct ShadowCommandState {
    std::vector<AIArtHandle> originalArts;  // the copies in front of the shadow
    AIArtHandle topGroupArt = nullptr;
    AIArtHandle objectGroupArt = nullptr;  // the united outline
    AIArtHandle shadowGroupArt = nullptr;  // its copy, moved as the shadow
    AIArtHandle persGroupArt = nullptr;    // side faces of box and perspective shadows
    AIRealMatrix shadowMatrix{1, 0, 0, 1, 0, 0};
    AIRealRect originalBounds{};
    std::array<AIRealPoint, 4> shadowFrame{};
    bool inGamut = true;
};
extern ShadowCommandState gShadow;

/** The shadow's groups for the object group: its copy below it and the side patches. */
int32_t BuildShadowGroups(AIArtHandle objectGroup);
/** Recolours and moves the shadow for the settings of Globals and updates
    the frame; kQVUnknownErr when the kind cannot be made for the object. */
int32_t MoveShadow();

int32_t Shadow();
int32_t ShadowRemove();
