// Error and caution texts and the alerts that show them.
#include "core/ErrorAlert.h"

#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/SystemText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// Packs four characters into one code, the first in the highest byte: 'T', 'G', 'N', 'F' gives
// 0x54474E46. The shifts are done unsigned so that a large first character cannot overflow a
// signed integer.
#define FOURCC(a, b, c, d) \
    static_cast<int32_t>((uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d))

// Several codes may share one tag, but a code is looked up from the top and its first row wins.
// The last row, code 0 with an empty tag, ends the search, so new rows must go above it.
const ErrTblEntry ErrTbl[] = {
    {kQVReadTimeOverErr, "<kReadTimeOverMsg>"},
    {kQVFixedOverflowErr, "<kFixedOverflowMsg>"},
    {kQVFixedUnderflowErr, "<kFixedUnderflowMsg>"},
    {kQVPlotOutErr, "<kPlotOutErrorMsg>"},
    {kQVUserCanceledErr, "<kUserCanceledMsg>"},
    {kQVUnknownErr, "<kUnknownErrorMsg>"},
    {kQVFileWriteErr, "<kFileWriteErrMsg>"},
    {kQVPlotterStoppedErr, "<kPlotterStoppedMsg>"},
    {kQVTooManyTomboErr, "<kTooManyTomboMsg>"},
    {kQVTomboNotFoundErr, "<kTomboNotFoundMsg>"},
    {kQVTomboInvalidErr, "<kTomboInvalidMsg>"},
    {kQVTomboNotDetectedErr, "<kTomboNotDetectedMsg>"},
    {kQVTomboSizeErr, "<kTomboSizeErrorMsg>"},
    {kCanceledErr, "<kCanceledErrMsg>"},
    {kNoDocumentErr, "<kNoDocumentErrMsg>"},
    {FOURCC('T', 'G', 'N', 'F'), "<kTagNotFoundErrMsg>"},
    {kQVSegmentOverflowErr, "<kSegmentOverflowMsg>"},
    {kQVFileNotFoundErr, "<kFileNotFoundMsg>"},
    {kQVPathFinderErr, "<kPathFinderErrorMsg>"},
    {kQVModifyPathErr, "<kModifyPathErrorMsg>"},
    {kQVMediaNameErr, "<kMediaNameErrorMsg>"},
    {kQVOutOfMemoryErr, "<kMemFullErrMsg>"},
    {FOURCC('D', 'H', 'U', 'H'), "<kMemFullErrMsg>"},
    {kQVNoDataErr, "<kNoDataErrorMsg>"},
    {kQVPortNotFoundErr, "<kPortNotFoundMsg>"},
    {kQVTillingErr, "<kTillingErrorMsg>"},
    {kQVTillingForceExitErr, "<kTillingForceExitMsg>"},
    {kQVCutConditionSelectErr, "<kCutConditionSelectErrMsg>"},
    {kQVImpossibleArtErr, "<kImpossibleArtErrMsg>"},
    {kQVImpossibleArt2Err, "<kImpossibleArt2ErrMsg>"},
    {kQVInternetConnectErr, "<kInternetConnectErrMsg>"},
    {kQVOpenerNotFoundErr, "<kOpenerNotFoundErrMsg>"},
    {kQVMakeConditionDepthErr, "<kMakeCdnDepthErrMsg>"},
    {kQVNotInThisVersionErr, "<kNotInThisVersionMsg>"},
    {kQVFitErr, "<kFitErrMsg>"},
    {kQVBitmapFontErr, "<kBitmapFontErrMsg>"},
    // Plain text: it must show when there is no language file.
    {kQVLanguageFileErr, "The language file used by Trevani is not found."},
    {kQVTilingDataNotFoundErr, "<kTilingDataNotFoundMsg>"},
    {kQVNotTavoroPlotterErr, "<kNotTavoroPlotterMsg>"},
    {kQVXMLReadErr, "<kXMLFileReadingErrMsg>"},
    {kQVXMLWriteErr, "<kXMLFileWritingErrMsg>"},
    {kQVCutConditionFormatErr, "<kCutConditionFileFormatErrMsg>"},
    {kQVOverlapedMediaNameErr, "<kOverlapedMediaNameErrMsg>"},
    {kQVCutConditionNameNotFoundErr, "<kCutConditionNameNotFoundMsg>"},
    {kQVNoData2Err, "<kNoDataError2Msg>"},
    {kQVFunctionNotSupportErr, "<kFunctionNotSupportMsg>"},
    {kQVHotFolderNotFoundErr, "<kHotFolderNotFoundtMsg>"},
    {kQVTomboNotInPrintLayerErr, "<kTomboNotInPrintLayerMsg>"},
    {kQVMediaUndetectingErr, "<kMediaUndetectingErrMsg>"},
    {kQVTLOutputFolderNotFoundErr, "<kTLOutputFolderNotFoundtMsg>"},
    {kQVUSBPortNotFoundErr, "<kUSBPortNotFoundErrMsg>"},
    {kQVLANPortNotFoundErr, "<kLANPortNotFoundErrMsg>"},
    {kQVSerialPortNotFoundErr, "<kSerialPortNotFoundErrMsg>"},
    {kQVPortNotSelectedErr, "<kPortNotSelectedErrMsg>"},
    {kQVFavoriteSetSizeErr, "<kFavoriteSetSizeErrMsg>"},
    {kQVJsonFileReadErr, "<kJsonFileReadingErrMsg>"},
    {kQVFunctionNotSupportAIErr, "<kFunctionNotSupportAIMsg>"},
    {kQVGetPositionErr, "<kGetPositionErrMsg>"},
    {kQVCalibrationDataNotFoundErr, "<kCalibrationDataNotFoundMsg>"},
    {kQVCameraNotFoundErr, "<kCameraNotFoundMsg>"},
    {kQVInkEmptyErr, "<kInkEmptyErrMsg>"},
    {kQVCoatDBFileFormatErr, "<kCoatDBFileFormatErrMsg>"},
    {kQVCoatDBMismatchErr, "<kCoatDBMismatchErrMsg>"},
    {kQVCoatDBFormatVerErr, "<kCoatDBFormatVerErrMsg>"},
    {kQVCoatDBDeleteErr, "<kCoatDBDeleteErrMsg>"},
    {kQVCoatDBAddErr, "<kCoatDBAddErrMsg>"},
    {kQVEditModeErr, "<kEditModeErrMsg>"},
    {kQVNotGigabitErr, "<kNotGigabitErrMsg>"},
    {kQVCannotFoundFreeOrgRMErr, "<kCannotFoundFreeOrgRMMsg>"},
    {kQVTooManyFreeRMErr, "<kTooManyFreeRMMsg>"},
    {kQVPerfSettingAddErr, "<kPerfSettingAddErrMsg>"},
    {kQVPerfSettingDeleteErr, "<kPerfSettingDeleteErrMsg>"},
    {kQVTeachingOffsetErr, "<kTeachingOffsetErrMsg>"},
    {kQVCameraNotReadyErr, "<kCameraNotReadyMsg>"},
    {kQVTomboDesignatedLayerErr, "<kTomboDesignatedLayerErrMsg>"},
    {kQVRoundRegisterMarkErr, "<kRoundRegisterMarkErrMsg>"},
    {kQVTomboLayerSizeOrFewErr, "<kTomboLayerSizeOrFewErrMsg>"},
    {kQVTomboLayerTooManyErr, "<kTomboLayerTooManyErrMsg>"},
    {kQVPresetLayerListNotFoundErr, "<kPresetLayerListNotFoundErrMsg>"},
    {kQVTomboDesignatedLayerNotFoundErr, "<kTomboDesignatedLayerNotFoundErrMsg>"},
    {kQVTomboDesignatedLayerDisableErr, "<kTomboDesignatedLayerDisableErrMsg>"},
    {kQVPresetNameInvalidErr, "<kPresetNameInvalidErrMsg>"},
    {kQVPresetNameDuplicateErr, "<kPresetNameDuplicateErrMsg>"},
    {kQVTimeoutErr, "<kTimeoutMsg>"},
    {kQVPortInUseErr, "<kPortInUseMsg>"},
    {-108, "<kMemFullErrMsg>"},
    {-152, "<kMemFullErrMsg>"},
    {-19, "<kReadTimeOverMsg>"},
    // USB driver and hardware codes.
    {-6901, "<kUSBHardwareErrMsg>"},
    {-6902, "<kUSBHardwareErrMsg>"},
    {-6903, "<kUSBHardwareErrMsg>"},
    {-6904, "<kUSBHardwareErrMsg>"},
    {-6905, "<kUSBHardwareErrMsg>"},
    {-6906, "<kUSBHardwareErrMsg>"},
    {-6907, "<kUSBHardwareErrMsg>"},
    {-6908, "<kUSBHardwareErrMsg>"},
    {-6909, "<kUSBHardwareErrMsg>"},
    {-6910, "<kUSBHardwareErrMsg>"},
    {-6911, "<kUSBHardwareErrMsg>"},
    {-6912, "<kUSBHardwareErrMsg>"},
    {-6913, "<kUSBHardwareErrMsg>"},
    {-6914, "<kUSBHardwareErrMsg>"},
    {-6915, "<kUSBHardwareErrMsg>"},
    {-6916, "<kUSBHardwareErrMsg>"},
    {-6948, "<kUSBHardwareErrMsg>"},
    {-6987, "<kUSBHardwareErrMsg>"},
    {-6949, "<kUSBHardwareErrMsg>"},
    {-6950, "<kUSBHardwareErrMsg>"},
    {-6969, "<kUSBHardwareErrMsg>"},
    {-6970, "<kUSBHardwareErrMsg>"},
    {-6971, "<kUSBHardwareErrMsg>"},
    {-6972, "<kUSBHardwareErrMsg>"},
    {-6973, "<kUSBHardwareErrMsg>"},
    {-6974, "<kUSBHardwareErrMsg>"},
    {-6975, "<kUSBHardwareErrMsg>"},
    {-6976, "<kUSBHardwareErrMsg>"},
    {-6977, "<kUSBHardwareErrMsg>"},
    {-6978, "<kUSBHardwareErrMsg>"},
    {-6979, "<kUSBHardwareErrMsg>"},
    {-6980, "<kUSBHardwareErrMsg>"},
    {-6981, "<kUSBHardwareErrMsg>"},
    {-6982, "<kUSBHardwareErrMsg>"},
    {-6983, "<kUSBHardwareErrMsg>"},
    {-6984, "<kUSBHardwareErrMsg>"},
    {-6985, "<kUSBHardwareErrMsg>"},
    {-6986, "<kUSBHardwareErrMsg>"},
    {-6987, "<kUSBHardwareErrMsg>"},
    {-6988, "<kUSBHardwareErrMsg>"},
    {-6989, "<kUSBHardwareErrMsg>"},
    {-6990, "<kUSBHardwareErrMsg>"},
    {-6991, "<kUSBHardwareErrMsg>"},
    {-6992, "<kUSBHardwareErrMsg>"},
    {-6993, "<kUSBHardwareErrMsg>"},
    {-6994, "<kUSBHardwareErrMsg>"},
    {-6995, "<kUSBHardwareErrMsg>"},
    {-6996, "<kUSBHardwareErrMsg>"},
    {-6997, "<kUSBHardwareErrMsg>"},
    {-6998, "<kUSBHardwareErrMsg>"},
    {-6999, "<kUSBHardwareErrMsg>"},
    {-22, "<kUSBHardwareErrMsg>"},
    {kQVUSBHardwareErr, "<kUSBHardwareErrMsg>"},
    {0, ""},
};

