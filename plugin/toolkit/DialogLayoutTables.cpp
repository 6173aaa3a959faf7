// The layout tables of the plug-in's dialogs, one per DialogID: client
// size in dialog units, caption tag and item list. Layouts whose dialogs are
// not in this build carry their size and caption; their item lists come
// with their dialogs.
#include "toolkit/DialogLayout.h"

namespace {

// These names exist only for the tables below and are undefined again at the end of the unnamed
// namespace, so short words such as STATIC or FRAME cannot replace text in later code. A row reads
// id, x, y, width, height, type, anchor, tag, value, fit. The anchor is 0 in all rows of this
// file, as none of its layouts belongs to a DialogID that ResizeDialog handles.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
// Rows of this type leave the fit bit clear, while nearly all single-line STATIC rows set it. The
// height given in the row is the room reserved for the wrapped text, so a longer translation may
// need a taller box, with the items below it and the entry in sDialogHeight moved by the same
// amount.
#define MULTI kADMTextStaticMultiLineType
#define CHECK kADMTextCheckBoxType
#define PICTURE kADMPictureStaticType
// Frames serve in two ways here. With value 0 they are one unit thick in one direction and act as
// a separating line, as the 480 by 1 row in sAboutDlg. With value 4 they are boxes around a group
// of items, and the text tag, if there is one, is the title of the group.
#define FRAME kADMFrameType

// Picture ids of the layouts: the product logo and the caution sign (in the
// toolkit's own range: 300 is the mark section's first search pattern).
constexpr int32_t kLogoPicture = 136;
constexpr int32_t kCautionPicture = 9990;

// DialogID 19, 520 by 285. The right edges line up at 500 (410 + 90 for OK, 136 + 364 for the
// texts, 324 + 176 for the second button column), which leaves a margin of 20. Item 3 has no tag,
// so its text has to come from the dialog's own code. It is listed before item 4 although it sits
// below it: items are found by id, and the list order is only the order of creation.
const DialogItemRecord sAboutDlg[] = {
    {1, 410, 248, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 20, 20, 96, 96, PICTURE, 0, "", kLogoPicture, 0},
    {3, 136, 46, 364, 18, STATIC, 0, "", 0, 1},
    {4, 136, 20, 364, 20, STATIC, 0, "<kAboutProductText>", 0, 1},
    {5, 136, 70, 364, 36, MULTI, 0, "<kAboutCopyrightText>", 0, 0},
    {6, 136, 120, 176, 22, PUSH, 0, "<kAboutManualButton>", 1, 1},
    {7, 324, 120, 176, 22, PUSH, 0, "<kAboutOnlineInfoButton>", 1, 1},
    {8, 136, 150, 176, 22, PUSH, 0, "<kAboutFAQButton>", 1, 1},
    {9, 324, 150, 176, 22, PUSH, 0, "<kAboutFWUpdateButton>", 1, 1},
    {10, 136, 180, 176, 22, PUSH, 0, "<kAboutOSSButton>", 1, 1},
    {11, 20, 232, 480, 1, FRAME, 0, "", 0, 0},
    {12, 20, 250, 300, 18, STATIC, 0, "<kAboutTavoroURL>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 24, 380 by 188: the caution layout with a check box. The message goes into item 3,
// which has no tag because its text differs from call to call. The ids do not fully match
// sCautionDlg: item 4 is the check box here but the picture there, so code that serves both
// layouts may share items 1 to 3 but must not touch item 4 without knowing which layout is open.
const DialogItemRecord sCaution2Dlg[] = {
    {1, 270, 150, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 170, 150, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 76, 20, 284, 96, MULTI, 0, "", 0, 0},
    {4, 76, 122, 284, 18, CHECK, 0, "<kDoNotShowAgainText>", 0, 1},
    {5, 20, 20, 40, 40, PICTURE, 0, "", kCautionPicture, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 25, 348 by 164: message in item 3, no check box, and the picture as item 4. Text and OK
// button both end at 328 (76 + 252 and 238 + 90), 20 short of the width. The text box ends at 112
// and the buttons start at 126, so a message that needs more than 92 units of height does not fit
// without moving the buttons and raising the dialog height.
const DialogItemRecord sCautionDlg[] = {
    {1, 238, 126, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 138, 126, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 76, 20, 252, 92, MULTI, 0, "", 0, 0},
    {4, 20, 20, 40, 40, PICTURE, 0, "", kCautionPicture, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 26, 400 by 120. There is no Cancel button, and the message is item 2, not item 3 as in
// the two caution layouts. Code that fills in a message therefore has to choose the item by
// layout: in the other two, item 2 is the Cancel button. The caption tag is the one of DialogID
// 25.
const DialogItemRecord sNoIconMsgDlg[] = {
    {1, 290, 84, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 20, 20, 360, 56, MULTI, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// The help layouts of the tool setup dialog's "?" buttons: texts and a
// button to close them (Escape and the close box end them too).
const DialogItemRecord sLimitLengthHelpDlg[] = {
    {1, 360, 229, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {3, 20, 16, 430, 16, STATIC, 0, "<kBothSidesCutHelpTitle>", 0, 1},
    {4, 20, 36, 430, 84, MULTI, 0, "<kBothSidesCutHelpText>", 0, 0},
    {5, 20, 128, 430, 16, STATIC, 0, "<kLLHelpTitle>", 0, 1},
    {6, 20, 148, 430, 60, MULTI, 0, "<kLLHelpText>", 0, 0},
    {7, 20, 216, 430, 1, FRAME, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sLimitAngleHelpDlg[] = {
    {1, 360, 399, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {3, 20, 16, 430, 16, STATIC, 0, "<kBothSidesCutHelpTitle>", 0, 1},
    {4, 20, 36, 430, 84, MULTI, 0, "<kBothSidesCutHelpText>", 0, 0},
    {5, 20, 128, 430, 16, STATIC, 0, "<kLAHelpTitle>", 0, 1},
    {6, 20, 148, 430, 72, MULTI, 0, "<kLAHelpText>", 0, 0},
    {7, 20, 228, 430, 16, STATIC, 0, "<kLAHelpExampleTitle>", 0, 1},
    {8, 40, 250, 410, 16, STATIC, 0, "<kLAHelpSquareText>", 0, 1},
    {9, 40, 270, 410, 16, STATIC, 0, "<kLAHelpHexagonText>", 0, 1},
    {10, 40, 290, 410, 16, STATIC, 0, "<kLAHelpStarText>", 0, 1},
    {11, 20, 318, 430, 60, MULTI, 0, "<kLAHelpExampleText>", 0, 0},
    {12, 20, 386, 430, 1, FRAME, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// Cutting depth with the Z origin on the felt (F) or on the work (W).
const DialogItemRecord sCutDepFHelpDlg[] = {
    {1, 360, 262, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {3, 20, 16, 430, 16, STATIC, 0, "<kCutDepHelpTitle>", 0, 1},
    {4, 20, 40, 430, 100, MULTI, 0, "<kCutDepFHelpText>", 0, 0},
    {5, 20, 150, 430, 16, STATIC, 0, "<kKTWZOriginSetupText>", 0, 1},
    {6, 20, 170, 430, 60, MULTI, 0, "<kCutDepHelpOriginText>", 0, 0},
    {7, 20, 249, 430, 1, FRAME, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 49. Position for position the same as sCutDepFHelpDlg; only the tag of item 4 differs.
// The two are shown for the two settings of the Z origin, so a change of geometry belongs in both
// tables and in both size entries (48 and 49, each 470 by 300).
const DialogItemRecord sCutDepWHelpDlg[] = {
    {1, 360, 262, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {3, 20, 16, 430, 16, STATIC, 0, "<kCutDepHelpTitle>", 0, 1},
    {4, 20, 40, 430, 100, MULTI, 0, "<kCutDepWHelpText>", 0, 0},
    {5, 20, 150, 430, 16, STATIC, 0, "<kKTWZOriginSetupText>", 0, 1},
    {6, 20, 170, 430, 60, MULTI, 0, "<kCutDepHelpOriginText>", 0, 0},
    {7, 20, 249, 430, 1, FRAME, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 33, 420 by 180. The OK button has its own tag and is 160 wide, where most buttons that
// carry the common OK text are 90; it ends at 400 (240 + 160), in line with the text above it.
// Item 4 has no tag and stays empty until the dialog's own code sets it. Its fit bit is clear, so
// AdjustBounds is free to shrink it.
const DialogItemRecord sIntroDlg[] = {
    {1, 240, 140, 160, 21, PUSH, 0, "<kIntroOKButton>", 1, 1},
    {2, 130, 140, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 20, 20, 380, 80, MULTI, 0, "<kIntroText>", 0, 0},
    {4, 20, 110, 380, 18, STATIC, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 53, 280 by 185. OK and Cancel appear twice: items 1 and 2 are one unit in size in the
// top-left corner, and items 3 and 4 are the buttons the user sees. Code that handles or enables
// the visible buttons has to address 3 and 4. Items 1 and 2 are also the only push buttons, here
// and in sPresetSaveDlg, without the fit bit. The popup, item 6, has no entries in the table; they
// have to be filled in when the dialog opens.
const DialogItemRecord sPresetSelectDlg[] = {
    {1, 0, 0, 1, 1, PUSH, 0, "<kOKButton>", 1, 0},
    {2, 0, 0, 1, 1, PUSH, 0, "<kCancelButton>", 1, 0},
    {3, 170, 148, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {4, 70, 148, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {5, 20, 20, 240, 52, MULTI, 0, "<kPresetSelectDescription>", 0, 0},
    {6, 20, 88, 240, 22, kADMPopupListType, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 54, 360 by 200. It uses the ids of sPresetSelectDlg with the same doubled buttons, but
// item 6 is a text edit here and a popup list there, so code shared by the two dialogs must not
// treat item 6 alike. The edit field and the description both end at 340 (20 + 320), as does the
// visible OK button (250 + 90).
const DialogItemRecord sPresetSaveDlg[] = {
    {1, 0, 0, 1, 1, PUSH, 0, "<kOKButton>", 1, 0},
    {2, 0, 0, 1, 1, PUSH, 0, "<kCancelButton>", 1, 0},
    {3, 250, 163, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {4, 150, 163, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {5, 20, 20, 320, 56, MULTI, 0, "<kPresetSaveDescription>", 0, 0},
    {6, 20, 96, 320, 22, kADMTextEditType, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
// The setup dialog (DialogID 6): the always-shown frame, then the items of
// its seven tabs; the tab strip's notification shows the current tab's.
#define RADIO kADMTextRadioButtonType
// A popup row gives only place and size: its tag is empty and its value 0, and the entries come
// later, for example from a menu table through PopupInit. The label to its left is justified right
// (value 2) and ends just before the list, as item 7 at 24 + 147 = 171 with its popup at 173. The
// fit bit keeps such a label at full width, so translations of different length still end next to
// their list.
#define POPUP kADMPopupListType
#define EDIT kADMTextEditType
// A row has no field for the range, step or unit of a number field. These have to be set by the
// dialog's own code, and the unit, where one is shown, is a separate item beside the field, as the
// "m" of items 36 and 39.
#define SPIN kADMSpinEditType
#define USER kADMUserType
// 594 by 414. Items of different tabs lie on top of each other (48, 53 and 100 all start at 50,
// 72), so an item that is not hidden with its tab shows through another one. Within the machine
// tab the groups overlap as well, for example frames 93 and 76, so the model has to decide there
// too. A group's frame is listed before the items of its group. Ids are out of order and 3 and 60
// are not used; a new item needs an id of its own and must end above the bottom line at 330.
const DialogItemRecord sSetupDlg[] = {
    {1, 474, 374, 100, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 354, 374, 100, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {4, 280, 363, 70, 16, STATIC, 0, "", 0, 1},
    {5, 139, 351, 128, 25, PICTURE, 0, "", 367, 0},
    {6, 20, 354, 109, 20, PICTURE, 0, "", 147, 0},
    {65, 20, 20, 554, 15, USER, 0, "", 0, 0},
    {66, 20, 35, 1, 295, FRAME, 0, "", 0, 0},
    {67, 574, 35, 1, 295, FRAME, 0, "", 0, 0},
    {68, 20, 330, 554, 1, FRAME, 0, "", 0, 0},
    // Plotter.
    {7, 24, 74, 147, 16, STATIC, 0, "<kPlotterKindText>", 2, 1},
    {8, 173, 72, 234, 24, POPUP, 0, "", 0, 0},
    {9, 24, 104, 147, 16, STATIC, 0, "<kPlotterCommandText>", 2, 1},
    {10, 173, 101, 234, 24, POPUP, 0, "", 0, 0},
    {11, 24, 132, 147, 16, STATIC, 0, "<kStepSizeText>", 2, 1},
    {12, 173, 130, 234, 24, POPUP, 0, "", 0, 0},
    {13, 24, 161, 147, 16, STATIC, 0, "<kApproximationText>", 2, 1},
    {14, 173, 159, 234, 24, POPUP, 0, "", 0, 0},
    {15, 173, 209, 234, 21, PUSH, 0, "<kToolButton>", 1, 1},
    // Communication.
    {16, 50, 53, 250, 16, STATIC, 0, "<kPortText>", 0, 1},
    {17, 100, 78, 130, 16, RADIO, 0, "<kSerialTypeRadio>", 0, 0},
    {18, 100, 104, 130, 16, RADIO, 0, "<kUSBTypeRadio>", 0, 0},
    {19, 100, 130, 130, 16, RADIO, 0, "<kLANTypeRadio>", 0, 0},
    {20, 250, 76, 250, 24, POPUP, 0, "", 0, 0},
    {21, 250, 102, 250, 24, POPUP, 0, "", 0, 0},
    {22, 250, 128, 250, 24, POPUP, 0, "", 0, 0},
    {46, 120, 156, 130, 16, CHECK, 0, "<kIPAddressCheckBox>", 0, 0},
    {45, 250, 154, 125, 24, EDIT, 0, "", 0, 0},
    {31, 50, 179, 494, 112, FRAME, 0, "", 4, 0},
    {23, 60, 190, 165, 16, STATIC, 0, "<kBaudrateText>", 2, 1},
    {24, 230, 188, 160, 24, POPUP, 0, "", 0, 0},
    {25, 60, 215, 165, 16, STATIC, 0, "<kDataLengthText>", 2, 1},
    {26, 230, 213, 160, 24, POPUP, 0, "", 0, 0},
    {27, 60, 240, 165, 16, STATIC, 0, "<kParityText>", 2, 1},
    {28, 230, 238, 160, 24, POPUP, 0, "", 0, 0},
    {29, 60, 264, 165, 16, STATIC, 0, "<kHandShakeText>", 2, 1},
    {30, 230, 263, 160, 24, POPUP, 0, "", 0, 0},
    {32, 50, 307, 170, 20, PUSH, 0, "<kCommTestButton>", 1, 1},
    // Output setup.
    {100, 50, 72, 500, 16, CHECK, 0, "<kShowPresetSelectCheckBox>", 0, 0},
    {101, 50, 112, 500, 182, FRAME, 0, "<kReplotSettingText>", 4, 0},
    {102, 70, 140, 320, 16, CHECK, 0, "<kReplotSaveApplyCheckBox>", 0, 0},
    {103, 70, 165, 320, 16, CHECK, 0, "<kReplotTempSaveCheckBox>", 0, 0},
    {104, 70, 200, 120, 20, PUSH, 0, "<kReplotImportButton>", 1, 1},
    {105, 70, 225, 120, 20, PUSH, 0, "<kReplotExportButton>", 1, 1},
    {106, 70, 250, 120, 20, PUSH, 0, "<kReplotDeleteButton>", 1, 1},
    {107, 200, 202, 300, 16, STATIC, 0, "<kReplotImportText>", 0, 1},
    {108, 200, 227, 300, 16, STATIC, 0, "<kReplotExportText>", 0, 1},
    {109, 200, 252, 300, 16, STATIC, 0, "<kReplotDeleteText>", 0, 1},
    // Machine setup: engraver, laser, coating and flatbed groups.
    {69, 20, 74, 147, 16, STATIC, 0, "<kPrinterPortText>", 2, 1},
    {70, 173, 72, 234, 20, POPUP, 0, "", 0, 0},
    {77, 50, 192, 400, 113, FRAME, 0, "<kGravoTomboSearchModeText>", 4, 0},
    {78, 70, 220, 320, 16, RADIO, 0, "<kGravoTomboSearchModeManualRadio>", 0, 0},
    {79, 70, 245, 144, 16, RADIO, 0, "<kGravoTomboSearchModeAutoRadio>", 0, 1},
    {80, 215, 243, 150, 20, PUSH, 0, "<kCameraCaribrationButton>", 1, 1},
    {81, 95, 275, 100, 16, STATIC, 0, "<kOffsetText>", 2, 1},
    {82, 200, 281, 9, 9, PICTURE, 0, "", 145, 0},
    {83, 215, 274, 80, 18, SPIN, 0, "", 0, 0},
    {84, 315, 279, 9, 9, PICTURE, 0, "", 146, 0},
    {85, 330, 274, 80, 18, SPIN, 0, "", 0, 0},
    {76, 50, 112, 400, 63, FRAME, 0, "<kOriginAdjustmentText>", 4, 0},
    {71, 70, 140, 100, 20, PUSH, 0, "<kOriginButtonText>", 1, 1},
    {72, 200, 148, 9, 9, PICTURE, 0, "", 145, 0},
    {73, 215, 140, 80, 16, STATIC, 0, "", 0, 1},
    {74, 315, 146, 9, 9, PICTURE, 0, "", 146, 0},
    {75, 330, 140, 80, 16, STATIC, 0, "", 0, 1},
    // A coating model speaking ZRL-IIIc shows the Z origin group too: the
    // coating origin row goes below it.
    {90, 60, 240, 130, 20, STATIC, 0, "<kOriginAdjustmentText>", 2, 1},
    {86, 240, 248, 9, 9, PICTURE, 0, "", 145, 0},
    {87, 255, 240, 80, 16, SPIN, 0, "", 0, 0},
    {88, 355, 246, 9, 9, PICTURE, 0, "", 146, 0},
    {89, 370, 240, 80, 16, SPIN, 0, "", 0, 0},
    {93, 50, 50, 220, 175, FRAME, 0, "<kKTWZOriginSetupText>", 4, 0},
    {91, 70, 75, 150, 16, RADIO, 0, "<kKTWZOriginWorkRadio>", 0, 0},
    {92, 70, 99, 150, 16, RADIO, 0, "<kKTWZOriginFeltRadio>", 0, 0},
    {94, 70, 140, 138, 66, PICTURE, 0, "", 574, 0},
    {95, 50, 227, 450, 95, FRAME, 0, "<kKTWPlotBasePTFrame>", 4, 0},
    {96, 60, 250, 385, 20, STATIC, 0, "<kKTWPlotBasePTText>", 0, 1},
    {97, 60, 270, 385, 20, STATIC, 0, "<kKTWPlotBasePTSecondText>", 0, 1},
    {98, 70, 295, 200, 16, RADIO, 0, "<kKTWPlotBasePTOriginRadio>", 0, 0},
    {99, 280, 295, 200, 16, RADIO, 0, "<kKTWPlotBasePTCenterRadio>", 0, 0},
    {110, 280, 50, 220, 175, FRAME, 0, "<kKTWCutModeSetupText>", 4, 0},
    {111, 300, 75, 170, 16, CHECK, 0, "<kKTWCutModeCheckBox>", 0, 0},
    {112, 305, 107, 60, 16, STATIC, 0, "<kKTWCutModeAText>", 0, 1},
    {113, 305, 137, 60, 16, STATIC, 0, "<kKTWCutModeBText>", 0, 1},
    {114, 305, 167, 60, 16, STATIC, 0, "<kKTWCutModeCText>", 0, 1},
    {115, 305, 197, 60, 16, STATIC, 0, "<kKTWCutModeDText>", 0, 1},
    {116, 375, 105, 115, 24, POPUP, 0, "", 0, 0},
    {117, 375, 135, 115, 24, POPUP, 0, "", 0, 0},
    {118, 375, 165, 115, 24, POPUP, 0, "", 0, 0},
    {119, 375, 195, 115, 24, POPUP, 0, "", 0, 0},
    // Plot dialog start values.
    {33, 25, 76, 205, 32, STATIC, 0, "<kInitSheetSizeText>", 2, 1},
    {34, 240, 80, 9, 9, PICTURE, 0, "", 145, 0},
    {35, 252, 75, 50, 20, SPIN, 0, "", 0, 0},
    {36, 303, 78, 11, 16, STATIC, 0, "m", 0, 1},
    {37, 318, 80, 9, 9, PICTURE, 0, "", 146, 0},
    {38, 330, 75, 50, 20, SPIN, 0, "", 0, 0},
    {39, 381, 78, 11, 16, STATIC, 0, "m", 0, 1},
    {44, 50, 112, 350, 103, FRAME, 0, "<kInitDispTypeText>", 4, 0},
    {41, 70, 140, 320, 16, RADIO, 0, "<kInitDispSheetSizeRadio>", 0, 0},
    {42, 70, 165, 320, 16, RADIO, 0, "<kInitDispSheetWidthRadio>", 0, 0},
    {43, 70, 190, 320, 16, RADIO, 0, "<kInitDispObjectSizeRadio>", 0, 0},
    {40, 50, 235, 350, 16, CHECK, 0, "<kInitSheetReadCheckBox>", 0, 0},
    {47, 50, 260, 350, 16, CHECK, 0, "<kLayerCheckBox>", 0, 0},
    // Cautions.
    {48, 50, 72, 500, 16, CHECK, 0, "<kOpenPathCheckBox>", 0, 0},
    {49, 50, 96, 500, 16, CHECK, 0, "<kLineWidthCheckBox>", 0, 0},
    {50, 50, 120, 500, 16, CHECK, 0, "<kOtherCheckCheckBox>", 0, 0},
    {51, 50, 144, 500, 16, CHECK, 0, "<kTomboRecogCheckBox>", 0, 0},
    {52, 50, 168, 500, 16, CHECK, 0, "<kCutConditionCheckBox>", 0, 0},
    {61, 50, 192, 500, 16, CHECK, 0, "<kMoveToCutLayerCheckBox>", 0, 0},
    {62, 50, 216, 500, 16, CHECK, 0, "<kFreeTomboReverseCheckBox>", 0, 0},
    {63, 50, 240, 500, 16, CHECK, 0, "<kPlotDlgInitCheckBox>", 0, 0},
    {64, 50, 264, 500, 16, CHECK, 0, "<kRoundRegisterMarkCheckBox>", 0, 0},
    // Others.
    {53, 50, 72, 500, 16, CHECK, 0, "<kOnlineInfoCheckCheckBox>", 0, 0},
    {54, 50, 96, 500, 16, CHECK, 0, "<kFavoriteAutoApplyCheckBox>", 0, 0},
    {55, 65, 120, 450, 16, RADIO, 0, "<kFavoriteToolColorRadio>", 0, 0},
    {56, 65, 137, 450, 16, RADIO, 0, "<kFavoriteMediaColorRadio>", 0, 0},
    {57, 65, 154, 450, 16, RADIO, 0, "<kFavoriteToolLayerRadio>", 0, 0},
    {58, 65, 171, 450, 16, RADIO, 0, "<kFavoriteMediaLayerRadio>", 0, 0},
    {59, 60, 195, 500, 16, CHECK, 0, "<kFavoriteNonRegistCheckBox>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};
#undef RADIO
#undef POPUP
#undef EDIT
#undef SPIN
#undef USER

// Registration-mark dialog layouts, one per kind of plotter model.
#define PICRADIO kADMPictureRadioButtonType
// The seven layouts that follow share one set of ids, so one dialog procedure can work on them
// all, provided it allows for items a layout lacks. An id keeps its role wherever it occurs: 5 is
// the large preview picture, 21 the add-mark check box, 26 to 31 the separation group. A new
// option needs an id unused in all seven, not just in the table it is added to.
#define TEXTRADIO kADMTextRadioButtonType
#define SPINEDIT kADMSpinEditType

// DialogID 15, 360 by 368, and the only one of the seven with a line width (17 to 19). Its
// division group is 32 to 37 and not the 26 to 31 of the others, although pictures 130 and 131 and
// the direction and count texts are the same, so code for one group does not reach the other. The
// ranges in items 12 and 18 are plain text shown as it stands: they do not limit the number fields
// and have to agree with the limits set there.
const DialogItemRecord sInOutTomboDlg[] = {
    {1, 250, 338, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 338, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {4, 150, 15, 24, 24, PICRADIO, 0, "", 204, 0},
    {6, 190, 15, 24, 24, PICRADIO, 0, "", 205, 0},
    {5, 260, 60, 60, 60, PICTURE, 0, "", 206, 0},
    {11, 10, 57, 130, 16, STATIC, 0, "<kTomboSizeText>", 0, 1},
    {12, 10, 73, 130, 16, STATIC, 0, "       (4-40mm)", 0, 1},
    {13, 150, 60, 70, 20, SPINEDIT, 0, "", 0, 0},
    {15, 222, 62, 16, 16, PICTURE, 0, "", 129, 0},
    {16, 10, 97, 210, 16, STATIC, 0, "<kTomboRecommendSizeText>", 0, 1},
    {17, 10, 127, 130, 16, STATIC, 0, "<kTomboLineWidthText>", 0, 1},
    {18, 10, 143, 130, 16, STATIC, 0, "     (0.3-1.0mm)", 0, 1},
    {19, 150, 130, 70, 20, SPINEDIT, 0, "", 0, 0},
    {20, 20, 170, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 190, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 210, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {25, 20, 230, 340, 16, CHECK, 0, "<kTomboPatternInfoCheckBox>", 0, 1},
    {32, 20, 250, 340, 16, CHECK, 0, "<kTomboMidReviseCheckBox>", 0, 1},
    {34, 120, 269, 24, 24, PICRADIO, 0, "", 130, 0},
    {35, 160, 269, 24, 24, PICRADIO, 0, "", 131, 0},
    {33, 10, 273, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {36, 10, 301, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {37, 120, 299, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 16, 360 by 348. Against sInOutTomboDlg it drops the line width and has the separation
// group 26 to 31. The size field is item 13 in both, but the range shown is 5-30 mm here and 4-40
// mm there, so the limits of item 13 depend on the layout and not only on the item.
const DialogItemRecord sKTInOutTomboDlg[] = {
    {1, 250, 318, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 318, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {4, 150, 15, 24, 24, PICRADIO, 0, "", 204, 0},
    {6, 190, 15, 24, 24, PICRADIO, 0, "", 205, 0},
    {5, 260, 60, 60, 60, PICTURE, 0, "", 206, 0},
    {11, 10, 57, 130, 16, STATIC, 0, "<kTomboSizeText>", 0, 1},
    {12, 10, 73, 130, 16, STATIC, 0, "       (5-30mm)", 0, 1},
    {13, 150, 60, 70, 20, SPINEDIT, 0, "", 0, 0},
    {15, 222, 62, 16, 16, PICTURE, 0, "", 129, 0},
    {16, 10, 97, 210, 16, STATIC, 0, "<kTomboRecommendSizeText>", 0, 1},
    {20, 20, 146, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 174, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 202, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {26, 20, 230, 340, 16, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 249, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 249, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 253, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 281, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 279, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 17, 360 by 286. The shape buttons are items 7 and 8 and the size field is item 14, not
// 13. Picture 204 sits on item 8 here but on item 4 in the two layouts above, so the chosen shape
// has to be told by item id and not by picture. The check boxes are 28 high and follow without a
// gap (128 + 28 = 156); the separation buttons start at 187, just below the second one's end at
// 184.
const DialogItemRecord sSquareTomboDlg[] = {
    {1, 250, 256, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 256, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {5, 260, 40, 60, 60, PICTURE, 0, "", 389, 0},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {7, 150, 18, 24, 24, PICRADIO, 0, "", 388, 0},
    {8, 190, 18, 24, 24, PICRADIO, 0, "", 204, 0},
    {11, 10, 57, 130, 16, STATIC, 0, "<kTomboSizeText>", 0, 1},
    {12, 10, 73, 130, 16, STATIC, 0, "       (5-30mm)", 0, 1},
    {14, 150, 60, 70, 20, SPINEDIT, 0, "", 0, 0},
    {15, 222, 62, 16, 16, PICTURE, 0, "", 129, 0},
    {16, 10, 97, 210, 16, STATIC, 0, "<kTomboRecommendSizeText>", 0, 1},
    {21, 20, 128, 340, 28, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {26, 20, 156, 340, 28, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 187, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 187, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 191, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 219, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 217, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 18, 360 by 348. It offers three shapes, items 7, 8 and 6, by joining the two of
// sSquareTomboDlg with the second one of sKTInOutTomboDlg. The size field is item 14 as in the
// square layout, while the rows from 146 down stand exactly where sKTInOutTomboDlg has them. The
// third button ends at 254 (230 + 24), still left of the preview picture at 260.
const DialogItemRecord sSquareInOutTomboDlg[] = {
    {1, 250, 318, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 318, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {7, 150, 15, 24, 24, PICRADIO, 0, "", 388, 0},
    {8, 190, 15, 24, 24, PICRADIO, 0, "", 204, 0},
    {6, 230, 15, 24, 24, PICRADIO, 0, "", 205, 0},
    {5, 260, 60, 60, 60, PICTURE, 0, "", 389, 0},
    {11, 10, 57, 130, 16, STATIC, 0, "<kTomboSizeText>", 0, 1},
    {12, 10, 73, 130, 16, STATIC, 0, "       (5-30mm)", 0, 1},
    {14, 150, 60, 70, 20, SPINEDIT, 0, "", 0, 0},
    {15, 222, 62, 16, 16, PICTURE, 0, "", 129, 0},
    {16, 10, 97, 210, 16, STATIC, 0, "<kTomboRecommendSizeText>", 0, 1},
    {20, 20, 146, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 174, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 202, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {26, 20, 230, 340, 16, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 249, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 249, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 253, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 281, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 279, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 38, 360 by 208. There is a single shape, item 9, and no size, line width or separation
// items, so code that reads or sets those has to skip them for this layout. The preview stands at
// y 15 and ends at 75, above the first check box at 90.
const DialogItemRecord sGravoTomboDlg[] = {
    {1, 250, 178, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 178, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {9, 150, 15, 24, 24, PICRADIO, 0, "", 489, 0},
    {5, 260, 15, 60, 60, PICTURE, 0, "", 490, 0},
    {20, 20, 90, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 110, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 130, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 39. It has the geometry of sGravoTomboDlg and differs in the shape button, which is
// item 10 instead of 9, and in the two pictures (493 and 494). Because the id differs, the
// selected shape also tells which of the two layouts is open.
const DialogItemRecord sGravoCameraTomboDlg[] = {
    {1, 250, 178, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 178, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {10, 150, 15, 24, 24, PICRADIO, 0, "", 493, 0},
    {5, 260, 15, 60, 60, PICTURE, 0, "", 494, 0},
    {20, 20, 90, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 110, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 130, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// DialogID 40, 360 by 298. It has three shapes but no size field and no frame check box (item 20).
// Items 23 and 24 occur only here: two radio buttons indented to 40 under the check box at 20, as
// a choice that belongs to item 22. Below the buttons 20 units remain (258 + 20 + 20 = 298), where
// the other mark layouts leave 10.
const DialogItemRecord sKTWSquareInOutTomboDlg[] = {
    {1, 250, 258, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 258, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 5, 42, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {7, 140, 35, 24, 24, PICRADIO, 0, "", 388, 0},
    {8, 180, 35, 24, 24, PICRADIO, 0, "", 204, 0},
    {6, 220, 35, 24, 24, PICRADIO, 0, "", 205, 0},
    {5, 260, 15, 60, 60, PICTURE, 0, "", 389, 0},
    {21, 20, 76, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 104, 320, 16, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {23, 40, 127, 100, 16, TEXTRADIO, 0, "<kTomboRoundFillCameraRadio>", 0, 1},
    {24, 40, 147, 100, 16, TEXTRADIO, 0, "<kTomboRoundFillSensorRadio>", 0, 1},
    {26, 20, 170, 340, 16, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 195, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 195, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 199, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 227, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 225, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PICRADIO
#undef TEXTRADIO
#undef SPINEDIT

#undef PUSH
#undef STATIC
#undef MULTI
#undef CHECK
#undef PICTURE
#undef FRAME

}  // namespace

// The plot dialog's tables live with the plot dialog.
extern const DialogItemRecord sPlotDlg_LeftBottom[];
// These declarations stand outside the unnamed namespace, because inside it they would name
// different arrays and the link would fail. A const array is private to its file by default, so
// the defining file needs extern, or a visible extern declaration, as well. The bounds are unknown
// here, so sizeof cannot give the number of items; the closing row with id -1 is what marks the
// end.
extern const DialogItemRecord sPlotDlg_RightBottom[];
extern const DialogItemRecord sPlotDlg_LeftTop[];
extern const DialogItemRecord sPlotDlg[];
// The plot parameter dialog's and its option dialogs' tables live with them.
extern const DialogItemRecord sPlotParamDlg[];
extern const DialogItemRecord sHeadMoveDlg[];
extern const DialogItemRecord sAutoCutDlg[];
extern const DialogItemRecord sLongXDivisionCutDlg[];
extern const DialogItemRecord sCutPreviewDlg[];
// Frame extraction's table lives with frame extraction.
extern const DialogItemRecord sExtractFrameDlg[];
// The RIP export's table lives with the RIP export.
extern const DialogItemRecord sLumivexOutputDlg[];
extern const DialogItemRecord sClampPressDlg[];
// The join path dialog's table lives with join path.
extern const DialogItemRecord sJoinPathDlg[];
extern const DialogItemRecord sTrotecLaserOutputDlg[];
// The shadow and weeding dialogs' tables live with them.
extern const DialogItemRecord sWeedToolDlg[];
extern const DialogItemRecord sShadowDlg[];
// The trapping dialog's table lives with it.
extern const DialogItemRecord sTrappingDlg[];
// The tool setup and media make dialogs' tables live with them.
extern const DialogItemRecord sToolSetupDlg[];
// The index notes in sDialogWidth use other names for some of these tables: 7 sKTToolSetupDlg is
// sToolSetupDlg, 8 sToolSetupListDlg is this table, 9 sToolSetupButtomDlg is sToolSetupPictureDlg,
// and 10 sKTMediaMakeDlg is sMediaMakeDlg. The position in sDialogItemList decides which table a
// DialogID gets.
extern const DialogItemRecord sToolSetupGridDlg[];
extern const DialogItemRecord sToolSetupPictureDlg[];
extern const DialogItemRecord sMediaMakeDlg[];
// The device tools' and perforation list's tables live with them.
extern const DialogItemRecord sFWUpdateDlg[];
extern const DialogItemRecord sMachineInfoDlg[];
extern const DialogItemRecord sPerfCutSetDlg[];
extern const DialogItemRecord sPerfCutAddDlg[];
// The mark-search dialogs' and the free-mark palette's tables live with them.
extern const DialogItemRecord sFreeRMDlg[];
extern const DialogItemRecord sEdgeDetectDlg[];
extern const DialogItemRecord sTeachingPntSelDlg[];
// The Make Condition dialog's table lives with it.
extern const DialogItemRecord sMakeConditionDlg[];
// The coating database management dialog's table lives with it.
extern const DialogItemRecord sDBManagementDlg[];
// The test plot dialog's table lives with it.
extern const DialogItemRecord sTestPlotDlg[];

// Client widths by DialogID. This array and the three below must stay in step: a dialog added or
// moved in one needs the same position in all four. A missing entry at the end gives no error, as
// the rest is filled with 0, and one left out in the middle shifts all later dialogs to a wrong
// size. The header's extern declarations give these const arrays external linkage, so the include
// is needed for other files to link to them.
const double sDialogWidth[kDialogIDCount] = {
    994,  // 0 sPlotDlg_LeftBottom
    994,  // 1 sPlotDlg_RightBottom
    994,  // 2 sPlotDlg_LeftTop
    994,  // 3 sPlotDlg
    348,  // 4 sHeadMoveDlg
    0,    // 5 unused
    594,  // 6 sSetupDlg
    815,  // 7 sKTToolSetupDlg
    815,  // 8 sToolSetupListDlg
    815,  // 9 sToolSetupButtomDlg
    450,  // 10 sKTMediaMakeDlg
    0,    // 11 unused
    240,  // 12 sTrappingDlg
    650,  // 13 sPlotParamDlg
    794,  // 14 sCutPreviewDlg
    360,  // 15 sInOutTomboDlg
    360,  // 16 sKTInOutTomboDlg
    360,  // 17 sSquareTomboDlg
    360,  // 18 sSquareInOutTomboDlg
    520,  // 19 sAboutDlg
    308,  // 20 sAutoCutDlg
    450,  // 21 sFWUpdateDlg
    804,  // 22 sWeedToolDlg
    794,  // 23 sShadowDlg
    380,  // 24 sCaution2Dlg
    348,  // 25 sCautionDlg
    400,  // 26 sNoIconMsgDlg
    0,    // 27 unused
    0,    // 28 unused
    0,    // 29 unused
    794,  // 30 sLumivexOutputDlg
    308,  // 31 sClampPressDlg
    280,  // 32 sJoinPathDlg
    420,  // 33 sIntroDlg
    347,  // 34 sExtractFrameDlg
    470,  // 35 sLimitLengthHelpDlg
    470,  // 36 sLimitAngleHelpDlg
    794,  // 37 sTrotecLaserOutputDlg
    360,  // 38 sGravoTomboDlg
    360,  // 39 sGravoCameraTomboDlg
    360,  // 40 sKTWSquareInOutTomboDlg
    550,  // 41 sTestPlotDlg
    590,  // 42 sDBManagementDlg
    550,  // 43 sLongXDivisionCutDlg
    310,  // 44 sFreeRMDlg
    550,  // 45 sMachineInfoDlg
    348,  // 46 sEdgeDetectDlg
    570,  // 47 sMakeConditionDlg
    470,  // 48 sCutDepFHelpDlg
    470,  // 49 sCutDepWHelpDlg
    280,  // 50 sTeachingPntSelDlg
    470,  // 51 sPerfCutSetDlg
    350,  // 52 sPerfCutAddDlg
    280,  // 53 sPresetSelectDlg
    360,  // 54 sPresetSaveDlg
};

// Client heights by DialogID, 19 values to a row: the rows start at DialogIDs 0, 19 and 38.
// DialogID 36, for example, is the 18th value of the second row, 437, which fits the help layout
// whose button ends at 421. Whoever moves the lowest item of a layout has to change the height
// here too, since nothing derives it from the items.
const double sDialogHeight[kDialogIDCount] = {
    534, 534, 534, 534, 177, 0,   414, 752, 752, 752, 120, 0,   270, 684, 534, 368, 348, 286, 348,
    285, 167, 250, 534, 534, 188, 164, 120, 0,   0,   0,   534, 167, 117, 180, 142, 267, 437, 534,
    208, 208, 298, 280, 400, 280, 60,  230, 155, 330, 300, 300, 270, 370, 260, 185, 200,
};

// Item lists by DialogID, and the only way from other files to the tables in the unnamed namespace
// above. Positions 5, 11, 27, 28 and 29 are null, and the same positions hold size 0 and an empty
// caption in the other arrays. Code that walks a list must test for null first, then stop at id
// -1. The null entries have to stay, as removing one would give every later DialogID the layout of
// its neighbour.
const DialogItemRecord* const sDialogItemList[kDialogIDCount] = {
    sPlotDlg_LeftBottom,
    sPlotDlg_RightBottom,
    sPlotDlg_LeftTop,
    sPlotDlg,
    sHeadMoveDlg,
    nullptr,
    sSetupDlg,
    sToolSetupDlg,
    sToolSetupGridDlg,
    sToolSetupPictureDlg,
    sMediaMakeDlg,
    nullptr,
    sTrappingDlg,
    sPlotParamDlg,
    sCutPreviewDlg,
    sInOutTomboDlg,
    sKTInOutTomboDlg,
    sSquareTomboDlg,
    sSquareInOutTomboDlg,
    sAboutDlg,
    sAutoCutDlg,
    sFWUpdateDlg,
    sWeedToolDlg,
    sShadowDlg,
    sCaution2Dlg,
    sCautionDlg,
    sNoIconMsgDlg,
    nullptr,
    nullptr,
    nullptr,
    sLumivexOutputDlg,
    sClampPressDlg,
    sJoinPathDlg,
    sIntroDlg,
    sExtractFrameDlg,
    sLimitLengthHelpDlg,
    sLimitAngleHelpDlg,
    sTrotecLaserOutputDlg,
    sGravoTomboDlg,
    sGravoCameraTomboDlg,
    sKTWSquareInOutTomboDlg,
    sTestPlotDlg,
    sDBManagementDlg,
    sLongXDivisionCutDlg,
    sFreeRMDlg,
    sMachineInfoDlg,
    sEdgeDetectDlg,
    sMakeConditionDlg,
    sCutDepFHelpDlg,
    sCutDepWHelpDlg,
    sTeachingPntSelDlg,
    sPerfCutSetDlg,
    sPerfCutAddDlg,
    sPresetSelectDlg,
    sPresetSaveDlg,
};

// Caption tags by DialogID. Variants of one dialog share a tag (0 to 3, 7 to 9, the seven mark
// layouts, 48 and 49), and so do 25 with 26 and 51 with 52, so a caption cannot tell which layout
// is open. Unused positions hold an empty string, not null; an entry left out at the end would
// become a null pointer instead.
const char* const sDialogCaption[kDialogIDCount] = {
    "<kPlotDlgCaption>",
    "<kPlotDlgCaption>",
    "<kPlotDlgCaption>",
    "<kPlotDlgCaption>",
    "<kHeadMoveDlgCaption>",
    "",
    "<kSettingDlgCaption>",
    "<kToolSetupDlgCaption>",
    "<kToolSetupDlgCaption>",
    "<kToolSetupDlgCaption>",
    "<kMediaMakeDlgCaption>",
    "",
    "<kTrappingDlgCaption>",
    "<kPlotParamsDlgCaption>",
    "<kCutPreviewDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTomboDlgCaption>",
    "<kAboutDlgCaption>",
    "<kAutoCutDlgCaption>",
    "<kFWUpdateDlgCaption>",
    "<kWeedDlgCaption>",
    "<kShadowDlgCaption>",
    "<kCaution2DlgCaption>",
    "<kCautionDlgCaption>",
    "<kCautionDlgCaption>",
    "",
    "",
    "",
    "<kLXOutputDlgCaption>",
    "<kClampPressDlgCaption>",
    "<kJoinPathDlgCaption>",
    "<kIntroDlgCaption>",
    "<kExtractFrameDlgCaption>",
    "<kLLHelpDlgCaption>",
    "<kLAHelpDlgCaption>",
    "<kTLOutputDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTomboDlgCaption>",
    "<kTestPlotDlgCaption>",
    "<kDBManagementDlgCaption>",
    "<kLongXDivisionCutDlgCaption>",
    "<kFreeRMDlgCaption>",
    "<kMachineInfoDlgCaption>",
    "<kEdgeDetDlgCaption>",
    "<kMakeConditionDlgCaption>",
    "<kCutDepHelpDlgCaption>",
    "<kCutDepHelpDlgCaption>",
    "<kTeachingPointSelectDlgCaption>",
    "<kPerfCutSetDlgCaption>",
    "<kPerfCutSetDlgCaption>",
    "<kPresetSelectDlgCaption>",
    "<kPresetSaveDlgCaption>",
};
