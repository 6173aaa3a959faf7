// Router offsets, lead-in points and micro joints of milling models. The work
// copies are changed freely; the user's artwork is never touched. Not here:
// which paths are copied (PassCollection) or the walk that writes a path
// (SpoolFile); this file only prepares the copies and writes the joint rows.
#include "plot/Router.h"

#include "plot/GridCells.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/PlotProgress.h"
#include "core/SettingPredicates.h"
#include "plot/ArtSelector.h"
#include "plot/CutConditionCommand.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/PassCollection.h"
#include "plot/PathOperations.h"
#include "plot/PathControl.h"
#include "plot/PlotCommand.h"
#include "plot/SpoolFile.h"
#include "core/Units.h"

#include <AIArt.h>
#include <AIRealBezier.h>
#include <AIRealMath.h>
#include <AITag.h>
#include <AITransformArt.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Reshapes work copies of paths for milling and writes the bridges left in a cut. An outline can
// be offset by half a tool-width difference or given a lead-in point. For micro joints,
// InsertMicroJointSegment splits the path and marks anchors, CreateMicroJointPath copies the
// marked stretches to work paths and queues them in sMicroJointData, and MicroJointCut writes that
// queue to the spool. The tool width has to be set before joints are inserted, and the queue lasts
// until ClearMicroJointData empties it. Most steps run inside QVGuard, which turns a raised error
// into the returned code.
constexpr double kLeadInPoints = 5.6692914962768555;       // 2 mm
constexpr double kLastJointExtension = 5.669291338582678;  // 2 mm
constexpr double kSuspendClearance = 283.4645690917969;    // 100 mm
constexpr const char* kCutOffsetTag = "TavoroTrevaniCutOffsetTag";

// Paths between two looks at the plot's Cancel: a milling pass of many parts
// spends seconds here.
constexpr size_t kPathsPerCancelCheck = 1024;

// The marks share the segment's corner byte. A joint's start is written as inside plus start
// (0x0C) and its end as inside plus end (0x14), so a test of the inside bit alone also finds both
// ends.
constexpr uint8_t kJointInside = 0x04;
constexpr uint8_t kJointStart = 0x08;
constexpr uint8_t kJointEnd = 0x10;

// Neither pointer is owned: the path lies on the work layer and the condition name is the caller's
// string, not a copy. Both must stay valid until MicroJointCut has written the record.
struct MicroJointRecord {
    AIArtHandle path = nullptr;
    int32_t sortIndex = 0;
    int32_t joint = 0;
    int32_t pass = 0;
    const char* conditionName = nullptr;
};

// Grows with each CreateMicroJointPath call and survives MicroJointCut, which sorts a copy.
// Without a clear in between, a second cut would write the same joints again.
std::vector<MicroJointRecord> sMicroJointData;
// In millimetres; InsertMicroJointSegment converts it to points before adding it to the joint
// length.
float sRouterToolWidth = 0;

template <class Suite>
const Suite& Need(const void* suite) {
    // The check has to come before the cast and dereference; QVException leaves the function, so
    // the accessors below can hand out references.
    if (suite == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const Suite*>(suite);
}
const AIRealMathSuite& Math() { return Need<AIRealMathSuite>(sAIRealMath); }
const AIRealBezierSuite& Bezier() { return Need<AIRealBezierSuite>(sAIRealBezier); }
const AITagSuite& Tags() { return Need<AITagSuite>(sAITag); }
const AITransformArtSuite& Transforms() { return Need<AITransformArtSuite>(sAITransformArt); }

// Gives a snapshot: later edits of the path do not show in it, so code that splits a path has to
// read the segments again before using an index.
std::vector<AIPathSegment> Segments(AIArtHandle path) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(path, &count));
    std::vector<AIPathSegment> s(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(path, 0, count, s.data()));
    return s;
}

// The index wraps, so every path is treated as closed: with 4 segments, k = 3 yields the curve
// from anchor 3 back to anchor 0. The list must not be empty, as the modulo would divide by zero.
AIRealBezier BezierOf(const std::vector<AIPathSegment>& s, size_t k) {
    const AIPathSegment& a = s[k];
    const AIPathSegment& b = s[(k + 1) % s.size()];
    return AIRealBezier{a.p, a.out, b.in, b.p};
}

// The paths below root, in the order of the deep walk.
std::vector<AIArtHandle> PathsIn(AIArtHandle root) {
    std::vector<AIArtHandle> paths;
    // The list is complete before it is returned, which lets RouterOffset dispose of paths while
    // it loops over the result; a live walk would lose its place.
    for (AIArtHandle art = root; art != nullptr;) {
        AIArtHandle next = nullptr;
        QVException(NextArtInGroup(root, art, &next));
        int16_t type = 0;
        QVException(sAIArt->GetArtType(art, &type));
        if (type == kPathArt) paths.push_back(art);
        art = next;
    }
    return paths;
}

