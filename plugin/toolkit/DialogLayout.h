// Dialog layout tables: every dialog of the plug-in is built from a static
// table chosen by its DialogID (caption, client size, items with their
// texts, pictures, alignment and fit), popup lists are filled from static
// menu tables, and resizable dialogs move their items by anchors.
// Not for the dialogs' own behaviour: each dialog's init procedure calls
// MakeDialog and then does its own work.
//
// Errors (a DialogID or menu code the tables do not have) are raised with
// QVException (kQVUnknownErr) into the caller's error frame.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>
#include <string>
#include <vector>

using DialogID = int16_t;

// One item of a layout, in creation order; a list ends with item id -1.
// Sizes are dialog units (pixels at scale 1).
struct DialogItemRecord {
    int16_t itemID;
    int32_t x, y, width, height;
    const char* itemType;  // one of the ADM item type names
    int32_t anchor;        // 0 to 9, read by ResizeDialog
    const char* textTag;   // message tag, or ""
    // Picture types: the picture id; text types: the justification (0 left,
    // 1 centre, 2 right); frames: the item style.
    int32_t value;
    uint16_t fitOption;  // bit 0: never shrink the item to its text
};

inline constexpr DialogID kDialogIDMax = 54;
inline constexpr int kDialogIDCount = kDialogIDMax + 1;

// The four parallel tables, indexed by DialogID. A DialogID that no dialog
// uses has no item list (null) and size 0.
extern const double sDialogWidth[kDialogIDCount];
extern const double sDialogHeight[kDialogIDCount];
extern const DialogItemRecord* const sDialogItemList[kDialogIDCount];
extern const char* const sDialogCaption[kDialogIDCount];

// Number of items in a layout's list (0 for none).
int DialogItemCount(DialogID dialogID);

// Builds the layout into the dialog: caption, client size times the layout
// scale, centred on the workspace, then every item with its text or
// picture, fitted by AdjustBounds.
void MakeDialog(ADMDialogRef dialog, DialogID dialogID);
// Fits one item to its text (see the layout rules in DialogLayout.cpp).
void AdjustBounds(ADMItemRef item, const char* itemType, uint16_t fitOption);
// Moves and stretches the items of a resizable layout (DialogIDs 0, 1, 2, 3,
// 22, 30, 37) after the dialog grew by delta beyond its layout size.
void ResizeDialog(ADMDialogRef dialog, DialogID dialogID, ADMPoint delta);
// Gives a resizable dialog its saved bounds: none saved (all 0) or a corner
// off the screens opens it on the workspace; never smaller than the given
// size (from the top-left corner).
void RestoreDialogBounds(ADMDialogRef dialog, const ADMRect& saved, int32_t minWidth, int32_t minHeight);
// Moves an item vertically, keeping its size.
void MoveItem(ADMItemRef item, int32_t dv);
// Fills (when rebuild is set) and selects the popup list of the item from
// the menu table of menuCode, selecting the entry whose text equals
// currentText. Returns 0.
int32_t PopupInit(ADMDialogRef dialog, int32_t itemID, const char* currentText, int32_t menuCode, bool rebuild);
// The entries of the menu table of menuCode as PopupInit fills them (tags
// untranslated); false for a code the tables do not have.
bool MenuTableOf(int32_t menuCode, std::vector<std::string>& out);
// The picture id a layout shows: the coating product's logos replace three.
int32_t ChangeRogoID(int32_t pictureID);
// The draw procedure MakeDialog installs: dark grey ground in dark appearance.
void DialogDrawProc(ADMDialogRef dialog, ADMDrawerRef drawer);

// The text of a layout's tag: its translation, else the English one (a
// language file that lacks a tag never shows the raw tag); a plain text
// (no tag) as it stands.
const char* LayoutText(const char* tag);
