// A preset or a replot job's output setting from the current settings, and
// the look-ups the plot dialogs use when they apply one.
#include "conditions/PresetSettings.h"

#include "conditions/CallRavlin.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/ArtTables.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"

#include <AIDocument.h>
#include <AIUser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A setting that holds either a message tag or its text.
bool IsTagValue(const char* value, const char* tag) {
    // Both comparisons are exact, case included. A null setting matches no tag.
    if (!value) return false;
    return std::strcmp(value, tag) == 0 || std::strcmp(value, Tag2Msg(tag)) == 0;
}

// A MacRoman text of the settings block into a UTF-8 field.
void Utf8Field(char* field, std::size_t capacity, const char* text) {
    // A null text becomes an empty field. If the conversion fails, the bytes are stored as they
    // are, so the text is not lost.
    std::string utf8;
    if (!text) text = "";
    if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text;
    CopyTextField(field, capacity, utf8.c_str(), "UTF-8");
}

// 0, 90, 180, 270 degrees give 0..3; any other angle leaves `rotate` as it was.
void SetRotate(int16_t& rotate, int32_t degrees) {
    // The remainder takes the sign of the dividend in C++, hence the correction: -90 stays -90,
    // becomes 270 and gives 3, while 450 becomes 90 and gives 1. An angle of 45 changes nothing.
    degrees %= 360;
    if (degrees < 0) degrees += 360;
    if (degrees % 90 == 0) rotate = static_cast<int16_t>(degrees / 90);
}

bool TileSeparationIsLayers() { return g->Replot.tileSeparation == 1; }

// The separation kind the favourites follow: 0 colours, 1 layers, -1 neither.
int FavoriteSeparation(bool isPreset) {
    // The layer list is asked first and wins over the colour list. The tile list counts for a job
    // only; a preset made from it gets -1, and its favourite lists stay empty.
    if (IsGlobalValueLayerList()) return 1;
    if (IsGlobalValueColorList()) return 0;
    if (!isPreset && IsGlobalValueTileList()) return TileSeparationIsLayers() ? 1 : 0;
    return -1;
}

}  // namespace

// The id is the formatted time and nothing else, with no counter behind it. A caller that needs
// several ids in a row must space the calls, as SetLayerListSetFromCurrentSettings does.
std::string GeneratePresetId() {
    char text[32] = {};
    GetFormattedTime(text);
    return text;
}

// The prefix keeps a layer id apart from a preset id made at the same moment.
std::string GenerateLayerId() { return "L" + GeneratePresetId(); }

// Rounds to hundredths of a millimetre, halves away from zero: 10 points are 3.5277... mm and give
// 3.53. The result is a float, so a caller that widens it to double gets the nearest float to
// 3.53, not 3.53 itself.
float PresetPointsToMm(double points) {
    const double mm = points * kMillimetresPerPoint;
    return static_cast<float>(std::round(mm * 100.0) / 100.0);
}

namespace {

// A length of the record (see PresetRecords.h): a preset's rounded, a job's whole.
double RecordMm(double points, bool isPreset) {
    return isPreset ? PresetPointsToMm(points) : points * kMillimetresPerPoint;
}

}  // namespace

int32_t SetPresetInfoFromParams(PresetSet& out, const char* presetId, const char* presetName, bool isPreset) {
    return QVGuard([&] {
        PresetInfo& p = out.preset;
        p.modelType = GetCutConditionType();
        CopyTextField(p.presetId, sizeof p.presetId, presetId ? presetId : "", "UTF-8");
        CopyTextField(p.presetName, sizeof p.presetName, presetName ? presetName : "", "UTF-8");
        // This choice must agree with FavoriteSeparation, which decides the list that is filled.
        // Where that function answers -1, the type recorded here is by colour.
        if (IsGlobalValueLayerList()) p.favoriteType = kFavoriteByLayer;
        else if (!isPreset && IsGlobalValueTileList())
            p.favoriteType = TileSeparationIsLayers() ? kFavoriteByLayer : kFavoriteByColor;
        else p.favoriteType = kFavoriteByColor;
        // CMYK stands when the document suite is not there. A document model other than CMYK is
        // recorded as RGB.
        int16_t model = kDocCMYKColor;
        if (sAIDocument) {
            if (int32_t err = sAIDocument->GetDocumentColorModel(&model)) QVException(err);
        }
        p.colorMode = model == kDocCMYKColor ? kPresetColorCMYK : kPresetColorRGB;
        p.isJob = !isPreset;
    });
}

