// Document -> sheet -> plotter matrices, the preview matrices and the
// rectangle and point helpers of the plot pipeline.
#include "plot/Matrix.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/ArtControl.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Builds the affine matrices that carry document points to the sheet, the plotter and the dialog's
// preview, and converts points, rectangles and lengths through them. A Concat call appends its
// step after what the matrix already does, so the order of calls is the order of the geometry. For
// output, MakeMatrixFor starts a fresh document-to-sheet matrix and MakePlotMatrixFor appends the
// plotter's axes to it. For the preview, the path and sheet matrices end in the same screen space,
// so sheet and document convert into each other through one matrix and the inverse of the other.
// The wrappers at the end feed this arithmetic from g.
void MatrixSetIdentity(AIRealMatrix& m) { m = AIRealMatrix{1, 0, 0, 1, 0, 0}; }

void MatrixSetTranslate(AIRealMatrix& m, double tx, double ty) { m = AIRealMatrix{1, 0, 0, 1, tx, ty}; }

// Points are row vectors, so the product is f times t and f acts first. The result is built in a
// local because the callers below pass the same matrix as f and out.
void MatrixConcat(const AIRealMatrix& f, const AIRealMatrix& t, AIRealMatrix& out) {
    AIRealMatrix r;
    r.a = f.a * t.a + f.b * t.c;
    r.b = f.a * t.b + f.b * t.d;
    r.c = f.c * t.a + f.d * t.c;
    r.d = f.c * t.b + f.d * t.d;
    r.tx = f.tx * t.a + f.ty * t.c + t.tx;
    r.ty = f.tx * t.b + f.ty * t.d + t.ty;
    out = r;
}

void MatrixConcatTranslate(AIRealMatrix& m, double tx, double ty) {
    // An appended translation leaves a, b, c and d alone, so this equals MatrixConcat with a pure
    // shift.
    m.tx += tx;
    m.ty += ty;
}

void MatrixConcatScale(AIRealMatrix& m, double sh, double sv) { MatrixConcat(m, AIRealMatrix{sh, 0, 0, sv, 0, 0}, m); }

// A positive angle turns the h axis towards the v axis: a quarter turn takes (1, 0) to (0, 1).
void MatrixConcatRotate(AIRealMatrix& m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    MatrixConcat(m, AIRealMatrix{c, s, -s, c, 0, 0}, m);
}

int32_t MatrixInvert(const AIRealMatrix& m, AIRealMatrix& out) {
    const double det = m.a * m.d - m.b * m.c;
    // Rejects an exact zero determinant, such as from a zero magnification or zoom, and one that
    // overflowed or is NaN. A tiny nonzero determinant still passes.
    if (det == 0 || !std::isfinite(det)) return -1;
    AIRealMatrix r;
    r.a = m.d / det;
    r.b = -m.b / det;
    r.c = -m.c / det;
    r.d = m.a / det;
    // The shift is undone in the inverse's own scale, so r.a to r.d must be ready first. With
    // scale 2 and tx 10, r.a is 0.5 and r.tx is -5: 10 maps to 30, and 30 back to 15 - 5 = 10.
    r.tx = -(m.tx * r.a + m.ty * r.c);
    r.ty = -(m.tx * r.b + m.ty * r.d);
    out = r;
    return 0;
}

