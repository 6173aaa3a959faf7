// The setting predicates. Simple ones first, in the order of the header; the
// rules after them.
#include "core/SettingPredicates.h"

#include "core/Globals.h"
#include "core/ConditionTypes.h"

#include <charconv>
#include <cstring>

// Answers yes-or-no questions about the current model and settings by reading the shared Globals
// block g; nothing here writes to it. The simple predicates test one flag or compare one field
// with a code or a text, and test g first, so they answer false while there is no block. The rules
// further down combine them, and several read g directly only after a predicate has answered true,
// which proves that g is set. Keep that order of operands when changing a rule. IsErrCutRangeCheck
// alone answers true without a block.
bool IsModelIDCut() { return g && g->Model.Function.IDCut; }
bool IsModelTrace() { return g && g->Model.Function.Trace; }
bool IsModelJobID() { return g && g->Model.Function.JobID; }
bool IsModelPerforation() { return g && g->Model.Function.Perforation; }
bool IsModelReadSheetSize() { return g && g->Model.Function.ReadSheetSize; }
bool IsModelCreateFrame() { return g && g->Model.Function.CreateFrame; }
bool IsModelTiling() { return g && g->Model.Function.Tilling; }
bool IsModelFavorite() { return g && g->Model.Function.Favorite; }
// The model flag behind this one is LineDivideCut; IsStateAvailableBothSideCut adds the condition
// on the selected list.
bool IsModelAvailableBothSideCut() { return g && g->Model.Function.LineDivideCut; }
bool IsModelLumivexOutput() { return g && g->Model.Function.LumivexOutput; }
bool IsModelTrotecLaserOutput() { return g && g->Model.Function.TrotecLaserOutput; }
bool IsModelFluteDirection() { return g && g->Model.Function.FluteDirection; }
bool IsModelCutMode() { return g && g->Model.Function.CutMode; }
bool IsModelPrintCut() { return g && g->Model.Attribute.PrintCut; }
bool IsModelAutoRemote() { return g && g->Model.Attribute.AutoRemote; }
bool IsModelMiling() { return g && g->Model.Attribute.Milling; }
bool IsModelFlatBed() { return g && g->Model.Attribute.FlatBed; }
bool IsModelLaserOutput() { return g && g->Model.Attribute.Laser; }
bool IsModelCoating() { return g && g->Model.Attribute.Coating; }
bool IsModelCameraOption() { return g && g->Model.Attribute.CameraOption; }
bool IsModelToolSet() { return g && g->Model.OutputCondition.ToolSpecification; }
// Reads ConditionNameSpecification, a different flag from the ConditonName one that
// IsModelNameSelectCondition reads.
bool IsModelMediaSet() { return g && g->Model.OutputCondition.ConditionNameSpecification; }
bool IsModelPlotterCondition() { return g && g->Model.OutputCondition.PlotterCondition; }
bool IsModelNameSelectCondition() { return g && g->Model.OutputCondition.ConditonName; }
bool IsModelCustomCondition() { return g && g->Model.OutputCondition.CustomCondition; }
bool IsModelDecimalSpeed() { return g && g->Model.OutputCondition.DecimalSpeed; }
bool IsModelThetaCondition() { return g && g->Model.OutputCondition.ArcTheataCorrect; }
bool IsModelOptimizeCutDirect() { return g && g->Model.OutputOption.CutDirection; }
bool IsModelOptimizeStart() { return g && g->Model.OutputOption.CutStartPosition; }
bool IsModelSheetFeed() { return g && g->Model.OutputOption.SheetFeed; }
bool IsModelAutoCut() { return g && g->Model.OutputOption.AutoCut; }
bool IsModelDetailCut() { return g && g->Model.OutputOption.DetailCut; }
bool IsModelHeadMove() { return g && g->Model.OutputOption.HeadWithdrawal; }
bool IsModelOriginRenewal() { return g && g->Model.OutputOption.OriginRenewal; }
bool IsModelReverseInOutSide() { return g && g->Model.OutputOption.UseOutside; }
bool IsModelDefaultSet() { return g && g->Model.OutputOption.UseDefConditon; }
bool IsModelSort() { return g && g->Model.OutputOption.Sort; }
bool IsModelLongXDivisionCut() { return g && g->Model.OutputOption.LongXDivisionCut; }
bool IsModelRepeatCreasingTool() { return g && g->Model.OutputOption.RepeatCreasingTool; }
bool IsModelCutRangeCheck() { return g && g->Model.OutputOption.CutRangeCheck; }
bool IsModelHaveSerialPort() { return g && g->Model.CommunicationType.Serial; }
bool IsModelHaveLANPort() { return g && g->Model.CommunicationType.LAN; }
bool IsModelBufferingSerial() { return g && g->Model.Buffering.Serial; }
bool IsModelBufferingUSB() { return g && g->Model.Buffering.USB; }
bool IsModelBufferingLAN() { return g && g->Model.Buffering.LAN; }
bool IsModelShowCommunicationTab() { return g && g->Model.SettingItem.Communication; }
bool IsModelShowOutputSetupTab() { return g && g->Model.SettingItem.OutputSetup; }
bool IsModelShowMachineSetupTab() { return g && g->Model.SettingItem.MachineSetup; }
bool IsModelShowPlotDialogTab() { return g && g->Model.SettingItem.PlotDialog; }
bool IsModelShowCautionTab() { return g && g->Model.SettingItem.Warning; }
bool IsModelShowOthersTab() { return g && g->Model.SettingItem.OtherSettings; }
bool IsModelSquareTombo() { return g && g->Model.TomboType.SquareTombo; }
bool IsModelGravoTombo() { return g && g->Model.TomboType.GravoTombo; }
bool IsModelGravoCameraTombo() { return g && g->Model.TomboType.GravoCameraTombo; }
bool IsModelTeachingTombo() { return g && g->Model.TomboType.TeachingTombo; }
bool IsModelFreeTombo() { return g && g->Model.TomboType.FreeTombo; }
bool IsModelDesignatedLayerTombo() { return g && g->Model.TomboType.DesignatedLayerTombo; }
bool IsModelIllustratorTombo() { return g && g->Model.CreateTomboInfo.IllustratorTombo; }
bool IsModelAddTomboMark() { return g && g->Model.CreateTomboOption.AddMark; }
bool IsModelRoundFill() { return g && g->Model.CreateTomboOption.AddRoundFill; }
bool IsModelTomboAddRectangleLine() { return g && g->Model.CreateTomboOption.AddRectangleLine; }
bool IsModelHazaiTombo() { return g && g->Model.TomboDetectType.HazaiTombo; }
// This MultiCopyTombo sits in the detection group. IsModelReverseMultiCopy reads a flag of the
// same name in the reverse group, and IsStateRollTombo needs both kept apart.
bool IsModelRollTombo() { return g && g->Model.TomboDetectType.MultiCopyTombo; }
bool IsModelTomboSizeAdjust() { return g && g->Model.TomboDetectInfo.SizeAdjust; }
bool IsModelDetectSizeCheckTombo() { return g && g->Model.TomboDetectInfo.DetectSizeCheck; }
bool IsModelBasePTNoSizeAdjust() { return g && g->Model.TomboDetectInfo.BasePtNoSizeAdjust; }
bool IsModelIDAuthenticateTombo() { return g && g->Model.TomboFunction.PatternTombo; }
// DivideTombo exists in three groups: here for the function itself, in ReverseTomboInfo for its
// use with reverse cutting, and in IDCutOption for its use with ID cutting.
bool IsModelSeparationTombo() { return g && g->Model.TomboFunction.DivideTombo; }
bool IsModelMidReviseTombo() { return g && g->Model.TomboFunction.IntermediateTombo; }
bool IsModelBottomCutTombo() { return g && g->Model.TomboFunction.FrameCutReverseTombo; }
bool IsModelMarkChipReverseTombo() { return g && g->Model.TomboFunction.MarkChipReverseTombo; }
bool IsModelReverseMultiCopy() { return g && g->Model.ReverseTomboInfo.MultiCopyTombo; }
bool IsModelReverseDvideTombo() { return g && g->Model.ReverseTomboInfo.DivideTombo; }
bool IsModelIDCutReverseTombo() { return g && g->Model.IDCutOption.ReverseTombo; }
bool IsModelIDCutSeparationTombo() { return g && g->Model.IDCutOption.DivideTombo; }
// The three port codes exclude each other. Any value other than 0, 1 or 2 makes all three
// predicates false, and IsStateBuffering with them.
bool IsGlobalValueSerialPortType() { return g && g->PortType == 0; }
bool IsGlobalValueUSBPortType() { return g && g->PortType == 1; }
bool IsGlobalValueLANPortType() { return g && g->PortType == 2; }
bool IsGlobalValueRightBottomOrigin() { return g && g->Model.OriginCorner == 0; }
bool IsGlobalValueLeftBottomOrigin() { return g && g->Model.OriginCorner == 1; }
bool IsGlobalValueLeftTopOrigin() { return g && g->Model.OriginCorner == 2; }
// Compares the setting g->BasePTNoSizeAdjust, not the model flag that IsModelBasePTNoSizeAdjust
// reads. Only 2 and 0 are recognised here; a 1 matches neither predicate.
bool IsGlobalValueBasePTNoSizeAdjustOrigin() { return g && g->BasePTNoSizeAdjust == 2; }
bool IsGlobalValueBasePTNoSizeAdjustCenter() { return g && g->BasePTNoSizeAdjust == 0; }
// One code carries two choices: 0 and 1 are the colour list, 2 and 3 the layer list, and within
// each pair the even code is the tool and the odd one the media. So 2 means layer and tool.
bool IsGlobalValueFavoriteApplyColorToolType() { return g && g->FavoriteApplyType == 0; }
bool IsGlobalValueFavoriteApplyColorMediaType() { return g && g->FavoriteApplyType == 1; }
bool IsGlobalValueFavoriteApplyLayerToolType() { return g && g->FavoriteApplyType == 2; }
bool IsGlobalValueFavoriteApplyLayermediaType() { return g && g->FavoriteApplyType == 3; }
bool IsGlobalValuePlotterTab() { return g && g->SetupTab == 0; }
bool IsGlobalValueCommunicationTab() { return g && g->SetupTab == 1; }
bool IsGlobalValueOutputSetupTab() { return g && g->SetupTab == 2; }
bool IsGlobalValueMachineSetupTab() { return g && g->SetupTab == 3; }
bool IsGlobalValuePlotDialogTab() { return g && g->SetupTab == 4; }
bool IsGlobalValueCautionTab() { return g && g->SetupTab == 5; }
bool IsGlobalValueOthersTab() { return g && g->SetupTab == 6; }
bool IsGlobalValueColorList() { return g && g->Separation == 0; }
bool IsGlobalValueLayerList() { return g && g->Separation == 1; }
bool IsGlobalValueTileList() { return g && g->Separation == 2; }
// Each list keeps its own kind, 1 for media and 2 for tool. A kind of 0 answers false to both, so
// a list may have neither.
bool IsGlobalValueColorMediaCondition() { return g && g->ColorConditionKind == 1; }
bool IsGlobalValueColorToolCondition() { return g && g->ColorConditionKind == 2; }
bool IsGlobalValueLayerMediaCondition() { return g && g->LayerConditionKind == 1; }
bool IsGlobalValueLayerToolCondition() { return g && g->LayerConditionKind == 2; }
// PlotMode holds one mode at a time, so mark mode (1) and the tile list (3) can never both be
// true. MarkMode below is the test for 1 that the rules use.
bool IsGlobalValueNormalMode() { return g && g->PlotMode == 0; }
bool IsGlobalValueTombo() { return g && g->PlotMode == 1; }
bool IsGlobalValueTileSetupMode() { return g && g->PlotMode == 2; }
bool IsGlobalValueTileListMode() { return g && g->PlotMode == 3; }
// Beyond naming the repeat type, code 0 is the one that keeps auto cut available in mark mode, and
// code 2 rules out ID cutting.
bool IsGlobalValueTomboRepeatRollType() { return g && g->TomboRepeatType == 0; }
bool IsGlobalValueTomboRepeatHazaiType() { return g && g->TomboRepeatType == 1; }
bool IsGlobalValueTomboRepeatFullArrType() { return g && g->TomboRepeatType == 2; }
// These shape codes (0 in, 1 out, 2 square) are not the bits of the model's kind masks, where
// square is 1, out is 2 and in is 4. Never use one as the other.
bool IsGlobalValueTomboInShape() { return g && g->Tombo.TomboShape == 0; }
bool IsGlobalValueTomboOutShape() { return g && g->Tombo.TomboShape == 1; }
bool IsGlobalValueTomboSquareShape() { return g && g->Tombo.TomboShape == 2; }
bool IsGlobalValueTomboGravoShape() { return g && g->Tombo.TomboShape == 3; }
bool IsGlobalValueTomboGravoCameraShape() { return g && g->Tombo.TomboShape == 4; }
bool IsGlobalValueLayoutTab() { return g && g->PlotDlgTab == 0; }
bool IsGlobalValueTilingTab() { return g && g->PlotDlgTab == 1; }
bool IsGlobalValueTomboTab() { return g && g->PlotDlgTab == 2; }
bool IsGlobalValuePreviewTab() { return g && g->PlotDlgListTab == 0; }
bool IsGlobalValueArrowTool() { return g && g->PreviewTool == 0; }
bool IsGlobalValueDirectArrowTool() { return g && g->PreviewTool == 1; }
bool IsGlobalValueHandTool() { return g && g->PreviewTool == 2; }
bool IsGlobalValueZoomTool() { return g && g->PreviewTool == 3; }
// Rotation is compared in whole degrees without normalising, so 360 or -90 would match none of the
// four.
bool IsGlobalValueTurn0() { return g && g->Rotation == 0; }
bool IsGlobalValueTurn90() { return g && g->Rotation == 90; }
bool IsGlobalValueTurn180() { return g && g->Rotation == 180; }
bool IsGlobalValueTurn270() { return g && g->Rotation == 270; }
// The sense is inverted against the field: a stored 0 means locked.
bool IsGlobalValueChainLock() { return g && g->ChainLock == 0; }
bool IsGlobalValueReverseTomboCrossCutType() { return g && g->TomboReverseType == 0; }
bool IsGlobalValueReverseTomboReverseCutType() { return g && g->TomboReverseType == 1; }
bool IsGlobalValueDisplayColorFillList() { return g && g->ColorListDisplay == 1; }
// The codes run on through the A and B variants, so from 2B on they no longer equal the number in
// the name: type 3 is code 4 and type 4 is code 5. IsStateIDCut compares with the bare 5, meaning
// type 4.
bool IsGlobalValueTomboFirstSearchType1() { return g && g->TomboFirstSearchType == 1; }
bool IsGlobalValueTomboFirstSearchType2A() { return g && g->TomboFirstSearchType == 2; }
bool IsGlobalValueTomboFirstSearchType2B() { return g && g->TomboFirstSearchType == 3; }
bool IsGlobalValueTomboFirstSearchType3() { return g && g->TomboFirstSearchType == 4; }
bool IsGlobalValueTomboFirstSearchType4() { return g && g->TomboFirstSearchType == 5; }
bool IsGlobalValueTomboSecondSearchType1() { return g && g->TomboSecondSearchType == 1; }
bool IsGlobalValueTomboSecondSearchType2A() { return g && g->TomboSecondSearchType == 2; }
bool IsGlobalValueTomboSecondSearchType2B() { return g && g->TomboSecondSearchType == 3; }
bool IsGlobalValueTomboSecondSearchType3() { return g && g->TomboSecondSearchType == 4; }
bool IsGlobalValueTomboSecondSearchType4() { return g && g->TomboSecondSearchType == 5; }
// Same numbering as the first and second search, but only codes 1, 2 and 5 have a predicate here.
bool IsGlobalValueTomboKTSearchType1() { return g && g->TomboKTSearchType == 1; }
bool IsGlobalValueTomboKTSearchType2A() { return g && g->TomboKTSearchType == 2; }
bool IsGlobalValueTomboKTSearchType4() { return g && g->TomboKTSearchType == 5; }
bool IsGlobalValueTomboDKTSearchType1() { return g && g->TomboDKTSearchType == 1; }
bool IsGlobalValueTomboDKTSearchType2A() { return g && g->TomboDKTSearchType == 2; }
bool IsGlobalValueTomboDKTSearchType3() { return g && g->TomboDKTSearchType == 4; }
// Codes 1 to 5 follow the numbering of the other searches, with 3A in the place of type 3. The
// further variants 2C, 3B and 3C have 6, 7 and 8, so the numeric order is not the order of the
// names.
bool IsGlobalValueTomboTchSearchType1() { return g && g->TomboTchSearchType == 1; }
bool IsGlobalValueTomboTchSearchType2A() { return g && g->TomboTchSearchType == 2; }
bool IsGlobalValueTomboTchSearchType2B() { return g && g->TomboTchSearchType == 3; }
bool IsGlobalValueTomboTchSearchType2C() { return g && g->TomboTchSearchType == 6; }
bool IsGlobalValueTomboTchSearchType3A() { return g && g->TomboTchSearchType == 4; }
bool IsGlobalValueTomboTchSearchType3B() { return g && g->TomboTchSearchType == 7; }
bool IsGlobalValueTomboTchSearchType3C() { return g && g->TomboTchSearchType == 8; }
bool IsGlobalValueTomboTchSearchType4() { return g && g->TomboTchSearchType == 5; }
bool IsGlobalValuePlotterCutConditionType() { return g && g->CutConditionType == kPlotterCutCondition; }
bool IsGlobalValueNameSelectCutContionType() { return g && g->CutConditionType == kNameSelectCutCondition; }
bool IsGlobalValueCustomCutConditionType() { return g && g->CutConditionType == kCustomCutCondition; }
bool IsGlobalValueAllSortType() { return g && g->SortType == 0; }
bool IsGlobalValueEachSortType() { return g && g->SortType == 1; }
bool IsGlobalValueIdCutOutputEPS() { return g && g->IDCutOutputFormat == 0; }
bool IsGlobalValueIdGutOutputPDF() { return g && g->IDCutOutputFormat == 1; }
bool IsGlobalValueDirectionHoraizonal() { return g && g->WeedDirection == 0; }
bool IsGlobalValueDirectionVertical() { return g && g->WeedDirection == 1; }
bool IsGlobalValueTomboRotateHDir() { return g && g->MediaRotateType == 0; }
bool IsGlobalValueTomboRotateVDir() { return g && g->MediaRotateType == 1; }
bool IsGlobalValueFluteDirectionV() { return g && g->FluteDirectionType == 0; }
bool IsGlobalValueFluteDirectionH() { return g && g->FluteDirectionType == 1; }
// The comparison is exact and case-sensitive; "Japanese" would answer false.
bool IsGlobalValueJapanese() { return g && std::strcmp(g->UILanguage, "JAPANESE") == 0; }
// The dialect is recognised by its full text, angle brackets included, so at most one of these six
// is true and an unknown text matches none. The rules below depend on the ZRL texts, so a changed
// spelling would silently switch off functions such as vacuum control and sheet feed.
bool IsGlobalValueZRL2c() { return g && std::strcmp(g->Command, "<ZRL-IIc>") == 0; }
bool IsGlobalValueZRL1c() { return g && std::strcmp(g->Command, "<ZRL-Ic>") == 0; }
bool IsGlobalValueZRL3c() { return g && std::strcmp(g->Command, "<ZRL-IIIc>") == 0; }
bool IsGlobalValueTrotecHPGL() { return g && std::strcmp(g->Command, "<Trotec_HP-GL>") == 0; }
bool IsGlobalValueGravoHPGL() { return g && std::strcmp(g->Command, "<Gravo_HP-GL>") == 0; }
bool IsGlobalValueG_Code() { return g && std::strcmp(g->Command, "<G_Code>") == 0; }
// Only the inch text is tested; every other unit text, an empty one included, counts as not inch.
bool IsGlobalValueUnitInch() { return g && std::strcmp(g->Unit, "<kUnitInch>") == 0; }
bool IsGlobalValueWorkTopZOrigin() { return g && std::strcmp(g->KTWZOriginType, "<kKTWZOriginWorkRadio>") == 0; }
bool IsGlobalValueLineApproximation() { return g && std::strcmp(g->Approximation, "<kLineApproximation>") == 0; }
bool IsGlobalValueArcApproximation() { return g && std::strcmp(g->Approximation, "<kArcApproximation>") == 0; }
bool IsGlobalValueSplineApproximation() { return g && std::strcmp(g->Approximation, "<kSplineApproximation>") == 0; }
bool IsGlobalValueGravoTomboSearchModeAuto() {
    return g && std::strcmp(g->GravoTomboSearchMode, "<kGravoTomboSearchModeAutoRadio>") == 0;
}
// These are states of the current settings rather than abilities of the model, so a rule that
// needs both must test both, as IsStateIDCut does for the designated layer.
bool IsTeachingMode() { return g && g->TeachingMode; }
bool IsDesignatedLayerMode() { return g && g->DesignatedLayerMode; }
bool IsTeachingAllFirst() { return g && g->TeachingAllFirst; }
bool IsGlobalValueExistQVTombo() { return g && g->ExistQVTombo; }
bool IsStateFluteDirection() { return g && g->FluteDirectionSetting; }