int32_t SetFavoriteSetFromParams(PresetSet& out, bool isPreset) {
    return QVGuard([&] {
        PresetFavoriteSet& f = out.favorite;
        f.isFavoriteSetting = true;
        const int separation = FavoriteSeparation(isPreset);
        uint16_t select = 0;
        // A job from the tile list takes its selection from the layer or the colour predicates,
        // following the tile separation; the other cases ask the state of the selected list. Both
        // ways test the tool first, so 2 wins over 1, and 0 means neither.
        if (!isPreset && IsGlobalValueTileList() && !IsGlobalValueColorList() && !IsGlobalValueLayerList()) {
            if (separation == 1)
                select = IsGlobalValueLayerToolCondition() ? 2 : IsGlobalValueLayerMediaCondition() ? 1 : 0;
            else select = IsGlobalValueColorToolCondition() ? 2 : IsGlobalValueColorMediaCondition() ? 1 : 0;
        } else {
            select = IsStateToolSelectedList() ? 2 : IsStateMediaSelectedList() ? 1 : 0;
        }
        f.favoriteConditionSelect = select;
        // Both lists are emptied, also the one that is not filled below, so a record used before
        // keeps no old entries.
        f.color.list.clear();
        f.layer.list.clear();

        // Condition, tool and kind of one entry by the selection.
        auto names = [select](const char* entryName, char(&condition)[130], char(&tool)[130], int32_t& kind) {
            // Both texts are emptied before one is filled, so an entry names a condition or a tool
            // but not both, and kind tells the reader which to use.
            condition[0] = tool[0] = '\0';
            if (select == 1) {
                Utf8Field(condition, sizeof condition, entryName);
                kind = kFavoriteCondition;
            } else if (select == 2) {
                // A tool is recorded by its tag, looked up from the text in the table, while a
                // condition keeps its name.
                const char* tag = Msg2Tag("[TOOL_SETUP_DIALOG]", entryName ? entryName : "");
                Utf8Field(tool, sizeof tool, tag);
                kind = kFavoriteTool;
            } else {
                kind = kFavoriteNeither;
            }
        };

        if (separation == 0) {
            // A null table gives an empty list. Rows that are switched off are left out, so
            // positions in the list do not match positions in the table.
            for (int16_t i = 0; g->ColorTable && i < g->ColorTableCount; ++i) {
                const ColorTableFormat& c = g->ColorTable[i];
                if (!c.on) continue;
                PresetFavoriteListColor e;
                int32_t mode = 0;
                SetFavoriteListColor(c.fillTitle, &e.fillColor, &mode);
                SetFavoriteListColor(c.strokeTitle, &e.strokeColor, &mode);
                names(c.conditionName, e.conditionName, e.toolName, e.kind);
                f.color.list.push_back(e);
            }
        } else if (separation == 1) {
            for (int16_t i = 0; g->LayerTable && i < g->LayerTableCount; ++i) {
                const LayerTableFormat& l = g->LayerTable[i];
                if (!l.on) continue;
                PresetFavoriteListLayer e;
                // The table's title may fill its whole array without a terminator. The buffer is
                // one byte longer and zeroed, so the copy ends in a null before it is used as a
                // string.
                char title[sizeof l.title + 1] = {};
                std::memcpy(title, l.title, sizeof l.title);
                std::string utf8;
                if (ConvertMacRomanToUtf8(title, utf8) != 0) utf8 = title;
                // A preset refers to a layer by id, a job by name. The ids come from
                // g->Preset.layerListSet, so that list must be up to date before a preset is
                // built. A title it does not hold gets no id here, yet its entry is still added.
                if (isPreset) {
                    std::string id;
                    if (GetLayerIdFromLayerName(g->Preset.layerListSet.layerList, utf8.c_str(), id))
                        CopyTextField(e.layerId, sizeof e.layerId, id.c_str(), "UTF-8");
                } else {
                    CopyTextField(e.layerName, sizeof e.layerName, utf8.c_str(), "UTF-8");
                }
                names(l.conditionName, e.conditionName, e.toolName, e.kind);
                f.layer.list.push_back(e);
            }
        }
    });
}

