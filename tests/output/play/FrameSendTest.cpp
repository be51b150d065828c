// The device writes the jobs share, called directly on the test thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "output/chain/ChainJob.h"
#include "output/chain/FrameBuild.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayState.h"
#include "PlayTestSupport.h"

namespace vantoro::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The simulated controllers take no time here.
class FrameSendTest : public PlayFixture {
protected:
    FrameSendTest() : PlayFixture([](std::chrono::nanoseconds) {}) {}

    void ClearLogs() {
        for (int number : {0, 3, 5}) devices.ClearLog(number);
    }

    // Neutral placement and full depths and brightness: a frame's points go out as they are.
    static void UseFullLevels() {
        for (auto* size : {&OutputSettings.SizeX, &OutputSettings.SizeY}) size->store(20);
        for (auto* level : {&OutputSettings.RedDepth, &OutputSettings.GreenDepth, &OutputSettings.BlueDepth,
                            &OutputSettings.Brightness})
            level->store(100);
    }
};

TEST_F(FrameSendTest, AFrameGoesToTheMasterThenToTheExtraDevicesInListOrder) {
    const Bytes frame = Frame(5, 0x07);
    SetSlaveDevices({"Usb-5", "USB-3"});
    struct Case {
        bool multiDevice;
        std::uint8_t pipe;
        std::vector<int> written;
        std::vector<int> silent;
    };
    for (const Case& c : {Case{false, 2, {0}, {3, 5}}, Case{true, 6, {0, 5, 3}, {}}}) {
        SCOPED_TRACE(::testing::Message() << "multi " << c.multiDevice);
        ClearLogs();
        MultiDevice.store(c.multiDevice ? 1 : 0);
        OutputSettings.PipeNumber.store(c.pipe);
        EXPECT_TRUE(FrameSend(frame));
        std::uint64_t lastSeq = 0;
        for (int number : c.written) {
            const auto requests = devices.Requests(number);
            ASSERT_EQ(requests.size(), 1u) << "device " << number;
            EXPECT_EQ(requests[0].Pipe, c.pipe);
            EXPECT_EQ(requests[0].Bytes, frame);
            EXPECT_GT(requests[0].Seq, lastSeq) << "device " << number << " out of order";
            lastSeq = requests[0].Seq;
        }
        for (int number : c.silent) EXPECT_TRUE(devices.Requests(number).empty());
    }
}

TEST_F(FrameSendTest, FrameSendTellsWhetherADeviceTookTheFrame) {
    struct Case {
        const char* name;
        std::string master;
        bool multiDevice;
        std::size_t points;
        bool taken;
    };
    const Case cases[] = {
        {"frame to the master", "ezusb-0", false, 3, true},
        {"master named in capitals", "EZUSB-0", false, 3, true},
        {"empty frame", "ezusb-0", false, 0, false},
        {"no master", "", false, 3, false},
        {"master not plugged in", "ezusb-9", false, 3, false},
        {"no master, an extra device takes it", "", true, 3, true},
    };
    SetSlaveDevices({"Usb-3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMasterDeviceName(c.master);
        MultiDevice.store(c.multiDevice ? 1 : 0);
        EXPECT_EQ(FrameSend(Frame(c.points, 1)), c.taken);
    }
    // The empty write still reached the master.
    bool sawEmptyWrite = false;
    for (const auto& request : devices.Requests(0)) sawEmptyWrite = sawEmptyWrite || request.Bytes.empty();
    EXPECT_TRUE(sawEmptyWrite);
}

TEST_F(FrameSendTest, TheHeaderGoesToTheMasterAndEveryExtraDevice) {
    MultiDevice.store(1);
    SetSlaveDevices({"Usb-3"});
    OutputSettings.ScanSpeed.store(100);
    EXPECT_EQ(SendScanHeader(), (ScanHeader{7, 100}));
    for (int number : {0, 3}) EXPECT_EQ(devices.Writes(number), (std::vector<Bytes>{{7, 100}})) << "device " << number;
}

TEST_F(FrameSendTest, AScanSpeedChangeDuringPlayReachesEveryDeviceOnceBeforeTheNextFrame) {
    // A job's passes as a player runs them: job start, then pass start, build, frame send.
    SetSlaveDevices({"Usb-5", "Usb-3"});
    MultiDevice.store(1);
    OutputSettings.ScanSpeed.store(100);
    UseFullLevels();
    const TDrawing drawing = {{TPointRecord{0, 0, 2, 1, 0, 1}}};
    ChainJob job;
    SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 2) OutputSettings.ScanSpeed.store(120);
        const PassStartResult r = job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        if (r.Header) SendToPlayDevices(r.Header->Bytes());
        BuildFrame(job.Chain, drawing, 257, 0);
        FrameSend(job.Chain.Frame().Bytes());
    }
    // White, blanked anchor at (255, 255).
    const Bytes frame = {15, 3, 255, 255};
    const std::vector<Bytes> expected = {{7, 100}, frame, frame, {7, 120}, frame, frame};
    std::uint64_t lastSeq = 0;
    for (int number : {0, 5, 3}) {
        EXPECT_EQ(devices.Writes(number), expected) << "device " << number;
        // Each header goes out to all three before the frame that follows it.
        const auto requests = devices.Requests(number);
        ASSERT_EQ(requests.size(), expected.size());
        EXPECT_GT(requests[3].Seq, lastSeq) << "device " << number;
        lastSeq = requests[3].Seq;
    }
    EXPECT_LT(lastSeq, devices.Requests(0)[4].Seq);
}

