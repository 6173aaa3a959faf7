// The hatching run: work frame, target shapes through the offset, lines laid
// at the pitch across their bounds, clipped to them, ordered and written back
// as two-point paths, and the frames. How the lines are ordered is in
// ZrHatchingSort.cpp; the areas the orders use are in ZrHatchingArea.cpp.
#include "ZrHatching.h"

#include "ZrClipper.h"

#include <cmath>
#include <cstddef>
#include <cstring>

// The four layers are the stations of a run: the work layer holds the input shapes, the offset
// layer receives the target shapes that clip the lines, and the path and frame layers receive the
// finished lines and frames. Steps find their input again by layer name instead of passing handles
// along.
const char* const kZrHatchingWorkLayer = "Tavoro_HatchingWorkLayer";
const char* const kZrHatchingOffsetLayer = "Tavoro_HatchingOffsetLayer";
const char* const kZrHatchingPathLayer = "Tavoro_HatchingPathLayer";
const char* const kZrHatchingFrameLayer = "Tavoro_HatchingFrameLayer";

namespace {

const char* const kOffsetKey = "TavoroHatchingOffset";
const char* const kLineKey = "TavoroHatchingLine";
const char* const kFrameKey = "TavoroHatchingFrame";
// 7 sets bit 0x02 and leaves 0x10 clear, so an art written with this attribute flag passes
// ZrTakesPartInHatching.
constexpr uint8_t kWrittenFlag = 7;
constexpr uint8_t kTakesPartBit = 0x02;
constexpr uint8_t kExcludedBit = 0x10;
constexpr double kFlatness = 0.03;
constexpr double kMaxDistance = 31000.0;
// A remainder below this counts as an exact multiple of the pitch.
constexpr double kRemainderEpsilon = 0.0001;
// More rows than this cannot be held; a pitch that small is a wrong setting.
constexpr double kMostRows = 67108864.0;

// Empties the bridge's inputs however the step ends, so no later run sees them.
struct BridgeInputGuard {
    ~BridgeInputGuard() {
        CZrClipper::CreateInstance()->ClipperOffsetPathClear();
        CZrClipper::CreateInstance()->ClipperPathClear();
    }
};

// The lookup's own code is ignored because a layer still null is the sign that it must be created.
// A failure to create or name it is raised: Exception returns at once for code 0, so wrapping a
// call in it turns any other code into a throw to the enclosing ZrFramed.
void* FindOrCreateLayer(const char* name) {
    void* layer = nullptr;
    ZrGiGetLayerFromName(&layer, name);
    if (!layer) {
        Exception(ZrGiCreateLayer(0, nullptr, &layer));
        Exception(ZrGiSetLayerName(layer, name));
    }
    return layer;
}

// Null when there is no work layer; the steps treat that as nothing to do, not as an error.
void* WorkLayer() {
    void* layer = nullptr;
    ZrGiGetLayerFromName(&layer, kZrHatchingWorkLayer);
    return layer;
}

bool IsClosed(void* path) {
    int32_t closed = 0;
    Exception(ZrGiGetPathClosed(path, &closed));
    return closed != 0;
}

// Applies first, then second, to each anchor and both its handles, in place. The handles must go
// through the same matrices as the anchors or the curve would change shape. The copy in a keeps
// the source apart from the point being written.
void MapRun(std::vector<ZRBEZIERPOINT>& run, const ZRKIFMATRIX& first, const ZRKIFMATRIX& second) {
    for (ZRBEZIERPOINT& p : run) {
        for (ZRPOINT* q : {&p.anchor, &p.in, &p.out}) {
            ZRPOINT a = *q;
            Exception(ZrMiMatrixCalcPoint(&first, &a, q));
            a = *q;
            Exception(ZrMiMatrixCalcPoint(&second, &a, q));
        }
    }
}

}  // namespace

