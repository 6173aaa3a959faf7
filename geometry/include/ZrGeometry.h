// The geometry library: in-memory documents of layers, groups, compound paths
// and paths in millimetres (y grows upwards), reference maps with cut orders,
// curve conversion, path mathematics and the hatching of closed shapes.
//
// This header is the whole interface. Every function returns a library code
// (0 for success, see gMakeErrCode) unless it says otherwise, and no C++
// exception ever leaves it. Art handles are untyped pointers to arts of the
// library's documents; a handle must name a living art. Single-threaded: the
// frame stack, the documents and the reference maps are process-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- records

struct ZRPOINT {
    double x = 0.0;
    double y = 0.0;
};
inline ZRPOINT operator+(ZRPOINT a, ZRPOINT b) { return {a.x + b.x, a.y + b.y}; }
inline ZRPOINT operator-(ZRPOINT a, ZRPOINT b) { return {a.x - b.x, a.y - b.y}; }
inline ZRPOINT operator*(double s, ZRPOINT a) { return {s * a.x, s * a.y}; }
inline ZRPOINT operator*(ZRPOINT a, double s) { return {s * a.x, s * a.y}; }
inline bool operator==(ZRPOINT a, ZRPOINT b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(ZRPOINT a, ZRPOINT b) { return !(a == b); }

// Single-precision point, used where the conversions compute in float.
struct ZRPOINT2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Field order is top, left, right, bottom (not left, top, ...).
struct ZRRECT {
    double top = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};
inline bool operator==(const ZRRECT& a, const ZRRECT& b) {
    return a.top == b.top && a.left == b.left && a.right == b.right && a.bottom == b.bottom;
}

// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct ZRKIFMATRIX {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};
inline bool operator==(const ZRKIFMATRIX& m, const ZRKIFMATRIX& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

// kind: 0 CMYK, 1 RGB, 2 gradient, 3 pattern. Setters take the name separately.
struct ZRCOLOR {
    std::string name;
    int16_t kind = 0;
    uint8_t component[4] = {0, 0, 0, 0};
};

// One anchor of a Bézier run; segment i is anchor(i), out(i), in(i+1), anchor(i+1).
struct ZRBEZIERPOINT {
    ZRPOINT anchor;
    ZRPOINT in;
    ZRPOINT out;
    uint8_t mark = 0;
};

// One arc record; direction 1 counter-clockwise, -1 clockwise; sweep in degrees.
struct ZRARCPOINT {
    ZRPOINT start;
    ZRPOINT end;
    ZRPOINT center;
    double sweep = 0.0;
    int16_t direction = 1;
};

struct ZRBEZIER2 {
    ZRPOINT2 p[4];
};

// Output record of the curve conversions.
// kind 0 point (pt1); 1 arc (pt1 start, pt2 end, pt3 middle, pt4 centre,
// direction 1 clockwise / -1 anticlockwise); 2 Bézier point (pt1 anchor,
// pt2 in, pt3 out); 3 spline piece (pt1, pt2, pt3).
struct ZRAPPROXIMATION {
    int16_t kind = 0;
    ZRPOINT pt1;
    ZRPOINT pt2;
    ZRPOINT pt3;
    ZRPOINT pt4;
    int16_t direction = 0;
};

// A path and its nesting flag (0 outer, 1 inner once classified).
struct ZRINOUTSTORE {
    void* art = nullptr;
    int32_t inside = 0;
};

enum {
    kZrPointInfoMax = 2500
};
struct ZrPOINTINFO {
    int32_t count = 0;
    ZRPOINT points[kZrPointInfoMax];
};

// ---------------------------------------------------------------- codes and frames

// class * 2^24 + reason * 2^8 + 1
uint64_t gMakeErrCode(uint32_t errClass, uint32_t reason);
void gGetErrContens(uint64_t code, uint8_t* errClass, int16_t* reason, uint8_t* flag);

// Codes the library adds to its table for the checks it makes at its boundary.
extern const uint64_t kZrErrIndexRange;     // (5, 40) a record index outside the component
extern const uint64_t kZrErrTooManyPoints;  // (5, 41) more points than a fixed list or buffer holds
extern const uint64_t kZrErrTextSize;       // (6, 40) a text-out buffer too small for the text
extern const uint64_t kZrErrMapRange;       // (6, 41) a reference map number that names no map
extern const uint64_t kZrErrNoMemory;       // (9, 40) an allocation failed
extern const uint64_t kZrErrClipRange;      // (5, 42) a coordinate too large for the integer clipping grid
extern const uint64_t kZrErrHatchPitch;     // (5, 43) a hatching pitch of zero or less, or not a number

// An error frame lives in the stack frame of the function it guards.
// Frames opened by the library resume their function when a code is raised
// into them. A frame opened by a caller outside the library has no resume
// point: a raise into it records the code in g_ExceptionContext.lastCode and
// returns to the raiser; the frame stays open until its owner pops it.
struct ZrExceptionFrame {
    ZrExceptionFrame* link = nullptr;
    int32_t resumable = 0;
};
struct ZrExceptionContext {
    ZrExceptionFrame* innermost = nullptr;
    ZrExceptionFrame scratch;
    uint64_t lastCode = 0;
};
extern ZrExceptionContext g_ExceptionContext;

ZrExceptionFrame* PushExceptionInfo(ZrExceptionFrame* frame);
ZrExceptionFrame* PopExceptionInfo(ZrExceptionFrame* frame);
// 0 does nothing; a code with no open frame does nothing either.
void Exception(uint64_t code);

// ---------------------------------------------------------------- callbacks

typedef uint64_t (*ZrVisitor)(void* data, void* art);
typedef uint64_t (*ZrVisitorWithInfo)(void* data, void* art, void* userField);
typedef void (*ZrProgress1)(void*, int16_t, int32_t*);
typedef void (*ZrProgress2)(void*, int16_t, int16_t);
typedef void (*ZrProgress3)(void*);
typedef void (*ZrProgress4)(void*);
typedef void (*ZrProgress5)(void*, char*);

// ---------------------------------------------------------------- documents

void ZrGiGetLibVersion(int16_t* major, int16_t* minor, int16_t* revision);
void ZrGiSetUseLibVersion(int16_t major, int16_t minor);
uint64_t ZrGiSetProgressFunction(ZrProgress1, ZrProgress2, ZrProgress3, ZrProgress4, ZrProgress5);
uint64_t ZrGiCreateDocument(int16_t mode, int16_t* index);
uint64_t ZrGiGetActiveDocumentIndex(int16_t* index);
uint64_t ZrGiSetActiveDocument(int16_t index);
uint64_t ZrGiDeleteActiveDocument();
uint64_t ZrGiDeleteAllDocuments();
uint64_t ZrGiGetDocBoundBox(ZRRECT* rect);
uint64_t ZrGiSetDocBoundingBox(const ZRRECT* rect);

// ---------------------------------------------------------------- layers
// Text-out arguments take the size of the caller's buffer; a text that does
// not fit with its terminating zero fails with kZrErrTextSize.

// placement: 0 front, 1 back, 2 after the reference, 3 before it
uint64_t ZrGiCreateLayer(int16_t placement, void* reference, void** layer);
uint64_t ZrGiDeleteLayer(void* layer);
uint64_t ZrGiGetLayerCount(int16_t* count);
uint64_t ZrGiGetLayer(void** layer, int16_t index);
uint64_t ZrGiGetLayerFromName(void** layer, const char* name);
uint64_t ZrGiGetLayerName(void* layer, char* name, size_t size);
uint64_t ZrGiSetLayerName(void* layer, const char* name);
uint64_t ZrGiGetLayerColor(void* layer, ZRCOLOR* colour, int32_t* present);
uint64_t ZrGiGetLayerColorName(void* layer, char* name, size_t size);
uint64_t ZrGiSetLayerColor(void* layer, const ZRCOLOR* colour, const char* name);

// ---------------------------------------------------------------- arts
// types: 0 layer, 1 group, 2 Bézier, 3 compound, 4 path, 5 arc, 6 spline
// placement: 0 first in the current layer, 1 before / 2 after the reference,
// 3 last in the current layer, 4 first / 5 last child of the reference.

uint64_t ZrGiCreateArt(int16_t type, int16_t placement, void* reference, void** art);
uint64_t ZrGiCopyArt(int16_t type, int16_t placement, void* reference, void* source, void** copy);
uint64_t ZrGiDeleteArt(void** art);
uint64_t ZrGiConvertCompoundToGroup(void* group, void* compound);
uint64_t ZrGiGetArtType(void* art, int16_t* type);
uint64_t ZrGiGetArtParent(void* art, void** parent);
uint64_t ZrGiGetArtFirstChild(void* art, void** child);
uint64_t ZrGiGetArtSibling(void* art, void** next);
uint64_t ZrGiGetArtPreSibling(void* art, void** previous);
uint64_t ZrGiGetArtMatrix(void* art, ZRKIFMATRIX* matrix);
uint64_t ZrGiSetArtMatrix(void* art, const ZRKIFMATRIX* matrix);
uint64_t ZrGiGetArtBounds(void* art, ZRRECT* bounds);
uint64_t ZrGiSetBoundingBox(void* art, const ZRRECT* bounds);
uint64_t ZrGiGetArtsBoundsByFlag(ZRRECT* bounds, uint8_t flags, int32_t all);
uint64_t ZrGiGetArtsBoundsByKey(ZRRECT* bounds, const char* key);
uint64_t ZrGiGetArtTag(void* art, const char* key, char* value, size_t size);
uint64_t ZrGiSetArtTag(void* art, const char* key, const char* value);
uint64_t ZrGiTracePath(void* root, uint8_t mask, void* data, ZrVisitor visitor);
// 0 when every visited path is a registration-mark piece, else all bits set.
uint64_t ZrGiCheckTombo(int16_t map);

// ---------------------------------------------------------------- paths and components
// Record indexes are checked: an index outside the component fails with kZrErrIndexRange.

uint64_t ZrGiCopyPath(void* source, int16_t placement, void* reference, void** copy);
uint64_t ZrGiGetPathSegmentCount(void* art, int64_t* count);
// Writes a ZRPOINT (spline), a ZRARCPOINT (arc) or a ZRBEZIERPOINT (Bézier).
uint64_t ZrGiGetPathSegment(void* component, int64_t index, void* record);
uint64_t ZrGiGetBezierPoint(void* bezier, int64_t index, ZRBEZIERPOINT* point);
uint64_t ZrGiSetBezierPoint(void* bezier, const ZRBEZIERPOINT* point);
uint64_t ZrGiSetBezierPoint(void* bezier, int64_t index, const ZRBEZIERPOINT* point);
uint64_t ZrGiReplaceBezierPoint(void* bezier, int64_t index, const ZRBEZIERPOINT* point);
uint64_t ZrGiGetArcPoint(void* arc, int64_t index, ZRARCPOINT* record);
uint64_t ZrGiGetPathClosed(void* path, int32_t* closed);
uint64_t ZrGiSetPathClosed(void* path, int32_t closed);
uint64_t ZrGiGetPathClockWise(void* path, int32_t* clockwise);
uint64_t ZrGiSetPathClockWise(void* path, int32_t clockwise);
uint64_t ZrGiReverseBezierPoint(void* bezier);
uint64_t ZrGiSortBezierPoint(void* bezier, int64_t index, int32_t closed);
uint64_t ZrGiRotateBezierPoint(void* bezier, int64_t index, int32_t unused);
uint64_t ZrGiSetBezierStartInPoint(void* bezier, ZRPOINT point);
uint64_t ZrGiSetSelect(void* group, int32_t selected);
uint64_t ZrGiGetSelect(void* group, int32_t* selected);

// ---------------------------------------------------------------- colours (slots 1 and 2)

uint64_t ZrGiGetPathColor(int16_t slot, void* art, ZRCOLOR* colour, int32_t* present);
uint64_t ZrGiGetPathColorName(int16_t slot, void* art, char* name, size_t size);
uint64_t ZrGiSetPathColor(int16_t slot, void* art, const ZRCOLOR* colour, const char* name);
uint64_t ZrGiSetPathColorName(int16_t slot, void* art, const char* name);

// ---------------------------------------------------------------- path properties

uint64_t ZrGiGetPathAttrFlag(void* art, uint8_t* flags);
uint64_t ZrGiSetPathAttrFlag(void* art, uint8_t flags);
uint64_t ZrGiSetPathProp(void* art, int16_t bits);
uint64_t ZrGiGetPathStartSegment(void* art, int16_t* segment);
uint64_t ZrGiSetPathStartSegment(void* art, int16_t segment);
uint64_t ZrGiGetPathPatternID(void* art, int64_t* id);
uint64_t ZrGiSetPathPatternID(void* art, int64_t id);
uint64_t ZrGiGetPathPlotInfo(void* art, int32_t* number, char* name, size_t size);
uint64_t ZrGiSetPathPlotInfo(void* art, int32_t number, const char* name);
uint64_t ZrGiGetPathElementAtVCut(void* art, int16_t* first, int16_t* second);
uint64_t ZrGiSetPathElementAtVCut(void* art, int16_t first, int16_t second);
uint64_t ZrGiGetPathElementAtFluteDirection(void* art, int16_t* direction);
uint64_t ZrGiSetPathElementAtFluteDirection(void* art, int16_t direction);

// ---------------------------------------------------------------- reference maps
// A map number that names no map fails with kZrErrMapRange (functions that
// answer a count or flag answer -1 instead).

uint64_t ZrGiCreateRefMapTable(int16_t* map);
uint64_t ZrGiAddRefMapData(int16_t map, const char* key, uint8_t flag, void* art);
uint64_t ZrGiFindRefMapInfo(int16_t map, const char* key, uint8_t* flag);
uint64_t ZrGiSetRefMapInfo(int16_t map, const char* key, uint8_t flag);
uint64_t ZrGiGetRefMapUserInfo(int16_t map, const char* key, int64_t* field);
uint64_t ZrGiSetRefMapUserInfo(int16_t map, const char* key, int16_t kind, const void* pointer);
uint64_t ZrGiSetAllRefMapUserInfo(int16_t map, int16_t kind, const void* pointer);
int32_t ZrGiGetRefMapArtCount(int16_t map);
uint64_t ZrGiDeleteSpecificRefMapTable(int16_t map);
uint64_t ZrGiDeleteRefMapTable();
uint64_t ZrGiRefMapTablePathTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor);
uint64_t ZrGiRefMapTableTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor, int32_t expand);
uint64_t ZrGiRefMapTableTraceWithInfo(int16_t map, uint8_t mask, void* data, ZrVisitorWithInfo visitor, int32_t expand);
uint64_t ZrGiRefMapTableUniqTrace(int16_t map, void* data, ZrVisitor visitor);
uint64_t ZrGiRefMapTableMatchTrace(int16_t map, const char* key, uint8_t mask, void* data, ZrVisitor visitor,
                                   int32_t expand);