// With no device to send to a pass goes on as if a controller took its frame: the pass begins,
// its header goes nowhere, and the frame send waits the time the frame's points take to scan
// at the rate of the header in force since the pass start.
TEST_F(FrameSendTest, WithNoDeviceToSendToAPassGoesOnAndItsFrameTakesItsScanTime) {
    struct Case {
        const char* name;
        std::string master;
        bool multiDevice;
        std::vector<std::string> slaves;
        bool sends;
    };
    const Case cases[] = {
        {"master plugged in", "ezusb-0", false, {}, true},
        {"no master", "", false, {}, false},
        {"master not plugged in", "ezusb-9", false, {}, false},
        {"only an extra device, MultiDevice off", "ezusb-9", false, {"Usb-3"}, false},
        {"only an extra device, MultiDevice on", "ezusb-9", true, {"Usb-3"}, true},
        {"no extra device plugged in either", "", true, {"Usb-7"}, false},
    };
    const Bytes frame = Frame(3000, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLogs();
        SetMasterDeviceName(c.master);
        MultiDevice.store(c.multiDevice ? 1 : 0);
        SetSlaveDevices(c.slaves);
        ChainJob job;
        job.Start(ReadChainSettings(false, false), ReadHeaderSettings());
        OutputSettings.ScanSpeed.store(50);  // the pass start sends a new header: 48,000 points/s
        const PassStartResult pass = BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        OutputSettings.ScanSpeed.store(0);  // not in force until the next pass start
        EXPECT_EQ(pass.Header.has_value(), c.sends);
        EXPECT_EQ(devices.Writes(0).size() + devices.Writes(3).size(), c.sends ? 1u : 0u);

        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(FrameSend(frame), c.sends);
        if (!c.sends) {
            EXPECT_GE(std::chrono::steady_clock::now() - before, FrameScanDuration(frame.size(), 50));
        }
    }
}

TEST(UntakenFrameWait, APassWaitsItsFramesScanTimeAndAtLeastTheIdleWait) {
    using std::chrono::milliseconds;
    struct Case {
        std::size_t bytes;
        std::uint8_t speed;
        std::chrono::nanoseconds wait;
    };
    const Case cases[] = {
        {0, 0, kIdlePassWait},                   // nothing built: the idle wait
        {4, 0, kIdlePassWait},                   // one point scans faster than that
        {4 * 60000, 0, milliseconds(1000)},      // 60,000 points/s at speed 0
        {4 * 3000, 50, milliseconds(62) + std::chrono::microseconds(500)},  // 48,000 points/s
        {4 * 4800, 240, milliseconds(1000)},     // the slowest rate, 4,800 points/s
        {4 * 4800 + 3, 240, milliseconds(1000)}, // a part packet is no point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes at speed " << int(c.speed));
        EXPECT_EQ(UntakenFrameWait(c.bytes, c.speed), c.wait);
    }
}

