// The arithmetic of weeding: the frame at its margins around the artwork and
// the places of the weeding lines for the division and distance types. Plain
// values in and out; the weeding command makes the art from them.
// Not for art handles, trimming or the dialog.
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

enum WeedLineType : int32_t {
    kWeedFree = 0,
    kWeedDivide = 1,
    kWeedDistance = 2
};

struct WeedSettings {
    double widthOffset = 0, heightOffset = 0;  // margins, points
    int32_t type = kWeedFree;
    int32_t horizontalDivide = 1, verticalDivide = 1;  // columns, rows
    double widthDistance = 0, heightDistance = 0;      // spacing, points
};

/** Reads the weeding settings of Globals. */
WeedSettings WeedSettingsFromGlobals();

/** The frame around `objectBounds` at the margins. */
AIRealRect WeedFrameFor(const WeedSettings& s, const AIRealRect& objectBounds);

/** Where the lines of the division or distance type lie in `frame`: the y of
    each horizontal line, from the top down, and the x of each vertical line,
    from the left. The free type has none. A step that is not positive gives
    no lines. */
struct WeedLinePlaces {
    std::vector<double> ys, xs;
};
WeedLinePlaces WeedLinePlacesFor(const WeedSettings& s, const AIRealRect& frame);

/** Whether a free line at `at` (a y for horizontal lines, an x for vertical
    ones) still lies inside `frame`, off its edges. */
bool WeedLineInside(const AIRealRect& frame, bool horizontal, double at);
