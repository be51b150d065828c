#include "output/play/FrameSend.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/devices/EzUsbDevice.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"

namespace vantoro {

namespace {

bool WriteOne(std::string_view deviceName, std::span<const std::uint8_t> data) {
    const std::uint32_t pipe = OutputSettings.PipeNumber.load();
    return EzUsbDevice::BulkWrite(data, deviceName, pipe) && !data.empty();
}

bool DevicePresent(std::string_view deviceName) {
    return !deviceName.empty() && EzUsbDevice::OpenDevice(deviceName) != nullptr;
}

bool PresentOrWait(bool present) {
    if (!present) std::this_thread::sleep_for(kNoDeviceWait);
    return present;
}

}  // namespace

ScanHeader CurrentScanHeader() {
    return ScanHeader{OutputSettings.BlankDelay.load(), OutputSettings.ScanSpeed.load()};
}

bool SendToPlayDevices(std::span<const std::uint8_t> data) {
    const auto targets = CurrentDeviceTargets();
    bool taken = WriteOne(targets->MasterDeviceName, data);
    if (MultiDevice.load() != 0) {
        for (const std::string& name : targets->SlaveFileNames) taken = WriteOne(name, data) || taken;
    }
    return taken;
}

bool SendToDevice(std::string_view deviceName, std::span<const std::uint8_t> data) {
    return WriteOne(deviceName, data);
}

ScanHeader SendScanHeader() {
    const ScanHeader header = CurrentScanHeader();
    const auto bytes = header.Bytes();
    SendToPlayDevices(bytes);
    return header;
}

bool FrameSend(std::span<const std::uint8_t> frame) {
    if (SendToPlayDevices(frame)) return true;
    PaceIdlePass();
    return false;
}

void PaceIdlePass() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The play devices that can be opened now, in send order.
std::vector<std::string> PresentPlayDevices() {
    const auto targets = CurrentDeviceTargets();
    std::vector<std::string> present;
    if (DevicePresent(targets->MasterDeviceName)) present.push_back(targets->MasterDeviceName);
    if (MultiDevice.load() != 0) {
        for (const std::string& name : targets->SlaveFileNames) {
            if (DevicePresent(name)) present.push_back(name);
        }
    }
    return present;
}

bool PlayDevicePresent() {
    const auto targets = CurrentDeviceTargets();
    if (DevicePresent(targets->MasterDeviceName)) return true;
    if (MultiDevice.load() == 0) return false;
    for (const std::string& name : targets->SlaveFileNames) {
        if (DevicePresent(name)) return true;
    }
    return false;
}

bool AwaitPlayDevice() { return PresentOrWait(PlayDevicePresent()); }

bool AwaitDevice(std::string_view deviceName) { return PresentOrWait(DevicePresent(deviceName)); }

std::optional<PassStartResult> BeginPlayPass(ChainJob& job, const ChainSettings& settings, HeaderSettings header,
                                             int cycle) {
    std::vector<std::string> present = PresentPlayDevices();
    // A device that was not there at the last pass start (plugged in, chosen as master or as
    // an extra device meanwhile) missed the header the job sent: the header goes out again
    // before the frame, with any ScanSpeed or BlankDelay change made meanwhile.
    const bool newcomer =
        std::ranges::any_of(present, [&](const std::string& name) {
            return job.DevicesAtLastPass && std::ranges::find(*job.DevicesAtLastPass, name) == job.DevicesAtLastPass->end();
        });
    const bool none = present.empty();
    job.DevicesAtLastPass = std::move(present);
    if (none) {
        job.Header.MarkUnsent();
        std::this_thread::sleep_for(kNoDeviceWait);
        return std::nullopt;
    }
    if (newcomer) job.Header.MarkUnsent();
    PassStartResult pass = job.BeginPass(settings, header, cycle);
    if (pass.Header) SendToPlayDevices(pass.Header->Bytes());
    return pass;
}

}  // namespace vantoro
