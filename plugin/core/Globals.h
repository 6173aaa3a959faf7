// The plug-in's one settings block. Everything that outlives a host call lives
// here: host handles, the language table, the shipped version and model tables
// and every user setting (fields named after their preference keys).
// The setting groups are base classes so that a group is copied as a unit by
// CopyGlobalValue while its fields stay plain members of Globals (g->Baudrate).
// Not here: reading or writing preferences (Preferences.h), predicates
// (core/SettingPredicates.h).
#pragma once

#include "core/PresetRecords.h"

#include <cstdint>
#include <vector>

class ADMDialog;
struct ColorTableFormat;
struct LayerTableFormat;
struct TileTableFormat;
class DOMTree;

// Host handles are opaque to the settings block; the code that uses one casts
// it to the suite's own handle type.
using GHandle = void*;

// Three 16-bit channels, stored in the preferences as a 6-byte block.
struct PrefColor {
    uint16_t red = 0, green = 0, blue = 0;
};

struct PrefRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr int kMenuSlotCount = 21;  // slot 0 the submenu, 1..20 the commands
inline constexpr int kModelNameCount = 50;
inline constexpr int kModelTypeCount = 20;
inline constexpr int kConditionTypeCount = 20;
inline constexpr int kCommandListCount = 5;
inline constexpr int kCommandOptionCount = 5;
inline constexpr int kApproximationCount = 4;
inline constexpr int kToolListCount = 25;
inline constexpr int kPathHistoryCount = 10;
inline constexpr int kTextSize = 64;  // default text capacity in bytes
inline constexpr int kPathSize = 1024;
inline constexpr int kFavoriteListCount = 4;  // tools and conditions, by colour and by layer
inline constexpr int kFavoriteSetCapacity = 250;

// One line of a language file: section (brackets included), tag and text.
struct LanguageEntry {
    char Section[64];
    char Tag[64];
    char Text[512];
};

// An entry of the table in Globals: its texts, at their own lengths, lie in
// the table's one block behind the entries (a fixed-size entry would hold
// over a megabyte of empty fields for the whole run).
struct LanguageLine {
    const char* Section;
    const char* Tag;
    const char* Text;
};

// One favourite: the colour titles (fill, stroke) or the layer title, and the
// tool or condition name given to what matches them.
struct FavoriteSet {
    char FirstTitle[101];
    char SecondTitle[101];
    char Name[65];
};

struct FavoriteList {
    int64_t count = 0;
    FavoriteSet entries[kFavoriteSetCapacity] = {};
};

// Host tools and annotators, in the order start-up creates them.
enum ToolIndex {
    kStartPointTool = 0,
    kCutDirectionTool = 1,
    kFreeRMTool = 2,
    kToolCount = 3
};

// ---------------------------------------------------------------------------
// Group 1: runtime identity.
struct GlobalsGroup1 {
    GHandle PluginRef = nullptr;  // owner of every modal dialog
    float HostMajorVersion = 0;
    float HostMinorVersion = 0;
    int16_t OSCode = 0;  // 2, or 1 when the system version is unknown or < 10.0
    char QVMajorVer[10] = {};
    char QVMinorVer[10] = {};
    char QVOnlineVer[10] = {};
    char VersionText[24] = {};     // major "." minor, compared with "VersionNumber"
    char DefaultMachine[64] = {};  // model tag of the default model
    char ModelNameTable[kModelNameCount][64] = {};
    struct ModelVersion {
        char Name[64];
        char Ver[10];
    } MachineVersion[kModelNameCount] = {};
    // Condition-type names of the version file with their machine-condition names.
    struct ModelType {
        char TypeName[40];
        char ConditionName[40];
    } ModelTypeTable[kModelTypeCount] = {};
};

