// The library's bridge to Clipper: flattened millimetre geometry in, integer
// booleans and offsets, results back as paths of a named layer or as
// hatching lines. Used by the hatching engine only; no hatching logic here.
#pragma once

#include "ZrInternal.h"

#include <polyclipping/clipper.hpp>

enum : int16_t {
    kZrClipIntersection = 0,
    kZrClipUnion = 1,
    kZrClipDifference = 2,
    kZrClipXor = 3
};
enum : int16_t {
    kZrPolySubject = 0,
    kZrPolyClip = 1
};
enum : int16_t {
    kZrFillEvenOdd = 0,
    kZrFillNonZero = 1
};
enum : int16_t {
    kZrJoinSquare = 0
};
enum : int16_t {
    kZrEndClosedPolygon = 0,
    kZrEndOpenSquare = 3
};

class CZrClipper {
  public:
    static CZrClipper* CreateInstance();
    virtual ~CZrClipper() = default;

    // An open clip path is refused (false) and not added.
    bool AddLineApproximationClipperPath(const ZRAPPROXIMATION* points, long count, bool closed, int16_t polyType);
    // Each line as an open two-point subject path; the answer of the last addition.
    bool AddLineClipperPath(const std::vector<ZRHATCHINGLINE>& lines);
    uint64_t ClipperPathClear();
    // 0 when something was written, 1 when the result is empty.
    uint64_t ClipperExecute(int16_t clipType, int16_t fillType, const char* layerName, const char* plotText,
                            int32_t plotNumber, int16_t plotIndex, const char* key, const ZRKIFMATRIX* matrix);
    // Appends the two-point pieces of the result to lines. 0.
    uint64_t ClipperExecuteToHatching(int16_t clipType, int16_t fillType, std::vector<ZRHATCHINGLINE>& lines);

    void ClipperOffsetSetJoinTyp(int32_t joinType) { joinType_ = joinType; }
    void AddLineApproximationClipperOffsetPath(const ZRAPPROXIMATION* points, long count, int16_t endType);
    void SetClipperOffsetMiterLimit(double limit) { offset_.MiterLimit = limit; }
    void SetClipperOffsetArcTolerance(double tolerance) { offset_.ArcTolerance = tolerance; }
    // 0 when something was written, 1 when the result is empty.
    uint64_t ClipperOffsetExecute(double distance, const char* layerName, const char* plotText, int32_t plotNumber,
                                  int16_t plotIndex, const char* key, const ZRKIFMATRIX* matrix);
    uint64_t ClipperOffsetPathClear();
    void SetPolyTreeToKIF(const ClipperLib::PolyTree& tree, const char* layerName, const char* plotText,
                          int32_t plotNumber, int16_t plotIndex, const char* key, const ZRKIFMATRIX* matrix);

    // Millimetres to Clipper units (0.001 mm, truncated); raises
    // kZrErrClipRange for a value the integer grid cannot hold.
    static ClipperLib::cInt ToUnits(double mm);

  private:
    CZrClipper();
    ClipperLib::Clipper clipper_;
    ClipperLib::ClipperOffset offset_;
    int32_t joinType_ = kZrJoinSquare;
};
