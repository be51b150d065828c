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

}  // namespace vantoro
