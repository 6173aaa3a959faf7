// HQS frames, the unit's commands and the coating operations built on them.
#include "plot/HqsCommand.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "plot/JobState.h"
#include "core/PlotProgress.h"
#include "ports/PortLayer.h"
#include "core/Units.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Builds checksummed binary frames, exchanges them for fixed-size replies and decodes values from
// set byte positions in those replies. The single commands share Exchange, which frames a payload,
// sends it and fails unless the reply is accepted. They expect the channel to be open already: the
// ink and flow operations open it through WithHqs, while the mark search holds one opening for its
// whole dialogue. Errors travel as codes between functions and are raised inside a QVGuard body,
// so each step stops the ones after it and the channel still gets closed.
int16_t Le16(const unsigned char* r, int i) { return static_cast<int16_t>(r[i] | r[i + 1] << 8); }
// The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more does not shift
// into a sign bit. Positions can be negative, hence the signed result.
int32_t Le32(const unsigned char* r, int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(r[i]) | static_cast<uint32_t>(r[i + 1]) << 8 |
                                static_cast<uint32_t>(r[i + 2]) << 16 | static_cast<uint32_t>(r[i + 3]) << 24);
}

// One exchange of a command; the reply lands in reply.
int32_t Exchange(const unsigned char* addr, const char* command, unsigned char sub, std::vector<unsigned char> payload,
                 unsigned char* reply) {
    return QVGuard([&] {
        std::vector<unsigned char> frame;
        // The length field is one byte, so a payload may hold at most 255 bytes. The longest one
        // built here is the 10 bytes of a move.
        MakeHqsSendCommand(addr, command, sub, static_cast<unsigned char>(payload.size()), payload.data(), frame);
        QVException(HqsSendAndReceive(frame, reply));
    });
}

// Opens the HQS channel around body.
template <class Body>
int32_t WithHqs(Body&& body) {
    // Set only once the port has opened, so a failed open is not followed by a close. An error
    // raised in body ends up in code, and the close still runs.
    bool open = false;
    const int32_t code = QVGuard([&] {
        QVException(PortOpenForHqs());
        open = true;
        body();
    });
    if (open) PortCloseForHqs();
    return code;
}

}  // namespace

void MakeHqsSendCommand(const unsigned char* addr, const char* command, unsigned char subCommand,
                        unsigned char payloadLength, const unsigned char* payload, std::vector<unsigned char>& frame) {
    // Eleven header bytes come before the payload, and the three command characters are copied
    // singly because the codes have no terminator of their own.
    frame.assign({addr[0], addr[1], addr[2], static_cast<unsigned char>(command[0]),
                  static_cast<unsigned char>(command[1]), static_cast<unsigned char>(command[2]), 0x01, 0x01,
                  subCommand, payloadLength, 0x00});
    if (payloadLength > 0) frame.insert(frame.end(), payload, payload + payloadLength);
    // The sum covers header and payload and keeps the low 8 bits. A state request to 5B 01 01 with
    // IST, sub-command 64 and no payload adds up to 399, so the last byte is 399 - 256 = 143
    // (0x8F).
    unsigned sum = 0;
    for (unsigned char b : frame) sum += b;
    frame.push_back(static_cast<unsigned char>(sum & 0xFF));
}

int32_t HqsSendAndReceive(const std::vector<unsigned char>& frame, unsigned char* reply) {
    return QVGuard([&] {
        QVException(PortWriteForHqs(reinterpret_cast<const char*>(frame.data()), static_cast<int64_t>(frame.size())));
        // Zeroing comes before the read, so bytes the read does not fill are 0 instead of
        // leftovers from the stack buffers of the callers.
        std::memset(reply, 0, kHqsReplySize);
        QVException(ReadBuffForHqs(reinterpret_cast<char*>(reply), kHqsReplySize));
        // Byte 6 is the acceptance mark. Any other value there, including the 0 left by the
        // zeroing, turns the exchange into an error, so the decoders run only on accepted replies.
        if (reply[6] != 0x0A) QVException(kQVUnknownErr);
    });
}