bool IsModelHaveUSBPort() { return g && (g->Model.CommunicationType.USB20 || g->Model.CommunicationType.USB11); }

// IsStateLongXDivisionCut and IsStateCutRangeCheck use this to decide whether mark mode takes
// their function away. On a model with no type from this list, mark mode leaves both available.
bool IsModelTombo() {
    if (!g) return false;
    const auto& t = g->Model.TomboType;
    // The designated-layer kind alone does not count as a mark type.
    return t.SquareTombo || t.OutTombo || t.InTombo || t.GravoTombo || t.GravoCameraTombo || t.FreeTombo ||
           t.TeachingTombo;
}

bool IsModelRepeatTombo() { return IsModelHazaiTombo() || IsModelRollTombo(); }
// Despite the prefix this depends on the current mark parameters, not on a model flag. The limit
// is strict: a maximum width of exactly 1.0 is not a fat line.
bool IsModelFatLineTombo() { return g && g->Tombo.LineWidthMax > 1.0f; }
bool IsModelTomboSecondSeach() { return g && g->Model.SecondSearch; }
// DvideTomboKinds is a bit mask, so several kinds can hold at once: a value of 5 (1 + 4) allows
// square and in, but not out.
bool IsModelDvideSquareTombo() { return g && (g->Model.DvideTomboKinds & 1); }
bool IsModelDvideOutTombo() { return g && (g->Model.DvideTomboKinds & 2); }
bool IsModelDvideInTombo() { return g && (g->Model.DvideTomboKinds & 4); }
// The same bit layout as the divide kinds, held in a separate mask for reverse cutting.
bool IsModelReverseSquareTombo() { return g && (g->Model.ReverseTomboKinds & 1); }
bool IsModelReverseOutTombo() { return g && (g->Model.ReverseTomboKinds & 2); }
bool IsModelReverseInTombo() { return g && (g->Model.ReverseTomboKinds & 4); }
// Vacuum control belongs to the dialect, not to a model flag.
bool IsModelBeforeVacuumOn() { return IsGlobalValueZRL3c(); }
bool IsModelAfterVacuumOff() { return IsGlobalValueZRL3c(); }

