// Registration marks found in the collected artwork by their spot colours
// (or the older art tags), the way the plot job needs them.
#include "plot/TomboRecognition.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "marks/MarkSuites.h"
#include "marks/TomboTags.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "plot/PlotNotInThisBuild.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

TomboRecognitionState gTomboRecog;

namespace {

// Every path record of the table the plot dialog shows, in table order.
void ForEachTablePath(const std::function<void(const PathTableFormat&)>& visit) {
    if (IsGlobalValueLayerList()) {
        for (int16_t i = 0; i < g->LayerTableCount; ++i)
            for (int32_t j = 0; j < g->LayerTable[i].pathCount; ++j) visit(g->LayerTable[i].paths[j]);
    } else if (IsGlobalValueColorList()) {
        for (int16_t i = 0; i < g->ColorTableCount; ++i)
            for (int32_t j = 0; j < g->ColorTable[i].pathCount; ++j) visit(g->ColorTable[i].paths[j]);
    }
}

void ForEachLayerPath(const std::function<void(const PathTableFormat&)>& visit) {
    for (int16_t i = 0; i < g->LayerTableCount; ++i)
        for (int32_t j = 0; j < g->LayerTable[i].pathCount; ++j) visit(g->LayerTable[i].paths[j]);
}

int32_t WidthInMm(AIArtHandle art) {
    AIRealRect b{};
    marks::Check(marks::Art().GetArtBounds(art, &b));
    return static_cast<int32_t>((b.right - b.left) * kMillimetresPerPoint + 0.5);
}

// A full search into scratch results: whether any piece of kind is there.
bool Found(const char* kind) {
    const TomboRecognitionState saved = gTomboRecog;
    AIRealRect r{};
    int32_t size = 0;
    const int32_t e = GetTomboBoundsAndSizeByTagName(&r, &size, kind);
    gTomboRecog = saved;
    return e != kQVTomboNotFoundErr;
}

bool IsTomboSquareShape() { return Found(kSquareTomboTag) || Found(kCircleTomboTag); }

// The free-mark search finds something (any answer but "not found") as soon
// as one free or free-origin piece is there; plain marks alone are not found.
bool IsTomboFreeRMShape() {
    bool any = false;
    ForEachTablePath([&](const PathTableFormat& p) {
        any = any || MatchTomboName(p.art, kFreeTomboTag) || MatchTomboName(p.art, kFreeOrigTomboTag);
    });
    return any;
}

int32_t SquareOrCircle(AIRealRect* rect, int32_t* size) {
    const int32_t e = GetTomboBoundsAndSizeByTagName(rect, size, kSquareTomboTag);
    return e == kQVTomboNotFoundErr ? GetTomboBoundsAndSizeByTagName(rect, size, kCircleTomboTag) : e;
}

// The tag value of a pattern-ID line, read whole.
bool PatternTag(AIArtHandle art, std::string& value) {
    if (sAITag == nullptr || marks::Tags().TestTag(art, kTomboIDTag) != kNoErr) return false;
    value.assign(64, '\0');
    SPErr e = marks::Tags().GetTag(art, kTomboIDTag, value.data(), value.size());
    for (size_t n = 1024; e == kBufferTooSmallErr && n <= (1u << 20); n *= 4) {
        value.assign(n, '\0');
        e = marks::Tags().GetTag(art, kTomboIDTag, value.data(), value.size());
    }
    if (e != kNoErr) return false;
    value.resize(std::strlen(value.c_str()));
    return true;
}

}  // namespace

int32_t GetTomboBoundsAndSizeByTagName(AIRealRect* rect, int32_t* size, const char* kind) {
    return QVGuard([&] {
        if (!IsGlobalValueLayerList() && !IsGlobalValueColorList()) QVException(kQVTomboNotFoundErr);
        int32_t count = 0;
        AIArtHandle shape = nullptr;
        float firstLeft = 0, firstTop = 0;
        ForEachTablePath([&](const PathTableFormat& p) {
            if (!MatchTomboName(p.art, kind)) return;
            marks::Check(UpdateTomboBounds(p.art, rect, count));
            if (count == 0) {
                firstLeft = p.left;
                firstTop = p.top;
            }
            if (p.left >= firstLeft && p.top <= firstTop) shape = p.art;
            ++count;
        });
        if (count == 0) QVException(kQVTomboNotFoundErr);
        *size = WidthInMm(shape);
        GetTomboShape(shape);
        if (count > 4 && !IsModelSeparationTombo()) QVException(kQVTooManyTomboErr);
        if (count == 4 && IsModelMidReviseTombo()) {
            gTomboRecog.TomboRecogMidCount = 0;
            AIRealRect mid{};
            int32_t found = 0;
            ForEachTablePath([&](const PathTableFormat& p) {
                if (MatchTomboName(p.art, kMidReviseTomboTag)) marks::Check(UpdateTomboBounds(p.art, &mid, found++));
            });
            if (found > 0) {
                gTomboRecog.TomboRecogMidDirection = (mid.left > rect->left && mid.right < rect->right) ? 1 : 0;
                gTomboRecog.TomboRecogMidCount = static_cast<int16_t>(found / 4 + 1);
            }
        }
        if (count < 4) QVException(kQVTomboNotFoundErr);
    });
}

