// The plug-in's in-memory form of the files it trades with the preset
// application: a preset (also a replot job's output setting), the job
// information file, the preset and layer lists, and the inputs of the
// hand-over folder. Plain records; reading and writing them is in
// PresetJson.cpp, PresetListJson.cpp and HandOverJson.cpp.
//
// Texts are UTF-8 in fixed fields (a field of N bytes keeps N - 1 bytes and a
// terminator); lists are vectors, so no count can overrun a table.
//
// Lengths are millimetres in double precision: a preset's are rounded to
// 0.01 mm in single precision, as the preset application reads them; a
// replot job's keep the plotted points whole, so that applying the job brings
// back the very values it was plotted with and a replot plots the same bytes.
#pragma once

#include <cstdint>
#include <vector>

// The application block (key "application").
struct PresetAppInfo {
    char softwareName[32];
    char softwareVersion[32];
    char majorVersion[16];
    char minorVersion[16];
    char onlineVersion[16];
};

// What each favourite names.
enum FavoriteEntryKind : int32_t {
    kFavoriteNeither = 0,
    kFavoriteCondition = 1,
    kFavoriteTool = 2
};
// PresetInfo::favoriteType.
enum FavoriteKeyType : uint32_t {
    kFavoriteByColor = 1,
    kFavoriteByLayer = 2
};
// PresetInfo::colorMode and the colour modes of the hand-over files.
enum PresetColorModeType : uint32_t {
    kPresetColorCMYK = 1,
    kPresetColorRGB = 2
};

struct PresetColorFormat {
    bool noneColor = false;
    int16_t colorC = 0, colorM = 0, colorY = 0, colorK = 0;  // percent
    int16_t colorR = 0, colorG = 0, colorB = 0;              // 0..255
    bool isCustomColor = false;
    char colorName[201] = {};
};

struct PresetInfo {
    int16_t modelType = 0;
    char presetId[20] = {};
    char presetName[202] = {};
    uint32_t favoriteType = 0;
    uint32_t colorMode = 0;
    bool isJob = false;
};

struct PresetFavoriteListColor {
    PresetColorFormat fillColor;
    PresetColorFormat strokeColor;
    int32_t kind = kFavoriteNeither;
    char conditionName[130] = {};
    char toolName[130] = {};
};

struct PresetFavoriteListLayer {
    char layerId[20] = {};
    char layerName[201] = {};
    int32_t kind = kFavoriteNeither;
    char conditionName[130] = {};
    char toolName[130] = {};
};

struct PresetFavoriteColor {
    int32_t colorMode = 0;  // not stored in preset files
    std::vector<PresetFavoriteListColor> list;
};

struct PresetFavoriteLayer {
    std::vector<PresetFavoriteListLayer> list;
};

struct PresetFavoriteSet {
    bool isFavoriteSetting = false;
    uint16_t favoriteConditionSelect = 0;
    PresetFavoriteColor color;
    PresetFavoriteLayer layer;
};

inline constexpr int kTileTableSize = 20;

struct PresetTilingSet {
    bool isTiling = false;
    bool isTileAllSelected = false;
    double tileAllWidth = 0, tileAllHeight = 0;
    double tileLineWidthTbl[kTileTableSize] = {};
    double tileLineHeightTbl[kTileTableSize] = {};
    bool tileShowSize = false;
    double tileOverlap = 0;
    int32_t tileBuildOrder = 0;
    bool isTileMark = false;
    double tileMarkSize = 0;
    double tileCutMargin = 0;
};

struct PresetTomboSet {
    bool isTomboMode = false;
    int16_t tomboDetectionType = 0;
    char tomboLayerName[201] = {};
    bool isTomboSizeAdjust = false;
    bool isPatternTombo = false;
    int16_t tomboRepeatType = 0;
    int16_t tomboFirstSearchPos = 0, tomboContSearchPos = 0, teachingSearchPos = 0;
    bool isReverseCut = false;
    int16_t reverseCutMethod = 0;
    bool isMultiCopyReverseCut = false;
    int16_t mediaFlipType = 0;
    bool isTomboEdgeMode = false;
    int16_t tomboEdgeCornerType = 0, tomboEdgeProcType = 0;
    double teachingOffset = 0;
    bool isTeachingAllFirst = false;
};

