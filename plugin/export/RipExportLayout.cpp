// Layout 30: the RIP export dialog, its preview on the left and the job's
// settings and layers on the right. The anchor column says how each item
// follows a change of the dialog's size.
#include "toolkit/DialogLayout.h"

// Holds the whole dialog as one constant table, with these short names keeping each row on one
// line. A row gives the item's id, left, top, width and height, then its type, anchor and text,
// and two more numbers. Positions are absolute, so neighbouring items line up only because their
// numbers add up. The output code reaches items by id, whatever their place in the table.
#define PUSH kADMTextPushButtonType
#define PICPUSH kADMPicturePushButtonType
#define STATIC kADMTextStaticType
#define PICSTATIC kADMPictureStaticType
#define CHECK kADMTextCheckBoxType
#define POPUP kADMPopupListType
#define EDITPOPUP kADMTextEditPopupType
#define SPIN kADMSpinEditType
// The preview, item 78, is such an item: what it shows comes from a draw procedure, which
// OutputEPS takes away before it changes the document.
#define USER kADMUserType
// A frame one unit wide or high serves as a straight rule. Items 63 to 68 together outline one
// stepped box: 67 runs along y 339 from x 397 to 591, where 68 climbs from 340 to 259 and 63
// continues right along y 258. Moving one of them opens a gap unless its neighbours move too.
#define FRAME kADMFrameType
#define LISTBOX kADMListBoxType
#define SCROLL kADMScrollbarType

