// Collection of one pass's paths: a sort record per plotted path of the layer
// or colour table. A plain cut reads the table's copies in place, each record
// copying its path when a step first writes it (OwnRecordArt); milling,
// coating and an ID cut copy their entries into work groups on the job's work
// layer, which they process as wholes. The user's artwork and the tables'
// copies are never written. Not here: the order (ArtSort).
#pragma once

#include "plot/SortList.h"

#include <SPTypes.h>

#include <cstdint>
#include <vector>

struct WorkGroupPathSetList {
    AIArtHandle art = nullptr;
    uint8_t copied = 0;
};
// Arts of the table entry being copied on coating models.
extern std::vector<WorkGroupPathSetList> vWorkGroupList;

// Fills list with the records of the pass (emptied first).
int32_t SetSortData(const AIRealMatrix* matrix, SortList& list);
int32_t CreateWorkGroupOnWorkLayer(AIArtHandle* group);
int32_t CreateWorkPathOnWorkLayer(AIArtHandle* path);
int32_t CopyPathIntoWorkGroup(AIArtHandle group, AIArtHandle art);
int32_t StoreSortList(AIArtHandle group, const char* conditionName, const AIRealMatrix* matrix, int32_t groupKey,
                      SortList& list);
bool IsPlotPath(AIArtHandle art, const AIRealMatrix* matrix);
// The art's bounds overlap the separated mark area the cut-area number selects.
bool IsOverlapCutArea(AIArtHandle art);
// A mark cross line at a corner of the mark area that the search type reads.
bool IsTargetTomboLine(AIArtHandle art, const AIRealMatrix* matrix);
// Two crossing lines through point, 10 mm each way, made in group (a work
// group: the user's document never gets them).
int32_t CreateCrossCutArt(AIArtHandle group, AIArtHandle* first, AIArtHandle* second, const AIRealPoint& point);
int32_t OptimizeStartSegment(AIArtHandle art, const AIRealMatrix* matrix, int16_t* start);
// Length of a path in points (curves flattened to 0.01).
double PathLength(AIArtHandle art);
// A sort record's path length, measured at each call.
double RecordLength(const SortData& record);
