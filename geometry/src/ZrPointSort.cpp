// Order of free registration-mark points: about their common centre, in
// ascending direction angle, starting with the first input point.
#include "ZrInternal.h"

#include <cmath>
#include <utility>

// Copies up to kZrPointInfoMax points, sorts them by their angle about the mean point, and writes
// them out rotated so that the first input point leads. ZrFreeTomboSort is the entry and runs the
// sort on one shared instance, made at first use.
CZrPointSort* CZrPointSort::CreateInstance() {
    static CZrPointSort* instance = new CZrPointSort;
    return instance;
}

uint64_t CZrPointSort::ZrPsCenterPoint(int32_t n, const ZrFREETOMBOPOINT* points, ZRPOINT* centre) {
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < n; ++i) {
        sx += points[i].x;
        sy += points[i].y;
    }
    centre->x = sx / n;
    centre->y = sy / n;
    return 0;
}

uint64_t CZrPointSort::ZrPsPointSort(ZrPOINTINFO* in, ZrPOINTINFO* out) {
    const int32_t n = in->count;
    if (n <= 0) return 0;
    // The centre is a division by n, so empty input has already returned with the output
    // untouched.
    if (n > kZrPointInfoMax) return kZrErrTooManyPoints;  // the list cannot hold them; refuse rather than read past it
    std::vector<ZrFREETOMBOPOINT> list(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) list[i] = {in->points[i].x, in->points[i].y, 0.0};
    const ZRPOINT p0 = in->points[0];
    ZRPOINT c;
    ZrPsCenterPoint(n, list.data(), &c);
    // The x difference comes first, so angle 0 belongs to a point with the centre's x and a
    // smaller y. For (0,0), (2,0), (2,2), (0,2) the angles are 45, -45, -135 and 135 degrees, and
    // the output runs (0,0), (0,2), (2,2), (2,0).
    for (ZrFREETOMBOPOINT& p : list) p.angle = std::atan2(c.x - p.x, c.y - p.y);
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (list[i].angle > list[j].angle) std::swap(list[i], list[j]);
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
        if (list[i].x == p0.x && list[i].y == p0.y) {
            k = i;
            break;
        }
    for (int32_t m = 0; m < n; ++m) {
        const ZrFREETOMBOPOINT& p = list[(k + m) % n];
        out->points[m] = {p.x, p.y};
    }
    return 0;
}

uint64_t ZrFreeTomboSort(ZrPOINTINFO* in, ZrPOINTINFO* out) {
    uint64_t result = 0;
    uint64_t code = ZrFramed([&] {
        if (!in || !out) return;
        result = CZrPointSort::CreateInstance()->ZrPsPointSort(in, out);
        Exception(result);
    });
    return code ? code : result;
}
