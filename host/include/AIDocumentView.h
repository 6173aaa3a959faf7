// "AI Document View Suite": the one view of the current document. The view
// shows the page at 100 % (one view pixel per point), its top-left corner at
// the page's top-left corner; view v runs downwards.
#pragma once

#include "SPTypes.h"

#define kAIDocumentViewSuite "AI Document View Suite"
#define kAIDocumentViewSuiteVersion 1016

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIDocumentViewSuite {
    /** The part of the artwork the view shows (null view: the current one). */
    SPErr (*GetDocumentViewBounds)(AIDocumentViewHandle view, AIRealRect* bounds);
    /** Artwork point to view pixel (rounded to the nearest). */
    SPErr (*ArtworkPointToViewPoint)(AIDocumentViewHandle view, const AIRealPoint* artwork, AIPoint* viewPoint);
    SPErr (*ViewPointToArtworkPoint)(AIDocumentViewHandle view, const AIPoint* viewPoint, AIRealPoint* artwork);
} AIDocumentViewSuite;

#ifdef __cplusplus
}
#endif
