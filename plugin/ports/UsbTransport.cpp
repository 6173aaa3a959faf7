// USB plotters: matching, naming, the open sequence and the flow-controlled
// pipes, over whichever UsbBackend is in use.
#include "ports/UsbTransport.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ErrorCodes.h"
#include "ports/PortTicks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Finds plotters by vendor and product id, asks each for its name and opens the one the settings
// want. Reads and writes then first ask the device how many bytes it holds or can take, and move
// the data over bulk pipes. The one open port lives in usbPort, filled by OpenUSBPort and emptied
// by USBPortCloseX, which also undoes an open that failed halfway. Keys are one higher here than
// in the backend, so that 0 can mean none. The match table has a lock but the port has none, so
// calls on the port must not overlap.
struct UsbPort {
    void* device = nullptr;
    bool interfaceClaimed = false;
    uint8_t interfaceNumber = 0;
    uint8_t pipeIn = 0, pipeOut = 0;
} usbPort;
// Taken from the interface at open. With 1, the open sends one more request and every write
// announces its length first.
uint8_t sIntfProtocol = 0;

// Null selects LibusbBackend. The pointer is not owned, so a backend set here must outlive its
// use.
UsbBackend* sBackend = nullptr;
std::mutex sTableMutex;
// Placeholders of the deployment: the open-hardware vendor id and an unassigned one.
std::vector<UsbMatchRow> sMatchTable = {{0x1209, 0x0001}, {0x1209, 0x0101}, {0xF055, 0x0001}};

constexpr uint8_t kToHostDevice = 0xC0, kToHostInterface = 0xC1, kToDeviceInterface = 0x41;
constexpr int64_t kExclusiveRetryTicks = 300;

// The number-th matching device, counted across the rows of the table.
int32_t GetDeviceReferenceByIndex(int16_t number, uint64_t* key) {
    *key = 0;
    std::vector<UsbDeviceEntry> devices;
    // Lists the devices afresh on each call, so a key is good only until the next call.
    const int32_t code = CurrentUsbBackend().List(devices);
    if (code != 0) return code;
    // Table rows come before device order: with devices B1, A1, A2 and row A ahead of row B, the
    // numbers 1, 2, 3 are A1, A2, B1.
    int16_t count = 1;
    for (const UsbMatchRow& row : GetUsbMatchTable())
        for (const UsbDeviceEntry& d : devices)
            if (d.vendor == row.vendor && d.product == row.product) {
                if (count == number) {
                    *key = d.key + 1;  // 0 stays "none"
                    return 0;
                }
                ++count;
            }
    // Running past the last match is no error: the code is 0 and the key stays 0.
    return 0;
}

int32_t USBDeviceOpenWithWorkaround(uint64_t key, void** handle) {
    const int64_t deadline = TickCount() + kExclusiveRetryTicks;
    for (;;) {
        const int32_t code = CurrentUsbBackend().Open(key, handle);
        // Only a busy device is tried again, for up to 300 ticks (5 s); success and other errors
        // return at once.
        if (code != kUsbErrorBusy || TickCount() >= deadline) return code;
        WaitTicks(1);
    }
}

int32_t ClaimWithWorkaround(void* handle, uint8_t number) {
    const int64_t deadline = TickCount() + kExclusiveRetryTicks;
    for (;;) {
        const int32_t code = CurrentUsbBackend().ClaimInterface(handle, number);
        if (code != kUsbErrorBusy || TickCount() >= deadline) return code;
        WaitTicks(1);
    }
}

int32_t DeviceRequestSync(uint8_t type, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                          uint16_t length) {
    int transferred = 0;
    return CurrentUsbBackend().Control(usbPort.device, type, request, value, index, data, length, &transferred);
}

int32_t RequestCount(uint8_t request, uint32_t* count) {
    // The count arrives low byte first: 00 08 00 00 is 2048. The zeros make it 0 when the request
    // brings nothing.
    uint8_t bytes[4] = {};
    const int32_t code = DeviceRequestSync(kToHostInterface, request, 0, 0, bytes, 4);
    *count = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return code;
}

