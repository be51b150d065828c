#pragma once
// The USB calls of the real-controller backend, made through libusb-1.0.
#include <memory>

#include "output/devices/UsbCalls.h"

namespace vantoro {

// The library is initialised at the first listing; when that fails, no device is listed.
std::shared_ptr<UsbCalls> MakeLibusbCalls();

}  // namespace vantoro
