// Reading an SVG file into a document. The only file that includes SVG++
// (heavy templates): it turns every shape into path events, parses path data
// and transforms; the structure (layers, our namespace's host data) is read
// from the libxml2 nodes that SVG++ walks.
//
// The tree is never whole: a first parse finds what the art refers to
// (SvgForeign), a second reads the art element by element, each element
// freed once read, and a group's content as it comes.
//
// Coordinates: 1 SVG user unit of a root without viewBox is 1 point (as the
// drawing host treats px); artwork v runs upwards from the bottom of the page.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "SvgXmlPolicy.h"
#include <svgpp/svgpp.hpp>
#include "SvgAttributeTraversal.h"

#include <boost/mpl/fold.hpp>
#include <boost/mpl/joint_view.hpp>
#include <boost/mpl/set.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ArtHostDocument.h"
#include "DocumentCheck.h"
#include "SvgData.h"
#include "SvgForeign.h"
#include "SvgParse.h"

namespace arthost {
namespace {

using Matrix = std::array<double, 6>;  // a b c d e f: x' = a x + c y + e, y' = b x + d y + f

Matrix multiply(const Matrix& m, const Matrix& n) {  // m * n (n applied first)
    return {m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],        m[0] * n[2] + m[2] * n[3],
            m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]};
}
AIRealPoint apply(const Matrix& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

SvgText attr(xmlNode* node, const char* name, const char* ns = nullptr) { return svgAttr(node, name, ns); }
SvgText ours(xmlNode* node, const char* name) { return attr(node, name, kArtHostNamespace); }

bool isElement(xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// One cubic piece of an arc: handles and end point.
struct ArcCurve {
    AIRealPoint c1, c2, p;
};
// An arc's pieces, held in place: an ellipse is four arcs, and a million of
// them would otherwise allocate four million times.
struct ArcCurves {
    static constexpr size_t kMax = 8;  // at most a full turn in quarter turns is five
    ArcCurve piece[kMax];
    size_t count = 0;
    ArcCurves() = default;
    ArcCurves(std::initializer_list<ArcCurve> l) {
        for (const ArcCurve& c : l) push_back(c);
    }
    void push_back(const ArcCurve& c) {
        if (count == kMax) throw std::runtime_error("an arc has more pieces than a full turn");
        piece[count++] = c;
    }
    bool empty() const { return count == 0; }
    ArcCurve& back() { return piece[count - 1]; }
    const ArcCurve* begin() const { return piece; }
    const ArcCurve* end() const { return piece + count; }
};

// An elliptical arc from `from` as cubic pieces, with SVG's rules for the
// parameters the library's conversion cannot take (it loops without end on
// them): equal ends draw nothing, a zero radius draws a straight line, radii
// too small to reach the end grow until they do. Radii so large that the
// centre cannot be computed give the chord, which is what such an arc is.
// A parameter that is not a finite number refuses the document.
ArcCurves arcCurves(AIRealPoint from, double rx, double ry, double rotation, bool largeArc, bool sweep,
                    AIRealPoint to) {
    for (double v : {rx, ry, rotation, to.h, to.v})
        if (!std::isfinite(v)) throw std::runtime_error("an arc has a parameter that is not a finite number");
    if (from.h == to.h && from.v == to.v) return {};
    const ArcCurve line{from, to, to};
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) return {line};
    const double phi = std::fmod(rotation, 360.0) * boost::math::constants::degree<double>();
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx2 = (from.h - to.h) / 2, dy2 = (from.v - to.v) / 2;
    const double x1 = cosPhi * dx2 + sinPhi * dy2, y1 = -sinPhi * dx2 + cosPhi * dy2;
    // The end in radius units; the radii's squares would overflow long before this.
    double ux = x1 / rx, uy = y1 / ry;
    double lambda = ux * ux + uy * uy;
    if (lambda > 1) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
        ux /= grow;
        uy /= grow;
        lambda = 1;
    }
    double coeff = lambda >= 1 ? 0 : std::sqrt((1 - lambda) / lambda);
    if (largeArc == sweep) coeff = -coeff;
    const double cxp = coeff * rx * uy, cyp = -coeff * ry * ux;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.h + to.h) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.v + to.v) / 2;
    const double theta1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
    double theta2 = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(theta2)) return {line};
    const double twoPi = boost::math::constants::two_pi<double>();
    if (sweep && theta2 < theta1) theta2 += twoPi;
    if (!sweep && theta2 > theta1) theta2 -= twoPi;
    // At most a full turn in quarter turns: five pieces at most.
    typedef svgpp::arc_to_bezier<double> ArcToBezier;
    ArcToBezier a2b(cx, cy, rx, ry, phi, ArcToBezier::circle_angle_tag(), theta1, theta2, ArcToBezier::max_angle_tag(),
                    boost::math::constants::half_pi<double>());
    ArcCurves out;
    // The library's iterator fills its points on the first advance, before any is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    for (ArcToBezier::iterator it(a2b); !it.eof(); it.advance())
        out.push_back({{it.p1x(), it.p1y()}, {it.p2x(), it.p2y()}, {it.p3x(), it.p3y()}});
#pragma GCC diagnostic pop
    // The last piece ends exactly where the path goes on.
    if (!out.empty()) out.back().p = to;
    return out;
}

// The inherited painting state.
struct Paint {
    AIPathStyle style{};
    bool fillSet = false;  // our namespace gave an exact colour: SVG's own value is only for viewers
    bool strokeSet = false;
    bool widthSet = false;  // our own file: width and miter limit read exactly
};

class Reader;
template <class Tag, class Source>
void parsePaintText(Reader& r, Tag tag, const boost::iterator_range<const char*>& text, Source source);

// SVG++'s path parser skips these between tokens.
bool isPathSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A number of path data in its plain form (a sign, digits, a fraction), read
// to the very double SVG++'s parser gives: the digits as one integer divided
// by the fraction's power of ten, both exact. False, and `p` unmoved, for
// anything else (an exponent, a dot without digits after it, more digits than
// a double holds exactly): that parser reads those.
bool plainPathNumber(const char*& p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    constexpr int kMaxDigits = 17;
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    uint64_t digits = 0;
    int count = 0, fraction = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q, ++count) {
        if (count == kMaxDigits) return false;
        digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    }
    if (q < end && *q == '.') {
        ++q;
        for (; q < end && *q >= '0' && *q <= '9'; ++q, ++count, ++fraction) {
            if (count == kMaxDigits) return false;
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
        }
        if (fraction == 0) return false;
    }
    if (count == 0 || (q < end && (*q == 'e' || *q == 'E')) || digits >= (uint64_t(1) << 53)) return false;
    const double n = fraction ? static_cast<double>(digits) / kPow10[fraction] : static_cast<double>(digits);
    out = negative ? -n : n;
    p = q;
    return true;
}

class Reader {
  public:
    Reader(Document& doc, ForeignContent& foreign) : doc_(doc), foreign_(foreign) {}

    void begin(const Matrix& base) {
        Frame f;
        f.ctm = base;
        f.paint.style.fillPaint = true;  // SVG's initial fill is black
        f.paint.style.fill.color.kind = kGrayColor;
        f.paint.style.fill.color.c.g.gray = 1.0;
        f.paint.style.stroke.color.kind = kNoneColor;
        f.paint.style.stroke.width = 1.0;
        f.paint.style.stroke.miterLimit = 4.0;
        frames_.push_back(f);
        for (const auto& [name, cc] : foreign_.spots)
            if (!doc_.findSpot(name)) doc_.addSpot(name, cc);
    }

    // --- The streamed document -------------------------------------------------
    // A group's content comes element by element after its attributes: SVG++
    // reads the group alone, and its frame stays until the group ends.
    void loadRoot(xmlNode* root);
    bool loadContainer(xmlNode* node);  // true: its frame stays until exitContainer()
    void loadElement(xmlNode* node);
    void exitContainer() { exit(); }
    bool proceedToContent() {
        if (!streamNext_) return true;
        streamNext_ = false;
        frames_.back().streamed = true;
        return false;
    }
    void exitElement() {
        if (!frames_.back().streamed) exit();
    }
    // Elements are freed as the parse goes on, and their memory reused.
    void forgetNodes() { attrs_.clear(); }

    // The reader asks each element for many names: through the cache, inlined
    // so that a literal name's bit is worked out when compiled.
    [[gnu::always_inline]] SvgText attr(xmlNode* node, const char* name, const char* ns = nullptr) const {
        return attrs_.attr(node, name, ns);
    }
    [[gnu::always_inline]] SvgText ours(xmlNode* node, const char* name) const {
        return attrs_.attr(node, name, kArtHostNamespace);
    }
    [[gnu::always_inline]] SvgText svgProperty(xmlNode* node, const char* name) const {
        return attrs_.property(node, name);
    }
    bool svgHidden(xmlNode* node) const { return attrs_.hidden(node); }
    bool svgLocked(xmlNode* node) const { return attrs_.locked(node); }

