/*
 * Resets controllers one after another, the master first, and gathers the captions that failed; a
 * failed reset does not stop the rest.
 */
#include "output/devices/DeviceReset.h"

#include <initializer_list>

#include "output/devices/DeviceName.h"
#include "output/devices/EzUsbDevice.h"

namespace vantoro {

namespace {

bool ResetOne(const std::string& caption, std::initializer_list<uint32_t> pipes) {
    const std::string name = DeviceFileNameOfCaption(caption);
    // A failed abort does not keep the reset from being tried; ResetDevice alone decides the
    // result.
    for (const uint32_t pipe : pipes) EzUsbDevice::AbortPipe(name, pipe);
    return EzUsbDevice::ResetDevice(name);
}

}  // namespace

std::vector<std::string> ResetControllers(const std::string& masterCaption,
                                          const std::vector<std::string>& extraCaptions,
                                          const std::function<void(const std::string& caption)>& failed) {
    std::vector<std::string> failures;
    const auto reset = [&](const std::string& caption, std::initializer_list<uint32_t> pipes) {
        if (ResetOne(caption, pipes)) return;
        failures.push_back(caption);
        // The default `failed` is empty, and calling an empty std::function throws
        // std::bad_function_call.
        if (failed) failed(caption);
    };
    reset(masterCaption, {1, 3, 5});
    for (const std::string& caption : extraCaptions) reset(caption, {1, 2, 3});
    return failures;
}

}  // namespace vantoro
