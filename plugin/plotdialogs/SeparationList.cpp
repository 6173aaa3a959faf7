// The separation list's rows and buttons: plotting rows on and off, fill or
// stroke titles, a condition or tool per row, drag and drop, the option
// menu and the favourites. Whatever changes which rows are plotted ends with
// the row refresh, so the sizes, the totals and the art view follow.
#include "plotdialogs/SeparationList.h"

#include "conditions/CutConditionChoice.h"
#include "conditions/FavoriteApply.h"
#include "conditions/MediaFile.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/Utilities.h"
#include "plot/ArtControl.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/PlotDialog.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "toolsetup/ToolSetupDialog.h"
#include "toolkit/WxSuites.h"

#include <cstring>
#include <string>

// Shared between one tracking call and the next. DragState leaves 0 for 1 when a drag begins, goes
// to 2 on further movement and to 3 on release. DragRows holds how far the row would move, counted
// in rows.
SeparationListState gSeparationList;

namespace {

constexpr int64_t kFavoriteRowLimit = 250;
// Places in g->FavoriteLists: colours before layers, and within each the tools before the
// conditions.
constexpr int32_t kFavoriteColorTool = 0, kFavoriteColorMedia = 1, kFavoriteLayerTool = 2, kFavoriteLayerMedia = 3;

// A scale of zero or less counts as 1, so the column limits never collapse.
double Scale() { return g->LayoutScale > 0 ? g->LayoutScale : 1.0; }
// Turns an unscaled column position into a scaled one, dropping the fraction: at a scale of 1.25,
// S(57) is 71.
int32_t S(double v) { return static_cast<int32_t>(v * Scale()); }

ADMListRef RowList() {
    ADMItemRef item = PlotDlgItem(188);
    return item ? sADMItem->GetList(item) : nullptr;
}

void RedrawItem(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Invalidate(item);
}

void RedrawEntries() {
    ADMListRef list = RowList();
    if (!list) return;
    for (int32_t i = 0, n = sADMList->NumberOfEntries(list); i < n; ++i)
        if (ADMEntryRef e = sADMList->IndexEntry(list, i)) sADMEntry->Invalidate(e);
    RedrawItem(188);
}

// Sends item 197 the notification a user's change would send, so its own handler does the
// updating.
void NotifyView() {
    if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
}

// The order matters: the empty check and the size calculation run before the fields are filled
// from their results. The scales are percentages, so 50 with an unscaled width of 400 puts 200 in
// item 29. In the tile list, 29 and 31 are left as they are.
void RefreshSizes() {
    ObjectEmptyCheck();
    CalcObjectSize(188);
    if (!IsGlobalValueTileList()) {
        SetValue(PlotDlgItem(29), g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth);
        SetValue(PlotDlgItem(31), g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight);
    }
    SetValue(PlotDlgItem(58), gPlotDlg.ObjectWidth);
    SetValue(PlotDlgItem(60), gPlotDlg.ObjectHeight);
}

bool ListShowsConditions() {
    return (IsGlobalValueColorList() && g->ColorConditionKind != 0) ||
           (IsGlobalValueLayerList() && g->LayerConditionKind != 0);
}

// A popup menu that is destroyed on every way out; a failed destroy is raised.
class Menu {
  public:
    // A failed creation raises here. The destructor then does not run, as the object was never
    // completed.
    Menu() { QVException(sADMBasic->CreateMenu(&list_)); }
    // The result is ignored because this may run while another exception is on its way, and
    // raising a second one would end the program.
    ~Menu() {
        if (list_) sADMBasic->DestroyMenu(list_);
    }
    // The member is cleared before the call so that, if the failure is raised, the destructor does
    // not destroy the same menu again.
    void Destroy() {
        ADMListRef l = list_;
        list_ = nullptr;
        QVException(sADMBasic->DestroyMenu(l));
    }
    ADMListRef list() const { return list_; }
    // Numbers entries from 1 in the order they are added and returns the number, which the callers
    // compare with the chosen entry's ID. Separators use up a number too.
    int32_t Add(const char* text, bool checked = false) {
        ADMEntryRef e = sADMList->InsertEntry(list_, sADMList->NumberOfEntries(list_));
        sADMEntry->SetText(e, text);
        sADMEntry->SetID(e, next_);
        if (checked) sADMEntry->Check(e, true);
        return next_++;
    }
    void Separator() {
        ADMEntryRef e = sADMList->InsertEntry(list_, sADMList->NumberOfEntries(list_));
        sADMEntry->SetID(e, next_++);
        sADMEntry->MakeSeparator(e, true);
    }
    // Given as a reference so that code adding its own entries can carry on the same numbering.
    int32_t& next() { return next_; }
    // Shown at the bottom-right corner of the button; the chosen entry or null.
    ADMEntryRef ShowBelow(ADMItemRef button) {
        ADMRect b{};
        sADMItem->GetBoundsRect(button, &b);
        QVException(sADMBasic->DisplayMenu(list_, gPlotDlg.PlotDialog, ADMPoint{b.right, b.bottom}));
        return sADMList->GetActiveEntry(list_);
    }

