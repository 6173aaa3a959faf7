#include "plot/TomboTags.h"

#include "core/SettingPredicates.h"
#include "plot/TomboRecognition.h"

#include "core/Globals.h"
#include "plot/MarkSuites.h"

#include <algorithm>
#include <cstring>
#include <string>

const TomboConvertName sTomboConvertNameTable[kTomboKindCount] = {
    {kTomboTag, "TavoroQVRM"},
    {kSquareTomboTag, "TavoroQVRM"},
    {kGravoTomboTag, "TavoroQVCirBRM"},
    {kGravoInTomboTag, "TavoroQVCirBInRM"},
    {kGravoCameraTomboTag, "TavoroQVCirARM"},
    {kGravoCameraInTomboTag, "TavoroQVCirAInRM"},
    {kSquareSepTomboTag, "TavoroQVRM"},
    {kSquareTomboLinTag, "TavoroQVCrsRM"},
    {kMidReviseTomboTag, "TavoroQVMidRM"},
    {kCircleTomboTag, ""},
    {kCircleSepTomboTag, ""},
    {kCircleTomboLinTag, ""},
    {kTomboRoundTag, "TavoroQVRMRnd"},
    {kTomboIDTag, "TavoroQVRMDir"},
    {kTomboRoundGrayTag, "TavoroQVRMRndGry"},
    {kFreeTomboTag, "TavoroQVFreRM"},
    {kFreeOrigTomboTag, "TavoroQVFreOrgRM"},
};

bool sOldTombo = false;

const char* TomboTagToSpotName(const char* kind) {
    if (!kind) return nullptr;
    for (const TomboConvertName& row : sTomboConvertNameTable)
        if (std::strcmp(row.kind, kind) == 0) return row.spotName;
    return nullptr;
}

namespace {

constexpr std::size_t kNamePart = 256;

void CopyOptions(char* options, std::size_t capacity, const char* text) {
    if (!options || capacity == 0) return;
    std::strncpy(options, text, capacity - 1);
    options[capacity - 1] = '\0';
}

// The name of the custom colour that paints the fill, else the stroke; false
// when neither is a painted custom colour or the host fails.
bool PaintingColorName(AIArtHandle art, std::string& name) {
    if (!sAIPathStyle || !sAICustomColor) return false;
    AIPathStyle style{};
    if (marks::Styles().GetPathStyle(art, &style) != kNoErr) return false;
    AICustomColorHandle color = nullptr;
    if (style.fillPaint && style.fill.color.kind == kCustomColor) color = style.fill.color.c.c.color;
    else if (style.strokePaint && style.stroke.color.kind == kCustomColor) color = style.stroke.color.c.c.color;
    else return false;
    // Colour names are bounded by the host; a longer one cannot be a mark's.
    char buffer[1024] = {};
    if (marks::Colors().GetCustomColorName(color, buffer, sizeof buffer) != kNoErr) return false;
    name = buffer;
    return true;
}

}  // namespace

namespace {

// Older documents: an art tag named after the kind. The value is read in
// whole whatever its length, so a long tag text cannot overrun anything.
bool MatchTomboTag(AIArtHandle art, const char* kind, char* options, std::size_t optionsCapacity) {
    if (!sAITag || marks::Tags().TestTag(art, kind) != kNoErr) return false;
    std::string value(256, '\0');
    SPErr e = marks::Tags().GetTag(art, kind, value.data(), value.size());
    for (std::size_t size = 4096; e == kBufferTooSmallErr && size <= (1u << 24); size *= 4) {
        value.assign(size, '\0');
        e = marks::Tags().GetTag(art, kind, value.data(), value.size());
    }
    if (e != kNoErr) return false;
    CopyOptions(options, optionsCapacity, value.c_str());
    sOldTombo = true;
    return true;
}

// The painting colour's name against the kind's spot colour.
bool MatchTomboColorName(AIArtHandle art, const char* kind, const char* spot, const std::string& name, char* options,
                         std::size_t optionsCapacity) {
    // Spot part up to the first blank, options the next run of non-blanks.
    const std::size_t blank = name.find(' ');
    std::string spotPart = name.substr(0, blank);
    std::string optionPart;
    if (blank != std::string::npos) {
        const std::size_t start = name.find_first_not_of(' ', blank);
        if (start != std::string::npos) optionPart = name.substr(start, name.find(' ', start) - start);
    }
    if (spotPart.empty() || spotPart.size() >= kNamePart || optionPart.size() >= kNamePart) return false;
    if (spotPart != spot) return false;
    if (std::strcmp(kind, kSquareTomboTag) == 0) {
        int32_t count = 0;
        if (!sAIPath || marks::Path().GetPathSegmentCount(art, &count) != kNoErr || count != 4) return false;
    }
    CopyOptions(options, optionsCapacity, optionPart.c_str());
    return true;
}

}  // namespace

