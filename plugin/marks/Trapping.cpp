// The Trapping command: selected colour artwork cut from stacked sheets gets
// every colour enlarged by the trap size where a colour stacked above it
// borders it, so that no gap shows once the sheets are applied. The colours'
// order comes from the trapping dialog; the result is one new group, the top
// colour on top. Everything the command does is one undo step; a failure
// takes it all back. Not here: the dialog (TrappingDialog.cpp).
#include "marks/Trapping.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/Progress.h"
#include "toolkit/CautionDialogs.h"
#include "plot/PathOperations.h"
#include "plot/ArtPreparation.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "plot/DocumentColorModel.h"
#include "core/SystemText.h"

#include <AIArt.h>
#include <AIArtKinds.h>
#include <AIArtSet.h>
#include <AIDocument.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>
#include <AIUndo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tag holds a shape's index in the traps list as decimal text. The trap effect and the unite
// may hand back other art handles, so a shape is found again by this index, and selected art
// without a tag counts as newly made. The tags come off before the result is grouped.
constexpr const char* kTrapTag = "TavoroTrevaniTrapTag";
constexpr int16_t kUniteKind = 0;

// This and the two accessors below throw when the host did not supply the suite, so callers use
// the reference without a null test.
const AIArtSuite& Art() {
    if (!sAIArt) QVException(kSPSuiteNotFoundError);
    return *sAIArt;
}
const AIPathStyleSuite& Styles() {
    if (!sAIPathStyle) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
}
const AITagSuite& Tags() {
    if (!sAITag) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AITagSuite*>(sAITag);
}

int16_t TypeOf(AIArtHandle art) {
    int16_t type = kUnknownArt;
    QVException(Art().GetArtType(art, &type));
    return type;
}

// A null handle or a failed host call gives false and no error, because a handle that died in the
// trap effect or the unite is an expected case here.
bool IsValid(AIArtHandle art) {
    AIBoolean valid = false;
    return art && Art().ValidArt(art, &valid) == kNoErr && valid;
}

AIArtHandle FirstChild(AIArtHandle art) {
    AIArtHandle c = nullptr;
    QVException(Art().GetArtFirstChild(art, &c));
    return c;
}

void Select(AIArtHandle art, bool on) { QVException(SetDeepAttr(art, kArtSelected, on ? kArtSelected : 0)); }

// The fixed styles the shapes wear while the host's trap effect runs.
AIPathStyle FixedStyle(bool yellow) {
    AIPathStyle s{};
    s.fillPaint = true;
    s.strokePaint = false;
    // Yellow is the light colour and full grey the dark one. Trapping by the usual rule spreads
    // the lighter colour into the darker, so the shapes in yellow are the ones that grow; the real
    // fills would let their own lightness decide the direction.
    if (yellow) {
        s.fill.color.kind = kFourColor;
        s.fill.color.c.f.yellow = 1;
    } else {
        s.fill.color.kind = kGrayColor;
        s.fill.color.c.g.gray = 1;
    }
    s.stroke.color.kind = kNoneColor;
    return s;
}

// The undo of everything the command changed, and the lists freed, however it ends.
struct TrapCommand {
    std::vector<TrapEntry> traps;
    // Closes the progress on every way out, also when the body throws. The undo itself is issued
    // by Trapping once it sees a non-zero code.
    ~TrapCommand() { CloseProgress(); }
};

}  // namespace

int32_t GetPathStyle(AIArtHandle art, AIPathStyle* style) {
    return QVGuard([&] {
        AIArtHandle from = art;
        if (TypeOf(art) == kCompoundPathArt) from = FirstChild(art);
        // A compound path without members has no style to read, which is reported as a bad
        // parameter.
        if (!from) QVException(kBadParameterErr);
        QVException(Styles().GetPathStyle(from, style));
    });
}

int32_t SetPathStyle(AIArtHandle art, const AIPathStyle* style) {
    return QVGuard([&] {
        if (TypeOf(art) != kCompoundPathArt) {
            QVException(Styles().SetPathStyle(art, style));
            return;
        }
        for (AIArtHandle c = FirstChild(art); c;) {
            QVException(Styles().SetPathStyle(c, style));
            QVException(Art().GetArtSibling(c, &c));
        }
    });
}

