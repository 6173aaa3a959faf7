// The shipped version-information file and the per-model information files:
// reading them into records and copying what the plug-in needs into Globals
// (version texts, model lists, the model-capability group and the model's
// defaults). These files are data, only read; nothing here writes them.
#pragma once

#include "core/Globals.h"
#include "core/ConditionTypes.h"
#include "core/VersionRecords.h"

#include <cstddef>
#include <cstdint>

// Results of the two readers.
inline constexpr int kInfoReadOK = 0;
inline constexpr int kInfoCannotOpen = 1;
inline constexpr int kInfoInvalid = 2;  // not JSON, or a key missing or of the wrong kind

// One model file. The capability flags have the shape of Globals' model group.
struct QVMachineInformation {
    char PluginName[64];
    struct {
        char Ver[10];
        char Name[64];
        char Type[20];
        char Origin[64];
    } Machine;
    float Icon;
    float SheetWidth, SheetHeight;  // mm

    decltype(ModelCapabilities::Attribute) Attribute;
    decltype(ModelCapabilities::SettingItem) SettingItem;
    decltype(ModelCapabilities::CommunicationType) CommunicationType;
    decltype(ModelCapabilities::Buffering) Buffering;
    decltype(ModelCapabilities::OutputCondition) OutputCondition;
    decltype(ModelCapabilities::OutputOption) OutputOption;
    decltype(ModelCapabilities::TomboType) TomboType;
    decltype(ModelCapabilities::CreateTomboInfo) CreateTomboInfo;
    decltype(ModelCapabilities::CreateTomboOption) CreateTomboOption;
    decltype(ModelCapabilities::TomboFunction) TomboFunction;
    decltype(ModelCapabilities::TomboDetectType) TomboDetectType;
    decltype(ModelCapabilities::TomboDetectInfo) TomboDetectInfo;
    decltype(ModelCapabilities::DvideTomboInfo) DvideTomboInfo;
    decltype(ModelCapabilities::ReverseTomboInfo) ReverseTomboInfo;
    decltype(ModelCapabilities::Function) Function;
    decltype(ModelCapabilities::LumivexOutputOption) LumivexOutputOption;
    decltype(ModelCapabilities::IDCutOption) IDCutOption;
    decltype(ModelCapabilities::JobIDOption) JobIDOption;

    struct {
        char Tag[64];
        char Options[kCommandOptionCount][20];
    } CommandList[kCommandListCount];
    char ApproximationList[kApproximationCount][64];
    struct {
        char Name[64];
        int16_t Number;
    } ToolList[kToolListCount];
    char DefaultCommType[64];
    struct {
        char Baudrate[64], DataLength[64], Parity[64], Handshake[64];
    } SerialDefault;
    char DefaultTomboType[64];
    char DefaultTomboDetectType[64];

    int16_t OutputConditionVer;
    struct {
        int16_t ConditionType;
        float SpeedDefault, SpeedMin, SpeedMax, PressDefault, PressMin, PressMax;
        float LaserSpeedDefault, LaserSpeedMin, LaserSpeedMax;
        float LaserPowerDefault, LaserPowerMin, LaserPowerMax;
        float LaserFreqDefault, LaserFreqMin, LaserFreqMax;
    } OutputParameter;
    struct {
        float BoundboxSizeMin, SizeDefault, SizeMin, SizeMax;
        float LineWidthDefault, LineWidthMin, LineWidthMax;
        int16_t RecommendSizeType;
    } TomboLimits;  // the numbers of CreateTomboInfo
    double RoundFillType;
    struct {
        int32_t MultiCopyTomboHMax, MultiCopyTomboVMax, HazaiCopyTomboMax;
        int16_t SearchPlaceType, FirstSearchType, SecondSearchType;
    } TomboDetectLimits;  // the numbers of TomboDetectInfo
    uint8_t DivideTomboMax;
    uint8_t IntermediateTomboMax;
    int32_t WaitTimeMax;
    double FluteLengthMin;
    struct {
        float WorkThicknessMin, WorkThicknessMax, WorkThicknessDefault;
        float CoatingSpeedMin, CoatingSpeedMax, CoatingSpeedDefault;
        float CoatingWidthMin, CoatingWidthMax, CoatingWidthDefault;
        float ZPositionMin, ZPositionMax, ZPositionDefault;
        float CoatingFillOffsetMin, CoatingFillOffsetMax, CoatingFillOffsetDefault;
        float CoatingFrameOffsetMin, CoatingFrameOffsetMax, CoatingFrameOffsetDefault;
        float MisalignmentCorrectMin, MisalignmentCorrectMax, MisalignmentCorrectDefault;
    } CoatingParameter;
};

// "<plug-in folder>QVInfo/<name>"; "QVInfo/" and the name hold at most 63 characters.
int GetInfoPath(const char* name, char* out, std::size_t capacity = kPathSize);
// The current model's file name: the id inside "<k" id ">" of Globals' Plotter,
// followed by "MachineInfo.json". Fails for a tag of another form.
int GetMachineInfoFileName(char* out, std::size_t capacity = kTextSize);
int MachineInfoFileNameForTag(const char* modelTag, char* out, std::size_t capacity = kTextSize);

// 0 read, 1 the file does not open, 2 not valid JSON or a key missing or mistyped.
// The caller clears the record first.
int ReadVerInformation(const char* path, QVVerInformation* info);
int ReadMachineInformation(const char* path, QVMachineInformation* info);

// 0 when Globals' model versions list the record's model name with its version
// (texts compared), else 1. Needs SetGlobalVerInfo to have run.
int CheckMachineInfoVer(const QVMachineInformation* info);

void SetGlobalVerInfo(const QVVerInformation* info);
void SetGlobalMachineInfo(const QVMachineInformation* info);
