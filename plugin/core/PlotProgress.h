// The progress window of the plot pipeline: texts from the language table,
// the bar, the user's cancel and closing the window. Not here: the progress
// of the artwork commands outside a plot (core/Progress).
#pragma once

#include <cstdint>

// The text is the tag's language text used as a format for the integer
// values when it holds exactly that many "%d" conversions, else the tag text
// followed by the values.
void PlotProgressText(const char* tag, int32_t count, const int32_t* values);
// A text shown past PlotProgressText: its next call sends its text again
// even when tag and values did not change.
void PlotProgressTextShownElsewhere();
void PlotProgressUpdate(int32_t current, int32_t maximum);
bool PlotProgressCancelled();
void PlotProgressClose();
// Forgets the window and the last text as if none had been shown, for a
// host that is not the one the last texts went to (tests).
void ResetPlotProgress();
