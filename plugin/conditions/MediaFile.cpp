// The files behind the condition documents and the favourite lists.
#include "conditions/MediaFile.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/CutConditionDB.h"
#include "conditions/FavoriteStore.h"
#include "conditions/PerfCondition.h"
#include "core/ConditionTypes.h"
#include "core/Preferences.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Finds, loads and saves the XML files behind the condition documents, and carries the favourites
// between their file and g->FavoriteLists. GetConditionFilePath gives the location for a type and
// kind of file, and the read functions try one source after another until one loads. Favourites
// pass through the document in memory only on the way: reading fills the lists from it, and
// writing rebuilds it from the lists. Most callers can therefore go on after a failed read, with
// defaults or an empty document.
bool UsesVRFamily(int16_t type) { return type == kVRType || type == kVR4Type; }

int32_t FormatPath(char* path, std::size_t capacity, const char* format, const char* a, const char* b) {
    const int n = std::snprintf(path, capacity, format, a, b);
    // snprintf returns the length the full text needs. A result equal to capacity is already cut,
    // because the terminator needs a byte too. The path is emptied so that a shortened one cannot
    // name some other file.
    if (n < 0 || static_cast<std::size_t>(n) >= capacity) {
        if (capacity) path[0] = '\0';
        return kDOMNotFoundErr;
    }
    return 0;
}

void ClearFavoriteLists() {
    if (!g) return;
    // Resetting the count is enough: the entries stay in the array but lie beyond the count.
    for (FavoriteList& list : g->FavoriteLists) list.count = 0;
}

}  // namespace

// Kept beside itself before anything can be saved over it, so that a
// fall-back never costs the user's conditions.
void KeepUnreadableUserFile(const char* path) {
    if (!ExistFile(path)) return;
    const std::string backup = std::string(path) + ".bak";
    if (MyCopyFile(path, backup.c_str()) == 0)
        std::fprintf(stderr, "Trevani: %s could not be read; kept as %s\n", path, backup.c_str());
}

// The path is emptied first, so it holds no stale text after an error. An unknown kind returns 0
// with the path still empty.
int32_t GetConditionFilePath(int16_t type, int16_t kind, char* path, std::size_t capacity) {
    if (!path || capacity == 0) return kDOMNotFoundErr;
    path[0] = '\0';
    char name[kTextSize];
    char folder[kPathCapacity];
    switch (kind) {
        case kConditionDefaultFile:
            GetMachineConditionName(type, name, sizeof name);
            if (int err = GetPluginFolderPath(folder, sizeof folder)) return err;
            return FormatPath(path, capacity, "%sMedia/Default%sCutCondition.xml", folder, name);
        case kConditionUserFile:
            GetMachineConditionName(type, name, sizeof name);
            if (int err = GetWorkFolderPath(folder, sizeof folder)) return err;
            // The user file is also the target of WriteMediaFile, so its folder is created here,
            // before anything is opened.
            if (int err = MyMakeSureDirectoryPathExists(folder)) return err;
            return FormatPath(path, capacity, "%s/Current%sCutCondition.xml", folder, name);
        case kFavoriteFile:
            // The favourites file follows the cut condition type in force; the type argument plays
            // no part in this case.
            GetMachineConditionName(GetCutConditionType(), name, sizeof name);
            if (int err = GetWorkFolderPath(folder, sizeof folder)) return err;
            return FormatPath(path, capacity, "%s/%sFavoriteCondition.xml", folder, name);
        default: return 0;
    }
}

// Tries the user file, then conditions kept in the preferences, then for kVR4Type the type-0 user
// file, then the default file. When the last source tried fails, the document is initialized and
// the error is still returned.
int32_t ReadMediaFile(int16_t type) {
    char path[kPathCapacity];
    int32_t err = GetConditionFilePath(type, kConditionUserFile, path, sizeof path);
    if (!err) {
        err = ReadDOMTreeFromXMLFile(type, path);
        if (!err) return 0;
        // A user file that does not exist passes through here without effect, so a first start
        // leaves no backup.
        KeepUnreadableUserFile(path);
    }

    bool legacy = false;
    // WriteMediaFile removes this key once the XML file is saved, so the preferences are no longer
    // taken as a source after that.
    GetBooleanPreference(UsesVRFamily(type) ? "VRMediaList" : "KTMediaList", legacy);
    if (legacy) {
        err = ConvertPrefs2DOMTree(type);
        if (err) DOMTreeInitialize(type);
        return err;
    }

    if (type == kVR4Type) {
        // The type-0 user file is converted into type 5's own user file on loading.
        char typeZero[kPathCapacity];
        err = GetConditionFilePath(0, kConditionUserFile, typeZero, sizeof typeZero);
        if (!err) err = ReadDOMTreeFromXMLFile(5, typeZero);
        // Here path still holds the user file of this type, so the second load reads the converted
        // file and not the type-0 one.
        if (!err) err = ReadDOMTreeFromXMLFile(5, path);
        if (!err) return 0;
    }
    err = GetConditionFilePath(type, kConditionDefaultFile, path, sizeof path);
    if (!err) err = ReadDOMTreeFromXMLFile(type, path);
    if (err) DOMTreeInitialize(type);
    return err;
}

