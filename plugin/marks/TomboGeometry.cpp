/*
 * Draws registration marks around a rectangle, on a new layer, as paths styled from the Tombo
 * settings in Globals. MakeTombo reads the rectangle from a path and hands it to MakeTomboForRect,
 * which makes the layer and picks square, circular or L-shaped marks by TomboShape. The marks sit
 * on the corners and, for the square and L shapes, also on division points along two opposite
 * edges. A triangle and round fills may follow, and a last pass gathers pieces of certain colours
 * into one compound path. Functions return an error code, which callers within the file feed to
 * Check.
 */
#include "marks/TomboGeometry.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/SystemText.h"
#include "plot/MarkSuites.h"
#include "marks/TomboStyle.h"
#include "plot/TomboTags.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"
#include "core/ConditionTypes.h"

#include <cmath>
#include <string>
#include <vector>

using namespace marks;

namespace {

// Dereferences g with no test of its own. MakeTomboForRect tests g before it draws, but the other
// drawing functions rely on their caller to have it set.
const TomboParams& P() { return g->Tombo; }

AIArtHandle NewPath(AIArtHandle group, int16_t order) {
    AIArtHandle path = nullptr;
    Check(Art().NewArt(kPathArt, order, group, &path));
    return path;
}

// The callers fill style inside the argument list, through the call that yields code. That works
// because style is a reference, read only in the body when the call has finished; taken by value,
// it could be copied while still empty.
void Paint(AIArtHandle art, int32_t code, const AIPathStyle& style) {
    Check(code);
    Check(Styles().SetPathStyle(art, &style));
}

void PaintFill(AIArtHandle art, const char* kind, bool withOptions) {
    AIPathStyle style{};
    Paint(art, GetFillTomboStyle(&style, kind, withOptions ? 1 : 0), style);
}

void PaintStroke(AIArtHandle art, float width, const char* kind) {
    AIPathStyle style{};
    Paint(art, GetStrokeTomboStyle(&style, width, kind), style);
}

// A count below 2 leaves the rectangle undivided, so there is no inner point to mark.
bool SeparationOn() { return IsStateWriteSeparationTombo() && P().TomboSeparation && P().TomboSeparationCount >= 2; }

bool PatternOn() { return IsModelIDAuthenticateTombo() && IsGlobalValueZRL2c() && P().TomboPatternInfo; }

// Type 2 selects the KTW variant and every other type the general one. The square and L-shaped
// marks come through here; shapes 3 and 4 pick their round fill in MakeTomboForRect without
// looking at the type.
void RoundFills(AIArtHandle group, const TomboRect& r) {
    if (!(P().TomboRoundFill && IsModelRoundFill())) return;
    Check(P().TomboRoundFillType == 2 ? MakeTomboRoundFillforKTW(group, r) : MakeTomboRoundFill(group, r));
}

bool TriangleAllowed() { return P().TomboAddMark && IsModelAddTomboMark(); }

// Puts a new layer above the others and returns its first art object, which the callers use as the
// parent group for the marks.
AIArtHandle NewMarkLayer() {
    char base[256] = {};
    CnvStrCpy(base, sizeof base, "<kTomboLayerName>");
    // Named and looked up in the host's UTF-8, so that a Japanese name reads
    // right in the saved document and its number is counted on after reopening.
    const std::string host = SystemTextForHost(base);
    std::string title;
    // Takes the lowest free number: with 1 and 2 in use the title ends in 3, and if 1 has been
    // deleted since, 1 is used again.
    for (int32_t n = 1;; ++n) {
        title = host + std::to_string(n);
        AILayerHandle existing = nullptr;
        // A failed lookup counts as a free title, so the loop ends on an error instead of counting
        // on.
        if (Layers().GetLayerByTitle(title.c_str(), &existing) != kNoErr || !existing) break;
    }
    AILayerHandle layer = nullptr;
    Check(Layers().InsertLayer(nullptr, kPlaceAboveAll, &layer));
    Check(Layers().SetLayerTitle(layer, title.c_str()));
    Check(Layers().SetLayerVisible(layer, true));
    Check(Layers().SetLayerPrinted(layer, true));
    Check(Layers().SetCurrentLayer(layer));
    AIArtHandle group = nullptr;
    Check(Art().GetFirstArtOfLayer(layer, &group));
    return group;
}

}  // namespace

