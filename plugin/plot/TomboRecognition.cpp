// Registration marks found in the collected artwork by their spot colours
// (or the older art tags), the way the plot job needs them.
#include "plot/TomboRecognition.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/MarkSuites.h"
#include "plot/TomboTags.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"
#include "toolkit/CautionDialogs.h"
#include "core/Preferences.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "plot/SpoolFile.h"
#include "plot/PlotDialogState.h"

#include <AIPathStyle.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

// State shared by the searches below. Besides the rectangle and size they hand back, they write
// the shape code, the designated-layer origin, the counts and the separation areas here, so a
// probe that runs a search only to see whether it succeeds has to save and restore this.
TomboRecognitionState gTomboRecog;

namespace {

// Every path record of the table the plot dialog shows, in table order.
void ForEachTablePath(const std::function<void(const PathTableFormat&)>& visit) {
    // With neither list active nothing is visited, and a search over the table then ends as if the
    // artwork held no marks.
    if (IsGlobalValueLayerList()) {
        for (int16_t i = 0; i < g->LayerTableCount; ++i)
            for (int32_t j = 0; j < g->LayerTable[i].pathCount; ++j) visit(g->LayerTable[i].paths[j]);
    } else if (IsGlobalValueColorList()) {
        for (int16_t i = 0; i < g->ColorTableCount; ++i)
            for (int32_t j = 0; j < g->ColorTable[i].pathCount; ++j) visit(g->ColorTable[i].paths[j]);
    }
}

// Walks the layer table whichever list the dialog shows, for searches that must not depend on the
// dialog's choice.
void ForEachLayerPath(const std::function<void(const PathTableFormat&)>& visit) {
    for (int16_t i = 0; i < g->LayerTableCount; ++i)
        for (int32_t j = 0; j < g->LayerTable[i].pathCount; ++j) visit(g->LayerTable[i].paths[j]);
}

int32_t WidthInMm(AIArtHandle art) {
    AIRealRect b{};
    marks::Check(marks::Art().GetArtBounds(art, &b));
    // Rounds to the nearest whole millimetre by adding 0.5 and cutting off: 9.6 mm becomes 10.1
    // and gives 10. Only the width is measured.
    return static_cast<int32_t>((b.right - b.left) * kMillimetresPerPoint + 0.5);
}

// A full search into scratch results: whether any piece of kind is there.
bool Found(const char* kind) {
    // The search writes the shape code and the mid-mark fields even when it fails, so the whole
    // state is put back afterwards.
    const TomboRecognitionState saved = gTomboRecog;
    AIRealRect r{};
    int32_t size = 0;
    const int32_t e = GetTomboBoundsAndSizeByTagName(&r, &size, kind);
    gTomboRecog = saved;
    // Any other error still counts as found, so five marks on a model that takes four give true.
    // One to three pieces give false, because the search reports fewer than four as not found.
    return e != kQVTomboNotFoundErr;
}

bool IsTomboSquareShape() { return Found(kSquareTomboTag) || Found(kCircleTomboTag); }

bool IsTomboFreeRMShape() {
    const TomboRecognitionState saved = gTomboRecog;
    // The free-mark search also writes these two fields outside gTomboRecog, so they need their
    // own copies.
    const bool found = g->FreeRM.FreeTomboFound;
    const int32_t count = g->FreeRM.FreeTomboCount;
    AIRealRect r{};
    int32_t size = 0;
    const int32_t e = GetFreeTomboBoundsAndSizeByTagName(&r, &size);
    gTomboRecog = saved;
    g->FreeRM.FreeTomboFound = found;
    g->FreeRM.FreeTomboCount = count;
    // Free marks without an origin mark fail with another code and so still count as present; the
    // real search then reports the precise error.
    return e != kQVTomboNotFoundErr;
}

AIRealRect Bounds(AIArtHandle art) {
    AIRealRect b{};
    marks::Check(marks::Art().GetArtBounds(art, &b));
    return b;
}

// Pieces drawn as the mark of a free-origin point are square; anything else
// with that colour is not a mark.
bool SquareBounds(AIArtHandle art) {
    // Both sides are narrowed to float first, so differences below float precision vanish; beyond
    // that the match is exact.
    const AIRealRect b = Bounds(art);
    return static_cast<float>(b.right - b.left) == static_cast<float>(b.top - b.bottom);
}

// The registration colour of the document: the custom colour every
// separation prints, which the host's trim marks are stroked with.
#define kRegistrationColorName "[Registration]"

// The kind test must hold before the custom-colour handle is read from the colour, which
// IsTrimMark does right after this.
bool StrokeOnly(const AIPathStyle& s) { return s.strokePaint && !s.fillPaint && s.stroke.color.kind == kCustomColor; }

bool IsRegistrationColor(AICustomColorHandle c) {
    char name[256] = {};
    return c != nullptr && marks::Colors().GetCustomColorName(c, name, sizeof name) == kNoErr &&
           std::strcmp(name, kRegistrationColorName) == 0;
}

// A trim-mark stroke: open, 2 or 3 straight segments.
bool TrimStroke(AIArtHandle art, std::vector<AIPathSegment>& s) {
    // This is asked about arbitrary neighbouring art, so a failing suite call means "not a trim
    // stroke" and is not raised as an error.
    AIBoolean closed = false;
    if (marks::Path().GetPathClosed(art, &closed) != kNoErr || closed) return false;
    int32_t n = 0;
    if (marks::Path().GetPathSegmentCount(art, &n) != kNoErr || (n != 2 && n != 3)) return false;
    s.resize(static_cast<size_t>(n));
    if (marks::Path().GetPathSegments(art, 0, n, s.data()) != kNoErr) return false;
    // A segment is straight when both control handles lie on its anchor. The loop variable g is a
    // segment here and hides the global g.
    for (const AIPathSegment& g : s)
        if (g.p.h != g.in.h || g.p.v != g.in.v || g.p.h != g.out.h || g.p.v != g.out.v) return false;
    return true;
}

// Edges that merely touch count as overlapping: a box ending at x = 10 overlaps one starting at x
// = 10.
bool Overlap(const AIRealRect& a, const AIRealRect& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The two strokes of one corner are neighbours: the pairing is carried from
// one call to the next.
AIArtHandle sTrimPartner = nullptr;
// Set when a pair is accepted and cleared when its partner comes by. While it is set, a call with
// sTrimPartner as the art returns true without producing a point.
bool sTrimFirstMark = false;

// Whether the last GetTomboBoundsAndSize got its rectangle from trim marks; read through
// IsTrimMarkResult.
bool sIsTrimMark = false;

// Collects the corner point of each trim-mark pair and needs exactly four of them. The rectangle
// is their extent, with top the larger value. Points (0,100), (0,0), (50,100) and (50,0) give left
// 0, top 100, right 50, bottom 0.
int32_t GetTrimMarkBounds(AIRealRect* rect) {
    return QVGuard([&] {
        // The pairing outlives a search, so it is cleared here; a leftover partner would otherwise
        // be taken for the second stroke of a pair in this run.
        sTrimFirstMark = false;
        sTrimPartner = nullptr;
        AIRealPoint points[4] = {};
        int n = 0;
        ForEachTablePath([&](const PathTableFormat& p) {
            AIRealPoint point{};
            bool produced = false;
            // The second stroke of a pair is recognised too but produces no point, so each corner
            // is counted once.
            if (!IsTrimMark(p.art, &point, &produced, 0) || !produced) return;
            // Checked before the store, since the array holds four points.
            if (n == 4) QVException(kQVTooManyTomboErr);
            points[n++] = point;
        });
        if (n < 4) QVException(kQVTomboNotFoundErr);
        AIRealRect r{points[0].h, points[0].v, points[0].h, points[0].v};
        for (const AIRealPoint& q : points) {
            r.left = std::min(r.left, q.h), r.right = std::max(r.right, q.h);
            r.top = std::max(r.top, q.v), r.bottom = std::min(r.bottom, q.v);
        }
        // Each point must lie exactly on a corner of the extent. With (50,1) in place of (50,0) in
        // the example, 1 is neither top nor bottom and the search fails.
        for (const AIRealPoint& q : points)
            if ((q.h != r.left && q.h != r.right) || (q.v != r.top && q.v != r.bottom))
                QVException(kQVTomboNotFoundErr);
        *rect = r;
    });
}

// The distance used to find the designated-layer mark nearest the origin.
double Distance(float x, float y, const AIRealPoint& corner) { return std::hypot(x - corner.h, y - corner.v); }

// Every enclosing art up to the layer must be a group.
bool OnlyInGroups(AIArtHandle art) {
    AIArtHandle parent = nullptr;
    // Climbs until there is no parent left. A mark inside a compound path is refused here, as that
    // parent is not a group.
    for (marks::Check(marks::Art().GetArtParent(art, &parent)); parent != nullptr;
         marks::Check(marks::Art().GetArtParent(parent, &parent))) {
        int16_t type = 0;
        marks::Check(marks::Art().GetArtType(parent, &type));
        if (type != kGroupArt) return false;
    }
    return true;
}

// A filled, closed path made only of curves.
bool RoundShape(AIArtHandle art) {
    AIBoolean closed = false;
    marks::Check(marks::Path().GetPathClosed(art, &closed));
    if (!closed || !OnlyInGroups(art)) return false;
    AIPathStyle style{};
    marks::Check(marks::Styles().GetPathStyle(art, &style));
    if (!style.fillPaint) return false;
    int32_t n = 0;
    marks::Check(marks::Path().GetPathSegmentCount(art, &n));
    if (n < 2) return false;
    std::vector<AIPathSegment> s(static_cast<size_t>(n));
    marks::Check(marks::Path().GetPathSegments(art, 0, n, s.data()));
    for (int32_t i = 0; i < n; ++i) {
        const AIPathSegment& a = s[static_cast<size_t>(i)];
        // The modulo brings in the closing segment: with four points the last round tests point 3
        // back to point 0.
        const AIPathSegment& b = s[static_cast<size_t>((i + 1) % n)];
        const AIRealBezier bezier{a.p, a.out, b.in, b.p};
        // One straight side is enough to refuse the path. Nothing here tests that the curves form
        // a circle; the caller compares width and height for that.
        if (IsStraightLine(bezier)) return false;
    }
    return true;
}

// Titles must match exactly, and each layer of that name is visited. Callers deal with duplicates
// themselves: the bounds search refuses them, the point array uses the first.
template <class Visit>
void ForEachDesignatedLayer(Visit visit) {
    for (int16_t i = 0; i < g->LayerTableCount; ++i)
        if (std::strcmp(g->LayerTable[i].title, g->DesignatedLayerName) == 0) visit(g->LayerTable[i]);
}

// Circles are tried only when the squares are not found. Any other failure, such as too many
// squares, is returned as it is and not hidden by a circle search.
int32_t SquareOrCircle(AIRealRect* rect, int32_t* size) {
    const int32_t e = GetTomboBoundsAndSizeByTagName(rect, size, kSquareTomboTag);
    return e == kQVTomboNotFoundErr ? GetTomboBoundsAndSizeByTagName(rect, size, kCircleTomboTag) : e;
}

// The tag value of a pattern-ID line, read whole.
bool PatternTag(AIArtHandle art, std::string& value) {
    if (sAITag == nullptr || marks::Tags().TestTag(art, kTomboIDTag) != kNoErr) return false;
    value.assign(64, '\0');
    SPErr e = marks::Tags().GetTag(art, kTomboIDTag, value.data(), value.size());
    // Most values fit the first 64 bytes. Otherwise the buffer grows fourfold from 1024 up to
    // 1048576 bytes, and a value that still does not fit counts as no tag.
    for (size_t n = 1024; e == kBufferTooSmallErr && n <= (1u << 20); n *= 4) {
        value.assign(n, '\0');
        e = marks::Tags().GetTag(art, kTomboIDTag, value.data(), value.size());
    }
    if (e != kNoErr) return false;
    // Drops the zero padding, so that size() is the length of the text.
    value.resize(std::strlen(value.c_str()));
    return true;
}

}  // namespace

bool IsTrimMarkResult() { return sIsTrimMark; }

// Tests art together with one neighbour: the next sibling when direction is 0, the prior one
// otherwise. Both must be open, straight, stroke-only paths with equal point counts. The first
// stroke of a pair can produce the corner point; the second returns true with produced false,
// which works only if the caller passes the strokes one after the other.
bool IsTrimMark(AIArtHandle art, AIRealPoint* point, bool* produced, int32_t direction) {
    *produced = false;
    // The partner was already judged with its first stroke. Testing it again would pair it with
    // the following sibling, which may belong to another corner.
    if (sTrimFirstMark && art == sTrimPartner) {
        sTrimFirstMark = false;
        return true;
    }
    AIArtHandle other = nullptr;
    const SPErr e =
        direction == 0 ? marks::Art().GetArtSibling(art, &other) : marks::Art().GetArtPriorSibling(art, &other);
    if (e != kNoErr || other == nullptr) return false;
    sTrimPartner = other;
    int16_t t1 = 0, t2 = 0;
    if (marks::Art().GetArtType(art, &t1) != kNoErr || marks::Art().GetArtType(other, &t2) != kNoErr ||
        t1 != kPathArt || t2 != kPathArt)
        return false;
    AIPathStyle s1{}, s2{};
    if (marks::Styles().GetPathStyle(art, &s1) != kNoErr || marks::Styles().GetPathStyle(other, &s2) != kNoErr)
        return false;
    if (!StrokeOnly(s1) || !StrokeOnly(s2) || !IsRegistrationColor(s1.stroke.color.c.c.color)) return false;
    std::vector<AIPathSegment> a, b;
    if (!TrimStroke(art, a) || !TrimStroke(other, b) || a.size() != b.size()) return false;
    const AIRealRect ra = Bounds(art), rb = Bounds(other);
    const bool overlap = Overlap(ra, rb);
    const bool artNarrower = (ra.right - ra.left) <= (rb.right - rb.left);
    // Two plain lines that stand apart. The narrower is the upright one and gives x, the wider
    // gives y: an upright at x = 0 from y = 110 to 120 and a level line at y = 100 from x = -20 to
    // -10 give (0,100). Overlapping lines are accepted as a pair but give no point.
    if (a.size() == 2) {
        if (!overlap) {
            const std::vector<AIPathSegment>& narrow = artNarrower ? a : b;
            const std::vector<AIPathSegment>& wide = artNarrower ? b : a;
            *point = AIRealPoint{narrow[0].p.h, wide[0].p.v};
            *produced = true;
        }
    } else {
        // Two bent strokes must cross, and their middle points are used. A wide stroke bending at
        // (0,103) and a narrow one bending at (-3,100) give (0,100): x from the wide one, y from
        // the narrow one.
        if (!overlap) return false;
        const std::vector<AIPathSegment>& narrow = artNarrower ? a : b;
        const std::vector<AIPathSegment>& wide = artNarrower ? b : a;
        *point = AIRealPoint{wide[1].p.h, narrow[1].p.v};
        *produced = true;
    }
    sTrimFirstMark = true;
    return true;
}

// Sorts the table's pieces by colour and needs exactly one square origin mark and 1 to 2047 free
// marks. The order of the tests after the walk decides which error is reported when several apply.
int32_t GetFreeTomboBoundsAndSizeByTagName(AIRealRect* rect, int32_t* size) {
    return QVGuard([&] {
        int32_t index = 0, free = 0, origin = 0, plain = 0, round = 0;
        AIArtHandle shape = nullptr;
        float firstLeft = 0, firstTop = 0;
        bool firstPlain = true;
        ForEachTablePath([&](const PathTableFormat& p) {
            // Runs for each table path before its name is looked at, so the index counts paths and
            // not marks.
            marks::Check(UpdateFreeTomboBounds(p.art, rect, index++));
            if (MatchTomboName(p.art, kFreeTomboTag)) {
                ++free;
                shape = p.art;
            } else if (MatchTomboName(p.art, kFreeOrigTomboTag)) {
                // This leaves only the visit of the current path: a piece in the origin colour
                // that is not square is passed over without an error.
                if (!SquareBounds(p.art)) return;
                ++origin;
                shape = p.art;
            } else if (MatchTomboName(p.art, kTomboTag)) {
                ++plain;
                // Plain marks do not enter the total. They only offer a shape: the last one at or
                // right of the first and at or below it.
                if (firstPlain) firstLeft = p.left, firstTop = p.top, firstPlain = false;
                if (p.left >= firstLeft && p.top <= firstTop) shape = p.art;
            } else if (MatchTomboName(p.art, kTomboRoundTag)) {
                ++round;
            }
        });
        // Shape and size are taken before the counts are judged, so they are written even when the
        // search then fails.
        if (shape != nullptr) {
            GetTomboShape(shape);
            *size = static_cast<int16_t>(WidthInMm(shape));
        }
        if (free > 2047) QVException(kQVTooManyFreeRMErr);
        if (origin > 1) QVException(kQVTomboInvalidErr);
        // Set before the remaining tests, so it can be true although an error is returned.
        if (free > 0 && origin > 0) g->FreeRM.FreeTomboFound = true;
        const int32_t total = free + origin;
        if (total == 0) QVException(kQVTomboNotFoundErr);
        // The total is not zero here, so this is an origin mark on its own. Free marks without an
        // origin get the separate code on the next test.
        if (free == 0) QVException(kQVTomboInvalidErr);
        if (origin == 0) QVException(kQVCannotFoundFreeOrgRMErr);
        // Round pieces must be absent or match the total: with 5 free marks and 1 origin, only 0
        // or 6 are accepted.
        if (round > 0 && round != total) QVException(kQVTomboInvalidErr);
        g->FreeRM.FreeTomboCount = total;
    });
}

// Takes the rectangle from the paths of all layers, but the size from the one mark on the
// designated layer that lies nearest the origin corner. A single unsuitable path on that layer
// fails the whole search.
int32_t GetDesignatedLayerBoundAndSize(AIRealRect* rect, int32_t* size) {
    return QVGuard([&] {
        // Cleared first and set only at the very end, so any failure leaves a count of 0.
        gTomboRecog.DesignatedLayerTomboCount = 0;
        int named = 0;
        ForEachDesignatedLayer([&](LayerTableFormat&) { ++named; });
        // With two layers of the same name it would be undecided which one holds the marks.
        if (named > 1) QVException(kQVTomboDesignatedLayerErr);
        int32_t index = 0;
        ForEachLayerPath([&](const PathTableFormat& p) { marks::Check(UpdateFreeTomboBounds(p.art, rect, index++)); });
        // The corner stays at (0,0) unless the right-bottom origin is chosen. It is picked from
        // rect, so the bounds have to be complete by now.
        AIRealPoint corner{0, 0};
        if (IsGlobalValueRightBottomOrigin()) {
            const bool m = g->Mirror;
            // Picks the artwork corner that serves as origin for this rotation, and mirroring
            // moves it to a neighbouring corner. At 90 degrees that is right top, or right bottom
            // when mirrored.
            switch (g->Rotation) {
                case 90: corner = {rect->right, m ? rect->bottom : rect->top}; break;
                case 180: corner = {m ? rect->right : rect->left, rect->top}; break;
                case 270: corner = {rect->left, m ? rect->top : rect->bottom}; break;
                default: corner = {m ? rect->left : rect->right, rect->bottom}; break;
            }
        }
        const PathTableFormat* nearest = nullptr;
        const LayerTableFormat* nearestLayer = nullptr;
        double nearestDistance = 0, smallest = 12, largest = 0;
        int32_t count = 0;
        ForEachDesignatedLayer([&](LayerTableFormat& layer) {
            for (int32_t j = 0; j < layer.pathCount; ++j) {
                const PathTableFormat& p = layer.paths[j];
                if (!RoundShape(p.art)) QVException(kQVRoundRegisterMarkErr);
                const AIRealRect b = Bounds(p.art);
                const double h = (b.top - b.bottom) * kMillimetresPerPoint,
                             w = (b.right - b.left) * kMillimetresPerPoint;
                if (std::fabs(h - w) > 0.1) QVException(kQVRoundRegisterMarkErr);
                // The limits are 3 and 12 mm with 0.01 mm of slack for rounding.
                if (w < 2.99 || w > 12.01) QVException(kQVTomboLayerSizeOrFewErr);
                // Height may differ from width by up to 0.1 mm, so it needs its own test: 3.0 wide
                // and 2.95 high passes the roundness test but fails here.
                if (h != w && (h < 2.99 || h > 12.01)) QVException(kQVTomboLayerSizeOrFewErr);
                const double d = Distance(p.left, p.top, corner);
                // The strict comparison keeps the earlier path when two are equally far away.
                if (nearest == nullptr || d < nearestDistance) nearest = &p, nearestLayer = &layer, nearestDistance = d;
                smallest = std::min(smallest, h);
                largest = std::max(largest, h);
                ++count;
            }
        });
        // Reached with no mark when the layer is missing or empty.
        if (nearest == nullptr) QVException(kQVTomboLayerSizeOrFewErr);
        const AIRealRect b = Bounds(nearest->art);
        const double across = std::min(b.right - b.left, b.top - b.bottom) * kMillimetresPerPoint;
        *size = static_cast<int32_t>(across + 0.5);
        // Kept for GetDesignatedLayerTomboPointArray, which recognises the origin mark by this
        // handle; this search therefore has to run first.
        gTomboRecog.DesignatedLayerOriginTombo = nearest->art;
        // Both limits include the origin mark, so at least one further mark is needed.
        if (nearestLayer->pathCount > 2048) QVException(kQVTomboLayerTooManyErr);
        if (nearestLayer->pathCount < 2) QVException(kQVTomboLayerSizeOrFewErr);
        if (*size < 3 || *size > 12) QVException(kQVTomboLayerSizeOrFewErr);
        // Uneven marks are allowed but confirmed by the user: heights of 5.0 and 5.3 mm differ by
        // 0.3 and bring up the caution.
        if (largest - smallest > 0.2 && g->RoundRegisterMarkCaution) {
            uint8_t showAgain = 1;
            const uint8_t go = Caution2(kRoundRegisterMarkCautionMsg, &showAgain, true);
            // The choice to show the caution again is stored before the answer is acted on, so it
            // is kept even when the user cancels.
            g->RoundRegisterMarkCaution = showAgain != 0;
            PutBooleanPreference("RoundRegisterMarkCaution", g->RoundRegisterMarkCaution);
            if (!go) QVException(kQVUserCanceledErr);
        }
        gTomboRecog.DesignatedLayerTomboCount = count;
    });
}

namespace {

// The centre of a mark's transformed bounds in plotter steps.
AIRealPoint StepCentre(AIArtHandle art, const AIRealMatrix& matrix, float step, AIRealRect* transformed) {
    AIRealRect t{};
    MatrixXformRect(matrix, Bounds(art), t);
    // A matrix that mirrors or turns can exchange opposite edges; they are put back in order so
    // that widths and heights come out positive.
    if (t.left > t.right) std::swap(t.left, t.right);
    if (t.bottom > t.top) std::swap(t.bottom, t.top);
    if (transformed) *transformed = t;
    // Points become millimetres, then steps: a centre at 10 mm with a step of 0.025 mm gives 400.
    const float x = static_cast<float>((t.left + t.right) / 2 * kMillimetresPerPoint / step);
    const float y = static_cast<float>((t.top + t.bottom) / 2 * kMillimetresPerPoint / step);
    return AIRealPoint{x, y};
}

}  // namespace

// Entry 0 is reserved for the origin mark and the free marks follow from 1 in table order, so
// count must include the origin. Entries without a mark stay zero, surplus marks are dropped, and
// a negative count gives an empty array.
std::vector<AIRealPoint> GetFreeTomboPointArray(const AIRealMatrix& matrix, int32_t count) {
    std::vector<AIRealPoint> points(static_cast<size_t>(std::max(count, 0)));
    const float step = GetStepSize();
    size_t next = 1;
    ForEachTablePath([&](const PathTableFormat& p) {
        if (MatchTomboName(p.art, kFreeOrigTomboTag)) {
            AIRealRect t{};
            const AIRealPoint c = StepCentre(p.art, matrix, step, &t);
            // Squareness is tested on the transformed bounds, where the arithmetic leaves small
            // differences, hence the 0.01 tolerance.
            if (!points.empty() && std::fabs((t.right - t.left) - (t.top - t.bottom)) <= 0.01) points[0] = c;
        } else if (MatchTomboName(p.art, kFreeTomboTag) && next < points.size()) {
            points[next++] = StepCentre(p.art, matrix, step, nullptr);
        }
    });
    return points;
}

// Same layout as the free-mark array: the origin in entry 0, the others from 1 in path order. It
// relies on the origin handle left by GetDesignatedLayerBoundAndSize.
std::vector<AIRealPoint> GetDesignatedLayerTomboPointArray(const AIRealMatrix& matrix, int32_t count) {
    std::vector<AIRealPoint> points(static_cast<size_t>(std::max(count, 0)));
    if (points.empty()) return points;
    const float step = GetStepSize();
    size_t next = 1;
    bool first = true;
    ForEachDesignatedLayer([&](LayerTableFormat& layer) {
        if (!first) return;
        first = false;
        for (int32_t j = 0; j < layer.pathCount; ++j) {
            AIArtHandle art = layer.paths[j].art;
            // The origin mark may stand anywhere in the layer's path list; matching the handle
            // moves it to the front.
            if (art == gTomboRecog.DesignatedLayerOriginTombo) points[0] = StepCentre(art, matrix, step, nullptr);
            else if (next < points.size()) points[next++] = StepCentre(art, matrix, step, nullptr);
        }
    });
    return points;
}

// Gathers the bounds of all pieces matching kind and needs at least four. More than four pass only
// on models with separation marks. The rectangle, size and shape may already be written when an
// error is returned.
int32_t GetTomboBoundsAndSizeByTagName(AIRealRect* rect, int32_t* size, const char* kind) {
    return QVGuard([&] {
        if (!IsGlobalValueLayerList() && !IsGlobalValueColorList()) QVException(kQVTomboNotFoundErr);
        int32_t count = 0;
        AIArtHandle shape = nullptr;
        float firstLeft = 0, firstTop = 0;
        ForEachTablePath([&](const PathTableFormat& p) {
            if (!MatchTomboName(p.art, kind)) return;
            marks::Check(UpdateTomboBounds(p.art, rect, count));
            if (count == 0) {
                firstLeft = p.left;
                firstTop = p.top;
            }
            // Picks the last mark at or right of the first and at or below it. The first mark
            // meets this itself, so shape is set whenever count is above zero.
            if (p.left >= firstLeft && p.top <= firstTop) shape = p.art;
            ++count;
        });
        if (count == 0) QVException(kQVTomboNotFoundErr);
        *size = WidthInMm(shape);
        GetTomboShape(shape);
        if (count > 4 && !IsModelSeparationTombo()) QVException(kQVTooManyTomboErr);
        if (count == 4 && IsModelMidReviseTombo()) {
            gTomboRecog.TomboRecogMidCount = 0;
            AIRealRect mid{};
            int32_t found = 0;
            ForEachTablePath([&](const PathTableFormat& p) {
                if (MatchTomboName(p.art, kMidReviseTomboTag)) marks::Check(UpdateTomboBounds(p.art, &mid, found++));
            });
            if (found > 0) {
                // 1 when the middle marks lie strictly between the left and right edges of the
                // rectangle, 0 otherwise.
                gTomboRecog.TomboRecogMidDirection = (mid.left > rect->left && mid.right < rect->right) ? 1 : 0;
                // Whole-number division: 4 middle marks give 2, 8 give 3, and fewer than 4 give 1.
                gTomboRecog.TomboRecogMidCount = static_cast<int16_t>(found / 4 + 1);
            }
        }
        // Too few marks are reported as not found, which lets callers go on to another kind of
        // mark.
        if (count < 4) QVException(kQVTomboNotFoundErr);
    });
}

// Probes for square and free marks first, then chooses the search by the plotter model. The result
// codes go through QVException, so a 0 has to pass it without leaving the function.
int32_t GetTagTomboBoundsAndSize(AIRealRect* rect, int32_t* size) {
    return QVGuard([&] {
        gTomboRecog.TomboSquareFound = IsTomboSquareShape();
        gTomboRecog.TomboFreeFound = IsTomboFreeRMShape();
        // The model alone does not decide: one that reads square marks but finds none falls
        // through to the branches below.
        if (IsModelSquareTombo() && gTomboRecog.TomboSquareFound) {
            QVException(SquareOrCircle(rect, size));
        } else if (IsModelCoating()) {
            using Search = std::function<int32_t()>;
            // This model takes any of four kinds, but the artwork may hold only one of them, so
            // all four are tried and counted.
            const Search kinds[] = {
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kTomboTag); },
                [&] { return SquareOrCircle(rect, size); },
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag); },
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag); },
            };
            int ok = 0, which = -1;
            bool tooMany = false;
            for (int i = 0; i < 4; ++i) {
                const int32_t e = kinds[i]();
                if (e == kQVTooManyTomboErr) tooMany = true;
                if (e == 0) ++ok, which = i;
            }
            if (tooMany || ok > 1) QVException(kQVTooManyTomboErr);
            if (ok == 0) QVException(kQVTomboNotFoundErr);
            // The winner is run once more because the searches after it may have overwritten rect,
            // size and the shape code.
            QVException(kinds[which]());
        } else if (IsModelGravoTombo() || IsModelGravoCameraTombo()) {
            if (IsGlobalValueTrotecHPGL()) {
                QVException(GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag));
            } else if (IsGlobalValueGravoTomboSearchModeAuto()) {
                QVException(GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag));
            } else {
                // The camera marks have priority; the other kind is tried only when there are
                // none, not when they are faulty.
                const int32_t e = GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag);
                QVException(e == kQVTomboNotFoundErr ? GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag) : e);
            }
        } else if (IsModelFreeTombo() && gTomboRecog.TomboFreeFound) {
            QVException(GetFreeTomboBoundsAndSizeByTagName(rect, size));
        } else {
            QVException(GetTomboBoundsAndSizeByTagName(rect, size, kTomboTag));
        }
    });
}

