// The libusb backend through the real libusb, against controllers emulated by umockdev: what
// reaches a controller for each device call, the scan and its numbers, plays, hot-plug and a
// controller pulled out in the middle of a write.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/devices/DeviceBackend.h"
#include "output/devices/DeviceReset.h"
#include "output/devices/DeviceScan.h"
#include "output/devices/EzUsbDevice.h"
#include "output/devices/LibusbCalls.h"
#include "output/devices/UsbBackend.h"
#include "output/chain/ChainJob.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/FrameBuild.h"
#include "output/play/FrameSend.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "picture_editor/DrawingPlayer.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"
#include "usb/EmulatedUsb.h"

using namespace vantoro;
using vantoro::test::EmulatedUsb;
using vantoro::test::UsbTransfer;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A fresh libusb backend (numbers start again at 0) over the emulated bus, for one test.
class UsbEmulatedTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!usb.Usable()) GTEST_SKIP() << "USB emulation unavailable: " << usb.WhyUnusable();
        usb.ClearTransfers();
        SetDeviceBackend(std::make_shared<UsbBackend>(MakeLibusbCalls()));
    }
    void TearDown() override {
        SetDeviceBackend(nullptr);
        if (!usb.Usable()) return;
        usb.UnplugAll();
        // libusb takes the "remove" uevents on its own thread: wait until it lists no
        // controller any more, so the next test starts from an empty bus.
        EXPECT_TRUE(EmulatedUsb::WaitUntil([] {
            SetDeviceBackend(std::make_shared<UsbBackend>(MakeLibusbCalls()));
            return ScanControllers().empty();
        }));
        SetDeviceBackend(nullptr);
    }

    // Plugs controllers (and other devices) in and waits until a scan finds `expected`.
    bool ScanFinds(const std::vector<int>& expected) {
        std::vector<int> found;
        const bool ok = EmulatedUsb::WaitUntil([&] { return (found = ScanControllers()) == expected; });
        if (!ok) ADD_FAILURE() << "scan found " << ::testing::PrintToString(found);
        return ok;
    }

    // Plugs a controller into each port (given in ascending order) and waits until the backend
    // has numbered them 0 upwards.
    void PlugControllers(const std::vector<int>& ports) {
        for (int port : ports) usb.Plug(port);
        std::vector<int> numbers;
        for (int i = 0; i < static_cast<int>(ports.size()); ++i) numbers.push_back(i);
        ASSERT_TRUE(ScanFinds(numbers));
    }

    EmulatedUsb& usb = EmulatedUsb::Get();
};

UsbTransfer Bulk(std::uint8_t endpoint, Bytes bytes) { return {.Kind = 'B', .Endpoint = endpoint, .Bytes = std::move(bytes)}; }

UsbTransfer ResetRequestTransfer(std::uint8_t data) {
    return {.Kind = 'C', .RequestType = 0x40, .Request = 0xA0, .Value = 0x7F92, .Index = 0, .Bytes = {data}};
}

// A drawing of `points` points over the whole field, colours and blanking varying, as the
// play list holds it.
TDrawing SweepDrawing(int points) {
    TDrawObject object;
    for (int i = 0; i < points; ++i) {
        const auto colour = static_cast<std::uint8_t>(i % 8);
        object.push_back({i % 256, (i * 7) % 256, i % 3, colour, colour, static_cast<std::uint8_t>(i % 5 == 0)});
    }
    return {object, TDrawObject{{255, 0, 3, 2, 2, 0}}};
}

// Plays `drawing` by the drawing player until the master has taken `writes` writes as
// `writesSoFar` counts them, then stops it.
void PlayDrawingUntil(const TDrawing& drawing, std::size_t writes, const std::function<std::size_t()>& writesSoFar) {
    StopPlay.store(0);
    std::thread worker([&] { DrawingStreamRun(drawing); });
    const bool reached = EmulatedUsb::WaitUntil([&] { return writesSoFar() >= writes; });
    StopPlay.store(1);
    worker.join();
    ASSERT_TRUE(reached) << "the play made " << writesSoFar() << " writes";
}

}  // namespace