// Unlike ErrTbl this table has no end row; its search runs over the array's own length.
const CautionMsgEntry CautionMsgTbl[] = {
    {kOffscaleMsg, "<kOffscaleMsg>"},
    {kReedSheetMsg, "<kReedSheetMsg>"},
    {kOffscaleMsg2, "<kOffscaleMsg2>"},
    {kLimitOutMsg, "<kLimitOutMsg>"},
    {kLimitOutMsg2, "<kLimitOutMsg2>"},
    {kTextOutlineMsg, "<kTextOutlineMsg>"},
    {kOpenPathMsg, "<kOpenPathMsg>"},
    {kLineWidthMsg, "<kLineWidthMsg>"},
    {kOtherCheckMsg, "<kOtherCheckMsg>"},
    {kTomboWidthDetectMsg, "<kTomboWidthDetectMsg>"},
    {kOffsetCautionMsg, "<kOffsetCautionMsg>"},
    {kPileChangeArtMsg, "<kPileChangeArtMsg>"},
    {kBlendCaution8Msg, "<kBlendCaution8Msg>"},
    {kBlendCaution9Msg, "<kBlendCaution9Msg>"},
    {kMeshCautionMsg, "<kMeshCautionMsg>"},
    {kTextUseCautionMsg, "<kTextUseCautionMsg>"},
    {kTextPathUseCautionMsg, "<kTextPathUseCautionMsg>"},
    {kOtherUseCautionMsg, "<kOtherUseCautionMsg>"},
    {kMarkCautionMsg, "<kMarkCautionMsg>"},
    {kTrapStrokeCautionMsg, "<kTrapStrokeCautionMsg>"},
    {kTrapNoDataMsg, "<kTrapNoDataMsg>"},
    {kPathNotSelectMsg, "<kPathNotSelectMsg>"},
    {kCanNotTomboCreateMsg, "<kCanNotTomboCreateMsg>"},
    {kCutConditionDefaultMsg, "<kCutConditionDefaultMsg>"},
    {kCutConditionPlotterMsg, "<kCutConditionPlotterMsg>"},
    {kCutToolDefaultMsg, "<kCutToolDefaultMsg>"},
    {kCutToolPlotterMsg, "<kCutToolPlotterMsg>"},
    {kShadowColorCautionMsg, "<kShadowColorCautionMsg>"},
    {kShadowRemoveCautionMsg, "<kShadowRemoveCautionMsg>"},
    {kWeedRemoveCautionMsg, "<kWeedRemoveCautionMsg>"},
    {kFWUpdateCautionMsg, "<kFWUpdateCautionMsg>"},
    {kTomboAreaCautionMsg, "<kTomboAreaCautionMsg>"},
    {kTomboCrossCutCautionMsg, "<kTomboCrossCutCautionMsg>"},
    {kFavoriteMediaCautionMsg, "<kFavoriteMediaCautionMsg>"},
    {kOffscaleMsg3, "<kOffscaleMsg3>"},
    {kPathNotSelectMsg2, "<kPathNotSelectMsg2>"},
    {kUSBDriverInstallMsg, "<kUSBDriverInstallMsg>"},
    {kCommTestSuccessMsg, "<kCommTestSuccessMsg>"},
    {kZRL1cCautionMsg, "<kZRL1cCautionMsg>"},
    {kCommTestStartMsg, "<kCommTestStartMsg>"},
    {kChangedTomboScaleMsg, "<kChangedTomboScaleMsg>"},
    {kTomboSizeCautionMsg, "<kTomboSizeCautionMsg>"},
    {kMoveToCutLayerCautionMsg, "<kMoveToCutLayerCautionMsg>"},
    {kOptimizeStartCautionMsg, "<kOptimizeStartCautionMsg>"},
    {kTomboAreaCautionInchMsg, "<kTomboAreaCautionInchMsg>"},
    {kOptimizeCutDirectCautionMsg, "<kOptimizeCutDirectCautionMsg>"},
    {kFavoriteSetMsg, "<kFavoriteSetMsg>"},
    {kTomboIDAreaCautionMsg, "<kTomboIDAreaCautionMsg>"},
    {kTomboIDAreaCautionInchMsg, "<kTomboIDAreaCautionInchMsg>"},
    {kTomboIDCutDistanceCautionMsg, "<kTomboIDCutDistanceCautionMsg>"},
    {kTomboIDCutDistanceCautionInchMsg, "<kTomboIDCutDistanceCautionInchMsg>"},
    {kJsonFileReadingErrMsg, "<kJsonFileReadingErrMsg>"},
    {kTomboOffscaleMsg, "<kTomboOffscaleMsg>"},
    {kInkLevelLowMsg, "<kInkLevelLowMsg>"},
    {kCoatingZPosErrMsg, "<kCoatingZPosErrMsg>"},
    {kCoatDBDeleteCautionMsg, "<kCoatDBDeleteCautionMsg>"},
    {kCoatSpeedLimitErrMsg, "<kCoatSpeedLimitErrMsg>"},
    {kCoatPitchLimitErrMsg, "<kCoatPitchLimitErrMsg>"},
    {kCoatDBUpdateMsg, "<kCoatDBUpdateMsg>"},
    {kCoatDBConfirmUpdateMsg, "<kCoatDBConfirmUpdateMsg>"},
    {kChangeAroundCheckErrMsg, "<kChangeAroundCheckErrMsg>"},
    {kFreeRMOrigExistErrMsg, "<kFreeRMOrigExistErrMsg>"},
    {kNoMoreFreeRMMsg, "<kNoMoreFreeRMMsg>"},
    {kUnitToolWarningMsg, "<kUnitToolWarningMsg>"},
    {kChangedTomboMirrorMsg, "<kChangedTomboMirrorMsg>"},
    {kChangedTomboTurnMsg, "<kChangedTomboTurnMsg>"},
    {kNeedEdgeDetectMsg, "<kNeedEdgeDetectMsg>"},
    {kKTWZPosErrMsg, "<kKTWZPosErrMsg>"},
    {kKTWVCutZCautionMsg, "<kKTWVCutZCautionMsg>"},
    {kCutRangeCheckEdgeOffsetMsg, "<kCutRangeCheckEdgeOffsetMsg>"},
    {kFreeTomboReverseCautionMsg, "<kFreeTomboReverseCautionMsg>"},
    {kRoundRegisterMarkCautionMsg, "<kRoundRegisterMarkCautionMsg>"},
    {kChangeCutStartCautionMsg, "<kChangeCutStartCautionMsg>"},
    {kPerfSettingDeleteMsg, "<kPerfSettingDeleteMsg>"},
    {kReplotOldestJobDeleteMsg, "<kReplotOldestJobDeleteMsg>"},
    {kReplotConfirmTempSaveMsg, "<kReplotConfirmTempSaveMsg>"},
    {kReplotImportSuccessMsg, "<kReplotImportSuccessMsg>"},
    {kReplotImportCancelMsg, "<kReplotImportCancelMsg>"},
    {kReplotImportConfirmMsg, "<kReplotImportConfirmMsg>"},
    {kReplotImportFileInvalidMsg, "<kReplotImportFileInvalidMsg>"},
    {kReplotExportSuccessMsg, "<kReplotExportSuccessMsg>"},
    {kReplotExportNoJobMsg, "<kReplotExportNoJobMsg>"},
    {kReplotDeleteModelConfirmMsg, "<kReplotDeleteModelConfirmMsg>"},
    {kReplotDeleteModelSuccessMsg, "<kReplotDeleteModelSuccessMsg>"},
    {kReplotDeleteNoJobMsg, "<kReplotDeleteNoJobMsg>"},
    {kPlotDlgInitCautionMsg, "<kPlotDlgInitCautionMsg>"},
    {kPresetLayerCreateSuccessMsg, "<kPresetLayerCreateSuccessMsg>"},
    {kRavlinRunningMsg, "<kRavlinRunningMsg>"},
    {kPresetSaveTilingModeCautionMsg, "<kPresetSaveTilingModeCautionMsg>"},
    {kPresetNotSupportMacOSCautionMsg, "<kPresetNotSupportMacOSCautionMsg>"},
};

