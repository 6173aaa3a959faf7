// The raster workflow's hot folder: whether files can be dropped into it, and
// the history of the last ten folders. Not the files (InsertPSComment.h).
#pragma once

#include "core/Globals.h"

#include <cstdint>

// kQVHotFolderNotFoundErr when the folder is empty, missing or not writable.
// Nothing is made in the folder to find out.
int32_t CheckHotFolder(const char* folder);

// Puts the hot folder setting first in its history (each folder once, ten at
// most, most recent first) and stores the history; nothing for an empty folder
// or one that is already first.
void UpdateHotFolderHistory();
// The same for any folder and its history, stored under the key prefix and
// the index ("%s%d").
void UpdateFolderHistory(const char* folder, char (&history)[kPathHistoryCount][kPathSize], const char* keyPrefix);
