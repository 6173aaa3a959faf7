// "AI Path Style Suite": fill and stroke of path and compound-path art.
// Colour values are fractions 0..1 (gray: 0 = white, 1 = black, like ink).
#pragma once

#include "SPTypes.h"

#define kAIPathStyleSuite "AI Path Style Suite"
#define kAIPathStyleSuiteVersion 1014

#ifdef __cplusplus
extern "C" {
#endif

/** Colour kinds. A pattern or gradient paint names one of the document's
    paint definitions, kept as the file wrote it. */
typedef enum AIColorTag {
    kGrayColor = 0,
    kFourColor = 1,
    kPattern = 2,
    kCustomColor = 3,
    kGradient = 4,
    kThreeColor = 5,
    kNoneColor = 6
} AIColorTag;

typedef struct AIGrayColorStyle {
    AIReal gray;
} AIGrayColorStyle;
typedef struct AIFourColorStyle {
    AIReal cyan, magenta, yellow, black;
} AIFourColorStyle;
typedef struct AIThreeColorStyle {
    AIReal red, green, blue;
} AIThreeColorStyle;
/** A spot (custom) colour of the document's swatches at a tint: 0 = full
    strength, 1 = none of it (white). */
typedef struct AICustomColorStyle {
    AICustomColorHandle color;
    AIReal tint;
} AICustomColorStyle;

typedef struct _t_AIGradientOpaque* AIGradientHandle;
typedef struct _t_AIPatternOpaque* AIPatternHandle;
typedef struct AIGradientStyle {
    AIGradientHandle gradient;
} AIGradientStyle;
typedef struct AIPatternStyle {
    AIPatternHandle pattern;
} AIPatternStyle;
typedef struct AIColor {
    int16_t kind; /** an AIColorTag */
    union {
        AIGrayColorStyle g;
        AIFourColorStyle f;
        AIThreeColorStyle rgb;
        AICustomColorStyle c;
        AIGradientStyle b;
        AIPatternStyle p;
    } c;
} AIColor;

typedef struct AIFillStyle {
    AIColor color;
    AIBoolean overprint;
} AIFillStyle;

/** Dashes: `length` values of dash and gap lengths (points) from `offset`; 0 is solid. */
enum {
    kMaxDashComponents = 16
};
typedef struct AIDashStyle {
    int16_t length;
    AIReal offset;
    AIReal array[kMaxDashComponents];
} AIDashStyle;
typedef struct AIStrokeStyle {
    AIColor color;
    AIBoolean overprint;
    AIReal width; /** points */
    AIReal miterLimit;
    int16_t cap;  /** 0 butt, 1 round, 2 square */
    int16_t join; /** 0 miter, 1 round, 2 bevel */
    AIDashStyle dash;
} AIStrokeStyle;

typedef struct AIPathStyle {
    AIBoolean fillPaint;   /** the fill is painted */
    AIBoolean strokePaint; /** the stroke is painted */
    AIFillStyle fill;
    AIStrokeStyle stroke;
    AIBoolean clip;    /** the art is a clipping path */
    AIBoolean evenodd; /** even-odd fill rule (else non-zero winding) */
} AIPathStyle;

typedef struct AIPathStyleSuite {
    /** kWrongArtTypeErr for art that is neither a path nor a compound path. */
    SPErr (*GetPathStyle)(AIArtHandle art, AIPathStyle* style);
    /** A custom colour handle that the document does not know is kBadHandleErr. */
    SPErr (*SetPathStyle)(AIArtHandle art, const AIPathStyle* style);
} AIPathStyleSuite;

#ifdef __cplusplus
}
#endif
