// Error and caution texts and the alerts that show them.
#include "core/ErrorAlert.h"

#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"

#include <cstdio>
#include <cstring>
#include <string>

#define FOURCC(a, b, c, d) \
    static_cast<int32_t>((uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d))

const ErrTblEntry ErrTbl[] = {
    {28673, "<kReadTimeOverMsg>"},
    {28674, "<kFixedOverflowMsg>"},
    {28675, "<kFixedUnderflowMsg>"},
    {28676, "<kPlotOutErrorMsg>"},
    {28679, "<kUserCanceledMsg>"},
    {28682, "<kUnknownErrorMsg>"},
    {28683, "<kTooManyTomboMsg>"},
    {28684, "<kTomboNotFoundMsg>"},
    {28685, "<kTomboInvalidMsg>"},
    {28686, "<kTomboNotDetectedMsg>"},
    {28687, "<kTomboSizeErrorMsg>"},
    {FOURCC('S', 'T', 'O', 'P'), "<kCanceledErrMsg>"},
    {FOURCC('D', 'O', 'C', '?'), "<kNoDocumentErrMsg>"},
    {FOURCC('T', 'G', 'N', 'F'), "<kTagNotFoundErrMsg>"},
    {FOURCC('S', 'G', 'E', 'M'), "<kSegmentOverflowMsg>"},
    {28688, "<kFileNotFoundMsg>"},
    {28689, "<kPathFinderErrorMsg>"},
    {28690, "<kModifyPathErrorMsg>"},
    {28691, "<kMediaNameErrorMsg>"},
    {FOURCC('!', 'M', 'E', 'M'), "<kMemFullErrMsg>"},
    {FOURCC('D', 'H', 'U', 'H'), "<kMemFullErrMsg>"},
    {28692, "<kNoDataErrorMsg>"},
    {28693, "<kPortNotFoundMsg>"},
    {28694, "<kTillingErrorMsg>"},
    {28695, "<kTillingForceExitMsg>"},
    {28697, "<kCutConditionSelectErrMsg>"},
    {28698, "<kImpossibleArtErrMsg>"},
    {28699, "<kImpossibleArt2ErrMsg>"},
    {28700, "<kInternetConnectErrMsg>"},
    {28701, "<kFitErrMsg>"},
    {221, "<kBitmapFontErrMsg>"},
    // Plain text: it must show when there is no language file.
    {28702, "The language file used by Trevani is not found."},
    {28703, "<kTilingDataNotFoundMsg>"},
    {28704, "<kNotTavoroPlotterMsg>"},
    {28707, "<kXMLFileReadingErrMsg>"},
    {28708, "<kXMLFileWritingErrMsg>"},
    {28709, "<kCutConditionFileFormatErrMsg>"},
    {28710, "<kOverlapedMediaNameErrMsg>"},
    {28711, "<kCutConditionNameNotFoundMsg>"},
    {28712, "<kNoDataError2Msg>"},
    {28713, "<kFunctionNotSupportMsg>"},
    {28714, "<kHotFolderNotFoundtMsg>"},
    {28715, "<kTomboNotInPrintLayerMsg>"},
    {28716, "<kMediaUndetectingErrMsg>"},
    {28717, "<kTLOutputFolderNotFoundtMsg>"},
    {28718, "<kUSBPortNotFoundErrMsg>"},
    {28719, "<kLANPortNotFoundErrMsg>"},
    {28720, "<kSerialPortNotFoundErrMsg>"},
    {28721, "<kPortNotSelectedErrMsg>"},
    {28722, "<kFavoriteSetSizeErrMsg>"},
    {28723, "<kJsonFileReadingErrMsg>"},
    {28724, "<kFunctionNotSupportAIMsg>"},
    {28726, "<kGetPositionErrMsg>"},
    {28727, "<kCalibrationDataNotFoundMsg>"},
    {28728, "<kCameraNotFoundMsg>"},
    {28729, "<kInkEmptyErrMsg>"},
    {28730, "<kCoatDBFileFormatErrMsg>"},
    {28731, "<kCoatDBMismatchErrMsg>"},
    {28732, "<kCoatDBFormatVerErrMsg>"},
    {28733, "<kCoatDBDeleteErrMsg>"},
    {28734, "<kCoatDBAddErrMsg>"},
    {28735, "<kEditModeErrMsg>"},
    {28736, "<kNotGigabitErrMsg>"},
    {28737, "<kCannotFoundFreeOrgRMMsg>"},
    {28738, "<kTooManyFreeRMMsg>"},
    {28739, "<kPerfSettingAddErrMsg>"},
    {28740, "<kPerfSettingDeleteErrMsg>"},
    {28742, "<kTeachingOffsetErrMsg>"},
    {28743, "<kCameraNotReadyMsg>"},
    {28744, "<kTomboDesignatedLayerErrMsg>"},
    {28745, "<kRoundRegisterMarkErrMsg>"},
    {28746, "<kTomboLayerSizeOrFewErrMsg>"},
    {28747, "<kTomboLayerTooManyErrMsg>"},
    {28748, "<kPresetLayerListNotFoundErrMsg>"},
    {28749, "<kTomboDesignatedLayerNotFoundErrMsg>"},
    {28750, "<kTomboDesignatedLayerDisableErrMsg>"},
    {28751, "<kPresetNameInvalidErrMsg>"},
    {28752, "<kPresetNameDuplicateErrMsg>"},
    {28753, "<kTimeoutMsg>"},
    {-97, "<kPortInUseMsg>"},
    {-108, "<kMemFullErrMsg>"},
    {-152, "<kMemFullErrMsg>"},
    {-19, "<kReadTimeOverMsg>"},
    // USB driver and hardware codes.
    {-6901, "<kUSBHardwareErrMsg>"}, {-6902, "<kUSBHardwareErrMsg>"}, {-6903, "<kUSBHardwareErrMsg>"},
    {-6904, "<kUSBHardwareErrMsg>"}, {-6905, "<kUSBHardwareErrMsg>"}, {-6906, "<kUSBHardwareErrMsg>"},
    {-6907, "<kUSBHardwareErrMsg>"}, {-6908, "<kUSBHardwareErrMsg>"}, {-6909, "<kUSBHardwareErrMsg>"},
    {-6910, "<kUSBHardwareErrMsg>"}, {-6911, "<kUSBHardwareErrMsg>"}, {-6912, "<kUSBHardwareErrMsg>"},
    {-6913, "<kUSBHardwareErrMsg>"}, {-6914, "<kUSBHardwareErrMsg>"}, {-6915, "<kUSBHardwareErrMsg>"},
    {-6916, "<kUSBHardwareErrMsg>"}, {-6948, "<kUSBHardwareErrMsg>"}, {-6987, "<kUSBHardwareErrMsg>"},
    {-6949, "<kUSBHardwareErrMsg>"}, {-6950, "<kUSBHardwareErrMsg>"}, {-6969, "<kUSBHardwareErrMsg>"},
    {-6970, "<kUSBHardwareErrMsg>"}, {-6971, "<kUSBHardwareErrMsg>"}, {-6972, "<kUSBHardwareErrMsg>"},
    {-6973, "<kUSBHardwareErrMsg>"}, {-6974, "<kUSBHardwareErrMsg>"}, {-6975, "<kUSBHardwareErrMsg>"},
    {-6976, "<kUSBHardwareErrMsg>"}, {-6977, "<kUSBHardwareErrMsg>"}, {-6978, "<kUSBHardwareErrMsg>"},
    {-6979, "<kUSBHardwareErrMsg>"}, {-6980, "<kUSBHardwareErrMsg>"}, {-6981, "<kUSBHardwareErrMsg>"},
    {-6982, "<kUSBHardwareErrMsg>"}, {-6983, "<kUSBHardwareErrMsg>"}, {-6984, "<kUSBHardwareErrMsg>"},
    {-6985, "<kUSBHardwareErrMsg>"}, {-6986, "<kUSBHardwareErrMsg>"}, {-6987, "<kUSBHardwareErrMsg>"},
    {-6988, "<kUSBHardwareErrMsg>"}, {-6989, "<kUSBHardwareErrMsg>"}, {-6990, "<kUSBHardwareErrMsg>"},
    {-6991, "<kUSBHardwareErrMsg>"}, {-6992, "<kUSBHardwareErrMsg>"}, {-6993, "<kUSBHardwareErrMsg>"},
    {-6994, "<kUSBHardwareErrMsg>"}, {-6995, "<kUSBHardwareErrMsg>"}, {-6996, "<kUSBHardwareErrMsg>"},
    {-6997, "<kUSBHardwareErrMsg>"}, {-6998, "<kUSBHardwareErrMsg>"}, {-6999, "<kUSBHardwareErrMsg>"},
    {-22, "<kUSBHardwareErrMsg>"}, {28696, "<kUSBHardwareErrMsg>"},
    {0, ""},
};

