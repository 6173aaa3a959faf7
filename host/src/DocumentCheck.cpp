// The finite-number check of a whole document (see DocumentCheck.h): the
// numbers the SVG writer puts into a file, checked before it does.
#include "DocumentCheck.h"

#include <cmath>
#include <initializer_list>

namespace arthost {
namespace {

// Walks a document and names the first thing found to hold a NaN or an infinity.
// firstNonFiniteNumber gathers related fields into short lists for finite, while finiteColor and
// finiteSpot pick the components that belong to a colour's kind. The search goes through the page
// size, the spot colours and then the art, and stops at the first failure.
bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool finiteColor(const AIColor& c) {
    switch (c.kind) {
        case kGrayColor: return finite({c.c.g.gray});
        case kFourColor: return finite({c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black});
        case kThreeColor: return finite({c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue});
        case kCustomColor: return finite({c.c.c.tint});
        // A kind not listed above passes, because no number is read from it.
        default: return true;
    }
}

bool finiteSpot(const AICustomColor& c) {
    if (c.kind == kCustomThreeColor) return finite({c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue});
    return finite({c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black});
}

}  // namespace

std::string firstNonFiniteNumber(const Document& doc) {
    if (!finite({doc.width, doc.height})) return "the page size";
    for (const auto& s : doc.spots())
        if (!finiteSpot(s->def)) return "the spot colour \"" + s->name + "\"";
    for (const ArtRecord* a : doc.allArt()) {
        const ArtData& d = a->d;
        for (const AIPathSegment& s : d.segments())
            if (!finite({s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v})) return "a path's point";
        const ArtMatrix& m = d.extra().matrix;
        if (!finite({m[0], m[1], m[2], m[3], m[4], m[5]})) return "a placement matrix";
        // Points and matrices are checked for every art type, but style only for paths and
        // compound paths, so a group's style cannot fail the check.
        if (d.type != kPathArt && d.type != kCompoundPathArt) continue;
        const AIPathStyle& st = d.style;
        if (!finiteColor(st.fill.color) || !finiteColor(st.stroke.color)) return "a path's colour";
        if (!finite({st.stroke.width, st.stroke.miterLimit})) return "a path's stroke width";
    }
    return "";
}

}  // namespace arthost
