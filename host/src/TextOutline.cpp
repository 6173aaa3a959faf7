// Glyph outlines of text frames: fonts found through fontconfig (its fallback
// when the machine lacks the family), outlines read with FreeType in font
// units and placed by the text's runs and matrix.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

#include "ArtKinds.h"

namespace arthost {
namespace {

struct FontFile {
    std::string file, family;
    int index = 0;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first family of a CSS list, without quotes.
std::string firstFamily(const std::string& list) {
    // Without a comma, find gives npos and the whole list is taken. "'Open Sans', serif" becomes
    // Open Sans; an empty first entry, or one of quotes and spaces alone, becomes sans-serif.
    std::string f = list.substr(0, list.find(','));
    auto notSpace = [](unsigned char c) { return !std::isspace(c) && c != '\'' && c != '"'; };
    f.erase(f.begin(), std::find_if(f.begin(), f.end(), notSpace));
    f.erase(std::find_if(f.rbegin(), f.rend(), notSpace).base(), f.end());
    return f.empty() ? "sans-serif" : f;
}

// Returns true when out.file holds a font file, perhaps of another family than the one asked for.
// The static lock lets one thread at a time through these fontconfig calls.
bool findFont(const TextRun& run, FontFile& out, std::vector<std::string>* warnings) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!FcInit()) return false;
    const std::string family = firstFamily(run.family);
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, run.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, run.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: the first applies the configured rules and
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    FcChar8* got = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        // The strings belong to match, so they are copied before it is destroyed.
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(got);
    }
    FcPatternDestroy(match);
    static const char* generic[] = {"sans-serif", "serif", "monospace", "cursive", "fantasy", "system-ui"};
    // A generic name resolves to a real family with another name, so a difference there gives no
    // warning.
    const bool isGeneric = std::find(std::begin(generic), std::end(generic), lower(family)) != std::end(generic);
    if (ok && warnings && !isGeneric && lower(out.family) != lower(family))
        warnings->push_back("the font \"" + family + "\" is not on this machine: \"" + out.family +
                            "\" is used in its place");
    return ok;
}

// Next code point of UTF-8 text; U+FFFD for a bad byte.
char32_t nextChar(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of bytes after the first, or -1 if this byte can't begin a character. For C3
    // A9, C3 >> 5 is 6, so n is 1, and the loop makes (3 << 6) | 0x29, which is E9.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size() + (n ? 0 : 1)) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= n; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // One byte is passed, not n + 1, so the byte that broke the sequence is read afresh: C3 41
        // gives U+FFFD and then A.
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n + 1;
    return cp;
}

// The state handed to FreeType's callbacks. Font y runs up and the page's down, hence the minus:
// at size 12 with 1000 units to the em, pen 10 and baseline 100, the point (500, 700) lands at
// (16, 91.6) before the matrix. lastRaw keeps the last point in font units for conicTo.
struct Decompose {
    const ArtMatrix* m;
    double scale, penX, baseY;
    std::vector<Contour> contours;
    AIRealPoint place(const FT_Vector* v) const { return applyMatrix(*m, penX + v->x * scale, baseY - v->y * scale); }
    AIRealPoint last{};
    FT_Vector lastRaw{};
};

// FreeType draws back to the start but does not report a contour's end, so this runs at the next
// moveTo and after the last contour. A square arrives as five points; the fifth repeats the first,
// hands it its incoming handle and is dropped.
void closeContour(std::vector<Contour>& cs) {
    if (cs.empty() || cs.back().size() < 2) return;
    Contour& c = cs.back();
    const AIPathSegment& l = c.back();
    if (std::fabs(l.p.h - c.front().p.h) < 1e-9 && std::fabs(l.p.v - c.front().p.v) < 1e-9) {
        c.front().in = l.in;
        c.pop_back();
    }
}

int moveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    closeContour(d->contours);
    const AIRealPoint p = d->place(to);
    d->contours.push_back({AIPathSegment{p, p, p, true}});
    d->lastRaw = *to;
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    if (d->contours.empty()) return 1;
    const AIRealPoint p = d->place(to);
    d->contours.back().push_back(AIPathSegment{p, p, p, true});
    d->lastRaw = *to;
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    if (d->contours.empty()) return 1;
    // The first control point belongs to the point already there, so it must be set before the
    // push makes the new point back().
    d->contours.back().back().out = d->place(c1);
    const AIRealPoint p = d->place(to);
    d->contours.back().push_back(AIPathSegment{p, d->place(c2), p, false});
    d->lastRaw = *to;
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    // Worked out in font units because cubicTo places the points itself. From (0, 0) through (30,
    // 60) to (60, 0) the controls are (20, 40) and (40, 40); fractions of a unit are cut off.
    const FT_Vector& s = d->lastRaw;
    // The quadratic's control point two thirds of the way from each end.
    FT_Vector c1{static_cast<FT_Pos>(s.x + 2.0 * (c->x - s.x) / 3.0),
                 static_cast<FT_Pos>(s.y + 2.0 * (c->y - s.y) / 3.0)};
    FT_Vector c2{static_cast<FT_Pos>(to->x + 2.0 * (c->x - to->x) / 3.0),
                 static_cast<FT_Pos>(to->y + 2.0 * (c->y - to->y) / 3.0)};
    return cubicTo(&c1, &c2, to, user);
}

}  // namespace

// Lays out all runs before moving any glyph, since a chunk's width is known only after its last
// run. Gives one entry per glyph with an outline, so a space adds none but still moves the pen; a
// run whose font can't be found or opened is left out.
std::vector<std::vector<Contour>> textGlyphs(const ArtData& text, std::vector<std::string>* warnings) {
    std::vector<std::vector<Contour>> glyphs;
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) return glyphs;
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    // Chunks: a run with its own x starts one; the anchor moves the whole chunk.
    double penX = 0, baseY = 0;
    struct Placed {
        std::vector<Contour> contours;
        size_t chunk;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<double, double>> chunkSpan;  // start x, end x
    for (const TextRun& run : text.extra().runs) {
        // The first run opens a chunk even without an x, at pen 0; a later run without one goes on
        // at the pen, in the same chunk.
        if (run.hasX || chunkSpan.empty()) {
            if (run.hasX) penX = run.x;
            chunkSpan.push_back({penX, penX});
        }
        if (run.hasY) baseY = run.y;
        FontFile font;
        if (!findFont(run, font, warnings)) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(library, font.file.c_str(), font.index, &face) != 0) continue;
        const double scale = run.size / (face->units_per_EM ? face->units_per_EM : 1000);
        FT_UInt previous = 0;
        for (size_t i = 0; i < run.text.size();) {
            const char32_t cp = nextChar(run.text, i);
            const FT_UInt gi = FT_Get_Char_Index(face, cp);
            if (previous && gi && FT_HAS_KERNING(face)) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, previous, gi, FT_KERNING_UNSCALED, &k) == 0) penX += k.x * scale;
            }
            // Unscaled loading keeps outline and advance in font units, like the kerning, so one
            // scale fits all three. On failure i has already moved on, so the loop still ends.
            if (FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
            ArtMatrix identity{1, 0, 0, 1, 0, 0};
            Decompose d{&identity, scale, penX, baseY, {}};
            if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
                closeContour(d.contours);
                d.contours.erase(
                    std::remove_if(d.contours.begin(), d.contours.end(), [](const Contour& c) { return c.size() < 2; }),
                    d.contours.end());
            }
            if (!d.contours.empty()) placed.push_back({std::move(d.contours), chunkSpan.size() - 1});
            penX += face->glyph->advance.x * scale;
            chunkSpan.back().second = penX;
            previous = gi;
        }
        FT_Done_Face(face);
    }
    for (Placed& p : placed) {
        // For a chunk from 10 to 50 the shift is -20 with anchor 1 and -40 with anchor 2.
        const auto [from, to] = chunkSpan[p.chunk];
        const double shift = text.extra().textAnchor == 1   ? -(to - from) / 2
                             : text.extra().textAnchor == 2 ? -(to - from)
                                                            : 0;
        ArtMatrix m = multiplyMatrix(text.extra().matrix, {1, 0, 0, 1, shift, 0});
        for (Contour& c : p.contours)
            for (AIPathSegment& s : c) {
                // Handles are stored as points, not offsets, so they take the whole matrix, shift
                // included.
                s.p = applyMatrix(m, s.p.h, s.p.v);
                s.in = applyMatrix(m, s.in.h, s.in.v);
                s.out = applyMatrix(m, s.out.h, s.out.v);
            }
        glyphs.push_back(std::move(p.contours));
    }
    return glyphs;
}

}  // namespace arthost
