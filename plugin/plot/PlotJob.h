// The plot job driver: one job from its checks to the last byte sent, tile by
// tile or pass by pass. Not here: the job state the stages read (JobState),
// its progress window (PlotProgress), or collecting, sorting, writing and
// sending a pass (PassCollection, ArtSort, SpoolFile, JobSend).
#pragma once

#include <cstdint>

// Runs one plot job; 0 or a plug-in error code (kQVUserCanceledErr when cancelled).
int32_t PlotProc(void* dialog);