// One entry per call: state 0 starts, 1 continues, 2 means the end was reached.
uint64_t ZrGiRefMapTableOrderTrace(int16_t map, uint8_t mask, int16_t* state, void* data, ZrVisitor visitor,
                                   int32_t expand);
uint64_t ZrGiSetRefMapIndex(int16_t map);
uint64_t ZrGiSetRefMapLayerIndex(int16_t map);
uint64_t ZrGiSetRefMapColorIndex(int16_t map);
uint64_t ZrGiSetRefMapTileIndex(int16_t map);
uint64_t ZrGiSetRefMapRouterOffsetSIndex(int16_t map);
uint64_t ZrGiSetRefMapRouterOffsetEIndex(int16_t map);
uint64_t ZrGiSetRefMapRouterPlotIndex(int16_t map);
int16_t ZrGiGetRefMapRouterPlotIndex();
uint64_t ZrGiSetRefMapPlotConditionIndex(int16_t map);
int16_t ZrGiGetRefMapPlotConditionIndex();
uint64_t ZrGiSetRefMapHatchingSIndex(int16_t map);
uint64_t ZrGiSetRefMapHatchingEIndex(int16_t map);
uint64_t ZrGiSetRefMapHatchingPlotIndex(int16_t map);
int16_t ZrGiGetRefMapHatchingPlotIndex();
// 0 after the move, -1 when the key is absent or the map does not exist.
int64_t ZrGiChangeCutOrder(int16_t map, const char* key, int32_t position);
// 0, or -1 (all bits) when no tile map is set.
uint64_t ZrGiRegistTileCutOrder(const char* prefix, int32_t count);
void ZrGiInitializeCutOrder();
// The new reversed flag; -1 when the map does not exist.
int32_t ZrGiReverseRefMapCurOrder(int16_t map);
// Copies the key (and the user text, when the entry has one) of the entry at
// position; writes nothing for a position outside the order or a text that
// does not fit its buffer.
void ZrGiGetInfoAtCutOrder(int16_t map, int16_t position, char* key, size_t keySize, char* text, size_t textSize);

