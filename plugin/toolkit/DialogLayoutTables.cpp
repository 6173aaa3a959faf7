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

#undef PUSH
#undef STATIC
#undef MULTI
#undef CHECK
#undef PICTURE
#undef FRAME

}  // namespace

// The plot dialog's tables live with the plot dialog.
extern const DialogItemRecord sPlotDlg_LeftBottom[];
extern const DialogItemRecord sPlotDlg_RightBottom[];
extern const DialogItemRecord sPlotDlg_LeftTop[];
extern const DialogItemRecord sPlotDlg[];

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
    sPlotDlg_LeftBottom,
    sPlotDlg_RightBottom,
    sPlotDlg_LeftTop,
    sPlotDlg,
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