  private:
    ADMListRef list_ = nullptr;
    int32_t next_ = 1;
};

// Cancelling is a normal way out and shows no alert, just as success does not.
void ShowCode(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, false);
}

bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

void SetAllOn(bool on) {
    if (IsGlobalValueColorList()) {
        for (int i = 0; i < g->ColorTableCount; ++i) g->ColorTable[i].on = on;
    } else if (IsGlobalValueLayerList()) {
        for (int i = 0; i < g->LayerTableCount; ++i) g->LayerTable[i].on = on;
    } else {
        // The tile table may be absent, in which case the loop ends before its first step.
        for (int i = 0; g->TileTable && i < g->TileCount; ++i) g->TileTable[i].on = on;
    }
}

// Per-row conditions or tools switched on ask once whether the user knows
// where the defaults come from; the box stops the question for good.
void CautionPerRow(int32_t withDefault, int32_t withoutDefault) {
    uint8_t showAgain = 1;
    Caution2(IsModelDefaultSet() ? withDefault : withoutDefault, &showAgain, false);
    g->CutConditionCheck = showAgain != 0;
    QVException(PutBooleanPreference("CutConditionCheck", g->CutConditionCheck));
}

// Choosing the kind that is already on switches it off: 1 with 1 gives 0, while 2 with 1 gives 1.
// Conditions and tools per row therefore never apply together. The rows' conditions are reset
// before the redraw so that the list shows the new state. Meant for the colour and layer lists
// only.
void ToggleKind(int16_t kind) {
    int16_t& k = IsGlobalValueColorList() ? g->ColorConditionKind : g->LayerConditionKind;
    k = k == kind ? 0 : kind;
    ObjectEmptyCheck();
    ResetCutConditionAll();
    RedrawItem(181);
    RedrawEntries();
}

// Cuts an entry's text to at most limit bytes without splitting a character of several bytes.
std::string Text(ADMEntryRef entry, std::size_t limit) {
    char text[256] = {};
    sADMEntry->GetText(entry, text, sizeof text);
    std::string s = text;
    if (s.size() > limit) s = s.substr(0, CharBoundaryPrefix(s.c_str(), limit));
    return s;
}

// Reads a fixed-size field that may fill its whole capacity with no ending zero; strnlen keeps the
// read inside it.
std::string Field(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

}  // namespace

// Call this after changing which rows are plotted. The sizes are worked out before the view is
// notified, so the view's handler finds the new ones.
void SeparationRowRefresh() {
    if (ADMItemRef item = PlotDlgItem(188)) {
        ADMRect b{};
        sADMItem->GetBoundsRect(item, &b);
        sADMItem->SetBoundsRect(item, &b);
        sADMItem->Invalidate(item);
    }
    RefreshSizes();
    NotifyView();
}