// Group 2: communication and plotter.
struct GlobalsGroup2 {
    char Plotter[64] = {};
    char Command[64] = {};
    // The model's command languages with their options (setup dialog choices).
    struct CommandEntry {
        char Tag[64];
        char Options[kCommandOptionCount][20];
    } CommandList[kCommandListCount] = {};
    char StepSize[64] = {};
    char Approximation[64] = {};
    char ApproximationList[kApproximationCount][64] = {};
    char Port[64] = {};
    char USBPort[64] = {};
    char LANPort[64] = {};
    char PrinterPort[64] = {};
    char IPAddress[64] = {};
    char GravoTomboSearchMode[64] = {};
    float CameraOffsetWidth = 0, CameraOffsetHeight = 0;
    float OriginAdjustWidth = 0, OriginAdjustHeight = 0;
    float DKTOriginAdjustWidth = 0, DKTOriginAdjustHeight = 0;
    char KTWZOriginType[64] = {};
    char Baudrate[64] = {};
    char Datalength[64] = {};
    char Parity[64] = {};
    char Handshake[64] = {};
    int32_t PortType = 0;  // 0 serial, 1 USB, 2 LAN
    float InitSheetWidth = 0, InitSheetHeight = 0;
    bool IPAddressCheck = false;
    bool DispLayerOnly = false, OpenPath = false, LineWidth = false, OtherCheck = false;
    bool TomboRecog = false, CutConditionCheck = false, OnlineInfoCheck = false;
    bool FavoriteAutoApply = false;
    int32_t FavoriteApplyType = 0;
    bool FavoriteNonRegist = false;
    bool SheetRead = false;
    char InitDispType[64] = {};
    bool Setup = false;
    bool MoveToCutLayerCaution = false;
    int32_t BasePTNoSizeAdjust = 0;
    bool FreeTomboReverseCaution = false, PlotDlgInitCaution = false, RoundRegisterMarkCaution = false;
    bool ShowPresetSelectDlg = false;
    bool ReplotSaveApply = false;
    bool ReplotTempSave = false;
    bool CutModeFlag = false;
    int32_t CutModeKTWA = 0, CutModeKTWB = 0, CutModeKTWC = 0, CutModeKTWD = 0;
    int16_t SetupTab = 0;  // 0 plotter .. 6 others
};

// Group 3: plot settings and the plot pipeline's working state.
struct GlobalsGroup3 {
    float CanNotReadSheetWidth = 0, CanNotReadSheetHeight = 0;
    float FrameMarginWidth = 0, FrameMarginHeight = 0;
    float HorizontalSpace = 0, VerticalSpace = 0, MarkSize = 0;
    bool Frame = false, CornerMark = false, CenterMark = false, Mirror = false, OriginLock = false;
    bool OriginLockIDCut = false;
    char Unit[64] = {};
    bool SortFlg = false, SheetFeed = false, HeadMove = false;
    int32_t SortType = 0;
    int32_t Separation = 0;  // 0 colours, 1 layers, 2 tiles
    bool LongXDivisionCut = false, RepeatCreasingTool = false;
    PrefRect DialogBounds;
    float TilOverlap = 0, TilMarkSize = 0;
    bool TilMark = false;
    float TilCutMargin = 0;
    int32_t TilBuildOrder = 0;
    bool TilShowSize = false;
    bool TomboIDAuthenticateMode = false;
    int32_t TomboRepeatType = 0;  // 0 roll, 1 hazai, 2 full array
    int32_t TomboWidthRepeat = 0, TomboHeightRepeat = 0, TomboHazaiRepeat = 0;
    int32_t TomboFirstSearchType = 0, TomboSecondSearchType = 0;
    bool TomboSizeAdjust = false;
    int32_t TomboKTSearchType = 0;
    bool TomboReverseMode = false;
    int32_t TomboReverseType = 0;  // 0 cross cut, 1 reverse cut
    bool TomboReverseCutRepeatMode = false;
    int32_t TomboDKTSearchType = 0, TomboKTWSearchType = 0, TomboTchSearchType = 0;
    bool EdgeDetFlag = false;
    bool AutoCut = false;
    int32_t CutConditionType = 0;  // 0 plotter, 1 name select, 2 custom
    char CutConditionName[65] = {};
    char PlotTool[64] = {};
    int32_t PlotSpeed = 0;
    int32_t PlotPress = 0;
    float PlotOffset = 0;
    float PlotKTJSpeed = 0;
    float LaserSpeed = 0, LaserPower = 0;
    int32_t LaserFreq = 0;
    char LaserDpi[64] = {};
    bool PlotSpeedEnable = false, PlotPressEnable = false, PlotOffsetEnable = false;
    bool OptimizeStart = false, OptimizeCutDirect = false;
    bool ReverseInOutSide = false, BeforeVacuumOn = false, AfterVacuumOff = false, ReverseOffset = false;
    bool OffsetJointLength = false;
    bool MicroJoint = false;
    int32_t MicroJointNumber = 0;
    float MicroJointLength = 0, MicroJointHeight = 0;
    bool MicroJointSuspend = false;
    bool ChangeCutStart = false;
    bool PreviewMisalignmentCorrect = false;
    float TomboWidthMargin = 0, TomboHeightMargin = 0;
    int32_t MediaRotateType = 0;  // 0 horizontal, 1 vertical
    float TeachingOffset = 0;
    bool CutRangeCheckFlag = false;
    char CutRangeCheckType[64] = {};
    bool FluteDirectionSetting = false;
    int32_t FluteDirectionType = 0;