int32_t HqsGetDeviceState(const unsigned char* addr, unsigned short* state) {
    unsigned char r[kHqsReplySize];
    const int32_t code = Exchange(addr, HQS::kFunctionCode_DeviceState, 64, {}, r);
    // The output is written only on success; after an error the caller's value is unchanged.
    if (code == 0) *state = static_cast<unsigned short>(Le16(r, 11));
    return code;
}

int32_t HqsGetInkLevel(const unsigned char* addr, float* level, float* amount) {
    unsigned char r[kHqsReplySize];
    int32_t code = Exchange(addr, HQS::kFunctionCode_InkState, 2, {}, r);
    if (code != 0) return code;
    // Bytes 9 and 11 must have the expected values before the level is read from bytes 12 and 13.
    // A reply of another shape is an error and leaves both outputs untouched.
    if (r[9] != 3 || r[11] != 1) return kQVUnknownErr;
    // Low byte first. A value of 50 gives level 50 and amount 50 / 100 * 1000 = 500.
    const unsigned v = static_cast<unsigned>(r[12] | r[13] << 8);
    *level = static_cast<float>(v);
    *amount = static_cast<float>(v) / 100.0f * 1000.0f;
    return 0;
}

int32_t HqsGetInkStatus(const unsigned char* addr, unsigned char* empty, unsigned char* low) {
    unsigned char r[kHqsReplySize];
    int32_t code = Exchange(addr, HQS::kFunctionCode_InkState, 66, {}, r);
    if (code != 0) return code;
    // Here byte 9 must be 2, not 3 as for the level, since one byte of flags follows. Bit 1 of
    // byte 12 reports empty and bit 0 low, so 0x03 sets both.
    if (r[9] != 2 || r[11] != 1) return kQVUnknownErr;
    *empty = (r[12] & 0x02) != 0;
    *low = (r[12] & 0x01) != 0;
    return 0;
}

int32_t HqsCancelAction(const unsigned char* addr) {
    unsigned char r[kHqsReplySize];
    return Exchange(addr, HQS::kFunctionCode_ActionOrder, 3, {}, r);
}

int32_t HqsStartAction(const unsigned char* addr) {
    unsigned char r[kHqsReplySize];
    return Exchange(addr, HQS::kFunctionCode_ActionOrder, 1, {}, r);
}

int32_t HqsOrderSequence(const unsigned char* addr, unsigned char a, unsigned char b) {
    unsigned char r[kHqsReplySize];
    return Exchange(addr, HQS::kFunctionCode_OrderSequence, 11, {a, b}, r);
}

int32_t HqsGetSequenceState(const unsigned char* addr, unsigned short* state) {
    unsigned char r[kHqsReplySize];
    const int32_t code = Exchange(addr, HQS::kFunctionCode_SequenceState, 11, {6}, r);
    // The state is the single byte 12, unlike the device state, which is a 16-bit value starting
    // at byte 11.
    if (code == 0) *state = r[12];
    return code;
}

int32_t HqsGetParameter(const unsigned char* addr, unsigned char group, unsigned short id, unsigned char x,
                        short* value) {
    unsigned char r[kHqsReplySize];
    const int32_t code =
        Exchange(addr, HQS::kFunctionCode_GetPatameter, 2,
                 {group, static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8), 1, 0, x}, r);
    // The value is signed 16-bit and unscaled; callers divide by 10 where they want tenths.
    if (code == 0) *value = Le16(r, 11);
    return code;
}

int32_t HqsSetParameter(const unsigned char* addr, unsigned char group, unsigned short id, short value) {
    unsigned char r[kHqsReplySize];
    // Going through unsigned keeps the two's complement bits of a negative value, which are then
    // sent low byte first.
    const auto v = static_cast<unsigned short>(value);
    return Exchange(addr, HQS::kFunctionCode_SetPatameter, 2,
                    {group, static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8), 1, 0,
                     static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)},
                    r);
}

