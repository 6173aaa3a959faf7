/*
 * Turns a kind of mark piece into a complete path style. The getters look up the spot colour name
 * for a tag, create or redefine that colour in the document, and build a fill or stroke style
 * around its handle. Helpers raise host errors and the public getters turn them into return codes,
 * so a helper has to be called inside a guard. The reverse question, whether a painted colour
 * belongs to the compound path, is answered from the colour's name alone.
 */
#include "marks/TomboStyle.h"

#include "core/Globals.h"
#include "plot/MarkSuites.h"
#include "plot/TomboTags.h"
#include "core/SettingPredicates.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

AICustomColorHandle EnsureTomboColor(const char* name, const TomboColorDefinition& d) {
    AICustomColor wanted{};
    // The kind tells which member of the colour union is valid, so it must agree with the branch
    // filled below.
    wanted.kind = d.rgb ? kCustomThreeColor : kCustomFourColor;
    if (d.rgb) {
        wanted.c.rgb.red = d.c0;
        wanted.c.rgb.green = d.c1;
        wanted.c.rgb.blue = d.c2;
    } else {
        wanted.c.f.cyan = d.c0;
        wanted.c.f.magenta = d.c1;
        wanted.c.f.yellow = d.c2;
        wanted.c.f.black = d.c3;
    }
    wanted.flags = kCustomSpotColor;
    AICustomColorHandle handle = nullptr;
    // The host's colour list is its swatch list: a colour made here is a swatch too.
    if (marks::Colors().FindCustomColor(name, &handle) == kNoErr && handle)
        marks::Check(marks::Colors().SetCustomColor(handle, &wanted));
    else marks::Check(marks::Colors().NewCustomColor(&wanted, name, &handle));
    return handle;
}

namespace {

AIColor Spot(AICustomColorHandle handle) {
    AIColor c{};
    c.kind = kCustomColor;
    c.c.c.color = handle;
    c.c.c.tint = 0;
    return c;
}

// The style is reset first, so nothing the caller left in it survives into the mark.
void FillStyle(AIPathStyle* style, AICustomColorHandle color) {
    *style = AIPathStyle{};
    style->fillPaint = true;
    style->fill.color = Spot(color);
    style->fill.overprint = false;
    style->strokePaint = false;
    style->stroke.color.kind = kNoneColor;
    style->clip = false;
    style->evenodd = false;
}

void StrokeStyle(AIPathStyle* style, AICustomColorHandle color, float width) {
    *style = AIPathStyle{};
    style->fillPaint = false;
    style->fill.color.kind = kNoneColor;
    style->strokePaint = true;
    style->stroke.color = Spot(color);
    style->stroke.overprint = false;
    style->stroke.width = width;
    style->stroke.cap = 0;
    style->stroke.join = 0;
    style->stroke.miterLimit = 2;
    style->clip = false;
    style->evenodd = false;
}

const char* SpotOf(const char* kind) {
    const char* spot = TomboTagToSpotName(kind);
    // An unknown tag stops here, before a null name could reach the string building or the host.
    if (!spot) QVException(kBadParameterErr);
    return spot;
}

// The options of the full-array squares: one value twice, by the surrounding fill.
std::string SquareOptions() {
    double v = 10.0;
    // The value is 10 without a surrounding fill, 12 for fill type 2 and 30 for other types. Type
    // 2 gives " 12_00_12_00"; the leading space separates the options from the spot name.
    if (g && g->Tombo.TomboRoundFill && IsModelRoundFill()) v = g->Tombo.TomboRoundFillType == 2 ? 12.0 : 30.0;
    const int whole = static_cast<int>(v), hundredths = static_cast<int>(std::lround((v - whole) * 100));
    char text[64];
    std::snprintf(text, sizeof text, " %02d_%02d_%02d_%02d", whole, hundredths, whole, hundredths);
    return text;
}

int32_t FillOf(AIPathStyle* style, const char* name, const TomboColorDefinition& d) {
    return QVGuard([&] { FillStyle(style, EnsureTomboColor(name, d)); });
}

}  // namespace

int32_t GetFillTomboStyle(AIPathStyle* style, const char* kind, unsigned char withOptions) {
    return QVGuard([&] {
        std::string name = SpotOf(kind);
        // The options become part of the colour's name, so pieces with different options use
        // different spot colours.
        if (withOptions) name += SquareOptions();
        FillStyle(style, EnsureTomboColor(name.c_str(), kTomboBlack));
    });
}

int32_t GetFillTomboStyleColored(AIPathStyle* style, const char* kind, const TomboColorDefinition& d) {
    return QVGuard([&] { FillStyle(style, EnsureTomboColor(SpotOf(kind), d)); });
}

int32_t GetStrokeTomboStyle(AIPathStyle* style, float width, const char* kind) {
    return QVGuard([&] { StrokeStyle(style, EnsureTomboColor(SpotOf(kind), kTomboBlack), width); });
}

int32_t GetGravoTomboOutStyle(AIPathStyle* style) {
    return FillOf(style, TomboTagToSpotName(kGravoTomboTag), {false, 1, 0, 0, 0});
}
int32_t GetGravoTomboInStyle(AIPathStyle* style) {
    return FillOf(style, TomboTagToSpotName(kGravoInTomboTag), {false, 0, 0, 1, 0});
}
int32_t GetGravoCameraTomboOutStyle(AIPathStyle* style) {
    return FillOf(style, TomboTagToSpotName(kGravoCameraTomboTag), kTomboBlack);
}
int32_t GetGravoCameraTomboInStyle(AIPathStyle* style) {
    return FillOf(style, TomboTagToSpotName(kGravoCameraInTomboTag), {true, 0.9412f, 0.9412f, 0.9412f, 0});
}

int32_t GetPatternIDTomboStyle(AIPathStyle* style, float) {
    return QVGuard(
        [&] { StrokeStyle(style, EnsureTomboColor(kPatternIDColorName, kTomboBlack), 1.4173228740692139f); });
}

// Three names must match in full. The prefix test compares eleven characters including the final
// space, so it accepts a name followed by options but not a longer name that merely begins alike.
int32_t IsCompoundTomboColor(const AIColor& color, bool* isCompound) {
    *isCompound = false;
    if (color.kind != kCustomColor) return kNoErr;
    char name[1024] = {};
    // If the name can't be read, the host's error is returned and the answer stays false.
    if (SPErr e = marks::Colors().GetCustomColorName(color.c.c.color, name, sizeof name)) return e;
    *isCompound = std::strcmp(name, "TavoroQVRM") == 0 || std::strcmp(name, "TavoroQVCirBRM") == 0 ||
                  std::strcmp(name, "TavoroQVCirARM") == 0 || std::strncmp(name, "TavoroQVRM ", 11) == 0;
    return kNoErr;
}