const CautionMsgEntry CautionMsgTbl[] = {
    {0, "<kOffscaleMsg>"}, {1, "<kReedSheetMsg>"}, {2, "<kOffscaleMsg2>"}, {3, "<kLimitOutMsg>"},
    {4, "<kLimitOutMsg2>"}, {5, "<kTextOutlineMsg>"}, {6, "<kOpenPathMsg>"}, {7, "<kLineWidthMsg>"},
    {8, "<kOtherCheckMsg>"}, {9, "<kTomboWidthDetectMsg>"}, {10, "<kOffsetCautionMsg>"},
    {11, "<kPileChangeArtMsg>"}, {12, "<kBlendCaution8Msg>"}, {13, "<kBlendCaution9Msg>"},
    {14, "<kMeshCautionMsg>"}, {15, "<kTextUseCautionMsg>"}, {16, "<kTextPathUseCautionMsg>"},
    {17, "<kOtherUseCautionMsg>"}, {18, "<kMarkCautionMsg>"}, {19, "<kTrapStrokeCautionMsg>"},
    {20, "<kTrapNoDataMsg>"}, {21, "<kPathNotSelectMsg>"}, {22, "<kCanNotTomboCreateMsg>"},
    {23, "<kCutConditionDefaultMsg>"}, {24, "<kCutConditionPlotterMsg>"}, {25, "<kCutToolDefaultMsg>"},
    {26, "<kCutToolPlotterMsg>"}, {27, "<kShadowColorCautionMsg>"}, {28, "<kShadowRemoveCautionMsg>"},
    {29, "<kWeedRemoveCautionMsg>"}, {30, "<kFWUpdateCautionMsg>"}, {31, "<kTomboAreaCautionMsg>"},
    {32, "<kTomboCrossCutCautionMsg>"}, {33, "<kFavoriteMediaCautionMsg>"}, {35, "<kOffscaleMsg3>"},
    {36, "<kPathNotSelectMsg2>"}, {37, "<kUSBDriverInstallMsg>"}, {38, "<kCommTestSuccessMsg>"},
    {39, "<kZRL1cCautionMsg>"}, {40, "<kCommTestStartMsg>"}, {41, "<kChangedTomboScaleMsg>"},
    {42, "<kTomboSizeCautionMsg>"}, {43, "<kMoveToCutLayerCautionMsg>"}, {44, "<kOptimizeStartCautionMsg>"},
    {45, "<kTomboAreaCautionInchMsg>"}, {46, "<kOptimizeCutDirectCautionMsg>"}, {47, "<kFavoriteSetMsg>"},
    {48, "<kTomboIDAreaCautionMsg>"}, {49, "<kTomboIDAreaCautionInchMsg>"},
    {50, "<kTomboIDCutDistanceCautionMsg>"}, {51, "<kTomboIDCutDistanceCautionInchMsg>"},
    {52, "<kJsonFileReadingErrMsg>"}, {53, "<kTomboOffscaleMsg>"}, {54, "<kInkLevelLowMsg>"},
    {55, "<kCoatingZPosErrMsg>"}, {56, "<kCoatDBDeleteCautionMsg>"}, {58, "<kCoatSpeedLimitErrMsg>"},
    {59, "<kCoatPitchLimitErrMsg>"}, {60, "<kCoatDBUpdateMsg>"}, {61, "<kCoatDBConfirmUpdateMsg>"},
    {63, "<kChangeAroundCheckErrMsg>"}, {64, "<kFreeRMOrigExistErrMsg>"}, {65, "<kNoMoreFreeRMMsg>"},
    {66, "<kUnitToolWarningMsg>"}, {67, "<kChangedTomboMirrorMsg>"}, {68, "<kChangedTomboTurnMsg>"},
    {69, "<kNeedEdgeDetectMsg>"}, {70, "<kKTWZPosErrMsg>"}, {71, "<kKTWVCutZCautionMsg>"},
    {72, "<kCutRangeCheckEdgeOffsetMsg>"}, {73, "<kFreeTomboReverseCautionMsg>"},
    {74, "<kRoundRegisterMarkCautionMsg>"}, {75, "<kChangeCutStartCautionMsg>"},
    {76, "<kPerfSettingDeleteMsg>"}, {77, "<kReplotOldestJobDeleteMsg>"}, {78, "<kReplotConfirmTempSaveMsg>"},
    {79, "<kReplotImportSuccessMsg>"}, {80, "<kReplotImportCancelMsg>"}, {81, "<kReplotImportConfirmMsg>"},
    {82, "<kReplotImportFileInvalidMsg>"}, {83, "<kReplotExportSuccessMsg>"}, {84, "<kReplotExportNoJobMsg>"},
    {85, "<kReplotDeleteModelConfirmMsg>"}, {86, "<kReplotDeleteModelSuccessMsg>"},
    {87, "<kReplotDeleteNoJobMsg>"}, {88, "<kPlotDlgInitCautionMsg>"}, {89, "<kPresetLayerCreateSuccessMsg>"},
    {90, "<kRavlinRunningMsg>"}, {91, "<kPresetSaveTilingModeCautionMsg>"},
    {92, "<kPresetNotSupportMacOSCautionMsg>"},
};

