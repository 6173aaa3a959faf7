// "AI Shape Construction Suite": closed paths of common shapes, made as new art
// on top of the current layer. Coordinates are document points (y grows
// upwards). "Centred" shapes are centred on `point`; otherwise `point` is the
// shape's top-left corner. A shape that is not reversed runs counter-clockwise.
#pragma once
#include "SPTypes.h"

#define kAIShapeConstructionSuite "AI Shape Construction Suite"
#define kAIShapeConstructionSuiteVersion 1008

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIShapeConstructionSuite {
    /** A rectangle of 4 corner anchors, the first at the top-left corner. */
    SPErr (*NewPointSizeRect)(AIRealPoint point, AIReal width, AIReal height, AIBoolean centered, AIBoolean reversed,
                              AIArtHandle* art);
    /** An oval of 4 smooth anchors (top, left, bottom, right). */
    SPErr (*NewPointSizeOval)(AIRealPoint point, AIReal width, AIReal height, AIBoolean centered, AIBoolean reversed,
                              AIArtHandle* art);
    /** A regular polygon with `sides` (3 or more) corner anchors on a circle of
        `radius` around `center`; the first anchor lies straight up. */
    SPErr (*NewRegularPolygon)(int32_t sides, AIRealPoint center, AIReal radius, AIBoolean reversed, AIArtHandle* art);
    /** A rectangle whose corners are quarter ovals of radii `radiusH` and `radiusV`. */
    SPErr (*NewPointSizeRoundedRect)(AIRealPoint point, AIReal width, AIReal height, AIReal radiusH, AIReal radiusV,
                                     AIBoolean centered, AIBoolean reversed, AIArtHandle* art);
} AIShapeConstructionSuite;

#ifdef __cplusplus
}
#endif
