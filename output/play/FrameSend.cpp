#include "output/play/FrameSend.h"

#include <chrono>
#include <thread>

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
    if (!AwaitPlayDevice()) {
        // Whatever header the job sent went nowhere: the controller that appears gets it
        // before its first frame.
        job.Header.MarkUnsent();
        return std::nullopt;
    }
    PassStartResult pass = job.BeginPass(settings, header, cycle);
    if (pass.Header) SendToPlayDevices(pass.Header->Bytes());
    return pass;
}

}  // namespace vantoro
