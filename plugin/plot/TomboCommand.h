// Commands the job header and trailer send around the path data for job IDs
// and registration marks.
#pragma once

#include <cstdint>
#include <string>

#include <SPTypes.h>

int32_t JobIDCommandOut();
// The job-ID text as it may stand in the command: no terminator or control
// bytes, at most the recorded length.
std::string JobIDCommandText(const char* text, int32_t length);
int32_t PlotHeadMoveTomboRecognition();
// ZRL-IIIc mark recognition of printed marks (free and designated-layer
// marks, which need their point lists, are not in this build).
int32_t ZRL3cTomboRecognition(const AIRealMatrix* matrix);
// Row 17 (repeat marks) or 110 (teaching repeat); other rows send nothing.
int32_t PlotTomboRepeatForKTW(short row);
