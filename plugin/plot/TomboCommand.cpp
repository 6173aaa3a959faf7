// Job-ID command, the head move after a print-and-cut job with marks, the
// ZRL-IIIc mark-recognition command and the repeat-mark rows.
#include "plot/TomboCommand.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "plot/TomboRecognition.h"
#include "core/Units.h"

#include <ZrGeometry.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

std::string JobIDCommandText(const char* text, int32_t length) {
    std::string out;
    if (text == nullptr) return out;
    // A length of 0 or less means up to the terminating null; a positive one is an upper bound, as
    // the loop stops at a null too.
    const size_t limit = length > 0 ? static_cast<size_t>(length) : std::strlen(text);
    const char terminator = CommandTbl(kCommandTerminator)[0];
    // The text is a document's name: a terminator in it would end the command
    // and let the rest be read as commands of its own.
    for (size_t i = 0; i < limit && text[i] != '\0'; ++i) {
        // Taken as unsigned so that bytes from 0x80 up, as in multi-byte text, do not compare as
        // negative and get dropped as control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || static_cast<char>(c) == terminator) continue;
        out += static_cast<char>(c);
    }
    return out;
}

int32_t JobIDCommandOut() {
    return QVGuard([&] {
        const JobIDOptionParams& job = g->JobIDOption;
        const std::string name =
            JobIDCommandText(job.JobIDText, std::min<int32_t>(job.JobIDTextLength, sizeof job.JobIDText - 1));
        const std::string text = FormatCommand(112, 6, static_cast<int>(job.JobIDNumber), name.c_str());
        // An empty table cell formats to an empty text; nothing is sent then.
        if (!text.empty()) QVException(PlotTextOut(text, 0));
    });
}

int32_t PlotHeadMoveTomboRecognition() {
    if (g == nullptr || !g->HeadMove || !IsStateAutoCut() || !IsModelPrintCut()) return 0;
    return QVGuard([&] {
        const bool renewal = g->HeadMoveOriginRenewal && IsStateOriginRenewal();
        const float pitchDown = gPlotJob.ObjectHeight + g->VerticalSpace;
        const float x = renewal ? GetPlotterOriginH() : pitchDown;
        const float y = pitchDown - g->VerticalSpace + g->ObjectVOrigin + GetPlotterOriginV() +
                        static_cast<float>(gTomboRecog.TomboRecogSize * kPointsPerMillimetre);
        float cx = ConvPlotUnit(x), cy = ConvPlotUnit(y);
        const bool rightBottom = IsGlobalValueRightBottomOrigin();
        const float v = rightBottom ? cy : cx;
        if (rightBottom) std::swap(cx, cy);
        if (renewal) {
            // v is in plotter units; times the step it is millimetres. 4000 units at 0.025, less
            // an origin of 10 points (3.53 mm), is a feed of 96.47. A feed of up to 1 mm either
            // way is not sent.
            const double feed = v * GetStepSize() - GetPlotterOriginV() * kMmPerPoint;
            if (std::fabs(feed) > 1) QVException(PlotTextOut(FormatCommand(9, feed), 0));
        }
    });
}

namespace {

bool Turned() { return IsGlobalValueTurn90() || IsGlobalValueTurn270(); }
// The mark rectangle's width and height in plotter units.
double MarkWidth() { return (gPlotJob.TomboArea.right - gPlotJob.TomboArea.left) * kMmPerPoint / GetStepSize(); }
double MarkHeight() { return (gPlotJob.TomboArea.top - gPlotJob.TomboArea.bottom) * kMmPerPoint / GetStepSize(); }

}  // namespace

