/*
 * Holds the one device backend the process shares, created under a lock by the first caller that
 * needs it.
 */
#include "output/devices/DeviceBackend.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "output/devices/LibusbCalls.h"
#include "output/devices/SimulatedBackend.h"
#include "output/devices/UsbBackend.h"

namespace vantoro {

namespace {

std::mutex gBackendMutex;
std::shared_ptr<DeviceBackend> gBackend;  // guarded by gBackendMutex

}  // namespace

std::shared_ptr<DeviceBackend> MakeDeviceBackendFromEnvironment() {
    const char* folder = std::getenv("VANTORO_DEVICES");
    if (folder != nullptr && *folder != '\0') {
        return std::make_shared<SimulatedDeviceBackend>(folder);
    }
    return std::make_shared<UsbBackend>(MakeLibusbCalls());
}

std::shared_ptr<DeviceBackend> CurrentDeviceBackend() {
    std::lock_guard lock(gBackendMutex);
    if (!gBackend) gBackend = MakeDeviceBackendFromEnvironment();
    // The caller gets its own reference, so a backend replaced meanwhile lives until its last user
    // lets go.
    return gBackend;
}

void SetDeviceBackend(std::shared_ptr<DeviceBackend> backend) {
    std::lock_guard lock(gBackendMutex);
    // After a null backend, the next CurrentDeviceBackend chooses from the environment again.
    gBackend = std::move(backend);
}

}  // namespace vantoro