AIRealPoint MatrixXformPoint(const AIRealMatrix& m, const AIRealPoint& p) {
    return AIRealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

namespace {

bool IsQuarterTurn(int32_t rotation) { return rotation == 90 || rotation == 270; }

float Magnification(float percent) { return percent / 100.0f; }

// The margins count as 0 while the frame is off, whatever values the settings still carry.
float FrameWidth(const PlotMatrixSettings& s) { return s.frame ? s.frameMarginWidth : 0.0f; }
float FrameHeight(const PlotMatrixSettings& s) { return s.frame ? s.frameMarginHeight : 0.0f; }

// Width and height of the artwork as it lies on the sheet after rotation.
float SheetExtentH(const PlotMatrixSettings& s, double w, double h) {
    return static_cast<float>(IsQuarterTurn(s.rotation) ? h : w);
}
float SheetExtentV(const PlotMatrixSettings& s, double w, double h) {
    return static_cast<float>(IsQuarterTurn(s.rotation) ? w : h);
}

// tRB and tLT of the preview matrices.
double PreviewShiftRB(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, float eh) {
    const float hMag = Magnification(s.hMagnification);
    // Reduces to preview width - scaled extent - 2 * (origin + margin). With width 400, extent 100
    // at 100 percent, hOrigin 10 and no frame, the shift is 280: art at 10..110 moves to 290..390,
    // which leaves the origin's 10 at the right edge.
    return (p.width - static_cast<double>(eh)) + eh * (1.0 - hMag) - 2.0 * s.hOrigin - 2.0 * FrameWidth(s);
}
double PreviewShiftLT(const PlotMatrixSettings& s, float ev) {
    const float vMag = Magnification(s.vMagnification);
    // Used once v points down. With vOrigin 10, extent 100 at 100 percent and no frame, the shift
    // is 120, so the art's top edge at -110 lands at 10 below the preview's top.
    return 2.0 * s.vOrigin + static_cast<double>(ev) * vMag + 2.0 * FrameHeight(s);
}

// The zoom about the preview's corner that stays put for the origin corner.
void ConcatPreviewZoom(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, AIRealMatrix& m) {
    // Moves the fixed corner to (0, 0), scales, and moves it back. For corner 0, a 400 x 300
    // preview and zoom 2, the point (390, 290) goes to (380, 280) while (400, 300) stays.
    switch (s.originCorner) {
        case 0:
            MatrixConcatTranslate(m, -p.width, -p.height);
            MatrixConcatScale(m, p.zoom, p.zoom);
            MatrixConcatTranslate(m, p.width, p.height);
            break;
        case 1:
            MatrixConcatTranslate(m, 0, -p.height);
            MatrixConcatScale(m, p.zoom, p.zoom);
            MatrixConcatTranslate(m, 0, p.height);
            break;
        default: MatrixConcatScale(m, p.zoom, p.zoom); break;
    }
}

}  // namespace

void MakeMatrixFor(const PlotMatrixSettings& s, const AIRealRect& r, AIRealMatrix& m) {
    const double w = r.right - r.left, h = r.top - r.bottom;
    // Starts the matrix afresh and puts the art's lower left corner at (0, 0). Each rotation below
    // turns about that point and then shifts the art back so that it again starts at (0, 0).
    MatrixSetTranslate(m, -r.left, -r.bottom);
    switch (s.rotation) {
        case 90:
            // Maps (h, v) to (v, -h), and the shift by w makes that (v, w - h): for art 200 x 100
            // the corner (200, 100) lands at (100, 0). The angle is a single-precision value, so
            // terms that should be 0 come out near 1e-8; don't compare them with 0 exactly.
            MatrixConcatRotate(m, kThreeHalfPi);
            MatrixConcatTranslate(m, 0, w);
            break;
        case 180:
            MatrixConcatRotate(m, kPi);
            MatrixConcatTranslate(m, w, h);
            break;
        case 270:
            MatrixConcatRotate(m, kHalfPi);
            MatrixConcatTranslate(m, h, 0);
            break;
        default: break;
    }
    if (s.mirror) {
        // Mirrors after the rotation, so the flip is across the sheet's h axis and the shift back
        // needs the rotated extent. It must stay ahead of the magnification, because that extent
        // is unscaled.
        MatrixConcatScale(m, -1, 1);
        MatrixConcatTranslate(m, SheetExtentH(s, w, h), 0);
    }
    MatrixConcatScale(m, Magnification(s.hMagnification), Magnification(s.vMagnification));
    // Placement and margins come after the scaling, so they stay in sheet points whatever the
    // magnification.
    MatrixConcatTranslate(m, s.hOrigin, s.vOrigin);
    if (s.frame) MatrixConcatTranslate(m, s.frameMarginWidth, s.frameMarginHeight);
}

// Expects m to hold the result of MakeMatrixFor for the same settings and bounds, because the
// steps below take back the placement that function added.
void MakePlotMatrixFor(const PlotMatrixSettings& s, AIRealMatrix& m, const AIRealRect& r, const AIRealPoint& origin) {
    const double w = r.right - r.left, h = r.top - r.bottom;
    switch (s.originCorner) {
        case 0: {  // right-bottom: plotter X along the sheet's vertical axis
            // The first shift cancels the hOrigin already in m and the second makes it negative,
            // so that the turn below measures it from the right edge. With hOrigin 10 and scaled
            // width 200, h 10..210 becomes -10..190, then 10..-190 after the turn, then 210..10
            // after adding t: the right edge ends at 10.
            MatrixConcatTranslate(m, -s.hOrigin, 0);
            MatrixConcatTranslate(m, -s.hOrigin, 0);
            if (s.frame) {
                MatrixConcatTranslate(m, -s.frameMarginWidth, 0);
                MatrixConcatTranslate(m, -s.frameMarginWidth, 0);
            }
            MatrixConcatRotate(m, kThreeHalfPi);
            // The scaled extent along the sheet's h axis, narrowed to single precision before it
            // is applied.
            const float t = static_cast<float>(Magnification(s.hMagnification) *
                                               static_cast<double>(IsQuarterTurn(s.rotation) ? h : w));
            MatrixConcatTranslate(m, 0, t);
            // The axes have changed places by now, so the origin's v goes to the first coordinate
            // and its h to the second.
            MatrixConcatTranslate(m, origin.v, origin.h);
            break;
        }
        case 2: {  // left-top: the plotter origin point is not used
            // The same double shift as for the right-bottom corner, here on v, so that vOrigin is
            // measured from the top edge.
            MatrixConcatTranslate(m, 0, -s.vOrigin);
            MatrixConcatTranslate(m, 0, -s.vOrigin);
            if (s.frame) {
                MatrixConcatTranslate(m, 0, -s.frameMarginHeight);
                MatrixConcatTranslate(m, 0, -s.frameMarginHeight);
            }
            // The half turn and the flip of h together leave h as it was and negate v. Adding the
            // scaled height then puts the art's top edge at vOrigin plus any frame margin.
            MatrixConcatRotate(m, kPi);
            MatrixConcatScale(m, -1, 1);
            const float t = static_cast<float>(Magnification(s.vMagnification) *
                                               static_cast<double>(IsQuarterTurn(s.rotation) ? w : h));
            MatrixConcatTranslate(m, 0, t);
            break;
        }
        default:  // left-bottom
            MatrixConcatTranslate(m, origin.h, origin.v);
            break;
    }
}

void MakeSepTomboMatrixFor(AIRealMatrix& m, const AIRealRect& markRect, const AIRealRect& areaRect) {
    AIRealRect mark, area;
    MatrixXformRect(m, markRect, mark);
    MatrixXformRect(m, areaRect, area);
    // A turned or flipped matrix can exchange the transformed corners. Sorting makes left and top
    // the smaller coordinates in both rectangles, so the shift below compares like corners.
    SwapRealRect(mark);
    SwapRealRect(area);
    MatrixConcatTranslate(m, mark.left - area.left, mark.top - area.top);
}

namespace {
double Angle(const AIRealPoint& d) { return std::atan2(d.v, d.h); }
AIRealPoint Minus(const AIRealPoint& a, const AIRealPoint& b) { return AIRealPoint{a.h - b.h, a.v - b.v}; }
double Length(const AIRealPoint& d) { return std::sqrt(d.h * d.h + d.v * d.v); }
}  // namespace

void MakeTrotecTomboCorrectMatrix(AIRealMatrix& m, const AIRealPoint& p0, const AIRealPoint& p1,
                                  const AIRealPoint& p2) {
    const AIRealPoint d1 = Minus(p1, p0), d2 = Minus(p2, p0);
    // The longer arm sets the angle, since the same error in a mark's position turns a long arm
    // less. The arm to p2 gives the h direction directly; the arm to p1 stands for the v
    // direction, hence the quarter turn taken off. Equal lengths use p1.
    const double angle = Length(d2) > Length(d1) ? Angle(d2) : Angle(d1) - kHalfPi;
    MatrixConcatRotate(m, angle);
    MatrixConcatTranslate(m, p0.h, p0.v);
}

void MakeDktTomboCorrectMatrixFor(AIRealMatrix& m, const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& c,
                                  int32_t searchType, int32_t rotation, const AIRealRect& markRect) {
    if (searchType == 4) {
        const double wm = markRect.right - markRect.left, hm = markRect.top - markRect.bottom;
        const double dB = Length(Minus(b, a)), dC = Length(Minus(c, a));
        // Scales by measured over nominal distance, before the rotation so that the factors act
        // along the mark's own axes. With a nominal width of 200 and 201 measured from a to c, h
        // grows by 1.005. After a quarter turn the nominal width and height change places.
        if (IsQuarterTurn(rotation)) MatrixConcatScale(m, dC / hm, dB / wm);
        else MatrixConcatScale(m, dC / wm, dB / hm);
        // The longer side again gives the angle. The side from a to b points down the v axis, so a
        // quarter turn is added: straight down is -90 degrees and yields 0.
        MatrixConcatRotate(m, dC > dB ? Angle(Minus(c, a)) : Angle(Minus(b, a)) + kHalfPi);
    } else if (searchType == 2) {
        MatrixConcatRotate(m, Angle(Minus(b, a)) + kHalfPi);
    }
    // Search types other than 2 and 4 get this shift alone. It comes last, so the matrix's (0, 0)
    // lands exactly on b.
    MatrixConcatTranslate(m, b.h, b.v);
}

void MakeSheet2ScreenMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, AIRealMatrix& m) {
    // After this shift the view point is at (0, 0); the cases below place it at the preview's
    // lower right, lower left or upper left corner, which is the corner the zoom then holds still.
    MatrixSetTranslate(m, -p.viewH, -p.viewV);
    switch (s.originCorner) {
        case 0:
            MatrixConcatScale(m, -1, -1);
            MatrixConcatTranslate(m, p.width, p.height);
            break;
        case 1:
            MatrixConcatScale(m, 1, -1);
            MatrixConcatTranslate(m, 0, p.height);
            break;
        default: MatrixConcatScale(m, 1, 1); break;
    }
    ConcatPreviewZoom(s, p, m);
}