// Returns n - 1 divisions as pairs of points on opposite edges, the minimum edge first;
// MakeInOutTomboPath depends on that order. From minX 0 to maxX 300 with n = 3 and direction true,
// the pairs stand at x = 100 and x = 200. With n below 2 the result is empty.
std::vector<AIRealPoint> DivisionPoints(const TomboRect& r, bool direction, int32_t n) {
    std::vector<AIRealPoint> points;
    for (int32_t i = 1; i < n; ++i) {
        if (direction) {
            const double x = r.minX + i * (r.maxX - r.minX) / n;
            points.push_back({x, r.minY});
            points.push_back({x, r.maxY});
        } else {
            const double y = r.minY + i * (r.maxY - r.minY) / n;
            points.push_back({r.minX, y});
            points.push_back({r.maxX, y});
        }
    }
    return points;
}

// Replaces the outline of path with straight lines through the points. Both handles of a segment
// lie on its anchor, so nothing curves. The points array must hold at least count entries.
void SetCornerSegments(AIArtHandle path, const AIRealPoint* points, int32_t count, bool closed) {
    std::vector<AIPathSegment> segments(count);
    for (int32_t i = 0; i < count; ++i) {
        segments[i].p = segments[i].in = segments[i].out = points[i];
        segments[i].corner = 1;
    }
    int32_t existing = 0;
    Check(Path().GetPathSegmentCount(path, &existing));
    // Insertion adds to what is there, so old segments have to go first or a reused path would
    // keep them.
    if (existing) Check(Path().DeletePathSegments(path, 0, existing));
    Check(Path().InsertPathSegments(path, 0, count, segments.data()));
    Check(Path().SetPathClosed(path, closed));
}

// Anchors 0 and 2 are opposite corners of a rectangle, so min and max give its bounds whichever
// corner it starts from and whichever way it runs. This holds only for a path with its sides
// parallel to the axes.
int32_t GetTomboRect(AIArtHandle art, TomboRect* rect) {
    return QVGuard([&] {
        AIPathSegment s[4] = {};
        Check(Path().GetPathSegments(art, 0, 4, s));
        rect->minX = std::min(s[0].p.h, s[2].p.h);
        rect->maxX = std::max(s[0].p.h, s[2].p.h);
        rect->minY = std::min(s[0].p.v, s[2].p.v);
        rect->maxY = std::max(s[0].p.v, s[2].p.v);
    });
}

// Draws an L with its elbow at (x, y); the signs of dx and dy choose the quadrant. For (0, 100)
// with dx = -10 and dy = 10 the line runs (-10, 100), (0, 100), (0, 110).
int32_t SetTomboSegments(AIArtHandle path, double x, double y, double dx, double dy) {
    return QVGuard([&] {
        const AIRealPoint points[3] = {{x + dx, y}, {x, y}, {x, y + dy}};
        SetCornerSegments(path, points, 3, false);
    });
}

int32_t MakeInOutTomboOnPoint(AIArtHandle group, const char* kind, AIRealPoint point, AIRealPoint arms) {
    return QVGuard([&] {
        AIArtHandle path = NewPath(group, kPlaceInsideOnBottom);
        PaintStroke(path, P().TomboLineWidth, kind);
        Check(SetTomboSegments(path, point.h, point.v, arms.h, arms.v));
    });
}

int32_t MakeSquareTomboOnPoint(AIArtHandle group, const char* kind, AIRealPoint point, unsigned char withOptions) {
    return QVGuard([&] {
        const double s = P().TomboSquareSize, x = point.h, y = point.v;
        // The filled square belongs to shape 2 alone, while the crossed lines below are drawn for
        // any shape. MakeTomboForRect also gets here with other shapes on some reverse models, and
        // then only the cross appears.
        if (P().TomboShape == 2) {
            AIArtHandle square = nullptr;
            Check(Shapes().NewPointSizeRect(point, s, s, true, false, &square));
            Check(Art().ReorderArt(square, kPlaceInsideOnTop, group));
            PaintFill(square, kind, withOptions != 0);
        }
        // The two diagonals of a square of side s around the point: for s = 10 at (50, 50) they
        // run (45, 55) to (55, 45) and (45, 45) to (55, 55). They go to the bottom of the group,
        // beneath the filled square.
        const AIRealPoint lines[2][2] = {{{x - s / 2, y + s / 2}, {x + s / 2, y - s / 2}},
                                         {{x - s / 2, y - s / 2}, {x + s / 2, y + s / 2}}};
        for (const auto& line : lines) {
            AIArtHandle path = NewPath(group, kPlaceInsideOnBottom);
            SetCornerSegments(path, line, 2, false);
            PaintStroke(path, 0.001f, kSquareTomboLinTag);
        }
    });
}

