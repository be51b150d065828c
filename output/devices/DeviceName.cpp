/*
 * Converts device numbers to file names and captions and back; parsing accepts only the spelling
 * DeviceFileName writes, letter case aside, so each number has one name.
 */
#include "output/devices/DeviceName.h"

#include <charconv>

namespace vantoro {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int> ParseDeviceName(std::string_view name) {
    constexpr std::string_view prefix = "ezusb-";
    // The bare prefix is refused here too, so the digits below are never empty.
    if (name.size() > kMaxDeviceNameLength || name.size() <= prefix.size()) return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(name[i]) != prefix[i]) return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // A device is named by its number as written by the system; "ezusb-07" names nothing.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // With a 32-bit int, "ezusb-2147483648" passes the digit checks but is refused here as out of
    // range.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

std::string DeviceFileName(int number) { return "ezusb-" + std::to_string(number); }

std::string DeviceCaption(int number) { return "Usb-" + std::to_string(number); }

std::string DeviceFileNameOfCaption(std::string_view caption) {
    // The caption is not checked; a malformed one gives a name ParseDeviceName refuses.
    std::string name = "ez";
    for (char c : caption) name += LowerAscii(c);
    return name;
}

}  // namespace vantoro