namespace {
// False without a block, so a true answer also allows the caller to read g.
bool MarkMode() { return IsGlobalValueTombo(); }
}  // namespace

// The model test comes first because it also covers a missing block; the switch alone would
// dereference g unchecked.
bool IsStateTrace() { return IsModelTrace() && g->TraceSwitch; }

// Repeating needs mark mode and a model with at least one repeat kind. ID authentication, when in
// use, rules it out, and on a model that can separate marks any separated area does so too: with
// TomboSepAreaCount 0 the answer is true, with 2 it is false. A model without separation ignores
// the count.
bool IsStateRepeatTombo() {
    if (!MarkMode() || !IsModelRepeatTombo()) return false;
    if (IsModelIDAuthenticateTombo() && g->TomboIDAuthenticateMode) return false;
    if (IsModelSeparationTombo()) return g->Tombo.TomboSepAreaCount < 1;
    return true;
}

bool IsStateIDAuthenticateTombo() { return IsModelIDAuthenticateTombo() && MarkMode(); }

// TomboSepSquare chooses which kinds count: when set, only the square bit, otherwise either the
// out or the in bit. A model with kinds 1 (square only) and the flag clear answers false. Mark
// mode is not tested here.
bool IsStatePlotSeparationTombo() {
    if (!IsModelSeparationTombo()) return false;
    bool square = g->Tombo.TomboSepSquare;
    return (IsModelDvideOutTombo() && !square) || (IsModelDvideInTombo() && !square) ||
           (IsModelDvideSquareTombo() && square);
}

