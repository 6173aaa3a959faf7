// Favourites onto the plot dialog's colour or layer table: every row gets the
// default tool or condition, then the rows a favourite names get the
// favourite's and move to the end of the table in favourite order.
#include "conditions/FavoriteApply.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/ArtTables.h"
#include "core/SettingPredicates.h"

#include <cstring>
#include <string>

namespace {

// Fills the condition names of the plot dialog's colour table (0) or layer table (1) from a
// favourite list, for tools or for conditions. These constants index g->FavoriteLists, one list
// for each pairing of table and kind. Apply first gives every row the default name, then moves the
// rows that favourites match to the end of the table. For conditions, a last pass replaces names
// the current condition type does not have.
constexpr int kColorToolList = 0, kColorMediaList = 1, kLayerToolList = 2, kLayerMediaList = 3;

// The first tool, or the first condition of the current type; empty when that type has no
// conditions. The strnlen bounds the read in case the name fills its field without a terminator.
std::string DefaultName(bool tools) {
    if (tools) {
        const auto& tool = g->Model.ToolList[0];
        return std::string(tool.Name, strnlen(tool.Name, sizeof tool.Name));
    }
    const int16_t type = GetCutConditionType();
    char buffer[kConditionNameLimit + 2] = {};
    if (GetCutConditionCount(type) > 0) return GetCutConditionName(type, 0, buffer, sizeof buffer);
    return {};
}

bool Matches(const ColorTableFormat& row, const FavoriteSet& f) {
    return std::strcmp(row.fillTitle, f.FirstTitle) == 0 && std::strcmp(row.strokeTitle, f.SecondTitle) == 0;
}
bool Matches(const LayerTableFormat& row, const FavoriteSet& f) { return std::strcmp(row.title, f.FirstTitle) == 0; }

template <class Row>
void Apply(Row* table, int count, const FavoriteList& list, bool mark, const std::string& defaultName) {
    if (!table || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        CopyTextField(table[i].conditionName, kConditionNameLimit + 1, defaultName.c_str());
        if (mark) table[i].on = 0;
    }
    // Keeps the count within the entries array: a negative count becomes 0 and one above
    // kFavoriteSetCapacity becomes the capacity.
    const int64_t favourites = list.count < 0                      ? 0
                               : list.count > kFavoriteSetCapacity ? kFavoriteSetCapacity
                                                                   : list.count;
    int tail = count - 1;
    // Goes from the last favourite to the first, because each match takes the last free place.
    // With rows A B C D and favourites B, A: A moves first, giving B C D A, then B, giving C D B
    // A, so the favourites end up in list order.
    for (int64_t f = favourites - 1; f >= 0 && tail >= 0; --f) {
        const FavoriteSet& favourite = list.entries[f];
        // Rows already placed behind the tail keep their favourite: a
        // favourite listed twice does not take a placed row again.
        int found = -1;
        for (int i = 0; i <= tail; ++i)
            if (Matches(table[i], favourite)) {
                found = i;
                break;
            }
        if (found < 0) continue;
        // The row is copied out first because the shift below overwrites its place. Shifting,
        // unlike swapping, keeps the other rows in their order.
        Row moved = table[found];
        if (mark) moved.on = 1;
        CopyTextField(moved.conditionName, kConditionNameLimit + 1,
                      std::string(favourite.Name, strnlen(favourite.Name, sizeof favourite.Name)).c_str());
        for (int i = found; i < tail; ++i) table[i] = table[i + 1];
        table[tail] = moved;
        --tail;
    }
}

// A table number other than 0 or 1 changes nothing. The kind is stored beside the table, 2 for
// tools and 1 for conditions, to match the names just filled in.
int32_t ApplyFavorite(int16_t table, bool mark, bool tools) {
    if (!g) return 0;
    const std::string name = DefaultName(tools);
    if (table == 0) {
        g->ColorConditionKind = tools ? 2 : 1;
        Apply(g->ColorTable, g->ColorTableCount, g->FavoriteLists[tools ? kColorToolList : kColorMediaList], mark,
              name);
    } else if (table == 1) {
        g->LayerConditionKind = tools ? 2 : 1;
        Apply(g->LayerTable, g->LayerTableCount, g->FavoriteLists[tools ? kLayerToolList : kLayerMediaList], mark,
              name);
    } else {
        return 0;
    }
    // A favourite can name a condition the current type does not have. Tool names must skip this
    // pass, since they would be compared with condition names and replaced.
    if (!tools) CutConditionNotExistToDefaut();
    return 0;
}

// Replaces each name that is not among the current type's conditions with the first condition's
// name. When the type has no conditions, `first` stays empty and every row's name is cleared.
template <class Row>
void ToDefault(Row* table, int count) {
    if (!table) return;
    const int16_t type = GetCutConditionType();
    const int32_t conditions = GetCutConditionCount(type);
    char first[kConditionNameLimit + 2] = {};
    if (conditions > 0) GetCutConditionName(type, 0, first, sizeof first);
    char buffer[kConditionNameLimit + 2];
    for (int n = 0; n < count; ++n) {
        bool known = false;
        for (int32_t i = 0; i < conditions && !known; ++i)
            known = std::strcmp(GetCutConditionName(type, i, buffer, sizeof buffer), table[n].conditionName) == 0;
        if (!known) CopyTextField(table[n].conditionName, kConditionNameLimit + 1, first);
    }
}

}  // namespace

int32_t ApplyFavoriteTool(int16_t table, bool mark) { return ApplyFavorite(table, mark, true); }
int32_t ApplyFavoriteMedia(int16_t table, bool mark) { return ApplyFavorite(table, mark, false); }

// The table is chosen by the global list setting, not by the number given to ApplyFavorite; when
// neither predicate holds, no table is touched.
void CutConditionNotExistToDefaut() {
    if (!g) return;
    if (IsGlobalValueColorList()) ToDefault(g->ColorTable, g->ColorTableCount);
    else if (IsGlobalValueLayerList()) ToDefault(g->LayerTable, g->LayerTableCount);
}
