// Both-sides cut: at sharp corners of closed paths whose condition asks for
// it, the stretch leading into the corner is split and its end cut backwards
// from the corner, so that both cuts next to the corner start at it. Not here:
// writing the pieces (the tool-pass writer) or the condition item's text
// (CutConditionDB).
#pragma once

#include "plot/SortList.h"

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>
#include <cstddef>
#include <vector>

// Mark bits of this cut in a segment's mark byte.
constexpr uint8_t kBothSidesCorner = 0x20;
constexpr uint8_t kBothSidesCutCorner = 0x40;
constexpr uint8_t kBothSidesSplit = 0x80;

// The "DivideCut" values of a condition, lengths in points.
struct BothSidesCutParams {
    float limit = 0;
    float angle = 0;
    uint8_t position = 0;
    float length = 0;
    uint8_t direction = 0;
};

// Once per pass after sorting: classifies the paths as inside or outside
// paths and marks, splits and tags the closed paths that ask for the cut.
int32_t ChangeBothSidesCutData(const AIRealMatrix* matrix, SortList& list);
int32_t JudgeInsideOutsidePath(const SortList& list);
int32_t GetBothSidesCut(const char* conditionName, uint8_t* available);
int32_t GetBothSidesCutParams(const char* conditionName, BothSidesCutParams* params);
int32_t EntryBothSidesCutInfo(const char* conditionName, const AIRealMatrix* matrix, SortData& record);
bool IsBothSidesCutLine(float deviation, float angle, uint8_t inside, uint8_t clockwise);
// The open pieces of a tagged path, appended to pieces (the caller owns them;
// the path stays).
int32_t BothSidesCutExecute(AIArtHandle path, std::vector<AIArtHandle>& pieces);

// Set while the last pass held a path with the cut on; its reader clears it.
uint8_t GetBothSidesCutFlag();
void ClearBothSidesCutFlag();
