// The draw-art service: art rendered with cairo into offscreen ports. A port
// keeps cairo's premultiplied native-endian image and hands out its pixels
// converted to alpha, red, green, blue bytes, as plug-ins read them.
#include "AIDrawArt.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

struct _t_AIDrawArtPort {
    cairo_surface_t* surface = nullptr;
    int32_t width = 0, height = 0;
    std::vector<unsigned char> pixels;  // the last copy handed out
};

namespace arthost {
namespace {

constexpr SPErr kNoMemoryErr = 0x214D454D;  // '!MEM'

std::vector<_t_AIDrawArtPort*>& livePorts() {
    static std::vector<_t_AIDrawArtPort*> ports;
    return ports;
}
bool isPort(const void* p) {
    const auto& v = livePorts();
    return p && std::find(v.begin(), v.end(), p) != v.end();
}

struct Rgb {
    double r, g, b;
};

// Colour values are ink fractions; spot colours at a tint mix with white.
bool colorToRgb(const Document& doc, const AIColor& c, Rgb& out) {
    switch (c.kind) {
        case kGrayColor: out = {1 - c.c.g.gray, 1 - c.c.g.gray, 1 - c.c.g.gray}; return true;
        case kFourColor: {
            const double k = 1 - c.c.f.black;
            out = {(1 - c.c.f.cyan) * k, (1 - c.c.f.magenta) * k, (1 - c.c.f.yellow) * k};
            return true;
        }
        case kThreeColor: out = {c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue}; return true;
        case kCustomColor: {
            if (!doc.isSpot(c.c.c.color)) return false;
            const AICustomColor& def = reinterpret_cast<const SpotColor*>(c.c.c.color)->def;
            Rgb full{};
            if (def.kind == kCustomThreeColor) {
                full = {def.c.rgb.red, def.c.rgb.green, def.c.rgb.blue};
            } else {
                const double k = 1 - def.c.f.black;
                full = {(1 - def.c.f.cyan) * k, (1 - def.c.f.magenta) * k, (1 - def.c.f.yellow) * k};
            }
            const double t = std::clamp(static_cast<double>(c.c.c.tint), 0.0, 1.0);
            out = {full.r + (1 - full.r) * t, full.g + (1 - full.g) * t, full.b + (1 - full.b) * t};
            return true;
        }
        case kPattern:
        case kGradient:
            // The host keeps no pattern or gradient data: shown as a mid grey.
            out = {0.5, 0.5, 0.5};
            return true;
        default: return false;
    }
}

void addSegments(cairo_t* cr, const ArtData& d) {
    const auto& s = d.segments();
    if (s.empty()) return;
    cairo_move_to(cr, s[0].p.h, s[0].p.v);
    auto curve = [&](const AIPathSegment& a, const AIPathSegment& b) {
        if (a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v) cairo_line_to(cr, b.p.h, b.p.v);
        else cairo_curve_to(cr, a.out.h, a.out.v, b.in.h, b.in.v, b.p.h, b.p.v);
    };
    for (size_t i = 1; i < s.size(); ++i) curve(s[i - 1], s[i]);
    if (d.closed) {
        if (s.size() > 1) curve(s.back(), s.front());
        cairo_close_path(cr);
    }
}

void paint(cairo_t* cr, const Document& doc, const AIPathStyle& style, double opacity) {
    Rgb c{};
    if (style.fillPaint && colorToRgb(doc, style.fill.color, c)) {
        cairo_set_fill_rule(cr, style.evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, opacity);
        cairo_fill_preserve(cr);
    }
    if (style.strokePaint && style.stroke.width > 0 && colorToRgb(doc, style.stroke.color, c)) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, opacity);
        // A stroke thinner than a pixel is drawn a pixel wide, so that a hairline shows.
        double px = 1, py = 0;
        cairo_device_to_user_distance(cr, &px, &py);
        const double pixel = std::hypot(px, py);
        cairo_set_line_width(cr, std::max(static_cast<double>(style.stroke.width), pixel));
        cairo_set_line_cap(cr, style.stroke.cap == 1   ? CAIRO_LINE_CAP_ROUND
                               : style.stroke.cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, style.stroke.join == 1   ? CAIRO_LINE_JOIN_ROUND
                                : style.stroke.join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, std::max(1.0, static_cast<double>(style.stroke.miterLimit)));
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

// The box of a path's anchors and handles, which holds its curves.
struct Box {
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    bool finite = true;
    void add(const AIRealPoint& q) {
        if (!std::isfinite(q.h) || !std::isfinite(q.v)) finite = false;
        left = std::min(left, static_cast<double>(q.h)), right = std::max(right, static_cast<double>(q.h));
        top = std::min(top, static_cast<double>(q.v)), bottom = std::max(bottom, static_cast<double>(q.v));
    }
    void add(const ArtData& d) {
        for (const AIPathSegment& s : d.segments()) add(s.p), add(s.in), add(s.out);
    }
};

// The rows of the port that painting the shape of box with style may touch,
// or false when it cannot touch the port: a view zoomed in on a large
// document would otherwise stroke every path outside it. The stroke's reach
// (miters, square caps) is allowed for generously, and anything not finite
// is drawn as before.
struct Rows {
    double top = -std::numeric_limits<double>::infinity(), bottom = -top;
};
bool mayTouchPort(cairo_t* cr, const Box& box, const AIPathStyle& style, int32_t width, int32_t height, Rows& rows) {
    rows = Rows{};
    if (!box.finite) return true;
    if (box.left > box.right) return false;  // no segments: nothing to paint
    double reach = 0;
    if (style.strokePaint && style.stroke.width > 0)
        reach = style.stroke.width / 2.0 * (std::max(1.0, static_cast<double>(style.stroke.miterLimit)) + 1);
    double x[4] = {box.left - reach, box.right + reach, box.right + reach, box.left - reach};
    double y[4] = {box.top - reach, box.top - reach, box.bottom + reach, box.bottom + reach};
    double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &x[i], &y[i]);
        l = std::min(l, x[i]), r = std::max(r, x[i]), t = std::min(t, y[i]), b = std::max(b, y[i]);
    }
    // Antialiasing reaches a pixel beyond the shape; two leave room.
    constexpr double kPixels = 2;
    rows = Rows{t - kPixels, b + kPixels};
    return !(r < -kPixels || b < -kPixels || l > width + kPixels || t > height + kPixels);
}