    template <class ElementTag>
    void enter(xmlNode* node, ElementTag) {
        Frame f = frames_.back();
        f.paint.widthSet = false;  // each element of ours carries its own
        f.node = node;
        f.local = {1, 0, 0, 1, 0, 0};
        f.art = nullptr;
        f.isLayerRoot = false;
        f.clipGroup = nullptr;
        f.clipNode = nullptr;
        f.streamed = false;
        if constexpr (std::is_same_v<ElementTag, svgpp::tag::element::g> ||
                      std::is_same_v<ElementTag, svgpp::tag::element::symbol>)
            f.kind = Frame::Group;
        else if constexpr (std::is_same_v<ElementTag, svgpp::tag::element::clipPath>) f.kind = Frame::ClipPath;
        else if constexpr (std::is_same_v<ElementTag, svgpp::tag::element::text>) f.kind = Frame::Text;
        else if constexpr (std::is_same_v<ElementTag, svgpp::tag::element::use_>) f.kind = Frame::Use;
        else if constexpr (std::is_same_v<ElementTag, svgpp::tag::element::image>) f.kind = Frame::Image;
        else f.kind = Frame::Shape;
        if (f.kind == Frame::Shape) f.subpaths.swap(spareSubpaths_);  // the arrays the last shape grew
        f.subpaths.clear();
        {
            const OurPaint our{ours(node, "fill"), ours(node, "stroke")};
            readForeignPaint(node, f.paint, our);
            readOurPaint(node, f.paint, our);
        }
        const Frame::Kind kind = f.kind;
        frames_.push_back(std::move(f));
        if (kind != Frame::ClipPath && clipDepth_ == 0) startClip();
        if (kind == Frame::ClipPath) ++clipDepth_;
        if (kind == Frame::Group) startGroup();
    }

    template <class Range>
    void set_text(const Range&) {}  // text is read from the nodes themselves

    void exit() {
        // A <use> reads its symbol on more frames, which may move them: no reference is kept past it.
        const Frame::Kind kind = frames_.back().kind;
        if (kind == Frame::Shape) finishShape(frames_.back());
        if (kind == Frame::Text) finishText(frames_.back());
        if (kind == Frame::Image) finishImage(frames_.back());
        if (kind == Frame::Use) finishUse();
        if (kind == Frame::ClipPath) --clipDepth_;
        if (frames_.back().clipNode) finishClip();
        if (kind == Frame::Shape) spareSubpaths_.swap(frames_.back().subpaths);
        frames_.pop_back();
    }

