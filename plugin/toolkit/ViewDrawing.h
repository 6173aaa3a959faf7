// Drawing the views of the plot dialog and the export dialogs share: the
// rulers along them and the host's drawing copied into their images.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// A ruler along a view: pixels per point, the sheet coordinate at the view's
// origin corner (0 right-bottom, 1 left-bottom, 2 left-top) and the unit tag.
struct RulerView {
    double pixelsPerPoint = 0;
    double start = 0;
    const char* unit = nullptr;
    int16_t originCorner = 0;
};
void DrawRuler(ADMDrawerRef drawer, const RulerView& view);
// The label step of a ruler: N units per label for s pixels per point and a
// unit of u points.
int32_t RulerLabelStep(double pixelsPerPoint, double unitPoints);
double RulerUnitLength(const char* unit);

// A host port's pixels (alpha first) over an RGB image of the same size:
// only pixels something was drawn on replace the image's.
void CopyPortIntoImage(const unsigned char* port, int32_t rowBytes, unsigned char* image, int32_t w, int32_t h);