    // Working state of the plot dialog and pipeline.
    int16_t PlotMode = 0;  // 0 normal, 1 registration marks, 2 tile setup, 3 tile list
    bool PlotSelectedOnly = false;
    int16_t PlotDlgTab = 0;      // 0 layout, 1 tiling, 2 marks
    int16_t PlotDlgListTab = 0;  // 0 preview
    int16_t PreviewTool = 0;     // 0 arrow, 1 direct arrow, 2 hand, 3 zoom
    int16_t Rotation = 0;        // degrees
    int16_t ChainLock = 0;
    int16_t ColorConditionKind = 0;  // 0 none, 1 one condition per entry, 2 one tool
    int16_t LayerConditionKind = 0;
    int16_t ColorListDisplay = 0;   // 1 fill list
    int16_t IDCutOutputFormat = 0;  // 0 EPS, 1 PDF
    bool TraceSwitch = false;
    bool TeachingMode = false;
    bool DesignatedLayerMode = false;
    bool TeachingAllFirst = false;
    bool ExistQVTombo = false;  // the document holds our own registration marks
    bool IDCutSwitch = false;
    bool OffsetSuppress = false;  // milling offsets and micro joints off
    // Plot dialog values that have no preference, kept for presets and replot jobs.
    bool UnlockRatio = false;  // horizontal and vertical magnification unlocked
    int32_t CopyCountH = 1, CopyCountV = 1;
    bool TileAllSelected = true;                              // the tiling settings' all-tiles flag
    float TileAllWidth = 0, TileAllHeight = 0;                // points
    float TileWidthTable[20] = {}, TileHeightTable[20] = {};  // points
    bool TomboEdgeMode = false;                               // registration-mark edge detection
    int16_t TomboRotation = 0;                                // the mark settings' own rotation, degrees
    bool TomboMirror = false;
    char DesignatedLayerName[202] = {};  // the designated-layer mode's layer

    // Placement of the artwork on the sheet and the preview state of the plot
    // dialog, read by the plot matrices (plot/Matrix.h).
    float ObjectHOrigin = 0, ObjectVOrigin = 0;         // points
    float ObjectHScale = 100, ObjectVScale = 100;       // percent
    double PreviewPath2Screen[6] = {1, 0, 0, 1, 0, 0};  // a, b, c, d, tx, ty
    double PreviewSheet2Screen[6] = {1, 0, 0, 1, 0, 0};
    double PreviewViewH = 0, PreviewViewV = 0;    // sheet point at the preview's origin
    double PreviewZoom = 1;                       // pixels per point
    int32_t PreviewWidth = 0, PreviewHeight = 0;  // pixels
};

// Group 4: defaults per cut-condition type.
struct GlobalsGroup4 {
    char DefaultToolName[kConditionTypeCount][32] = {};
    int32_t DefaultToolSpeed[kConditionTypeCount] = {};
    float DefaultKTJToolSpeed[kConditionTypeCount] = {};
    int32_t DefaultToolPress[kConditionTypeCount] = {};
    float DefaultToolOffset[kConditionTypeCount] = {};
    bool ConditionEditAllowed = true;
};

// Group 5: head move.
struct GlobalsGroup5 {
    bool HeadMoveOriginRenewal = false;
    char HeadMoveWidthType[64] = {};
    char HeadMoveHeightType[64] = {};
    float HeadMoveWidthAdder = 0, HeadMoveHeightAdder = 0;
};

