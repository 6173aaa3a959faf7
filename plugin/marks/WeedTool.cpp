// The weeding command: a frame at a margin around copies of the selection
// and horizontal and vertical lines across it, cut where they would cross
// the artwork, grouped with the artwork under the weeding tag; and its
// removal. Not for the dialog (WeedDialog.cpp) or the arithmetic (WeedGeometry.cpp).
#include "marks/WeedTool.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "toolkit/CautionDialogs.h"
#include "plot/PathOperations.h"
#include "plot/ArtPreparation.h"
#include "marks/CuttingLayer.h"
#include "plot/MarkSuites.h"
#include "toolkit/WxSuites.h"
#include "marks/PileRecognite.h"
#include "marks/SelectedObjects.h"
#include "marks/TaggedArtRemoval.h"
#include "marks/WeedDialog.h"
#include "plot/ArtSelector.h"

#include <AIBlendStyle.h>

#include <algorithm>

using namespace marks;

// Runs the weeding command on one shared state, gWeed, whose handles serve a single run. WeedTool
// clears it and calls WeedBody, which turns copies of the selection into cutting shapes and opens
// a modal dialog. While that is open, the functions outside the namespace make the frame and add,
// move or remove lines in gWeed. On acceptance ExecTrim cuts the lines and WeedFinish groups and
// tags the result. Failures are raised by Check or QVException and turned into return codes by
// QVGuard.
WeedCommandState gWeed;

