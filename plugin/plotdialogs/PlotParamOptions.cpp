// The options section of the plot parameter dialog: sorting, head move,
// sheet feed, auto cut, optimisation, vacuum, milling, long-X division,
// creasing, cut-range check, edge detection, flute direction and ink level.
#include "plotdialogs/PlotParamDialog.h"

#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/HqsCommand.h"
#include "core/SettingPredicates.h"
#include "marks/MarkSearchDialogs.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstdio>
#include <cstring>

using namespace ppdlg;

namespace {

// A milling model whose conditions are not given per colour or layer sorts all together.
bool MillingWithoutList() { return IsModelMiling() && !IsStateMediaSelectedList(); }

// Sets up one micro joint spin box, or does nothing when the dialog lacks the item. Item 58 holds
// a count, so it gets no decimals; 61 and 64 get one. With steps on, the arrows move by 0.1 and
// the large step by 1, which suits the narrow 0.1 to 10 range of item 64.
void SetupJointSpin(ADMDialogRef d, int32_t id, float minimum, float maximum, float value, bool steps) {
    ADMItemRef item = Item(d, id);
    if (!item) return;
    sADMItem->SetUnits(item, kADMNoUnits);
    sADMItem->SetPrecision(item, id == 58 ? 0 : 1);
    if (steps) {
        sADMItem->SetSmallIncrement(item, 0.1f);
        sADMItem->SetLargeIncrement(item, 1);
    }
    sADMItem->SetMinFloatValue(item, minimum);
    sADMItem->SetMaxFloatValue(item, maximum);
    sADMItem->SetFloatValue(item, value);
}

// Asks IsStateHeadMove afresh on each call, which is why the auto cut and long-X boxes call this
// after storing their own flags. Button 45 also needs head move itself switched on.
void HeadMoveEnabling(ADMDialogRef d) {
    Enable(d, 44, IsStateHeadMove());
    Enable(d, 45, IsStateHeadMove() && g->HeadMove);
}

// Leaves out the rectangle-cut test that SetupPlotOptions makes. That holds because the callers
// are boxes 38 and 41, which are themselves disabled in a rectangle cut. A new caller would have
// to make that test.
void OptimiseEnabling(ADMDialogRef d) {
    Enable(d, 49, !IsChangeCutStartMode());
    Enable(d, 51, !IsChangeCutStartMode());
}

// Runs an option dialog with the status polling paused.
template <typename F>
void RunPaused(ADMItemRef item, F run) {
    PauseToggleStatusTimerProc(item);
    run();
    ResumeToggleStatusTimerProc(item);
}

}  // namespace

