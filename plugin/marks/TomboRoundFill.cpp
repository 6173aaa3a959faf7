// Surrounding fills: filled areas under the marks so that the sensor sees
// each mark on a clean ground. They are separate closed paths at the bottom
// of the mark group, in a spot colour of their own kind.
#include "core/Globals.h"
#include "plot/MarkSuites.h"
#include "marks/TomboGeometry.h"
#include "marks/TomboStyle.h"
#include "plot/TomboTags.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"

#include <cmath>
#include <vector>

using namespace marks;

namespace {

const TomboParams& P() { return g->Tombo; }

using Points = std::vector<AIRealPoint>;

// The colour follows the mark shape, not the kind: shape 4 gets a light RGB grey, the others full
// magenta plus yellow. The kind only picks the spot colour's name.
int32_t GetTomboRoundStyle(AIPathStyle* style, const char* kind) {
    const TomboColorDefinition d = P().TomboShape == 4 ? TomboColorDefinition{true, 0.9412f, 0.9412f, 0.9412f, 0}
                                                       : TomboColorDefinition{false, 0, 1, 1, 0};
    return GetFillTomboStyleColored(style, kind, d);
}

// A closed fill path at the bottom of the group.
void Fill(AIArtHandle group, const Points& points) {
    // Each new fill goes to the bottom of the group, hence below the fills made before it as well
    // as below the marks.
    AIArtHandle path = nullptr;
    Check(Art().NewArt(kPathArt, kPlaceInsideOnBottom, group, &path));
    SetCornerSegments(path, points.data(), static_cast<int32_t>(points.size()), true);
    AIPathStyle style{};
    Check(GetTomboRoundStyle(&style, kTomboRoundTag));
    Check(Styles().SetPathStyle(path, &style));
}

// The signs of a and b mirror one outline into the four corners, so the caller passes them per
// corner. For shape 1 at an upper right corner (0, 0) with a = b = 10, the result is an L outside
// the rectangle: a band 10 wide that wraps the corner and runs 20 back along both edges.
Points CornerPolygon(double x, double y, double a, double b, int16_t shape) {
    switch (shape) {
        case 1: return {{x + a, y + b}, {x + a, y - 2 * b}, {x, y - 2 * b}, {x, y}, {x - 2 * a, y}, {x - 2 * a, y + b}};
        // This cross is centred on the corner, with arms of 2.5 sizes on one side and 1.5 on the
        // other. Negative a and b at the upper right turn the long arms into the rectangle.
        case 2:
            return {{x + a / 2, y + b / 2}, {x + 2.5 * a, y + b / 2}, {x + 2.5 * a, y - b / 2},
                    {x + a / 2, y - b / 2}, {x + a / 2, y - 1.5 * b}, {x - a / 2, y - 1.5 * b},
                    {x - a / 2, y - b / 2}, {x - 1.5 * a, y - b / 2}, {x - 1.5 * a, y + b / 2},
                    {x - a / 2, y + b / 2}, {x - a / 2, y + 2.5 * b}, {x + a / 2, y + 2.5 * b}};
        case 3:
        case 4: {
            // The square is symmetrical about the corner, so the mirroring signs are dropped. Its
            // side is twice the given size.
            const double p = std::fabs(a), q = std::fabs(b);
            return {{x - p, y - q}, {x + p, y - q}, {x + p, y + q}, {x - p, y + q}};
        }
        default:
            return {{x + a, y + b}, {x + 2 * a, y + b}, {x + 2 * a, y}, {x + a, y}, {x + a, y - b}, {x, y - b},
                    {x, y},         {x - a, y},         {x - a, y + b}, {x, y + b}, {x, y + 2 * b}, {x + a, y + 2 * b}};
    }
}

// With flag set the bar lies along x and the sign of b decides where the stem points: a = b = 10
// at (0, 0) gives a bar from y -10 to 0, 40 wide, and a stem 20 wide from y 0 to 10. Without flag
// the bar lies along y and the sign of a turns the stem.
Points TFill(double x, double y, double a, double b, bool flag) {
    if (flag)
        return {{x - 2 * a, y - b}, {x - 2 * a, y}, {x - a, y},     {x - a, y + b},
                {x + a, y + b},     {x + a, y},     {x + 2 * a, y}, {x + 2 * a, y - b}};
    return {{x - a, y - 2 * b}, {x, y - 2 * b}, {x, y - b},     {x + a, y - b},
            {x + a, y + b},     {x, y + b},     {x, y + 2 * b}, {x - a, y + 2 * b}};
}

// A cross centred on the division point, its longer arms along the edge that is divided: with a =
// b = 10 and flag set it reaches 25 to each side in x and 15 in y.
Points SquareSepFill(double x, double y, double a, double b, bool flag) {
    if (flag)
        return {{x + a / 2, y + b / 2},   {x + 2.5 * a, y + b / 2}, {x + 2.5 * a, y - b / 2}, {x + a / 2, y - b / 2},
                {x + a / 2, y - 1.5 * b}, {x - a / 2, y - 1.5 * b}, {x - a / 2, y - b / 2},   {x - 2.5 * a, y - b / 2},
                {x - 2.5 * a, y + b / 2}, {x - a / 2, y + b / 2},   {x - a / 2, y + 1.5 * b}, {x + a / 2, y + 1.5 * b}};
    return {{x + a / 2, y + b / 2},   {x + 1.5 * a, y + b / 2}, {x + 1.5 * a, y - b / 2}, {x + a / 2, y - b / 2},
            {x + a / 2, y - 2.5 * b}, {x - a / 2, y - 2.5 * b}, {x - a / 2, y - b / 2},   {x - 1.5 * a, y - b / 2},
            {x - 1.5 * a, y + b / 2}, {x - a / 2, y + b / 2},   {x - a / 2, y + 2.5 * b}, {x + a / 2, y + 2.5 * b}};
}

Points KTWPolygon(double x, double y, double a, double b, int16_t shape) {
    // Only the direction is taken from the signs here, so the one-millimetre margin grows away
    // from the point in every mirrored corner. A zero counts as positive.
    const double sa = a < 0 ? -1 : 1, sb = b < 0 ? -1 : 1;
    const float m = MillimetresF(1);
    const float h = static_cast<float>(P().TomboSize / 2 + MillimetresF(1));
    switch (shape) {
        // Shapes 0 and 1 are opposites: shape 0 reaches the full size plus the margin into the
        // rectangle and only h beyond the corner, while shape 1 has the long side outside.
        case 0:
            return {{x + sa * h, y + sb * h},
                    {x - a - sa * m, y + sb * h},
                    {x - a - sa * m, y - b - sb * m},
                    {x + sa * h, y - b - sb * m}};
        case 1:
            return {{x + a + sa * m, y + b + sb * m},
                    {x + a + sa * m, y - sb * h},
                    {x - sa * h, y - sb * h},
                    {x - sa * h, y + b + sb * m}};
        default: {
            // Shapes 3 and up are not offered with camera fills; they get the square's cover.
            const float qa = static_cast<float>(std::fabs(a) / 2 + kPointsPerMillimetre);
            const float qb = static_cast<float>(std::fabs(b) / 2 + kPointsPerMillimetre);
            return {{x - qa, y - qb}, {x + qa, y - qb}, {x + qa, y + qb}, {x - qa, y + qb}};
        }
    }
}

// The two T fills of a division point pair, as the marks' stems point.
void TeeFills(AIArtHandle group, const TomboRect& r, bool direction, int32_t count, double o, bool outside) {
    // Points come in pairs from opposite edges, so the second T takes the opposite sign to mirror
    // the first. With outside set and o = 10 on a lower edge at y = 0, the bar covers y -10 to 0
    // and the stem rises to 10.
    const auto points = DivisionPoints(r, direction, count);
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const AIRealPoint a = points[i], b = points[i + 1];
        if (direction) {
            Fill(group, TFill(a.h, a.v, o, outside ? o : -o, true));
            Fill(group, TFill(b.h, b.v, o, outside ? -o : o, true));
        } else {
            Fill(group, TFill(a.h, a.v, outside ? o : -o, o, false));
            Fill(group, TFill(b.h, b.v, outside ? -o : o, o, false));
        }
    }
}

}  // namespace

