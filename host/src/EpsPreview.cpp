// The picture a DOS EPS carries beside its PostScript: the page rendered with
// cairo at one pixel per point (smaller for very large pages), stored as a
// baseline uncompressed RGB TIFF, and the 30-byte binary header that joins
// the two. Same page, same bytes. Not the PostScript (EpsWriter.cpp).
#include "EpsPreview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace arthost {
namespace {

// A preview is a thumbnail: the longer side stays within this many pixels.
constexpr double kMaxPreviewSide = 2000;

struct Rgb {
    double r, g, b;
};

// Ink values are not alike in sense. Gray and RGB count light, so gray 0 is black; CMYK counts
// ink, and black dims the other three: (0, 0.5, 1, 0.2) gives k = 0.8 and RGB (0.8, 0.4, 0). A
// spot index outside the page's list falls back to black, as does an unknown kind.
Rgb inkRgb(const PageContent& page, const Ink& ink) {
    switch (ink.kind) {
        case Ink::gray: return {ink.v[0], ink.v[0], ink.v[0]};
        case Ink::cmyk: {
            const double k = 1 - ink.v[3];
            return {(1 - ink.v[0]) * k, (1 - ink.v[1]) * k, (1 - ink.v[2]) * k};
        }
        case Ink::rgb: return {ink.v[0], ink.v[1], ink.v[2]};
        case Ink::spot: {
            if (ink.spotIndex < 0 || static_cast<size_t>(ink.spotIndex) >= page.spots.size()) return {0, 0, 0};
            const AICustomColor& d = page.spots[static_cast<size_t>(ink.spotIndex)]->def;
            Rgb full{};
            if (d.kind == kCustomThreeColor) {
                full = {d.c.rgb.red, d.c.rgb.green, d.c.rgb.blue};
            } else {
                const double k = 1 - d.c.f.black;
                full = {(1 - d.c.f.cyan) * k, (1 - d.c.f.magenta) * k, (1 - d.c.f.yellow) * k};
            }
            const double t = std::clamp(ink.v[0], 0.0, 1.0);  // 1 = full strength
            // Mixes the spot's full colour with white. A component of 0.2 at t = 0.5 becomes 1 -
            // 0.8 * 0.5 = 0.6; t = 0 gives white.
            return {1 - (1 - full.r) * t, 1 - (1 - full.g) * t, 1 - (1 - full.b) * t};
        }
    }
    return {0, 0, 0};
}

// Adds all subpaths to one current path without painting, so the fill rule set by the caller
// decides where overlapping subpaths leave holes. Callers start a new path first, or leftovers
// would be painted too.
void addPaths(cairo_t* cr, const std::vector<Subpath>& paths) {
    for (const Subpath& sp : paths) {
        const std::vector<AIPathSegment>& s = sp.segments;
        if (s.empty()) continue;
        cairo_move_to(cr, s[0].p.h, s[0].p.v);
        auto step = [&](const AIPathSegment& a, const AIPathSegment& b) {
            // Straight segments need no case of their own: with both handles on their anchors the
            // curve is a straight line.
            cairo_curve_to(cr, a.out.h, a.out.v, b.in.h, b.in.v, b.p.h, b.p.v);
        };
        for (size_t i = 1; i < s.size(); ++i) step(s[i - 1], s[i]);
        if (sp.closed) {
            // The closing segment may be curved, so it is drawn from the last point's out handle
            // to the first point's in handle. cairo_close_path alone would join them with a
            // straight line.
            if (s.size() > 1) step(s.back(), s.front());
            cairo_close_path(cr);
        }
    }
}

void setInk(cairo_t* cr, const PageContent& page, const Ink& ink) {
    const Rgb c = inkRgb(page, ink);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Width and dash lengths are in page units; the page matrix scales them when the stroke is drawn.
// Miter limits below 1 are raised to 1.
void setLine(cairo_t* cr, const AIStrokeStyle& s) {
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, s.cap == 1   ? CAIRO_LINE_CAP_ROUND
                           : s.cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                        : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, s.join == 1   ? CAIRO_LINE_JOIN_ROUND
                            : s.join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                          : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, std::max(1.0, static_cast<double>(s.miterLimit)));
    double dash[kMaxDashComponents];
    // Keeps the count within the local array whatever the style says. A count of 0 turns dashing
    // off, which also clears a pattern left by an earlier item.
    const int n = std::clamp<int>(s.dash.length, 0, kMaxDashComponents);
    for (int i = 0; i < n; ++i) dash[i] = s.dash.array[i];
    cairo_set_dash(cr, dash, n, n > 0 ? s.dash.offset : 0);
}

// Low byte first on any machine, as the TIFF and the DOS EPS header both need: 0x1234 is written
// as 34 12.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A little-endian baseline RGB TIFF of one strip: header, the directory, its
// values, then the pixels.
std::string encodeTiff(int w, int h, const std::vector<unsigned char>& rgb) {
    enum : uint16_t {
        kShort = 3,
        kLong = 4,
        kRational = 5
    };
    struct Tag {
        uint16_t id, type;
        uint32_t count, value;
    };
    constexpr uint32_t kTagCount = 13;
    const uint32_t ifd = 8, ifdSize = 2 + kTagCount * 12 + 4;
    // Offsets from the start of the file, fixed before anything is written. The directory takes 2
    // + 13 * 12 + 4 = 162 bytes from 8, so the bit depths lie at 170, the resolution at 176 and
    // the pixels at 184. The writes below must keep exactly this order and these sizes.
    const uint32_t bits = ifd + ifdSize, resolution = bits + 6, pixels = resolution + 8;
    // TIFF wants entries in ascending order of id. A new entry also needs kTagCount raised, which
    // moves the offsets above with it. Three bit depths take 6 bytes and do not fit the 4-byte
    // value field, so that entry holds an offset; both resolutions point to the same fraction.
    const Tag tags[kTagCount] = {
        {256, kLong, 1, static_cast<uint32_t>(w)},
        {257, kLong, 1, static_cast<uint32_t>(h)},
        {258, kShort, 3, bits},
        {259, kShort, 1, 1},  // no compression
        {262, kShort, 1, 2},  // RGB
        {273, kLong, 1, pixels},
        {277, kShort, 1, 3},
        {278, kLong, 1, static_cast<uint32_t>(h)},
        {279, kLong, 1, static_cast<uint32_t>(rgb.size())},
        {282, kRational, 1, resolution},
        {283, kRational, 1, resolution},
        {284, kShort, 1, 1},  // one plane
        {296, kShort, 1, 2},  // inches
    };
    std::string out = "II";
    put16(out, 42);
    put32(out, ifd);
    put16(out, kTagCount);
    for (const Tag& t : tags) {
        put16(out, t.id);
        put16(out, t.type);
        put32(out, t.count);
        // A single short sits in the first two bytes of the value field, and the other two are
        // padding.
        if (t.type == kShort && t.count == 1) {
            put16(out, static_cast<uint16_t>(t.value));
            put16(out, 0);
        } else {
            put32(out, t.value);
        }
    }
    put32(out, 0);  // no further directory
    // Eight bits for each of the three channels, then the resolution 72/1: one pixel per point at
    // full scale.
    for (int i = 0; i < 3; ++i) put16(out, 8);
    put32(out, 72);
    put32(out, 1);
    out.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
    return out;
}

}  // namespace

