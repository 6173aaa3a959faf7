// Factory values of the settings block and the group copies the setup dialog
// keeps for Cancel. Not here: where the block's memory comes from (Startup.cpp).
#include "core/Globals.h"
#include "core/Units.h"

#include <cstring>

// Two Globals objects meet here: the live block that g points to, and a static copy that
// SetupSavedGlobals hands out. InitGlobal works group by group, first putting a group back to its
// member defaults and then writing the values that differ from them. CopyGlobalValue turns a list
// number into group numbers and lets CopyGlobalGroup assign each one between two blocks. g starts
// null, so it must be pointed at a block before InitGlobal() without an argument has any effect.
Globals* g = nullptr;

// Built on the first call and the same object from then on. It starts with the member defaults,
// not the factory values (PlotSpeed is 0, not 30), so it holds nothing worth restoring until a
// copy has been made into it. Static storage also keeps it off the stack: the favourite lists
// alone take 4 x 250 x 267 = 267,000 bytes.
Globals& SetupSavedGlobals() {
    static Globals saved;
    return saved;
}

namespace {

// N is deduced from the array, so a plain pointer does not compile and the limit always matches
// the field. Longer text is cut: a 64-byte field keeps at most 63 bytes.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    // strncpy writes no terminator when the text fills all N - 1 bytes, so the last byte is set
    // here in every case.
    field[N - 1] = '\0';
}

constexpr PrefColor Rgb(uint16_t r, uint16_t gr, uint16_t b) { return PrefColor{r, gr, b}; }

// Shared by the initial sheet, the sheet used in group 3 and the export sheet of group 12; a
// change here moves all three.
constexpr float kSheetWidth = MillimetresF(1300);
constexpr float kSheetHeight = MillimetresF(2000);
constexpr float k10mm = MillimetresF(10);

// The whole-group reset comes first because the block may already be in use: fields not named
// below, such as Port, IPAddress and CommandList, become empty instead of keeping old contents.
// Moved to the end, it would wipe the values set here.
void InitGroup2(GlobalsGroup2& v) {
    v = GlobalsGroup2{};
    SetText(v.Plotter, "<kVRSeries>");
    SetText(v.Command, "<ZRL-IIc>");
    SetText(v.StepSize, "0.025mm");
    SetText(v.Approximation, "<kLineApproximation>");
    SetText(v.USBPort, "VR-QM-00");
    SetText(v.GravoTomboSearchMode, "<kGravoTomboSearchModeManualRadio>");
    SetText(v.KTWZOriginType, "<kKTWZOriginFeltRadio>");
    SetText(v.Baudrate, "9600bps");
    SetText(v.Datalength, "<k8bitsData>");
    SetText(v.Parity, "<kNonParity>");
    SetText(v.Handshake, "<kHardHandshake>");
    v.PortType = 0;
    v.InitSheetWidth = kSheetWidth;
    v.InitSheetHeight = kSheetHeight;
    v.IPAddressCheck = false;
    v.DispLayerOnly = v.OpenPath = v.LineWidth = v.OtherCheck = true;
    v.TomboRecog = v.CutConditionCheck = v.OnlineInfoCheck = true;
    v.FavoriteAutoApply = false;
    v.FavoriteApplyType = 0;
    v.FavoriteNonRegist = false;
    v.SheetRead = true;
    SetText(v.InitDispType, "<kInitDispSheetWidthRadio>");
    v.Setup = false;
    v.MoveToCutLayerCaution = true;
    v.BasePTNoSizeAdjust = 2;
    v.FreeTomboReverseCaution = v.PlotDlgInitCaution = v.RoundRegisterMarkCaution = true;
    v.ShowPresetSelectDlg = false;
    v.ReplotSaveApply = true;
    v.ReplotTempSave = false;
    v.CutModeFlag = false;
    v.CutModeKTWA = v.CutModeKTWB = v.CutModeKTWC = v.CutModeKTWD = 1;
}

