// Affine matrices from document points to sheet, plotter and preview spaces,
// with the registration-mark corrections, and the small rectangle and point
// conversions that go with them. Conversion of plotter-space points to steps
// and their rounding belong to the callers.
//
// The ...For functions hold the arithmetic and take every setting as an
// argument; the functions named as the pipeline calls them read Globals.
#pragma once

#include "core/Units.h"

#include <SPTypes.h>

#include <cstdint>

// Angles are passed as the single-precision values of pi/2, pi and 3pi/2.
inline constexpr double kHalfPi = static_cast<double>(1.5707963705062866f);
inline constexpr double kPi = static_cast<double>(3.1415927410125732f);
inline constexpr double kThreeHalfPi = static_cast<double>(4.71238899230957f);

inline constexpr double kMmPerPoint = kMillimetresPerPoint;

// Raised when a matrix cannot be inverted.
inline constexpr int32_t kMatrixNotInvertibleErr = 1;

struct AIIntPoint {
    int32_t h, v;
};

// Settings that the plot matrices read.
struct PlotMatrixSettings {
    int32_t rotation = 0;  // 0, 90, 180, 270
    bool mirror = false;
    float hMagnification = 100;  // percent
    float vMagnification = 100;
    float hOrigin = 0, vOrigin = 0;  // placement on the sheet, points
    bool frame = false;
    float frameMarginWidth = 0, frameMarginHeight = 0;
    int32_t originCorner = 0;  // 0 right-bottom, 1 left-bottom, 2 left-top
};

// The plot dialog's preview state.
struct PreviewMatrixSettings {
    double viewH = 0, viewV = 0;  // sheet point at the preview's origin
    double zoom = 1;              // pixels per point
    int32_t width = 0, height = 0;
};

// Matrix primitives with the host's composition rule: each operation is
// applied after everything the matrix already does.
void MatrixSetIdentity(AIRealMatrix& m);
void MatrixSetTranslate(AIRealMatrix& m, double tx, double ty);
void MatrixConcatTranslate(AIRealMatrix& m, double tx, double ty);
void MatrixConcatScale(AIRealMatrix& m, double sh, double sv);
void MatrixConcatRotate(AIRealMatrix& m, double angle);
void MatrixConcat(const AIRealMatrix& first, const AIRealMatrix& then, AIRealMatrix& out);
// Returns -1 when the matrix is singular (out is left unchanged).
int32_t MatrixInvert(const AIRealMatrix& m, AIRealMatrix& out);
AIRealPoint MatrixXformPoint(const AIRealMatrix& m, const AIRealPoint& p);

// Document -> sheet for the given artwork bounds.
void MakeMatrixFor(const PlotMatrixSettings& s, const AIRealRect& bounds, AIRealMatrix& m);
// Appends sheet -> plotter for the origin corner.
void MakePlotMatrixFor(const PlotMatrixSettings& s, AIRealMatrix& m, const AIRealRect& bounds,
                       const AIRealPoint& plotterOrigin);
// Appends the shift that plots a separated mark area at the place of the whole mark area.
void MakeSepTomboMatrixFor(AIRealMatrix& m, const AIRealRect& markRect, const AIRealRect& areaRect);
void MakeTrotecTomboCorrectMatrix(AIRealMatrix& m, const AIRealPoint& p0, const AIRealPoint& p1, const AIRealPoint& p2);
void MakeDktTomboCorrectMatrixFor(AIRealMatrix& m, const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& c,
                                  int32_t searchType, int32_t rotation, const AIRealRect& markRect);

void MakeSheet2ScreenMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, AIRealMatrix& m);
void MakePath2ScreenMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, const AIRealRect& bounds,
                              AIRealMatrix& m);
void MakeDrawArtMatrixFor(const PlotMatrixSettings& s, const PreviewMatrixSettings& p, const AIRealRect& bounds,
                          AIRealMatrix& m);

// Transforms the corners (left, top) and (right, bottom); no reordering.
void MatrixXformRect(const AIRealMatrix& m, const AIRealRect& in, AIRealRect& out);
// The same through the inverse; kMatrixNotInvertibleErr when there is none.
int32_t MatrixInvertXformRect(const AIRealMatrix& m, const AIRealRect& in, AIRealRect& out);
int32_t MatrixInvertXformPoint(const AIRealMatrix& m, const AIRealPoint& in, AIRealPoint& out);

// Sheet <-> document through the preview's two matrices.
int32_t Sheet2PathRectFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealRect& in,
                          AIRealRect& out);
int32_t Sheet2PathPointFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealPoint& in,
                           AIRealPoint& out);
int32_t Path2ScreenRectFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, const AIRealRect& in,
                           AIRealRect& out);
void Sheet2PathSizeFor(const AIRealMatrix& path2Screen, const AIRealMatrix& sheet2Screen, float length, float& width,
                       float& height);
float Sheet2ScreenSizeFor(const AIRealMatrix& sheet2Screen, float length);

void SwapRealRect(AIRealRect& r);
void SwapRect(AIRect& r);
void SetRealRectValue(AIRealRect& r, float left, float top, float right, float bottom);
void SetRectValue(AIRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom);
void RealRect2Rect(const AIRealRect& in, AIRect& out);
void RealPoint2Point(const AIRealPoint& in, AIIntPoint& out);
// Points to the display unit ("<kUnitMm>", "<kUnitCm>", "<kUnitInch>").
float Point2UnitFor(float points, const char* unit);

// The same operations on the settings of Globals and the plot bounds of the
// collected artwork. They return 0 or an error code.
PlotMatrixSettings PlotMatrixSettingsFromGlobals();
PreviewMatrixSettings PreviewMatrixSettingsFromGlobals();
int32_t MakeMatrix(AIRealMatrix* matrix, AIRealRect* bounds);
void MakePlotMatrix(AIRealMatrix* matrix, const AIRealRect* bounds, const AIRealPoint* plotterOrigin);
int32_t MakePath2ScreenMatrix(AIRealMatrix* matrix, AIRealRect* bounds);
void MakeSheet2ScreenMatrix(AIRealMatrix* matrix);
int32_t MakeDrawArtMatrix(AIRealMatrix* matrix, AIRealRect* bounds);
// The same over bounds just read (reading them walks every path).
void MakeDrawArtMatrixOver(const AIRealRect& bounds, AIRealMatrix* matrix);
int32_t Sheet2PathRect(const AIRealRect* in, AIRealRect* out);
int32_t Sheet2PathPoint(const AIRealPoint* in, AIRealPoint* out);
int32_t Path2ScreenRect(const AIRealRect* in, AIRealRect* out);
void Sheet2PathSize(float length, float* width, float* height);
float Sheet2ScreenSize(float length);
float Point2Unit(float points);