int32_t MakeSquareTomboPath(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const bool options = AddFullArrInfo();
        for (AIRealPoint c : {AIRealPoint{r.minX, r.maxY}, AIRealPoint{r.maxX, r.maxY}, AIRealPoint{r.minX, r.minY},
                              AIRealPoint{r.maxX, r.minY}})
            Check(MakeSquareTomboOnPoint(group, kSquareTomboTag, c, options));
        if (SeparationOn())
            for (AIRealPoint p : DivisionPoints(r, P().TomboSepDirection, P().TomboSeparationCount))
                Check(MakeSquareTomboOnPoint(group, kSquareSepTomboTag, p, options));
    });
}

int32_t MakeInOutTomboPath(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const double d = IsModelSquareTombo() ? P().TomboSquareSize : P().TomboSize;
        // The sign of D turns all the arms at once. With d = 10 the mark at (minX, maxY) gets arms
        // (-10, 10), pointing away from the rectangle; for shape 0 it gets (10, -10), pointing
        // into it.
        const double D = P().TomboShape == 0 ? -d : d;
        const AIRealPoint corners[4][2] = {{{r.minX, r.maxY}, {-D, D}},
                                           {{r.maxX, r.maxY}, {D, D}},
                                           {{r.minX, r.minY}, {-D, -D}},
                                           {{r.maxX, r.minY}, {D, -D}}};
        for (const auto& c : corners) Check(MakeInOutTomboOnPoint(group, kTomboTag, c[0], c[1]));
        // A T at each division point: two L marks back to back.
        auto tees = [&](bool direction, int32_t count, const char* first, const char* second) {
            // Points come in pairs, a on the minY or minX edge and b on the opposite one. The two
            // L marks at a point share the arm across the edge, which forms the stem of the T, and
            // their other arms run in opposite directions along the edge.
            const std::vector<AIRealPoint> points = DivisionPoints(r, direction, count);
            for (size_t i = 0; i + 1 < points.size(); i += 2) {
                const AIRealPoint a = points[i], b = points[i + 1];
                if (direction) {
                    Check(MakeInOutTomboOnPoint(group, first, a, {-D, -D}));
                    Check(MakeInOutTomboOnPoint(group, second, a, {D, -D}));
                    Check(MakeInOutTomboOnPoint(group, first, b, {-D, D}));
                    Check(MakeInOutTomboOnPoint(group, second, b, {D, D}));
                } else {
                    Check(MakeInOutTomboOnPoint(group, first, a, {-D, D}));
                    Check(MakeInOutTomboOnPoint(group, second, a, {-D, -D}));
                    Check(MakeInOutTomboOnPoint(group, first, b, {D, D}));
                    Check(MakeInOutTomboOnPoint(group, second, b, {D, -D}));
                }
            }
        };
        // Independent of the separation marks below; when both settings are on, both sets are
        // drawn.
        if (IsModelMidReviseTombo() && P().TomboMidRevise && P().TomboMidSeparationCount >= 2)
            tees(P().TomboMidSepDirection, P().TomboMidSeparationCount, kMidReviseTomboTag, kMidReviseTomboTag);
        // The two halves of a T differ in tag here unless the model is a bottom-cut one, where
        // both take the mid-revise tag.
        if (SeparationOn())
            tees(P().TomboSepDirection, P().TomboSeparationCount,
                 IsModelBottomCutTombo() ? kMidReviseTomboTag : kTomboTag, kMidReviseTomboTag);
    });
}