// What the port shows, in paint order: each path or compound path that may
// touch it, with its opacity and the rows it may touch. Found once for all
// the bands of a port, on the calling thread: measuring a piece reads its
// segments, which turns a reversed array round in place (a write), so the
// bands' threads only read.
struct Piece {
    const ArtRecord* art;
    double opacity;
    Rows rows;
};

// Paint order: the bottom-most child first.
void collectPieces(cairo_t* cr, const ArtRecord* art, double opacity, int32_t width, int32_t height,
                   std::vector<Piece>& out) {
    const ArtData& d = art->d;
    if (!d.alive || d.guide || (d.attrs & kArtHidden)) return;
    const double o = opacity * std::clamp(d.opacity(), 0.0, 1.0);
    Rows rows;
    switch (d.type) {
        case kPathArt: {
            Box box;
            box.add(d);
            if (mayTouchPort(cr, box, d.style, width, height, rows)) out.push_back({art, o, rows});
            break;
        }
        case kCompoundPathArt: {
            // One shape of all members, painted with the members' style.
            bool any = false;
            Box box;
            for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior()) {
                if (!c->d.alive || c->d.type != kPathArt) continue;
                any = true;
                box.add(c->d);
            }
            if (any && mayTouchPort(cr, box, paintedStyle(art), width, height, rows)) out.push_back({art, o, rows});
            break;
        }
        case kGroupArt:
            for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior()) collectPieces(cr, c, o, width, height, out);
            break;
        default: break;
    }
}

