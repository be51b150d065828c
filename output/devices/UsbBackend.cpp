/*
 * Serves controller requests on real USB devices. Opening a number lists the devices, sorts the
 * controllers by place and gives each place not seen before the next number; places are not
 * removed here, so a controller plugged back into the same port is found under its old number. The
 * resulting connection answers the descriptor request from the copy made at listing and sends
 * vendor requests and bulk writes through its handle. Connections to one place opened by the same
 * backend share a mutex that keeps their writes apart.
 */
#include "output/devices/UsbBackend.h"

#include <algorithm>
#include <limits>

namespace vantoro {

namespace {

constexpr int kInterface = 0;
constexpr std::uint8_t kVendorOutRequestType = 0x40;  // vendor, host to device, device recipient
constexpr unsigned kControlTimeoutMs = 1000;

class UsbConnection : public DeviceConnection {
public:
    // Neither pointer may be null, since both are dereferenced unchecked; UsbBackend::Open makes
    // sure of that.
    UsbConnection(std::unique_ptr<UsbHandle> handle, DeviceDescriptor descriptor,
                  std::shared_ptr<std::mutex> deviceLock)
        : handle_(std::move(handle)), descriptor_(descriptor), deviceLock_(std::move(deviceLock)) {}

    bool Control(const ControlRequest& request) override {
        switch (request.Code) {
            case kIoctlGetDeviceDescriptor: return Descriptor(request);
            case kIoctlVendorRequest: return Vendor(request);
            case kIoctlAbortPipe: return Abort(request);
            case kIoctlBulkWrite: return Write(request);
            default: return false;
        }
    }

private:
    bool Descriptor(const ControlRequest& request) {
        // The copy below fills the caller's buffer without further checks, so the size must match
        // exactly.
        if (request.Receive.size() != descriptor_.size()) return false;
        std::copy(descriptor_.begin(), descriptor_.end(), request.Receive.begin());
        return true;
    }

    bool Vendor(const ControlRequest& request) {
        if (request.Input.size() != sizeof(VendorRequestBuffer)) return false;
        const VendorRequestBlock block = UnpackVendorRequest(request.Input.first<10>());
        // The block carries one data byte, sent from host to device.
        if (block.Direction != 0 || block.Length > 1) return false;
        // ControlTransfer takes a mutable pointer and `block` is const, hence the local copy.
        std::uint8_t data = block.Data;
        const int sent = handle_->ControlTransfer(kVendorOutRequestType, block.Request, block.Value,
                                                  block.Index, block.Length ? &data : nullptr,
                                                  block.Length, kControlTimeoutMs);
        // Length 1 needs a result of 1 and length 0 a result of 0; a negative error code matches
        // neither.
        return sent == static_cast<int>(block.Length);
    }

    // The endpoint address of a pipe, or nothing when interface 0 has no such endpoint.
    std::optional<std::uint8_t> Endpoint(const ControlRequest& request) {
        if (request.Input.size() != sizeof(PipeBuffer)) return std::nullopt;
        const std::uint32_t pipe = UnpackPipeNumber(request.Input.first<4>());
        const auto endpoints = handle_->InterfaceEndpoints();
        // Pipes count from 0 in endpoint order: with endpoints {0x02, 0x86}, pipe 1 is 0x86 and
        // pipe 2 does not exist.
        if (!endpoints || pipe >= endpoints->size()) return std::nullopt;
        return (*endpoints)[pipe];
    }

    bool Abort(const ControlRequest& request) {
        if (!Endpoint(request)) return false;
        std::lock_guard lock(*deviceLock_);  // waits for a write in progress to end
        return true;
    }

    bool Write(const ControlRequest& request) {
        const auto endpoint = Endpoint(request);
        if (!endpoint || (*endpoint & 0x80) != 0) return false;  // no pipe, or an IN endpoint
        if (!request.Send.empty() && request.Send.data() == nullptr) return false;
        // Held from claim to release, so another connection sharing the lock cannot release the
        // interface during this transfer.
        std::lock_guard lock(*deviceLock_);
        if (!handle_->ClaimInterface(kInterface)) return false;
        const long sent = handle_->BulkTransfer(*endpoint, request.Send.data(), request.Send.size(),
                                                BulkWriteTimeoutMs(request.Send.size()));
        // Released after a failed transfer too, so that the next write can claim it.
        handle_->ReleaseInterface(kInterface);
        // The sign is tested before the cast, which would turn an error code into a huge count. A
        // partial transfer counts as failure.
        return sent >= 0 && static_cast<std::size_t>(sent) == request.Send.size();
    }

    std::unique_ptr<UsbHandle> handle_;
    DeviceDescriptor descriptor_;
    std::shared_ptr<std::mutex> deviceLock_;
};

}  // namespace

// This order decides the numbers of controllers first seen together. Port paths compare element by
// element: on one bus {1, 2} comes before {2}, and both come before anything on a higher bus.
std::vector<UsbDeviceEntry> ControllersByPlace(std::vector<UsbDeviceEntry> devices) {
    std::erase_if(devices, [](const UsbDeviceEntry& d) { return !IsControllerDescriptor(d.Descriptor); });
    std::stable_sort(devices.begin(), devices.end(), [](const UsbDeviceEntry& a, const UsbDeviceEntry& b) {
        if (a.Bus != b.Bus) return a.Bus < b.Bus;
        return a.Ports < b.Ports;
    });
    return devices;
}

// One second plus the scan time at the slowest rate: 65,536 bytes are 16,384 points, so 1000 +
// 3413 = 4413 ms. The result is never 0, which libusb would take as no time limit.
unsigned BulkWriteTimeoutMs(std::size_t length) {
    constexpr std::uint64_t kSlowestPointsPerSecond = 4800;
    const std::uint64_t ms = 1000 + (length / 4) * 1000 / kSlowestPointsPerSecond;
    return static_cast<unsigned>(std::min<std::uint64_t>(ms, std::numeric_limits<unsigned>::max()));
}

UsbBackend::UsbBackend(std::shared_ptr<UsbCalls> calls) : calls_(std::move(calls)) {}

std::unique_ptr<DeviceConnection> UsbBackend::Open(int number) {
    if (number < 0 || !calls_) return nullptr;
    // Listing runs outside the lock: a listing applied after a newer one only numbers
    // controllers that were present, which is what a first sighting means.
    const auto controllers = ControllersByPlace(calls_->ListDevices());
    const UsbDeviceEntry* found = nullptr;
    std::shared_ptr<std::mutex> deviceLock;
    {
        std::lock_guard lock(mutex_);
        // The loop runs on after a match so that the remaining new places get their numbers in
        // this pass too.
        for (const UsbDeviceEntry& entry : controllers) {
            // A known place keeps its slot, and with it its number and lock.
            auto [it, isNew] = places_.try_emplace(Place{entry.Bus, entry.Ports});
            if (isNew) it->second = Slot{nextNumber_++, std::make_shared<std::mutex>()};
            // Two devices never share a place; should a listing show it anyway, the first keeps it.
            if (it->second.Number == number && found == nullptr) {
                // Points into `controllers`, which therefore has to live until the connection is
                // made.
                found = &entry;
                deviceLock = it->second.Lock;
            }
        }
    }
    if (found == nullptr) return nullptr;
    // The device is opened after mutex_ is released, so a slow open does not hold up other
    // callers.
    auto handle = calls_->Open(*found);
    if (!handle) return nullptr;
    return std::make_unique<UsbConnection>(std::move(handle), found->Descriptor, std::move(deviceLock));
}

}  // namespace vantoro
