// Presets in the plot dialog: the preset popup (the document's replot
// settings and the model's presets) and the application of a preset's
// favourites and layout to the dialog.
#pragma once

#include "core/PresetRecords.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>
#include <vector>

void InitializePresetPopup();
void UpdatePresetPopup();
int32_t SetPresetValueToPlotDialog(const PresetSet& set, bool registered);
int32_t SetPresetValueFavoriteToPlotDialog(const PresetFavoriteSet& favorite, bool registered, uint32_t keyType,
                                           uint32_t colourMode);
int32_t SetPresetValueCutSettingToPlotDialog(const CutSettingSet& cut, bool registered);
// Apply (item 5): the chosen popup entry's preset or replot settings.
void PresetApplyNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Orders a table by favourites: every entry off, then the matched entries,
// in favourite order, switched on at the end; the rest keep their order.
// matches(entry, favouriteIndex) says whether an entry matches a favourite.
template <class Entry, class Matches>
void MatchFavoritesToTable(Entry* table, int count, int favourites, Matches matches) {
    for (int i = 0; i < count; ++i) table[i].on = 0;
    int p = count - 1;
    for (int f = favourites - 1; f >= 0 && p >= 0; --f) {
        int found = -1;
        for (int i = 0; i <= p; ++i)
            if (matches(table[i], f)) {
                found = i;
                break;
            }
        if (found < 0) continue;
        Entry moved = table[found];
        moved.on = 1;
        for (int i = found; i < p; ++i) table[i] = table[i + 1];
        table[p] = moved;
        --p;
    }
}