void drawPiece(cairo_t* cr, const Document& doc, const Piece& piece) {
    const ArtData& d = piece.art->d;
    if (d.type == kPathArt) {
        addSegments(cr, d);
        paint(cr, doc, d.style, piece.opacity);
        return;
    }
    for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior())
        if (c->d.alive && c->d.type == kPathArt) addSegments(cr, c->d);
    paint(cr, doc, paintedStyle(piece.art), piece.opacity);
    cairo_new_path(cr);
}

SPErr newPort(int32_t width, int32_t height, AIDrawArtPortRef* port) {
    if (!port) return kBadParameterErr;
    *port = nullptr;
    if (width <= 0 || height <= 0) return kBadParameterErr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return kNoMemoryErr;
    }
    auto* p = new (std::nothrow) _t_AIDrawArtPort;
    if (!p) {
        cairo_surface_destroy(s);
        return kNoMemoryErr;
    }
    p->surface = s;
    p->width = width;
    p->height = height;
    livePorts().push_back(p);
    *port = p;
    return kNoErr;
}

SPErr disposePort(AIDrawArtPortRef port) {
    if (!isPort(port)) return kBadParameterErr;
    auto& v = livePorts();
    v.erase(std::find(v.begin(), v.end(), port));
    cairo_surface_destroy(port->surface);
    delete port;
    return kNoErr;
}

SPErr getPortPixels(AIDrawArtPortRef port, const unsigned char** pixels, int32_t* rowBytes) {
    if (!isPort(port) || !pixels || !rowBytes) return kBadParameterErr;
    cairo_surface_flush(port->surface);
    const unsigned char* src = cairo_image_surface_get_data(port->surface);
    const int stride = cairo_image_surface_get_stride(port->surface);
    port->pixels.assign(static_cast<size_t>(port->width) * port->height * 4, 0);
    for (int32_t y = 0; y < port->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        unsigned char* out = port->pixels.data() + static_cast<size_t>(y) * port->width * 4;
        for (int32_t x = 0; x < port->width; ++x) {
            const uint32_t px = row[x];
            const uint32_t a = px >> 24;
            out[4 * x] = static_cast<unsigned char>(a);
            if (a == 0) continue;
            // Undo the premultiplication.
            for (int k = 0; k < 3; ++k) {
                const uint32_t c = (px >> (16 - 8 * k)) & 0xFF;
                out[4 * x + 1 + k] = static_cast<unsigned char>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            }
        }
    }
    *pixels = port->pixels.data();
    *rowBytes = port->width * 4;
    return kNoErr;
}

SPErr checkRecord(const AIDrawArtData* data) {
    if (!data || data->version != kAIDrawArtVersion || data->type != kAIDrawArtPortOutput) return kBadParameterErr;
    if (!isPort(data->port)) return kBadParameterErr;
    return kNoErr;
}

SPErr beginDrawArt(AIDrawArtData* data, int32_t) { return checkRecord(data); }
SPErr endDrawArt(AIDrawArtData* data) {
    if (SPErr e = checkRecord(data)) return e;
    cairo_surface_flush(data->port->surface);
    return kNoErr;
}

// Bands of the port drawn on up to four threads, each taking the next band
// left: art seldom spreads evenly over the rows. With fewer rows a band, or
// fewer pieces a port, the threads' start-up outweighs what they share.
constexpr int32_t kRowsPerBand = 64;
constexpr unsigned kMostThreads = 4;
constexpr size_t kFewPieces = 1000;

// The record's matrix takes (h, -v); fold the turn of the v axis into it.
cairo_matrix_t portMatrix(const AIRealMatrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, -m.c, -m.d, m.tx, m.ty);
    return cm;
}

