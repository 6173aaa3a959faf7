// Moves finished command text to the device or the output file: the write
// buffer every byte of a job passes through, the replay of the spool for each
// copy with its offsets, the moves that end a job, the sending of a whole
// file and the sheet cut after a tile. Not here: the spool's writers
// (SpoolFile) and the ports (the port layer).
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kWriteBufferSize = 10240;

void WriteBufferClear();
// Sends len bytes; PlotDataOut(0, nullptr, 0) flushes the buffer.
int32_t PlotDataOut(int64_t len, const char* data, uint8_t buffered);
// The same for a text.
int32_t PlotTextOut(const std::string& text, uint8_t buffered);
// Capacity of the buffer for the current settings (500 on LAN flatbed types).
int32_t WriteBufferCapacity();

// Replays the spool for every copy; errors are raised, a cancel ends it quietly.
void PlotPlot();
// Whether a replay was ended by the user's cancel since the last call (the
// trailer still goes out, but the job ends as cancelled); clears it.
bool TakePlotPlotCancel();
void PlotPlotCutRange();
int32_t PlotFileData(const char* path, uint8_t flag);
int32_t TilingAutoCut(float position);

float CalcTrotecSpeedCommandValue(float percent);
float CalcTrotecPowerCommandValue(float percent);
bool CalcTheta(float x1, float y1, float x2, float y2, float* angle);
bool IsShorterConstantMoveSizeLimit(float limit, float x1, float y1, float x2, float y2);
void ExtendShortLine(float* x1, float* y1, float* x2, float* y2);
bool Intersection(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float* x, float* y);
// Clips a coating stroke to the unit's area; rejected when nothing of it is inside.
void AvoidOffscaleForDkt(float* sx, float* sy, float* ex, float* ey, bool* rejected);

// Replay of a spool text alone with the given copy offsets, for tests and tools:
// the output lines of every record, each followed by LF.
int32_t ReplaySpoolText(const std::string& spool, float offsetX, float offsetY, std::string& out);