// Group 6: trapping.
struct GlobalsGroup6 {
    float TrapSize = 0;
};

// Group 7: registration marks.
struct TomboParams {
    int16_t TomboShape = 0;        // 0 inside, 1 outside, 2 square, 3 engraver, 4 engraver camera, 5 free
    int16_t DefaultTomboType = 0;  // the model's default shape
    float BoundboxSizeMin = 0, SizeMin = 0, SizeMax = 0;
    float TomboSize = 0, TomboSquareSize = 0, TomboLineWidth = 0;
    float LineWidthMin = 0, LineWidthMax = 0;
    int16_t RecommendSizeType = 0;
    bool TomboMakeFrame = false, TomboAddMark = false, TomboRoundFill = false;
    bool TomboPatternInfo = false;
    int32_t TomboPastPatternID[20] = {};  // newest first; stored as an 80-byte block
    bool TomboSeparation = false, TomboSepDirection = false;
    int32_t TomboSeparationCount = 0;
    int32_t DivideTomboMax = 0;
    double TomboTargetWidth = 0, TomboTargetHeight = 0;
    bool TomboMidRevise = false, TomboMidSepDirection = false;
    int32_t TomboMidSeparationCount = 0;
    int32_t IntermediateTomboMax = 0;
    int32_t TomboRoundFillType = 0;

    // State of the recognised marks of the current job.
    int32_t TomboSepAreaCount = 0;  // separated-area count
    bool TomboSepSquare = false;    // separated areas are square marks
    bool TomboReverseFlag = false;  // reverse mark found
    bool TomboReverseEdge = false;  // reverse mark on the edge
    bool TomboIDCutExclude = false;
    int32_t TomboMidReviseCount = 0;
    double CutRangeMinX = 0, CutRangeMinY = 0;  // plotter units
    float WorkValues[20] = {};
};

// Group 8: auto cut line.
struct GlobalsGroup8 {
    bool AutoCutLineCut = false;
    float AutoCutPosition = 0;
};

// Group 9: weeding.
struct GlobalsGroup9 {
    float WeedWidthOffset = 0, WeedHeightOffset = 0;
    int32_t WeedType = 0;
    int32_t WeedHorizontalDivide = 0, WeedVerticalDivide = 0;
    float WeedWidthDistance = 0, WeedHeightDistance = 0;
    int32_t WeedDirection = 0;  // 0 horizontal, 1 vertical
};

// Group 10: shadow.
struct GlobalsGroup10 {
    int32_t ShadowFunction = 0;
    PrefColor ShadowColor;
    float ShadowWidthOffset = 0, ShadowHeightOffset = 0, ShadowEdgeOffset = 0;
    float ShadowScale = 0;
    char ShadowEdgeJoin[32] = {};
    float ShadowEdgeMiterLimit = 0;
};

// Group 11: cut preview marks.
struct GlobalsGroup11 {
    bool PVCutDirection = false;
    PrefColor PVCCWColor, PVCWColor;
    bool PVArrow = false;
    PrefColor PVArrowColor;
    bool PVStartPosition = false;
    PrefColor PVStartPositionColor;
    bool PVEndPosition = false;
    PrefColor PVEndPositionColor;
    bool PVToolUp = false;
    PrefColor PVToolUpColor;
    bool PVCutOrder = false;
    PrefColor PVCutOrderColor;
    bool PVToolPosition = false;
    PrefColor PVToolPositionColor;
    bool PVOriginal = false;
    PrefColor PVOriginalColor;
    bool PVFluteDirection = false;
    PrefColor PVFluteDirectionColor;
    bool PVVCut = false;
    PrefColor PVVCutColor;
    int32_t PVRate = 0;
};

// Group 12: export to the RIP software.
struct GlobalsGroup12 {
    char LXOutputPath[kPathSize] = {};
    char LXOutputPathHistory[kPathHistoryCount][kPathSize] = {};
    char LXOutputUnit[64] = {};
    float LXOutputSheetWidth = 0, LXOutputSheetHeight = 0;
    float LXOutputWidthMargin = 0, LXOutputHeightMargin = 0;
    bool LXOutputSheetFeed = false, LXOutputAutoCut = false;
    bool LXOutputClampPress = false;
    int32_t LXOutputWaitTime = 0;
    PrefRect LXOutputDialogBounds;
};

