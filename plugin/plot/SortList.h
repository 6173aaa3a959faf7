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
    // The index of the table entry the path came from, or a fixed key of the
    // collection (-1, 0, 1): the entries are counted in int32.
    int32_t groupKey = 0;
    int16_t startSegment = 0;
    // The art is a table's copy, read in place: the tables' copies serve every
    // pass and condition of the job, so a step that changes the path first
    // gives the record a copy of its own (OwnRecordArt).
    uint8_t sharedArt = 0;
    // A shared closed path the collection turned without a copy: read the
    // other way round, and turned on the record's own copy once it has one.
    uint8_t readTurned = 0;
    // No path length: no step of a plot reads it (RecordLength measures it when
    // asked), and a large plot holds a record per path.
    const char* conditionName = nullptr;  // null: the condition of the settings
};
// A large plot holds the list, and at times a second one, beside its art.
static_assert(sizeof(void*) != 8 || sizeof(SortData) <= 32, "a sort record grew");

// Its size is the number of paths of the pass.
using SortList = std::vector<SortData>;

// Before a step writes the record's path: a record that reads a table's copy
// in place gets a copy of its own on the job's work layer, which the record
// holds from then on, turned when the record reads it turned. A record whose
// art is its own is left as it is.
int32_t OwnRecordArt(SortData& record);
// The same for every record of the list.
int32_t OwnRecordArts(SortList& list);
