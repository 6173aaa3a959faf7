// The plot parameter dialog's values from a preset (options only) or from
// the document's replot job (options, cut condition, ID-cut settings, cut-range
// check and flute direction). Nothing is stored here: the dialog stores them
// when it ends.
#include "core/PresetRecords.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/PlotParamDialog.h"
#include "core/Units.h"
#include "core/Language.h"
#include "core/Utilities.h"

#include <string>

namespace {

// Lengths in the records are in millimetres, while the matching settings are in points: 25.4 mm is
// 72 points.
float Points(double mm) { return static_cast<float>(mm * kPointsPerMillimetre); }

// A preset's texts are UTF-8, the settings block's are in the system
// encoding (as they were stored from it); a longer text is cut on a character.
template <std::size_t N>
void Copy(char (&field)[N], const char* text) {
    std::string converted;
    // A result of 0 means the text was converted. Otherwise the UTF-8 bytes are kept as they are,
    // and the field's limit is applied by UTF-8 rules, so the encoding named must match the bytes
    // copied.
    if (ConvertUtf8ToMacRoman(text, converted) == 0)
        CopyTextField(field, N, converted.c_str(), SystemEncodingForLanguage(CurrentUILanguage()));
    else CopyTextField(field, N, text, "UTF-8");
}

}  // namespace

// Copies a set into g. A set without a cut setting changes nothing, and the result is 0 either
// way, so it does not tell the caller whether values were taken.
int32_t SetPresetValueToPlotParamDialog(const PresetSet& set, bool fromPreset) {
    if (!set.cutSetting.isSetCutSetting) return 0;
    Globals& b = *g;
    // A preset holds options only, so the condition, tool, speeds and laser values in g stay as
    // the user has them. Only a replot job replaces them.
    if (!fromPreset) {
        const PlotCutConditionSet& c = set.plotCutCondition;
        b.CutConditionType = c.cutConditionType;
        Copy(b.CutConditionName, c.cutConditionName);
        Copy(b.PlotTool, c.cutConditionTool);
        // The speed goes to two settings: PlotSpeed drops a fraction, so 12.5 becomes 12, while
        // PlotKTJSpeed gets the value without that cast.
        b.PlotSpeed = static_cast<int32_t>(c.cutConditionSpeed);
        b.PlotKTJSpeed = c.cutConditionSpeed;
        b.PlotPress = c.cutConditionPress;
        b.PlotOffset = c.cutConditionOffset;
        b.LaserSpeed = c.laserSpeed;
        b.LaserPower = c.laserPower;
        b.LaserFreq = c.laserFreq;
        Copy(b.LaserDpi, c.laserDpi);
        b.PlotSpeedEnable = c.isSetSpeed;
        b.PlotPressEnable = c.isSetPress;
        b.PlotOffsetEnable = c.isSetOffset;
        b.IDCutOutputFormat = c.idCutOutputFormat;
        Copy(b.LXOutputPath, c.idCutHotFolder);
    }
    const PlotOptionSet& o = set.plotOption;
    b.SortFlg = o.isSort;
    b.SortType = o.sortType;
    b.ChangeCutStart = o.isSortChangeCutStart;
    b.HeadMove = o.headMove.isHeadMove;
    // 0 stands for the origin and 1 for the maximum. Another number leaves the present type alone,
    // though the added length is still taken. The height below follows the same rule.
    if (o.headMove.headMoveWidthPoint == 0) Copy(b.HeadMoveWidthType, "<kHeadMoveWidthOriginType>");
    else if (o.headMove.headMoveWidthPoint == 1) Copy(b.HeadMoveWidthType, "<kHeadMoveWidthMaxType>");
    b.HeadMoveWidthAdder = Points(o.headMove.headMoveWidthLen);
    if (o.headMove.headMoveHeightPoint == 0) Copy(b.HeadMoveHeightType, "<kHeadMoveHeightOriginType>");
    else if (o.headMove.headMoveHeightPoint == 1) Copy(b.HeadMoveHeightType, "<kHeadMoveHeightMaxType>");
    b.HeadMoveHeightAdder = Points(o.headMove.headMoveHeightLen);
    b.HeadMoveOriginRenewal = o.headMove.isHeadMoveOriginUpdate;
    b.OptimizeStart = o.isOptimizeStart;
    b.OptimizeCutDirect = o.isOptimizeCutDirect;
    b.EdgeDetFlag = o.plotEdge.isPlotEdgeMode;
    static const char* const kCorners[] = {"<kEdgeDetRBType>", "<kEdgeDetLBType>", "<kEdgeDetRTType>",
                                           "<kEdgeDetLTType>"};
    // The stored corner counts from 1 and the table from 0: 3 picks kCorners[2], the RT tag. A
    // number outside 1 to 4 keeps the present corner and never reaches the table.
    if (o.plotEdge.plotEdgeCornerType >= 1 && o.plotEdge.plotEdgeCornerType <= 4)
        Copy(b.EdgeDetCornerType, kCorners[o.plotEdge.plotEdgeCornerType - 1]);
    b.EdgeDetProcType = o.plotEdge.plotEdgeProcType;
    // One stored flag serves two settings. The test matches the one that chooses between boxes 67
    // and 53 in the dialog, so the value lands in the box the user sees; the other setting is not
    // touched.
    if (IsModelMiling() && IsModelReverseInOutSide()) b.ReverseOffset = o.isReverseDirect;
    else b.ReverseInOutSide = o.isReverseDirect;
    b.BeforeVacuumOn = o.isBeforeVacuumOn;
    b.AfterVacuumOff = o.isAfterVacuumOff;
    b.SheetFeed = o.isSheetFeed;
    b.AutoCut = o.autoCut.isAutoCut;
    b.AutoCutPosition = Points(o.autoCut.autoCutSize);
    b.AutoCutLineCut = o.autoCut.isAutoCutDetailCut;
    b.LongXDivisionCut = o.longXDivitionCut.isLongXDivisionCut;
    b.LongXDivisionCutDivLeng = Points(o.longXDivitionCut.longXDivDivisionLeng);
    b.LongXDivisionCutCrossCutLeng = Points(o.longXDivitionCut.longXDivCrossCutLeng);
    b.LongXDivisionCutWidthAdder = Points(o.longXDivitionCut.longXDivWidthAdder);
    b.LongXDivisionCutOriginRenewal = o.longXDivitionCut.isLongXDivOriginRenewal;
    b.RepeatCreasingTool = o.isRepeatCreasingTool;
    b.OffsetJointLength = o.isStartEndRevision;
    b.MicroJoint = o.isMicroJoint;
    b.MicroJointNumber = o.jointNum;
    // Not passed through Points, unlike the lengths above: the dialog shows these settings
    // directly in spin boxes without units.
    b.MicroJointLength = o.jointLength;
    b.MicroJointHeight = o.jointHeight;
    b.MicroJointSuspend = o.isJointPause;
    // These too come from a replot job only; applying a preset keeps the present values.
    if (!fromPreset) {
        b.PreviewMisalignmentCorrect = o.isPrevMisCrct;
        b.CutRangeCheckFlag = o.isCutRangeCheck;
        // Only 4 and 2 name a type; another number leaves the present one.
        if (o.cutRangeCheckType == 4) Copy(b.CutRangeCheckType, "<kPPCutRangeCheckType4ptText>");
        else if (o.cutRangeCheckType == 2) Copy(b.CutRangeCheckType, "<kPPCutRangeCheckType2ptText>");
        b.FluteDirectionSetting = o.isFluteDirection;
        b.FluteDirectionType = o.fluteDirectionType;
    }
    return 0;
}
