// The host's PDF writer: one page, the size of the page's box, drawn with the
// page the print export collects (PageContent.h). Spot colours are Separation
// colour spaces with their definition as the alternate. The content stream is
// not compressed and the file carries no date or ID, so the same document
// gives the same bytes. No EPS here.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtHostExport.h"
#include "PageContent.h"

namespace arthost {
namespace {

std::string n(double v) { return pageNumber(v); }

// A byte outside the printable range, a space, a delimiter or '#' itself is written as '#' and two
// hex digits, so any spot name stays one PDF name token: "Deep Red" becomes "/Deep#20Red". The
// loop reads unsigned char so that a byte above 0x7f formats as two digits rather than as a
// negative int.
std::string pdfName(const std::string& s) {
    std::string out = "/";
    for (unsigned char c : s) {
        if (c > 0x20 && c < 0x7f && c != '#' && c != '/' && c != '(' && c != ')' && c != '<' && c != '>' && c != '[' &&
            c != ']' && c != '{' && c != '}' && c != '%') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "#%02X", c);
            out += buf;
        }
    }
    return out;
}

// Parentheses and backslashes get a backslash in front, because an unescaped one could end the
// literal or change its meaning. Control bytes become three octal digits, which a following digit
// cannot extend: a newline is \012. Bytes from 0x7f up pass through unchanged.
std::string pdfString(const std::string& s) {
    std::string out = "(";
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

// The type 2 function with N 1 blends linearly from C0, which is no ink, to C1, the full colour.
// With C1 at 1 0 0 in RGB, a tint of 0.5 gives 1 0.5 0.5. C0 is therefore all ones for RGB and all
// zeros for CMYK. A definition of any kind other than kCustomThreeColor is read through the CMYK
// member.
std::string spotSpace(const SpotColor* spot) {
    const AICustomColor& d = spot->def;
    if (d.kind == kCustomThreeColor)
        return "[/Separation " + pdfName(spot->name) +
               " /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [" + n(d.c.rgb.red) + " " +
               n(d.c.rgb.green) + " " + n(d.c.rgb.blue) + "] /N 1 >>]";
    return "[/Separation " + pdfName(spot->name) + " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [" +
           n(d.c.f.cyan) + " " + n(d.c.f.magenta) + " " + n(d.c.f.yellow) + " " + n(d.c.f.black) + "] /N 1 >>]";
}

// PDF keeps separate fill and stroke colours, chosen here by the operator's case: lowercase fills,
// uppercase strokes. A spot ink selects its colour space first and then sets the tint, since cs
// and CS reset the colour.
std::string setInk(const Ink& ink, bool stroke) {
    switch (ink.kind) {
        case Ink::gray: return n(ink.v[0]) + (stroke ? " G" : " g");
        case Ink::cmyk:
            return n(ink.v[0]) + " " + n(ink.v[1]) + " " + n(ink.v[2]) + " " + n(ink.v[3]) + (stroke ? " K" : " k");
        case Ink::rgb: return n(ink.v[0]) + " " + n(ink.v[1]) + " " + n(ink.v[2]) + (stroke ? " RG" : " rg");
        case Ink::spot:
            // The name must match the /CS key that writePdfDocument gives the same index in
            // page.spots.
            return "/CS" + std::to_string(ink.spotIndex) + (stroke ? " CS " : " cs ") + n(ink.v[0]) +
                   (stroke ? " SCN" : " scn");
    }
    return {};
}

void pathOps(std::string& out, const std::vector<Subpath>& paths) {
    for (const Subpath& sp : paths) {
        const std::vector<AIPathSegment>& s = sp.segments;
        if (s.empty()) continue;
        out += n(s[0].p.h) + " " + n(s[0].p.v) + " m\n";
        auto step = [&](const AIPathSegment& a, const AIPathSegment& b) {
            // A segment is straight when the handle leaving a and the handle entering b both sit
            // exactly on their own points; otherwise all three curve points are written.
            if (a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v)
                out += n(b.p.h) + " " + n(b.p.v) + " l\n";
            else
                out += n(a.out.h) + " " + n(a.out.v) + " " + n(b.in.h) + " " + n(b.in.v) + " " + n(b.p.h) + " " +
                       n(b.p.v) + " c\n";
        };
        for (size_t i = 1; i < s.size(); ++i) step(s[i - 1], s[i]);
        if (sp.closed) {
            // The closing segment is drawn explicitly because h alone adds a straight line and
            // would lose a curve between the last and first points. A closed square gives one m,
            // four l and an h.
            if (s.size() > 1) step(s.back(), s.front());
            out += "h\n";
        }
    }
}

std::string contentStream(const PageContent& page) {
    std::string out;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case PageItem::clipBegin:
                out += "q\n";
                pathOps(out, item.paths);
                // W takes effect with the path operator that follows, and n ends the path without
                // painting it. The clip lasts until the Q of the matching clipEnd, so the two
                // kinds must pair up in page.items.
                out += item.evenodd ? "W* n\n" : "W n\n";
                break;
            case PageItem::clipEnd: out += "Q\n"; break;
            case PageItem::shape: {
                // Each shape has its own q and Q, so its inks, dash and line width do not leak
                // into the next one.
                out += "q\n";
                if (item.fill) out += setInk(item.fillInk, false) + "\n";
                if (item.stroke) {
                    const AIStrokeStyle& s = item.line;
                    out += setInk(item.strokeInk, true) + "\n";
                    std::string dash = "[";
                    for (int i = 0; i < s.dash.length && i < kMaxDashComponents; ++i)
                        dash += (i ? " " : "") + n(s.dash.array[i]);
                    // Cap and join fall back to 0 outside PDF's range of 0 to 2, and the miter
                    // limit is raised to at least 1. With no dash components this writes an empty
                    // array and a zero phase, a solid line.
                    out += n(s.width) + " w " + std::to_string(s.cap == 1 || s.cap == 2 ? s.cap : 0) + " J " +
                           std::to_string(s.join == 1 || s.join == 2 ? s.join : 0) + " j " +
                           n(std::max(1.0, static_cast<double>(s.miterLimit))) + " M " + dash + "] " +
                           n(s.dash.length > 0 ? s.dash.offset : 0) + " d\n";
                }
                pathOps(out, item.paths);
                if (item.fill && item.stroke) out += item.evenodd ? "B*\n" : "B\n";
                else if (item.fill) out += item.evenodd ? "f*\n" : "f\n";
                else out += "S\n";
                out += "Q\n";
                break;
            }
        }
    }
    return out;
}

}  // namespace

