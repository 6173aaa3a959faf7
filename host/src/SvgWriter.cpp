// Writing a document as SVG. Plain text output: standard SVG for viewers plus
// our namespace for what SVG cannot hold (exact colours, spot colours, layer
// flags, corners, attributes, tags). Coordinates are written in artwork units
// inside one page group that flips v, so reading back gives the same numbers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "ArtHostDocument.h"
#include "CompoundStyle.h"
#include "SvgData.h"

namespace arthost {
namespace {

// Bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged instead of
// comparing as negative and landing in the control branch. The input must therefore already be
// valid UTF-8 or ASCII; text that may not be goes through displayText.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Tabs and newlines become references such as "&#10;", since an XML parser turns
                // raw ones inside an attribute into spaces.
                if (c < 0x20) out += "&#" + std::to_string(c) + ";";
                else out += static_cast<char>(c);
        }
    }
    return out;
}

// Printable for viewers only: invalid UTF-8 would make the file unreadable.
std::string displayText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length, and 0 means it cannot start a character. The
        // size test then comes before any look at the following bytes, so a sequence cut off at
        // the end is never read past it.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            // Only the one bad byte is replaced and scanning resumes at the next. For example, the
            // bytes C3 28 give "?(", because 28 is no continuation byte but is a good character by
            // itself.
            out += '?';
            ++i;
        }
    }
    return xmlEscape(out);
}

std::string hexColor(double r, double g, double b) {
    // Clamping keeps each channel within two hex digits, which is what lets "#rrggbb" and its
    // terminator fit the eight bytes of buf. A value of 0.5 gives 127.5, rounds to 128 and prints
    // as 80.
    auto ch = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(r), ch(g), ch(b));
    return buf;
}

// Gradient and pattern handles are really pointers to DefRecord, so the casts hold only for
// handles that came from this host. A null handle gives null, just like a plain colour, and
// callers then carry on with their non-server case.
const DefRecord* serverOf(const AIColor& c) {
    if (c.kind == kGradient) return reinterpret_cast<const DefRecord*>(c.c.b.gradient);
    if (c.kind == kPattern) return reinterpret_cast<const DefRecord*>(c.c.p.pattern);
    return nullptr;
}

// An approximation in RGB for ordinary viewers; ourColor writes the exact value beside it. A
// gradient or pattern without a record reaches the default case and shows as mid grey.
std::string viewerColor(const AIColor& c, bool painted) {
    if (!painted) return "none";
    if (const DefRecord* d = serverOf(c)) return "url(#" + xmlEscape(d->id) + ")";
    switch (c.kind) {
        // Gray counts ink, not light: 0 is white and 1 is black, hence the subtraction.
        case kGrayColor: return hexColor(1 - c.c.g.gray, 1 - c.c.g.gray, 1 - c.c.g.gray);
        case kFourColor: {
            double k = c.c.f.black;
            // Each ink and then black take away their share of the light. Full cyan with no black
            // gives (0, 1, 1), "#00ffff"; with black at 1 every channel is 0.
            return hexColor((1 - c.c.f.cyan) * (1 - k), (1 - c.c.f.magenta) * (1 - k), (1 - c.c.f.yellow) * (1 - k));
        }
        case kThreeColor: return hexColor(c.c.rgb.red, c.c.rgb.green, c.c.rgb.blue);
        case kCustomColor: {
            auto* s = reinterpret_cast<const SpotColor*>(c.c.c.color);
            double t = c.c.c.tint;
            double r = 0, g = 0, b = 0;
            if (s && s->def.kind == kCustomThreeColor) {
                r = s->def.c.rgb.red, g = s->def.c.rgb.green, b = s->def.c.rgb.blue;
            } else if (s) {
                double k = s->def.c.f.black;
                r = (1 - s->def.c.f.cyan) * (1 - k), g = (1 - s->def.c.f.magenta) * (1 - k),
                b = (1 - s->def.c.f.yellow) * (1 - k);
            }
            // Tint runs backwards from what one may expect: 0 is the full spot colour and 1 is
            // white. A red of 0.2 at tint 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6.
            return hexColor(r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t);
        }
        case kNoneColor: return "none";
        default: return "#808080";
    }
}

// The value from formatColor alone does not say which gradient, pattern or spot is meant, so the
// encoded id or name follows it after a space.
std::string ourColor(const AIColor& c, bool painted) {
    if (!painted || c.kind == kNoneColor) return "none";
    if (const DefRecord* d = serverOf(c)) return formatColor(c) + " " + pctEncode(d->id);
    std::string s = formatColor(c);
    if (c.kind == kCustomColor) {
        auto* spot = reinterpret_cast<const SpotColor*>(c.c.c.color);
        s += " " + pctEncode(spot ? spot->name : "");
    }
    return s;
}

