// Condition files of every format version: loading a file into a type's
// document and bringing it up to the current item set, saving it with the
// model's condition-file version, importing (merging) the conditions of another
// file, and the conversion of the older file family of condition type 5.
// Not here: which file is loaded or saved when (MediaFile.h).
#pragma once

#include "conditions/DOMTree.h"

#include <cstdint>

// Default texts the upgrades add.
inline constexpr const char* kUpgradeDivideCutText = "Available=0,[0][30.0][30.0][0][10.0]";
inline constexpr const char* kUpgradePerfCutText = "Available=0,[1][10][0][5.0]";
inline constexpr const char* kUpgradeAtomizationPressText = "0.10";

int32_t WriteDOMTree2XMLFile(int16_t type, const char* path);
// On any failure the type's document is deleted and the code returned. A file
// of the older family of type 5 is converted and handed to `saveConverted`
// before the perforation item is added in memory.
int32_t LoadConditionFile(int16_t type, const char* path, int32_t (*saveConverted)(int16_t type));
// Appends the file's conditions after the existing ones, renaming those whose
// names are taken; existing conditions are never changed.
int32_t ImportDOMTree(int16_t type, const char* path);
int32_t ConvertDoMTree(int16_t type, const char* path);
int32_t ChangeVR4ToolName(int16_t type);
int32_t ConvertDOMTreeVer5(DOMTree* tree);
int32_t ConvertDOMTreeVerForKTW(DOMTree* tree);