// Looks at direct children only, unlike PathsIn, so it yields a compound path's own contours.
std::vector<AIArtHandle> ChildPaths(AIArtHandle parent) {
    std::vector<AIArtHandle> paths;
    AIArtHandle child = nullptr;
    QVException(sAIArt->GetArtFirstChild(parent, &child));
    while (child != nullptr) {
        int16_t type = 0;
        QVException(sAIArt->GetArtType(child, &type));
        if (type == kPathArt) paths.push_back(child);
        QVException(sAIArt->GetArtSibling(child, &child));
    }
    return paths;
}

// Any result other than kNoErr counts as untagged, a failed test included.
bool Tagged(AIArtHandle art) { return Tags().TestTag(art, kCutOffsetTag) == kNoErr; }

// The cutting depth of a pass as the Z rows count it (0 without a condition).
float JointDepth(const char* conditionName, int32_t pass) {
    if (conditionName == nullptr) return 0;
    float thickness = 0, z = -1;
    QVException(GetFloatConditionItemValue(conditionName, pass, 4, &thickness));
    QVException(GetFloatConditionItemValue(conditionName, pass, 7, &z));
    // A depth item of -1 counts as unset and gives 0. Otherwise, with thickness 5 and z 1 the
    // result is 4, while the ZRL3c dialect takes z itself, 1.
    if (z == -1) return 0;
    return IsGlobalValueZRL3c() ? z : thickness - z;
}

// Equal height is no lift: the comparison is strict. In ZRL3c the depth's sign is turned first, so
// depth -3 and height 2 compares 2 with 3 and fails, just as depth 3 does elsewhere. Queuing the
// joints and writing the raised Z both ask here, so that the two agree.
bool LiftsOverJoint(float height, float depth) { return IsGlobalValueZRL3c() ? height > -depth : height > depth; }

uint8_t MarkOf(AIArtHandle path, int16_t segment) {
    uint8_t mark = 0;
    QVException(GetMarkFromSegment(path, segment, &mark));
    return mark;
}

// Reads the segment first so that its anchor and handles survive, but replaces the whole corner
// byte. A caller that wants to keep other bits has to pass them in.
void PutMark(AIArtHandle path, int16_t segment, uint8_t mark) {
    AIPathSegment s{};
    QVException(sAIPath->GetPathSegments(path, segment, 1, &s));
    s.corner = mark;
    QVException(sAIPath->SetPathSegments(path, segment, 1, &s));
}

// A path the offset made, read once: its anchors, outline and anchor box.
struct NewPath {
    AIArtHandle art = nullptr;
    std::vector<AIPathSegment> segments;
    std::vector<AIRealPoint> outline;  // flattened on first use
    bool flattened = false;
    double left = 0, right = 0, bottom = 0, top = 0;

    static NewPath Of(AIArtHandle art) {
        NewPath p;
        p.art = art;
        p.segments = Segments(art);
        SegmentCount16(static_cast<int32_t>(p.segments.size()));
        // The box covers anchors, not the bulge of curves, which is enough because the searches
        // measure distances to anchors. A path without segments keeps a box of zeros.
        if (!p.segments.empty()) {
            p.left = p.right = p.segments[0].p.h;
            p.bottom = p.top = p.segments[0].p.v;
        }
        for (const AIPathSegment& s : p.segments) {
            p.left = std::min<double>(p.left, s.p.h), p.right = std::max<double>(p.right, s.p.h);
            p.bottom = std::min<double>(p.bottom, s.p.v), p.top = std::max<double>(p.top, s.p.v);
        }
        return p;
    }
    // The anchor nearest to point and its distance, as GetNearestSegmentNumber gives them.
    std::pair<int16_t, float> Nearest(const AIRealPoint& point) const {
        // The search starts from 10000, so a path without an anchor nearer than that yields index
        // 0 and distance 10000. The strict comparison below keeps the lower index when two anchors
        // are equally near.
        std::pair<int16_t, float> best{0, 10000.0f};
        for (size_t i = 0; i < segments.size(); ++i) {
            const float d = static_cast<float>(std::hypot(segments[i].p.h - point.h, segments[i].p.v - point.v));
            if (d < best.second) best = {static_cast<int16_t>(i), d};
        }
        return best;
    }
    // No anchor lies nearer to point than this.
    float LowerBound(const AIRealPoint& point) const {
        // Measures to the anchor box, 0 for a point within it. For a box from 0 to 10 on both axes
        // and the point (13, 14), the gaps are 3 and 4, the distance 5 and the result 4.995. The
        // small reduction keeps float rounding from lifting the bound above a real anchor
        // distance.
        const double dx = std::max({left - point.h, 0.0, point.h - right});
        const double dy = std::max({bottom - point.v, 0.0, point.v - top});
        return static_cast<float>(std::hypot(dx, dy)) * 0.999f;
    }
    bool Inside(const AIRealPoint& point) {
        // The flattened outline is kept for later tests. Nothing here notices a changed path, so
        // after an edit the object has to be replaced through Of, which starts unflattened.
        if (!flattened) {
            QVException(FlattenOutline(segments, outline));
            flattened = true;
        }
        return IsPointInsideOutline(outline, point) != 0;
    }
};