std::string pt(const AIRealPoint& p) { return formatNumber(p.h) + " " + formatNumber(p.v); }

// Exact comparison on purpose: a handle even slightly off its anchor keeps the piece a curve, so
// its position is not lost.
bool same(const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; }

// Needs at least one segment, because s[0] is read unchecked; both callers test for that first. A
// piece becomes a line only when the handles at both of its ends sit on their anchors.
std::string pathData(const ArtData& d) {
    const auto& s = d.segments();
    std::string out = "M " + pt(s[0].p);
    auto piece = [&](const AIPathSegment& from, const AIPathSegment& to) {
        if (same(from.out, from.p) && same(to.in, to.p)) out += " L " + pt(to.p);
        else out += " C " + pt(from.out) + " " + pt(to.in) + " " + pt(to.p);
    };
    for (size_t i = 1; i < s.size(); ++i) piece(s[i - 1], s[i]);
    if (d.closed) {
        // The closing piece is written out before Z because Z alone can only draw a straight line.
        // The start point thus appears twice: a straight triangle reads M a L b L c L a Z. The
        // first point's in handle and the last point's out handle are used only here.
        piece(s.back(), s.front());
        out += " Z";
    }
    return out;
}

std::string styleAttrs(const AIPathStyle& st) {
    std::string out;
    out += " fill=\"" + viewerColor(st.fill.color, st.fillPaint) + "\"";
    out += " stroke=\"" + viewerColor(st.stroke.color, st.strokePaint) + "\"";
    out += " stroke-width=\"" + formatNumber(st.stroke.width) + "\"";
    out += " stroke-miterlimit=\"" + formatNumber(st.stroke.miterLimit) + "\"";
    static const char* caps[] = {"butt", "round", "square"};
    static const char* joins[] = {"miter", "round", "bevel"};
    // The range test guards the table index; a cap or join outside 0 to 2 leaves the attribute
    // out, and viewers use the SVG default.
    if (st.stroke.cap >= 0 && st.stroke.cap <= 2) out += std::string(" stroke-linecap=\"") + caps[st.stroke.cap] + "\"";
    if (st.stroke.join >= 0 && st.stroke.join <= 2)
        out += std::string(" stroke-linejoin=\"") + joins[st.stroke.join] + "\"";
    if (st.evenodd) out += " fill-rule=\"evenodd\"";
    if (st.stroke.dash.length > 0) {
        out += " stroke-dasharray=\"";
        // Bounded by the array size as well as by the stored length, so a length that is too large
        // cannot run past the array.
        for (int i = 0; i < st.stroke.dash.length && i < kMaxDashComponents; ++i)
            out += (i ? " " : "") + formatNumber(st.stroke.dash.array[i]);
        out += "\"";
    }
    if (st.stroke.dash.offset != 0) out += " stroke-dashoffset=\"" + formatNumber(st.stroke.dash.offset) + "\"";
    // The same paint a second time, in our own form. An unpainted fill is "none" here too,
    // whatever colour the style still holds.
    out += " ah:fill=\"" + xmlEscape(ourColor(st.fill.color, st.fillPaint)) + "\"";
    out += " ah:stroke=\"" + xmlEscape(ourColor(st.stroke.color, st.strokePaint)) + "\"";
    if (st.clip) out += " ah:clip=\"1\"";
    if (st.fill.overprint || st.stroke.overprint)
        out += std::string(" ah:overprint=\"") + (st.fill.overprint ? "fill " : "") +
               (st.stroke.overprint ? "stroke" : "") + "\"";
    return out;
}

// Values equal to the default are left out, so a missing attribute means zero, false or full
// opacity.
std::string artAttrs(const ArtData& d) {
    std::string out;
    if (d.attrs) out += " ah:attrs=\"" + std::to_string(d.attrs) + "\"";
    if (d.guide) out += " ah:guide=\"1\"";
    if (d.opacity() != 1.0)
        out += " opacity=\"" + formatNumber(d.opacity()) + "\" ah:opacity=\"" + formatNumber(d.opacity()) + "\"";
    if (!d.tags().empty()) out += " ah:tags=\"" + xmlEscape(formatTags(d.tags())) + "\"";
    // Added as it stands, without escaping, so the stored text must be complete attributes that
    // begin with a space.
    out += d.extra().foreignAttrs;
    return out;
}

// One text serves both the SVG transform and ah:matrix in placed, so the two cannot differ.
std::string matrixText(const ArtMatrix& m) {
    std::string out;
    for (size_t i = 0; i < m.size(); ++i) out += (i ? " " : "") + formatNumber(m[i]);
    return out;
}
std::string placed(const ArtMatrix& m) {
    const std::string t = matrixText(m);
    return " transform=\"matrix(" + t + ")\" ah:matrix=\"" + t + "\"";
}