// Works in three passes: the model decides what is shown, the settings in g give the values, and
// the current state decides what is enabled. The caution icons come after all of these because
// their rule reads the enabled state of the boxes.
void SetupPlotOptions(ADMDialogRef d) {
    for (int32_t id : {38, 39, 40, 41}) Show(d, id, IsModelSort());
    Show(d, 46, IsModelSheetFeed());
    Show(d, 47, IsModelAutoCut());
    Show(d, 48, IsModelAutoCut());
    Show(d, 49, IsModelOptimizeStart());
    Show(d, 51, IsModelOptimizeCutDirect());
    // A milling model offers reversing through box 67 instead, so 53 and 67 are never shown
    // together. They write different settings, ReverseInOutSide and ReverseOffset.
    Show(d, 53, IsModelReverseInOutSide() && !IsModelMiling());
    Show(d, 54, IsModelBeforeVacuumOn());
    Show(d, 55, IsModelAfterVacuumOff());
    for (int32_t id : {71, 72, 73}) Show(d, id, IsModelCoating());
    Show(d, 91, IsModelCutRangeCheck());
    Show(d, 92, IsModelCutRangeCheck());
    Show(d, 67, IsModelMiling() && IsModelReverseInOutSide());
    Show(d, 68, IsModelMiling());
    for (int32_t id = 56; id <= 66; ++id) Show(d, id, IsModelMiling());
    Show(d, 44, IsModelHeadMove());
    Show(d, 45, IsModelHeadMove());
    Show(d, 75, IsModelLongXDivisionCut());
    Show(d, 76, IsModelLongXDivisionCut());
    Show(d, 77, IsModelRepeatCreasingTool());
    // The caution icons show only when their rule says so.
    for (int32_t id : {42, 50, 52}) Show(d, id, false);

    const Globals& b = *g;
    // Pairs each check box with its setting. Hidden boxes get their values too, so a box's value
    // does not depend on the model. A new check box needs an entry here, a Show above, an id in
    // RegisterPlotOptionProcs and a case in PlotOptionsNotifyProc.
    const std::pair<int32_t, bool> boxes[] = {
        {38, b.SortFlg},           {41, b.ChangeCutStart},     {46, b.SheetFeed},
        {47, b.AutoCut},           {44, b.HeadMove},           {49, b.OptimizeStart},
        {51, b.OptimizeCutDirect}, {53, b.ReverseInOutSide},   {54, b.BeforeVacuumOn},
        {55, b.AfterVacuumOff},    {67, b.ReverseOffset},      {68, b.OffsetJointLength},
        {56, b.MicroJoint},        {66, b.MicroJointSuspend},  {73, b.PreviewMisalignmentCorrect},
        {75, b.LongXDivisionCut},  {77, b.RepeatCreasingTool}, {91, b.CutRangeCheckFlag}};
    for (const auto& [id, on] : boxes) SetValue(d, id, on);
    // The setting holds a tag, not the words on screen, so it goes through Tag2Msg here and back
    // through Msg2Tag when the user picks another entry.
    PopupInit(d, 92, Tag2Msg(g->CutRangeCheckType), 195, true);
    SetupJointSpin(d, 58, 1, 10, static_cast<float>(b.MicroJointNumber), false);
    SetupJointSpin(d, 61, 0.5f, 500, b.MicroJointLength, false);
    SetupJointSpin(d, 64, 0.1f, 10, b.MicroJointHeight, true);
    // Edge detection is offered only with ZRL3c output and without tombo marks; its setup button
    // 220 also waits for box 221.
    const bool edge = IsGlobalValueZRL3c() && !IsGlobalValueTombo();
    Show(d, 221, edge);
    Show(d, 220, edge);
    SetValue(d, 221, b.EdgeDetFlag);
    Enable(d, 220, b.EdgeDetFlag);
    for (int32_t id : {93, 94, 95}) Show(d, id, IsModelFluteDirection());
    Enable(d, 94, b.FluteDirectionSetting);
    Enable(d, 95, b.FluteDirectionSetting);
    SetValue(d, 93, b.FluteDirectionSetting);
    SetValue(d, 94, IsGlobalValueFluteDirectionV());
    SetValue(d, 95, IsGlobalValueFluteDirectionH());
    if (ADMItemRef v = Item(d, 94)) {
        sADMItem->SetSelectedPictureID(v, 609);
        sADMItem->SetDisabledPictureID(v, 611);
        sADMItem->SetTipString(v, Tag2Msg("<kPPFluteDirectionVText>"));
    }
    if (ADMItemRef h = Item(d, 95)) {
        sADMItem->SetSelectedPictureID(h, 610);
        sADMItem->SetDisabledPictureID(h, 612);
        sADMItem->SetTipString(h, Tag2Msg("<kPPFluteDirectionHText>"));
    }
    // Must come before the two radio buttons are set. Otherwise a stored sort type of 1 could
    // leave button 40 selected although it is disabled further down for such a model.
    if (MillingWithoutList()) g->SortType = 0;
    SetValue(d, 39, IsGlobalValueAllSortType());
    SetValue(d, 40, IsGlobalValueEachSortType());
    // The second sort choice is named after what the list currently shows: colours, layers or,
    // failing both, tiles.
    if (ADMItemRef each = Item(d, 40))
        sADMItem->SetText(each, LayoutText(IsGlobalValueColorList()   ? "<kPPEachColorSortRadio>"
                                           : IsGlobalValueLayerList() ? "<kPPEachLayerSortRadio>"
                                                                      : "<kPPEachTileSortRadio>"));
    Enable(d, 46, IsStateSheetFeed());
    Enable(d, 47, IsStateAutoCut());
    Enable(d, 48, IsStateAutoCut() && b.AutoCut);
    HeadMoveEnabling(d);
    Enable(d, 75, IsStateLongXDivisionCut());
    Enable(d, 76, IsStateLongXDivisionCut() && b.LongXDivisionCut);
    // A rectangle cut overrides the sort, optimise and reverse settings: their boxes are disabled
    // whatever the stored flags say, and the flags keep their values. With sorting on and no
    // rectangle cut, 39 and 41 are enabled, while 40 also needs a model and list that allow
    // sorting each by itself.
    const bool rect = IsStateTomboRectCut();
    Enable(d, 49, !rect && !IsChangeCutStartMode());
    Enable(d, 51, !rect && !IsChangeCutStartMode());
    Enable(d, 53, !rect);
    Enable(d, 38, !rect);
    Enable(d, 39, !rect && b.SortFlg);
    Enable(d, 41, !rect && b.SortFlg);
    Enable(d, 40, !rect && b.SortFlg && !MillingWithoutList());
    // Starts at 57, not 56: box 56 is the switch for the group and must stay usable, or micro
    // joints could not be turned on again.
    for (int32_t id = 57; id <= 66; ++id) Enable(d, id, b.MicroJoint);
    // Has to follow the enabling above, since an icon shows only while its box is enabled.
    UpdateCautionIcon(d);
    if (IsModelCoating()) ReadInkLevel(d);
}

