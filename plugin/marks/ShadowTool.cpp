// The shadow command: the selection's outline, united, copied below a copy
// of the artwork and moved, sheared, scaled or grown into one filled shadow
// of the chosen colour; and its removal by tag. Not for the dialog (see
// ShadowDialog.cpp) or for the arithmetic (ShadowGeometry.cpp).
#include "marks/ShadowTool.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Progress.h"
#include "toolkit/CautionDialogs.h"
#include "plot/PathOperations.h"
#include "plot/ArtPreparation.h"
#include "plot/MarkSuites.h"
#include "marks/PileRecognite.h"
#include "marks/SelectedObjects.h"
#include "marks/ShadowDialog.h"
#include "marks/TaggedArtRemoval.h"
#include "plot/ArtSelector.h"
#include "plot/Matrix.h"
#include "toolkit/ADMSuites.h"
#include "toolkit/WxSuites.h"

#include <AIBlendStyle.h>
#include <AIColorConversion.h>
#include <AIDocument.h>

#include <cstring>

using namespace marks;

// Turns the selection into one filled shadow beneath copies of the artwork, as a command that
// either finishes or is undone. Shadow resets the shared state in gShadow and runs ShadowBody,
// which sets the copies aside, reduces the originals to a united outline and has BuildShadowGroups
// derive the shadow and side-face groups before the modal dialog opens. MoveShadow brings these
// groups to the current settings; Finish merges what the chosen kind needs and tags it for
// ShadowRemove. The outline, unite and merge steps act on the host's selection, so the selection
// must be exact before each of them.
ShadowCommandState gShadow;