// The loop stops at the row that has both code 0 and an empty tag, before comparing it, so the end
// row is never returned as a match. Null means the code has no text of its own, and ErrorAlertText
// then shows the number.
const char* ErrorTagOf(int32_t code) {
    for (const ErrTblEntry* row = ErrTbl; row->code != 0 || row->tag[0] != '\0'; ++row)
        if (row->code == code) return row->tag;
    return nullptr;
}

// Null when the id has no row. The walk goes on to the end of the table, but the test on found
// keeps the first match.
const char* CautionTagOf(CautionID id) {
    const char* found = nullptr;
    for (const CautionMsgEntry& row : CautionMsgTbl)
        if (row.id == id && !found) found = row.tag;
    return found;
}

// Tells whether a printf format can be given the arguments the caller has, written as one letter
// each: d for int, l for long, u for unsigned int, f for floating point, s for string, c for
// character. Number, order and kind must all agree, because a mismatch in a format from the
// language file would make snprintf read wrong arguments. "%s: %d" fits "sd" but neither "ds" nor
// "s".
bool FormatHasConversions(const char* format, const char* expected) {
    if (!format || !expected) return false;
    const char* want = expected;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it uses up no expected letter:
        // "100%% %d" fits "d".
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // A star for width or precision takes an extra int from the arguments, for which the
        // expected letters have no place. The test stands after the precision so that it catches
        // both "%*d" and "%.*f".
        if (*p == '*') return false;
        // Counts the length letters before the conversion: "%ld" gives longs 1, "%hhd" gives
        // shorts 2. Other length letters, such as z, are left in place and end in the default case
        // below.
        int longs = 0, shorts = 0;
        while (*p == 'l' || *p == 'h') (*p++ == 'l' ? longs : shorts)++;
        char kind;
        switch (*p) {
            case 'd':
            // "%hd" counts as d, since a short is passed as an int anyway. "%ld" is l, and "%lld"
            // is refused because no letter stands for long long.
            case 'i': kind = longs == 1 ? 'l' : longs == 0 ? 'd' : 0; break;
            case 'u':
            case 'x':
            case 'X':
            // There is no letter for unsigned long, so "%lu" and "%lx" are refused.
            case 'o': kind = longs == 0 ? 'u' : 0; break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            // "%lf" means the same as "%f" to printf, so one l is allowed.
            case 'G': kind = shorts == 0 && longs <= 1 ? 'f' : 0; break;
            // "%ls" would expect a wide string, so length letters are refused here and for
            // characters.
            case 's': kind = longs == 0 && shorts == 0 ? 's' : 0; break;
            case 'c': kind = longs == 0 && shorts == 0 ? 'c' : 0; break;
            default: return false;  // "%n", "%p", a cut-off format and the like
        }
        // Once the expected letters are used up, *want is the closing zero, which differs from
        // every valid kind. A conversion too many therefore fails here and want never moves past
        // the end.
        if (!kind || *want != kind) return false;
        ++want;
    }
    // Letters left over mean the format shows fewer values than the caller gives, which is refused
    // as well.
    return *want == '\0';
}

