// Collecting and converting the document's fill and stroke colours.
#include "conditions/DesignDataColors.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"

#include <AIArtSet.h>
#include <AIColorConversion.h>
#include <AICustomColor.h>
#include <AIDocument.h>
#include <AILayer.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Walks the art of every layer, turns the fill and stroke of each path or compound path into a
// pair of colour records, and appends the pair to g->Preset.designDataColor.list unless an equal
// one is there. A record can hold rounded RGB, rounded CMYK and a name, and the colour's kind and
// the document's colour model decide which are filled. The functions that return a code run inside
// QVGuard, and their callers here hand that code to QVException, so a failure deep in one object
// ends the whole walk. The list is not emptied first: pairs already in it stay and count as known.
template <class Suite>
const Suite& Need(const void* suite) {
    if (!suite) QVException(kSPSuiteNotFoundError);
    return *static_cast<const Suite*>(suite);
}

// Halves away from zero, as every product of the conversion rounds.
int16_t Round(double v) { return static_cast<int16_t>(std::lround(v)); }

// Takes components from 0 to 1 and stores 0 to 255; 0.5 gives 127.5, which is stored as 128.
void SetRgb(PresetColorFormat& c, const double rgb[3]) {
    c.colorR = Round(rgb[0] * 255);
    c.colorG = Round(rgb[1] * 255);
    c.colorB = Round(rgb[2] * 255);
}

// Takes ink amounts from 0 to 1 and stores whole percents; 0.125 gives 12.5, which is stored as
// 13.
void SetCmyk(PresetColorFormat& c, double cyan, double magenta, double yellow, double black) {
    c.colorC = Round(cyan * 100);
    c.colorM = Round(magenta * 100);
    c.colorY = Round(yellow * 100);
    c.colorK = Round(black * 100);
}

void SetCustom(PresetColorFormat& c, const char* name) {
    c.isCustomColor = true;
    CopyTextField(c.colorName, sizeof c.colorName, name, "UTF-8");
}

// The host's own conversion, for a process colour held in the other model.
void HostConvert(int16_t from, const AIReal* src, int16_t to, AIReal* dst) {
    const auto& convert = Need<AIColorConversionSuite>(sAIColorConversion);
    QVException(convert.ConvertSampleColor(from, src, to, dst, nullptr));
}

// Starts from a fresh record, so the fields a case does not set keep their defaults. SameColor
// compares every field, so a value left from an earlier use of `out` would make equal colours look
// different.
void ConvertColor(const AIColor& color, bool painted, int16_t model, PresetColorFormat& out) {
    out = PresetColorFormat{};
    // An unpainted fill or stroke may still carry a colour in the style. Dropping it here makes
    // all unpainted ones equal, whatever colour they carry.
    if (!painted || color.kind == kNoneColor) {
        out.noneColor = true;
        return;
    }
    switch (color.kind) {
        case kGrayColor: {
            double rgb[3];
            ConvertGrayToRgb(color.c.g.gray, rgb);
            SetRgb(out, rgb);
            char name[32];
            // Rounding before printing sends halves away from zero as elsewhere: a gray of 0.125
            // becomes 12.5 and prints as "Gray=13", where "%.0f" alone may round the tie to the
            // even 12.
            std::snprintf(name, sizeof name, "Gray=%.0f", std::round(color.c.g.gray * 100));
            SetCustom(out, name);
            break;
        }
        case kFourColor: {
            const auto& f = color.c.f;
            if (model == kDocRGBColor) {
                // The document keeps RGB: record the value as the document shows it.
                const AIReal cmyk[4] = {f.cyan, f.magenta, f.yellow, f.black};
                AIReal rgb[3];
                HostConvert(kAICMYKColorSpace, cmyk, kAIRGBColorSpace, rgb);
                const double d[3] = {rgb[0], rgb[1], rgb[2]};
                SetRgb(out, d);
                break;
            }
            // Outside an RGB document the inks are kept as they are, and the RGB beside them comes
            // from ConvertCmykToRgb, not from the host. In the RGB branch above the CMYK fields
            // stay at their defaults.
            SetCmyk(out, f.cyan, f.magenta, f.yellow, f.black);
            const double cmyk[4] = {f.cyan, f.magenta, f.yellow, f.black};
            double rgb[3];
            ConvertCmykToRgb(cmyk, rgb);
            SetRgb(out, rgb);
            break;
        }
        case kThreeColor: {
            const auto& t = color.c.rgb;
            const double rgb[3] = {t.red, t.green, t.blue};
            SetRgb(out, rgb);
            // The RGB values are stored in every model; the host is asked for CMYK only in a CMYK
            // document, and elsewhere those fields keep their defaults.
            if (model == kDocCMYKColor) {
                const AIReal src[3] = {t.red, t.green, t.blue};
                AIReal cmyk[4];
                HostConvert(kAIRGBColorSpace, src, kAICMYKColorSpace, cmyk);
                SetCmyk(out, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
            }
            break;
        }
        // Only the fixed name is stored for patterns and gradients, so two different patterns give
        // equal records and share one entry when the other half of the pair is equal too.
        case kPattern: SetCustom(out, "Pattern"); break;
        case kGradient: SetCustom(out, "Gradient"); break;
        // A custom colour is recorded by its swatch's RGB and name, with CMYK left at the
        // defaults. Since the tint is left out, a swatch used at 30% and at 80% gives the same
        // record.
        case kCustomColor: {
            const auto& custom = Need<AICustomColorSuite>(sAICustomColor);
            AICustomColor swatch{};
            QVException(custom.GetCustomColor(color.c.c.color, &swatch));
            double rgb[3];
            if (swatch.kind == kCustomFourColor) {
                const double cmyk[4] = {swatch.c.f.cyan, swatch.c.f.magenta, swatch.c.f.yellow, swatch.c.f.black};
                ConvertCmykToRgb(cmyk, rgb);
            } else {
                rgb[0] = swatch.c.rgb.red;
                rgb[1] = swatch.c.rgb.green;
                rgb[2] = swatch.c.rgb.blue;
            }
            SetRgb(out, rgb);  // the tint is not part of the design colour
            char name[256] = {};
            QVException(custom.GetCustomColorName(color.c.c.color, name, sizeof name));
            SetCustom(out, name);
            break;
        }
        default: {
            const auto& f = color.c.f;
            SetCmyk(out, f.cyan, f.magenta, f.yellow, f.black);
            const double rgb[3] = {f.cyan, f.magenta, f.yellow};
            SetRgb(out, rgb);
            break;
        }
    }
}

bool SameColor(const PresetColorFormat& a, const PresetColorFormat& b) {
    return a.noneColor == b.noneColor && a.colorC == b.colorC && a.colorM == b.colorM && a.colorY == b.colorY &&
           a.colorK == b.colorK && a.colorR == b.colorR && a.colorG == b.colorG && a.colorB == b.colorB &&
           a.isCustomColor == b.isCustomColor && std::strcmp(a.colorName, b.colorName) == 0;
}

}  // namespace

