// The hatching engine's class: the parameter copy, the line list and the
// areas and candidates that order the lines. Its members live in three files:
// the run and its steps (ZrHatching.cpp), the line orders (ZrHatchingSort.cpp)
// and the areas the orders walk (ZrHatchingArea.cpp).
#pragma once

#include "ZrInternal.h"

#include <cstdio>
#include <string>
#include <vector>

// One vertical segment at a tangent position of one area; area -1: dropped.
struct TANGENTDATA {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int32_t area = 0;
};

// One measured candidate order; travel -1 when it holds no line.
struct SORTDATA {
    double travel = -1.0;
    int16_t type = 0;
    double unused = 0.0;
};

using ZrHatchingLines = std::vector<ZRHATCHINGLINE>;

// The area order's "nearest area next" over many areas: the corners sit in a
// grid of cells, so a query looks at the cells around its point instead of
// every area. Take answers what CZrHatching::GetNearAreaNum answers over the
// areas not yet taken (the lowest index among equally near ones) and takes
// that area out; -1 when none is left.
class ZrNearAreaFinder {
  public:
    explicit ZrNearAreaFinder(const std::vector<ZRRECT>& areas);
    int32_t Take(const ZRPOINT& from);

  private:
    struct Corner {
        ZRPOINT at;
        int32_t area;
    };
    size_t CellOf(double x, double y, long* cx, long* cy) const;
    void Remove(int32_t area);

    std::vector<std::vector<Corner>> cells_;
    std::vector<std::vector<size_t>> cellsOfArea_;
    double left_ = 0, bottom_ = 0, size_ = 1;
    long columns_ = 0, rows_ = 0;
    size_t remaining_ = 0;
};

// Line order types, as the sort log names them.
enum : int16_t {
    kZrSortNone = 0,
    kZrSortHeadMoveShortest = 1,
    kZrSortOnSameLine = 2,
    kZrSortMeshArea = 3,
    kZrSortBoundingBox = 4,
    kZrSortMeshAndBoundingBox = 5,
    kZrSortTangentAndBoundingBox = 6
};

extern const char* const kZrHatchingWorkLayer;
extern const char* const kZrHatchingOffsetLayer;
extern const char* const kZrHatchingPathLayer;
extern const char* const kZrHatchingFrameLayer;

inline bool ZrIsEmptyLine(const ZRHATCHINGLINE& l) { return l.start == l.end && l.start.x == 0.0; }
inline void ZrEmptyLine(ZRHATCHINGLINE& l) { l.start = l.end = ZRPOINT{}; }
inline bool ZrRunsLeftToRight(const ZRHATCHINGLINE& l) { return l.end.x > l.start.x; }

class CZrHatching {
  public:
    static CZrHatching* CreateInstance();
    virtual ~CZrHatching();

    static void InitializeHatchingInfo(ZRHATCHINGINGO* info);
    void SetHatchingInfo(const ZRHATCHINGINGO* info);
    uint64_t CreateHatching(int16_t* document);

    // The run's steps.
    uint64_t SetHatchingClockWise();
    uint64_t SetHatchingCompoundClockWise(void* compound);
    // 0 target shapes exist, 1 the offset left nothing, else a library code.
    uint64_t CreateHatchingTargetPath();
    uint64_t CreateHatchingInRect();
    uint64_t ClippingHatching();
    uint64_t SetHatchingToKIF(int16_t* document);
    uint64_t CreateFramePath();

