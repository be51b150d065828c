/*
 * Probes device numbers through their file names, then turns the numbers found into the lists for
 * the operator.
 */
#include "output/devices/DeviceScan.h"

#include "output/devices/DeviceName.h"
#include "output/devices/EzUsbDevice.h"

namespace vantoro {

std::vector<int> ScanControllers() {
    std::vector<int> found;
    for (int number = 0; number <= kHighestDeviceNumber; ++number) {
        const auto descriptor = EzUsbDevice::ReadDeviceDescriptor(DeviceFileName(number));
        if (descriptor && IsControllerDescriptor(*descriptor)) found.push_back(number);
    }
    return found;
}

ControllerList ListControllers(const std::vector<int>& numbers) {
    ControllerList list;
    for (int number : numbers) {
        // Both lists grow in the same step, so one index names the same controller in each.
        list.FileNames.push_back(DeviceFileName(number));
        list.Captions.push_back(DeviceCaption(number));
    }
    return list;
}

}  // namespace vantoro