bool GetUSBDeviceNameX(uint64_t key, std::string& name) {
    void* handle = nullptr;
    if (USBDeviceOpenWithWorkaround(key - 1, &handle) != 0) return false;
    UsbBackend& b = CurrentUsbBackend();
    bool ok = b.SetConfiguration(handle) == 0;
    if (ok) {
        // One byte more than is asked for, so a name of the full 64 bytes still ends in a zero.
        uint8_t bytes[65] = {};
        int transferred = 0;
        ok = b.Control(handle, kToHostDevice, 1, 0, 0, bytes, 64, &transferred) == 0;
        if (ok) name.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), 64));
    }
    // Closed whether or not the name was read, as OpenUSBPort opens the device again with a handle
    // of its own.
    b.Close(handle);
    return ok;
}

int32_t OpenUSBPort(uint64_t key) {
    return QVGuard([&] {
        UsbBackend& b = CurrentUsbBackend();
        QVException(USBDeviceOpenWithWorkaround(key - 1, &usbPort.device));
        QVException(b.SetConfiguration(usbPort.device));
        UsbInterfaceInfo info;
        if (b.FirstInterface(usbPort.device, info) != 0) QVException(kQVUnknownErr);
        sIntfProtocol = info.protocol;
        WaitTicks(5);
        QVException(ClaimWithWorkaround(usbPort.device, info.number));
        // Set only once the claim has succeeded, so that the close releases nothing it does not
        // hold.
        usbPort.interfaceClaimed = true;
        usbPort.interfaceNumber = info.number;
        for (const UsbEndpointInfo& e : info.endpoints) {
            if (e.type != 2) continue;
            // The top bit of an endpoint address gives the direction: 0x81 is a pipe in, 0x02 a
            // pipe out. With several bulk endpoints in one direction the last one is used.
            if (e.address & 0x80) usbPort.pipeIn = e.address;
            else usbPort.pipeOut = e.address;
        }
        if (sIntfProtocol == 1) QVException(DeviceRequestSync(kToDeviceInterface, 10, 2, 0, nullptr, 0));
    });
}

}  // namespace

void SetUsbBackend(UsbBackend* backend) { sBackend = backend; }
UsbBackend& CurrentUsbBackend() { return sBackend != nullptr ? *sBackend : LibusbBackend(); }

void SetUsbMatchTable(const std::vector<UsbMatchRow>& rows) {
    std::lock_guard lock(sTableMutex);
    sMatchTable = rows;
}

std::vector<UsbMatchRow> GetUsbMatchTable() {
    std::lock_guard lock(sTableMutex);
    // Returns a copy, so callers can walk the rows without holding the lock.
    return sMatchTable;
}

bool GetUSBPortNameX(int16_t number, char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) return false;
    name[0] = '\0';
    uint64_t key = 0;
    // Two different ends: the listing failed, or number lies beyond the last match.
    if (GetDeviceReferenceByIndex(number, &key) != 0 || key == 0) return false;
    std::string text;
    if (!GetUSBDeviceNameX(key, text)) return false;
    std::snprintf(name, capacity, "%s", text.c_str());
    return true;
}

int32_t USBPortOpenX() {
    if (g == nullptr) return kQVUnknownErr;
    // A port still open is given up before the search, even if the search then finds nothing.
    USBPortCloseX();
    const std::string wanted(g->USBPort, strnlen(g->USBPort, sizeof g->USBPort));
    // The test on number ends the loop if the counter wraps to negative after 32767.
    for (int16_t number = 1; number > 0; ++number) {
        uint64_t key = 0;
        const int32_t code = GetDeviceReferenceByIndex(number, &key);
        if (code != 0) return code;
        if (key == 0) break;
        std::string name;
        if (!GetUSBDeviceNameX(key, name)) break;  // a silent plotter ends the list
        if (name != wanted) continue;
        const int32_t open = OpenUSBPort(key);
        // The open may have stopped with the device open and the interface unclaimed; the close
        // undoes just what was done.
        if (open != 0) USBPortCloseX();
        return open;
    }
    return kQVPortNotFoundErr;
}

