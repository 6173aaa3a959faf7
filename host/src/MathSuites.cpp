// The host's "AI Real Math Suite": matrix, rectangle and point arithmetic.
// No document state; every function is total (a singular matrix is reported,
// never divided by).
#include <cmath>

#include "AIRealMath.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Fills a table of plain functions that registerMathSuites offers to the host under the suite's
// name and version. A matrix acts on a point as h' = a*h + c*v + tx and v' = b*h + d*v + ty, and
// each function here keeps to that layout. In rectangles v grows upward, so top is the larger
// value. Where a result goes to a separate output, as in concat or xformPoint, it is built in a
// local first, so the output may be one of the inputs.
void setIdentity(AIRealMatrix* m) { *m = AIRealMatrix{1, 0, 0, 1, 0, 0}; }
void setTranslate(AIRealMatrix* m, AIReal tx, AIReal ty) { *m = AIRealMatrix{1, 0, 0, 1, tx, ty}; }
void setScale(AIRealMatrix* m, AIReal h, AIReal v) { *m = AIRealMatrix{h, 0, 0, v, 0, 0}; }
// The angle is in radians; a quarter turn takes (1, 0) to (0, 1), counterclockwise with v up.
void setRotate(AIRealMatrix* m, AIReal angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    *m = AIRealMatrix{c, s, -s, c, 0, 0};
}
// Order matters: scaling by 2 and then moving by 10 takes h = 3 to 16, the other order to 26.
void concat(const AIRealMatrix* a, const AIRealMatrix* b, AIRealMatrix* out) {
    // A point goes through a, then b.
    const AIRealMatrix r{a->a * b->a + a->b * b->c,           a->a * b->b + a->b * b->d,
                         a->c * b->a + a->d * b->c,           a->c * b->b + a->d * b->d,
                         a->tx * b->a + a->ty * b->c + b->tx, a->tx * b->b + a->ty * b->d + b->ty};
    *out = r;
}
AIBoolean invert(AIRealMatrix* m) {
    const double det = m->a * m->d - m->b * m->c;
    // Only an exactly zero, infinite or NaN determinant is refused, and then m keeps its old
    // values.
    if (det == 0 || !std::isfinite(det)) return false;
    // The last two entries undo the move in the inverse's own scale: with a = d = 2 and tx = 10,
    // det is 4 and the new tx is -20 / 4 = -5, so 16 goes back to 3.
    const AIRealMatrix r{m->d / det,
                         -m->b / det,
                         -m->c / det,
                         m->a / det,
                         (m->c * m->ty - m->d * m->tx) / det,
                         (m->b * m->tx - m->a * m->ty) / det};
    *m = r;
    return true;
}
void xformPoint(const AIRealMatrix* m, const AIRealPoint* p, AIRealPoint* out) {
    const AIRealPoint r{m->a * p->h + m->c * p->v + m->tx, m->b * p->h + m->d * p->v + m->ty};
    *out = r;
}
// Measures how long the unit steps along h and v become, so rotation drops out and so does the
// sign: a scale of -2 reads as 2.
void getScale(const AIRealMatrix* m, AIReal* h, AIReal* v) {
    *h = std::hypot(m->a, m->b);
    *v = std::hypot(m->c, m->d);
}
void rectUnion(const AIRealRect* a, const AIRealRect* b, AIRealRect* out) {
    const AIRealRect r{std::fmin(a->left, b->left), std::fmax(a->top, b->top), std::fmax(a->right, b->right),
                       std::fmin(a->bottom, b->bottom)};
    *out = r;
}
// A negative inset grows the rectangle. Nothing is clamped: a width of 0 to 10 inset by 6 ends
// with left 6 and right 4.
void rectInset(AIRealRect* r, AIReal h, AIReal v) {
    r->left += h;
    r->right -= h;
    r->top -= v;
    r->bottom += v;
}
void rectOffset(AIRealRect* r, AIReal h, AIReal v) {
    r->left += h;
    r->right += h;
    r->top += v;
    r->bottom += v;
}
// Strict comparisons: rectangles that only share an edge do not overlap, while rectInRect and
// pointInRect count the edge as inside.
AIBoolean rectOverlap(const AIRealRect* a, const AIRealRect* b) {
    return a->left < b->right && b->left < a->right && a->bottom < b->top && b->bottom < a->top;
}
AIBoolean rectInRect(const AIRealRect* inner, const AIRealRect* outer) {
    return inner->left >= outer->left && inner->right <= outer->right && inner->bottom >= outer->bottom &&
           inner->top <= outer->top;
}
AIBoolean pointInRect(const AIRealPoint* p, const AIRealRect* r) {
    return p->h >= r->left && p->h <= r->right && p->v >= r->bottom && p->v <= r->top;
}
AIBoolean pointEqual(const AIRealPoint* a, const AIRealPoint* b) { return a->h == b->h && a->v == b->v; }
void pointSubtract(const AIRealPoint* a, const AIRealPoint* b, AIRealPoint* out) {
    const AIRealPoint r{a->h - b->h, a->v - b->v};
    *out = r;
}
AIReal pointLength(const AIRealPoint* a, const AIRealPoint* b) { return std::hypot(a->h - b->h, a->v - b->v); }

// Filled by position, so the order must follow the suite's members; setTranslate and setScale
// share a signature and could be swapped without a compile error.
const AIRealMathSuite kRealMath = {setIdentity, setTranslate, setScale,   setRotate,     concat,     invert,
                                   xformPoint,  getScale,     rectUnion,  rectInset,     rectOffset, rectOverlap,
                                   rectInRect,  pointInRect,  pointEqual, pointSubtract, pointLength};

}  // namespace

void registerMathSuites(Host::Impl& h) { offerSuite(h, kAIRealMathSuite, kAIRealMathSuiteVersion, &kRealMath); }

}  // namespace arthost