namespace {

// The mark points of free or designated-layer marks, collected for the
// reversed side with the mirror and media turn of that side.
std::vector<AIRealPoint> MarkPoints(const AIRealMatrix* matrix, bool designated, int32_t n) {
    // The caller's matrix serves only this branch, with null standing for the identity; the
    // reversed side builds its own below.
    if (!g->TomboReverseMode) {
        const AIRealMatrix m = matrix ? *matrix : AIRealMatrix{1, 0, 0, 1, 0, 0};
        return designated ? GetDesignatedLayerTomboPointArray(m, n) : GetFreeTomboPointArray(m, n);
    }
    // Kept for Restore, which puts both back on return and also when MakeMatrix raises; the points
    // are collected before it runs.
    const bool mirror = g->Mirror;
    const int16_t rotation = g->Rotation;
    struct Restore {
        bool mirror;
        int16_t rotation;
        ~Restore() { g->Mirror = mirror, g->Rotation = rotation; }
    } restore{mirror, rotation};
    g->Mirror = !mirror;
    // Adds a half turn, wrapped at 360: 270 becomes 90. Like the mirror, it is set before
    // MakeMatrix so that the matrix is built for the reversed side.
    if (g->MediaRotateType) g->Rotation = static_cast<int16_t>((rotation + 180) % 360);
    AIRealMatrix m{};
    AIRealRect bounds{};
    QVException(MakeMatrix(&m, &bounds));
    const AIRealPoint origin{0, 0};
    MakePlotMatrix(&m, &bounds, &origin);
    return GetFreeTomboPointArray(m, n);
}

// One command goes out in pieces that must keep their order: the head with mark size, counts and
// lengths, then the sorted points, then the closing semicolon.
int32_t MarkPointList(const AIRealMatrix* matrix) {
    return QVGuard([&] {
        const bool designated = IsDesignatedLayerMode();
        const int32_t n = designated ? gTomboRecog.DesignatedLayerTomboCount : g->FreeRM.FreeTomboCount;
        char head[160];
        std::snprintf(head, sizeof head, "JF1,%d,%d,%d,%d,0,0,1,0,0", designated ? 6 : 4,
                      static_cast<int>(gTomboRecog.TomboRecogSize), static_cast<int>(n), static_cast<int>(n));
        double w = MarkWidth(), h = MarkHeight();
        if (designated && Turned()) std::swap(w, h);
        char lengths[80];
        std::snprintf(lengths, sizeof lengths, ",%.2lf,%.2lf", h, w);
        QVException(PlotTextOut(std::string(head) + lengths, 0));
        std::vector<AIRealPoint> points = MarkPoints(matrix, designated, n);
        static ZrPOINTINFO info;
        // Has to come before the copy: info.points has a fixed size, and more points would be
        // written past its end.
        if (points.size() > static_cast<size_t>(kZrPointInfoMax)) QVException(kQVTooManyFreeRMErr);
        info.count = static_cast<int32_t>(points.size());
        for (size_t i = 0; i < points.size(); ++i) info.points[i] = ZRPOINT{points[i].h, points[i].v};
        // Sorts in place, with info as both input and output; the points are then sent in the
        // resulting order.
        if (ZrFreeTomboSort(&info, &info) != 0) QVException(kQVTomboInvalidErr);
        std::string list;
        char one[64];
        for (size_t i = 0; i < points.size(); ++i) {
            std::snprintf(one, sizeof one, ",%.2lf,%.2lf", info.points[i].x, info.points[i].y);
            list += one;
        }
        if (!list.empty()) QVException(PlotTextOut(list, 1));
        QVException(PlotTextOut(";", 0));
    });
}

}  // namespace

