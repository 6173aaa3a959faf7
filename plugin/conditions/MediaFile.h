// Which file each condition document comes from and goes to: the paths of the
// default, user and favourites files, loading a type's document with its
// fall-backs (user file, legacy preferences, the type-0 file for type 5, the
// shipped default), writing it back, and carrying the favourites between their
// file and the four favourite lists of Globals. Not here: the XML form
// (DOMTree.h), the upgrades (ConditionFileVersion.h) and the names of the
// types (ConditionDocuments.h).
#pragma once

#include "core/Globals.h"

#include <cstddef>
#include <cstdint>

// Kinds of GetConditionFilePath.
inline constexpr int16_t kConditionDefaultFile = 0;  // <plug-in>/Media/Default<name>CutCondition.xml
inline constexpr int16_t kConditionUserFile = 1;     // <work>/Current<name>CutCondition.xml
inline constexpr int16_t kFavoriteFile = 3;          // <work>/<name>FavoriteCondition.xml

// The path of one of the files above (an empty path for any other kind).
// Kind 1 creates the work folder when missing. 0 or an error code.
int32_t GetConditionFilePath(int16_t type, int16_t kind, char* path, std::size_t capacity = kPathSize);

// A user file (condition, favourites, perforation) that exists but does not
// load is copied to "<path>.bak", once per failed load.
void KeepUnreadableUserFile(const char* path);

// Loads the document of `type` (see the file comment). 0, or the error of the
// last file tried with the document left empty.
int32_t ReadMediaFile(int16_t type);
// Loads one file into the type's document with its upgrades; a file of the
// older family of type 5 is converted and written to type 5's user file.
// On any failure the document is deleted and the code returned.
int32_t ReadDOMTreeFromXMLFile(int16_t type, const char* path);
// Writes the document of `type` to the user file; on success removes the
// family's legacy preferences.
int32_t WriteMediaFile(int16_t type);
int32_t WritePerfFile();

// Only document 17 is meaningful. Reading fills Globals' favourite lists
// (empty lists when neither the user's nor the shipped file reads); writing
// rebuilds document 17 from them and saves it to the favourites file.
int32_t ReadFavoriteFile(int16_t tree);
int32_t WriteFavoriteFile(int16_t tree);
