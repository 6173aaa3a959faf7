// The sort list of one pass: a record per path to cut, in collection order
// until ArtSort puts it in cutting order. The job owns the list and hands it
// to the collection, the sort and the output. Not here: filling it
// (PassCollection) or ordering it (ArtSort).
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

struct SortData {
    AIArtHandle art = nullptr;
    int64_t sortBlock = 0;
    int64_t groupKey = 0;
    int16_t startSegment = 0;
    // Points, measured when first asked (RecordLength): no step of a plot reads
    // it, and measuring every path costs a tenth of a large run.
    double length = -1;
    const char* conditionName = nullptr;  // null: the condition of the settings
};

// Its size is the number of paths of the pass.
using SortList = std::vector<SortData>;
