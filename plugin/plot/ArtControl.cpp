// Collection of the artwork to plot into the layer and colour tables, the
// colour equality and titles of the colour table, and the bounds of the
// collected artwork that the plot matrices start from.
#include "plot/ArtControl.h"

#include "toolkit/CautionDialogs.h"
#include "plot/ArtPreparation.h"
#include "plot/TomboTags.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostMemory.h"
#include "core/Preferences.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "plot/TileLines.h"
#include "plot/ArtSelector.h"
#include "core/PlotProgress.h"
#include "core/Progress.h"
#include "core/SettingPredicates.h"
#include "plot/PlotDialogState.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AIBlendStyle.h>
#include <AIColorConversion.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AITag.h>
#include <AIUser.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const AICustomColorSuite* CustomColorSuite() { return static_cast<const AICustomColorSuite*>(sAICustomColor); }

// Copies text into a fixed field, cut on a UTF-8 character boundary.
void CopyBounded(char* destination, size_t capacity, const char* text) {
    if (capacity == 0) return;
    size_t n = std::strlen(text);
    if (n >= capacity) {
        n = capacity - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}

// Host text (UTF-8) into a fixed field in the system encoding; a text that
// encoding cannot hold is kept as the host gave it rather than lost.
void CopyHostText(char* destination, size_t capacity, const char* utf8) {
    if (ConvertUtf8ToMacRoman(utf8, destination, capacity) != 0) CopyBounded(destination, capacity, utf8);
}

bool SameCustomColor(const AICustomColorStyle& a, const AICustomColorStyle& b) {
    if (a.tint != b.tint) return false;
    const AICustomColorSuite* suite = CustomColorSuite();
    if (suite == nullptr) return a.color == b.color;
    char nameA[256] = {}, nameB[256] = {};
    AICustomColor da{}, db{};
    if (suite->GetCustomColorName(a.color, nameA, sizeof nameA) != kNoErr ||
        suite->GetCustomColorName(b.color, nameB, sizeof nameB) != kNoErr ||
        suite->GetCustomColor(a.color, &da) != kNoErr || suite->GetCustomColor(b.color, &db) != kNoErr)
        return a.color == b.color;
    if (std::strcmp(nameA, nameB) != 0 || da.kind != db.kind) return false;
    if (da.kind == kCustomFourColor)
        return da.c.f.cyan == db.c.f.cyan && da.c.f.magenta == db.c.f.magenta && da.c.f.yellow == db.c.f.yellow &&
               da.c.f.black == db.c.f.black;
    return da.c.rgb.red == db.c.rgb.red && da.c.rgb.green == db.c.rgb.green && da.c.rgb.blue == db.c.rgb.blue;
}

void ColorTitle(char* title, size_t capacity, uint8_t paint, const AIColor& color) {
    if (!paint) {
        CopyBounded(title, capacity, Tag2Msg("<kNoneMsg>"));
        return;
    }
    switch (color.kind) {
        case kGrayColor: std::snprintf(title, capacity, "Gray=%.0f", color.c.g.gray * 100); break;
        case kFourColor:
            std::snprintf(title, capacity, "C=%.0f M=%.0f Y=%.0f K=%.0f", color.c.f.cyan * 100, color.c.f.magenta * 100,
                          color.c.f.yellow * 100, color.c.f.black * 100);
            break;
        case kThreeColor:
            std::snprintf(title, capacity, "R=%.0f G=%.0f B=%.0f", color.c.rgb.red * 255, color.c.rgb.green * 255,
                          color.c.rgb.blue * 255);
            break;
        case kPattern: CopyBounded(title, capacity, "Pattern"); break;
        case kGradient: CopyBounded(title, capacity, "Gradient"); break;
        case kCustomColor: {
            char name[256] = {};
            const AICustomColorSuite* suite = CustomColorSuite();
            if (suite != nullptr && suite->GetCustomColorName(color.c.c.color, name, sizeof name) == kNoErr)
                CopyHostText(title, capacity, name);
            break;
        }
        default:  // kind none: the title stays as it was
            break;
    }
}

void Union(AIRealRect& into, const AIRealRect& r) {
    into.left = std::min(into.left, r.left);
    into.right = std::max(into.right, r.right);
    into.top = std::max(into.top, r.top);
    into.bottom = std::min(into.bottom, r.bottom);
}

// Bounds of the groups of the entries that count; raises host errors.
template <class Entry>
uint8_t GroupBounds(const Entry* entries, int16_t count, bool everyEntry, AIRealRect& result) {
    uint8_t any = 0;
    for (int16_t i = 0; entries != nullptr && i < count; ++i) {
        if (!entries[i].on && !everyEntry) continue;
        if (sAIArt == nullptr) QVException(kSPSuiteNotFoundError);
        AIRealRect r{};
        QVException(sAIArt->GetArtBounds(entries[i].group, &r));
        if (!any) result = r;
        else Union(result, r);
        any = 1;
    }
    return any;
}

// Equal bytes are equal styles: a style read back from the host the same way
// is written back the same way.
bool SameStyle(const AIPathStyle& a, const AIPathStyle& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

uint64_t StyleHash(const AIPathStyle& style) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&style);
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof style; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// An entry's styles in a block of exactly `count`, the first `kept` of them
// already in *styles; the old block goes.
void StoreStyles(AIPathStyle*& styles, int32_t kept, const AIPathStyle* added, int32_t count) {
    auto* block = static_cast<AIPathStyle*>(AllocateForPathConst(static_cast<size_t>(count) * sizeof(AIPathStyle)));
    if (block == nullptr) QVException(kSPOutOfMemoryError);
    if (kept > 0) std::memcpy(block, styles, static_cast<size_t>(kept) * sizeof(AIPathStyle));
    std::memcpy(block + kept, added, static_cast<size_t>(count - kept) * sizeof(AIPathStyle));
    MyDisposePtr(styles);
    styles = block;
}

}  // namespace

