// Cutting layers: a new layer named with the next free number, a copy of the
// selected art into it, and the style of extracted cutting frames.
#pragma once

#include "core/HostSuites.h"

#include <AIArtSet.h>

#include <cstdint>

int32_t MakeCuttingLayer(const char* base, bool above, AILayerHandle* layer);
int32_t CopySelectedArtToLayer(AILayerHandle layer);
int32_t SetExtractFrameStyle();
/** Deletes every art of the set that is not a group and is still valid. */
int32_t RemoveArt(AIArtSet set);
/** Every selected compound path gives up its members, selected, above it, and goes. */
int32_t ReleaseCompound();
