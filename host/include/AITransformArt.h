// "AI Transform Art Suite": moving, scaling and rotating art by a matrix.
// Part of the running command's undo.
#pragma once

#include "SPTypes.h"

#define kAITransformArtSuite "AI Transform Art Suite"
#define kAITransformArtSuiteVersion 1003

#ifdef __cplusplus
extern "C" {
#endif

/** Options of TransformArt. */
enum {
    kTransformObjects = 1, /** move the art's geometry */
    kScaleLines = 2,       /** multiply stroke widths by `lineScale` */
    kTransformChildren = 4 /** groups and compound paths: their members too (always done) */
};

typedef struct AITransformArtSuite {
    /** Apply `matrix` to every anchor and handle of the art and its members. */
    SPErr (*TransformArt)(AIArtHandle art, const AIRealMatrix* matrix, AIReal lineScale, int32_t flags);
} AITransformArtSuite;

#ifdef __cplusplus
}
#endif
