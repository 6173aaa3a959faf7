// Cutting layers: a new layer named with the next free number, a copy of the
// selected art into it, and the style of extracted cutting frames.
#pragma once

#include "entry/Suites.h"

#include <cstdint>

int32_t MakeCuttingLayer(const char* base, bool above, AILayerHandle* layer);
int32_t CopySelectedArtToLayer(AILayerHandle layer);
int32_t SetExtractFrameStyle();