const AIPathStyle& PathStyleOf(const AIPathStyle* styles, int32_t styleCount, const PathTableFormat& record) {
    static const AIPathStyle kEmpty{};
    if (styles == nullptr || record.styleIndex < 0 || record.styleIndex >= styleCount) return kEmpty;
    return styles[record.styleIndex];
}

int32_t KeepPathStyle(AIPathStyle*& styles, int32_t& styleCount, const AIPathStyle& style) {
    for (int32_t i = 0; styles != nullptr && i < styleCount; ++i)
        if (SameStyle(styles[i], style)) return i;
    // A path record holds the index in 31 bits.
    if (styleCount >= PathTableFormat::kMaxStyleIndex) QVException(kQVOutOfMemoryErr);
    StoreStyles(styles, styleCount, &style, styleCount + 1);
    return styleCount++;
}

namespace {

// The host's conversion into RGB; false when the suite is missing or refuses.
bool ConvertToRGB(int16_t space, const AIReal* components, AIReal rgb[3]) {
    const auto* suite = static_cast<const AIColorConversionSuite*>(sAIColorConversion);
    AIBoolean inGamut = true;
    return suite != nullptr && suite->ConvertSampleColor(space, components, kAIRGBColorSpace, rgb, &inGamut) == kNoErr;
}

uint16_t Channel(double x) { return static_cast<uint16_t>(std::clamp(x, 0.0, 1.0) * 65535); }

}  // namespace

uint8_t AIColorToRGB(AIColor color, AIRGBColor* rgb) {
    *rgb = AIRGBColor{0, 0, 0};
    AIReal out[3] = {0, 0, 0};
    switch (color.kind) {
        case kGrayColor: {
            const AIReal gray[1] = {color.c.g.gray};
            if (!ConvertToRGB(kAIGrayColorSpace, gray, out)) return 0;
            for (AIReal& x : out) x = 1 - x;
            break;
        }
        case kFourColor: {
            const AIReal cmyk[4] = {color.c.f.cyan, color.c.f.magenta, color.c.f.yellow, color.c.f.black};
            if (!ConvertToRGB(kAICMYKColorSpace, cmyk, out)) return 0;
            break;
        }
        case kThreeColor: out[0] = color.c.rgb.red, out[1] = color.c.rgb.green, out[2] = color.c.rgb.blue; break;
        case kCustomColor: {
            AICustomColor def{};
            if (CustomColorSuite() == nullptr || CustomColorSuite()->GetCustomColor(color.c.c.color, &def) != kNoErr)
                return 0;
            if (def.kind == kCustomFourColor) {
                const AIReal cmyk[4] = {def.c.f.cyan, def.c.f.magenta, def.c.f.yellow, def.c.f.black};
                if (!ConvertToRGB(kAICMYKColorSpace, cmyk, out)) return 0;
            } else {
                out[0] = def.c.rgb.red, out[1] = def.c.rgb.green, out[2] = def.c.rgb.blue;
            }
            const double tint = color.c.c.tint;
            for (AIReal& x : out) x = 1 - (1 - x) * (1 - tint);
            break;
        }
        default: return 0;
    }
    *rgb = AIRGBColor{Channel(out[0]), Channel(out[1]), Channel(out[2])};
    return 1;
}

uint8_t IsEqualColor(const AIColor& a, const AIColor& b) {
    if (a.kind != b.kind || a.kind > kNoneColor || a.kind < 0) return 0;
    switch (a.kind) {
        case kGrayColor: return a.c.g.gray == b.c.g.gray;
        case kFourColor:
            return a.c.f.cyan == b.c.f.cyan && a.c.f.magenta == b.c.f.magenta && a.c.f.yellow == b.c.f.yellow &&
                   a.c.f.black == b.c.f.black;
        case kThreeColor:
            return a.c.rgb.red == b.c.rgb.red && a.c.rgb.green == b.c.rgb.green && a.c.rgb.blue == b.c.rgb.blue;
        case kCustomColor: return SameCustomColor(a.c.c, b.c.c);
        default:  // pattern, gradient, none: equal by kind
            return 1;
    }
}

void MakeColorTitle(ColorTableFormat& entry) {
    ColorTitle(entry.fillTitle, sizeof entry.fillTitle, entry.fillPaint, entry.fill);
    ColorTitle(entry.strokeTitle, sizeof entry.strokeTitle, entry.strokePaint, entry.stroke);
}

uint8_t GetPlotArtBounds(AIRealRect* bounds) {
    *bounds = AIRealRect{0, 0, 0, 0};
    if (g == nullptr) return 0;
    const bool everyEntry = g->OriginLock;
    if (g->Separation == 1) return GroupBounds(g->LayerTable, g->LayerTableCount, everyEntry, *bounds);
    if (g->Separation == 0) return GroupBounds(g->ColorTable, g->ColorTableCount, everyEntry, *bounds);
    // The tile list: the tile being drawn or plotted, else every tile switched on.
    uint8_t any = 0;
    for (int16_t i = 0; g->TileTable != nullptr && i < g->TileCount; ++i) {
        if (gPlotDlg.CurrentTile >= 0 ? i != gPlotDlg.CurrentTile : !g->TileTable[i].on) continue;
        AIRealRect r{};
        QVException(GetTileBounds(i, r));
        if (!any) *bounds = r;
        else Union(*bounds, r);
        any = 1;
    }
    return any;
}

