// The plotter's replies. The port layer is replaced here by one that answers
// from the input (no socket, no device): the first byte picks a query, the
// second the settings it runs under, then each reply is two bytes of length
// (big-endian) and its bytes; when they run out a read times out. Each query
// must end with 0 or an error code, never past a buffer.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "plot/JobState.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"

namespace {

// Read cursor over the rest of the input, shared by the read stubs below. The entry point must set
// both before a query runs; they point into the fuzzer's buffer and own nothing.
const uint8_t* sData = nullptr;
size_t sLeft = 0;

// One reply into buffer, terminated as every transport does, when it asks.
int32_t NextReply(char* buffer, long length, bool terminate) {
    if (buffer == nullptr || length < 1) return kQVUnknownErr;
    // Zeroing the whole buffer first means a short reply is followed by NULs, and a timeout leaves
    // an empty buffer rather than old bytes.
    std::memset(buffer, 0, static_cast<size_t>(length));
    // A single leftover byte cannot form a length, so it stays unread and later reads time out as
    // well.
    if (sLeft < 2) return kQVReadTimeOverErr;
    // Bytes 01 02 announce 258 bytes; if only 10 remain, the reply is cut to those 10.
    size_t n = static_cast<size_t>(sData[0]) << 8 | sData[1];
    sData += 2;
    sLeft -= 2;
    if (n > sLeft) n = sLeft;
    // With termination the last byte stays NUL: a buffer of 4 takes 3 bytes of a 6-byte reply.
    const size_t room = static_cast<size_t>(terminate ? length - 1 : length);
    std::memcpy(buffer, sData, n < room ? n : room);
    // The whole reply is consumed even when the buffer took only part of it, so the next read
    // starts at a length prefix and not in the middle of a reply.
    sData += n;
    sLeft -= n;
    return 0;
}

}  // namespace

