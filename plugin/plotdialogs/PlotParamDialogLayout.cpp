// Layouts of the plot parameter dialog and its three option dialogs (head
// move, auto cut, long-X division). Several items of the parameter dialog
// share a place; the dialog shows only the one the model uses.
#include "toolkit/DialogLayout.h"

namespace {
// Describes four dialogs as constant tables; no code runs here. A record starts with the item id
// by which the dialog code finds the item, followed by its left and top position, width, height,
// control type and label. Ids may come in any order but must be unique within a table, because
// handlers and setup code address items by id alone. Labels in angle brackets are message tags to
// be resolved at run time, while units such as cm/s are plain text. A record with id -1 closes
// each table, since the tables differ in length.
constexpr const char* kNone = "";
// Short names that keep a table record on one line. The preprocessor ignores the surrounding
// namespace and nothing undefines them, so they hold to the end of the file. A header included
// below this point would have its own uses of words like CHECK or STATIC replaced.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define CHECK kADMTextCheckBoxType
#define RADIO kADMTextRadioButtonType
#define PICRADIO kADMPictureRadioButtonType
#define PICTURE kADMPictureStaticType
#define FRAME kADMFrameType
#define POPUP kADMPopupListType
#define SPIN kADMSpinEditType
#define EDITPOPUP kADMTextEditPopupType
}  // namespace