    // --- SVG++ events ----------------------------------------------------------
    void transform_matrix(const boost::array<double, 6>& m) {
        Frame& f = frames_.back();
        // A number past the double range reads as infinity; a document saved from it would not open again.
        for (double v : m)
            if (!std::isfinite(v)) throw std::runtime_error("a transform is out of range");
        f.local = {m[0], m[1], m[2], m[3], m[4], m[5]};
        if (f.kind == Frame::Group || f.kind == Frame::ClipPath) {
            f.ctm = multiply(frames_[frames_.size() - 2].ctm, f.local);
            for (double v : f.ctm)
                if (!std::isfinite(v)) throw std::runtime_error("a group's transform is out of range");
        }
    }
    void path_move_to(double x, double y, svgpp::tag::coordinate::absolute) {
        frames_.back().subpaths.start({{x, y}, {x, y}, {x, y}});
    }
    void path_line_to(double x, double y, svgpp::tag::coordinate::absolute) { current().add({{x, y}, {x, y}, {x, y}}); }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              svgpp::tag::coordinate::absolute) {
        Subpaths& sp = current();
        sp.lastBack().out = {x1, y1};
        sp.add({{x, y}, {x2, y2}, {x, y}});
    }
    void path_elliptical_arc_to(double rx, double ry, double rotation, bool largeArc, bool sweep, double x, double y,
                                svgpp::tag::coordinate::absolute) {
        const AIRealPoint from = current().lastBack().p;
        for (const ArcCurve& c : arcCurves(from, rx, ry, rotation, largeArc, sweep, {x, y}))
            path_cubic_bezier_to(c.c1.h, c.c1.v, c.c2.h, c.c2.v, c.p.h, c.p.v, svgpp::tag::coordinate::absolute());
    }
    void path_close_subpath() {
        Subpaths& sp = current();
        sp.lastFront().closed = true;
        // The explicit closing segment ends on the start: fold it into the first.
        if (sp.lastSize() > 1 && near(sp.lastBack().p, sp.lastFront().p)) {
            sp.lastFront().in = sp.lastBack().in;
            sp.dropLast();
        }
        // A new subpath may continue from here without a move.
        RawSeg start = sp.lastFront();
        start.in = start.out = start.p;
        start.closed = false;
        start.continuation = true;
        sp.start(start);
    }
    void path_exit() {}

    // Arcs converted to curves end a rounding error away from where they began.
    static bool near(const AIRealPoint& a, const AIRealPoint& b) {
        double scale = std::max({1.0, std::fabs(a.h), std::fabs(a.v)});
        return std::fabs(a.h - b.h) <= 1e-9 * scale && std::fabs(a.v - b.v) <= 1e-9 * scale;
    }

    // Paint from SVG's own attributes, used when our namespace said nothing.
    void set(svgpp::tag::attribute::fill, svgpp::tag::value::none) { setFill(std::nullopt, true); }
    void set(svgpp::tag::attribute::fill, svgpp::tag::value::currentColor) { setFill(0x000000, false); }
    void set(svgpp::tag::attribute::fill, int rgb) { setFill(rgb, false); }
    template <class... T>
    void set(svgpp::tag::attribute::fill, T&&...) {}  // patterns, gradients: not painted here
    void set(svgpp::tag::attribute::stroke, svgpp::tag::value::none) { setStroke(std::nullopt, true); }
    void set(svgpp::tag::attribute::stroke, svgpp::tag::value::currentColor) { setStroke(0x000000, false); }
    void set(svgpp::tag::attribute::stroke, int rgb) { setStroke(rgb, false); }
    template <class... T>
    void set(svgpp::tag::attribute::stroke, T&&...) {}
    // Fill and stroke reach the reader as text (see the value events after the
    // reader): the two forms nearly every file uses are read here, anything
    // else by the library's paint parser, whose events come back as above.
    template <class Tag, class Source>
    void paintText(Tag tag, Source source, const boost::iterator_range<const char*>& text) {
        if (parsingPaint_) {  // an IRI the parser found
            set(tag, text);
            return;
        }
        const std::string_view v(text.begin(), text.size());
        if (v == "none") {
            set(tag, svgpp::tag::value::none());
            return;
        }
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if ((v.size() == 7 || v.size() == 4) && v[0] == '#' &&
            std::all_of(v.begin() + 1, v.end(), [&](char c) { return hex(c) >= 0; })) {
            int rgb = 0;
            if (v.size() == 7)
                for (size_t i = 1; i < 7; ++i) rgb = rgb * 16 + hex(v[i]);
            else
                for (size_t i = 1; i < 4; ++i) rgb = rgb * 256 + hex(v[i]) * 17;
            set(tag, rgb);
            return;
        }
        parsingPaint_ = true;
        parsePaintText(*this, tag, text, source);
        parsingPaint_ = false;
    }
    // Path data comes to the reader first (see the path's attribute
    // dispatcher after the reader): the form nearly every file writes
    // (absolute moves, lines and cubic curves, plain numbers) is read here
    // into the events SVG++'s parser would send. False, with nothing read,
    // for anything else, which that parser reads (and tells what is wrong
    // with bad data).
    bool plainPathText(const char* begin, const char* end) {
        Subpaths& sps = frames_.back().subpaths;
        if (!sps.empty()) return false;
        if (plainPathData(begin, end)) return true;
        sps.clear();  // what the plain reading made before it gave up
        return false;
    }
    // False where the data is not of the plain form (its events up to there are sent).
    bool plainPathData(const char* p, const char* end) {
        const auto skipSpace = [&] {
            while (p < end && isPathSpace(*p)) ++p;
        };
        const auto startsNumber = [&] {
            return p < end && ((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == '+');
        };
        AIRealPoint current{0, 0}, start{0, 0};
        double v[6];
        skipSpace();
        for (bool first = true; p < end; first = false) {
            const char command = *p++;
            if (first && command != 'M') return false;  // data begins with a move
            if (command == 'Z') {
                path_close_subpath();
                current = start;
                skipSpace();
                continue;
            }
            const int count = command == 'M' || command == 'L'   ? 2
                              : command == 'C'                   ? 6
                              : command == 'H' || command == 'V' ? 1
                                                                 : 0;
            if (count == 0) return false;
            // Sets of numbers, each number after the first of a set with a comma or not, and the
            // sets likewise: a move's later sets are lines.
            for (bool firstSet = true;; firstSet = false) {
                for (int i = 0; i < count; ++i) {
                    skipSpace();
                    if (i > 0 && p < end && *p == ',') {
                        ++p;
                        skipSpace();
                    }
                    if (!plainPathNumber(p, end, v[i])) return false;
                }
                const svgpp::tag::coordinate::absolute absolute;
                if (command == 'M' && firstSet) {
                    path_move_to(v[0], v[1], absolute);
                    current = start = {v[0], v[1]};
                } else if (command == 'M' || command == 'L') {
                    path_line_to(v[0], v[1], absolute);
                    current = {v[0], v[1]};
                } else if (command == 'H') {
                    path_line_to(v[0], current.v, absolute);
                    current.h = v[0];
                } else if (command == 'V') {
                    path_line_to(current.h, v[0], absolute);
                    current.v = v[0];
                } else {
                    path_cubic_bezier_to(v[0], v[1], v[2], v[3], v[4], v[5], absolute);
                    current = {v[4], v[5]};
                }
                skipSpace();
                bool comma = false;
                if (p < end && *p == ',') {
                    ++p;
                    comma = true;
                    skipSpace();
                }
                if (startsNumber()) continue;
                if (comma) return false;  // a comma leads only to another set
                break;
            }
        }
        return true;
    }
    void set(svgpp::tag::attribute::stroke_width, double w) {
        if (!frames_.back().paint.widthSet) frames_.back().paint.style.stroke.width = w;
    }
    void set(svgpp::tag::attribute::stroke_miterlimit, double m) {
        if (!frames_.back().paint.widthSet) frames_.back().paint.style.stroke.miterLimit = m;
    }
    void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::evenodd) {
        frames_.back().paint.style.evenodd = true;
    }
    void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::nonzero) {
        frames_.back().paint.style.evenodd = false;
    }
    void set(svgpp::tag::attribute::stroke_linecap, svgpp::tag::value::butt) {
        frames_.back().paint.style.stroke.cap = 0;
    }
    void set(svgpp::tag::attribute::stroke_linecap, svgpp::tag::value::round) {
        frames_.back().paint.style.stroke.cap = 1;
    }
    void set(svgpp::tag::attribute::stroke_linecap, svgpp::tag::value::square) {
        frames_.back().paint.style.stroke.cap = 2;
    }
    void set(svgpp::tag::attribute::stroke_linejoin, svgpp::tag::value::miter) {
        frames_.back().paint.style.stroke.join = 0;
    }
    void set(svgpp::tag::attribute::stroke_linejoin, svgpp::tag::value::round) {
        frames_.back().paint.style.stroke.join = 1;
    }
    void set(svgpp::tag::attribute::stroke_linejoin, svgpp::tag::value::bevel) {
        frames_.back().paint.style.stroke.join = 2;
    }
    template <class... T>
    void set(T&&...) {}

    void finishLayers() {
        if (doc_.layers().empty()) doc_.insertLayer(0, "Layer 1");
        doc_.setCurrentLayer(doc_.layers().front());
    }
    // External entities the texts referred to: the host reads no other file.
    const std::set<std::string>& droppedEntities() const { return droppedEntities_; }

  private:
    std::set<std::string> droppedEntities_;
    struct RawSeg {
        AIRealPoint p, in, out;
        bool closed = false;        // on the first segment of a closed subpath
        bool continuation = false;  // a placeholder start after a close
    };
    // A shape's subpaths as one array of segments and where each subpath
    // starts in it. The reader hands the same arrays from shape to shape, so
    // that once they have grown a shape's reading allocates nothing for them.
    struct Subpaths {
        std::vector<RawSeg> segs;
        std::vector<size_t> starts;

        void clear() {
            segs.clear();
            starts.clear();
        }
        void swap(Subpaths& o) noexcept {
            segs.swap(o.segs);
            starts.swap(o.starts);
        }
        bool empty() const { return starts.empty(); }
        size_t count() const { return starts.size(); }
        const RawSeg* first(size_t i) const { return segs.data() + starts[i]; }
        size_t size(size_t i) const { return (i + 1 < starts.size() ? starts[i + 1] : segs.size()) - starts[i]; }
        // A new subpath, and what goes on the last one.
        void start(const RawSeg& s) {
            starts.push_back(segs.size());
            segs.push_back(s);
        }
        void add(const RawSeg& s) { segs.push_back(s); }
        void dropLast() { segs.pop_back(); }
        size_t lastSize() const { return segs.size() - starts.back(); }
        RawSeg& lastFront() { return segs[starts.back()]; }
        RawSeg& lastBack() { return segs.back(); }
    };
    struct Frame {
        enum Kind {
            Root,
            Group,
            Shape,
            Text,
            Use,
            Image,
            ClipPath,
            Definition
        } kind = Root;
        xmlNode* node = nullptr;
        Matrix ctm{1, 0, 0, 1, 0, 0};
        Matrix local{1, 0, 0, 1, 0, 0};
        Paint paint;
        ArtRecord* art = nullptr;  // the group this frame made (children go inside)
        bool isLayerRoot = false;
        Subpaths subpaths;
        ArtRecord* clipGroup = nullptr;  // the clipping group this element's art goes into
        xmlNode* clipNode = nullptr;     // its clipPath
        bool streamed = false;           // a group whose content the parse brings
    };

    // The subpaths, the last of which a drawing command goes on.
    Subpaths& current() {
        Subpaths& sps = frames_.back().subpaths;
        if (sps.empty()) sps.start({{0, 0}, {0, 0}, {0, 0}});
        if (sps.lastSize() == 1 && sps.lastFront().continuation) sps.lastFront().continuation = false;
        return sps;
    }

    void setFill(std::optional<int> rgb, bool none) {
        Paint& p = frames_.back().paint;
        if (p.fillSet) return;
        p.style.fillPaint = !none;
        if (none) {
            p.style.fill.color.kind = kNoneColor;
        } else {
            p.style.fill.color.kind = kThreeColor;
            p.style.fill.color.c.rgb = {((*rgb >> 16) & 255) / 255.0, ((*rgb >> 8) & 255) / 255.0,
                                        (*rgb & 255) / 255.0};
        }
    }
    void setStroke(std::optional<int> rgb, bool none) {
        Paint& p = frames_.back().paint;
        if (p.strokeSet) return;
        p.style.strokePaint = !none;
        if (none) {
            p.style.stroke.color.kind = kNoneColor;
        } else {
            p.style.stroke.color.kind = kThreeColor;
            p.style.stroke.color.c.rgb = {((*rgb >> 16) & 255) / 255.0, ((*rgb >> 8) & 255) / 255.0,
                                          (*rgb & 255) / 255.0};
        }
    }

    // Our own fill and stroke of an element, looked up once for both readings.
    struct OurPaint {
        SvgText fill, stroke;
    };
    // Element after element repeats one colour text: the last one read, per channel (spots are
    // looked up each time).
    struct ColorMemo {
        bool known = false;
        std::string text;
        AIColor color{};
    };
    ColorMemo fillMemo_, strokeMemo_;
    void readOurPaint(xmlNode* node, Paint& p, const OurPaint& our) {
        const SvgText& ourFill = our.fill;
        const SvgText& ourStroke = our.stroke;
        auto exactColor = [&](const SvgText& v, AIColor& color, AIBoolean& paint, bool& set, ColorMemo& memo) {
            if (!v) return;
            AIColor c{};
            if (memo.known && *v == memo.text) {
                c = memo.color;
            } else {
                std::string spot;
                std::string name;
                if (!parseColor(*v, c, spot) || !pctDecode(spot, name)) return;
                if (c.kind == kCustomColor) {
                    c.c.c.color = spotHandle(name);
                } else {
                    memo.text = *v;
                    memo.color = c;
                    memo.known = true;
                }
            }
            color = c;
            paint = c.kind != kNoneColor;
            set = true;
        };
        auto ourServer = [&](const SvgText& v, AIColor& color, AIBoolean& paint, bool& set) {
            if (!v) return false;
            const size_t sp = v->find(' ');
            const std::string_view kind = v->substr(0, sp);
            if (kind != "gradient" && kind != "pattern") return false;
            std::string id;
            if (sp == std::string_view::npos || !pctDecode(v->substr(sp + 1), id)) return false;
            DefRecord* def = doc_.findDef(id);
            if (!def) return false;
            setServer(color, paint, def);
            set = true;
            return true;
        };
        if (!ourServer(ourFill, p.style.fill.color, p.style.fillPaint, p.fillSet))
            exactColor(ourFill, p.style.fill.color, p.style.fillPaint, p.fillSet, fillMemo_);
        const bool strokeServer = ourServer(ourStroke, p.style.stroke.color, p.style.strokePaint, p.strokeSet);
        if (!strokeServer) exactColor(ourStroke, p.style.stroke.color, p.style.strokePaint, p.strokeSet, strokeMemo_);
        if (auto v = ours(node, "clip")) p.style.clip = *v == "1";
        // Our writer puts both numbers on every painted element; SVG++'s number
        // parser may miss the last bit, from_chars does not.
        auto exact = [&](const char* name, double& out) {
            const SvgText t = attr(node, name);
            double v = 0;
            if (!t) return false;
            auto r = std::from_chars(t->data(), t->data() + t->size(), v);
            if (r.ec != std::errc() || r.ptr != t->data() + t->size()) return false;
            out = v;
            return true;
        };
        if (ourFill || ourStroke) {
            double w = 0, m = 0;
            if (exact("stroke-width", w) && exact("stroke-miterlimit", m)) {
                p.style.stroke.width = w;
                p.style.stroke.miterLimit = m;
                p.widthSet = true;
            }
        }
        if (auto v = ours(node, "overprint")) {
            p.style.fill.overprint = v->find("fill") != std::string_view::npos;
            p.style.stroke.overprint = v->find("stroke") != std::string_view::npos;
        }
    }

    AICustomColorHandle spotHandle(const std::string& name) {
        SpotColor* s = doc_.findSpot(name);
        if (!s) {
            // A spot used but not defined: keep its name, black ink as its look.
            AICustomColor cc{};
            cc.kind = kCustomFourColor;
            cc.c.f = {0, 0, 0, 1};
            cc.flags = kCustomSpotColor;
            s = doc_.addSpot(name, cc);
        }
        return reinterpret_cast<AICustomColorHandle>(s);
    }

    bool parentIsRootLevel() const {
        // Direct children of the root (or of our page-flip wrapper) are layers.
        for (size_t i = frames_.size() - 1; i-- > 0;) {
            const Frame& f = frames_[i];
            if (f.kind == Frame::Root) return true;
            if (f.art) return false;
            if (!f.isLayerRoot && f.kind == Frame::Group && f.node && ours(f.node, "page")) continue;
            return false;
        }
        return true;
    }

    ArtRecord* parentGroup() {
        for (size_t i = frames_.size() - 1; i-- > 0;)
            if (frames_[i].art) return frames_[i].art;
        return nullptr;
    }

    ArtRecord* layerForLooseArt() {
        if (!looseLayer_) {
            LayerRecord* l = doc_.insertLayer(0, "Layer " + std::to_string(doc_.layers().size() + 1));
            looseLayer_ = l;
        }
        return looseLayer_->d.root;
    }

    void applyArtData(xmlNode* node, ArtRecord* art) {
        const SvgText attrs = ours(node, "attrs");
        if (const SvgText& v = attrs) {
            int32_t a = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), a);
            if (r.ec == std::errc()) art->d.attrs = a;
        }
        if (auto v = ours(node, "tags")) parseTags(*v, art->d.tagsForWrite());
        if (auto v = ours(node, "guide")) art->d.guide = *v == "1";
        if (!attrs) applyForeignArtFlags(node, art);
        if (auto v = ours(node, "opacity")) {
            double o = 1;
            auto r = std::from_chars(v->data(), v->data() + v->size(), o);
            if (r.ec == std::errc() && o >= 0 && o <= 1) art->d.setOpacity(o);
        } else if (auto w = svgProperty(node, "opacity")) {
            double o = 1;
            auto r = std::from_chars(w->data(), w->data() + w->size(), o);
            if (r.ec == std::errc() && std::isfinite(o)) art->d.setOpacity(std::clamp(o, 0.0, 1.0));
        }
        // Properties the host does not hold stay on the art as written.
        static constexpr const char* kept[] = {"fill-opacity",   "stroke-opacity", "mask",       "filter",
                                               "marker",         "marker-start",   "marker-mid", "marker-end",
                                               "mix-blend-mode", "paint-order"};
        static constexpr uint64_t keptBits = SvgAttributeCache::bitsOf(kept);
        if (!attrs_.mayHaveProperty(node, keptBits)) return;  // nearly every element: none of them
        for (const char* name : kept) {
            if (auto v = svgProperty(node, name); v && *v != "none" && !v->empty()) {
                art->d.extraForWrite().foreignAttrs += std::string(" ") + name + "=\"" + escapeAttr(*v) + "\"";
                foreign_.kept.insert(std::string(name) + " properties");
            }
        }
    }
    static std::string escapeAttr(std::string_view v) {
        std::string out;
        for (char c : v) {
            if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '"') out += "&quot;";
            else out += c;
        }
        return out;
    }

    // Other editors' hidden and locked art; our own files say it in ah:attrs.
    void applyForeignArtFlags(xmlNode* node, ArtRecord* art) {
        if (svgHidden(node)) art->d.attrs |= kArtHidden;
        if (svgLocked(node)) art->d.attrs |= kArtLocked;
    }
    void applyForeignLayerFlags(xmlNode* node, LayerRecord* l) {
        if (!ours(node, "visible") && svgHidden(node)) l->d.visible = false;
        if (!ours(node, "editable") && svgLocked(node)) l->d.editable = false;
    }

    // SVG's stroke-width is in user units: it scales with the viewBox and the
    // enclosing transforms as the geometry does (by the matrix's area factor).
    // Our own files give the width in points already.
    // Paths in a row mostly paint alike: they share one style (until written).
    Shared<AIPathStyle> sharedStyle(const AIPathStyle& style) {
        if (std::memcmp(&*lastStyle_, &style, sizeof style) != 0) lastStyle_ = style;
        return lastStyle_;
    }
    Shared<AIPathStyle> lastStyle_;

    static AIPathStyle scaledStyle(const Paint& paint, const Matrix& m) {
        AIPathStyle style = paint.style;
        if (!paint.widthSet) {
            const double k = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
            style.stroke.width *= k;
            for (int i = 0; i < style.stroke.dash.length; ++i) style.stroke.dash.array[i] *= k;
            style.stroke.dash.offset *= k;
        }
        return style;
    }

    // Where the art of the element being read goes.
    ArtRecord* placeParent(const Frame& f) {
        if (f.clipGroup) return f.clipGroup;
        ArtRecord* parent = parentIsRootLevel() ? layerForLooseArt() : parentGroup();
        return parent ? parent : layerForLooseArt();
    }

    // Paint SVG++ does not give: gradient and pattern references, dashes.
    void readForeignPaint(xmlNode* node, Paint& p, const OurPaint& our) {
        auto server = [&](const char* name, AIColor& color, AIBoolean& paint) {
            auto v = svgProperty(node, name);
            if (!v || v->compare(0, 4, "url(") != 0) return;
            const size_t close = v->find(')');
            std::string id(v->substr(4, close == std::string_view::npos ? std::string_view::npos : close - 4));
            while (!id.empty() && (id.back() == ' ' || id.back() == '\'' || id.back() == '"')) id.pop_back();
            while (!id.empty() && (id.front() == ' ' || id.front() == '\'' || id.front() == '"')) id.erase(0, 1);
            if (!id.empty() && id[0] == '#') id.erase(0, 1);
            DefRecord* def = doc_.findDef(id);
            if (!def || (def->name != "linearGradient" && def->name != "radialGradient" && def->name != "pattern")) {
                foreign_.kept.insert("paints referring to nothing (painted none)");
                color.kind = kNoneColor;
                paint = false;
                return;
            }
            setServer(color, paint, def);
        };
        if (!our.fill) server("fill", p.style.fill.color, p.style.fillPaint);
        if (!our.stroke) server("stroke", p.style.stroke.color, p.style.strokePaint);
        if (auto v = svgProperty(node, "stroke-dasharray")) {
            AIDashStyle dash{};
            if (*v != "none") {
                std::vector<double> values;
                const char* q = v->data();
                const char* end = q + v->size();
                while (q < end) {
                    while (q < end && (*q == ' ' || *q == ',')) ++q;
                    if (q >= end) break;
                    double d = 0;
                    auto r = std::from_chars(q, end, d);
                    if (r.ec != std::errc() || !std::isfinite(d) || d < 0) {
                        values.clear();
                        break;
                    }
                    values.push_back(d);
                    q = r.ptr;
                    while (q < end && std::isalpha(static_cast<unsigned char>(*q))) ++q;  // px
                }
                if (values.size() % 2) values.insert(values.end(), values.begin(), values.end());
                if (values.size() > kMaxDashComponents) {
                    foreign_.kept.insert("dash patterns longer than 16 values (cut to 16)");
                    values.resize(kMaxDashComponents);
                }
                dash.length = static_cast<int16_t>(values.size());
                for (size_t i = 0; i < values.size(); ++i) dash.array[i] = values[i];
            }
            p.style.stroke.dash = dash;
        }
        if (auto v = svgProperty(node, "stroke-dashoffset")) {
            double d = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), d);
            if (r.ec == std::errc() && std::isfinite(d)) p.style.stroke.dash.offset = d;
        }
    }
    static void setServer(AIColor& color, AIBoolean& paint, DefRecord* def) {
        if (def->name == "pattern") {
            color.kind = kPattern;
            color.c.p.pattern = reinterpret_cast<AIPatternHandle>(def);
        } else {
            color.kind = kGradient;
            color.c.b.gradient = reinterpret_cast<AIGradientHandle>(def);
        }
        paint = true;
    }

    // An element with a clip-path: its art goes into a clipping group, whose
    // clipping paths are read when the element ends (its transform is known then).
    void startClip() {
        Frame& f = frames_.back();
        if (ours(f.node, "clipped") || ours(f.node, "page") || foreign_.foreignArt.count(f.node)) return;
        auto v = svgProperty(f.node, "clip-path");
        if (!v || *v == "none") return;
        std::string id;
        if (v->compare(0, 5, "url(#") == 0 && v->back() == ')') id = v->substr(5, v->size() - 6);
        bool pending = false;
        xmlNode* clip = foreign_.targets.find(id, pending);
        if (!clip || !isElement(clip, "clipPath"))
            throw std::runtime_error("a clip-path refers to \"" + std::string(*v) +
                                     "\", which is not a clip path of the file");
        const bool layer =
            f.kind == Frame::Group && parentIsRootLevel() &&
            (ours(f.node, "layer") ||
             attr(f.node, "groupmode", "http://www.inkscape.org/namespaces/inkscape") == std::string("layer"));
        f.clipNode = clip;
        if (layer) return;  // made inside the layer once it exists
        ArtRecord* g = doc_.newArt(kGroupArt);
        g->d.clipped = true;
        doc_.placeArt(g, kPlaceInsideOnTop, placeParent(f));
        f.clipGroup = g;
    }
    void finishClip();
    void finishText(Frame& f);
    void finishImage(Frame& f);
    void finishUse();
    SymbolDef* symbolFor(xmlNode* target);

    // The transform of a text, image or instance: exact in our own files.
    Matrix ownMatrix(const Frame& f, double x, double y) {
        if (auto v = ours(f.node, "matrix")) {
            Matrix m{};
            const char* q = v->data();
            const char* end = q + v->size();
            bool ok = true;
            for (double& e : m) {
                while (q < end && *q == ' ') ++q;
                auto r = std::from_chars(q, end, e);
                if (r.ec != std::errc()) ok = false;
                q = r.ptr;
            }
            if (ok) return m;
        }
        return multiply(multiply(f.ctm, f.local), {1, 0, 0, 1, x, y});
    }

    void startGroup() {
        Frame& f = frames_.back();
        xmlNode* node = f.node;
        if (ours(node, "page")) return;  // the page-flip wrapper: transparent
        // A symbol's content goes straight into the symbol's art.
        if (isElement(node, "symbol") && frames_.size() >= 2 && frames_[frames_.size() - 2].kind == Frame::Definition) {
            f.art = frames_[frames_.size() - 2].art;
            return;
        }
        if (auto it = foreign_.foreignArt.find(node); it != foreign_.foreignArt.end()) {
            ArtRecord* u = doc_.newArt(kUnknownArt);
            u->d.extraForWrite().foreignXml = it->second;
            u->d.extraForWrite().matrix = ownMatrix(f, 0, 0);
            if (!ours(node, "matrix")) u->d.extraForWrite().matrix = f.ctm;
            doc_.placeArt(u, kPlaceInsideOnTop, placeParent(f));
            applyArtData(node, u);
            return;
        }
        bool layer = ours(node, "layer") ||
                     attr(node, "groupmode", "http://www.inkscape.org/namespaces/inkscape") == std::string("layer");
        if (layer && parentIsRootLevel()) {
            LayerRecord* l = doc_.insertLayer(0, "");
            looseLayer_ = nullptr;
            std::string decoded;
            if (auto t = ours(node, "title"); t && pctDecode(*t, decoded)) l->d.title = decoded;
            else if (auto t2 = attr(node, "label", "http://www.inkscape.org/namespaces/inkscape")) l->d.title = *t2;
            else if (auto id = attr(node, "id")) l->d.title = *id;
            else l->d.title = "Layer " + std::to_string(doc_.layers().size());
            if (auto c = ours(node, "color")) parseLayerColor(*c, l->d.color);
            auto flag = [&](const char* name, bool& field) {
                if (auto v = ours(node, name)) field = *v == "1";
            };
            flag("visible", l->d.visible);
            flag("editable", l->d.editable);
            flag("printed", l->d.printed);
            flag("preview", l->d.preview);
            flag("template", l->d.isTemplate);
            applyForeignLayerFlags(node, l);
            f.art = l->d.root;
            f.isLayerRoot = true;
            if (f.clipNode) {
                ArtRecord* cg = doc_.newArt(kGroupArt);
                cg->d.clipped = true;
                doc_.placeArt(cg, kPlaceInsideOnTop, l->d.root);
                f.clipGroup = f.art = cg;
            }
            return;
        }
        ArtRecord* parent = placeParent(f);
        bool compound = ours(node, "type") == std::string("compound");
        ArtRecord* g = doc_.newArt(compound ? kCompoundPathArt : kGroupArt);
        applyArtData(node, g);
        if (ours(node, "clipped") == std::string("1") && !compound) g->d.clipped = true;
        if (!doc_.placeArt(g, kPlaceInsideOnTop, parent)) {
            // A group inside a compound path: keep it as a sibling group instead.
            doc_.placeArt(g, kPlaceAbove, parent);
        }
        f.art = g;
    }

    // Our own files write "M x y", "L x y", "C x1 y1 x2 y2 x y" and "Z" only. Reading
    // those numbers with from_chars gives back exactly the doubles written, which
    // SVG++'s number parser does not promise.
    bool reparseOwnPathData(Frame& f) {
        const SvgText d = attr(f.node, "d");
        if (!d) return false;
        Subpaths& saved = reparsedSubpaths_;  // SVG++'s reading, back if ours fails
        saved.clear();
        saved.swap(f.subpaths);
        const char* p = d->data();
        const char* end = p + d->size();
        auto skip = [&] {
            while (p < end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) ++p;
        };
        auto nums = [&](int n, double* out) {
            for (int i = 0; i < n; ++i) {
                skip();
                auto r = std::from_chars(p, end, out[i]);
                if (r.ec != std::errc()) return false;
                p = r.ptr;
            }
            return true;
        };
        bool ok = true;
        double v[6];
        for (skip(); ok && p < end; skip()) {
            char cmd = *p++;
            if (cmd == 'M' && (ok = nums(2, v))) path_move_to(v[0], v[1], svgpp::tag::coordinate::absolute());
            else if (cmd == 'L' && (ok = nums(2, v))) path_line_to(v[0], v[1], svgpp::tag::coordinate::absolute());
            else if (cmd == 'C' && (ok = nums(6, v)))
                path_cubic_bezier_to(v[0], v[1], v[2], v[3], v[4], v[5], svgpp::tag::coordinate::absolute());
            else if (cmd == 'Z') path_close_subpath();
            else ok = false;
        }
        if (!ok) f.subpaths.swap(saved);
        return ok;
    }

    void finishShape(Frame& f) {
        if (ours(f.node, "corners")) reparseOwnPathData(f);
        ArtRecord* parent = placeParent(f);
        if (clipDepth_ > 0) {
            // A clipping path: its shape only.
            f.paint.style.fillPaint = f.paint.style.strokePaint = false;
            f.paint.style.fill.color.kind = f.paint.style.stroke.color.kind = kNoneColor;
            f.paint.style.clip = true;
        }
        // The element's own transform came with its attributes, in any order.
        Matrix m = multiply(f.ctm, f.local);
        // Scratch kept across shapes: a million shapes would otherwise allocate these a million times.
        std::vector<size_t>& sps = shapeSubpaths_;
        sps.clear();
        for (size_t i = 0; i < f.subpaths.count(); ++i)
            if (!(f.subpaths.size(i) == 1 && f.subpaths.first(i)->continuation)) sps.push_back(i);
        if (sps.empty()) return;
        std::vector<ArtRecord*>& paths = shapePaths_;
        paths.clear();
        const SvgText corners = ours(f.node, "corners");
        size_t cornerIndex = 0;
        std::vector<AIPathSegment>& segs = shapeSegments_;
        for (const size_t i : sps) {
            const RawSeg* sp = f.subpaths.first(i);
            ArtRecord* p = doc_.newArt(kPathArt);
            p->d.closed = sp->closed;
            segs.clear();
            for (const RawSeg& r : std::span(sp, f.subpaths.size(i))) {
                AIPathSegment s{};
                s.p = apply(m, r.p.h, r.p.v);
                s.in = apply(m, r.in.h, r.in.v);
                s.out = apply(m, r.out.h, r.out.v);
                bool straight = r.in.h == r.p.h && r.in.v == r.p.v && r.out.h == r.p.h && r.out.v == r.p.v;
                s.corner = true;
                if (corners && cornerIndex < corners->size()) s.corner = (*corners)[cornerIndex] == '1';
                else if (!straight) s.corner = !smooth(s);
                ++cornerIndex;
                segs.push_back(s);
            }
            p->d.segmentsForWrite() = segs;  // the path's own block, of its size
            p->d.style = sharedStyle(scaledStyle(f.paint, m));
            paths.push_back(p);
        }
        if (paths.size() == 1 || parent->d.type == kCompoundPathArt) {
            for (ArtRecord* p : paths)
                if (!doc_.placeArt(p, kPlaceInsideOnTop, parent)) doc_.disposeArt(p);
            if (paths.size() == 1) applyArtData(f.node, paths.front());
            return;
        }
        // Several subpaths in one element: a compound path, painted as its members.
        ArtRecord* target = doc_.newArt(kCompoundPathArt);
        doc_.placeArt(target, kPlaceInsideOnTop, parent);
        for (ArtRecord* p : paths) doc_.placeArt(p, kPlaceInsideOnTop, target);
        applyArtData(f.node, target);
    }

    static bool smooth(const AIPathSegment& s) {
        double ax = s.p.h - s.in.h, ay = s.p.v - s.in.v, bx = s.out.h - s.p.h, by = s.out.v - s.p.v;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la == 0 || lb == 0) return false;
        return std::fabs(ax * by - ay * bx) / (la * lb) < 1e-6 && ax * bx + ay * by > 0;
    }

    Document& doc_;
    ForeignContent& foreign_;
    std::vector<Frame> frames_;
    LayerRecord* looseLayer_ = nullptr;
    int clipDepth_ = 0;
    std::map<xmlNode*, SymbolDef*> symbolOf_;
    bool parsingPaint_ = false;
    std::set<xmlNode*> building_;
    std::vector<size_t> shapeSubpaths_;
    std::vector<AIPathSegment> shapeSegments_;
    std::vector<ArtRecord*> shapePaths_;
    Subpaths spareSubpaths_;
    Subpaths reparsedSubpaths_;
    bool streamNext_ = false;  // the next element's content is streamed
    mutable SvgAttributeCache attrs_;
};

