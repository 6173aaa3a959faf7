// The plot job driver: one job from its checks to the last byte sent, tile by
// tile or pass by pass. Not here: the job state the stages read (JobState),
// its progress window (PlotProgress), or collecting, sorting, writing and
// sending a pass (PassCollection, ArtSort, SpoolFile, JobSend).
#pragma once

#include <SPTypes.h>

#include <cstdint>

// Runs one plot job; 0 or a plug-in error code (kQVUserCanceledErr when cancelled).
int32_t PlotProc(void* dialog);

// A pass in registration-mark mode on a coating model: the unit's guided
// mark search, and the pass's matrix corrected by the marks it found.
int32_t CorrectMatrixByCoatingMarks(AIRealMatrix& matrix);
