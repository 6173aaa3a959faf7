// The setting predicates, table-driven: each case sets the fields it needs on
// a fresh block and expects one answer.
#include "core/SettingPredicates.h"

#include "core/Globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// One row of the table. The test body runs setup on a block that already holds the factory values,
// calls predicate and compares its answer with expected, so a row needs to name just the fields
// that differ from the factory state. A row with an empty setup tests the factory state itself.
struct PredicateCase {
    // Used twice: PrintTo shows it in failure messages, and the instantiation at the end makes it
    // the last part of the test name.
    const char* name;
    // A plain function pointer without parameters, so a predicate can't be handed a block; the
    // test has to put the block where g points.
    bool (*predicate)();
    std::function<void(Globals&)> setup;
    bool expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as PredicateCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PredicateCase& c, std::ostream* os) { *os << c.name; }

// strcpy checks no length, so the dialect text with its terminating null must fit into Command.
// The angle brackets are part of the value.
void Cmd(Globals& b, const char* c) { std::strcpy(b.Command, c); }
void MarkMode(Globals& b) { b.PlotMode = 1; }

// Empty because the test body itself swaps g and puts it back; the fixture just supplies
// GetParam().
class PredicateTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(PredicateTest, Answers) {
    auto block = std::make_unique<Globals>();
    // Has to run before setup, or it would overwrite what the row sets. Rows such as
    // FactoryDialectZRL2c and FactoryUnitIsMm rest on these values alone.
    InitGlobal(*block);
    Globals* saved = g;
    // The predicates take no argument, so this is how they see the block of this case.
    g = block.get();
    GetParam().setup(*block);
    // EXPECT_EQ carries on after a mismatch. An ASSERT here would return at once and leave g
    // pointing at a block that is freed on return.
    EXPECT_EQ(GetParam().predicate(), GetParam().expected);
    g = saved;
}