namespace {

constexpr const char* kWeedTag = "TavoroTrevaniWeedTag";

enum WeedStyle {
    kWeedEditStyle = 1,
    kWeedCutterStyle = 2,
    kWeedTrimLineStyle = 3,
    kWeedFrameStyle = 4
};

AIColor Grey(double black) {
    AIColor c{};
    c.kind = kGrayColor;
    c.c.g.gray = black;
    return c;
}

// The colours are also how the results of a trim are told apart: the cutter style is cyan in fill
// and stroke, the line style only grey, and RemoveNeedlessArt deletes by that difference. Changing
// either one means changing the test there. An unlisted value falls to the edit style.
AIPathStyle GetWeedPathStyle(int style) {
    AIPathStyle s{};
    s.stroke.width = 1e-5f;
    s.stroke.miterLimit = 4;
    s.strokePaint = true;
    switch (style) {
        case kWeedCutterStyle: {
            AIColor cyan{};
            cyan.kind = kFourColor;
            cyan.c.f.cyan = 1;
            s.fillPaint = true;
            s.fill.color = s.stroke.color = cyan;
            break;
        }
        case kWeedTrimLineStyle:
            s.fillPaint = true;
            s.fill.color = Grey(1);
            s.stroke.color = Grey(0);
            break;
        case kWeedFrameStyle:
            s.fillPaint = false;
            s.fill.color.kind = kNoneColor;
            s.stroke.color = Grey(1);
            break;
        default:
            s.fillPaint = true;
            s.fill.color = Grey(0);
            s.stroke.color = Grey(1);
            break;
    }
    return s;
}

void SetWeedStyle(const std::vector<AIArtHandle>& paths, int style) {
    const AIPathStyle s = GetWeedPathStyle(style);
    const auto* blend = static_cast<const AIBlendStyleSuite*>(sAIBlendStyle);
    for (AIArtHandle p : paths) {
        Check(Styles().SetPathStyle(p, &s));
        if (blend) Check(blend->SetOpacity(p, 1.0));
    }
}

// Handles in gWeed can outlive their art, for example after a trim, so they are tested here before
// use; null counts as not valid.
bool Valid(AIArtHandle art) {
    AIBoolean valid = false;
    return art && Art().ValidArt(art, &valid) == kNoErr && valid;
}

AIArtHandle NewLine(const AIRealPoint& a, const AIRealPoint& b) {
    AIArtHandle line = nullptr;
    // Needs gWeed.baseArt: going below the lowest copy keeps the prepared shapes above the line,
    // ready to cut it.
    Check(Art().NewArt(kPathArt, kPlaceBelow, gWeed.baseArt, &line));
    const AIPathSegment s[2] = {{a, a, a, 0}, {b, b, b, 0}};
    Check(Path().InsertPathSegments(line, 0, 2, s));
    Check(Path().SetPathClosed(line, false));
    const AIPathStyle style = GetWeedPathStyle(kWeedEditStyle);
    Check(Styles().SetPathStyle(line, &style));
    return line;
}

void SetLine(AIArtHandle line, const AIRealPoint& a, const AIRealPoint& b) {
    const AIPathSegment s[2] = {{a, a, a, 0}, {b, b, b, 0}};
    Check(Path().SetPathSegments(line, 0, 2, s));
}

AIRealPoint FirstAnchor(AIArtHandle line) {
    AIPathSegment s{};
    Check(Path().GetPathSegments(line, 0, 1, &s));
    return s.p;
}

// An open path whose ends coincide exactly counts as closed too. Fewer than two segments is
// refused first, since a single point would equal itself and an empty path has no last segment to
// read.
bool ClosePathCheck(AIArtHandle path) {
    AIBoolean closed = false;
    Check(Path().GetPathClosed(path, &closed));
    if (closed) return true;
    int32_t n = 0;
    Check(Path().GetPathSegmentCount(path, &n));
    if (n < 2) return false;
    AIPathSegment first{}, last{};
    Check(Path().GetPathSegments(path, 0, 1, &first));
    Check(Path().GetPathSegments(path, n - 1, 1, &last));
    return first.p.h == last.p.h && first.p.v == last.p.v;
}

// Works on the selection, so it has to run while the prepared copies are selected. The question
// comes once, at the first stroked path, and a refusal cancels the whole command.
void LineWidthCheck() {
    std::vector<AIArtHandle> paths;
    Check(GetSelectedPathVector(paths));
    bool asked = false;
    for (AIArtHandle p : paths) {
        AIPathStyle style{};
        Check(Styles().GetPathStyle(p, &style));
        if (style.strokePaint && !asked) {
            asked = true;
            // The trapping's caution, in words of the weeding.
            if (!AskYesNo(CautionTagOf(kTrapStrokeCautionMsg), Tag2Msg("<kWeedStrokeCautionMsg>")))
                QVException(kQVUserCanceledErr);
        }
        // A closed outline cuts the lines as an area.
        if (!style.fillPaint && ClosePathCheck(p)) {
            style.fillPaint = true;
            style.fill.color = Grey(0);
            Check(Styles().SetPathStyle(p, &style));
        }
    }
}

bool InsideRect(const AIRealRect& in, const AIRealRect& out) {
    return in.left >= out.left && in.right <= out.right && in.bottom >= out.bottom && in.top <= out.top;
}

// Each pass leaves at c a shape that holds none of the later ones, equal bounds aside. What was
// not inside the larger shape cannot be inside the smaller one that replaces it, so earlier
// comparisons stay true. Shapes spanning 0 to 100, 10 to 50 and 20 to 30 come out in the reverse
// order.
void OrderContainedFirst(std::vector<AIArtHandle>& arts) {
    for (size_t c = 0; c + 1 < arts.size(); ++c)
        for (size_t k = c + 1; k < arts.size(); ++k) {
            AIRealRect bc{}, bk{};
            Check(Art().GetArtBounds(arts[c], &bc));
            Check(Art().GetArtBounds(arts[k], &bk));
            if (InsideRect(bk, bc)) std::swap(arts[c], arts[k]);
        }
}

void ClearLines() {
    for (auto* list : {&gWeed.horizontalLineArts, &gWeed.verticalLineArts}) {
        for (AIArtHandle l : *list)
            if (Valid(l)) Check(Art().DisposeArt(l));
        list->clear();
    }
}

// Fits free lines to a new frame without shifting them: the first anchor gives the fixed
// coordinate, and the ends go to the new edges. With a frame from 0 to 100 in height, a line at y
// = 40 stays there, while one at 100 is disposed of.
void AdjustLineArt(const AIRealRect& f) {
    for (bool horizontal : {true, false}) {
        auto& list = horizontal ? gWeed.horizontalLineArts : gWeed.verticalLineArts;
        std::vector<AIArtHandle> kept;
        for (AIArtHandle l : list) {
            if (!Valid(l)) continue;
            const AIRealPoint p = FirstAnchor(l);
            const double at = horizontal ? p.v : p.h;
            if (!WeedLineInside(f, horizontal, at)) {
                Check(Art().DisposeArt(l));
                continue;
            }
            if (horizontal) SetLine(l, {f.left, at}, {f.right, at});
            else SetLine(l, {at, f.top}, {at, f.bottom});
            kept.push_back(l);
        }
        list = kept;
    }
}

void SetLocked(const std::vector<AIArtHandle>& arts, bool locked) {
    for (AIArtHandle a : arts)
        if (Valid(a)) Check(Art().SetArtUserAttr(a, kArtLocked, locked ? kArtLocked : 0));
}

// Adds to the selection without clearing it, so ExecTrim depends on an empty selection beforehand.
void Select(const std::vector<AIArtHandle>& arts) {
    for (AIArtHandle a : arts)
        if (Valid(a)) Check(Art().SetArtUserAttr(a, kArtSelected, kArtSelected));
}

// Both kinds match, so a cutter is recognised whether its cyan is read back as four-colour or
// three-colour.
bool ProcessColour(const AIColor& c) { return c.kind == kFourColor || c.kind == kThreeColor; }

// After a trim: the cutting objects' pieces go, the line pieces stay.
void RemoveNeedlessArt() {
    AIArtHandle* arts = nullptr;
    int32_t count = 0;
    Check(Art().GetSelectedArt(&arts, &count));
    const std::vector<AIArtHandle> selected(arts, arts + count);
    for (AIArtHandle a : selected) {
        if (!Valid(a)) continue;
        int16_t type = 0;
        Check(Art().GetArtType(a, &type));
        AIArtHandle parent = nullptr;
        Check(Art().GetArtParent(a, &parent));
        if (type == kGroupArt && parent) {
            // Each child in turn goes directly above the group, which keeps their stacking order:
            // A, B, C inside become A, B, C above it. The emptied group can then be deleted
            // without taking line pieces along.
            for (AIArtHandle child = nullptr;;) {
                Check(Art().GetArtFirstChild(a, &child));
                if (!child) break;
                Check(Art().ReorderArt(child, kPlaceAbove, a));
            }
            Check(Art().DisposeArt(a));
            continue;
        }
        if (type != kPathArt) continue;
        AIPathStyle s{};
        Check(Styles().GetPathStyle(a, &s));
        const bool needless = (!s.fillPaint && !s.strokePaint) || (s.fillPaint && ProcessColour(s.fill.color)) ||
                              (s.strokePaint && s.stroke.color.kind == kFourColor) ||
                              s.stroke.color.kind == kThreeColor;
        if (!needless) continue;
        int16_t parentType = 0;
        if (parent) Check(Art().GetArtType(parent, &parentType));
        // A cutter piece in a compound path takes the whole compound with it; siblings still in
        // the list then fail the Valid test.
        Check(Art().DisposeArt(parentType == kCompoundPathArt ? parent : a));
    }
}

std::vector<AIArtHandle> SelectedArt() {
    std::vector<AIArtHandle> out;
    Check(GetSelectedArtVector(out));
    return out;
}

// Cuts in two passes, horizontal lines first, then vertical ones, so that the lines do not cut
// each other. A trim uses up its cutting shapes, so the second pass runs on duplicates taken
// before the first. Whatever has to sit out a pass is locked. A line from x = 0 to 100 under a
// shape from 40 to 60 leaves the pieces 0 to 40 and 60 to 100.
void ExecTrim() {
    SetLocked({gWeed.frameArt}, true);
    SetLocked(gWeed.verticalLineArts, true);
    std::vector<AIArtHandle> duplicates;
    AIArtHandle top = nullptr;
    for (AIArtHandle o : gWeed.objectArts) {
        AIArtHandle copy = nullptr;
        Check(Art().DuplicateArt(o, kPlaceAboveAll, nullptr, &copy));
        duplicates.push_back(copy);
        top = copy;
    }
    (void)top;
    SetLocked(duplicates, true);
    SetWeedStyle(gWeed.objectArts, kWeedCutterStyle);
    Select(gWeed.objectArts);
    SetWeedStyle(gWeed.horizontalLineArts, kWeedTrimLineStyle);
    Select(gWeed.horizontalLineArts);
    Check(PathTrim());
    RemoveNeedlessArt();
    // One line may have become several pieces or none, so the list is refilled from what is still
    // selected after the clean-up.
    gWeed.horizontalLineArts = SelectedArt();
    Check(DeselectAll());
    SetLocked(gWeed.horizontalLineArts, true);
    SetLocked(gWeed.verticalLineArts, false);
    SetLocked(duplicates, false);
    SetWeedStyle(duplicates, kWeedCutterStyle);
    Select(duplicates);
    SetWeedStyle(gWeed.verticalLineArts, kWeedTrimLineStyle);
    Select(gWeed.verticalLineArts);
    Check(PathTrim());
    RemoveNeedlessArt();
    gWeed.verticalLineArts = SelectedArt();
    SetLocked(gWeed.horizontalLineArts, false);
    SetLocked({gWeed.frameArt}, false);
}

// The group is placed above the first entry of originalArts, which therefore must not be empty.
// Each piece goes to the bottom in turn, so the user's art keeps its order on top, the lines
// follow and the frame is lowest.
void WeedFinish() {
    const AIPathStyle frame = GetWeedPathStyle(kWeedFrameStyle);
    Check(Styles().SetPathStyle(gWeed.frameArt, &frame));
    Check(Tags().SetTag(gWeed.frameArt, kWeedTag, "string", ""));
    AIArtHandle group = nullptr;
    Check(Art().NewArt(kGroupArt, kPlaceAbove, gWeed.originalArts.front(), &group));
    Check(Tags().SetTag(group, kWeedTag, "string", ""));
    for (AIArtHandle a : gWeed.originalArts) {
        AIArtHandle parent = nullptr;
        Check(Art().GetArtParent(a, &parent));
        bool inside = false;
        // Climbs the parents to see whether the art already came along inside an earlier entry;
        // moving it again would pull it out of its own group.
        for (AIArtHandle p = parent; p && !inside; Check(Art().GetArtParent(p, &p))) inside = p == group;
        if (!inside) Check(Art().ReorderArt(a, kPlaceInsideOnBottom, group));
    }
    for (auto* list : {&gWeed.horizontalLineArts, &gWeed.verticalLineArts})
        for (AIArtHandle l : *list) {
            Check(Tags().SetTag(l, kWeedTag, "string", ""));
            Check(Art().ReorderArt(l, kPlaceInsideOnBottom, group));
        }
    Check(Art().ReorderArt(gWeed.frameArt, kPlaceInsideOnBottom, group));
    Check(DeselectAll());
    Check(SetDeepAttr(group, kArtSelected, kArtSelected));
}

// The finished group stands on the layer of the first selected art, and
// the selection's art of other layers moves into it: the user is told
// first, unless the do-not-show-again box was ticked once.
void AskBeforeMovingLayers(const std::vector<AIArtHandle>& arts) {
    bool ask = true;
    GetBooleanPreference("WeedLayerCaution", ask);
    if (!ask || arts.empty()) return;
    AILayerHandle first = nullptr;
    Check(Art().GetLayerOfArt(arts.front(), &first));
    bool others = false;
    for (AIArtHandle a : arts) {
        AILayerHandle on = nullptr;
        Check(Art().GetLayerOfArt(a, &on));
        others = others || on != first;
    }
    if (!others) return;
    uint8_t showAgain = 1;
    const uint8_t go = Caution2OfTag("<kWeedLayerCautionMsg>", &showAgain, true);
    // Saved before the answer is acted on, so the tick holds even when the user cancels.
    if (showAgain == 0) Check(PutBooleanPreference("WeedLayerCaution", false));
    if (!go) QVException(kQVUserCanceledErr);
}

void WeedBody() {
    // Taken before the copying, because the later steps work on the selection of copies; this list
    // keeps hold of the user's own art.
    gWeed.originalArts = SelectedObjects();
    if (gWeed.originalArts.empty()) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    AskBeforeMovingLayers(gWeed.originalArts);
    AILayerHandle layer = nullptr;
    Check(Layers().GetCurrentLayer(&layer));
    Check(CopySelectedArtToLayer(layer));
    Check(ExpandArtStyle(true));
    // Repeats until a round expands nothing, since expanding can bring up further plug-in art; the
    // start value of 1 only lets the first round run.
    for (int32_t expanded = 1; expanded > 0;) Check(ExpandPluginArt(true, &expanded));
    Check(ExpandArtStyle(true));
    Check(OutlineOfText(true));
    Check(DeleteNullPath());
    Check(CheckImpossibleArt(false));
    Check(ClippingManagement(true));
    if (GetSelectedPathCount() == 0) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    LineWidthCheck();
    Check(PathMerge());
    Check(ReleaseCompound());
    Check(GetSelectedPathVector(gWeed.objectArts));
    if (gWeed.objectArts.empty()) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    // Tree order runs top-down: the last is the lowest.
    gWeed.baseArt = gWeed.objectArts.back();
    OrderContainedFirst(gWeed.objectArts);
    Check(DeselectAll());
    const int32_t answer =
        sADMDialog->Modal(g->PluginRef, "Trevani Weed Tool Dialog", 16069, 0, WeedToolDlgInitProc, nullptr, 0);
    // Only 3 leads on to the cutting. By then the frame must exist, because WeedFinish styles and
    // tags it without a test.
    if (answer != 3) QVException(kQVUserCanceledErr);
    ExecTrim();
    WeedFinish();
}

}  // namespace

