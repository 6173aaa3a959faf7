// The page the print writers describe: visible, printable layers bottom
// first, each art reduced to outlines in page coordinates with its inks, and
// the box the page covers. The box counts every path's curves, painted or not
// (an unpainted rectangle fixes a job's box), a painted stroke's reach beyond
// them, and no more than a clipping group's clip. No file format here.
#include "PageContent.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "AIColorConversion.h"
#include "ArtKinds.h"
#include "ArtworkSuites.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Walks the document's layers from the back of their list and turns their art into a flat list of
// page items. Collector recurses through groups and symbols with a matrix that carries each
// outline into page coordinates, and its leaves meet in shape, which resolves inks, grows the page
// box and appends the item. Open clips are kept as a stack of boxes that shape cuts its box by.
// The first art that cannot be written stops the walk, with false passed up and the reason in
// error. Spot indexes given during the walk are provisional until collectPage renumbers them at
// the end.
constexpr ArtMatrix kIdentity{1, 0, 0, 1, 0, 0};

// The handles are absolute positions, not offsets from the anchor, so they take the whole matrix,
// translation included.
AIPathSegment placed(const ArtMatrix& m, AIPathSegment s) {
    s.p = applyMatrix(m, s.p.h, s.p.v);
    s.in = applyMatrix(m, s.in.h, s.in.v);
    s.out = applyMatrix(m, s.out.h, s.out.v);
    return s;
}

Subpath subpathOf(const ArtData& d, const ArtMatrix& m) {
    Subpath sp;
    sp.closed = d.closed;
    sp.segments.reserve(d.segments().size());
    for (const AIPathSegment& s : d.segments()) sp.segments.push_back(placed(m, s));
    return sp;
}

// The curves' own box of some subpaths, measured as the host measures a path.
bool pathsBox(const std::vector<Subpath>& paths, AIRealRect& r) {
    bool any = false;
    for (const Subpath& sp : paths) {
        // Empty subpaths add nothing; if there are no others the result is false and r must not be
        // used.
        if (sp.segments.empty()) continue;
        // growArtBounds measures an art record, so each subpath is wrapped in a temporary one; r
        // and any carry over from one subpath to the next.
        ArtRecord probe;
        probe.d.type = kPathArt;
        probe.d.closed = sp.closed;
        probe.d.segmentsForWrite() = sp.segments;
        growArtBounds(&probe, r, any);
    }
    return any;
}

void unite(AIRealRect& r, bool& any, const AIRealRect& o) {
    // The first box replaces r instead of joining it, otherwise the zero box a page starts with
    // would pull the page to the origin.
    if (!any) {
        r = o;
        any = true;
        return;
    }
    r.left = std::min(r.left, o.left);
    r.right = std::max(r.right, o.right);
    r.bottom = std::min(r.bottom, o.bottom);
    r.top = std::max(r.top, o.top);
}

// How far past the curves a stroke of this style may paint: half the width,
// times the miter limit for miter joins, times the diagonal for square caps.
double strokeReach(const AIStrokeStyle& s) {
    double factor = 1;
    // The larger factor counts, not the product: width 4 with miter limit 10 reaches 20 whatever
    // the cap. It is an upper bound, since the actual corners are not looked at.
    if (s.join == 0) factor = std::max(factor, static_cast<double>(s.miterLimit));
    if (s.cap == 2) factor = std::max(factor, std::sqrt(2.0));
    return std::fabs(s.width) / 2 * factor;
}

// Serves one collectPage call and appends straight into its page, so after a failure the page
// holds whatever was collected up to then.
class Collector {
  public:
    Collector(const Document& doc, PageContent& page) : doc_(doc), page_(page) {}

    bool layer(const LayerRecord* layer) {
        // Children are linked top first, so going from the last one back gives paint order. A
        // layer with no root adds nothing and still succeeds.
        for (const ArtRecord* c = layer->d.root ? layer->d.root->d.lastChild() : nullptr; c; c = c->d.prior())
            if (!art(c, kIdentity)) return false;
        return true;
    }
    std::string error;

