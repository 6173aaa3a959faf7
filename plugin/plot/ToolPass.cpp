// Passes of one path: the condition's rows before each pass, then its pieces.
// A perforated pass cuts a marked copy in dashes; a creasing pass along the
// flute switches pressure and Z segment by segment. Copies made here are
// disposed and a temporary creasing condition deleted on every way out.
#include "plot/ToolPass.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/PerfCondition.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/TomboTags.h"
#include "plot/BothSidesCut.h"
#include "plot/CutConditionCommand.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "plot/PlotCommand.h"
#include "plot/PlotPipeline.h"
#include "plot/Router.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "core/ConditionTypes.h"

#include <AIArt.h>
#include <AITag.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compared whole and case-sensitively with the condition's first-pass tool, the tool-list entry or
// g->PlotTool, so a longer name that merely contains it does not count.
constexpr const char* kCreasingTool = "CRE";

// With no tag suite loaded the answer is false, so a path then counts as neither a both-sides cut
// nor a hatching frame.
bool HasTag(AIArtHandle art, const char* tag) {
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    return tags != nullptr && tags->TestTag(art, tag) == kNoErr;
}

// When none of the three modes holds, the pass loop leaves the tool tag empty, and with that the
// V-cut, perforation and flute branches are all ruled out.
bool ConditionPerEntryOrName() {
    return IsGlobalValueLayerMediaCondition() || IsGlobalValueColorMediaCondition() ||
           IsGlobalValueNameSelectCutContionType();
}

// Goes from the condition name to its index, then to the tool name of that pass, its pen number
// and finally the tag. A null name or a pen without a tag gives an empty string, which matches
// none of the roller and V-cut lists below.
std::string PassToolTag(const char* conditionName, int32_t pass) {
    if (conditionName == nullptr) return {};
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
    char tool[256] = {};
    GetToolName(type, n, pass, tool, sizeof tool);
    const char* tag = GetToolTagName(GetPenNumber(tool));
    return tag != nullptr ? tag : "";
}

// The plain tool name instead of its tag. Unlike PassToolTag it does not test for a null name, so
// the caller has to do that first.
std::string PassToolText(const char* conditionName, int32_t pass) {
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
    char tool[256] = {};
    GetToolName(type, n, pass, tool, sizeof tool);
    return tool;
}

bool IsVCutTool(const std::string& tag) {
    return tag == "<kMediaKTWToolVCut45Text>" || tag == "<kMediaKTWToolVCutFreeText>";
}
// Kept apart from the T rollers because the flute decision differs: here the condition's flute
// switch alone decides, while a T roller also needs a pressure set for the pass.
bool IsZRoller(const std::string& tag) {
    return tag == "<kMediaKTWToolRoller16ZText>" || tag == "<kMediaKTWToolRoller26ZText>" ||
           tag == "<kMediaKTWToolRoller60ZText>" || tag == "<kMediaKTWToolRollerC6AZText>";
}
bool IsTRoller(const std::string& tag) {
    return tag == "<kMediaKTWToolRoller16T15Text>" || tag == "<kMediaKTWToolRoller26T15Text>" ||
           tag == "<kMediaKTWToolRoller60T15Text>" || tag == "<kMediaKTWToolRoller16T30Text>" ||
           tag == "<kMediaKTWToolRoller26T30Text>" || tag == "<kMediaKTWToolRoller60T30Text>" ||
           tag == "<kMediaKTWToolRollerC6AT30Text>";
}
// The rollers that rule out perforation (the C6A rollers do not).
bool IsNonPerfRoller(const std::string& tag) {
    return (IsZRoller(tag) || IsTRoller(tag)) && tag != "<kMediaKTWToolRollerC6AZText>" &&
           tag != "<kMediaKTWToolRollerC6AT30Text>";
}

// A failing write raises, so this may be called only inside a QVGuard body.
void WriteText(const std::string& text) { QVException(WritePlotData(text.data(), static_cast<int64_t>(text.size()))); }

// Hands errors back as a code rather than raising, so callers wrap it in QVException. A path
// without segments is a success with an empty vector, and each caller has to handle that case.
int32_t Segments(AIArtHandle art, std::vector<AIPathSegment>& segments, bool* closed) {
    return QVGuard([&] {
        AIBoolean c = false;
        QVException(sAIPath->GetPathClosed(art, &c));
        *closed = c;
        int32_t count = 0;
        QVException(sAIPath->GetPathSegmentCount(art, &count));
        segments.resize(static_cast<size_t>(count > 0 ? count : 0));
        if (count > 0) QVException(sAIPath->GetPathSegments(art, 0, count, segments.data()));
    });
}

