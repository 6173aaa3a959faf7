// The plot dialog's three tab strips (option pages, separation kinds, view
// pages) and the tiling page's mode button, tile marks and build order.
// Entering the tiling page starts tile setup; leaving it ends it.
#include "plotdialogs/SeparationList.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/ArtView.h"
#include "plotdialogs/DrawProcs.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "marks/TileSplit.h"
#include "marks/TilingPage.h"
#include "plot/ArtControl.h"
#include "plotdialogs/TomboSection.h"
#include "toolkit/WxSuites.h"

namespace {

// The narrow mask goes to the three tab strips, whose trackers act on a press only; the separation
// list's rows get the wide one. Both are set in SetSeparationListProcs.
constexpr ADMActionMask kLeftButtonDown = 4, kEveryEvent = 0xFFFFFFFFu;

// A scale of zero or less counts as 1, so a size multiplied by it never shrinks to nothing.
double Scale() { return g->LayoutScale > 0 ? g->LayoutScale : 1.0; }

// Like the helpers below, this looks the item up afresh and does nothing when the dialog lacks it,
// so loops may run over whole id ranges.
void Show(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Show(item, on);
}
void Enable(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Enable(item, on);
}
// Runs the item's own notify proc as if the user had changed it. The code here relies on this for
// follow-up work after setting a value.
void Notify(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}
void Redraw(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Invalidate(item);
}
void ShowCode(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, false);
}

// The copies in force when tile setup began, and the separation kind in
// force when the tiles were made, for this opening of the dialog.
struct TabStatics {
    // One instance serves the dialog, and SetSeparationListProcs resets it to these defaults at
    // setup.
    int32_t copiesAcross = 1, copiesDown = 1;
    // Written just before tiles are made and read back when they are cancelled, so the list
    // returns to the kind the user came from.
    uint8_t separation = 0;
    bool tileListLayout = false;  // items 65 to 76 stand 30 points lower
} sTabs;

// The clicked tab of a strip: a press in the strip's height only.
int32_t TabClicked(ADMTrackerRef tracker, const int32_t* edges, int32_t count) {
    if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return -1;
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    // The height limit follows the dialog's scale: at scale 2 a press at v 30 counts and one at v
    // 31 gives -1.
    if (p.v > 15 * Scale()) return -1;
    return TabAt(edges, count, p.h);
}

// Reads sizes that must already be up to date, so callers run CalcObjectSize first. The scales are
// percentages: 200 shows twice the unscaled width in item 29.
void RefreshTotals() {
    SetValue(PlotDlgItem(29), g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth);
    SetValue(PlotDlgItem(31), g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight);
    SetValue(PlotDlgItem(58), gPlotDlg.ObjectWidth);
    SetValue(PlotDlgItem(60), gPlotDlg.ObjectHeight);
}

void SetCopies(int32_t across, int32_t down) {
    if (ADMItemRef a = PlotDlgItem(42)) sADMItem->SetIntValue(a, across);
    Notify(42);
    if (ADMItemRef d = PlotDlgItem(44)) sADMItem->SetIntValue(d, down);
    Notify(44);
}

// The shift is relative, so two calls with the same dy add up. DisplayTileMode therefore calls it
// only when the layout really changes.
void MoveLayoutRow(int32_t dy) {
    for (int32_t id = 65; id <= 76; ++id) {
        ADMItemRef item = PlotDlgItem(id);
        if (!item) continue;
        ADMRect b{};
        sADMItem->GetBoundsRect(item, &b);
        b.top += dy;
        b.bottom += dy;
        sADMItem->SetBoundsRect(item, &b);
    }
}

}  // namespace

// The array needs count + 1 edges, and a tab includes its left edge but not its right. With edges
// 0, 50, 120, x = 50 gives tab 1 and x = 120 gives -1.
int32_t TabAt(const int32_t* edges, int32_t count, int32_t x) {
    for (int32_t i = 0; i < count; ++i)
        if (x >= edges[i] && x < edges[i + 1]) return i;
    return -1;
}

