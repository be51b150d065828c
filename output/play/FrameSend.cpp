#include "output/play/FrameSend.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/devices/EzUsbDevice.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"

namespace vantoro {

namespace {

// The devices whose write failed since this thread's job last began a pass. Each play job runs
// on a worker of its own, so the list belongs to that job. A failed write means the controller
// went away (it may be back already, replugged or power-cycled, having lost the header), so
// the next pass start treats it as a newcomer and sends it the header again.
thread_local std::vector<std::string> tWriteFailedSinceLastPass;
// The devices that failed to take the header at this thread's last pass start: the pass's
// frame does not go to them, so a controller coming back between the header and the frame
// never scans a frame under a header it did not take.
thread_local std::vector<std::string> tHeaderMissedThisPass;
// The play devices that were there at this thread's last pass start. A device that comes
// (plugged in, or chosen) between a pass start and the pass's frame has not had the header
// yet: the frame and what else goes out within the pass skip it, and the next pass start
// sends it the header first. The frame send ends the pass; outside a pass nothing is left out.
thread_local std::optional<std::vector<std::string>> tPresentAtPassStart;
// The speed byte of the header in force for this thread's job, from its last pass start: the
// rate at which a frame that no device took would have been scanned.
thread_local std::optional<std::uint8_t> tSpeedInForce;

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

void NoteFailedWrite(std::string_view deviceName) {
    if (!Contains(tWriteFailedSinceLastPass, deviceName)) tWriteFailedSinceLastPass.emplace_back(deviceName);
}

bool WriteOne(std::string_view deviceName, std::span<const std::uint8_t> data) {
    if (deviceName.empty()) return false;
    const std::uint32_t pipe = OutputSettings.PipeNumber.load();
    const bool written = EzUsbDevice::BulkWrite(data, deviceName, pipe);
    if (!written) NoteFailedWrite(deviceName);
    return written && !data.empty();
}

bool DevicePresent(std::string_view deviceName) {
    return !deviceName.empty() && EzUsbDevice::OpenDevice(deviceName) != nullptr;
}

}  // namespace

ScanHeader CurrentScanHeader() {
    return ScanHeader{OutputSettings.BlankDelay.load(), OutputSettings.ScanSpeed.load()};
}

namespace {

bool SendToPlayDevicesBut(std::span<const std::uint8_t> data, const std::vector<std::string>& leftOut,
                          bool passDevicesOnly = false) {
    const auto targets = CurrentDeviceTargets();
    const auto write = [&](const std::string& name) {
        if (passDevicesOnly && tPresentAtPassStart && !Contains(*tPresentAtPassStart, name)) return false;
        return !Contains(leftOut, name) && WriteOne(name, data);
    };
    bool taken = write(targets->MasterDeviceName);
    if (MultiDevice.load() != 0) {
        for (const std::string& name : targets->SlaveFileNames) taken = write(name) || taken;
    }
    return taken;
}

}  // namespace

bool SendToPlayDevices(std::span<const std::uint8_t> data) { return SendToPlayDevicesBut(data, {}); }

bool SendToPassDevices(std::span<const std::uint8_t> data) {
    return SendToPlayDevicesBut(data, tHeaderMissedThisPass, true);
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

std::chrono::nanoseconds UntakenFrameWait(std::size_t length, std::uint8_t speedByte) {
    return std::max<std::chrono::nanoseconds>(FrameScanDuration(length, speedByte), kIdlePassWait);
}

bool FrameSend(std::span<const std::uint8_t> frame) {
    const bool sent = SendToPlayDevicesBut(frame, tHeaderMissedThisPass, true);
    // The pass ends with its frame.
    tHeaderMissedThisPass.clear();
    tPresentAtPassStart.reset();
    if (sent) return true;
    // No device took the frame: the play goes on as if a controller at the rate in force had.
    const std::uint8_t speed = tSpeedInForce.value_or(OutputSettings.ScanSpeed.load());
    std::this_thread::sleep_for(UntakenFrameWait(frame.size(), speed));
    return false;
}

void PaceIdlePass() { std::this_thread::sleep_for(kIdlePassWait); }

namespace {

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

}  // namespace

PassStartResult BeginPlayPass(ChainJob& job, const ChainSettings& settings, HeaderSettings header, int cycle) {
    std::vector<std::string> present = PresentPlayDevices();
    // A device that was not there at the last pass start (plugged in, chosen as master or as
    // an extra device meanwhile) missed the header the job sent: the header goes out again
    // before the frame, with any ScanSpeed or BlankDelay change made meanwhile.
    // A device whose write failed since the last pass start counts as a newcomer as well: it
    // was unplugged, and may be back without the header.
    const bool newcomer =
        std::ranges::any_of(present, [&](const std::string& name) {
            return (job.DevicesAtLastPass && !Contains(*job.DevicesAtLastPass, name)) ||
                   Contains(tWriteFailedSinceLastPass, name);
        });
    tWriteFailedSinceLastPass.clear();
    tHeaderMissedThisPass.clear();
    const bool none = present.empty();
    tPresentAtPassStart = present;
    job.DevicesAtLastPass = std::move(present);
    // With no device there, the header the job sent may have reached none: the controller
    // that appears gets it before its first frame.
    if (none || newcomer) job.Header.MarkUnsent();
    PassStartResult pass = job.BeginPass(settings, header, cycle);
    tSpeedInForce = job.Header.Copy().ScanSpeed;
    if (none) {
        pass.Header.reset();  // sent nowhere
    } else if (pass.Header) {
        SendToPlayDevices(pass.Header->Bytes());
        tHeaderMissedThisPass = tWriteFailedSinceLastPass;
    }
    return pass;
}

}  // namespace vantoro