// The run is emptied first, so a false answer never leaves points of an earlier path in it. A
// Bézier component with no segments still answers true, with an empty run.
bool ZrReadBezierRun(void* path, std::vector<ZRBEZIERPOINT>& run) {
    run.clear();
    void* component = nullptr;
    Exception(ZrGiGetArtFirstChild(path, &component));
    if (!component) return false;
    int16_t type = -1;
    Exception(ZrGiGetArtType(component, &type));
    if (type != kZrBezierType) return false;
    int64_t count = 0;
    Exception(ZrGiGetPathSegmentCount(component, &count));
    run.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) Exception(ZrGiGetPathSegment(component, i, &run[static_cast<size_t>(i)]));
    return true;
}

std::vector<ZRAPPROXIMATION> ZrFlattenForHatching(std::vector<ZRBEZIERPOINT>& run) {
    std::vector<ZRAPPROXIMATION> out;
    if (run.empty()) return out;
    ZRAPPROXIMATION* records = nullptr;
    int64_t count = 0;
    Exception(
        ZrMiCurvesToPoints(run.data(), static_cast<int64_t>(run.size()), &records, &count, 1, kMaxDistance, kFlatness));
    if (records) out.assign(records, records + count);
    // The record array belongs to the library's allocation, so it is copied into the vector and
    // released here; callers own only the vector.
    ZrMiFreePoints(records);
    return out;
}

// For example, flags 7 take part (0x02 set, 0x10 clear), 0x12 do not because the excluding bit
// wins, and 5 do not because 0x02 is missing.
bool ZrTakesPartInHatching(void* art) {
    uint8_t flags = 0;
    Exception(ZrGiGetPathAttrFlag(art, &flags));
    return (flags & kTakesPartBit) != 0 && (flags & kExcludedBit) == 0;
}

// One engine serves every run, so its members outlive a run; each step has to clear or overwrite
// the state it fills.
CZrHatching* CZrHatching::CreateInstance() {
    static CZrHatching instance;
    return &instance;
}

CZrHatching::~CZrHatching() { CloseHatchingLogFile(); }

void CZrHatching::InitializeHatchingInfo(ZRHATCHINGINGO* out) {
    // The copy covers only what is laid out before logFolder, so a setting must be declared ahead
    // of that member to receive its default here.
    const ZRHATCHINGINGO defaults;
    // Only the first byte of the folder is cleared; the rest is the caller's.
    std::memcpy(static_cast<void*>(out), &defaults, offsetof(ZRHATCHINGINGO, logFolder));
    out->logFolder[0] = 0;
}

// Works on a full copy, so the adjustments below never reach the caller's structure. Offsets are
// kept as magnitudes: -0.5 and 0.5 give the same result.
void CZrHatching::SetHatchingInfo(const ZRHATCHINGINGO* in) {
    info = *in;
    info.startOffset = std::fabs(in->startOffset);
    info.endOffset = std::fabs(in->endOffset);
    ZrMiSetMatrix(&info.matrix, in->matrix.a, in->matrix.b, in->matrix.c, in->matrix.d, in->matrix.tx, in->matrix.ty);
    // Forces an end on the folder text, so that a caller's array filled to its last byte cannot be
    // read past its end.
    info.logFolder[sizeof info.logFolder - 1] = 0;
}

// Nothing here is raised: without a layer, a path or plot information the outputs stay 0 and
// empty. If the first art is a compound, its first child is asked instead, one level down.
void CZrHatching::FirstWorkPathPlotInfo(int32_t* number, std::string* text) {
    *number = 0;
    text->clear();
    void* layer = WorkLayer();
    if (!layer) return;
    void* first = nullptr;
    ZrGiGetArtFirstChild(layer, &first);
    int16_t type = -1;
    if (first) ZrGiGetArtType(first, &type);
    if (type == kZrCompound) ZrGiGetArtFirstChild(first, &first);
    if (!first) return;
    char buffer[1024] = "";
    int32_t n = 0;
    // Work paths usually carry no plot information; the answer is not needed.
    if (ZrGiGetPathPlotInfo(first, &n, buffer, sizeof buffer) == 0) {
        *number = n;
        *text = buffer;
    }
}