namespace {

// Draws a circle of diameter TomboSquareSize with a 1 mm circle at the same point. The large one
// goes to the bottom of the group and the small one to the top, so the small one is not covered.
// The two style functions are all that differs between shapes 3 and 4.
int32_t CircleMark(AIArtHandle group, AIRealPoint point, int32_t (*outer)(AIPathStyle*),
                   int32_t (*inner)(AIPathStyle*)) {
    return QVGuard([&] {
        const double s = P().TomboSquareSize;
        AIArtHandle big = nullptr;
        Check(Shapes().NewPointSizeOval(point, s, s, true, false, &big));
        Check(Art().ReorderArt(big, kPlaceInsideOnBottom, group));
        AIPathStyle style{};
        Paint(big, outer(&style), style);
        AIArtHandle small = nullptr;
        Check(Shapes().NewPointSizeOval(point, kPointsPerMillimetre, kPointsPerMillimetre, true, false, &small));
        Check(Art().ReorderArt(small, kPlaceInsideOnTop, group));
        Paint(small, inner(&style), style);
    });
}

int32_t FourCorners(AIArtHandle group, const TomboRect& r, int32_t (*mark)(AIArtHandle, AIRealPoint)) {
    return QVGuard([&] {
        for (AIRealPoint c : {AIRealPoint{r.minX, r.maxY}, AIRealPoint{r.maxX, r.maxY}, AIRealPoint{r.minX, r.minY},
                              AIRealPoint{r.maxX, r.minY}})
            Check(mark(group, c));
    });
}

}  // namespace

int32_t MakeGravoTomboOnPoint(AIArtHandle group, AIRealPoint point) {
    return CircleMark(group, point, GetGravoTomboOutStyle, GetGravoTomboInStyle);
}
int32_t MakeGravoCameraTomboOnPoint(AIArtHandle group, AIRealPoint point) {
    return CircleMark(group, point, GetGravoCameraTomboOutStyle, GetGravoCameraTomboInStyle);
}
int32_t MakeGravoTomboPath(AIArtHandle group, const TomboRect& r) {
    return FourCorners(group, r, MakeGravoTomboOnPoint);
}
int32_t MakeGravoCameraTomboPath(AIArtHandle group, const TomboRect& r) {
    return FourCorners(group, r, MakeGravoCameraTomboOnPoint);
}

int32_t AddTriangleMark(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const double radius = 4.903937007874016;
        const double s = P().TomboSquareSize;
        const double d = IsModelSquareTombo() ? s : P().TomboSize;
        double y0 = r.minY;
        // y0 is the lowest level the corner marks reach. Shapes 2 to 4 are centred on the corner
        // and extend s / 2 below minY, shape 0 points inward and stops at minY, and the rest reach
        // d below. With minY = 100, s = 10 and shape 2, y0 is 95 and the triangle's centre lies
        // one radius above that.
        switch (P().TomboShape) {
            case 2:
            case 3:
            case 4: y0 = r.minY - s / 2; break;
            case 0: y0 = r.minY; break;
            default: y0 = r.minY - d; break;
        }
        const float y = static_cast<float>(y0 + radius);
        // Normally the middle of the bottom edge. An even number of parts side by side has a
        // division mark there, so the middle of the first part is used instead: from 0 to 300 with
        // 2 parts, x is 75 and not 150. The count test also prevents a division by zero.
        float x;
        if (P().TomboSeparation && P().TomboSepDirection && IsStateWriteSeparationTombo() &&
            P().TomboSeparationCount > 0)
            x = static_cast<float>(r.minX + (r.maxX - r.minX) / P().TomboSeparationCount / 2);
        else x = static_cast<float>((r.minX + r.maxX) / 2);
        AIArtHandle triangle = nullptr;
        // Built around the origin so that the half turn in the matrix below leaves the centre in
        // place, and its last two values then move it to (x, y).
        Check(Shapes().NewRegularPolygon(3, AIRealPoint{0, 0}, radius, true, &triangle));
        PaintFill(triangle, kTomboIDTag, false);
        Check(Art().ReorderArt(triangle, kPlaceInsideOnBottom, group));
        const float angle = 3.1415927f;
        const AIRealMatrix m{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), x, y};
        Check(Transforms().TransformArt(triangle, &m, 1, kTransformObjects));
    });
}

