// "AI Draw Art Suite": draws art into an offscreen drawing port, as the host
// draws its document window. Pixels of a port are 4 bytes each, in the order
// alpha, red, green, blue, not premultiplied; a pixel nothing was drawn on has
// alpha 0.
#pragma once

#include "SPTypes.h"

#define kAIDrawArtSuite "AI Draw Art Suite"
#define kAIDrawArtSuiteVersion 1011
#define kAIDrawArtVersion 1011

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIDrawArtPort* AIDrawArtPortRef;

/** Output kinds of a drawing record. */
enum {
    kAIDrawArtPortOutput = 2
};
/** Record flags. */
enum {
    kAIDrawArtPreviewMask = 1
};
/** Colour conversion of BeginDrawArt. */
enum {
    kAIDrawArtDisplayConversion = 0,
    kAIDrawArtPreviewConversion = 1
};
/** Returned when the user stopped the drawing; callers count it as done. */
#define kAIDrawArtStopErr ((SPErr)0x53544F50) /* 'STOP' */

typedef struct AIDrawArtData {
    int16_t version; /** kAIDrawArtVersion */
    int32_t flags;
    int16_t type; /** kAIDrawArtPortOutput */
    AIRealPoint origin;
    /** Art coordinates with the vertical axis turned downwards, (h, -v), to
        port pixels. */
    AIRealMatrix matrix;
    AIArtHandle art;         /** drawn with everything inside it */
    AIRealRect destClipRect; /** port pixels; cleared first when eraseDestClipRect */
    AIBoolean eraseDestClipRect;
    AIArtHandle interruptedArt;
    AIReal greekThreshold;
    AIRGBColor selectionColor;
    AIDrawArtPortRef port;
} AIDrawArtData;

typedef struct AIDrawArtSuite {
    /** A port of width x height pixels, all transparent. kBadParameterErr for
        a size of 0 or less; '!MEM' when there is no memory for it. */
    SPErr (*NewPort)(int32_t width, int32_t height, AIDrawArtPortRef* port);
    SPErr (*DisposePort)(AIDrawArtPortRef port);
    /** The port's pixels (4 bytes each, rows top-down) until the next drawing
        or DisposePort. */
    SPErr (*GetPortPixels)(AIDrawArtPortRef port, const unsigned char** pixels, int32_t* rowBytes);
    SPErr (*BeginDrawArt)(AIDrawArtData* data, int32_t colorConversion);
    /** Paths, compound paths and groups are drawn with their fill, stroke and
        opacity; hidden art and guides are not. */
    SPErr (*DrawArt)(AIDrawArtData* data);
    SPErr (*EndDrawArt)(AIDrawArtData* data);
} AIDrawArtSuite;

#ifdef __cplusplus
}
#endif
