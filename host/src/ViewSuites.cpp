// The view side of the host: "AI Hit Test Suite", "AI Annotator Drawer Suite"
// and "AI Document View Suite", with the annotation pass that sends
// "AI Annotation" messages and records what annotators draw.
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AIAnnotatorDrawer.h"
#include "AIDocumentView.h"
#include "AIHitTest.h"
#include "HostImpl.h"

// One drawer lives on the stack of sendAnnotations for the length of a single message. It starts
// black and keeps the last colour set.
struct _t_AIAnnotatorDrawer {
    AIRGBColor color{0, 0, 0};
};

namespace arthost {
namespace {

// --- AI Document View ---------------------------------------------------------------
// The one view: the page at 100 %, v downwards from the page's top.
bool viewOk(Host::Impl* h, AIDocumentViewHandle view) {
    // The document's address serves as the handle of its one view, and a null view means that same
    // view.
    return h && h->doc && (!view || view == reinterpret_cast<AIDocumentViewHandle>(h->doc.get()));
}
SPErr viewBounds(AIDocumentViewHandle view, AIRealRect* bounds) {
    Host::Impl* h = currentHost();
    // Tested ahead of viewOk, which would fail for a missing document too, so that the caller can
    // tell it from a bad handle.
    if (!h || !h->doc) return kNoDocumentErr;
    if (!viewOk(h, view)) return kBadHandleErr;
    if (!bounds) return kBadParameterErr;
    *bounds = AIRealRect{0, h->doc->height, h->doc->width, 0};
    return kNoErr;
}
SPErr artworkToView(AIDocumentViewHandle view, const AIRealPoint* p, AIPoint* out) {
    Host::Impl* h = currentHost();
    if (!h || !h->doc) return kNoDocumentErr;
    if (!viewOk(h, view)) return kBadHandleErr;
    if (!p || !out) return kBadParameterErr;
    // Artwork v grows upwards and view v downwards, hence the subtraction: on a page 800 high, a v
    // of 790 becomes 10.
    const double x = std::round(p->h), y = std::round(h->doc->height - p->v);
    // Converting a double beyond the int32_t range is undefined, and 2e9 lies just inside it. The
    // test is negated as a whole so that NaN, which fails each comparison, is turned down as well.
    if (!(std::fabs(x) < 2e9 && std::fabs(y) < 2e9)) return kBadParameterErr;
    *out = AIPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return kNoErr;
}
// Undoes the flip of artworkToView but not its rounding: an h of 10.4 goes to 10 and comes back as
// 10.0.
SPErr viewToArtwork(AIDocumentViewHandle view, const AIPoint* p, AIRealPoint* out) {
    Host::Impl* h = currentHost();
    if (!h || !h->doc) return kNoDocumentErr;
    if (!viewOk(h, view)) return kBadHandleErr;
    if (!p || !out) return kBadParameterErr;
    *out = AIRealPoint{static_cast<double>(p->h), h->doc->height - p->v};
    return kNoErr;
}
const AIDocumentViewSuite kDocumentView = {viewBounds, artworkToView, viewToArtwork};

// --- AI Annotator Drawer ------------------------------------------------------------------
std::set<const void*>& liveDrawers() {
    // Holds the drawers whose message is being handled right now; sendAnnotations adds and removes
    // them.
    static std::set<const void*> live;
    return live;
}
// Looks the pointer up before anything reads through it, so a drawer that a plug-in kept after its
// message gives kBadHandleErr instead of touching a dead stack object. It also declares h, which
// the drawing functions use.
#define DRAWER_OR_FAIL(d)          \
    Host::Impl* h = currentHost(); \
    if (!h || !d || !liveDrawers().count(d)) return kBadHandleErr

std::string rectText(const AIRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
SPErr drawerColor(AIAnnotatorDrawer* d, const AIRGBColor* c) {
    DRAWER_OR_FAIL(d);
    if (!c) return kBadParameterErr;
    d->color = *c;
    h->annotationLog.push_back("color " + std::to_string(c->red) + "," + std::to_string(c->green) + "," +
                               std::to_string(c->blue));
    return kNoErr;
}
SPErr drawerLine(AIAnnotatorDrawer* d, const AIPoint* a, const AIPoint* b) {
    DRAWER_OR_FAIL(d);
    if (!a || !b) return kBadParameterErr;
    h->annotationLog.push_back("line " + std::to_string(a->h) + "," + std::to_string(a->v) + " " +
                               std::to_string(b->h) + "," + std::to_string(b->v));
    return kNoErr;
}
SPErr drawerRect(AIAnnotatorDrawer* d, const AIRect* r, AIBoolean fill) {
    DRAWER_OR_FAIL(d);
    if (!r) return kBadParameterErr;
    h->annotationLog.push_back(std::string(fill ? "fill-rect " : "rect ") + rectText(*r));
    return kNoErr;
}
SPErr drawerEllipse(AIAnnotatorDrawer* d, const AIRect* r, AIBoolean fill) {
    DRAWER_OR_FAIL(d);
    if (!r) return kBadParameterErr;
    h->annotationLog.push_back(std::string(fill ? "fill-ellipse " : "ellipse ") + rectText(*r));
    return kNoErr;
}
const AIAnnotatorDrawerSuite kAnnotatorDrawer = {drawerColor, drawerLine, drawerRect, drawerEllipse};

// --- AI Hit Test ------------------------------------------------------------------------------
struct HitRecord {
    // Stays null when nothing was hit; isHit goes by this.
    AIArtHandle art = nullptr;
    // The index of the anchor hit, or of the segment where the outline piece hit begins; -1 for a
    // hit in the fill.
    int32_t segment = -1;
};
// The records handed out by hitTest and not yet released. References are checked against this set,
// not by reading through them.
std::set<const void*>& liveHits() {
    static std::set<const void*> live;
    return live;
}

double distanceToSegment(const AIRealPoint& p, const AIRealPoint& a, const AIRealPoint& b) {
    const double dh = b.h - a.h, dv = b.v - a.v, len2 = dh * dh + dv * dv;
    // The place of p's projection along the line from a to b. Where both ends coincide the length
    // is 0, and t = 0 measures the distance to a without dividing by zero.
    double t = len2 > 0 ? ((p.h - a.h) * dh + (p.v - a.v) * dv) / len2 : 0;
    // Keeps the nearest point between the ends: for a = (0,0), b = (10,0) and p = (13,4), t falls
    // from 1.3 to 1 and the distance is 5.
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.h - (a.h + t * dh), p.v - (a.v + t * dv));
}

AIRealPoint cubic(const AIPathSegment& from, const AIPathSegment& to, double t) {
    // The Bernstein weights of a cubic Bézier curve. They sum to 1; t = 0 gives the start anchor
    // and t = 1 the end anchor.
    const double u = 1 - t, a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return AIRealPoint{a * from.p.h + b * from.out.h + c * to.in.h + d * to.p.h,
                       a * from.p.v + b * from.out.v + c * to.in.v + d * to.p.v};
}

// The path's outline as points, with the index of the segment each piece starts at.
void flatten(const ArtData& d, std::vector<AIRealPoint>& pts, std::vector<int32_t>& from) {
    // The path must have at least one segment: s[0] is read, and n - 1 would wrap around for an
    // empty open path. hitPath sees to this.
    const auto& s = d.segments();
    const size_t n = s.size();
    // A closed path has one piece more, from the last segment back to the first, which the modulo
    // below reaches.
    const size_t pieces = d.closed ? n : n - 1;
    constexpr int kSteps = 32;
    // This first point has no entry in from, so pts is one longer: the line from pts[i - 1] to
    // pts[i] belongs to from[i - 1]. A closed path of 4 segments gives 129 points and 128 entries.
    pts.push_back(s[0].p);
    for (size_t i = 0; i < pieces; ++i) {
        const AIPathSegment& a = s[i];
        const AIPathSegment& b = s[(i + 1) % n];
        for (int k = 1; k <= kSteps; ++k) {
            pts.push_back(cubic(a, b, static_cast<double>(k) / kSteps));
            from.push_back(static_cast<int32_t>(i));
        }
    }
}

// Counts the polygon's edges crossed on the way from p towards larger h; an odd number means
// inside.
bool inside(const std::vector<AIRealPoint>& poly, const AIRealPoint& p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const AIRealPoint& a = poly[i];
        const AIRealPoint& b = poly[j];
        // The first test passes only edges whose ends lie on different sides of p.v, so the
        // division never has a zero divisor. As only one side of the comparison is strict, a
        // corner exactly at p.v is not counted twice where the outline passes through it.
        if ((a.v > p.v) != (b.v > p.v) && p.h < (b.h - a.h) * (p.v - a.v) / (b.v - a.v) + a.h) in = !in;
    }
    return in;
}

bool hitPath(const ArtRecord* a, const AIRealPoint& p, int32_t request, HitRecord& hit) {
    const auto& s = a->d.segments();
    if (s.empty()) return false;
    // Anchors are tried before the outline, and the outline before the fill, so a point near a
    // corner reports the corner. The first anchor within the tolerance wins, not the nearest.
    for (size_t i = 0; i < s.size(); ++i)
        if (std::hypot(s[i].p.h - p.h, s[i].p.v - p.v) <= kAIHitTolerance) {
            hit.segment = static_cast<int32_t>(i);
            return true;
        }
    // A request for anchors ends here, and a single point has no outline to test.
    if (request == kSegPointRequest || s.size() < 2) return false;
    std::vector<AIRealPoint> pts;
    std::vector<int32_t> from;
    flatten(a->d, pts, from);
    for (size_t i = 1; i < pts.size(); ++i)
        if (distanceToSegment(p, pts[i - 1], pts[i]) <= kAIHitTolerance) {
            hit.segment = from[i - 1];
            return true;
        }
    // Only a closed, filled path can be hit in its interior, where no segment is to be named.
    if (a->d.closed && a->d.style->fillPaint && inside(pts, p)) {
        hit.segment = -1;
        return true;
    }
    return false;
}

bool within(const ArtRecord* a, const ArtRecord* scope) {
    // The walk starts at the art itself, so a path given as the scope is within it.
    for (; a; a = a->d.parent)
        if (a == scope) return true;
    return false;
}

SPErr hitTest(AIArtHandle art, const AIRealPoint* point, int32_t request, AIHitRef* out) {
    Host::Impl* h = currentHost();
    if (!h || !h->doc) return kNoDocumentErr;
    Document& doc = *h->doc;
    if (!point || !out || (request != kAllHitRequest && request != kSegPointRequest)) return kBadParameterErr;
    if (art && !doc.isLiveArt(art)) return kBadHandleErr;
    // A null art leaves the scope null, and the whole document is searched.
    const auto* scope = reinterpret_cast<const ArtRecord*>(art);
    auto hit = std::make_unique<HitRecord>();
    // Tree order is top-down, so the first hit is the topmost art.
    for (ArtRecord* a : doc.allArt()) {
        if (a->d.type != kPathArt || (scope && !within(a, scope)) || !doc.isSelectable(a)) continue;
        if (hitPath(a, *point, request, *hit)) {
            hit->art = reinterpret_cast<AIArtHandle>(a);
            break;
        }
    }
    // A miss is handed out as a record too, with null art, so the caller has to release the
    // reference in either case. The insertion comes before release(): if it throws, the unique_ptr
    // still frees the record.
    liveHits().insert(hit.get());
    *out = reinterpret_cast<AIHitRef>(hit.release());
    return kNoErr;
}
const HitRecord* hitOf(AIHitRef ref) {
    return liveHits().count(ref) ? reinterpret_cast<const HitRecord*>(ref) : nullptr;
}
AIBoolean isHit(AIHitRef ref) {
    const HitRecord* r = hitOf(ref);
    return r && r->art;
}
AIArtHandle hitArt(AIHitRef ref) {
    const HitRecord* r = hitOf(ref);
    return r ? r->art : nullptr;
}
int32_t hitSegment(AIHitRef ref) {
    const HitRecord* r = hitOf(ref);
    return r && r->art ? r->segment : -1;
}
SPErr releaseHit(AIHitRef ref) {
    // A reference that is no longer in the set is turned down, so releasing one twice in a row
    // does not delete it twice.
    const HitRecord* r = hitOf(ref);
    if (!r) return kBadHandleErr;
    liveHits().erase(r);
    delete r;
    return kNoErr;
}
const AIHitTestSuite kHitTest = {hitTest, isHit, hitArt, hitSegment, releaseHit};

}  // namespace