// Row names must be unique and hold only letters, digits and underscores, since they become test
// names. Many rows come in pairs that share a setup but for one field, and the answer flips with
// that field; when changing one row of a pair, look at the other.
const PredicateCase kCases[] = {
    // Dialects: exactly one is true.
    {"GravoHPGL", IsGlobalValueGravoHPGL, [](Globals& b) { Cmd(b, "<Gravo_HP-GL>"); }, true},
    {"GravoIsNotTrotec", IsGlobalValueTrotecHPGL, [](Globals& b) { Cmd(b, "<Gravo_HP-GL>"); }, false},
    {"GravoIsNotZRL3c", IsGlobalValueZRL3c, [](Globals& b) { Cmd(b, "<Gravo_HP-GL>"); }, false},
    {"GravoIsNotZRL2c", IsGlobalValueZRL2c, [](Globals& b) { Cmd(b, "<Gravo_HP-GL>"); }, false},
    {"GravoIsNotGCode", IsGlobalValueG_Code, [](Globals& b) { Cmd(b, "<Gravo_HP-GL>"); }, false},
    {"FactoryDialectZRL2c", IsGlobalValueZRL2c, [](Globals&) {}, true},
    {"JapaneseUI", IsGlobalValueJapanese, [](Globals& b) { std::strcpy(b.UILanguage, "JAPANESE"); }, true},
    {"EnglishUI", IsGlobalValueJapanese, [](Globals& b) { std::strcpy(b.UILanguage, "ENGLISH"); }, false},
    // Vacuum follows the dialect only.
    {"VacuumOnZRL3c", IsModelBeforeVacuumOn, [](Globals& b) { Cmd(b, "<ZRL-IIIc>"); }, true},
    {"VacuumOffZRL3c", IsModelAfterVacuumOff, [](Globals& b) { Cmd(b, "<ZRL-IIIc>"); }, true},
    {"VacuumNotZRL2c", IsModelBeforeVacuumOn, [](Globals& b) { b.Model.Attribute.FlatBed = true; }, false},
    // Ports.
    {"USB11Only", IsModelHaveUSBPort, [](Globals& b) { b.Model.CommunicationType.USB11 = true; }, true},
    {"USB20Only", IsModelHaveUSBPort, [](Globals& b) { b.Model.CommunicationType.USB20 = true; }, true},
    {"NoUSB", IsModelHaveUSBPort, [](Globals& b) { b.Model.CommunicationType.LAN = true; }, false},
    {"BufferingLAN", IsStateBuffering,
     [](Globals& b) {
         // The buffering flag counts for the selected port: PortType 2 goes with Buffering.LAN.
         b.PortType = 2;
         b.Model.Buffering.LAN = true;
     },
     true},
    {"BufferingOtherPort", IsStateBuffering,
     [](Globals& b) {
         // The model still buffers on LAN, but PortType 1 selects another port, so the LAN flag
         // must not count.
         b.PortType = 1;
         b.Model.Buffering.LAN = true;
     },
     false},
    // Mark types.
    {"DesignatedLayerIsNoMarkType", IsModelTombo, [](Globals& b) { b.Model.TomboType.DesignatedLayerTombo = true; },
     false},
    {"TeachingIsAMarkType", IsModelTombo, [](Globals& b) { b.Model.TomboType.TeachingTombo = true; }, true},
    {"RepeatByHazai", IsModelRepeatTombo, [](Globals& b) { b.Model.TomboDetectType.HazaiTombo = true; }, true},
    {"FatLineAbovePoint", IsModelFatLineTombo, [](Globals& b) { b.Tombo.LineWidthMax = 1.01f; }, true},
    {"FatLineAtPoint", IsModelFatLineTombo, [](Globals& b) { b.Tombo.LineWidthMax = 1.0f; }, false},
    {"DvideOutBit", IsModelDvideOutTombo, [](Globals& b) { b.Model.DvideTomboKinds = 2; }, true},
    {"DvideInNotOut", IsModelDvideInTombo, [](Globals& b) { b.Model.DvideTomboKinds = 2; }, false},
    {"ReverseSquareBit", IsModelReverseSquareTombo, [](Globals& b) { b.Model.ReverseTomboKinds = 1; }, true},
    {"OutShape", IsGlobalValueTomboOutShape, [](Globals& b) { b.Tombo.TomboShape = 1; }, true},
    {"GravoCameraShape", IsGlobalValueTomboGravoCameraShape, [](Globals& b) { b.Tombo.TomboShape = 4; }, true},
    {"SquareShapeIsNotOut", IsGlobalValueTomboOutShape, [](Globals& b) { b.Tombo.TomboShape = 2; }, false},
    // Settings with one value.
    {"TileList", IsGlobalValueTileList, [](Globals& b) { b.Separation = 2; }, true},
    {"InchUnit", IsGlobalValueUnitInch, [](Globals& b) { std::strcpy(b.Unit, "<kUnitInch>"); }, true},
    {"FactoryUnitIsMm", IsGlobalValueUnitInch, [](Globals&) {}, false},
    {"OthersTab", IsGlobalValueOthersTab, [](Globals& b) { b.SetupTab = 6; }, true},
    {"Turn270", IsGlobalValueTurn270, [](Globals& b) { b.Rotation = 270; }, true},
    {"HandTool", IsGlobalValueHandTool, [](Globals& b) { b.PreviewTool = 2; }, true},
    {"ZoomTool", IsGlobalValueZoomTool, [](Globals& b) { b.PreviewTool = 3; }, true},
    {"TchSearch2C", IsGlobalValueTomboTchSearchType2C, [](Globals& b) { b.TomboTchSearchType = 6; }, true},
    {"DKTSearch3", IsGlobalValueTomboDKTSearchType3, [](Globals& b) { b.TomboDKTSearchType = 4; }, true},
    {"FactoryBasePTOrigin", IsGlobalValueBasePTNoSizeAdjustOrigin, [](Globals&) {}, true},
    {"WorkTopZOrigin", IsGlobalValueWorkTopZOrigin,
     [](Globals& b) { std::strcpy(b.KTWZOriginType, "<kKTWZOriginWorkRadio>"); }, true},
    {"FactoryFeltZOrigin", IsGlobalValueWorkTopZOrigin, [](Globals&) {}, false},
    {"RightBottomOrigin", IsGlobalValueRightBottomOrigin, [](Globals& b) { b.Model.OriginCorner = 0; }, true},
    {"LeftTopOrigin", IsGlobalValueLeftTopOrigin, [](Globals& b) { b.Model.OriginCorner = 2; }, true},
    // Lists with one tool or one condition per entry.
    {"ToolByColour", IsStateToolSelectedList,
     [](Globals& b) {
         // Separation chooses which condition kind is looked at. With 0 it is the colour kind, and
         // a kind of 2 means one tool per entry.
         b.Separation = 0;
         b.ColorConditionKind = 2;
     },
     true},
    {"ToolByLayerNeedsLayerKind", IsStateToolSelectedList,
     [](Globals& b) {
         // With Separation 1 the layer kind decides. The colour kind of 2, which gave true in the
         // row above, must have no effect here.
         b.Separation = 1;
         b.ColorConditionKind = 2;
     },
     false},
    {"MediaByLayer", IsStateMediaSelectedList,
     [](Globals& b) {
         // Kind 1 stands for the media list where kind 2 stands for the tool list.
         b.Separation = 1;
         b.LayerConditionKind = 1;
     },
     true},
    {"BothSideCutNotWithTools", IsStateAvailableBothSideCut,
     [](Globals& b) {
         // The model can do the cut, as in the next row, but choosing tools by colour (kind 2)
         // takes it away.
         b.Model.Function.LineDivideCut = true;
         b.ColorConditionKind = 2;
     },
     false},
    {"BothSideCut", IsStateAvailableBothSideCut, [](Globals& b) { b.Model.Function.LineDivideCut = true; }, true},
    // Head move.
    {"HeadMoveMarksPrintCut", IsStateHeadMove,
     [](Globals& b) {
         // In mark mode HeadWithdrawal is not enough; the model must have PrintCut too.
         // HeadMoveMarksWithoutPrintCut is the counterpart.
         MarkMode(b);
         b.Model.OutputOption.HeadWithdrawal = true;
         b.Model.Attribute.PrintCut = true;
         // Set explicitly so that the answer does not hang on the factory value;
         // HeadMoveNotWithAutoCut shows that automatic cutting rules head move out.
         b.AutoCut = false;
     },
     true},
    {"HeadMoveNotWithLongX", IsStateHeadMove,
     [](Globals& b) {
         // Long X division is set in two places, as an option of the model and as the user's
         // setting. With both on it overrides HeadWithdrawal.
         b.Model.OutputOption.HeadWithdrawal = true;
         b.Model.OutputOption.LongXDivisionCut = true;
         b.LongXDivisionCut = true;
     },
     false},
    {"HeadMoveMarksWithoutPrintCut", IsStateHeadMove,
     [](Globals& b) {
         // Mark mode with HeadWithdrawal alone: without PrintCut the answer is false.
         MarkMode(b);
         b.Model.OutputOption.HeadWithdrawal = true;
     },
     false},
    {"HeadMoveNotWithAutoCut", IsStateHeadMove,
     [](Globals& b) {
         // As with long X division, both the model's option and the user's setting are on, and
         // together they beat HeadWithdrawal.
         b.Model.OutputOption.HeadWithdrawal = true;
         b.Model.OutputOption.AutoCut = true;
         b.AutoCut = true;
     },
     false},
    {"LongXOffInTileList", IsStateLongXDivisionCut,
     [](Globals& b) {
         // The model offers the division, yet PlotMode 3 must still give false.
         b.Model.OutputOption.LongXDivisionCut = true;
         b.PlotMode = 3;
     },
     false},
    // Origin renewal: never on a flat bed, only in ZRL-IIc.
    {"OriginRenewal", IsStateOriginRenewal, [](Globals& b) { b.Model.OutputOption.OriginRenewal = true; }, true},
    {"OriginRenewalFlatBed", IsStateOriginRenewal,
     [](Globals& b) {
         // The same option as in the row above, which is true; the flat bed alone turns the answer
         // round.
         b.Model.OutputOption.OriginRenewal = true;
         b.Model.Attribute.FlatBed = true;
     },
     false},
    {"OriginRenewalZRL3c", IsStateOriginRenewal,
     [](Globals& b) {
         b.Model.OutputOption.OriginRenewal = true;
         // Replaces the factory dialect, ZRL-IIc, on which the OriginRenewal row relies without
         // setting it.
         Cmd(b, "<ZRL-IIIc>");
     },
     false},
    {"SheetFeedNotInMarkMode", IsStateSheetFeed,
     [](Globals& b) {
         // The option alone is not enough: mark mode switches sheet feed off.
         b.Model.OutputOption.SheetFeed = true;
         MarkMode(b);
     },
     false},
    {"SheetFeedZRL3c", IsStateSheetFeed,
     [](Globals& b) {
         // Unlike origin renewal, sheet feed stays available in this dialect.
         b.Model.OutputOption.SheetFeed = true;
         Cmd(b, "<ZRL-IIIc>");
     },
     true},
    // Cut range: 13 mm / 0.025 mm = 520 plotter units.
    {"CutRangeBelow520", IsErrCutRangeCheck,
     [](Globals& b) {
         // Despite its name the predicate answers true when the range is acceptable and false when
         // it is too small. One short side is enough to fail: 519 is below 520 although 900 is
         // well above it.
         Cmd(b, "<ZRL-IIIc>");
         b.EdgeDetFlag = true;
         b.Tombo.CutRangeMinX = 519;
         b.Tombo.CutRangeMinY = 900;
     },
     false},
    {"CutRangeAt520", IsErrCutRangeCheck,
     [](Globals& b) {
         // The limit itself passes: both sides are exactly 520, so the comparison must not reject
         // equality.
         Cmd(b, "<ZRL-IIIc>");
         b.EdgeDetFlag = true;
         b.Tombo.CutRangeMinX = 520;
         b.Tombo.CutRangeMinY = 520;
     },
     true},
    {"CutRangeOtherDialect", IsErrCutRangeCheck,
     [](Globals& b) {
         // The dialect stays at the factory ZRL-IIc, where the limit is not applied; even a range
         // of 1 passes.
         b.EdgeDetFlag = true;
         b.Tombo.CutRangeMinX = 1;
     },
     true},
    {"CutRangeUnreadableStep", IsErrCutRangeCheck,
     [](Globals& b) {
         Cmd(b, "<ZRL-IIIc>");
         // A step without a number must not switch the check off. The answer matches the limit for
         // 0.025 mm: 519 is under 520 and fails, while 600 would pass.
         std::strcpy(b.StepSize, "fine");
         b.EdgeDetFlag = true;
         b.Tombo.CutRangeMinX = 519;
         b.Tombo.CutRangeMinY = 600;
     },
     false},
    {"CutRangeCoarseStep", IsErrCutRangeCheck,
     [](Globals& b) {
         Cmd(b, "<ZRL-IIIc>");
         // The limit is counted in steps, so a coarser step lowers it: 13 mm / 0.1 mm = 130. A
         // range of 131 passes here but would fail against 520, which shows that StepSize is
         // really read.
         std::strcpy(b.StepSize, "0.1mm");
         b.EdgeDetFlag = true;
         b.Tombo.CutRangeMinX = 131;
         b.Tombo.CutRangeMinY = 131;
     },
     true},
    // Marks.
    {"RollMarks", IsStateRollTombo,
     [](Globals& b) {
         // Marks on a roll need both mark mode and a model that detects multiple copies.
         MarkMode(b);
         b.Model.TomboDetectType.MultiCopyTombo = true;
     },
     true},
    {"RollMarksReversedBottomCut", IsStateRollTombo,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboDetectType.MultiCopyTombo = true;
         // Added to the setup of the row above, the reverse cut of the model together with the
         // user's reverse mode turns the answer to false.
         b.Model.TomboFunction.FrameCutReverseTombo = true;
         b.TomboReverseMode = true;
     },
     false},
    {"ReverseDvideBySeparationCount", IsStateReverseDvideTombo, [](Globals& b) { b.Tombo.TomboSepAreaCount = 0; },
     true},
    {"ReverseDvideCountedAreas", IsStateReverseDvideTombo, [](Globals& b) { b.Tombo.TomboSepAreaCount = 2; }, false},
    {"RepeatNotWithIDAuthenticate", IsStateRepeatTombo,
     [](Globals& b) {
         // Mark mode and HazaiTombo are the base for repeating; ID authentication on a model with
         // PatternTombo then blocks it.
         MarkMode(b);
         b.Model.TomboDetectType.HazaiTombo = true;
         b.Model.TomboFunction.PatternTombo = true;
         b.TomboIDAuthenticateMode = true;
     },
     false},
    {"RepeatSeparatedOnlyBeforeAreas", IsStateRepeatTombo,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboDetectType.HazaiTombo = true;
         b.Model.TomboFunction.DivideTombo = true;
         // One counted area is enough to stop repeating on a model with DivideTombo.
         b.Tombo.TomboSepAreaCount = 1;
     },
     false},
    {"CrossCutNotOnEdgeInZRL3c", IsStateTomboCrossCut,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboFunction.MarkChipReverseTombo = true;
         b.TomboReverseMode = true;
         // The model can cut reversed mark chips and reverse mode is on, but the edge setting
         // combined with ZRL-IIIc gives false.
         b.Tombo.TomboReverseEdge = true;
         Cmd(b, "<ZRL-IIIc>");
     },
     false},
    {"BottomCut", IsStateTomboBottomCut,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboFunction.FrameCutReverseTombo = true;
         b.TomboReverseMode = true;
         // TomboReverseType tells the two frame cuts apart: 1 is the bottom cut, 0 the rectangular
         // cut tested in RectCutCrossType. The rest of the setup is the same in both.
         b.TomboReverseType = 1;
     },
     true},
    // Separated marks: the plotted kind follows the square flag, the written
    // kind the mark shape.
    {"PlotSeparationOutMarks", IsStatePlotSeparationTombo,
     [](Globals& b) {
         // DvideTomboKinds is a set of bits: 1 for square marks, 2 for out marks, 4 for in marks.
         // DivideTombo must be on as well; in PlotSeparationNeedsTheModel even 7, all three bits,
         // gives false without it.
         b.Model.TomboFunction.DivideTombo = true;
         b.Model.DvideTomboKinds = 2;
     },
     true},
    {"PlotSeparationOutMarksSquareFlag", IsStatePlotSeparationTombo,
     [](Globals& b) {
         b.Model.TomboFunction.DivideTombo = true;
         b.Model.DvideTomboKinds = 2;
         // The flag asks for square marks, bit 1, but the model has just bit 2, and 2 & 1 is 0.
         b.Tombo.TomboSepSquare = true;
     },
     false},
    {"PlotSeparationSquareMarks", IsStatePlotSeparationTombo,
     [](Globals& b) {
         b.Model.TomboFunction.DivideTombo = true;
         // Now the bit and the flag agree, so the same flag that failed above passes.
         b.Model.DvideTomboKinds = 1;
         b.Tombo.TomboSepSquare = true;
     },
     true},
    {"PlotSeparationNeedsTheModel", IsStatePlotSeparationTombo, [](Globals& b) { b.Model.DvideTomboKinds = 7; }, false},
    {"WriteSeparationInShape", IsStateWriteSeparationTombo,
     [](Globals& b) {
         b.Model.TomboFunction.DivideTombo = true;
         b.Model.DvideTomboKinds = 4;
         // Shape 0 is the in shape and asks for bit 4, which the model has.
         b.Tombo.TomboShape = 0;
     },
     true},
    {"WriteSeparationOtherShape", IsStateWriteSeparationTombo,
     [](Globals& b) {
         b.Model.TomboFunction.DivideTombo = true;
         b.Model.DvideTomboKinds = 4;
         // Shape 1 is the out shape and asks for bit 2; 4 & 2 is 0, so nothing can be written.
         b.Tombo.TomboShape = 1;
     },
     false},
    // Mark mode gates.
    {"AutoCutMarksRollRepeat", IsStateAutoCut,
     [](Globals& b) {
         b.Model.OutputOption.AutoCut = true;
         MarkMode(b);
         // In mark mode the repeat type decides about automatic cutting: 0 allows it, 1 in the
         // next row does not.
         b.TomboRepeatType = 0;
     },
     true},
    {"AutoCutMarksHazaiRepeat", IsStateAutoCut,
     [](Globals& b) {
         b.Model.OutputOption.AutoCut = true;
         MarkMode(b);
         b.TomboRepeatType = 1;
     },
     false},
    {"CutRangeCheckNotInMarkMode", IsStateCutRangeCheck,
     [](Globals& b) {
         b.Model.OutputOption.CutRangeCheck = true;
         // Mark mode blocks the check only together with a model that has a mark type. The next
         // row leaves this flag out and gets true.
         b.Model.TomboType.SquareTombo = true;
         MarkMode(b);
     },
     false},
    {"CutRangeCheckMarksWithoutMarkModel", IsStateCutRangeCheck,
     [](Globals& b) {
         b.Model.OutputOption.CutRangeCheck = true;
         MarkMode(b);
     },
     true},
    {"HazaiNeedsMarkMode", IsStateHazaiTombo, [](Globals& b) { b.Model.TomboDetectType.HazaiTombo = true; }, false},
    {"SizeAdjustInMarkMode", IsStateTomboSizeAdjust,
     [](Globals& b) {
         b.Model.TomboDetectInfo.SizeAdjust = true;
         MarkMode(b);
     },
     true},
    {"RectCutCrossType", IsStateTomboRectCut,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboFunction.FrameCutReverseTombo = true;
         b.TomboReverseMode = true;
         b.TomboReverseType = 0;
     },
     true},
    {"RectCutNotReverseType", IsStateTomboRectCut,
     [](Globals& b) {
         MarkMode(b);
         b.Model.TomboFunction.FrameCutReverseTombo = true;
         b.TomboReverseMode = true;
         b.TomboReverseType = 1;
     },
     false},
    {"OffsetJointSuppressed", IsStateOffsetJointLength,
     [](Globals& b) {
         b.Model.Attribute.Milling = true;
         b.OffsetJointLength = true;
         // Suppression wins over the joint setting; the next row is the same setup without it and
         // gives true.
         b.OffsetSuppress = true;
     },
     false},
    {"OffsetJoint", IsStateOffsetJointLength,
     [](Globals& b) {
         b.Model.Attribute.Milling = true;
         b.OffsetJointLength = true;
     },
     true},
    {"MicroJointSuppressed", IsStateMicroJoint,
     [](Globals& b) {
         b.Model.Attribute.Milling = true;
         b.MicroJoint = true;
         // The same suppress flag covers micro joints, not just offset joints.
         b.OffsetSuppress = true;
     },
     false},
    {"FullArrayInfo", AddFullArrInfo, [](Globals& b) { b.Model.CurrentConditionType = 16; }, true},
    {"FullArrayInfoSeparated", AddFullArrInfo,
     [](Globals& b) {
         // Two things change against the row above: the type is 15 instead of 16, and the marks
         // are separated.
         b.Model.CurrentConditionType = 15;
         b.Tombo.TomboSeparation = true;
     },
     false},
    {"ChangeCutStart", IsChangeCutStartMode,
     [](Globals& b) {
         b.SortFlg = true;
         b.ChangeCutStart = true;
     },
     true},
    // ID cut.
    {"IDCutPlain", IsStateIDCut,
     [](Globals& b) {
         // The user's switch and the model's function are both needed. The ID cut rows below,
         // apart from the one with the switch off, start from this pair and add the condition
         // under test.
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
     },
     true},
    {"IDCutSwitchOff", IsStateIDCut, [](Globals& b) { b.Model.Function.IDCut = true; }, false},
    {"IDCutWithFrame", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         b.Frame = true;
     },
     false},
    {"IDCutFlatBedCuttingType", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         // Type 16 rules the ID cut out when the model has no camera option.
         b.Model.CurrentConditionType = 16;
     },
     false},
    {"IDCutMarksSearch55", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         MarkMode(b);
         // In mark mode the search types decide as well: 5 for both the first and the second
         // search is accepted.
         b.TomboFirstSearchType = 5;
         b.TomboSecondSearchType = 5;
     },
     true},
    {"IDCutMarksFactorySearch", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         // Leaves the search types at their factory values, which are not an accepted pair in mark
         // mode.
         MarkMode(b);
     },
     false},
    {"IDCutFullArray", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         // Blocks the ID cut although mark mode is not set.
         b.TomboRepeatType = 2;
     },
     false},
    {"IDCutTeaching", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         b.TeachingMode = true;
     },
     false},
    {"IDCutCameraAnyType", IsStateIDCut,
     [](Globals& b) {
         b.IDCutSwitch = true;
         b.Model.Function.IDCut = true;
         // With a camera the condition type no longer stands in the way; 15 is accepted.
         b.Model.Attribute.CameraOption = true;
         b.Model.CurrentConditionType = 15;
     },
     true},
};

// The generator turns each row name into the test name, as in
// Table/PredicateTest.Answers/GravoHPGL, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, PredicateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Predicates may be called while there is no settings block and must answer without reading
// through the null pointer.
TEST(PredicateWithoutBlockTest, AnswerFalse) {
    Globals* saved = g;
    g = nullptr;
    EXPECT_FALSE(IsModelIDCut());
    EXPECT_FALSE(IsStateIDCut());
    EXPECT_FALSE(IsGlobalValueZRL2c());
    // The exception among the four: true means that the range is acceptable, so without a block no
    // range error is reported.
    EXPECT_TRUE(IsErrCutRangeCheck());
    g = saved;
}

}  // namespace
