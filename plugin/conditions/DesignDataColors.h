// The document's design colours for the preset application: every distinct
// fill/stroke pair that a path or compound path of the document paints, in
// order of first appearance, into g->Preset.designDataColor. Writing the
// file is HandOverJson.cpp; deciding whether to write it is the preset command.
#pragma once

#include "core/PresetRecords.h"

#include <AIArt.h>
#include <AIPathStyle.h>

#include <cstdint>

// Walks every layer of the document (hidden and locked ones too). Raises the
// code of a failing host call; the list then holds the pairs found so far.
int32_t MakeDesignDataColorSet();
int32_t EntryDesignColorSet(AIArtHandle art, int16_t documentColorModel);
// documentColorModel: kDocGrayColor, kDocRGBColor or kDocCMYKColor.
int32_t SetDesignColorSet(const AIPathStyle* style, int16_t documentColorModel, PresetDesignColorSet* out);
bool IsEqualDesignColorSet(const PresetDesignColorSet& a, const PresetDesignColorSet& b);