// Mode 2 writes only frames, mode 1 only lines, and other values both. Each step catches its own
// raise and returns a code; wrapping the step in Exception raises it again, so the first failure
// ends the whole run.
uint64_t CZrHatching::CreateHatching(int16_t* document) {
    return ZrFramed([&] {
        lines.clear();
        // Comes before the mode is looked at, because the target shapes and the frames both read
        // the work paths whose direction is set here.
        Exception(SetHatchingClockWise());
        if (info.mode != 2) {
            const uint64_t target = CreateHatchingTargetPath();
            // 1 means the offset left nothing: no lines, no error. Any other
            // code is a real failure and must not pass as an empty shape.
            if (target != 0 && target != 1) Exception(target);
            if (target == 0) {
                // Bounds and areas must be gathered before ClippingHatching, which takes the 0x02
                // bit off the target paths.
                Exception(ZrGiGetArtsBoundsByFlag(&bounds, kTakesPartBit, 0));
                Exception(SetSortBoundingBoxAreaData());
                // Merging has to come before the tangent step, since each tangent record stores an
                // index into the merged boxAreas.
                Exception(RoundBoundingBoxAreaData());
                Exception(SetSortTangentData());
                Exception(CreateHatchingInRect());
                Exception(ClippingHatching());
                Exception(SortHatchingLine(lines));
                Exception(SetHatchingToKIF(document));
            }
        }
        if (info.mode == 1) return;
        Exception(CreateFramePath());
    });
}

// Turns closed Bézier paths that take part so that they run clockwise; open paths keep their
// direction. The run read here only proves that a Bézier component exists, its points are not
// used.
uint64_t CZrHatching::SetHatchingClockWise() {
    return ZrFramed([&] {
        void* layer = WorkLayer();
        if (!layer) return;
        void* art = nullptr;
        Exception(ZrGiGetArtFirstChild(layer, &art));
        while (art) {
            int16_t type = -1;
            Exception(ZrGiGetArtType(art, &type));
            if (type == kZrPathType) {
                uint8_t flags = 0;
                Exception(ZrGiGetPathAttrFlag(art, &flags));
                std::vector<ZRBEZIERPOINT> run;
                if ((flags & kTakesPartBit) && IsClosed(art) && ZrReadBezierRun(art, run)) {
                    void* bezier = nullptr;
                    Exception(ZrGiGetArtFirstChild(art, &bezier));
                    if (ZrMiJudgePathClockwise(bezier) == 2) Exception(ZrGiReverseBezierPoint(bezier));
                }
            } else if (type == kZrCompound) {
                // A compound is handled as a whole, because the direction a child needs depends on
                // whether it lies inside its siblings.
                Exception(SetHatchingCompoundClockWise(art));
            }
            void* next = nullptr;
            Exception(ZrGiGetArtSibling(art, &next));
            art = next;
        }
    });
}

// Works in two passes: all closed children that take part are collected first, then judged against
// each other, and only then turned.
uint64_t CZrHatching::SetHatchingCompoundClockWise(void* compound) {
    return ZrFramed([&] {
        std::vector<ZRINOUTSTORE> paths;
        void* child = nullptr;
        Exception(ZrGiGetArtFirstChild(compound, &child));
        while (child) {
            int16_t type = -1;
            Exception(ZrGiGetArtType(child, &type));
            uint8_t flags = 0;
            if (type == kZrPathType) Exception(ZrGiGetPathAttrFlag(child, &flags));
            std::vector<ZRBEZIERPOINT> run;
            if (type == kZrPathType && (flags & kTakesPartBit) && IsClosed(child) && ZrReadBezierRun(child, run))
                paths.push_back({child, 0});
            void* next = nullptr;
            Exception(ZrGiGetArtSibling(child, &next));
            child = next;
        }
        if (paths.empty()) return;
        Exception(ZrMiJudgeInsideOutsidePath(&paths, 0));
        // Outer contours clockwise, holes counter-clockwise: the non-zero clip keeps holes free.
        for (const ZRINOUTSTORE& p : paths) {
            // Turn 1 is clockwise and 2 counter-clockwise. An outer contour with turn 2 and a hole
            // with turn 1 are reversed; a hole with turn 2 is already right.
            void* bezier = nullptr;
            Exception(ZrGiGetArtFirstChild(p.art, &bezier));
            const int32_t turn = ZrMiJudgePathClockwise(bezier);
            if ((p.inside == 0 && turn == 2) || (p.inside != 0 && turn == 1)) Exception(ZrGiReverseBezierPoint(bezier));
        }
    });
}