int32_t GetTagTomboBoundsAndSize(AIRealRect* rect, int32_t* size) {
    return QVGuard([&] {
        gTomboRecog.TomboSquareFound = IsTomboSquareShape();
        gTomboRecog.TomboFreeFound = IsTomboFreeRMShape();
        if (IsModelSquareTombo() && gTomboRecog.TomboSquareFound) {
            QVException(SquareOrCircle(rect, size));
        } else if (IsModelCoating()) {
            using Search = std::function<int32_t()>;
            const Search kinds[] = {
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kTomboTag); },
                [&] { return SquareOrCircle(rect, size); },
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag); },
                [&] { return GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag); },
            };
            int ok = 0, which = -1;
            bool tooMany = false;
            for (int i = 0; i < 4; ++i) {
                const int32_t e = kinds[i]();
                if (e == kQVTooManyTomboErr) tooMany = true;
                if (e == 0) ++ok, which = i;
            }
            if (tooMany || ok > 1) QVException(kQVTooManyTomboErr);
            if (ok == 0) QVException(kQVTomboNotFoundErr);
            QVException(kinds[which]());
        } else if (IsModelGravoTombo() || IsModelGravoCameraTombo()) {
            if (IsGlobalValueTrotecHPGL()) {
                QVException(GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag));
            } else if (IsGlobalValueGravoTomboSearchModeAuto()) {
                QVException(GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag));
            } else {
                const int32_t e = GetTomboBoundsAndSizeByTagName(rect, size, kGravoCameraTomboTag);
                QVException(e == kQVTomboNotFoundErr ? GetTomboBoundsAndSizeByTagName(rect, size, kGravoTomboTag) : e);
            }
        } else if (IsModelFreeTombo() && gTomboRecog.TomboFreeFound) {
            QVException(PlotNotInThisBuild("free registration marks"));
        } else {
            QVException(GetTomboBoundsAndSizeByTagName(rect, size, kTomboTag));
        }
    });
}

int32_t GetTomboBoundsAndSize(AIRealRect* rect, int32_t* size) {
    *size = 0;
    if (IsDesignatedLayerMode()) return PlotNotInThisBuild("designated-layer marks");
    const int32_t e = GetTagTomboBoundsAndSize(rect, size);
    if (e != kQVTomboNotFoundErr) return e;
    return IsModelIllustratorTombo() ? PlotNotInThisBuild("host trim marks") : e;
}

void GetTomboShape(AIArtHandle art) {
    int32_t n = 0;
    marks::Check(marks::Path().GetPathSegmentCount(art, &n));
    if (n != 3) {
        if (MatchTomboName(art, kFreeTomboTag) || MatchTomboName(art, kFreeOrigTomboTag))
            gTomboRecog.TomboRecogShape = 5;
        else if (MatchTomboName(art, kSquareTomboTag)) gTomboRecog.TomboRecogShape = 2;
        else if (MatchTomboName(art, kGravoTomboTag)) gTomboRecog.TomboRecogShape = 3;
        else if (MatchTomboName(art, kGravoCameraTomboTag)) gTomboRecog.TomboRecogShape = 4;
        return;
    }
    AIPathSegment s[3] = {};
    marks::Check(marks::Path().GetPathSegments(art, 0, 3, s));
    const AIRealPoint p0 = s[0].p, p1 = s[1].p, p2 = s[2].p;
    AIRealPoint a{}, b{}, t{};
    bool lastPair = false;
    if (p0.v == p1.v) a = p0, b = p1, t = p2;
    else if (p0.v == p2.v) a = p0, b = p2, t = p1;
    else if (p1.v == p2.v) a = p1, b = p2, t = p0, lastPair = true;
    else return;
    const AIReal small = a.h < b.h ? a.h : b.h, large = a.h < b.h ? b.h : a.h;
    const bool below = t.v<a.v, above = t.v> a.v;
    // With the pair (p1, p2) the two orientations read the other way round.
    const AIReal one = lastPair ? large : small, zero = lastPair ? small : large;
    if (t.h == one && below) gTomboRecog.TomboRecogShape = 1;
    else if (t.h == zero && above) gTomboRecog.TomboRecogShape = 0;
}

bool GetTomboPatternIDText(char* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return false;
    std::string value;
    bool found = false;
    ForEachLayerPath([&](const PathTableFormat& p) {
        if (!found && PatternTag(p.art, value)) found = true;
    });
    if (!found) return false;
    const size_t n = value.size() < capacity - 1 ? value.size() : capacity - 1;
    std::memcpy(text, value.data(), n);
    text[n] = '\0';
    return true;
}

int32_t GetTurnStateOfPatternTombo() {
    bool any = false;
    AIReal lowest = 0;
    long angle = 0;
    ForEachLayerPath([&](const PathTableFormat& p) {
        std::string value;
        if (!PatternTag(p.art, value)) return;
        const size_t bar = value.find('_');
        if (bar == std::string::npos) return;
        const char* start = value.c_str() + bar + 1;
        char* end = nullptr;
        const long a = std::strtol(start, &end, 10);
        if (end == start) return;
        AIPathSegment first{};
        if (marks::Path().GetPathSegments(p.art, 0, 1, &first) != kNoErr) return;
        if (!any || first.p.v < lowest) {
            any = true;
            lowest = first.p.v;
            angle = a;
        }
    });
    return static_cast<int32_t>(((any ? angle : 0) + g->Rotation) % 360);
}

int32_t RecognizeJobTombo() {
    // Teaching mode takes its rectangle from the plot dialog, not from marks.
    if (!IsGlobalValueTombo() || IsTeachingMode()) return 0;
    AIRealRect rect{};
    int32_t size = 0;
    if (const int32_t e = GetTomboBoundsAndSize(&rect, &size)) return e;
    gTomboRecog.TomboRect = rect;
    gTomboRecog.TomboRecogSize = size;
    gPlotJob.TomboArea = rect;
    return 0;
}