// Stores the page on the press; OptionTabNotifyProc later shows it. Outside normal and tile setup
// mode the page can't be changed, so finished tiles must be cancelled before leaving the tiling
// page.
ADMBoolean OptionTabTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    bool chosen = false;
    if (IsGlobalValueNormalMode() || IsGlobalValueTileSetupMode()) {
        const int32_t tab = TabClicked(tracker, gArtView.OptionTabEdges, IsModelTombo() ? 3 : 2);
        if (tab >= 0) {
            g->PlotDlgTab = static_cast<int16_t>(tab);
            chosen = true;
        }
    }
    sADMItem->DefaultTrack(item, tracker);
    return chosen;
}

// Acts only when page and mode disagree. PlotMode runs from 0 to 2 on entering the page, to 3 once
// TilMakeButtonNotifyProc has made tiles, back to 2 when they are cancelled, and to 0 on leaving.
void ChangeNormalAndTileSetupMode() {
    if (g->PlotDlgTab == 1 && IsGlobalValueNormalMode()) {
        g->PlotMode = 2;
        // Must be saved before SetCopies puts 1 by 1 into the copy items; the other branch
        // restores these counts.
        sTabs.copiesAcross = gPlotDlg.WidthCopyCount;
        sTabs.copiesDown = gPlotDlg.HeightCopyCount;
        SetCopies(1, 1);
        const float w = gPlotDlg.NothingToPlot ? g->CanNotReadSheetWidth : gPlotDlg.ObjectWidth;
        const float h = gPlotDlg.NothingToPlot ? g->CanNotReadSheetHeight : gPlotDlg.ObjectHeight;
        // The proposed tile is two thirds of the object each way: a width of 900 gives 600. The
        // sheet size stands in when there is nothing to plot.
        g->TileAllWidth = w / 3 * 2;
        g->TileAllHeight = h / 3 * 2;
        if (ADMItemRef i = PlotDlgItem(94)) sADMItem->SetFloatValue(i, g->TileAllWidth);
        if (ADMItemRef i = PlotDlgItem(96)) sADMItem->SetFloatValue(i, g->TileAllHeight);
        if (ADMItemRef i = PlotDlgItem(91)) sADMItem->SetBooleanValue(i, true);
        if (ADMItemRef i = PlotDlgItem(92)) sADMItem->SetBooleanValue(i, false);
        // Sent last, so that TileSizeRadioNotifyProc finds both size fields and both radios
        // already filled.
        Notify(91);
    } else if (g->PlotDlgTab != 1 && IsGlobalValueTileSetupMode()) {
        g->PlotMode = 0;
        SetCopies(sTabs.copiesAcross, sTabs.copiesDown);
        Notify(197);
    }
}

void OptionTabBehavior(ADMItemRef) {
    // Comes first because the visibility rules below ask for tile setup mode, which this call may
    // switch on or off.
    ChangeNormalAndTileSetupMode();
    const int16_t page = g->PlotDlgTab;
    for (int32_t id = 65; id <= 83; ++id) Show(id, page == 0);
    for (int32_t id = 85; id <= 89; ++id) Show(id, page == 0);
    if (page == 0) MarkCautionCheck();
    else Show(84, false);
    const bool tiling = page == 1, setup = IsGlobalValueTileSetupMode();
    for (int32_t id : {91, 92, 93, 94, 95, 96, 97, 101, 102}) Show(id, tiling && setup);
    for (int32_t id : {90, 98, 99, 100, 103}) Show(id, tiling);
    // Hidden on each page change; DisplayTileMode shows these items once tiles have been made.
    for (int32_t id = 104; id <= 107; ++id) Show(id, false);
    // Tile setup works with single copies, so the copy items are locked while the tiling page is
    // open.
    for (int32_t id : {42, 44, 47, 49}) Enable(id, !tiling);
    // The layout page's dividers cross the mark page's lines.
    for (int32_t id : {179, 180}) Show(id, page != 2);
    if (page == 2) {
        DisplayTombo();
    } else {
        for (int32_t id = 108; id <= 176; ++id) Show(id, false);
        for (int32_t id = 213; id <= 224; ++id) Show(id, false);
    }
    if (IsModelDesignatedLayerTombo() && !IsGlobalValueTombo()) {
        // Our own marks are found by the mark section when it collects them.
        const bool own = IsGlobalValueExistQVTombo();
        if (own) Enable(108, true);
        for (int32_t id : {111, 112, 113}) Enable(id, !own);
    }
    Redraw(177);
}

void OptionTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ShowCode(QVGuard([&] { OptionTabBehavior(item); }));
}

