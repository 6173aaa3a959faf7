// "AI Annotator Suite": plug-in drawing over the document view. An active
// annotator receives "AI Annotation" messages when the view is redrawn.
#pragma once

#include "SPTypes.h"

#define kAIAnnotatorSuite "AI Annotator Suite"
#define kAIAnnotatorSuiteVersion 1006

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIAnnotatorSuite {
    /** Register an annotator named `name`; new annotators are active. */
    SPErr (*AddAnnotator)(SPPluginRef plugin, const char* name, AIAnnotatorHandle* annotator);
    SPErr (*SetAnnotatorActive)(AIAnnotatorHandle annotator, AIBoolean active);
    SPErr (*IsAnnotatorActive)(AIAnnotatorHandle annotator, AIBoolean* active);
    /** Ask for a redraw of a view rectangle (view pixels); null view = the current view. */
    SPErr (*InvalAnnotationRect)(AIDocumentViewHandle view, const AIRect* rect);
} AIAnnotatorSuite;

#ifdef __cplusplus
}
#endif