namespace {

// Written by SetShadowTags and looked up by ShadowRemove; art already tagged in a document is no
// longer found if this string changes.
constexpr const char* kShadowTag = "TavoroTrevaniShadowTag";
constexpr int16_t kCMYKDocument = 2;
constexpr int16_t kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2, kButtCap = 0;

int16_t Type(AIArtHandle art) {
    int16_t type = 0;
    Check(Art().GetArtType(art, &type));
    return type;
}

// Every path inside `root`, depth first.
std::vector<AIArtHandle> PathsIn(AIArtHandle root) {
    // The list is complete before it is returned, so callers can restyle paths or add art while
    // they go through it. The root itself is listed when it is a path.
    std::vector<AIArtHandle> out;
    for (AIArtHandle a = root; a; Check(NextArtInGroup(root, a, &a)))
        if (Type(a) == kPathArt) out.push_back(a);
    return out;
}

// Climbs the parents starting from the art itself, so art counts as inside itself. A null group
// never matches, because the loop ends at null before comparing; AnyPathIn relies on this when
// nothing is excepted.
bool Inside(AIArtHandle art, AIArtHandle group) {
    for (AIArtHandle p = art; p;) {
        if (p == group) return true;
        Check(Art().GetArtParent(p, &p));
    }
    return false;
}

void DeselectLayerGroup() {
    AIArtHandle* arts = nullptr;
    int32_t count = 0;
    Check(Art().GetSelectedArt(&arts, &count));
    const std::vector<AIArtHandle> selected(arts, arts + count);
    for (AIArtHandle a : selected) {
        AIArtHandle parent = nullptr;
        Check(Art().GetArtParent(a, &parent));
        // Art without a parent is a layer's own group, not an object of the selection.
        if (!parent) Check(Art().SetArtUserAttr(a, kArtSelected, 0));
    }
}

// A new group directly above the first selected art, holding the selection.
AIArtHandle MoveSelectArtInsideGroup() {
    const std::vector<AIArtHandle> arts = SelectedObjects();
    if (arts.empty()) QVException(kQVUnknownErr);
    AIArtHandle group = nullptr;
    Check(Art().NewArt(kGroupArt, kPlaceAbove, arts.front(), &group));
    // A member whose group has already been moved is skipped, since moving it as well would pull
    // it out of that group. Adding at the bottom keeps the order of the list.
    for (AIArtHandle a : arts)
        if (!Inside(a, group)) Check(Art().ReorderArt(a, kPlaceInsideOnBottom, group));
    return group;
}

// The copies that stay as the artwork; members of a copied group are not copied again.
void CopyVectorArtsAbove(const std::vector<AIArtHandle>& items) {
    gShadow.originalArts.clear();
    AIArtHandle last = nullptr;
    for (AIArtHandle a : items) {
        // Only the last copied item is compared, so a group has to be followed directly by its
        // members in the list.
        if (last && Inside(a, last)) continue;
        AIArtHandle copy = nullptr;
        // Each copy goes directly above the first item, hence below the copies made before it:
        // items A, B, C give A', B', C', A, B, C from front to back.
        Check(Art().DuplicateArt(a, kPlaceAbove, items.front(), &copy));
        Check(SetDeepAttr(copy, kArtSelected, 0));
        gShadow.originalArts.push_back(copy);
        last = a;
    }
}

void DeselectCopies() { Check(SetVectorArtAttr(gShadow.originalArts, kArtSelected, 0)); }

// Needs both the object and the shadow group: patches are built from the first, and their group is
// placed directly above the second.
void CreatePers() {
    Check(Art().NewArt(kGroupArt, kPlaceAbove, gShadow.shadowGroupArt, &gShadow.persGroupArt));
    for (AIArtHandle path : PathsIn(gShadow.objectGroupArt)) {
        int32_t n = 0;
        Check(Path().GetPathSegmentCount(path, &n));
        if (n < 1) continue;
        std::vector<AIPathSegment> s(n);
        Check(Path().GetPathSegments(path, 0, n, s.data()));
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        for (int32_t i = 0; i < n; ++i) {
            // The index wraps round, so the last point is joined to the first: with n = 4, i = 3
            // pairs points 3 and 0. An open path gets this closing side too.
            const AIPathSegment &a = s[i], &b = s[(i + 1) % n];
            for (const SidePatch& p : SidePatchesOf(AIRealBezier{a.p, a.out, b.in, b.p})) {
                AIArtHandle patch = nullptr;
                Check(Art().NewArt(kPathArt, kPlaceInsideOnTop, gShadow.persGroupArt, &patch));
                Check(Styles().SetPathStyle(patch, &style));
                Check(Path().InsertPathSegments(patch, 0, 4, p.data()));
                Check(Path().SetPathClosed(patch, true));
            }
        }
    }
}

// The matrix is a step from the patches' present position, so each step may be applied only once.
// A patch without the four points CreatePers gave it raises kQVUnknownErr.
void MovePers(const AIRealMatrix& m) {
    for (AIArtHandle patch : PathsIn(gShadow.persGroupArt)) {
        int32_t n = 0;
        Check(Path().GetPathSegmentCount(patch, &n));
        if (n != 4) QVException(kQVUnknownErr);
        SidePatch p{};
        Check(Path().GetPathSegments(patch, 0, 4, p.data()));
        MoveSidePatch(p, m);
        Check(Path().SetPathSegments(patch, 0, 4, p.data()));
    }
}

AIColor ShadowColor() {
    int16_t model = 0;
    // Without the document suite the model stays 0 and the colour is made as RGB.
    if (sAIDocument && sAIDocument->GetDocumentColorModel) Check(sAIDocument->GetDocumentColorModel(&model));
    // The 16-bit channels are scaled to 0 to 1: 65535 gives 1.0 and 13107 gives 0.2.
    const AIReal rgb[3] = {g->ShadowColor.red / 65535.0, g->ShadowColor.green / 65535.0, g->ShadowColor.blue / 65535.0};
    const auto& convert = Suite<AIColorConversionSuite>(sAIColorConversion);
    AIColor c{};
    AIBoolean inGamut = true;
    if (model == kCMYKDocument) {
        AIReal cmyk[4] = {};
        Check(convert.ConvertSampleColor(kAIRGBColorSpace, rgb, kAICMYKColorSpace, cmyk, &inGamut));
        c.kind = kFourColor;
        c.c.f.cyan = cmyk[0], c.c.f.magenta = cmyk[1], c.c.f.yellow = cmyk[2], c.c.f.black = cmyk[3];
    } else {
        AIReal out[3] = {};
        Check(convert.ConvertSampleColor(kAIRGBColorSpace, rgb, kAIRGBColorSpace, out, &inGamut));
        c.kind = kThreeColor;
        c.c.rgb.red = out[0], c.c.rgb.green = out[1], c.c.rgb.blue = out[2];
    }
    gShadow.inGamut = inGamut;
    return c;
}

// Reads the style first so that settings other than the fill and the stroke switch survive.
// Turning the stroke off also removes what Edge drew for earlier settings.
void SetShadowColor(AIArtHandle group, const AIColor& color) {
    const auto* blend = static_cast<const AIBlendStyleSuite*>(sAIBlendStyle);
    for (AIArtHandle path : PathsIn(group)) {
        if (blend) Check(blend->SetOpacity(path, 1.0));
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        style.fillPaint = true;
        style.fill.color = color;
        style.strokePaint = false;
        Check(Styles().SetPathStyle(path, &style));
    }
}

int16_t JoinOf(const char* tag) {
    if (std::strcmp(tag, "<kMiterJoinType>") == 0) return kMiterJoin;
    if (std::strcmp(tag, "<kRoundJoinType>") == 0) return kRoundJoin;
    // Any other tag counts as a bevel join.
    return kBevelJoin;
}

// A stroke twice the distance wide: its outline reaches the distance beyond the path.
void Edge(AIArtHandle group) {
    for (AIArtHandle path : PathsIn(group)) {
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        style.strokePaint = true;
        style.stroke.color = style.fill.color;
        style.stroke.overprint = style.fill.overprint;
        // A stroke lies half on each side of the path: for an offset of 3 the width is 6, of which
        // 3 fall outside and the rest over the fill of the same colour.
        style.stroke.width = 2 * g->ShadowEdgeOffset;
        style.stroke.dash.length = 0;
        style.stroke.cap = kButtCap;
        style.stroke.join = JoinOf(g->ShadowEdgeJoin);
        style.stroke.miterLimit = g->ShadowEdgeMiterLimit;
        Check(Styles().SetPathStyle(path, &style));
    }
}

void SetShadowTags() {
    AIArtHandle* arts = nullptr;
    int32_t count = 0;
    Check(Art().GetSelectedArt(&arts, &count));
    const std::vector<AIArtHandle> selected(arts, arts + count);
    for (AIArtHandle a : selected) {
        AIArtHandle parent = nullptr;
        Check(Art().GetArtParent(a, &parent));
        // Layer groups have no parent and stay untagged; a tag there would make the layer's group
        // itself a target of ShadowRemove.
        if (parent) Check(Tags().SetTag(a, kShadowTag, "string", ""));
    }
    Check(Tags().SetTag(gShadow.topGroupArt, kShadowTag, "string", ""));
}

bool AnyPathIn(AIArtHandle root, AIArtHandle except) {
    for (AIArtHandle a = root; a; Check(NextArtInGroup(root, a, &a)))
        if (Type(a) == kPathArt && !Inside(a, except)) return true;
    return false;
}

void Finish() {
    const bool faces = HasSideFaces(g->ShadowFunction);
    // The host's merge of the side faces takes long: it shows its steps under
    // this text, and its Cancel ends the command.
    SetProgressText(Tag2Msg("<kShadowProgressMsg>"));
    if (faces) {
        Check(SetDeepAttr(gShadow.objectGroupArt, kArtSelected, kArtSelected));
    } else {
        // Without side faces the moved copy alone is the shadow, so the outline and the patches
        // must not remain in the result.
        Check(Art().DisposeArt(gShadow.persGroupArt));
        Check(Art().DisposeArt(gShadow.objectGroupArt));
        gShadow.persGroupArt = gShadow.objectGroupArt = nullptr;
    }
    Check(SetDeepAttr(gShadow.shadowGroupArt, kArtSelected, kArtSelected));
    // The side faces sit out PathOutline and are selected again only for PathMerge.
    if (faces) Check(SetDeepAttr(gShadow.persGroupArt, kArtSelected, 0));
    DeselectCopies();
    Check(PathOutline());
    if (faces) Check(SetDeepAttr(gShadow.persGroupArt, kArtSelected, kArtSelected));
    Check(PathMerge());
    CloseProgress();
    DeselectCopies();
    Check(DeleteNullPath());
    // A shadow that merged into nothing is no shadow.
    if (GetSelectedPathCount() == 0) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    // The tags go to whatever is selected, so this must run while just the merged shadow is
    // selected. The artwork copies stay untagged and so survive ShadowRemove.
    SetShadowTags();
    Check(DeselectAll());
    Check(SetDeepAttr(gShadow.topGroupArt, kArtSelected, kArtSelected));
}

void ShadowBody() {
    DeselectLayerGroup();
    const std::vector<AIArtHandle> items = SelectedObjects();
    if (items.empty()) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    gShadow.topGroupArt = MoveSelectArtInsideGroup();
    // The copies are taken before anything is expanded, so they keep the artwork as it was; the
    // originals are used up for the outline.
    CopyVectorArtsAbove(items);
    Check(ExpandArtStyle(true));
    // Starts at 1 so that the first pass runs, then repeats until a pass reports that nothing was
    // expanded.
    for (int32_t expanded = 1; expanded > 0;) Check(ExpandPluginArt(true, &expanded));
    Check(ExpandArtStyle(true));
    Check(OutlineOfText(true));
    Check(DeleteNullPath());
    Check(CheckImpossibleArt(false));
    Check(ClippingManagement(true));
    DeselectCopies();
    if (GetSelectedPathCount() == 0) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    Check(PathOutline());
    DeselectCopies();
    Check(PathUnite());
    DeselectCopies();
    // The group takes in everything selected, which is why the copies are deselected just before;
    // otherwise they would become part of the outline.
    Check(BuildShadowGroups(MoveSelectArtInsideGroup()));
    Check(DeselectAll());
    if (!AnyPathIn(gShadow.objectGroupArt, nullptr)) {
        Message(kPathNotSelectMsg);
        QVException(kQVUserCanceledErr);
    }
    const int32_t answer =
        sADMDialog->Modal(g->PluginRef, "Trevani Shadow Dialog", 16070, 0, ShadowDlgInitProc, nullptr, 0);
    // Only the answer 3 goes on to Finish. Any other counts as a cancel, and Shadow then undoes
    // the groups already built and moved.
    if (answer != 3) QVException(kQVUserCanceledErr);
    Finish();
}

}  // namespace