int32_t MakeTomboRoundFill(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const int16_t shape = P().TomboShape;
        double s, o;
        if (IsModelSquareTombo()) s = o = P().TomboSquareSize;
        else if (shape == 2) s = P().TomboSquareSize, o = 0;
        else s = o = P().TomboSize;
        // After both turns u is -s for shapes 0 and 2 and +s for the rest; the calls below then
        // add the signs that mirror each corner.
        const double t = shape == 0 ? -s : s;
        const double u = shape == 2 ? -t : t;
        Fill(group, CornerPolygon(r.minX, r.maxY, -u, u, shape));
        Fill(group, CornerPolygon(r.maxX, r.maxY, u, u, shape));
        Fill(group, CornerPolygon(r.minX, r.minY, -u, -u, shape));
        Fill(group, CornerPolygon(r.maxX, r.minY, u, -u, shape));
        if (IsModelIDAuthenticateTombo() && IsGlobalValueZRL2c() && P().TomboPatternInfo) {
            // The bands must cover the whole pattern-ID row. Its last line stands 14.88 + 17 ×
            // 6.52 = 125.72 from the corner, so 140.60 leaves another 14.88 beyond it. Shape 0
            // adds TomboSize because its rows start that much later.
            const double w = shape == 0 ? P().TomboSize + 28.34645669291339 + 112.25196850393704 : 140.59842519685043;
            // Note that a is subtracted while b is added: a negative a runs to the right. Each
            // band starts at the same corner and runs the same way as the ID row it lies under.
            auto band = [&](double x, double y, double a, double b) {
                Fill(group, {{x, y}, {x - a, y}, {x - a, y + b}, {x, y + b}});
            };
            band(r.minX, r.maxY, -w, u);
            band(r.maxX, r.maxY, -u, -w);
            band(r.minX, r.minY, u, w);
            band(r.maxX, r.minY, w, -u);
        }
        const bool outside = shape == 1;
        // Mid revision takes precedence: while it is on, the separation fills are left out even if
        // its own count is below 2. A count of 2 is the least that gives a division point pair.
        if (IsModelMidReviseTombo() && P().TomboMidRevise) {
            if (P().TomboMidSeparationCount >= 2)
                TeeFills(group, r, P().TomboMidSepDirection, P().TomboMidSeparationCount, o, outside);
        } else if (IsStateWriteSeparationTombo() && P().TomboSeparation && P().TomboSeparationCount >= 2) {
            if (shape == 0 || shape == 1) {
                TeeFills(group, r, P().TomboSepDirection, P().TomboSeparationCount, o, outside);
            } else {
                // The cross is symmetrical about its point, so both edges are served without
                // pairing or mirroring.
                for (AIRealPoint p : DivisionPoints(r, P().TomboSepDirection, P().TomboSeparationCount))
                    Fill(group, SquareSepFill(p.h, p.v, o, o, P().TomboSepDirection));
            }
        }
    });
}

