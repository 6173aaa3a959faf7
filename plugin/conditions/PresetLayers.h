// The Make Preset Layers command: the layers of the model's layer list that
// the document does not have yet are made at the top of the layer stack, in
// the list's order from the top.
#pragma once

#include "core/ErrorCodes.h"
#include "core/PresetRecords.h"

#include <cstdint>

// Reads the model's "LayerList.json"; kQVPresetLayerListNotFoundErr when it is missing.
int32_t SetupLayerListSet(PresetLayerListSet* list);
// Makes the missing layers of g->Preset.layerListSet; raises a host error.
int32_t SetupPresetLayers();

int32_t CreatePresetLayer();