// Unlike the plotting rule above, this one takes the shape from TomboShape and demands the bit for
// exactly that shape. With kinds 2 (out only), shape 1 answers true and shape 0 false; the two
// Gravo shapes never qualify.
bool IsStateWriteSeparationTombo() {
    if (!IsModelSeparationTombo()) return false;
    return (IsModelDvideOutTombo() && IsGlobalValueTomboOutShape()) ||
           (IsModelDvideInTombo() && IsGlobalValueTomboInShape()) ||
           (IsModelDvideSquareTombo() && IsGlobalValueTomboSquareShape());
}

// Only the list now on display counts. With the colour list shown, a layer kind of 1 has no
// effect, and with the tile list shown the answer is false whatever the two kinds are.
bool IsStateMediaSelectedList() {
    if (!g) return false;
    return (IsGlobalValueColorList() && g->ColorConditionKind == 1) ||
           (IsGlobalValueLayerList() && g->LayerConditionKind == 1);
}

// The counterpart for tools, with the same dependence on the displayed list. A true answer
// withdraws both-side cutting in IsStateAvailableBothSideCut.
bool IsStateToolSelectedList() {
    if (!g) return false;
    return (IsGlobalValueColorList() && g->ColorConditionKind == 2) ||
           (IsGlobalValueLayerList() && g->LayerConditionKind == 2);
}