const char* ErrorTagOf(int32_t code) {
    for (const ErrTblEntry* row = ErrTbl; row->code != 0 || row->tag[0] != '\0'; ++row)
        if (row->code == code) return row->tag;
    return nullptr;
}

const char* CautionTagOf(CautionID id) {
    const char* found = nullptr;
    for (const CautionMsgEntry& row : CautionMsgTbl)
        if (row.id == id && !found) found = row.tag;
    return found;
}

bool FormatHasConversions(const char* format, const char* expected) {
    if (!format || !expected) return false;
    const char* want = expected;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (*p == '*') return false;
        int longs = 0, shorts = 0;
        while (*p == 'l' || *p == 'h') (*p++ == 'l' ? longs : shorts)++;
        char kind;
        switch (*p) {
        case 'd': case 'i': kind = longs == 1 ? 'l' : longs == 0 ? 'd' : 0; break;
        case 'u': case 'x': case 'X': case 'o': kind = longs == 0 ? 'u' : 0; break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': kind = shorts == 0 && longs <= 1 ? 'f' : 0; break;
        case 's': kind = longs == 0 && shorts == 0 ? 's' : 0; break;
        case 'c': kind = longs == 0 && shorts == 0 ? 'c' : 0; break;
        default: return false;  // "%n", "%p", a cut-off format and the like
        }
        if (!kind || *want != kind) return false;
        ++want;
    }
    return *want == '\0';
}