// Draws the items in list order, later ones over earlier ones, then repacks cairo's pixels for
// encodeTiff. An empty or inverted box counts as size 0 and still gives an image of one pixel,
// since a side is never less than 1.
std::string renderTiffPreview(const PageContent& page) {
    const AIRealRect& b = page.box;
    const double pw = std::max(0.0, b.right - b.left), ph = std::max(0.0, b.top - b.bottom);
    // Only shrinks, never enlarges. A page of 4000 by 1000 points gets scale 0.5 and an image of
    // 2000 by 500. The 1.0 in the inner max keeps an empty page from dividing by zero.
    const double scale = std::min(1.0, kMaxPreviewSide / std::max({pw, ph, 1.0}));
    const int w = std::max(1, static_cast<int>(std::ceil(pw * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(ph * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    // A new cairo image starts zeroed, which is black in this format, so the paper is painted
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Page coordinates grow upward; image rows run down from the box's top.
    cairo_matrix_t m;
    // Maps the box's left edge to x = 0 and its top to y = 0, with v flipped. For top = 800 and
    // scale 0.5, v = 800 lands on row 0 and v = 600 on row 100.
    cairo_matrix_init(&m, scale, 0, 0, -scale, -b.left * scale, b.top * scale);
    cairo_set_matrix(cr, &m);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case PageItem::clipBegin:
                // The save is undone by the restore at the matching clipEnd, so the two kinds must
                // come in pairs. A clip inside another narrows it, as cairo intersects the new
                // region with the current one.
                cairo_save(cr);
                cairo_new_path(cr);
                addPaths(cr, item.paths);
                cairo_set_fill_rule(cr, item.evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                cairo_clip(cr);
                break;
            case PageItem::clipEnd: cairo_restore(cr); break;
            case PageItem::shape:
                cairo_new_path(cr);
                addPaths(cr, item.paths);
                if (item.fill) {
                    setInk(cr, page, item.fillInk);
                    cairo_set_fill_rule(cr, item.evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    // Preserving the path lets the stroke use it again, painted over the fill.
                    cairo_fill_preserve(cr);
                }
                if (item.stroke) {
                    setLine(cr, item.line);
                    setInk(cr, page, item.strokeInk);
                    cairo_stroke_preserve(cr);
                }
                cairo_new_path(cr);
                break;
        }
    }
    cairo_destroy(cr);
    // Pending drawing must reach the image memory before the pixels are read directly.
    cairo_surface_flush(surface);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Each pixel is a native-endian 32-bit word with red in bits 16 to 23, so shifts give the
        // channels whatever the byte order. Source rows are stride bytes apart, while output rows
        // are packed at 3 * w bytes with no padding.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
            dst[3 * x + 1] = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
            dst[3 * x + 2] = static_cast<unsigned char>(row[x] & 0xFF);
        }
    }
    // The pixel memory belongs to the surface, so it is released only after the copy.
    cairo_surface_destroy(surface);
    return encodeTiff(w, h, rgb);
}

// Six 32-bit fields follow the four opening bytes: offset and length of the PostScript, of the
// metafile and of the TIFF. With the 16-bit checksum field that makes 4 + 24 + 2 = 30 bytes. For
// 1000 bytes of PostScript, the text starts at 30 and the TIFF at 1030, so the parts must be
// joined in this order without gaps.
std::string dosEpsFile(const std::string& postScript, const std::string& tiff) {
    std::string out;
    out += "\xC5\xD0\xD3\xC6";
    put32(out, kDosEpsHeaderSize);
    put32(out, static_cast<uint32_t>(postScript.size()));
    put32(out, 0);  // no metafile picture
    put32(out, 0);
    put32(out, static_cast<uint32_t>(kDosEpsHeaderSize + postScript.size()));
    put32(out, static_cast<uint32_t>(tiff.size()));
    put16(out, 0xFFFF);  // no checksum
    return out + postScript + tiff;
}

}  // namespace arthost
