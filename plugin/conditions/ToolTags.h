// The plotters' tool codes and the text tags they are shown by: one table
// for the tool setup grid's tool popup and the plot dialog's tool display;
// and the pairs of stored values and shown texts of every popup row of a
// condition, which the condition files and the tool setup grid share.
#pragma once

#include <cstdint>
#include <vector>

struct ToolTag {
    const char* value;
    const char* tag;
};
using ToolTags = std::vector<ToolTag>;

// Flat-bed plotters' tools.
const ToolTags& FlatbedToolTags();
// The other plotters' tools. Code 12 stands twice: the first tag is the
// one a code is shown by, the second is read back as 12 too.
const ToolTags& PlotterToolTags();

// Popup texts and stored values of a row (item number): the tag of a stored
// value, and the stored value of a shown text (its tag first); unchanged
// when there is no pair.
const char* TableNumber2TableChar(int16_t conditionType, int16_t item, const char* value);
const char* TableChar2TableNumber(int16_t conditionType, int16_t item, const char* shown);