  private:
    // False means only that the export must stop; art that is merely skipped returns true so that
    // its siblings are still visited.
    bool art(const ArtRecord* a, const ArtMatrix& m) {
        const ArtData& d = a->d;
        if (!d.alive || d.guide || (d.attrs & kArtHidden)) return true;
        switch (d.type) {
            case kPathArt: shape({subpathOf(d, m)}, d.style); return true;
            case kCompoundPathArt: {
                std::vector<Subpath> paths;
                for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior())
                    if (c->d.alive && c->d.type == kPathArt) paths.push_back(subpathOf(c->d, m));
                // All the subpaths go out as one item under one style, so that the fill rule can
                // make holes of the inner ones.
                shape(std::move(paths), paintedStyle(a));
                return true;
            }
            case kGroupArt: return group(a, m);
            case kTextFrameArt:
            case kLegacyTextArt: {
                std::vector<Subpath> paths;
                for (const std::vector<Contour>& glyph : textGlyphs(d, nullptr))
                    for (const Contour& c : glyph) {
                        Subpath sp;
                        sp.closed = true;
                        for (const AIPathSegment& s : c) sp.segments.push_back(placed(m, s));
                        paths.push_back(std::move(sp));
                    }
                // Text that has runs but yields no outline stops the export, as it would otherwise
                // vanish from the page unnoticed; a frame without runs is just empty.
                if (paths.empty() && !d.extra().runs.empty()) return fail("text that has no outline");
                shape(std::move(paths), d.style);
                return true;
            }
            case kSymbolArt: {
                const SymbolDef* sym = d.extra().symbol;
                if (!sym || !sym->art) return true;
                // The definition's art is walked again for each instance, with the instance's
                // matrix combined into the current one, so nested symbols accumulate their
                // placement.
                return art(sym->art, multiplyMatrix(m, d.extra().matrix));
            }
            case kPlacedArt: return fail("a linked image");
            case kRasterArt: return fail("an embedded image");
            default: return fail("art the host keeps only as it was written");
        }
    }

    bool fail(const char* what) {
        error = std::string("the print export cannot write ") + what;
        return false;
    }

    bool group(const ArtRecord* g, const ArtMatrix& m) {
        std::vector<Subpath> clip;
        bool evenodd = false;
        // A first pass gathers the outlines of the clipping children, because the clip must be on
        // the page before anything it limits. One clipBegin carries one fill rule, taken from the
        // last clipping child met.
        if (g->d.clipped)
            for (const ArtRecord* c = g->d.firstChild(); c; c = c->d.next) {
                if (!c->d.alive || (c->d.type != kPathArt && c->d.type != kCompoundPathArt)) continue;
                const AIPathStyle& st = paintedStyle(c);
                if (!st.clip) continue;
                evenodd = st.evenodd;
                if (c->d.type == kPathArt) clip.push_back(subpathOf(c->d, m));
                else
                    for (const ArtRecord* p = c->d.lastChild(); p; p = p->d.prior())
                        if (p->d.alive && p->d.type == kPathArt) clip.push_back(subpathOf(p->d, m));
            }
        AIRealRect clipBox{};
        // Without a measurable clip outline the group is drawn as if it had no clip, and no begin
        // or end is written.
        const bool clipping = pathsBox(clip, clipBox);
        if (clipping) {
            PageItem begin;
            begin.kind = PageItem::clipBegin;
            begin.paths = clip;
            begin.evenodd = evenodd;
            page_.items.push_back(std::move(begin));
            // Pushed together with clipBegin and popped with clipEnd, so clips_ matches the clips
            // open at this point in the item list.
            clips_.push_back(clipBox);
        }
        for (const ArtRecord* c = g->d.lastChild(); c; c = c->d.prior()) {
            // The clipping outlines are already in clipBegin and must not be painted as well.
            if (clipping && c->d.alive && (c->d.type == kPathArt || c->d.type == kCompoundPathArt) &&
                paintedStyle(c).clip)
                continue;
            // Leaving here skips the clipEnd and the pop, which is acceptable only because
            // collectPage gives up on the first false.
            if (!art(c, m)) return false;
        }
        if (clipping) {
            PageItem end;
            end.kind = PageItem::clipEnd;
            page_.items.push_back(std::move(end));
            clips_.pop_back();
        }
        return true;
    }

    void shape(std::vector<Subpath> paths, const AIPathStyle& style) {
        AIRealRect box{};
        if (!pathsBox(paths, box)) return;
        PageItem item;
        item.kind = PageItem::shape;
        // ink runs only when the style asks for the paint, so the spot of a switched-off fill or
        // stroke is not listed on the page. A colour that ink refuses counts as no paint.
        item.fill = style.fillPaint && ink(style.fill.color, item.fillInk);
        item.stroke = style.strokePaint && style.stroke.width > 0 && ink(style.stroke.color, item.strokeInk);
        item.evenodd = style.evenodd;
        item.line = style.stroke;
        if (item.stroke) {
            const double reach = strokeReach(style.stroke);
            box.left -= reach;
            box.right += reach;
            box.bottom -= reach;
            box.top += reach;
        }
        // Cuts by the clips' boxes, not their outlines. A box from 0 to 100 under a clip from 40
        // to 60 counts as 40 to 60; under one from 120 to 150 it ends with left 120 beyond right
        // 100, and the test below leaves it out.
        for (const AIRealRect& c : clips_) {
            box.left = std::max(box.left, c.left);
            box.right = std::min(box.right, c.right);
            box.bottom = std::max(box.bottom, c.bottom);
            box.top = std::min(box.top, c.top);
        }
        if (box.left <= box.right && box.bottom <= box.top) unite(page_.box, page_.any, box);
        item.paths = std::move(paths);
        // Only now are unpainted paths dropped, after they have counted into the box.
        if (item.fill || item.stroke) page_.items.push_back(std::move(item));
    }

    // Host colours are ink fractions; spot tints 0 = full. Pattern and
    // gradient paints (no data of theirs is kept) go out as the mid grey the
    // host's own drawing shows.
    bool ink(const AIColor& c, Ink& out) {
        switch (c.kind) {
            // The host's gray is an amount of ink and the page's is lightness, so 0.25 becomes
            // 0.75.
            case kGrayColor: out = {Ink::gray, {1 - c.c.g.gray}}; return true;
            case kFourColor: {
                out = {Ink::cmyk, {c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black}};
                // An RGB document has no process inks of four colours.
                if (doc_.colorModel == kDocRGBColor) {
                    const AIReal cmyk[4] = {c.c.f.cyan, c.c.f.magenta, c.c.f.yellow, c.c.f.black};
                    AIReal rgb[3] = {};
                    ArtworkColorConversionSuite()->ConvertSampleColor(kAICMYKColorSpace, cmyk, kAIRGBColorSpace, rgb,
                                                                      nullptr);
                    out = {Ink::rgb, {rgb[0], rgb[1], rgb[2]}};
                }
                return true;
            }
            case kThreeColor: out = {Ink::rgb, {c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue}}; return true;
            case kCustomColor: {
                // The handle is checked against the document before it is cast and used as a
                // SpotColor; an unknown one paints nothing.
                if (!doc_.isSpot(c.c.c.color)) return false;
                const SpotColor* spot = reinterpret_cast<const SpotColor*>(c.c.c.color);
                auto it = std::find(page_.spots.begin(), page_.spots.end(), spot);
                // A spot is listed once, at its first use, and its place in the list is the index
                // that later inks share.
                if (it == page_.spots.end()) it = page_.spots.insert(page_.spots.end(), spot);
                // The tint is clamped and then turned round: 0.3 becomes 0.7, and anything below 0
                // becomes full.
                out = {Ink::spot, {1 - std::clamp(static_cast<double>(c.c.c.tint), 0.0, 1.0)}};
                out.spotIndex = static_cast<int>(it - page_.spots.begin());
                return true;
            }
            case kPattern:
            case kGradient: out = {Ink::gray, {0.5}}; return true;
            default: return false;
        }
    }

    const Document& doc_;
    PageContent& page_;
    // Boxes of the clipping groups around the current art, outermost first.
    std::vector<AIRealRect> clips_;
};

}  // namespace