// Builds the menu anew on each click, so its entries and ticks fit the present list and plotter.
// The choice is matched by ID, and QVGuard turns anything raised on the way into a code for
// ShowCode.
void SeparationOptionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ShowCode(QVGuard([&] {
        Menu menu;
        const bool colour = IsGlobalValueColorList(), layer = IsGlobalValueLayerList();
        const int32_t selectAll = menu.Add(Tag2Msg(colour  ? "<kAllColorSelectText>"
                                                   : layer ? "<kAllLayerSelectText>"
                                                           : "<kAllTileSelectText>"));
        const int32_t resetAll = menu.Add(Tag2Msg(colour  ? "<kAllColorResetText>"
                                                  : layer ? "<kAllLayerResetText>"
                                                          : "<kAllTileResetText>"));
        // Menu IDs start at 1, so -1 matches no entry when one of these is not offered.
        int32_t media = -1, tool = -1, edit = -1;
        if ((IsGlobalValueTrotecHPGL() || IsGlobalValueZRL2c() || IsGlobalValueZRL3c()) && !IsGlobalValueTileList()) {
            const int16_t kind = colour ? g->ColorConditionKind : g->LayerConditionKind;
            menu.Separator();
            if (IsModelMediaSet())
                media = menu.Add(Tag2Msg(colour ? "<kMediaSelectColorText>" : "<kMediaSelectLayerText>"), kind == 1);
            if (IsModelToolSet())
                tool = menu.Add(Tag2Msg(colour ? "<kToolSelectColorText>" : "<kToolSelectLayerText>"), kind == 2);
            menu.Separator();
            edit = menu.Add(Tag2Msg("<kMediaEditText>"));
            if (IsStateMediaOrToolSelectedList()) {
                menu.Separator();
                // Condition names are added last with no IDs kept for them; a choice that matches
                // none of the known IDs is taken as one of these names in the final branch.
                AddCutConditionMenu(menu.list(), menu.next(), false, nullptr);
            }
        }
        ADMEntryRef chosen = menu.ShowBelow(item);
        const int32_t id = chosen ? sADMEntry->GetID(chosen) : 0;
        if (!chosen) {
        } else if (id == selectAll || id == resetAll) {
            SetAllOn(id == selectAll);
            SeparationRowRefresh();
        } else if (id == media) {
            ToggleKind(1);
            // Asked after the toggle, so the question comes up only when the choice switched
            // conditions on, not when it switched them off.
            if (IsStateMediaSelectedList() && !IsGlobalValueTrotecHPGL() && g->CutConditionCheck)
                CautionPerRow(kCutConditionDefaultMsg, kCutConditionPlotterMsg);
        } else if (id == tool) {
            ToggleKind(2);
            if (IsStateToolSelectedList() && g->CutConditionCheck)
                CautionPerRow(kCutToolDefaultMsg, kCutToolPlotterMsg);
        } else if (id == edit) {
            int16_t index = -1;
            ToolSetupDialog(&index);
            // The setup dialog may have changed which conditions exist, so the rows' names are
            // checked again before redrawing.
            if (IsStateMediaSelectedList()) {
                CheckCutConditionExist();
                RedrawEntries();
            }
        } else {
            SetCutConditionAll(Text(chosen, 63).c_str());
            RedrawEntries();
        }
        // Destroyed here rather than left to the destructor, which would not report a failure.
        menu.Destroy();
    }));
}

