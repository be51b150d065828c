#pragma once
// The few USB library calls the real-controller backend needs, behind an interface so the
// mapping from device requests to USB transfers can be checked without hardware.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "output/devices/EzUsbControl.h"

namespace vantoro {

// One USB device present on the system.
struct UsbDeviceEntry {
    std::uint8_t Bus = 0;
    std::vector<std::uint8_t> Ports;  // port numbers from the root hub down
    DeviceDescriptor Descriptor{};
    std::shared_ptr<void> Device;     // the library's device, kept alive for opening
};

// An opened USB device; destroying it closes the device.
class UsbHandle {
public:
    virtual ~UsbHandle() = default;
    // Endpoint addresses of interface 0 (alternate setting 0) in descriptor order; nothing
    // when the configuration cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> InterfaceEndpoints() = 0;
    virtual bool ClaimInterface(int interfaceNumber) = 0;
    virtual void ReleaseInterface(int interfaceNumber) = 0;
    // A control transfer on endpoint 0; the bytes transferred, or a negative error.
    virtual int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                                std::uint16_t index, std::uint8_t* data, std::uint16_t length,
                                unsigned timeoutMs) = 0;
    // A bulk OUT transfer; the bytes transferred, or a negative error.
    virtual long BulkTransfer(std::uint8_t endpoint, const std::uint8_t* data, std::size_t length,
                              unsigned timeoutMs) = 0;
};

class UsbCalls {
public:
    virtual ~UsbCalls() = default;
    virtual std::vector<UsbDeviceEntry> ListDevices() = 0;
    virtual std::unique_ptr<UsbHandle> Open(const UsbDeviceEntry& device) = 0;
};

}  // namespace vantoro
