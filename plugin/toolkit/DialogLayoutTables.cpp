// The layout tables of the plug-in's dialogs, one per DialogID: client
// size in dialog units, caption tag and item list. Layouts whose dialogs are
// not in this build carry their size and caption; their item lists come
// with their dialogs.
#include "toolkit/DialogLayout.h"

namespace {

#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define MULTI kADMTextStaticMultiLineType
#define CHECK kADMTextCheckBoxType
#define PICTURE kADMPictureStaticType
#define FRAME kADMFrameType

// Picture ids of the layouts: the product logo and the caution sign.
constexpr int32_t kLogoPicture = 136;
constexpr int32_t kCautionPicture = 300;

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

const DialogItemRecord sCaution2Dlg[] = {
    {1, 270, 150, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 170, 150, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 76, 20, 284, 96, MULTI, 0, "", 0, 0},
    {4, 76, 122, 284, 18, CHECK, 0, "<kDoNotShowAgainText>", 0, 1},
    {5, 20, 20, 40, 40, PICTURE, 0, "", kCautionPicture, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sCautionDlg[] = {
    {1, 238, 126, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 138, 126, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 76, 20, 252, 92, MULTI, 0, "", 0, 0},
    {4, 20, 20, 40, 40, PICTURE, 0, "", kCautionPicture, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sNoIconMsgDlg[] = {
    {1, 290, 84, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 20, 20, 360, 56, MULTI, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sIntroDlg[] = {
    {1, 240, 140, 160, 21, PUSH, 0, "<kIntroOKButton>", 1, 1},
    {2, 130, 140, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 20, 20, 380, 80, MULTI, 0, "<kIntroText>", 0, 0},
    {4, 20, 110, 380, 18, STATIC, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};


// Registration-mark dialog layouts, one per kind of plotter model.
#define PICRADIO kADMPictureRadioButtonType
#define TEXTRADIO kADMTextRadioButtonType
#define SPINEDIT kADMSpinEditType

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
    {22, 20, 210, 320, 15, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {25, 20, 230, 340, 16, CHECK, 0, "<kTomboPatternInfoCheckBox>", 0, 1},
    {32, 20, 250, 340, 16, CHECK, 0, "<kTomboMidReviseCheckBox>", 0, 1},
    {34, 120, 269, 24, 24, PICRADIO, 0, "", 130, 0},
    {35, 160, 269, 24, 24, PICRADIO, 0, "", 131, 0},
    {33, 10, 273, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {36, 10, 301, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {37, 120, 299, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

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
    {22, 20, 202, 320, 15, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {26, 20, 230, 340, 16, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 249, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 249, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 253, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 281, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 279, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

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
    {22, 20, 202, 320, 15, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {26, 20, 230, 340, 16, CHECK, 0, "<kTomboSeparationCheckBox>", 0, 1},
    {28, 120, 249, 24, 24, PICRADIO, 0, "", 130, 0},
    {29, 160, 249, 24, 24, PICRADIO, 0, "", 131, 0},
    {27, 10, 253, 100, 16, STATIC, 0, "<kTomboSepDirectionText>", 0, 1},
    {30, 10, 281, 100, 16, STATIC, 0, "<kTomboSepCountText>", 0, 1},
    {31, 120, 279, 70, 20, SPINEDIT, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sGravoTomboDlg[] = {
    {1, 250, 178, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 178, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {9, 150, 15, 24, 24, PICRADIO, 0, "", 489, 0},
    {5, 260, 15, 60, 60, PICTURE, 0, "", 490, 0},
    {20, 20, 90, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 110, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 130, 320, 15, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sGravoCameraTomboDlg[] = {
    {1, 250, 178, 85, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 140, 178, 85, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 10, 22, 130, 16, STATIC, 0, "<kTomboShapeText>", 0, 1},
    {10, 150, 15, 24, 24, PICRADIO, 0, "", 493, 0},
    {5, 260, 15, 60, 60, PICTURE, 0, "", 494, 0},
    {20, 20, 90, 340, 16, CHECK, 0, "<kTomboMakeFrameCheckBox>", 0, 1},
    {21, 20, 110, 340, 16, CHECK, 0, "<kTomboAddMarkCheckBox>", 0, 1},
    {22, 20, 130, 320, 15, CHECK, 0, "<kTomboRoundFillCheckBox>", 0, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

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

const double sDialogWidth[kDialogIDCount] = {
    994,  // 0 sPlotDlg_LeftBottom
    994,  // 1 sPlotDlg_RightBottom
    994,  // 2 sPlotDlg_LeftTop
    994,  // 3 sPlotDlg
    348,  // 4 sHeadMoveDlg
    0,  // 5 unused
    594,  // 6 sSetupDlg
    815,  // 7 sKTToolSetupDlg
    815,  // 8 sToolSetupListDlg
    815,  // 9 sToolSetupButtomDlg
    450,  // 10 sKTMediaMakeDlg
    0,  // 11 unused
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
    0,  // 27 unused
    0,  // 28 unused
    0,  // 29 unused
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

const double sDialogHeight[kDialogIDCount] = {
    534,
    534,
    534,
    534,
    177,
    0,
    414,
    752,
    752,
    752,
    120,
    0,
    270,
    684,
    534,
    368,
    348,
    286,
    348,
    285,
    167,
    250,
    534,
    534,
    188,
    164,
    120,
    0,
    0,
    0,
    534,
    167,
    117,
    180,
    142,
    267,
    437,
    534,
    208,
    208,
    298,
    280,
    400,
    280,
    60,
    230,
    155,
    330,
    300,
    300,
    270,
    370,
    260,
    185,
    200,
};

const DialogItemRecord* const sDialogItemList[kDialogIDCount] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    sInOutTomboDlg,
    sKTInOutTomboDlg,
    sSquareTomboDlg,
    sSquareInOutTomboDlg,
    sAboutDlg,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    sCaution2Dlg,
    sCautionDlg,
    sNoIconMsgDlg,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    sIntroDlg,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    sGravoTomboDlg,
    sGravoCameraTomboDlg,
    sKTWSquareInOutTomboDlg,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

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