// ---------------------------------------------------------------- free registration marks

// Orders the points about their centre, starting with the first input point.
// in and out may be the same record; out's count is not written.
// A count above kZrPointInfoMax fails with kZrErrTooManyPoints.
uint64_t ZrFreeTomboSort(ZrPOINTINFO* in, ZrPOINTINFO* out);

// ---------------------------------------------------------------- mathematics

extern "C" {
uint64_t ZrMiCurvesToPoints(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                            int32_t straight, double maxDistance, double flatness);
uint64_t ZrMiCurvesToArc(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                         double maxDistance, double flatness, double divisor);
uint64_t ZrMiCurvesToSpline(ZRBEZIERPOINT* run, int64_t count, ZRAPPROXIMATION** records, int64_t* recordCount,
                            double maxDistance, double flatness, double divisor);
uint64_t ZrMiArcToCurves(ZRARCPOINT* arc, ZRAPPROXIMATION** records, int64_t* recordCount);
uint64_t ZrMiFreePoints(ZRAPPROXIMATION* records);

double ZrMiCalcAngleOfThreePoints(const ZRPOINT* a, const ZRPOINT* vertex, const ZRPOINT* b);
double ZrMiCalcAngleOfBezier(ZRBEZIERPOINT current, ZRBEZIERPOINT previous, ZRBEZIERPOINT next);
void ZrMiGetBezierLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double* length);
void ZrMiDivideBezierByLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid, double length);
uint64_t ZrMiDivideBezier(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid, double t);
// Splits segment index of the component at length (measured through matrix)
// and inserts the split point; the component is left alone when the index is
// outside it or the matrix cannot be inverted.
void ZrMiCreateJointSegment(void* bezier, int64_t index, ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRKIFMATRIX* matrix,
                            double length);
