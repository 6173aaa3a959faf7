// The spool file of one pass and the text in it: the commands of the current
// dialect for every sorted path, formatted from the command table in the "C"
// numeric conventions, written before anything is sent and replayed later by
// the output engine. Not here: the replay (OutputEngine) and the tool passes
// of a path (called through MakePlotDataFromPath).
#pragma once

#include "plot/SortList.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr const char* kSpoolFileName = "TrevaniSpool.tmp";

// True while the lines of a V-cut tool pass are written.
extern uint8_t gVCutMode;

int32_t OpenSpoolFile();
// Opens (created or emptied) a spool of this process named `name` in the
// host's temporary folder, which every host process shares: while another
// job holds that name, the name gets this process's number. `path` is the
// file's path; null when it cannot be opened. The file stays ours while open.
FILE* OpenSpoolScratch(const std::string& folder, const char* name, std::string& path);
// Closes and deletes the spool; harmless when none is open.
int32_t CloseSpoolFile();
// 0, or -1 when fewer than length bytes were written.
int32_t WritePlotData(const char* text, int64_t length);
// 0, or -1 at the end of the spool; count receives the bytes read.
int32_t ReadPlotData(char* buffer, int64_t length, int64_t* count);
int32_t RewindSpoolFile();
int32_t GetSpoolSize(int64_t* size);
void ChangeSpoolFile(FILE* stream, const std::string& path);
// The open spool's path ("" when none).
const std::string& GetSpoolPath();
bool IsSpoolOpen();
// Sets the open spool aside with its lines written, not deleted, so that a
// later pass can send it again; -1 when its lines could not be written (it is
// deleted then). Opening a spool deletes one set aside.
int32_t SetSpoolAside();
// Makes the spool set aside the open one again; false when none is.
bool ResumeSpoolSetAside();
void DeleteSpoolSetAside();

// Millimetres per plotter unit from "StepSize"; 0.025 when it is no number.
float GetStepSize();
float ConvPlotUnit(float points);

// Text of a command-table row of the current dialect formatted with args in
// the "C" numeric conventions. An empty cell gives the empty text. (The row
// is an int: va_start needs its last named parameter of a promoted type.)
std::string FormatCommand(int row, ...);
// The same text appended to out, or in place of what out held.
void AppendCommand(std::string& out, int row, ...);
void SetCommand(std::string& out, int row, ...);
// The same, appended to the spool; the spool's write result.
int32_t WriteCommand(int row, ...);

// Writes the spool of the records of list, in its order.
int32_t MakePlotData(const AIRealMatrix* matrix, SortList& list, uint8_t* cancelled);
// turned: a closed path walked as if turned (ReverseClosedPath), the path
// itself unwritten; only where CanWalkPathTurned says so.
int32_t MakePlotDataDetail(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                           uint8_t continueDown, int32_t sortIndex, AIRealPoint* lastPoint, bool turned = false);
// Writes the curve from s0 to s1; with first set, its start point with firstRow.
int32_t ApproximationAndPlot(const AIPathSegment segments[2], const AIRealMatrix* matrix, uint8_t* first,
                             short firstRow);
int32_t SetSplineResolution();
