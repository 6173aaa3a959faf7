// The plotters' tool codes and the text tags they are shown by: one table
// for the tool setup grid's tool popup and the plot dialog's tool display.
#pragma once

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
