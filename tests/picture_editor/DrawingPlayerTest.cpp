// Picture edit's drawing player: the play-list copy of the drawing and the job body that
// sends it to simulated controllers as one frame again and again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/devices/DeviceBackend.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "picture_editor/DrawingPlayer.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"

namespace vantoro {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DrawingPlayList, PointsAreHalvedClampedAndColouredAsTheyPlay) {
    struct Case {
        TPointRecord canvas;
        TPointRecord played;
    };
    const Case cases[] = {
        {{301, 510, 2, 4, 0, 0}, {150, 255, 2, 4, 4, 0}},
        {{511, 1, 0, 1, 0, 0}, {255, 0, 0, 1, 1, 0}},
        {{-1, -7, 3, 2, 0, 1}, {0, 0, 3, 2, 2, 1}},    // below 0 becomes 0
        {{600, 9000, 0, 7, 0, 0}, {255, 255, 0, 7, 7, 0}},  // above 511 becomes 255
        {{20, 40, 2, 5, kStateSelected, 0}, {10, 20, 2, 5, 5, 0}},  // State is the colour
        {{20, 40, 0, 0, kStateNormal, 9}, {10, 20, 0, 0, 0, 1}},   // any Blank plays blanked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.canvas.X << "," << c.canvas.Y);
        EXPECT_EQ(PlayListPoint(c.canvas), c.played);
    }

    const TDrawing drawing{TDrawObject{{2, 4, 2, 4, 0, 1}, {6, 8, 0, 4, 0, 0}}, TDrawObject{}, TDrawObject{{10, 12, 3, 2, 0, 1}}};
    const TDrawing list = PlayListOf(drawing);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (TDrawObject{{1, 2, 2, 4, 4, 1}, {3, 4, 0, 4, 4, 0}}));
    EXPECT_TRUE(list[1].empty());
    EXPECT_EQ(list[2], (TDrawObject{{5, 6, 3, 2, 2, 1}}));
}

// Controller 0 as master, neutral placement and levels, header {BlankDelay 7, ScanSpeed 30}.
// The controller takes a little time per write, so a play makes a countable number of them.
// A play that has used up its budget of writes waits in its next one until it is stopped: a
// test that is slow to stop a play finds a log of bounded size, however fast the writes go.
class DrawingStreamTest : public ::testing::Test {
protected:
    DrawingStreamTest()
        : devices([this](std::chrono::nanoseconds) {
              if (writesTaken.fetch_add(1) >= writeBudget) {
                  while (!StopPlay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  return;
              }
              std::this_thread::sleep_for(writeTime);
          }) {}

    void SetUp() override {
        devices.AddController(0);
        test::UseNeutralOutput();
    }

    void TearDown() override {
        StopPlay.store(1);
        if (worker.joinable()) worker.join();
        SetMasterDeviceName("");
        InvertX.store(0);
        InvertY.store(0);
    }

    // Starts the body on its own thread, as a worker would run it (StopPlay cleared first).
    void Start(const TDrawing& list) {
        playList = list;
        writesTaken.store(0);
        StopPlay.store(0);
        worker = std::thread([this] { DrawingStreamRun(playList); });
    }

    // The writes a controller (the master by default) has logged so far.
    size_t WritesSoFar(int number = 0) { return devices.WriteCount(number); }

    // Waits until `done`; false after a long while.
    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits until the controller has logged at least `count` writes; false after a long while.
    bool WaitForWrites(size_t count, int number = 0) {
        return WaitUntil([&] { return WritesSoFar(number) >= count; });
    }

    void Stop() {
        StopPlay.store(1);
        worker.join();
    }

    // How long each write of points takes, and how many of them a play makes before it waits
    // for its stop; set before Start.
    std::chrono::microseconds writeTime{200};
    size_t writeBudget = 20000;
    std::atomic<size_t> writesTaken{0};
    test::SimulatedDevices devices;
    TDrawing playList;
    std::thread worker;
};

// Three points: a blanked anchor in green, an unlit point and a red lone point at the far
// corner; each leaves as {colour bits, status, 255 - X, 255 - Y}.
const TDrawing kDrawing{TDrawObject{{10, 20, 2, 4, 4, 1}, {0, 0, 0, 0, 0, 0}}, TDrawObject{{255, 255, 3, 2, 2, 0}}};
const Bytes kFrame{5, 3, 245, 235, 0, 0, 255, 255, 9, 2, 0, 0};

TEST_F(DrawingStreamTest, SendsTheHeaderThenTheWholeFrameAgainAndAgainUntilStopped) {
    Start(kDrawing);
    ASSERT_TRUE(WaitForWrites(5));
    Stop();
    const auto writes = devices.Writes(0);
    ASSERT_GE(writes.size(), 5u);
    EXPECT_EQ(writes[0], (Bytes{7, 30}));
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_EQ(writes[i], kFrame) << "write " << i;
    for (const auto& request : devices.Requests(0)) EXPECT_EQ(request.Pipe, 2u);

    // Nothing more once it has returned.
    const size_t after = devices.Writes(0).size();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(devices.Writes(0).size(), after);
}

// The drawing player knows no pause: with PausePlay raised the drawing keeps being output.
TEST_F(DrawingStreamTest, APausedPlayKeepsSendingTheDrawing) {
    PausePlay.store(1);
    Start(kDrawing);
    const bool wrote = WaitForWrites(5);
    Stop();
    PausePlay.store(0);
    ASSERT_TRUE(wrote);
    const auto writes = devices.Writes(0);
    EXPECT_EQ(writes[0], (Bytes{7, 30}));
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_EQ(writes[i], kFrame) << "write " << i;
}

TEST_F(DrawingStreamTest, ChangesDuringPlayReachTheNextFrames) {
    Start(kDrawing);
    ASSERT_TRUE(WaitForWrites(3));
    // A new scan speed: one new header before the following frames.
    OutputSettings.ScanSpeed.store(44);
    InvertX.store(1);
    const size_t before = WritesSoFar();
    ASSERT_TRUE(WaitForWrites(before + 4));
    Stop();

    const auto writes = devices.Writes(0);
    const Bytes mirrored{5, 3, 10, 235, 0, 0, 0, 255, 9, 2, 255, 0};  // x := 255 - x
    size_t headers = 0;
    size_t lastHeader = 0;
    for (size_t i = 1; i < writes.size(); ++i) {
        if (writes[i] == Bytes{7, 44}) {
            ++headers;
            lastHeader = i;
        } else {
            EXPECT_TRUE(writes[i] == kFrame || writes[i] == mirrored) << "write " << i;
        }
    }
    EXPECT_EQ(headers, 1u);
    ASSERT_LT(lastHeader + 1, writes.size());
    EXPECT_EQ(writes.back(), mirrored);
}

TEST_F(DrawingStreamTest, AStopDuringAPassNeverSendsTheFrameItCutShort) {
    // Many one-point objects and writes that take no time: building a frame takes about as
    // long as sending it, so stops land inside passes as often as between them. The budget
    // leaves room for the few passes each round waits for, and keeps the log of a round that
    // is slow to stop within some 40 frames.
    writeTime = std::chrono::microseconds(0);
    writeBudget = 40;
    const TDrawing many(5000, TDrawObject{{100, 100, 0, 1, 1, 0}});
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        devices.ClearLog(0);
        Start(many);
        ASSERT_TRUE(WaitForWrites(2 + static_cast<size_t>(round % 3)));
        Stop();
        const auto writes = devices.Writes(0);
        for (size_t i = 1; i < writes.size(); ++i) ASSERT_EQ(writes[i].size(), 5000u * 4) << "write " << i;
    }
}