bool IsStateMediaOrToolSelectedList() { return IsStateMediaSelectedList() || IsStateToolSelectedList(); }

// TomboReverseEdge blocks the cross cut only in the ZRL-IIIc dialect; in any other dialect the
// flag is ignored. The model test must stay first, since g is read right after it.
bool IsStateTomboCrossCut() {
    return IsModelMarkChipReverseTombo() && g->TomboReverseMode &&
           (!g->Tombo.TomboReverseEdge || !IsGlobalValueZRL3c()) && MarkMode() &&
           IsGlobalValueReverseTomboCrossCutType();
}

// Shares reverse type 0 with the cross cut and differs in the model flag, so on a model with both
// flags the two rules can be true together.
bool IsStateTomboRectCut() {
    return IsModelBottomCutTombo() && g->TomboReverseMode && MarkMode() && IsGlobalValueReverseTomboCrossCutType();
}

// Needs reverse type 1, so it can never hold together with IsStateTomboRectCut.
bool IsStateTomboBottomCut() {
    return IsModelBottomCutTombo() && g->TomboReverseMode && MarkMode() && IsGlobalValueReverseTomboReverseCutType();
}

// OffsetSuppress overrides the user's switch here and in IsStateMicroJoint without changing it, so
// the choice is effective again once the suppression ends.
bool IsStateOffsetJointLength() { return IsModelMiling() && g->OffsetJointLength && !g->OffsetSuppress; }
bool IsStateMicroJoint() { return IsModelMiling() && g->MicroJoint && !g->OffsetSuppress; }
// Says whether auto cut is available, not whether it is switched on; g->AutoCut holds the choice.
// Outside mark mode the repeat type does not matter, in mark mode it must be 0.
bool IsStateAutoCut() { return IsModelAutoCut() && (!MarkMode() || IsGlobalValueTomboRepeatRollType()); }
bool IsStateAvailableBothSideCut() { return IsModelAvailableBothSideCut() && !IsStateToolSelectedList(); }