int32_t GetWeedFrameBounds(AIRealRect* frame) {
    return QVGuard([&] {
        if (!Valid(gWeed.frameArt)) QVException(kQVUnknownErr);
        Check(Art().GetArtBounds(gWeed.frameArt, frame));
    });
}

// Builds on gWeed.objectBounds, so WeedBoundsOfObjects has to run first. Lines are not touched:
// MakeLineArt must follow to fit them to the new frame.
int32_t MakeFrameArt() {
    return QVGuard([&] {
        if (Valid(gWeed.frameArt)) Check(Art().DisposeArt(gWeed.frameArt));
        gWeed.frameArt = nullptr;
        const AIRealRect f = WeedFrameFor(WeedSettingsFromGlobals(), gWeed.objectBounds);
        Check(Art().NewArt(kPathArt, kPlaceAboveAll, nullptr, &gWeed.frameArt));
        const AIRealPoint p[4] = {{f.left, f.bottom}, {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}};
        AIPathSegment s[4];
        for (int i = 0; i < 4; ++i) s[i] = {p[i], p[i], p[i], 1};
        Check(Path().InsertPathSegments(gWeed.frameArt, 0, 4, s));
        Check(Path().SetPathClosed(gWeed.frameArt, true));
        const AIPathStyle style = GetWeedPathStyle(kWeedEditStyle);
        Check(Styles().SetPathStyle(gWeed.frameArt, &style));
    });
}