// One factory for every element: the reader keeps its own stack and gets the node.
template <class ElementTag>
class NodeContext {
  public:
    typedef Reader type;
    NodeContext(Reader& r, xmlNode* const& node) : r_(r) { r_.enter(node, ElementTag()); }
    Reader& get() { return r_; }
    void on_exit_element() { r_.exitElement(); }

  private:
    Reader& r_;
};

struct NodeContextFactories {
    template <class ParentContext, class ElementTag>
    struct apply {
        typedef NodeContext<ElementTag> type;
    };
};

// Unknown SVG elements (newer than SVG 1.1) are skipped, not fatal.
struct LenientErrors : svgpp::policy::error::raise_exception<Reader> {
    template <class XMLElement, class ElementName>
    static bool unknown_element(Reader const&, XMLElement const&, ElementName const&) {
        return true;
    }
};

template <class Tag, class Source>
void parsePaintText(Reader& r, Tag tag, const boost::iterator_range<const char*>& text, Source source) {
    svgpp::value_parser<svgpp::tag::type::paint, svgpp::error_policy<LenientErrors>>::parse(tag, r, text, source);
}

}  // namespace
}  // namespace arthost

// The reader's value events: as the library sends them, except fill and stroke
// text, which the reader reads itself.
namespace svgpp::policy::value_events {
template <>
struct default_policy<arthost::Reader> : skip_inherit<arthost::Reader, forward_to_method<arthost::Reader>> {
    using skip_inherit<arthost::Reader, forward_to_method<arthost::Reader>>::set;
    template <class Source>
    static void set(arthost::Reader& r, svgpp::tag::attribute::fill tag, Source source,
                    const boost::iterator_range<const char*>& text) {
        r.paintText(tag, source, text);
    }
    template <class Source>
    static void set(arthost::Reader& r, svgpp::tag::attribute::stroke tag, Source source,
                    const boost::iterator_range<const char*>& text) {
        r.paintText(tag, source, text);
    }
};
}  // namespace svgpp::policy::value_events

