// The condition database as the preset exchange sees it (see the header).
#include "conditions/PresetConditionSeam.h"

#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "entry/Exception.h"
#include "entry/Globals.h"
#include "entry/Utilities.h"

#include <algorithm>
#include <cstring>

// Gives the preset exchange plain strings and rows in place of the database's buffers and tables.
// Each call that depends on the condition type asks for the current one again, so a change of type
// between calls mixes two types' data. The document must be loaded before its names are listed.
int16_t PresetConditionType() { return GetCutConditionType(); }

int32_t PresetMachineConditionName(std::string& name) {
    name.clear();
    char text[kTextSize] = {};
    GetMachineConditionName(PresetConditionType(), text, sizeof text);
    name = text;
    return name.empty() ? kQVUnknownErr : 0;
}

int32_t PresetLoadConditionDocument() {
    const int16_t type = PresetConditionType();
    char user[kPathSize] = {};
    if (int32_t err = GetConditionFilePath(type, kConditionUserFile, user, sizeof user)) return err;
    if (!ExistFile(user)) {
        char shipped[kPathSize] = {};
        if (int32_t err = GetConditionFilePath(type, kConditionDefaultFile, shipped, sizeof shipped)) return err;
        // Without a shipped file the loader's own fall-backs decide.
        if (ExistFile(shipped))
            if (int32_t err = MyCopyFile(shipped, user)) return err;
    }
    // Read last, so that a copy just made from the shipped file is there to be found.
    return ReadMediaFile(type);
}

int32_t PresetConditionNames(std::vector<std::string>& names) {
    names.clear();
    const int16_t type = PresetConditionType();
    const int32_t count = GetCutConditionCount(type);
    for (int32_t n = 0; n < count; ++n) {
        // Read with room for 130 characters; the hand-over keeps 129.
        char name[131] = {};
        GetCutConditionName(type, n, name, sizeof name);
        // Every index adds an entry, even an empty one, so a name's position in the list stays its
        // condition index.
        names.emplace_back(name);
    }
    return 0;
}

int32_t PresetFavoriteFileExists(bool& exists) {
    // Set before anything can fail. A missing file is not an error: the result is 0 with exists
    // false.
    exists = false;
    char path[kPathSize] = {};
    if (int32_t err = GetConditionFilePath(PresetConditionType(), kFavoriteFile, path, sizeof path)) return err;
    exists = path[0] != '\0' && ExistFile(path);
    return 0;
}

int32_t PresetReadFavorites(std::vector<PresetFavoriteRow> (&lists)[4]) {
    // Cleared before the read, so an error leaves four empty lists and no old rows.
    for (auto& l : lists) l.clear();
    if (int32_t err = ReadFavoriteFile(kFavoriteDocument)) return err;
    for (int k = 0; k < kFavoriteListCount && k < 4; ++k) {
        const FavoriteList& list = g->FavoriteLists[k];
        // The count is held to the table's size: a negative one gives no rows, and one too large
        // stops at the last entry.
        const int64_t count = std::clamp<int64_t>(list.count, 0, kFavoriteSetCapacity);
        for (int64_t i = 0; i < count; ++i) {
            const FavoriteSet& e = list.entries[i];
            // The fields are fixed buffers; never read past them.
            auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
            lists[k].push_back({text(e.FirstTitle, sizeof e.FirstTitle), text(e.SecondTitle, sizeof e.SecondTitle),
                                text(e.Name, sizeof e.Name)});
        }
    }
    return 0;
}