bool collectPage(const Document& doc, PageContent& page, std::string& error) {
    page = PageContent{};
    Collector collector(doc, page);
    const std::vector<LayerRecord*>& layers = doc.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const LayerData& l = (*it)->d;
        if (!l.alive || !l.visible || !l.printed) continue;
        if (!collector.layer(*it)) {
            error = collector.error;
            return false;
        }
    }
    // Tests the box, not the items, so a page with nothing but an unpainted path passes.
    if (!page.any) {
        error = "the print export has nothing to write (no visible, printable art)";
        return false;
    }
    // Spot colours in the document's order (the order they were made), not
    // the order the page happens to use them in.
    std::vector<const SpotColor*> ordered;
    // Maps a spot's place by first use to its final place. If the page used B and then A while the
    // document lists A, B, this becomes {1, 0}.
    std::vector<int> newIndex(page.spots.size());
    for (const SpotColor* s : doc.spots()) {
        auto it = std::find(page.spots.begin(), page.spots.end(), s);
        if (it == page.spots.end()) continue;
        newIndex[static_cast<size_t>(it - page.spots.begin())] = static_cast<int>(ordered.size());
        ordered.push_back(s);
    }
    // Spots that the document's list lacks follow in order of use, so every old index gets a new
    // one.
    for (size_t i = 0; i < page.spots.size(); ++i)
        if (std::find(ordered.begin(), ordered.end(), page.spots[i]) == ordered.end()) {
            newIndex[i] = static_cast<int>(ordered.size());
            ordered.push_back(page.spots[i]);
        }
    for (PageItem& item : page.items)
        for (Ink* ink : {&item.fillInk, &item.strokeInk})
            if (ink->kind == Ink::spot) ink->spotIndex = newIndex[static_cast<size_t>(ink->spotIndex)];
    page.spots = std::move(ordered);
    return true;
}

std::string pageNumber(double v) {
    // A value that would round to zero is made zero first, otherwise -0.00001 would come out as
    // -0.
    if (std::fabs(v) < 0.00005) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string s(buf, r.ptr);
    // Zeros go only when there is a decimal point, so whole digits stay: 12.5000 becomes 12.5 and
    // 100.0000 becomes 100.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace arthost
