// The overlap command, reducing overlapping artwork to its visible outlines,
// and the preparation steps it shares with frame extraction.
#pragma once

#include <cstdint>

/** Deletes every selected path with neither fill nor stroke that does not clip. */
int32_t DeleteNullPath();
/** Deselects every selected path with neither fill nor stroke that does not clip. */
int32_t DeselectNoFillAndStrokePath();
/** Images become grey rectangles over their bounds; unknown art and meshes go. */
int32_t ConvertPathFromRaster();
/** The preparation chain of the selection: expanded, outlined, unclipped, strokes outlined and merged. */
int32_t PileRecogniteProcess(bool strict, bool raster);

// The step counter shown in the progress text of the two commands.
void ProgressCountSet(int16_t steps);
void ProgressTextUpdate();

int32_t PileRecognite();
