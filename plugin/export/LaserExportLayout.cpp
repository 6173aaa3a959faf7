// Layout 37: the laser export dialog, its preview on the left and the folder
// of the active mode, the sheet and the layers on the right. The anchor
// column says how each item follows a change of the dialog's size.
#include "toolkit/DialogLayout.h"

// Sets out the dialog as one table of records that hold an item's id, its place and size, its
// type, its anchor and its text or picture. The short type names defined here keep a record on one
// line. The ids tie the table to the output code: TLOutputEPS reads the folder from item 11 in
// print mode and from item 12 in laser mode, and takes the draw procedure off item 35 before it
// changes the document.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define PICSTATIC kADMPictureStaticType
#define EDITPOPUP kADMTextEditPopupType
#define USER kADMUserType
#define FRAME kADMFrameType
#define LISTBOX kADMListBoxType
#define SCROLL kADMScrollbarType

// A const at namespace scope is private to its file in C++, so extern is needed for other files to
// link to the table. Items 7 and 8, 9 and 10, 11 and 12 share one rectangle per pair, so a move of
// one needs the same move of its partner. Neighbours meet edge to edge: item 35 starts at 16 and
// is 329 wide, so item 34 starts at 345.
extern const DialogItemRecord sTrotecLaserOutputDlg[] = {
    {1, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {2, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {35, 16, 58, 329, 421, USER, 4, "", 0, 0},
    {34, 345, 58, 14, 421, USER, 8, "", 0, 0},
    {33, 16, 479, 329, 14, USER, 6, "", 0, 0},
    {3, 285, 16, 100, 16, STATIC, 2, "", 2, 0},
    {37, 359, 58, 16, 436, SCROLL, 8, "", 0, 0},
    {36, 63, 493, 296, 16, SCROLL, 6, "", 0, 0},
    {38, 15, 493, 16, 16, PICSTATIC, 3, "<kZoomSheetSizeTip>", 321, 0},
    {39, 31, 493, 16, 16, PICSTATIC, 3, "<kZoomSheetWidthTip>", 322, 0},
    {40, 47, 493, 16, 16, PICSTATIC, 3, "<kZoomObjectSizeTip>", 323, 0},
    {41, 7, 35, 378, 15, USER, 5, "", 0, 0},
    {42, 7, 50, 1, 469, FRAME, 7, "", 0, 0},
    {43, 385, 50, 1, 469, FRAME, 8, "", 0, 0},
    {44, 7, 519, 378, 1, FRAME, 6, "", 0, 0},
    {4, 680, 15, 86, 20, PUSH, 2, "<kLXOutputOKButton>", 0, 0},
    {5, 570, 15, 86, 20, PUSH, 2, "<kCancelButton>", 0, 0},
    {6, 770, 17, 16, 16, PICSTATIC, 2, "", 129, 0},
    {13, 390, 50, 396, 67, FRAME, 2, "", 4, 0},
    {7, 412, 55, 225, 20, STATIC, 2, "<kTLPrintOutputText>", 0, 0},
    {8, 412, 55, 225, 20, STATIC, 2, "<kTLLaserOutputText>", 0, 0},
    {9, 642, 55, 120, 20, PUSH, 2, "<kTLOutputSelectFolderButton>", 0, 0},
    {10, 642, 55, 120, 20, PUSH, 2, "<kTLOutputSelectFolderButton>", 0, 0},
    {11, 412, 80, 354, 22, EDITPOPUP, 2, "", 0, 0},
    {12, 412, 80, 354, 22, EDITPOPUP, 2, "", 0, 0},
    {26, 390, 135, 396, 62, FRAME, 2, "", 4, 0},
    {17, 419, 153, 136, 16, STATIC, 2, "<kSheetText>", 0, 0},
    {18, 571, 152, 84, 18, STATIC, 2, "", 0, 0},
    {19, 682, 152, 84, 18, STATIC, 2, "", 0, 0},
    {20, 571, 174, 84, 18, STATIC, 2, "", 0, 0},
    {21, 682, 174, 84, 18, STATIC, 2, "", 0, 0},
    {22, 558, 157, 9, 9, PICSTATIC, 2, "", 145, 0},
    {23, 558, 179, 9, 9, PICSTATIC, 2, "", 145, 0},
    {24, 670, 157, 11, 9, PICSTATIC, 2, "", 146, 0},
    {25, 670, 179, 11, 9, PICSTATIC, 2, "", 146, 0},
    {27, 404, 402, 370, 112, LISTBOX, 8, "", 0, 0},
    {28, 397, 373, 384, 15, USER, 2, "", 0, 0},
    {29, 397, 388, 1, 131, FRAME, 8, "", 0, 0},
    {30, 781, 388, 1, 131, FRAME, 8, "", 0, 0},
    {31, 397, 519, 384, 1, FRAME, 1, "", 0, 0},
    {32, 780, 520, 14, 14, PICSTATIC, 1, "", 180, 0},  // the shipped resize box is 14 x 14
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