int32_t ZrMiIsBothSidesCutLine(int32_t sideA, int32_t sideB, double value, double limit);
uint64_t ZrMiJudgeInsidePoint(void* path, ZRPOINT* point, int32_t* inside);
uint64_t ZrMiJudgeInsidePath(void* path, void* container, int32_t* inside);
uint64_t ZrMiJudgeInsideOutsidePath(std::vector<ZRINOUTSTORE>* paths, int32_t invert);

uint64_t ZrMiSetMatrix(ZRKIFMATRIX* m, double a, double b, double c, double d, double tx, double ty);
uint64_t ZrMiSetMatrixIdentity(ZRKIFMATRIX* m);
uint64_t ZrMiIsMatrixIdentity(const ZRKIFMATRIX* m, int32_t* flag);
uint64_t ZrMiSetMatrixTranslate(ZRKIFMATRIX* m, double tx, double ty);
uint64_t ZrMiSetMatrixScale(ZRKIFMATRIX* m, double sx, double sy);
uint64_t ZrMiSetMatrixRotate(ZRKIFMATRIX* m, double angle);
uint64_t ZrMiConcatMatrixTranslate(ZRKIFMATRIX* m, double dx, double dy);
uint64_t ZrMiConcatMatrixScale(ZRKIFMATRIX* m, double sx, double sy);
uint64_t ZrMiConcatMatrixRotate(ZRKIFMATRIX* m, double angle);
uint64_t ZrMiSetInvertMatrix(const ZRKIFMATRIX* m, ZRKIFMATRIX* inverse);
uint64_t ZrMiMatrixCalcPoint(const ZRKIFMATRIX* m, const ZRPOINT* in, ZRPOINT* out);
uint64_t ZrMiMatrixCalcRect(const ZRKIFMATRIX* m, const ZRRECT* rect, ZRPOINT* leftTop, ZRPOINT* leftBottom,
                            ZRPOINT* rightTop, ZRPOINT* rightBottom);