// This group also holds the plot dialog's working state, so the reset returns PlotMode to 0,
// PreviewZoom to 1 and the object scales to 100 percent along with the settings.
void InitGroup3(GlobalsGroup3& v) {
    v = GlobalsGroup3{};
    v.CanNotReadSheetWidth = kSheetWidth;
    v.CanNotReadSheetHeight = kSheetHeight;
    v.FrameMarginWidth = v.FrameMarginHeight = 28.346f;
    v.HorizontalSpace = v.VerticalSpace = v.MarkSize = 28.346f;
    v.OriginLockIDCut = true;
    SetText(v.Unit, "<kUnitMm>");
    v.SortFlg = v.SheetFeed = v.HeadMove = true;
    v.TilOverlap = k10mm;
    v.TilMarkSize = MillimetresF(20);
    v.TilMark = true;
    v.TilCutMargin = k10mm;
    v.TomboIDAuthenticateMode = true;
    v.TomboWidthRepeat = v.TomboHeightRepeat = v.TomboHazaiRepeat = 1;
    v.TomboFirstSearchType = 5;
    v.TomboSecondSearchType = 3;
    v.TomboSizeAdjust = true;
    v.TomboKTSearchType = 5;
    v.TomboDKTSearchType = 1;
    v.TomboKTWSearchType = v.TomboTchSearchType = 5;
    SetText(v.PlotTool, "CT1");
    v.PlotSpeed = 30;
    v.PlotPress = 100;
    v.PlotOffset = 0.3f;
    v.PlotKTJSpeed = 20;
    v.LaserSpeed = 1;
    v.LaserPower = 100;
    v.LaserFreq = 5000;
    SetText(v.LaserDpi, "500");
    v.PlotSpeedEnable = v.PlotPressEnable = v.PlotOffsetEnable = true;
    v.OptimizeStart = false;
    v.OptimizeCutDirect = true;
    v.OffsetJointLength = true;
    v.MicroJoint = true;
    v.MicroJointNumber = 1;
    v.MicroJointLength = 3;
    v.MicroJointHeight = 1;
    v.PreviewMisalignmentCorrect = true;
    v.TomboWidthMargin = v.TomboHeightMargin = k10mm;
    v.MediaRotateType = 1;
    v.CutRangeCheckFlag = true;
    SetText(v.CutRangeCheckType, "<kPPCutRangeCheckType2ptText>");
}

void InitGroup4(GlobalsGroup4& v) {
    v = GlobalsGroup4{};
    // Taken by reference so that the array itself is written. All 20 condition types get the same
    // offset, while their speeds and presses stay 0 and their names empty.
    for (float& offset : v.DefaultToolOffset) offset = 0.3f;
    v.ConditionEditAllowed = true;
}

// Besides the settings, the reset drops the state of the recognised marks and the list of past
// pattern identifiers.
void InitTombo(TomboParams& v) {
    v = TomboParams{};
    v.TomboShape = 1;
    v.TomboSize = v.TomboSquareSize = k10mm;
    v.TomboLineWidth = 1.133858f;
    v.TomboSepDirection = true;
    v.TomboSeparationCount = 2;
    v.TomboMidSepDirection = true;
    v.TomboMidSeparationCount = 2;
}

// Channels run from 0 to 65535, so 32768 is about half and 49152 about three quarters. Marks that
// start switched off still get a colour, ready for when they are switched on.
void InitGroup11(GlobalsGroup11& v) {
    v = GlobalsGroup11{};
    v.PVCutDirection = true;
    v.PVCCWColor = Rgb(0, 0, 0);
    v.PVCWColor = Rgb(65535, 0, 0);
    v.PVArrow = false;
    v.PVArrowColor = Rgb(0, 0, 65535);
    v.PVStartPosition = true;
    v.PVStartPositionColor = Rgb(0, 0, 65535);
    v.PVEndPosition = true;
    v.PVEndPositionColor = Rgb(65535, 32768, 0);
    v.PVToolUp = false;
    v.PVToolUpColor = Rgb(65535, 65535, 0);
    v.PVCutOrder = false;
    v.PVCutOrderColor = Rgb(0, 0, 0);
    v.PVToolPosition = true;
    v.PVToolPositionColor = Rgb(0, 65535, 0);
    v.PVOriginal = true;
    v.PVOriginalColor = Rgb(49152, 49152, 49152);
    v.PVFluteDirection = false;
    v.PVFluteDirectionColor = Rgb(65535, 0, 65535);
    v.PVVCut = true;
    v.PVVCutColor = Rgb(0, 32768, 0);
    v.PVRate = 4;
}