int32_t SetCutSettingSetFromParams(PresetSet& out, bool isPreset) {
    // The general values are taken first and the tombo block at the end replaces some of them, so
    // the order of the two matters.
    return QVGuard([&] {
        CutSettingSet& c = out.cutSetting;
        c.isSetCutSetting = true;
        c.widthOffset = RecordMm(g->ObjectHOrigin, isPreset);
        c.heightOffset = RecordMm(g->ObjectVOrigin, isPreset);
        c.widthMagnification = g->ObjectHScale;
        c.heightMagnification = g->ObjectVScale;
        c.unLockRatioCheck = g->UnlockRatio;
        c.widthCopyCount = g->CopyCountH;
        c.heightCopyCount = g->CopyCountV;
        c.widthCopyMargin = RecordMm(g->HorizontalSpace, isPreset);
        c.heightCopyMargin = RecordMm(g->VerticalSpace, isPreset);
        // Rotation has no record value for a free angle: if the setting is not a multiple of 90,
        // rotate keeps what the record held before.
        SetRotate(c.rotate, g->Rotation);
        c.move = 0;
        c.isFit = false;
        c.isMirror = g->Mirror;
        // ID cut models keep their origin lock in a setting of its own.
        c.isOriginLock = IsModelIDCut() ? g->OriginLockIDCut : g->OriginLock;
        c.isFrame = g->Frame;
        c.widthFrameMargin = RecordMm(g->FrameMarginWidth, isPreset);
        c.heightFrameMargin = RecordMm(g->FrameMarginHeight, isPreset);
        c.isCenterMark = g->CenterMark;
        c.isCornerMark = g->CornerMark;
        c.markSize = RecordMm(g->MarkSize, isPreset);

        PresetTilingSet& t = c.tiling;
        if (isPreset) {
            // The whole block is reset, so tiling left in the record by an earlier job does not
            // get into a preset.
            t = PresetTilingSet{};
            t.isTileAllSelected = true;
        } else {
            t.isTiling = IsGlobalValueTileListMode();
            t.isTileAllSelected = g->TileAllSelected;
            t.tileAllWidth = RecordMm(g->TileAllWidth, isPreset);
            t.tileAllHeight = RecordMm(g->TileAllHeight, isPreset);
            // kTileTableSize bounds four arrays at once, the two in the settings and the two in
            // the record; none of them may be shorter.
            for (int i = 0; i < kTileTableSize; ++i) {
                t.tileLineWidthTbl[i] = RecordMm(g->TileWidthTable[i], isPreset);
                t.tileLineHeightTbl[i] = RecordMm(g->TileHeightTable[i], isPreset);
            }
            t.tileShowSize = g->TilShowSize;
            t.tileOverlap = RecordMm(g->TilOverlap, isPreset);
            t.tileBuildOrder = g->TilBuildOrder;
            t.isTileMark = g->TilMark;
            t.tileMarkSize = RecordMm(g->TilMarkSize, isPreset);
            t.tileCutMargin = RecordMm(g->TilCutMargin, isPreset);
        }

        PresetTomboSet& m = c.tombo;
        m.isTomboMode = IsGlobalValueTombo();
        // Teaching mode is tested first, so it gives 2 even when a layer is designated as well; 3
        // is the designated layer alone and 1 is neither.
        m.tomboDetectionType = IsTeachingMode() ? 2 : IsDesignatedLayerMode() ? 3 : 1;
        m.tomboLayerName[0] = '\0';
        if (IsDesignatedLayerMode()) Utf8Field(m.tomboLayerName, sizeof m.tomboLayerName, g->DesignatedLayerName);
        m.isTomboSizeAdjust = g->TomboSizeAdjust;
        m.isPatternTombo = g->TomboIDAuthenticateMode;
        m.tomboRepeatType = static_cast<int16_t>(g->TomboRepeatType);
        // The two general search settings are only the starting values. They stand for a model
        // whose SearchPlaceType is outside 1 to 7; each case below replaces both, with 5 as the
        // continued search position.
        int32_t first = g->TomboFirstSearchType, cont = g->TomboSecondSearchType;
        switch (g->Model.SearchPlaceType) {
            case 1:
                first = g->TomboKTSearchType;
                cont = 5;
                break;
            case 2:
            case 3:
            case 4:
                // The camera option decides first. Without it, a KT search type of 2 becomes 3 on
                // the two plotters named here: type 2 with "<kKT6Cut>" records 3, type 2 with
                // another plotter records 2, and type 1 stays 1 on all of them.
                if (IsModelCameraOption()) first = g->TomboKTWSearchType;
                else if (g->TomboKTSearchType == 2 &&
                         (IsTagValue(g->Plotter, "<kKT6Cut>") || IsTagValue(g->Plotter, "<kKT6Milling>")))
                    first = 3;
                else first = g->TomboKTSearchType;
                cont = 5;
                break;
            case 5:
                first = 5;
                cont = 5;
                break;
            case 6:
                first = g->TomboDKTSearchType;
                cont = 5;
                break;
            case 7:
                first = g->TomboKTWSearchType;
                cont = 5;
                break;
            default: break;
        }
        m.tomboFirstSearchPos = static_cast<int16_t>(first);
        m.tomboContSearchPos = static_cast<int16_t>(cont);
        m.teachingSearchPos = static_cast<int16_t>(g->TomboTchSearchType);
        m.teachingOffset = RecordMm(g->TeachingOffset, isPreset);
        m.isTeachingAllFirst = g->TeachingAllFirst;

        const int32_t separationCount = g->Tombo.TomboSepAreaCount;
        // A preset gets fixed values for reverse cut, media flip and edge detection whatever the
        // dialogs hold at the moment; a job records the current settings.
        if (isPreset) {
            m.isReverseCut = false;
            m.reverseCutMethod = 0;
            m.isMultiCopyReverseCut = false;
            m.mediaFlipType = 0;
            m.isTomboEdgeMode = false;
            m.tomboEdgeCornerType = 1;
            m.tomboEdgeProcType = 1;
        } else {
            m.isReverseCut = g->TomboReverseMode;
            m.isMultiCopyReverseCut = g->TomboReverseCutRepeatMode;
            m.mediaFlipType = static_cast<int16_t>(g->MediaRotateType);
            m.isTomboEdgeMode = g->TomboEdgeMode;
            m.tomboEdgeCornerType = static_cast<int16_t>(g->EdgeDetCornerPos);
            m.tomboEdgeProcType = static_cast<int16_t>(g->EdgeDetProcType);
            // Zero is the answer unless all the conditions below hold. An ID cut reverse model
            // also needs at least one separation area: with none it stays 0, and with two areas
            // and TomboReverseType set it becomes 2.
            m.reverseCutMethod = 0;
            if ((IsModelMarkChipReverseTombo() || IsModelBottomCutTombo()) && IsGlobalValueTombo() &&
                IsStateReverseDvideTombo() && (!IsModelIDCutReverseTombo() || separationCount > 0))
                m.reverseCutMethod = g->TomboReverseType ? 2 : 1;
        }

        // With tombo on, the copy counts, rotation and mirror taken from the object settings above
        // are replaced, so this block must stay after them.
        if (IsGlobalValueTombo()) {
            // Repeat type 1 is recorded as a single row: a TomboHazaiRepeat of 5 gives 5 copies
            // across and 1 down.
            if (g->TomboRepeatType == 1) {
                c.widthCopyCount = g->TomboHazaiRepeat;
                c.heightCopyCount = 1;
            } else {
                c.widthCopyCount = g->TomboWidthRepeat;
                c.heightCopyCount = g->TomboHeightRepeat;
            }
            // The tombo margins replace the object spacing only when all four conditions hold.
            // Otherwise the values from HorizontalSpace and VerticalSpace stand, also with two or
            // more separation areas.
            if (IsModelCameraOption() && IsStateRollTombo() && g->TomboRepeatType == 0 && separationCount <= 1) {
                c.widthCopyMargin = RecordMm(g->TomboWidthMargin, isPreset);
                c.heightCopyMargin = RecordMm(g->TomboHeightMargin, isPreset);
            }
            // A tombo angle that is not a multiple of 90 leaves the value that g->Rotation gave
            // above.
            SetRotate(c.rotate, g->TomboRotation);
            c.isMirror = g->TomboMirror;
        }
    });
}

