#include "output/devices/DeviceReset.h"

#include <initializer_list>

#include "output/devices/DeviceName.h"
#include "output/devices/EzUsbDevice.h"

namespace vantoro {

namespace {

bool ResetOne(const std::string& caption, std::initializer_list<uint32_t> pipes) {
    const std::string name = DeviceFileNameOfCaption(caption);
    for (const uint32_t pipe : pipes) EzUsbDevice::AbortPipe(name, pipe);
    return EzUsbDevice::ResetDevice(name);
}

}  // namespace

std::vector<std::string> ResetControllers(const std::string& masterCaption,
                                          const std::vector<std::string>& extraCaptions) {
    std::vector<std::string> failed;
    if (!ResetOne(masterCaption, {1, 3, 5})) failed.push_back(masterCaption);
    for (const std::string& caption : extraCaptions)
        if (!ResetOne(caption, {1, 2, 3})) failed.push_back(caption);
    return failed;
}

}  // namespace vantoro