int32_t BuildShadowGroups(AIArtHandle objectGroup) {
    return QVGuard([&] {
        gShadow.objectGroupArt = objectGroup;
        Check(Art().DuplicateArt(objectGroup, kPlaceBelow, objectGroup, &gShadow.shadowGroupArt));
        CreatePers();
    });
}

int32_t MoveShadow() {
    return QVGuard([&] {
        // The art already stands at shadowMatrix, so it is moved by the inverse of that combined
        // with the new matrix: from a shift of 10 to one of 25 the step is 15. Both matrices are
        // settled before any art changes, so a kind that cannot be made leaves the shadow as it
        // was.
        AIRealMatrix delta{};
        if (MatrixInvert(gShadow.shadowMatrix, delta) != 0) QVException(kQVUnknownErr);
        const ShadowSettings s = ShadowSettingsFromGlobals();
        AIRealMatrix next{};
        if (!ShadowMatrixFor(s, gShadow.originalBounds, next)) QVException(kQVUnknownErr);
        const AIColor color = ShadowColor();
        SetShadowColor(gShadow.objectGroupArt, color);
        SetShadowColor(gShadow.shadowGroupArt, color);
        if (HasSideFaces(s.kind)) SetShadowColor(gShadow.persGroupArt, color);
        AIRealMatrix step{};
        MatrixConcat(delta, next, step);
        Check(Transforms().TransformArt(gShadow.shadowGroupArt, &step, 1.0, kTransformObjects));
        // The patches move for every kind, even those that do not use them, so they still fit when
        // the user switches to a kind with side faces.
        MovePers(step);
        // Recorded only after both groups have moved, as the next call takes its step from here.
        gShadow.shadowMatrix = next;
        gShadow.shadowFrame = ShadowFrameFor(s, gShadow.originalBounds, next);
        // Must follow SetShadowColor, which switches strokes off and sets the fill colour that
        // Edge copies.
        if (s.kind == kEdgeOffsetShadow) Edge(gShadow.shadowGroupArt);
    });
}

int32_t Shadow() {
    gShadow = ShadowCommandState{};
    const int32_t code = QVGuard([&] { ShadowBody(); });
    // Dropped before the undo below, which can remove the copies these handles refer to.
    gShadow.originalArts.clear();
    if (code != kQVNoErr) {
        // An error inside Finish can leave the progress display open.
        CloseProgress();
        if (code != kQVUserCanceledErr) ErrorAlert(code, true);
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
    }
    return code;
}

int32_t ShadowRemove() { return RemoveSelectedTaggedArt(kShadowTag, kShadowRemoveCautionMsg); }