// Job identifiers (not copied).
struct JobIDOptionParams {
    int32_t JobIDNumber = 0;
    char JobIDText[256] = {};      // document file name, UTF-8
    int32_t JobIDTextLength = 0;   // bytes
    bool JobIDFileOutput = false;  // the model writes the job id file
};

// Group 13: laser export. Stored under the same path keys as group 12.
struct GlobalsGroup13 {
    bool TLLaserOutputMode = false;
    PrefRect TLOutputDialogBounds;
    bool TLPrintOutputMode = false;
    char TLOutputPath[kPathSize] = {};
    char TLOutputPathHistory[kPathHistoryCount][kPathSize] = {};
    char TLUniDriveFolderPath[kPathSize] = {};
    char TLUniDriveFolderPathHistory[kPathHistoryCount][kPathSize] = {};
};

// Group 14: clamp press.
struct GlobalsGroup14 {
    char ClampPressPrint[64] = {};
    char ClampPressCutEnds[64] = {};
    char ClampPressCutInner[64] = {};
};

// Group 15: join path.
struct GlobalsGroup15 {
    float JoinPathErrRange = 0;
};

// Group 16: frame extraction.
struct GlobalsGroup16 {
    float ExtractFrameOffset = 0;
    char ExtractFrameJoin[32] = {};
    float ExtractFrameMiterLimit = 0;
    bool ExtractFrameInside = false;
};

// Group 17: capabilities and values of the current model, from its model file.
// Flags are named object.key after the file (g->Model.Function.IDCut).
struct ModelCapabilities {
    struct {
        bool PrintCut, AutoRemote, Milling, FlatBed, Laser, Coating, CameraOption;
    } Attribute = {};
    struct {
        bool Communication, OutputSetup, MachineSetup, PlotDialog, Warning, OtherSettings;
    } SettingItem = {};
    struct {
        bool Serial, USB11, USB20, LAN;
    } CommunicationType = {};
    struct {
        bool Serial, USB, LAN;
    } Buffering = {};
    struct {
        bool ToolSpecification, ConditionNameSpecification, PlotterCondition, ConditonName, CustomCondition,
            DecimalSpeed, ArcTheataCorrect;
    } OutputCondition = {};
    struct {
        bool CutDirection, CutStartPosition, SheetFeed, AutoCut, DetailCut, HeadWithdrawal, OriginRenewal, UseOutside,
            UseDefConditon, Sort, LongXDivisionCut, RepeatCreasingTool, CutRangeCheck;
    } OutputOption = {};
    struct {
        bool SquareTombo, OutTombo, InTombo, GravoTombo, GravoCameraTombo, TeachingTombo, FreeTombo,
            DesignatedLayerTombo;
    } TomboType = {};
    struct {
        bool IllustratorTombo;
    } CreateTomboInfo = {};
    struct {
        bool AddMark, AddRoundFill, AddRectangleLine;
    } CreateTomboOption = {};
    struct {
        bool PatternTombo, DivideTombo, IntermediateTombo, FrameCutReverseTombo, MarkChipReverseTombo;
    } TomboFunction = {};
    struct {
        bool HazaiTombo, MultiCopyTombo;
    } TomboDetectType = {};
    struct {
        bool SizeAdjust, DetectSizeCheck, BasePtNoSizeAdjust;
    } TomboDetectInfo = {};
    struct {
        bool SquareTombo, InTombo, OutTombo;
    } DvideTomboInfo = {};
    struct {
        bool SquareTombo, OutTombo, InTombo, MultiCopyTombo, DivideTombo;
    } ReverseTomboInfo = {};
    struct {
        bool ReadSheetSize, CreateFrame, Tilling, Favorite, LineDivideCut, LumivexOutput, TrotecLaserOutput, IDCut,
            Trace, JobID, FluteDirection, Perforation, CutMode;
    } Function = {};
    struct {
        bool ClampPress;
    } LumivexOutputOption = {};
    struct {
        bool DivideTombo, ReverseTombo;
    } IDCutOption = {};
    struct {
        bool JobIDFileOutput;
    } JobIDOption = {};

