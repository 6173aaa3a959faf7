// The host's EPS writer: a DSC-conforming single-page EPS of the page the
// print export collects (PageContent.h). Spot colours are Separation colour
// spaces with their CMYK (or RGB) definition as the alternate and are listed
// in the header, so a RIP sees each as a plate of its own; with a preview the
// file is a DOS EPS (EpsPreview.h). No PDF here.
#include <cmath>
#include <string>

#include "ArtHostExport.h"
#include "EpsPreview.h"
#include "PageContent.h"

namespace arthost {
namespace {

// Builds the whole EPS text in memory, line by line, from the page that collectPage fills, then
// hands it over in one move. writeEpsDocument drives it: header comments first, then a prolog that
// defines short path operators and one colour space per spot, then the page items in painting
// order. The helpers return or append PostScript fragments, and EpsText ends each line in the
// chosen way. Spot colours tie the parts together: the prolog names them S0, S1 and so on by their
// place in page.spots, and setInk refers to them by the same index.
std::string psString(const std::string& s) {
    std::string out = "(";
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            static const char* digits = "01234567";
            // Three digits are written even for small values, so a digit that follows in the text
            // cannot be read as part of the escape. Byte 0xE9 becomes \351, byte 0x07 becomes
            // \007.
            out += '\\';
            out += digits[(c >> 6) & 7];
            out += digits[(c >> 3) & 7];
            out += digits[c & 7];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

// A header line holds no line break: the title of a file named with one would
// otherwise start lines of its own.
std::string headerText(const std::string& s) {
    // Each break becomes one space, so a CR LF pair leaves two.
    std::string out;
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// Collects the output and ends each line with the one line end chosen at construction. take()
// moves the text out, so it is called once, after the last line.
class EpsText {
  public:
    explicit EpsText(ExportOptions::LineEnd end)
        : eol_(end == ExportOptions::LineEnd::cr     ? "\r"
               : end == ExportOptions::LineEnd::crlf ? "\r\n"
                                                     : "\n") {}
    void line(const std::string& s) { out_ += s + eol_; }
    std::string take() { return std::move(out_); }

  private:
    std::string eol_;
    std::string out_;
};

std::string n(double v) { return pageNumber(v); }

// The result is a Separation array whose procedure turns the tint on the operand stack into the
// components of the alternate space. It is what a device without that plate paints with.
std::string spotSpace(const SpotColor* spot) {
    const AICustomColor& d = spot->def;
    std::string tint;
    // The RGB form runs from white at tint 0 to the full definition at tint 1. With red 0.2 and
    // tint 0.5 the result is 1 - 0.5 * 0.8 = 0.6. Each dup keeps the tint for the next channel,
    // and the last channel uses it up.
    if (d.kind == kCustomThreeColor) {
        // tint t -> 1 - t (1 - r) for each channel
        tint = "{dup " + n(1 - d.c.rgb.red) + " mul 1 exch sub exch dup " + n(1 - d.c.rgb.green) +
               " mul 1 exch sub exch " + n(1 - d.c.rgb.blue) + " mul 1 exch sub}";
        return "[/Separation " + psString(spot->name) + " /DeviceRGB " + tint + "]";
    }
    // CMYK ink scales directly with the tint: cyan 0.4 at tint 0.5 gives 0.2. The exch after each
    // mul brings the kept tint back to the top, leaving the four results in C, M, Y, K order.
    tint = "{dup " + n(d.c.f.cyan) + " mul exch dup " + n(d.c.f.magenta) + " mul exch dup " + n(d.c.f.yellow) +
           " mul exch " + n(d.c.f.black) + " mul}";
    return "[/Separation " + psString(spot->name) + " /DeviceCMYK " + tint + "]";
}

// For a spot, v[0] is the tint and the index picks the prolog's definition, as in "S0
// setcolorspace 0.5 setcolor". The spots must therefore keep their order between prolog and page.
std::string setInk(const Ink& ink) {
    switch (ink.kind) {
        case Ink::gray: return n(ink.v[0]) + " setgray";
        case Ink::cmyk:
            return n(ink.v[0]) + " " + n(ink.v[1]) + " " + n(ink.v[2]) + " " + n(ink.v[3]) + " setcmykcolor";
        case Ink::rgb: return n(ink.v[0]) + " " + n(ink.v[1]) + " " + n(ink.v[2]) + " setrgbcolor";
        case Ink::spot: return "S" + std::to_string(ink.spotIndex) + " setcolorspace " + n(ink.v[0]) + " setcolor";
    }
    return {};
}

void pathLines(EpsText& t, const std::vector<Subpath>& paths) {
    for (const Subpath& sp : paths) {
        const std::vector<AIPathSegment>& s = sp.segments;
        if (s.empty()) continue;
        t.line(n(s[0].p.h) + " " + n(s[0].p.v) + " m");
        auto step = [&](const AIPathSegment& a, const AIPathSegment& b) {
            // A segment is straight when neither handle that shapes it leaves its own anchor
            // point. Otherwise both handles become the control points of a curve.
            if (a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v)
                t.line(n(b.p.h) + " " + n(b.p.v) + " l");
            else
                t.line(n(a.out.h) + " " + n(a.out.v) + " " + n(b.in.h) + " " + n(b.in.v) + " " + n(b.p.h) + " " +
                       n(b.p.v) + " c");
        };
        for (size_t i = 1; i < s.size(); ++i) step(s[i - 1], s[i]);
        if (sp.closed) {
            // The closing segment is drawn out because it may be curved, while closepath alone
            // would add a straight line. A closed path of one point has no such segment and gets
            // only the move and the close.
            if (s.size() > 1) step(s.back(), s.front());
            t.line("h");
        }
    }
}

// Every style value is set again for each stroke, so nothing carries over from the item before.
// Cap and join values other than 1 and 2 fall back to 0, and the miter limit is raised to 1, the
// least PostScript accepts.
void lineStyle(EpsText& t, const AIStrokeStyle& s) {
    std::string dash = "[";
    for (int i = 0; i < s.dash.length && i < kMaxDashComponents; ++i) dash += (i ? " " : "") + n(s.dash.array[i]);
    dash += "] " + n(s.dash.length > 0 ? s.dash.offset : 0) + " setdash";
    t.line(n(s.width) + " setlinewidth " + std::to_string(s.cap == 1 || s.cap == 2 ? s.cap : 0) + " setlinecap " +
           std::to_string(s.join == 1 || s.join == 2 ? s.join : 0) + " setlinejoin " +
           n(std::max(1.0, static_cast<double>(s.miterLimit))) + " setmiterlimit " + dash);
}

}  // namespace

bool writeEpsDocument(const Document& doc, const ExportOptions& options, std::string& bytes, std::string& error) {
    PageContent page;
    if (!collectPage(doc, page, error)) return false;
    EpsText t(options.lineEnd);
    const AIRealRect& b = page.box;
    t.line("%!PS-Adobe-3.0 EPSF-3.0");
    t.line("%%Creator: arthost");
    if (!options.title.empty()) t.line("%%Title: " + headerText(options.title));
    // The integer box is rounded outwards so that it still encloses the page: left 0.5 and right
    // 99.2 become 0 and 100. The HiRes line keeps the fractions.
    t.line("%%BoundingBox: " + std::to_string(static_cast<long>(std::floor(b.left))) + " " +
           std::to_string(static_cast<long>(std::floor(b.bottom))) + " " +
           std::to_string(static_cast<long>(std::ceil(b.right))) + " " +
           std::to_string(static_cast<long>(std::ceil(b.top))));
    t.line("%%HiResBoundingBox: " + n(b.left) + " " + n(b.bottom) + " " + n(b.right) + " " + n(b.top));
    t.line("%%LanguageLevel: 2");
    if (!page.spots.empty()) {
        for (size_t i = 0; i < page.spots.size(); ++i)
            t.line((i == 0 ? "%%DocumentCustomColors: " : "%%+ ") + psString(page.spots[i]->name));
        for (const SpotColor* s : page.spots) {
            const AICustomColor& d = s->def;
            if (d.kind == kCustomThreeColor)
                t.line("%%RGBCustomColor: " + n(d.c.rgb.red) + " " + n(d.c.rgb.green) + " " + n(d.c.rgb.blue) + " " +
                       psString(s->name));
            else
                t.line("%%CMYKCustomColor: " + n(d.c.f.cyan) + " " + n(d.c.f.magenta) + " " + n(d.c.f.yellow) + " " +
                       n(d.c.f.black) + " " + psString(s->name));
        }
    }
    t.line("%%EndComments");
    t.line("%%BeginProlog");
    // The prolog only defines names and closes the dictionary again. The page part reopens it,
    // since m, l, c, h and the S names are found only while it is on the dictionary stack.
    t.line("/arthostdict 40 dict def arthostdict begin");
    t.line("/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def");
    for (size_t i = 0; i < page.spots.size(); ++i)
        t.line("/S" + std::to_string(i) + " " + spotSpace(page.spots[i]) + " def");
    t.line("end");
    t.line("%%EndProlog");
    t.line("%%BeginSetup");
    t.line("%%EndSetup");
    t.line("arthostdict begin");
    t.line("save");
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case PageItem::clipBegin:
                t.line("gsave newpath");
                pathLines(t, item.paths);
                // Clipping leaves the path in place, so newpath drops it before the clipped items
                // are drawn. The gsave above stays open until the matching clipEnd.
                t.line(item.evenodd ? "eoclip newpath" : "clip newpath");
                break;
            case PageItem::clipEnd: t.line("grestore"); break;
            case PageItem::shape:
                t.line("newpath");
                pathLines(t, item.paths);
                if (item.fill) {
                    // Filling consumes the current path. The gsave and grestore pair brings it
                    // back for the stroke, which is painted after the fill and so lies over it.
                    if (item.stroke) t.line("gsave");
                    t.line(setInk(item.fillInk));
                    t.line(item.evenodd ? "eofill" : "fill");
                    if (item.stroke) t.line("grestore");
                }
                if (item.stroke) {
                    lineStyle(t, item.line);
                    t.line(setInk(item.strokeInk));
                    t.line("stroke");
                }
                break;
        }
    }
    t.line("restore");
    t.line("end");
    t.line("showpage");
    t.line("%%Trailer");
    t.line("%%EOF");
    bytes = t.take();
    // The preview is rendered from the same collected page, and the finished PostScript goes into
    // the wrapper unchanged.
    if (options.tiffPreview) bytes = dosEpsFile(bytes, renderTiffPreview(page));
    return true;
}

}  // namespace arthost
