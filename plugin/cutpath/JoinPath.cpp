// "Join Path" and its tolerance dialog: selected open paths whose ends meet
// within the tolerance are closed, and paths sharing an end are merged, in
// the user's document as one undoable command. Not here: the menu dispatch.
#include "cutpath/JoinPath.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/Progress.h"
#include "toolkit/CautionDialogs.h"
#include "plot/ArtSelector.h"
#include "toolkit/DialogItems.h"
#include "toolkit/WxSuites.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AIUndo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define SPIN kADMSpinEditType
}  // namespace

// Items 1 and 4 are looked up by id in the dialog procs, and the modal answer is compared with 1,
// so these ids must stay as they are.
extern const DialogItemRecord sJoinPathDlg[] = {
    {1, 190, 13, 80, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 190, 43, 80, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 16, 90, 16, STATIC, 0, "<kJoinPathErrRangeText>", 0, 0},
    {4, 100, 14, 80, 18, SPIN, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef SPIN

namespace {

constexpr DialogID kJoinPathDialog = 32;
constexpr int32_t kToleranceItem = 4;
// The tolerance in points: 0.05 mm and 0.1 mm steps, 0.01 mm to 1 mm.
constexpr float kSmallStep = 0.14173229f;
constexpr float kLargeStep = 0.28346458f;
constexpr float kLowest = 0.028346457f;
constexpr float kHighest = 2.8346457f;

std::vector<AIPathSegment> Segments(AIArtHandle path) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(path, &count));
    std::vector<AIPathSegment> s(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(path, 0, count, s.data()));
    return s;
}

AIRealPoint Minus(const AIRealPoint& a, const AIRealPoint& b) { return {a.h - b.h, a.v - b.v}; }

// Walking a path the other way turns each arriving handle into the leaving one, so a reversed
// segment needs its handles swapped as well as its place in the order.
AIPathSegment Backwards(AIPathSegment s) {
    std::swap(s.in, s.out);
    return s;
}

const AIArtSetSuite& ArtSets() {
    if (sAIArtSet == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIArtSetSuite*>(sAIArtSet);
}

}  // namespace

// The offset is written even when the answer is false, and callers subtract it to carry handles
// from b over to a. With a = (0, 0) and b = (3, 4) it is (3, 4) and the distance is 5, so the
// points match from a tolerance of 5 upwards.
bool IsSamePoint(AIRealPoint* difference, const AIRealPoint& a, const AIRealPoint& b, float tolerance) {
    *difference = Minus(b, a);
    return static_cast<float>(std::hypot(difference->h, difference->v)) <= tolerance;
}

int32_t GetPathStartEnd(AIArtHandle path, AIRealPoint* start, AIRealPoint* end) {
    return QVGuard([&] {
        int32_t count = 0;
        QVException(sAIPath->GetPathSegmentCount(path, &count));
        if (count < 1) QVException(kBadParameterErr);
        AIPathSegment s{};
        QVException(sAIPath->GetPathSegments(path, 0, 1, &s));
        *start = s.p;
        QVException(sAIPath->GetPathSegments(path, count - 1, 1, &s));
        *end = s.p;
    });
}

int32_t IsEvaluationPossible(AIArtHandle path, uint8_t* possible) {
    *possible = 0;
    return QVGuard([&] {
        AIBoolean valid = false;
        // ExecuteJoinPath keeps handles of paths that a merge has already disposed of, so validity
        // is tested before anything else is asked of the path. Such a handle leaves possible at 0
        // without an error.
        QVException(sAIArt->ValidArt(path, &valid));
        if (!valid) return;
        AIBoolean closed = false;
        QVException(sAIPath->GetPathClosed(path, &closed));
        int32_t count = 0;
        QVException(sAIPath->GetPathSegmentCount(path, &count));
        *possible = !closed && count > 1 ? 1 : 0;
    });
}

int32_t CloseSameStartEndPointPath(AIArtHandle path, float tolerance, uint8_t* closed) {
    *closed = 0;
    return QVGuard([&] {
        std::vector<AIPathSegment> s = Segments(path);
        if (s.size() < 2) return;
        AIRealPoint d{};
        if (!IsSamePoint(&d, s.front().p, s.back().p, tolerance)) return;
        // The last curve's handle moves onto the start anchor, which keeps its place.
        s.front().in = Minus(s.back().in, d);
        // The start is rewritten first, then the duplicate end anchor goes, then the path is
        // closed; with 4 segments, index 3 is deleted and 3 remain. For a start at (0, 0), an end
        // at (0.1, 0) and an arriving handle at (-10, 5), the new handle is (-10.1, 5).
        QVException(sAIPath->SetPathSegments(path, 0, 1, &s.front()));
        QVException(sAIPath->DeletePathSegments(path, static_cast<int32_t>(s.size()) - 1, 1));
        QVException(sAIPath->SetPathClosed(path, true));
        *closed = 1;
    });
}

// Merges other into path when an end of each meets within the tolerance. The four pairings are
// tried in turn and the first match wins. The shared anchor of path stays put, that of other is
// dropped, and its handle moves over by the offset. Without a match neither path changes.
int32_t JoinSamePointPath(AIArtHandle path, AIArtHandle other, float tolerance) {
    return QVGuard([&] {
        std::vector<AIPathSegment> p = Segments(path);
        const std::vector<AIPathSegment> q = Segments(other);
        if (p.empty() || q.size() < 2) return;
        const size_t m = q.size();
        AIRealPoint d{};
        std::vector<AIPathSegment> added;
        bool front = false;
        if (IsSamePoint(&d, p.front().p, q.front().p, tolerance)) {
            p.front().in = Minus(q.front().out, d);
            // Stops at 1 because q[0] is the shared anchor, already present as p.front().
            for (size_t k = m - 1; k >= 1; --k) added.push_back(Backwards(q[k]));
            front = true;
        } else if (IsSamePoint(&d, p.front().p, q.back().p, tolerance)) {
            p.front().in = Minus(q.back().in, d);
            added.assign(q.begin(), q.end() - 1);
            front = true;
        } else if (IsSamePoint(&d, p.back().p, q.front().p, tolerance)) {
            p.back().out = Minus(q.front().out, d);
            added.assign(q.begin() + 1, q.end());
        } else if (IsSamePoint(&d, p.back().p, q.back().p, tolerance)) {
            p.back().out = Minus(q.back().in, d);
            // The decrement sits in the test because k is unsigned; with m = 4 it visits 2, 1 and
            // 0, leaving out the shared last anchor.
            for (size_t k = m - 1; k-- > 0;) added.push_back(Backwards(q[k]));
        } else {
            return;
        }
        std::vector<AIPathSegment> joined;
        if (front) {
            // Added segments go before the path's own when its start was met, so the order still
            // runs from one free end to the other.
            joined = added;
            joined.insert(joined.end(), p.begin(), p.end());
        } else {
            joined = p;
            joined.insert(joined.end(), added.begin(), added.end());
        }
        const int32_t old = static_cast<int32_t>(p.size());
        // The segments are replaced inside the same art object, so the handle of path stays good,
        // while other is disposed of only after its segments are in place.
        QVException(sAIPath->DeletePathSegments(path, 0, old));
        QVException(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(joined.size()), joined.data()));
        QVException(sAIArt->DisposeArt(other));
    });
}