int32_t MakeTomboRoundFillforKTW(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const double s = P().TomboSquareSize;
        const int16_t shape = P().TomboShape;
        Fill(group, KTWPolygon(r.minX, r.maxY, -s, s, shape));
        Fill(group, KTWPolygon(r.maxX, r.maxY, s, s, shape));
        Fill(group, KTWPolygon(r.minX, r.minY, -s, -s, shape));
        Fill(group, KTWPolygon(r.maxX, r.minY, s, -s, shape));
        if (IsStateWriteSeparationTombo() && P().TomboSeparation && P().TomboSeparationCount >= 2)
            for (AIRealPoint p : DivisionPoints(r, P().TomboSepDirection, P().TomboSeparationCount))
                Fill(group, KTWPolygon(p.h, p.v, s, s, shape));
    });
}

int32_t MakeTomboRoundFillForGravoCamera(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        const double side = Millimetres(9), radius = Millimetres(1);
        std::vector<AIArtHandle> fills;
        for (AIRealPoint c : {AIRealPoint{r.minX, r.maxY}, AIRealPoint{r.maxX, r.maxY}, AIRealPoint{r.minX, r.minY},
                              AIRealPoint{r.maxX, r.minY}}) {
            AIArtHandle art = nullptr;
            Check(Shapes().NewPointSizeRoundedRect(c, side, side, radius, radius, true, false, &art));
            // The shape call is given no group, so the new art has to be moved under the marks
            // here.
            Check(Art().ReorderArt(art, kPlaceInsideOnBottom, group));
            fills.push_back(art);
        }
        for (AIArtHandle art : fills) {
            AIPathStyle style{};
            // The grey tag selects a separate spot name, but the colour values still depend on the
            // shape.
            Check(GetTomboRoundStyle(&style, kTomboRoundGrayTag));
            Check(Styles().SetPathStyle(art, &style));
        }
    });
}
