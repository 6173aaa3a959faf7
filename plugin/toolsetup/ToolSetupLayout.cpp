// Layouts of the tool setup dialog (its buttons and list, then the grid's
// frame and lines, then the pictures and help buttons, built in that order
// around the grid's own items) and of the media make dialog.
#include "toolkit/DialogLayout.h"

namespace {
// Fills the text field of the items that carry no caption, and the picture items then give their
// picture's number in the ninth field instead.
constexpr const char* kNone = "";
// Short names for the toolkit's item kinds, so that a record fits on one line. The kind field also
// accepts "", which the closing records of the tables use.
#define PUSH kADMTextPushButtonType
#define PICPUSH kADMPicturePushButtonType
#define STATIC kADMTextStaticType
#define PICTURE kADMPictureStaticType
#define FRAME kADMFrameType
#define POPUP kADMPopupListType
#define SPIN kADMSpinEditType
#define LISTBOX kADMListBoxType
#define SCROLL kADMScrollbarType
#define EDIT kADMTextEditType
}  // namespace

// A record starts with the item number, then left, top, width and height; the one numbered -1 ends
// the table. The numbers are a contract with the helpers of the grid: HeadingID, PlusID and
// MinusID step by 28 per column, giving 82, 110, 138 for the headings, so renumbering an item
// means changing those formulas too. Some items share a place and depend on code to show one of
// them: 183 and 185 have the same rectangle, and so do the pictures 24 and 25. The extern is
// needed because a const table would otherwise be local to this file.
extern const DialogItemRecord sToolSetupDlg[] = {
    {1, 684, 20, 90, 20, PUSH, 0, kNone, 1, 1},
    {2, 704, 698, 100, 25, PICTURE, 0, kNone, 136, 0},
    {4, 15, 2, 152, 16, STATIC, 0, "<kMediaMakeNameText>", 0, 0},
    {3, 10, 19, 340, 117, LISTBOX, 0, kNone, 0, 0},
    // Condition buttons beside the list.
    {177, 359, 20, 90, 18, PUSH, 0, "<kMediaAddButton>", 1, 1},
    {176, 359, 40, 90, 18, PUSH, 0, "<kEditButton>", 1, 1},
    {178, 359, 60, 90, 18, PUSH, 0, "<kMediaDeleteButton>", 1, 1},
    {179, 359, 80, 90, 18, PUSH, 0, "<kCountText>", 1, 1},
    {180, 359, 100, 90, 18, PUSH, 0, "<kPPSortCheckBox>", 1, 1},
    // Dialog buttons.
    {174, 684, 20, 120, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {175, 684, 50, 120, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {181, 684, 80, 120, 20, PUSH, 0, "<kMediaImportButton>", 1, 1},
    {182, 684, 110, 120, 20, PUSH, 0, "<kMediaExportButton>", 1, 1},
    {183, 684, 150, 120, 20, PUSH, 0, "<kMediaTestPlotButton>", 1, 1},
    {184, 684, 175, 120, 20, PUSH, 0, "<kMediaDBManagementButton>", 1, 1},
    {185, 684, 150, 120, 20, PUSH, 0, "<kMediaMachineInfoButton>", 1, 1},
    // The default tool.
    {22, 684, 143, 122, 210, FRAME, 0, "<kMediaDefaultText>", 4, 0},
    {11, 695, 163, 77, 16, STATIC, 0, "<kToolText>", 0, 0},
    {12, 695, 179, 90, 20, POPUP, 0, kNone, 0, 0},
    // A label's bottom row stands one above the spin edit under it.
    {13, 695, 210, 77, 16, STATIC, 0, "<kSpeedText>", 0, 0},
    {14, 695, 226, 70, 20, SPIN, 0, kNone, 0, 0},
    {15, 767, 228, 30, 16, STATIC, 0, "cm/s", 0, 0},
    {16, 695, 258, 77, 16, STATIC, 0, "<kPressText>", 0, 0},
    {17, 695, 274, 70, 20, SPIN, 0, kNone, 0, 0},
    {18, 767, 276, 20, 16, STATIC, 0, "g", 0, 0},
    {19, 695, 306, 77, 16, STATIC, 0, "<kOffsetText>", 0, 0},
    {20, 695, 322, 70, 20, SPIN, 0, kNone, 0, 0},
    {21, 767, 324, 20, 16, STATIC, 0, "mm", 0, 0},
    // Perforation.
    {27, 679, 360, 135, 120, FRAME, 0, "<kMediaPerfTypeText>", 4, 0},
    {23, 685, 390, 125, 24, POPUP, 0, kNone, 0, 0},
    {24, 695, 420, 102, 20, PICTURE, 0, kNone, 613, 0},
    {25, 695, 420, 102, 20, PICTURE, 0, kNone, 614, 0},
    {26, 695, 450, 100, 20, PUSH, 0, "<kMediaPerfSetButton>", 1, 1},
    // Grid headings, pass buttons and the pass scroll bar.
    {60, 39, 145, 200, 17, STATIC, 0, "<kMediaHeaderRepeatText>", 2, 1},
    {82, 286, 144, 23, 15, STATIC, 0, kNone, 1, 1},
    {110, 424, 144, 23, 15, STATIC, 0, kNone, 1, 1},
    {138, 563, 144, 27, 15, STATIC, 0, kNone, 1, 1},
    {83, 349, 143, 18, 18, PICPUSH, 0, kNone, 415, 0},
    {84, 367, 143, 18, 18, PICPUSH, 0, kNone, 416, 0},
    {111, 487, 143, 18, 18, PICPUSH, 0, kNone, 415, 0},
    {112, 505, 143, 18, 18, PICPUSH, 0, kNone, 416, 0},
    {139, 626, 143, 18, 18, PICPUSH, 0, kNone, 415, 0},
    {140, 644, 143, 18, 18, PICPUSH, 0, kNone, 416, 0},
    {166, 258, 730, 411, 10, SCROLL, 0, kNone, 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// The grid's frame and the lines of its label column and three pass columns.
#define COLUMN_LINES(first, x, w)                                                                   \
    {first, x, 138, w, 1, FRAME, 0, kNone, 0, 0}, {first + 1, x, 728, w, 1, FRAME, 0, kNone, 0, 0}, \
        {first + 2, x, 138, 1, 590, FRAME, 0, kNone, 0, 0}, {                                       \
        first + 3, x + w, 138, 1, 591, FRAME, 0, kNone, 0, 0                                        \
    }

// COLUMN_LINES makes four one-pixel frames numbered from its first argument: top, bottom, left,
// right. For column 1 these are 106 to 109, with the left line at 258 and the right one at 258 +
// 133 = 391. The right line is 591 high, one more than the left, to fill the bottom corner that
// the horizontal lines stop short of. The pass columns start at FirstLineID(c) and lie 139 apart;
// the last ends at 669, where the scroll bar of 258 + 411 ends too.
extern const DialogItemRecord sToolSetupGridDlg[] = {
    {167, 11, 123, 668, 620, FRAME, 0, "<kCutConditionTitleText>", 4, 0},
    COLUMN_LINES(28, 21, 231),
    COLUMN_LINES(106, 258, 133),
    COLUMN_LINES(134, 397, 133),
    COLUMN_LINES(162, 536, 133),
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
#undef COLUMN_LINES

// Pictures 168 and 169 lie on one spot, 170 to 173 on a second and 189 to 194 on a third, so at
// most one of each group can be seen properly at a time. The four picture buttons end at 227 + 18
// = 245, just inside the label column's right line at 252. Their tops are plain numbers, not
// derived from a grid row, so moving rows means adjusting them here.
extern const DialogItemRecord sToolSetupPictureDlg[] = {
    {168, 490, 19, 160, 119, PICTURE, 0, kNone, 429, 0},
    {169, 490, 19, 160, 119, PICTURE, 0, kNone, 669, 0},
    {170, 480, 17, 175, 102, PICTURE, 0, kNone, 463, 0},
    {171, 480, 17, 175, 102, PICTURE, 0, kNone, 464, 0},
    {172, 480, 17, 175, 102, PICTURE, 0, kNone, 465, 0},
    {173, 480, 17, 175, 102, PICTURE, 0, kNone, 466, 0},
    {189, 455, 1, 175, 102, PICTURE, 0, kNone, 594, 0},
    {190, 455, 1, 175, 102, PICTURE, 0, kNone, 595, 0},
    {191, 455, 1, 175, 102, PICTURE, 0, kNone, 596, 0},
    {192, 455, 1, 175, 102, PICTURE, 0, kNone, 597, 0},
    {193, 455, 1, 175, 102, PICTURE, 0, kNone, 598, 0},
    {194, 455, 1, 175, 102, PICTURE, 0, kNone, 599, 0},
    {188, 227, 244, 18, 18, PICPUSH, 0, kNone, 468, 0},
    {195, 227, 404, 18, 18, PICPUSH, 0, kNone, 129, 0},
    {186, 227, 444, 18, 18, PICPUSH, 0, kNone, 468, 0},
    {187, 227, 464, 18, 18, PICPUSH, 0, kNone, 468, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// Item 1 is a push button without size, so the OK button the user sees is item 3, and code that
// waits for it must use that number. The right edge of the OK button, 347 + 85 = 432, lines up
// with that of the edit field, 18 + 414.
extern const DialogItemRecord sMediaMakeDlg[] = {
    {1, 0, 0, 0, 0, PUSH, 0, kNone, 1, 1},
    {2, 247, 80, 85, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 347, 80, 85, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {4, 18, 80, 120, 21, PUSH, 0, "<kMediaMakeConditionButton>", 1, 1},
    {10, 18, 12, 122, 16, STATIC, 0, "<kMediaMakeNameText>", 0, 0},
    {5, 18, 30, 414, 24, EDIT, 0, kNone, 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