// The reset also empties the export path and its ten history rows.
void InitGroup12(GlobalsGroup12& v) {
    v = GlobalsGroup12{};
    SetText(v.LXOutputUnit, "<kUnitMm>");
    v.LXOutputSheetWidth = kSheetWidth;
    v.LXOutputSheetHeight = kSheetHeight;
    v.LXOutputWidthMargin = v.LXOutputHeightMargin = 28.346f;
    v.LXOutputSheetFeed = v.LXOutputAutoCut = true;
    v.LXOutputClampPress = false;
    v.LXOutputWaitTime = 0;
}

// These fields have no group number, so CopyGlobalGroup cannot reach them.
void InitUngrouped(GlobalsUngrouped& v) {
    v = GlobalsUngrouped{};
    SetText(v.TestPlotType, "<kTestPlotLineTypeRadio>");
    v.TestPlotWidth = v.TestPlotHeight = v.TestPlotSize = MillimetresF(100);
    v.TestPlotPitch = MillimetresF(30);
    v.LongXDivisionCutDivLeng = MillimetresF(500);
    v.LongXDivisionCutCrossCutLeng = v.LongXDivisionCutWidthAdder = k10mm;
    v.LongXDivisionCutOriginRenewal = true;
    SetText(v.EdgeDetCornerType, "<kEdgeDetRBType>");
    v.EdgeDetCornerPos = v.EdgeDetProcType = 1;
    SetText(v.MakeCdnUnit, "<kMediaKTWUnitDText>");
    SetText(v.MakeCdnTool, "<kMediaKTWToolRouterText>");
    SetText(v.MakeCdnFinishing, "<kMakeCdnFinishingOnText>");
    SetText(v.MakeCdnCutDirection, "<kMediaUpCutText>");
    v.MakeCdnCutCount = 3;
    v.MakeCdnFinishingOffset = 0.3f;
    v.MakeCdnWorkThickness = v.MakeCdnSpeed = v.MakeCdnMilling = 3;
    v.MakeCdnRpm = 30;
    v.MakeCdnZSpeed = 10;
    v.MakeCdnSpeedEnable = v.MakeCdnRpmEnable = v.MakeCdnZSpeedEnable = true;
}

}  // namespace

// Groups 1, 17 and 18, the job and replot records and the runtime fields are left as they are, so
// host handles, the language table and the current model survive a return to factory values.
void InitGlobal(Globals& b) {
    InitGroup2(b);
    InitGroup3(b);
    InitGroup4(b);

    GlobalsGroup5& headMove = b;
    headMove = GlobalsGroup5{};
    b.HeadMoveOriginRenewal = false;
    SetText(b.HeadMoveWidthType, "<kHeadMoveWidthOriginType>");
    SetText(b.HeadMoveHeightType, "<kHeadMoveHeightMaxType>");
    b.HeadMoveHeightAdder = 28.346f;

    // The cast must be to a reference: a cast to the plain type would assign to a temporary and
    // leave the block unchanged.
    static_cast<GlobalsGroup6&>(b) = GlobalsGroup6{};
    b.TrapSize = MillimetresF(5);

    InitTombo(b.Tombo);

    static_cast<GlobalsGroup8&>(b) = GlobalsGroup8{};
    b.AutoCutLineCut = true;
    b.AutoCutPosition = k10mm;

    static_cast<GlobalsGroup9&>(b) = GlobalsGroup9{};
    b.WeedWidthOffset = b.WeedHeightOffset = MillimetresF(5);
    b.WeedHorizontalDivide = b.WeedVerticalDivide = 2;
    b.WeedWidthDistance = b.WeedHeightDistance = MillimetresF(50);

    static_cast<GlobalsGroup10&>(b) = GlobalsGroup10{};
    b.ShadowColor = Rgb(32768, 32768, 32768);
    b.ShadowWidthOffset = b.ShadowHeightOffset = b.ShadowEdgeOffset = MillimetresF(5);
    b.ShadowScale = 80;
    SetText(b.ShadowEdgeJoin, "<kRoundJoinType>");
    b.ShadowEdgeMiterLimit = 4;

    InitGroup11(b);
    InitGroup12(b);

    static_cast<GlobalsGroup13&>(b) = GlobalsGroup13{};
    b.TLLaserOutputMode = true;
    b.TLPrintOutputMode = false;

    static_cast<GlobalsGroup14&>(b) = GlobalsGroup14{};
    SetText(b.ClampPressPrint, "<kClampPressHighType>");
    SetText(b.ClampPressCutEnds, "<kClampPressHighType>");
    SetText(b.ClampPressCutInner, "<kClampPressOffType>");

    // The only field of group 15, so no reset is needed before it.
    b.JoinPathErrRange = 0.141732f;

    static_cast<GlobalsGroup16&>(b) = GlobalsGroup16{};
    b.ExtractFrameOffset = 2.834646f;
    SetText(b.ExtractFrameJoin, "<kRoundJoinType>");
    b.ExtractFrameMiterLimit = 4;
    b.ExtractFrameInside = true;

    InitUngrouped(b);

    // FreeRM and Preset are set field by field, not reset whole: FreeRM also holds the palette
    // handle and the pointer to the host memory of points, which a reset would lose.
    b.FreeRM.FreeRMOrigin = 1;
    b.FreeRM.FreeRMAround = 0;
    b.FreeRM.FreeTomboCount = 0;
    b.Preset.lastSelectedPresetName[0] = '\0';
    b.Preset.presetChoice = 0;
    b.Preset.appliedState = 0;
}