// Names of what the file defines for the art (symbols, clipping paths), stable from save to save.
struct Names {
    std::map<const SymbolDef*, std::string> symbols;
    int clips = 0;
};
// Points at a local of writeSvgDocument while it runs and is null otherwise. Being shared, it
// allows only one document to be written at a time.
Names* gNames = nullptr;

void writeArt(const ArtRecord* a, std::string& out, int depth);

// Flattens the art to bare path elements, since SVG does not allow groups inside a clipPath. Only
// geometry is written. The record itself is not tested for being alive; callers do that.
void writeClipPath(const ArtRecord* a, std::string& out) {
    if (a->d.type == kPathArt && !a->d.segments().empty()) out += "<path d=\"" + pathData(a->d) + "\"/>";
    for (const ArtRecord* c = a->d.lastChild(); c; c = c->d.prior())
        if (c->d.alive) writeClipPath(c, out);
}

void writeTextArt(const ArtData& d, std::string& out, const std::string& ind) {
    static const char* anchors[] = {"start", "middle", "end"};
    out += ind + "<text" + placed(d.extra().matrix) + styleAttrs(d.style);
    if (d.extra().textAnchor > 0 && d.extra().textAnchor <= 2)
        out += std::string(" text-anchor=\"") + anchors[d.extra().textAnchor] + "\"";
    out += artAttrs(d) + " xml:space=\"preserve\">";
    for (const TextRun& r : d.extra().runs) {
        // No newline or indent goes between runs: with xml:space set to preserve, it would show up
        // as spaces in the text. A run without its own x or y continues where the one before it
        // ended.
        out += "<tspan";
        if (r.hasX) out += " x=\"" + formatNumber(r.x) + "\"";
        if (r.hasY) out += " y=\"" + formatNumber(r.y) + "\"";
        out += " font-family=\"" + displayText(r.family) + "\" font-size=\"" + formatNumber(r.size) +
               "\" font-weight=\"" + std::to_string(r.weight) + "\"";
        if (r.italic) out += " font-style=\"italic\"";
        out += ">" + displayText(r.text) + "</tspan>";
    }
    out += "</text>\n";
}

void writeArt(const ArtRecord* a, std::string& out, int depth) {
    // A dead record also hides everything below it, as its children are never visited.
    if (!a->d.alive) return;
    std::string ind(static_cast<size_t>(depth) * 2, ' ');
    const ArtData& d = a->d;
    if (d.type == kTextFrameArt) return writeTextArt(d, out, ind);
    if (d.type == kPlacedArt || d.type == kRasterArt) {
        out += ind + "<image xlink:href=\"" + xmlEscape(d.extra().href) + "\" x=\"0\" y=\"0\" width=\"" +
               formatNumber(d.extra().imageWidth) + "\" height=\"" + formatNumber(d.extra().imageHeight) + "\"";
        if (!d.extra().imageAspect.empty()) out += " preserveAspectRatio=\"" + xmlEscape(d.extra().imageAspect) + "\"";
        out += placed(d.extra().matrix) + artAttrs(d) + "/>\n";
        return;
    }
    if (d.type == kSymbolArt) {
        // Relies on writeSvgDocument having named the symbols before any art is written; for a
        // symbol not in the map, the lookup would add an empty name.
        const std::string id = gNames && d.extra().symbol ? gNames->symbols[d.extra().symbol] : std::string();
        out += ind + "<use xlink:href=\"#" + id + "\"" + placed(d.extra().matrix) + artAttrs(d) + "/>\n";
        return;
    }
    // The stored XML is markup and goes out unescaped, so it has to be well formed by itself.
    if (d.type == kUnknownArt) {
        out += ind + "<g ah:type=\"foreign\"" + placed(d.extra().matrix) + artAttrs(d) + ">" + d.extra().foreignXml +
               "</g>\n";
        return;
    }
    if (d.type == kPathArt) {
        if (d.segments().empty()) return;  // nothing to draw or keep
        std::string corners;
        // One digit for each segment in path order: corner, smooth, corner gives "101".
        for (const auto& s : d.segments()) corners += s.corner ? '1' : '0';
        out += ind + "<path d=\"" + pathData(d) + "\"" + styleAttrs(d.style) + " ah:corners=\"" + corners + "\"" +
               artAttrs(d) + "/>\n";
        return;
    }
    out += ind + "<g";
    // A compound's paint is its members'; written here too for viewers that paint the group.
    if (d.type == kCompoundPathArt) out += " ah:type=\"compound\"" + styleAttrs(paintedStyle(a));
    // Built apart from out because the id belongs in the group's opening tag while the clipPath
    // element has to come after that tag is closed.
    std::string clipDef;
    if (d.type == kGroupArt && d.clipped) {
        const std::string id = "ah-clip-" + std::to_string(gNames ? ++gNames->clips : 0);
        out += " ah:clipped=\"1\" clip-path=\"url(#" + id + ")\"";
        clipDef = ind + "  <clipPath id=\"" + id + "\" ah:own=\"1\">";
        // The clipping art is copied here for viewers and is written again below as an ordinary
        // child, where its style carries ah:clip.
        for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior())
            if (c->d.alive && (c->d.type == kPathArt || c->d.type == kCompoundPathArt) && paintedStyle(c).clip)
                writeClipPath(c, clipDef);
        clipDef += "</clipPath>\n";
    }
    out += artAttrs(d) + ">\n" + clipDef;
    // SVG paints in document order: bottom art first.
    for (const ArtRecord* c = d.lastChild(); c; c = c->d.prior()) writeArt(c, out, depth + 1);
    out += ind + "</g>\n";
}

}  // namespace

