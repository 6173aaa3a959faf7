// The arithmetic of the shadow kinds: the matrix that places the shadow for
// the settings, the frame shown around it, the side faces that join an
// outline to its moved copy, and the preview's placement. Plain values in and
// out; the shadow command and its dialog move art with them.
// Not for art handles or the dialog's items.
#pragma once

#include <AIPath.h>
#include <AIRealBezier.h>
#include <SPTypes.h>

#include <array>
#include <cstdint>
#include <vector>

enum ShadowKind : int32_t {
    kDropShadow = 0,
    kBoxShadow = 1,
    kPerspectiveShadow = 2,
    kCastShadow = 3,
    kEdgeOffsetShadow = 4,
};

struct ShadowSettings {
    int32_t kind = kDropShadow;
    double widthOffset = 0, heightOffset = 0;  // points, positive upwards
    double scale = 100;                        // percent, perspective only
    double edgeOffset = 0;                     // points, edge offset only
};

/** Reads the shadow settings of Globals. */
ShadowSettings ShadowSettingsFromGlobals();

/** The transform of the shadow relative to the object with `bounds`; false
    when the kind cannot be made for them (a cast shadow of zero height). */
bool ShadowMatrixFor(const ShadowSettings& s, const AIRealRect& bounds, AIRealMatrix& m);

/** Corners 0 left/top, 1 right/top, 2 right/bottom, 3 left/bottom of `bounds`
    placed by `m`; for the edge offset the bounds grown by the distance. */
std::array<AIRealPoint, 4> ShadowFrameFor(const ShadowSettings& s, const AIRealRect& bounds, const AIRealMatrix& m);

/** Whether kind `kind` drags corner `corner` in the preview. */
bool IsShadowHandle(int32_t kind, int32_t corner);

/** Whether the kind joins object and shadow by side faces. */
inline bool HasSideFaces(int32_t kind) { return kind == kBoxShadow || kind == kPerspectiveShadow; }

using SidePatch = std::array<AIPathSegment, 4>;

/** The side patches of one Bezier segment: one for a straight segment, else
    five of equal parameter length. Each runs along its piece and back, so it
    has no area until its return half is moved. */
std::vector<SidePatch> SidePatchesOf(const AIRealBezier& b);

/** Moves the return half (segments 2 and 3) of a patch by `m`. */
void MoveSidePatch(SidePatch& patch, const AIRealMatrix& m);

/** The placement of art in a preview of W1 x H1 pixels (its size minus one):
    `fill` is the share of the preview the art takes (0.4 for the shadow, 1
    for weeding). s = 0 when the art has no width or no height. */
struct PreviewPlacement {
    float s = 0, tx = 0, ty = 0;
};
PreviewPlacement PreviewPlacementFor(const AIRealRect& bounds, float W1, float H1, float fill);
/** Document points to preview pixels (y down). */
AIRealMatrix PreviewScreenMatrix(const PreviewPlacement& p, const AIRealRect& bounds);
/** The same placement for the host's draw service, whose artwork y points down. */
AIRealMatrix PreviewDrawMatrix(const PreviewPlacement& p, const AIRealRect& bounds);