void MakePath2ScreenMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, const AIRealRect& r,
                              AIRealMatrix& m) {
    const double w = r.right - r.left, h = r.top - r.bottom;
    const float eh = SheetExtentH(s, w, h), ev = SheetExtentV(s, w, h);
    // MakeMatrixFor overwrites m, so the preview steps can only follow it.
    MakeMatrixFor(s, r, m);
    if (s.originCorner == 0) MatrixConcatTranslate(m, PreviewShiftRB(s, p, eh), 0);
    switch (s.originCorner) {
        // For the right-bottom corner, sheet h runs leftwards on the screen, so scrolling by viewH
        // moves the art the opposite way from the other corners. The v sign likewise anticipates
        // the flip below.
        case 0: MatrixConcatTranslate(m, p.viewH, -p.viewV); break;
        case 1: MatrixConcatTranslate(m, -p.viewH, -p.viewV); break;
        default: MatrixConcatTranslate(m, -p.viewH, p.viewV); break;
    }
    MatrixConcatScale(m, 1, -1);
    if (s.originCorner == 2) MatrixConcatTranslate(m, 0, PreviewShiftLT(s, ev));
    else MatrixConcatTranslate(m, 0, p.height);
    ConcatPreviewZoom(s, p, m);
}

void MakeDrawArtMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, const AIRealRect& r,
                          AIRealMatrix& m) {
    const double w = r.right - r.left, h = r.top - r.bottom;
    const float eh = SheetExtentH(s, w, h), ev = SheetExtentV(s, w, h);
    // This matrix takes points whose v already points down, hence the plus sign on bottom. A
    // document point (h, v) passed as (h, -v) lands where MakePath2ScreenMatrixFor puts (h, v), up
    // to rounding, so a change to one of the two functions must be matched in the other.
    MatrixSetTranslate(m, -r.left, r.bottom);
    switch (s.rotation) {
        case 90:
            // With v pointing down the turn takes the opposite angle from MakeMatrixFor. The
            // shifts keep the art at v from minus its height up to 0.
            MatrixConcatRotate(m, kHalfPi);
            MatrixConcatTranslate(m, 0, -w);
            break;
        case 180:
            MatrixConcatRotate(m, kPi);
            MatrixConcatTranslate(m, w, -h);
            break;
        case 270:
            MatrixConcatRotate(m, kThreeHalfPi);
            MatrixConcatTranslate(m, h, 0);
            break;
        default: break;
    }
    if (s.mirror) {
        MatrixConcatScale(m, -1, 1);
        MatrixConcatTranslate(m, eh, 0);
    }
    MatrixConcatScale(m, Magnification(s.hMagnification), Magnification(s.vMagnification));
    MatrixConcatTranslate(m, s.hOrigin, -s.vOrigin);
    if (s.frame) MatrixConcatTranslate(m, s.frameMarginWidth, -s.frameMarginHeight);
    if (s.originCorner == 0) MatrixConcatTranslate(m, PreviewShiftRB(s, p, eh), 0);
    else if (s.originCorner == 2) MatrixConcatTranslate(m, 0, PreviewShiftLT(s, ev));
    // The h signs match those of the path matrix; the v signs are reversed because no flip
    // follows.
    switch (s.originCorner) {
        case 0: MatrixConcatTranslate(m, p.viewH, p.viewV); break;
        case 1: MatrixConcatTranslate(m, -p.viewH, p.viewV); break;
        default: MatrixConcatTranslate(m, -p.viewH, -p.viewV); break;
    }
    MatrixConcatScale(m, 1, 1);
    if (s.originCorner != 2) MatrixConcatTranslate(m, 0, p.height);
    ConcatPreviewZoom(s, p, m);
}

