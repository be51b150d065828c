#pragma once
// Simulated controllers: a folder whose sub-folders "ezusb-N" are controllers.
//
// - The file "descriptor" (18 bytes) answers the descriptor request; without it, or with
//   another size, the request fails.
// - Removing a controller's folder unplugs it.
// - When the file "requests.log" exists in a controller's folder, every request is appended
//   to it as one line, in call order, with a sequence number shared by the whole process:
//     "seq W pipe hexbytes"  bulk write (an empty write ends the line after "pipe ")
//     "seq V hexbytes"       vendor request (the 10-byte request block)
//     "seq A pipe"           abort pipe
//     "seq D"                descriptor request
//   Bytes are written as two lower-case hex digits each, without separators.
// - A bulk write takes as long as the controller needs to scan its points: n point packets
//   take n / rate seconds, rate = (250 - last speed byte) x 240 points per second and at
//   least 4,800. The speed byte is byte 1 of the last 2-byte write (a scan header) to the
//   controller; before any, it is 0. A controller plugged in again keeps its speed byte.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "output/devices/DeviceBackend.h"

namespace vantoro {

// Points per second a simulated controller scans at the given speed byte.
std::uint32_t SimulatedPointRate(std::uint8_t speedByte);
// How long a simulated controller takes for a bulk write of `length` bytes (length / 4
// point packets) at the given speed byte.
std::chrono::nanoseconds SimulatedWriteDuration(std::size_t length, std::uint8_t speedByte);

class SimulatedDeviceBackend : public DeviceBackend {
public:
    // Waits for the time a write takes; the default sleeps on the calling thread.
    using Pacer = std::function<void(std::chrono::nanoseconds)>;

    explicit SimulatedDeviceBackend(std::string folder, Pacer pacer = {});

    const std::string& Folder() const { return folder_; }
    std::unique_ptr<DeviceConnection> Open(int number) override;

    struct State;  // speed bytes of the controllers and the pacer, shared with connections

private:
    std::string folder_;
    std::shared_ptr<State> state_;
};

}  // namespace vantoro
