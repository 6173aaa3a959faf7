// The milling treatment of closed paths on their way into the spool: the
// bit's width compensated by offsetting the work copies, a lead-in point
// beside each start, and micro joints that keep parts attached until their
// pieces are cut at the end of the pass. Not here: collecting the work groups
// or writing the path walk itself (the pass collection and the spool writer).
#pragma once

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <vector>

// Offsets the compound path that is the group's first child by `offset`
// millimetres (outwards unless `reverse`), keeping each sub-path's start.
// With selectOnly it only selects the compound path and sets its directions.
int32_t RouterOffset(AIArtHandle group, const AIRealMatrix* matrix, float offset, bool reverse, bool selectOnly);
// A copy of path for a later pass whose bit width differs from pass 0's;
// every path of the new work group is appended to pieces.
int32_t CreateRepeatOffsetPath(AIArtHandle path, const AIRealMatrix* matrix, int32_t conditionIndex, int32_t pass,
                               std::vector<AIArtHandle>& pieces, uint8_t* offsetDone);

int32_t InsertMillingStartPosition(AIArtHandle path, const AIRealMatrix* matrix);
int32_t CalcMillingStartPosition(AIArtHandle path, const AIRealMatrix* matrix, AIPathSegment* segment);

int32_t InsertMicroJointSegment(AIArtHandle path, const AIRealMatrix* matrix);
int32_t CreateMicroJointPath(const char* conditionName, int32_t pass, AIArtHandle path, const AIRealMatrix* matrix,
                             bool reverse, int32_t sortIndex);
int32_t MicroJointCut(const AIRealMatrix* matrix, const AIRealPoint& origin);
int32_t MakeMicroJointZCommand(const char* conditionName, int32_t pass, bool up);
void ClearMicroJointData();

// Whether the pass cuts along the path's direction (always on cutters).
bool IsUpcut(const char* conditionName, int32_t pass);

// The bit width of the condition the pass collection offset last (mm; -1 none).
void SetRouterToolWidth(float width);
float GetRouterToolWidth();
