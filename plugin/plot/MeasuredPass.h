// The pass of a cut-range measurement, kept for the plot that follows it: the
// measurement runs the whole pipeline on the job's settings, so when the plot
// would collect, sort, classify and spool the very same pass, it replays the
// measurement's spool instead of computing it all again. Not here: the spool
// file itself (SpoolFile) or the pass loop (PlotJob).
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

// What a pass's collection, sort, classification and spool are computed from:
// the settings, the job's options and layout, the collected tables and the
// pass's matrix. Two passes with equal inputs write the same spool.
struct PassInputs {
    std::vector<unsigned char> bytes;
    uint64_t tables = 0;
    bool operator==(const PassInputs&) const = default;
};

// Whether a pass may be kept or replayed at all: one pass of the whole art in
// lines, outside mark mode, tiles, previews and the ID-cut output, whose
// results only a port that asks nothing of the device can share.
bool IsPassReplayable();
PassInputs CurrentPassInputs(const AIRealMatrix& matrix);

// Keeps the open spool, which the pass wrote from inputs, in place of
// deleting it; paths: whether the pass had paths to send.
void KeepMeasuredPass(const PassInputs& inputs, bool paths);
// Reopens the kept spool as the open one when it was written from equal
// inputs (nothing is kept afterwards, taken or not).
bool TakeMeasuredPass(const PassInputs& inputs, bool* paths);
// Deletes a kept spool; harmless when none is kept.
void DiscardMeasuredPass();
bool HasMeasuredPass();
