// The plot dialog's separation list (list 188: the colour, layer or tile
// rows), the buttons around it (options 185, favourite set 186 and apply
// 187), preset Apply (item 5) and the tab strips' pages: which rows are
// plotted, a condition or tool per row, reordering by drag and drop, the
// favourites, and the option, separation and view tabs with the tiling-mode
// inputs.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// The list's drag state for one opening of the dialog.
struct SeparationListState {
    int32_t DragState = 0;    // 0 idle, 1 started, 2 dragging, 3 dropped
    ADMPoint DragPoint{};     // pointer of the last list event, in the entry
    int32_t DragRows = 0;     // rows between the dragged entry and the drop place
    ADMRect DragEntryRect{};  // the dragged entry in the list
    bool DragPermit = false;  // a press outside the special columns
};
extern SeparationListState gSeparationList;

struct ColorTableFormat;
// The title a colour row shows: its fill's or its stroke's, as the list is
// titled, or the other one's when that paint is none and the other is not.
const char* ShownColorTitle(const ColorTableFormat& row);

// Row refresh after a change of which rows are plotted.
void SeparationRowRefresh();

void SeparationOptionNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SeparationFavoriteSetNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SeparationFavoriteApplyNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
ADMBoolean SeparationListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker);
void SeparationListNotifyProc(ADMEntryRef entry, ADMNotifierRef notifier);
void SeparationListSetCursor(ADMEntryRef entry, ADMPoint point);
void ChangeCutMode(ADMEntryRef entry);
// Strictly inside; always false while nothing is plotted.
bool IsInRect(const ADMRect& rect, ADMPoint point);
void DragMoveEntry(ADMListRef list, ADMEntryRef entry, int32_t target);
// The table part of a move: row `from` ends at `target` (before the row
// that stood there), the rows between close up.
template <class Row>
void MoveTableRow(Row* table, int32_t count, int32_t from, int32_t target) {
    if (!table || from < 0 || from >= count || target < 0 || target > count || target == from) return;
    Row moved = table[from];
    if (target < from) {
        for (int32_t i = from; i > target; --i) table[i] = table[i - 1];
        table[target] = moved;
    } else {
        for (int32_t i = from; i < target - 1; ++i) table[i] = table[i + 1];
        table[target - 1] = moved;
    }
}
// The drop row of a drag: y (in the entry) rounded to whole rows, halves
// away from zero, target limited to 0..count.
int32_t SeparationDragTarget(int32_t index, int32_t y, int32_t rowHeight, int32_t count);
void DummyNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Rows and the drag frame.
void LayerEntryDrawProc(ADMEntryRef entry, ADMDrawerRef drawer);
void ColorEntryDrawProc(ADMEntryRef entry, ADMDrawerRef drawer);
void TileEntryDrawProc(ADMEntryRef entry, ADMDrawerRef drawer);
void SeparationDragFrameDrawProc(ADMItemRef item, ADMDrawerRef drawer);
// The separation tab's strip and the column title over the condition column.
void SeparationTabAndTitleDrawProc(ADMItemRef item, ADMDrawerRef drawer);

// Tabs and the tiling-mode inputs.
ADMBoolean OptionTabTrackProc(ADMItemRef item, ADMTrackerRef tracker);
void OptionTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void OptionTabBehavior(ADMItemRef item);
void ChangeNormalAndTileSetupMode();
ADMBoolean SeparationTabTrackProc(ADMItemRef item, ADMTrackerRef tracker);
void SeparationTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SeparationTabBehavior(ADMItemRef item);
ADMBoolean DispTabTrackProc(ADMItemRef item, ADMTrackerRef tracker);
void DispTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TilMakeButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void DisplayTileMode();
void TilMarkCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void TilBuildOrderNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// The tab a click at x selects among count tabs with these edges, -1 none.
int32_t TabAt(const int32_t* edges, int32_t count, int32_t x);

// Hooks every procedure above to the dialog's items (after the art view's).
void SetSeparationListProcs();