// The loader also receives WriteMediaFile as its way to save, so treat a load as something that
// can write the user file.
int32_t ReadDOMTreeFromXMLFile(int16_t type, const char* path) { return LoadConditionFile(type, path, WriteMediaFile); }

int32_t WriteMediaFile(int16_t type) {
    char path[kPathCapacity];
    if (int32_t err = GetConditionFilePath(type, kConditionUserFile, path, sizeof path)) return err;
    if (int32_t err = WriteDOMTree2XMLFile(type, path)) return err;
    const char* const* keys = nullptr;
    static const char* const kVR[] = {"VRMediaCount", "VRMediaData", "VRMediaList"};
    static const char* const kKT[] = {"KTMediaCount", "KTMediaData", "KTMediaList"};
    keys = UsesVRFamily(type) ? kVR : kKT;
    // The old preference copies go only after the XML file has been written; a failed write
    // returns earlier and leaves them as a source for the next read.
    for (int i = 0; i < 3; ++i) RemovePreference(keys[i]);
    return 0;
}

int32_t WritePerfFile() {
    char path[kPathCapacity];
    if (int32_t err = GetPerfConditionFilePath(kPerfUserFile, path, sizeof path)) return err;
    return WriteDOMTree2PerfXMLFile(path);
}

// Favourites are optional: when neither the user's file nor the plug-in folder's file loads, the
// lists are emptied and the result is still 0. Only a failure to build the user path's replacement
// entry by entry, in the loop below, returns an error.
int32_t ReadFavoriteFile(int16_t tree) {
    if (tree != kFavoriteDocument || !IsModelFavorite()) {
        ClearFavoriteLists();
        return 0;
    }
    char path[kPathCapacity];
    int32_t err = GetConditionFilePath(GetCutConditionType(), kFavoriteFile, path, sizeof path);
    if (err || ReadDOMTreeFromXMLFile(kFavoriteDocument, path) != 0) {
        if (!err) KeepUnreadableUserFile(path);
        if (GetFullPathFromPluginFolderAndName("FavoriteCondition.xml", path, sizeof path) != 0 ||
            ReadDOMTreeFromXMLFile(kFavoriteDocument, path) != 0) {
            ClearFavoriteLists();
            return 0;
        }
    }
    for (int16_t k = 0; k < kFavoriteListCount; ++k) {
        FavoriteList& list = g->FavoriteLists[k];
        // The lists hold 250 entries; more in the file are not taken.
        const int32_t count = std::min<int32_t>(GetFavoriteCount(k), kFavoriteSetCapacity);
        // The count grows only after an entry has been read in full, so a failure at entry 3
        // leaves a count of 3, covering entries 0 to 2.
        list.count = 0;
        for (int32_t i = 0; i < count; ++i) {
            if ((err = GetFavorite(k, i, &list.entries[i]))) {
                DOMTreeInitialize(kFavoriteDocument);
                return err;
            }
            list.count = i + 1;
        }
    }
    // From here the lists hold the favourites, and WriteFavoriteFile starts a fresh document when
    // it needs one.
    DeleteDOMTree(kFavoriteDocument);
    return 0;
}

int32_t WriteFavoriteFile(int16_t tree) {
    if (tree != kFavoriteDocument || !g) return 0;
    char path[kPathCapacity];
    if (int32_t err = GetConditionFilePath(GetCutConditionType(), kFavoriteFile, path, sizeof path)) return err;
    // Starting from an initialized document matters because AddFavorite only appends; entries left
    // from an earlier use would be written twice.
    if (int32_t err = DOMTreeInitialize(kFavoriteDocument)) return err;
    for (int16_t k = 0; k < kFavoriteListCount; ++k) {
        const FavoriteList& list = g->FavoriteLists[k];
        // Keeps the loop inside the entries array whatever the stored count says. A list with no
        // entries gets no list element, which GetFavoriteCount reads back as 0.
        const int64_t count = std::clamp<int64_t>(list.count, 0, kFavoriteSetCapacity);
        for (int64_t i = 0; i < count; ++i)
            if (int32_t err = AddFavorite(k, static_cast<int32_t>(i), &list.entries[i])) return err;
    }
    return WriteDOMTree2XMLFile(kFavoriteDocument, path);
}
