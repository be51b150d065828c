#pragma once
// Names of laser controllers: the device file name "ezusb-N" the calls open, and the
// caption "Usb-N" the operator sees.
#include <optional>
#include <string>
#include <string_view>

namespace vantoro {

// Longest device name the device calls accept.
inline constexpr std::size_t kMaxDeviceNameLength = 59;

// The device number a name refers to: "ezusb-" and a decimal number, matched without regard
// to letter case ("EZUSB-3" and "ezUsb-3" name device 3). Nothing for any other name, for
// a name longer than 59 characters, for signs, spaces or leading zeros, or a number that
// does not fit an int.
std::optional<int> ParseDeviceName(std::string_view name);

// "ezusb-" followed by the number.
std::string DeviceFileName(int number);
// "Usb-" followed by the number.
std::string DeviceCaption(int number);
// The device file name of a caption shown to the operator: "ez" followed by the caption
// in lower case ("Usb-4" -> "ezusb-4").
std::string DeviceFileNameOfCaption(std::string_view caption);

}  // namespace vantoro