std::string writeSvgDocument(const Document& doc) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::string w = formatNumber(doc.width), h = formatNumber(doc.height);
    const char* model = doc.colorModel == kDocRGBColor ? "rgb" : doc.colorModel == kDocGrayColor ? "gray" : "cmyk";
    Names names;
    gNames = &names;
    // All symbols are named before any art is written, so one symbol's art can refer to another
    // that comes later in the list. Numbers start at 1.
    for (size_t i = 0; i < doc.symbols.size(); ++i)
        names.symbols[doc.symbols[i].get()] = "ah-symbol-" + std::to_string(i + 1);
    // The size in points and the viewBox use the same numbers, which makes one user unit equal one
    // point.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:ah=\"" +
           std::string(kArtHostNamespace) +
           "\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"" + w + "pt\" height=\"" + h +
           "pt\" viewBox=\"0 0 " + w + " " + h + "\" ah:rulerUnits=\"" + std::to_string(doc.rulerUnits) +
           "\" ah:colorModel=\"" + model + "\">\n";
    if (!doc.spots().empty()) {
        out += "  <metadata>\n    <ah:swatches>\n";
        // Art refers to a spot by name only, so each name is listed here with its full colour.
        for (const SpotColor* s : doc.spots())
            out += "      <ah:spot name=\"" + xmlEscape(pctEncode(s->name)) + "\" color=\"" +
                   formatCustomColor(s->def) + "\"/>\n";
        out += "    </ah:swatches>\n  </metadata>\n";
    }
    if (!doc.defs.empty() || !doc.symbols.empty()) {
        out += "  <defs>\n";
        // Written as stored; the id inside this XML has to match def->id, which the art's
        // "url(#...)" paints point to.
        for (const auto& def : doc.defs) out += "    " + def->xml + "\n";
        // Symbols in their own coordinates: instances place them.
        for (const auto& sym : doc.symbols) {
            out += "    <symbol id=\"" + names.symbols[sym.get()] + "\" ah:own=\"1\" ah:name=\"" +
                   xmlEscape(pctEncode(sym->name)) + "\" overflow=\"visible\">\n";
            if (sym->art)
                for (const ArtRecord* c = sym->art->d.lastChild(); c; c = c->d.prior()) writeArt(c, out, 3);
            out += "    </symbol>\n";
        }
        out += "  </defs>\n";
    }
    // Maps v to h - v. On a page 800 high, v = 0 lands at 800, the bottom edge, and v = 100 at
    // 700.
    out += "  <g ah:page=\"1\" transform=\"matrix(1 0 0 -1 0 " + h + ")\">\n";
    const auto& layers = doc.layers();
    // Runs backwards because SVG paints later elements on top: the first layer in the list goes
    // out last and ends up uppermost.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const LayerData& l = (*it)->d;
        auto flag = [](bool b) { return b ? "\"1\"" : "\"0\""; };
        // The title is written twice: the label may have bad bytes replaced by "?", while ah:title
        // keeps them encoded. A hidden layer is still written in full, with display="none" for
        // viewers.
        out += "    <g ah:layer=\"1\" inkscape:groupmode=\"layer\" inkscape:label=\"" + displayText(l.title) +
               "\" ah:title=\"" + xmlEscape(pctEncode(l.title)) + "\" ah:color=\"" + formatLayerColor(l.color) +
               "\" ah:visible=" + flag(l.visible) + " ah:editable=" + flag(l.editable) +
               " ah:printed=" + flag(l.printed) + " ah:preview=" + flag(l.preview) +
               " ah:template=" + flag(l.isTemplate) + (l.visible ? "" : " display=\"none\"") + ">\n";
        if (l.root)
            for (const ArtRecord* c = l.root->d.lastChild(); c; c = c->d.prior()) writeArt(c, out, 3);
        out += "    </g>\n";
    }
    out += "  </g>\n</svg>\n";
    // names ends with this call, so the pointer must not outlive it.
    gNames = nullptr;
    return out;
}

}  // namespace arthost