// A namespace-scope const is local to its file in C++, so extern is needed for other files to link
// to the table. Ids must stay as they are: OutputEPS reads the hot folder from item 8 and stops
// the drawing of item 78. Edges meet by arithmetic: the preview ends at 16 + 329 = 345, where item
// 77 starts, and that ends at 359, where scrollbar 80 starts. A new item needs the anchor of its
// neighbours to stay beside them on a resize. The row with id -1 must stay last.
extern const DialogItemRecord sLumivexOutputDlg[] = {
    {1, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {2, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {78, 16, 58, 329, 421, USER, 4, "", 0, 0},
    {77, 345, 58, 14, 421, USER, 8, "", 0, 0},
    {76, 16, 479, 329, 14, USER, 6, "", 0, 0},
    {3, 285, 16, 100, 16, STATIC, 2, "", 2, 0},
    {80, 359, 58, 16, 436, SCROLL, 8, "", 0, 0},
    {79, 63, 493, 296, 16, SCROLL, 6, "", 0, 0},
    {81, 15, 493, 16, 16, PICSTATIC, 3, "<kZoomSheetSizeTip>", 321, 0},
    {82, 31, 493, 16, 16, PICSTATIC, 3, "<kZoomSheetWidthTip>", 322, 0},
    {83, 47, 493, 16, 16, PICSTATIC, 3, "<kZoomObjectSizeTip>", 323, 0},
    {84, 7, 35, 378, 15, USER, 5, "", 0, 0},
    {85, 7, 50, 1, 469, FRAME, 7, "", 0, 0},
    {86, 385, 50, 1, 469, FRAME, 8, "", 0, 0},
    {87, 7, 519, 378, 1, FRAME, 6, "", 0, 0},
    {4, 680, 15, 86, 20, PUSH, 2, "<kLXOutputOKButton>", 0, 0},
    {5, 570, 15, 86, 20, PUSH, 2, "<kCancelButton>", 0, 0},
    {6, 770, 17, 16, 16, PICSTATIC, 2, "", 129, 0},
    {9, 394, 50, 392, 59, FRAME, 2, "", 4, 0},
    {7, 412, 53, 150, 20, PUSH, 2, "<kLXOutputSelectFolderButton>", 0, 0},
    {8, 412, 76, 354, 24, EDITPOPUP, 2, "", 0, 0},
    {45, 394, 134, 392, 125, FRAME, 2, "", 4, 0},
    {42, 399, 156, 380, 1, FRAME, 2, "", 4, 0},
    {43, 399, 196, 380, 1, FRAME, 2, "", 4, 0},
    {44, 399, 238, 380, 1, FRAME, 2, "", 4, 0},
    {13, 419, 138, 136, 16, STATIC, 2, "<kSheetText>", 0, 0},
    {14, 419, 159, 136, 17, STATIC, 2, "<kOriginText>", 0, 0},
    {15, 419, 179, 136, 16, STATIC, 2, "<kObjectSizeText>", 0, 0},
    {16, 419, 200, 136, 16, STATIC, 2, "<kCountText>", 0, 0},
    {17, 419, 219, 136, 16, STATIC, 2, "<kMarginText>", 0, 0},
    {18, 571, 137, 84, 18, SPIN, 2, "", 0, 0},
    {19, 682, 137, 84, 18, SPIN, 2, "", 0, 0},
    {20, 571, 159, 84, 18, SPIN, 2, "", 0, 0},
    {21, 682, 159, 84, 18, SPIN, 2, "", 0, 0},
    {22, 571, 179, 84, 16, STATIC, 2, "", 0, 0},
    {23, 682, 179, 84, 16, STATIC, 2, "", 0, 0},
    {24, 571, 199, 84, 18, SPIN, 2, "", 0, 0},
    {25, 682, 199, 84, 18, SPIN, 2, "", 0, 0},
    {26, 571, 218, 84, 18, SPIN, 2, "", 0, 0},
    {27, 682, 218, 84, 18, SPIN, 2, "", 0, 0},
    {28, 571, 240, 84, 16, STATIC, 2, "", 0, 0},
    {29, 682, 240, 84, 16, STATIC, 2, "", 0, 0},
    {30, 558, 142, 9, 9, PICSTATIC, 2, "", 145, 0},
    {31, 558, 164, 9, 9, PICSTATIC, 2, "", 145, 0},
    {32, 558, 183, 9, 9, PICSTATIC, 2, "", 145, 0},
    {33, 558, 205, 9, 9, PICSTATIC, 2, "", 145, 0},
    {34, 558, 224, 9, 9, PICSTATIC, 2, "", 145, 0},
    {35, 558, 243, 9, 9, PICSTATIC, 2, "", 145, 0},
    {36, 670, 143, 11, 9, PICSTATIC, 2, "", 146, 0},
    {37, 670, 165, 11, 9, PICSTATIC, 2, "", 146, 0},
    {38, 670, 184, 11, 9, PICSTATIC, 2, "", 146, 0},
    {39, 670, 206, 11, 9, PICSTATIC, 2, "", 146, 0},
    {40, 670, 225, 11, 9, PICSTATIC, 2, "", 146, 0},
    {41, 670, 244, 11, 9, PICSTATIC, 2, "", 146, 0},
    {51, 395, 259, 197, 79, FRAME, 2, "", 4, 0},
    {46, 412, 263, 50, 50, PICPUSH, 2, "", 0, 0},
    {48, 512, 266, 70, 16, CHECK, 2, "<kMirrorCheckBox>", 0, 0},
    {47, 407, 313, 60, 16, STATIC, 2, "<kTurnText>", 1, 0},
    {49, 456, 294, 54, 16, STATIC, 2, "<kUnitText>", 2, 0},
    {50, 511, 291, 65, 24, POPUP, 2, "", 0, 0},
    {55, 400, 353, 116, 16, STATIC, 2, "<kLXOutputWaitTimeText>", 2, 0},
    {56, 521, 352, 59, 18, SPIN, 2, "", 0, 0},
    {57, 584, 353, 39, 16, STATIC, 2, "<kLXOutputWaitTimeUnit>", 0, 0},
    {58, 606, 266, 150, 16, CHECK, 2, "<kPPSheetFeedCheckBox>", 0, 0},
    {59, 606, 285, 176, 16, CHECK, 2, "<kPPAutoCutCheckBox>", 0, 0},
    {60, 626, 305, 86, 20, PUSH, 2, "<kSetButton>", 0, 0},
    {61, 606, 331, 150, 16, CHECK, 2, "<kLXOutputClampPressCheckBox>", 0, 0},
    {62, 626, 351, 86, 20, PUSH, 2, "<kSetButton>", 0, 0},
    {63, 592, 258, 193, 1, FRAME, 2, "", 4, 0},
    {64, 784, 258, 1, 122, FRAME, 2, "", 4, 0},
    {65, 397, 380, 388, 1, FRAME, 2, "", 4, 0},
    {66, 397, 340, 1, 41, FRAME, 2, "", 4, 0},
    {67, 397, 339, 194, 1, FRAME, 2, "", 4, 0},
    {68, 591, 259, 1, 81, FRAME, 2, "", 4, 0},
    {69, 404, 415, 370, 101, LISTBOX, 8, "", 0, 0},
    {71, 397, 386, 387, 15, USER, 2, "", 0, 0},
    {72, 397, 401, 1, 120, FRAME, 8, "", 0, 0},
    {73, 784, 401, 1, 120, FRAME, 8, "", 0, 0},
    {74, 397, 519, 387, 1, FRAME, 1, "", 0, 0},
    {70, 765, 384, 16, 16, PICPUSH, 2, "", 0, 0},
    {75, 780, 520, 14, 14, PICSTATIC, 1, "", 180, 0},  // the shipped resize box is 14 x 14
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