    // Line orders.
    uint64_t SortHatchingLine(ZrHatchingLines& lines);
    uint64_t SetSortData(ZrHatchingLines& lines, int16_t type, int apply);
    uint64_t CalcHeadMove(const ZrHatchingLines& lines, double& travel);
    void CheckHatchingOrigin();
    void CheckHatchingLineConnect(ZrHatchingLines& lines) const;
    uint64_t SortHeadMoveShortest(ZrHatchingLines& lines);
    static void GetClosestData(const ZRPOINT* from, const ZrHatchingLines& lines, int& index, double& distance);
    static void SortFromStartPoint(const ZRPOINT* from, ZrHatchingLines& forward, ZrHatchingLines& backward,
                                   ZrHatchingLines& out);
    uint64_t SortOnSameLine(ZrHatchingLines& lines, const ZRPOINT* from);
    static void SortNearBase(ZrHatchingLines& lines, int16_t corner);
    static void ChangeHatchingDirectionBi(ZrHatchingLines& lines, const ZRPOINT* from);
    static void ChangeHatchingDirectionRev(ZrHatchingLines& lines);
    void AddStartEndOffset(ZrHatchingLines& lines) const;
    void DelStartEndOffset(ZrHatchingLines& lines) const;
    void AddAccelDecelDist(ZrHatchingLines& lines) const;
    void DelAccelDecelDist(ZrHatchingLines& lines) const;
    uint64_t SortMeshArea(ZrHatchingLines& lines, const ZRRECT& area, const ZRPOINT* from, int16_t type);
    uint64_t SortBoundingBox(ZrHatchingLines& lines, int16_t type);

    // Sort log.
    uint64_t OutputHatchingSortLog();
    int OpenHatchingLogFile();
    int WriteHatchingLogData(const char* text, long length);
    void CloseHatchingLogFile();

    // Areas.
    uint64_t SetSortBoundingBoxAreaData();
    uint64_t RoundBoundingBoxAreaData();
    uint64_t SetSortTangentData();
    uint64_t AddTangentLineData(const ZRAPPROXIMATION* points, long count, int32_t area,
                                std::vector<TANGENTDATA>& list);
    static bool Intersection(ZRPOINT a, ZRPOINT b, ZRPOINT c, ZRPOINT d);
    uint64_t SetSortAreaData(const ZRRECT& area, const ZRPOINT* from, int16_t type);
    uint64_t SetSortAreaNum(ZrHatchingLines& lines, int16_t kind);
    static int32_t GetNearAreaNum(const ZRPOINT* from, const std::vector<ZRRECT>& areas);

    // State; public so that the orders and areas can be tested one by one.
    ZRHATCHINGINGO info;
    ZRKIFMATRIX workMatrix;
    ZrHatchingLines lines;
    ZRRECT bounds{};
    ZRPOINT origin{};
    ZRPOINT startPoint{};
    std::vector<ZRRECT> meshCells;
    std::vector<ZRRECT> boxAreas;
    std::vector<TANGENTDATA> tangents;
    std::FILE* logFile = nullptr;
    std::vector<SORTDATA> candidates;
    int32_t chosen = 0;

  private:
    CZrHatching() = default;
    // Plot information of the first work path (number 0 and no text when it has none).
    void FirstWorkPathPlotInfo(int32_t* number, std::string* text);
};

// Walks the paths of a layer as the steps do: paths, and the child paths of
// compound paths (visit gets the path and its compound, or null).
template <class F>
void ZrForEachLayerPath(void* layer, F&& visit) {
    void* art = nullptr;
    Exception(ZrGiGetArtFirstChild(layer, &art));
    while (art) {
        int16_t type = -1;
        Exception(ZrGiGetArtType(art, &type));
        if (type == kZrPathType) {
            visit(art, static_cast<void*>(nullptr));
        } else if (type == kZrCompound) {
            void* child = nullptr;
            Exception(ZrGiGetArtFirstChild(art, &child));
            while (child) {
                void* next = nullptr;
                Exception(ZrGiGetArtSibling(child, &next));
                int16_t childType = -1;
                Exception(ZrGiGetArtType(child, &childType));
                if (childType == kZrPathType) visit(child, art);
                child = next;
            }
        }
        void* next = nullptr;
        Exception(ZrGiGetArtSibling(art, &next));
        art = next;
    }
}

// The Bézier points of a path's first component; false when that component
// is missing or not a Bézier component.
bool ZrReadBezierRun(void* path, std::vector<ZRBEZIERPOINT>& run);
// Flattened points of a Bézier run at the hatching's flatness (0.03 mm).
std::vector<ZRAPPROXIMATION> ZrFlattenForHatching(std::vector<ZRBEZIERPOINT>& run);
// Whether the attribute flag marks a path that takes part (bit 1 set, bit 4 clear).
bool ZrTakesPartInHatching(void* art);
