/*
 * Turns operations on a named controller into control requests. The name is parsed to a number,
 * the current backend opens that number, and the returned pointer closes the connection on
 * whichever path the operation leaves. The spans in a ControlRequest do not own their bytes, so
 * the buffers behind them must stay alive until Control returns.
 */
#include "output/devices/EzUsbDevice.h"

#include "output/devices/DeviceName.h"

namespace vantoro {

// Null stands for a name that does not parse, a missing backend and a failed open alike.
std::unique_ptr<DeviceConnection> EzUsbDevice::OpenDevice(std::string_view name) {
    const auto number = ParseDeviceName(name);
    if (!number) return nullptr;
    const auto backend = CurrentDeviceBackend();
    return backend ? backend->Open(*number) : nullptr;
}

std::optional<DeviceDescriptor> EzUsbDevice::ReadDeviceDescriptor(std::string_view name) {
    const auto device = OpenDevice(name);
    if (!device) return std::nullopt;
    DeviceDescriptor descriptor{};
    ControlRequest request;
    request.Code = kIoctlGetDeviceDescriptor;
    // Receive views the local array, so a successful request fills `descriptor` in place.
    request.Receive = descriptor;
    if (!device->Control(request)) return std::nullopt;
    return descriptor;
}

bool EzUsbDevice::AbortPipe(std::string_view name, std::uint32_t pipe) {
    const auto device = OpenDevice(name);
    if (!device) return false;
    const PipeBuffer input = PackPipeNumber(pipe);
    ControlRequest request;
    request.Code = kIoctlAbortPipe;
    request.Input = input;
    return device->Control(request);
}

bool EzUsbDevice::ResetDevice(std::string_view name) {
    const auto device = OpenDevice(name);
    if (!device) return false;
    ControlRequest request;
    request.Code = kIoctlVendorRequest;
    const VendorRequestBuffer hold = PackVendorRequest(ResetRequest(true));
    request.Input = hold;
    device->Control(request);
    const VendorRequestBuffer run = PackVendorRequest(ResetRequest(false));
    // The request object is reused with a new input; hold must go before run, or the processor
    // would be left in reset.
    request.Input = run;
    return device->Control(request);
}

bool EzUsbDevice::BulkWrite(const std::uint8_t* data, std::size_t length, std::string_view name,
                            std::uint32_t pipe) {
    // Null with length 0 passes, because an empty span may have a null data pointer.
    if (data == nullptr && length != 0) return false;
    const auto device = OpenDevice(name);
    if (!device) return false;
    const PipeBuffer input = PackPipeNumber(pipe);
    ControlRequest request;
    request.Code = kIoctlBulkWrite;
    request.Input = input;
    request.Send = std::span<const std::uint8_t>(data, length);
    return device->Control(request);
}

}  // namespace vantoro