int32_t SetPlotCutConditionSetFromParams(PresetSet& out, bool isPreset) {
    return QVGuard([&] {
        PlotCutConditionSet& p = out.plotCutCondition;
        // Reset before the early return: a preset carries the default block and no cut condition
        // of the moment, even if the record was used for a job before.
        p = PlotCutConditionSet{};
        if (isPreset) return;
        p.cutConditionType = g->CutConditionType;
        Utf8Field(p.cutConditionName, sizeof p.cutConditionName, g->CutConditionName);
        Utf8Field(p.cutConditionTool, sizeof p.cutConditionTool, g->PlotTool);
        // Models with decimal speeds keep theirs in a separate float setting; for the others the
        // whole number is widened to the record's type.
        p.cutConditionSpeed = IsModelDecimalSpeed() ? g->PlotKTJSpeed : static_cast<float>(g->PlotSpeed);
        p.cutConditionPress = g->PlotPress;
        p.cutConditionOffset = g->PlotOffset;
        p.laserSpeed = g->LaserSpeed;
        p.laserPower = g->LaserPower;
        p.laserFreq = g->LaserFreq;
        CopyTextField(p.laserDpi, sizeof p.laserDpi, g->LaserDpi, "UTF-8");
        // The values above are recorded whether or not they are enabled. These flags tell a reader
        // which of them apply.
        p.isSetSpeed = g->PlotSpeedEnable;
        p.isSetPress = g->PlotPressEnable;
        p.isSetOffset = g->PlotOffsetEnable;
        p.idCutOutputFormat = g->IDCutOutputFormat;
        Utf8Field(p.idCutHotFolder, sizeof p.idCutHotFolder, g->LXOutputPath);
    });
}

