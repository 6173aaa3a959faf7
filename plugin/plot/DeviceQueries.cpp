// Device queries on the plot port and the status block of the status channel.
//
// Replies are parsed with the locale-free scanner, so no query touches the
// process-wide numeric locale; the status worker may run beside them.
#include "plot/DeviceQueries.h"

#include "conditions/ConditionDocuments.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/JobState.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "plot/PlotPipeline.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "core/ErrorCodes.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "core/Units.h"
#include "core/ConditionTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace {

// Both limits are in points, like the converted replies they are added to, subtracted from or used
// in place of.
constexpr double kMargin = Millimetres(5);
constexpr double kDefaultPlotterMax = Millimetres(51000);
constexpr size_t kReplySize = 64;

// In points. Zero means no size has been stored yet, and the getters at the end of the file then
// answer with the 51 m default.
float sPlotterMaxH = 0, sPlotterMaxV = 0;

std::mutex sStatusMutex;  // guards the two below
char sStatusBuffer[kStatusBlockSize];
// The tick count at which the cached block goes stale; 0 forces the next GetStatus to read the
// device.
int64_t sStatusExpiryTickCount = 0;

// Rows sent as they stand whatever the dialect: the first cell that has them.
std::string_view FixedRow(short row) {
    for (short c = 0; c < kCommandColumnCount; ++c)
        if (const std::string_view cell = CommandTblCell(row, c); !cell.empty()) return cell;
    // An empty result is harmless to pass on, since Send writes nothing for it.
    return {};
}

void Send(std::string_view bytes) {
    if (!bytes.empty()) QVException(PlotDataOut(static_cast<int64_t>(bytes.size()), bytes.data(), 0));
}

// One query on an open plot port; the reply in a zeroed buffer. A failed read
// raises readError (the transport's code when readError is 0).
void Ask(std::string_view query, char* reply, bool printCut, int32_t readError) {
    // Both buffers are emptied first so that bytes left from an earlier exchange are not taken for
    // the answer to this query.
    WriteBufferClear();
    ReadBuffClear();
    if (printCut) Send(FixedRow(kCommandPrintCutStart));
    Send(query);
    if (printCut) Send(FixedRow(kCommandPrintCutEnd));
    // Zeroing lets callers test reply[0] for an empty answer. The buffer handed in must hold
    // kReplySize bytes, as its length is not passed.
    std::memset(reply, 0, kReplySize);
    const int32_t code = ReadBuff(reply, kReplySize);
    if (code != 0) QVException(readError != 0 ? readError : code);
}

// Opens the plot port around body; the port is closed on every way out.
template <class Body>
int32_t WithPlotPort(Body&& body) {
    // Set only once PortOpen has succeeded, so a refused open is not followed by a close. A raise
    // inside body comes back as the guard's code, which is why the close below still runs.
    bool open = false;
    const int32_t code = QVGuard([&] {
        QVException(PortOpen());
        open = true;
        body();
    });
    if (open) PortClose();
    return code;
}

bool LanFlatbed() {
    const int32_t type = GetCutConditionType();
    return (type == kKTWPType || type == kKTWCutType) && IsGlobalValueLANPortType();
}

// The cast through unsigned char matters: with a signed char, a byte of 0xFF would come out as a
// huge number instead of 255.
unsigned Byte(const char* block, int i) { return static_cast<unsigned char>(block[i]); }
// Two bytes, high byte first: 0x01 0x2C gives 300.
unsigned Word(const char* block, int i) { return Byte(block, i) << 8 | Byte(block, i + 1); }

void StoreStatus(const char* block) {
    std::lock_guard lock(sStatusMutex);
    std::memcpy(sStatusBuffer, block, kStatusBlockSize);
    // The copy and its expiry change under one lock, so a reader cannot pair an old block with a
    // new expiry. The block is served for the next 60 ticks.
    sStatusExpiryTickCount = TickCount() + 60;
}