// The new paths by the grid cells their anchor boxes cover, so that a search
// for the nearest anchor visits the paths near the point first. A path whose
// box covers many cells (the merged outline of a row of parts) is listed in
// the cells its anchors lie in: a search meets it where its nearest anchor
// could be, not on every search.
class NearbyPaths {
  public:
    explicit NearbyPaths(const std::vector<NewPath>& paths) : seen_(paths.size(), 0) {
        // Without paths the cell list stays empty, and Around returns on that before it uses the
        // grid.
        if (paths.empty()) return;
        double left = paths[0].left, right = paths[0].right, bottom = paths[0].bottom, top = paths[0].top;
        for (const NewPath& p : paths) {
            left = std::min(left, p.left), right = std::max(right, p.right);
            bottom = std::min(bottom, p.bottom), top = std::max(top, p.top);
        }
        grid_ = GridCells(left, bottom, right, top, paths.size(), 1e-6);
        cells_.resize(grid_.Count());
        for (size_t i = 0; i < paths.size(); ++i) {
            const NewPath& p = paths[i];
            const int32_t x0 = grid_.Column(p.left), x1 = grid_.Column(p.right), y0 = grid_.Row(p.bottom),
                          y1 = grid_.Row(p.top);
            if (GridCells::Wide(x0, x1, y0, y1)) {
                std::vector<size_t> at;
                at.reserve(p.segments.size());
                for (const AIPathSegment& s : p.segments)
                    at.push_back(grid_.Index(grid_.Column(s.p.h), grid_.Row(s.p.v)));
                // Several anchors often share a cell; removing the duplicates lists the path once
                // per cell. Around would skip the repeats anyway, but would have to step over them
                // in each search.
                std::sort(at.begin(), at.end());
                at.erase(std::unique(at.begin(), at.end()), at.end());
                for (size_t cell : at) cells_[cell].push_back(static_cast<int32_t>(i));
                continue;
            }
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) cells_[grid_.Index(x, y)].push_back(static_cast<int32_t>(i));
        }
    }

    // Calls visit for every path, each once, ring by ring of cells around
    // point, while keepGoing(distance) holds for the distance below which
    // every path not yet visited lies farther away.
    template <class Visit, class KeepGoing>
    void Around(const AIRealPoint& point, Visit visit, KeepGoing keepGoing) {
        if (cells_.empty()) return;
        // A new stamp makes all entries of seen_ stale at once, with no clearing between searches.
        // The entries begin at 0 and the first search uses 1, so no path starts out as visited.
        ++stamp_;
        auto once = [&](int32_t i) {
            if (seen_[static_cast<size_t>(i)] == stamp_) return;
            seen_[static_cast<size_t>(i)] = stamp_;
            visit(i);
        };
        const int32_t cx = grid_.Column(point.h), cy = grid_.Row(point.v);
        const int32_t across = grid_.Across(), up = grid_.Up();
        // The largest ring needed to reach the farthest side of the grid. With 5 by 3 cells and
        // the centre at column 1, row 1, it is max(1, 3, 1, 1) = 3.
        const int32_t last = std::max({cx, across - 1 - cx, cy, up - 1 - cy});
        for (int32_t r = 0; r <= last; ++r) {
            for (int32_t y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= up) continue;
                const bool edge = y == cy - r || y == cy + r;
                // Visits only the rim of the square: its top and bottom rows cell by cell, the
                // rows between at their two ends. For r = 2 that is 2 * 5 + 3 * 2 = 16 cells; the
                // inner 9 were covered by smaller rings.
                for (int32_t x = cx - r; x <= cx + r; x += edge ? 1 : 2 * r) {
                    if (x >= 0 && x < across)
                        for (int32_t i : cells_[grid_.Index(x, y)]) once(i);
                    if (r == 0) break;
                }
            }
            // After ring r, an unvisited cell is separated from the point by at least r whole
            // cells. With a cell side of 10 and r = 2, whatever is left lies at least 20 away;
            // after ring 0 nothing can be ruled out yet.
            if (!keepGoing(static_cast<float>(static_cast<double>(r) * grid_.Cell()))) return;
        }
    }

  private:
    GridCells grid_;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