int32_t SetPlotOptionSetFromParams(PresetSet& out, bool isPreset) {
    return QVGuard([&] {
        PlotOptionSet& o = out.plotOption;
        o.isSort = g->SortFlg;
        o.sortType = static_cast<int16_t>(g->SortType);
        o.isSortChangeCutStart = g->ChangeCutStart;
        o.headMove.isHeadMove = g->HeadMove;
        // The flag says that the setting is the maximum type. The length beside it is recorded in
        // either case.
        o.headMove.headMoveWidthPoint = IsTagValue(g->HeadMoveWidthType, "<kHeadMoveWidthMaxType>");
        o.headMove.headMoveWidthLen = RecordMm(g->HeadMoveWidthAdder, isPreset);
        o.headMove.headMoveHeightPoint = IsTagValue(g->HeadMoveHeightType, "<kHeadMoveHeightMaxType>");
        o.headMove.headMoveHeightLen = RecordMm(g->HeadMoveHeightAdder, isPreset);
        o.headMove.isHeadMoveOriginUpdate = g->HeadMoveOriginRenewal;
        o.isOptimizeStart = g->OptimizeStart;
        o.isOptimizeCutDirect = g->OptimizeCutDirect;
        o.plotEdge.isPlotEdgeMode = g->EdgeDetFlag;
        // The position in this table plus one is the number stored in the record:
        // "<kEdgeDetRTType>" at index 2 gives 3. Reordering the entries would change the meaning
        // of files already written. A setting that matches none of the four leaves the record's
        // value alone.
        static const char* const kCorners[] = {"<kEdgeDetRBType>", "<kEdgeDetLBType>", "<kEdgeDetRTType>",
                                               "<kEdgeDetLTType>"};
        for (int i = 0; i < 4; ++i)
            if (IsTagValue(g->EdgeDetCornerType, kCorners[i]))
                o.plotEdge.plotEdgeCornerType = static_cast<int16_t>(i + 1);
        o.plotEdge.plotEdgeProcType = g->EdgeDetProcType;
        // Milling models that can reverse the side read another setting than the rest; both
        // conditions must hold for that.
        o.isReverseDirect = (IsModelMiling() && IsModelReverseInOutSide()) ? g->ReverseOffset : g->ReverseInOutSide;
        o.isBeforeVacuumOn = g->BeforeVacuumOn;
        o.isAfterVacuumOff = g->AfterVacuumOff;
        o.isSheetFeed = g->SheetFeed;
        o.autoCut.isAutoCut = g->AutoCut;
        // A preset holds whole millimetres here: 100 points round to 35.28, and the cast drops the
        // fraction to give 35. The job's length is not shortened by this expression.
        o.autoCut.autoCutSize = isPreset ? static_cast<int32_t>(PresetPointsToMm(g->AutoCutPosition))
                                         : RecordMm(g->AutoCutPosition, isPreset);
        o.autoCut.isAutoCutDetailCut = g->AutoCutLineCut;
        o.longXDivitionCut.isLongXDivisionCut = g->LongXDivisionCut;
        o.longXDivitionCut.longXDivDivisionLeng = RecordMm(g->LongXDivisionCutDivLeng, isPreset);
        o.longXDivitionCut.longXDivCrossCutLeng = RecordMm(g->LongXDivisionCutCrossCutLeng, isPreset);
        o.longXDivitionCut.isLongXDivOriginRenewal = g->LongXDivisionCutOriginRenewal;
        o.longXDivitionCut.longXDivWidthAdder = RecordMm(g->LongXDivisionCutWidthAdder, isPreset);
        o.isRepeatCreasingTool = g->RepeatCreasingTool;
        o.isStartEndRevision = g->OffsetJointLength;
        o.isMicroJoint = g->MicroJoint;
        o.jointNum = g->MicroJointNumber;
        o.jointLength = g->MicroJointLength;
        o.jointHeight = g->MicroJointHeight;
        o.isJointPause = g->MicroJointSuspend;
        // As with reverse cut, these choices belong to a job; a preset gets fixed values, so the
        // current dialog state does not leak into it.
        if (isPreset) {
            o.isPrevMisCrct = false;
            o.isCutRangeCheck = false;
            o.cutRangeCheckType = 2;
            o.isFluteDirection = false;
            o.fluteDirectionType = 0;
        } else {
            o.isPrevMisCrct = g->PreviewMisalignmentCorrect;
            o.isCutRangeCheck = g->CutRangeCheckFlag;
            // Only the two-point type gives 2. Any other text, an unknown one included, gives 4.
            o.cutRangeCheckType = IsTagValue(g->CutRangeCheckType, "<kPPCutRangeCheckType2ptText>") ? 2 : 4;
            o.isFluteDirection = g->FluteDirectionSetting;
            o.fluteDirectionType = g->FluteDirectionType;
        }
    });
}