// Device steps times the step size give millimetres, then points. With a step of 0.025, a reply of
// 400 is 10 mm.
double ToPoints(double units) { return units * GetStepSize() * kPointsPerMillimetre; }

}  // namespace

// A flatbed on the LAN passes without being asked. Otherwise two queries must succeed: the first
// reply has to match the first six characters of the identification, the second only has to be
// non-empty.
int32_t CheckTavoroPlotter() {
    const int32_t type = GetCutConditionType();
    if ((type == kKTWPType || type == kKTWCutType) && IsGlobalValueLANPortType()) return 0;
    return WithPlotPort([] {
        char reply[kReplySize];
        Ask(FixedRow(48), reply, IsModelPrintCut(), kQVReadTimeOverErr);
        if (std::strncmp(reply, kTavoroIdentification, 6) != 0) QVException(kQVNotTavoroPlotterErr);
        Ask(FixedRow(49), reply, IsModelPrintCut(), kQVNotTavoroPlotterErr);
        if (reply[0] == '\0') QVException(kQVNotTavoroPlotterErr);
    });
}

// Results are in points, and the origin stays 0,0 unless a branch sets it. Each device family
// answers differently: one has its own routine, the LAN flatbed uses the status block, and the
// rest are asked over the plot port in device steps.
int32_t ReadSheetSizeProc(double* originX, double* originY, double* maxX, double* maxY) {
    *originX = *originY = *maxX = *maxY = 0;
    const bool markMode = IsGlobalValueTombo();
    if (IsGlobalValueGravoHPGL()) return ReadPlateSizeForGravo(maxX, maxY);
    if (LanFlatbed()) {
        // The block holds whole millimetres. Without mark mode, a width word of 600 on the first
        // flatbed type yields an origin of 5 mm and a maximum of 595 mm.
        return QVGuard([&] {
            char block[kStatusBlockSize] = {};
            QVException(GetStatus(block, kStatusBlockSize, false));
            *maxX = Word(block, 58) * kPointsPerMillimetre;
            *maxY = Word(block, 56) * kPointsPerMillimetre;
            if (GetCutConditionType() == kKTWPType && !markMode) {
                *originX = *originY = kMargin;
                *maxX -= kMargin;
                *maxY -= kMargin;
            }
            // Swapping after the margin is fine because the margin is the same on both axes.
            if (IsGlobalValueRightBottomOrigin()) {
                std::swap(*originX, *originY);
                std::swap(*maxX, *maxY);
            }
        });
    }
    int32_t code = WithPlotPort([&] {
        char reply[kReplySize];
        Ask(CommandTbl(8), reply, IsModelPrintCut(), kQVReadTimeOverErr);
        if (IsGlobalValueZRL2c() || IsGlobalValueZRL3c()) {
            if (IsModelPrintCut() && std::strncmp(reply, "0,0,0,0", 7) == 0) QVException(kQVMediaUndetectingErr);
            // A reply that starts with two commas has left the origin fields blank, so only the
            // maximum is parsed and the origin keeps its 0,0.
            if (std::strncmp(reply, ",,", 2) == 0) {
                if (sscanf_loc(reply + 2, "%lf,%lf", maxX, maxY) != 2) QVException(kQVReadTimeOverErr);
            } else if (sscanf_loc(reply, "%lf,%lf,%lf,%lf", originX, originY, maxX, maxY) != 4) {
                QVException(kQVReadTimeOverErr);
            }
        } else if (sscanf_loc(reply, "%lf,%lf", maxX, maxY) != 2) {
            QVException(kQVReadTimeOverErr);
        }
    });
    // The parsed values are still raw steps here; conversion must come before the margin, which is
    // in points.
    if (code == 0) {
        *originX = ToPoints(*originX);
        *originY = ToPoints(*originY);
        *maxX = ToPoints(*maxX);
        *maxY = ToPoints(*maxY);
        if (IsGlobalValueRightBottomOrigin()) {
            std::swap(*originX, *originY);
            std::swap(*maxX, *maxY);
        }
        if (IsModelMiling() && !markMode) {
            *originX += kMargin;
            *originY += kMargin;
            *maxX -= kMargin;
            *maxY -= kMargin;
        }
        return 0;
    }
    // The query failed, yet usable values are filled in beside the error code.
    // ReadSheetSizeBeforePlot depends on this for file jobs: it drops the code but keeps the 5 mm
    // origin.
    if (IsModelMiling() && !markMode) {
        *originX = *originY = kMargin;
        *maxX = *maxY = kDefaultPlotterMax;
    }
    if (IsModelPrintCut() && code == kQVReadTimeOverErr) code = kQVPlotOutErr;
    return code;
}