int32_t ExecuteJoinPath() {
    AIArtSet set = nullptr;
    bool progress = false;
    const int32_t code = QVGuard([&] {
        const float tolerance = g->JoinPathErrRange;
        // Zero would join only coinciding ends, and a negative one nothing at all.
        if (!(tolerance > 0)) QVException(kBadParameterErr);
        int32_t count = 0;
        QVException(GetSelectedPath(&set, &count));
        std::vector<AIArtHandle> paths(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            QVException(ArtSets().IndexArtSet(set, static_cast<size_t>(i), &paths[static_cast<size_t>(i)]));
        OpenProgress();
        progress = true;
        SetProgressText(Tag2Msg("<kProgressTextShori>"));
        auto takesPart = [](AIArtHandle art) {
            uint8_t possible = 0;
            QVException(IsEvaluationPossible(art, &possible));
            return possible != 0;
        };
        auto closes = [&](AIArtHandle art) {
            uint8_t closed = 0;
            QVException(CloseSameStartEndPointPath(art, tolerance, &closed));
            return closed != 0;
        };
        // Each path, from last to first, is closed by itself if it can be; otherwise every other
        // path still open is offered to it. Closing comes before merging, so a path whose own ends
        // meet is not joined to a neighbour.
        for (int32_t b = count; b >= 1 && !ProgressCancel(); --b) {
            UpdateProgress(count - b + 1, count);
            AIArtHandle p = paths[static_cast<size_t>(b - 1)];
            if (!takesPart(p) || closes(p)) continue;
            for (int32_t n = count - 1; n >= 0; --n) {
                AIArtHandle q = paths[static_cast<size_t>(n)];
                if (q == p || !takesPart(q) || closes(q)) continue;
                QVException(JoinSamePointPath(p, q, tolerance));
                // A merge may bring the two free ends together; once closed, the path can take no
                // more.
                if (closes(p)) break;
            }
        }
    });
    // Cleanup stands outside the guard so that it also runs after a failure, and progress tells
    // whether the window was ever opened.
    DisposeArtSet(&set);
    if (progress) CloseProgress();
    if (code != kQVNoErr) {
        // Paths may already be joined when an error comes, so the changes are undone. A user
        // cancel that arrives as an error code is undone too, but without an alert.
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
    }
    return code;
}

ADMErr JoinPathDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kJoinPathDialog);
        if (ADMItemRef tolerance = dlgitem::Item(d, kToleranceItem)) {
            sADMItem->SetUnits(tolerance, kADMMillimeterUnits);
            sADMItem->SetSmallIncrement(tolerance, kSmallStep);
            sADMItem->SetLargeIncrement(tolerance, kLargeStep);
            sADMItem->SetMinFloatValue(tolerance, kLowest);
            sADMItem->SetMaxFloatValue(tolerance, kHighest);
            sADMItem->SetFloatValue(tolerance, g->JoinPathErrRange);
        }
        if (ADMItemRef ok = dlgitem::Item(d, 1)) sADMItem->SetNotifyProc(ok, JoinPathOKButtonNotifyProc);
    });
    if (code) ErrorAlert(code, true);
    return code;
}

void JoinPathOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const int32_t code = QVGuard([&] {
        ADMItemRef tolerance = dlgitem::Item(sADMItem->GetDialog(item), kToleranceItem);
        if (!tolerance) return;
        const float value = sADMItem->GetFloatValue(tolerance);
        // A refused value still reaches the global so that ExecuteJoinPath can reject it; JoinPath
        // then puts the earlier one back.
        g->JoinPathErrRange = value;
        // A tolerance that is not above zero is never stored; the join refuses it.
        if (value > 0) QVException(PutFloatPreference("JoinPathErrRange", value));
    });
    if (code) ErrorAlert(code, true);
}

int32_t JoinPath() {
    // Keeps the join's own result apart from the guard's, so errors that ExecuteJoinPath has
    // already shown are returned but not shown again below.
    int32_t joined = kQVNoErr;
    const int32_t code = QVGuard([&] {
        AIArtSet set = nullptr;
        int32_t count = 0;
        QVException(GetSelectedArt(&set, &count));
        DisposeArtSet(&set);
        if (count == 0) {
            Message(kPathNotSelectMsg2);
            return;
        }
        // Taken before the dialog opens, because its OK handler overwrites the global.
        const float stored = g->JoinPathErrRange;
        const int32_t answer =
            sADMDialog->Modal(g->PluginRef, "Trevani Join Path Dialog", 16075, 0, JoinPathDlgInitProc, nullptr, 0);
        if (answer != 1) return;
        // Shows its own errors.
        joined = ExecuteJoinPath();
        // A refused tolerance leaves the stored one in place.
        if (!(g->JoinPathErrRange > 0)) g->JoinPathErrRange = stored;
    });
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code != kQVNoErr ? code : joined;
}
