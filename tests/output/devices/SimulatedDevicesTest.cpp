/*
 * Exercises the simulated device backend through the same EzUsbDevice calls and scan functions
 * that serve real controllers. The SimulatedDevices fixture gives each device a folder; requests
 * sent to it end up in a log, which the tests read back and compare. A pacer passed to the fixture
 * takes the place of real waiting, so timing can be checked as plain numbers. The fixture has to
 * exist before the first device call of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "output/devices/DeviceName.h"
#include "output/devices/DeviceScan.h"
#include "output/devices/EzUsbDevice.h"
#include "output/devices/Packets.h"
#include "output/devices/SimulatedBackend.h"
#include "support/SimulatedDevices.h"
#include "support/SpecialFiles.h"

using namespace vantoro;
using vantoro::test::LoggedRequest;
using vantoro::test::MakeDescriptor;
using vantoro::test::SimulatedDevices;

namespace {

// The log lines without their sequence numbers.
std::vector<std::string> Bodies(const std::vector<LoggedRequest>& requests) {
    std::vector<std::string> bodies;
    for (const LoggedRequest& r : requests) bodies.push_back(r.Line.substr(r.Line.find(' ') + 1));
    return bodies;
}

// Sequence numbers are shared by the devices of a fixture, so comparing them shows the order of
// calls across separate logs.
std::vector<std::uint64_t> Seqs(const std::vector<LoggedRequest>& requests) {
    std::vector<std::uint64_t> seqs;
    for (const LoggedRequest& r : requests) seqs.push_back(r.Seq);
    return seqs;
}

// Records the durations a simulated controller would take instead of sleeping.
struct RecordedPacing {
    // Guards the list, because a pacer is called on whichever thread does the write.
    std::mutex mutex;
    std::vector<std::chrono::nanoseconds> durations;
    // The returned function keeps a pointer to this object, so the recorder must outlive the
    // devices that use it. Declaring it first, as the pacing test does, ensures that.
    SimulatedDeviceBackend::Pacer Pacer() {
        return [this](std::chrono::nanoseconds d) {
            std::lock_guard lock(mutex);
            durations.push_back(d);
        };
    }
};

}  // namespace

TEST(SimulatedDevices, EveryCallLogsItsBuffersByteForByte) {
    SimulatedDevices devices;
    devices.AddController(3);

    const std::vector<std::uint8_t> frame = {
        0x0F, 0x00, 0x10, 0x20,  // white point
        0x00, 0x03, 0xFF, 0x00,  // blanked anchor, unlit
    };
    EXPECT_TRUE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-3", 0));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(ScanHeader{5, 130}.Bytes(), "ezusb-3", 0));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(frame, "ezusb-3", 2));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(nullptr, 0, "ezusb-3", 300));  // empty write: empty data buffer
    // The pipe number is logged in decimal: 0x01020304 appears as 16909060, which also shows that
    // its bytes are not swapped on the way.
    EXPECT_TRUE(EzUsbDevice::AbortPipe("ezusb-3", 0x01020304));
    EXPECT_TRUE(EzUsbDevice::ResetDevice("ezusb-3"));
    EXPECT_EQ(EzUsbDevice::ReadDeviceDescriptor("ezusb-3"), MakeDescriptor());

    const auto requests = devices.Requests(3);
    EXPECT_EQ(Bodies(requests), (std::vector<std::string>{
                                    "W 0 00",
                                    "W 0 0582",
                                    "W 2 0f0010200003ff00",
                                    "W 300 ",
                                    "A 16909060",
                                    // Reset: request 0xA0, padding, value 0x7F92, index 0, length 1,
                                    // direction 0, data 1 then 0.
                                    "V a000927f000001000001",
                                    "V a000927f000001000000",
                                    "D",
                                }));
    const auto seqs = Seqs(requests);
    EXPECT_TRUE(std::is_sorted(seqs.begin(), seqs.end()));
    // A set drops duplicates, so equal sizes mean that no number was given out twice; the sort
    // check alone would let equal neighbours pass.
    EXPECT_EQ(std::set<std::uint64_t>(seqs.begin(), seqs.end()).size(), seqs.size());
}

TEST(SimulatedDevices, NamesAreMatchedIgnoringCaseAndBadNamesOpenNothing) {
    SimulatedDevices devices;
    devices.AddController(4);
    devices.AddController(7);
    // Controllers 7 and 1 exist so that a bad name which was trimmed or cut short would reach a
    // real folder and leave a line in its log.
    devices.AddController(1);

    const std::string names[] = {"ezusb-4", "EZUSB-4", "ezUsb-4", DeviceFileNameOfCaption("Usb-4")};
    for (const std::string& name : names) {
        EXPECT_TRUE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), name, 0)) << name;
    }
    EXPECT_EQ(devices.Writes(4).size(), 4u);

    const std::string bad[] = {"ezusb-07", "ezusb- 7", "ezusb-7 ", "usb-7", "ezusb-1/../7", "../ezusb-7",
                               "ezusb-" + std::string(54, '0') + "7", "", "ezusb-"};
    for (const std::string& name : bad) {
        EXPECT_FALSE(EzUsbDevice::OpenDevice(name)) << name;
        EXPECT_FALSE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), name, 0)) << name;
        EXPECT_FALSE(EzUsbDevice::AbortPipe(name, 0)) << name;
        EXPECT_FALSE(EzUsbDevice::ResetDevice(name)) << name;
        EXPECT_FALSE(EzUsbDevice::ReadDeviceDescriptor(name)) << name;
    }
    // The refusals alone do not show that nothing was touched; the empty logs do.
    EXPECT_TRUE(devices.LogLines(7).empty());
    EXPECT_TRUE(devices.LogLines(1).empty());
}

TEST(SimulatedDevices, MissingOrUnpluggedDevicesFailSilentlyAndComeBack) {
    SimulatedDevices devices;
    // Nothing at all behind the name.
    EXPECT_FALSE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-9", 0));
    EXPECT_FALSE(EzUsbDevice::ResetDevice("ezusb-9"));
    EXPECT_FALSE(EzUsbDevice::AbortPipe("ezusb-9", 0));
    // A failed request must not create the folder as a side effect, or the missing device would
    // seem to be plugged in afterwards.
    EXPECT_FALSE(std::filesystem::exists(devices.DeviceFolder(9)));

    devices.AddController(9);
    auto connection = EzUsbDevice::OpenDevice("ezusb-9");
    ASSERT_TRUE(connection);
    // The connection stays open across the removal, so the next request tests an existing handle
    // and not a failed open.
    devices.Remove(9);
    // Unplugged after it was opened: its requests fail.
    const PipeBuffer pipe = PackPipeNumber(0);
    ControlRequest abort;
    abort.Code = kIoctlAbortPipe;
    abort.Input = pipe;
    EXPECT_FALSE(connection->Control(abort));
    // Drops the old connection so that the following writes go through a fresh open.
    connection.reset();
    EXPECT_FALSE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-9", 0));

    // Plugged in again, the next write reaches it.
    devices.AddController(9);
    EXPECT_TRUE(EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-9", 0));
    EXPECT_EQ(devices.Writes(9), (std::vector<std::vector<std::uint8_t>>{{0}}));
}

TEST(SimulatedDevices, DescriptorFileAnswersTheRequest) {
    SimulatedDevices devices;
    const DeviceDescriptor foreign = MakeDescriptor(0x04B4, 0x8613);
    devices.AddDevice(1, foreign);
    devices.AddDevice(2, std::nullopt);  // no descriptor file
    devices.AddController(3);
    // Truncates the valid descriptor and leaves five bytes, too few for a descriptor.
    std::ofstream(devices.DeviceFolder(3) + "/descriptor", std::ios::binary | std::ios::trunc) << "short";
    devices.AddController(4);
    // Appends one byte to a valid descriptor: a file that is too long is refused just like one
    // that is too short.
    std::ofstream(devices.DeviceFolder(4) + "/descriptor", std::ios::binary | std::ios::app) << "x";
    // A FIFO (no writer) or a device in the descriptor's place answers nothing, at once.
    devices.AddDevice(5, std::nullopt);
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_TRUE(vantoro::test::MakeSpecialFile(vantoro::test::SpecialFile::Fifo, devices.DeviceFolder(5) + "/descriptor"));
    devices.AddDevice(6, std::nullopt);
    ASSERT_TRUE(
        vantoro::test::MakeSpecialFile(vantoro::test::SpecialFile::CharDevice, devices.DeviceFolder(6) + "/descriptor"));

    EXPECT_EQ(EzUsbDevice::ReadDeviceDescriptor("ezusb-1"), foreign);
    for (int n : {2, 3, 4, 5, 6}) {
        EXPECT_FALSE(EzUsbDevice::ReadDeviceDescriptor(DeviceFileName(n))) << n;
        // The failed request is still a request the controller saw.
        EXPECT_EQ(Bodies(devices.Requests(n)), std::vector<std::string>{"D"}) << n;
    }
}

TEST(SimulatedDevices, WithoutLogFileNothingIsLoggedOrCreated) {
    SimulatedDevices devices;
    // Logging depends on the log file being there already; the backend must not create it on the
    // first request.
    devices.AddController(2, /*logRequests=*/false);
    EXPECT_TRUE(EzUsbDevice::BulkWrite(ScanHeader{1, 2}.Bytes(), "ezusb-2", 0));
    EXPECT_TRUE(EzUsbDevice::ResetDevice("ezusb-2"));
    EXPECT_FALSE(std::filesystem::exists(devices.LogPath(2)));
}