int32_t ReadSheetSizeBeforePlot() {
    double ox = 0, oy = 0, mx = 0, my = 0;
    int32_t code = 0;
    const bool preview = gPlotJob.CutPreview;
    const int32_t type = GetCutConditionType();
    if (preview || ((type == kKTWPType || type == kKTWCutType) && IsGlobalValueSerialPortType())) {
        mx = my = kDefaultPlotterMax;
    } else if (gPlotJob.FileOutput) {
        // A file job asks the plotter when one answers and takes 51 m when none does.
        gPlotJob.FileOutput = false;
        code = ReadSheetSizeProc(&ox, &oy, &mx, &my);
        // Has to be restored whatever the query returned; errors arrive as codes, so this line is
        // reached after a failure too.
        gPlotJob.FileOutput = true;
        if (code != 0) mx = my = kDefaultPlotterMax;
        code = 0;
    } else {
        code = ReadSheetSizeProc(&ox, &oy, &mx, &my);
        // Leaving here keeps the previously stored size and origin untouched.
        if (code != 0) return code;
    }
    sPlotterMaxH = static_cast<float>(mx);
    sPlotterMaxV = static_cast<float>(my);
    SetPlotterOrigin(AIRealPoint{static_cast<AIReal>(ox), static_cast<AIReal>(oy)});
    return code;
}

