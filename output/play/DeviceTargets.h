#pragma once
// Where the players send: the master controller and the extra devices, and the controllers
// the last scan found (a show track sends only to one of them).
//
// The interface thread publishes them; each change replaces the whole set by a new immutable
// snapshot, and a worker takes the snapshot current at each send, so a Detect Device or a
// master choice during a play redirects the following writes at once and a worker never sees
// a half-changed list. Whether the extra devices are written to is the MultiDevice flag
// (PlayState.h), read at each send as well.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

struct DeviceTargets {
    // Device file name of the master controller ("ezusb-N"); empty when there is none.
    std::string MasterDeviceName;
    // Captions of the extra devices as the operator chose them ("Usb-N"), in list order.
    std::vector<std::string> SlaveDevices;
    // Their device file names, entry for entry: "ez" followed by the caption in lower case.
    std::vector<std::string> SlaveFileNames;
    // Device file names of the controllers the last scan found ("ezusb-N"), in list order.
    std::vector<std::string> DetectedFileNames;

    // Whether `name` is one of the detected controllers (compared exactly, as listed).
    bool Detected(std::string_view name) const;
};

// The snapshot in force; never null. Safe from any thread.
std::shared_ptr<const DeviceTargets> CurrentDeviceTargets();

// Interface thread: replace the master, or the list of extra devices (captions), keeping the
// other part.
void SetMasterDeviceName(std::string name);
void SetSlaveDevices(std::vector<std::string> captions);
// Interface thread: the device file names a controller scan found.
void SetDetectedDevices(std::vector<std::string> fileNames);

// Interface thread: the current values.
std::string MasterDeviceName();
std::vector<std::string> SlaveDevices();

}  // namespace vantoro