uint64_t CZrHatching::CreateHatchingTargetPath() {
    // Starts at 1 so that a missing work layer reports the same as an offset that left nothing.
    uint64_t answer = 1;
    const uint64_t code = ZrFramed([&] {
        BridgeInputGuard clearAfter;
        // The shapes are turned by the negative angle so that the lines can be laid as plain
        // horizontal rows: for an angle of 30 the shapes turn by -30, and SetHatchingToKIF brings
        // the rows back with the inverse. The matrix is a member because that later step needs the
        // same one.
        workMatrix = info.matrix;
        Exception(ZrMiConcatMatrixRotate(&workMatrix, -info.angle));
        CZrClipper* bridge = CZrClipper::CreateInstance();
        bridge->ClipperOffsetSetJoinTyp(kZrJoinSquare);
        void* layer = WorkLayer();
        if (!layer) return;
        ZrForEachLayerPath(layer, [&](void* path, void*) {
            if (!ZrTakesPartInHatching(path)) return;
            const bool closed = IsClosed(path);
            if (!closed && !info.hatchOpenPaths) return;
            std::vector<ZRBEZIERPOINT> run;
            if (!ZrReadBezierRun(path, run)) return;
            ZRKIFMATRIX own;
            Exception(ZrGiGetArtMatrix(path, &own));
            // Mapped before flattening, so the flatness applies in the working space and not in
            // the path's own scale.
            MapRun(run, own, workMatrix);
            const std::vector<ZRAPPROXIMATION> points = ZrFlattenForHatching(run);
            bridge->AddLineApproximationClipperOffsetPath(points.data(), static_cast<long>(points.size()),
                                                          closed ? kZrEndClosedPolygon : kZrEndOpenSquare);
        });
        int32_t number = 0;
        std::string text;
        FirstWorkPathPlotInfo(&number, &text);
        // The identity leaves the offset shapes in the turned working space, where the rows are
        // laid and clipped. CreateFramePath passes an inverse instead.
        const ZRKIFMATRIX identity;
        answer = bridge->ClipperOffsetExecute(info.targetOffset, kZrHatchingOffsetLayer, text.c_str(), number,
                                              ZrGiGetRefMapHatchingPlotIndex(), kOffsetKey, &identity);
    });
    // A raised code wins over the answer, which may still hold its starting 1 at that point.
    return code != 0 ? code : answer;
}

// With height 10 and pitch 3, three pitches fit and 1 remains. Spreading adds a fourth row and
// starts at 0.5: 0.5, 3.5, 6.5, 9.5. Without spreading the three rows are centred: 2, 5, 8. An
// exact height of 9 gives 1.5, 4.5, 7.5. A height of 2 gives one row at 1 when spreading, and none
// otherwise.
uint64_t CZrHatching::CreateHatchingInRect() {
    return ZrFramed([&] {
        const double p = info.pitch;
        // Written as a negated comparison so that a pitch that is not a number is refused as well
        // as zero and negative ones.
        if (!(p > 0.0)) Exception(kZrErrHatchPitch);
        const double height = std::fabs(bounds.top - bounds.bottom);
        const double rows = std::trunc(height / p);
        // Must stand before the cast: a quotient that is infinite, not a number or too large has
        // no valid integer value.
        if (!(rows < kMostRows)) Exception(kZrErrTooManyPoints);
        int64_t n = static_cast<int64_t>(rows);
        const double remainder = height - static_cast<double>(n) * p;
        double first = p / 2;
        if (remainder > kRemainderEpsilon) {
            if (info.spreadRemainder) {
                ++n;
                first = remainder / 2;
            } else {
                first = p / 2 + remainder / 2;
            }
        }
        for (int64_t k = 0; k < n; ++k) {
            ZRHATCHINGLINE line;
            // Each row is computed from its number instead of adding the pitch to the row before,
            // so rounding does not build up over many rows.
            const double y = bounds.bottom + first + static_cast<double>(k) * p;
            line.start = {bounds.left, y};
            line.end = {bounds.right, y};
            lines.push_back(line);
        }
    });
}