int32_t ZRL3cTomboRecognition(const AIRealMatrix* matrix) {
    if (g == nullptr) return 0;
    return QVGuard([&] {
        if (IsTeachingMode()) QVException(PlotTomboRepeatForKTW(110));
        // Free and designated-layer marks send the point list of every mark.
        if (g->FreeRM.FreeTomboFound || IsDesignatedLayerMode()) {
            QVException(MarkPointList(matrix));
            return;
        }
        // The first match decides: repeat type 2, then reverse type 1, then teaching mode, and
        // only then the mark shape, where 2 gives mode 2, 0 gives 1 and the rest 0.
        int mode = 0;
        if (g->TomboRepeatType == 2) {
            mode = 3;
        } else if (g->TomboReverseType == 1) {
            mode = 2;
        } else if (IsTeachingMode()) {
            mode = 5;
            // Changes the shared recognition state, not a local copy, and has to happen before the
            // command below reads the size.
            gTomboRecog.TomboRecogSize = 10;
        } else {
            const int32_t kind = gTomboRecog.TomboRecogShape;
            mode = kind == 2 ? 2 : kind == 0 ? 1 : 0;
        }
        const int search = static_cast<int>(IsTeachingMode() ? g->TomboTchSearchType : g->TomboKTWSearchType);
        const int mid = gTomboRecog.TomboRecogMidCount;
        const bool across = gTomboRecog.TomboRecogMidDirection != 0;
        int adjust = 0;
        if (g->TomboSizeAdjust) adjust = 1;
        else if (IsModelBasePTNoSizeAdjust()) adjust = IsGlobalValueBasePTNoSizeAdjustOrigin() ? 2 : 0;
        double w = MarkWidth(), h = MarkHeight();
        if (IsGlobalValueRightBottomOrigin()) std::swap(w, h);
        // The two swaps cancel: 400 by 600 becomes 600 by 400 with a right-bottom origin or a
        // quarter turn alone, and stays as it is with both.
        if (Turned()) std::swap(w, h);
        // The mid count fills one of two places by its direction, the other being 0. The arguments
        // are variadic, so their types must match the row's format.
        QVException(PlotTextOut(FormatCommand(107, 0, mode, static_cast<int>(gTomboRecog.TomboRecogSize), search,
                                              search, across ? mid : 0, across ? 0 : mid, adjust, 0, 0, w, h),
                                0));
    });
}

int32_t PlotTomboRepeatForKTW(short row) {
    if (g == nullptr || (row != 17 && row != 110)) return 0;
    return QVGuard([&] {
        const int32_t type = g->TomboRepeatType;
        int kind = type == 1 ? 1 : 0;
        // Row 17 gets kind 1 only for repeat type 1; row 110 also gets it for type 0 unless
        // IsTeachingAllFirst holds.
        if (row == 110 && type == 0) kind = IsTeachingAllFirst() ? 0 : 1;
        int first = 0, second = 0;
        if (type == 1) {
            // Type 1 has a single count and leaves the second at 0; for the others the origin
            // decides whether the width or the height count comes first.
            first = static_cast<int>(g->TomboHazaiRepeat);
        } else if (IsGlobalValueLeftBottomOrigin()) {
            first = static_cast<int>(g->TomboWidthRepeat), second = static_cast<int>(g->TomboHeightRepeat);
        } else {
            first = static_cast<int>(g->TomboHeightRepeat), second = static_cast<int>(g->TomboWidthRepeat);
        }
        const double w = MarkWidth(), h = MarkHeight();
        const double d1 = Turned() ? w : h, d2 = Turned() ? h : w;
        double heightMargin = 0, widthMargin = 0;
        if (type == 0) {
            const int32_t size = gTomboRecog.TomboRecogSize;
            const int32_t kind = gTomboRecog.TomboRecogShape;
            // The mark size is in millimetres, like the converted margin: a 10 mm margin and size
            // 5 at a step of 0.025 give 800 units for shape 1 (10 + 2 * 5) and 600 for shape 2.
            const double add = kind == 2 ? size : kind == 1 ? 2.0 * size : 0;
            heightMargin = (g->TomboHeightMargin * kMmPerPoint + add) / GetStepSize();
            widthMargin = (g->TomboWidthMargin * kMmPerPoint + add) / GetStepSize();
        }
        const std::string text = FormatCommand(row, kind, first, second, d1, d2, heightMargin, widthMargin);
        if (!text.empty()) QVException(PlotTextOut(text, 0));
    });
}