TEST_F(UsbEmulatedTest, ScanNumbersControllersByPortAndLeavesOtherDevicesOut) {
    usb.Plug(4);
    usb.Plug(1, 0x04B4, 0x8613);  // another vendor's device: never listed
    usb.Plug(2);
    ASSERT_TRUE(EmulatedUsb::WaitUntil([] {
        // Until libusb has taken every "add" uevent, a scan would number what it sees so far;
        // check first with a backend of its own.
        auto probe = std::make_shared<UsbBackend>(MakeLibusbCalls());
        return probe->Open(0) && probe->Open(1) && !probe->Open(2);
    }));
    // Port 2 comes before port 4, whatever the order of plugging.
    ASSERT_TRUE(ScanFinds({0, 1}));
    const ControllerList list = ListControllers(ScanControllers());
    EXPECT_EQ(list.Captions, (std::vector<std::string>{"Usb-0", "Usb-1"}));
    EXPECT_EQ(list.FileNames, (std::vector<std::string>{"ezusb-0", "ezusb-1"}));

    // The descriptor request answers with the device's own descriptor.
    EXPECT_EQ(EzUsbDevice::ReadDeviceDescriptor("ezusb-0"), EmulatedUsb::Descriptor());
    EXPECT_EQ(EzUsbDevice::ReadDeviceDescriptor("ezusb-1"), EmulatedUsb::Descriptor());
    EXPECT_FALSE(EzUsbDevice::ReadDeviceDescriptor("ezusb-2"));

    // The init packet and the scan header, on the endpoint of the pipe asked for, reach the
    // controller in port 2 only.
    EXPECT_TRUE(EzUsbDevice::BulkWrite(Bytes{0}, "ezusb-0", 1));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(Bytes{7, 30}, "ezusb-0", 1));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(Bytes{1, 2}, "ezusb-0", 0));
    EXPECT_EQ(usb.Transfers(2), (std::vector<UsbTransfer>{{.Kind = 'B', .Endpoint = 0x06, .Bytes = {0}},
                                                          {.Kind = 'B', .Endpoint = 0x06, .Bytes = {7, 30}},
                                                          {.Kind = 'B', .Endpoint = 0x02, .Bytes = {1, 2}}}));
    EXPECT_TRUE(usb.Transfers(4).empty());
    EXPECT_TRUE(usb.Transfers(1).empty());
}

TEST_F(UsbEmulatedTest, ResetDeviceSendsTheVendorRequestHoldingThenReleasingThe8051) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({3, 5}));
    // The master (pipes 1, 3 and 5 aborted first) and an extra device (pipes 1, 2 and 3):
    // aborting reaches no controller, pipes it does not have included, and the reset works.
    EXPECT_TRUE(ResetControllers("Usb-0", {"Usb-1"}).empty());
    EXPECT_EQ(usb.Transfers(3), (std::vector<UsbTransfer>{ResetRequestTransfer(1), ResetRequestTransfer(0)}));
    EXPECT_EQ(usb.Transfers(5), (std::vector<UsbTransfer>{ResetRequestTransfer(1), ResetRequestTransfer(0)}));
    // A controller that is not there fails.
    EXPECT_EQ(ResetControllers("Usb-4", {}), std::vector<std::string>{"Usb-4"});
}

TEST_F(UsbEmulatedTest, WritesCarryExactlyTheirBytesAndAFailedTransferFailsOnlyItsWrite) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2}));
    const Bytes large(20000, 0xA5);  // more than libusb would send in one piece without the kernel's help
    const struct {
        Bytes Data;
        std::uint32_t Pipe;
        bool Fails;
        bool Succeeds;
    } cases[] = {
        {{0}, 1, false, true},
        {{}, 0, false, true},  // an empty write is an empty transfer
        {large, 1, false, true},
        {{7, 30}, 0, true, false},  // the controller stalls it
        {{7, 30}, 0, false, true},  // the next one goes through again
        {{9}, 2, false, false},     // no such pipe: nothing is sent
    };
    std::vector<UsbTransfer> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pipe " << c.Pipe << ", " << c.Data.size() << " bytes");
        if (c.Fails) usb.FailNextBulk(2);
        EXPECT_EQ(EzUsbDevice::BulkWrite(c.Data, "ezusb-0", c.Pipe), c.Succeeds);
        if (c.Pipe < 2) expected.push_back(Bulk(test::kControllerEndpoints[c.Pipe], c.Data));
    }
    EXPECT_EQ(usb.Transfers(2), expected);
}