// Cuts the full-width rows to the target shapes. The shapes in the offset layer are already in the
// working space, so no matrix is applied to them here.
uint64_t CZrHatching::ClippingHatching() {
    return ZrFramed([&] {
        BridgeInputGuard clearAfter;
        CZrClipper* bridge = CZrClipper::CreateInstance();
        void* layer = nullptr;
        ZrGiGetLayerFromName(&layer, kZrHatchingOffsetLayer);
        if (layer) {
            ZrForEachLayerPath(layer, [&](void* path, void*) {
                if (!ZrTakesPartInHatching(path) || !IsClosed(path)) return;
                std::vector<ZRBEZIERPOINT> run;
                if (!ZrReadBezierRun(path, run)) return;
                const std::vector<ZRAPPROXIMATION> points = ZrFlattenForHatching(run);
                bridge->AddLineApproximationClipperPath(points.data(), static_cast<long>(points.size()), true,
                                                        kZrPolyClip);
                uint8_t flags = 0;
                Exception(ZrGiGetPathAttrFlag(path, &flags));
                // Only paths with the bit set get this far, so the exclusive-or always clears it,
                // as in 7 to 5. From then on ZrTakesPartInHatching answers false for the path.
                Exception(ZrGiSetPathAttrFlag(path, static_cast<uint8_t>(flags ^ kTakesPartBit)));
            });
        }
        bridge->AddLineClipperPath(lines);
        // Results go to a separate list because one row can yield several pieces, for example two
        // where it crosses a ring through its hole. The swap comes last, so a raise in the clip
        // leaves the member as it was.
        ZrHatchingLines pieces;
        bridge->ClipperExecuteToHatching(kZrClipIntersection, info.evenOdd ? kZrFillEvenOdd : kZrFillNonZero, pieces);
        lines.swap(pieces);
    });
}

// Writes the ordered pieces as open two-point paths, mapped back from the working space. Needs
// workMatrix as CreateHatchingTargetPath left it for this run.
uint64_t CZrHatching::SetHatchingToKIF(int16_t* document) {
    return ZrFramed([&] {
        // Emptied however the step ends: nothing of this run reaches the next.
        struct Empty {
            ZrHatchingLines& l;
            ~Empty() { l.clear(); }
        } emptyAfter{lines};
        ZRKIFMATRIX inverse;
        Exception(ZrMiSetInvertMatrix(&workMatrix, &inverse));
        int32_t number = 0;
        std::string text;
        FirstWorkPathPlotInfo(&number, &text);
        // A null document keeps the active one. The switch comes before the layer is found or
        // created, since that call names no document itself.
        if (document) Exception(ZrGiSetActiveDocument(*document));
        void* layer = FindOrCreateLayer(kZrHatchingPathLayer);
        const int16_t plotMap = ZrGiGetRefMapHatchingPlotIndex();
        ZRCOLOR black;
        black.kind = 1;
        // Goes from the last line to the first, so the arts are created in the reverse of the
        // sorted order. Slots that hold an emptied line are passed over.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (ZrIsEmptyLine(*it)) continue;
            void* path = nullptr;
            void* bezier = nullptr;
            Exception(ZrGiCreateArt(kZrPathType, 4, layer, &path));
            Exception(ZrGiCreateArt(kZrBezierType, 4, path, &bezier));
            for (const ZRPOINT& end : {it->start, it->end}) {
                ZRBEZIERPOINT p;
                Exception(ZrMiMatrixCalcPoint(&inverse, &end, &p.anchor));
                // Both handles sit on the anchor, which makes the segment between the two points
                // straight.
                p.in = p.out = p.anchor;
                Exception(ZrGiSetBezierPoint(bezier, &p));
            }
            Exception(ZrGiSetPathColor(2, path, &black, "HatchingColor"));
            Exception(ZrGiSetPathProp(path, kWrittenFlag));
            Exception(ZrGiSetPathAttrFlag(path, kWrittenFlag));
            Exception(ZrGiSetPathClosed(path, 0));
            Exception(ZrGiSetPathPlotInfo(path, number, text.c_str()));
            Exception(ZrGiAddRefMapData(plotMap, kLineKey, kWrittenFlag, path));
        }
    });
}