int32_t GetTomboBoundsAndSize(AIRealRect* rect, int32_t* size) {
    *size = 0;
    sIsTrimMark = false;
    const int32_t e =
        IsDesignatedLayerMode() ? GetDesignatedLayerBoundAndSize(rect, size) : GetTagTomboBoundsAndSize(rect, size);
    // Trim marks are a last resort for models that read them. Errors other than not found are
    // returned, so faulty marks are not covered up by trim marks.
    if (e != kQVTomboNotFoundErr || !IsModelIllustratorTombo()) return e;
    const int32_t trim = GetTrimMarkBounds(rect);
    sIsTrimMark = trim == 0;
    return trim;
}

// Sets the shape code: 5 for free or origin marks, 2 square, 3 and 4 for the two gravo kinds, and
// 0 or 1 for three-point L shapes by their orientation. If nothing matches, the previous code
// stays.
void GetTomboShape(AIArtHandle art) {
    int32_t n = 0;
    marks::Check(marks::Path().GetPathSegmentCount(art, &n));
    if (n != 3) {
        if (MatchTomboName(art, kFreeTomboTag) || MatchTomboName(art, kFreeOrigTomboTag))
            gTomboRecog.TomboRecogShape = 5;
        else if (MatchTomboName(art, kSquareTomboTag)) gTomboRecog.TomboRecogShape = 2;
        else if (MatchTomboName(art, kGravoTomboTag)) gTomboRecog.TomboRecogShape = 3;
        else if (MatchTomboName(art, kGravoCameraTomboTag)) gTomboRecog.TomboRecogShape = 4;
        return;
    }
    AIPathSegment s[3] = {};
    marks::Check(marks::Path().GetPathSegments(art, 0, 3, s));
    const AIRealPoint p0 = s[0].p, p1 = s[1].p, p2 = s[2].p;
    AIRealPoint a{}, b{}, t{};
    bool lastPair = false;
    // Looks for the level arm, the two points with exactly equal height; the third point is the
    // end of the upright arm.
    if (p0.v == p1.v) a = p0, b = p1, t = p2;
    else if (p0.v == p2.v) a = p0, b = p2, t = p1;
    else if (p1.v == p2.v) a = p1, b = p2, t = p0, lastPair = true;
    else return;
    const AIReal small = a.h < b.h ? a.h : b.h, large = a.h < b.h ? b.h : a.h;
    const bool below = t.v<a.v, above = t.v> a.v;
    // With the pair (p1, p2) the two orientations read the other way round.
    const AIReal one = lastPair ? large : small, zero = lastPair ? small : large;
    // With points (0,0), (10,0) and (0,-10) the third hangs below the left end, which is shape 1.
    // With (10,10) instead it stands above the right end, which is shape 0.
    if (t.h == one && below) gTomboRecog.TomboRecogShape = 1;
    else if (t.h == zero && above) gTomboRecog.TomboRecogShape = 0;
}