int32_t MakeLineArt() {
    return QVGuard([&] {
        AIRealRect f{};
        Check(GetWeedFrameBounds(&f));
        const WeedSettings s = WeedSettingsFromGlobals();
        // The free type keeps the lines that are there, including those made under another type;
        // the other types discard all lines, hand-placed ones too, and rebuild.
        if (s.type == kWeedFree) {
            AdjustLineArt(f);
            return;
        }
        ClearLines();
        const WeedLinePlaces places = WeedLinePlacesFor(s, f);
        for (double y : places.ys) gWeed.horizontalLineArts.push_back(NewLine({f.left, y}, {f.right, y}));
        for (double x : places.xs) gWeed.verticalLineArts.push_back(NewLine({x, f.top}, {x, f.bottom}));
    });
}

int32_t AddLineArt(const AIRealPoint& p, int32_t direction) {
    return QVGuard([&] {
        AIRealRect f{};
        Check(GetWeedFrameBounds(&f));
        if (!(p.h > f.left && p.h < f.right && p.v > f.bottom && p.v < f.top)) return;
        // Any direction but 0 gives a vertical line, whereas MoveLineArt takes only 1 as vertical;
        // callers have to keep to 0 and 1.
        if (direction == 0) gWeed.horizontalLineArts.push_back(NewLine({f.left, p.v}, {f.right, p.v}));
        else gWeed.verticalLineArts.push_back(NewLine({p.h, f.top}, {p.h, f.bottom}));
    });
}