// Answers from the cache while it is fresh, otherwise reads the status channel and refreshes the
// cache. Only the smaller of length and kStatusBlockSize is copied, so a short buffer gets the
// front of the block. On failure the caller's buffer and the cache stay as they were.
int32_t GetStatus(char* block, int length, bool retry) {
    if (block == nullptr || length < 1) return kQVUnknownErr;
    const size_t n = static_cast<size_t>(std::min(length, kStatusBlockSize));
    {
        // The cache lock is released before the channel lock is taken, so a slow device read does
        // not hold up callers that a fresh block could serve.
        std::lock_guard lock(sStatusMutex);
        if (TickCount() < sStatusExpiryTickCount) {
            std::memcpy(block, sStatusBuffer, n);
            return 0;
        }
    }
    char fresh[kStatusBlockSize] = {};
    int32_t code = 0;
    {
        std::lock_guard channel(StatusChannelLock());
        const int attempts = retry ? 3 : 1;
        for (int i = 0; i < attempts; ++i) {
            if ((code = PortOpenForStatus()) == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (code != 0) return code;
        if (ReadBuffForStatus(fresh, kStatusBlockSize) != 0) code = kQVReadTimeOverErr;
        PortCloseForStatus();
    }
    if (code != 0) return code;
    StoreStatus(fresh);
    std::memcpy(block, fresh, n);
    return 0;
}

void ClearStatusCache() {
    std::lock_guard lock(sStatusMutex);
    sStatusExpiryTickCount = 0;
}

// Width and height are written only after both numbers have parsed, so a failure leaves the
// caller's values alone.
int32_t ReadTomboSizeProc(float* width, float* height) {
    return WithPlotPort([&] {
        char reply[kReplySize];
        Ask(FixedRow(11), reply, false, kQVReadTimeOverErr);
        float w = 0, h = 0;
        if (sscanf_loc(reply, "%f,%f", &w, &h) != 2) QVException(kQVReadTimeOverErr);
        *width = static_cast<float>(ToPoints(w));
        *height = static_cast<float>(ToPoints(h));
        if (IsGlobalValueRightBottomOrigin()) std::swap(*width, *height);
    });
}

// Only ids 64 to 66 depend on the unit kind: id 65 gives 281 in a unit of kind 3 and 25 in others.
// An unknown id gives 0, the same value ReadKTWToolInfo uses for a slot not read.
short ToolID2ToolType(int id, int unitKind) {
    const bool three = unitKind == 3;
    switch (id) {
        case 0: return 10;
        case 16: return 11;
        case 32: return 19;
        case 48: return 13;
        case 64: return three ? 271 : 15;
        case 65: return three ? 281 : 25;
        case 66: return three ? 291 : 35;
        case 67: return 45;
        case 80: return 16;
        case 96: return 14;
        case 97: return 24;
        case 98: return 34;
        case 112: return 17;
        case 113: return 27;
        case 144: return 18;
        default: return 0;
    }
}

int32_t ReadKTWToolInfo(short* slot1, short* slot2, short* slot3, short* slot4, short* unitA, short* unitB) {
    short* slots[4] = {slot1, slot2, slot3, slot4};
    for (short* s : slots) *s = 0;
    if (IsGlobalValueLANPortType()) {
        return QVGuard([&] {
            char block[kStatusBlockSize] = {};
            QVException(GetStatus(block, kStatusBlockSize, true));
            // Tool ids sit in bytes 984 to 987 and unit kinds in bytes 90 to 93, so slot 1 pairs
            // byte 984 with byte 90.
            for (int n = 1; n <= 4; ++n)
                *slots[n - 1] =
                    ToolID2ToolType(static_cast<int>(Byte(block, 983 + n)), static_cast<int>(Byte(block, 89 + n)));
            if (Byte(block, 78) != 0) *unitA = 18;
            *unitB = 19;
        });
    }
    return WithPlotPort([&] {
        char reply[kReplySize];
        Ask(FixedRow(102), reply, false, kQVReadTimeOverErr);
        if (reply[0] == '\0') QVException(kQVReadTimeOverErr);
        short first = 0, v[6] = {};
        // Seven numbers must arrive, and the first is read only to be skipped. "1,15,25,0,0,18,19"
        // gives slots 15, 25, 0, 0 and units 18 and 19.
        if (sscanf_loc(reply, "%hd,%hd,%hd,%hd,%hd,%hd,%hd", &first, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 7)
            QVException(kQVReadTimeOverErr);
        for (int n = 0; n < 4; ++n) *slots[n] = v[n];
        *unitA = v[4];
        *unitB = v[5];
    });
}

// The thickness is sent in tenths of a millimetre: bytes 0x00 0x7B make 123, or 12.3 mm. Two 0xFF
// bytes mean not set, but thicknessMm is written even then (6553.5), so callers must look at isSet
// first.
int32_t ReadWorkThickness(bool* isSet, float* thicknessMm) {
    char block[kStatusBlockSize] = {};
    if (const int32_t code = GetStatus(block, kStatusBlockSize, true); code != 0) return code;
    *isSet = !(Byte(block, 66) == 0xFF && Byte(block, 67) == 0xFF);
    *thicknessMm = static_cast<float>(Word(block, 66)) / 10.0f;
    return 0;
}

int32_t CheckCameraReady(bool* ready) {
    *ready = false;
    char block[kStatusBlockSize] = {};
    if (const int32_t code = GetStatus(block, kStatusBlockSize, true); code != 0) return code;
    *ready = Byte(block, 78) == 1;
    return 0;
}

// Leaves status at 0 when cancelled or when the device cannot be read. It goes past the cache to
// the device, but stores what it reads, so GetStatus callers benefit from it.
void ReadToggleStatus(short* status, std::atomic<bool>& cancel) {
    *status = 0;
    if (cancel.load()) return;
    char block[kStatusBlockSize] = {};
    {
        std::lock_guard channel(StatusChannelLock());
        bool open = false;
        for (int attempt = 0; attempt < 3 && !open; ++attempt) {
            if (attempt > 0 && cancel.load()) return;
            open = PortOpenForStatusLanNoException();
        }
        if (!open) {
            PortCloseForStatus(cancel);
            return;
        }
        // A cancel (the dialog pauses or ends) gives a hanging read up at once.
        const int32_t read = ReadBuffForStatus(block, kStatusBlockSize, cancel);
        PortCloseForStatus(cancel);
        if (read != 0) return;
    }
    StoreStatus(block);
    // The order of the tests sets the priority: byte 79 at zero wins over everything after it.
    // With byte 79 at 1, byte 60 at 2 and byte 64 at 1, byte 61 decides between 6 and 4.
    if (Byte(block, 79) == 0) *status = 1;
    else if (Byte(block, 60) != 2) *status = 2;
    else if (Byte(block, 64) == 0) *status = 3;
    else *status = Byte(block, 61) == 1 ? 6 : 4;
}

// Starts one background read, or returns false while the last is still running. The check and the
// store are separate steps, so calls are expected from a single thread.
bool ToggleStatusWorker::Tick() {
    if (!done_.load()) return false;
    done_.store(false);
    std::thread([this] {
        short status = 0;
        ReadToggleStatus(&status, cancel_);
        // The result is stored before done_ is raised, so whoever sees done_ set finds the new
        // status in place.
        status_.store(status);
        done_.store(true);
    }).detach();
    return true;
}

// The thread is detached and uses this object, so Stop has to finish before the object goes away.
// It waits for done_, then lowers cancel_ again, since a later Tick would otherwise give up at
// once.
void ToggleStatusWorker::Stop() {
    cancel_.store(true);
    while (!done_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cancel_.store(false);
}

int32_t ConnectTrotecLaserProc() {
    return WithPlotPort([] {
        char reply[kReplySize];
        Ask(CommandTbl(83), reply, false, kQVReadTimeOverErr);
        if (reply[0] == '\0') QVException(kQVReadTimeOverErr);
    });
}

// Uses the port as it stands, so the caller must have opened it. A reply that does not start with
// a number reads as 0.
int32_t GetTrotecStatus(int* status) {
    return QVGuard([&] {
        char reply[kReplySize];
        Ask(CommandTbl(83), reply, false, 0);
        *status = std::atoi(reply);
    });
}

// Reopens the port before asking for x and y in two queries, and leaves it open; closing is the
// caller's job, as GetCurrentPositionForTrotec does.
int32_t GetTrotecCurrentPosition(double* x, double* y) {
    return QVGuard([&] {
        PortClose();
        QVException(PortOpen());
        char reply[kReplySize];
        double value = 0;
        Ask(CommandTbl(84), reply, false, kQVReadTimeOverErr);
        if (reply[0] == '\0' || sscanf_loc(reply, "%lf", &value) != 1) QVException(kQVReadTimeOverErr);
        *x = ToPoints(value);
        Ask(CommandTbl(85), reply, false, kQVReadTimeOverErr);
        if (reply[0] == '\0' || sscanf_loc(reply, "%lf", &value) != 1) QVException(kQVReadTimeOverErr);
        *y = ToPoints(value);
    });
}

int32_t GetCurrentPositionForTrotec(double* x, double* y) {
    bool open = false;
    const int32_t code = QVGuard([&] {
        QVException(PortOpen());
        open = true;
        QVException(GetTrotecCurrentPosition(x, y));
    });
    if (open) PortClose();
    return code;
}

// The position is scaled from millimetres only, without the step size that ToPoints applies.
int32_t GetCurrentPositionForGravo(double* x, double* y) {
    *x = *y = 0;
    return WithPlotPort([&] {
        QVException(GetCurrentPosition(x, y));
        *x *= kPointsPerMillimetre;
        *y *= kPointsPerMillimetre;
    });
}

float GetPlotterMaxH() { return sPlotterMaxH > 0 ? sPlotterMaxH : static_cast<float>(kDefaultPlotterMax); }
float GetPlotterMaxV() { return sPlotterMaxV > 0 ? sPlotterMaxV : static_cast<float>(kDefaultPlotterMax); }