TEST_F(UsbEmulatedTest, ADrawingPlaysTheSameBytesAsOnASimulatedController) {
    const TDrawing drawing = SweepDrawing(5000);
    constexpr std::size_t kWrites = 6;  // the header and five frames

    std::vector<test::LoggedRequest> simulated;
    {
        // The simulated controller takes no time for the frames the test compares; a frame
        // after them waits until the play is stopped, so the log stays a few frames long
        // however long the test takes to see them.
        std::atomic<std::size_t> frames{0};
        test::SimulatedDevices devices([&frames](std::chrono::nanoseconds) {
            if (frames.fetch_add(1) < kWrites) return;
            while (!StopPlay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        devices.AddController(0);
        test::UseNeutralOutput("ezusb-0");
        OutputSettings.PipeNumber.store(1);
        PlayDrawingUntil(drawing, kWrites, [&] { return devices.LogLines(0).size(); });
        simulated = devices.Requests(0);
    }

    SetDeviceBackend(std::make_shared<UsbBackend>(MakeLibusbCalls()));
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2}));
    test::UseNeutralOutput("ezusb-0");
    OutputSettings.PipeNumber.store(1);
    PlayDrawingUntil(drawing, kWrites, [&] { return usb.BulkTransfers(2).size(); });
    const std::vector<UsbTransfer> emulated = usb.Transfers(2);

    ASSERT_GE(simulated.size(), kWrites);
    ASSERT_GE(emulated.size(), kWrites);
    for (std::size_t i = 0; i < kWrites; ++i) {
        SCOPED_TRACE(::testing::Message() << "write " << i);
        ASSERT_EQ(simulated[i].Kind, 'W');
        EXPECT_EQ(simulated[i].Pipe, 1u);
        EXPECT_EQ(emulated[i], Bulk(0x06, simulated[i].Bytes));
    }
    EXPECT_EQ(emulated[0].Bytes, (Bytes{7, 30}));
    EXPECT_EQ(emulated[1].Bytes.size(), 5001u * 4);
    SetMasterDeviceName("");
}

TEST_F(UsbEmulatedTest, AWriteInFlightWhenItsControllerIsPulledOutFails) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2}));
    usb.HoldBulk(2, true);
    bool written = true;
    std::thread writer([&] { written = EzUsbDevice::BulkWrite(Bytes(4000, 9), "ezusb-0", 1); });
    const bool held = usb.WaitForHeldBulk(2, std::chrono::seconds(10));
    usb.Unplug(2);
    writer.join();
    ASSERT_TRUE(held);
    EXPECT_FALSE(written);
    EXPECT_FALSE(EzUsbDevice::BulkWrite(Bytes{0}, "ezusb-0", 1));
    EXPECT_EQ(usb.Transfers(2), std::vector<UsbTransfer>{Bulk(0x06, Bytes(4000, 9))});
}

TEST_F(UsbEmulatedTest, AControllerPulledOutDuringAWriteComesBackUnderItsNumber) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2, 3}));  // Usb-0 plays, Usb-1 stands by
    test::UseNeutralOutput("ezusb-0");
    OutputSettings.PipeNumber.store(0);
    const TDrawing drawing = SweepDrawing(100);

    StopPlay.store(0);
    std::thread worker([&] { DrawingStreamRun(drawing); });
    ASSERT_TRUE(EmulatedUsb::WaitUntil([&] { return usb.BulkTransfers(2).size() >= 3; }));

    // The next frame is on its way when the controller goes.
    usb.HoldBulk(2, true);
    ASSERT_TRUE(usb.WaitForHeldBulk(2, std::chrono::seconds(10)));
    usb.Unplug(2);
    const std::size_t beforeUnplug = usb.BulkTransfers(2).size();

    // The play goes on without its controller: nothing reaches the other one, and the worker
    // neither hangs nor ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(usb.BulkTransfers(2).size(), beforeUnplug);
    EXPECT_TRUE(usb.Transfers(3).empty());
    EXPECT_FALSE(EzUsbDevice::ReadDeviceDescriptor("ezusb-0"));
    EXPECT_TRUE(EzUsbDevice::ReadDeviceDescriptor("ezusb-1"));

    // Plugged into the same port again, it is Usb-0 again and the play resumes on it: the
    // header in force first, then whole frames.
    usb.Plug(2);
    ASSERT_TRUE(EmulatedUsb::WaitUntil([&] { return usb.BulkTransfers(2).size() >= beforeUnplug + 3; }));
    StopPlay.store(1);
    worker.join();

    const std::vector<UsbTransfer> after = usb.BulkTransfers(2);
    EXPECT_EQ(after[beforeUnplug], Bulk(0x02, {7, 30}));
    EXPECT_EQ(after[beforeUnplug + 1], after[1]);  // the same frame as before the unplug
    EXPECT_TRUE(usb.Transfers(3).empty());
    EXPECT_EQ(ScanControllers(), (std::vector<int>{0, 1}));
    SetMasterDeviceName("");
}