// A path's data goes to the reader's plain reading first, and to the library's
// dispatcher of path data (as it stands in SVG++) when that declines.
namespace svgpp {
template <class... Args>
class attribute_dispatcher<tag::element::path, arthost::Reader, Args...>
    : public attribute_dispatcher_base<tag::element::path, arthost::Reader, Args...> {
    typedef attribute_dispatcher_base<tag::element::path, arthost::Reader, Args...> base_type;

  public:
    attribute_dispatcher(arthost::Reader& context) : base_type(context) {}

    using base_type::load_attribute_value;

    template <class AttributeValue>
    bool load_attribute_value(tag::attribute::d attribute_tag, AttributeValue const& attribute_value,
                              tag::source::attribute property_source) {
        if (this->context_.plainPathText(boost::begin(attribute_value), boost::end(attribute_value))) return true;
        typedef typename exboost::parameter::parameters<
            exboost::parameter::optional<tag::path_policy>, exboost::parameter::optional<tag::path_events_policy>,
            exboost::parameter::optional<tag::markers_policy>,
            exboost::parameter::optional<tag::marker_events_policy>>::template bind<Args...>::type args2_t;
        typedef detail::bind_context_parameters_wrapper<arthost::Reader, args2_t> context_t;
        typedef detail::path_adapter_if_needed<context_t> path_adapter_t;
        typedef detail::path_markers_adapter_if_needed<typename path_adapter_t::adapted_context> markers_adapter_t;

        context_t bound_context(this->context_);
        typename path_adapter_t::type path_adapter(
            detail::unwrap_context<context_t, tag::path_events_policy>::get(bound_context));
        typename path_adapter_t::adapted_context_holder adapted_path_context(
            path_adapter_t::adapt_context(bound_context, path_adapter));
        typename markers_adapter_t::type markers_adapter(adapted_path_context);

        return value_parser<traits::attribute_type<tag::element::path, tag::attribute::d>::type, Args...>::parse(
            attribute_tag, markers_adapter_t::adapt_context(adapted_path_context, markers_adapter), attribute_value,
            property_source);
    }
};
}  // namespace svgpp

