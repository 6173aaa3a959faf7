// "AI Annotator Drawer Suite": drawing over the document view inside an
// "AI Annotation" message, in view pixels, with the drawer the message
// carries. The host records every drawing call (Host::annotationLog).
#pragma once

#include "SPTypes.h"

#define kAIAnnotatorDrawerSuite "AI Annotator Drawer Suite"
#define kAIAnnotatorDrawerSuiteVersion 1009

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIAnnotatorDrawer AIAnnotatorDrawer;

typedef struct AIAnnotatorDrawerSuite {
    /** The colour of the drawing calls that follow (black at first). */
    SPErr (*SetColor)(AIAnnotatorDrawer* drawer, const AIRGBColor* color);
    SPErr (*DrawLine)(AIAnnotatorDrawer* drawer, const AIPoint* start, const AIPoint* end);
    /** An outline, or a filled rectangle when `fill` is true. */
    SPErr (*DrawRect)(AIAnnotatorDrawer* drawer, const AIRect* rect, AIBoolean fill);
    /** The ellipse inside `rect`, outlined or filled. */
    SPErr (*DrawEllipse)(AIAnnotatorDrawer* drawer, const AIRect* rect, AIBoolean fill);
} AIAnnotatorDrawerSuite;

#ifdef __cplusplus
}
#endif