// Among the paths whose inside test of point differs from flag, the one with
// the nearest anchor; the earlier path on equal distance (-1: none). Paths
// are visited near the point first, so that the costly inside test runs only
// on paths that could still be chosen; the choice is the one a scan in order
// would make.
int32_t NearestOnItsSide(std::vector<NewPath>& paths, NearbyPaths& nearby, const AIRealPoint& point, bool flag) {
    int32_t chosen = -1;
    float best = 0;
    nearby.Around(
        point,
        [&](int32_t i) {
            NewPath& path = paths[static_cast<size_t>(i)];
            // Cheapest test first: the box bound, then the anchor distance, then the inside test.
            // A bound equal to the best distance still passes, because the path could tie and win
            // by its lower index.
            if (chosen >= 0 && path.LowerBound(point) > best) return;
            const float d = path.Nearest(point).second;
            // Paths arrive in ring order, not list order, so a tie needs the explicit index test.
            // If path 7 is chosen at distance 2.5 and path 3 turns up at 2.5 too, path 3 replaces
            // it.
            if (chosen >= 0 && !(d < best || (d == best && i < chosen))) return;
            if (path.Inside(point) == flag) return;
            chosen = i;
            best = d;
        },
        // LowerBound's margin: a path that could still tie is never left out.
        [&](float distance) { return chosen < 0 || !(distance * 0.999f > best); });
    return chosen;
}

// The offset of many parts runs between the collection's window and the
// sort's: it shows its own steps, `done` of `total`, with the Cancel.
void StopWhenCancelled(size_t done, size_t total) {
    // The first check falls on step 1023, then 2047 and so on, so a short run neither touches the
    // progress window nor looks at Cancel. A cancel leaves through QVException and ends the
    // caller's whole guarded body.
    if (done % kPathsPerCancelCheck != kPathsPerCancelCheck - 1) return;
    PlotProgressText("<kDataAnalyzeProgressMsg>", 0, nullptr);
    PlotProgressUpdate(static_cast<int32_t>(std::min<size_t>(done, INT32_MAX)),
                       static_cast<int32_t>(std::min<size_t>(total, INT32_MAX)));
    if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
}

// The curve is transformed before it is measured, because lengths taken in the artwork would be
// wrong under a scale. Only the local copy changes, not the path.
float SegmentLength(const std::vector<AIPathSegment>& s, size_t k, const AIRealMatrix& matrix) {
    AIRealBezier b = BezierOf(s, k);
    Bezier().BezierTransform(&b, &matrix);
    return static_cast<float>(Bezier().BezierLength(&b, 0.01));
}

}  // namespace

void SetRouterToolWidth(float width) { sRouterToolWidth = width; }
float GetRouterToolWidth() { return sRouterToolWidth; }