int32_t StrokeCheck() {
    return QVGuard([&] {
        std::vector<AIArtHandle> paths;
        QVException(GetSelectedPathVector(paths));
        for (AIArtHandle p : paths) {
            AIPathStyle s{};
            QVException(Styles().GetPathStyle(p, &s));
            if (!s.strokePaint) continue;
            if (!Caution(kTrapStrokeCautionMsg)) QVException(kQVUserCanceledErr);
            return;
        }
    });
}

int32_t GetSelectedPathArt(std::vector<AIArtHandle>& list) {
    return QVGuard([&] {
        list.clear();
        std::vector<AIArtHandle> arts;
        QVException(GetSelectedArtVector(arts));
        // The host lists top-down; the last match comes first.
        for (auto it = arts.rbegin(); it != arts.rend(); ++it) {
            const int16_t type = TypeOf(*it);
            if (type != kPathArt && type != kCompoundPathArt) continue;
            AIArtHandle parent = nullptr;
            QVException(Art().GetArtParent(*it, &parent));
            // A member is handled through its compound path. Listed on its own it would be styled,
            // tagged and moved apart from the shape it belongs to.
            if (type == kPathArt && parent && TypeOf(parent) == kCompoundPathArt) continue;
            list.push_back(*it);
        }
    });
}

int32_t ChangeColorOrder(std::vector<AIArtHandle>& list, std::vector<TrapEntry>& traps) {
    return QVGuard([&] {
        std::vector<TrapColor> colors;
        std::vector<AIPathStyle> styles(list.size());
        // Backwards for two reasons: erasing entry k does not shift those still to come, and the
        // list runs bottom up, so the colours are met, and shown in the dialog, from the top of
        // the stack down. Both vectors are erased in step, so that k means the same shape in each.
        for (size_t k = list.size(); k-- > 0;) {
            AIArtHandle art = list[k];
            QVException(GetPathStyle(art, &styles[k]));
            if (!styles[k].fillPaint) {
                QVException(Art().DisposeArt(art));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if (TypeOf(art) == kPathArt) {
                AIBoolean closed = false;
                QVException(sAIPath->GetPathClosed(art, &closed));
                // An open path only leaves the list and stays in the document, unlike the unfilled
                // shape above, which is deleted.
                if (!closed) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                    styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(k));
                    continue;
                }
            }
            bool known = false;
            for (const TrapColor& c : colors) known = known || IsEqualColor(c.color, styles[k].fill.color);
            if (known) continue;
            TrapColor c{};
            c.color = styles[k].fill.color;
            ColorTableFormat titled{};
            titled.fillPaint = true;
            titled.fill = c.color;
            MakeColorTitle(titled);
            CopySystemText(c.title, titled.fillTitle);
            colors.push_back(c);
        }
        // One colour has no border with another. The message has told the user already, so the
        // cancel code ends the command without a second alert.
        if (colors.size() < 2) {
            Message(kTrapNoDataMsg);
            QVException(kQVUserCanceledErr);
        }
        // The dialog waits for the user: no progress stays up behind it.
        CloseProgress();
        QVException(RunTrappingDialog(colors));
        const int64_t n = static_cast<int64_t>(colors.size());
        traps.clear();
        // The colours run from the top but ranks count from the bottom, hence n - 1 - p. With red,
        // blue and green from the top, n is 3: green at p = 2 gets rank 0, blue rank 1 and red
        // rank 2. Starting at the last colour also lists the entries in rising rank.
        for (int64_t p = n - 1; p >= 0; --p)
            for (size_t k = 0; k < list.size(); ++k)
                if (IsEqualColor(styles[k].fill.color, colors[static_cast<size_t>(p)].color))
                    traps.push_back(TrapEntry{TypeOf(list[k]), list[k], styles[k], n - 1 - p});
    });
}