// The ids tie this table to PlotParamDialog.cpp: 1, 4 and 6 are results that RunPlotParamDialog
// passes on, so renumbering an item means changing the handlers too. Items that share a place must
// be moved together, as with the speed fields 19 and 20, both at 310, 117. Frames come before the
// items they enclose. Frame 37 starts at 18 and is 340 high, so it ends at 358, just above the
// options frame 84 at 362. Its right edge is 20 + 465 = 485, which leaves 10 pixels before the
// button column at 495.
extern const DialogItemRecord sPlotParamDlg[] = {
    // Buttons and the status pictures.
    {1, 495, 26, 140, 20, PUSH, 0, "<kPPPlotButton>", 1, 1},
    {2, 495, 66, 140, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 495, 106, 140, 20, PUSH, 0, "<kPPPreviewButton>", 1, 1},
    {4, 495, 146, 140, 20, PUSH, 0, "<kPPFileButton>", 1, 1},
    {5, 495, 186, 140, 20, PUSH, 0, "<kPPSavePresetButton>", 1, 1},
    {6, 495, 226, 140, 20, PUSH, 0, "<kPPIDCutButton>", 1, 1},
    {74, 495, 266, 140, 20, PUSH, 0, "<kPPTraceButton>", 1, 1},
    {78, 540, 300, 50, 70, PICTURE, 0, kNone, 585, 0},
    {79, 540, 300, 50, 70, PICTURE, 0, kNone, 585, 0},
    {80, 540, 300, 50, 70, PICTURE, 0, kNone, 584, 0},
    {81, 540, 300, 50, 70, PICTURE, 0, kNone, 581, 0},
    {82, 540, 300, 50, 70, PICTURE, 0, kNone, 582, 0},
    {83, 540, 300, 50, 70, PICTURE, 0, kNone, 586, 0},
    // Cut condition.
    {37, 20, 18, 465, 340, FRAME, 0, "<kPPCutConditionText>", 4, 0},
    {10, 40, 40, 200, 16, RADIO, 0, "<kPPPlotterCutConditionRadio>", 0, 0},
    {11, 40, 65, 150, 16, RADIO, 0, "<kPPNameSelectRadio>", 0, 0},
    {12, 40, 90, 150, 16, RADIO, 0, "<kPPCustomRadio>", 0, 0},
    {13, 190, 65, 150, 24, POPUP, 0, kNone, 0, 0},
    {14, 350, 65, 80, 20, PUSH, 0, "<kEditButton>", 1, 1},
    {15, 190, 95, 105, 16, STATIC, 0, "<kToolText>", 0, 0},
    {16, 310, 93, 90, 24, POPUP, 0, kNone, 0, 0},
    {17, 190, 118, 119, 16, CHECK, 0, "<kSpeedText>", 0, 0},
    {18, 190, 118, 119, 16, STATIC, 0, "<kSpeedText>", 0, 0},
    {19, 310, 117, 70, 20, SPIN, 0, kNone, 0, 0},
    {20, 310, 117, 70, 20, SPIN, 0, kNone, 0, 0},
    {21, 385, 119, 45, 16, STATIC, 0, "cm/s", 0, 0},
    {22, 385, 119, 45, 16, STATIC, 0, "%", 0, 0},
    {23, 190, 138, 119, 16, CHECK, 0, "<kPressText>", 0, 0},
    {24, 190, 138, 119, 16, STATIC, 0, "<kPowerText>", 0, 0},
    {25, 310, 137, 70, 20, SPIN, 0, kNone, 0, 0},
    {26, 310, 137, 70, 20, SPIN, 0, kNone, 0, 0},
    {27, 385, 139, 45, 16, STATIC, 0, "g", 0, 0},
    {28, 385, 139, 45, 16, STATIC, 0, "%", 0, 0},
    {29, 190, 158, 119, 16, CHECK, 0, "<kOffsetText>", 0, 0},
    {30, 190, 158, 119, 16, STATIC, 0, "<kFreqText>", 0, 0},
    // An engraver shows its offset and its resolution, so the resolution has a row of its own.
    {31, 190, 183, 119, 16, STATIC, 0, "<kMediaLaserDpiText>", 0, 0},
    {32, 310, 157, 70, 20, SPIN, 0, kNone, 0, 0},
    {33, 310, 157, 70, 20, SPIN, 0, kNone, 0, 0},
    // A popup holds its text at 20 pixels, not at 16.
    {34, 310, 181, 69, 20, POPUP, 0, kNone, 0, 0},
    {35, 385, 159, 45, 16, STATIC, 0, "mm", 0, 0},
    {36, 385, 159, 45, 16, STATIC, 0, "Hz", 0, 0},
    // Conditions by colour or layer, and the ID-cut items.
    {85, 40, 195, 425, 70, FRAME, 0, "<kPPColorLayerCondText>", 4, 0},
    {86, 60, 217, 145, 16, STATIC, 0, "<kPPColorLayerNameText>", 0, 0},
    {87, 205, 215, 250, 22, POPUP, 0, kNone, 0, 0},
    {88, 60, 239, 145, 16, STATIC, 0, "<kPPColorLayerCondNameText>", 0, 0},
    {89, 205, 239, 165, 16, STATIC, 0, kNone, 0, 0},
    {90, 375, 237, 80, 20, PUSH, 0, "<kEditButton>", 1, 1},
    {7, 40, 270, 425, 77, FRAME, 0, "<kPPIDCutText>", 4, 0},
    {8, 60, 290, 150, 20, PUSH, 0, "<kLXOutputSelectFolderButton>", 1, 1},
    {69, 240, 292, 68, 16, RADIO, 0, "<kPEPSRadio>", 0, 0},
    {70, 310, 292, 68, 16, RADIO, 0, "<kPPDFRadio>", 0, 0},
    {9, 60, 315, 370, 22, EDITPOPUP, 0, kNone, 0, 0},
    // Plot options.
    {84, 20, 362, 465, 315, FRAME, 0, "<kPPOptionText>", 4, 0},
    {38, 50, 384, 210, 16, CHECK, 0, "<kPPSortCheckBox>", 0, 0},
    {39, 70, 405, 190, 16, RADIO, 0, "<kPPAllSortRadio>", 0, 0},
    {40, 70, 426, 183, 16, RADIO, 0, "<kPPEachTileSortRadio>", 0, 1},
    {41, 67, 447, 190, 16, CHECK, 0, "<kPPChangeCutStartCheckBox>", 0, 0},
    {42, 50, 447, 16, 16, PICTURE, 0, kNone, 129, 0},
    {44, 50, 474, 190, 16, CHECK, 0, "<kPPHeadMoveCheckBox>", 0, 0},
    {45, 70, 499, 100, 20, PUSH, 0, "<kSetButton>", 1, 1},
    {46, 253, 384, 210, 16, CHECK, 0, "<kPPSheetFeedCheckBox>", 0, 0},
    {47, 253, 409, 210, 16, CHECK, 0, "<kPPAutoCutCheckBox>", 0, 0},
    {48, 273, 434, 100, 20, PUSH, 0, "<kSetButton>", 1, 1},
    {49, 50, 524, 210, 16, CHECK, 0, "<kPPOptimizeStartCheckBox>", 0, 0},
    {50, 30, 524, 16, 16, PICTURE, 0, kNone, 129, 0},
    {51, 50, 549, 210, 22, CHECK, 0, "<kPPOptimizeCutDirectCheckBox>", 0, 0},
    {52, 30, 549, 16, 16, PICTURE, 0, kNone, 129, 0},
    {53, 253, 384, 210, 22, CHECK, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {54, 253, 409, 225, 22, CHECK, 0, "<kPPVacuumOnCheckBox>", 0, 0},
    {55, 253, 434, 225, 22, CHECK, 0, "<kPPVacuumOffCheckBox>", 0, 0},
    {91, 50, 574, 225, 22, CHECK, 0, "<kPPCutRangeCheckCheckBox>", 0, 0},
    {92, 70, 599, 170, 20, POPUP, 0, kNone, 0, 0},
    {221, 50, 624, 210, 22, CHECK, 0, "<kTomboEdgeDetectText>", 0, 0},
    {220, 70, 649, 100, 22, PUSH, 0, "<kSetButton>", 1, 1},
    {67, 253, 384, 210, 22, CHECK, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {68, 253, 459, 210, 22, CHECK, 0, "<kPPStartEndRevisionCheckBox>", 0, 0},
    {56, 253, 484, 210, 22, CHECK, 0, "<kPPMicroJointCheckBox>", 0, 0},
    {57, 273, 509, 89, 16, STATIC, 0, "<kPPMicroJointNumberText>", 0, 0},
    {58, 363, 507, 55, 20, SPIN, 0, kNone, 0, 0},
    {59, 423, 509, 55, 16, STATIC, 0, "<kPPMicroJointNumberUnitText>", 0, 0},
    {60, 273, 532, 89, 16, STATIC, 0, "<kPPMicroJointLengthText>", 0, 0},
    {61, 363, 528, 55, 20, SPIN, 0, kNone, 0, 0},
    {62, 423, 532, 30, 16, STATIC, 0, "mm", 0, 0},
    {63, 273, 555, 89, 16, STATIC, 0, "<kPPMicroJointHeightText>", 0, 0},
    {64, 363, 553, 55, 20, SPIN, 0, kNone, 0, 0},
    {65, 423, 555, 30, 16, STATIC, 0, "mm", 0, 0},
    {66, 273, 578, 190, 16, CHECK, 0, "<kPPMicroJointSuspendCheckBox>", 0, 0},
    // A coating model shows the vacuum pair too: the ink level ends before its
    // column and the wide misalignment box goes below it.
    {71, 50, 399, 75, 16, STATIC, 0, "<kPPInkLevelText>", 0, 0},
    {72, 130, 399, 120, 16, STATIC, 0, "<kCanNotGetMsg>", 0, 0},
    {73, 50, 459, 400, 22, CHECK, 0, "<kPPPreviewMisalignmentCheckBox>", 0, 0},
    {77, 253, 534, 210, 16, CHECK, 0, "<kPPRepeatCreasingToolCheckBox>", 0, 0},
    {75, 253, 459, 210, 16, CHECK, 0, "<kPPLongXDivisionCutCheckBox>", 0, 0},
    {76, 273, 484, 100, 20, PUSH, 0, "<kSetButton>", 1, 1},
    {93, 253, 459, 210, 22, CHECK, 0, "<kPPFluteDirectionText>", 0, 0},
    {94, 273, 484, 36, 36, PICRADIO, 0, kNone, 609, 0},
    {95, 317, 484, 36, 36, PICRADIO, 0, kNone, 610, 0},
    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},
};

// Two rows pair a popup with a spin edit and a plus sign between them. The popup ends at 34 + 202
// = 236, the sign takes 241 to 253 and the spin edit starts at 257, so a wider popup would run
// into the sign. The check box ends at 81 + 16 = 97, one pixel above the text item 12 at 98.
extern const DialogItemRecord sHeadMoveDlg[] = {
    {1, 229, 141, 90, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 119, 141, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 34, 16, 202, 24, POPUP, 0, kNone, 0, 0},
    {4, 257, 16, 70, 20, SPIN, 0, kNone, 0, 0},
    {5, 34, 46, 202, 24, POPUP, 0, kNone, 0, 0},
    {6, 257, 46, 70, 20, SPIN, 0, kNone, 0, 0},
    {7, 18, 81, 322, 16, CHECK, 0, "<kHeadMoveRenewalCheckBox>", 0, 0},
    {8, 14, 22, 13, 7, PICTURE, 0, kNone, 130, 0},
    {9, 16, 49, 7, 13, PICTURE, 0, kNone, 131, 0},
    {10, 241, 18, 12, 16, STATIC, 0, "+", 0, 0},
    {11, 241, 47, 12, 16, STATIC, 0, "+", 0, 0},
    {12, 32, 98, 285, 16, STATIC, 0, kNone, 0, 0},
    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},
};