// The offset is in millimetres and applies to the compound path that is the group's first child;
// any other content returns success unchanged. The originals are tagged, the compound is brought
// to equal scale and offset, its contours' starts are noted, and it is disposed of. The new paths
// then take over the nearest starts and are scaled back. With selectOnly the work stops after
// selection and the turn control, and no path is offset.
int32_t RouterOffset(AIArtHandle group, const AIRealMatrix* matrix, float offset, bool reverse, bool selectOnly) {
    return QVGuard([&] {
        AIArtHandle compound = nullptr;
        QVException(sAIArt->GetArtFirstChild(group, &compound));
        if (compound == nullptr) return;
        int16_t type = 0;
        QVException(sAIArt->GetArtType(compound, &type));
        if (type != kCompoundPathArt) return;

        if (selectOnly) {
            QVException(DeselectAll());
            QVException(SetDeepAttr(compound, kArtSelected, 1));
            // Mirroring swaps the turning sense of a contour, so the flag is the opposite one when
            // the mirror setting is on.
            QVException(InsideOutsideTurnControl(g->Mirror ? reverse : !reverse));
            return;
        }
        // Offset in a space of equal scale on both axes, so the distance is
        // the same across and along the sheet.
        AIReal sx = 1, sy = 1;
        Math().AIRealMatrixGetScale(matrix, &sx, &sy);
        // Dividing by the larger scale leaves that axis alone and shrinks the other. With scales 2
        // and 1, m is 2 and the artwork is scaled by 1 and 0.5. An offset of 1 mm is then 2.835 /
        // 2 = 1.417 points here, which the plot matrix brings back to 2.835.
        const float m = static_cast<float>(std::max(sx, sy));
        AIRealMatrix scale{};
        Math().AIRealMatrixSetScale(&scale, sx / m, sy / m);
        const float sign = reverse ? -1.0f : 1.0f;

        // The tag has to be set before the offset runs: afterwards, its absence is what tells a
        // path the host made from one that was there before.
        for (AIArtHandle path : PathsIn(group)) QVException(Tags().SetTag(path, kCutOffsetTag, "string", ""));
        const std::vector<AIArtHandle> contours = ChildPaths(compound);
        for (AIArtHandle path : contours) QVException(Transforms().TransformArt(path, &scale, 1, kTransformObjects));
        // The host's offset of many parts takes a while before the first step shows.
        if (contours.size() >= kPathsPerCancelCheck) PlotProgressText("<kDataAnalyzeProgressMsg>", 0, nullptr);

        QVException(DeselectAll());
        QVException(SetDeepAttr(compound, kArtSelected, 1));
        QVException(
            PathOffsetAction("<kRoundJoinType>", static_cast<float>(sign * offset * kPointsPerMillimetre / m), 4.0f));
        const float w = sign * offset;

        struct StartInfo {
            AIRealPoint point;
            bool clockwise;
        };
        std::vector<StartInfo> starts;
        // Read after the scaling and before the compound goes, so the old starts lie in the same
        // space as the new paths. The stored flag is the inside result to reject. With w positive,
        // a clockwise contour stores false and needs a new path around its old start; a
        // counter-clockwise one stores true and needs a path that leaves the start outside.
        for (AIArtHandle path : ChildPaths(compound)) {
            AIPathSegment first{};
            QVException(sAIPath->GetPathSegments(path, 0, 1, &first));
            const bool clockwise = IsClockwisePath(path) != 0;
            starts.push_back({first.p, w < 0 ? clockwise : !clockwise});
        }
        QVException(sAIArt->DisposeArt(compound));

        // Each old start goes to the nearest anchor of a new path on its side.
        std::vector<NewPath> made;
        for (AIArtHandle path : PathsIn(group))
            if (!Tagged(path)) made.push_back(NewPath::Of(path));
        // Built once for all starts. Turning a path to a new start renumbers its anchors without
        // moving them, so the cells and the indexes into made stay right.
        NearbyPaths nearby(made);
        const std::vector<AIArtHandle> paths = PathsIn(group);
        const size_t steps = starts.size() + paths.size();
        // Runs backwards so that the earliest contour has the last word when two starts choose the
        // same new path.
        for (auto e = starts.rbegin(); e != starts.rend(); ++e) {
            StopWhenCancelled(static_cast<size_t>(e - starts.rbegin()), steps);
            const int32_t chosen = NearestOnItsSide(made, nearby, e->point, e->clockwise);
            if (chosen >= 0) {
                NewPath& path = made[static_cast<size_t>(chosen)];
                QVException(RotateStartSegment(path.art, path.Nearest(e->point).first));
                path = NewPath::Of(path.art);  // renumbered from its new start
            }
        }

        AIRealMatrix inverse{};
        if (MatrixInvert(scale, inverse) != 0) QVException(kMatrixNotInvertibleErr);
        size_t done = 0;
        for (AIArtHandle path : paths) {
            StopWhenCancelled(starts.size() + done++, steps);
            // Paths still tagged here were in the group outside the compound. They were neither
            // scaled nor offset, so they lose only the tag and skip the inverse transform.
            if (Tagged(path)) {
                QVException(Tags().RemoveTag(path, kCutOffsetTag));
                continue;
            }
            float area = 0;
            QVException(GetPathArea(path, &area));
            // Drops slivers the offset leaves behind. The area is measured before scaling back, so
            // the limit of 1 holds in the equal-scale space.
            if (std::fabs(area) < 1.0f) {
                QVException(sAIArt->DisposeArt(path));
                continue;
            }
            QVException(Transforms().TransformArt(path, &inverse, 1, kTransformObjects));
            if (!reverse) QVException(ReverseClosedPath(path));
        }
    });
}

int32_t CreateRepeatOffsetPath(AIArtHandle path, const AIRealMatrix* matrix, int32_t conditionIndex, int32_t pass,
                               std::vector<AIArtHandle>& pieces, uint8_t* offsetDone) {
    *offsetDone = 0;
    return QVGuard([&] {
        AIArtHandle group = nullptr;
        QVException(CreateWorkGroupOnWorkLayer(&group));
        QVException(CopyPathIntoWorkGroup(group, path));
        const int16_t type = GetCutConditionType();
        float first = -1, width = -1;
        QVException(GetFloatConditionItemValue(type, conditionIndex, 0, 9, &first));
        float difference = 0;
        // A first width of -1 means none is given, and the piece is then a plain copy. Otherwise
        // only the difference to pass 0 counts, half of it on each side: widths 3 and 4 give an
        // offset of 0.5, and pass 0 itself gives none. Results are appended to pieces, so a caller
        // wanting this path's alone must pass an empty list.
        if (first != -1) {
            QVException(GetFloatConditionItemValue(type, conditionIndex, pass, 9, &width));
            difference = width - first;
        }
        if (difference != 0) {
            QVException(RouterOffset(group, matrix, difference * 0.5f, IsClockwisePathMirrorCare(path) != 0, false));
            *offsetDone = 1;
        }
        for (AIArtHandle piece : PathsIn(group)) pieces.push_back(piece);
    });
}

