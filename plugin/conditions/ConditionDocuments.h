// The condition documents held in Globals: one slot per condition type and one
// for the favourites, the name of each type (its key and machine-condition
// name, which names the document's root), creating and deleting a slot's
// document, and which type the current model uses. Not here: what a document
// holds (CutConditionDB.h, FavoriteStore.h) or which file fills it (MediaFile.h).
#pragma once

#include "conditions/DOMTree.h"
#include "core/Globals.h"

#include <cstddef>
#include <cstdint>

inline constexpr int16_t kConditionTypeLast = 16;  // types 0..16
inline constexpr int16_t kFavoriteDocument = 17;   // the favourites document's slot

// The key of a condition type ("VRType" ...), nullptr for 17 and above.
const char* ConditionTypeKey(int16_t type);
// The machine-condition name paired with the type's key in Globals; empty when
// the type has no key or the key is not among the pairs. Returns `name`.
char* GetMachineConditionName(int16_t type, char* name, std::size_t capacity = kTextSize);

// The document of a slot (0..17), or nullptr.
DOMTree* GetConditionDocument(int16_t type);
// The root element of a document, or nullptr.
DOMElement ConditionDocumentRoot(DOMTree* doc);
// The document's root name: the machine-condition name and "CutConditionList".
void GetConditionRootName(int16_t type, char* out, std::size_t capacity);
// A new empty document in the slot, its root carrying the model's file version.
int32_t DOMTreeInitialize(int16_t type);
void DeleteDOMTree(int16_t type);
// Deletes every document (shutdown).
void DeleteAllConditionDocuments();

// The current model's condition type and the dialog type whose item row it uses.
int16_t GetCutConditionType();
int16_t GetCutConditionDialogType();
