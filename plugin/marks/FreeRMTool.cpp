// The free registration-mark tool: each click in the document draws one
// round mark (or the one free-origin mark) on the free-mark layer, in the
// spot colours that recognition finds again; a small floating palette holds
// the tool's two options. Also the free-mark tool's share of the tool
// messages (press, release, select, deselect).
// Not for reading the marks (plot/TomboRecognition.cpp) nor for the other
// tools of the palette.
#include "marks/FreeRMTool.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/SettingPredicates.h"
#include "core/SystemText.h"
#include "toolkit/CautionDialogs.h"
#include "plot/MarkSuites.h"
#include "marks/TomboStyle.h"
#include "plot/TomboTags.h"
#include "plot/ArtSelector.h"
#include "plot/PathControl.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <AIAnnotator.h>
#include <AINotifier.h>
#include <AITool.h>

#include <string>

using namespace marks;

extern const DialogItemRecord sFreeRMDlg[] = {
    {1, 10, 10, 300, 16, kADMTextCheckBoxType, 0, "<kFreeRMOrgStaticText>", 0, 0},
    {2, 10, 30, 300, 16, kADMTextCheckBoxType, 0, "<kTomboRoundFillCheckBox>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

namespace {

constexpr DialogID kFreeRMLayout = 44;
constexpr int32_t kFreeRMResource = 16084;
constexpr int32_t kFloatingStyle = 2;  // a floating palette, not a modal dialog
constexpr int32_t kPaletteWidth = 310, kPaletteHeight = 60;
constexpr int32_t kMaxFreeMarks = 2046;
constexpr int32_t kArrowCursor = 128;

constexpr double kMarkDiameter = 28.34645669291339;  // 10 mm
constexpr double kBarHeight = Millimetres(1);
constexpr double kBarWidth = 9.921259842519685;    // 3.5 mm
constexpr double kBarRaise = 4.960629921259843;    // 1.75 mm
constexpr double kAroundSide = 34.01574803149607;  // 12 mm

// The palette lives between plug-in calls: its check boxes are clicked while
// no message runs, so it keeps the suites until it goes.
bool sHoldsSuites = false;
// Where the tool was pressed; a release elsewhere is a drag, not a click.
AIRealPoint sMouseDown{0, 0};

ADMDialogRef Palette() { return static_cast<ADMDialogRef>(g ? g->FreeRM.FreeRMPalette : nullptr); }

void ShowPalette(bool show) {
    ADMDialogRef palette = Palette();
    if (!palette || !sADMDialog) return;
    if (static_cast<bool>(sADMDialog->IsVisible(palette)) != show) sADMDialog->Show(palette, show);
}

// This Part's paint of its three pieces: marks in black, the surrounding fill
// in magenta and yellow; RGB for the engraver camera, else CMYK.
int32_t GetFillTomboStyle(AIPathStyle* style, const char* kind) {
    const bool rgb = g->Tombo.TomboShape == 4;
    const bool around = std::string(kind) == kTomboRoundTag;
    const TomboColorDefinition definition =
        around ? (rgb ? TomboColorDefinition{true, 0, 1, 1, 0} : TomboColorDefinition{false, 0, 1, 1, 0})
               : (rgb ? TomboColorDefinition{true, 0, 0, 0, 0} : kTomboBlack);
    return GetFillTomboStyleColored(style, kind, definition);
}

// What the free-mark layer already holds, counted from its own children.
struct LayerMarks {
    int32_t around = 0, free = 0;
    bool origin = false;
};

LayerMarks CountLayerMarks(AIArtHandle layerGroup) {
    LayerMarks n;
    AIArtHandle child = nullptr;
    Check(Art().GetArtFirstChild(layerGroup, &child));
    for (; child; Check(Art().GetArtSibling(child, &child))) {
        int16_t type = 0;
        Check(Art().GetArtType(child, &type));
        AIArtHandle piece = child;
        // A compound path is judged by its first member.
        if (type == kCompoundPathArt) Check(Art().GetArtFirstChild(child, &piece));
        else if (type != kPathArt) continue;
        if (!piece) continue;
        if (MatchTomboName(piece, kTomboRoundTag)) ++n.around;
        else if (MatchTomboName(piece, kFreeTomboTag)) ++n.free;
        else if (MatchTomboName(piece, kFreeOrigTomboTag)) n.origin = true;
    }
    return n;
}

// The free-mark layer, made (above all others, visible and printed) when the
// document has none, and made current. Its title is in the host's UTF-8 both
// when it is made and when it is looked for, or a Japanese document saved and
// reopened would not find its layer.
AIArtHandle FreeMarkLayerGroup() {
    const std::string title = SystemTextForHost(Tag2Msg("<kFreeRMLayerName>"));
    AILayerHandle layer = nullptr;
    if (Layers().GetLayerByTitle(title.c_str(), &layer) != kNoErr || !layer) {
        Check(Layers().InsertLayer(nullptr, kPlaceAboveAll, &layer));
        Check(Layers().SetLayerTitle(layer, title.c_str()));
        Check(Layers().SetLayerVisible(layer, true));
        Check(Layers().SetLayerPrinted(layer, true));
        Check(Layers().SetCurrentLayer(layer));
        Check(Layers().GetLayerByTitle(title.c_str(), &layer));
    }
    Check(Layers().SetCurrentLayer(layer));
    AIArtHandle group = nullptr;
    Check(Art().GetFirstArtOfLayer(layer, &group));
    return group;
}

// A shape made by the host on the current layer, moved to where it belongs.
AIArtHandle Place(AIArtHandle shape, int16_t order, AIArtHandle reference, const AIPathStyle& style) {
    Check(Art().ReorderArt(shape, order, reference));
    Check(Styles().SetPathStyle(shape, &style));
    return shape;
}

AIArtHandle NewCircle(AIRealPoint at) {
    AIArtHandle circle = nullptr;
    Check(Shapes().NewPointSizeOval(at, kMarkDiameter, kMarkDiameter, true, false, &circle));
    return circle;
}

void DrawAround(AIArtHandle group, AIRealPoint at, const AIPathStyle& style) {
    AIArtHandle square = nullptr;
    Check(Shapes().NewPointSizeRect(at, kAroundSide, kAroundSide, true, false, &square));
    Place(square, kPlaceInsideOnTop, group, style);
    Check(Art().SetArtUserAttr(square, kArtSelected, 0));
}

void DrawFreeMark(AIArtHandle group, AIRealPoint at, const AIPathStyle& style) {
    Place(NewCircle(at), kPlaceInsideOnTop, group, style);
}

// A circle with a bar cut out of it, 1.75 mm above the click point.
void DrawOriginMark(AIArtHandle group, AIRealPoint at, const AIPathStyle& style) {
    AIArtHandle compound = nullptr;
    Check(Art().NewArt(kCompoundPathArt, kPlaceInsideOnTop, group, &compound));
    AIArtHandle circle = Place(NewCircle(at), kPlaceInsideOnBottom, compound, style);
    AIArtHandle bar = nullptr;
    const AIRealPoint barCentre{at.h, static_cast<AIReal>(at.v + kBarRaise)};
    Check(Shapes().NewPointSizeRect(barCentre, kBarWidth, kBarHeight, true, false, &bar));
    // Running against the circle, the bar is a hole in it under non-zero winding.
    if (IsClockwisePath(bar) == IsClockwisePath(circle)) Check(Path().ReversePathSegments(bar));
    Place(bar, kPlaceInsideOnTop, compound, style);
}

void RedrawView() {
    if (sAIAnnotator) sAIAnnotator->InvalAnnotationRect(nullptr, nullptr);
}

void SetAnnotatorActive(bool active) {
    if (sAIAnnotator && g->Annotators[kFreeRMTool])
        sAIAnnotator->SetAnnotatorActive(static_cast<AIAnnotatorHandle>(g->Annotators[kFreeRMTool]), active);
}

}  // namespace

int32_t AddToolNotifiers(SPInterfaceMessage*) {
    if (!sAINotifier) return kSPSuiteNotFoundError;
    SPPluginRef self = static_cast<SPPluginRef>(g->PluginRef);
    AINotifierHandle started = nullptr;
    sAINotifier->AddNotifier(self, "notifierName", kAIApplicationStartedNotifier, &started);
    g->ToolAppStartedNotifier = started;
    AINotifierHandle selection = nullptr;
    return sAINotifier->AddNotifier(self, "notifierName", kAIArtSelectionChangedNotifier, &selection);
}

int32_t CreateFreeRMDialog(AINotifierMessage*) {
    // Without a display there is no palette; the tool keeps its start-up options.
    if (!g || Palette() || !IsWxWidgetsAppRunning() || !sADMDialog) return kQVNoErr;
    if (!sHoldsSuites) AcquireSuiteTable(sSPBasic);
    sHoldsSuites = true;
    ADMDialogRef palette = sADMDialog->Create(g->PluginRef, "FreeRMDialog", kFreeRMResource, kFloatingStyle,
                                              FreeRMDlgInitProc, nullptr, 0);
    if (!palette) DestroyFreeRMDialog();
    return kQVNoErr;
}

ADMErr FreeRMDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        sADMDialog->SetText(d, "FreeRMDialog");
        sADMDialog->Show(d, false);
        ADMRect layout{};
        if (sADMBasic && sADMBasic->GetPaletteLayoutBounds) sADMBasic->GetPaletteLayoutBounds(&layout);
        const ADMRect bounds{layout.left, layout.top, layout.left + kPaletteWidth, layout.top + kPaletteHeight};
        sADMDialog->SetBoundsRect(d, &bounds);
        MakeDialog(d, kFreeRMLayout);
        g->FreeRM.FreeRMPalette = d;
        sADMDialog->Move(d, 100, 50);
        dlgitem::SetChecked(d, 1, g->FreeRM.FreeRMOrigin != 0);
        dlgitem::SetChecked(d, 2, g->FreeRM.FreeRMAround != 0);
        dlgitem::SetNotify(d, 1, FreeRMOrgCheckBoxProc);
        dlgitem::SetNotify(d, 2, FreeRMAroundCheckBoxProc);
    });
    // The palette stays as far as it was built; the tool works without it.
    if (code != 0) ErrorAlert(code, false);
    return 0;
}

void FreeRMOrgCheckBoxProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    g->FreeRM.FreeRMOrigin = sADMItem->GetBooleanValue(item) ? 1 : 0;
    sADMDialog->Invalidate(sADMItem->GetDialog(item));
}

void FreeRMAroundCheckBoxProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    g->FreeRM.FreeRMAround = sADMItem->GetBooleanValue(item) ? 1 : 0;
    sADMDialog->Invalidate(sADMItem->GetDialog(item));
}

void DestroyFreeRMDialog() {
    if (ADMDialogRef palette = Palette(); palette && sADMDialog) sADMDialog->Destroy(palette);
    if (g) g->FreeRM.FreeRMPalette = nullptr;
    if (sHoldsSuites) {
        sHoldsSuites = false;
        ReleaseSuiteTable(sSPBasic);
    }
}

int32_t GoToolNotifier(AIToolMessage*) {
    if (IsModelFreeTombo()) ShowPalette(true);
    else ErrorAlert(kQVFunctionNotSupportErr, false);
    return 0;
}

int32_t CreateFreeRMPath(AIToolMessage* message) {
    if (!IsModelFreeTombo()) {
        ErrorAlert(kQVFunctionNotSupportErr, false);
        ShowPalette(false);
        if (sAITool) sAITool->SetSelectedToolByName(kSelectTool);
        return 0;
    }
    bool originPlaced = false;
    const int32_t code = QVGuard([&] {
        AIArtHandle group = FreeMarkLayerGroup();
        const LayerMarks n = CountLayerMarks(group);
        if (n.free > kMaxFreeMarks) return Caution3(kNoMoreFreeRMMsg);
        Check(DeselectAll());
        AIPathStyle around{}, free{}, origin{};
        Check(GetFillTomboStyle(&around, kTomboRoundTag));
        Check(GetFillTomboStyle(&free, kFreeTomboTag));
        Check(GetFillTomboStyle(&origin, kFreeOrigTomboTag));
        const bool origins = g->FreeRM.FreeRMOrigin != 0;
        if (origins && n.origin) return Caution3(kFreeRMOrigExistErrMsg);
        // Either every mark on the layer has its surrounding fill or none has.
        const bool marks = n.free > 0 || n.origin;
        if ((g->FreeRM.FreeRMAround && marks && n.around == 0) || (!g->FreeRM.FreeRMAround && marks && n.around > 0))
            return Caution3(kChangeAroundCheckErrMsg);
        const AIRealPoint at = message->cursor;
        if (g->FreeRM.FreeRMAround) DrawAround(group, at, around);
        if (origins) DrawOriginMark(group, at, origin);
        else DrawFreeMark(group, at, free);
        originPlaced = origins;
    });
    if (code != 0) {
        // A mark half drawn is no mark: the click's changes go, and the user is told.
        if (sAIUndo) static_cast<const AIUndoSuite*>(sAIUndo)->UndoChanges();
        ErrorAlert(code, false);
    } else if (originPlaced) {
        // The layer holds its one origin mark: the next clicks place free marks.
        g->FreeRM.FreeRMOrigin = 0;
        if (ADMDialogRef palette = Palette()) dlgitem::SetChecked(palette, 1, false);
    }
    return 0;
}

SPErr FreeRMToolMouseDown(AIToolMessage* message) {
    sMouseDown = message->cursor;
    return kNoErr;
}

SPErr FreeRMToolMouseUp(AIToolMessage* message) {
    if (message->cursor.h != sMouseDown.h || message->cursor.v != sMouseDown.v) return kNoErr;
    return CreateFreeRMPath(message);
}

SPErr FreeRMToolSelect(AIToolMessage* message) {
    const int32_t code = DeselectAll();
    if (code != 0) return code;
    SetAnnotatorActive(true);
    GoToolNotifier(message);
    RedrawView();
    return kNoErr;
}

SPErr FreeRMToolDeselect(AIToolMessage*) {
    SetAnnotatorActive(false);
    ShowPalette(false);
    const int32_t code = DeselectAll();
    if (sADMBasic && sADMBasic->SetPlatformCursor) sADMBasic->SetPlatformCursor(g->PluginRef, kArrowCursor);
    RedrawView();
    return code;
}