void ErrorAlertText(int32_t code, char* out, int32_t capacity) {
    if (!out || capacity <= 0) return;
    const char* tag = ErrorTagOf(code);
    if (tag) {
        std::snprintf(out, static_cast<size_t>(capacity), "%s", Tag2Msg(tag));
        return;
    }
    // The format comes from a language file: use it only when it takes the one
    // integer it will be given.
    const char* format = Tag2Msg("<kErrorMsg>");
    if (!FormatHasConversions(format, "d")) format = "Error %d";
    std::snprintf(out, static_cast<size_t>(capacity), format, static_cast<int>(code));
}

namespace {

// Alerts take UTF-8; our texts are in the system encoding.
std::string ForHost(const char* text) {
    std::string utf8;
    if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text;
    return utf8;
}

void ShowError(const char* text) {
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(ForHost(text).c_str());
    else std::fprintf(stderr, "Trevani: %s\n", text);
}

void ShowMessage(const char* text) {
    if (sAIUser && sAIUser->MessageAlert) sAIUser->MessageAlert(ForHost(text).c_str());
    else std::fprintf(stderr, "Trevani: %s\n", text);
}

QuestionAnswerLookup sQuestionAnswerLookup = nullptr;
PortSetupRunner sPortSetupRunner = nullptr;

}  // namespace

void SetQuestionAnswerLookup(QuestionAnswerLookup lookup) { sQuestionAnswerLookup = lookup; }
void SetPortSetupRunner(PortSetupRunner runner) { sPortSetupRunner = runner; }

void ErrorAlert2(int32_t code) {
    char text[1024];
    ErrorAlertText(code, text, sizeof text);
    ShowError(text);
}

void ErrorAlert(int32_t code, bool portFollowUp) {
    ErrorAlert2(code);
    const char* tag = ErrorTagOf(code);
    if (portFollowUp && tag && std::strcmp(tag, "<kPortNotFoundMsg>") == 0 && sPortSetupRunner) sPortSetupRunner();
}

bool Caution(CautionID id) {
    const char* tag = CautionTagOf(id);
    if (!tag) return false;
    bool answered = false;
    if (sQuestionAnswerLookup && sQuestionAnswerLookup(tag, &answered)) return answered;
    AIBoolean yes = false;
    if (!sAIUser || !sAIUser->YesNoAlert) return false;
    if (sAIUser->YesNoAlert(ForHost(Tag2Msg(tag)).c_str(), &yes) != kNoErr) return false;
    return yes;
}

void Message3(CautionID id) {
    const char* tag = CautionTagOf(id);
    if (tag) ShowMessage(Tag2Msg(tag));
}
