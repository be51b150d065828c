#pragma once
// Finding the laser controllers: every device number 0 to 127 is opened and asked for its
// device descriptor; those showing the controller's vendor and product are kept.
#include <string>
#include <vector>

namespace vantoro {

inline constexpr int kHighestDeviceNumber = 127;

// Device numbers of the controllers found, ascending. Devices that cannot be opened, whose
// descriptor request fails or whose descriptor shows other identifiers are skipped.
std::vector<int> ScanControllers();

// The lists the main window shows for a scan: device file names ("ezusb-N") and captions
// ("Usb-N"), line for line in the same order.
struct ControllerList {
    std::vector<std::string> FileNames;
    std::vector<std::string> Captions;
};
ControllerList ListControllers(const std::vector<int>& numbers);

}  // namespace vantoro
