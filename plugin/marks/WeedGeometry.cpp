// The arithmetic of weeding (see WeedGeometry.h). No art here.
#include "marks/WeedGeometry.h"

#include "core/Globals.h"

// Turns a snapshot of the global weeding settings into a frame and into line positions inside it,
// without touching art; y grows upwards, so margins are added at the top and subtracted at the
// bottom.
WeedSettings WeedSettingsFromGlobals() {
    WeedSettings s;
    s.widthOffset = g->WeedWidthOffset;
    s.heightOffset = g->WeedHeightOffset;
    s.type = g->WeedType;
    s.horizontalDivide = g->WeedHorizontalDivide;
    s.verticalDivide = g->WeedVerticalDivide;
    s.widthDistance = g->WeedWidthDistance;
    s.heightDistance = g->WeedHeightDistance;
    return s;
}

AIRealRect WeedFrameFor(const WeedSettings& s, const AIRealRect& b) {
    AIRealRect f{};
    f.left = b.left - s.widthOffset;
    f.right = b.right + s.widthOffset;
    f.top = b.top + s.heightOffset;
    f.bottom = b.bottom - s.heightOffset;
    return f;
}

WeedLinePlaces WeedLinePlacesFor(const WeedSettings& s, const AIRealRect& f) {
    WeedLinePlaces out;
    if (s.type != kWeedDivide && s.type != kWeedDistance) return out;
    const double W = f.right - f.left, H = f.top - f.bottom;
    double sx = 0, sy = 0;
    if (s.type == kWeedDivide) {
        // With W = 100 and horizontalDivide = 4 the step is 25 and gives x offsets 25, 50 and 75.
        // A count of 0 leaves the step at 0, which avoids the division and gives no lines.
        if (s.horizontalDivide > 0) sx = W / s.horizontalDivide;
        if (s.verticalDivide > 0) sy = H / s.verticalDivide;
    } else {
        sx = s.widthDistance;
        sy = s.heightDistance;
    }
    // Positions accumulate by addition, as a user counting steps would.
    if (sy > 0)
        for (double v = sy; v < H; v += sy) out.ys.push_back(f.top - v);
    // The strict comparison leaves out a line on the far edge.
    if (sx > 0)
        for (double u = sx; u < W; u += sx) out.xs.push_back(f.left + u);
    return out;
}

bool WeedLineInside(const AIRealRect& f, bool horizontal, double at) {
    return horizontal ? (at > f.bottom && at < f.top) : (at > f.left && at < f.right);
}