// Two corners describe the result fully for quarter turns, flips and scales; for other angles it
// is not the bounding box. Both points are computed before out is written, so in and out may be
// the same rectangle.
void MatrixXformRect(const AIRealMatrix& m, const AIRealRect& in, AIRealRect& out) {
    const AIRealPoint lt = MatrixXformPoint(m, AIRealPoint{in.left, in.top});
    const AIRealPoint rb = MatrixXformPoint(m, AIRealPoint{in.right, in.bottom});
    out = AIRealRect{lt.h, lt.v, rb.h, rb.v};
}

int32_t MatrixInvertXformRect(const AIRealMatrix& m, const AIRealRect& in, AIRealRect& out) {
    AIRealMatrix inv;
    if (MatrixInvert(m, inv) != 0) return kMatrixNotInvertibleErr;
    MatrixXformRect(inv, in, out);
    return 0;
}

int32_t MatrixInvertXformPoint(const AIRealMatrix& m, const AIRealPoint& in, AIRealPoint& out) {
    AIRealMatrix inv;
    if (MatrixInvert(m, inv) != 0) return kMatrixNotInvertibleErr;
    out = MatrixXformPoint(inv, in);
    return 0;
}

int32_t Sheet2PathRectFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealRect& in,
                          AIRealRect& out) {
    AIRealRect screen;
    MatrixXformRect(sheet2Screen, in, screen);
    // Sheet to screen, then back through the inverse of the path matrix. If that matrix is
    // singular, out keeps its old value.
    return MatrixInvertXformRect(path2Screen, screen, out);
}

