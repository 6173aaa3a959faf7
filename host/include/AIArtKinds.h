// Suites over the art kinds beside paths: clipping groups ("AI Group Suite"),
// text frames ("AI Text Frame Suite"), symbol instances ("AI Symbol Suite"),
// expansion into plain art ("AI Expand Suite") and the pathfinder on the
// selection ("AI Pathfinder Suite"). Changes are part of the running command's undo.
#pragma once

#include "SPTypes.h"

#define kAIGroupSuite "AI Group Suite"
#define kAIGroupSuiteVersion 1005
#define kAITextFrameSuite "AI Text Frame Suite"
#define kAITextFrameSuiteVersion 1004
#define kAISymbolSuite "AI Symbol Suite"
#define kAISymbolSuiteVersion 1008
#define kAIExpandSuite "AI Expand Suite"
#define kAIExpandSuiteVersion 1004
#define kAIPathfinderSuite "AI Pathfinder Suite"
#define kAIPathfinderSuiteVersion 1007

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIGroupSuite {
    /** A clipped group: its clipping paths (style `clip`) cut its other content. */
    SPErr (*GetGroupClipped)(AIArtHandle group, AIBoolean* clipped);
    SPErr (*SetGroupClipped)(AIArtHandle group, AIBoolean clipped);
} AIGroupSuite;

typedef struct AITextFrameSuite {
    /** The text's characters (UTF-8) into `text`; kBufferTooSmallErr when they do not fit. */
    SPErr (*GetText)(AIArtHandle textFrame, char* text, size_t len);
    /** A group of compound paths, one per glyph, with the text's paint, placed
        above the text frame; the frame itself stays. A font the machine lacks
        is replaced by the nearest one it has, and the host says so. */
    SPErr (*CreateOutline)(AIArtHandle textFrame, AIArtHandle* outline);
} AITextFrameSuite;

typedef struct AISymbolSuite {
    /** A plain group with the instance's symbol art where the instance shows it,
        placed by `paintOrder` relative to `reference`; the instance stays. */
    SPErr (*BreakLinkToSymbol)(AIArtHandle instance, int16_t paintOrder, AIArtHandle reference, AIArtHandle* group);
} AISymbolSuite;

/** What Expand turns into plain art. */
enum {
    kExpandPluginArt = 0x0001,
    kExpandSymbolInstances = 0x0040,
    kExpandShowProgress = 0x8000
};
typedef struct AIExpandSuite {
    /** Replace the art (or the kinds of `flags` inside it) by plain art; the
        result takes its place. `steps` is the gradient resolution (unused here). */
    SPErr (*Expand)(AIArtHandle art, int32_t flags, int32_t steps);
} AIExpandSuite;

/** The pathfinder's parameter record (general, mix and trap options). */
typedef struct AIPathfinderParams {
    AIReal precision;
    int32_t unset;
    int32_t removeRedundantPoints;
    int32_t divideExtractUnpainted;
    AIReal mixSoftRate;
    int32_t mixConvertCustomColors;
    AIReal trapThickness, trapHeightWidthRatio, trapTintReduction, trapMaxTint, trapTolerance;
    int32_t trapFlags[4];
} AIPathfinderParams;
typedef struct AIPathfinderSuite {
    /** Pathfinder `kind` on the selection: 0 unite, 7 trim (as merge, but
        shapes of one colour stay apart), 8 merge (touching or
        overlapping shapes of one fill colour become one; hidden and clipped-off
        parts go; strokes go). The results replace the selected art and are
        selected. 12 trap: where a lighter fill meets a darker one, a new shape
        of the lighter colour reaches `trapThickness` under the darker; the new
        shapes are selected with the selection, which stays; a document that
        is not CMYK answers kBadParameterErr. Other kinds
        answer kSPUnimplementedError. */
    SPErr (*PlayPathfinder)(int16_t kind, const AIPathfinderParams* params);
} AIPathfinderSuite;

#ifdef __cplusplus
}
#endif