// Applies the stored favourites to the colour or layer table, then rebuilds the list from it. A
// failure in applying them raises and skips the rebuild.
void SeparationFavoriteApplyNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ShowCode(QVGuard([&] {
        Menu menu;
        const bool colour = IsGlobalValueColorList();
        int32_t tool = -1, media = -1;
        if (IsModelToolSet())
            tool = menu.Add(Tag2Msg(colour ? "<kFavoriteToolSelectColorText>" : "<kFavoriteToolSelectLayerText>"));
        if (IsModelMediaSet())
            media = menu.Add(Tag2Msg(colour ? "<kFavoriteMediaSelectColorText>" : "<kFavoriteMediaSelectLayerText>"));
        ADMEntryRef chosen = menu.ShowBelow(item);
        // Leaving early is fine here: the destructor removes the menu.
        if (!chosen) return;
        const int32_t id = sADMEntry->GetID(chosen);
        const int16_t table = colour ? 0 : 1;
        if (id == tool) {
            QVException(ApplyFavoriteTool(table, false));
            RedrawItem(181);
            RedrawEntries();
        } else if (id == media) {
            QVException(ApplyFavoriteMedia(table, false));
        }
        // The rows moved: the list shows them in the table's new order.
        ADMListRef list = RowList();
        if (colour) ColorSeparation(list, true);
        else LayerSeparation(list);
        SeparationRowRefresh();
        menu.Destroy();
    }));
}

// Stores the plotted rows as favourites for the present list and kind. All refusals, including the
// user's own, come before the stored list is touched, so the earlier favourites survive them. The
// tile list has no rows to store and only writes the file.
void SeparationFavoriteSetNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ShowCode(QVGuard([&] {
        if (IsGlobalValueTileList()) {
            WriteFavoriteFile(17);
            return;
        }
        const bool colour = IsGlobalValueColorList();
        if (!CheckCutConditionSelect()) {
            ErrorAlert(kQVCutConditionSelectErr, false);
            return;
        }
        const int count = colour ? g->ColorTableCount : g->LayerTableCount;
        int64_t n = 0;
        // Counts only rows switched on, as those are the ones stored; the limit applies to them,
        // not to the table's length.
        for (int i = 0; i < count; ++i) n += colour ? g->ColorTable[i].on != 0 : g->LayerTable[i].on != 0;
        if (n > kFavoriteRowLimit) {
            ErrorAlert(kQVFavoriteSetSizeErr, false);
            return;
        }
        if (!Caution(kFavoriteSetMsg)) return;
        const bool tools = IsStateToolSelectedList();
        FavoriteList& target = g->FavoriteLists[colour ? (tools ? kFavoriteColorTool : kFavoriteColorMedia)
                                                       : (tools ? kFavoriteLayerTool : kFavoriteLayerMedia)];
        target.count = n;
        int64_t k = 0;
        for (int i = 0; i < count; ++i) {
            // The slot advances only after a row is stored. With rows on, off, on, the first fills
            // slot 0, the second is skipped and the third fills slot 1, so k ends at the count set
            // above.
            FavoriteSet& r = target.entries[k];
            if (colour) {
                const ColorTableFormat& row = g->ColorTable[i];
                if (!row.on) continue;
                CopyTextField(r.FirstTitle, sizeof r.FirstTitle, Field(row.fillTitle, sizeof row.fillTitle).c_str());
                CopyTextField(r.SecondTitle, sizeof r.SecondTitle,
                              Field(row.strokeTitle, sizeof row.strokeTitle).c_str());
                CopyTextField(r.Name, sizeof r.Name, Field(row.conditionName, sizeof row.conditionName).c_str());
            } else {
                const LayerTableFormat& row = g->LayerTable[i];
                if (!row.on) continue;
                CopyTextField(r.FirstTitle, sizeof r.FirstTitle, Field(row.title, sizeof row.title).c_str());
                CopyTextField(r.Name, sizeof r.Name, Field(row.conditionName, sizeof row.conditionName).c_str());
            }
            ++k;
        }
        // Its result is not reported: the lists hold the favourites for this run.
        WriteFavoriteFile(17);
    }));
}

