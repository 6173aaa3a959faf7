// Commands the job header and trailer send around the path data for job IDs
// and registration marks. Not here: the mark recognition commands and the
// repeat-mark rows, which need the recognised marks (not in this build).
#pragma once

#include <cstdint>
#include <string>

int32_t JobIDCommandOut();
// The job-ID text as it may stand in the command: no terminator or control
// bytes, at most the recorded length.
std::string JobIDCommandText(const char* text, int32_t length);
int32_t PlotHeadMoveTomboRecognition();
