#pragma once
// The program's whole interface to its laser controllers. Every operation opens the
// controller by name, issues its request(s) and closes it again; nothing is kept between
// calls, so a controller that was unplugged and comes back is reached again at the next
// call. Failures return false without any message and are never retried. The operations
// may be called from any thread; they never pump messages. Callers that loop on writes
// sleep briefly (about 1 ms) after a failed write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "output/devices/DeviceBackend.h"
#include "output/devices/EzUsbControl.h"

namespace vantoro {

class EzUsbDevice {
public:
    // Opens the controller named "ezusb-N" (letter case ignored) on the current backend;
    // nothing when the name is not such a name or no controller answers to it.
    static std::unique_ptr<DeviceConnection> OpenDevice(std::string_view name);

    // Opens the controller, issues the descriptor request into an 18-byte buffer, closes it.
    static std::optional<DeviceDescriptor> ReadDeviceDescriptor(std::string_view name);

    // Aborts transfers on the pipe; true when the request succeeded.
    static bool AbortPipe(std::string_view name, std::uint32_t pipe);

    // Sends the 8051 reset request with data 1 (hold in reset) and then with data 0 (run);
    // true when the second request succeeded. The first one's result is not looked at.
    static bool ResetDevice(std::string_view name);

    // Sends `length` bytes from `data` by one bulk write on the pipe; length 0 sends an empty
    // transfer. Returns when the controller has taken the data; false when the request failed
    // or the controller cannot be opened (then nothing is sent).
    static bool BulkWrite(const std::uint8_t* data, std::size_t length, std::string_view name,
                          std::uint32_t pipe);
    static bool BulkWrite(std::span<const std::uint8_t> data, std::string_view name, std::uint32_t pipe) {
        return BulkWrite(data.data(), data.size(), name, pipe);
    }
};

}  // namespace vantoro
