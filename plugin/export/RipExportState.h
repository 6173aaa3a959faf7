// The state of one run of the RIP export: the dialog's values, one record per
// listed layer and what the output found of the registration marks. It lives
// from the dialog's start to the end of the command.
#pragma once

#include <AILayer.h>
#include <SPTypes.h>

#include <cstdint>
#include <string>
#include <vector>

struct RipLayerRecord {
    std::string name;  // the layer's title
    AILayerHandle layer = nullptr;
    std::string cutColorName;  // the spot colour of its cut paths, given at output
    bool print = false, cut = false;
    std::string condition;  // condition or tool name by the condition mode
    AILayerHandle cutLayer = nullptr;
    AIRealRect printBounds{0, 0, 0, 0};
    AIRealRect cutBounds{0, 0, 0, 0};
};

struct RipExportState {
    int16_t conditionMode = 0;  // 0 none, 1 cut conditions by name, 2 tools
    int32_t rotation = 0;
    bool mirror = false;
    int32_t horizontalCount = 1, verticalCount = 1;
    double horizontalOrigin = 0, verticalOrigin = 0;
    std::vector<RipLayerRecord> layers;
    bool roundMarks = false;
    // The laser export's run: bounds are the art's own, and cut layers keep
    // their strokes (the laser reads its colours and widths).
    bool laser = false;
    // Registration marks, found again by each output.
    bool markFound = false;
    int32_t markType = 0;
    double markSize = 0, markWidth = 0;
    AIRealRect reference{0, 0, 0, 0};
    AIRealRect comment{0, 0, 0, 0};
};

extern RipExportState gRipExport;
