// The USB backend on libusb-1.0: one library context for the process, device
// handles for the transport.
#include "ports/UsbTransport.h"

#include <libusb.h>

#include <mutex>

namespace {

// Implements the USB backend with libusb's synchronous calls. List creates the library context
// when needed and keeps a reference to each device it reports; the key it hands out is the place
// in that list, which Open turns into a handle for the other methods. Each successful List
// replaces the whole list, so keys from an earlier one must not be used any more. The mutex covers
// the context's creation and the device list, not the transfers.
constexpr unsigned kTransferTimeoutMs = 5000;

class Libusb final : public UsbBackend {
  public:
    ~Libusb() override {
        if (context_ != nullptr) libusb_exit(context_);
    }

    int32_t List(std::vector<UsbDeviceEntry>& devices) override {
        devices.clear();
        // Init takes the mutex itself and must run before the lock below, as the mutex is not
        // recursive.
        if (const int32_t code = Init(); code != 0) return code;
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(context_, &list);
        if (n < 0) return static_cast<int32_t>(n);
        std::lock_guard lock(mutex_);
        // The fresh list holds its own references, so a device that is in both lists survives the
        // release of the old one.
        for (libusb_device* d : known_) libusb_unref_device(d);
        known_.clear();
        for (ssize_t i = 0; i < n; ++i) {
            libusb_device_descriptor desc{};
            if (libusb_get_device_descriptor(list[i], &desc) != 0) continue;
            known_.push_back(libusb_ref_device(list[i]));
            // The key is the place in known_, not in the libusb list: if the first device has no
            // readable descriptor, the second one gets key 0.
            devices.push_back({known_.size() - 1, desc.idVendor, desc.idProduct});
        }
        // The 1 also drops the list's references; the devices in known_ live on through their own.
        libusb_free_device_list(list, 1);
        return 0;
    }

    int32_t Open(uint64_t key, void** handle) override {
        std::lock_guard lock(mutex_);
        if (key >= known_.size()) return kUsbErrorNoDevice;
        libusb_device_handle* h = nullptr;
        const int code = libusb_open(known_[key], &h);
        if (code != 0) return code;
        // libusb then detaches a kernel driver when the interface is claimed and attaches it again
        // on release. The result is ignored, as not every platform supports this.
        libusb_set_auto_detach_kernel_driver(h, 1);
        *handle = h;
        return 0;
    }

    void Close(void* handle) override { libusb_close(static_cast<libusb_device_handle*>(handle)); }

    int32_t SetConfiguration(void* handle) override {
        auto* h = static_cast<libusb_device_handle*>(handle);
        libusb_config_descriptor* config = nullptr;
        int code = libusb_get_config_descriptor(libusb_get_device(h), 0, &config);
        if (code != 0) return code;
        const int value = config->bConfigurationValue;
        libusb_free_config_descriptor(config);
        // If the active configuration cannot be read, the method goes on and sets the wanted one.
        int current = -1;
        // Setting the active configuration again would fail while a driver holds it.
        if (libusb_get_configuration(h, &current) == 0 && current == value) return 0;
        return libusb_set_configuration(h, value);
    }

    int32_t FirstInterface(void* handle, UsbInterfaceInfo& info) override {
        auto* h = static_cast<libusb_device_handle*>(handle);
        libusb_config_descriptor* config = nullptr;
        const int code = libusb_get_config_descriptor(libusb_get_device(h), 0, &config);
        if (code != 0) return code;
        int32_t result = kUsbErrorNotFound;
        // Looks only at the first alternate setting of the first interface; without one the answer
        // is kUsbErrorNotFound.
        if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
            const libusb_interface_descriptor& d = config->interface[0].altsetting[0];
            info.number = d.bInterfaceNumber;
            info.protocol = d.bInterfaceProtocol;
            info.endpoints.clear();
            // The low two bits of bmAttributes hold the transfer type; 2 is bulk, the type
            // OpenUSBPort looks for. The values are copied, so info stays valid after the
            // descriptor is freed.
            for (int i = 0; i < d.bNumEndpoints; ++i)
                info.endpoints.push_back(
                    {d.endpoint[i].bEndpointAddress, static_cast<uint8_t>(d.endpoint[i].bmAttributes & 0x03)});
            result = 0;
        }
        libusb_free_config_descriptor(config);
        return result;
    }

    int32_t ClaimInterface(void* handle, uint8_t number) override {
        return libusb_claim_interface(static_cast<libusb_device_handle*>(handle), number);
    }

    void ReleaseInterface(void* handle, uint8_t number) override {
        libusb_release_interface(static_cast<libusb_device_handle*>(handle), number);
    }

    int32_t Control(void* handle, uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                    uint16_t length, int* transferred) override {
        const int n = libusb_control_transfer(static_cast<libusb_device_handle*>(handle), requestType, request, value,
                                              index, data, length, kTransferTimeoutMs);
        // libusb returns an error or a byte count in one number; the two are split here so that 0
        // means success, as in the other methods.
        if (n < 0) return n;
        *transferred = n;
        return 0;
    }

    int32_t Bulk(void* handle, uint8_t endpoint, uint8_t* data, int length, int* transferred) override {
        // A transfer that times out may have moved part of the data, so transferred matters even
        // when the code is not 0.
        return libusb_bulk_transfer(static_cast<libusb_device_handle*>(handle), endpoint, data, length, transferred,
                                    kTransferTimeoutMs);
    }

  private:
    int32_t Init() {
        std::lock_guard lock(mutex_);
        if (context_ != nullptr) return 0;
        return libusb_init(&context_);
    }

    std::mutex mutex_;
    libusb_context* context_ = nullptr;
    std::vector<libusb_device*> known_;
};

}  // namespace

UsbBackend& LibusbBackend() {
    // Built on the first call, so a process that sets another backend beforehand need not start
    // libusb.
    static Libusb backend;
    return backend;
}