// Each id in the first list needs a case in PlotOptionsNotifyProc; one without a case would end in
// that switch's default and raise kQVUnknownErr. Buttons and spin boxes are in the list as well as
// check boxes.
void RegisterPlotOptionProcs(ADMDialogRef d) {
    for (int32_t id : {38, 39, 40, 41, 44, 45, 46, 47, 48, 49, 51, 53, 54, 55, 56,  58,
                       61, 64, 66, 67, 68, 73, 75, 76, 77, 91, 92, 93, 94, 95, 220, 221})
        SetNotify(d, id, PlotOptionsNotifyProc);
    SetNotify(d, 50, OptimizeStartCautionCautionNotifyProc);
    SetNotify(d, 52, OptimizeCutDirectCautionCautionNotifyProc);
    SetNotify(d, 42, ChangeCutStartCautionCautionNotifyProc);
    // The icons react to clicks, so they get a cursor of their own, taken from the plug-in's
    // resources.
    for (int32_t id : {50, 52, 42})
        if (ADMItemRef icon = Item(d, id)) sADMItem->SetCursorID(icon, g->PluginRef, 130);
}

// One handler for all option controls. The default handling runs first, then changes not made by
// the user are dropped. What is left goes straight into g, and the controls that depend on the new
// value are brought into line. A flag must be stored before any enabling call, because the state
// predicates are asked again there.
void PlotOptionsNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Read for whichever control sent the notification, but used only by the check box cases;
    // radios, spin boxes, popups and buttons ignore it.
    const bool on = sADMItem->GetBooleanValue(item);
    Globals& b = *g;
    switch (sADMItem->GetID(item)) {
        case 38:
            b.SortFlg = on;
            Enable(d, 39, on);
            Enable(d, 41, on);
            // Same rule as in SetupPlotOptions: sorting each by itself also stays closed for a
            // milling model without a condition list.
            Enable(d, 40, on && !MillingWithoutList());
            OptimiseEnabling(d);
            UpdateCautionIcon(d);
            break;
        // The two sort radios are kept exclusive by hand: each case stores its own type and clears
        // the other button.
        case 39:
            b.SortType = 0;
            SetValue(d, 40, false);
            break;
        case 40:
            b.SortType = 1;
            SetValue(d, 39, false);
            break;
        case 41:
            b.ChangeCutStart = on;
            // Changing the cut start and optimising start or direction exclude each other, so 49
            // and 51 are enabled again or disabled before the icons are worked out from them.
            OptimiseEnabling(d);
            UpdateCautionIcon(d);
            break;
        case 44:
            b.HeadMove = on;
            HeadMoveEnabling(d);
            break;
        case 45: RunPaused(item, [] { RunHeadMoveDialog(); }); break;
        case 46: b.SheetFeed = on; break;
        case 47:
            b.AutoCut = on;
            Enable(d, 48, IsStateAutoCut() && b.AutoCut);
            HeadMoveEnabling(d);
            break;
        case 48: RunPaused(item, [] { RunAutoCutSetupDialog(g->Unit); }); break;
        case 49:
            b.OptimizeStart = on;
            UpdateCautionIcon(d);
            break;
        case 51:
            b.OptimizeCutDirect = on;
            UpdateCautionIcon(d);
            break;
        case 53: b.ReverseInOutSide = on; break;
        case 54: b.BeforeVacuumOn = on; break;
        case 55: b.AfterVacuumOff = on; break;
        case 56:
            b.MicroJoint = on;
            for (int32_t id = 57; id <= 66; ++id) Enable(d, id, on);
            break;
        case 58: b.MicroJointNumber = sADMItem->GetIntValue(item); break;
        case 61: b.MicroJointLength = sADMItem->GetFloatValue(item); break;
        case 64: b.MicroJointHeight = sADMItem->GetFloatValue(item); break;
        case 66: b.MicroJointSuspend = on; break;
        case 67: b.ReverseOffset = on; break;
        case 68: b.OffsetJointLength = on; break;
        case 73: b.PreviewMisalignmentCorrect = on; break;
        // Long-X division reaches beyond its own button: head move and item 6 both have their
        // state asked again once the flag is stored.
        case 75:
            b.LongXDivisionCut = on;
            Enable(d, 76, IsStateLongXDivisionCut() && b.LongXDivisionCut);
            HeadMoveEnabling(d);
            Enable(d, 6, IsStateIDCut());
            break;
        case 76: RunPaused(item, [] { RunLongXDivisionCutSetupDialog(g->Unit); }); break;
        case 77: b.RepeatCreasingTool = on; break;
        case 91:
            b.CutRangeCheckFlag = on;
            DisplayCutRangeCheck(d);
            break;
        // The popup gives the translated text. It is turned back into its tag, so the stored
        // choice does not depend on the interface language. The copy is bounded by the field and
        // ends with a zero.
        case 92: {
            const std::string text = ActiveText(item);
            std::snprintf(b.CutRangeCheckType, sizeof b.CutRangeCheckType, "%s",
                          Msg2Tag("[PLOT_PARAMS_DIALOG]", text.c_str()));
            break;
        }
        case 93:
            b.FluteDirectionSetting = on;
            Enable(d, 94, on);
            Enable(d, 95, on);
            break;
        case 94:
        case 95:
            // Item 94 stores 0 and item 95 stores 1. Both buttons are then set from the predicates
            // rather than from the click, so the pair shows what the settings say.
            b.FluteDirectionType = sADMItem->GetID(item) == 94 ? 0 : 1;
            SetValue(d, 94, IsGlobalValueFluteDirectionV());
            SetValue(d, 95, IsGlobalValueFluteDirectionH());
            break;
        case 220: RunPaused(item, [] { RunEdgeDetectDialog(); }); break;
        case 221:
            b.EdgeDetFlag = on;
            Enable(d, 220, on);
            // Edge detection decides which check types are on offer, so the popup must be rebuilt
            // when it is switched.
            DisplayCutRangeCheck(d);
            break;
        default: ErrorAlert(kQVUnknownErr, true); break;
    }
}

