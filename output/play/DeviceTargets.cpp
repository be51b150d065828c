/*
 * Keeps one process-wide pointer to the current targets behind a mutex. Each setter copies the
 * current snapshot, changes its own part and publishes the copy, so a snapshot already handed out
 * stays unchanged and lives until its last holder drops it. Copying and publishing take the lock
 * separately, so setters must not run at the same time: the later publish would undo the other's
 * change.
 */
#include "output/play/DeviceTargets.h"

#include <algorithm>
#include <mutex>

#include "output/devices/DeviceName.h"

namespace vantoro {

namespace {

struct Published {
    std::mutex mutex;
    std::shared_ptr<const DeviceTargets> targets = std::make_shared<const DeviceTargets>();  // guarded by mutex
};

// Built at first use, which C++ makes thread-safe, so no caller can meet an unconstructed mutex.
Published& Targets() {
    static Published published;
    return published;
}

void Publish(DeviceTargets next) {
    auto snapshot = std::make_shared<const DeviceTargets>(std::move(next));
    Published& published = Targets();
    std::lock_guard lock(published.mutex);
    published.targets = std::move(snapshot);
}

}  // namespace

std::shared_ptr<const DeviceTargets> CurrentDeviceTargets() {
    Published& published = Targets();
    std::lock_guard lock(published.mutex);
    return published.targets;
}

void SetMasterDeviceName(std::string name) {
    DeviceTargets next = *CurrentDeviceTargets();
    next.MasterDeviceName = std::move(name);
    Publish(std::move(next));
}

void SetSlaveDevices(std::vector<std::string> captions) {
    DeviceTargets next = *CurrentDeviceTargets();
    next.SlaveFileNames.clear();
    next.SlaveFileNames.reserve(captions.size());
    // Derived before the captions are moved away below; one name per caption keeps both lists
    // aligned.
    for (const std::string& caption : captions) next.SlaveFileNames.push_back(DeviceFileNameOfCaption(caption));
    next.SlaveDevices = std::move(captions);
    Publish(std::move(next));
}

void SetDetectedDevices(std::vector<std::string> fileNames) {
    DeviceTargets next = *CurrentDeviceTargets();
    next.DetectedFileNames = std::move(fileNames);
    Publish(std::move(next));
}

bool DeviceTargets::Detected(std::string_view name) const {
    return std::find(DetectedFileNames.begin(), DetectedFileNames.end(), name) != DetectedFileNames.end();
}

std::string MasterDeviceName() { return CurrentDeviceTargets()->MasterDeviceName; }

std::vector<std::string> SlaveDevices() { return CurrentDeviceTargets()->SlaveDevices; }

}  // namespace vantoro
