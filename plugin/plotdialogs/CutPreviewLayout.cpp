// Layout of the cut preview dialog: the preview area on the left, the
// display settings with their colour swatches and the simulation controls
// on the right.
#include "toolkit/DialogLayout.h"

namespace {
// Describes the dialog as a table with one row per item: its number, left, top, width, height,
// type, text and picture, closed by a row numbered -1. The item numbers are the link to the code,
// which finds the preview area as 5, the simulation buttons as 36 to 38 and the slider as 39, so a
// number changed here has to change there too.
constexpr const char* kNone = "";
// Short names that keep each row on one line. The namespace does not confine macros, so they stay
// defined to the end of the file.
#define PUSH kADMTextPushButtonType
#define PICPUSH kADMPicturePushButtonType
#define STATIC kADMTextStaticType
#define CHECK kADMTextCheckBoxType
#define PICTURE kADMPictureStaticType
#define FRAME kADMFrameType
#define USER kADMUserType
#define SPIN kADMSpinEditType
#define SLIDER kADMSliderType
}  // namespace

// A const array is local to its file by default; extern makes it visible to other files. The right
// column fits inside its frames: these run from 604 to 784, and the widest items from 614 to 774,
// which leaves 10 pixels on each side. Item 37 starts with picture 421, the one CPTimerAbortProc
// restores after a run.
extern const DialogItemRecord sCutPreviewDlg[] = {
    {1, 0, 0, 1, 1, PUSH, 0, kNone, 1, 1},
    {2, 0, 0, 1, 1, PUSH, 0, kNone, 1, 1},
    {5, 10, 10, 584, 514, USER, 0, kNone, 0, 0},
    // Display settings.
    {35, 604, 6, 180, 306, FRAME, 0, "<kCPSetupFrameText>", 4, 0},
    {6, 614, 26, 160, 16, CHECK, 0, "<kCPCutDirectionCheckBox>", 0, 0},
    {7, 632, 46, 104, 16, STATIC, 0, "<kCPCounterClockWiseText>", 0, 0},
    {8, 744, 46, 30, 16, USER, 0, kNone, 0, 0},
    {9, 632, 66, 104, 16, STATIC, 0, "<kCPClockWiseText>", 0, 0},
    {10, 744, 66, 30, 16, USER, 0, kNone, 0, 0},
    {11, 632, 86, 104, 16, CHECK, 0, "<kCPArrowCheckBox>", 0, 0},
    {12, 744, 86, 30, 16, USER, 0, kNone, 0, 0},
    {13, 614, 110, 122, 16, CHECK, 0, "<kCPStartPositionCheckBox>", 0, 0},
    {14, 744, 110, 30, 16, USER, 0, kNone, 0, 0},
    {15, 614, 130, 122, 16, CHECK, 0, "<kCPEndPositionCheckBox>", 0, 0},
    {16, 744, 130, 30, 16, USER, 0, kNone, 0, 0},
    {17, 614, 150, 122, 16, CHECK, 0, "<kCPToolUpCheckBox>", 0, 0},
    {18, 744, 150, 30, 16, USER, 0, kNone, 0, 0},
    {19, 614, 170, 122, 16, CHECK, 0, "<kCPCutOrderCheckBox>", 0, 0},
    {20, 744, 170, 30, 16, USER, 0, kNone, 0, 0},
    {21, 614, 190, 122, 16, CHECK, 0, "<kCPToolPositionCheckBox>", 0, 0},
    {22, 744, 190, 30, 16, USER, 0, kNone, 0, 0},
    {23, 614, 210, 122, 16, CHECK, 0, "<kCPOriginalCheckBox>", 0, 0},
    {24, 744, 210, 30, 16, USER, 0, kNone, 0, 0},
    {25, 614, 230, 122, 16, CHECK, 0, "<kCPFluteDirectionCheckBox>", 0, 0},
    {26, 744, 230, 30, 16, USER, 0, kNone, 0, 0},
    {27, 614, 250, 122, 16, CHECK, 0, "<kCPVCutCheckBox>", 0, 0},
    {28, 744, 250, 30, 16, USER, 0, kNone, 0, 0},
    {31, 632, 272, 104, 16, STATIC, 0, "<kCPSingleRightText>", 0, 0},
    {32, 744, 272, 30, 16, PICTURE, 0, kNone, 570, 0},
    {33, 632, 290, 104, 16, STATIC, 0, "<kCPDoubleText>", 0, 0},
    {34, 744, 290, 30, 16, PICTURE, 0, kNone, 571, 0},
    // Simulation.
    {42, 604, 320, 180, 124, FRAME, 0, "<kCPSimulationFrameText>", 4, 0},
    {36, 624, 342, 40, 28, PICPUSH, 0, kNone, 419, 0},
    {37, 674, 342, 40, 28, PICPUSH, 0, kNone, 421, 0},
    {38, 724, 342, 40, 28, PICPUSH, 0, kNone, 425, 0},
    {39, 614, 378, 160, 30, SLIDER, 0, kNone, 0, 0},
    {40, 614, 414, 96, 16, STATIC, 0, "<kCPSimulationRateText>", 0, 0},
    {41, 714, 412, 56, 20, SPIN, 0, kNone, 0, 0},
    {4, 614, 456, 64, 64, PICTURE, 0, kNone, 136, 0},
    {3, 694, 496, 90, 24, PUSH, 0, "<kCPCloseButton>", 1, 1},
    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},
};