bool IsEqualDesignColorSet(const PresetDesignColorSet& a, const PresetDesignColorSet& b) {
    return SameColor(a.fillColor, b.fillColor) && SameColor(a.strokeColor, b.strokeColor);
}

// Fill is converted before stroke, so when the stroke fails `out` already holds the new fill. Use
// `out` only when the returned code reports success.
int32_t SetDesignColorSet(const AIPathStyle* style, int16_t model, PresetDesignColorSet* out) {
    return QVGuard([&] {
        ConvertColor(style->fill.color, style->fillPaint, model, out->fillColor);
        ConvertColor(style->stroke.color, style->strokePaint, model, out->strokeColor);
    });
}

// Needs g to be set, which MakeDesignDataColorSet checks before its walk; a direct caller has to
// see to it.
int32_t EntryDesignColorSet(AIArtHandle art, int16_t model) {
    return QVGuard([&] {
        const auto& styles = Need<AIPathStyleSuite>(sAIPathStyle);
        AIPathStyle style{};
        QVException(styles.GetPathStyle(art, &style));
        // An object that paints neither would otherwise add a pair of two "none" colours to the
        // list.
        if (!style.fillPaint && !style.strokePaint) return;
        PresetDesignColorSet pair;
        QVException(SetDesignColorSet(&style, model, &pair));
        auto& list = g->Preset.designDataColor.list;
        // A linear search with an append at the end keeps the pairs in order of first appearance,
        // which a sorted container would lose.
        for (const auto& known : list)
            if (IsEqualDesignColorSet(known, pair)) return;
        list.push_back(pair);
    });
}

int32_t MakeDesignDataColorSet() {
    return QVGuard([&] {
        if (!g || !sAIArt || !sAILayer || !sAIDocument) QVException(kSPSuiteNotFoundError);
        const auto& sets = Need<AIArtSetSuite>(sAIArtSet);
        int16_t model = kDocCMYKColor;
        QVException(sAIDocument->GetDocumentColorModel(&model));
        int32_t layers = 0;
        QVException(sAILayer->CountLayers(&layers));
        for (int32_t i = 0; i < layers; ++i) {
            AILayerHandle layer = nullptr;
            QVException(sAILayer->GetNthLayer(i, &layer));
            AIArtSet set = nullptr;
            // The disposing guard is built only after this call has succeeded, so a set that was
            // never created is not disposed.
            QVException(sets.NewArtSet(&set));
            // The set is disposed on every way out of this layer.
            struct Dispose {
                const AIArtSetSuite& s;
                AIArtSet& set;
                ~Dispose() { s.DisposeArtSet(&set); }
            } dispose{sets, set};
            QVException(sets.LayerArtSet(layer, set));
            size_t count = 0;
            QVException(sets.CountArtSet(set, &count));
            for (size_t k = 0; k < count; ++k) {
                AIArtHandle art = nullptr;
                QVException(sets.IndexArtSet(set, k, &art));
                AIBoolean valid = false;
                // An object that is invalid, or whose validity cannot be told, is skipped and the
                // walk goes on; a failure of the calls after this one ends it.
                if (sAIArt->ValidArt(art, &valid) != kNoErr || !valid) continue;
                int16_t type = kUnknownArt;
                QVException(sAIArt->GetArtType(art, &type));
                if (type != kPathArt && type != kCompoundPathArt) continue;
                QVException(EntryDesignColorSet(art, model));
            }
        }
    });
}