// Availability only: callers combine it with the switch g->LongXDivisionCut. A switch left on from
// another mode therefore has no effect while this answers false.
bool IsStateLongXDivisionCut() {
    if (!g) return false;
    if (MarkMode() && IsModelTombo()) return false;
    if (IsGlobalValueTileListMode()) return false;
    return IsModelLongXDivisionCut();
}

bool IsStateHeadMove() {
    if (!IsModelHeadMove()) return false;
    // Long division and auto cut displace the head move only when each is both available and
    // switched on. Testing the switch alone would let a stored choice for an unavailable function
    // block the head move.
    if (IsStateLongXDivisionCut() && g->LongXDivisionCut) return false;
    if (IsStateAutoCut() && g->AutoCut) return false;
    // In mark mode only a print-and-cut model keeps the head move.
    return !MarkMode() || IsModelPrintCut();
}

bool IsStateHazaiTombo() { return MarkMode() && IsModelHazaiTombo(); }

bool IsStateRollTombo() {
    if (!MarkMode() || !IsModelRollTombo()) return false;
    // Only a reverse cut in use can take roll marks away: the model has one of the two reverse
    // methods, TomboReverseMode is on, and the model cannot combine reverse with multi-copy. If
    // any of these fails, the answer is true.
    return IsModelReverseMultiCopy() || (!IsModelBottomCutTombo() && !IsModelMarkChipReverseTombo()) ||
           !g->TomboReverseMode;
}