// points[1] .. points[n] (element 0 is not read), n at most 199; out holds
// outCapacity points. Equal consecutive points are merged. A result that
// would not fit, or more than 199 points, fails with kZrErrTooManyPoints.
uint64_t ZrMiSplineToPoints(const ZRPOINT* points, int64_t n, ZRPOINT* out, int64_t outCapacity, int64_t* outCount);
double ZrMiGetCenterAngle(int32_t flag, double x, double y, ZRARCPOINT arc);
// 1 clockwise, 2 anticlockwise, 0 neither or error.
int32_t ZrMiJudgePathClockwise(void* bezier);
double ZrMiPointLength(const ZRPOINT* a, const ZRPOINT* b);
int32_t ZrMiPointEqual(const ZRPOINT* a, const ZRPOINT* b, double tolerance);
uint64_t ZrMiOptimizeStartSegment(void* path, const ZRKIFMATRIX* m, int32_t mode, int16_t* newStart);
}

// ---------------------------------------------------------------- hatching
// Fills the closed paths of the active document's layer
// "Tavoro_HatchingWorkLayer" (attribute bit 1 set, bit 4 clear) with
// horizontal strokes of a frame turned by minus angle, clipped to the shapes
// grown by targetOffset, and writes them as two-point paths into
// "Tavoro_HatchingPathLayer" of the given document, in drawing order. Lengths
// are millimetres after matrix.

