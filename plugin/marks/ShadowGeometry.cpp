// The arithmetic of the shadow kinds (see ShadowGeometry.h). No art here.
#include "marks/ShadowGeometry.h"

#include "core/Globals.h"
#include "plot/Matrix.h"

#include <algorithm>
#include <cmath>

// Turns the settings into plain numbers that the shadow command and the dialog apply to art; only
// this function reads Globals. It limits the kind to the enum, so a stored 9 is taken as 4. The
// settings then go to ShadowMatrixFor, and if that succeeds the matrix goes with them to
// ShadowFrameFor. For the preview, one PreviewPlacement feeds both preview matrices, which keeps
// the art and the frame drawn over it aligned.
ShadowSettings ShadowSettingsFromGlobals() {
    ShadowSettings s;
    s.kind = std::clamp<int32_t>(g->ShadowFunction, kDropShadow, kEdgeOffsetShadow);
    s.widthOffset = g->ShadowWidthOffset;
    s.heightOffset = g->ShadowHeightOffset;
    s.scale = g->ShadowScale;
    s.edgeOffset = g->ShadowEdgeOffset;
    return s;
}

bool ShadowMatrixFor(const ShadowSettings& s, const AIRealRect& b, AIRealMatrix& m) {
    const double w = b.right - b.left, h = b.top - b.bottom;
    const double dx = s.widthOffset, dy = s.heightOffset;
    MatrixSetIdentity(m);
    switch (s.kind) {
        case kDropShadow:
        case kBoxShadow: MatrixSetTranslate(m, dx, dy); return true;
        case kPerspectiveShadow: {
            // Scales about the object's centre: the centre goes to the origin, and after the
            // scaling back to its place plus the offset.
            const double cx = b.left + w / 2, cy = b.bottom + h / 2, k = s.scale / 100;
            MatrixSetTranslate(m, -cx, -cy);
            MatrixConcatScale(m, k, k);
            MatrixConcatTranslate(m, dx + cx, dy + cy);
            return true;
        }
        case kCastShadow: {
            // The bottom edge stays; the top edge moves by (dx, dy).
            if (!(h > 0)) return false;
            // With bottom 100, top 150, dx 10 and dy 25, t is 0.2, k is 1.5, tx is -20 and ty is
            // -50. The point (0, 150) goes to (10, 175), while (0, 100) stays where it is.
            const double t = dx / h, k = (h + dy) / h;
            m.a = 1;
            m.b = 0;
            m.c = t;
            m.d = k;
            m.tx = -t * b.bottom;
            m.ty = b.bottom - k * b.bottom;
            return true;
        }
        // An edge offset keeps the identity; its distance enters in ShadowFrameFor, which ignores
        // the matrix for this kind.
        default: return true;
    }
}

std::array<AIRealPoint, 4> ShadowFrameFor(const ShadowSettings& s, const AIRealRect& b, const AIRealMatrix& m) {
    std::array<AIRealPoint, 4> f = {{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}};
    if (s.kind == kEdgeOffsetShadow) {
        const double e = s.edgeOffset;
        f[0].h -= e, f[3].h -= e, f[1].h += e, f[2].h += e;
        f[0].v += e, f[1].v += e, f[2].v -= e, f[3].v -= e;
        return f;
    }
    for (AIRealPoint& p : f) p = MatrixXformPoint(m, p);
    return f;
}

bool IsShadowHandle(int32_t kind, int32_t corner) {
    if (kind == kPerspectiveShadow || kind == kEdgeOffsetShadow) return true;
    return kind == kCastShadow && (corner == 0 || corner == 1);
}

