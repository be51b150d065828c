#pragma once
// Real controllers through USB: the devices with the controller's vendor and product
// identifiers, numbered 0, 1, ... in order of bus and then port path, so a controller keeps
// its number while the others stay plugged.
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
#include <string>
#include <vector>

#include "output/devices/DeviceBackend.h"
#include "output/devices/UsbCalls.h"

namespace vantoro {

// Controllers among `devices`, in number order.
std::vector<UsbDeviceEntry> NumberControllers(std::vector<UsbDeviceEntry> devices);

// Milliseconds a bulk write of `length` bytes may take: the time the slowest controller
// needs for its points, plus one second.
unsigned BulkWriteTimeoutMs(std::size_t length);

class UsbBackend : public DeviceBackend {
public:
    explicit UsbBackend(std::shared_ptr<UsbCalls> calls);
    std::unique_ptr<DeviceConnection> Open(int number) override;

    struct Locks;  // one lock per controller, shared with connections

private:
    std::shared_ptr<UsbCalls> calls_;
    std::shared_ptr<Locks> locks_;
};

}  // namespace vantoro