// Moves direct children of the group whose fill or stroke has a compound mark colour into one
// compound path; nested art is not searched. A null or invalid group is passed over without an
// error.
int32_t SetCompoundTombo(AIArtHandle group) {
    return QVGuard([&] {
        AIBoolean valid = false;
        if (!group || Art().ValidArt(group, &valid) != kNoErr || !valid) return;
        AIArtHandle compound = nullptr;
        AIArtHandle child = nullptr;
        Check(Art().GetArtFirstChild(group, &child));
        while (child) {
            // The next sibling must be fetched before the child moves, since inside the compound
            // path it has different siblings.
            AIArtHandle next = nullptr;
            Check(Art().GetArtSibling(child, &next));
            AIPathStyle style{};
            const SPErr e = Styles().GetPathStyle(child, &style);
            // Art that has no path style is expected among the children. It is left where it is,
            // while any other error stops the pass.
            if (e != kWrongArtTypeErr) Check(e);
            bool fill = false, stroke = false;
            if (!e && style.fillPaint) Check(IsCompoundTomboColor(style.fill.color, &fill));
            if (!e && style.strokePaint) Check(IsCompoundTomboColor(style.stroke.color, &stroke));
            if (fill || stroke) {
                // Created at the first match only, so a group without matching colours gets no
                // empty compound path. Appending at the bottom keeps the pieces in their stacking
                // order.
                if (!compound) Check(Art().NewArt(kCompoundPathArt, kPlaceAbove, child, &compound));
                Check(Art().ReorderArt(child, kPlaceInsideOnBottom, compound));
            }
            child = next;
        }
    });
}

int32_t MakeTomboForRect(const TomboRect& r, AIArtHandle* groupOut) {
    return QVGuard([&] {
        if (!g) QVException(kBadParameterErr);
        AIArtHandle group = NewMarkLayer();
        // Handed out before anything is drawn, so the caller has the group even if a later step
        // fails.
        if (groupOut) *groupOut = group;
        switch (P().TomboShape) {
            case 2:
                Check(MakeSquareTomboPath(group, r));
                if (TriangleAllowed()) Check(AddTriangleMark(group, r));
                RoundFills(group, r);
                break;
            case 3:
                Check(MakeGravoTomboPath(group, r));
                if (TriangleAllowed()) Check(AddTriangleMark(group, r));
                if (P().TomboRoundFill && IsModelRoundFill()) Check(MakeTomboRoundFill(group, r));
                break;
            case 4:
                Check(MakeGravoCameraTomboPath(group, r));
                if (TriangleAllowed()) Check(AddTriangleMark(group, r));
                if (P().TomboRoundFill && IsModelRoundFill()) Check(MakeTomboRoundFillForGravoCamera(group, r));
                break;
            // Shape 0, shape 1 and any unknown value get L-shaped marks.
            default: {
                const int16_t type = GetCutConditionType();
                // On these reverse models the crossed lines are added at the mark points before
                // the L marks, except for the two KTW condition types.
                if ((IsModelReverseOutTombo() || IsModelReverseInTombo()) && IsModelMarkChipReverseTombo() &&
                    type != kKTWPType && type != kKTWCutType)
                    Check(MakeSquareTomboPath(group, r));
                Check(MakeInOutTomboPath(group, r));
                if (PatternOn()) Check(MakePatternInfo(group, r));
                // Stricter than TriangleAllowed: with mid-revise marks active the triangle is left
                // out, as its position takes only the separation divisions into account.
                if (IsModelAddTomboMark() && P().TomboAddMark && !(IsModelMidReviseTombo() && P().TomboMidRevise))
                    Check(AddTriangleMark(group, r));
                RoundFills(group, r);
                break;
            }
        }
        // Has to come last, because it sorts only the pieces already in the group.
        Check(SetCompoundTombo(group));
    });
}

// The rectangle is read first, so art whose segments cannot be read returns its error before a
// layer is created.
int32_t MakeTombo(AIArtHandle art) {
    TomboRect r{};
    if (int32_t e = GetTomboRect(art, &r)) return e;
    return MakeTomboForRect(r, nullptr);
}