struct ZRHATCHINGINGO {
    double pitch = 5.0;
    double startOffset = 0.0;   // each line's start moves back against its direction
    double endOffset = 0.0;     // each line's end moves back against its direction
    double angle = 0.0;         // radians
    double targetOffset = 0.0;  // negative shrinks the shapes
    ZRKIFMATRIX matrix;         // document millimetres to output millimetres
    int32_t mirror = 0;         // the hatching starts on the right
    int32_t evenOdd = 0;        // clip with even-odd, else non-zero
    int32_t spreadRemainder = 1;
    int32_t mode = 1;  // 0 lines and frame, 1 lines only, 2 frame only
    double frameOffset = 0.0;
    int32_t hatchOpenPaths = 0;
    int32_t frameOpenPaths = 0;
    int32_t keepStartEndOffset = 1;  // 0: the offsets only enter the travel measurement
    double connectGap = 0.0;         // pieces of one row closer than this are joined
    double accelDistance = 0.0;      // travel measurement only
    double decelDistance = 0.0;      // travel measurement only
    int32_t reserved = 5;
    double meshWidth = 0.0;
    double meshHeight = 0.0;
    double areaMarginX = 0.0;
    double areaMarginY = 0.0;
    char logFolder[1024] = {0};  // folder of the sort logs, ending with '/'; empty: no log
};

// meshArea / boxArea: -1 not yet assigned, -2 empty line. A line whose start
// equals its end at x 0 is empty (deleted lines are zeroed).
struct ZRHATCHINGLINE {
    ZRPOINT start;
    ZRPOINT end;
    int32_t meshArea = -1;
    int32_t boxArea = -1;
};

// Always 0.
uint64_t ZrInitializeHatchingInfo(ZRHATCHINGINGO* info);
// A pitch that is not above 0 fails with kZrErrHatchPitch before anything is written.
uint64_t ZrCreateHatching(int16_t* document, ZRHATCHINGINGO* info);
