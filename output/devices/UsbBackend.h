#pragma once
// Real controllers through USB: the devices with the controller's vendor and product
// identifiers.
//
// - Numbers: a controller is known by its place on the USB (bus and port path), the one
//   thing about it that stays the same between listings. A place takes a number the first
//   time a controller is seen there and keeps it for the life of the backend (the run), also
//   while the controller is unplugged, so a name always reaches the same port: a write to an
//   unplugged controller fails instead of reaching another one, and a controller plugged into
//   the same port again answers to its old number. A new place takes the next number never
//   used before, so numbers may have gaps; places first seen in the same listing are numbered
//   in order of bus and then port path.
//
// - Descriptor request: the device's own 18-byte device descriptor.
// - Vendor request: a control transfer of type 0x40 with the block's request, value, index
//   and data byte(s).
// - Pipe P is the P-th endpoint (from 0) of interface 0; bulk writes send exactly the given
//   bytes on it (an empty write sends a zero-length packet).
// - Abort pipe: this backend runs each transfer to its end while holding the controller, so
//   no transfer of this process is pending on the pipe when the abort runs; the abort checks
//   that the pipe exists and succeeds.
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "output/devices/DeviceBackend.h"
#include "output/devices/UsbCalls.h"

namespace vantoro {

// Controllers among `devices`, in order of bus and then port path.
std::vector<UsbDeviceEntry> ControllersByPlace(std::vector<UsbDeviceEntry> devices);

// Milliseconds a bulk write of `length` bytes may take: the time the slowest controller
// needs for its points, plus one second.
unsigned BulkWriteTimeoutMs(std::size_t length);

class UsbBackend : public DeviceBackend {
public:
    explicit UsbBackend(std::shared_ptr<UsbCalls> calls);
    // Lists the devices, numbers the controllers seen for the first time and opens the one
    // present under `number`.
    std::unique_ptr<DeviceConnection> Open(int number) override;

private:
    // A bus number and the port numbers from the root hub down.
    using Place = std::pair<std::uint8_t, std::vector<std::uint8_t>>;
    struct Slot {
        int Number = 0;
        // Held by a connection for each transfer: transfers on one interface must not
        // overlap between openings of the same controller (claiming it is exclusive).
        std::shared_ptr<std::mutex> Lock;
    };

    std::shared_ptr<UsbCalls> calls_;
    std::mutex mutex_;                // guards places_ and nextNumber_
    std::map<Place, Slot> places_;    // every place a controller has been seen at
    int nextNumber_ = 0;
};

}  // namespace vantoro
