// Matrices, transforms and symbol expansion (see ArtKinds.h).
#include "ArtKinds.h"

#include <cmath>

namespace arthost {

// The first four entries are the linear part by columns, the last two the shift: {2, 0, 0, 2, 10,
// 0} takes (3, 4) to (16, 8).
AIRealPoint applyMatrix(const ArtMatrix& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

ArtMatrix multiplyMatrix(const ArtMatrix& m, const ArtMatrix& n) {
    return {m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],        m[0] * n[2] + m[2] * n[3],
            m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]};
}

void transformArt(ArtRecord* art, const ArtMatrix& m) {
    ArtData& d = art->d;
    for (AIPathSegment& s : d.segmentsForWrite().edit()) {
        s.p = applyMatrix(m, s.p.h, s.p.v);
        s.in = applyMatrix(m, s.in.h, s.in.v);
        s.out = applyMatrix(m, s.out.h, s.out.v);
    }
    // Square root of the area factor, so uneven scaling still gives one width factor: 2 across and
    // 8 down give 4. A mirroring has a negative determinant, hence the fabs.
    const double scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    if (d.type == kPathArt || d.type == kCompoundPathArt) {
        d.style.edit().stroke.width *= scale;
        for (int i = 0; i < d.style->stroke.dash.length && i < kMaxDashComponents; ++i)
            d.style.edit().stroke.dash.array[i] *= scale;
        d.style.edit().stroke.dash.offset *= scale;
    }
    if (d.type == kTextFrameArt || d.type == kPlacedArt || d.type == kRasterArt || d.type == kSymbolArt ||
        d.type == kUnknownArt)
        d.extraForWrite().matrix = multiplyMatrix(m, d.extra().matrix);
    // Points are absolute, not relative to the parent, so each child takes the same m. Siblings of
    // the art first passed in stay put.
    for (ArtRecord* c = d.firstChild(); c; c = c->d.next) transformArt(c, m);
}

ArtRecord* expandSymbolInstance(Document& doc, const ArtRecord* instance) {
    if (!instance->d.extra().symbol || !instance->d.extra().symbol->art) return nullptr;
    ArtRecord* copy = doc.duplicateArt(instance->d.extra().symbol->art);
    copy->d.type = kGroupArt;
    copy->d.attrs = 0;
    copy->d.setOpacity(instance->d.opacity());
    // The copy is already a group here, so its own matrix is left alone and the placement goes
    // into its content.
    transformArt(copy, instance->d.extra().matrix);
    return copy;
}

}  // namespace arthost