// Copies the first pattern tag in layer order. False leaves text untouched.
bool GetTomboPatternIDText(char* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return false;
    std::string value;
    bool found = false;
    ForEachLayerPath([&](const PathTableFormat& p) {
        if (!found && PatternTag(p.art, value)) found = true;
    });
    if (!found) return false;
    // Leaves room for the terminator: a capacity of 8 takes 7 characters of a longer value.
    const size_t n = value.size() < capacity - 1 ? value.size() : capacity - 1;
    std::memcpy(text, value.data(), n);
    text[n] = '\0';
    return true;
}

// Reads the number after the first underscore of each pattern tag and uses the one whose line
// starts lowest. The plot rotation is added, modulo 360: 270 and 180 give 90. Without a usable tag
// the result is the rotation alone.
int32_t GetTurnStateOfPatternTombo() {
    bool any = false;
    AIReal lowest = 0;
    long angle = 0;
    ForEachLayerPath([&](const PathTableFormat& p) {
        std::string value;
        if (!PatternTag(p.art, value)) return;
        const size_t bar = value.find('_');
        if (bar == std::string::npos) return;
        const char* start = value.c_str() + bar + 1;
        char* end = nullptr;
        const long a = std::strtol(start, &end, 10);
        // No digits after the underscore: the tag is passed over and not read as angle 0.
        if (end == start) return;
        AIPathSegment first{};
        if (marks::Path().GetPathSegments(p.art, 0, 1, &first) != kNoErr) return;
        if (!any || first.p.v < lowest) {
            any = true;
            lowest = first.p.v;
            angle = a;
        }
    });
    return static_cast<int32_t>(((any ? angle : 0) + g->Rotation) % 360);
}