namespace {

// The details of a failed write that an error code alone cannot carry: the path as bytes of the
// file system, and the errno value.
struct FileWriteFailure {
    std::string path;
    int error = 0;
};
// Holds one failure only, and a later one replaces it. SetFileWriteFailure has to be called before
// kQVFileWriteErr is shown, or the alert names an earlier file, or none at all.
FileWriteFailure sFileWriteFailure;

// The reason of a failed write in the words of the language file.
std::string WriteReasonText(int error) {
    // Stays null for an errno value without words of its own; the text then gives the number
    // instead.
    const char* tag = nullptr;
    switch (error) {
        case ENOSPC:
        // A used-up quota is told to the user as a full disk.
        case EDQUOT: tag = "<kWriteDiskFullMsg>"; break;
        case EFBIG: tag = "<kWriteFileTooLargeMsg>"; break;
        case EACCES:
        case EPERM:
        case EROFS: tag = "<kWriteNoPermissionMsg>"; break;
        case ENOENT:
        case ENOTDIR: tag = "<kWriteNoFolderMsg>"; break;
        case EISDIR: tag = "<kWriteFolderInTheWayMsg>"; break;
        default: break;
    }
    if (tag) return Tag2Msg(tag);
    const char* format = Tag2Msg("<kWriteSystemErrMsg>");
    // The text is used as a format, so it must take exactly one int. Otherwise the built-in one is
    // used, and errno 5 shows as "error 5".
    if (!FormatHasConversions(format, "d")) format = "error %d";
    char text[256];
    std::snprintf(text, sizeof text, format, error);
    return text;
}

// The text of a failed write with the file and the reason; `pathText` is the
// path in the text's encoding.
std::string FileWriteFailureText(const char* format, const std::string& pathText, const std::string& reason) {
    // A text that does not take two strings is not used as a format; path and reason are put
    // behind it, as in "<text> <path>: <reason>", so neither is lost.
    if (!FormatHasConversions(format, "ss")) return std::string(format) + " " + pathText + ": " + reason;
    // The first call only measures, so a path of any length fits. The count leaves out the closing
    // zero: the buffer gets one character more for it, and the resize afterwards takes that off
    // again.
    const int n = std::snprintf(nullptr, 0, format, pathText.c_str(), reason.c_str());
    // A negative count means the formatting failed; the unfilled format is then the best text
    // left.
    if (n < 0) return format;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, pathText.c_str(), reason.c_str());
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace

// Call this where the write fails, while errno still belongs to it, and before the error is
// reported.
void SetFileWriteFailure(const std::string& path, int error) {
    sFileWriteFailure.path = path;
    // A caller without an errno value passes 0, which would read as success. EIO stands in for it,
    // and since WriteReasonText has no words for EIO, it shows as a number.
    sFileWriteFailure.error = error != 0 ? error : EIO;
}

// Writes the text of a code into the caller's buffer, in the texts' encoding rather than the
// host's. There are three ways: a failed write is put together from the stored path and reason, a
// code in the table gives its text, and any other code is shown as a number. Without a buffer or
// capacity nothing is written.
void ErrorAlertText(int32_t code, char* out, int32_t capacity) {
    if (!out || capacity <= 0) return;
    const char* tag = ErrorTagOf(code);
    // This has to come before the general case, whose plain copy would leave the places for path
    // and reason unfilled. The code has a row in ErrTbl, so tag is not null here.
    if (code == kQVFileWriteErr) {
        // The path is bytes of the file system; shown in the texts' encoding where it has those letters.
        std::string path;
        if (ConvertUtf8ToMacRoman(sFileWriteFailure.path.c_str(), path) != 0) path = sFileWriteFailure.path;
        const std::string text = FileWriteFailureText(Tag2Msg(tag), path, WriteReasonText(sFileWriteFailure.error));
        // The text is passed as an argument to "%s" because a path may itself contain a percent
        // sign. What exceeds the capacity is cut off.
        std::snprintf(out, static_cast<size_t>(capacity), "%s", text.c_str());
        return;
    }
    if (tag) {
        // Getting the same pointer back from Tag2Msg is taken to mean that the tag has no text, so
        // the test below compares addresses and not characters.
        const char* text = Tag2Msg(tag);
        // Texts that could not be loaded for lack of memory must not leave
        // that one message a bare tag.
        if (text == tag && std::strcmp(tag, "<kMemFullErrMsg>") == 0) text = "There is not enough memory.";
        CopySystemText(out, static_cast<size_t>(capacity), text);
        return;
    }
    // The format comes from a language file: use it only when it takes the one
    // integer it will be given.
    const char* format = Tag2Msg("<kErrorMsg>");
    if (!FormatHasConversions(format, "d")) format = "Error %d";
    // With the built-in format, a code of -7000 without a row would show as "Error -7000".
    std::snprintf(out, static_cast<size_t>(capacity), format, static_cast<int>(code));
}

namespace {

// Takes text in the texts' encoding and converts it for the host itself, so callers must not
// convert it first. When the host's alert suite or its function is not there, the text goes to
// stderr and is not lost.
void ShowError(const char* text) {
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(SystemTextForHost(text).c_str());
    else std::fprintf(stderr, "Trevani: %s\n", text);
}

// The counterpart of ShowError for notices, with the same conversion and the same way out to
// stderr.
void ShowMessage(const char* text) {
    if (sAIUser && sAIUser->MessageAlert) sAIUser->MessageAlert(SystemTextForHost(text).c_str());
    else std::fprintf(stderr, "Trevani: %s\n", text);
}

// A path's bytes as UTF-8 text: a byte that starts no UTF-8 letter shows as U+FFFD.
std::string ValidUtf8(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The length of the letter, from the top bits of its first byte: 0xC3 >> 5 is 6, so two
        // bytes; 0xE3 >> 4 is 14, so three; 0xF0 >> 3 is 30, so four. A following byte such as
        // 0x80 fits none of these and gives 0.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked against the end first, so a letter cut off at the end of the path
        // is not read beyond it.
        bool whole = n > 0 && i + n <= bytes.size();
        // Each following byte must have the top bits 10, that is 2 after the shift: 0xA9 >> 6 is
        // 2, while 'a' gives 1 and breaks the letter.
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(bytes[i + k]) >> 6) == 2;
        if (whole) {
            out.append(bytes, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Only the one bad byte is skipped, so a good letter right behind it is kept: 'a',
            // 0xFF, 'b' becomes 'a', U+FFFD, 'b'. Moving on here also makes sure that the loop
            // ends.
            ++i;
        }
    }
    return out;
}

// Made in UTF-8, so that a file name the texts' encoding cannot hold shows
// as the file system names it.
std::string FileWriteFailureForHost() {
    // Format, path and reason are each brought into the host's encoding before they are joined.
    // Converting the finished text instead would run the path, already UTF-8, through a conversion
    // meant for the texts' encoding.
    return FileWriteFailureText(SystemTextForHost(Tag2Msg("<kFileWriteErrMsg>")).c_str(),
                                ValidUtf8(sFileWriteFailure.path),
                                SystemTextForHost(WriteReasonText(sFileWriteFailure.error).c_str()));
}

// Hooks set from outside, so that this code needs to know neither who answers questions nor how a
// port is set up. Both are null until set, and each is tested before use.
QuestionAnswerLookup sQuestionAnswerLookup = nullptr;
PortSetupRunner sPortSetupRunner = nullptr;

}  // namespace

