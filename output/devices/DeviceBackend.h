#pragma once
// What stands behind the device calls: a backend that opens controllers by number and
// carries out their control requests. Two exist: simulated controllers in a folder (when
// the environment variable VANTORO_DEVICES names one) and real controllers through libusb.
#include <cstdint>
#include <memory>
#include <span>

namespace vantoro {

// One control request as the device calls issue it.
struct ControlRequest {
    std::uint32_t Code = 0;                   // kIoctl... (EzUsbControl.h)
    std::span<const std::uint8_t> Input;      // vendor request block, or the 4-byte pipe buffer
    std::span<const std::uint8_t> Send;       // bulk write: the bytes to send
    std::span<std::uint8_t> Receive;          // descriptor request: the 18-byte buffer
};

// One opening of a controller; closing it is destroying it. Requests run on the calling
// thread, block until the controller has taken the data, and never pump messages.
class DeviceConnection {
public:
    virtual ~DeviceConnection() = default;
    // Carries out the request; false when it failed or is unknown.
    virtual bool Control(const ControlRequest& request) = 0;
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // Opens controller `number`; nothing when there is none. Safe from any thread.
    virtual std::unique_ptr<DeviceConnection> Open(int number) = 0;
};

// The backend of this process: chosen at first use (simulated controllers when
// VANTORO_DEVICES is set and not empty, otherwise libusb) unless one was set before.
std::shared_ptr<DeviceBackend> CurrentDeviceBackend();
// Replaces the backend (start-up and tests); calls already running finish on the old one.
void SetDeviceBackend(std::shared_ptr<DeviceBackend> backend);
// The backend the environment chooses.
std::shared_ptr<DeviceBackend> MakeDeviceBackendFromEnvironment();

}  // namespace vantoro