bool MatchTomboNameWithOptions(AIArtHandle art, const char* kind, char* options, std::size_t optionsCapacity) {
    CopyOptions(options, optionsCapacity, "");
    const char* spot = TomboTagToSpotName(kind);
    if (!spot || !art) return false;
    if (MatchTomboTag(art, kind, options, optionsCapacity)) return true;
    std::string name;
    if (!PaintingColorName(art, name)) return false;
    return MatchTomboColorName(art, kind, spot, name, options, optionsCapacity);
}

bool MatchTomboName(AIArtHandle art, const char* kind) {
    char options[kNamePart];
    return MatchTomboNameWithOptions(art, kind, options, sizeof options);
}

bool ExistTomboTag(AIArtHandle art) {
    // Kinds 1 to 9, 10 to 15 and 9 again, then 16 and 17.
    static const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 8, 15, 16};
    // As MatchTomboName kind by kind, with the painting colour's name read once
    // (at the first kind that has no tag, where the kind-by-kind walk reads it first).
    if (!art) return false;
    char options[kNamePart];
    int named = -1;  // not read yet
    std::string name;
    for (int i : order) {
        // The kinds' names are distinct, so a row's own spot name is the one
        // TomboTagToSpotName would find for it.
        const char* kind = sTomboConvertNameTable[i].kind;
        const char* spot = sTomboConvertNameTable[i].spotName;
        if (MatchTomboTag(art, kind, options, sizeof options)) return true;
        if (named < 0) named = PaintingColorName(art, name) ? 1 : 0;
        if (named && MatchTomboColorName(art, kind, spot, name, options, sizeof options)) return true;
    }
    return false;
}

bool IsTomboArt(AIArtHandle art, bool direction) {
    int32_t found = 0;
    try {
        found = ExistTomboTag(art) ? 1 : 0;
    } catch (const QVRaised&) {
        found = 0;
    }
    if (found && g) g->ExistQVTombo = true;
    if (found || !IsModelIllustratorTombo()) return found != 0;
    AIRealPoint point{};
    bool produced = false;
    try {
        return IsTrimMark(art, &point, &produced, direction ? 1 : 0);
    } catch (const QVRaised&) {
        return false;
    }
}

namespace {

void Include(AIRealRect* rect, const AIRealRect& r, int32_t index) {
    if (index == 0) {
        *rect = r;
        return;
    }
    rect->left = std::min(rect->left, r.left);
    rect->right = std::max(rect->right, r.right);
    rect->top = std::max(rect->top, r.top);
    rect->bottom = std::min(rect->bottom, r.bottom);
}

}  // namespace

int32_t UpdateTomboBounds(AIArtHandle art, AIRealRect* rect, int32_t index) {
    if (!rect || !sAIArt || !sAIPath) return kBadParameterErr;
    AIRealPoint p{};
    int32_t count = 0;
    SPErr e = marks::Path().GetPathSegmentCount(art, &count);
    if (e) return e;
    if (count == 3) {
        AIPathSegment middle{};
        if ((e = marks::Path().GetPathSegments(art, 1, 1, &middle))) return e;
        p = middle.p;
    } else {
        AIRealRect b{};
        if ((e = marks::Art().GetArtBounds(art, &b))) return e;
        p = AIRealPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    Include(rect, AIRealRect{p.h, p.v, p.h, p.v}, index);
    return kNoErr;
}

int32_t UpdateFreeTomboBounds(AIArtHandle art, AIRealRect* rect, int32_t index) {
    if (!rect || !sAIArt) return kBadParameterErr;
    AIRealRect b{};
    if (SPErr e = marks::Art().GetArtBounds(art, &b)) return e;
    Include(rect, b, index);
    return kNoErr;
}
