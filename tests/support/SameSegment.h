// Two path segments alike in every coordinate and in their corner flag,
// compared as values (as the host's suites hand them out).
#pragma once

#include <AIPath.h>

namespace trvtest {

inline bool SameSegment(const AIPathSegment& x, const AIPathSegment& y) {
    return x.p.h == y.p.h && x.p.v == y.p.v && x.in.h == y.in.h && x.in.v == y.in.v && x.out.h == y.out.h &&
           x.out.v == y.out.v && x.corner == y.corner;
}

}  // namespace trvtest
