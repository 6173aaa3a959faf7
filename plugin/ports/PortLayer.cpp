// Dispatch of the three channels to the transport of the port type.
#include "ports/PortLayer.h"

#include "conditions/ConditionDocuments.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "ports/NetworkTransport.h"
#include "ports/SerialTransport.h"
#include "ports/UsbTransport.h"
#include "core/ConditionTypes.h"

#include <cstring>

namespace {

// Sends each open, read, write and close to the serial, USB or network functions that the port
// type names. The type is read from the settings at every call, so it must not change between an
// open and its close. Opens and closes first ask the registered file-output check and touch no
// port when it says yes; plot reads and writes do not ask it. The status and HQS functions reach a
// transport on the network type alone and otherwise answer by themselves. Listing device names
// keeps its place in one counter that every port type shares.
int16_t sPortNameCounter = 1;
FileOutputCheck sFileOutputCheck = nullptr;

bool ToFile() { return sFileOutputCheck != nullptr && sFileOutputCheck(); }
// Without settings the type counts as serial, and the serial open then refuses with kQVUnknownErr.
int32_t PortType() { return g != nullptr ? g->PortType : 0; }
bool Serial() { return PortType() == 0; }
bool Usb() { return PortType() == 1; }
bool Network() { return PortType() >= 2; }

const char* NetworkAddress() {
    if (g == nullptr) return "";
    return g->IPAddressCheck ? g->IPAddress : g->LANPort;
}

}  // namespace

void SetFileOutputCheck(FileOutputCheck check) { sFileOutputCheck = check; }

int32_t PortOpen() {
    if (ToFile()) return 0;
    if (Usb()) return USBPortOpenX();
    if (!Serial()) {
        const int32_t type = GetCutConditionType();
        const NetworkPorts ports = GetNetworkPorts();
        // The type of the cut condition picks the network port: kKTWPType and kKTWCutType go to
        // plotFlatbed, the rest to plot.
        return LANPortOpenX(NetworkAddress(),
                            (type == kKTWPType || type == kKTWCutType) ? ports.plotFlatbed : ports.plot);
    }
    int32_t code = 0;
    // Up to four attempts, one straight after the other. Two failures and then a success return 0;
    // four failures return the code of the last one.
    for (int attempt = 0; attempt < 4; ++attempt)
        if ((code = SerialPortOpenX()) == 0) break;
    return code;
}

int32_t PortOpenForHqs() {
    if (ToFile()) return 0;
    if (!Network()) return kQVPortNotFoundErr;
    return LANPortOpenForHqsX(NetworkAddress());
}

int32_t PortOpenForStatus() {
    if (ToFile()) return 0;
    if (!Network()) return kQVPortNotFoundErr;
    return LANPortOpenForStatusX(NetworkAddress());
}

bool PortOpenForStatusLanNoException() {
    // Unlike PortOpenForStatus, a port type without a status channel counts as success here.
    if (ToFile() || !Network()) return true;
    return LANPortOpenForStatusNoExceptionX(NetworkAddress());
}

int32_t PortClose() {
    if (ToFile()) return 0;
    if (Usb()) USBPortCloseX();
    else if (Serial()) SerialPortCloseX();
    else return LANPortCloseX();
    return 0;
}

void PortCloseForHqs() {
    if (!ToFile() && Network()) LANPortCloseForHqsX();
}

void PortCloseForStatus() {
    if (!ToFile() && Network()) LANPortCloseForStatusX();
}

void PortCloseForStatus(const std::atomic<bool>& cancel) {
    if (!ToFile() && Network()) LANPortCloseForStatusX(cancel);
}

int32_t ReadBuff(char* buffer, long length) {
    if (Serial()) return SerialReadBuffX(buffer, length);
    if (Usb()) return USBReadBuffX(buffer, length);
    return LANReadBuffX(buffer, length);
}

// Off the network this returns 0 and leaves buffer as it was, so 0 alone does not prove that a
// reply arrived.
int32_t ReadBuffForHqs(char* buffer, long length) { return Network() ? LANReadBuffForHqsX(buffer, length) : 0; }
int32_t ReadBuffForStatus(char* buffer, long length) { return Network() ? LANReadBuffForStatusX(buffer, length) : 0; }
int32_t ReadBuffForStatus(char* buffer, long length, const std::atomic<bool>& cancel) {
    return Network() ? LANReadBuffForStatusX(buffer, length, cancel) : 0;
}

void ReadBuffClear() {
    if (Serial()) SerialReadBuffClearX();
    else if (Usb()) USBReadBuffClearX();
    else LANReadBuffClearX();
}

int32_t PortWrite(const char* data, int64_t length) {
    if (Usb()) return USBPortWriteX(static_cast<long>(length), data);
    if (!Serial()) return LANPortWriteX(static_cast<long>(length), data);
    // Only the serial line has a separate Trotec path, which waits for the laser to report room
    // before it sends.
    if (IsGlobalValueTrotecHPGL()) return SerialPortWriteTrotecX(static_cast<long>(length), data);
    return SerialPortWriteX(static_cast<long>(length), data);
}

int32_t PortWriteForHqs(const char* data, int64_t length) {
    return Network() ? LANPortWriteForHqsX(static_cast<long>(length), data) : 0;
}

bool GetPortName(long portType, char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) return false;
    bool found = false;
    if (portType == 1) {
        found = GetUSBPortNameX(sPortNameCounter, name, capacity);
    } else if (portType == 0) {
        char path[1024];
        found = GetSerialPortNameX(sPortNameCounter, name, capacity, path, sizeof path);
    } else {
        found = GetLANPortNameX(sPortNameCounter, name, capacity);
    }
    if (found) {
        // With two devices the counter runs 1, 2, 3: the third call finds nothing, returns false
        // and sets it back to 1. A caller that stops early leaves the counter in the middle, and
        // the next listing, even of another port type, goes on from there.
        ++sPortNameCounter;
    } else {
        sPortNameCounter = 1;
    }
    return found;
}

std::mutex& StatusChannelLock() {
    // Created on first use. It is not recursive, so a thread that holds it must not lock it again.
    static std::mutex lock;
    return lock;
}

int32_t SendStart(int16_t) { return 0; }
int32_t SendEnd() { return 0; }
int32_t GetCurrentPosition(double*, double*) { return 0; }
int32_t ReadPlateSizeForGravo(double*, double*) { return 0; }
int32_t CameraCalibration() { return 0; }