// Passing null takes the hook out again.
void SetQuestionAnswerLookup(QuestionAnswerLookup lookup) { sQuestionAnswerLookup = lookup; }
void SetPortSetupRunner(PortSetupRunner runner) { sPortSetupRunner = runner; }

// Shows one error and does nothing further; ErrorAlert adds the follow-up for a port.
void ErrorAlert2(int32_t code) {
    // This text is already in the host's encoding, so it goes to the alert directly; ShowError
    // would convert it a second time.
    if (code == kQVFileWriteErr) {
        const std::string text = FileWriteFailureForHost();
        if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(text.c_str());
        else std::fprintf(stderr, "Trevani: %s\n", text.c_str());
        return;
    }
    // Failed writes have left by now, so this fixed size limits table texts and numbers but never
    // a long path.
    char text[1024];
    ErrorAlertText(code, text, sizeof text);
    ShowError(text);
}

void ErrorAlert(int32_t code, bool portFollowUp) {
    ErrorAlert2(code);
    const char* tag = ErrorTagOf(code);
    // Compares the tag and not the code, so every code that shows this text counts. The USB, LAN
    // and serial port errors have tags of their own and do not start the setup. It runs after the
    // alert call has returned, and only when the caller asked for it and a runner is set.
    if (portFollowUp && tag && std::strcmp(tag, "<kPortNotFoundMsg>") == 0 && sPortSetupRunner) sPortSetupRunner();
}