// The controllers of the fixture, with a count of the openings of each device number: every
// write and every look for a device opens it.
class OpeningCounter : public DeviceBackend {
public:
    explicit OpeningCounter(std::shared_ptr<DeviceBackend> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<DeviceConnection> Open(int number) override {
        if (number == 1) ++openings1;
        return inner_->Open(number);
    }
    std::atomic<int> openings1{0};

private:
    std::shared_ptr<DeviceBackend> inner_;
};

TEST_F(DrawingStreamTest, WithNoControllerNothingGoesOutUntilOneAppearsThenItGetsTheNewHeaderAndTheFrame) {
    auto counter = std::make_shared<OpeningCounter>(CurrentDeviceBackend());
    SetDeviceBackend(counter);
    SetMasterDeviceName("ezusb-1");  // not plugged in
    Start(kDrawing);
    // A new scan speed while nothing is there to take it; the player keeps looking for its
    // controller meanwhile.
    OutputSettings.ScanSpeed.store(44);
    const int seen = counter->openings1.load();
    ASSERT_TRUE(WaitUntil([&] { return counter->openings1.load() >= seen + 3; }));

    // The controller appears: its first write is the header of the new speed, then frames.
    devices.AddController(1);
    const bool wrote = WaitForWrites(3, 1);
    Stop();
    ASSERT_TRUE(wrote);
    const auto writes = devices.Writes(1);
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], (Bytes{7, 44}));
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_EQ(writes[i], kFrame) << "write " << i;
    EXPECT_TRUE(devices.Requests(0).empty());
}

TEST_F(DrawingStreamTest, AListOfEmptyObjectsSendsEmptyWritesUntilStopped) {
    Start(TDrawing{TDrawObject{}, TDrawObject{}});
    ASSERT_TRUE(WaitForWrites(4));
    Stop();
    const auto writes = devices.Writes(0);
    EXPECT_EQ(writes[0], (Bytes{7, 30}));
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_TRUE(writes[i].empty()) << "write " << i;
}

}  // namespace
}  // namespace vantoro