namespace {

AIRealPoint Lerp(const AIRealPoint& a, const AIRealPoint& b, double t) {
    return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

// de Casteljau: `b` split at t into the first piece and the rest.
void Split(const AIRealBezier& b, double t, AIRealBezier& first, AIRealBezier& rest) {
    const AIRealPoint p01 = Lerp(b.p0, b.p1, t), p12 = Lerp(b.p1, b.p2, t), p23 = Lerp(b.p2, b.p3, t);
    const AIRealPoint p012 = Lerp(p01, p12, t), p123 = Lerp(p12, p23, t);
    const AIRealPoint mid = Lerp(p012, p123, t);
    first = {b.p0, p01, p012, mid};
    rest = {mid, p123, p23, b.p3};
}

bool Same(const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; }

}  // namespace

std::vector<SidePatch> SidePatchesOf(const AIRealBezier& b) {
    const bool straight = Same(b.p1, b.p0) && Same(b.p2, b.p3);
    const int n = straight ? 1 : 5;
    std::vector<SidePatch> out;
    AIRealBezier rest = b;
    // Each round cuts an equal share off what is left: 1/5 of the whole, then 1/4 of the remaining
    // 4/5, which is 1/5 again.
    for (int k = 1; k <= n; ++k) {
        AIRealBezier piece{}, next{};
        if (k == n) piece = rest;
        else Split(rest, 1.0 / (n - k + 1), piece, next);
        rest = next;
        const AIRealPoint &q0 = piece.p0, &q1 = piece.p1, &q2 = piece.p2, &q3 = piece.p3;
        // Segments 0 and 1 run along the piece, 2 and 3 back over it. Handles that lie on their
        // anchors make the two joining sides straight once the return half is moved.
        out.push_back({{{q0, q0, q1, 0}, {q3, q2, q3, 0}, {q3, q3, q2, 0}, {q0, q1, q0, 0}}});
    }
    return out;
}

// Moves the points from where they are now, so repeated calls add up.
void MoveSidePatch(SidePatch& patch, const AIRealMatrix& m) {
    for (int i = 2; i < 4; ++i) {
        patch[i].p = MatrixXformPoint(m, patch[i].p);
        patch[i].in = MatrixXformPoint(m, patch[i].in);
        patch[i].out = MatrixXformPoint(m, patch[i].out);
    }
}

PreviewPlacement PreviewPlacementFor(const AIRealRect& b, float W1, float H1, float fill) {
    const float w = static_cast<float>(b.right - b.left), h = static_cast<float>(b.top - b.bottom);
    PreviewPlacement p;
    // A line or a point has no scale to fit; the preview then shows nothing.
    if (!(w > 0) || !(h > 0) || !(W1 > 0) || !(H1 > 0)) return p;
    // The tighter side decides. Art of 100 x 50 in 400 x 300 with fill 0.4 gives min(1.6, 2.4) =
    // 1.6, tx 120.5 and ty 190.5, the pixel row of the art's bottom edge.
    p.s = std::min(W1 / w * fill, H1 / h * fill);
    p.tx = (W1 - w * p.s) / 2 + 0.5f;
    p.ty = H1 - (H1 - h * p.s) / 2 + 0.5f;
    return p;
}

AIRealMatrix PreviewScreenMatrix(const PreviewPlacement& p, const AIRealRect& b) {
    AIRealMatrix m{};
    MatrixSetTranslate(m, -b.left, -b.bottom);
    // The negative factor turns y over, so the left bottom corner of the bounds lands on (tx, ty).
    MatrixConcatScale(m, p.s, -p.s);
    MatrixConcatTranslate(m, p.tx, p.ty);
    return m;
}

AIRealMatrix PreviewDrawMatrix(const PreviewPlacement& p, const AIRealRect& b) {
    AIRealMatrix m{};
    // Here a document height v arrives as -v, so adding the bottom brings that edge to 0 and then
    // to ty, as in PreviewScreenMatrix, without a flip.
    MatrixSetTranslate(m, -b.left, b.bottom);
    MatrixConcatScale(m, p.s, p.s);
    MatrixConcatTranslate(m, p.tx, p.ty);
    return m;
}
