// Path operations shared by the plot pipeline: segment numbering, segment mark
// bits, start point and direction, joint anchors, straightness and angles,
// signed area and inside tests, and the three approximations of one Bézier
// segment as plotter elements (lines, arcs, spline pieces) in plotter steps.
// Not here: writing the elements as commands (the spool writer does that).
#pragma once

#include "core/ErrorCodes.h"
#include "core/Units.h"

#include <AIPath.h>
#include <AIRealBezier.h>
#include <SPTypes.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One element of an approximation, in plotter steps (not rounded).
struct DrawData {
    int32_t type = 0;       // 0 point (line end), 1 arc, 3 spline piece
    double x1 = 0, y1 = 0;  // point; arc start; spline first point
    double x2 = 0, y2 = 0;  // arc: curve point at t = 0.5; spline second point
    double x3 = 0, y3 = 0;  // arc end; spline third point
    double x4 = 0, y4 = 0;  // arc centre
    int16_t direction = 0;  // arc only: 1 or -1
};

enum : int32_t {
    kDrawPoint = 0,
    kDrawArc = 1,
    kDrawSpline = 3
};

// The caller's growable element block.
using DrawDataBlock = std::vector<DrawData>;

// Segments are numbered in 16 bits: a path of more segments stops the job
// with kQVSegmentOverflowErr instead of wrapping the numbers.
int16_t SegmentCount16(int32_t count);

int16_t NextSegmentNumber(int16_t n, int16_t count);
int16_t PreSegmentNumber(int16_t n, int16_t count);

int32_t GetMarkFromSegment(AIArtHandle path, int16_t segment, uint8_t* mark);
int32_t SetMarkToSegment(AIArtHandle path, int16_t segment, uint8_t bits);

// Closed path: segment n becomes segment 0; the geometry is unchanged.
int32_t RotateStartSegment(AIArtHandle path, int16_t n);
// Closed path: reverses the direction and keeps the start anchor.
int32_t ReverseClosedPath(AIArtHandle path);
// The same on a list of a closed path's segments.
void ReverseClosedSegments(std::vector<AIPathSegment>& segments);

// Inserts a corner anchor on `segment` at arc length `length`, measured on the
// Bézier in the matrix's space (the plotter space).
int32_t CreateJointSegment(AIArtHandle path, const AIRealMatrix& matrix, int16_t segment, const AIRealBezier& bezier,
                           float length);

// Splits the curve where its first part is `length` long (within +-1).
void DivideBezierByLength(const AIRealBezier& bezier, float length, AIRealBezier& first, AIRealBezier& second);

// The curve is straight within 0.1 degree.
uint8_t IsStraightLine(const AIRealBezier& bezier);

// The approximations of the curve from s0 to s1. The segments are left in the
// matrix's space, with their handles retracted when the curve is straight.
// Elements are written from index 0 of block; count receives their number.
int32_t BezierToLine(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                     DrawDataBlock& block, int64_t& count);
int32_t BezierToArc(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                    DrawDataBlock& block, int64_t& count);
int32_t BezierToSpline(AIPathSegment& s0, AIPathSegment& s1, const AIRealMatrix& matrix, float stepSize,
                       DrawDataBlock& block, int64_t& count);

// BezierToLine in two steps, for a writer that walks a path's curves and
// brings each segment into the plotter space once for the curves on both
// sides of its anchor: the segment in the matrix's space, checked against
// the plotter's range; then the points of the curve between two such
// segments, in points of the plotter space (PlotterSteps gives the
// elements' coordinates), valid until the next call.
int32_t PlotterSpaceSegment(AIPathSegment& s, const AIRealMatrix& matrix, float stepSize);
int32_t PlotterCurveLinePoints(AIPathSegment s0, AIPathSegment s1, const std::vector<AIRealPoint>** points);
// Plotter steps of a coordinate in points.
inline double PlotterSteps(double points, float stepSize) { return points * kMillimetresPerPoint / stepSize; }

int32_t SetDrawData(const DrawData& element, DrawDataBlock& block, int64_t index);

// Every anchor and handle of the path, in the matrix's space, within the
// plotter's 32-bit step range (the limit the approximations hold each curve
// to); kQVFixedOverflowErr otherwise.
int32_t CheckPlotterRange(AIArtHandle path, const AIRealMatrix& matrix, float stepSize);

// Signed area of the flattened outline; positive is clockwise (y up).
int32_t GetPathArea(AIArtHandle path, float* area);
uint8_t IsClockwisePath(AIArtHandle path);
// IsClockwisePath as the mirrored output sees it (the "Mirror" setting).
uint8_t IsClockwisePathMirrorCare(AIArtHandle path);

// Gives the selected paths one direction (clockwise when direction is 0, else
// anticlockwise), alternating with nesting depth.
int32_t InsideOutsideTurnControl(uint8_t direction);

int32_t JudgeInsidePath(AIArtHandle path, AIArtHandle container, uint8_t* inside);
int32_t JudgeInsidePoint(AIArtHandle path, const AIRealPoint& point, uint8_t* inside);

double CalcAngleOfThreePoints(const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& c);
double CalcAngleOfBezier(const AIRealBezier& first, const AIRealBezier& second);

int32_t GetNearestSegmentNumber(AIArtHandle path, const AIRealPoint& point, int16_t* segment, float* distance);
int32_t CalculateSegmentGradient(const AIPathSegment& a, const AIPathSegment& b, double* gradient);
double CalculateSegmentLength(const AIPathSegment& a, const AIPathSegment& b);

// Outline helpers on segment lists (the path functions above read the path
// and call these).
int32_t GetSegmentsArea(const std::vector<AIPathSegment>& segments, float* area);
int32_t FlattenOutline(const std::vector<AIPathSegment>& segments, std::vector<AIRealPoint>& outline);
uint8_t IsPointInsideOutline(const std::vector<AIRealPoint>& outline, const AIRealPoint& point);
uint8_t IsPointInsideOutline(const AIRealPoint* outline, size_t count, const AIRealPoint& point);
// The elements of the spline approximation of n flattened points (in points
// of the plotter space) converted to steps.
void SplineElementsFromPoints(const std::vector<AIRealPoint>& points, float stepSize, DrawDataBlock& block,
                              int64_t& count);
