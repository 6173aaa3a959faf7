// "AI Shape Construction Suite": rectangles, ovals, regular polygons and
// rounded rectangles, built through the host's own art and path suites so
// they take part in undo like any other new art.
#include <cmath>
#include <vector>

#include "AIArt.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIShapeConstruction.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// The handle length of a quarter circle drawn with one cubic Bézier.
constexpr double kKappa = 0.5522847498307936;

template <class T>
const T* ownSuite(Host::Impl& h, const char* name) {
    auto it = h.suites.find(name);
    return it == h.suites.end() ? nullptr : static_cast<const T*>(it->second.table);
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

AIPathSegment corner(double x, double y) {
    AIPathSegment s{};
    s.p = s.in = s.out = AIRealPoint{x, y};
    s.corner = 1;
    return s;
}

// Counter-clockwise (y up) unless reversed; the first segment stays first.
SPErr makePath(std::vector<AIPathSegment> segments, bool reversed, AIArtHandle* art) {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    if (!art) return kBadParameterErr;
    const auto* artSuite = ownSuite<AIArtSuite>(*h, kAIArtSuite);
    const auto* pathSuite = ownSuite<AIPathSuite>(*h, kAIPathSuite);
    if (!artSuite || !pathSuite) return kBadParameterErr;
    if (reversed) {
        std::vector<AIPathSegment> r;
        r.push_back(segments.front());
        for (size_t i = segments.size() - 1; i > 0; --i) r.push_back(segments[i]);
        for (AIPathSegment& s : r) std::swap(s.in, s.out);
        segments = r;
    }
    AIArtHandle path = nullptr;
    if (SPErr e = artSuite->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path)) return e;
    SPErr e = pathSuite->InsertPathSegments(path, 0, static_cast<int32_t>(segments.size()), segments.data());
    if (!e) e = pathSuite->SetPathClosed(path, true);
    if (e) {
        artSuite->DisposeArt(path);
        return e;
    }
    *art = path;
    return kNoErr;
}

void topLeft(AIRealPoint point, double width, double height, bool centered, double& left, double& top) {
    left = centered ? point.h - width / 2 : point.h;
    top = centered ? point.v + height / 2 : point.v;
}

SPErr newRect(AIRealPoint point, AIReal width, AIReal height, AIBoolean centered, AIBoolean reversed,
              AIArtHandle* art) {
    if (!finite({point.h, point.v, width, height}) || width < 0 || height < 0) return kBadParameterErr;
    double l, t;
    topLeft(point, width, height, centered, l, t);
    const double r = l + width, b = t - height;
    return makePath({corner(l, t), corner(l, b), corner(r, b), corner(r, t)}, reversed, art);
}

SPErr newOval(AIRealPoint point, AIReal width, AIReal height, AIBoolean centered, AIBoolean reversed,
              AIArtHandle* art) {
    if (!finite({point.h, point.v, width, height}) || width < 0 || height < 0) return kBadParameterErr;
    double l, t;
    topLeft(point, width, height, centered, l, t);
    const double cx = l + width / 2, cy = t - height / 2, rx = width / 2, ry = height / 2;
    const double kx = rx * kKappa, ky = ry * kKappa;
    auto smooth = [](double x, double y, double inX, double inY, double outX, double outY) {
        AIPathSegment s{};
        s.p = AIRealPoint{x, y};
        s.in = AIRealPoint{inX, inY};
        s.out = AIRealPoint{outX, outY};
        s.corner = 0;
        return s;
    };
    // Top, left, bottom, right: counter-clockwise.
    return makePath({smooth(cx, cy + ry, cx + kx, cy + ry, cx - kx, cy + ry),
                     smooth(cx - rx, cy, cx - rx, cy + ky, cx - rx, cy - ky),
                     smooth(cx, cy - ry, cx - kx, cy - ry, cx + kx, cy - ry),
                     smooth(cx + rx, cy, cx + rx, cy - ky, cx + rx, cy + ky)},
                    reversed, art);
}

SPErr newPolygon(int32_t sides, AIRealPoint center, AIReal radius, AIBoolean reversed, AIArtHandle* art) {
    if (sides < 3 || sides > 1000 || !finite({center.h, center.v, radius}) || radius < 0) return kBadParameterErr;
    std::vector<AIPathSegment> s;
    for (int32_t i = 0; i < sides; ++i) {
        const double a = M_PI / 2 + 2 * M_PI * i / sides;
        s.push_back(corner(center.h + radius * std::cos(a), center.v + radius * std::sin(a)));
    }
    // The first vertex straight up exactly, not by rounding of cos(pi/2).
    s[0] = corner(center.h, center.v + radius);
    return makePath(s, reversed, art);
}

SPErr newRoundedRect(AIRealPoint point, AIReal width, AIReal height, AIReal radiusH, AIReal radiusV, AIBoolean centered,
                     AIBoolean reversed, AIArtHandle* art) {
    if (!finite({point.h, point.v, width, height, radiusH, radiusV}) || width < 0 || height < 0 || radiusH < 0 ||
        radiusV < 0)
        return kBadParameterErr;
    double l, t;
    topLeft(point, width, height, centered, l, t);
    const double r = l + width, b = t - height;
    const double rh = std::min<double>(radiusH, width / 2), rv = std::min<double>(radiusV, height / 2);
    const double kh = rh * kKappa, kv = rv * kKappa;
    auto seg = [](double x, double y, double inX, double inY, double outX, double outY) {
        AIPathSegment s{};
        s.p = AIRealPoint{x, y};
        s.in = AIRealPoint{inX, inY};
        s.out = AIRealPoint{outX, outY};
        s.corner = 1;
        return s;
    };
    // From the top edge's left end, counter-clockwise; each corner is one curve.
    return makePath({seg(l + rh, t, l + rh, t, l + rh - kh, t), seg(l, t - rv, l, t - rv + kv, l, t - rv),
                     seg(l, b + rv, l, b + rv, l, b + rv - kv), seg(l + rh, b, l + rh - kh, b, l + rh, b),
                     seg(r - rh, b, r - rh, b, r - rh + kh, b), seg(r, b + rv, r, b + rv - kv, r, b + rv),
                     seg(r, t - rv, r, t - rv, r, t - rv + kv), seg(r - rh, t, r - rh + kh, t, r - rh, t)},
                    reversed, art);
}

const AIShapeConstructionSuite kShapeConstruction = {newRect, newOval, newPolygon, newRoundedRect};

}  // namespace

void registerShapeSuites(Host::Impl& h) {
    offerSuite(h, kAIShapeConstructionSuite, kAIShapeConstructionSuiteVersion, &kShapeConstruction);
}

}  // namespace arthost