// With no separated areas there is nothing to restrict, so a count of 0 passes on every model;
// from 1 up the model flag is required. The test of g guards the second operand, which is reached
// when the model flag is false.
bool IsStateReverseDvideTombo() { return g && (IsModelReverseDvideTombo() || g->Tombo.TomboSepAreaCount < 1); }
bool IsStateTomboSizeAdjust() { return IsModelTomboSizeAdjust() && MarkMode(); }

// Works as a chain of vetoes followed by a test of the search type; ID cutting is allowed only if
// nothing objects. The vetoes are independent, so their order does not change the result, but the
// test of g must precede the references taken from it.
bool IsStateIDCut() {
    if (!g) return false;
    const bool mark = MarkMode();
    const TomboParams& t = g->Tombo;
    const int16_t type = g->Model.CurrentConditionType;

    if (!g->IDCutSwitch || g->Frame || IsGlobalValueTileListMode()) return false;
    // A single intermediate mark is still accepted; the veto starts at a count of 2.
    if (mark && IsModelMidReviseTombo() && t.TomboMidReviseCount > 1) return false;
    // Not tied to mark mode: separated areas veto wherever the plotting rule accepts them, unless
    // the model supports ID cutting with separation.
    if (t.TomboSepAreaCount > 0 && IsStatePlotSeparationTombo() && !IsModelIDCutSeparationTombo()) return false;
    // With reverse cutting on, a model that supports the combination is refused only for KT search
    // type 2A. A model without that support is refused unless it has the camera option; camera
    // models meet a narrower test further down.
    if (mark && g->TomboReverseMode &&
        ((IsModelIDCutReverseTombo() && IsGlobalValueTomboKTSearchType2A()) ||
         (!IsModelIDCutReverseTombo() && !IsModelCameraOption())))
        return false;
    if (IsStateLongXDivisionCut() && g->LongXDivisionCut) return false;
    if (mark && t.TomboIDCutExclude) return false;
    // Repeat type 2 vetoes even outside mark mode, as no mode is tested here.
    if (g->TomboRepeatType == 2) return false;
    if (IsModelCameraOption() && mark && type == kKTWCutType && g->TomboReverseMode && t.TomboReverseFlag) return false;

    bool searchFits;
    // The camera option is tested first and accepts every search type. Without it, plain mode
    // depends on the condition type, while mark mode needs search type 4 (code 5): on a roll-type
    // model, one that is not a flat bed, for both searches, so first 5 and second 4 fails; on a
    // flat bed for the KT search alone.
    if (IsModelCameraOption()) searchFits = true;
    else if (!mark) searchFits = type != kKTWPType && type != kKTWCutType;
    else if (!IsModelFlatBed()) searchFits = g->TomboFirstSearchType == 5 && g->TomboSecondSearchType == 5;
    else searchFits = g->TomboKTSearchType == 5;

    // Teaching mode refuses in every plot mode. The designated-layer setting refuses only in mark
    // mode and on a model that has that mark type, so a leftover setting does no harm elsewhere.
    return searchFits && !IsTeachingMode() && !(mark && IsModelDesignatedLayerTombo() && IsDesignatedLayerMode()) &&
           IsModelIDCut();
}