// The label runs from 20 to 200 and the spin edit begins exactly there, so a longer label has no
// room to grow. The edit is 20 high at 22 and the label 16 high at 24, which puts the middle of
// both at 32.
extern const DialogItemRecord sAutoCutDlg[] = {
    {1, 189, 131, 90, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 79, 131, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 20, 24, 180, 16, STATIC, 0, "<kAutoCutPositionText>", 0, 0},
    {4, 200, 22, 80, 20, SPIN, 0, kNone, 0, 0},
    {5, 18, 61, 282, 16, CHECK, 0, "<kAutoCutLineCutCheckBox>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},
};

// The picture fills 20 to 220 on the left and the settings start at 230. Frame 8 spans 250 to 480
// across and 150 to 210 down, and encloses items 9, 10 and 11, so these move with it. The spin
// edits share the left edge 380 and are 16 high here, against 20 in the other tables. Cancel ends
// at 330 + 90 = 420, 20 pixels before OK at 440, the same gap as in the two tables above.
extern const DialogItemRecord sLongXDivisionCutDlg[] = {
    {1, 440, 240, 90, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 330, 240, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 230, 40, 120, 16, STATIC, 0, "<kLongXDivisionCutDivLengText>", 0, 0},
    {4, 380, 40, 80, 16, SPIN, 0, kNone, 0, 0},
    {5, 230, 80, 120, 16, STATIC, 0, "<kLongXDivisionCutCrossCutLengText>", 0, 0},
    {6, 380, 80, 80, 16, SPIN, 0, kNone, 0, 0},
    {7, 230, 120, 200, 16, CHECK, 0, "<kLongXDivisionCutOriginRenewalText>", 0, 0},
    {8, 250, 150, 230, 60, FRAME, 0, kNone, 4, 0},
    {9, 255, 155, 150, 16, STATIC, 0, "<kLongXDivisionCutOriginRenewalPosText>", 0, 0},
    // Ends before the spin edit of its row.
    {10, 265, 175, 110, 16, STATIC, 0, "<kLongXDivisionCutWidthAdderText>", 0, 0},
    {11, 380, 175, 80, 16, SPIN, 0, kNone, 0, 0},
    {12, 20, 20, 200, 200, PICTURE, 0, kNone, 508, 0},
    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},
};
