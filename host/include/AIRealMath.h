// "AI Real Math Suite": matrix, rectangle and point arithmetic in artwork
// coordinates (see AIRealMatrix and AIRealRect in SPTypes.h). Pure functions:
// no document is needed.
#pragma once

#include "SPTypes.h"

#define kAIRealMathSuite "AI Real Math Suite"
#define kAIRealMathSuiteVersion 1005

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIRealMathSuite {
    void (*AIRealMatrixSetIdentity)(AIRealMatrix* m);
    void (*AIRealMatrixSetTranslate)(AIRealMatrix* m, AIReal tx, AIReal ty);
    void (*AIRealMatrixSetScale)(AIRealMatrix* m, AIReal h, AIReal v);
    /** Rotation by `angle` radians, counter-clockwise. */
    void (*AIRealMatrixSetRotate)(AIRealMatrix* m, AIReal angle);
    /** *out = a then b (a point is transformed by a first). `out` may alias either. */
    void (*AIRealMatrixConcat)(const AIRealMatrix* a, const AIRealMatrix* b, AIRealMatrix* out);
    /** Invert in place; false (and `m` unchanged) when the matrix is singular. */
    AIBoolean (*AIRealMatrixInvert)(AIRealMatrix* m);
    void (*AIRealMatrixXformPoint)(const AIRealMatrix* m, const AIRealPoint* p, AIRealPoint* out);
    /** The lengths of the transformed unit vectors. */
    void (*AIRealMatrixGetScale)(const AIRealMatrix* m, AIReal* h, AIReal* v);

    void (*AIRealRectUnion)(const AIRealRect* a, const AIRealRect* b, AIRealRect* out);
    /** Move each edge inwards by h (left, right) and v (top, bottom); negative grows. */
    void (*AIRealRectInset)(AIRealRect* r, AIReal h, AIReal v);
    void (*AIRealRectOffset)(AIRealRect* r, AIReal h, AIReal v);
    /** True when the rectangles share more than an edge. */
    AIBoolean (*AIRealRectOverlap)(const AIRealRect* a, const AIRealRect* b);
    /** True when `inner` lies within `outer` (edges may touch). */
    AIBoolean (*AIRealRectInAIRealRect)(const AIRealRect* inner, const AIRealRect* outer);
    AIBoolean (*AIRealPointInAIRealRect)(const AIRealPoint* p, const AIRealRect* r);
    AIBoolean (*AIRealPointEqual)(const AIRealPoint* a, const AIRealPoint* b);
    /** *out = a - b. */
    void (*AIRealPointSubtract)(const AIRealPoint* a, const AIRealPoint* b, AIRealPoint* out);
    AIReal (*AIRealPointLength)(const AIRealPoint* a, const AIRealPoint* b);
} AIRealMathSuite;

#ifdef __cplusplus
}
#endif
