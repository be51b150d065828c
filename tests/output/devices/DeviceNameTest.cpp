/*
 * Checks the two spellings of a controller's name, the file name such as ezusb-5 and the caption
 * Usb-5, and the way back from either to the number. Parsing ignores case but is otherwise strict.
 */
#include <gtest/gtest.h>

#include <string>

#include "output/devices/DeviceName.h"

using namespace vantoro;

TEST(DeviceName, ParsesEzusbAndNumberIgnoringCase) {
    const std::pair<std::string, int> cases[] = {
        {"ezusb-0", 0},   {"ezusb-5", 5},     {"EZUSB-12", 12}, {"ezUsb-4", 4},
        {"EzUsB-127", 127}, {"ezusb-2147483647", 2147483647},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(ParseDeviceName(name), number) << name;
}

TEST(DeviceName, RefusesEverythingElse) {
    // The explicit length 8 keeps the zero byte in the string; without it the text would be a
    // valid name. 2147483648 is one past the 32-bit maximum accepted above.
    const std::string cases[] = {
        "", "ezusb", "ezusb-", "ezusb-x", "ezusb--1", "ezusb-+1", "ezusb- 1", "ezusb-1 ",
        "ezusb-1a", "ezusb-07", "ezusb-00", "usb-1", "Usb-1", "ezusb_1", "xezusb-1",
        "ezusb-1/../2", "../ezusb-1", "ezusb-2147483648", "ezusb-99999999999999999999",
        std::string("ezusb-1\0", 8), "ezusb-" + std::string(53, '1'), "EZUSB-" + std::string(54, '9'),
    };
    for (const std::string& name : cases) EXPECT_FALSE(ParseDeviceName(name).has_value()) << name;
}

TEST(DeviceName, FileNamesAndCaptions) {
    EXPECT_EQ(DeviceFileName(0), "ezusb-0");
    EXPECT_EQ(DeviceFileName(127), "ezusb-127");
    EXPECT_EQ(DeviceCaption(5), "Usb-5");
    EXPECT_EQ(DeviceFileNameOfCaption("Usb-5"), "ezusb-5");
    EXPECT_EQ(ParseDeviceName(DeviceFileNameOfCaption(DeviceCaption(42))), 42);
}
