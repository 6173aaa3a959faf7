// The named error codes and caution identifiers: each name is the code or the
// row whose text its name gives.
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The check goes through the tag and not the number. A constant with a wrong value is noticed when
// ErrorTagOf returns another row's tag or null. Different codes can share a tag, as 28673 and -19
// both give "<kReadTimeOverMsg>" in ErrorFramesTest.cpp, so the numbers themselves are pinned down
// by the numeric cases there.
TEST(ErrorCodes, EachNamedCodeShowsTheTextItIsNamedAfter) {
    struct Case {
        // Used only as the label in failure messages. It is typed by hand next to the constant, so
        // both must be changed together when a code is renamed.
        const char* name;
        int32_t code;
        // The tag with its angle brackets, spelled exactly as the table has it. Odd spellings such
        // as "<kHotFolderNotFoundtMsg>" are part of the key: changing one here alone makes the
        // comparison fail.
        const char* tag;
    };
    // The rows are written out because a tag cannot be built from the constant's name by a fixed
    // rule. kQVPlotOutErr goes with "<kPlotOutErrorMsg>", kQVFitErr with "<kFitErrMsg>", and
    // kQVOutOfMemoryErr with "<kMemFullErrMsg>". The order of the rows does not matter, since each
    // one is looked up by itself.
    const Case cases[] = {
        {"kQVReadTimeOverErr", kQVReadTimeOverErr, "<kReadTimeOverMsg>"},
        {"kQVFixedOverflowErr", kQVFixedOverflowErr, "<kFixedOverflowMsg>"},
        {"kQVFixedUnderflowErr", kQVFixedUnderflowErr, "<kFixedUnderflowMsg>"},
        {"kQVPlotOutErr", kQVPlotOutErr, "<kPlotOutErrorMsg>"},
        {"kQVUserCanceledErr", kQVUserCanceledErr, "<kUserCanceledMsg>"},
        {"kQVUnknownErr", kQVUnknownErr, "<kUnknownErrorMsg>"},
        {"kQVTooManyTomboErr", kQVTooManyTomboErr, "<kTooManyTomboMsg>"},
        {"kQVTomboNotFoundErr", kQVTomboNotFoundErr, "<kTomboNotFoundMsg>"},
        {"kQVTomboInvalidErr", kQVTomboInvalidErr, "<kTomboInvalidMsg>"},
        {"kQVTomboNotDetectedErr", kQVTomboNotDetectedErr, "<kTomboNotDetectedMsg>"},
        {"kQVTomboSizeErr", kQVTomboSizeErr, "<kTomboSizeErrorMsg>"},
        {"kQVFileNotFoundErr", kQVFileNotFoundErr, "<kFileNotFoundMsg>"},
        {"kQVPathFinderErr", kQVPathFinderErr, "<kPathFinderErrorMsg>"},
        {"kQVModifyPathErr", kQVModifyPathErr, "<kModifyPathErrorMsg>"},
        {"kQVMediaNameErr", kQVMediaNameErr, "<kMediaNameErrorMsg>"},
        {"kQVPortNotFoundErr", kQVPortNotFoundErr, "<kPortNotFoundMsg>"},
        {"kQVTillingErr", kQVTillingErr, "<kTillingErrorMsg>"},
        {"kQVTillingForceExitErr", kQVTillingForceExitErr, "<kTillingForceExitMsg>"},
        {"kQVUSBHardwareErr", kQVUSBHardwareErr, "<kUSBHardwareErrMsg>"},
        {"kQVCutConditionSelectErr", kQVCutConditionSelectErr, "<kCutConditionSelectErrMsg>"},
        {"kQVImpossibleArtErr", kQVImpossibleArtErr, "<kImpossibleArtErrMsg>"},
        {"kQVImpossibleArt2Err", kQVImpossibleArt2Err, "<kImpossibleArt2ErrMsg>"},
        {"kQVInternetConnectErr", kQVInternetConnectErr, "<kInternetConnectErrMsg>"},
        {"kQVFitErr", kQVFitErr, "<kFitErrMsg>"},
        {"kQVTilingDataNotFoundErr", kQVTilingDataNotFoundErr, "<kTilingDataNotFoundMsg>"},
        {"kQVNotTavoroPlotterErr", kQVNotTavoroPlotterErr, "<kNotTavoroPlotterMsg>"},
        {"kQVXMLReadErr", kQVXMLReadErr, "<kXMLFileReadingErrMsg>"},
        {"kQVXMLWriteErr", kQVXMLWriteErr, "<kXMLFileWritingErrMsg>"},
        {"kQVCutConditionFormatErr", kQVCutConditionFormatErr, "<kCutConditionFileFormatErrMsg>"},
        {"kQVOverlapedMediaNameErr", kQVOverlapedMediaNameErr, "<kOverlapedMediaNameErrMsg>"},
        {"kQVNoData2Err", kQVNoData2Err, "<kNoDataError2Msg>"},
        {"kQVFunctionNotSupportErr", kQVFunctionNotSupportErr, "<kFunctionNotSupportMsg>"},
        {"kQVNotInThisVersionErr", kQVNotInThisVersionErr, "<kNotInThisVersionMsg>"},
        {"kQVFileWriteErr", kQVFileWriteErr, "<kFileWriteErrMsg>"},
        {"kQVPlotterStoppedErr", kQVPlotterStoppedErr, "<kPlotterStoppedMsg>"},
        {"kQVHotFolderNotFoundErr", kQVHotFolderNotFoundErr, "<kHotFolderNotFoundtMsg>"},
        {"kQVTomboNotInPrintLayerErr", kQVTomboNotInPrintLayerErr, "<kTomboNotInPrintLayerMsg>"},
        {"kQVMediaUndetectingErr", kQVMediaUndetectingErr, "<kMediaUndetectingErrMsg>"},
        {"kQVTLOutputFolderNotFoundErr", kQVTLOutputFolderNotFoundErr, "<kTLOutputFolderNotFoundtMsg>"},
        {"kQVUSBPortNotFoundErr", kQVUSBPortNotFoundErr, "<kUSBPortNotFoundErrMsg>"},
        {"kQVLANPortNotFoundErr", kQVLANPortNotFoundErr, "<kLANPortNotFoundErrMsg>"},
        {"kQVSerialPortNotFoundErr", kQVSerialPortNotFoundErr, "<kSerialPortNotFoundErrMsg>"},
        {"kQVPortNotSelectedErr", kQVPortNotSelectedErr, "<kPortNotSelectedErrMsg>"},
        {"kQVFavoriteSetSizeErr", kQVFavoriteSetSizeErr, "<kFavoriteSetSizeErrMsg>"},
        {"kQVJsonFileReadErr", kQVJsonFileReadErr, "<kJsonFileReadingErrMsg>"},
        {"kQVFunctionNotSupportAIErr", kQVFunctionNotSupportAIErr, "<kFunctionNotSupportAIMsg>"},
        {"kQVGetPositionErr", kQVGetPositionErr, "<kGetPositionErrMsg>"},
        {"kQVCalibrationDataNotFoundErr", kQVCalibrationDataNotFoundErr, "<kCalibrationDataNotFoundMsg>"},
        {"kQVCameraNotFoundErr", kQVCameraNotFoundErr, "<kCameraNotFoundMsg>"},
        {"kQVInkEmptyErr", kQVInkEmptyErr, "<kInkEmptyErrMsg>"},
        {"kQVCoatDBFileFormatErr", kQVCoatDBFileFormatErr, "<kCoatDBFileFormatErrMsg>"},
        {"kQVCoatDBMismatchErr", kQVCoatDBMismatchErr, "<kCoatDBMismatchErrMsg>"},
        {"kQVCoatDBFormatVerErr", kQVCoatDBFormatVerErr, "<kCoatDBFormatVerErrMsg>"},
        {"kQVCoatDBDeleteErr", kQVCoatDBDeleteErr, "<kCoatDBDeleteErrMsg>"},
        {"kQVCoatDBAddErr", kQVCoatDBAddErr, "<kCoatDBAddErrMsg>"},
        {"kQVEditModeErr", kQVEditModeErr, "<kEditModeErrMsg>"},
        {"kQVNotGigabitErr", kQVNotGigabitErr, "<kNotGigabitErrMsg>"},
        {"kQVCannotFoundFreeOrgRMErr", kQVCannotFoundFreeOrgRMErr, "<kCannotFoundFreeOrgRMMsg>"},
        {"kQVTooManyFreeRMErr", kQVTooManyFreeRMErr, "<kTooManyFreeRMMsg>"},
        {"kQVPerfSettingAddErr", kQVPerfSettingAddErr, "<kPerfSettingAddErrMsg>"},
        {"kQVPerfSettingDeleteErr", kQVPerfSettingDeleteErr, "<kPerfSettingDeleteErrMsg>"},
        {"kQVTeachingOffsetErr", kQVTeachingOffsetErr, "<kTeachingOffsetErrMsg>"},
        {"kQVCameraNotReadyErr", kQVCameraNotReadyErr, "<kCameraNotReadyMsg>"},
        {"kQVTomboDesignatedLayerErr", kQVTomboDesignatedLayerErr, "<kTomboDesignatedLayerErrMsg>"},
        {"kQVRoundRegisterMarkErr", kQVRoundRegisterMarkErr, "<kRoundRegisterMarkErrMsg>"},
        {"kQVTomboLayerSizeOrFewErr", kQVTomboLayerSizeOrFewErr, "<kTomboLayerSizeOrFewErrMsg>"},
        {"kQVTomboLayerTooManyErr", kQVTomboLayerTooManyErr, "<kTomboLayerTooManyErrMsg>"},
        {"kQVPresetLayerListNotFoundErr", kQVPresetLayerListNotFoundErr, "<kPresetLayerListNotFoundErrMsg>"},
        {"kQVTomboDesignatedLayerNotFoundErr", kQVTomboDesignatedLayerNotFoundErr,
         "<kTomboDesignatedLayerNotFoundErrMsg>"},
        {"kQVTomboDesignatedLayerDisableErr", kQVTomboDesignatedLayerDisableErr,
         "<kTomboDesignatedLayerDisableErrMsg>"},
        {"kQVPresetNameInvalidErr", kQVPresetNameInvalidErr, "<kPresetNameInvalidErrMsg>"},
        {"kQVPresetNameDuplicateErr", kQVPresetNameDuplicateErr, "<kPresetNameDuplicateErrMsg>"},
        {"kQVTimeoutErr", kQVTimeoutErr, "<kTimeoutMsg>"},
        {"kQVBitmapFontErr", kQVBitmapFontErr, "<kBitmapFontErrMsg>"},
        {"kQVSegmentOverflowErr", kQVSegmentOverflowErr, "<kSegmentOverflowMsg>"},
        {"kQVOutOfMemoryErr", kQVOutOfMemoryErr, "<kMemFullErrMsg>"},
        {"kQVPortInUseErr", kQVPortInUseErr, "<kPortInUseMsg>"},
    };
    for (const Case& c : cases) {
        // The assertions below are the same lines for each row, so without this label a failure
        // would not tell which constant it concerns.
        SCOPED_TRACE(c.name);
        const char* tag = ErrorTagOf(c.code);
        // A code without a row ends the whole test here, so later rows and the two checks after
        // the loop do not run. A wrong tag in the next line is only recorded and the loop goes on,
        // so one run can list several wrong tags.
        ASSERT_NE(tag, nullptr);
        // Compares the characters. EXPECT_EQ on two char pointers would compare addresses, which
        // may differ for equal texts.
        EXPECT_STREQ(tag, c.tag);
    }
    // The language-file code shows plain text, since it is shown when no texts could be read.
    EXPECT_STREQ(ErrorTagOf(kQVLanguageFileErr), "The language file used by Trevani is not found.");
    // Success has no row, and the lookup says so with null rather than with an empty string. Code
    // that uses the result as text must test it first.
    EXPECT_EQ(ErrorTagOf(kQVNoErr), nullptr);
}