// Closed paths, and open ones when frameOpenPaths is set, go through the offset together; other
// open paths are copied to the frame layer one by one as they are met.
uint64_t CZrHatching::CreateFramePath() {
    return ZrFramed([&] {
        BridgeInputGuard clearAfter;
        // Uses the plain matrix without the hatching angle. In mode 2 the target step is skipped
        // and workMatrix is not set, so this step must not depend on it.
        const ZRKIFMATRIX frameMatrix = info.matrix;
        CZrClipper* bridge = CZrClipper::CreateInstance();
        bridge->ClipperOffsetSetJoinTyp(kZrJoinSquare);
        void* layer = WorkLayer();
        if (!layer) return;
        ZrForEachLayerPath(layer, [&](void* path, void*) {
            if (!ZrTakesPartInHatching(path)) return;
            const bool closed = IsClosed(path);
            std::vector<ZRBEZIERPOINT> run;
            if ((closed || info.frameOpenPaths) && ZrReadBezierRun(path, run)) {
                ZRKIFMATRIX own;
                Exception(ZrGiGetArtMatrix(path, &own));
                MapRun(run, own, frameMatrix);
                const std::vector<ZRAPPROXIMATION> points = ZrFlattenForHatching(run);
                bridge->AddLineApproximationClipperOffsetPath(points.data(), static_cast<long>(points.size()),
                                                              closed ? kZrEndClosedPolygon : kZrEndOpenSquare);
            } else if (!closed && !info.frameOpenPaths) {
                void* frameLayer = FindOrCreateLayer(kZrHatchingFrameLayer);
                uint8_t flags = 0;
                Exception(ZrGiGetPathAttrFlag(path, &flags));
                void* copy = nullptr;
                // The copy is made from the untouched work path, so it needs neither the matrix
                // nor its inverse.
                Exception(ZrGiCopyArt(kZrPathType, 5, frameLayer, path, &copy));
                Exception(ZrGiSetPathProp(copy, flags));
                Exception(ZrGiAddRefMapData(ZrGiGetRefMapHatchingPlotIndex(), kFrameKey, flags, copy));
            }
        });
        ZRKIFMATRIX inverse;
        Exception(ZrMiSetInvertMatrix(&frameMatrix, &inverse));
        int32_t number = 0;
        std::string text;
        FirstWorkPathPlotInfo(&number, &text);
        // An offset that writes nothing (answer 1) is no failure of the run.
        bridge->ClipperOffsetExecute(info.frameOffset, kZrHatchingFrameLayer, text.c_str(), number,
                                     ZrGiGetRefMapHatchingPlotIndex(), kFrameKey, &inverse);
    });
}

// Creates the engine ahead of the first run. A null structure is accepted and still answers 0.
uint64_t ZrInitializeHatchingInfo(ZRHATCHINGINGO* info) {
    CZrHatching::CreateInstance();
    if (info) CZrHatching::InitializeHatchingInfo(info);
    return 0;
}

uint64_t ZrCreateHatching(int16_t* document, ZRHATCHINGINGO* info) {
    return ZrFramed([&] {
        // A missing structure and an unusable pitch share one code. The raise leaves the body at
        // once, so the lines below can rely on info being present.
        if (!info || !(info->pitch > 0.0)) Exception(kZrErrHatchPitch);
        CZrHatching* engine = CZrHatching::CreateInstance();
        engine->SetHatchingInfo(info);
        Exception(engine->CreateHatching(document));
    });
}