int32_t CalcMillingStartPosition(AIArtHandle path, const AIRealMatrix* matrix, AIPathSegment* segment) {
    return QVGuard([&] {
        const std::vector<AIPathSegment> s = Segments(path);
        if (s.empty()) QVException(kBadParameterErr);
        const size_t n = s.size();
        AIRealMatrix inverse{};
        if (MatrixInvert(*matrix, inverse) != 0) QVException(kMatrixNotInvertibleErr);
        AIReal ix = 1, iy = 1;
        Math().AIRealMatrixGetScale(&inverse, &ix, &iy);
        // Turns the lead-in distance on the plot into artwork units with the horizontal scale
        // alone.
        const double d = kLeadInPoints * std::fabs(ix);

        const AIRealPoint S = s[0].p;
        auto equal = [](const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; };
        AIRealPoint A{}, B{};
        AIRealBezier b = BezierOf(s, 0);
        // A point a tenth along the curve gives the leaving direction even where a handle sits on
        // the anchor. If it coincides with S, the segment has no extent there and the next one is
        // tried; B does the same backwards from the last segment.
        Bezier().BezierEvaluate(&b, 0.1, &A);
        for (size_t k = 1; equal(A, S) && k < n; ++k) {
            b = BezierOf(s, k);
            Bezier().BezierEvaluate(&b, 0.1, &A);
        }
        b = BezierOf(s, n - 1);
        Bezier().BezierEvaluate(&b, 0.9, &B);
        for (size_t k = 1; equal(B, S) && k < n; ++k) {
            b = BezierOf(s, n - 1 - k);
            Bezier().BezierEvaluate(&b, 0.9, &B);
        }
        // The point d from S on the bisector of the corner at S.
        double theta = CalcAngleOfThreePoints(B, S, A) / 2;
        // Keeps the turn from B in one direction. An angle of -90 degrees halves to -45 and
        // becomes 135, which is half of 270, so the point falls on the same side of the path at
        // convex and concave corners.
        if (theta < 0) theta += 3.1415927;
        const double bx = B.h - S.h, by = B.v - S.v;
        const float dx = static_cast<float>(bx * std::cos(theta) - by * std::sin(theta));
        const float dy = static_cast<float>(bx * std::sin(theta) + by * std::cos(theta));
        // The rotated vector is still as long as B is from S; this factor brings it to length d.
        const float f = static_cast<float>(d / std::sqrt(bx * bx + by * by));
        const AIRealPoint P{S.h + dx * f, S.v + dy * f};
        *segment = AIPathSegment{P, P, P, 1};

        uint8_t inside = 0;
        QVException(JudgeInsidePoint(path, P, &inside));
        // The point stands only inside a clockwise path or outside a counter-clockwise one.
        // Otherwise the returned segment is S itself, and the lead-in has no length.
        const bool clockwise = IsClockwisePathMirrorCare(path) != 0;
        // On the material's side the lead-in would cut into the part.
        if ((clockwise && !inside) || (!clockwise && inside)) *segment = AIPathSegment{S, S, S, 1};
    });
}

int32_t InsertMillingStartPosition(AIArtHandle path, const AIRealMatrix* matrix) {
    return QVGuard([&] {
        AIPathSegment s0{};
        QVException(sAIPath->GetPathSegments(path, 0, 1, &s0));
        // The old incoming handle is saved before it is flattened, since the closing curve still
        // needs it. Flattening makes the run from the lead point to the start straight. A path S0
        // S1 S2 becomes S', L, S0, S1, S2 by the insertion and L, S0, S1, S2, S' by the rotation:
        // in from L, once round, and back to the start on the old curve.
        const AIRealPoint oldIn = s0.in;
        s0.in = s0.p;
        QVException(sAIPath->SetPathSegments(path, 0, 1, &s0));
        AIPathSegment lead{};
        QVException(CalcMillingStartPosition(path, matrix, &lead));
        const AIPathSegment inserted[2] = {AIPathSegment{s0.p, oldIn, s0.p, s0.corner}, lead};
        QVException(sAIPath->InsertPathSegments(path, 0, 2, inserted));
        QVException(RotateStartSegment(path, 1));
    });
}