int32_t MoveLineArt(AIArtHandle line, const AIRealPoint& p, int32_t direction, bool* outside) {
    return QVGuard([&] {
        if (!Valid(line)) QVException(kQVUnknownErr);
        AIRealRect f{};
        Check(GetWeedFrameBounds(&f));
        AIPathSegment s[2] = {};
        Check(Path().GetPathSegments(line, 0, 2, s));
        const bool vertical = direction == 1;
        if ((vertical ? s[0].p.h : s[0].p.v) == (vertical ? p.h : p.v)) return;
        // The direction handles move with their anchor, which keeps the line straight; the
        // coordinate along the line stays as it is.
        for (AIPathSegment& seg : s)
            for (AIRealPoint* q : {&seg.p, &seg.in, &seg.out}) (vertical ? q->h : q->v) = vertical ? p.h : p.v;
        Check(Path().SetPathSegments(line, 0, 2, s));
        if (outside) *outside = !WeedLineInside(f, !vertical, vertical ? p.h : p.v);
    });
}

int32_t RemoveLineArt(AIArtHandle line) {
    return QVGuard([&] {
        for (auto* list : {&gWeed.horizontalLineArts, &gWeed.verticalLineArts}) {
            auto it = std::find(list->begin(), list->end(), line);
            if (it == list->end()) continue;
            list->erase(it);
            if (Valid(line)) Check(Art().DisposeArt(line));
            return;
        }
        QVException(kQVUnknownErr);
    });
}