// Where the next piece may go on without lifting: the first anchor of a closed
// piece, the last of an open one.
AIRealPoint PieceEnd(AIArtHandle piece) {
    // With five anchors a closed piece answers anchor 0 and an open one anchor 4. An empty piece
    // answers (0, 0).
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(piece, &closed));
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(piece, &count));
    if (count <= 0) return AIRealPoint{0, 0};
    AIPathSegment end{};
    QVException(sAIPath->GetPathSegments(piece, closed ? 0 : count - 1, 1, &end));
    return end.p;
}

ZRPOINT ToZr(const AIRealMatrix& m, const AIRealPoint& p) {
    const AIRealPoint q = MatrixXformPoint(m, p);
    return ZRPOINT{q.h, q.v};
}
// The inverse of ToZr, narrowing the coordinates back to AIReal. It raises when the point cannot
// be taken back through the matrix.
AIRealPoint FromZr(const AIRealMatrix& m, const ZRPOINT& p) {
    AIRealPoint out{};
    QVException(MatrixInvertXformPoint(m, AIRealPoint{static_cast<AIReal>(p.x), static_cast<AIReal>(p.y)}, out));
    return out;
}

// Splits the copy into dashes measured in the plotter space and keeps the
// cut (0x80) and skipped (0x40) marks in its segments.
void PerforationCutExecute(AIArtHandle copy, const AIRealMatrix& matrix, const PerfLineParams& params) {
    // The anchors and both handles go to plotter space, are split there, and come back to document
    // space, because the plotting step applies the matrix again. Without the way back the
    // transformation would count twice.
    std::vector<AIPathSegment> s;
    bool closed = false;
    QVException(Segments(copy, s, &closed));
    std::vector<ZRBEZIERPOINT> points;
    for (const AIPathSegment& seg : s) {
        ZRBEZIERPOINT p;
        p.anchor = ToZr(matrix, seg.p);
        p.in = ToZr(matrix, seg.in);
        p.out = ToZr(matrix, seg.out);
        points.push_back(p);
    }
    std::vector<uint8_t> marks;
    // The four arguments select the other overload, which works on plain points. It may change the
    // number of points, so nothing after this call may assume that points still matches s.
    QVException(PerforationCutExecute(points, closed, params, marks));
    std::vector<AIPathSegment> out;
    for (size_t i = 0; i < points.size(); ++i) {
        AIPathSegment seg{};
        seg.p = FromZr(matrix, points[i].anchor);
        seg.in = FromZr(matrix, points[i].in);
        seg.out = FromZr(matrix, points[i].out);
        // The corner field is borrowed to carry the dash mark to MakePlotDataDetailForPerf. A
        // point without a mark gets 0, which there means that the cutting state of the segment
        // before goes on.
        seg.corner = i < marks.size() ? marks[i] : 0;
        out.push_back(seg);
    }
    // The old count comes from s, not from out, since the split can leave a different number of
    // segments.
    QVException(sAIPath->DeletePathSegments(copy, 0, static_cast<int32_t>(s.size())));
    if (!out.empty()) QVException(sAIPath->InsertPathSegments(copy, 0, static_cast<int32_t>(out.size()), out.data()));
}

// The temporary condition that creases once more, deleted when it ends.
struct CreasingClone {
    // The name is kept rather than the index, and the index is looked up again at the end, so a
    // shift in the table meanwhile does no harm. The count check skips the deletion when that
    // index lies outside the table.
    int16_t type = 0;
    std::string name;
    bool made = false;
    ~CreasingClone() {
        if (!made) return;
        const int32_t n = GetIndexFromCutConditionName(type, name.c_str());
        if (n < GetCutConditionCount(type)) DeleteCondition(type, n, 0);
    }
};

}  // namespace

// The absolute value folds the angle into 0 to 90 degrees, so the direction of travel does not
// matter. With the right-bottom origin the horizontal flute takes the complement, otherwise the
// vertical one does: a 30 degree line then counts as 60, and as 30 in the other setting.
float CalculateSegmentDegreeForFlute(const AIPathSegment& a, const AIPathSegment& b) {
    double gradient = 0;
    CalculateSegmentGradient(a, b, &gradient);
    const float d = static_cast<float>(std::fabs(std::atan(gradient) * 180.0 / 3.1415927410125732));
    if (IsGlobalValueRightBottomOrigin()) return IsGlobalValueFluteDirectionH() ? 90 - d : d;
    return IsGlobalValueFluteDirectionV() ? 90 - d : d;
}