void USBPortCloseX() {
    usbPort.pipeIn = usbPort.pipeOut = 0;
    if (usbPort.device == nullptr) return;
    // The interface has to be released while the handle is still valid, so this comes before
    // Close.
    if (usbPort.interfaceClaimed) CurrentUsbBackend().ReleaseInterface(usbPort.device, usbPort.interfaceNumber);
    usbPort.interfaceClaimed = false;
    CurrentUsbBackend().Close(usbPort.device);
    usbPort.device = nullptr;
}

int32_t USBReadBuffX(char* buffer, long length) {
    if (usbPort.device == nullptr) return kQVPortNotFoundErr;
    if (buffer == nullptr || length < 2) return kQVUnknownErr;
    const int64_t start = TickCount();
    uint32_t count = 0;
    for (;;) {
        const int32_t code = RequestCount(13, &count);
        if (code != 0) return code;
        // The count is tested before the time, so a reply seen on the last look is still taken.
        // The wait is 180 ticks, 3 seconds, with a look every 5 ticks.
        if (count > 0 || TickCount() - start >= 180) break;
        WaitTicks(5);
    }
    if (count == 0) return kQVReadTimeOverErr;
    // One byte is kept for the end of the text, as callers read replies as texts.
    const int want = static_cast<int>(std::min<long>(static_cast<long>(count), length - 1));
    int got = 0;
    const int32_t code =
        CurrentUsbBackend().Bulk(usbPort.device, usbPort.pipeIn, reinterpret_cast<uint8_t*>(buffer), want, &got);
    // got may be less than want, or 0 after an error; the clamp keeps the terminator inside
    // buffer. With 40 bytes waiting and a length of 32, 31 are asked for.
    buffer[std::clamp(got, 0, want)] = '\0';
    return code;
}

void USBReadBuffClearX() {
    if (usbPort.device == nullptr) return;
    uint32_t count = 0;
    // Asks for up to 255 bytes a pass, so 600 waiting bytes take full passes of 255, 255 and 90. A
    // failing request or read ends the loop.
    while (RequestCount(13, &count) == 0 && count > 0) {
        char scratch[256];
        if (USBReadBuffX(scratch, sizeof scratch) != 0) break;
    }
}

int32_t USBPortWriteX(long length, const char* data) {
    if (usbPort.device == nullptr) return kQVUSBHardwareErr;
    const int64_t limit = TickCount() + kUsbWriteWaitLimitTicks;
    for (;;) {
        uint32_t free = 0;
        const int32_t code = RequestCount(9, &free);
        // A device that is gone ends the write at once; other errors are tried again every 5 ticks
        // until the limit.
        if (code == kUsbErrorNoDevice) return kQVUSBHardwareErr;
        if (TickCount() > limit) return kQVUSBHardwareErr;
        if (code != 0) {
            WaitTicks(5);
            continue;
        }
        // Keeps 2048 bytes of the device's buffer spare: 1000 bytes go out once 3048 are free. The
        // signed 64-bit type lets a count below 2048 turn negative instead of wrapping to a huge
        // one.
        if (static_cast<int64_t>(free) - 2048 >= length) break;
        WaitTicks(1);
    }
    // The length travels in two halves, low 16 bits first: 70000 is sent as 4464 and 1.
    if (sIntfProtocol == 1 && DeviceRequestSync(kToDeviceInterface, 11, static_cast<uint16_t>(length & 0xFFFF),
                                                static_cast<uint16_t>((length >> 16) & 0xFFFF), nullptr, 0) != 0)
        return kQVUSBHardwareErr;
    int sent = 0;
    const int32_t code =
        CurrentUsbBackend().Bulk(usbPort.device, usbPort.pipeOut, reinterpret_cast<uint8_t*>(const_cast<char*>(data)),
                                 static_cast<int>(length), &sent);
    // A transfer that reports success but took fewer bytes counts as a failure too.
    if (code != 0 || sent != length) return kQVUSBHardwareErr;
    return 0;
}