struct CutSettingSet {
    bool isSetCutSetting = false;
    double widthOffset = 0, heightOffset = 0;
    float widthMagnification = 0, heightMagnification = 0;
    bool unLockRatioCheck = false;
    int32_t widthCopyCount = 0, heightCopyCount = 0;
    double widthCopyMargin = 0, heightCopyMargin = 0;
    int16_t rotate = 0;
    int16_t move = 0;
    bool isFit = false;
    bool isMirror = false, isOriginLock = false, isFrame = false;
    double widthFrameMargin = 0, heightFrameMargin = 0;
    bool isCenterMark = false, isCornerMark = false;
    double markSize = 0;
    PresetTilingSet tiling;
    PresetTomboSet tombo;
};

struct PlotCutConditionSet {
    int32_t cutConditionType = 0;
    char cutConditionName[130] = {};
    char cutConditionTool[130] = {};
    float cutConditionSpeed = 0;
    int32_t cutConditionPress = 0;
    float cutConditionOffset = 0;
    float laserSpeed = 0, laserPower = 0;
    int32_t laserFreq = 0;
    char laserDpi[64] = {};
    bool isSetSpeed = false, isSetPress = false, isSetOffset = false;
    int16_t idCutOutputFormat = 0;
    char idCutHotFolder[1024] = {};
};

struct PlotOptionSet {
    bool isSort = false;
    int16_t sortType = 0;
    bool isSortChangeCutStart = false;
    struct {
        bool isHeadMove = false;
        int16_t headMoveWidthPoint = 0;
        double headMoveWidthLen = 0;
        int16_t headMoveHeightPoint = 0;
        double headMoveHeightLen = 0;
        bool isHeadMoveOriginUpdate = false;
    } headMove;
    bool isOptimizeStart = false, isOptimizeCutDirect = false;
    struct {
        bool isPlotEdgeMode = false;
        int16_t plotEdgeCornerType = 0;
        int32_t plotEdgeProcType = 0;
    } plotEdge;
    bool isReverseDirect = false, isBeforeVacuumOn = false, isAfterVacuumOff = false, isSheetFeed = false;
    struct {
        bool isAutoCut = false;
        double autoCutSize = 0;  // a preset's in whole millimetres
        bool isAutoCutDetailCut = false;
    } autoCut;
    struct {
        bool isLongXDivisionCut = false;
        double longXDivDivisionLeng = 0;
        double longXDivCrossCutLeng = 0;
        bool isLongXDivOriginRenewal = false;
        double longXDivWidthAdder = 0;
    } longXDivitionCut;
    bool isRepeatCreasingTool = false, isStartEndRevision = false, isMicroJoint = false;
    int32_t jointNum = 0;
    float jointLength = 0, jointHeight = 0;
    bool isJointPause = false, isPrevMisCrct = false, isCutRangeCheck = false;
    int16_t cutRangeCheckType = 0;
    bool isFluteDirection = false;
    int32_t fluteDirectionType = 0;
};

struct PresetSet {
    char schemaVersion[10] = {};
    PresetAppInfo application = {};
    PresetInfo preset;
    PresetFavoriteSet favorite;
    CutSettingSet cutSetting;
    PlotCutConditionSet plotCutCondition;
    PlotOptionSet plotOption;
};

// A replot job's "file_info.json".
struct ReplotFileInfo {
    char schemaVersion[10] = {};
    PresetAppInfo application = {};
    char modelName[32] = {};
    char modelType[32] = {};
    char jobId[1024] = {};
    char fileName[1024] = {};
    char filePath[1024] = {};
    char createdAt[32] = {};
    char updatedAt[32] = {};
};

// "PresetList.json".
struct PresetPresetList {
    char presetId[20] = {};
    char presetName[202] = {};
    int16_t favoriteType = 0;
};

struct PresetPresetListSet {
    char schemaVersion[10] = {};
    PresetAppInfo application = {};
    int16_t modelType = 0;
    std::vector<PresetPresetList> presetList;
};

// "LayerList.json".
struct PresetLayerList {
    char layerId[20] = {};
    char layerName[202] = {};
};

struct PresetLayerListSet {
    char schemaVersion[10] = {};
    PresetAppInfo application = {};
    int16_t modelType = 0;
    std::vector<PresetLayerList> layerList;
};

// "DesignDataColors.json".
struct PresetDesignColorSet {
    PresetColorFormat fillColor;
    PresetColorFormat strokeColor;
};

struct PresetDesignDataColor {
    int32_t colorMode = 0;
    std::vector<PresetDesignColorSet> list;
};

// "Favorite.json".
struct PresetXmlFavoriteSet {
    PresetFavoriteColor colorTool;
    PresetFavoriteColor colorCondition;
    PresetFavoriteLayer layerTool;
    PresetFavoriteLayer layerCondition;
};

// One name of "CutCondition.json".
struct PresetCutConditionSet {
    char name[130] = {};
};