TEST_F(FrameSendTest, AControllerThatAppearsDuringAPlayGetsTheHeaderInForceBeforeItsFirstFrame) {
    const TDrawing drawing = {{TPointRecord{0, 0, 2, 1, 0, 1}}};
    const Bytes frame = {15, 3, 255, 255};
    UseFullLevels();
    struct Case {
        const char* name;
        bool speedChangedMeanwhile;
        Bytes header;
    };
    const Case cases[] = {
        {"the job's own header", false, {7, 100}},
        {"a speed set while nothing was there", true, {7, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices.Remove(1);
        SetMasterDeviceName("ezusb-1");  // not plugged in yet
        OutputSettings.ScanSpeed.store(100);
        ChainJob job;
        SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
        // The job's passes, as a player runs them; the controller appears before the fourth.
        for (int pass = 0; pass < 6; ++pass) {
            if (pass == 1 && c.speedChangedMeanwhile) OutputSettings.ScanSpeed.store(120);
            if (pass == 3) devices.AddController(1);
            const PassStartResult started =
                BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
            EXPECT_EQ(started.Header.has_value(), pass == 3) << "pass " << pass;
            BuildFrame(job.Chain, drawing, 257, 0);
            FrameSend(job.Chain.Frame().Bytes());
        }
        EXPECT_EQ(devices.Writes(1), (std::vector<Bytes>{c.header, frame, frame, frame}));
    }
}

// A controller that comes between a pass start and the pass's frame has missed the header:
// the frame and the packets sent within the pass skip it; the next pass gives it the header.
TEST_F(FrameSendTest, AControllerThatComesWithinAPassWaitsForTheNextPassStart) {
    const TDrawing drawing = {{TPointRecord{0, 0, 2, 1, 0, 1}}};
    const Bytes frame = {15, 3, 255, 255};
    const Bytes header = {7, 100};
    const Bytes within = {9, 9, 9};
    UseFullLevels();
    OutputSettings.ScanSpeed.store(100);
    struct Case {
        const char* name;
        std::function<void()> come;  // between the first pass start and its frame
        int newcomer;
    };
    const Case cases[] = {
        {"the master plugged in", [&] { devices.AddController(1); }, 1},
        {"an extra controller plugged in", [&] { devices.AddController(4); }, 4},
        {"an extra device chosen", [] { SetSlaveDevices({"Usb-4"}); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n : {1, 4}) devices.Remove(n);
        const bool extra = c.newcomer == 4;
        if (extra) devices.AddController(1);
        if (extra && std::string(c.name) == "an extra device chosen") devices.AddController(4);
        MultiDevice.store(extra ? 1 : 0);
        SetMasterDeviceName("ezusb-1");
        SetSlaveDevices(std::string(c.name) == "an extra controller plugged in" ? std::vector<std::string>{"Usb-4"}
                                                                               : std::vector<std::string>{});
        ChainJob job;
        SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
        for (int pass = 0; pass < 2; ++pass) {
            BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
            if (pass == 0) c.come();
            SendToPassDevices(within);
            BuildFrame(job.Chain, drawing, 257, 0);
            FrameSend(job.Chain.Frame().Bytes());
        }
        EXPECT_EQ(devices.Writes(c.newcomer), (std::vector<Bytes>{header, within, frame}));
        // Outside a pass nothing is left out.
        EXPECT_TRUE(SendToPassDevices(within));
    }
    SetSlaveDevices({});
    MultiDevice.store(0);
}

TEST_F(FrameSendTest, AControllerWhoseWriteFailedGetsTheHeaderAgainWhenItIsBack) {
    const TDrawing drawing = {{TPointRecord{0, 0, 2, 1, 0, 1}}};
    const Bytes frame = {15, 3, 255, 255};
    const Bytes header = {7, 100};
    UseFullLevels();
    OutputSettings.ScanSpeed.store(100);
    devices.AddController(1);
    SetMasterDeviceName("ezusb-1");
    ChainJob job;
    SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
    // The controller is pulled out while the second frame is on its way and is back before the
    // next pass start looks: no pass ever found it missing.
    for (int pass = 0; pass < 4; ++pass) {
        const PassStartResult started = BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        EXPECT_EQ(started.Header.has_value(), pass == 2) << "pass " << pass;
        BuildFrame(job.Chain, drawing, 257, 0);
        if (pass == 1) devices.Remove(1);
        FrameSend(job.Chain.Frame().Bytes());
        if (pass == 1) devices.AddController(1);
    }
    // What the controller took since it came back (its log went with it).
    EXPECT_EQ(devices.Writes(1), (std::vector<Bytes>{header, frame, frame}));
}

TEST_F(FrameSendTest, AnExtraOrNewMasterControllerGetsTheHeaderBeforeItsFirstFrame) {
    const TDrawing drawing = {{TPointRecord{0, 0, 2, 1, 0, 1}}};
    const Bytes frame = {15, 3, 255, 255};
    const Bytes header = {7, 100};
    UseFullLevels();
    OutputSettings.ScanSpeed.store(100);
    struct Case {
        const char* name;
        std::function<void()> change;  // made before the third pass
        int newcomer;                  // the controller that joins
    };
    const Case cases[] = {
        {"an extra controller plugged in", [&] { devices.AddController(4); }, 4},
        {"an extra device chosen", [] { SetSlaveDevices({"Usb-4"}); }, 4},
        {"a new master chosen while an extra plays", [] { SetMasterDeviceName("ezusb-6"); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n : {1, 4, 6}) devices.Remove(n);
        devices.AddController(1);
        devices.AddController(6);
        if (std::string(c.name) != "an extra controller plugged in") devices.AddController(4);
        MultiDevice.store(1);
        SetMasterDeviceName("ezusb-1");
        SetSlaveDevices(std::string(c.name) == "an extra device chosen" ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{"Usb-4"});
        ChainJob job;
        SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
        for (int pass = 0; pass < 4; ++pass) {
            if (pass == 2) c.change();
            BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
            BuildFrame(job.Chain, drawing, 257, 0);
            FrameSend(job.Chain.Frame().Bytes());
        }
        const std::vector<Bytes> writes = devices.Writes(c.newcomer);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front(), header);
        EXPECT_EQ(std::vector<Bytes>(writes.end() - 2, writes.end()), (std::vector<Bytes>{frame, frame}));
    }
}

TEST_F(FrameSendTest, SendToDeviceWritesToThatDeviceOnly) {
    MultiDevice.store(1);
    SetSlaveDevices({"Usb-3"});
    EXPECT_TRUE(SendToDevice("ezusb-5", Frame(2, 1)));
    EXPECT_FALSE(SendToDevice("ezusb-5", Bytes{}));
    EXPECT_FALSE(SendToDevice("", Frame(2, 1)));
    EXPECT_EQ(devices.Writes(5), (std::vector<Bytes>{Frame(2, 1), Bytes{}}));
    EXPECT_TRUE(devices.Requests(0).empty());
    EXPECT_TRUE(devices.Requests(3).empty());
}

TEST_F(FrameSendTest, DeviceTargetsArePublishedAsWholeSnapshots) {
    SetMasterDeviceName("ezusb-0");
    SetSlaveDevices({"Usb-4", "USB-12"});
    const auto before = CurrentDeviceTargets();
    EXPECT_EQ(before->SlaveFileNames, (std::vector<std::string>{"ezusb-4", "ezusb-12"}));
    EXPECT_EQ(SlaveDevices(), (std::vector<std::string>{"Usb-4", "USB-12"}));

    SetSlaveDevices({"Usb-7"});
    SetMasterDeviceName("ezusb-3");
    // A snapshot taken earlier is never changed under its reader.
    EXPECT_EQ(before->MasterDeviceName, "ezusb-0");
    EXPECT_EQ(before->SlaveDevices, (std::vector<std::string>{"Usb-4", "USB-12"}));
    const auto after = CurrentDeviceTargets();
    EXPECT_EQ(after->MasterDeviceName, "ezusb-3");
    EXPECT_EQ(after->SlaveFileNames, (std::vector<std::string>{"ezusb-7"}));
    EXPECT_EQ(MasterDeviceName(), "ezusb-3");
}

}  // namespace
}  // namespace vantoro::test