// Points on an edge count as outside: with left 0 and right 20, a position of 20 is not in.
// Nothing is inside while there is nothing to plot.
bool IsInRect(const ADMRect& r, ADMPoint p) {
    if (gPlotDlg.NothingToPlot) return false;
    return p.h > r.left && p.h < r.right && p.v > r.top && p.v < r.bottom;
}

// The column limits must agree with those in SeparationListTrackProc, so that cursor 130 marks the
// places where a press does something. It takes precedence over the dragging cursor, 132, and the
// ordinary one, 131.
void SeparationListSetCursor(ADMEntryRef, ADMPoint p) {
    ADMItemRef item = PlotDlgItem(188);
    if (!item) return;
    const int32_t x = p.h;
    int32_t cursor = gSeparationList.DragState != 0 ? 132 : 131;
    if (x < S(20) || (IsGlobalValueColorList() && x >= S(20) && x < S(57)) ||
        (x >= S(192) && x < S(361) && ListShowsConditions()))
        cursor = 130;
    sADMItem->SetCursorID(item, g->PluginRef, cursor);
}

// Flips one row's plotting flag. The index is checked against the table in use, so an entry
// outside it changes no row. The sizes are then worked out and shown before the view is notified,
// as in SeparationRowRefresh.
void ChangeCutMode(ADMEntryRef entry) {
    const int32_t i = sADMEntry->GetIndex(entry);
    if (IsGlobalValueLayerList()) {
        if (i >= 0 && i < g->LayerTableCount) g->LayerTable[i].on = !g->LayerTable[i].on;
    } else if (IsGlobalValueColorList()) {
        if (i >= 0 && i < g->ColorTableCount) g->ColorTable[i].on = !g->ColorTable[i].on;
    } else if (g->TileTable && i >= 0 && i < g->TileCount) {
        g->TileTable[i].on = !g->TileTable[i].on;
    }
    sADMEntry->SetPictureID(entry, 128);
    ObjectEmptyCheck();
    CalcObjectSize(188);
    SetValue(PlotDlgItem(29), g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth);
    SetValue(PlotDlgItem(31), g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight);
    SetValue(PlotDlgItem(58), gPlotDlg.ObjectWidth);
    SetValue(PlotDlgItem(60), gPlotDlg.ObjectHeight);
    NotifyView();
}

// Rounds the pointer's distance to the nearest whole row by adding half a row in its own
// direction. With a height of 20, index 2 and count 10, y 35 gives 45 / 20 = 2 rows and target 4;
// y -25 gives -35 / 20 = -1 and target 1. The result stays within 0 to count, where count means
// after the last row. A height of zero or less returns the index unchanged, avoiding a division by
// zero.
int32_t SeparationDragTarget(int32_t index, int32_t y, int32_t h, int32_t count) {
    if (h <= 0) return index;
    const int32_t d = y >= 0 ? h / 2 : -(h / 2);
    const int32_t rows = (y + d) / h;
    int32_t target = static_cast<int16_t>(index + rows);
    if (target > count) target = count;
    if (target <= 0) target = 0;
    return target;
}

// The order of rows lives in the table, so the table is changed first and the list rebuilt from
// it. The tile list has no such move and stays as it is.
void DragMoveEntry(ADMListRef list, ADMEntryRef entry, int32_t target) {
    const int32_t b = sADMEntry->GetIndex(entry);
    if (IsGlobalValueLayerList()) {
        MoveTableRow(g->LayerTable, g->LayerTableCount, b, target);
        LayerSeparation(list);
    } else if (IsGlobalValueColorList()) {
        MoveTableRow(g->ColorTable, g->ColorTableCount, b, target);
        ColorSeparation(list, true);
    }
}

