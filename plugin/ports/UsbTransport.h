// The USB transport: the plot channel to a plotter on USB, found by vendor and
// product id, named by its own model-name request, flow-controlled by vendor
// control requests and fed over one bulk pipe each way. The lowest seam is
// UsbBackend, a handful of USB operations: libusb-1.0 serves them on a real
// machine, tests put a fake device behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Status codes of the backend: 0 or these (the values of libusb's codes).
enum : int32_t {
    kUsbErrorIo = -1,
    kUsbErrorNoDevice = -4,
    kUsbErrorNotFound = -5,
    kUsbErrorBusy = -6,  // another program holds the device
    kUsbErrorTimeout = -7,
    kUsbErrorPipe = -9,
};

struct UsbDeviceEntry {
    uint64_t key = 0;  // the backend's own reference
    uint16_t vendor = 0, product = 0;
};

struct UsbEndpointInfo {
    uint8_t address = 0;  // bit 7 set: in
    uint8_t type = 0;     // 2: bulk
};

struct UsbInterfaceInfo {
    uint8_t number = 0;
    uint8_t protocol = 0;
    std::vector<UsbEndpointInfo> endpoints;
};

class UsbBackend {
  public:
    virtual ~UsbBackend() = default;
    // Devices present, in the system's order.
    virtual int32_t List(std::vector<UsbDeviceEntry>& devices) = 0;
    virtual int32_t Open(uint64_t key, void** handle) = 0;
    virtual void Close(void* handle) = 0;
    // Sets the configuration of the device's first configuration descriptor.
    virtual int32_t SetConfiguration(void* handle) = 0;
    // The first interface of that configuration (first alternate setting).
    virtual int32_t FirstInterface(void* handle, UsbInterfaceInfo& info) = 0;
    // Claims the interface, taking it from a kernel driver when one holds it.
    virtual int32_t ClaimInterface(void* handle, uint8_t number) = 0;
    virtual void ReleaseInterface(void* handle, uint8_t number) = 0;
    virtual int32_t Control(void* handle, uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                            uint8_t* data, uint16_t length, int* transferred) = 0;
    virtual int32_t Bulk(void* handle, uint8_t endpoint, uint8_t* data, int length, int* transferred) = 0;
};

// The backend in use; null restores the libusb one.
void SetUsbBackend(UsbBackend* backend);
UsbBackend& CurrentUsbBackend();

// The matching table: the maker's vendor id with products 1 and 0x0101, then
// a second vendor with product 1. The vendor ids belong to the deployment.
struct UsbMatchRow {
    uint16_t vendor, product;
};
void SetUsbMatchTable(const std::vector<UsbMatchRow>& rows);
std::vector<UsbMatchRow> GetUsbMatchTable();

bool GetUSBPortNameX(int16_t number, char* name, size_t capacity);
int32_t USBPortOpenX();
void USBPortCloseX();
int32_t USBReadBuffX(char* buffer, long length);
void USBReadBuffClearX();
int32_t USBPortWriteX(long length, const char* data);
// A write gives up with kQVUSBHardwareErr when the plotter reports too little room for this long.
inline constexpr int64_t kUsbWriteWaitLimitTicks = 30 * 60;

// The libusb-1.0 backend.
UsbBackend& LibusbBackend();