bool IsStateSheetFeed() { return IsModelSheetFeed() && (IsGlobalValueZRL2c() || IsGlobalValueZRL3c()) && !MarkMode(); }

// Narrower than sheet feed: of the dialects only ZRL-IIc qualifies, and flat beds are excluded.
bool IsStateOriginRenewal() { return IsModelOriginRenewal() && !IsModelFlatBed() && IsGlobalValueZRL2c(); }

// Only the flag of the port in use counts. A model that buffers on USB alone answers false while
// the serial port is selected.
bool IsStateBuffering() {
    return (IsGlobalValueSerialPortType() && IsModelBufferingSerial()) ||
           (IsGlobalValueUSBPortType() && IsModelBufferingUSB()) ||
           (IsGlobalValueLANPortType() && IsModelBufferingLAN());
}

// Mark mode withdraws this as it does long division, but the tile list does not.
bool IsStateCutRangeCheck() {
    if (!g) return false;
    if (MarkMode() && IsModelTombo()) return false;
    return IsModelCutRangeCheck();
}

// Looks at the condition type and the separation flag only; neither mark mode nor the repeat type
// is tested, so a true answer says nothing about them.
bool AddFullArrInfo() {
    if (!g) return false;
    int16_t type = g->Model.CurrentConditionType;
    return (type == kKTWPType || type == kKTWCutType) && !g->Tombo.TomboSeparation;
}

// False comes from one case only: the dialect is ZRL-IIIc, EdgeDetFlag is set, and at least one
// minimum of the cut range lies below the limit. Where the test does not apply, or there is no
// block, the answer is true.
bool IsErrCutRangeCheck() {
    if (!g) return true;
    if (!IsGlobalValueZRL3c() || !g->EdgeDetFlag) return true;
    // "StepSize" holds a text such as "0.025mm".
    double step = 0;
    const char* text = g->StepSize;
    // The conversion stops at the first character that is not part of the number, so the unit
    // needs no stripping, and it ignores the locale's decimal sign. It does not skip leading
    // spaces; such a text counts as a failure.
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), step);
    (void)end;
    // A text without a number, a zero or a negative value falls back to 0.025, which also keeps
    // the division below away from zero. Writing the test as a negated comparison catches a NaN as
    // well.
    if (ec != std::errc() || !(step > 0)) step = 0.025;
    // Dividing by the step turns the distance into a count of steps: 13 / 0.025 gives 520, and a
    // step of 0.1 gives 130.
    double limit = 13.0 / step;
    // Both minima must reach the limit, and equality is enough. With a limit of 520, minima of 600
    // and 500 answer false, while 520 and 520 answer true.
    return !(limit > g->Tombo.CutRangeMinX || limit > g->Tombo.CutRangeMinY);
}

// The changed cut start counts only while sorting is on; ChangeCutStart by itself has no effect
// here.
bool IsChangeCutStartMode() { return g && g->SortFlg && g->ChangeCutStart; }