int32_t MakePlotDataDetailForPerf(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                                  uint8_t, AIRealPoint*) {
    return QVGuard([&] {
        std::vector<AIPathSegment> s;
        bool closed = false;
        QVException(Segments(art, s, &closed));
        const int16_t n = SegmentCount16(static_cast<int32_t>(s.size()));
        if (n < 2) return;
        // Only closed paths are ever walked backward, and only when the pass is not an upcut.
        const bool backward = closed && !IsUpcut(conditionName, pass);
        bool cut = false;
        uint8_t first = 1;
        int16_t current = 0;
        // A closed path has one more segment than an open one, the one back to its first anchor:
        // four anchors give four steps closed and three open.
        const int32_t steps = closed ? n : n - 1;
        for (int32_t k = 0; k < steps; ++k) {
            // Walking backward over four anchors, the first step goes from 0 to 3. That is the
            // forward segment from 3 to 0, so its mark is read at anchor 3.
            const int16_t next = backward ? PreSegmentNumber(current, n) : NextSegmentNumber(current, n);
            // The mark belongs to the segment's forward start anchor.
            const uint8_t mark = s[static_cast<size_t>(backward ? next : current)].corner;
            // The uncut mark is tested first, so a segment bearing both marks is cut. One bearing
            // neither keeps the state before it, and since cut starts false, nothing is drawn
            // until a cut mark turns up.
            if (mark & kPerfMarkUncut) cut = false;
            if (mark & kPerfMarkCut) cut = true;
            AIPathSegment pair[2] = {s[static_cast<size_t>(current)], s[static_cast<size_t>(next)]};
            // Travelling the other way, the outgoing handle becomes the incoming one. Without the
            // swap a curve would be drawn with the wrong handles.
            if (backward) {
                std::swap(pair[0].in, pair[0].out);
                std::swap(pair[1].in, pair[1].out);
            }
            // A skipped segment sets first back to 1, so the next dash starts afresh instead of
            // being joined to the one before across the gap.
            if (cut) QVException(ApproximationAndPlot(pair, matrix, &first, 4));
            else first = 1;
            current = next;
        }
    });
}

int32_t MakePlotDataDetailForFlute(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                                   uint8_t continueDown, AIRealPoint* lastPoint) {
    AIArtHandle copy = nullptr;
    // The guard turns a raised error into a return code, so control always reaches the disposal of
    // the copy below.
    const int32_t result = QVGuard([&] {
        QVException(sAIArt->DuplicateArt(art, kPlaceAbove, art, &copy));
        std::vector<AIPathSegment> s;
        bool closed = false;
        QVException(Segments(copy, s, &closed));
        const int16_t n = SegmentCount16(static_cast<int32_t>(s.size()));
        if (n == 0) return;
        short firstRow = 4;
        // The comparison is exact, with no tolerance. A second pass over the same closed piece
        // qualifies, as the piece ended on its first anchor; an open piece that ended elsewhere, a
        // V-cut pass or a pass after a lift keeps row 4.
        if (pass >= 1 && continueDown && lastPoint != nullptr && lastPoint->h == s[0].p.h && lastPoint->v == s[0].p.v &&
            !gVCutMode)
            firstRow = 6;
        int16_t limit = 0;
        QVException(GetCurrentConditionFluteAngle(conditionName, pass, &limit));
        uint8_t first = 1;
        const int32_t steps = closed ? n : n - 1;
        for (int32_t k = 0; k < steps; ++k) {
            const AIPathSegment& a = s[static_cast<size_t>(k)];
            const AIPathSegment& b = s[static_cast<size_t>((k + 1) % n)];
            // A straight line stays straight under the matrix, so this test can use document
            // points. Length and angle do change, so they are taken from the transformed anchors.
            const bool straight = IsStraightLine(AIRealBezier{a.p, a.out, b.in, b.p});
            AIPathSegment ta = a, tb = b;
            ta.p = MatrixXformPoint(*matrix, a.p);
            tb.p = MatrixXformPoint(*matrix, b.p);
            const double length = CalculateSegmentLength(ta, tb);
            const float angle = CalculateSegmentDegreeForFlute(ta, tb);
            // Mode 1 needs a straight segment longer than the minimum and within the limit, which
            // is itself included: with a limit of 30, an angle of 30 gives mode 1 and 31 gives
            // mode 2. Curves give mode 2 whatever their angle.
            gCurrentFluteMode = (length > g->Model.FluteLengthMin && straight && angle <= limit) ? 1 : 2;
            std::string condition;
            QVException(MakeCutConditionCommandForFlute(conditionName, pass, condition));
            WriteText(condition);
            const AIPathSegment pair[2] = {a, b};
            QVException(ApproximationAndPlot(pair, matrix, &first, firstRow));
            // Updated only after the segment is plotted, so while the next condition rows are made
            // the two globals differ exactly where the mode changes.
            gPreviousFluteMode = gCurrentFluteMode;
        }
    });
    if (copy != nullptr) sAIArt->DisposeArt(copy);
    return result;
}