ADMBoolean SeparationTabTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    bool chosen = false;
    if (!IsGlobalValueTileListMode()) {
        // The third tab exists only while there are tiles. In tile list mode the kind is locked
        // until the tiles are cancelled.
        const int32_t tab = TabClicked(tracker, gArtView.SeparationTabEdges, g->TileCount > 0 ? 3 : 2);
        if (tab >= 0) {
            g->Separation = static_cast<uint8_t>(tab);
            chosen = true;
        }
    }
    sADMItem->DefaultTrack(item, tracker);
    return chosen;
}

// Refills the list for the current kind, then brings the sizes, the totals and the preview up to
// date. TilMakeButtonNotifyProc reaches it too, by notifying item 181.
void SeparationTabBehavior(ADMItemRef item) {
    if (ADMItemRef rows = PlotDlgItem(188)) {
        ADMListRef list = sADMItem->GetList(rows);
        if (IsGlobalValueColorList()) {
            // The draw proc has to match the kind of entry the list is about to hold, so it is
            // changed before the list is refilled.
            sADMList->SetDrawProc(list, ColorEntryDrawProc);
            ColorSeparation(list, true);
        } else if (IsGlobalValueLayerList()) {
            sADMList->SetDrawProc(list, LayerEntryDrawProc);
            LayerSeparation(list);
        } else {
            sADMList->SetDrawProc(list, TileEntryDrawProc);
            TileSeparation(list);
        }
        sADMItem->Invalidate(rows);
    }
    ObjectEmptyCheck();
    // The sizes depend on the refilled list, and RefreshTotals copies what this call computes, so
    // the order matters.
    CalcObjectSize(181);
    RefreshTotals();
    Notify(197);
    if (item) sADMItem->Invalidate(item);
}

void SeparationTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ShowCode(QVGuard([&] { SeparationTabBehavior(item); }));
}

ADMBoolean DispTabTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    const int32_t tab = TabClicked(tracker, gArtView.DisplayTabEdges, 2);
    if (tab >= 0) g->PlotDlgListTab = static_cast<uint8_t>(tab);
    sADMItem->DefaultTrack(item, tracker);
    return tab >= 0;
}

void DispTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ShowCode(QVGuard([&] {
        sADMItem->Invalidate(item);
        Notify(197);
    }));
}

void DisplayTileMode() {
    const bool setup = IsGlobalValueTileSetupMode(), list = IsGlobalValueTileListMode();
    // The label follows the same test as TilMakeButtonNotifyProc, so the text and the action
    // agree. PlotMode must be set before this function runs.
    if (ADMItemRef button = PlotDlgItem(90))
        sADMItem->SetText(button, Tag2Msg(setup ? "<kTileMakeButton>" : "<kCancelButton>"));
    for (int32_t id = 91; id <= 102; ++id) Show(id, setup);
    for (int32_t id = 104; id <= 107; ++id) Show(id, list);
    for (int32_t id = 65; id <= 76; ++id) Show(id, list);
    if (list != sTabs.tileListLayout) {
        // The cast drops fractions towards zero in both directions, so the row returns to where it
        // was: at scale 1.25 it moves 37 down and later 37 up.
        MoveLayoutRow(static_cast<int32_t>((list ? 30 : -30) * Scale()));
        sTabs.tileListLayout = list;
    }
    for (int32_t id : {29, 31, 34, 36, 192, 8}) Enable(id, setup);
    // Item 192 has just been disabled in list mode, so a choice of tool 1 is moved to item 191,
    // whose proc is then told.
    if (list && g->PreviewTool == 1) {
        if (ADMItemRef arrow = PlotDlgItem(191)) sADMItem->SetBooleanValue(arrow, true);
        if (ADMItemRef direct = PlotDlgItem(192)) sADMItem->SetBooleanValue(direct, false);
        Notify(191);
    }
    Redraw(177);
}

void TilMakeButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int16_t kept = g->PlotMode;
    const int32_t code = QVGuard([&] {
        uint8_t kind = 0;
        int16_t mode = 0;
        if (IsGlobalValueTileSetupMode()) {
            // Remembered before the separation kind changes to 2 below; cancelling the tiles reads
            // it back.
            sTabs.separation = g->Separation;
            QVException(SeparateTileImage());
            kind = 2;
            mode = 3;
        } else {
            QVException(DisposeTile());
            kind = sTabs.separation;
            mode = 2;
        }
        g->Separation = kind;
        // The list is rebuilt for the new kind while PlotMode still has its old value. The mode
        // follows, and DisplayTileMode then reads it.
        Notify(181);
        g->PlotMode = mode;
        DisplayTileMode();
    });
    if (code == 0) return;
    // On failure the mode goes back to its value at the click before the alert is shown.
    g->PlotMode = kept;
    ShowCode(code);
    if (code == kQVTillingForceExitErr) Notify(14);
}

void TilMarkCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ShowCode(QVGuard([&] {
        g->TilMark = sADMItem->GetBooleanValue(item);
        // Item 105 is usable only while tile marks are on. The marks affect the object's size, so
        // the size is recalculated before the totals are shown.
        Enable(105, g->TilMark);
        CalcObjectSize(104);
        RefreshTotals();
        Notify(197);
    }));
}

void TilBuildOrderNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ShowCode(QVGuard([&] {
        g->TilBuildOrder = sADMItem->GetIntValue(item);
        const int32_t v = g->TilBuildOrder;
        // Orders 0 to 6 use pictures 210 to 216, so order 3 shows 213; any other value shows 217.
        if (ADMItemRef picture = PlotDlgItem(102)) sADMItem->SetPictureID(picture, v >= 0 && v <= 6 ? 210 + v : 217);
        Notify(197);
    }));
}

void SetSeparationListProcs() {
    // State left from an earlier opening of the dialog is dropped before any proc can read it.
    gSeparationList = SeparationListState{};
    sTabs = TabStatics{};
    auto item = [](int32_t id) { return PlotDlgItem(id); };
    auto notify = [&](int32_t id, ADMItemNotifyProc proc) {
        if (ADMItemRef i = item(id)) sADMItem->SetNotifyProc(i, proc);
    };
    auto track = [&](int32_t id, ADMItemTrackProc proc) {
        if (ADMItemRef i = item(id)) {
            sADMItem->SetMask(i, kLeftButtonDown);
            sADMItem->SetTrackProc(i, proc);
        }
    };
    track(177, OptionTabTrackProc);
    notify(177, OptionTabNotifyProc);
    track(181, SeparationTabTrackProc);
    notify(181, SeparationTabNotifyProc);
    track(204, DispTabTrackProc);
    notify(204, DispTabNotifyProc);
    if (ADMItemRef tab = item(181)) sADMItem->SetDrawProc(tab, SeparationTabAndTitleDrawProc);
    notify(90, TilMakeButtonNotifyProc);
    notify(104, TilMarkCheckBoxNotifyProc);
    notify(101, TilBuildOrderNotifyProc);
    notify(91, TileSizeRadioNotifyProc);
    notify(92, TileSizeRadioNotifyProc);
    notify(94, TileSizeInputNotifyProc);
    notify(96, TileSizeInputNotifyProc);
    notify(97, TileShowSizeNotifyProc);
    for (int32_t id = 185; id <= 187; ++id)
        if (ADMItemRef button = item(id)) sADMItem->SetDrawProc(button, IconDrawProc);
    notify(185, SeparationOptionNotifyProc);
    notify(186, SeparationFavoriteSetNotifyProc);
    notify(187, SeparationFavoriteApplyNotifyProc);
    if (ADMItemRef frame = item(189)) sADMItem->SetDrawProc(frame, SeparationDragFrameDrawProc);
    if (ADMItemRef rows = item(188)) {
        ADMListRef list = sADMItem->GetList(rows);
        sADMList->SetMask(list, kEveryEvent);
        sADMList->SetTrackProc(list, SeparationListTrackProc);
        sADMList->SetNotifyProc(list, SeparationListNotifyProc);
        // A first choice for the opening kind; SeparationTabBehavior sets the proc again when it
        // fills the list.
        sADMList->SetDrawProc(list, g->Separation == 1 ? LayerEntryDrawProc : ColorEntryDrawProc);
    }
    if (ADMItemRef tip = item(186)) sADMItem->SetTipString(tip, Tag2Msg("<FavoriteSetTip>"));
    if (ADMItemRef tip = item(187)) sADMItem->SetTipString(tip, Tag2Msg("<FavoriteApplyTip>"));
}
