// Cutting order of the paths of one pass: bands of the sheet visited in a
// zig-zag, nearest start first within a band, start rotation of closed paths
// and reversal of open ones toward the head, and the flatbed rules (groups
// highest first, a shape inside a closed outline before the outline).
// Not here: collecting the records (PassCollection) or writing them.
#pragma once

#include "plot/SortList.h"
#include "plot/StartDistance.h"

#include <SPTypes.h>

#include <cstdint>
#include <vector>

// The settings the ordering reads, taken from Globals by ArtSort.
struct ArtSortSettings {
    bool sort = false;  // SortFlg on a model that sorts
    bool changeCutStart = false;
    bool eachGroup = false;  // sort within each layer or colour group
    bool flatBed = false;
    bool rightBottomOrigin = false;
};
ArtSortSettings ArtSortSettingsFromGlobals();

// Puts the collected list of a pass in cutting order, from the plotter origin.
int32_t ArtSort(const AIRealMatrix* matrix, SortList& list, uint8_t* cancelled);
// Orders list as ArtSort does after collecting, from start position.
int32_t SortRecords(const AIRealMatrix* matrix, SortList& list, const ArtSortSettings& settings, AIRealPoint start,
                    uint8_t* cancelled);

// Band-and-cell number of a path for the given sheet length (points).
int64_t GetSortBlockNumberFor(const AIRealMatrix* matrix, AIArtHandle art, bool flatBed, bool rightBottomOrigin,
                              const AIRealPoint& origin, double sheetLength);
int64_t GetSortBlockNumber(const AIRealMatrix* matrix, AIArtHandle art);

int32_t ChangeCutStartToShortDistance(const AIRealMatrix* matrix, SortData& record, const AIRealPoint& point);
float Distance(const AIRealMatrix* matrix, const SortData& record, const AIRealPoint& point);
AIRealPoint GetStartPoint(const AIRealMatrix* matrix, const SortData& record);
AIRealPoint GetEndPoint(const AIRealMatrix* matrix, const SortData& record);
bool IsDataOutsideOfTomboArea(const SortList& list);
