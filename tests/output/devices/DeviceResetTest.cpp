/*
 * Resets simulated controllers by caption and checks, from their request logs, which requests
 * arrived and in what order. The master is handled before the extras, and captions that do not
 * answer come back as the result.
 */
#include <gtest/gtest.h>

#include "output/devices/DeviceReset.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::SimulatedDevices;

namespace {

// Cuts off the sequence number up to the first space, since it depends on what ran before.
std::vector<std::string> Bodies(const SimulatedDevices& devices, int n) {
    std::vector<std::string> bodies;
    for (const auto& r : devices.Requests(n)) bodies.push_back(r.Line.substr(r.Line.find(' ') + 1));
    return bodies;
}

}  // namespace

TEST(DeviceReset, MasterPipesOneThreeFiveExtrasOneTwoThreeThenTheTwoVendorRequests) {
    SimulatedDevices devices;
    devices.AddController(3);
    devices.AddController(9);
    EXPECT_TRUE(ResetControllers("Usb-3", {"USB-9"}).empty());
    const std::vector<std::string> hold = {"V a000927f000001000001", "V a000927f000001000000"};
    std::vector<std::string> master = {"A 1", "A 3", "A 5"};
    master.insert(master.end(), hold.begin(), hold.end());
    std::vector<std::string> extra = {"A 1", "A 2", "A 3"};
    extra.insert(extra.end(), hold.begin(), hold.end());
    EXPECT_EQ(Bodies(devices, 3), master);
    EXPECT_EQ(Bodies(devices, 9), extra);
    // The master's last request must come before the first one of the extra device.
    EXPECT_LT(devices.Requests(3).back().Seq, devices.Requests(9).front().Seq);
}

TEST(DeviceReset, EveryDeviceThatDoesNotAnswerIsReportedAndTheOthersStillReset) {
    SimulatedDevices devices;
    devices.AddController(1);
    EXPECT_EQ(ResetControllers("Usb-0", {"Usb-1", "Usb-5", "bogus"}),
              (std::vector<std::string>{"Usb-0", "Usb-5", "bogus"}));
    EXPECT_EQ(Bodies(devices, 1).size(), 5u);
}

TEST(DeviceReset, EachFailureIsHandedOnBeforeTheNextDeviceIsTouched) {
    SimulatedDevices devices;
    devices.AddController(2);
    devices.AddController(4);
    // Each failed caption with the requests the answering devices had received by then.
    std::vector<std::pair<std::string, size_t>> reports;
    const auto failed = [&](const std::string& caption) {
        reports.emplace_back(caption, devices.Requests(2).size() + devices.Requests(4).size());
    };
    const std::vector<std::string> result = ResetControllers("Usb-0", {"Usb-2", "Usb-7", "Usb-4"}, failed);
    // Usb-0 fails before anything was sent, hence 0. By the time Usb-7 fails, Usb-2 has had its
    // five requests (three pipe aborts, two vendor requests) and Usb-4 none.
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, size_t>>{{"Usb-0", 0}, {"Usb-7", 5}}));
    EXPECT_EQ(result, (std::vector<std::string>{"Usb-0", "Usb-7"}));
    EXPECT_EQ(Bodies(devices, 4).size(), 5u);
}