int32_t WeedBoundsOfObjects() {
    return QVGuard([&] {
        for (size_t i = 0; i < gWeed.objectArts.size(); ++i) {
            AIRealRect b{};
            Check(Art().GetArtBounds(gWeed.objectArts[i], &b));
            // The first shape sets the bounds; starting from the zeros in gWeed would stretch the
            // union to the origin. Shapes from 100 to 150 and 200 to 260 give 100 to 260, not 0 to
            // 260. Without shapes the bounds stay unchanged.
            if (i == 0) gWeed.objectBounds = b;
            else {
                gWeed.objectBounds.left = std::min(gWeed.objectBounds.left, b.left);
                gWeed.objectBounds.right = std::max(gWeed.objectBounds.right, b.right);
                gWeed.objectBounds.bottom = std::min(gWeed.objectBounds.bottom, b.bottom);
                gWeed.objectBounds.top = std::max(gWeed.objectBounds.top, b.top);
            }
        }
    });
}

int32_t WeedTool() {
    gWeed = WeedCommandState{};
    const int32_t code = QVGuard([&] { WeedBody(); });
    gWeed = WeedCommandState{};
    if (code != kQVNoErr) {
        // Cancelling is undone like an error, but without an alert.
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    return code;
}

int32_t WeedRemove() { return RemoveSelectedTaggedArt(kWeedTag, kWeedRemoveCautionMsg); }
