// The coating unit's binary request/reply protocol on the HQS channel and the
// operations built on it: ink level and status, remote state, flow rate and
// the guided registration-mark search. Not here: the G-code of the coating
// itself (PlotCommand, OutputEngine) and the channel (ports/PortLayer).
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

namespace HQS {
inline constexpr unsigned char kDeviceCode_DKT318[3] = {0x5B, 0x01, 0x01};
// Back to back, as the unit reads them: three characters each, no terminator.
inline constexpr char kFunctionCodes[] = "ISTIINFGOF20I20I18O18F21I21";
inline constexpr const char* kFunctionCode_DeviceState = kFunctionCodes + 0;
inline constexpr const char* kFunctionCode_InkState = kFunctionCodes + 3;
inline constexpr const char* kFunctionCode_ActionOrder = kFunctionCodes + 6;
inline constexpr const char* kFunctionCode_OrderSequence = kFunctionCodes + 9;
inline constexpr const char* kFunctionCode_SequenceState = kFunctionCodes + 12;
inline constexpr const char* kFunctionCode_GetPatameter = kFunctionCodes + 15;
inline constexpr const char* kFunctionCode_SetPatameter = kFunctionCodes + 18;
inline constexpr const char* kFunctionCode_MoveRequest = kFunctionCodes + 21;
inline constexpr const char* kFunctionCode_GetPosition = kFunctionCodes + 24;
inline constexpr unsigned short kStateLocal = 32, kStateLocalToo = 35, kStateRemote = 64;
}  // namespace HQS

inline constexpr int kHqsReplySize = 128;

// The request frame: address, command, 01 01, sub-command, length, 00,
// payload and the 8-bit sum of everything before it.
void MakeHqsSendCommand(const unsigned char* addr, const char* command, unsigned char subCommand,
                        unsigned char payloadLength, const unsigned char* payload, std::vector<unsigned char>& frame);
// Sends the frame and reads the reply (kHqsReplySize bytes, zeroed first).
int32_t HqsSendAndReceive(const std::vector<unsigned char>& frame, unsigned char* reply);

int32_t HqsGetDeviceState(const unsigned char* addr, unsigned short* state);
int32_t HqsGetInkLevel(const unsigned char* addr, float* level, float* amount);
int32_t HqsGetInkStatus(const unsigned char* addr, unsigned char* empty, unsigned char* low);
int32_t HqsCancelAction(const unsigned char* addr);
int32_t HqsStartAction(const unsigned char* addr);
int32_t HqsOrderSequence(const unsigned char* addr, unsigned char a, unsigned char b);
int32_t HqsGetSequenceState(const unsigned char* addr, unsigned short* state);
int32_t HqsGetParameter(const unsigned char* addr, unsigned char group, unsigned short id, unsigned char x,
                        short* value);
int32_t HqsSetParameter(const unsigned char* addr, unsigned char group, unsigned short id, short value);
int32_t HqsAbsoluteMove(const unsigned char* addr, unsigned char axis, float position, unsigned short speed);
int32_t HqsGetPosition(const unsigned char* addr, unsigned char a, unsigned char b, double* x, double* y);

int32_t ReadInkLevelProc(float* level, float* amount);
int32_t ReadInkStatusProc(unsigned char* empty, unsigned char* low);
bool IsInkLevelLow();
bool IsInkEmpty();
// On a channel the caller opened.
int32_t CheckDeviceRemoteProc(unsigned char* remote);
int32_t DktGetFlowRate(double* rate);
int32_t DktSetFlowRate(double rate);
int32_t DKTProcessManualTomboSerch(int32_t kind, AIRealPoint* first, AIRealPoint* second, AIRealPoint* third);
// Raises kQVUserCanceledErr when the user cancelled; else shows step of 200 and advances it.
void ProgressUpdateAndCancelDetect(int* step);