// Asks a caution as a yes or no question. An id without a row gives false, which the caller cannot
// tell from a "no".
bool Caution(CautionID id) {
    const char* tag = CautionTagOf(id);
    // The null test must come first, since it keeps a missing tag away from Tag2Msg and AskYesNo.
    return tag != nullptr && AskYesNo(tag, Tag2Msg(tag));
}

// For text in the texts' encoding. Text that is already UTF-8 belongs in AskYesNoUtf8, or it would
// be converted twice.
bool AskYesNo(const char* tag, const char* text) { return AskYesNoUtf8(tag, SystemTextForHost(text)); }

// True only for a clear yes, from the lookup or from the user. Every failure on the way counts as
// "no", so callers should word a question so that "no" is the choice that changes nothing.
bool AskYesNoUtf8(const char* tag, const std::string& text) {
    bool answered = false;
    // The lookup goes first and can settle a question by its tag without a dialog. Its answer
    // counts only when it returns true; otherwise the user is asked.
    if (sQuestionAnswerLookup && sQuestionAnswerLookup(tag, &answered)) return answered;
    AIBoolean yes = false;
    if (!sAIUser || !sAIUser->YesNoAlert) return false;
    // An alert that failed counts as "no", whatever it left in yes.
    if (sAIUser->YesNoAlert(text.c_str(), &yes) != kNoErr) return false;
    return yes;
}

// Shows a caution as a plain notice, with no answer to wait for; an id without a row shows
// nothing.
void Message3(CautionID id) {
    const char* tag = CautionTagOf(id);
    if (tag) ShowMessage(Tag2Msg(tag));
}
