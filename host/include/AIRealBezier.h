// "AI Real Bezier Suite": one cubic Bézier curve of four points, evaluated,
// divided and measured. Pure arithmetic on the caller's values.
#pragma once

#include "SPTypes.h"

#define kAIRealBezierSuite "AI Real Bezier Suite"
#define kAIRealBezierSuiteVersion 1004

#ifdef __cplusplus
extern "C" {
#endif

/** p0 start anchor, p1 its out-handle, p2 the end's in-handle, p3 end anchor. */
typedef struct AIRealBezier {
    AIRealPoint p0, p1, p2, p3;
} AIRealBezier;

typedef struct AIRealBezierSuite {
    void (*BezierSet)(AIRealBezier* b, const AIRealPoint* p0, const AIRealPoint* p1, const AIRealPoint* p2,
                      const AIRealPoint* p3);
    /** Every point through the matrix. */
    void (*BezierTransform)(AIRealBezier* b, const AIRealMatrix* m);
    /** The curve point at t (t outside 0..1 extends the polynomial). */
    void (*BezierEvaluate)(const AIRealBezier* b, AIReal t, AIRealPoint* p);
    /** de Casteljau split at t into the parts before and after t. */
    void (*BezierDivide)(const AIRealBezier* b, AIReal t, AIRealBezier* first, AIRealBezier* second);
    /** Arc length, measured on the curve flattened to within `flatness`. */
    AIReal (*BezierLength)(const AIRealBezier* b, AIReal flatness);
} AIRealBezierSuite;

#ifdef __cplusplus
}
#endif
