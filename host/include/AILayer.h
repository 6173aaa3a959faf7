// "AI Layer Suite": the current document's layers. Host order: index 0 is the
// topmost layer (drawn last). Changes are part of the running command's undo.
#pragma once

#include "SPTypes.h"

#define kAILayerSuite "AI Layer Suite"
#define kAILayerSuiteVersion 1013

#ifdef __cplusplus
extern "C" {
#endif

/** Where new layers and art go relative to a reference (shared with the Art suite). */
enum {
    kPlaceAbove = 1,          /** just above the reference */
    kPlaceBelow = 2,          /** just below the reference */
    kPlaceInsideOnTop = 3,    /** as the reference group's topmost (first) child */
    kPlaceInsideOnBottom = 4, /** as the reference group's bottom (last) child */
    kPlaceAboveAll = 5,       /** above everything (no reference) */
    kPlaceBelowAll = 6        /** below everything (no reference) */
};

typedef struct AILayerSuite {
    SPErr (*CountLayers)(int32_t* count);
    /** kNotFoundErr out of range. */
    SPErr (*GetNthLayer)(int32_t index, AILayerHandle* layer);
    /** The layer new art goes into. */
    SPErr (*GetCurrentLayer)(AILayerHandle* layer);
    SPErr (*SetCurrentLayer)(AILayerHandle layer);
    /** The first layer whose title equals `title`; kNotFoundErr when none does. */
    SPErr (*GetLayerByTitle)(const char* title, AILayerHandle* layer);
    /** Insert a new, visible, editable, printed layer with an empty title.
        `reference` is ignored for kPlaceAboveAll / kPlaceBelowAll. */
    SPErr (*InsertLayer)(AILayerHandle reference, int16_t paintOrder, AILayerHandle* layer);
    /** Delete a layer and its art; the last layer cannot go (kBadParameterErr). */
    SPErr (*DeleteLayer)(AILayerHandle layer);
    SPErr (*GetLayerTitle)(AILayerHandle layer, char* title, size_t len);
    SPErr (*SetLayerTitle)(AILayerHandle layer, const char* title);
    SPErr (*GetLayerColor)(AILayerHandle layer, AIRGBColor* color);
    SPErr (*SetLayerColor)(AILayerHandle layer, const AIRGBColor* color);
    /** Hiding or locking a layer deselects its art. */
    SPErr (*GetLayerVisible)(AILayerHandle layer, AIBoolean* visible);
    SPErr (*SetLayerVisible)(AILayerHandle layer, AIBoolean visible);
    SPErr (*GetLayerEditable)(AILayerHandle layer, AIBoolean* editable);
    SPErr (*SetLayerEditable)(AILayerHandle layer, AIBoolean editable);
    SPErr (*GetLayerPrinted)(AILayerHandle layer, AIBoolean* printed);
    SPErr (*SetLayerPrinted)(AILayerHandle layer, AIBoolean printed);
    SPErr (*GetLayerPreview)(AILayerHandle layer, AIBoolean* preview);
    SPErr (*SetLayerPreview)(AILayerHandle layer, AIBoolean preview);
    SPErr (*GetLayerIsTemplate)(AILayerHandle layer, AIBoolean* isTemplate);
    SPErr (*SetLayerIsTemplate)(AILayerHandle layer, AIBoolean isTemplate);
} AILayerSuite;

#ifdef __cplusplus
}
#endif