int32_t Sheet2PathPointFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealPoint& in,
                           AIRealPoint& out) {
    return MatrixInvertXformPoint(path2Screen, MatrixXformPoint(sheet2Screen, in), out);
}

int32_t Path2ScreenRectFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealRect& in,
                           AIRealRect& out) {
    AIRealRect screen;
    MatrixXformRect(path2Screen, in, screen);
    // The screen is just the intermediate step here: the rectangle returned is in sheet
    // coordinates.
    return MatrixInvertXformRect(sheet2Screen, screen, out);
}

// Sends a square of the given side through the conversion, so unequal magnifications show up. At
// 200 percent across and 100 percent down without rotation, a length of 10 gives width 5 and
// height 10.
void Sheet2PathSizeFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, float length, float& width,
                       float& height) {
    AIRealRect in, out;
    SetRealRectValue(in, 0, 0, length, length);
    if (Sheet2PathRectFor(path2Screen, sheet2Screen, in, out) != 0) {
        width = height = 0;
        return;
    }
    width = static_cast<float>(std::fabs(out.right - out.left));
    height = static_cast<float>(std::fabs(out.bottom - out.top));
}

float Sheet2ScreenSizeFor(const AIRealMatrix& sheet2Screen, float length) {
    const AIRealPoint a = MatrixXformPoint(sheet2Screen, AIRealPoint{0, 0});
    const AIRealPoint b = MatrixXformPoint(sheet2Screen, AIRealPoint{0, length});
    // Measured along v, where some corners flip the axis; the absolute value drops that sign and
    // copysign restores the one of length. At zoom 2, -3 gives -6.
    return static_cast<float>(std::copysign(std::fabs(b.v - a.v), static_cast<double>(length)));
}