int32_t HqsAbsoluteMove(const unsigned char* addr, unsigned char axis, float position, unsigned short speed) {
    unsigned char r[kHqsReplySize];
    // Thousandths, cut toward zero. The signed step comes first because converting a negative
    // float straight to unsigned is undefined. 12.5 becomes 12500, sent as D4 30 00 00; -1 becomes
    // -1000, sent as 18 FC FF FF.
    const auto p = static_cast<uint32_t>(static_cast<int32_t>(position * 1000));
    return Exchange(addr, HQS::kFunctionCode_MoveRequest, 56,
                    {1, axis, static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                     static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24), 0, 0,
                     static_cast<unsigned char>(speed & 0xFF), static_cast<unsigned char>(speed >> 8)},
                    r);
}

int32_t HqsGetPosition(const unsigned char* addr, unsigned char a, unsigned char b, double* x, double* y) {
    unsigned char r[kHqsReplySize];
    // Both coordinates arrive as signed 32-bit counts of 0.005, at bytes 11 and 15: a count of
    // 2000 is 10.0.
    const int32_t code = Exchange(addr, HQS::kFunctionCode_GetPosition, 5, {a, b}, r);
    if (code != 0) return code;
    *x = Le32(r, 11) * 0.005;
    *y = Le32(r, 15) * 0.005;
    return 0;
}

int32_t ReadInkLevelProc(float* level, float* amount) {
    return WithHqs([&] { QVException(HqsGetInkLevel(HQS::kDeviceCode_DKT318, level, amount)); });
}

int32_t ReadInkStatusProc(unsigned char* empty, unsigned char* low) {
    return WithHqs([&] { QVException(HqsGetInkStatus(HQS::kDeviceCode_DKT318, empty, low)); });
}

bool IsInkLevelLow() {
    // Other models return here without the channel being opened. Past this point a failed read
    // also gives false, so false does not prove that there is enough ink.
    if (!IsModelCoating()) return false;
    unsigned char empty = 0, low = 0;
    return ReadInkStatusProc(&empty, &low) == 0 && low != 0;
}

bool IsInkEmpty() {
    if (!IsModelCoating()) return false;
    unsigned char empty = 0, low = 0;
    return ReadInkStatusProc(&empty, &low) == 0 && empty != 0;
}

int32_t CheckDeviceRemoteProc(unsigned char* remote) {
    unsigned short state = 0;
    const int32_t code = HqsGetDeviceState(HQS::kDeviceCode_DKT318, &state);
    if (code == 0) *remote = state == HQS::kStateRemote;
    return code;
}

int32_t DktGetFlowRate(double* rate) {
    return WithHqs([&] {
        short value = 0;
        // The parameter holds tenths: 23 is a rate of 2.3. Group 24 and id 62 must match those in
        // DktSetFlowRate.
        QVException(HqsGetParameter(HQS::kDeviceCode_DKT318, 24, 62, 0, &value));
        *rate = value / 10.0;
    });
}

int32_t DktSetFlowRate(double rate) {
    return WithHqs([&] {
        // The added 0.1 keeps the cut to an integer from losing a step when the product lands just
        // below a whole number: 22.9999 becomes 23, not 22.
        QVException(
            HqsSetParameter(HQS::kDeviceCode_DKT318, 24, 62, static_cast<short>(static_cast<int>(rate * 10 + 0.1))));
    });
}

void ProgressUpdateAndCancelDetect(int* step) {
    if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
    PlotProgressUpdate(*step, 200);
    // The step stops at 199, so a long wait never shows as finished and never runs past the 200.
    if (*step < 199) ++*step;
}