// The null check on g is made here because the steps below read the settings without one. They
// fill the record in place and stop at the first error, so after a failure the record may be half
// new and must not be written or applied.
int32_t SetPresetSetFromCurrentSettings(PresetSet& out, const char* presetId, const char* presetName, bool isPreset) {
    if (!g) return kQVUnknownErr;
    CopyTextField(out.schemaVersion, sizeof out.schemaVersion, "1.00", "UTF-8");
    if (int32_t err = SetPresetInfoFromParams(out, presetId, presetName, isPreset)) return err;
    if (int32_t err = SetFavoriteSetFromParams(out, isPreset)) return err;
    if (int32_t err = SetCutSettingSetFromParams(out, isPreset)) return err;
    if (int32_t err = SetPlotCutConditionSetFromParams(out, isPreset)) return err;
    return SetPlotOptionSetFromParams(out, isPreset);
}

// New ids are made on each call, even for layers with the same names, so a preset that holds ids
// of an earlier list no longer finds them once this list replaces it. The order is that of the
// layer table.
int32_t SetLayerListSetFromCurrentSettings(PresetLayerListSet& out) {
    if (!g) return kQVUnknownErr;
    out.layerList.clear();
    for (int16_t i = 0; g->LayerTable && i < g->LayerTableCount; ++i) {
        const LayerTableFormat& l = g->LayerTable[i];
        if (!l.on) continue;
        PresetLayerList e;
        CopyTextField(e.layerId, sizeof e.layerId, GenerateLayerId().c_str(), "UTF-8");
        // The same step as for the favourites: the longer, zeroed buffer supplies the terminator
        // that the table's title may lack.
        char title[sizeof l.title + 1] = {};
        std::memcpy(title, l.title, sizeof l.title);
        Utf8Field(e.layerName, sizeof e.layerName, title);
        out.layerList.push_back(e);
        // Ids are made of the time to the millisecond: never two alike.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// Errors are shown to the user here and also returned, so a caller should stop on a non-zero code
// without a second alert. A missing file is reported like one that does not parse.
int32_t GetPresetSetFromId(const char* presetId, PresetSet& out) {
    std::string path;
    int32_t err = GetPresetJsonFilePath(presetId, path);
    if (!err && !ExistFile(path.c_str())) err = kQVUnknownErr;
    if (!err) {
        // Filled in a copy, so a file that does not read leaves nothing half-applied.
        PresetSet read;
        err = LoadPresetJson(path.c_str(), &read);
        if (!err) out = read;
    }
    if (err) ErrorAlert(err, false);
    return err;
}

// An exact text match, not a comparison of numbers: "1.0" and "1.01" both count as unsupported.
// The text must change together with the one written by SetPresetSetFromCurrentSettings.
bool IsSupportedPreset(const PresetSet& preset) { return std::strcmp(preset.schemaVersion, "1.00") == 0; }

bool IsCreatedByIllustrator(const PresetSet& preset) {
    return std::strcmp(preset.application.softwareName, "Illustrator") == 0;
}

// True means that the preset may be applied. A preset with the known schema from the expected
// software passes without a question; if either test fails, the user's answer decides.
bool IsApplyUnsupportedPresetVersionMessage(const PresetSet& preset) {
    if (IsSupportedPreset(preset) && IsCreatedByIllustrator(preset)) return true;
    char version[32] = {};
    // The question shows the version of the application that wrote the file, not the schema
    // version: "27" and "3" give "27.3".
    std::snprintf(version, sizeof version, "%s.%s", preset.application.majorVersion, preset.application.minorVersion);
    std::string format;
    const char* tagText = Tag2Msg("<kPresetApplyUnsupportedMsg>");
    if (ConvertMacRomanToUtf8(tagText, format) != 0) format = tagText;
    // The format comes from the message table, so its conversions are checked before snprintf uses
    // it: any other than a single %s would read arguments that are not passed. The fallback shows
    // the tag and the version.
    if (!FormatHasConversions(format.c_str(), "s")) format = "<kPresetApplyUnsupportedMsg> %s";
    char message[256] = {};
    std::snprintf(message, sizeof message, format.c_str(), version);
    return AskYesNoUtf8("<kPresetApplyUnsupportedMsg>", message);
}

// Titles are compared as UTF-8, so the caller must convert a host title first. On false, or with a
// null name, id keeps its old value; if a name is listed twice, the first entry's id is returned.
bool GetLayerIdFromLayerName(const std::vector<PresetLayerList>& list, const char* name, std::string& id) {
    for (const auto& e : list)
        if (name && std::strcmp(e.layerName, name) == 0) {
            id = e.layerId;
            return true;
        }
    return false;
}

// The reverse look-up, with the same rules: first match, exact text, and name left alone when
// nothing matches.
bool GetLayerNameFromLayerId(const std::vector<PresetLayerList>& list, const char* id, std::string& name) {
    for (const auto& e : list)
        if (id && std::strcmp(e.layerId, id) == 0) {
            name = e.layerName;
            return true;
        }
    return false;
}

// No colour wins over a custom colour, and a custom colour over the components. colorMode
// therefore matters only for a plain colour: mode 1 with 0, 100, 100 and 0 gives "C=0 M=100 Y=100
// K=0", and a mode other than 1 or 2 gives "Unknown Color".
void GetColorNameFromColorFormat(const PresetColorFormat& color, std::string& text, int32_t colorMode) {
    char buffer[256] = {};
    if (color.noneColor) text = Tag2Msg("<kNoneMsg>");
    else if (color.isCustomColor) text = color.colorName;
    else {
        if (colorMode == 2)
            std::snprintf(buffer, sizeof buffer, "R=%hd G=%hd B=%hd", color.colorR, color.colorG, color.colorB);
        else if (colorMode == 1)
            std::snprintf(buffer, sizeof buffer, "C=%hd M=%hd Y=%hd K=%hd", color.colorC, color.colorM, color.colorY,
                          color.colorK);
        else std::snprintf(buffer, sizeof buffer, "Unknown Color");
        text = buffer;
    }
}
