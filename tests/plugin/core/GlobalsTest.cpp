// Factory values of the settings block and the group copies kept for Cancel.
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <set>
#include <variant>
#include <vector>

namespace {

// Every kind of field as one comparable value: whole numbers and flags as
// integers, lengths as the float the field holds, texts, colours and
// rectangles as text.
using Value = std::variant<long long, double, std::string>;

// Flags, int and int16_t all end up as long long, so an expected value written as a plain literal
// compares equal to a field of another whole-number type: Of(true) and Of(1) both hold 1. Two
// variants holding different alternatives are unequal whatever the numbers, so a whole number does
// not match a length.
Value Of(bool v) { return static_cast<long long>(v); }
Value Of(int v) { return static_cast<long long>(v); }
Value Of(int16_t v) { return static_cast<long long>(v); }
Value Of(float v) { return static_cast<double>(v); }
// Expected lengths are written as double literals, but the fields are floats. Rounding the literal
// to float first gives it the same error as the field: 0.3 becomes about 0.30000001 on both sides.
// Without the inner cast an exact comparison of 0.3 would fail.
Value Of(double v) { return static_cast<double>(static_cast<float>(v)); }
// A char array field decays to this overload. It must exist: a pointer also converts to bool, so
// without it a text would silently pick the flag overload and any two texts would compare equal.
// The copy into a string makes the comparison one of contents, not addresses.
Value Of(const char* v) { return std::string(v); }
// The commas keep the channels apart, so 1,23,4 and 12,3,4 stay different texts.
Value Of(const PrefColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}
// The order is left, top, right, bottom. Expected rectangles are written directly as text in this
// order, such as "0,0,0,0", and meet this result in the string alternative.
Value Of(const PrefRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
// The explicit casts are needed because brace initialisation refuses to narrow an int variable to
// 16 bits. Channels run from 0 to 65535, and a larger argument would wrap. Rgb(65535, 32768, 0)
// gives "65535,32768,0".
Value Rgb(int r, int gr, int b) { return Of(PrefColor{uint16_t(r), uint16_t(gr), uint16_t(b)}); }

// Used in failure messages. The last branch can call std::get without a check because the other
// two alternatives have been ruled out. Quotes make an empty text visible. A double is printed
// with six decimals, so two lengths that differ by less than that can look alike in a message
// although the comparison was exact.
std::string Show(const Value& v) {
    if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return "\"" + std::get<std::string>(v) + "\"";
}

// One row of the table. Both values are copies taken when the row is built, so rows must be built
// after InitGlobal has run.
struct FactoryCase {
    std::string key;
    Value actual, expected;
};

// The factory value of every setting, as the settings' documentation gives it.
TEST(InitGlobalTest, EveryFactoryValue) {
    auto block = std::make_unique<Globals>();
    // Fills the pattern IDs with non-zero bytes, 0x5A5A5A5A in each 32-bit element, before
    // InitGlobal runs. The check for zeros at the end then shows that InitGlobal cleared them, and
    // not that the new block happened to start out as zeros.
    std::memset(block->Tombo.TomboPastPatternID, 0x5A, sizeof block->Tombo.TomboPastPatternID);
    InitGlobal(*block);
    // The rows read through const references, so building the table cannot alter the block under
    // test.
    const Globals& b = *block;
    const TomboParams& t = b.Tombo;
// Takes the field name once and uses it both as the key in messages and as the member to read, so
// the two cannot drift apart. Of picks the overload from the field's type on one side and from the
// literal's type on the other.
#define F(name, value) FactoryCase{#name, Of(b.name), Of(value)}
// The same for members of the nested Tombo block, reached through t.
#define T(name, value) \
    FactoryCase { #name, Of(t.name), Of(value) }
// Colours need a macro of their own because the expected side is three channel numbers, not one
// literal that Of could take.
#define C(name, r, gr, bl) \
    FactoryCase { #name, Of(b.name), Rgb(r, gr, bl) }
    // The literal's kind must suit the field: a length needs a decimal point (0.0, not 0), or the
    // row compares a double with a long long and fails. Digits matter as well. 28.346 and
    // 28.346457 remain different after rounding to float, so a row must carry the digits that
    // InitGlobal uses. Fields in nested blocks other than Tombo, such as Preset and FreeRM, are
    // spelled out as plain rows because the macros do not reach them.
    std::vector<FactoryCase> cases = {
        // communication and plotter
        F(Plotter, "<kVRSeries>"),
        F(Command, "<ZRL-IIc>"),
        F(StepSize, "0.025mm"),
        F(Approximation, "<kLineApproximation>"),
        F(Port, ""),
        F(USBPort, "VR-QM-00"),
        F(LANPort, ""),
        F(PrinterPort, ""),
        F(IPAddress, ""),
        F(GravoTomboSearchMode, "<kGravoTomboSearchModeManualRadio>"),
        F(CameraOffsetWidth, 0.0),
        F(CameraOffsetHeight, 0.0),
        F(OriginAdjustWidth, 0.0),
        F(OriginAdjustHeight, 0.0),
        F(DKTOriginAdjustWidth, 0.0),
        F(DKTOriginAdjustHeight, 0.0),
        F(KTWZOriginType, "<kKTWZOriginFeltRadio>"),
        F(Baudrate, "9600bps"),
        F(Datalength, "<k8bitsData>"),
        F(Parity, "<kNonParity>"),
        F(Handshake, "<kHardHandshake>"),
        F(PortType, 0),
        F(InitSheetWidth, 3685.0393),
        F(InitSheetHeight, 5669.2915),
        F(IPAddressCheck, false),
        F(DispLayerOnly, true),
        F(OpenPath, true),
        F(LineWidth, true),
        F(OtherCheck, true),
        F(TomboRecog, true),
        F(CutConditionCheck, true),
        F(OnlineInfoCheck, true),
        F(FavoriteAutoApply, false),
        F(FavoriteApplyType, 0),
        F(FavoriteNonRegist, false),
        F(SheetRead, true),
        F(InitDispType, "<kInitDispSheetWidthRadio>"),
        F(Setup, false),
        F(MoveToCutLayerCaution, true),
        F(BasePTNoSizeAdjust, 2),
        F(FreeTomboReverseCaution, true),
        F(PlotDlgInitCaution, true),
        F(RoundRegisterMarkCaution, true),
        F(ShowPresetSelectDlg, false),
        F(ReplotSaveApply, true),
        F(ReplotTempSave, false),
        F(CutModeFlag, false),
        F(CutModeKTWA, 1),
        F(CutModeKTWB, 1),
        F(CutModeKTWC, 1),
        F(CutModeKTWD, 1),
        // plot
        F(CanNotReadSheetWidth, 3685.0393),
        F(CanNotReadSheetHeight, 5669.2915),
        F(FrameMarginWidth, 28.346),
        F(FrameMarginHeight, 28.346),
        F(HorizontalSpace, 28.346),
        F(VerticalSpace, 28.346),
        F(MarkSize, 28.346),
        F(Frame, false),
        F(CornerMark, false),
        F(CenterMark, false),
        F(Mirror, false),
        F(OriginLock, false),
        F(OriginLockIDCut, true),
        F(Unit, "<kUnitMm>"),
        F(SortFlg, true),
        F(SheetFeed, true),
        F(HeadMove, true),
        F(SortType, 0),
        F(Separation, 0),
        F(LongXDivisionCut, false),
        F(RepeatCreasingTool, false),
        F(DialogBounds, "0,0,0,0"),
        F(TilOverlap, 28.346457),
        F(TilMarkSize, 56.692913),
        F(TilMark, true),
        F(TilCutMargin, 28.346457),
        F(TilBuildOrder, 0),
        F(TilShowSize, false),
        F(TomboIDAuthenticateMode, true),
        F(TomboRepeatType, 0),
        F(TomboWidthRepeat, 1),
        F(TomboHeightRepeat, 1),
        F(TomboHazaiRepeat, 1),
        F(TomboFirstSearchType, 5),
        F(TomboSecondSearchType, 3),
        F(TomboSizeAdjust, true),
        F(TomboKTSearchType, 5),
        F(TomboReverseMode, false),
        F(TomboReverseType, 0),
        F(TomboReverseCutRepeatMode, false),
        F(TomboDKTSearchType, 1),
        F(TomboKTWSearchType, 5),
        F(TomboTchSearchType, 5),
        F(EdgeDetFlag, false),
        F(AutoCut, false),
        F(CutConditionType, 0),
        F(CutConditionName, ""),
        F(PlotTool, "CT1"),
        F(PlotSpeed, 30),
        F(PlotPress, 100),
        F(PlotOffset, 0.3),
        F(PlotKTJSpeed, 20.0),
        F(LaserSpeed, 1.0),
        F(LaserPower, 100.0),
        F(LaserFreq, 5000),
        F(LaserDpi, "500"),
        F(PlotSpeedEnable, true),
        F(PlotPressEnable, true),
        F(PlotOffsetEnable, true),
        F(OptimizeStart, false),
        F(OptimizeCutDirect, true),
        F(ReverseInOutSide, false),
        F(BeforeVacuumOn, false),
        F(AfterVacuumOff, false),
        F(ReverseOffset, false),
        F(OffsetJointLength, true),
        F(MicroJoint, true),
        F(MicroJointNumber, 1),
        F(MicroJointLength, 3.0),
        F(MicroJointHeight, 1.0),
        F(MicroJointSuspend, false),
        F(ChangeCutStart, false),
        F(PreviewMisalignmentCorrect, true),
        F(TomboWidthMargin, 28.346457),
        F(TomboHeightMargin, 28.346457),
        F(MediaRotateType, 1),
        F(TeachingOffset, 0.0),
        F(CutRangeCheckFlag, true),
        F(CutRangeCheckType, "<kPPCutRangeCheckType2ptText>"),
        F(FluteDirectionSetting, false),
        F(FluteDirectionType, 0),
        F(ConditionEditAllowed, true),
        // head move, trapping, auto cut line
        F(HeadMoveOriginRenewal, false),
        F(HeadMoveWidthType, "<kHeadMoveWidthOriginType>"),
        F(HeadMoveHeightType, "<kHeadMoveHeightMaxType>"),
        F(HeadMoveWidthAdder, 0.0),
        F(HeadMoveHeightAdder, 28.346),
        F(TrapSize, 14.173228),
        F(AutoCutLineCut, true),
        F(AutoCutPosition, 28.346457),
        // registration marks
        T(TomboShape, 1),
        T(TomboSize, 28.346457),
        T(TomboSquareSize, 28.346457),
        T(TomboLineWidth, 1.133858),
        T(TomboMakeFrame, false),
        T(TomboAddMark, false),
        T(TomboRoundFill, false),
        T(TomboPatternInfo, false),
        T(TomboSeparation, false),
        T(TomboSepDirection, true),
        T(TomboSeparationCount, 2),
        T(TomboMidRevise, false),
        T(TomboMidSepDirection, true),
        T(TomboMidSeparationCount, 2),
        T(TomboRoundFillType, 0),
        // weeding and shadow
        F(WeedWidthOffset, 14.173228),
        F(WeedHeightOffset, 14.173228),
        F(WeedType, 0),
        F(WeedHorizontalDivide, 2),
        F(WeedVerticalDivide, 2),
        F(WeedWidthDistance, 141.73228),
        F(WeedHeightDistance, 141.73228),
        F(WeedDirection, 0),
        F(ShadowFunction, 0),
        C(ShadowColor, 32768, 32768, 32768),
        F(ShadowWidthOffset, 14.173228),
        F(ShadowHeightOffset, 14.173228),
        F(ShadowEdgeOffset, 14.173228),
        F(ShadowScale, 80.0),
        F(ShadowEdgeJoin, "<kRoundJoinType>"),
        F(ShadowEdgeMiterLimit, 4.0),
        // cut preview
        F(PVCutDirection, true),
        C(PVCCWColor, 0, 0, 0),
        C(PVCWColor, 65535, 0, 0),
        F(PVArrow, false),
        C(PVArrowColor, 0, 0, 65535),
        F(PVStartPosition, true),
        C(PVStartPositionColor, 0, 0, 65535),
        F(PVEndPosition, true),
        C(PVEndPositionColor, 65535, 32768, 0),
        F(PVToolUp, false),
        C(PVToolUpColor, 65535, 65535, 0),
        F(PVCutOrder, false),
        C(PVCutOrderColor, 0, 0, 0),
        F(PVToolPosition, true),
        C(PVToolPositionColor, 0, 65535, 0),
        F(PVOriginal, true),
        C(PVOriginalColor, 49152, 49152, 49152),
        F(PVFluteDirection, false),
        C(PVFluteDirectionColor, 65535, 0, 65535),
        F(PVVCut, true),
        C(PVVCutColor, 0, 32768, 0),
        F(PVRate, 4),
        // export to the RIP software and to the laser
        F(LXOutputPath, ""),
        F(LXOutputUnit, "<kUnitMm>"),
        F(LXOutputSheetWidth, 3685.0393),
        F(LXOutputSheetHeight, 5669.2915),
        F(LXOutputWidthMargin, 28.346),
        F(LXOutputHeightMargin, 28.346),
        F(LXOutputSheetFeed, true),
        F(LXOutputAutoCut, true),
        F(LXOutputClampPress, false),
        F(LXOutputWaitTime, 0),
        F(LXOutputDialogBounds, "0,0,0,0"),
        F(TLLaserOutputMode, true),
        F(TLPrintOutputMode, false),
        F(TLOutputDialogBounds, "0,0,0,0"),
        F(TLOutputPath, ""),
        F(TLUniDriveFolderPath, ""),
        // clamp press, join path, frame extraction
        F(ClampPressPrint, "<kClampPressHighType>"),
        F(ClampPressCutEnds, "<kClampPressHighType>"),
        F(ClampPressCutInner, "<kClampPressOffType>"),
        F(JoinPathErrRange, 0.141732),
        F(ExtractFrameOffset, 2.834646),
        F(ExtractFrameJoin, "<kRoundJoinType>"),
        F(ExtractFrameMiterLimit, 4.0),
        F(ExtractFrameInside, true),
        // outside the copy groups
        F(TestPlotType, "<kTestPlotLineTypeRadio>"),
        F(TestPlotOriginH, 0.0),
        F(TestPlotOriginV, 0.0),
        F(TestPlotWidth, 283.46457),
        F(TestPlotHeight, 283.46457),
        F(TestPlotSize, 283.46457),
        F(TestPlotPitch, 85.03937),
        F(LongXDivisionCutDivLeng, 1417.3229),
        F(LongXDivisionCutCrossCutLeng, 28.346457),
        F(LongXDivisionCutWidthAdder, 28.346457),
        F(LongXDivisionCutOriginRenewal, true),
        F(EdgeDetCornerType, "<kEdgeDetRBType>"),
        F(EdgeDetCornerPos, 1),
        F(EdgeDetProcType, 1),
        F(MakeCdnUnit, "<kMediaKTWUnitDText>"),
        F(MakeCdnTool, "<kMediaKTWToolRouterText>"),
        F(MakeCdnFinishing, "<kMakeCdnFinishingOnText>"),
        F(MakeCdnCutDirection, "<kMediaUpCutText>"),
        F(MakeCdnCutCount, 3),
        F(MakeCdnFinishingOffset, 0.3),
        F(MakeCdnWorkThickness, 3.0),
        F(MakeCdnSpeed, 3.0),
        F(MakeCdnMilling, 3.0),
        F(MakeCdnRpm, 30),
        F(MakeCdnZSpeed, 10),
        F(MakeCdnSpeedEnable, true),
        F(MakeCdnRpmEnable, true),
        F(MakeCdnZSpeedEnable, true),
        FactoryCase{"LastSelectedPresetName", Of(b.Preset.lastSelectedPresetName), Of("")},
        FactoryCase{"FreeRMOrigin", Of(b.FreeRM.FreeRMOrigin), Of(1)},
    };
#undef F
#undef T
#undef C
    // Array fields get one row per element, with the index added to the key, so that a message
    // names the exact slot, for example "TLOutputPathHistory3".
    for (int i = 0; i < kPathHistoryCount; ++i) {
        const std::string digit = std::to_string(i);
        cases.push_back({"LXOutputPathHistory" + digit, Of(b.LXOutputPathHistory[i]), Of("")});
        cases.push_back({"TLOutputPathHistory" + digit, Of(b.TLOutputPathHistory[i]), Of("")});
        cases.push_back({"TLUniDriveFolderPathHistory" + digit, Of(b.TLUniDriveFolderPathHistory[i]), Of("")});
    }
    // The per-type defaults are checked for each condition type from 0 up to kConditionTypeCount -
    // 1, with keys such as "DefaultToolPress[2]".
    for (int type = 0; type < kConditionTypeCount; ++type) {
        const std::string n = "[" + std::to_string(type) + "]";
        cases.push_back({"DefaultToolName" + n, Of(b.DefaultToolName[type]), Of("")});
        cases.push_back({"DefaultToolSpeed" + n, Of(b.DefaultToolSpeed[type]), Of(0)});
        // This expects 0.0 where the plain tool speed above expects 0: one field holds a float and
        // the other a whole number, and the two kinds do not compare equal.
        cases.push_back({"DefaultKTJToolSpeed" + n, Of(b.DefaultKTJToolSpeed[type]), Of(0.0)});
        cases.push_back({"DefaultToolPress" + n, Of(b.DefaultToolPress[type]), Of(0)});
        cases.push_back({"DefaultToolOffset" + n, Of(b.DefaultToolOffset[type]), Of(0.3)});
    }
    // EXPECT, not ASSERT, lets one run report all wrong values together, each with its key.
    for (const FactoryCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.key << " is " << Show(c.actual) << ", not " << Show(c.expected);
    // Pairs with the 0x5A fill at the start of the test.
    for (int32_t id : t.TomboPastPatternID) EXPECT_EQ(id, 0) << "TomboPastPatternID";
}

// InitGlobal sets factory values but must keep what was put into the block at run time: the menu
// items, the UI language and the default machine. The test plants a value in each of them and
// expects it back.
TEST(InitGlobalTest, LeavesRuntimeFieldsAlone) {
    auto b = std::make_unique<Globals>();
    int marker = 0;
    // The address of a local variable serves as a pointer value that could not be there by chance.
    // It is compared, not followed.
    b->MenuItems[3] = &marker;
    std::strcpy(b->UILanguage, "JAPANESE");
    std::strcpy(b->DefaultMachine, "<kXY>");
    // The counter-check. Plotter is a setting that InitGlobal must overwrite, so an InitGlobal
    // that did nothing would fail here, although the three fields above would still look right.
    b->Plotter[0] = 'x';
    InitGlobal(*b);
    EXPECT_EQ(b->MenuItems[3], &marker);
    EXPECT_STREQ(b->UILanguage, "JAPANESE");
    EXPECT_STREQ(b->DefaultMachine, "<kXY>");
    EXPECT_STREQ(b->Plotter, "<kVRSeries>");
}

// One field per group, set to a marker in the source.
struct GroupProbe {
    // The number handed to CopyGlobalGroup, also looked up in the set of groups expected from a
    // list.
    int group;
    // mark and marked must agree on the same field and value. The marker must also differ from the
    // factory value, because one test runs InitGlobal on both blocks before marking the source:
    // PlotSpeed starts at 30 and is marked with 77, TLPrintOutputMode starts false and is marked
    // true.
    std::function<void(Globals&)> mark;
    std::function<bool(const Globals&)> marked;
};

// Groups 1 to 18, one probe each. Where the probed field is an array, a late element is used
// (DefaultToolOffset[5], LXOutputPathHistory[9]), so a copy that took just the first element would
// be noticed. The numeric markers are small whole numbers, which a float holds exactly, so == is a
// reliable test. A new group needs a probe here and, if list 1 copies it, an entry in that test's
// set.
const GroupProbe kProbes[] = {
    {1, [](Globals& v) { std::strcpy(v.DefaultMachine, "<kM>"); },
     [](const Globals& v) { return !std::strcmp(v.DefaultMachine, "<kM>"); }},
    {2, [](Globals& v) { std::strcpy(v.Baudrate, "19200bps"); },
     [](const Globals& v) { return !std::strcmp(v.Baudrate, "19200bps"); }},
    {3, [](Globals& v) { v.PlotSpeed = 77; }, [](const Globals& v) { return v.PlotSpeed == 77; }},
    {4, [](Globals& v) { v.DefaultToolOffset[5] = 9; }, [](const Globals& v) { return v.DefaultToolOffset[5] == 9; }},
    {5, [](Globals& v) { v.HeadMoveWidthAdder = 7; }, [](const Globals& v) { return v.HeadMoveWidthAdder == 7; }},
    {6, [](Globals& v) { v.TrapSize = 7; }, [](const Globals& v) { return v.TrapSize == 7; }},
    {7, [](Globals& v) { v.Tombo.TomboShape = 4; }, [](const Globals& v) { return v.Tombo.TomboShape == 4; }},
    {8, [](Globals& v) { v.AutoCutPosition = 7; }, [](const Globals& v) { return v.AutoCutPosition == 7; }},
    {9, [](Globals& v) { v.WeedType = 7; }, [](const Globals& v) { return v.WeedType == 7; }},
    {10, [](Globals& v) { v.ShadowScale = 7; }, [](const Globals& v) { return v.ShadowScale == 7; }},
    {11, [](Globals& v) { v.PVRate = 7; }, [](const Globals& v) { return v.PVRate == 7; }},
    {12, [](Globals& v) { std::strcpy(v.LXOutputPathHistory[9], "/x"); },
     [](const Globals& v) { return !std::strcmp(v.LXOutputPathHistory[9], "/x"); }},
    {13, [](Globals& v) { v.TLPrintOutputMode = true; }, [](const Globals& v) { return v.TLPrintOutputMode; }},
    {14, [](Globals& v) { std::strcpy(v.ClampPressPrint, "p"); },
     [](const Globals& v) { return !std::strcmp(v.ClampPressPrint, "p"); }},
    {15, [](Globals& v) { v.JoinPathErrRange = 7; }, [](const Globals& v) { return v.JoinPathErrRange == 7; }},
    {16, [](Globals& v) { v.ExtractFrameMiterLimit = 7; },
     [](const Globals& v) { return v.ExtractFrameMiterLimit == 7; }},
    {17, [](Globals& v) { v.Model.Function.IDCut = true; }, [](const Globals& v) { return v.Model.Function.IDCut; }},
    {18, [](Globals& v) { std::strcpy(v.ProductName, "Glazvik"); },
     [](const Globals& v) { return !std::strcmp(v.ProductName, "Glazvik"); }},
};

TEST(CopyGlobalValueTest, ListOneCopiesItsGroupsOnly) {
    auto source = std::make_unique<Globals>();
    auto destination = std::make_unique<Globals>();
    InitGlobal(*source);
    InitGlobal(*destination);
    // Marking comes after InitGlobal, which would otherwise write factory values over many of the
    // markers.
    for (const GroupProbe& p : kProbes) p.mark(*source);
    int marker = 0;
    // A runtime pointer that no probe covers. It is checked by itself at the end of the test.
    source->MenuItems[1] = &marker;

    // ASSERT, because the checks below say nothing useful if the copy was refused.
    ASSERT_TRUE(CopyGlobalValue(*destination, *source, 1));
    // List 1 takes these seven groups. The other eleven must stay as they are in the destination.
    const std::set<int> copied = {2, 3, 4, 7, 12, 17, 18};
    // Checks both directions in one comparison. Group 3 is in the set, so its marker must have
    // arrived; group 5 is not, so its marker must be absent.
    for (const GroupProbe& p : kProbes)
        EXPECT_EQ(p.marked(*destination), copied.count(p.group) == 1) << "group " << p.group;
    // Holds because a new block starts with a null entry here and InitGlobal leaves menu items
    // alone.
    EXPECT_EQ(destination->MenuItems[1], nullptr);
}

TEST(CopyGlobalValueTest, EveryGroupCopiesAlone) {
    for (const GroupProbe& p : kProbes) {
        // A new pair of blocks for each probe, so that no marker from an earlier group is left
        // behind to disturb the checks. InitGlobal is not called, as the probes need nothing but a
        // field that does not hold its marker yet.
        auto source = std::make_unique<Globals>();
        auto destination = std::make_unique<Globals>();
        p.mark(*source);
        ASSERT_TRUE(CopyGlobalGroup(*destination, *source, p.group));
        EXPECT_TRUE(p.marked(*destination)) << "group " << p.group;
        for (const GroupProbe& other : kProbes)
            if (other.group != p.group) {
                EXPECT_FALSE(other.marked(*destination)) << p.group << " took " << other.group;
            }
    }
}

// The source carries all the markers, so even a partial copy made before the refusal would show up
// in the destination.
TEST(CopyGlobalValueTest, UnknownListsChangeNothing) {
    auto source = std::make_unique<Globals>();
    auto destination = std::make_unique<Globals>();
    for (const GroupProbe& p : kProbes) p.mark(*source);
    // Of the list numbers used in these tests, 1 is the one that is accepted. The neighbours 0 and
    // 2 and a negative number must return false.
    for (int list : {0, 2, -1}) EXPECT_FALSE(CopyGlobalValue(*destination, *source, list));
    // 19 is one past the highest group in kProbes.
    EXPECT_FALSE(CopyGlobalGroup(*destination, *source, 19));
    for (const GroupProbe& p : kProbes) EXPECT_FALSE(p.marked(*destination)) << p.group;
}

}  // namespace