    // Derived members.
    bool AnyTombo = false;          // any mark type but the designated layer
    bool SecondSearch = false;      // TomboDetectInfo.SecondSearchType != 0
    uint8_t DvideTomboKinds = 0;    // 1 square, 2 out, 4 in
    uint8_t ReverseTomboKinds = 0;  // 1 square, 2 out, 4 in

    // Values.
    int32_t IconID = 0;
    float CutAreaWidth = 0, CutAreaHeight = 0;  // points
    int16_t OriginCorner = 0;                   // 0 right-bottom, 1 left-bottom, 2 left-top
    int16_t CurrentConditionType = 0;           // 0..16, the condition-type table index
    int16_t CutConditionFileVer = 0;
    int16_t ConditionDialogType = 0;
    float SpeedMin = 0, SpeedMax = 0, PressMin = 0, PressMax = 0;
    float LaserSpeedMin = 0, LaserSpeedMax = 0, LaserPowerMin = 0, LaserPowerMax = 0;
    int32_t LaserFreqMin = 0, LaserFreqMax = 0;
    int32_t MultiCopyTomboHMax = 0, MultiCopyTomboVMax = 0, HazaiCopyTomboMax = 0;
    int16_t SearchPlaceType = 0;
    int32_t LXWaitTimeMax = 0;
    float FluteLengthMin = 0;
    struct ToolEntry {
        char Name[64];
        int16_t Number;
    } ToolList[kToolListCount] = {};
};

struct GlobalsGroup17 {
    ModelCapabilities Model;
};

// Group 18: product name of the current model ("Glazvik" marks the coating product).
struct GlobalsGroup18 {
    char ProductName[64] = {};
};

// Free registration-mark tool state.
struct FreeRMParams {
    GHandle FreeRMPalette = nullptr;
    int32_t FreeRMOrigin = 1;
    int32_t FreeRMAround = 0;
    bool FreeTomboFound = false;
    int32_t FreeTomboCount = 0;
    void* TomboPointArray = nullptr;  // host memory block of recognised points
};

// Preset exchange state: the paths and lists of the hand-over to the preset
// application, and the model's preset and layer lists.
struct PresetParams {
    int16_t modelType = 0;
    char language[4] = {};
    char unit[6] = {};
    char machineInfoPath[kPathSize] = {};
    char cutConditionPath[kPathSize] = {};
    char designDataColorsPath[kPathSize] = {};
    char favoritePath[kPathSize] = {};
    char colorListPath[kPathSize] = {};
    char presetFolderPath[kPathSize] = {};
    char inputFilePath[kPathSize] = {};
    PresetDesignDataColor designDataColor;
    PresetXmlFavoriteSet favoriteSet;
    std::vector<PresetCutConditionSet> cutConditionList;
    PresetLayerListSet layerListSet;        // the model's "LayerList.json" as last read or written
    PresetPresetListSet presetListSet;      // the model's "PresetList.json" as last read or written
    char lastSelectedPresetName[202] = {};  // preference "LastSelectedPresetName"
    int32_t presetChoice = 0;               // 0 none, 1 a preset, 2 the replot job
    int16_t appliedState = 0;               // 0 nothing, 1 a preset, 2 the saved output setting
};

// Replot state. The owner of the replot records adds its preset records here.
struct ReplotParams {
    char timeStamp[24] = {};
    char fileName[kPathSize] = {};
    int32_t tileSeparation = 0;   // "Separation" saved with the tiles
    ReplotFileInfo fileInfo;      // the job information being written
    ReplotFileInfo existingInfo;  // the job information read from an existing job
    PresetSet outputSetting;      // the output setting being saved
    PresetSet baseline;           // as the plot dialog opened or the job was last saved
    PresetSet current;            // the settings at the plot dialog's OK
};