bool writePdfDocument(const Document& doc, const ExportOptions& options, std::string& bytes, std::string& error) {
    PageContent page;
    // On failure bytes is left as it was.
    if (!collectPage(doc, page, error)) return false;
    const AIRealRect& b = page.box;
    const std::string box = "[" + n(b.left) + " " + n(b.bottom) + " " + n(b.right) + " " + n(b.top) + "]";
    std::string spaces;
    for (size_t i = 0; i < page.spots.size(); ++i)
        spaces += " /CS" + std::to_string(i) + " " + spotSpace(page.spots[i]);
    const std::string content = contentStream(page);
    std::string info = "<< /Producer (arthost)";
    if (!options.title.empty()) info += " /Title " + pdfString(options.title);
    info += " >>";
    // An object's number is its index here plus one. The references 2 0 R to 5 0 R are written by
    // hand, so reordering or inserting an entry means changing them too.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Resources << /ColorSpace <<" + spaces +
            " >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        info,
    };
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended. The header is 15 bytes long, so
        // object 1 starts at 15.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // The count includes object 0, the head of the free list, so five objects give 6 here and in
    // /Size.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char buf[32];
        // A cross-reference entry must be exactly 20 bytes, which is why a space precedes the
        // newline.
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
        out += buf;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\r\n";
    bytes = std::move(out);
    return true;
}

}  // namespace arthost