// Handles a press, drag and release on one row, passing state between calls through
// gSeparationList. A press either acts on the column hit or permits a drag, movement starts and
// follows the drag, and release moves the row. It returns true only after a drop.
ADMBoolean SeparationListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    SeparationListState& s = gSeparationList;
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    s.DragPoint = p;
    SeparationListSetCursor(entry, p);
    const int32_t action = sADMTracker->GetAction(tracker);
    ADMBoolean result = false;
    // The returns inside leave only this function object, so control still reaches ShowCode.
    // Errors raised inside come back as a code.
    const int32_t code = QVGuard([&] {
        if (action == kADMButtonUpAction) {
            // A release without a drag under way moves nothing and returns false.
            if (s.DragState != 1 && s.DragState != 2) return;
            s.DragState = 3;
            RedrawItem(189);
            DragMoveEntry(sADMEntry->GetList(entry), entry, sADMEntry->GetIndex(entry) + s.DragRows);
            NotifyView();
            result = true;
        } else if (action == kADMMouseMovedDownAction) {
            sADMEntry->GetBoundsRect(entry, &s.DragEntryRect);
            const int32_t h = s.DragEntryRect.bottom - s.DragEntryRect.top + 1;
            ADMListRef list = sADMEntry->GetList(entry);
            const int32_t n = sADMList->NumberOfEntries(list);
            const int32_t index = sADMEntry->GetIndex(entry);
            // Kept as a difference from the row's own index, which the release adds back. The
            // limits in SeparationDragTarget therefore still hold for the drop.
            s.DragRows = SeparationDragTarget(index, p.v, h, n) - index;
            if (s.DragState == 0 && s.DragPermit) {
                ADMRect own{};
                sADMEntry->GetLocalRect(entry, &own);
                // Movement within the pressed row is not yet a drag, so a slightly unsteady click
                // does not move anything.
                if (IsInRect(own, p)) return;
                s.DragState = 1;
                RedrawItem(189);
            } else if (s.DragState == 1 || s.DragState == 2) {
                s.DragState = 2;
                RedrawItem(189);
            }
        } else if (action == kADMButtonDownAction) {
            // Withdrawn on each press and given back only in the last branch, so a press on a
            // check box, condition or title column cannot turn into a drag.
            s.DragPermit = false;
            const int32_t x = p.h;
            const int32_t index = sADMEntry->GetIndex(entry);
            if (x < S(20)) {
                ChangeCutMode(entry);
            } else if (x >= S(192) && x < S(361) && ListShowsConditions()) {
                ADMRect list{}, bounds{};
                sADMItem->GetBoundsRect(PlotDlgItem(188), &list);
                sADMEntry->GetBoundsRect(entry, &bounds);
                // Places the choice just under the pressed row, at the condition column. At a
                // scale of 1, with the list at left 10 and top 50 and the row's bottom at 40, this
                // is 204, 94.
                const ADMPoint at{static_cast<int32_t>(list.left + 194 * Scale()),
                                  static_cast<int32_t>(list.top + 4 * Scale()) + bounds.bottom};
                QVException(SelectCutCondition(index, at));
                sADMEntry->Invalidate(entry);
            } else if (IsGlobalValueColorList() && x > S(20) && x < S(40)) {
                // The two title columns choose which title the colour list shows: this one sets 1,
                // the next sets 0. The list is filled again and redrawn, but no row's plotting
                // flag changes, so sizes and view are left alone.
                g->ColorListDisplay = 1;
                ColorSeparation(sADMEntry->GetList(entry), false);
                RedrawEntries();
            } else if (IsGlobalValueColorList() && x >= S(40) && x < S(57)) {
                g->ColorListDisplay = 0;
                ColorSeparation(sADMEntry->GetList(entry), false);
                RedrawEntries();
            } else {
                s.DragPermit = true;
            }
        } else {
            sADMEntry->DefaultTrack(entry, tracker);
        }
    });
    ShowCode(code);
    return result;
}

void SeparationListNotifyProc(ADMEntryRef entry, ADMNotifierRef notifier) { sADMEntry->DefaultNotify(entry, notifier); }

void DummyNotifyProc(ADMItemRef item, ADMNotifierRef notifier) { sADMItem->DefaultNotify(item, notifier); }