int32_t RecognizeJobTombo() {
    if (!IsGlobalValueTombo()) return 0;
    // Teaching mode takes its rectangle from the plot dialog's switch, not from marks.
    if (IsTeachingMode()) {
        gPlotJob.TomboArea = gTomboRecog.TomboRect;
        return 0;
    }
    // The search works on locals, so after an error the rectangle of the previous recognition is
    // still in place.
    AIRealRect rect{};
    int32_t size = 0;
    if (const int32_t e = GetTomboBoundsAndSize(&rect, &size)) return e;
    gTomboRecog.TomboRect = rect;
    gTomboRecog.TomboRecogSize = size;
    gPlotJob.TomboArea = rect;
    return 0;
}

namespace {

// Separation marks may fill 12 entries, which makes 12 / 2 - 1 = 5 areas, the most
// SelectedTomboSepArea picks from. Middle marks may use the 13th, but GetTomboSepBounds refuses an
// odd count.
constexpr size_t kSepPointCapacity = 13;

// Index 0 makes the mark the first of a fresh rectangle, whose left top corner then stands for the
// mark.
AIRealPoint ReferencePoint(AIArtHandle art) {
    AIRealRect r{};
    marks::Check(UpdateTomboBounds(art, &r, 0));
    return AIRealPoint{r.left, r.top};
}

// Coordinates that went through a matrix seldom match exactly, so a difference below 0.001 counts
// as equal.
bool Near(AIReal a, AIReal b) { return std::fabs(static_cast<float>(a) - static_cast<float>(b)) < 0.001f; }

}  // namespace