TEST_F(UsbEmulatedTest, AControllerThatMissedAWriteTakesTheHeaderBeforeItsNextFrame) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2}));
    test::UseNeutralOutput("ezusb-0");
    OutputSettings.PipeNumber.store(0);
    const TDrawing drawing = SweepDrawing(10);
    ChainJob job;
    SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
    // A job's passes, as a player runs them: the frame of pass 1 fails, then the header that
    // pass 2 sends again; pass 2's frame must not go out under the header it missed.
    std::vector<bool> headerSent;
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 1 || pass == 2) usb.FailNextBulk(2);
        const PassStartResult started = BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        headerSent.push_back(started.Header.has_value());
        BuildFrame(job.Chain, drawing, 257, 0);
        FrameSend(job.Chain.Frame().Bytes());
    }
    EXPECT_EQ(headerSent, (std::vector<bool>{false, false, true, true}));
    const std::vector<UsbTransfer> sent = usb.BulkTransfers(2);
    ASSERT_EQ(sent.size(), 6u) << ::testing::PrintToString(sent);
    const UsbTransfer header = Bulk(0x02, {7, 30});
    const UsbTransfer frame = sent[1];
    // Failed transfers are recorded too: the frame of pass 1, the header of pass 2.
    EXPECT_EQ(sent, (std::vector<UsbTransfer>{header, frame, frame, header, header, frame}));
}

TEST_F(UsbEmulatedTest, WritesFromSeveralThreadsReachTheirControllersWhole) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2, 3}));
    // Two threads on Usb-0 (one claim of its interface at a time) and one on Usb-1.
    constexpr int kWrites = 40;
    const struct {
        const char* Name;
        std::uint8_t Tag;
    } writers[] = {{"ezusb-0", 1}, {"ezusb-0", 2}, {"ezusb-1", 3}};
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (const auto& w : writers) {
        threads.emplace_back([&failures, w] {
            for (int i = 0; i < kWrites; ++i) {
                const Bytes frame(400, w.Tag);
                if (!EzUsbDevice::BulkWrite(frame, w.Name, 0)) ++failures;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);

    std::map<std::pair<int, std::uint8_t>, int> writes;  // (port, tag) -> whole writes seen
    for (int port : {2, 3}) {
        for (const UsbTransfer& t : usb.BulkTransfers(port)) {
            ASSERT_EQ(t.Bytes, Bytes(400, t.Bytes.at(0)));
            ++writes[{port, t.Bytes[0]}];
        }
    }
    EXPECT_EQ(writes, (std::map<std::pair<int, std::uint8_t>, int>{{{2, 1}, kWrites}, {{2, 2}, kWrites}, {{3, 3}, kWrites}}));
}

TEST_F(UsbEmulatedTest, AControllerThatStopsTakingDataFailsTheWriteAtItsTimeOut) {
    ASSERT_NO_FATAL_FAILURE(PlugControllers({2}));
    // libusb gives up at the write's time-out and takes the transfer back; the write fails,
    // and the controller is reached again once it takes data.
    usb.HoldBulk(2, true);
    EXPECT_FALSE(EzUsbDevice::BulkWrite(Bytes{0}, "ezusb-0", 0));
    usb.HoldBulk(2, false);
    EXPECT_TRUE(EzUsbDevice::BulkWrite(Bytes{7, 30}, "ezusb-0", 0));
    EXPECT_EQ(usb.Transfers(2), (std::vector<UsbTransfer>{Bulk(0x02, {0}), Bulk(0x02, {7, 30})}));
}