SPErr sendAnnotations(Host& host, Host::Impl& h) {
    if (!h.doc) return kNoDocumentErr;
    SPErr first = kNoErr;
    // Goes by index and reads the size anew each time, so an annotator appended while a message is
    // being handled does not upset the loop.
    for (size_t i = 0; i < h.annotators.size(); ++i) {
        AnnotatorRec* rec = h.annotators[i].get();
        if (!rec->active) continue;
        // Each annotator gets a fresh drawer and does not inherit the colour of the one before it.
        AIAnnotatorDrawer drawer;
        liveDrawers().insert(&drawer);
        h.annotationLog.push_back("annotator " + rec->name);
        AIAnnotatorMessage m{};
        m.annotator = reinterpret_cast<AIAnnotatorHandle>(rec);
        m.view = reinterpret_cast<AIDocumentViewHandle>(h.doc.get());
        m.drawer = &drawer;
        const SPErr e = host.send(rec->plugin, kCallerAIAnnotation, kSelectorAIDrawAnnotation, &m);
        // The drawer's life ends with this round, so its address must leave the set before the
        // stack slot is used again.
        liveDrawers().erase(&drawer);
        // An annotator that fails does not keep the others from drawing; the first error is the
        // one returned.
        if (e != kNoErr && first == kNoErr) first = e;
    }
    return first;
}

void registerViewSuites(Host::Impl& h) {
    offerSuite(h, kAIHitTestSuite, kAIHitTestSuiteVersion, &kHitTest);
    offerSuite(h, kAIAnnotatorDrawerSuite, kAIAnnotatorDrawerSuiteVersion, &kAnnotatorDrawer);
    offerSuite(h, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion, &kDocumentView);
}

}  // namespace arthost