// Afterwards left <= right and top <= bottom, so in document or sheet space, where v points up,
// top holds the lower edge. Code that computes height as top - bottom needs the rectangle
// unsorted.
void SwapRealRect(AIRealRect& r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

void SwapRect(AIRect& r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

void SetRealRectValue(AIRealRect& r, float left, float top, float right, float bottom) {
    r = AIRealRect{left, top, right, bottom};
}

void SetRectValue(AIRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r = AIRect{left, top, right, bottom};
}

namespace {
// Rounded half up and kept within the 16-bit range that the plotter commands take.
int32_t RoundClamped16(double v) {
    // Clamping happens before the cast, which would be undefined for values outside int32_t: 40000
    // gives 32767. NaN passes through the clamp, since its comparisons are false, and becomes 0 on
    // the next line.
    const double x = std::clamp(v + 0.5, -32767.0, 32767.0);
    return static_cast<int32_t>(std::isnan(x) ? 0.0 : x);
}
}  // namespace

void RealRect2Rect(const AIRealRect& in, AIRect& out) {
    out = AIRect{RoundClamped16(in.left), RoundClamped16(in.top), RoundClamped16(in.right), RoundClamped16(in.bottom)};
}

namespace {
// v + 0.5 truncated and kept to 16 bits; values far out of range are first
// clamped so the conversion itself stays defined.
int32_t RoundTo16Bits(double v) {
    double x = std::trunc(v + 0.5);
    if (std::isnan(x)) return 0;
    x = std::clamp(x, -2147483648.0, 2147483647.0);
    // Keeps the low 16 bits as a signed number, so large values wrap where RealRect2Rect limits
    // them: 70000 becomes 70000 - 65536 = 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(x) & 0xFFFF));
}
}  // namespace

void RealPoint2Point(const AIRealPoint& in, AIIntPoint& out) {
    out = AIIntPoint{RoundTo16Bits(in.h), RoundTo16Bits(in.v)};
}

// The unit is matched by its exact text; null or an unknown unit returns the points unchanged.
float Point2UnitFor(float points, const char* unit) {
    if (unit == nullptr) return points;
    if (std::strcmp(unit, "<kUnitMm>") == 0) return static_cast<float>(points * kMmPerPoint);
    if (std::strcmp(unit, "<kUnitCm>") == 0) return static_cast<float>(points * kCentimetresPerPoint);
    if (std::strcmp(unit, "<kUnitInch>") == 0) return static_cast<float>(points * kInchesPerPoint);
    return points;
}

PlotMatrixSettings PlotMatrixSettingsFromGlobals() {
    PlotMatrixSettings s;
    // Without g the struct's defaults apply: no rotation, 100 percent, no frame, right-bottom
    // corner.
    if (g == nullptr) return s;
    s.rotation = g->Rotation;
    s.mirror = g->Mirror;
    s.hMagnification = g->ObjectHScale;
    s.vMagnification = g->ObjectVScale;
    s.hOrigin = g->ObjectHOrigin;
    s.vOrigin = g->ObjectVOrigin;
    s.frame = g->Frame;
    s.frameMarginWidth = g->FrameMarginWidth;
    s.frameMarginHeight = g->FrameMarginHeight;
    s.originCorner = g->Model.OriginCorner;
    return s;
}

PreviewMatrixSettings PreviewMatrixSettingsFromGlobals() {
    PreviewMatrixSettings p;
    if (g == nullptr) return p;
    p.viewH = g->PreviewViewH;
    p.viewV = g->PreviewViewV;
    p.zoom = g->PreviewZoom;
    p.width = g->PreviewWidth;
    p.height = g->PreviewHeight;
    return p;
}

namespace {
AIRealMatrix FromFields(const double (&f)[6]) { return AIRealMatrix{f[0], f[1], f[2], f[3], f[4], f[5]}; }
// The conversions below use the matrices stored in g, not ones rebuilt from the settings.
// MakePath2ScreenMatrix and MakeSheet2ScreenMatrix fill just the caller's matrix, so a new result
// has no effect here until it is in these fields. Without g the identity leaves coordinates
// unchanged.
AIRealMatrix Path2Screen() { return g ? FromFields(g->PreviewPath2Screen) : AIRealMatrix{1, 0, 0, 1, 0, 0}; }
AIRealMatrix Sheet2Screen() { return g ? FromFields(g->PreviewSheet2Screen) : AIRealMatrix{1, 0, 0, 1, 0, 0}; }
}  // namespace

int32_t MakeMatrix(AIRealMatrix* matrix, AIRealRect* bounds) {
    return QVGuard([&] {
        // The bounds are read first because the matrix depends on them. They also go back to the
        // caller, who needs the same ones for MakePlotMatrix.
        GetPlotArtBounds(bounds);
        MakeMatrixFor(PlotMatrixSettingsFromGlobals(), *bounds, *matrix);
    });
}

// Appends to the matrix it is given, so call it once after MakeMatrix; a second call would apply
// the plotter step twice.
void MakePlotMatrix(AIRealMatrix* matrix, const AIRealRect* bounds, const AIRealPoint* plotterOrigin) {
    MakePlotMatrixFor(PlotMatrixSettingsFromGlobals(), *matrix, *bounds, *plotterOrigin);
}

int32_t MakePath2ScreenMatrix(AIRealMatrix* matrix, AIRealRect* bounds) {
    return QVGuard([&] {
        GetPlotArtBounds(bounds);
        MakePath2ScreenMatrixFor(PlotMatrixSettingsFromGlobals(), PreviewMatrixSettingsFromGlobals(), *bounds, *matrix);
    });
}

void MakeSheet2ScreenMatrix(AIRealMatrix* matrix) {
    MakeSheet2ScreenMatrixFor(PlotMatrixSettingsFromGlobals(), PreviewMatrixSettingsFromGlobals(), *matrix);
}

int32_t MakeDrawArtMatrix(AIRealMatrix* matrix, AIRealRect* bounds) {
    return QVGuard([&] {
        GetPlotArtBounds(bounds);
        MakeDrawArtMatrixOver(*bounds, matrix);
    });
}

void MakeDrawArtMatrixOver(const AIRealRect& bounds, AIRealMatrix* matrix) {
    MakeDrawArtMatrixFor(PlotMatrixSettingsFromGlobals(), PreviewMatrixSettingsFromGlobals(), bounds, *matrix);
}

// Returns kMatrixNotInvertibleErr when the stored path matrix is singular, so check the result
// before using out.
int32_t Sheet2PathRect(const AIRealRect* in, AIRealRect* out) {
    return Sheet2PathRectFor(Path2Screen(), Sheet2Screen(), *in, *out);
}

int32_t Sheet2PathPoint(const AIRealPoint* in, AIRealPoint* out) {
    return Sheet2PathPointFor(Path2Screen(), Sheet2Screen(), *in, *out);
}

int32_t Path2ScreenRect(const AIRealRect* in, AIRealRect* out) {
    return Path2ScreenRectFor(Path2Screen(), Sheet2Screen(), *in, *out);
}

void Sheet2PathSize(float length, float* width, float* height) {
    Sheet2PathSizeFor(Path2Screen(), Sheet2Screen(), length, *width, *height);
}

float Sheet2ScreenSize(float length) { return Sheet2ScreenSizeFor(Sheet2Screen(), length); }

float Point2Unit(float points) { return Point2UnitFor(points, g ? g->Unit : nullptr); }