int32_t InsertMicroJointSegment(AIArtHandle path, const AIRealMatrix* matrix) {
    return QVGuard([&] {
        const int32_t joints = g->MicroJointNumber;
        const float J = static_cast<float>(g->MicroJointLength * kPointsPerMillimetre);
        const float W = static_cast<float>(sRouterToolWidth * kPointsPerMillimetre);
        std::vector<AIPathSegment> s = Segments(path);
        if (s.empty()) return;
        float total = 0;
        // The total is measured on the plot, in the same units as J and W. It is taken once,
        // before any split, so all joints are placed by the same length.
        for (size_t k = 0; k < s.size(); ++k) total += SegmentLength(s, k, *matrix);

        for (int32_t k = 0; k < joints; ++k) {
            // The bit's own width eats into the bridge: the joint is lifted
            // over J + W so that J of material stays.
            float start = static_cast<float>(k + 1) * total / static_cast<float>(joints) - J - W;
            float length = J + W;
            // Each joint ends where its equal share of the path ends. For a length of 400, 4
            // joints and J + W = 10, they start at 90, 190, 290 and 390. The option moves only the
            // last start back, to 384.33, and lengthens that joint to 15.67, so its end stays at
            // 400.
            if (k == joints - 1 && g->OffsetJointLength) {
                start -= static_cast<float>(kLastJointExtension);
                length += static_cast<float>(kLastJointExtension);
            }
            bool inside = false, done = false;
            float rest = start, left = 0;
            for (size_t seg = 0; seg < s.size() && !done; ++seg) {
                const float l = SegmentLength(s, seg, *matrix);
                const int16_t n = static_cast<int16_t>(seg);
                if (!inside) {
                    rest -= l;
                    // A negative rest means the start lies in this segment, l + rest from its
                    // beginning. For start 90 and segments of 60 and 50, rest goes to 30, then
                    // -20, and the split falls 30 into the second segment.
                    if (rest < 0) {
                        AIRealBezier b = BezierOf(s, seg);
                        Bezier().BezierTransform(&b, matrix);
                        QVException(CreateJointSegment(path, *matrix, n, b, l + rest));
                        PutMark(path, static_cast<int16_t>(n + 1), kJointInside | kJointStart);
                        // The split added an anchor, so the old list no longer matches the path.
                        // After the reread, the next round begins exactly at the new start anchor.
                        s = Segments(path);
                        left = length;
                        inside = true;
                    }
                } else {
                    const float after = left - l;
                    if (after >= 0) {
                        // The whole segment lies within the joint. The first one handled here
                        // begins at the start anchor, whose start bit has to survive this mark.
                        QVException(SetMarkToSegment(path, n, kJointInside));
                        left = after;
                    } else {
                        AIRealBezier b = BezierOf(s, seg);
                        Bezier().BezierTransform(&b, matrix);
                        QVException(CreateJointSegment(path, *matrix, n, b, left));
                        QVException(SetMarkToSegment(path, static_cast<int16_t>(n + 1), kJointInside | kJointEnd));
                        QVException(SetMarkToSegment(path, n, kJointInside));
                        s = Segments(path);
                        done = true;
                    }
                }
            }
            // The last joint reaches the end of the path, where no segment is left to split. Its
            // end therefore goes on anchor 0, which closes the path.
            if (inside && !done) QVException(SetMarkToSegment(path, 0, kJointInside | kJointEnd));
            s = Segments(path);
        }

        // Overlapping or touching joints become one.
        const int16_t count = SegmentCount16(static_cast<int32_t>(s.size()));
        bool open = false;
        for (int16_t i = 0; i < count; ++i) {
            uint8_t mark = MarkOf(path, i);
            if (!open) {
                if (mark & kJointStart) open = true;
                continue;
            }
            // For marks start A, start B, end C, end D: B loses its start, C loses its end because
            // D follows inside without a start, and D closes one joint from A to D. The assignment
            // to mark matters, as a later PutMark for the same anchor would otherwise bring the
            // start bit back.
            if (mark & kJointStart) PutMark(path, i, mark = static_cast<uint8_t>(mark & ~kJointStart));
            if (mark & kJointEnd) {
                const uint8_t next = MarkOf(path, NextSegmentNumber(i, count));
                if ((next & kJointInside) && !(next & kJointStart))
                    PutMark(path, i, static_cast<uint8_t>(mark & ~kJointEnd));
                else open = false;
            }
        }
    });
}

int32_t CreateMicroJointPath(const char* conditionName, int32_t pass, AIArtHandle path, const AIRealMatrix*,
                             bool reverse, int32_t sortIndex) {
    return QVGuard([&] {
        // Without a real lift there is nothing to bridge, so no pieces are made and the queue
        // stays as it is.
        if (!LiftsOverJoint(g->MicroJointHeight, JointDepth(conditionName, pass))) return;
        const std::vector<AIPathSegment> s = Segments(path);
        const int16_t count = SegmentCount16(static_cast<int32_t>(s.size()));
        AIArtHandle piece = nullptr;
        int32_t pieceLength = 0;
        int32_t joint = 0;
        int16_t k = 0;
        // Makes one visit more than there are anchors, so that anchor 0 comes round again. With 8
        // anchors and a joint from 7 to 0, the start is met on the eighth visit and the end on the
        // ninth.
        for (int32_t visit = 0; visit <= count && count > 0; ++visit, k = NextSegmentNumber(k, count)) {
            const AIPathSegment& seg = s[static_cast<size_t>(k)];
            if (piece == nullptr) {
                if (!(seg.corner & kJointStart)) continue;
                QVException(CreateWorkPathOnWorkLayer(&piece));
                QVException(sAIPath->InsertPathSegments(piece, 0, 1, &seg));
                pieceLength = 1;
                continue;
            }
            if (!(seg.corner & kJointInside)) continue;
            QVException(sAIPath->InsertPathSegments(piece, pieceLength++, 1, &seg));
            if (seg.corner & kJointEnd) {
                if (reverse) QVException(sAIPath->ReversePathSegments(piece));
                // Queued only once the end mark is met. Joint numbers start at 0 in each call, so
                // the same joint gets the same number in each pass as long as the marks agree,
                // which the sort in MicroJointCut builds on.
                sMicroJointData.push_back({piece, sortIndex, joint++, pass, conditionName});
                piece = nullptr;
            }
        }
    });
}