// Shows each icon only while its option is offered, chosen and enabled. Icons 50 and 52 need the
// cut start mode off and 42 needs it on, so 42 never appears with either of them. Call this after
// the Enable calls for 41, 49 and 51; an earlier call would work from their old state. A missing
// box counts as disabled.
void UpdateCautionIcon(ADMDialogRef d) {
    auto enabled = [&](int32_t id) {
        ADMItemRef item = Item(d, id);
        return item && sADMItem->IsEnabled(item);
    };
    const bool changeStart = IsChangeCutStartMode();
    Show(d, 50, IsModelOptimizeStart() && g->OptimizeStart && !changeStart && enabled(49));
    Show(d, 52, IsModelOptimizeCutDirect() && g->OptimizeCutDirect && !changeStart && enabled(51));
    Show(d, 42, IsModelSort() && changeStart && enabled(41));
}

// Brings box 91 and popup 92 into line with the settings. When the state rules the check out, both
// are disabled but the stored flag and type are kept. With the flag off, only the popup is
// disabled and its contents stay.
void DisplayCutRangeCheck(ADMDialogRef d) {
    if (!IsStateCutRangeCheck()) {
        Enable(d, 91, false);
        Enable(d, 92, false);
        return;
    }
    Enable(d, 91, true);
    Enable(d, 92, g->CutRangeCheckFlag);
    if (!g->CutRangeCheckFlag) return;
    if (IsGlobalValueZRL3c() && g->EdgeDetFlag) {
        // With edge detection on, the 4-point type replaces the user's earlier choice in the
        // settings, not just on screen. Switching edge detection off brings back the other menu,
        // but the stored type stays 4-point until another is picked.
        std::snprintf(g->CutRangeCheckType, sizeof g->CutRangeCheckType, "%s", "<kPPCutRangeCheckType4ptText>");
        PopupInit(d, 92, Tag2Msg(g->CutRangeCheckType), 196, true);
    } else {
        PopupInit(d, 92, Tag2Msg(g->CutRangeCheckType), 195, true);
    }
}

// A result other than 0 leaves the item's present text alone. Both numbers are rounded to whole
// ones: a level of 63.4 and an amount of 139.6 give "63% (140cc)".
void ReadInkLevel(ADMDialogRef d) {
    float level = 0, amount = 0;
    if (ReadInkLevelProc(&level, &amount) != 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%% (%.0fcc)", level, amount);
    if (ADMItemRef item = Item(d, 72)) sADMItem->SetText(item, text);
}

// The caution icon works as a button: a user's click opens the message explaining it. The next two
// procs do the same for their icons.
void OptimizeStartCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChanged(notifier)) Caution3(kOptimizeStartCautionMsg);
}
void OptimizeCutDirectCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChanged(notifier)) Caution3(kOptimizeCutDirectCautionMsg);
}
void ChangeCutStartCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChanged(notifier)) Caution3(kChangeCutStartCautionMsg);
}