// One band of rows of the port, drawn as the whole port would draw them: the
// same matrix, shifted up by the band's first row, which is exact in cairo's
// fixed-point device space, so the pixels match a drawing in one pass.
SPErr drawBand(const AIDrawArtData& data, const Document& doc, const std::vector<Piece>& pieces, int32_t top,
               int32_t rows) {
    _t_AIDrawArtPort& port = *data.port;
    const int stride = cairo_image_surface_get_stride(port.surface);
    unsigned char* first = cairo_image_surface_get_data(port.surface) + static_cast<size_t>(top) * stride;
    cairo_surface_t* band = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, port.width, rows, stride);
    cairo_t* cr = cairo_create(band);
    if (data.eraseDestClipRect) {
        const AIRealRect& r = data.destClipRect;
        const double w = r.right - r.left, hh = r.bottom - r.top;
        if (w > 0 && hh > 0) {
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, r.left, r.top - top, w, hh);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    const cairo_matrix_t cm = portMatrix(data.matrix);
    cairo_translate(cr, 0, -top);
    cairo_transform(cr, &cm);
    for (const Piece& p : pieces)
        if (p.rows.bottom >= top && p.rows.top <= top + rows) drawPiece(cr, doc, p);
    const SPErr result = cairo_status(cr) == CAIRO_STATUS_NO_MEMORY ? kNoMemoryErr : kNoErr;
    cairo_destroy(cr);
    cairo_surface_finish(band);
    cairo_surface_destroy(band);
    return result;
}

SPErr drawArtData(AIDrawArtData* data) {
    HOST_OR_FAIL();
    if (SPErr e = checkRecord(data)) return e;
    if (!h->doc || !h->doc->isLiveArt(data->art)) return kBadParameterErr;
    cairo_surface_flush(data->port->surface);
    const int32_t height = data->port->height;
    std::vector<Piece> pieces;
    cairo_t* whole = cairo_create(data->port->surface);
    const cairo_matrix_t cm = portMatrix(data->matrix);
    cairo_set_matrix(whole, &cm);
    const bool singular = cairo_status(whole) != CAIRO_STATUS_SUCCESS;  // draws nothing
    if (!singular)
        collectPieces(whole, reinterpret_cast<const ArtRecord*>(data->art), 1.0, data->port->width, height, pieces);
    cairo_destroy(whole);
    // A view of many pieces is drawn in bands on threads of their own, each
    // taking two bands on average; drawing only reads the document.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<int32_t>(std::min(kMostThreads, cores));
    const int32_t bands = pieces.size() < kFewPieces ? 1 : std::clamp(height / kRowsPerBand, 1, 2 * threads);
    const int32_t threadCount = std::min(threads, bands);
    std::vector<SPErr> results(static_cast<size_t>(bands), kNoErr);
    std::atomic<int32_t> next{0};
    const Document& doc = *h->doc;
    auto drawBands = [&] {
        for (int32_t b = next++; b < bands; b = next++) {
            const int32_t top = height * b / bands, rows = height * (b + 1) / bands - top;
            results[static_cast<size_t>(b)] = drawBand(*data, doc, pieces, top, rows);
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int32_t t = 1; t < threadCount; ++t) helpers.emplace_back(drawBands);
    } catch (const std::system_error&) {
        // No thread to be had: this one takes the bands left.
    }
    drawBands();
    for (std::thread& t : helpers) t.join();
    cairo_surface_mark_dirty(data->port->surface);
    if (singular) return kBadParameterErr;
    // A band fails only for want of memory.
    for (SPErr e : results)
        if (e != kNoErr) return e;
    return kNoErr;
}

const AIDrawArtSuite kDrawArt = {newPort, disposePort, getPortPixels, beginDrawArt, drawArtData, endDrawArt};

}  // namespace

void registerDrawArtSuites(Host::Impl& h) { offerSuite(h, kAIDrawArtSuite, kAIDrawArtSuiteVersion, &kDrawArt); }

}  // namespace arthost
