// The hot folder check and its history. The check asks the system whether the
// folder may be written instead of making a file in it: the workflow watching
// the folder would see a probe file, and a user's file of the probe's name
// would be lost.
#include "export/HotFolder.h"

#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "core/Preferences.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int32_t CheckHotFolder(const char* folder) {
    if (!folder || !*folder) return kQVHotFolderNotFoundErr;
    struct stat st {};
    if (::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return kQVHotFolderNotFoundErr;
    return ::access(folder, W_OK | X_OK) == 0 ? kQVNoErr : kQVHotFolderNotFoundErr;
}

void UpdateFolderHistory(const char* folder, char (&history)[kPathHistoryCount][kPathSize], const char* keyPrefix) {
    if (!*folder || std::strcmp(folder, history[0]) == 0) return;
    int found = kPathHistoryCount - 1;  // not found: the oldest drops out
    for (int k = 1; k < kPathHistoryCount; ++k)
        if (std::strcmp(folder, history[k]) == 0) {
            found = k;
            break;
        }
    for (int k = found; k > 0; --k) std::memcpy(history[k], history[k - 1], kPathSize);
    std::snprintf(history[0], kPathSize, "%s", folder);
    for (int k = 0; k < kPathHistoryCount; ++k) {
        char key[64];
        std::snprintf(key, sizeof key, "%s%d", keyPrefix, k);
        PutStringPreference(key, history[k]);
    }
}

void UpdateHotFolderHistory() { UpdateFolderHistory(g->LXOutputPath, g->LXOutputPathHistory, "LXOutputPathHistory"); }
