/*
 * Carries out the backend's USB calls with libusb. Listing copies each readable device's place and
 * descriptor into an entry that holds its own reference to the device, so entries outlive the
 * libusb list they came from. Opening an entry yields a handle object that owns the libusb handle
 * and makes the transfers on it. Listing is what creates the shared library context, so it comes
 * before any opening.
 */
#include "output/devices/LibusbCalls.h"

#include <libusb.h>

#include <climits>

namespace vantoro {

namespace {

// One library context for the whole process, made on first use and kept to the end.
libusb_context* Context() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together. A failed initialisation is kept as null and not tried again.
    static libusb_context* const context = [] {
        libusb_context* made = nullptr;
        return libusb_init(&made) == 0 ? made : nullptr;
    }();
    return context;
}

// libusb gives the 16-bit fields in host byte order, so they are split low byte first to restore
// the layout that DescriptorVendorId and DescriptorProductId read. A product identifier 0x1234
// becomes 34 12 in bytes 10 and 11.
DeviceDescriptor PackDescriptor(const libusb_device_descriptor& d) {
    return {d.bLength,
            d.bDescriptorType,
            static_cast<std::uint8_t>(d.bcdUSB & 0xFF),
            static_cast<std::uint8_t>(d.bcdUSB >> 8),
            d.bDeviceClass,
            d.bDeviceSubClass,
            d.bDeviceProtocol,
            d.bMaxPacketSize0,
            static_cast<std::uint8_t>(d.idVendor & 0xFF),
            static_cast<std::uint8_t>(d.idVendor >> 8),
            static_cast<std::uint8_t>(d.idProduct & 0xFF),
            static_cast<std::uint8_t>(d.idProduct >> 8),
            static_cast<std::uint8_t>(d.bcdDevice & 0xFF),
            static_cast<std::uint8_t>(d.bcdDevice >> 8),
            d.iManufacturer,
            d.iProduct,
            d.iSerialNumber,
            d.bNumConfigurations};
}

// Takes over an open handle and closes it on destruction, so the caller must not close it as well.
class LibusbHandle : public UsbHandle {
public:
    LibusbHandle(libusb_device* device, libusb_device_handle* handle) : device_(device), handle_(handle) {}
    ~LibusbHandle() override { libusb_close(handle_); }

    // Nothing is returned when the configuration cannot be read or interface 0 has no setting; an
    // interface without endpoints gives an empty list instead.
    std::optional<std::vector<std::uint8_t>> InterfaceEndpoints() override {
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(device_, &config) != 0 || config == nullptr) {
            return std::nullopt;
        }
        std::optional<std::vector<std::uint8_t>> endpoints;
        if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
            const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
            endpoints.emplace();
            // The order matters: UsbConnection uses the pipe number as an index into this list.
            for (int i = 0; i < alt.bNumEndpoints; ++i) endpoints->push_back(alt.endpoint[i].bEndpointAddress);
        }
        // `alt` points into this configuration, so it is freed after the addresses have been
        // copied out.
        libusb_free_config_descriptor(config);
        return endpoints;
    }

    bool ClaimInterface(int interfaceNumber) override {
        return libusb_claim_interface(handle_, interfaceNumber) == 0;
    }

    void ReleaseInterface(int interfaceNumber) override { libusb_release_interface(handle_, interfaceNumber); }

    int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                        std::uint16_t index, std::uint8_t* data, std::uint16_t length,
                        unsigned timeoutMs) override {
        return libusb_control_transfer(handle_, requestType, request, value, index, data, length, timeoutMs);
    }

    long BulkTransfer(std::uint8_t endpoint, const std::uint8_t* data, std::size_t length,
                      unsigned timeoutMs) override {
        // libusb takes the length as an int; a larger value would be changed by the cast below.
        if (length > static_cast<std::size_t>(INT_MAX)) return LIBUSB_ERROR_INVALID_PARAM;
        int transferred = 0;
        // libusb takes a mutable pointer for both directions; an OUT transfer only reads it.
        const int rc = libusb_bulk_transfer(handle_, endpoint, const_cast<std::uint8_t*>(data),
                                            static_cast<int>(length), &transferred, timeoutMs);
        // A count from 0 up means success and a negative libusb code means failure. Bytes that
        // went out before a failure or timeout are not reported.
        return rc == 0 ? transferred : rc;
    }

private:
    libusb_device* device_;  // libusb_open holds a reference to it until libusb_close
    libusb_device_handle* handle_;
};

class LibusbCalls : public UsbCalls {
public:
    std::vector<UsbDeviceEntry> ListDevices() override {
        std::vector<UsbDeviceEntry> entries;
        libusb_context* context = Context();
        if (context == nullptr) return entries;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        if (count < 0) return entries;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device* device = list[i];
            libusb_device_descriptor descriptor{};
            // A device whose descriptor cannot be read is left out without ending the listing.
            if (libusb_get_device_descriptor(device, &descriptor) != 0) continue;
            UsbDeviceEntry entry;
            entry.Bus = libusb_get_bus_number(device);
            // USB allows at most seven ports in a path, so eight entries are enough. A depth of 0
            // or an error code leaves Ports empty.
            std::uint8_t ports[8] = {};
            const int depth = libusb_get_port_numbers(device, ports, static_cast<int>(sizeof ports));
            if (depth > 0) entry.Ports.assign(ports, ports + depth);
            entry.Descriptor = PackDescriptor(descriptor);
            // The entry takes a reference of its own, dropped when the last copy of this pointer
            // goes away.
            entry.Device = std::shared_ptr<void>(libusb_ref_device(device),
                                                 [](void* d) { libusb_unref_device(static_cast<libusb_device*>(d)); });
            entries.push_back(std::move(entry));
        }
        // The 1 also drops the list's references; devices in `entries` stay valid through their
        // own.
        libusb_free_device_list(list, 1);
        return entries;
    }

    // The entry must stay alive until libusb_open has returned, as that call takes the reference
    // the handle then relies on.
    std::unique_ptr<UsbHandle> Open(const UsbDeviceEntry& entry) override {
        auto* device = static_cast<libusb_device*>(entry.Device.get());
        if (device == nullptr) return nullptr;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(device, &handle) != 0 || handle == nullptr) return nullptr;
        // A kernel driver bound to interface 0 is set aside while the interface is claimed.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        return std::make_unique<LibusbHandle>(device, handle);
    }
};

}  // namespace

std::shared_ptr<UsbCalls> MakeLibusbCalls() { return std::make_shared<LibusbCalls>(); }

}  // namespace vantoro