// The calls alternate between two controllers, so the numbers have to interleave as well. A
// counter kept per device would give both logs the same numbers and fail the first comparison.
TEST(SimulatedDevices, SequenceNumbersFollowCallOrderAcrossDevices) {
    SimulatedDevices devices;
    devices.AddController(0);
    devices.AddController(1);
    EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-0", 0);
    EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-1", 0);
    EzUsbDevice::AbortPipe("ezusb-0", 1);
    EzUsbDevice::AbortPipe("ezusb-1", 1);

    const auto a = devices.Requests(0);
    const auto b = devices.Requests(1);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_LT(a[0].Seq, b[0].Seq);
    EXPECT_LT(b[0].Seq, a[1].Seq);
    EXPECT_LT(a[1].Seq, b[1].Seq);
}

TEST(SimulatedDevices, ConcurrentWritersKeepWholeLinesAndUniqueNumbers) {
    // The pacer does nothing, so the 900 writes take no simulated time and the threads meet in the
    // log as closely as possible.
    SimulatedDevices devices([](std::chrono::nanoseconds) {});
    devices.AddController(0);
    devices.AddController(1);
    constexpr int kThreads = 6;
    constexpr int kWrites = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread writes its own recognisable frame, long enough to need several
            // write() calls' worth of room if lines were not appended whole.
            std::vector<std::uint8_t> frame(400, static_cast<std::uint8_t>(t));
            for (int i = 0; i < kWrites; ++i) {
                // The first byte carries the write's number, which fits because 149 is below 256.
                // The other 399 bytes keep the thread number, so a line mixed from two threads
                // would show.
                frame[0] = static_cast<std::uint8_t>(i);
                // Even threads write to device 0 and odd ones to device 1, so three threads
                // compete for each log. The pipe number names the writing thread.
                EzUsbDevice::BulkWrite(frame, DeviceFileName(t % 2), static_cast<std::uint32_t>(t));
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<std::uint64_t> all;
    std::size_t lines = 0;
    for (int device : {0, 1}) {
        const auto requests = devices.Requests(device);  // throws on a torn line
        lines += requests.size();
        const auto seqs = Seqs(requests);
        EXPECT_TRUE(std::is_sorted(seqs.begin(), seqs.end())) << device;
        all.insert(seqs.begin(), seqs.end());
        // Holds the next write number expected from each thread; threads of the other device stay
        // at 0.
        std::vector<int> next(kThreads, 0);
        for (const LoggedRequest& r : requests) {
            ASSERT_EQ(r.Kind, 'W');
            // The pipe number is used as an index into next below, so a value out of range has to
            // end the test here.
            ASSERT_LT(r.Pipe, static_cast<std::uint32_t>(kThreads));
            EXPECT_EQ(static_cast<int>(r.Pipe) % 2, device);
            ASSERT_EQ(r.Bytes.size(), 400u);
            // Each thread's writes arrive complete and in its own order.
            EXPECT_EQ(r.Bytes[0], next[r.Pipe]++);
            EXPECT_TRUE(std::all_of(r.Bytes.begin() + 1, r.Bytes.end(),
                                    [&](std::uint8_t b) { return b == r.Pipe; }));
        }
        // Only the threads with the device's own parity wrote to it. Reaching 150 shows that no
        // write got lost at the end, which the running comparison cannot tell.
        for (int t = device; t < kThreads; t += 2) EXPECT_EQ(next[t], kWrites) << t;
    }
    // Numbers from both devices went into one set, so a number used twice, even in different logs,
    // makes the set smaller than the line count.
    EXPECT_EQ(all.size(), lines);
}

TEST(SimulatedDevices, PointRateFollowsTheSpeedByte) {
    // The rate is 60000 minus 240 for each step of speed, with a floor of 4800. Speed 130 gives
    // 60000 - 31200 = 28800; speed 230 reaches the floor exactly, and higher values stay there.
    const std::pair<int, std::uint32_t> cases[] = {
        {0, 60000}, {1, 59760}, {130, 28800}, {229, 5040}, {230, 4800}, {231, 4800}, {250, 4800}, {255, 4800},
    };
    for (const auto& [speed, rate] : cases) {
        EXPECT_EQ(SimulatedPointRate(static_cast<std::uint8_t>(speed)), rate) << speed;
        // rate points, i.e. 4 x rate bytes, take exactly one second.
        EXPECT_EQ(SimulatedWriteDuration(4 * std::size_t{rate}, static_cast<std::uint8_t>(speed)),
                  std::chrono::seconds(1))
            << speed;
    }
    EXPECT_EQ(SimulatedWriteDuration(0, 0), std::chrono::nanoseconds(0));
    // Bytes that do not fill a whole point take no time: 3 bytes count as no point, and 7 bytes as
    // one.
    EXPECT_EQ(SimulatedWriteDuration(3, 0), std::chrono::nanoseconds(0));
    EXPECT_EQ(SimulatedWriteDuration(7, 230), SimulatedWriteDuration(4, 230));
}

// The second byte of a scan header is the speed, and it is remembered per controller. Each write
// is timed with the speed in force when it is made, so the order of the calls below matters.
TEST(SimulatedDevices, WritesArePacedByTheLastScanHeaderOfTheirController) {
    RecordedPacing pacing;
    SimulatedDevices devices(pacing.Pacer());
    devices.AddController(0);
    devices.AddController(1);
    const std::vector<std::uint8_t> frame(4 * 4800, 0);  // 4,800 points

    EzUsbDevice::BulkWrite(frame, "ezusb-0", 0);                        // no header yet: speed 0
    EzUsbDevice::BulkWrite(ScanHeader{9, 130}.Bytes(), "ezusb-0", 0);   // takes no time
    EzUsbDevice::BulkWrite(frame, "ezusb-0", 0);                        // 28,800 points/s
    EzUsbDevice::BulkWrite(frame, "ezusb-1", 0);                        // other controller: still 0
    EzUsbDevice::BulkWrite(ScanHeader{9, 240}.Bytes(), "ezusb-0", 0);
    EzUsbDevice::BulkWrite(frame, "ezusb-0", 0);                        // floor of 4,800 points/s
    EzUsbDevice::BulkWrite(nullptr, 0, "ezusb-0", 0);                   // empty: no time
    EzUsbDevice::BulkWrite(InitPacket::Bytes(), "ezusb-0", 0);          // not a header, no points

    using std::chrono::milliseconds;
    using std::chrono::nanoseconds;
    // 4800 points take 80 ms at 60000 a second and 166,666,666 ns at 28800, with the fraction cut
    // off. At speed 240 the formula would give 2400, so the floor of 4800 applies and the frame
    // takes one second. The headers, the empty write and the init packet leave no entry, so the
    // pacer is not called for them.
    const std::vector<nanoseconds> expected = {milliseconds(80), nanoseconds(166'666'666),
                                               milliseconds(80), milliseconds(1000)};
    EXPECT_EQ(pacing.durations, expected);
}

TEST(SimulatedDevices, FixtureUsesTheEnvironmentFolder) {
    SimulatedDevices devices;
    const char* env = std::getenv("VANTORO_DEVICES");
    // Stops the test if the variable is unset, because building a std::string from a null pointer
    // is undefined.
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(std::string(env), devices.Folder());
    // The backend the environment chooses sees the same controllers.
    devices.AddController(6);
    // Replaces the current backend with one built from the environment, so finding controller 6
    // proves that the variable alone leads to the same folder.
    SetDeviceBackend(MakeDeviceBackendFromEnvironment());
    EXPECT_EQ(ScanControllers(), std::vector<int>{6});
}

// The devices are added out of order and mixed with entries that each break one condition, so a
// scan that skipped a check would return an extra number.
TEST(ControllerScan, ListsControllersInAscendingOrderOnly) {
    SimulatedDevices devices;
    devices.AddController(5);
    devices.AddController(2);
    devices.AddController(127);
    devices.AddDevice(3, MakeDescriptor(0x9999, 0x6667));  // foreign product
    devices.AddDevice(4, MakeDescriptor(0x6666, 0x9999));  // identifiers swapped
    devices.AddDevice(6, std::nullopt);                    // descriptor request fails
    devices.AddController(128);                            // beyond the device numbers scanned
    std::filesystem::create_directories(devices.Folder() + "/ezusb-08");  // not a device name
    std::filesystem::create_directories(devices.Folder() + "/other");
    std::ofstream(devices.Folder() + "/ezusb-9").put('x');  // a file, not a controller

    EXPECT_EQ(ScanControllers(), (std::vector<int>{2, 5, 127}));
    // Each device present was asked once for its descriptor, and nothing else.
    for (int n : {2, 3, 4, 5, 6, 127}) EXPECT_EQ(Bodies(devices.Requests(n)), std::vector<std::string>{"D"}) << n;
    // Number 128 has a valid descriptor, so its empty log shows that the range kept it out and no
    // request was sent to it.
    EXPECT_TRUE(devices.LogLines(128).empty());

    const ControllerList list = ListControllers(ScanControllers());
    EXPECT_EQ(list.FileNames, (std::vector<std::string>{"ezusb-2", "ezusb-5", "ezusb-127"}));
    EXPECT_EQ(list.Captions, (std::vector<std::string>{"Usb-2", "Usb-5", "Usb-127"}));
}

// Each scan looks at the devices afresh. Nothing remembered from the scan before may keep a
// removed controller in the list, and with none left the result is empty rather than an error.
TEST(ControllerScan, VanishedDeviceIsDropped) {
    SimulatedDevices devices;
    devices.AddController(2);
    devices.AddController(5);
    EXPECT_EQ(ScanControllers(), (std::vector<int>{2, 5}));
    devices.Remove(2);
    EXPECT_EQ(ScanControllers(), (std::vector<int>{5}));
    devices.Remove(5);
    EXPECT_TRUE(ScanControllers().empty());
    EXPECT_TRUE(ListControllers({}).FileNames.empty());
}