// The port layer, answering from the input.
void SetFileOutputCheck(FileOutputCheck) {}
int32_t PortOpen() { return 0; }
int32_t PortOpenForHqs() { return 0; }
int32_t PortOpenForStatus() { return 0; }
bool PortOpenForStatusLanNoException() { return true; }
int32_t PortClose() { return 0; }
void PortCloseForHqs() {}
void PortCloseForStatus() {}
void PortCloseForStatus(const std::atomic<bool>&) {}
int32_t ReadBuff(char* buffer, long length) { return NextReply(buffer, length, true); }
int32_t ReadBuffForHqs(char* buffer, long length) { return NextReply(buffer, length, true); }
// Status reads are not terminated: a reply that fills the buffer leaves no NUL in it.
int32_t ReadBuffForStatus(char* buffer, long length) { return NextReply(buffer, length, false); }
int32_t ReadBuffForStatus(char* buffer, long length, const std::atomic<bool>&) {
    return NextReply(buffer, length, false);
}
void ReadBuffClear() {}
// Commands are dropped and reported as sent, so replies depend on the input alone.
int32_t PortWrite(const char*, int64_t) { return 0; }
int32_t PortWriteForHqs(const char*, int64_t) { return 0; }
bool GetPortName(long, char*, size_t) { return false; }
std::mutex& StatusChannelLock() {
    static std::mutex lock;
    return lock;
}
int32_t SendStart(int16_t) { return 0; }
int32_t SendEnd() { return 0; }
// Succeeds without writing the outputs, so the caller's own values remain.
int32_t GetCurrentPosition(double*, double*) { return 0; }
int32_t ReadPlateSizeForGravo(double*, double*) { return 0; }
int32_t CameraCalibration() { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Built once and kept for the life of the process, so the settings below are assigned again
    // for each input.
    static Globals* globals = [] {
        auto* b = new Globals();
        InitGlobal(*b);
        g = b;
        return b;
    }();
    const uint8_t query = data[0];
    const uint8_t settings = data[1];
    static const int16_t kTypes[] = {0, 1, 5, 13, 15, 16, 4, 11};
    // Bit 0 picks the port type, bits 1 to 3 the condition type, and the high four bits modulo 3
    // the origin corner. Settings 0x2B give port type 2, kTypes[5] = 16 and corner 2.
    globals->PortType = (settings & 1) ? 2 : 0;
    globals->Model.CurrentConditionType = kTypes[(settings >> 1) & 7];
    globals->Model.OriginCorner = static_cast<int16_t>((settings >> 4) % 3);
    // Job options and cached status are reset so that a result does not depend on the inputs run
    // before it.
    gPlotJob = PlotJobOptions{};
    gPlotJob.FileOutput = false;
    ClearStatusCache();
    sData = data + 2;
    sLeft = size - 2;

    double x = 0, y = 0, mx = 0, my = 0;
    float w = 0, h = 0;
    short s[6] = {};
    bool on = false;
    unsigned short state = 0;
    unsigned char e = 0, l = 0;
    short value = 0;
    // The remainder is 0 to 17 and each value has a case. Returned error codes are ignored, since
    // an error is a valid answer to a bad reply.
    switch (query % 18) {
        case 0: CheckTavoroPlotter(); break;
        case 1: ReadSheetSizeProc(&x, &y, &mx, &my); break;
        case 2: ReadSheetSizeBeforePlot(); break;
        case 3: {
            char block[kStatusBlockSize];
            GetStatus(block, kStatusBlockSize, false);
            break;
        }
        case 4: ReadTomboSizeProc(&w, &h); break;
        case 5: ReadKTWToolInfo(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5]); break;
        case 6: ReadWorkThickness(&on, &w); break;
        case 7: CheckCameraReady(&on); break;
        case 8: {
            std::atomic<bool> cancel{false};
            // Starts outside the accepted values, so a query that returns without setting it fails
            // the check too.
            short status = -1;
            ReadToggleStatus(&status, cancel);
            if (status != 0 && status != 1 && status != 2 && status != 3 && status != 4 && status != 6)
                trvfuzz::Fail("a toggle status outside its values");
            break;
        }
        case 9: {
            int status = 0;
            GetTrotecStatus(&status);
            break;
        }
        case 10: GetCurrentPositionForTrotec(&x, &y); break;
        case 11: HqsGetDeviceState(HQS::kDeviceCode_DKT318, &state); break;
        case 12: ReadInkLevelProc(&w, &h); break;
        case 13: ReadInkStatusProc(&e, &l); break;
        case 14: HqsGetParameter(HQS::kDeviceCode_DKT318, 24, 62, 0, &value); break;
        case 15: HqsGetPosition(HQS::kDeviceCode_DKT318, 1, 2, &x, &y); break;
        case 16: {
            double rate = 0;
            // Both queries draw on the same stream: the second continues where the first stopped,
            // and runs even if the first failed.
            DktGetFlowRate(&rate);
            HqsGetSequenceState(HQS::kDeviceCode_DKT318, &state);
            break;
        }
        case 17: {
            // A discovery reply: the four bytes of the sender, then the datagram.
            if (sLeft < 4) return 0;
            in_addr sender{};
            // The bytes are copied in network order, the order inet_pton also produces, so the two
            // addresses compare without swapping.
            std::memcpy(&sender.s_addr, sData, 4);
            const std::string bytes(reinterpret_cast<const char*>(sData + 4), sLeft - 4);
            // Going through c_str() cuts the datagram at its first NUL.
            const std::string text(bytes.c_str());
            ConnectedInfo info;
            if (ParseWhoReply(text, sender, info)) {
                in_addr named{};
                if (info.name.size() > 63 || info.address.size() > 15 ||
                    inet_pton(AF_INET, info.address.c_str(), &named) != 1 || named.s_addr != sender.s_addr)
                    trvfuzz::Fail("a discovery reply believed that should not be");
            }
            break;
        }
    }
    return 0;
}