// Divides the sheet into areas between successive pairs of points. The points are sorted along the
// dividing direction, and area i spans points 2i to 2i + 3, so neighbouring areas share a pair.
// The caller's array is reordered on the way.
int32_t GetTomboSepBounds(AIRealPoint* points, int32_t n) {
    return QVGuard([&] {
        gTomboRecog.TomboSepAreaDirection = 0;
        // No point at all is no separation either: there is no first point to line the others up with.
        if (n == 4 || n == 0) {
            g->Tombo.TomboSepAreaCount = 0;
            return;
        }
        if (n % 2 != 0 || n < 4) QVException(kQVTomboInvalidErr);
        AIRealMatrix toSheet{};
        AIRealRect bounds{};
        QVException(MakeMatrix(&toSheet, &bounds));
        std::vector<AIRealPoint> sheet(static_cast<size_t>(n));
        // Alignment and order are judged in sheet coordinates, while the areas are built from the
        // untransformed points.
        for (int32_t i = 0; i < n; ++i) sheet[static_cast<size_t>(i)] = MatrixXformPoint(toSheet, points[i]);
        int32_t sameX = 0, sameY = 0;
        for (int32_t i = 1; i < n; ++i) {
            if (Near(sheet[static_cast<size_t>(i)].h, sheet[0].h)) ++sameX;
            if (Near(sheet[static_cast<size_t>(i)].v, sheet[0].v)) ++sameY;
        }
        gTomboRecog.TomboSepAreaDirection = sameX < sameY ? 2 : 1;
        const int32_t fewer = std::min(sameX, sameY), more = std::max(sameX, sameY);
        // The points must form two lines of n / 2. For x = 0, 50, 100 and y = 0, 100 one other
        // point shares the first one's x and two share its y, which fits 6 / 2 - 1 = 2.
        if (fewer != 1 || more < 2 || more != n / 2 - 1) QVException(kQVTomboInvalidErr);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j) {
                const AIRealPoint& a = sheet[static_cast<size_t>(i)];
                const AIRealPoint& b = sheet[static_cast<size_t>(j)];
                // Areas side by side are sorted by rising x, stacked ones by falling y.
                const bool exchange = sameX < sameY ? b.h < a.h : sameY < sameX ? b.v > a.v : false;
                if (!exchange) continue;
                std::swap(sheet[static_cast<size_t>(i)], sheet[static_cast<size_t>(j)]);
                // Both arrays are exchanged together, so an index means the same mark in each.
                std::swap(points[i], points[j]);
            }
        g->Tombo.TomboSepAreaCount = n / 2 - 1;
        for (int32_t i = 0; i < g->Tombo.TomboSepAreaCount; ++i) {
            AIRealRect& r = gTomboRecog.TomboSepAreaRect[i];
            r = AIRealRect{points[2 * i].h, points[2 * i].v, points[2 * i].h, points[2 * i].v};
            for (int32_t k = 2 * i + 1; k <= 2 * i + 3; ++k) {
                r.left = std::min(r.left, points[k].h);
                r.right = std::max(r.right, points[k].h);
                r.bottom = std::min(r.bottom, points[k].v);
                r.top = std::max(r.top, points[k].v);
            }
        }
    });
}