// A turned walk is understood only by MakePlotDataDetail; the perforation and flute walkers take
// no such argument, so models using them are excluded here.
bool CanWalkPathTurned() {
    return !IsModelMiling() && !IsStateMicroJoint() && !IsModelPerforation() && !IsModelFluteDirection();
}

int32_t MakePlotDataFromPath(const AIRealMatrix* matrix, AIArtHandle art, int16_t startSegment,
                             const char* conditionName, int32_t sortIndex, bool turned) {
    // Declared outside the guard because conditionName may later point into clone.name, which
    // therefore has to outlive all the passes.
    CreasingClone clone;
    std::vector<AIArtHandle> disposeLater;
    const int32_t result = QVGuard([&] {
        gVCutMode = 0;
        AIBoolean closed = false;
        QVException(sAIPath->GetPathClosed(art, &closed));
        // This changes the path itself and comes before any copy, offset or split, so those all
        // begin at the chosen segment. Open paths keep their own start.
        if (closed && startSegment != 0) QVException(RotateStartSegment(art, startSegment));
        AIPathSegment firstSegment{};
        QVException(sAIPath->GetPathSegments(art, 0, 1, &firstSegment));
        const AIRealPoint start = firstSegment.p;
        (void)start;
        const int16_t type = GetCutConditionType();

        int32_t repeat = 1;
        const bool toolList = IsStateToolSelectedList();
        if (!toolList && conditionName != nullptr) QVException(GetConditionRepeatCount(conditionName, &repeat));
        if (IsModelRepeatCreasingTool() && g->RepeatCreasingTool) {
            if (!toolList && conditionName != nullptr) {
                if (PassToolText(conditionName, 0) == kCreasingTool) {
                    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
                    // The copy is then found directly behind the original: for a condition at
                    // index 3 the name is read at index 4.
                    QVException(CopyNodeInfo(type, n, 0, 1));
                    char name[256] = {};
                    GetCutConditionName(type, n + 1, name, sizeof name);
                    clone.type = type;
                    clone.name = name;
                    // Set before the second CopyNodeInfo, so the temporary condition is deleted
                    // even if that call or the repeat count fails.
                    clone.made = true;
                    QVException(CopyNodeInfo(type, n + 1, 0, 2));
                    // From here on the tool, perforation, flute and command lookups of every pass
                    // read the temporary condition, and the repeat count is read anew from it.
                    conditionName = clone.name.c_str();
                    QVException(GetConditionRepeatCount(conditionName, &repeat));
                }
            } else if (toolList && conditionName != nullptr) {
                // A tool-list entry has no condition rows to copy, so creasing twice is done by
                // simply running two passes.
                if (std::strcmp(conditionName, kCreasingTool) == 0) repeat = 2;
            } else if (conditionName == nullptr && IsGlobalValueCustomCutConditionType() && IsModelCustomCondition()) {
                if (std::strcmp(g->PlotTool, kCreasingTool) == 0) repeat = 2;
            }
        }

        const bool bothSides = HasTag(art, "TavoroTrevaniBothSidesCutTag");
        uint8_t continueDown = 1;
        AIRealPoint last{0, 0};
        // Split once in pass 0; every pass cuts the same pieces.
        std::vector<AIArtHandle> bothSidesPieces;
        for (int32_t p = 0; p < repeat; ++p) {
            std::vector<AIArtHandle> pieces;
            AIArtHandle perforated = nullptr;
            // Reset in each pass, since the passes of one condition can use different tools.
            gVCutMode = 0;
            const std::string toolTag = ConditionPerEntryOrName() ? PassToolTag(conditionName, p) : std::string();
            if (IsGlobalValueZRL3c() && ConditionPerEntryOrName() && IsVCutTool(toolTag)) gVCutMode = 1;
            bool perforate = false;
            PerfLineParams params;
            // Pass 0 always cuts the path itself; only later passes over a closed path use offset
            // pieces. Once a pass has cleared continueDown, it stays cleared for the rest of this
            // path.
            if (IsModelMiling() && closed && !gPlotJob.UnprocessedPreview && p > 0) {
                uint8_t lift = 0;
                QVException(CreateRepeatOffsetPath(art, matrix, GetIndexFromCutConditionName(type, conditionName), p,
                                                   pieces, &lift));
                // A new offset starts elsewhere: the bit comes up between passes from now on.
                if (lift) continueDown = 0;
            } else {
                // Cross lines of square marks are never perforated, so that they stay whole. For
                // the cut type, V-cut tools and the rollers named in IsNonPerfRoller are ruled out
                // too.
                if (IsModelPerforation() && ConditionPerEntryOrName() && conditionName != nullptr &&
                    !MatchTomboName(art, "TavoroTrevaniSquareTomboLinTag") &&
                    !(type == kKTWCutType && (IsNonPerfRoller(toolTag) || IsVCutTool(toolTag)))) {
                    uint8_t on = 0;
                    QVException(GetPerforationCut(conditionName, p, &on, &params));
                    perforate = on != 0;
                }
                if (perforate) {
                    QVException(sAIArt->DuplicateArt(art, kPlaceAbove, art, &perforated));
                    // Listed before the dashes are made, so that an error while splitting still
                    // leads to its disposal after the guard.
                    disposeLater.push_back(perforated);
                    PerforationCutExecute(perforated, *matrix, params);
                    pieces.push_back(perforated);
                } else if (bothSides) {
                    if (p == 0) QVException(BothSidesCutExecute(art, bothSidesPieces));
                    pieces = bothSidesPieces;
                } else {
                    pieces.push_back(art);
                }
            }
            // Has to come before the pass's condition rows, which are written further down.
            if (!continueDown) QVException(WriteCommand(31));

            bool flute = false;
            if (type == kKTWCutType && ConditionPerEntryOrName() && conditionName != nullptr) {
                const int32_t n = GetIndexFromCutConditionName(type, conditionName);
                uint8_t on = 0;
                float z = 0;
                int16_t press = -1, angle = 0;
                if (IsZRoller(toolTag)) {
                    GetFluteConditionItemValue(type, n, 0, 58, &on, &z, &press, &angle);
                    flute = on != 0;
                } else if (IsTRoller(toolTag)) {
                    GetFluteConditionItemValue(type, n, 0, 58, &on, &z, &press, &angle);
                    // The flute switch is read with a fixed 0, but the pressure with the pass
                    // number. A T roller with the switch at 1 and pass pressure -1 is therefore
                    // plotted as an ordinary pass, and -1 also stands if the lookup fills nothing
                    // in.
                    int16_t passPress = -1;
                    GetShortConditionItemValue(type, n, p, 2, &passPress);
                    flute = on == 1 && passPress != -1;
                }
            }
            // An ordinary pass clears both modes, so a later flute pass does not take over the
            // mode of an earlier one.
            if (!flute) gCurrentFluteMode = gPreviousFluteMode = 0;

            // Here the condition rows are written segment by segment inside the call, so none are
            // written for the pass as a whole. Perforation takes precedence over flute handling.
            if (IsModelFluteDirection() && IsStateFluteDirection() && flute && !perforate) {
                for (AIArtHandle piece : pieces) {
                    QVException(MakePlotDataDetailForFlute(piece, matrix, p, conditionName, continueDown, &last));
                    // Kept across passes as well as pieces, because the next pass compares it with
                    // its first anchor to decide whether it may go on without lifting.
                    last = PieceEnd(piece);
                }
            } else {
                std::string condition;
                QVException(MakeCutConditionCommand(conditionName, p, condition));
                WriteText(condition);
                if (IsGlobalValueG_Code())
                    QVException(WriteCommand(94, HasTag(art, "TavoroTrevaniHatchingFrameTag") ? 1 : 0));
                // The turned walk is passed on only when the piece is the original path; offset
                // and both-sides pieces are walked in their own order.
                for (AIArtHandle piece : pieces) {
                    if (perforate)
                        QVException(MakePlotDataDetailForPerf(piece, matrix, p, conditionName, continueDown, &last));
                    else
                        QVException(MakePlotDataDetail(piece, matrix, p, conditionName, continueDown, sortIndex, &last,
                                                       turned && piece == art));
                    last = PieceEnd(piece);
                }
            }
            // Taking the entry off the list goes with the disposal; otherwise the loop after the
            // guard would dispose of the same copy twice.
            if (perforated != nullptr) {
                sAIArt->DisposeArt(perforated);
                disposeLater.pop_back();
            }
        }
        // Written once after the last pass, even when the repeat count is 0 and no pass ran, but
        // not when a pass raised an error.
        QVException(WriteCommand(31));
    });
    // Empty after a normal run. An entry remains only when an error came between making a
    // perforated copy and disposing of it.
    for (AIArtHandle copy : disposeLater) sAIArt->DisposeArt(copy);
    return result;
}