// A group's content is the parse's to bring (see Reader::loadContainer).
namespace svgpp::policy::document_traversal_control {
template <>
struct default_policy<arthost::Reader> : stub<arthost::Reader> {
    static bool proceed_to_element_content(arthost::Reader& r) { return r.proceedToContent(); }
};
}  // namespace svgpp::policy::document_traversal_control

namespace arthost {
namespace {

typedef boost::mpl::set<svgpp::tag::element::svg, svgpp::tag::element::g, svgpp::tag::element::path,
                        svgpp::tag::element::rect, svgpp::tag::element::circle, svgpp::tag::element::ellipse,
                        svgpp::tag::element::line, svgpp::tag::element::polyline, svgpp::tag::element::polygon,
                        svgpp::tag::element::text, svgpp::tag::element::use_, svgpp::tag::element::image>::type
    ProcessedElements;
// What a <use> may show, and what a clip path holds.
typedef boost::mpl::set<svgpp::tag::element::g, svgpp::tag::element::symbol, svgpp::tag::element::path,
                        svgpp::tag::element::rect, svgpp::tag::element::circle, svgpp::tag::element::ellipse,
                        svgpp::tag::element::line, svgpp::tag::element::polyline, svgpp::tag::element::polygon,
                        svgpp::tag::element::text, svgpp::tag::element::use_, svgpp::tag::element::image>::type
    SymbolElements;
typedef boost::mpl::set<svgpp::tag::element::clipPath, svgpp::tag::element::path, svgpp::tag::element::rect,
                        svgpp::tag::element::circle, svgpp::tag::element::ellipse, svgpp::tag::element::line,
                        svgpp::tag::element::polyline, svgpp::tag::element::polygon>::type ClipElements;

typedef boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<
        svgpp::traits::shapes_attributes_by_element,
        boost::mpl::set<svgpp::tag::attribute::transform, svgpp::tag::attribute::fill, svgpp::tag::attribute::stroke,
                        svgpp::tag::attribute::stroke_width, svgpp::tag::attribute::fill_rule,
                        svgpp::tag::attribute::stroke_linecap, svgpp::tag::attribute::stroke_linejoin,
                        svgpp::tag::attribute::stroke_miterlimit>>>,
    boost::mpl::set<>::type, boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type ProcessedAttributes;

// Arcs reach the reader unconverted, so that their parameters are checked first.
struct PathPolicy : svgpp::policy::path::minimal {
    static const bool arc_as_cubic_bezier = false;
};

typedef svgpp::document_traversal<
    svgpp::processed_elements<ProcessedElements>, svgpp::processed_attributes<ProcessedAttributes>,
    svgpp::context_factories<NodeContextFactories>, svgpp::path_policy<PathPolicy>, svgpp::error_policy<LenientErrors>,
    svgpp::attribute_traversal_policy<ReaderAttributeTraversal>,
    svgpp::passthrough_attributes<boost::mpl::set<svgpp::tag::attribute::fill, svgpp::tag::attribute::stroke>>>
    Traversal;

// What the root and a group may hold (an <a> stands in place of art: it is never read as such).
typedef boost::mpl::erase_key<svgpp::traits::child_element_types<svgpp::tag::element::g>::type,
                              svgpp::tag::element::a>::type DrawnElements;

void Reader::loadRoot(xmlNode* root) {
    streamNext_ = true;
    Traversal::load_document(root, *this);
    streamNext_ = false;
}

bool Reader::loadContainer(xmlNode* node) {
    const size_t before = frames_.size();
    streamNext_ = true;
    Traversal::load_referenced_element<svgpp::expected_elements<DrawnElements>,
                                       svgpp::processed_elements<ProcessedElements>>::load(node, *this);
    streamNext_ = false;
    return frames_.size() == before + 1 && frames_.back().streamed;
}

void Reader::loadElement(xmlNode* node) {
    Traversal::load_referenced_element<svgpp::expected_elements<DrawnElements>,
                                       svgpp::processed_elements<ProcessedElements>>::load(node, *this);
}

// The second parse: the art, element by element, each element freed once read.
class ArtStream : public SvgStreamHandler {
  public:
    ArtStream(Reader& reader, ForeignContent& foreign) : reader_(reader), foreign_(foreign) {}

    bool start(xmlNode* n) override {
        reader_.forgetNodes();
        const SvgPlace& p = places_.enter(n);
        bool keep = foreign_.targets.starts(n, p);
        Read r = Read::Nothing;
        if (p.kind == SvgKind::Root) {
            reader_.loadRoot(n);
        } else if (p.region == SvgRegion::Drawn && isSvgElement(n)) {
            switch (p.kind) {
                case SvgKind::Group: r = reader_.loadContainer(n) ? Read::Container : Read::Nothing; break;
                case SvgKind::ForeignGroup: r = Read::ForeignGroup; break;
                case SvgKind::Unheld: r = Read::Unheld; break;
                case SvgKind::Held: r = Read::Whole; break;
                default: reader_.loadElement(n); break;  // not read as art: SVG++ only checks it may stand here
            }
            if (r != Read::Nothing && r != Read::Container) keep = true;
        }
        open_.push_back(r);
        return keep;
    }

    void end(xmlNode* n) override {
        reader_.forgetNodes();
        const Read r = open_.back();
        open_.pop_back();
        // Copies first: what is read next may refer to this element.
        foreign_.targets.ends(n, places_.top(), places_.parent(), foreign_.foreignArt, foreign_.kept);
        places_.leave();
        switch (r) {
            case Read::Container: reader_.exitContainer(); break;
            case Read::Whole: reader_.loadElement(n); break;
            case Read::ForeignGroup: {
                // Ours: read as the group alone (a copy: an enclosing element may still be copied
                // whole), its content kept as written.
                std::unique_ptr<xmlNode, void (*)(xmlNodePtr)> g(xmlDocCopyNode(n, n->doc, 2), xmlFreeNode);
                if (!g) throw std::bad_alloc();
                noteForeignGroup(n, foreign_.foreignArt, foreign_.kept);
                foreign_.foreignArt[g.get()] = std::move(foreign_.foreignArt[n]);
                foreign_.foreignArt.erase(n);
                reader_.loadElement(g.get());
                foreign_.foreignArt.erase(g.get());
                break;
            }
            case Read::Unheld: {
                std::unique_ptr<xmlNode, void (*)(xmlNodePtr)> g(
                    placeholderFor(n, nullptr, foreign_.foreignArt, foreign_.kept), xmlFreeNode);
                reader_.loadElement(g.get());
                foreign_.foreignArt.erase(g.get());
                break;
            }
            case Read::Nothing: break;
        }
    }