namespace {

// Copies of the three caution preferences for one collection; each caution is
// shown at most once.
uint8_t sOpenPathCheck = 0;
uint8_t sLineWidthCheck = 0;
uint8_t sOtherCheck = 0;
// Plain paths the first half copied to the layer work layer: the second
// half's list of their colour copies is made that long at once.
size_t sLayerPathCopies = 0;

// The host's refusal to delete the only layer.
constexpr int32_t kLastLayerErr = SP_FOURCC('!', 'X', 'L', 'L');

const AIArtSuite& Art() {
    if (sAIArt == nullptr) QVException(kSPSuiteNotFoundError);
    return *sAIArt;
}
const AILayerSuite& Layers() {
    if (sAILayer == nullptr) QVException(kSPSuiteNotFoundError);
    return *sAILayer;
}
const AIPathSuite& Paths() {
    if (sAIPath == nullptr) QVException(kSPSuiteNotFoundError);
    return *sAIPath;
}
const AIPathStyleSuite& Styles() {
    if (sAIPathStyle == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
}
const AIArtSetSuite& ArtSets() {
    if (sAIArtSet == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIArtSetSuite*>(sAIArtSet);
}
// Optional, as for the art view that writes the opacity back: without it art is opaque.
const AIBlendStyleSuite* Blends() { return static_cast<const AIBlendStyleSuite*>(sAIBlendStyle); }
const AITagSuite* Tags() { return static_cast<const AITagSuite*>(sAITag); }

int16_t TypeOf(AIArtHandle art) {
    int16_t type = kUnknownArt;
    QVException(Art().GetArtType(art, &type));
    return type;
}

bool HasAttr(AIArtHandle art, int32_t mask) {
    int32_t attr = 0;
    QVException(Art().GetArtUserAttr(art, mask, &attr));
    return (attr & mask) != 0;
}

AIArtHandle FirstChild(AIArtHandle art) {
    AIArtHandle child = nullptr;
    QVException(Art().GetArtFirstChild(art, &child));
    return child;
}

// The first member below nested groups of a compound path.
AIArtHandle FirstNonGroupMember(AIArtHandle compound) {
    AIArtHandle a = FirstChild(compound);
    while (a != nullptr && TypeOf(a) == kGroupArt) a = FirstChild(a);
    return a;
}

bool HasTag(AIArtHandle art, const char* name) { return Tags() != nullptr && Tags()->TestTag(art, name) == kNoErr; }

bool IsGuide(AIArtHandle path) {
    AIBoolean guide = false;
    QVException(Paths().GetPathGuide(path, &guide));
    return guide;
}

AILayerHandle LayerAt(int32_t i) {
    AILayerHandle layer = nullptr;
    QVException(Layers().GetNthLayer(i, &layer));
    return layer;
}

int32_t LayerCount() {
    int32_t n = 0;
    QVException(Layers().CountLayers(&n));
    return n;
}

AIArtHandle RootOf(AILayerHandle layer) {
    AIArtHandle root = nullptr;
    QVException(Art().GetFirstArtOfLayer(layer, &root));
    return root;
}

std::vector<AIArtHandle> SetContents(AIArtSet set) {
    size_t n = 0;
    QVException(ArtSets().CountArtSet(set, &n));
    std::vector<AIArtHandle> arts(n);
    for (size_t i = 0; i < n; ++i) QVException(ArtSets().IndexArtSet(set, i, &arts[i]));
    return arts;
}

// Art matching one query, as a list; the set is released on every way out.
std::vector<AIArtHandle> Matching(const AIArtSpec& spec) {
    AIArtSet set = nullptr;
    QVException(ArtSets().NewArtSet(&set));
    std::vector<AIArtHandle> arts;
    const int32_t code = ArtSets().MatchingArtSet(&spec, 1, set);
    if (code == kNoErr) {
        try {
            arts = SetContents(set);
        } catch (...) {
            ArtSets().DisposeArtSet(&set);
            throw;
        }
    }
    ArtSets().DisposeArtSet(&set);
    QVException(code);
    return arts;
}

std::vector<AIArtHandle> ArtOfLayer(AILayerHandle layer) {
    AIArtSet set = nullptr;
    QVException(ArtSets().NewArtSet(&set));
    std::vector<AIArtHandle> arts;
    const int32_t code = ArtSets().LayerArtSet(layer, set);
    if (code == kNoErr) {
        try {
            arts = SetContents(set);
        } catch (...) {
            ArtSets().DisposeArtSet(&set);
            throw;
        }
    }
    ArtSets().DisposeArtSet(&set);
    QVException(code);
    return arts;
}

void CheckCancel() {
    if (sAIUser == nullptr) return;
    AIBoolean cancelled = false;
    sAIUser->Cancel(&cancelled);
    if (cancelled) QVException(kQVUserCanceledErr);
}

void ProgressStep(int32_t step) {
    if (sAIUser != nullptr) sAIUser->UpdateProgress(step, 5);
}

// Closes the progress display on every way out of the collection.
struct ProgressScope {
    ProgressScope() {
        SetProgressText(Tag2Msg("<kDataAnalyzeProgressMsg>"));
        PlotProgressTextShownElsewhere();
    }
    ~ProgressScope() {
        if (sAIUser != nullptr) sAIUser->CloseProgress();
        PlotProgressTextShownElsewhere();
    }
};

// Shows a caution once, stores its do-not-show-again answer in the preference
// and leaves the collection when the user cancels.
void ShowCautionOnce(uint8_t& check, int32_t id, bool& setting, const char* key) {
    check = 0;
    uint8_t showAgain = 1;
    const uint8_t go = Caution2(id, &showAgain, true);
    setting = showAgain != 0;
    PutBooleanPreference(key, setting);
    if (!go) QVException(kQVUserCanceledErr);
}

bool SamePoint(const AIRealPoint& a, const AIRealPoint& b) { return a.h == b.h && a.v == b.v; }

// A path's segments and closed flag, read once; the buffer is reused from
// path to path.
struct PathGeometry {
    int32_t count = 0;
    AIBoolean closed = false;
    std::vector<AIPathSegment> segments;
};

void ReadPathGeometry(AIArtHandle art, PathGeometry& geometry) {
    QVException(Paths().GetPathSegmentCount(art, &geometry.count));
    QVException(Paths().GetPathClosed(art, &geometry.closed));
    geometry.segments.resize(static_cast<size_t>(std::max(geometry.count, 0)));
    if (geometry.count > 0) QVException(Paths().GetPathSegments(art, 0, geometry.count, geometry.segments.data()));
}

// The same segments (anchors and handles) and the same closed flag.
bool EqualPathGeometry(const PathGeometry& a, const PathGeometry& b) {
    if (a.count != b.count || a.closed != b.closed) return false;
    for (size_t i = 0; i < a.segments.size(); ++i) {
        const AIPathSegment &x = a.segments[i], &y = b.segments[i];
        if (!SamePoint(x.p, y.p) || !SamePoint(x.in, y.in) || !SamePoint(x.out, y.out)) return false;
    }
    return true;
}

// A hash that agrees with EqualPathGeometry: equal geometry, equal hash.
uint64_t PathGeometryHash(const PathGeometry& geometry) {
    uint64_t h = static_cast<uint32_t>(geometry.count) ^ (geometry.closed ? 0x9e3779b97f4a7c15ull : 0);
    auto mix = [&h](AIReal v) {
        // +0.0 and -0.0 compare equal, so they must hash alike.
        const double value = v == 0 ? 0.0 : static_cast<double>(v);
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    };
    // The anchors alone: paths that differ only in their handles are rare, and
    // EqualPathGeometry tells them apart.
    for (const AIPathSegment& s : geometry.segments) mix(s.p.h), mix(s.p.v);
    return h;
}

template <class Entry>
void AppendEntry(Entry*& table, int16_t& count, const Entry& entry) {
    void* block = table;
    QVException(SetMemory(&entry, &block, sizeof(Entry), count));
    table = static_cast<Entry*>(block);
    ++count;
}

AIArtHandle NewGroupIn(AILayerHandle layer) {
    AIArtHandle group = nullptr;
    QVException(Art().NewArt(kGroupArt, kPlaceInsideOnBottom, RootOf(layer), &group));
    return group;
}

template <class Entry>
void FreePathLists(Entry* table, int16_t count) {
    for (int16_t i = 0; table != nullptr && i < count; ++i) {
        MyDisposePtr(table[i].paths);
        table[i].paths = nullptr;
        table[i].pathCount = 0;
        MyDisposePtr(table[i].styles);
        table[i].styles = nullptr;
        table[i].styleCount = 0;
    }
}

void DeleteWorkLayer(GHandle& layer) {
    if (layer == nullptr) return;
    AILayerHandle l = static_cast<AILayerHandle>(layer);
    layer = nullptr;
    QVException(Layers().DeleteLayer(l));
}

// Frees a table, its copy and its work layer; the layer and colour tables
// share this shape.
template <class Entry>
int32_t DisposeTable(Entry*& table, Entry*& copy, int16_t count, GHandle& workLayer) {
    return QVGuard([&] {
        FreePathLists(table, count);
        MyDisposePtr(table);
        table = nullptr;
        MyDisposePtr(copy);
        copy = nullptr;
        DeleteWorkLayer(workLayer);
    });
}

}  // namespace

void GetNextArt(AIArtHandle* art, uint8_t check) {
    AIArtHandle cur = *art;
    while (cur != nullptr) {
        const int16_t type = TypeOf(cur);
        AIArtHandle next = nullptr;
        if (type == kGroupArt || type == kUnknownArt) next = FirstChild(cur);
        if (next == nullptr) {
            for (AIArtHandle a = cur; a != nullptr;) {
                QVException(Art().GetArtSibling(a, &next));
                if (next != nullptr) break;
                AIArtHandle parent = nullptr;
                QVException(Art().GetArtParent(a, &parent));
                a = parent;
            }
        }
        cur = next;
        if (cur == nullptr || !check) break;
        uint8_t plottable = 0;
        QVException(CheckArt(cur, &plottable));
        if (plottable) break;
    }
    *art = cur;
}

int32_t CheckArt(AIArtHandle art, uint8_t* plottable) {
    *plottable = 1;
    return QVGuard([&] {
        if (g->DispLayerOnly && !VisibleArt(art)) {
            *plottable = 0;
            return;
        }
        if (g->PlotSelectedOnly && !HasAttr(art, kArtSelected)) {
            *plottable = 0;
            return;
        }
        const int16_t type = TypeOf(art);
        if (type == 7 || type == 9 || type == 10 || type == 11) {  // placed, raster, plug-in art, mesh
            *plottable = 0;
            if (sOtherCheck && !IsModelCoating())
                ShowCautionOnce(sOtherCheck, kOtherCheckMsg, g->OtherCheck, "OtherCheck");
            return;
        }
        if (type == kCompoundPathArt) {
            AIArtHandle member = FirstNonGroupMember(art);
            if (member != nullptr && TypeOf(member) == kPathArt && IsGuide(member)) {
                *plottable = 0;
                return;
            }
        }
        if (type != kPathArt && type != kCompoundPathArt) return;

        AIPathStyle style{};
        QVException(Styles().GetPathStyle(art, &style));
        if (!style.fillPaint && !style.strokePaint) {
            *plottable = 0;
            return;
        }
        if (IsTomboArt(art, false) || HasTag(art, "TavoroTrevaniWeedTag")) return;
        if (sLineWidthCheck && !IsModelCoating()) {
            if (HasTag(art, "TavoroTrevaniExtractFrameTag")) return;
            if (style.strokePaint) ShowCautionOnce(sLineWidthCheck, kLineWidthMsg, g->LineWidth, "LineWidth");
        }
        if (type != kPathArt) return;
        if (IsGuide(art)) {
            *plottable = 0;
            return;
        }
        AIBoolean closed = false;
        QVException(Paths().GetPathClosed(art, &closed));
        if (!sOpenPathCheck || IsModelCoating() || closed) return;
        int32_t n = 0;
        QVException(Paths().GetPathSegmentCount(art, &n));
        if (n >= 2) {
            AIPathSegment first{}, last{};
            QVException(Paths().GetPathSegments(art, 0, 1, &first));
            QVException(Paths().GetPathSegments(art, n - 1, 1, &last));
            if (SamePoint(first.p, last.p)) {
                // The ends meet: close the path where it is, no caution.
                first.in = first.p;
                last.out = first.p;
                QVException(Paths().SetPathSegments(art, 0, 1, &first));
                QVException(Paths().SetPathSegments(art, n - 1, 1, &last));
                QVException(Paths().SetPathClosed(art, true));
                return;
            }
        }
        ShowCautionOnce(sOpenPathCheck, kOpenPathMsg, g->OpenPath, "OpenPath");
    });
}

void FirstEntryOfLayer(uint8_t* first, AILayerHandle layer, AIArtHandle* group) {
    if (!*first) {
        *group = g->LayerTable[g->LayerTableCount - 1].group;
        return;
    }
    LayerTableFormat entry;
    char title[256] = {};
    QVException(Layers().GetLayerTitle(layer, title, sizeof title));
    CopyHostText(entry.title, sizeof entry.title, title);
    QVException(Layers().GetLayerColor(layer, &entry.color));
    entry.on = 1;
    entry.group = NewGroupIn(static_cast<AILayerHandle>(g->LayerWorkLayer));
    AppendEntry(g->LayerTable, g->LayerTableCount, entry);
    *group = entry.group;
    *first = 0;
}

void FirstEntryOfColor(AIArtHandle path, AIArtHandle* group) {
    AIPathStyle style{};
    QVException(Styles().GetPathStyle(path, &style));
    for (int16_t i = 0; i < g->ColorTableCount; ++i) {
        const ColorTableFormat& e = g->ColorTable[i];
        if (e.fillPaint == style.fillPaint && e.strokePaint == style.strokePaint &&
            IsEqualColor(e.fill, style.fill.color) && IsEqualColor(e.stroke, style.stroke.color)) {
            *group = e.group;
            return;
        }
    }
    ColorTableFormat entry;
    entry.fillPaint = style.fillPaint;
    entry.strokePaint = style.strokePaint;
    entry.fill = style.fill.color;
    entry.stroke = style.stroke.color;
    entry.on = 1;
    MakeColorTitle(entry);
    entry.group = NewGroupIn(static_cast<AILayerHandle>(g->ColorWorkLayer));
    AppendEntry(g->ColorTable, g->ColorTableCount, entry);
    *group = entry.group;
}

namespace {

// The distinct styles of one entry's paths as they are gathered, each once;
// paths in a row mostly share their style.
class StylePool {
  public:
    // The entry's styles so far keep their indexes.
    void Seed(const AIPathStyle* styles, int32_t count) {
        for (int32_t i = 0; styles != nullptr && i < count; ++i) {
            byHash_.emplace(StyleHash(styles[i]), static_cast<int32_t>(styles_.size()));
            styles_.push_back(styles[i]);
        }
    }
    int32_t IndexOf(const AIPathStyle& style) {
        if (last_ >= 0 && SameStyle(styles_[static_cast<size_t>(last_)], style)) return last_;
        const uint64_t hash = StyleHash(style);
        for (auto [it, end] = byHash_.equal_range(hash); it != end; ++it)
            if (SameStyle(styles_[static_cast<size_t>(it->second)], style)) return last_ = it->second;
        // A path record holds the index in 31 bits.
        if (styles_.size() >= static_cast<size_t>(PathTableFormat::kMaxStyleIndex)) QVException(kQVOutOfMemoryErr);
        last_ = static_cast<int32_t>(styles_.size());
        styles_.push_back(style);
        byHash_.emplace(hash, last_);
        return last_;
    }
    const std::vector<AIPathStyle>& styles() const { return styles_; }

  private:
    std::vector<AIPathStyle> styles_;
    std::unordered_multimap<uint64_t, int32_t> byHash_;
    int32_t last_ = -1;
};

// Gathers the records of every path on a work layer by the entry whose group
// holds it, then appends each entry's records to its list: the table is a
// layer or colour table. A list grows once, to the size that appending one by
// one would end at, instead of by five records at a time, each step copying
// the whole list. An entry's styles are
// stored once each, in a block of their exact number.
template <class Entry>
void CollectPathInfo(AILayerHandle work, Entry* table, int16_t count) {
    count = std::max<int16_t>(count, 0);
    const AIArtHandle root = RootOf(work);
    // The first entry of a group takes its paths, as a walk of the table would find.
    std::unordered_map<AIArtHandle, int16_t> entryOfGroup;
    for (int16_t i = count - 1; i >= 0; --i) entryOfGroup[table[i].group] = i;
    std::vector<StylePool> pools(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) pools[static_cast<size_t>(i)].Seed(table[i].styles, table[i].styleCount);
    const std::vector<AIArtHandle> arts = ArtOfLayer(work);
    // The entry each path goes to, found first: the records then go straight
    // into their lists, each grown once, with no list of them all beside
    // (a large plot's path list is as large as a copy of its paths' records).
    std::vector<int16_t> owners(arts.size(), -1);
    std::vector<int32_t> added(static_cast<size_t>(count), 0);
    for (size_t k = 0; k < arts.size(); ++k) {
        if (TypeOf(arts[k]) != kPathArt) continue;
        AIArtHandle top = arts[k];
        for (;;) {
            AIArtHandle parent = nullptr;
            QVException(Art().GetArtParent(top, &parent));
            if (parent == nullptr || parent == root) break;
            top = parent;
        }
        const auto entry = entryOfGroup.find(top);
        if (entry == entryOfGroup.end()) continue;
        owners[k] = entry->second;
        ++added[static_cast<size_t>(entry->second)];
    }
    std::vector<int32_t> next(static_cast<size_t>(count), 0);
    for (int16_t i = 0; i < count; ++i) {
        if (added[static_cast<size_t>(i)] == 0) continue;
        Entry& e = table[i];
        void* block = e.paths;
        const PathTableFormat unset{};
        QVException(
            SetMemory(&unset, &block, sizeof(PathTableFormat), e.pathCount + added[static_cast<size_t>(i)] - 1));
        e.paths = static_cast<PathTableFormat*>(block);
        next[static_cast<size_t>(i)] = e.pathCount;
    }
    AIPathStyle style{};
    for (size_t k = 0; k < arts.size(); ++k) {
        CheckCancel();
        AIArtHandle art = arts[k];
        if (TypeOf(art) != kPathArt) continue;
        style = AIPathStyle{};
        QVException(Styles().GetPathStyle(art, &style));
        style.stroke.width = 0.001;
        QVException(Styles().SetPathStyle(art, &style));
        AIRealRect bounds{};
        QVException(Art().GetArtBounds(art, &bounds));
        const int16_t owner = owners[k];
        if (owner < 0) continue;
        PathTableFormat& record = table[owner].paths[next[static_cast<size_t>(owner)]++];
        record = PathTableFormat{};
        record.art = art;
        record.styleIndex = pools[static_cast<size_t>(owner)].IndexOf(style);
        record.left = static_cast<float>(bounds.left);
        record.top = static_cast<float>(bounds.top);
        record.opacity = 1;
        if (const AIBlendStyleSuite* blends = Blends()) {
            record.opacity = static_cast<float>(blends->GetOpacity(art));
            QVException(blends->SetBlendingMode(art, kAINormalBlendingMode));
        }
    }
    // The lists count their new records, and hold their styles, once all are in.
    for (int16_t i = 0; i < count; ++i) {
        if (added[static_cast<size_t>(i)] == 0) continue;
        Entry& e = table[i];
        const std::vector<AIPathStyle>& styles = pools[static_cast<size_t>(i)].styles();
        const auto styleCount = static_cast<int32_t>(styles.size());
        if (styleCount > e.styleCount) {
            StoreStyles(e.styles, e.styleCount, styles.data() + e.styleCount, styleCount);
            e.styleCount = styleCount;
        }
        e.pathCount += added[static_cast<size_t>(i)];
    }
}

}  // namespace

int32_t SetPathInfo(int16_t kind) {
    return QVGuard([&] {
        if (kind == 2) {
            if (gPlotDlg.TileLayer != nullptr)
                CollectPathInfo(static_cast<AILayerHandle>(gPlotDlg.TileLayer), g->TileTable, g->TileCount);
            return;
        }
        if (kind != 0 && kind != 1) return;
        const bool layers = kind == 1;
        AILayerHandle work = static_cast<AILayerHandle>(layers ? g->LayerWorkLayer : g->ColorWorkLayer);
        if (work == nullptr) return;
        if (layers) CollectPathInfo(work, g->LayerTable, g->LayerTableCount);
        else CollectPathInfo(work, g->ColorTable, g->ColorTableCount);
    });
}

namespace {

// The colour copy made of each plain path of the layer work layer, in the
// order of the layer table's path lists.
using PathCopies = std::vector<std::pair<AIArtHandle, AIArtHandle>>;

// Each layer path's twin is the first colour path of equal geometry, and
// that colour path's twin the last layer path that found it. `copies` may
// name a layer path's own colour copy: where no other colour path shares its
// hash, that copy is the first equal one without reading it back.
void RelatePaths(const PathCopies& copies) {
    // Colour paths ordered by geometry hash, equal hashes in table order, so
    // the first equal one found is the first in the colour table, as a full
    // scan would find, without comparing every pair of paths.
    // Half the hash and the place in the whole colour table keep the list at
    // 8 bytes a path (it lives beside both tables at the plot's peak): paths
    // whose hashes meet in the half are told apart as equal hashes are.
    struct Keyed {
        uint32_t hash;
        uint32_t index;  // in the colour table's path lists taken one after another
    };
    std::vector<uint32_t> firstOfColor(static_cast<size_t>(std::max<int16_t>(g->ColorTableCount, 0)) + 1, 0);
    for (int16_t c = 0; c < g->ColorTableCount; ++c)
        firstOfColor[static_cast<size_t>(c) + 1] =
            firstOfColor[static_cast<size_t>(c)] + static_cast<uint32_t>(std::max(g->ColorTable[c].pathCount, 0));
    const auto halfHash = [](uint64_t h) { return static_cast<uint32_t>(h ^ (h >> 32)); };
    std::vector<Keyed> colourPaths;
    colourPaths.reserve(firstOfColor.back());
    PathGeometry mine, other;
    for (int16_t c = 0; c < g->ColorTableCount; ++c) {
        const ColorTableFormat& color = g->ColorTable[c];
        for (int32_t q = 0; q < color.pathCount; ++q) {
            ReadPathGeometry(color.paths[q].art, other);
            colourPaths.push_back(
                {halfHash(PathGeometryHash(other)), firstOfColor[static_cast<size_t>(c)] + static_cast<uint32_t>(q)});
        }
    }
    std::stable_sort(colourPaths.begin(), colourPaths.end(),
                     [](const Keyed& x, const Keyed& y) { return x.hash < y.hash; });
    // Where each hash's run starts, found in one probe or two: a binary
    // search of a million paths misses the cache at every step.
    constexpr uint32_t kEmpty = UINT32_MAX;
    size_t capacity = 16;
    while (capacity < colourPaths.size() * 2) capacity *= 2;
    std::vector<uint32_t> runs(capacity, kEmpty);
    const size_t mask = capacity - 1;
    auto slotOf = [&](uint32_t hash) {
        size_t at = static_cast<size_t>((uint64_t{hash} * 0x9e3779b97f4a7c15ull) >> 32) & mask;
        while (runs[at] != kEmpty && colourPaths[runs[at]].hash != hash) at = (at + 1) & mask;
        return at;
    };
    for (size_t i = 0; i < colourPaths.size(); ++i)
        if (i == 0 || colourPaths[i].hash != colourPaths[i - 1].hash)
            runs[slotOf(colourPaths[i].hash)] = static_cast<uint32_t>(i);
    size_t nextCopy = 0;
    for (int16_t l = 0; l < g->LayerTableCount; ++l) {
        LayerTableFormat& layer = g->LayerTable[l];
        for (int32_t p = 0; p < layer.pathCount; ++p) {
            CheckCancel();
            PathTableFormat& record = layer.paths[p];
            AIArtHandle copy = nullptr;
            if (nextCopy < copies.size() && copies[nextCopy].first == record.art) copy = copies[nextCopy++].second;
            ReadPathGeometry(record.art, mine);
            const uint32_t hash = halfHash(PathGeometryHash(mine));
            const uint32_t start = runs[slotOf(hash)];
            if (start == kEmpty) continue;
            const auto run = colourPaths.begin() + static_cast<std::ptrdiff_t>(start);
            const bool alone = run + 1 == colourPaths.end() || (run + 1)->hash != hash;
            for (auto it = run; it != colourPaths.end() && it->hash == hash; ++it) {
                const auto color =
                    std::upper_bound(firstOfColor.begin(), firstOfColor.end(), it->index) - firstOfColor.begin() - 1;
                PathTableFormat& twin =
                    g->ColorTable[color].paths[it->index - firstOfColor[static_cast<size_t>(color)]];
                if (!(alone && twin.art == copy)) {
                    ReadPathGeometry(twin.art, other);
                    if (!EqualPathGeometry(mine, other)) continue;
                }
                record.twin = twin.art;
                twin.twin = record.art;
                break;
            }
        }
    }
}

}  // namespace

int32_t SetRelatePath() {
    return QVGuard([&] { RelatePaths({}); });
}

int32_t DisposeLayer() { return DisposeTable(g->LayerTable, g->LayerTableCopy, g->LayerTableCount, g->LayerWorkLayer); }

int32_t DisposeColor() { return DisposeTable(g->ColorTable, g->ColorTableCopy, g->ColorTableCount, g->ColorWorkLayer); }

int32_t DisposeTile() {
    return QVGuard([&] {
        FreePathLists(g->TileTable, g->TileCount);
        g->TileCount = 0;
        MyDisposePtr(g->TileTable);
        g->TileTable = nullptr;
        if (AILayerHandle layer = gPlotDlg.TileLayer) {
            gPlotDlg.TileLayer = nullptr;
            QVException(Layers().DeleteLayer(layer));
        }
    });
}

int32_t DisposePathHandle() {
    // Each table is freed even when an earlier work layer could not be
    // deleted; the first error is reported.
    const int32_t layers = DisposeLayer();
    const int32_t colors = DisposeColor();
    const int32_t tiles = DisposeTile();
    return layers != 0 ? layers : colors != 0 ? colors : tiles;
}

int32_t UnlockDocument() {
    return QVGuard([&] {
        const int32_t n = LayerCount();
        for (int32_t i = 0; i < n; ++i) {
            AILayerHandle layer = LayerAt(i);
            AIBoolean editable = true;
            QVException(Layers().GetLayerEditable(layer, &editable));
            if (editable) continue;
            const int32_t code = Layers().SetLayerEditable(layer, true);
            QVException(code == kBadParameterErr ? kQVEditModeErr : code);
        }
        for (AIArtHandle art : Matching(AIArtSpec{kAnyArtType, kArtLocked, kArtLocked})) {
            AILayerHandle layer = nullptr;
            QVException(Art().GetLayerOfArt(art, &layer));
            AIBoolean visible = true;
            if (layer != nullptr) QVException(Layers().GetLayerVisible(layer, &visible));
            if (!visible) QVException(Layers().SetLayerVisible(layer, true));
            QVException(Art().SetArtUserAttr(art, kArtLocked, 0));
            if (!visible) QVException(Layers().SetLayerVisible(layer, false));
        }
    });
}

int32_t VisibleDocument() {
    return QVGuard([&] {
        const int32_t n = LayerCount();
        for (int32_t i = 0; i < n; ++i) {
            AILayerHandle layer = LayerAt(i);
            AIBoolean visible = true;
            QVException(Layers().GetLayerVisible(layer, &visible));
            if (!visible) QVException(Layers().SetLayerVisible(layer, true));
        }
        for (AIArtHandle art : Matching(AIArtSpec{kAnyArtType, kArtHidden, kArtHidden}))
            QVException(Art().SetArtUserAttr(art, kArtHidden, 0));
    });
}

int32_t DeleteInvisibleLayer() {
    return QVGuard([&] {
        for (int32_t i = LayerCount() - 1; i >= 0; --i) {
            AILayerHandle layer = LayerAt(i);
            AIBoolean visible = true;
            QVException(Layers().GetLayerVisible(layer, &visible));
            if (visible) continue;
            int32_t code = Layers().DeleteLayer(layer);
            // The only layer cannot go: give the document a new one first.
            if (code != kNoErr && (code == kLastLayerErr || LayerCount() == 1)) {
                AILayerHandle fresh = nullptr;
                QVException(Layers().InsertLayer(nullptr, kPlaceAboveAll, &fresh));
                code = Layers().DeleteLayer(layer);
            }
            QVException(code);
        }
    });
}

int32_t SelectArtInLayer(AILayerHandle layer) {
    return QVGuard([&] {
        for (AIArtHandle art : ArtOfLayer(layer)) {
            AIBoolean valid = false;
            Art().ValidArt(art, &valid);
            if (valid && !HasAttr(art, kArtLocked) && !HasAttr(art, kArtHidden))
                QVException(Art().SetArtUserAttr(art, kArtSelected, kArtSelected));
        }
    });
}

namespace {

// The first half of the collection: the document made ready and the layer
// table built, its cautions shown. Whether there is anything to plot is known
// from here on.
void CollectLayerTable(bool progress) {
    QVException(UnlockDocument());
    QVException(g->DispLayerOnly ? DeleteInvisibleLayer() : VisibleDocument());

    const bool selectedOnly = g->PlotSelectedOnly;
    QVException(ExpandArtStyle(selectedOnly));
    bool expandedAny = false;
    for (int32_t expanded = 1; expanded != 0;) {
        QVException(ExpandPluginArt(selectedOnly, &expanded));
        expandedAny = expandedAny || expanded != 0;
    }
    // Only art just expanded can paint in another blending mode now.
    if (expandedAny) QVException(ExpandArtStyle(selectedOnly));
    QVException(OutlineOfText(selectedOnly));
    QVException(ClippingManagement(selectedOnly));

    sOpenPathCheck = g->OpenPath;
    sLineWidthCheck = g->LineWidth;
    sOtherCheck = g->OtherCheck;
    g->LayerTableCount = 0;
    g->ColorTableCount = 0;

    AILayerHandle layerWork = nullptr, colorWork = nullptr;
    QVException(Layers().InsertLayer(nullptr, kPlaceBelowAll, &layerWork));
    g->LayerWorkLayer = layerWork;
    QVException(Layers().InsertLayer(nullptr, kPlaceBelowAll, &colorWork));
    g->ColorWorkLayer = colorWork;

    if (progress) ProgressStep(0);
    sLayerPathCopies = 0;
    for (int32_t i = 0; i < LayerCount() - 2; ++i) {
        AILayerHandle layer = LayerAt(i);
        uint8_t first = 1;
        if (g->DispLayerOnly) {
            AIBoolean visible = true;
            QVException(Layers().GetLayerVisible(layer, &visible));
            if (!visible) continue;
        }
        AIArtHandle art = RootOf(layer);
        uint8_t unused = 0;
        QVException(CheckArt(art, &unused));
        while (art != nullptr) {
            CheckCancel();
            const int16_t type = TypeOf(art);
            if (type == kPathArt || type == kCompoundPathArt) {
                AIArtHandle group = nullptr, copy = nullptr;
                FirstEntryOfLayer(&first, layer, &group);
                QVException(Art().DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
                QVException(Art().SetArtUserAttr(copy, kArtHidden, 0));
                if (type == kPathArt) {
                    ++sLayerPathCopies;
                    AIPathStyle style{};
                    QVException(Styles().GetPathStyle(copy, &style));
                    if (style.clip) {
                        style.clip = false;
                        QVException(Styles().SetPathStyle(copy, &style));
                    }
                }
            }
            GetNextArt(&art, 1);
        }
    }
}

// The second half: the colour table from the layer table's copies, the path
// lists of both, the twins and the selection cleared. Asks nothing.
void CollectColorTableAndPaths(bool progress) {
    if (g == nullptr || g->LayerWorkLayer == nullptr || g->ColorWorkLayer == nullptr) QVException(kQVUnknownErr);
    if (progress) ProgressStep(1);
    AIArtHandle art = RootOf(static_cast<AILayerHandle>(g->LayerWorkLayer));
    PathCopies copies;
    copies.reserve(sLayerPathCopies);
    while (art != nullptr) {
        CheckCancel();
        const int16_t type = TypeOf(art);
        AIArtHandle source = nullptr;
        if (type == kCompoundPathArt) {
            AIArtHandle member = FirstNonGroupMember(art);
            if (member != nullptr && TypeOf(member) == kPathArt) source = member;
        } else if (type == kPathArt) {
            source = art;
        }
        if (source != nullptr) {
            AIArtHandle group = nullptr, copy = nullptr;
            FirstEntryOfColor(source, &group);
            QVException(Art().DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
            if (type == kPathArt) copies.emplace_back(art, copy);
        }
        GetNextArt(&art, 0);
    }

    if (progress) ProgressStep(2);
    QVException(SetPathInfo(1));
    if (progress) ProgressStep(3);
    QVException(SetPathInfo(0));
    if (progress) ProgressStep(4);
    QVException(QVGuard([&] { RelatePaths(copies); }));
    if (progress) ProgressStep(5);
    QVException(DeselectAll());
}

}  // namespace

int32_t MakePathSet() {
    return QVGuard([&] {
        if (g == nullptr) QVException(kQVUnknownErr);
        ProgressScope progress;
        CollectLayerTable(true);
        CollectColorTableAndPaths(true);
    });
}

int32_t PreparePathSet() {
    return QVGuard([&] {
        if (g == nullptr) QVException(kQVUnknownErr);
        ProgressScope progress;
        CollectLayerTable(true);
    });
}

// No progress window: the plot dialog is up by now, and the rest is short.
int32_t FinishPathSet() {
    return QVGuard([&] { CollectColorTableAndPaths(false); });
}

namespace {

// A closed path of four corner points, stroked in full gray, without fill.
void AddTestShape(AIArtHandle group, const AIRealPoint (&p)[4]) {
    AIArtHandle path = nullptr;
    QVException(Art().NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
    AIPathSegment segments[4];
    for (int i = 0; i < 4; ++i) segments[i] = AIPathSegment{p[i], p[i], p[i], 1};
    QVException(Paths().InsertPathSegments(path, 0, 4, segments));
    QVException(Paths().SetPathClosed(path, true));
    AIPathStyle style{};
    QVException(Styles().GetPathStyle(path, &style));
    style.fillPaint = false;
    style.strokePaint = true;
    style.stroke.color = AIColor{};
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.c.g.gray = 1.0;
    style.stroke.width = 1.0;
    QVException(Styles().SetPathStyle(path, &style));
}

}  // namespace

int32_t MakeTestPlotPath(uint8_t direction) {
    return QVGuard([&] {
        if (g == nullptr) QVException(kQVUnknownErr);
        g->Separation = 1;
        g->LayerTableCount = 0;
        g->ColorTableCount = 0;
        AILayerHandle work = nullptr;
        QVException(Layers().InsertLayer(nullptr, kPlaceBelowAll, &work));
        g->LayerWorkLayer = work;

        LayerTableFormat entry;
        CopyBounded(entry.title, sizeof entry.title, "TestPlot");
        QVException(Layers().GetLayerColor(work, &entry.color));
        entry.on = 1;
        entry.group = NewGroupIn(work);
        AppendEntry(g->LayerTable, g->LayerTableCount, entry);

        const double w = g->TestPlotWidth, h = g->TestPlotHeight;
        const double size = g->TestPlotSize, pitch = g->TestPlotPitch;
        if (std::strncmp(g->TestPlotType, "<kTestPlotFillTypeRadio>", sizeof g->TestPlotType) == 0) {
            AddTestShape(entry.group, {{0, 0}, {0, -h}, {w, -h}, {w, 0}});
        } else if (direction == 1) {
            AddTestShape(entry.group, {{0, 0}, {0, -1}, {size, -1}, {size, 0}});
            AddTestShape(entry.group, {{0, -pitch}, {0, -1 - pitch}, {size, -1 - pitch}, {size, -pitch}});
        } else {
            AddTestShape(entry.group, {{0, 0}, {0, -size}, {1, -size}, {1, 0}});
            AddTestShape(entry.group, {{pitch, 0}, {pitch, -size}, {pitch + 1, -size}, {pitch + 1, 0}});
        }
        QVException(SetPathInfo(1));
    });
}