// Here the constant's name and the tag are the same word, unlike the error codes, so a macro can
// make both. A constant whose value has shifted by one is noticed because CautionTagOf then
// returns the neighbouring row's tag, or null where the identifiers have a gap, such as 34.
TEST(ErrorCodes, EachCautionNameIsTheRowOfItsTag) {
    struct Case {
        CautionID id;
        // Serves both as the expected text and as the failure label, so this table needs no
        // separate name field.
        const char* tag;
    };
// ROW(kOpenPathMsg) becomes Case { kOpenPathMsg, "<" "kOpenPathMsg" ">" }, and the compiler joins
// the three adjacent literals into "<kOpenPathMsg>". Because both parts come from one word they
// cannot drift apart, and a misspelled name does not compile. The macro relies on the local type
// Case and is undefined again right after the table.
#define ROW(name) \
    Case { name, "<" #name ">" }
    // Numbered variants such as kOffscaleMsg, kOffscaleMsg2 and kOffscaleMsg3 are separate rows
    // with separate tags. A tag may also occur among the error codes: "<kJsonFileReadingErrMsg>"
    // is reached here by a caution identifier and in the test above by kQVJsonFileReadErr. A new
    // caution constant needs one more ROW line to be covered.
    const Case cases[] = {
        ROW(kOffscaleMsg),
        ROW(kReedSheetMsg),
        ROW(kOffscaleMsg2),
        ROW(kLimitOutMsg),
        ROW(kLimitOutMsg2),
        ROW(kTextOutlineMsg),
        ROW(kOpenPathMsg),
        ROW(kLineWidthMsg),
        ROW(kOtherCheckMsg),
        ROW(kTomboWidthDetectMsg),
        ROW(kOffsetCautionMsg),
        ROW(kPileChangeArtMsg),
        ROW(kBlendCaution8Msg),
        ROW(kBlendCaution9Msg),
        ROW(kMeshCautionMsg),
        ROW(kTextUseCautionMsg),
        ROW(kTextPathUseCautionMsg),
        ROW(kOtherUseCautionMsg),
        ROW(kMarkCautionMsg),
        ROW(kTrapStrokeCautionMsg),
        ROW(kTrapNoDataMsg),
        ROW(kPathNotSelectMsg),
        ROW(kCanNotTomboCreateMsg),
        ROW(kCutConditionDefaultMsg),
        ROW(kCutConditionPlotterMsg),
        ROW(kCutToolDefaultMsg),
        ROW(kCutToolPlotterMsg),
        ROW(kShadowColorCautionMsg),
        ROW(kShadowRemoveCautionMsg),
        ROW(kWeedRemoveCautionMsg),
        ROW(kFWUpdateCautionMsg),
        ROW(kTomboAreaCautionMsg),
        ROW(kTomboCrossCutCautionMsg),
        ROW(kFavoriteMediaCautionMsg),
        ROW(kOffscaleMsg3),
        ROW(kPathNotSelectMsg2),
        ROW(kUSBDriverInstallMsg),
        ROW(kCommTestSuccessMsg),
        ROW(kZRL1cCautionMsg),
        ROW(kCommTestStartMsg),
        ROW(kChangedTomboScaleMsg),
        ROW(kTomboSizeCautionMsg),
        ROW(kMoveToCutLayerCautionMsg),
        ROW(kOptimizeStartCautionMsg),
        ROW(kTomboAreaCautionInchMsg),
        ROW(kOptimizeCutDirectCautionMsg),
        ROW(kFavoriteSetMsg),
        ROW(kTomboIDAreaCautionMsg),
        ROW(kTomboIDAreaCautionInchMsg),
        ROW(kTomboIDCutDistanceCautionMsg),
        ROW(kTomboIDCutDistanceCautionInchMsg),
        ROW(kJsonFileReadingErrMsg),
        ROW(kTomboOffscaleMsg),
        ROW(kInkLevelLowMsg),
        ROW(kCoatingZPosErrMsg),
        ROW(kCoatDBDeleteCautionMsg),
        ROW(kCoatSpeedLimitErrMsg),
        ROW(kCoatPitchLimitErrMsg),
        ROW(kCoatDBUpdateMsg),
        ROW(kCoatDBConfirmUpdateMsg),
        ROW(kChangeAroundCheckErrMsg),
        ROW(kFreeRMOrigExistErrMsg),
        ROW(kNoMoreFreeRMMsg),
        ROW(kUnitToolWarningMsg),
        ROW(kChangedTomboMirrorMsg),
        ROW(kChangedTomboTurnMsg),
        ROW(kNeedEdgeDetectMsg),
        ROW(kKTWZPosErrMsg),
        ROW(kKTWVCutZCautionMsg),
        ROW(kCutRangeCheckEdgeOffsetMsg),
        ROW(kFreeTomboReverseCautionMsg),
        ROW(kRoundRegisterMarkCautionMsg),
        ROW(kChangeCutStartCautionMsg),
        ROW(kPerfSettingDeleteMsg),
        ROW(kReplotOldestJobDeleteMsg),
        ROW(kReplotConfirmTempSaveMsg),
        ROW(kReplotImportSuccessMsg),
        ROW(kReplotImportCancelMsg),
        ROW(kReplotImportConfirmMsg),
        ROW(kReplotImportFileInvalidMsg),
        ROW(kReplotExportSuccessMsg),
        ROW(kReplotExportNoJobMsg),
        ROW(kReplotDeleteModelConfirmMsg),
        ROW(kReplotDeleteModelSuccessMsg),
        ROW(kReplotDeleteNoJobMsg),
        ROW(kPlotDlgInitCautionMsg),
        ROW(kPresetLayerCreateSuccessMsg),
        ROW(kRavlinRunningMsg),
        ROW(kPresetSaveTilingModeCautionMsg),
        ROW(kPresetNotSupportMacOSCautionMsg),
    };
#undef ROW
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const char* tag = CautionTagOf(c.id);
        // Null means that the identifier has no row. As in the error test this stops at the first
        // such identifier, while a wrong tag lets the loop continue.
        ASSERT_NE(tag, nullptr);
        EXPECT_STREQ(tag, c.tag);
    }
}

}  // namespace