int32_t MicroJointCut(const AIRealMatrix* matrix, const AIRealPoint& origin) {
    return QVGuard([&] {
        // With nothing queued, not even the move and the pause are written.
        if (sMicroJointData.empty()) return;
        if (g->MicroJointSuspend) {
            // Out of the way of the sheet before the pause, so the user can reach it.
            const float y = static_cast<float>(g->ObjectVOrigin + origin.v + gPlotJob.ObjectHeight + kSuspendClearance);
            QVException(WriteCommand(4, static_cast<double>(ConvPlotUnit(y)), static_cast<double>(ConvPlotUnit(0))));
            QVException(WriteCommand(63));
        }
        // By path, then joint, then pass; kept as a tuple so that no count of
        // records can overflow a packed key.
        std::vector<MicroJointRecord> order = sMicroJointData;
        // One joint is finished through all its passes before the next begins: (path 0, joint 0,
        // pass 0), then (0, 0, 1), then (0, 1, 0).
        std::stable_sort(order.begin(), order.end(), [](const MicroJointRecord& a, const MicroJointRecord& b) {
            return std::tie(a.sortIndex, a.joint, a.pass) < std::tie(b.sortIndex, b.joint, b.pass);
        });
        for (const MicroJointRecord& r : order) {
            QVException(WriteCommand(31));
            std::string condition;
            QVException(MakeCutConditionCommand(r.conditionName, r.pass, condition));
            QVException(WritePlotData(condition.data(), static_cast<int64_t>(condition.size())));
            const std::vector<AIPathSegment> s = Segments(r.path);
            uint8_t first = 1;
            // A piece is open, so its pairs stop at the last anchor instead of wrapping: 4 anchors
            // give 3 curves. The flag is set anew for each record and shared by its pairs, so only
            // the first pair starts out with it set.
            for (size_t j = 0; j + 1 < s.size(); ++j) {
                const AIPathSegment pair[2] = {s[j], s[j + 1]};
                QVException(ApproximationAndPlot(pair, matrix, &first, 4));
            }
        }
    });
}

int32_t MakeMicroJointZCommand(const char* conditionName, int32_t pass, bool up) {
    return QVGuard([&] {
        const float depth = JointDepth(conditionName, pass);
        const float height = g->MicroJointHeight;
        if (up) {
            // The height is sent in tenths, 2.5 as 25, and only when it really lifts, by the same
            // test that decided whether joints were queued.
            if (!LiftsOverJoint(height, depth)) return;
            QVException(WriteCommand(53, static_cast<int>(static_cast<int16_t>(height * 10))));
            // The lift changed the head's Z: the next condition is written whole.
            ClearCurrentCutCondition();
            return;
        }
        int16_t v = static_cast<int16_t>(depth * 10);
        // The ZRL3c depth is the z item with its own sign, so it is turned here: -4 becomes -40
        // and is sent as 40. Going down has no lift test and writes its row in every case.
        if (IsGlobalValueZRL3c()) v = static_cast<int16_t>(-v);
        QVException(WriteCommand(53, static_cast<int>(v)));
    });
}

// Drops the records only; the paths they point to stay on the work layer.
void ClearMicroJointData() { sMicroJointData.clear(); }

bool IsUpcut(const char* conditionName, int32_t pass) {
    // Other models and a missing condition count as up-cut. There is no QVGuard here, so a failed
    // read leaves as an exception and the caller has to be inside a guard.
    if (!IsModelMiling() || conditionName == nullptr) return true;
    const int16_t type = GetCutConditionType();
    char text[64] = {};
    QVException(
        GetCharConditionItemValue(type, GetIndexFromCutConditionName(type, conditionName), pass, 5, text, sizeof text));
    // The file keeps the popup's entry (up-cut first) or its index.
    int16_t direction = 0;
    // A number is taken as the index, so 0 is up-cut and any other value is not. Text that is no
    // number means down-cut only if it equals the down-cut entry; anything else counts as up-cut.
    if (!ParseConditionShort(text, &direction)) direction = std::strcmp(text, "<kMediaDownCutText>") == 0 ? 1 : 0;
    return direction == 0;
}