// Builds the point list for GetTomboSepBounds from the separation and middle marks, and under
// sOldTombo starts it with the four corners of TomboRect. That rectangle must therefore have been
// recognised before.
int32_t GetSepTomboInfo() {
    return QVGuard([&] {
        std::vector<AIRealPoint> points;
        points.reserve(kSepPointCapacity);
        if (sOldTombo) {
            const AIRealRect& r = gTomboRecog.TomboRect;
            points = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
        }
        ForEachTablePath([&](const PathTableFormat& p) {
            if (MatchTomboName(p.art, kSquareSepTomboTag) || MatchTomboName(p.art, kCircleSepTomboTag)) {
                if (points.size() >= kSepPointCapacity - 1) QVException(kQVTooManyTomboErr);
                points.push_back(ReferencePoint(p.art));
            } else if (MatchTomboName(p.art, kMidReviseTomboTag)) {
                if (points.size() >= kSepPointCapacity) QVException(kQVTooManyTomboErr);
                AIPathSegment middle{};
                marks::Check(marks::Path().GetPathSegments(p.art, 1, 1, &middle));
                // Middle marks only add to an existing set of four points; without it they are
                // ignored.
                if (points.size() < 4) return;
                bool seen = false;
                // Several middle marks may share one point, which is to be listed once. The
                // comparison starts at 4 to leave out the corners.
                for (size_t k = 4; k < points.size(); ++k)
                    seen = seen || (Near(points[k].h, middle.p.h) && Near(points[k].v, middle.p.v));
                if (points.size() == 4 || !seen) points.push_back(middle.p);
            }
        });
        QVException(GetTomboSepBounds(points.data(), static_cast<int32_t>(points.size())));
        // The areas are those of the marks found: square (or circle) marks are
        // divided by square separation, the L shapes by T marks.
        g->Tombo.TomboSepSquare = gTomboRecog.TomboSquareFound;
    });
}

bool IsTomboSquareLine() {
    bool found = false;
    ForEachLayerPath([&](const PathTableFormat& p) { found = found || MatchTomboName(p.art, kSquareTomboLinTag); });
    return found;
}

AIRealRect SelectedTomboSepArea() {
    // Keeps the index valid for any dialog value: with 2 areas a choice of 4 becomes 2, and a
    // count of 0 is treated as 1.
    const int32_t count = std::clamp(g->Tombo.TomboSepAreaCount, 1, 5);
    return gTomboRecog.TomboSepAreaRect[std::clamp(gPlotDlg.CutAreaNumber, 1, count) - 1];
}