// Does nothing while g is null, and the caller gets no sign of it.
void InitGlobal() {
    if (g) InitGlobal(*g);
}

// Each cast narrows the destination to one base class, so the assignment replaces that group and
// nothing else. A number outside 1 to 18 leaves the destination untouched. A new group needs its
// own case here.
bool CopyGlobalGroup(Globals& d, const Globals& s, int group) {
    switch (group) {
        case 1: static_cast<GlobalsGroup1&>(d) = s; return true;
        case 2: static_cast<GlobalsGroup2&>(d) = s; return true;
        case 3: static_cast<GlobalsGroup3&>(d) = s; return true;
        case 4: static_cast<GlobalsGroup4&>(d) = s; return true;
        case 5: static_cast<GlobalsGroup5&>(d) = s; return true;
        case 6: static_cast<GlobalsGroup6&>(d) = s; return true;
        // Group 7 is a member record, not a base class, hence no cast.
        case 7: d.Tombo = s.Tombo; return true;
        case 8: static_cast<GlobalsGroup8&>(d) = s; return true;
        case 9: static_cast<GlobalsGroup9&>(d) = s; return true;
        case 10: static_cast<GlobalsGroup10&>(d) = s; return true;
        case 11: static_cast<GlobalsGroup11&>(d) = s; return true;
        case 12: static_cast<GlobalsGroup12&>(d) = s; return true;
        case 13: static_cast<GlobalsGroup13&>(d) = s; return true;
        case 14: static_cast<GlobalsGroup14&>(d) = s; return true;
        case 15: static_cast<GlobalsGroup15&>(d) = s; return true;
        case 16: static_cast<GlobalsGroup16&>(d) = s; return true;
        case 17: static_cast<GlobalsGroup17&>(d) = s; return true;
        case 18: static_cast<GlobalsGroup18&>(d) = s; return true;
        default: return false;
    }
}

bool CopyGlobalValue(Globals& destination, const Globals& source, int listId) {
    if (listId != 1) return false;
    // Groups outside this list, such as 5 (head move) or 11 (preview marks), keep the
    // destination's values. Groups 17 and 18 carry the model's capabilities and product name along
    // with the plotter choice in group 2.
    static constexpr int kList1[] = {2, 3, 4, 7, 12, 17, 18};
    // The result can be ignored because every number in the list has a case in CopyGlobalGroup; a
    // number added without one would be skipped silently.
    for (int group : kList1) CopyGlobalGroup(destination, source, group);
    return true;
}
