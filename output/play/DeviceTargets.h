#pragma once
// Where the players send: the master controller and the extra devices.
//
// The interface thread publishes them; each change replaces the whole set by a new immutable
// snapshot, and a worker takes the snapshot current at each send, so a Detect Device or a
// master choice during a play redirects the following writes at once and a worker never sees
// a half-changed list. Whether the extra devices are written to is the MultiDevice flag
// (PlayState.h), read at each send as well.
#include <memory>
#include <string>
#include <vector>

namespace vantoro {

struct DeviceTargets {
    // Device file name of the master controller ("ezusb-N"); empty when there is none.
    std::string MasterDeviceName;
    // Captions of the extra devices as the operator chose them ("Usb-N"), in list order.
    std::vector<std::string> SlaveDevices;
    // Their device file names, entry for entry: "ez" followed by the caption in lower case.
    std::vector<std::string> SlaveFileNames;
};

// The snapshot in force; never null. Safe from any thread.
std::shared_ptr<const DeviceTargets> CurrentDeviceTargets();

// Interface thread: replace the master, or the list of extra devices (captions), keeping the
// other part.
void SetMasterDeviceName(std::string name);
void SetSlaveDevices(std::vector<std::string> captions);

// Interface thread: the current values.
std::string MasterDeviceName();
std::vector<std::string> SlaveDevices();

}  // namespace vantoro