namespace {

void Tag(AIArtHandle art, size_t index) {
    // The result is ignored, since a shape tagged for the first time has nothing to remove.
    Tags().RemoveTag(art, kTrapTag);
    QVException(Tags().SetTag(art, kTrapTag, "string", std::to_string(index).c_str()));
}

bool TagIndex(AIArtHandle art, size_t& index) {
    char value[32] = {};
    if (Tags().GetTag(art, kTrapTag, value, sizeof value) != kNoErr) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(value, &end, 10);
    // Text without a leading number is no index. The range is not checked here; the caller
    // compares the index with the size of its list.
    if (end == value) return false;
    index = v;
    return true;
}

std::vector<AIArtHandle> SelectedShapes() {
    std::vector<AIArtHandle> list;
    QVException(GetSelectedPathArt(list));
    return list;
}

// Shapes without a fill are deleted by the trapping: the user is told
// first, unless the do-not-show-again box was ticked once.
void AskBeforeDeletingUnfilled(const std::vector<AIArtHandle>& shapes) {
    bool ask = true;
    GetBooleanPreference("TrapUnfilledCaution", ask);
    if (!ask) return;
    bool unfilled = false;
    for (AIArtHandle art : shapes) {
        AIPathStyle style{};
        QVException(GetPathStyle(art, &style));
        unfilled = unfilled || !style.fillPaint;
    }
    if (!unfilled) return;
    uint8_t showAgain = 1;
    const uint8_t go = Caution2OfTag("<kTrapUnfilledCautionMsg>", &showAgain, true);
    // Stored before the answer is looked at, so the ticked box counts even when the user then
    // refuses.
    if (showAgain == 0) QVException(PutBooleanPreference("TrapUnfilledCaution", false));
    if (!go) QVException(kQVUserCanceledErr);
}

// Works in three stages: the selection is reduced to plain shapes, each rank goes through the trap
// effect from the bottom up, and the real styles are put back as the shapes are gathered in the
// result group. Any failure throws out to Trapping, which takes the changes back.
void TrappingBody(TrapCommand& cmd) {
    QVException(ExpandArtStyle(true));
    // Repeats until a pass expands nothing, so that plug-in art inside other plug-in art is
    // reached; the starting 1 only lets the first pass run. Art styles are expanded again
    // afterwards for whatever this brings out.
    for (int32_t expanded = 1; expanded > 0;) QVException(ExpandPluginArt(true, &expanded));
    QVException(ExpandArtStyle(true));
    QVException(OutlineOfText(true));
    QVException(CheckImpossibleArt(false));
    QVException(StrokeCheck());
    QVException(ClippingManagement(true));
    std::vector<AIArtHandle> shapes = SelectedShapes();
    if (shapes.size() < 2) {
        Message(kTrapNoDataMsg);
        QVException(kQVUserCanceledErr);
    }
    AskBeforeDeletingUnfilled(shapes);
    AIArtHandle result = nullptr;
    // Made before the merge, while the handle of the bottom shape still comes from a fresh list.
    // The shapes are read again after the merge.
    QVException(Art().NewArt(kGroupArt, kPlaceAbove, shapes.front(), &result));
    OpenProgress();
    SetProgressText(Tag2Msg("<kTrapProgressMsg1>"));
    QVException(PathMerge());
    shapes = SelectedShapes();
    QVException(ChangeColorOrder(shapes, cmd.traps));
    std::vector<TrapEntry>& traps = cmd.traps;
    int64_t colours = 0;
    for (size_t i = 0; i < traps.size(); ++i) {
        // Ranks start at 0, so the highest rank plus one is the number of passes: ranks 0, 1 and 2
        // give 3.
        colours = std::max(colours, traps[i].order + 1);
        const AIPathStyle grey = FixedStyle(false);
        QVException(SetPathStyle(traps[i].art, &grey));
        Tag(traps[i].art, i);
    }
    // One pass for each rank. Lower ranks are finished and stay unselected, rank cur turns yellow
    // and the ranks above are still grey. With three colours, pass 0 traps the bottom colour
    // against both others, pass 1 the middle against the top, and pass 2 has only the top colour
    // selected.
    for (int64_t cur = 0; cur < colours; ++cur) {
        QVException(DeselectAll());
        AIPathStyle colourStyle{};
        for (const TrapEntry& t : traps) {
            if (t.order < 0 || !IsValid(t.art)) continue;
            if (t.order == cur) {
                const AIPathStyle yellow = FixedStyle(true);
                QVException(SetPathStyle(t.art, &yellow));
                // The style saved before the recolouring. Shapes of one rank have equal fills, so
                // the last one met supplies the style for the united shapes.
                colourStyle = t.style;
            }
            if (t.order >= cur) Select(t.art, true);
        }
        SetProgressText(Tag2Msg("<kTrapProgressMsg2>"));
        QVException(PathTrap());
        // The shapes are known by their tags; what else is selected is the effect's traps.
        std::vector<AIArtHandle> selected = SelectedShapes();
        std::vector<AIArtHandle> made;
        for (AIArtHandle a : selected) {
            size_t index = 0;
            if (TagIndex(a, index) && index < traps.size()) {
                // The entry takes the handle the shape has now. Deselecting the tagged shapes
                // leaves only the newly made traps selected.
                traps[index].art = a;
                Select(a, false);
            } else {
                made.push_back(a);
            }
        }
        // The rank's own shapes join the new traps in the selection, so that the unite merges each
        // shape with its enlargement.
        for (const TrapEntry& t : traps)
            if (t.order == cur && IsValid(t.art)) Select(t.art, true);
        const int32_t united = PlayPathfinder(kUniteKind);
        QVException(united);
        // A unite stopped by Cancel left the traps apart: nothing after it may keep them.
        if (ProgressCancel()) QVException(kQVUserCanceledErr);
        // An entry whose art the unite consumed gets rank -1 and is passed over from here on. Art
        // that survived is deselected, so that what stays selected is the unite's result.
        for (TrapEntry& t : traps) {
            if (t.order != cur) continue;
            if (!IsValid(t.art)) {
                t.art = nullptr;
                t.order = -1;
            } else {
                Select(t.art, false);
            }
        }
        // The united shapes leave the group the unite made them in, which goes.
        std::vector<AIArtHandle> holders;
        for (AIArtHandle a : SelectedShapes()) {
            AIArtHandle parent = nullptr;
            QVException(Art().GetArtParent(a, &parent));
            if (parent && TypeOf(parent) == kGroupArt && parent != result) {
                QVException(Art().ReorderArt(a, kPlaceAbove, parent));
                if (std::find(holders.begin(), holders.end(), parent) == holders.end()) holders.push_back(parent);
            }
            // Appended behind the rank's surviving shapes, so the united ones go above them in the
            // final grouping. The list may reallocate here, so no reference into it can be held
            // across this line.
            traps.push_back(TrapEntry{TypeOf(a), a, colourStyle, cur});
            Tag(a, traps.size() - 1);
        }
        // Only a group emptied by the moves is deleted; one that still holds other art stays.
        for (AIArtHandle h : holders)
            if (IsValid(h) && FirstChild(h) == nullptr) QVException(Art().DisposeArt(h));
    }
    for (TrapEntry& t : traps) {
        if (t.order < 0 || !IsValid(t.art)) continue;
        Tags().RemoveTag(t.art, kTrapTag);
        QVException(SetPathStyle(t.art, &t.style));
    }
    // Each shape goes on top of those already in the group, so rising rank puts rank 0 at the
    // bottom and the top colour last.
    for (int64_t cur = 0; cur < colours; ++cur)
        for (const TrapEntry& t : traps) {
            if (t.order != cur) continue;
            // By now every entry with a rank must have live art. Code 30 tells a lost shape from a
            // lost result group, which gives 40.
            if (!IsValid(t.art)) QVException(30);
            if (!IsValid(result)) QVException(40);
            QVException(Art().ReorderArt(t.art, kPlaceInsideOnTop, result));
        }
    CloseProgress();
    QVException(RenewalSelectState());
}

}  // namespace

int32_t Trapping() {
    TrapCommand cmd;
    const int32_t code = QVGuard([&] {
        // The colour model switch lives only inside this lambda, so it has ended before the undo
        // below runs.
        const DocumentColorModelSwitch cmyk(kDocCMYKColor);
        TrappingBody(cmd);
    });
    if (code != 0) {
        CloseProgress();
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
        // A cancel is undone like a failure but raises no alert.
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
    }
    return code;
}
