// Field-by-field equality of settings records: the temporary-save question is
// asked only when the settings at the plot dialog's OK differ from the
// baseline. Numbers compare exactly, so a NaN never equals anything.
#include "conditions/ReplotJob.h"

#include <cstring>

namespace {

// Decides whether two settings records hold the same values by walking them from the top down.
// ComparePresetSet hands each part to the function for that part, which goes on down to lists,
// colours, tables and texts, and the first difference ends the walk with false.
// DoReplotTemporarySave asks its question only on false. The functions share no state and change
// nothing. The fields are listed by hand, so one added to a record must be added here too, or a
// change in it alone goes unnoticed.
bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Both tables must have the same length N, which the template enforces at compile time, so no
// length is checked at run time.
template <class T, std::size_t N>
bool SameTable(const T (&a)[N], const T (&b)[N]) {
    // The whole table is compared, including entries the current settings may not use. The test is
    // !(x == y), so an element type needs only operator==, and a NaN entry counts as a difference.
    for (std::size_t i = 0; i < N; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Sizes, margins and both line tables count even when isTiling is off in both records: a changed
// tileOverlap alone makes the records differ.
bool SameTiling(const PresetTilingSet& a, const PresetTilingSet& b) {
    return a.isTiling == b.isTiling && a.isTileAllSelected == b.isTileAllSelected && a.tileAllWidth == b.tileAllWidth &&
           a.tileAllHeight == b.tileAllHeight && SameTable(a.tileLineWidthTbl, b.tileLineWidthTbl) &&
           SameTable(a.tileLineHeightTbl, b.tileLineHeightTbl) && a.tileShowSize == b.tileShowSize &&
           a.tileOverlap == b.tileOverlap && a.tileBuildOrder == b.tileBuildOrder && a.isTileMark == b.isTileMark &&
           a.tileMarkSize == b.tileMarkSize && a.tileCutMargin == b.tileCutMargin;
}

// As with tiling, the details count whatever isTomboMode says. The layer is compared by its name
// text, so renaming it is a difference.
bool SameTombo(const PresetTomboSet& a, const PresetTomboSet& b) {
    return a.isTomboMode == b.isTomboMode && a.tomboDetectionType == b.tomboDetectionType &&
           Same(a.tomboLayerName, b.tomboLayerName) && a.isTomboSizeAdjust == b.isTomboSizeAdjust &&
           a.isPatternTombo == b.isPatternTombo && a.tomboRepeatType == b.tomboRepeatType &&
           a.tomboFirstSearchPos == b.tomboFirstSearchPos && a.tomboContSearchPos == b.tomboContSearchPos &&
           a.teachingSearchPos == b.teachingSearchPos && a.isReverseCut == b.isReverseCut &&
           a.reverseCutMethod == b.reverseCutMethod && a.isMultiCopyReverseCut == b.isMultiCopyReverseCut &&
           a.mediaFlipType == b.mediaFlipType && a.isTomboEdgeMode == b.isTomboEdgeMode &&
           a.tomboEdgeCornerType == b.tomboEdgeCornerType && a.tomboEdgeProcType == b.tomboEdgeProcType &&
           a.teachingOffset == b.teachingOffset && a.isTeachingAllFirst == b.isTeachingAllFirst;
}

}  // namespace

// The CMYK and RGB values both count, whatever the colour mode, and so do noneColor and the name.
// Two colours with equal numbers but the names "Red" and "red" differ, because the text comparison
// is case-sensitive.
bool ComparePresetColorFormat(const PresetColorFormat& a, const PresetColorFormat& b) {
    return a.noneColor == b.noneColor && a.colorC == b.colorC && a.colorM == b.colorM && a.colorY == b.colorY &&
           a.colorK == b.colorK && a.colorR == b.colorR && a.colorG == b.colorG && a.colorB == b.colorB &&
           a.isCustomColor == b.isCustomColor && Same(a.colorName, b.colorName);
}

// The id takes part, so two records with equal settings but different preset ids are different.
// Records meant to be compared must therefore be built under the same id, as GetReplotPresetSet
// does by using the stored time stamp.
bool ComparePresetInfo(const PresetInfo& a, const PresetInfo& b) {
    return a.modelType == b.modelType && Same(a.presetId, b.presetId) && Same(a.presetName, b.presetName) &&
           a.favoriteType == b.favoriteType && a.colorMode == b.colorMode && a.isJob == b.isJob;
}

// A row matches only when fill, stroke and the condition and tool assigned to them all match.
bool ComparePresetFavoriteListColor(const PresetFavoriteListColor& a, const PresetFavoriteListColor& b) {
    return ComparePresetColorFormat(a.fillColor, b.fillColor) &&
           ComparePresetColorFormat(a.strokeColor, b.strokeColor) && a.kind == b.kind &&
           Same(a.conditionName, b.conditionName) && Same(a.toolName, b.toolName);
}

// The layer's id and its name must both match: the same layer name under another id is a different
// row.
bool ComparePresetFavoriteListLayer(const PresetFavoriteListLayer& a, const PresetFavoriteListLayer& b) {
    return Same(a.layerId, b.layerId) && Same(a.layerName, b.layerName) && a.kind == b.kind &&
           Same(a.conditionName, b.conditionName) && Same(a.toolName, b.toolName);
}

// The size check comes first because the loop indexes b's list by a's length. Rows are compared by
// position, so the same two colours in swapped order count as a change, while two empty lists of
// the same colour mode are equal.
bool ComparePresetFavoriteColor(const PresetFavoriteColor& a, const PresetFavoriteColor& b) {
    if (a.colorMode != b.colorMode || a.list.size() != b.list.size()) return false;
    for (std::size_t i = 0; i < a.list.size(); ++i)
        if (!ComparePresetFavoriteListColor(a.list[i], b.list[i])) return false;
    return true;
}

// Same rules as the colour list, but there is no colour mode to compare. The sizes must be known
// equal before b's rows are indexed.
bool ComparePresetFavoriteLayer(const PresetFavoriteLayer& a, const PresetFavoriteLayer& b) {
    if (a.list.size() != b.list.size()) return false;
    for (std::size_t i = 0; i < a.list.size(); ++i)
        if (!ComparePresetFavoriteListLayer(a.list[i], b.list[i])) return false;
    return true;
}

// Both the colour list and the layer list are compared, whatever isFavoriteSetting and
// favoriteConditionSelect hold, so an edit in the list not selected still counts.
bool ComparePresetFavoriteSet(const PresetFavoriteSet& a, const PresetFavoriteSet& b) {
    return a.isFavoriteSetting == b.isFavoriteSetting && a.favoriteConditionSelect == b.favoriteConditionSelect &&
           ComparePresetFavoriteColor(a.color, b.color) && ComparePresetFavoriteLayer(a.layer, b.layer);
}

// There is no tolerance: a widthOffset of 10.00 against 10.01 is a difference. Values that should
// match must therefore have gone through the same conversion and rounding on both sides. Tiling
// and tombo come last, after the plain fields.
bool CompareCutSettingSet(const CutSettingSet& a, const CutSettingSet& b) {
    return a.isSetCutSetting == b.isSetCutSetting && a.widthOffset == b.widthOffset &&
           a.heightOffset == b.heightOffset && a.widthMagnification == b.widthMagnification &&
           a.heightMagnification == b.heightMagnification && a.unLockRatioCheck == b.unLockRatioCheck &&
           a.widthCopyCount == b.widthCopyCount && a.heightCopyCount == b.heightCopyCount &&
           a.widthCopyMargin == b.widthCopyMargin && a.heightCopyMargin == b.heightCopyMargin && a.rotate == b.rotate &&
           a.move == b.move && a.isFit == b.isFit && a.isMirror == b.isMirror && a.isOriginLock == b.isOriginLock &&
           a.isFrame == b.isFrame && a.widthFrameMargin == b.widthFrameMargin &&
           a.heightFrameMargin == b.heightFrameMargin && a.isCenterMark == b.isCenterMark &&
           a.isCornerMark == b.isCornerMark && a.markSize == b.markSize && SameTiling(a.tiling, b.tiling) &&
           SameTombo(a.tombo, b.tombo);
}

// The knife values, the laser values and the output format all count together, whichever
// cutConditionType is set. A condition keeping its name but with another speed is a change.
bool ComparePlotCutConditionSet(const PlotCutConditionSet& a, const PlotCutConditionSet& b) {
    return a.cutConditionType == b.cutConditionType && Same(a.cutConditionName, b.cutConditionName) &&
           Same(a.cutConditionTool, b.cutConditionTool) && a.cutConditionSpeed == b.cutConditionSpeed &&
           a.cutConditionPress == b.cutConditionPress && a.cutConditionOffset == b.cutConditionOffset &&
           a.laserSpeed == b.laserSpeed && a.laserPower == b.laserPower && a.laserFreq == b.laserFreq &&
           Same(a.laserDpi, b.laserDpi) && a.isSetSpeed == b.isSetSpeed && a.isSetPress == b.isSetPress &&
           a.isSetOffset == b.isSetOffset && a.idCutOutputFormat == b.idCutOutputFormat &&
           Same(a.idCutHotFolder, b.idCutHotFolder);
}

// Options behind a switch count even while the switch is off: a new jointNum with isMicroJoint
// false in both records still gives false.
bool ComparePlotOptionSet(const PlotOptionSet& a, const PlotOptionSet& b) {
    // Short names for the nested groups of each side; the second letter tells which record a group
    // is from, and every comparison must pair an "a" with a "b".
    const auto& ha = a.headMove;
    const auto& hb = b.headMove;
    const auto& ea = a.plotEdge;
    const auto& eb = b.plotEdge;
    const auto& ca = a.autoCut;
    const auto& cb = b.autoCut;
    const auto& la = a.longXDivitionCut;
    const auto& lb = b.longXDivitionCut;
    return a.isSort == b.isSort && a.sortType == b.sortType && a.isSortChangeCutStart == b.isSortChangeCutStart &&
           ha.isHeadMove == hb.isHeadMove && ha.headMoveWidthPoint == hb.headMoveWidthPoint &&
           ha.headMoveWidthLen == hb.headMoveWidthLen && ha.headMoveHeightPoint == hb.headMoveHeightPoint &&
           ha.headMoveHeightLen == hb.headMoveHeightLen && ha.isHeadMoveOriginUpdate == hb.isHeadMoveOriginUpdate &&
           a.isOptimizeStart == b.isOptimizeStart && a.isOptimizeCutDirect == b.isOptimizeCutDirect &&
           ea.isPlotEdgeMode == eb.isPlotEdgeMode && ea.plotEdgeCornerType == eb.plotEdgeCornerType &&
           ea.plotEdgeProcType == eb.plotEdgeProcType && a.isReverseDirect == b.isReverseDirect &&
           a.isBeforeVacuumOn == b.isBeforeVacuumOn && a.isAfterVacuumOff == b.isAfterVacuumOff &&
           a.isSheetFeed == b.isSheetFeed && ca.isAutoCut == cb.isAutoCut && ca.autoCutSize == cb.autoCutSize &&
           ca.isAutoCutDetailCut == cb.isAutoCutDetailCut && la.isLongXDivisionCut == lb.isLongXDivisionCut &&
           la.longXDivDivisionLeng == lb.longXDivDivisionLeng && la.longXDivCrossCutLeng == lb.longXDivCrossCutLeng &&
           la.isLongXDivOriginRenewal == lb.isLongXDivOriginRenewal && la.longXDivWidthAdder == lb.longXDivWidthAdder &&
           a.isRepeatCreasingTool == b.isRepeatCreasingTool && a.isStartEndRevision == b.isStartEndRevision &&
           a.isMicroJoint == b.isMicroJoint && a.jointNum == b.jointNum && a.jointLength == b.jointLength &&
           a.jointHeight == b.jointHeight && a.isJointPause == b.isJointPause && a.isPrevMisCrct == b.isPrevMisCrct &&
           a.isCutRangeCheck == b.isCutRangeCheck && a.cutRangeCheckType == b.cutRangeCheckType &&
           a.isFluteDirection == b.isFluteDirection && a.fluteDirectionType == b.fluteDirectionType;
}

// The schema version is compared first, so records of different versions are never equal even when
// all their settings are.
bool ComparePresetSet(const PresetSet& a, const PresetSet& b) {
    return Same(a.schemaVersion, b.schemaVersion) && ComparePresetInfo(a.preset, b.preset) &&
           ComparePresetFavoriteSet(a.favorite, b.favorite) && CompareCutSettingSet(a.cutSetting, b.cutSetting) &&
           ComparePlotCutConditionSet(a.plotCutCondition, b.plotCutCondition) &&
           ComparePlotOptionSet(a.plotOption, b.plotOption);
}