  private:
    enum class Read : char {
        Nothing,
        Container,
        Whole,
        ForeignGroup,
        Unheld
    };
    Reader& reader_;
    ForeignContent& foreign_;
    SvgPlaces places_;
    std::vector<Read> open_;
};

// --- Art read from the nodes themselves ---------------------------------------------

SvgText inherited(xmlNode* node, const char* name) {
    for (xmlNode* n = node; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (SvgText v = svgProperty(n, name)) return v;
    return SvgText();
}
bool number(const SvgText& v, double& out) {
    if (!v) return false;
    const char* q = v->data();
    const char* end = q + v->size();
    while (q < end && *q == ' ') ++q;
    double d = 0;
    auto r = std::from_chars(q, end, d);
    if (r.ec != std::errc() || !std::isfinite(d)) return false;
    out = d;
    return true;
}
// The first of an x or y list.
bool firstNumber(xmlNode* node, const char* name, double& out) {
    const SvgText v = attr(node, name);
    if (!v) return false;
    return number(v.part(v->substr(0, v->find_first_of(" ,"))), out);
}
void fontOf(xmlNode* node, TextRun& run) {
    if (auto v = inherited(node, "font-family")) run.family = *v;
    double size = run.size;
    if (number(inherited(node, "font-size"), size) && size > 0 && size < 1e6) run.size = size;
    if (auto v = inherited(node, "font-weight")) {
        double w = 400;
        if (*v == "bold" || *v == "bolder") run.weight = 700;
        else if (*v == "normal" || *v == "lighter") run.weight = 400;
        else if (number(v, w)) run.weight = static_cast<int>(std::clamp(w, 1.0, 1000.0));
    }
    if (auto v = inherited(node, "font-style")) run.italic = *v == "italic" || *v == "oblique";
}
void collapse(std::string& t) {
    std::string out;
    for (char c : t) {
        if (c == '\n' || c == '\r') continue;
        if (c == '\t') c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    t.swap(out);
}
bool isExternalEntity(xmlNode* reference) {
    xmlEntity* e = reference->doc ? xmlGetDocEntity(reference->doc, reference->name) : nullptr;
    if (!e && reference->children && reference->children->type == XML_ENTITY_DECL)
        e = reinterpret_cast<xmlEntity*>(reference->children);
    return e && (e->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY || e->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY);
}
void readRuns(xmlNode* node, std::vector<TextRun>& runs, std::set<std::string>& dropped, bool first) {
    TextRun base;
    fontOf(node, base);
    base.hasX = firstNumber(node, "x", base.x);
    base.hasY = firstNumber(node, "y", base.y);
    bool positioned = false;  // the element's own position goes on its first run
    (void)first;
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            TextRun r = base;
            if (positioned) r.hasX = r.hasY = false;
            r.text = reinterpret_cast<const char*>(c->content ? c->content : BAD_CAST "");
            collapse(r.text);
            if (r.text.empty()) continue;
            runs.push_back(r);
            positioned = true;
        } else if (c->type == XML_ENTITY_REF_NODE && isExternalEntity(c)) {
            dropped.insert(reinterpret_cast<const char*>(c->name));
        } else if (isElement(c, "tspan")) {
            const size_t before = runs.size();
            readRuns(c, runs, dropped, false);
            if (!positioned && runs.size() > before) {
                if (!runs[before].hasX && base.hasX) runs[before].hasX = true, runs[before].x = base.x;
                if (!runs[before].hasY && base.hasY) runs[before].hasY = true, runs[before].y = base.y;
                positioned = true;
            }
        }
    }
}

void Reader::finishText(Frame& f) {
    ArtRecord* t = doc_.newArt(kTextFrameArt);
    readRuns(f.node, t->d.extraForWrite().runs, droppedEntities_, true);
    // Spaces at the ends of the whole text do not show.
    while (!t->d.extraForWrite().runs.empty() && !t->d.extraForWrite().runs.front().text.empty() &&
           t->d.extraForWrite().runs.front().text.front() == ' ')
        t->d.extraForWrite().runs.front().text.erase(0, 1);
    while (!t->d.extraForWrite().runs.empty() && !t->d.extraForWrite().runs.back().text.empty() &&
           t->d.extraForWrite().runs.back().text.back() == ' ')
        t->d.extraForWrite().runs.back().text.pop_back();
    if (auto v = inherited(f.node, "text-anchor"))
        t->d.extraForWrite().textAnchor = *v == "middle" ? 1 : *v == "end" ? 2 : 0;
    t->d.extraForWrite().matrix = ownMatrix(f, 0, 0);
    t->d.style = scaledStyle(f.paint, t->d.extraForWrite().matrix);
    doc_.placeArt(t, kPlaceInsideOnTop, placeParent(f));
    applyArtData(f.node, t);
}

void Reader::finishImage(Frame& f) {
    double x = 0, y = 0, w = 0, h = 0;
    number(attr(f.node, "x"), x);
    number(attr(f.node, "y"), y);
    number(attr(f.node, "width"), w);
    number(attr(f.node, "height"), h);
    auto href = attr(f.node, "href");
    if (!href) href = attr(f.node, "href", "http://www.w3.org/1999/xlink");
    ArtRecord* img = doc_.newArt(href && href->compare(0, 5, "data:") == 0 ? kRasterArt : kPlacedArt);
    img->d.extraForWrite().href = href.value_or("");
    img->d.extraForWrite().imageWidth = std::max(0.0, w);
    img->d.extraForWrite().imageHeight = std::max(0.0, h);
    img->d.extraForWrite().imageAspect = attr(f.node, "preserveAspectRatio").value_or("");
    img->d.extraForWrite().matrix = ownMatrix(f, x, y);
    doc_.placeArt(img, kPlaceInsideOnTop, placeParent(f));
    applyArtData(f.node, img);
}

// Symbols nest through <use>; deeper than this is refused, as is a loop.
constexpr size_t kMaxSymbolNesting = 64;

SymbolDef* Reader::symbolFor(xmlNode* target) {
    if (auto it = symbolOf_.find(target); it != symbolOf_.end()) return it->second;
    if (building_.count(target)) throw std::runtime_error("a <use> refers to itself");
    if (building_.size() >= kMaxSymbolNesting)
        throw std::runtime_error("symbols are nested more than " + std::to_string(kMaxSymbolNesting) + " deep");
    building_.insert(target);
    ArtRecord* art = doc_.newArt(kGroupArt);  // outside every layer
    Frame base;
    base.kind = Frame::Definition;
    base.art = art;
    base.paint.style.fillPaint = true;
    base.paint.style.fill.color.kind = kGrayColor;
    base.paint.style.fill.color.c.g.gray = 1.0;
    base.paint.style.stroke.color.kind = kNoneColor;
    base.paint.style.stroke.width = 1.0;
    base.paint.style.stroke.miterLimit = 4.0;
    const int savedClipDepth = clipDepth_;
    clipDepth_ = 0;
    frames_.push_back(base);
    Traversal::load_referenced_element<svgpp::expected_elements<SymbolElements>,
                                       svgpp::processed_elements<SymbolElements>>::load(target, *this);
    frames_.pop_back();
    clipDepth_ = savedClipDepth;
    building_.erase(target);
    auto def = std::make_unique<SymbolDef>();
    std::string name;
    if (auto n = ours(target, "name"); n && pctDecode(*n, name)) def->name = name;
    else def->name = attr(target, "id").value_or("");
    def->art = art;
    SymbolDef* out = def.get();
    doc_.symbols.push_back(std::move(def));
    symbolOf_[target] = out;
    return out;
}

void Reader::finishUse() {
    xmlNode* node = frames_.back().node;
    auto href = attr(node, "href");
    if (!href) href = attr(node, "href", "http://www.w3.org/1999/xlink");
    bool pending = false;
    xmlNode* target = href && href->size() > 1 && (*href)[0] == '#'
                          ? foreign_.targets.find(std::string(href->substr(1)), pending)
                          : nullptr;
    // An enclosing element, still being read: the instance would be inside what it shows.
    if (pending) throw std::runtime_error("a <use> refers to itself");
    if (!target)
        throw std::runtime_error("a <use> refers to \"" + href.value_or("") + "\", which the file does not have");
    double x = 0, y = 0;
    number(attr(node, "x"), x);
    number(attr(node, "y"), y);
    const Matrix m = ownMatrix(frames_.back(), x, y);
    SymbolDef* def = symbolFor(target);
    Frame& f = frames_.back();
    ArtRecord* u = doc_.newArt(kSymbolArt);
    u->d.extraForWrite().symbol = def;
    u->d.extraForWrite().matrix = m;
    doc_.placeArt(u, kPlaceInsideOnTop, placeParent(f));
    applyArtData(f.node, u);
}

void Reader::finishClip() {
    Frame& f = frames_.back();
    xmlNode* clip = f.clipNode;
    ArtRecord* group = f.clipGroup;
    Frame base;
    base.kind = Frame::Definition;
    base.ctm = f.kind == Frame::Group ? f.ctm : multiply(f.ctm, f.local);
    base.paint = f.paint;
    base.art = group;
    frames_.push_back(base);
    Traversal::load_referenced_element<svgpp::expected_elements<ClipElements>,
                                       svgpp::processed_elements<ClipElements>>::load(clip, *this);
    frames_.pop_back();
}

// "12", "12pt", "10mm": points; false for a percentage or junk.
bool lengthToPoints(std::string_view s, double& out) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc()) return false;
    std::string unit(r.ptr, s.data() + s.size());
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    static const std::pair<const char*, double> units[] = {
        {"", 1.0}, {"px", 1.0}, {"pt", 1.0}, {"pc", 12.0}, {"in", 72.0}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}};
    for (auto& [u, f] : units)
        if (unit == u) {
            out = v * f;
            return std::isfinite(out) && out > 0;
        }
    return false;
}