// Settings outside the copy groups.
struct GlobalsUngrouped {
    char TestPlotType[64] = {};
    float TestPlotOriginH = 0, TestPlotOriginV = 0;
    float TestPlotWidth = 0, TestPlotHeight = 0, TestPlotSize = 0;
    float TestPlotPitch = 0;
    float LongXDivisionCutDivLeng = 0;
    float LongXDivisionCutCrossCutLeng = 0, LongXDivisionCutWidthAdder = 0;
    bool LongXDivisionCutOriginRenewal = false;
    char EdgeDetCornerType[32] = {};
    int32_t EdgeDetCornerPos = 0, EdgeDetProcType = 0;
    char MakeCdnUnit[64] = {};
    char MakeCdnTool[64] = {};
    char MakeCdnFinishing[64] = {};
    char MakeCdnCutDirection[64] = {};
    int32_t MakeCdnCutCount = 0;
    float MakeCdnFinishingOffset = 0;
    float MakeCdnWorkThickness = 0, MakeCdnSpeed = 0, MakeCdnMilling = 0;
    int32_t MakeCdnRpm = 0;
    int32_t MakeCdnZSpeed = 0;
    bool MakeCdnSpeedEnable = false, MakeCdnRpmEnable = false, MakeCdnZSpeedEnable = false;
};

class Globals : public GlobalsGroup1,
                public GlobalsGroup2,
                public GlobalsGroup3,
                public GlobalsGroup4,
                public GlobalsGroup5,
                public GlobalsGroup6,
                public GlobalsGroup8,
                public GlobalsGroup9,
                public GlobalsGroup10,
                public GlobalsGroup11,
                public GlobalsGroup12,
                public GlobalsGroup13,
                public GlobalsGroup14,
                public GlobalsGroup15,
                public GlobalsGroup16,
                public GlobalsGroup17,
                public GlobalsGroup18,
                public GlobalsUngrouped {
  public:
    Globals() = default;

    // Member records.
    TomboParams Tombo;  // group 7
    JobIDOptionParams JobIDOption;
    FreeRMParams FreeRM;
    PresetParams Preset;
    ReplotParams Replot;

    // Runtime fields, never copied between records.
    GHandle MenuItems[kMenuSlotCount] = {};
    GHandle AppStartedNotifier = nullptr;
    GHandle DocOpenedNotifier = nullptr;
    GHandle ToolAppStartedNotifier = nullptr;  // the free-mark tool's own start notifier
    GHandle Tools[kToolCount] = {};
    GHandle Annotators[kToolCount] = {};
    GHandle LauncherPanel = nullptr;
    GHandle AccessRef = nullptr;
    const void* BasicSuite = nullptr;  // the host basic suite, kept for the launcher panel
    char UILanguage[64] = {};
    LanguageLine* LanguageTable = nullptr;
    int32_t LanguageCount = 0;
    char SavedLocale[256] = {};
    double LayoutScale = 1.0;
    bool HiddenLaunch = false;
    // The setup dialog's tab strip: left x of each shown tab, then the end of the last.
    int32_t SetupTabEdges[8] = {};

    // Plot dialog state kept between its callbacks.
    ADMDialog* PlotDialog = nullptr;
    ColorTableFormat* ColorTable = nullptr;
    int16_t ColorTableCount = 0;
    LayerTableFormat* LayerTable = nullptr;
    int16_t LayerTableCount = 0;
    TileTableFormat* TileTable = nullptr;  // the tile list, made by the tiling
    int16_t TileCount = 0;
    // Work layers of the collected artwork, and the plot dialog's whole-table copies.
    GHandle LayerWorkLayer = nullptr, ColorWorkLayer = nullptr;
    LayerTableFormat* LayerTableCopy = nullptr;
    ColorTableFormat* ColorTableCopy = nullptr;

    // One condition document per cut-condition type, for the whole run.
    DOMTree* ConditionDocs[kConditionTypeCount] = {};
    // Slot 17 of ConditionDocs is the favourites document; these are its lists.
    FavoriteList FavoriteLists[kFavoriteListCount];
    DOMTree* PerfDoc = nullptr;  // the perforation conditions
};

// The live block (host memory, survives unload and reload).
extern Globals* g;

// The setup dialog's saved copy of the settings, restored on Cancel.
Globals& SetupSavedGlobals();

// Factory values of every setting.
void InitGlobal();
void InitGlobal(Globals& block);

// Copies the groups of a list from source to destination. List 1: groups
// 2, 3, 4, 7, 12, 17 and 18. Returns false for any other list.
bool CopyGlobalValue(Globals& destination, const Globals& source, int listId);

// Copies one group (1 to 18). Returns false for a number that is no group.
bool CopyGlobalGroup(Globals& destination, const Globals& source, int group);