int32_t DKTProcessManualTomboSerch(int32_t kind, AIRealPoint* first, AIRealPoint* second, AIRealPoint* third) {
    const unsigned char* addr = HQS::kDeviceCode_DKT318;
    const AIRealRect& area = gPlotJob.TomboArea;
    double distX = std::fabs(area.right - area.left) * kMillimetresPerPoint;
    double distY = std::fabs(area.top - area.bottom) * kMillimetresPerPoint;
    // The area is measured in the artwork's directions; a quarter turn exchanges the distances the
    // head has to travel.
    if (IsGlobalValueTurn90() || IsGlobalValueTurn270()) std::swap(distX, distY);
    PlotProgressText("<kGravoDetectMarkerMsg>", 0, nullptr);
    int step = 0;
    bool open = false;

    // Each poll also moves the progress bar and looks for a cancel, which is how the unbounded
    // waits below can be left by the user.
    auto state = [&] {
        unsigned short s = 0;
        ProgressUpdateAndCancelDetect(&step);
        QVException(HqsGetDeviceState(addr, &s));
        return s;
    };
    auto sequence = [&] {
        unsigned short s = 0;
        ProgressUpdateAndCancelDetect(&step);
        QVException(HqsGetSequenceState(addr, &s));
        // Sequence state 0 is taken as a cancel, so a wait for a particular state does not go on
        // after the sequence has ended.
        if (s == 0) QVException(kQVUserCanceledErr);
        return s;
    };
    // After an error or a cancel the unit is still handed back to remote, without
    // asking the user again and with a bound on the polls.
    auto endSequence = [&](bool afterError) {
        auto plainState = [&] {
            unsigned short s = 0;
            if (!afterError) return state();
            QVException(HqsGetDeviceState(addr, &s));
            return s;
        };
        // One counter serves both waits. If the first uses up its 200 polls, the second asks once
        // and gives up.
        int polls = 0;
        auto more = [&] { return !afterError || ++polls < 200; };
        QVException(HqsOrderSequence(addr, 6, 0));
        while (plainState() != HQS::kStateLocal && more()) {}
        QVException(HqsStartAction(addr));
        while (plainState() != HQS::kStateRemote && more()) {}
    };

    int32_t code = QVGuard([&] {
        QVException(PortOpenForHqs());
        open = true;
        const unsigned short s = state();
        if (s != HQS::kStateLocal && s != HQS::kStateLocalToo && s != HQS::kStateRemote) QVException(kQVUnknownErr);
        // The search starts from kStateLocal alone; from the other two accepted states the running
        // action is cancelled first.
        if (s != HQS::kStateLocal) {
            QVException(HqsCancelAction(addr));
            while (state() != HQS::kStateLocal) {}
        }
        // A kind other than 1 or 2 searches three marks.
        const int marks = kind == 1 ? 1 : kind == 2 ? 2 : 3;
        AIRealPoint* points[3] = {first, second, third};
        double offsetX = 0, offsetY = 0, x = 0, y = 0;
        for (int i = 0; i < marks; ++i) {
            QVException(HqsOrderSequence(addr, 6, 1));
            while (sequence() != 1) {}
            // The offsets are read once, in tenths, and the first target is their negative. With
            // an offset of 120 the head goes to -12.0, and a position read there is stored as 0.
            if (i == 0) {
                short ox = 0, oy = 0;
                QVException(HqsGetParameter(addr, 23, 9, 0, &ox));
                QVException(HqsGetParameter(addr, 23, 10, 0, &oy));
                offsetX = ox / 10.0;
                offsetY = oy / 10.0;
                x = -offsetX;
                y = -offsetY;
            }
            // x and y hold the measured position of the previous mark, not its target, so each
            // distance is added to where that mark was really found.
            if (i == 1) y += distY;
            if (i == 2) x += distX;
            // A failed move is reported as a user cancel, whatever code the command returned.
            if (HqsAbsoluteMove(addr, 1, static_cast<float>(x), 300) != 0 ||
                HqsAbsoluteMove(addr, 0, static_cast<float>(y), 300) != 0)
                QVException(kQVUserCanceledErr);
            QVException(HqsOrderSequence(addr, 6, 2));
            // State 3 must be reached before the position is read, or the read would return a head
            // that is not yet on the mark.
            while (sequence() != 3) {}
            QVException(HqsGetPosition(addr, 1, 1, &x, &y));
            // A null pointer only skips the storing; the position has still been read as the base
            // for the next mark.
            if (points[i] != nullptr)
                *points[i] = AIRealPoint{static_cast<AIReal>((x + offsetX) * kPointsPerMillimetre),
                                         static_cast<AIReal>((y + offsetY) * kPointsPerMillimetre)};
        }
        endSequence(false);
    });
    // The hand-back has its own guard and its result is dropped, so the caller gets the error that
    // ended the search.
    if (code != 0 && open) QVGuard([&] { endSequence(true); });
    if (open) PortCloseForHqs();
    PlotProgressClose();
    return code;
}