// `outOfRange` when the four numbers are there but one is not finite.
bool parseViewBox(std::string_view s, double vb[4], bool& outOfRange) {
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (int i = 0; i < 4; ++i) {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n')) ++p;
        auto r = std::from_chars(p, end, vb[i]);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
    }
    outOfRange = !std::isfinite(vb[0]) || !std::isfinite(vb[1]) || !std::isfinite(vb[2]) || !std::isfinite(vb[3]);
    return vb[2] > 0 && vb[3] > 0;
}

// The objects expanding every symbol instance would add (saturating far past
// any bound); each symbol is counted once, however often it is used.
uint64_t useExpansion(const Document& doc) {
    std::map<const SymbolDef*, uint64_t> expanded;  // the objects one instance of the symbol becomes
    constexpr uint64_t cap = UINT64_MAX / 4;
    // The objects `art` becomes once expanded, and the instances it holds.
    std::function<uint64_t(const ArtRecord*, uint64_t&)> count = [&](const ArtRecord* art, uint64_t& instances) {
        uint64_t n = 1;
        if (art->d.type == kSymbolArt) {
            ++instances;
            const SymbolDef* def = art->d.extra().symbol;
            if (!def || !def->art) return n;
            auto it = expanded.find(def);
            if (it == expanded.end()) {
                uint64_t inner = 0;
                it = expanded.emplace(def, count(def->art, inner)).first;
            }
            return it->second;
        }
        for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next) n = std::min(cap, n + count(c, instances));
        return n;
    };
    uint64_t added = 0;
    for (const LayerRecord* layer : doc.layers()) {
        if (!layer->d.root) continue;
        uint64_t instances = 0;
        const uint64_t all = count(layer->d.root, instances);
        if (instances == 0) continue;
        // What is there now: each instance, and everything that is not inside one.
        uint64_t plain = 0;
        std::function<void(const ArtRecord*)> walk = [&](const ArtRecord* art) {
            ++plain;
            if (art->d.type != kSymbolArt)
                for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next) walk(c);
        };
        walk(layer->d.root);
        added = std::min(cap, added + (all > plain ? all - plain : 0));
    }
    return added;
}

}  // namespace

std::unique_ptr<Document> readSvgDocument(const std::string& file, std::string& error) {
    return readSvgDocument(file, error, SvgParseLimits{});
}

namespace {

// The page the root element describes, and the matrix from its viewBox to
// points with v running upwards from the page bottom; null with the error.
std::unique_ptr<Document> documentOfRoot(xmlNode* root, const std::string& file, Matrix& base, std::string& error) {
    if (!root || !isElement(root, "svg") || !root->ns ||
        std::strcmp(reinterpret_cast<const char*>(root->ns->href), "http://www.w3.org/2000/svg") != 0) {
        error = "cannot open " + file + ": not an SVG document (the root is not an svg element)";
        return nullptr;
    }
    double vb[4] = {0, 0, 0, 0};
    bool haveViewBox = false;
    bool viewBoxOutOfRange = false;
    if (auto v = attr(root, "viewBox")) haveViewBox = parseViewBox(*v, vb, viewBoxOutOfRange);
    double w = 0, h = 0;
    bool haveW = false, haveH = false;
    if (auto v = attr(root, "width")) haveW = lengthToPoints(*v, w);
    if (auto v = attr(root, "height")) haveH = lengthToPoints(*v, h);
    if (!haveW) w = haveViewBox ? vb[2] : 595.0;
    if (!haveH) h = haveViewBox ? vb[3] : 842.0;
    if (!haveViewBox) {
        vb[0] = vb[1] = 0;
        vb[2] = w;
        vb[3] = h;
    }
    auto doc = std::make_unique<Document>(w, h);
    if (auto v = ours(root, "rulerUnits")) {
        int u = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), u);
        if (r.ec == std::errc() && u >= kInchesUnits && u <= kQUnits) doc->rulerUnits = static_cast<int16_t>(u);
    }
    if (auto v = ours(root, "colorModel")) {
        if (*v == "rgb") doc->colorModel = kDocRGBColor;
        else if (*v == "gray") doc->colorModel = kDocGrayColor;
        else doc->colorModel = kDocCMYKColor;
    }
    double sx = w / vb[2], sy = h / vb[3];
    base = {sx, 0, 0, -sy, -vb[0] * sx, h + vb[1] * sy};
    for (double v : base)
        if (viewBoxOutOfRange || !std::isfinite(v)) {
            error = "cannot open " + file + ": the viewBox is out of range";
            return nullptr;
        }
    return doc;
}

// What is left once the art is read: the reports on stderr, the layers, and
// the bounds the whole document is held to; null with the error.
std::unique_ptr<Document> finishDocument(std::unique_ptr<Document> doc, Reader& reader, const ForeignContent& foreign,
                                         const std::string& file, std::string& error, const SvgParseLimits& limits) {
    reportKeptContent(foreign.kept, file);
    for (const std::string& name : reader.droppedEntities())
        std::fprintf(stderr, "arthost: %s: the external entity &%s; in a text left out: the host reads no other file\n",
                     file.c_str(), name.c_str());
    reader.finishLayers();
    if (useExpansion(*doc) > limits.maxUseExpansion) {
        const std::string bound = std::to_string(limits.maxUseExpansion);
        error = "cannot open " + file + ": its <use> elements expand to more than " + bound +
                " objects; the host reads documents whose <use> elements expand to up to " + bound;
        return nullptr;
    }
    if (std::string what = firstNonFiniteNumber(*doc); !what.empty()) {
        error = "cannot open " + file + ": " + what + " is out of range";
        return nullptr;
    }
    return doc;
}

// Reading the art in the parse that looks for foreign content, for a document
// that has none (most documents): the file is parsed once instead of twice.
// The art is read as the second parse reads it after a first that found
// nothing; as soon as the scan finds something, or the parse fails, this
// reading stops and is thrown away, and the two parses run as before.
class OnePass : public SvgStreamHandler {
  public:
    struct Abandoned {};
    explicit OnePass(const std::string& file) : file_(file), scan_(newForeignScan(scanned_)) {}

    bool start(xmlNode* n) override {
        const bool scanKeeps = scan_->start(n);
        if (!foundNothingForeign(scanned_)) throw Abandoned();
        if (!art_) {  // the root, the first element
            Matrix base{};
            std::string error;
            doc_ = documentOfRoot(scanned_.root, file_, base, error);
            if (!doc_) throw Abandoned();
            reader_ = std::make_unique<Reader>(*doc_, foreign_);
            reader_->begin(base);
            art_ = std::make_unique<ArtStream>(*reader_, foreign_);
            foreign_.targets.beginParse();
        }
        return art_->start(n) || scanKeeps;
    }
    void end(xmlNode* n) override {
        scan_->end(n);
        if (!foundNothingForeign(scanned_)) throw Abandoned();
        art_->end(n);
    }

    /** The document once the parse has ended, as the two parses would give it; null with the error. */
    std::unique_ptr<Document> finish(std::string& error, const SvgParseLimits& limits) {
        return finishDocument(std::move(doc_), *reader_, foreign_, file_, error, limits);
    }
    bool read() const { return art_ != nullptr; }

  private:
    const std::string& file_;
    ForeignContent scanned_;  // what the scan finds: nothing, or this reading is abandoned
    std::unique_ptr<SvgStreamHandler> scan_;
    ForeignContent foreign_;  // the art's own, as the second parse's after a scan that found nothing
    std::unique_ptr<Document> doc_;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<ArtStream> art_;
};

}  // namespace

std::unique_ptr<Document> readSvgDocument(const std::string& file, std::string& error, const SvgParseLimits& limits) {
    // Read a byte first: libxml2 reports a folder as "Document is empty" and
    // prints its own I/O errors past the options that silence it.
    if (FILE* probe = std::fopen(file.c_str(), "rb")) {
        std::fgetc(probe);
        int readError = std::ferror(probe) ? errno : 0;
        std::fclose(probe);
        if (readError) {
            error = "cannot open " + file + ": " + std::strerror(readError);
            return nullptr;
        }
    } else {
        error = "cannot open " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    std::string reason;
    {
        OnePass once(file);
        bool parsed = false;
        try {
            parsed = streamSvgFile(file, once, reason);
        } catch (const std::bad_alloc&) {
            throw;  // as either parse would
        } catch (...) {
            parsed = false;  // what the two parses tell, they tell again
        }
        if (parsed && once.read()) return once.finish(error, limits);
    }
    reason.clear();
    ForeignContent foreign;
    if (!scanForeignContent(file, foreign, reason)) {
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) reason = std::strerror(errno);
        else std::fclose(f);
        error = "cannot open " + file + ": " + reason;
        return nullptr;
    }
    Matrix base{};
    auto doc = documentOfRoot(foreign.root, file, base, error);
    if (!doc) return nullptr;
    for (auto& d : foreign.defs) doc->defs.push_back(std::move(d));
    Reader reader(*doc, foreign);
    reader.begin(base);
    try {
        ArtStream art(reader, foreign);
        foreign.targets.beginParse();
        if (!streamSvgFile(file, art, reason)) {
            error = "cannot open " + file + ": " + reason;  // it changed since the first reading
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        throw;  // not enough memory is the caller's to tell, not a fault of the file
    } catch (const std::exception& e) {
        error = "cannot open " + file + ": " + e.what();
        return nullptr;
    }
    return finishDocument(std::move(doc), reader, foreign, file, error, limits);
}

}  // namespace arthost
